#include "desktop/ui/webbrowser/WebBrowser.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QQuickWindow>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <atomic>
#include <utility>


namespace {

// How long a loaded page without a title of its own is given to show one.
constexpr int kTitleWaitMs = 500;

// Whether the engine has started in this process (it starts once, with the
// first profile or browser made).
bool engineStarted = false;

// Numbers that name the browsers' address fields within this run.
std::atomic<quint64> nextHandle{1};

// A view whose pages' requests for a new window (links with a target, a
// script's window.open) show the page in this view.
class TBrowserView : public QWebEngineView {
public:
    TBrowserView(QWebEngineProfile* profile, QWebEnginePage* page, QWidget* parent) : QWebEngineView(parent)
    {
        if (page)
            page->setParent(this);
        else if (profile)
            page = new QWebEnginePage(profile, this);
        if (page)
            setPage(page);
    }

protected:
    QWebEngineView* createWindow(QWebEnginePage::WebWindowType) override { return this; }
};

QToolButton* NavigationButton(QWidget* parent, const char* name, QStyle::StandardPixmap picture, const char* hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(picture));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

bool IsBlank(const QUrl& url) { return url.isEmpty() || url.toString() == "about:blank"; }

}  // namespace

TWebBrowser::TWebBrowser(QWidget* parent, QWebEngineProfile* profile, QWebEnginePage* page)
    : TEmbeddedBrowser(parent), handle_(nextHandle++)
{
    engineStarted = true;
    setObjectName("WebBrowser");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 0);
    BackButton = NavigationButton(this, "BackButton", QStyle::SP_ArrowBack, "Back");
    ForwardButton = NavigationButton(this, "ForwardButton", QStyle::SP_ArrowForward, "Forward");
    ReloadButton = NavigationButton(this, "ReloadButton", QStyle::SP_BrowserReload, "Reload");
    AddressBar = new QLineEdit(this);
    AddressBar->setObjectName("AddressBar");
    AddressBar->setPlaceholderText("Type a web address and press Enter");
    AddressBar->setClearButtonEnabled(true);
    for (QWidget* w : {static_cast<QWidget*>(BackButton), static_cast<QWidget*>(ForwardButton),
                       static_cast<QWidget*>(ReloadButton)})
        bar->addWidget(w);
    bar->addWidget(AddressBar, 1);
    layout->addLayout(bar);
    view_ = new TBrowserView(profile, page, this);
    view_->setObjectName("WebView");
    layout->addWidget(view_, 1);

    // The page's own title may come just after the load has finished: until
    // it comes (or a page without one has had time to show it), the page
    // shown before counts.
    titleWait_ = new QTimer(this);
    titleWait_->setSingleShot(true);
    titleWait_->setInterval(kTitleWaitMs);
    connect(titleWait_, &QTimer::timeout, this, &TWebBrowser::Settle);
    connect(AddressBar, &QLineEdit::returnPressed, this, [this] { Navigate(AddressBar->text()); });
    connect(BackButton, &QToolButton::clicked, view_, &QWebEngineView::back);
    connect(ForwardButton, &QToolButton::clicked, view_, &QWebEngineView::forward);
    connect(ReloadButton, &QToolButton::clicked, view_, &QWebEngineView::reload);
    connect(view_, &QWebEngineView::urlChanged, this, [this](const QUrl& url) {
        AddressBar->setText(IsBlank(url) ? QString() : url.toString());
        // A move within the page (an anchor, the page's own history) loads
        // nothing; a new page's address may also come before its load starts.
        // Either way the new address counts once its title has had time to
        // come, never with the title of the page before.
        if (!loading_)
            titleWait_->start();
        UpdateButtons();
    });
    connect(view_, &QWebEngineView::titleChanged, this, [this] {
        if (loading_)
            return;
        if (HasOwnTitle())
            Settle();
        else
            titleWait_->start();
    });
    connect(view_, &QWebEngineView::loadStarted, this, [this] {
        loading_ = true;
        titleWait_->stop();
    });
    connect(view_, &QWebEngineView::loadFinished, this, [this](bool ok) {
        loading_ = false;
        if (HasOwnTitle())
            Settle();
        else
            titleWait_->start();
        UpdateButtons();
        emit PageLoaded(ok);
    });
    UpdateButtons();
}

TWebBrowser::~TWebBrowser() = default;

bool TWebBrowser::HasOwnTitle() const
{
    // Without a title of its own a page is titled by its address.
    const QString title = view_->title();
    const QUrl url = view_->url();
    return !title.isEmpty() && title != url.toString() && title != url.toString(QUrl::RemoveScheme).mid(2);
}

void TWebBrowser::Settle()
{
    titleWait_->stop();
    const QUrl url = view_->url();
    // A page the engine has not shown yet has no title at all (a shown page
    // without a title of its own is titled by its address): the page before
    // counts until the title comes.
    if (!IsBlank(url) && view_->title().isEmpty())
        return;
    url_ = url;
    title_ = IsBlank(url_) ? QString() : view_->title();
}

void TWebBrowser::UpdateButtons()
{
    BackButton->setEnabled(view_->history()->canGoBack());
    ForwardButton->setEnabled(view_->history()->canGoForward());
}

std::string TWebBrowser::Address() const { return IsBlank(url_) ? std::string() : url_.toString().toStdString(); }

std::string TWebBrowser::WindowText() const
{
    // A page without a title of its own is shown by its address, as browsers do.
    if (IsBlank(url_))
        return kBrowserName;
    const QString title = title_.isEmpty() ? url_.toString() : title_;
    return (title + " - " + kBrowserName).toStdString();
}

void TWebBrowser::Navigate(const QString& address)
{
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    if (!url.isValid())
        return;
    AddressBar->setText(url.toString());
    view_->setUrl(url);
}

namespace {

// One profile for the run, named so that its storage lasts between runs. The
// first one made starts the engine.
QWebEngineProfile* BrowserProfile()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        engineStarted = true;
        profile = new QWebEngineProfile("KelvoDesktop", qApp);
    }
    return profile;
}

// The browser being readied for a view, in the steps of ReadyWebBrowserStep.
struct TReadiedBrowser {
    // The step after the last: the readying is through, or its view took what it readied.
    static constexpr int kDone = 3;
    QPointer<QWidget> holder;
    QPointer<QWebEnginePage> page;
    QPointer<TWebBrowser> browser;
    int step = 0;
};

TReadiedBrowser& Readied()
{
    static TReadiedBrowser readied;
    return readied;
}

// What was readied for a view holding `parent`, taken out of the readying,
// which then has nothing left to do; nothing where none was readied for it.
TReadiedBrowser TakeReadied(QWidget* parent)
{
    TReadiedBrowser& readied = Readied();
    if (!readied.holder || !parent || (readied.holder != parent && !readied.holder->isAncestorOf(parent)))
        return {};
    return std::exchange(readied, TReadiedBrowser{readied.holder, nullptr, nullptr, TReadiedBrowser::kDone});
}

}  // namespace

bool ReadyWebBrowserStep(QWidget* holder)
{
    TReadiedBrowser& readied = Readied();
    if (readied.holder != holder) {
        // Readied for another view before: this view starts from its own first step.
        delete readied.browser;
        delete readied.page;
        readied = {holder};
    }
    switch (readied.step++) {
    case 0:
        // Chromium's own start (its threads, its resources, the profile's
        // storage): one call, the longest step.
        BrowserProfile();
        return holder != nullptr;
    case 1:
        // A page to be shown initializes in a turn of its own, from the page's
        // own timer (its web contents, its render process); its view comes after.
        readied.page = new QWebEnginePage(BrowserProfile(), holder);
        readied.page->setVisible(true);
        return true;
    case 2:
        // The browser around the initialized page, hidden until placed; the
        // page is shown again with its view.
        if (readied.page) {
            readied.browser = new TWebBrowser(holder, BrowserProfile(), readied.page);
            readied.browser->hide();
            readied.page->setVisible(false);
        }
        return false;
    default:  // through, or taken by its view meanwhile
        return false;
    }
}

TEmbeddedBrowser* MakeWebBrowser(QWidget* parent)
{
    TReadiedBrowser readied = TakeReadied(parent);
    if (readied.browser) {
        readied.browser->setParent(parent);
        return readied.browser;
    }
    // Asked for before its readying was through: the page readied so far serves.
    return new TWebBrowser(parent, BrowserProfile(), readied.page);
}

bool ComposeWebBrowsersInSoftware()
{
    if (engineStarted)
        return false;
    for (const char* chosen : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE", "QSG_RHI_BACKEND"})
        if (qEnvironmentVariableIsSet(chosen))
            return false;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return true;
}
