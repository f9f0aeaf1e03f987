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
//   MainForm_Tiles.cpp     tile grids, tile commands and the tile list window
//   MainForm_AppTimer.cpp  opening tiles: the link timer and the views a tile opens in
//   MainForm_Cabinets.cpp  the window side of the cabinets and NE trees
//   MainForm_Bench.cpp     the bench's items and slide-in
//   MainForm_Dde.cpp       the DDE server that takes in link files

#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/Cabinets.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/TileGrids.h"
#include "desktop/store/AppLink.h"
#include "desktop/store/OpenTiles.h"
#include "platform/winmsg/MessageBus.h"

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

class TDependants;
class TTileCommands;

namespace platform::dde {
class DdeServerConv;
}

class TBenchView;
class TKelvoServer;

class TMainForm : public QWidget,
                  public TCabDataHost,
                  public TActivityLogSink,
                  public TOpenTilesHost,
                  public TCabinetsHost,
                  public TTileGridsHost {
    Q_OBJECT

public:
    explicit TMainForm(platform::db::TSession& session);
    ~TMainForm() override;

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

    // --- Settings ---
    int LoadSettings();
    void SaveSettings();
    void StatusTimerTimer();

    // --- Window placement ---
    void MoveTotopleft1Click();
    void Center1Click();

    // --- Change notes from other running copies ---
    void DefaultHandler(unsigned message, std::intptr_t wParam, std::intptr_t lParam);
    void WMMYMessage(std::intptr_t lParam);
    void KelvoActivate();

    // --- Bench, link-file intake and DDE server (intake) ---
    // Creates the item controls of grid rows; where 1 is the desktop page, 2 the bench.
    void DrawDeskItems(int firstRow, int lastRow, int where, bool select);
    void AnimateTileTimerTimer();
    void KelvoServerExecuteMacro(platform::dde::DdeServerConv& sender, const std::vector<std::string>& lines);
    TBenchView* BenchView = nullptr;      // GridBench, BenchImages, AnimateTileTimer and the bench items
    TKelvoServer* KelvoServer = nullptr;  // service "Kelvo", topic "KelvoServer", item "Kelvo"

    // The handle of this window among the running copies (0 before FormCreate).
    platform::winmsg::WindowHandle Handle() const { return handle_; }

    // --- TCabDataHost ---
    void BroadcastChange(int tag) override;
    void FillAddressCache() override;
    void ProcessMessages() override;

    // --- TActivityLogSink ---
    void LogLineAdded(const std::string& line) override;
    void ShowStatusMessage(const std::string& message) override;

    // --- Tiles: tile grids, tile commands and the tile list window (MainForm_Tiles.cpp) ---
    // Makes a string grid of the frame a tile grid (columns, headers, painter, mouse, popup, drops).
    void AttachTileGrid(desktop::components::TStringGrid* grid);
    void CreatenewTileClick();
    void RenamethisTileClick();
    void DeletethisTileClick();
    void WindowsDragnDropTileListFMDragDrop(desktop::components::TStringGrid* target,
                                            const std::vector<std::string>& files);
    // TTileGridsHost
    desktop::components::TStringGrid* TileGrid(int tag) override;
    void SetTileListTitle(const std::string& caption, int neId) override;
    int TileListNE() override { return TileListTitleTag; }
    void ShowSpillNE(int line, const std::string& caption, const std::string& name, int neId) override;
    int SpillNE() override { return SpillNENameTag; }
    void EnableUpOneLevel(bool enabled) override;
    void SetCurrentNETree(int treeIndex) override;
    int CurrentNETreeTag() override;
    void ShowNETiles(int neId) override;
    TTileCommands* TileCommands = nullptr;  // owned by the window
    int SpillNENameTag = 0;  // the NE of SpillNEName (TileListTitleTag: with the cabinets)
    desktop::components::TKelvoTreeView* CurrentNETree = nullptr;

    // --- Opening tiles in their applications (MainForm_AppTimer.cpp) ---
    void AppTimerTimer();
    void ViewScrapSheet(const std::string& fileName) override;
    void ViewSpillSet(int tileId) override;
    void ViewCabinetConfiguration(int configurationId, int switchView) override;
    void ViewMap(const std::string& fileName, bool fromList) override;
    void ViewMediaClip(const std::string& fileName, double startSeconds, double endSeconds) override;
    TAppLink& AppLink() override { return *appLink_; }
    QTimer* AppTimer = nullptr;

    // --- Components (object names as in the original) ---
    QStackedWidget* _Notebook = nullptr;
    QLabel* StatusBar1Message = nullptr;
    QLabel* StatusBar1Version = nullptr;
    QTabBar* TabControlKelvo = nullptr;
    QTabBar* TabControlCabinets = nullptr;
    QComboBox* CreateShortcuts = nullptr;
    QComboBox* ButtonLineSelector = nullptr;
    QMenu* PopupPlugins = nullptr;
    QMenu* HiddenMenu = nullptr;
    QMenu* WindowsViewMenu = nullptr;
    std::array<QAction*, 4> Win{};  // Win1..Win4: the shell view styles
    QTimer* AfterFirstShow = nullptr;
    QTimer* StatusTimer = nullptr;
    QWidget* BackgroundMin = nullptr;
    QWidget* PanelBench = nullptr;
    QWidget* BenchMain = nullptr;
    QWidget* CabTileBackPanel = nullptr;
    QWidget* SpillTileBackPanel = nullptr;
    QWidget* BackgroundMapFileList = nullptr;
    desktop::components::TKelvoTreeView* CabTree = nullptr;
    std::array<desktop::components::TKelvoTreeView*, 5> SpillTree{};
    std::array<desktop::components::TKelvoTreeView*, 12> CabConfigTree{};

    // Pending change notes of other running copies (0 = none).
    double FieldsChangedAt = 0;
    double TilesChangedAt = 0;
    double NEsChangedAt = 0;
    double ContributionChangedAt = 0;

    // The NE of each spill line (its title's Tag) and the start NEs read at start-up.
    std::array<int, 5> SpillLineNE{};
    std::array<int, 5> SpillStartNE{};

    // --- Cabinets and NE trees (MainForm_Cabinets.cpp) ---
    // Puts the NE trees into NETreeTable and makes this window the cabinets' host.
    void InstallNETrees();
    int CabinetTabCount() override;
    int CabinetTabIndex() override;
    void SetCabinetTabIndex(int index) override;
    void AddCabinetTab(const std::string& caption) override;
    void SetCabinetTabCaption(int index, const std::string& caption) override;
    void ClearCabinetTabs() override;
    void SetTileListTitleTag(int tag) override;
    void SetSpillTitleTag(int line, int tag) override;
    void SetButtonUpOneLevelTag(int tag) override;
    void ClearCabMemo() override;
    void SetTreePopup(desktop::components::TKelvoTreeView* tree, bool popup) override;
    void EnableTreeDropTarget(int treeIndex, bool enabled) override;
    int NotebookPage() override;
    void SwitchView(int view) override;
    void NETreeClick(desktop::components::TKelvoTreeView* tree) override;
    void FillTileGrid(int neId, int treeIndex) override;
    void SetTileGridsReady(bool ready) override;
    void ClearSpillLine(int line) override;
    void SetNETitles(int neId, const std::string& name) override;
    platform::vcl::RowGrid* DeskItemGrid(bool bench) override;
    void DeskItemCaptionChanged(bool bench, int row) override;
    int AskDependants() override;
    // ProcessMessages: the one of TCabDataHost.
    // The Tags of TileListTitle and ButtonUpOneLevel (their controls come with the cabinet view).
    int TileListTitleTag = 0;
    int ButtonUpOneLevelTag = 0;
    // The Explorer drop targets WindowsDragnDropTree6..17 of the configuration trees.
    std::array<bool, 12> ConfigTreeDropEnabled{};
    TDependants* Dependants = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildFrame();
    void BuildTrayIcon();
    void WriteTutorialPages();
    void LoadCabinetPanels(bool firstRun);
    void BuildPluginsMenu();
    void StartAddinsInstaller();
    void FailStartup(const std::string& text);
    void SetupTileGrids();
    void FillTileGridOfLastPanel();
    void BuildAppTimer();  // opening tiles
    // --- Bench, link-file intake and DDE server (intake) ---
    void CreateBenchAndServer();
    std::shared_ptr<void> startupHold_;  // requests wait until the start-up's intake is done

    platform::db::TSession& session_;
    std::unique_ptr<platform::winmsg::MessageBus> bus_;
    platform::winmsg::WindowHandle handle_ = 0;
    std::unique_ptr<QSystemTrayIcon> tray_;
    std::unique_ptr<TAppLink> appLink_;  // opening tiles: `myDde` and the pending request
    bool shown_ = false;
    bool closed_ = false;
    bool startupFailed_ = false;
    bool firstRunSetup_ = false;
    bool installerDue_ = false;
    std::string firstRun_;
    std::array<std::string, 26> PluginNames;  // by a plug-in item's Tag; slot 0 stays empty
};

// The main window of the running program.
extern TMainForm* MainForm;
