#include "desktop/ui/trees/RefreshAfterChanges.h"

#include "desktop/components/KelvoTreeView.h"
#include "desktop/store/Bench.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "platform/vcl/Colors.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/trees/SpillLinesHost.h"

namespace {

// The colour of the tree whose tiles a grid shows.
constexpr platform::vcl::TColor kHighlightedTree = platform::vcl::RgbToColor(239, 244, 235);

// The highlighted tree among NETreeTable[first..last], else `none`.
int HighlightedTree(TDesktop& desk, int first, int last, int none)
{
    for (int i = first; i <= last; ++i)
        if (DeskViews(desk).NETreeTable[i] && DeskViews(desk).NETreeTable[i]->Color() == kHighlightedTree)
            return i;
    return none;
}

// Bench tile items, last row first: gone tiles take their item along; the
// others' captions follow their tile's Alias.
void RefreshBenchTiles(TDesktop& desk, TDeskItemModel& bench)
{
    auto& tiles = desk.Data().TileSearch;
    auto& items = desk.Data().DeskItems;
    for (int row = bench.Count(); row >= 1; --row) {
        const TDeskItem& item = bench.Item(row);
        if (item.Kind != dkTile)
            continue;
        const bool found = tiles.Locate("ID", item.LocationId());
        if (!found || tiles.FieldByName("stop_time").AsFloat() != 0) {
            DeleteBenchItem(desk, bench, row, true);
            continue;
        }
        const std::string alias = tiles.FieldByName("Alias").AsString();
        if (alias == item.Caption)
            continue;
        if (items.Locate("Id", item.DeskId)) {
            items.Edit();
            items.FieldByName("Alias").SetAsString(alias);
            items.Post();
        }
        bench.SetCaption(row, alias);
        SaveBenchItem(desk, bench, row, false);
    }
}

}  // namespace

void RefreshAfterTileChange(TDesktop& desk, TDeskItemModel* bench)
{
    // The NEs the two tile lists show, and the trees they were filled from.
    const int cabinetNE = CabinetTileListNE(desk);
    const int spillNE = SpillTileListNE(desk);
    const int cabinetTree = HighlightedTree(desk, 6, 17, 0);
    const int spillTree = HighlightedTree(desk, 1, 5, 1);
    if (cabinetNE > 0)
        FillTileGrid(desk, cabinetNE, cabinetTree);
    // Every spill line that shows an NE is filled again.
    if (TSpillLinesHost* spill = DeskViews(desk).SpillLines)
        for (int line = 1; line <= 5; ++line)
            if (const int ne = spill->SpillLineNE(line); ne > 0)
                spill->FillSpillLine(ne, line, false);
    if (spillNE > 0)
        FillTileGrid(desk, spillNE, spillTree);
    if (bench)
        RefreshBenchTiles(desk, *bench);
}
