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
class QWebEngineProfile;
class QWebEngineView;

class TWebBrowser : public TEmbeddedBrowser {
    Q_OBJECT
public:
    // The browser's name in its window text.
    static constexpr const char* kBrowserName = "Kelvo Web Browser";

    // `profile`: where the pages keep their cookies and cache; none: the
    // default profile, which keeps nothing on disk.
    explicit TWebBrowser(QWidget* parent = nullptr, QWebEngineProfile* profile = nullptr);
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

// In place of the browser when the web engine cannot start in this process:
// a plain message saying why. It has no address field, so the recorder finds
// no browser.
class TBrowserUnavailable : public TEmbeddedBrowser {
    Q_OBJECT
public:
    TBrowserUnavailable(const QString& why, QWidget* parent = nullptr);

    quint64 AddressField() const override { return 0; }
    std::string WindowText() const override { return {}; }
    std::string Address() const override { return {}; }
    void Navigate(const QString&) override {}
};

// Why Chromium would refuse to start in this process, "" when it can start:
// it ends the whole process when it runs as root with its sandbox on, unless
// the one who runs the program turned the sandbox off
// (QTWEBENGINE_DISABLE_SANDBOX, or --no-sandbox in QTWEBENGINE_CHROMIUM_FLAGS).
QString WebEngineRefusal();

// The browser of the program's Internet Manager view: pages keep their
// cookies and cache in the user's data folder between runs. Where the web
// engine would refuse to start, the engine is never touched and the message
// of TBrowserUnavailable stands in its place.
TEmbeddedBrowser* MakeWebBrowser(QWidget* parent);

// Readies Qt WebEngine before the application object is made: the engine
// wants OpenGL contexts shared. Chromium's sandbox stays on.
void PrepareWebEngine();
