#include "desktop/ui/SingleGet.h"

#include <QNetworkReply>
#include <QNetworkRequest>

TSingleGet::TSingleGet(QObject* parent) : QObject(parent) {}

TSingleGet::~TSingleGet() { Drop(); }

void TSingleGet::Start(const QUrl& address, int timeoutMs, Progress progress, Finished finished)
{
    Drop();
    oversized_ = false;
    QNetworkRequest request(address);
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, redirects_);
    QNetworkReply* reply = network_.get(request);
    reply_ = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply, progress](qint64 received, qint64 total) {
        // An answer that says it is too large is not read at all.
        if (received > kLargestAnswer || total > kLargestAnswer) {
            if (reply == reply_)
                oversized_ = true;
            reply->abort();
            return;
        }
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

QString TSingleGet::Failure(const QNetworkReply& reply) const
{
    if (oversized_)
        return QString("The answer is larger than %1 MiB and was not read.").arg(kLargestAnswer / (1024 * 1024));
    return reply.error() == QNetworkReply::NoError ? QString() : reply.errorString();
}
