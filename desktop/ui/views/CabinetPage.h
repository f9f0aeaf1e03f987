#pragma once
// The cabinet view (notebook page 2, "Cabinets"): the cabinet tabs
// `TabControlCabinets`, the cabinet tree `CabTree` in `PanelCabTree`, the
// twelve configuration panels `CabConfigTreePanel1`..`12` (each with its tree
// `CabConfigTree1`..`12` and four 3-pixel border pictures) in
// `PanelCabConfigNEs`, laid out in a grid of 4 columns and 3 rows, and on the
// right `CabTileBackPanel` with the title `TileListTitle` over the tile list
// `CabGridTiles`. The view fills its tabs and its configuration panels
// itself; the trees are filled by the NE-tree procedures and the tile list by
// the tile-grid procedures, over the window's TDeskViews, whose signals the
// view follows for its own trees. Its command area is `MenuCabinets`.

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

#include "desktop/store/StoreEvents.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "platform/vcl/RowGrid.h"
#include "desktop/ui/views/ConfigPanelLayout.h"
#include "desktop/ui/views/View.h"

class QAction;
class QBoxLayout;
class QLabel;
class QMenu;
class TDesktop;
class TDeskViews;
class TDragService;
class TSharedNERows;
struct TDrag;
class QScrollArea;
class QTabBar;
class QToolButton;
class TDependants;
class TTileCommands;

namespace desktop::components {
class TKelvoTreeView;
class TStringGrid;
class TTreeNode;
class TStringGridEx;
}

namespace frame {
class TPanelSizer;
class TShellDropTarget;
}

namespace views {

class TCabinetPage : public QWidget, public TView {
    Q_OBJECT
public:
    // `views`: what the window's views share about NE trees and tile lists;
    // it outlives the view.
    TCabinetPage(TDesktop& desk, TDeskViews& views, QWidget* parent = nullptr);
    ~TCabinetPage() override;

    // The tile list CabGridTiles under TileListTitle; its NE is the Tag of TileListTitle.
    TTileList TileList{0};
    // The tile commands take CabGridTiles and CabGridTiles555 as tile grids.
    void AttachTileCommands(TTileCommands& commands);
    // At start-up: the tile list shows the NE of the last configuration panel loaded.
    void FillTileGridOfLastPanel();

    // Puts the cabinet tree and the twelve configuration trees into the NE
    // tree table with their node pictures and makes them sources of NE drags.
    void InstallTrees(TDragService& drags);
    // "Up One Level" while this view or the spill view is shown: the tree
    // filled or clicked last (TDeskViews::UpOneLevelTree) is refilled from
    // its root's parent, the former root selected.
    void UpOneLevelClick();

    // --- The cabinet tabs (TabControlCabinets) ---
    // Changing the tabs from code never runs the tab-change handling.
    int CabinetTabCount() const;
    int CabinetTabIndex() const;  // -1 without tabs
    void SetCabinetTabIndex(int index);
    void AddCabinetTab(const std::string& caption);
    void SetCabinetTabCaption(int index, const std::string& caption);
    void ClearCabinetTabs();
    // Loads the cabinet tabs when there are none (with the repairs of "My
    // Knowledge Elements" and "My Bench" unless restoreOnly) and shows the
    // current cabinet in tree 0.
    void LoadCabinetList(bool restoreOnly);
    // Takes in cabinets renamed or deleted by another running copy.
    void ApplyRemoteCabinetChanges();
    // The tabs and CabGrid take the order and names of the store's cabinet
    // list (after the list manager has reordered or renamed cabinets).
    void TakeCabinetOrder();
    // One row per cabinet in tab order, plus an empty last row: column 0 the
    // cabinet's name, 1 its NE id, 2 its position. Tab i is row i.
    platform::vcl::RowGrid CabGrid{3, 1};

    // --- The configuration panels ---
    // Loads a saved configuration (CabConfig row) into the twelve panels;
    // with switchView the cabinet view is shown first.
    void LoadCabinetConfiguration(int configId, bool switchView);
    // One flag per configuration slot, in the load order of LoadCabinetConfiguration.
    std::array<bool, 12> PanelLoaded{};

    // The dialog that asks about an NE's children (made by the program body, else when first needed).
    TDependants* Dependants = nullptr;
    // Asks with Dependants: 0 cancel, 1 this NE only, 2 this NE and all its children.
    int AskDependants();

signals:
    // The frame is asked to show a view.
    void SwitchViewRequested(ViewId view);

public:

    // --- TView ---
    bool IsView(ViewId id) const override;
    int NotebookPage() const override;
    QWidget* CommandArea() const override;
    // The cabinet commands show with the shell folder views too.
    bool ShowsCommandArea(ViewId id) const override;
    void Activate(ViewId id) override;
    void Deactivate() override;
    // The frame's drop target for files on the tile list; this view's grid takes it while shown.
    frame::TShellDropTarget* TileListDropTarget = nullptr;

    QWidget* BuildCommandArea(QWidget* parent);
    void SetTabStyle(int location, int style);

    // The width of the tile list panel (the "Cabinet_Width" setting).
    int TilePanelWidth() const;
    void SetTilePanelWidth(int width);

    // Every panel to the uniform grid of the container: row r, column c at
    // ((c - 1) * b, (r - 1) * a), b wide and a high, with a = PH / 3 and b = PW / 4.
    void PanelCabConfigNEsResize();
    // The least size of the panels' container: four columns and three rows of
    // panels that each show a readable tree in the trees' font.
    QSize ConfigPanelsLeastSize() const;
    // Re-tiles the grid around configuration panel 1..12 (ConfigPanelLayout.h).
    void LayoutConfigPanels(int panel);

    // Resizing a configuration panel 1..12 by its border zone (points in the panel).
    void CabConfigTreePanelMouseDown(int panel, QPoint at);
    void CabConfigTreePanelMouseMove(int panel, QPoint at, Qt::MouseButtons buttons);
    void CabConfigTreePanelMouseUp(int panel);
    // The edge the mouse is over (chosen while no button is down) and where its drag started.
    PanelEdge PanelSizingEdge = PanelEdge::None;
    QRect PanelDragStart;

    // The columns of this view's tile list (FitTileListColumns, as the spill
    // view's): the picture column 16 pixels, the date column measured, the
    // name column the rest.
    static void CabTileBackPanelResize(desktop::components::TStringGrid& grid);

    QTabBar* TabControlCabinets = nullptr;
    QLabel* Current_CConfig = nullptr;
    QWidget* PanelCabTree = nullptr;
    desktop::components::TKelvoTreeView* CabTree = nullptr;
    QScrollArea* CabConfigScroll = nullptr;  // holds PanelCabConfigNEs
    QWidget* PanelCabConfigNEs = nullptr;
    std::array<QWidget*, 12> CabConfigTreePanel{};
    std::array<desktop::components::TKelvoTreeView*, 12> CabConfigTree{};
    // The border pictures CabConfigPanel<n>1..4 of panel n: left, top, right, bottom.
    std::array<std::array<QWidget*, 4>, 12> CabConfigPanelBorder{};
    QWidget* CabTileBackPanel = nullptr;
    QLabel* TileListTitle = nullptr;
    desktop::components::TStringGrid* CabGridTiles = nullptr;
    desktop::components::TStringGridEx* CabGridTiles555 = nullptr;
    frame::TPanelSizer* CabTileSizer = nullptr;
    frame::TShellDropTarget* WindowsDragnDropTree0 = nullptr;
    std::array<frame::TShellDropTarget*, 12> WindowsDragnDropTree{};  // trees 6..17
    // A folder item of the bench (its row) dropped on a tree: the file-drop
    // import makes NEs and tiles of the folder. None: such a drop does nothing.
    std::function<void(int benchRow)> BenchFolderDropped;

    // MenuCabinets
    QWidget* MenuCabinets = nullptr;
    QToolButton* NewCabinet = nullptr;
    QToolButton* NewCabinetConfiguration = nullptr;
    QToolButton* RenameCabinet = nullptr;
    QToolButton* DeleteCabinet = nullptr;
    QToolButton* SaveThisConfiguration = nullptr;

    // --- The NE menu PopupNETree, shared by every NE tree (the spill trees too) ---
    QMenu* PopupNETree = nullptr;
    QAction* RenamethisKnowledgeElement1 = nullptr;
    QAction* CreateanewKnowledgeElemeent1 = nullptr;
    QAction* ClearthisNETree = nullptr;
    QAction* CutNE = nullptr;
    QAction* CopyNE = nullptr;
    QAction* PasteNE = nullptr;
    QAction* DeletethisKnowledgeElement1 = nullptr;
    QAction* RemovefromCabinetView1 = nullptr;
    // Gives a tree the shared NE-tree handlers: the press and click, the NE
    // menu on a right-click (only while the tree shows an NE) and editing
    // node names in place.
    void AttachTree(desktop::components::TKelvoTreeView* tree);

    // Makes every attached tree a drop target of the drag service.
    void AttachDrops(TDragService& drags);
    // What a tree takes while dragging, and the drop on it.
    bool NETreeDragOver(desktop::components::TKelvoTreeView* tree, const TDrag& drag) const;
    void NETreeDragDrop(desktop::components::TKelvoTreeView* tree, const TDrag& drag);

    // A click on a tree: its selected NE's tiles go to the tile list, unless
    // that NE is already listed. Also called after the NE procedures change a tree.
    void NETreeClick(desktop::components::TKelvoTreeView* tree);
    // A press on a tree at a point of its viewport: the tree becomes
    // CurrentNETree and the node there is selected; the left button alone clicks.
    void NETreeMouseDown(desktop::components::TKelvoTreeView* tree, const QPoint& at, Qt::MouseButtons buttons,
                         Qt::KeyboardModifiers modifiers);
    // Every node but a tree's first can be renamed in place.
    bool NETreeEditing(desktop::components::TKelvoTreeView* tree, desktop::components::TTreeNode* node) const;
    // The new name, trimmed, renames the NE; an empty name keeps the old one.
    void NETreeEdited(desktop::components::TKelvoTreeView* tree, desktop::components::TTreeNode* node,
                      const QString& text);
    // The NE a spill line 1..5 shows (the Tag of its title); the spill view answers.
    std::function<int(int line)> SpillLineNE;
    // Shows an NE on spill line 1..5 (a click on a spill tree); the spill view does it.
    std::function<void(int neId, int line)> FillSpillLine;
    // The tree last clicked, for the up-one-level button (the Tag of ButtonUpOneLevel).
    int ButtonUpOneLevelTag = 0;

    // The tree last pressed or filled from (TDeskViews::CurrentNETree); the NE
    // menu acts on its selected node.
    QPointer<desktop::components::TKelvoTreeView>& CurrentNETree;
    // The NE cut (mode 1) or copied (mode 2) last, and its tree.
    static constexpr int kClipCut = 1;
    static constexpr int kClipCopy = 2;
    int NEClipboardId = 0;
    int NEClipboardMode = 0;
    desktop::components::TKelvoTreeView* NEClipboardTree = nullptr;

    void CreateanewKnowledgeElemeent1Click();
    void RenamethisKnowledgeElement1Click();
    void DeletethisKnowledgeElement1Click();
    void ClearthisNETreeClick();
    void CutNEClick();
    void CopyNEClick();
    void PasteNEClick();
    void RemovefromCabinetView1Click();

    // --- The cabinet commands (menu "Cabinets" and the tool buttons) ---
    // The frame's menu items of the cabinet commands; the view handles them.
    void WireCabinetMenu(QAction* newCabinet, QAction* renameCabinet, QAction* deleteCabinet, QAction* clearPanels);
    void MenuNewCabinetClick();
    void MenuRenameCabinetClick();
    void MenuDeleteCabinetClick();
    void TabControlCabinetsChange();
    // "Clear Panels": asks "Save current configuration?", saves on Yes, then empties the twelve panels.
    void NewCabinetConfigurationClick();
    // Saves the current configuration (the saved-lists dialog); none while the program cannot save one.
    std::function<void()> SaveThisConfigurationList;
    // An item of a saved configuration (its Tag the configuration): loads it into the panels.
    void Configurations1Click(QAction* item);
    // The frame's menus of saved configurations: Configurations1 (after its
    // first three fixed items) and Configurations2 get one item per saved
    // configuration, rebuilt whenever the saved configurations change.
    void WireConfigurationsMenus(QMenu* configurations1, QMenu* configurations2, QAction* manageConfigurations);
    // Removes the old items of the two menus and adds one per saved configuration.
    void RebuildConfigurationsMenus();

    // --- The cache of the NE table ---
    // Fills DbGridAddress from the NE table, then reloads the panels
    // (run when the NE tables have been opened).
    void FillAddressCache();
    // Refills every loaded configuration panel (a row of CabinetGrid: the
    // tree index in column 1, the NE in column 2) without filling the tile
    // list; a panel that fails is skipped. The section trigger is disabled meanwhile.
    void ReloadCabinetPanels();
    // The frame's section trigger of the cabinet view.
    QWidget* SectionCabinetsTrigger = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The view follows the store's events itself: its trees (a
    // TNETreesFollower), its cabinet tabs, its tile list and its title.
    void FollowStore();
    // An NE was renamed: its tab, and the title when it shows the NE.
    void ShowRenamedNE(int id, const std::string& name, TChangeOrigin origin);
    // The tiles of an NE changed: the tile list is filled again when it shows the NE.
    void ShowTilesOfNE(int neId, TChangeOrigin origin);
    // A tile was renamed: its rows of the tile list take the name.
    void ShowRenamedTile(int tileId, const std::string& name);
    void BuildNEMenu();
    // A tree of the view is filled from an NE or emptied: the tile list's
    // NE, and a configuration tree's Explorer drop target.
    void TreeFilling(int treeIndex);
    void TreeCleared(int treeIndex);
    // The tabs built from the cabinet list, with the repairs unless restoreOnly.
    void BuildCabinetTabs(bool restoreOnly, TSharedNERows& rows);
    // A cabinet joins the end of the list: its CabGrid row and its tab.
    void AddCabinet(int id, const std::string& name);
    // Cut (kClipCut) or Copy (kClipCopy) of the selected NE.
    void ClipSelectedNE(int mode);
    // The mouse events of the configuration panels' border zones; true when taken.
    bool PanelMouseEvent(QObject* watched, QEvent* event);
    // Right-click on a tree: the tree becomes CurrentNETree, the node under
    // the mouse is selected and the NE menu pops up.
    void PopupTree(desktop::components::TKelvoTreeView* tree, const QPoint& pos);
    // The NE id of CurrentNETree's selected node; 0 without one.
    int SelectedNE() const;
    // The cabinet of the current tab (column 1 of its CabGrid row); 0 without tabs.
    int CurrentCabinet() const;

    // The attached tree whose viewport an object is; none for any other.
    desktop::components::TKelvoTreeView* TreeOfViewport(QObject* object) const;

    TDesktop& desk_;
    TDeskViews& views_;
    // The shared tree state may go before this view when the window closes;
    // the destructor unhooks this view's tile list only while it is there.
    QPointer<TDeskViews> viewsAlive_;
    QBoxLayout* layout_ = nullptr;
    QMenu* configurations1_ = nullptr;
    QMenu* configurations2_ = nullptr;
    QAction* manageConfigurations_ = nullptr;
    std::vector<desktop::components::TKelvoTreeView*> trees_;
};

}  // namespace views
