#include "desktop/ui/WebPageView.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTextBrowser>

#include "platform/shell/Starter.h"

namespace {
constexpr int kPageTimeoutMs = 30000;
}

TTextWebPage::TTextWebPage(QObject* parent) : TWebPageView(parent) {}

TTextWebPage::~TTextWebPage()
{
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
    delete view_;
}

QWidget* TTextWebPage::Widget()
{
    if (!view_) {
        view_ = new QTextBrowser;
        view_->setObjectName("googleBrowser");
        view_->setOpenLinks(false);
        connect(view_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
            const QUrl target = address_.resolved(link);
            if (target.scheme() == "http" || target.scheme() == "https")
                platform::shell::OpenDocument(target.toString().toStdString());
        });
    }
    return view_;
}

void TTextWebPage::Navigate(const QUrl& address)
{
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
    address_ = address;
    QNetworkRequest request(address);
    request.setTransferTimeout(kPageTimeoutMs);
    reply_ = network_.get(request);
    QNetworkReply* reply = reply_;
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        emit ProgressChange(received);
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (reply != reply_)
            return;
        reply_ = nullptr;
        Widget();
        if (reply->error() == QNetworkReply::NoError)
            view_->setHtml(QString::fromUtf8(reply->readAll()));
        else
            view_->setPlainText(reply->errorString());
        emit DocumentComplete();
    });
}
