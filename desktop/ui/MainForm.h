#pragma once
// TMainForm: the main window of the desktop program. It is a frame: a top
// strip that drags the window, a menu strip, the section pictures that
// switch views, the notebook `_Notebook` whose pages are the views, the
// bench and the status bar. Its handlers keep the original names; the work
// is done by the store's procedures and by the view classes.
//
// The handlers live in files named for what they hold:
//   MainForm.cpp           construction of the frame, the data-module host, the log sink
//   MainForm_Startup.cpp   create, show, close and destroy; tray icon; error report; plug-ins
//   MainForm_Settings.cpp  loading and saving the settings; the settings dialog
//   MainForm_Messages.cpp  change notes from other running copies and activation
//   MainForm_Viewers.cpp   the viewers, and the viewers a tile opens in with the DDE link
//   MainForm_Dde.cpp       the DDE server that takes in link files
//   MainForm_FrameMenus.cpp  the menus of the frame and their items, the window's keys
//   MainForm_Frame.cpp     the view switch, menu strip, section pictures, frame buttons, dragging
//   MainForm_Placement.cpp the window placement commands and the move and resize windows
//   MainForm_Help.cpp      the help page, the about box, the settings dialog, the add-ins commands
//   MainForm_SavedLists.cpp  saving spill and cabinet configurations, the list manager
//   DeskViewSet.cpp        (TDeskViewSet) the views wired to one another: NE trees, bench, tile commands, drags, wizards
//
// The views are classes of their own (desktop/ui/views): each builds its
// notebook page and its command area with the named components. One
// TDeskViewSet builds them and wires them to one another; the window places
// their widgets in the frame and routes its menus to them. Its members are
// private: callers reach a view through ViewSet() and a control of the frame
// by its object name.

#include <QPointer>
#include <QWidget>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "desktop/store/ActivityLog.h"
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "desktop/store/AppLink.h"
#include "desktop/store/OpenTiles.h"
#include "desktop/ui/DeskViewSet.h"
#include "desktop/ui/views/View.h"
#include "platform/winmsg/MessageBus.h"

class QHBoxLayout;
class QLabel;
class QMenu;
class QStackedWidget;
class QSystemTrayIcon;
class QTabBar;
class QTimer;
class QComboBox;
class QAction;

namespace desktop::components {
class TKelvoTreeView;
class TStringGrid;
}

namespace platform::db {
class TSession;
}

class QToolButton;

namespace frame {
class TAnimation;
class TBenchPanel;
class TFramePanel;
class TMenuStripButton;
class TMenuStripOverflow;
class TPanelSizer;
class TPictureButton;
class TResizeForm;
class TResizeTarget;
class TSectionPicture;
class TSectionTrigger;
class TShellDropTarget;
class Tmoveform;
}

namespace views {
class TCabinetPage;
class TDesktopPage;
class THelpPage;
class TIOPage;
class TMapsPage;
class TDeskShapes;
class TNEMapPage;
class TShellPage;
class TSpillPage;
}

class TDependants;
namespace wizards {
class TAlignmentWizard;
class TDistributionWizard;
class TDragnDropForm;
class TLocalTree;
class TManageLists;
class TNEWizard;
class TRenameForm;
class TTileWizard;
}  // namespace wizards
class TActivityLog;
class TSettingsForm;
class TWebUpdate;
class TGoogleForm;
class TSearchResults;
class TSplashForm;
class Tview_tiles;
class TTileCommands;

namespace platform::dde {
class DdeServerConv;
}

class TBenchView;
class TDeskKeyPreview;
class TDeskItemModel;
class TMediaPreviewQueue;
class TOurViewer;
class TScrapSheetViewer;
class Tclipselection;
class TTileViewers;
class TDragService;
class TDeskViews;
class TDragDispatcher;
class TShellDrops;
class TKelvoServer;
class TSavedLists;

class TMainForm : public QWidget {
    Q_OBJECT

public:
    // `desk`: the program's context; `splash`: the splash window shown during
    // the start-up, when there is one.
    explicit TMainForm(TDesktop& desk, TSplashForm* splash = nullptr);
    ~TMainForm() override;

    // The program's context: folders, settings, the data module, the store's events.
    TDesktop& Context() const { return Desk; }
    // The views and the parts between them.
    TDeskViewSet& ViewSet() const { return *views_; }

    // The program's other windows, made by the program body (none in a test
    // that needs none); a window handed here must outlive its use or be taken back with nullptr.
    void SetSettingsForm(TSettingsForm* form) { SettingsForm = form; }
    void SetActivityLog(TActivityLog* log) { ActivityLog = log; }
    void SetViewTiles(Tview_tiles* window) { view_tiles = window; }
    void SetSplashForm(TSplashForm* splash);
    // The web search form, once the search menu has shown it (null before).
    TGoogleForm* WebSearchForm() const { return GoogleForm; }
    // The search window ("Search Results"), made when it is first asked for.
    TSearchResults& SearchWindow();

signals:
    // The window is shown with the store open and its first view filled.
    void Ready();

public:
    // The DDE server of the link-file intake.
    TKelvoServer& IntakeServer() const { return *KelvoServer; }

    // --- Start-up and shut-down ---
    void FormCreate();
    void FormShow();
    void AfterFirstShowTimer();
    void FormClose();
    void FormDestroy();
    void WMTrayNotify(int mouseMessage);
    void AppException(const std::string& className, const std::string& message);
    void Exit1Click();
    void FileExitItemClick();
    void PluginMenuClick(int tag);
    // True when the start-up failed and the program must end without saving.
    bool StartupFailed() const { return startupFailed_; }
    // The settings could not be saved at the close (the program then ends with a failure code).
    bool SaveFailed() const { return saveFailed_; }
    // Removes the file that KELVO_READY_FILE names, once the window has
    // closed and everything is saved: a test or benchmark that waits for the
    // program's end learns the moment its window went.
    void WithdrawReadyFile();

    // --- Settings ---
    int LoadSettings();
    void SaveSettings();
    // SaveSettings; a store that refuses them is said plainly, with where they belong.
    bool SaveSettingsOrSay();
    void StatusTimerTimer();

    // --- Window placement ---
    void MoveTotopleft1Click();
    void Center1Click();

    // --- Change notes from other running copies ---
    void DefaultHandler(unsigned message, std::intptr_t wParam, std::intptr_t lParam);
    void WMMYMessage(std::intptr_t lParam);
    void KelvoActivate();
    // When another copy last changed each kind of record (0 = no change pending).
    struct TPendingChanges {
        double Fields = 0;
        double Tiles = 0;
        double NEs = 0;
        double Contribution = 0;
    };
    const TPendingChanges& PendingChanges() const { return pending_; }

    // --- Link-file intake (DDE server) ---
    void KelvoServerExecuteMacro(platform::dde::DdeServerConv& sender, const std::vector<std::string>& lines);

    // The handle of this window among the running copies (0 before FormCreate).
    platform::winmsg::WindowHandle Handle() const { return handle_; }

    // --- The store's events ---
    // Every record change of the data module is told to the other running
    // copies; log lines go to the activity-log window, messages to the status bar.
    void ListenToStore();
    // Sends the change message to every running copy (this window included);
    // a failure to send is ignored.
    void BroadcastChange(int tag);

    void LogLineAdded(const std::string& line);
    // Shows the message alone in the status bar and starts the timer that clears it.
    void ShowStatusMessage(const std::string& message);
    // Shows a note in the status bar until the next status text, stopping the timer.
    void ShowStatusNote(const std::string& note);

    // --- Opening tiles (MainForm_Viewers.cpp) ---
    // The DDE link and its timer that completes an open request.
    TAppLink& AppLink();
    // The program's own viewers that an opened tile is shown in, with the DDE link.
    TTileViewers& OwnViews();

    // ===== Frame and views: the frame, the view switch, placement, help, the desk menus =====
    // Shows a view with its page, its menu strip, command areas, view items
    // and section picture; every view is told whether it is the one shown.
    void SwitchView(ViewId view);
    // The view of that number (the original's numbers, ViewId).
    void SwitchView(int view) { SwitchView(static_cast<ViewId>(view)); }
    // The notebook pages of the views.
    enum Page { pgDesktop = 0, pgWindows = 1, pgCabinets = 2, pgHelp = 4, pgNE = 5, pgMaps = 7, pgSpill = 8, pgIO = 11 };
    // The views of the notebook.
    std::vector<views::TView*> Views() const;
    // The view last switched to (0 before the first switch).
    int CurrentView() const { return currentView_; }
    void ApplyTabStyles();
    void ApplyWindowsViewStyle();
    // The shell folder view greyed, with no folder: the desktop is shown.
    void LeaveShellWithoutFolder();
    void MainMenuClick(frame::TMenuStripButton* button);
    void ButtonMinimizeClick();
    void ButtonMaximizeClick();
    void ButtonCloseClick();
    void MenuTopMouseDown(const QPoint& global);
    void MenuTopMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, const QPoint& global);
    void MenuTopMouseUp(const QPoint& global);
    void LMDBackPanel2MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, const QPoint& global);
    void LMDBackPanel2MouseUp(const QPoint& global);
    void ButtonResizeAppMouseUp(const QPoint& global);
    void SectionTriggerMouseEnter(frame::TSectionTrigger* trigger);
    void SectionTriggerMouseExit(frame::TSectionTrigger* trigger);
    void SectionTriggerMouseMove(frame::TSectionTrigger* trigger, int x, int y);
    void SectionTriggerMouseUp(frame::TSectionTrigger* trigger, const QPoint& global);
    void Center2Click();
    void Move1Click();
    void Resize1Click();
    void ButtonHelpClick();
    void Contents1Click();
    void HelpAboutItemClick();
    void Settings1Click();
    void KelvoAddIns1Click();
    void KelvoAddinsClick();
    // "Check for Updates": the update window, shown modally.
    void CheckforUpdates1Click();
    // "Web Search" of the search menu: the web search form.
    void WebSearch1Click();
    void ShowActivityLog1Click();
    void Win4Click(QAction* item);
    void KelvoModeMenuClick(QAction* item);
    void ButtonUpOneLevelClick();
    void ButtonRefreshClick();
    // The desk items' commands of the menus and the window's keys (F5, Ctrl+A):
    // "Select All" and "Refresh" (also of the bench menu); selecting all and
    // redrawing act only while the desktop page is shown.
    void FileSelectAll1Click();
    void Refresh1Click();
    void SelectAllDeskItems();
    void RedrawAllDeskItems();
    // "Clear the Bench" of the bench menu.
    void CleartheBench1Click();
    // The "plugins" folder beside the program; tests point it at a folder of their own.
    const std::string& PluginsFolder() const { return pluginsFolder_; }
    void SetPluginsFolder(std::string folder) { pluginsFolder_ = std::move(folder); }
    // The client area: the window inside its one-pixel border.
    QSize ClientSize() const;
    void SetClientWidth(int width);
    void SetClientHeight(int height);
    // The height of the upper part (BackgroundMin, the "Main_Height" setting).
    int MainHeight() const;
    void SetMainHeight(int height);
    // The least heights of the upper part (its section pictures laid close
    // together) and of the bench (one whole row of items with their captions),
    // and the least window height that holds both with the rest of the frame.
    int MinimumMainHeight() const;
    int MinimumBenchHeight() const;
    int MinimumFrameHeight() const;
    // Widths of the cabinet and spill tile lists and the map list (the settings' widths).
    void SetPanelWidths(int cabinet, int spill, int map);
    // True once the help page was opened in this run.
    bool HelpPageLoaded() const { return helpPageLoaded_; }
    // The size mode of "Resize the Desktop": 0 pixels, 1 percentage.
    int ResizeMode() const { return resizeMode_; }
    // ===== end of frame and views =====

    // --- Saved lists ---
    // The save buttons' and items' click: SaveThisList with the sender's Tag.
    void SaveLists(QObject* sender);
    // Kind 8 saves the spill configuration, 9 the cabinet configuration.
    void SaveThisList(int kind);
    // The manage and reorder items' click: the list manager for the sender's Tag.
    void ManageList(QObject* sender);

    // "Tiles" (Tag 1), "NEs" (Tag 2) and "Open Last Search" (Tag 0) of the
    // search menu: the search window shows that page, or its last results.
    void OpenSearchClick(QAction* item);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The program's context.
    TDesktop& Desk;
    // The views and the parts between them (a child of the window, destroyed after the views).
    TDeskViewSet* views_ = nullptr;

    // ----- Frame and views -----
    void BuildFrame();
    QWidget* BuildTopStrip();
    QWidget* BuildSectionColumn(QWidget* parent);
    QWidget* BuildMenuStrip(QWidget* parent);
    QWidget* BuildCommandBar(QWidget* parent);
    QWidget* BuildStatusBar();
    void BuildMenus();
    void BuildKeys();
    void AttachViews();  // the frame's parts the views use, and the view switch they ask for
    // The cabinet and spill views, built after the window is ready (or when
    // first reached): as they are made, placed in the notebook and the
    // command bar with their menu items wired and their settings applied
    // (PlaceLateViews); once built, shown as the view shown asks and, when the
    // start-up has opened the store, filled from it (ShowLateViews, StartLateViews).
    void PlaceLateViews();
    // A page made after the notebook takes the place kept for it at `index`.
    void PutInPlace(QWidget* page, int index);
    void ShowLateViews();
    void StartLateViews();
    void BuildLateViewsAfterReady();
    void FailLateStart(const std::string& text);
    // A view's command area, notebook page and activation for the view shown.
    void ShowViewState(views::TView& each, ViewId view);
    QHBoxLayout* commandRow_ = nullptr;
    struct TCabinetMenuItems {
        QAction* newCabinet = nullptr;
        QAction* renameCabinet = nullptr;
        QAction* deleteCabinet = nullptr;
        QAction* clearPanels = nullptr;
    } cabinetMenuItems_;
    // The cabinet and spill views' tile panels and the maps view's list, as
    // the settings set them; given to those views when they are built.
    struct TPanelWidths {
        int cabinet = 0;
        int spill = 0;
        int map = 0;
    };
    std::optional<TPanelWidths> panelWidths_;
    bool lateViewsStartDue_ = false;  // the start-up has reached the point where the late views are filled
    void PlaceMenuStrip(ViewId view);
    void LimitMainHeight();
    // Lays the section pictures out for the upper part's height: with their
    // gaps and the add-ins button when they fit, else close together without it.
    void FitSectionColumn(int height);
    QWidget* sectionColumn_ = nullptr;
    frame::TPanelSizer* benchSizer_ = nullptr;
    std::unique_ptr<frame::TResizeTarget> resizeTarget_;
    frame::TMenuStripOverflow* menuStripOverflow_ = nullptr;  // the menus that do not fit the strip
    std::string pluginsFolder_;
    int currentView_ = 0;
    int mainHeight_ = 400;  // the upper part's height as set; the window's height may hold it lower
    QPoint dragPoint_;  // the pointer's last screen position while the frame is dragged
    bool framePressed_ = false;  // the mouse was pressed on the top strip or the grip and not yet released
    bool helpPageLoaded_ = false;
    int resizeMode_ = 0;
    // ----- end of frame and views -----

    void BuildTrayIcon();
    void FormShowSteps();
    void WriteTutorialPages();
    void LoadCabinetPanels(bool firstRun);
    void BuildPluginsMenu();
    void StartAddinsInstaller();
    // The add-ins installer "Programs/PexoLink" of the start folder, and its folder.
    std::string AddinsInstallerFile() const;
    std::string AddinsProgramsFolder() const;
    void FailStartup(const std::string& text);
    // Writes the file that KELVO_READY_FILE names, once the window is shown and usable.
    void WriteReadyFile();
    void BuildViewers();   // the media and picture viewers, and the viewers tiles open in
    void BuildSearchWindow();  // the search menu's items that open the search window
    // --- Bench, link-file intake and DDE server (intake) ---
    void CreateBenchAndServer();
    std::shared_ptr<void> startupHold_;  // requests wait until the start-up's intake is done
    TKelvoServer* KelvoServer = nullptr;  // service "Kelvo", topic "KelvoServer", item "Kelvo"

    // --- Media: the viewers ---
    TOurViewer* OurViewer = nullptr;              // "Association Viewer"
    TScrapSheetViewer* ScrapSheetViewer = nullptr;  // "Scrap Sheet Viewer"
    Tclipselection* clipselection = nullptr;      // "Clipboard Image Selection"

    // --- Components of the frame (object names as in the original) ---
    QStackedWidget* _Notebook = nullptr;
    QLabel* StatusBar1Message = nullptr;
    QLabel* StatusBar1Version = nullptr;
    QMenu* PopupPlugins = nullptr;
    QMenu* HiddenMenu = nullptr;
    QMenu* WindowsViewMenu = nullptr;
    std::array<QAction*, 4> Win{};  // Win1..Win4: the shell view styles
    QTimer* AfterFirstShow = nullptr;
    QTimer* StatusTimer = nullptr;
    QWidget* BackgroundMin = nullptr;
    TDeskKeyPreview* DeskKeys = nullptr;  // the window's key preview for desk items
    frame::TBenchPanel* BenchPanel = nullptr;
    frame::TFramePanel* MenuTop = nullptr;
    frame::TFramePanel* LMDBackPanel2 = nullptr;  // the resize grip
    frame::TPictureButton* ButtonMinimize = nullptr;
    frame::TPictureButton* ButtonMaximize = nullptr;
    frame::TPictureButton* ButtonRestore = nullptr;
    frame::TPictureButton* ButtonClose = nullptr;
    frame::TPictureButton* ButtonHelp = nullptr;
    frame::TPictureButton* ButtonResizeApp = nullptr;
    QWidget* MenuCenter = nullptr;
    QWidget* MenuCenterMenu = nullptr;
    frame::TMenuStripButton* File2 = nullptr;
    frame::TMenuStripButton* Cabinets2 = nullptr;
    frame::TMenuStripButton* Spill2 = nullptr;
    frame::TMenuStripButton* InternetManager2 = nullptr;
    frame::TMenuStripButton* Settings2 = nullptr;
    frame::TMenuStripButton* Bench2 = nullptr;
    frame::TMenuStripButton* Favorites2 = nullptr;
    frame::TMenuStripButton* Microsoft2 = nullptr;
    frame::TMenuStripButton* Search2 = nullptr;
    frame::TMenuStripButton* Plugins = nullptr;
    frame::TMenuStripButton* Help2 = nullptr;
    frame::TSectionPicture* SectionDesktop = nullptr;
    frame::TSectionPicture* SectionCabinets = nullptr;
    frame::TSectionPicture* SectionSpill = nullptr;
    frame::TSectionPicture* SectionIO = nullptr;
    frame::TSectionTrigger* SectionDesktopTrigger = nullptr;
    frame::TSectionTrigger* SectionCabinetsTrigger = nullptr;
    frame::TSectionTrigger* SectionSpillTrigger = nullptr;
    frame::TSectionTrigger* SectionIOTrigger = nullptr;
    QToolButton* ButtonUpOneLevel = nullptr;
    QToolButton* ButtonRefresh = nullptr;
    frame::TAnimation* KelvoAddins = nullptr;
    frame::TAnimation* AniWizard = nullptr;
    frame::Tmoveform* moveform = nullptr;
    frame::TResizeForm* ResizeForm = nullptr;
    QMenu* PopupDesktop = nullptr;
    QMenu* Desktops2 = nullptr;
    QMenu* PopupCabinets = nullptr;
    QMenu* Configurations1 = nullptr;
    QMenu* Configurations2 = nullptr;
    QMenu* PopupSpill = nullptr;
    QMenu* Spills1 = nullptr;
    QMenu* Spills2 = nullptr;
    QMenu* PopupSettings = nullptr;
    QMenu* PopupBench = nullptr;
    QMenu* PopupFavorites = nullptr;
    QMenu* PopupMicrosoft = nullptr;
    QMenu* PopupSearch = nullptr;
    QMenu* PopupHelp = nullptr;
    QAction* ManagemyConfigurations1 = nullptr;
    QAction* ManagemySpills1 = nullptr;
    QAction* SaveThisBench1 = nullptr;
    QAction* ManagemyBenches1 = nullptr;
    // The frame menus' items that belong to one view: shown with the spill view
    // (SaveThisSpill1 ... Exit2) or the cabinet view (SaveThisCabinetConfiguration1 ... Exit1).
    std::vector<QAction*> SpillViewItems;
    std::vector<QAction*> CabinetViewItems;

    // Pending change notes of other running copies.
    TPendingChanges pending_;

    // The program's other forms, made by the program body (none in a test that needs none).
    QPointer<TSplashForm> SplashForm;
    TSettingsForm* SettingsForm = nullptr;
    TActivityLog* ActivityLog = nullptr;
    Tview_tiles* view_tiles = nullptr;
    // The update window, made at its first showing and kept.
    TWebUpdate* WebUpdate = nullptr;
    // The web search form, made at its first showing and kept.
    TGoogleForm* GoogleForm = nullptr;
    // The search window ("Search Results"), made at its first showing and kept.
    TSearchResults* SearchResults = nullptr;

    platform::winmsg::WindowHandle handle_ = 0;
    std::unique_ptr<QSystemTrayIcon> tray_;
    std::unique_ptr<TTileViewers> tileViewers_;  // opening tiles, with the DDE link
    bool shown_ = false;
    bool closed_ = false;
    bool startupFailed_ = false;
    bool saveFailed_ = false;
    bool closeRequested_ = false;  // a close that came while the start-up ran
    bool activationWaiting_ = false;  // an activation that came while the requests were held
    // When the status bar's message was last painted at once (RepaintStatus).
    std::chrono::steady_clock::time_point statusPainted_{};
    // Paints a new status text at once, but in a burst of them (the progress
    // of a long deletion) at most every 50 ms: the others are painted at the
    // next turn of the message loop.
    void RepaintStatus();
    bool firstRunSetup_ = false;
    bool installerDue_ = false;
    std::string firstRun_;
    std::array<std::string, 26> PluginNames;  // by a plug-in item's Tag; slot 0 stays empty
};
