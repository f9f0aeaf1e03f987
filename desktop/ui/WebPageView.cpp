#include "desktop/ui/WebPageView.h"

#include <QNetworkReply>
#include <QTextBrowser>

#include "platform/shell/Starter.h"

namespace {
constexpr int kPageTimeoutMs = 30000;
}

TTextWebPage::TTextWebPage(QObject* parent) : TWebPageView(parent) {}

TTextWebPage::~TTextWebPage()
{
    page_.Drop();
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
    address_ = address;
    page_.Start(
        address, kPageTimeoutMs,
        [this](qint64 received) {
            emit ProgressChange(received);
            return true;
        },
        [this](QNetworkReply& reply) {
            Widget();
            if (reply.error() == QNetworkReply::NoError)
                view_->setHtml(QString::fromUtf8(reply.readAll()));
            else
                view_->setPlainText(reply.errorString());
            emit DocumentComplete();
        });
}
