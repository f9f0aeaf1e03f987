// TCabinetPage: its cabinet tabs and configuration panels, the question about
// an NE's children, the menus of saved configurations and the cache of the NE table.
#include <QAction>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabBar>

#include <charconv>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/NERows.h"
#include "desktop/ui/views/DeskMenus.h"
#include "desktop/ui/views/Dependants.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/frame/ShellDropTarget.h"

namespace views {

using desktop::components::TKelvoTreeView;

namespace {

// A cell's number; 0 for a cell that holds none.
int LenientInt(const std::string& text)
{
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Empties a grid that keeps an empty last row: one blank row.
void ResetGrid(platform::vcl::RowGrid& grid)
{
    grid.SetRowCount(1);
    for (int col = 0; col < grid.ColCount(); ++col)
        grid.SetCells(col, 0, "");
}

// Fills the empty last row and adds a new one below it.
void AppendRow(platform::vcl::RowGrid& grid, const std::vector<std::string>& texts)
{
    const int row = grid.RowCount() - 1;
    grid.SetRows(row, texts);
    grid.SetRowCount(row + 2);
}

}  // namespace

TCabinetPage::~TCabinetPage()
{
    if (viewsAlive_ && views_.CabinetTileList == &TileList)
        views_.CabinetTileList = nullptr;
}

// The tabs changed from code do not run the tab-change handling.

int TCabinetPage::CabinetTabCount() const { return TabControlCabinets->count(); }

int TCabinetPage::CabinetTabIndex() const { return TabControlCabinets->currentIndex(); }

void TCabinetPage::SetCabinetTabIndex(int index)
{
    const QSignalBlocker quiet(TabControlCabinets);
    TabControlCabinets->setCurrentIndex(index);
}

void TCabinetPage::AddCabinetTab(const std::string& caption)
{
    const QSignalBlocker quiet(TabControlCabinets);
    TabControlCabinets->addTab(QString::fromStdString(caption));
}

void TCabinetPage::SetCabinetTabCaption(int index, const std::string& caption)
{
    TabControlCabinets->setTabText(index, QString::fromStdString(caption));
}

void TCabinetPage::ClearCabinetTabs()
{
    const QSignalBlocker quiet(TabControlCabinets);
    while (TabControlCabinets->count() > 0)
        TabControlCabinets->removeTab(0);
}

// ---- The cabinet list

void TCabinetPage::BuildCabinetTabs(bool restoreOnly, TSharedNERows& rows)
{
    const TCabinetList list = ReadCabinetList(desk_, restoreOnly, rows);
    ResetGrid(CabGrid);
    for (size_t i = 0; i < desk_.CabinetNames.size() && i < desk_.CabinetIds.size(); ++i) {
        AppendRow(CabGrid, {desk_.CabinetNames[i], desk_.CabinetIds[i],
                            std::to_string(i < list.positions.size() ? list.positions[i] : static_cast<int>(i) + 1)});
        AddCabinetTab(desk_.CabinetNames[i]);
    }
    FinishCabinetList(desk_, list);

    // The current cabinet.
    const int last = desk_.SettingVars.Cabinet_Last;
    SetCabinetTabIndex(last >= 0 && last < CabinetTabCount() ? last : 0);
}

void TCabinetPage::LoadCabinetList(bool restoreOnly)
{
    // The cabinet tree walks the rows the cabinet list was read from, unless
    // the list's repairs changed the NE table.
    TSharedNERows rows(desk_);
    if (CabinetTabCount() == 0)
        BuildCabinetTabs(restoreOnly, rows);

    // The current cabinet in tree 0. (Qt measures tab captions itself.)
    const int tab = CabinetTabIndex();
    const int cabinet = tab >= 0 ? LenientInt(CabGrid.Cells(1, tab)) : 0;
    if (cabinet != 0)
        FillNETree(views_, tab, kCabTreeIndex, cabinet, cabinet, false, &rows);
    else
        ClearTree(views_, kCabTreeIndex);
    desk_.CabinetsLoaded = true;
}

void TCabinetPage::ApplyRemoteCabinetChanges()
{
    if (!desk_.CabinetsLoaded)
        return;
    // Renamed cabinets take their new names; a vanished one rebuilds the list.
    const TNERows rows = TNERows::Read(desk_);
    bool changed = false;
    for (int row = 0; row < CabGrid.RowCount() - 1; ++row) {
        const TNERow* cabinet = rows.Live(LenientInt(CabGrid.Cells(1, row)));
        if (!cabinet) {
            changed = true;
            break;
        }
        if (cabinet->name != CabGrid.Cells(0, row)) {
            SetCabinetTabCaption(row, cabinet->name);
            CabGrid.SetCells(0, row, cabinet->name);
        }
    }
    if (changed) {
        desk_.CabinetsLoaded = false;
        ClearCabinetTabs();
        LoadCabinetList(true);
    }
    LoadCabinetList(false);
}

void TCabinetPage::AddCabinet(int id, const std::string& name)
{
    AppendRow(CabGrid, {name, std::to_string(id), std::to_string(CabGrid.RowCount())});
    AddCabinetTab(name);
}

void TCabinetPage::TakeCabinetOrder()
{
    ResetGrid(CabGrid);
    for (size_t i = 0; i < desk_.CabinetNames.size() && i < desk_.CabinetIds.size(); ++i) {
        AppendRow(CabGrid, {desk_.CabinetNames[i], desk_.CabinetIds[i], std::to_string(i + 1)});
        if (static_cast<int>(i) < CabinetTabCount())
            SetCabinetTabCaption(static_cast<int>(i), desk_.CabinetNames[i]);
    }
}

// ---- The configuration panels

void TCabinetPage::LoadCabinetConfiguration(int configId, bool switchView)
{
    if (configId == 0)
        return;
    desk_.SettingVars.CurrentCabConfig = configId;
    if (switchView && !TileList.OnScreen()) {
        desk_.CabinetsLoaded = false;
        TileList.NE = 0;
        emit SwitchViewRequested(ViewId::Cabinets);
    }

    // Empty panels. The twelve boxes are read before any tree is filled
    // (a fill lets pending events run). The tile grids are filled again
    // afterwards even when a fill fails part way.
    views_.TileGridsReady = false;
    struct TReadyAgain {
        TDeskViews& views;
        ~TReadyAgain() { views.TileGridsReady = true; }
    } readyAgain{views_};
    for (int index = kFirstConfigTree; index <= kLastConfigTree; ++index)
        ClearTree(views_, index);
    std::array<int, 12> boxes{};
    auto& config = desk_.Data().CabConfig;
    if (config.Locate("ID", configId)) {
        int k = 0;
        for (int c = 1; c <= 4; ++c)
            for (int r = 1; r <= 3; ++r)
                boxes[static_cast<size_t>(k++)] =
                    config.FieldByName("Box" + std::to_string(r) + std::to_string(c)).AsInteger();
    }
    ResetGrid(desk_.CabinetGrid);

    // Box RC feeds panel (R - 1) * 4 + C, in the order Box11, Box21, Box31, Box12, ...
    // The panels' trees walk one read of the NE rows.
    TSharedNERows rows(desk_);
    int firstTree = 0;
    int firstNE = 0;
    int k = 0;
    for (int c = 1; c <= 4; ++c) {
        for (int r = 1; r <= 3; ++r, ++k) {
            PanelLoaded[static_cast<size_t>(k)] = false;
            const int ne = boxes[static_cast<size_t>(k)];
            if (ne == 0 || !LocateCurrentNE(desk_, ne))
                continue;
            const int tree = (r - 1) * 4 + c + 5;
            FillNETree(views_, desk_.SettingVars.Cabinet_Last, tree, ne, ne, false, &rows);
            if (!NETree(views_, tree) || NETree(views_, tree)->NE_Id() != ne)
                continue;
            AppendCabinetGridRow(desk_, tree, ne, false);
            PanelLoaded[static_cast<size_t>(k)] = true;
            if (firstTree == 0 || tree < firstTree) {
                firstTree = tree;
                firstNE = ne;
            }
        }
    }

    views_.TileGridsReady = true;
    if (firstTree != 0)
        FillTileGrid(views_, firstNE, firstTree);
}

// ---- What goes with the view's trees

void TCabinetPage::TreeFilling(int treeIndex)
{
    if (treeIndex == kCabTreeIndex || IsConfigTree(treeIndex))
        TileList.NE = -1;
    if (IsConfigTree(treeIndex))
        WindowsDragnDropTree[static_cast<size_t>(treeIndex - kFirstConfigTree)]->SetEnabled(true);
}

void TCabinetPage::TreeCleared(int treeIndex)
{
    if (IsConfigTree(treeIndex))
        WindowsDragnDropTree[static_cast<size_t>(treeIndex - kFirstConfigTree)]->SetEnabled(false);
}

// ---- The question about an NE's children

int TCabinetPage::AskDependants()
{
    if (!Dependants)
        Dependants = new TDependants(window());
    return Dependants->Execute();
}

// ---- The menus of saved configurations

void TCabinetPage::WireConfigurationsMenus(QMenu* configurations1, QMenu* configurations2, QAction* manageConfigurations)
{
    configurations1_ = configurations1;
    configurations2_ = configurations2;
    manageConfigurations_ = manageConfigurations;
    connect(&desk_.Events(), &TStoreEvents::CabinetConfigurationsChanged, this, [this] { RebuildConfigurationsMenus(); });
}

void TCabinetPage::RebuildConfigurationsMenus()
{
    if (!configurations1_ || !configurations2_ || !manageConfigurations_)
        return;
    // The first three items of Configurations1 are fixed ("Save ...", "Manage ...", a separator).
    RemoveSavedItems(*configurations1_, *configurations2_);
    BuildConfigurationsMenus(desk_, *configurations1_, *configurations2_, *manageConfigurations_,
                             [this](QAction* item) { Configurations1Click(item); });
}

// ---- The cache of the NE table

void TCabinetPage::FillAddressCache()
{
    ::FillAddressCache(desk_);
    ReloadCabinetPanels();
}

void TCabinetPage::ReloadCabinetPanels()
{
    if (SectionCabinetsTrigger)
        SectionCabinetsTrigger->setEnabled(false);
    // Each row names its panel's tree: rows are kept in load order, which is
    // not the order of the panels.
    const platform::vcl::RowGrid& panels = desk_.CabinetGrid;
    TSharedNERows rows(desk_);
    for (int row = 0; row < panels.RowCount() - 1; ++row) {
        try {
            const int tree = std::stoi(panels.Cells(1, row));
            const int ne = std::stoi(panels.Cells(2, row));
            if (tree >= kFirstConfigTree && tree <= kLastConfigTree && ne != 0)
                FillNETree(views_, desk_.SettingVars.Cabinet_Last, tree, ne, ne, true, &rows);
        } catch (const std::exception&) {
            // A panel that cannot be filled again stays as it is; the others go on.
        }
    }
    if (SectionCabinetsTrigger)
        SectionCabinetsTrigger->setEnabled(true);
}

}  // namespace views
