#include "desktop/ui/trees/RefreshAfterChanges.h"

#include <QPointer>
#include <QString>

#include <optional>
#include <stdexcept>
#include <string>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/StringGrid.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/TileRecords.h"
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/SpillLinesHost.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "platform/vcl/Colors.h"

namespace {

// The colour of the tree whose NE a tile list shows.
constexpr platform::vcl::TColor kHighlightedTree = platform::vcl::RgbToColor(239, 244, 235);

// The notebook pages of the cabinet view and the spill view.
constexpr int kCabinetViewPage = 2;
constexpr int kSpillViewPage = 8;

// The characters of a tile list title.
constexpr int kTitleLength = 20;

// Locates a live row by its id; false when the row is gone or retired.
bool LocateLive(platform::db::TTable& table, int id)
{
    return table.Locate("ID", id) && table.FieldByName("stop_time").AsFloat() == 0;
}

// The caption of a live tile as the tile lists show it: its Alias, or its
// file name while the Alias is blank (a blank Alias never blanks an item's caption).
std::optional<std::string> LiveTileCaption(TDesktop& desk, int id)
{
    auto& tiles = desk.Data().TileSearch;
    if (!LocateLive(tiles, id))
        return std::nullopt;
    return TileCaption(desk, tiles);
}

std::optional<std::string> LiveNEName(TDesktop& desk, int id)
{
    auto& nes = desk.Data().NESearch;
    if (!LocateLive(nes, id))
        return std::nullopt;
    return nes.FieldByName("ne_long_name").AsString();
}

std::string TitleOf(const std::string& name) { return QString::fromStdString(name).left(kTitleLength).toStdString(); }

// What the window shows before the refresh fills anything again: the NEs of
// the two tile lists with their trees, the current tree, the current tile
// grid and the current spill line.
struct TShown {
    int CabinetNE = 0;
    int SpillNE = 0;
    int CabinetTree = 0;
    int SpillTree = 1;
    int CurrentTree = -1;
    int CurrentSpillLine = 0;
    QPointer<desktop::components::TStringGrid> CurrentTileGrid;
};

TShown NoteShown(TDesktop& desk)
{
    TDeskViews& views = DeskViews(desk);
    TShown shown;
    shown.CabinetNE = CabinetTileListNE(desk);
    shown.SpillNE = SpillTileListNE(desk);
    shown.CurrentTree = CurrentNETreeIndex(desk);
    shown.CabinetTree = views.CabinetTileListTree;
    shown.SpillTree = views.SpillTileListTree;
    shown.CurrentTileGrid = views.CurrentTileGrid;
    if (TSpillLinesHost* spill = views.SpillLines)
        for (int line = kFirstSpillTree; line <= kLastSpillTree; ++line)
            if (spill->IsCurrentSpillLine(line))
                shown.CurrentSpillLine = line;
    return shown;
}

// Fills a tile list again with its NE. A live NE goes through FillTileGrid
// with the tree it was shown from, which sets the title and keeps the NE in
// its Tag (a fill that does nothing leaves the Tag as it was, so later
// refreshes still see it). A gone NE keeps its title and Tag and has only its
// rows read again: filling it as usual would put the gone NE back on the spill
// line that showed it.
void RefillTileList(TDesktop& desk, int neId, int treeIndex, int gridTag)
{
    if (neId <= 0)
        return;
    if (LiveNEName(desk, neId)) {
        FillTileGrid(desk, neId, treeIndex);
        return;
    }
    if (!desk.TileGridsReady)
        return;
    if (desktop::components::TStringGrid* grid = TileListGrid(desk, gridTag))
        FillTileRows(desk, *grid, neId);
}

void RefillCabinetTileList(TDesktop& desk, const TShown& shown)
{
    RefillTileList(desk, shown.CabinetNE, shown.CabinetTree, 0);
}

// The spill tile list is filled again while it still shows its NE (emptying
// the NE's line may have closed it).
void RefillSpillTileList(TDesktop& desk, const TShown& shown)
{
    if (shown.SpillNE > 0 && SpillTileListNE(desk) == shown.SpillNE)
        RefillTileList(desk, shown.SpillNE, shown.SpillTree, 1);
}

// Filling the lists moves the highlight, the current tree, the current tile
// grid and the current spill line; what the user was working with is given
// back, and the tree of the view on screen is highlighted again.
void RestoreShown(TDesktop& desk, const TShown& shown)
{
    TDeskViews& views = DeskViews(desk);
    views.CabinetTileListTree = shown.CabinetTree;
    views.SpillTileListTree = shown.SpillTree;
    SetCurrentNETree(desk, shown.CurrentTree);
    views.CurrentTileGrid = shown.CurrentTileGrid;
    const int page = views.CabinetsHostOfWindow ? views.CabinetsHostOfWindow->NotebookPage() : -1;
    const int tree = page == kCabinetViewPage ? shown.CabinetTree : page == kSpillViewPage ? shown.SpillTree : -1;
    if (tree >= 0 && views.NETreeTable[static_cast<size_t>(tree)])
        views.NETreeTable[static_cast<size_t>(tree)]->SetColor(kHighlightedTree);
}

// Every spill line that shows an NE is filled again; the current line last,
// so that it stays the current one.
void RefillSpillLines(TDesktop& desk, const TShown& shown)
{
    TSpillLinesHost* spill = DeskViews(desk).SpillLines;
    if (!spill)
        return;
    for (int line = kFirstSpillTree; line <= kLastSpillTree; ++line)
        if (const int ne = spill->SpillLineNE(line); ne > 0 && line != shown.CurrentSpillLine)
            spill->FillSpillLine(ne, line, false);
    if (shown.CurrentSpillLine > 0)
        if (const int ne = spill->SpillLineNE(shown.CurrentSpillLine); ne > 0)
            spill->FillSpillLine(ne, shown.CurrentSpillLine, false);
}

// The items of one kind (tile or NE) of the bench or the desktop page, last
// row first: an item whose tile or NE is gone is removed with its target and
// lines, never with the tile row another copy retired; the others take their
// tile's caption or their NE's name, in the model and in DeskItems.
void RefreshItems(TDesktop& desk, TDeskItemModel& items, TDeskLineModel* lines, int kind)
{
    for (int row = items.Count(); row >= 1; --row) {
        const TDeskItem& item = items.Item(row);
        if (item.Kind != kind)
            continue;
        int id = 0;
        try {
            id = item.LocationId();
        } catch (const std::logic_error&) {
            continue;  // a location that is no id names nothing another copy could change
        }
        const std::optional<std::string> name = kind == dkTile ? LiveTileCaption(desk, id) : LiveNEName(desk, id);
        if (!name) {
            DeleteDeskItem(desk, items, row, true, items.IsBench() ? nullptr : lines, TItemTile::Keep);
            continue;
        }
        if (*name == item.Caption)
            continue;
        items.SetCaption(row, *name);
        SaveDeskItem(desk, items, row, false);
    }
}

void RefreshBenchAndPage(TDesktop& desk, const TRefreshTargets& targets, int kind)
{
    if (targets.Bench)
        RefreshItems(desk, *targets.Bench, nullptr, kind);
    if (targets.Page)
        RefreshItems(desk, *targets.Page, targets.PageLines, kind);
}

}  // namespace

void RefreshAfterTileChange(TDesktop& desk, const TRefreshTargets& targets)
{
    const TShown shown = NoteShown(desk);
    RefillCabinetTileList(desk, shown);
    RefillSpillLines(desk, shown);
    RefillSpillTileList(desk, shown);
    RestoreShown(desk, shown);
    RefreshBenchAndPage(desk, targets, dkTile);
}

void RefreshAfterNEChange(TDesktop& desk, const TRefreshTargets& targets)
{
    const TShown shown = NoteShown(desk);
    TDeskViews& views = DeskViews(desk);
    // Spill lines: a gone NE's line is emptied, the others show the NE's whole name.
    if (TSpillLinesHost* spill = views.SpillLines) {
        for (int line = kFirstSpillTree; line <= kLastSpillTree; ++line) {
            const int ne = spill->SpillLineNE(line);
            if (ne <= 0)
                continue;
            if (const std::optional<std::string> name = LiveNEName(desk, ne))
                spill->SetNETitles(ne, *name);
            else
                spill->ClearSpillLine(line);
        }
    }
    // The titles of the two tile lists show the first characters of a live NE's name.
    if (shown.CabinetNE > 0 && views.CabinetTileList)
        if (const std::optional<std::string> name = LiveNEName(desk, shown.CabinetNE))
            views.CabinetTileList->ShowTileListNE(kCabTreeIndex, TitleOf(*name), *name, shown.CabinetNE);
    // Tree index 0: the spill title alone, no line's title.
    if (shown.SpillNE > 0 && views.SpillTileList)
        if (const std::optional<std::string> name = LiveNEName(desk, shown.SpillNE))
            views.SpillTileList->ShowTileListNE(0, TitleOf(*name), *name, shown.SpillNE);
    RefreshBenchAndPage(desk, targets, dkNE);
    RefillCabinetTileList(desk, shown);
    RefillSpillTileList(desk, shown);
    RestoreShown(desk, shown);
}
