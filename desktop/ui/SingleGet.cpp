#include "desktop/ui/SingleGet.h"

#include <QNetworkReply>
#include <QNetworkRequest>

TSingleGet::TSingleGet(QObject* parent) : QObject(parent) {}

TSingleGet::~TSingleGet() { Drop(); }

void TSingleGet::Start(const QUrl& address, int timeoutMs, Progress progress, Finished finished)
{
    Drop();
    QNetworkRequest request(address);
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply* reply = network_.get(request);
    reply_ = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply, progress](qint64 received, qint64) {
        if (progress && !progress(received))
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, finished] {
        reply->deleteLater();
        if (reply != reply_)
            return;
        reply_ = nullptr;
        if (finished)
            finished(*reply);
    });
}

void TSingleGet::Drop()
{
    if (!reply_)
        return;
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}
