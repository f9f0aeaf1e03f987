#include "desktop/ui/trees/Cabinets.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <stdexcept>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/trees/StringGridFunctions.h"
#include "desktop/ui/trees/NECommands.h"
#include "desktop/store/NERows.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/store/TileRecords.h"
#include "platform/db/Session.h"
#include "platform/vcl/Dialogs.h"
#include "desktop/ui/trees/DeskViews.h"

using platform::vcl::RowGrid;
using platform::vcl::ShowMessage;

namespace {

// The notebook page of the cabinet view, and the view that shows it.
constexpr int kCabinetPage = 2;
constexpr int kCabinetView = 9;

// A cell's number; 0 for a cell that holds none.
int LenientInt(const std::string& text)
{
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Empties a grid that keeps its empty last row: one blank row.
void ResetGrid(RowGrid& grid)
{
    grid.SetRowCount(1);
    for (int col = 0; col < grid.ColCount(); ++col)
        grid.SetCells(col, 0, "");
}

// Fills the empty last row and adds a new one below it.
void AppendGridRow(RowGrid& grid, const std::vector<std::string>& texts)
{
    const int row = grid.RowCount() - 1;
    grid.SetRows(row, texts);
    grid.SetRowCount(row + 2);
}

// Steps of loading the list: the cabinets as tabs, with the repairs.
void BuildCabinetTabs(TDesktop& desk, bool restoreOnly)
{
    TCabinetsHost& host = DeskViews(desk).CabinetsHost();
    const TCabinetList list = ReadCabinetList(desk, restoreOnly);
    for (const std::string& name : desk.CabinetNames)
        host.AddCabinetTab(name);
    FinishCabinetList(desk, list);

    // The current cabinet.
    const int last = desk.SettingVars.Cabinet_Last;
    host.SetCabinetTabIndex(last >= 0 && last < host.CabinetTabCount() ? last : 0);
}

}  // namespace

void AppendCabinetGridRow(TDesktop& desk, int treeIndex, int neId, bool atStartup)
{
    AppendGridRow(desk.CabinetGrid, {"0", std::to_string(treeIndex), std::to_string(neId), atStartup ? "1" : "0"});
}

void LoadCabinetList(TDesktop& desk, bool restoreOnly)
{
    TCabinetsHost& host = DeskViews(desk).CabinetsHost();
    if (host.CabinetTabCount() == 0)
        BuildCabinetTabs(desk, restoreOnly);

    // The current cabinet in tree 0. (Qt measures tab captions itself.)
    const int tab = host.CabinetTabIndex();
    const int cabinet = tab >= 0 ? LenientInt(desk.CabGrid.Cells(1, tab)) : 0;
    if (cabinet != 0)
        FillNETree(desk, tab, kCabTreeIndex, cabinet, cabinet, false);
    else
        ClearTree(desk, kCabTreeIndex);
    desk.CabinetsLoaded = true;
}

void RenameCabinet(TDesktop& desk, int id)
{
    auto& ne = desk.Data().NESearch;
    if (!LocateCurrentNE(desk, id))
        return;
    if (ne.FieldByName("Locked").AsBoolean()) {
        ShowMessage("Sorry, this Cabinet is locked and cannot be renamed");
        return;
    }
    const std::string name = ne.FieldByName("ne_long_name").AsString();
    const auto answer = platform::vcl::InputBox("New Cabinet Name", "Cabinet Name", name);
    if (answer && !IsBlank(*answer) && *answer != name)
        RenameNE(desk, id, *answer);
}

void DeleteCabinet(TDesktop& desk, int id)
{
    auto& ne = desk.Data().NESearch;
    if (!LocateCurrentNE(desk, id))
        return;
    if (ne.FieldByName("Locked").AsBoolean()) {
        ShowMessage("Sorry, this Knowledge Element is locked and cannot be deleted");
        return;
    }
    const std::string name = ne.FieldByName("ne_long_name").AsString();
    using platform::vcl::Answer;
    if (platform::vcl::MessageDlg("Press OK to delete this cabinet\r" + name, platform::vcl::Icon::Question,
                                  platform::vcl::Buttons::OkCancel)
        != Answer::Ok)
        return;

    std::vector<int> list;
    {
        const TActingTree acting(desk, kCabTreeIndex);
        if (!DeleteCabinetNEs(desk, id, name, list))
            return;
    }
    desk.CabinetsLoaded = false;
    DeskViews(desk).CabinetsHost().ClearCabinetTabs();
    LoadCabinetList(desk, true);
}

void LoadCabinetConfiguration(TDesktop& desk, int configId, bool switchView)
{
    if (configId == 0)
        return;
    TCabinetsHost& host = DeskViews(desk).CabinetsHost();
    desk.SettingVars.CurrentCabConfig = configId;
    if (switchView && host.NotebookPage() != kCabinetPage) {
        desk.CabinetsLoaded = false;
        host.SetTileListTitleTag(0);
        host.SwitchView(kCabinetView);
    }

    // Empty panels. The twelve boxes are read before any tree is filled
    // (a fill lets pending events run). The tile grids are filled again
    // afterwards even when a fill fails part way.
    host.SetTileGridsReady(false);
    struct TReadyAgain {
        TCabinetsHost& host;
        ~TReadyAgain() { host.SetTileGridsReady(true); }
    } readyAgain{host};
    for (int index = kFirstConfigTree; index <= kLastConfigTree; ++index)
        ClearTree(desk, index);
    std::array<int, 12> boxes{};
    auto& config = desk.Data().CabConfig;
    if (config.Locate("ID", configId)) {
        int k = 0;
        for (int c = 1; c <= 4; ++c)
            for (int r = 1; r <= 3; ++r)
                boxes[static_cast<size_t>(k++)] =
                    config.FieldByName("Box" + std::to_string(r) + std::to_string(c)).AsInteger();
    }
    ResetGrid(desk.CabinetGrid);

    // Box RC feeds panel (R - 1) * 4 + C, in the order Box11, Box21, Box31, Box12, ...
    int firstTree = 0;
    int firstNE = 0;
    int k = 0;
    for (int c = 1; c <= 4; ++c) {
        for (int r = 1; r <= 3; ++r, ++k) {
            desk.PanelLoaded[static_cast<size_t>(k)] = false;
            const int ne = boxes[static_cast<size_t>(k)];
            if (ne == 0 || !LocateCurrentNE(desk, ne))
                continue;
            const int tree = (r - 1) * 4 + c + 5;
            FillNETree(desk, desk.SettingVars.Cabinet_Last, tree, ne, ne, false);
            if (!NETree(desk, tree) || NETree(desk, tree)->NE_Id() != ne)
                continue;
            AppendCabinetGridRow(desk, tree, ne, false);
            desk.PanelLoaded[static_cast<size_t>(k)] = true;
            if (firstTree == 0 || tree < firstTree) {
                firstTree = tree;
                firstNE = ne;
            }
        }
    }

    host.SetTileGridsReady(true);
    if (firstTree != 0)
        host.FillTileGrid(firstNE, firstTree);
}

void ApplyRemoteCabinetChanges(TDesktop& desk)
{
    if (!desk.CabinetsLoaded)
        return;
    TCabinetsHost& host = DeskViews(desk).CabinetsHost();
    // Renamed cabinets take their new names; a vanished one rebuilds the list.
    const TNERows rows = TNERows::Read(desk);
    bool changed = false;
    for (int row = 0; row < desk.CabGrid.RowCount() - 1; ++row) {
        const TNERow* cabinet = rows.Live(LenientInt(desk.CabGrid.Cells(1, row)));
        if (!cabinet) {
            changed = true;
            break;
        }
        if (cabinet->name != desk.CabGrid.Cells(0, row)) {
            host.SetCabinetTabCaption(row, cabinet->name);
            desk.CabGrid.SetCells(0, row, cabinet->name);
        }
    }
    if (changed) {
        desk.CabinetsLoaded = false;
        host.ClearCabinetTabs();
        LoadCabinetList(desk, true);
    }
    LoadCabinetList(desk, false);
}
