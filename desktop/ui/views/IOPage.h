#pragma once
// The Internet Manager view (notebook page 11, "IO"): the panel `PanelIO`
// with the embedded browser and the web recorder's panel beside it (moved in
// at start-up by ShowIOPanel). Its command area `MenuIO` and the menus
// "Internet Manager" (`PopupInternetManager`) and the session list `IO2`
// drive the recorder; their handlers are here.

#include <QWidget>

class TDesktop;

#include "desktop/ui/views/View.h"
#include "desktop/ui/webrecorder/BrowserProbe.h"

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QToolButton;
class TDragService;
class TIO_form;

namespace views {

class TIOPage : public QWidget, public TView {
    Q_OBJECT
public:
    // `drags`: the recorded addresses are dragged through it (none: no drags).
    explicit TIOPage(TDesktop& desk, TDragService* drags = nullptr, QWidget* parent = nullptr);

    // --- TView ---
    bool IsView(ViewId id) const override;
    int NotebookPage() const override;
    QWidget* CommandArea() const override;
    // The browser is made just after the view is first shown.
    void Activate(ViewId id) override;

    QWidget* BuildCommandArea(QWidget* parent);
    // Builds "Internet Manager" and the session list `IO2`, owned by `owner`.
    void BuildMenus(QWidget* owner);

    // Moves the recorder's panel into PanelIO, beside the browser, with the
    // sessions of the folder listed.
    void ShowIOPanel(const std::string& sessionFolder);
    // How the embedded browser is made; without one no browser is found.
    void SetBrowserMaker(TBrowserMaker maker) { maker_ = std::move(maker); }
    // What readies the maker when the view is first shown (the engine's
    // libraries loaded off the window's thread); none: the browser is made
    // just after the view is drawn.
    void SetBrowserPreparer(TBrowserPreparer preparer) { preparer_ = std::move(preparer); }
    // Makes the embedded browser unless it is there; the browser, or none
    // when it cannot be made.
    TEmbeddedBrowser* MakeBrowser();

    // --- Handlers of the buttons and menus ---
    void Record1Click();
    void Open2Click();
    void btn_openClick();
    void Save1Click();
    void btn_saveClick();
    void ClearSession2Click();
    void RenameSessionClick();
    void IO2MenuClick(QAction* item);
    void DeleteSession1Click();

    // The web recorder's form, made on the first call.
    TIO_form& Recorder();
    TEmbeddedBrowser* Browser = nullptr;
    QWidget* PanelIO = nullptr;
    QSplitter* IOSplitter = nullptr;
    QWidget* BrowserPanel = nullptr;
    // Shown in BrowserPanel while the browser is on its way.
    QLabel* BrowserStarting = nullptr;

    QWidget* MenuIO = nullptr;
    QToolButton* btn_record_start = nullptr;
    QToolButton* btn_record_stop = nullptr;
    QToolButton* btn_open = nullptr;
    QToolButton* btn_save = nullptr;
    QToolButton* btn_clear = nullptr;
    QToolButton* btn_delete = nullptr;

    QMenu* PopupInternetManager = nullptr;
    QMenu* IO2 = nullptr;
    QAction* Record1 = nullptr;
    QAction* Open2 = nullptr;
    QAction* Save1 = nullptr;
    QAction* ClearSession2 = nullptr;
    QAction* RenameSession = nullptr;
    QAction* DeleteSession1 = nullptr;

signals:
    // A command shows the Internet Manager view.
    void SwitchViewRequested(ViewId view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The split between the browser and the recorder until the user moves it.
    void ApplyDefaultSplit();
    // The buttons and Record1 as recording is on or off.
    void ShowRecording(bool on);
    void ListSessionsInIO2(const QStringList& names);
    void AllowDelete(bool allowed);

    TDesktop& desk_;
    TDragService* drags_ = nullptr;
    TIO_form* ioForm_ = nullptr;
    TBrowserMaker maker_;
    TBrowserPreparer preparer_;
    bool browserDue_ = false;  // the view was shown and the browser is about to be made
    bool userSplit_ = false;   // the user moved the split
};

}  // namespace views
