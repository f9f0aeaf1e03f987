/*
 * Runs the Internet Manager view: a horizontal splitter holding a panel for the embedded browser
 * and, once ShowIOPanel moves it in, the recorder form's panel. Recorder() makes the form on first
 * use and connects its signals to ShowRecording, ListSessionsInIO2 and AllowDelete, so the buttons
 * and menus follow its state. Every button and menu action goes to a handler that calls the
 * recorder. The browser is made after the view is first activated, through the injected maker and
 * optional preparer. The split is reset on each resize until the user drags it.
 */
#include "desktop/ui/views/IOPage.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "desktop/components/pictures/Pictures.h"
#include "desktop/ui/views/DeskMenus.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/ui/webrecorder/IO_form.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"

namespace views {

namespace pictures = desktop::pictures;
namespace vcl = platform::vcl;
using frame::ToolButton;

namespace {

// Time for the view to be drawn before the browser is made.
constexpr int kBrowserStartDelayMs = 50;

// Shown by Record1Click when no address field is found and the browser gives no reason text of its
// own.
constexpr const char* kNoBrowser =
    "The Kelvo can not locate Windows Internet Explorer. This software is required for Internet Recording.";

// Appends an action with its object name and picture index, and returns it so the caller can keep
// and connect it.
QAction* MenuItemWithImage(QMenu* menu, const char* name, const char* caption, int image)
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    SetMenuItemImageIndex(item, image);
    return item;
}

}  // namespace

TIOPage::TIOPage(TDesktop& desk, TDragService* drags, QWidget* parent) : QWidget(parent), desk_(desk)
{
    setObjectName("IO");
    PanelIO = new QWidget(this);
    PanelIO->setObjectName("PanelIO");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PanelIO);
    auto* inside = new QVBoxLayout(PanelIO);
    inside->setContentsMargins(0, 0, 0, 0);
    // The browser at the left, the recorder's panel at the right once it is moved in.
    IOSplitter = new QSplitter(Qt::Horizontal, PanelIO);
    IOSplitter->setObjectName("IOSplitter");
    IOSplitter->setChildrenCollapsible(false);
    IOSplitter->installEventFilter(this);
    // QSplitter emits splitterMoved only when the handle is dragged, not for setSizes, so this
    // flag marks a user choice. It is never cleared, and from then on ApplyDefaultSplit does
    // nothing.
    connect(IOSplitter, &QSplitter::splitterMoved, this, [this] { userSplit_ = true; });
    BrowserPanel = new QWidget(IOSplitter);
    BrowserPanel->setObjectName("BrowserPanel");
    auto* browserLayout = new QVBoxLayout(BrowserPanel);
    browserLayout->setContentsMargins(0, 0, 0, 0);
    BrowserStarting = new QLabel("Starting the web browser...", BrowserPanel);
    BrowserStarting->setObjectName("BrowserStarting");
    BrowserStarting->setAlignment(Qt::AlignCenter);
    BrowserStarting->hide();
    browserLayout->addWidget(BrowserStarting);
    IOSplitter->addWidget(BrowserPanel);
    // Together with the recorder's factor 2 set in ShowIOPanel, extra width is shared 3:2 once the
    // user has taken over the split.
    IOSplitter->setStretchFactor(0, 3);
    inside->addWidget(IOSplitter);

    // The recorder's form is made when first needed (Recorder()).
    drags_ = drags;
}

TIO_form& TIOPage::Recorder()
{
    // The recorder's form lives with the view; only its panel is shown.
    if (!ioForm_) {
        // Parented to the page so it is deleted with it, and hidden because only its BackPanel is
        // moved into the splitter. Its signals are connected once, here.
        ioForm_ = new TIO_form(desk_, this);
        ioForm_->hide();
        ioForm_->SetDragService(drags_);
        connect(ioForm_, &TIO_form::RecordingChanged, this, &TIOPage::ShowRecording);
        connect(ioForm_, &TIO_form::SessionsListed, this, &TIOPage::ListSessionsInIO2);
        connect(ioForm_, &TIO_form::DeleteAllowed, this, &TIOPage::AllowDelete);
    }
    return *ioForm_;
}

// Both record buttons call Record1Click, which toggles recording, and ShowRecording keeps one of
// them visible. Delete starts disabled until AllowDelete enables it. CommandArea returns null
// until this has run.
QWidget* TIOPage::BuildCommandArea(QWidget* parent)
{
    MenuIO = new QWidget(parent);
    MenuIO->setObjectName("MenuIO");
    auto* row = new QHBoxLayout(MenuIO);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(2);
    btn_record_start = ToolButton(MenuIO, "btn_record_start", pictures::biStartRecording, "Start Recording",
                                  "Start Recording");
    btn_record_stop =
        ToolButton(MenuIO, "btn_record_stop", pictures::biStopRecording, "Stop Recording", "Stop Recording");
    btn_record_stop->hide();
    btn_open = ToolButton(MenuIO, "btn_open", pictures::biOpen, "Open a Saved Browse Session");
    btn_save = ToolButton(MenuIO, "btn_save", pictures::biSave, "Save Session");
    btn_clear = ToolButton(MenuIO, "btn_clear", pictures::biClear, "Clear Session");
    btn_delete = ToolButton(MenuIO, "btn_delete", pictures::biDelete, "Delete Session");
    btn_delete->setEnabled(false);
    for (QWidget* w : {btn_record_start, btn_record_stop, btn_open, btn_save, btn_clear, btn_delete})
        row->addWidget(w);
    connect(btn_record_start, &QToolButton::clicked, this, &TIOPage::Record1Click);
    connect(btn_record_stop, &QToolButton::clicked, this, &TIOPage::Record1Click);
    connect(btn_open, &QToolButton::clicked, this, &TIOPage::btn_openClick);
    connect(btn_save, &QToolButton::clicked, this, &TIOPage::btn_saveClick);
    connect(btn_clear, &QToolButton::clicked, this, &TIOPage::ClearSession2Click);
    connect(btn_delete, &QToolButton::clicked, this, &TIOPage::DeleteSession1Click);
    return MenuIO;
}

// Record1 is a single action whose caption and picture ShowRecording flips. RenameSession is
// connected but hidden. IO2 stays empty until ListSessionsInIO2 fills it.
void TIOPage::BuildMenus(QWidget* owner)
{
    PopupInternetManager = new QMenu(owner);
    PopupInternetManager->setObjectName("PopupInternetManager");
    Record1 = MenuItemWithImage(PopupInternetManager, "Record1", "Start Recording", pictures::biStartRecording);
    Open2 = MenuItemWithImage(PopupInternetManager, "Open2", "Open a Saved Browse Session", pictures::biOpen);
    Save1 = MenuItemWithImage(PopupInternetManager, "Save1", "Save", pictures::biSave);
    ClearSession2 = MenuItemWithImage(PopupInternetManager, "ClearSession2", "Clear Session", pictures::biClear);
    RenameSession = MenuItemWithImage(PopupInternetManager, "RenameSession", "Rename Session", pictures::biRename);
    RenameSession->setVisible(false);
    DeleteSession1 = MenuItemWithImage(PopupInternetManager, "DeleteSession1", "Delete Session", pictures::biDelete);
    DeleteSession1->setEnabled(false);
    connect(Record1, &QAction::triggered, this, &TIOPage::Record1Click);
    connect(Open2, &QAction::triggered, this, &TIOPage::Open2Click);
    connect(Save1, &QAction::triggered, this, &TIOPage::Save1Click);
    connect(ClearSession2, &QAction::triggered, this, &TIOPage::ClearSession2Click);
    connect(RenameSession, &QAction::triggered, this, &TIOPage::RenameSessionClick);
    connect(DeleteSession1, &QAction::triggered, this, &TIOPage::DeleteSession1Click);
    IO2 = new QMenu("Browse Sessions", owner);
    IO2->setObjectName("IO2");
}

bool TIOPage::IsView(ViewId id) const { return id == ViewId::InternetManager; }

int TIOPage::NotebookPage() const { return 11; }

QWidget* TIOPage::CommandArea() const { return MenuIO; }

void TIOPage::Activate(ViewId)
{
    // The web engine's first start would hold the window for most of a
    // second: the view is drawn first, saying so, the engine is readied in
    // steps between which the window answers, and the browser is made after.
    if (Browser || !maker_ || browserDue_)
        return;
    // Set before scheduling, so another Activate while the browser is pending returns early.
    // MakeBrowser clears it.
    browserDue_ = true;
    BrowserStarting->show();
    if (preparer_)
        preparer_(this, [this] {
            // Record1Click may have made the browser before the preparer finishes. MakeBrowser has
            // then cleared the flag, and this callback does nothing.
            if (browserDue_)
                MakeBrowser();
        });
    else
        QTimer::singleShot(kBrowserStartDelayMs, this, [this] { MakeBrowser(); });
}

void TIOPage::ShowIOPanel(const std::string& sessionFolder)
{
    // The folder is passed on every call, but BackPanel is moved into the splitter only once,
    // which is detected by its parent.
    Recorder().SetSessionFolder(sessionFolder);
    if (Recorder().BackPanel->parentWidget() != IOSplitter) {
        IOSplitter->addWidget(Recorder().BackPanel);
        IOSplitter->setStretchFactor(1, 2);
        Recorder().BackPanel->show();
        ApplyDefaultSplit();
    }
    Recorder().RefreshSessionList();
}

void TIOPage::ApplyDefaultSplit()
{
    // ioForm_ is tested before Recorder() so that a resize alone never creates the form.
    if (userSplit_ || !ioForm_ || Recorder().BackPanel->parentWidget() != IOSplitter)
        return;
    // The browser takes three fifths of the width and the recorder the rest,
    // but the recorder gets room for its addresses while the browser keeps a third.
    const int total = IOSplitter->width() - IOSplitter->handleWidth();
    // A width of zero or less means the splitter has not been laid out yet. 3000 and 2000 act only
    // as weights, which QSplitter turns into a 3:2 share of the real width.
    if (total <= 0) {
        IOSplitter->setSizes({3000, 2000});
        return;
    }
    // With total 1000 the bounds are 400 and 666. Room 500 gives each side 500. Room 900 is capped
    // at 666, leaving the browser 334. Room 100 is raised to 400, giving 600 and 400.
    const int recorder = std::max(total * 2 / 5, std::min(Recorder().RoomForAddresses(), total * 2 / 3));
    IOSplitter->setSizes({total - recorder, recorder});
}

bool TIOPage::eventFilter(QObject* watched, QEvent* event)
{
    // Until the user moves the split, a resized view splits by the default again.
    if (watched == IOSplitter && event->type() == QEvent::Resize)
        ApplyDefaultSplit();
    return QWidget::eventFilter(watched, event);
}

TEmbeddedBrowser* TIOPage::MakeBrowser()
{
    // The flag is cleared and the label hidden on every call, even when the browser already exists
    // or cannot be made.
    browserDue_ = false;
    BrowserStarting->hide();
    if (!Browser && maker_) {
        // The maker may return null. Browser then stays null and a later call asks the maker
        // again.
        Browser = maker_(BrowserPanel);
        if (Browser) {
            Browser->setObjectName("WebBrowser");
            BrowserPanel->layout()->addWidget(Browser);
            Browser->show();
            Recorder().SetProbe(Browser);
        }
    }
    return Browser;
}

// --- Recording ---

void TIOPage::Record1Click()
{
    // Taken before any browser is made, so a request to stop never starts the browser.
    const bool starting = !Recorder().Recording();
    // The browser is started for a recording when it is not there yet.
    if (!Recorder().AddressFieldFound() && starting)
        MakeBrowser();
    // Checked again after a possible MakeBrowser. A start is dropped if there is still no address
    // field, but a stop goes on.
    if (!Recorder().AddressFieldFound()) {
        // Where the view says why it has no browser, the same reason is given.
        const auto* why = Browser ? Browser->findChild<QLabel*>("BrowserUnavailableText") : nullptr;
        // A non-empty label named BrowserUnavailableText inside the browser supplies the message;
        // otherwise kNoBrowser is shown.
        vcl::ShowMessage(why && !why->text().isEmpty() ? why->text().toStdString() : std::string(kNoBrowser));
        // Without a browser nothing can be recorded: only a recording under way stops.
        if (starting)
            return;
    }
    // Lets queued window events run before the recording state is read again and flipped.
    vcl::ProcessMessages();
    if (Recorder().Recording()) {
        Recorder().SetRecording(false);
    } else {
        Recorder().ShowPage(TIO_form::TPage::Work);
        Recorder().SetRecording(true);
    }
}

void TIOPage::ShowRecording(bool on)
{
    // The null checks let this run before the menus or the command area are built. The stop button
    // is built together with the start button.
    if (Record1) {
        Record1->setText(on ? "Stop Recording" : "Start Recording");
        SetMenuItemImageIndex(Record1, on ? pictures::biStopRecording : pictures::biStartRecording);
    }
    if (btn_record_start) {
        btn_record_start->setVisible(!on);
        btn_record_stop->setVisible(on);
    }
}

// --- Sessions ---

void TIOPage::Open2Click()
{
    Recorder().RefreshSessionList();
    btn_openClick();
}

void TIOPage::btn_openClick()
{
    Recorder().RefreshSessionList();
    Recorder().ShowPage(TIO_form::TPage::Open);
}

void TIOPage::Save1Click() { btn_saveClick(); }

void TIOPage::btn_saveClick()
{
    // With no rows, a message is shown instead of a write; the list is refreshed either way.
    if (Recorder().RecordedRowCount() == 0)
        vcl::ShowMessage("No URLs visited. No information to save.");
    else
        Recorder().WriteSession();
    Recorder().RefreshSessionList();
}

void TIOPage::ClearSession2Click() { Recorder().ClearRecording(); }

void TIOPage::RenameSessionClick()
{
    // Copied before the dialog, so the rows can still be matched under the old label.
    const std::string old = Recorder().BrowseSessionLabel;
    const auto answer = vcl::InputBox("Rename", "Rename the browser session for ", old);
    if (!answer || *answer == old)
        return;
    // The rows are relabelled first, while BrowseSessionLabel still holds the old name.
    Recorder().RelabelRows(old, *answer);
    Recorder().BrowseSessionLabel = *answer;
}

void TIOPage::IO2MenuClick(QAction* item)
{
    // The view is switched before the session opens. The action's data holds the name without
    // doubled ampersands.
    emit SwitchViewRequested(ViewId::InternetManager);
    Recorder().OpenSession(item->data().toString().toStdString());
    Recorder().ShowPage(TIO_form::TPage::Work);
}

void TIOPage::DeleteSession1Click() { Recorder().DeleteSelectedSession(); }

void TIOPage::ListSessionsInIO2(const QStringList& names)
{
    if (!IO2)
        return;
    // QMenu::clear deletes the actions it owns, so the previous entries and their connections go
    // with them.
    IO2->clear();
    // Each session goes to the top: the popup lists them in reverse order.
    for (const QString& name : names) {
        // Ampersands are doubled so Qt shows them instead of taking them as shortcut marks. The
        // raw name goes in the data.
        auto* item = new QAction(QString(name).replace('&', "&&"), IO2);
        item->setData(name);
        item->setObjectName("IO2Session");
        // Names a, b, c end up listed as c, b, a.
        IO2->insertAction(IO2->actions().isEmpty() ? nullptr : IO2->actions().first(), item);
        connect(item, &QAction::triggered, this, [this, item] { IO2MenuClick(item); });
    }
}

void TIOPage::AllowDelete(bool allowed)
{
    if (btn_delete)
        btn_delete->setEnabled(allowed);
    if (DeleteSession1)
        DeleteSession1->setEnabled(allowed);
}

}  // namespace views
