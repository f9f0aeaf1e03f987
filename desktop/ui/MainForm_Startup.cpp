// TMainForm: start-up and shut-down, the tray icon, the error report and the plug-ins menu.
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/store/Bench.h"
#include "desktop/store/BenchIntake.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/trees/StringGridFunctions.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/store/SettingsFile.h"
#include "desktop/store/WebSessions.h"
#include "desktop/ui/ActivityLogForm.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/ui/views/DeskMenus.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/views/SpillPage.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/SplashForm.h"
#include "desktop/ui/Startup.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/ui/views/IOPage.h"
#include "platform/db/Session.h"
#include "platform/paths/Paths.h"
#include "platform/shell/Programs.h"
#include "platform/shell/Shortcuts.h"
#include "platform/shell/Starter.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Numbers.h"
#include "platform/winmsg/WindowMessages.h"
#include "desktop/ui/trees/DeskViews.h"

namespace paths = platform::paths;
namespace shell = platform::shell;
using platform::vcl::MessageBox;
using platform::vcl::ProcessMessages;

namespace {

// Mouse messages of the tray icon.
constexpr int kLeftButtonDown = 513;
constexpr int kRightButtonDown = 516;

// The class of the shell folder view, whose exceptions are swallowed.
constexpr const char* kShellListClass = "TShellListView";

bool SameFolder(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return std::filesystem::weakly_canonical(a, ec) == std::filesystem::weakly_canonical(b, ec);
}

}  // namespace

void TMainForm::FormCreate()
{
    // The tray icon.
    BuildTrayIcon();
    // The application's error report and activation handler.
    if (auto* app = dynamic_cast<platform::vcl::Application*>(QCoreApplication::instance()))
        app->SetExceptionHandler([this](const std::string& cls, const std::string& msg) { AppException(cls, msg); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            KelvoActivate();
    });
    // The change message between running copies.
    Desk.ChangeNotifyMessage = platform::winmsg::RegisterWindowMessage("Quillmar Kelvo");
    std::string busError;
    handle_ = Desk.Bus().Listen([this](platform::winmsg::MessageId msg, platform::winmsg::WParam w,
                                  platform::winmsg::LParam l) { DefaultHandler(msg, w, l); },
                           &busError);
    // The bench and the DDE server (components of the main window in the original).
    CreateBenchAndServer();
    // Folders.
    Desk.SetStartFolder(paths::CurrentFolder());
    // The shapes and thumbnails folders are made once the start-up knows it goes on (FormShowSteps).
    Desk.ShapesFolder = paths::Join(Desk.StartFolder, "Shapes/");
    // The cabinet lists (CabinetNames, CabinetIds) start empty with the cabinet view.
    // The state other parts own starts in its initial form.
    Desk.StartingUp = true;
    views_->Desktop().ButtonLineSelector->setCurrentIndex(0);
    // Spill thumbnails (size 60, margin 10, SpillTrackBar at 1) come with the spill view.
    // Caption and notebook.
    setWindowTitle("Desktop 2.0.38a");
    if (auto* caption = findChild<QLabel*>("Caption"))
        caption->setText("Desktop 2.0.38a");
    _Notebook->setCurrentIndex(0);
    // Drag images, the spill-line table and the configuration pictures are
    // set up by their views. The tile grids are enabled, then get their
    // headers, with the grids' painter, mouse handling and popups.
    views_->Trees().TileGridsReady = true;
    views_->SetupTileGrids();
    // Going up one level makes sense for the tree a tile grid was last filled from.
    connect(&views_->Trees(), &TDeskViews::UpOneLevelEnabled, ButtonUpOneLevel, &QWidget::setEnabled);
}

void TMainForm::BuildTrayIcon()
{
    // Without a system tray (a bare X server, the offscreen platform) there is no icon and no failure.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    tray_ = std::make_unique<QSystemTrayIcon>(this);
    tray_->setToolTip("Kelvo Desktop");
    tray_->setIcon(windowIcon());
    connect(tray_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            WMTrayNotify(kLeftButtonDown);
        else if (reason == QSystemTrayIcon::Context)
            WMTrayNotify(kRightButtonDown);
    });
    tray_->show();
}

void TMainForm::WMTrayNotify(int mouseMessage)
{
    if (mouseMessage == kLeftButtonDown) {
        showNormal();
        raise();
        activateWindow();
    } else if (mouseMessage == kRightButtonDown) {
        HiddenMenu->popup(QCursor::pos());
    }
}

void TMainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        // The window is drawn once, when the start-up has filled it: the
        // pending events that the start-up lets run meanwhile repaint the
        // splash window, not a frame whose views are still being loaded.
        setUpdatesEnabled(false);
        // The rest of the start-up runs once the window is on the screen, from the message loop.
        QTimer::singleShot(0, this, [this] {
            FormShow();
            setUpdatesEnabled(true);
            if (startupFailed_) {
                QCoreApplication::exit(1);
                return;
            }
            repaint();
            WriteReadyFile();
            emit Ready();
            if (closeRequested_) {
                close();
                return;
            }
            // The views the first screen does not show are built now, on the
            // next turn of the message loop, unless something reached them first.
            QTimer::singleShot(0, this, [this] { BuildLateViewsAfterReady(); });
        });
    }
}

void TMainForm::BuildLateViewsAfterReady()
{
    views_->BuildLateViews();
    if (startupFailed_)
        return;
    AfterFirstShow->start();
    // The add-ins installer, when due.
    if (installerDue_)
        StartAddinsInstaller();
}

void TMainForm::FailLateStart(const std::string& text)
{
    // Filling the late views runs the cabinet list's repairs: a failure there
    // ends the program as it did when they were filled before the window was
    // shown. It is said from the message loop, not inside the view set's
    // signal that reported it.
    // Nothing is saved at the close of a start that failed.
    if (startupFailed_)
        return;
    startupFailed_ = true;
    QTimer::singleShot(0, this, [this, text] {
        FailStartup(text + "\rTerminating the Kelvo Desktop");
        QCoreApplication::exit(1);
    });
}

void TMainForm::WriteReadyFile()
{
    // A test or benchmark that drives the whole program learns here that the
    // window is shown with the store open and the current view filled.
    if (const char* ready = std::getenv("KELVO_READY_FILE"); ready && *ready)
        std::ofstream(ready) << "ready\n";
}

void TMainForm::WithdrawReadyFile()
{
    if (const char* ready = std::getenv("KELVO_READY_FILE"); ready && *ready)
        std::remove(ready);
}

void TMainForm::FailStartup(const std::string& text)
{
    startupFailed_ = true;
    // Nothing half-built stands behind the message: the splash window and
    // the main window, whose views are not placed yet, go first.
    if (SplashForm)
        SplashForm->hide();
    hide();
    MessageBox(text, "Kelvo Desktop", platform::vcl::Buttons::Ok, platform::vcl::Icon::Error);
}

void TMainForm::FormShow()
{
    // Whatever stops the start-up ends the program: it never runs on half
    // started, to save half-loaded settings over good ones at its close.
    try {
        FormShowSteps();
    } catch (const std::exception& e) {
        FailStartup(std::string(e.what()) + "\rTerminating the Kelvo Desktop");
    }
}

void TMainForm::FormShowSteps()
{
    // No change notes pending.
    pending_.Fields = pending_.Tiles = pending_.NEs = pending_.Contribution = 0;
    // The version.
    StatusBar1Version->setText("Desktop 2.0.38");
    // The NE tree table.
    views_->InstallNETrees();
    views_->AttachDragDispatcher();
    // The help page is loaded again at its first showing.
    helpPageLoaded_ = false;
    // First run.
    firstRun_ = startup::ReadFirstRun();
    firstRunSetup_ = startup::FirstRunSetupDue(firstRun_);
    installerDue_ = startup::InstallerDue(firstRun_);
    // The install root and its folders. The root on record is kept
    // wherever the program starts from, so that the user is never switched
    // to another store in silence; without one it is the start folder,
    // recorded once the start-up has succeeded (a failed start writes
    // nothing). A recorded root that is gone is not made again empty.
    std::string root = startup::ReadRecordedInstallRoot();
    if (!root.empty() && !paths::DirectoryExists(root)) {
        using platform::vcl::Answer;
        if (SplashForm)
            SplashForm->hide();
        const Answer answer = platform::vcl::MessageDlg(
            "The install root " + root + ", whose store the Kelvo Desktop keeps, no longer exists.\r"
                "Start with a store in " + Desk.StartFolder + " instead?",
            platform::vcl::Icon::Warning, platform::vcl::Buttons::YesNo);
        if (answer != Answer::Yes) {
            startupFailed_ = true;
            return;
        }
        root.clear();
    }
    // The start goes on: the start folder gets its shapes and thumbnails
    // folders before the store opens. A start that ended above wrote nothing.
    paths::CreateFolder(Desk.ShapesFolder);
    paths::CreateFolder(Desk.ThumbnailsFolder);
    paths::CreateFolder(Desk.DeskThumbnailsFolder);
    if (root.empty())
        root = Desk.StartFolder;
    else if (!SameFolder(root, Desk.StartFolder))
        WriteActivityLog(Desk, "Opening the store of the install root " + root + " (started from " + Desk.StartFolder + ")",
                         true);
    const std::string data = paths::ResolveNoCase(paths::Join(root, "Data"));
    Desk.FilesInSystemFolder = paths::WithSep(paths::ResolveNoCase(paths::Join(data, "Files in System")));
    paths::CreateFolders(Desk.FilesInSystemFolder);
    Desk.InstallRootFolder = root;
    Desk.ProgramsFolder = paths::Join(root, "Programs");
    Desk.Session().SetInstallRoot(root);

    // The database engine's private folder; only stale lock files of the
    // engine itself are removed, never a database or a held lock.
    std::string error;
    std::optional<std::string> privateDir = paths::EnginePrivateFolder(&error);
    if (privateDir) {
        Desk.Session().SetPrivateDir(*privateDir);
        if (!Desk.Session().RemoveStaleLockFiles(&error))
            privateDir.reset();
    }
    if (!privateDir) {
        // The message names the folder; why it cannot be had goes to the activity log.
        WriteActivityLog(Desk, error);
        FailStartup(startup::PrivateDirectoryMessage(paths::EnginePrivateFolderPath()));
        return;
    }

    // Open the store with the splash window's progress (a failure ends the start-up).
    Desk.Data().OpenStore([this](int maximum, int position) {
        if (SplashForm) {
            SplashForm->PBar->setMaximum(maximum);
            SplashForm->PBar->setValue(position);
        }
        ProcessMessages();  // the splash window repaints
    });

    // Damage the opening found, and a store that can only be read, are said
    // before anything is shown of it.
    const std::vector<std::string>& damage = Desk.Session().DamageFound();
    const std::vector<std::string> readOnly = Desk.Session().ReadOnlyDatabases();
    if (SplashForm && (!damage.empty() || !readOnly.empty()))
        SplashForm->hide();
    if (!damage.empty()) {
        std::string text = "The store was not found whole:";
        for (const std::string& line : damage)
            text += "\r" + line;
        MessageBox(text, "Kelvo Desktop", platform::vcl::Buttons::Ok, platform::vcl::Icon::Warning);
    }
    for (const std::string& alias : readOnly)
        MessageBox("The store " + Desk.Session().DatabaseFileName(alias)
                       + " could be opened for reading only: no change can be saved in it",
                   "Kelvo Desktop", platform::vcl::Buttons::Ok, platform::vcl::Icon::Warning);

    // The settings.
    const int lastPage = LoadSettings();
    // First run: the tutorial pages.
    if (firstRunSetup_)
        WriteTutorialPages();
    // The tab styles; then the page to show.
    ApplyTabStyles();
    // First run: the sample bench items point into the bench folder.
    if (firstRunSetup_) {
        auto& items = Desk.Data().DeskItems;
        items.SetFiltered(false);
        for (int id : {33, 34, 35}) {
            if (!items.Locate("Id", id))
                continue;
            items.Edit();
            items.FieldByName("Location")
                .SetAsString(Desk.BenchFolder + paths::FileName(items.FieldByName("Location").AsString()));
            items.Post();
        }
    }
    // The desktop pages menu and the bench.
    views_->Desktop().BuildDesktopsMenu();
    LoadBench(Desk, views_->BenchItems());
    // The page the LastPage setting names, as a change to its tab shows it.
    views_->Desktop().StartShowing(lastPage);
    // The saved spill configurations are listed from the start too, not only after the next save.
    BuildSpillsMenus(Desk, *Spills1, *Spills2, *ManagemySpills1,
                     [this](QAction* item) { views_->Spill().Spills1Click(MenuItemTag(item)); });
    // The cabinet and spill views (and the Internet Manager's panel) are
    // filled here when something has built them already, else as they are
    // built once the window is ready.
    lateViewsStartDue_ = true;
    if (views_->LateViewsReady())
        StartLateViews();
    // The splash and the start-up flag; the after-show timer starts once the
    // late views are built (BuildLateViewsAfterReady), so that the link files
    // waiting and the requests held are taken in after them.
    if (SplashForm) {
        SplashForm->hide();
        SplashForm->deleteLater();
    }
    Desk.StartingUp = false;
    // The start-up has succeeded: the product key records the root it ran on.
    startup::WriteProductValues(Desk.InstallRootFolder);
    // The desktop.
    SwitchView(ViewId::Desktop);
    // The plug-ins menu.
    BuildPluginsMenu();
    // The add-ins picture's animation.
    KelvoAddins->Start(0, desktop::pictures::KelvoAddinsFrames().Count() - 1);
    ProcessMessages();
    // The add-ins installer, when due, is started once the window is drawn
    // (BuildLateViewsAfterReady): its message must not stand before a window
    // that is still blank.
}

void TMainForm::StartLateViews()
{
    lateViewsStartDue_ = false;
    // The tab style the settings name.
    views_->Cabinets().SetTabStyle(Desk.SettingVars.Cabinet_Location, Desk.SettingVars.Cabinet_Style);
    // The cabinet configuration panels.
    LoadCabinetPanels(firstRunSetup_);
    // The spill lines.
    const auto spillNEs = firstRunSetup_ ? startup::kFirstRunSpillLines : startup::ReadSpillLineNEs(SettingsIniToRead(Desk));
    views_->Spill().SetSpillLineStartNEs(spillNEs);
    // The configuration menus; the cabinet list, with its repairs.
    views_->Cabinets().WireConfigurationsMenus(Configurations1, Configurations2, ManagemyConfigurations1);
    views_->Cabinets().RebuildConfigurationsMenus();
    views_->Cabinets().LoadCabinetList(false);
    // The tile grid of the last loaded panel.
    views_->Cabinets().FillTileGridOfLastPanel();
    // The web recorder's panel in the Internet Manager view, which the first
    // screen does not show either, with the saved sessions listed.
    views_->IO().ShowIOPanel(SessionFolder(Desk.StartFolder));
}

void TMainForm::LoadCabinetPanels(bool firstRun)
{
    const auto panels = firstRun ? startup::kFirstRunPanels : startup::ReadPanelNEs(SettingsIniToRead(Desk));
    auto& nes = Desk.Data().NESearch;
    views_->Cabinets().PanelLoaded.fill(false);
    // The panels' trees walk one read of the NE rows.
    TSharedNERows rows(Desk);
    for (int n = 1; n <= 12; ++n) {
        const int ne = panels[n - 1];
        if (ne == 0 || !nes.Locate("ID", ne))
            continue;
        FillNETree(views_->Trees(), 0, n + 5, ne, ne, true, &rows);
        // The last row of CabinetGrid is the last panel loaded (its tile grid is filled once the cabinet list is loaded).
        if (views_->Cabinets().CabConfigTree[static_cast<size_t>(n - 1)]->NE_Id() == ne)
            AppendCabinetGridRow(Desk, n + 5, ne, true);
    }
}

void TMainForm::WriteTutorialPages()
{
    const std::string tutorials = paths::Join(Desk.StartFolder, "Tutorials");
    const std::string shortcutFolder = paths::Join(Desk.StartFolder, "My Pages/Kelvo Desktop Tutorial");
    auto& items = Desk.Data().DeskItems;
    for (const auto& entry : startup::TutorialTable()) {
        const bool found = items.Locate("Id", entry.deskItemId);
        if (!paths::FindNoCase(tutorials, entry.playerFile))
            continue;
        const std::string page = paths::Join(tutorials, entry.pageFile);
        {
            std::ofstream out(page, std::ios::binary | std::ios::trunc);
            out << startup::TutorialPageText(entry.playerFile);
        }
        ProcessMessages();
        paths::CreateFolders(shortcutFolder);
        std::string shortcut = shell::ShortcutPath(paths::WithSep(shortcutFolder), page);
        // A shortcut of an earlier first run that points at the page is used again.
        if (!(shell::IsShortcut(shortcut) && shell::ResolveShortcut(shortcut) == page) &&
            !CreateShortcut(page, paths::WithSep(shortcutFolder), shortcut))
            continue;
        if (found) {
            items.Locate("Id", entry.deskItemId);
            items.Edit();
            items.FieldByName("Location").SetAsString(shortcut);
            items.Post();
        }
    }
}

void TMainForm::BuildPluginsMenu()
{
    const std::string& folder = PluginsFolder();
    // PluginNames has 26 slots and slot 0 stays empty: at most 25 plug-ins are listed.
    const auto names = startup::FindPlugins(folder, PluginNames.size() - 1);
    for (size_t i = 0; i < names.size(); ++i) {
        const int tag = static_cast<int>(i) + 1;
        auto* item = PopupPlugins->addAction(QString::fromStdString(names[i]));
        item->setObjectName(QString("plugin%1").arg(i));
        item->setData(tag);
        connect(item, &QAction::triggered, this, [this, tag] { PluginMenuClick(tag); });
        PluginNames[tag] = names[i];
    }
}

void TMainForm::PluginMenuClick(int tag)
{
    if (tag <= 0 || tag >= static_cast<int>(PluginNames.size()) || PluginNames[tag].empty())
        return;
    // The plug-in's program by its full path, in its own folder; a folder
    // removed since the start-up is still offered and says that it failed.
    const std::string& name = PluginNames[tag];
    const std::string folder = paths::Join(PluginsFolder(), name);
    if (!shell::StartProgram(paths::Join(folder, name + ".exe"), {}, folder))
        platform::vcl::ShowMessage("The plug-in " + name + " could not be started");
}

void TMainForm::StartAddinsInstaller()
{
    const std::string installer = AddinsInstallerFile();
    if (!paths::FileExists(installer)) {
        platform::vcl::ShowMessage("Could not locate Addins installation file");
        return;
    }
    if (shell::StartProgram(installer, {}, AddinsProgramsFolder()))
        startup::WriteFirstRunDone();
}

void TMainForm::AfterFirstShowTimer()
{
    AfterFirstShow->stop();
    // TMPEGCapture is placed off the screen here for the media previews.
    ImportWaitingPexoFiles(Desk, views_->BenchItems(), views_->Bench().BenchWidth());
    // The start-up is complete: requests to the DDE server are served from now on.
    startupHold_.reset();
    // The drag-in animation of the bench runs its idle loop; it takes no mouse input.
    AniWizard->Start(0, 4);
    AniWizard->setEnabled(false);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // A close that arrives while the start-up runs (a signal, a click while it
    // lets events run) waits for its end, so that what is saved is whole.
    if (shown_ && Desk.StartingUp && !startupFailed_) {
        closeRequested_ = true;
        event->ignore();
        return;
    }
    if (!closed_ && !startupFailed_ && shown_) {
        closed_ = true;
        FormClose();
    }
    event->accept();
    if (ActivityLog)
        ActivityLog->close();
}

void TMainForm::FormClose()
{
    // There is no help session to end on this platform.
    // The window position.
    startup::WriteWindowPosition(x(), y());
    // The page shown; the settings text and the panel sections of "KelvoSettings.ini". A
    // store that refuses the settings is said plainly, with where they
    // belong; the program then ends with a failure code.
    if (!SaveSettingsOrSay())
        saveFailed_ = true;
    // The spill lines.
    SaveSpillLinesIni(Desk, views_->Spill().SpillLineNEsToSave());
    // The bench's picture list, once a slide-in under way has put its item in place.
    views_->Bench().FinishSlideIn();
    if (views_->BenchItems().Pictures().Count() > 0)
        SaveBenchImages(Desk, views_->BenchItems());
}

bool TMainForm::SaveSettingsOrSay()
{
    try {
        views_->Desktop().SaveDesktopPage();
        SaveSettings();
        return true;
    } catch (const std::exception& e) {
        std::string where;
        try {
            where = " in " + Desk.Session().DatabaseFileName("KelvoDesktop");
        } catch (const std::exception&) {
        }
        MessageBox("The settings could not be saved" + where + ".\r" + e.what(), "Kelvo Desktop",
                   platform::vcl::Buttons::Ok, platform::vcl::Icon::Error);
        return false;
    }
}

void TMainForm::FormDestroy() { tray_.reset(); }

void TMainForm::Exit1Click() { close(); }

void TMainForm::FileExitItemClick() { close(); }

void TMainForm::AppException(const std::string& className, const std::string& message)
{
    if (className == kShellListClass)
        return;
    MessageBox(startup::ExceptionReportText(className, message), "Kelvo Desktop", platform::vcl::Buttons::Ok,
               platform::vcl::Icon::Error);
}
