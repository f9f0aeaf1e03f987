/*
 * Shows a web page as HTML in a text browser: Navigate fetches the address with TSingleGet and,
 * once the request ends, shows either the body or the failure text. The browser is made on first
 * use, and links clicked in it are opened with the user's own program.
 */
#include "desktop/ui/WebPageView.h"

#include <QTextBrowser>

#include "desktop/store/OpenTiles.h"

namespace {
constexpr int kPageTimeoutMs = 30000;
}

TTextWebPage::TTextWebPage(QObject* parent) : TWebPageView(parent) {}

TTextWebPage::~TTextWebPage()
{
    // Dropped before the browser is deleted, so the finished callback, which writes to view_, is
    // not heard after the browser is gone.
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
            // Links are resolved against the page's address, so relative links work; only http and
            // https targets are passed on.
            const QUrl target = address_.resolved(link);
            if (target.scheme() == "http" || target.scheme() == "https")
                OpenWebPageWithUsersProgram(target.toString().toStdString());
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
        [this](const THttpAnswer& answer) {
            // Makes the browser when the page ends before anyone has asked for it.
            Widget();
            // The page is read under the same limit as the search's results.
            if (const QString failure = TSingleGet::Failure(answer); failure.isEmpty())
                view_->setHtml(QString::fromUtf8(answer.body));
            else
                view_->setPlainText(failure);
            emit DocumentComplete();
        });
}
