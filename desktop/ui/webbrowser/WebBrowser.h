#pragma once
// TWebBrowser: a web browser to embed in a view: an address bar with back,
// forward and reload, over the page (Qt WebEngine). It is also the probe
// the web recorder reads: the address field is there for as long as the
// browser is, the window text is the page title, " - " and the browser's
// name, and both the title and the address are those of the last page that
// finished loading (a page still loading keeps the last settled ones, so the
// recorder never takes a title that is only the address of a page on its way).

#include <QPointer>
#include <QUrl>

#include "desktop/ui/webrecorder/BrowserProbe.h"

class QLineEdit;
class QTimer;
class QToolButton;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

class TWebBrowser : public TEmbeddedBrowser {
    Q_OBJECT
public:
    // The browser's name in its window text.
    static constexpr const char* kBrowserName = "Kelvo Web Browser";

    // `profile`: where the pages keep their cookies and cache; none: the
    // default profile, which keeps nothing on disk. `page`: a page already
    // made on `profile` for this browser (it becomes the browser's); none:
    // the browser makes its own.
    explicit TWebBrowser(QWidget* parent = nullptr, QWebEngineProfile* profile = nullptr, QWebEnginePage* page = nullptr);
    ~TWebBrowser() override;

    // --- TBrowserProbe ---
    quint64 AddressField() const override { return handle_; }
    std::string WindowText() const override;
    std::string Address() const override;

    // Shows an address as typed by a user ("example.com" is a web address).
    void Navigate(const QString& address) override;
    // The title of the page shown ("" while none is).
    QString Title() const { return title_; }
    bool Loading() const { return loading_; }

    QWebEngineView* View() const { return view_; }
    QLineEdit* AddressBar = nullptr;
    QToolButton* BackButton = nullptr;
    QToolButton* ForwardButton = nullptr;
    QToolButton* ReloadButton = nullptr;

signals:
    // A page finished loading (ok false: it could not be loaded).
    void PageLoaded(bool ok);

private:
    // The page shown counts from now on (its address and title).
    void Settle();
    bool HasOwnTitle() const;
    void UpdateButtons();

    QWebEngineView* view_ = nullptr;
    QTimer* titleWait_ = nullptr;
    quint64 handle_ = 0;
    bool loading_ = false;
    QUrl url_;
    QString title_;
};

// The browser of the program's Internet Manager view: pages keep their
// cookies and cache in the user's data folder between runs. Where a browser
// was readied for a view holding `parent` (ReadyWebBrowserStep), that one is
// placed in `parent`, still hidden; otherwise a new one is made. The caller
// has made sure the engine can start in this process (WebEngineRefusal):
// where it cannot, Chromium ends the whole process.
TEmbeddedBrowser* MakeWebBrowser(QWidget* parent);
// Takes the next step of readying the browser of the view `holder` (none: only
// the engine is started), each a piece of the engine's first start that
// takes a turn of the window's thread of its own: Chromium's start with the
// profile of the program's browsers; the page, which initializes in a turn
// of its own after this step; the browser around the page, hidden inside
// `holder` until MakeWebBrowser places it. False once nothing is left to do.
// The same condition holds.
bool ReadyWebBrowserStep(QWidget* holder);
// Before the engine's start: the browsers' pages are composed into their
// windows by Qt Quick's software renderer, not through OpenGL, and Chromium
// then draws them without its GPU process. For a display whose OpenGL is
// itself a software renderer, where Chromium turns its GPU use off anyway:
// no window is then made again for OpenGL when a browser's view enters it.
// Where the engine has started, or the one who runs the program chose Qt
// Quick's renderer (QT_QUICK_BACKEND, QSG_RHI_BACKEND), nothing changes and
// the answer is false.
bool ComposeWebBrowsersInSoftware();
