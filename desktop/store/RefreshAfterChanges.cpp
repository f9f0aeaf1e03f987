#include "desktop/store/RefreshAfterChanges.h"

#include <QLabel>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/components/KelvoTreeView.h"
#include "desktop/store/Bench.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/NETrees.h"
#include "desktop/store/TileGrids.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/RowGrid.h"

namespace {

// The colour of the tree whose tiles a grid shows.
constexpr platform::vcl::TColor kHighlightedTree = platform::vcl::RgbToColor(239, 244, 235);

// The highlighted tree among NETreeTable[first..last], else `none`.
int HighlightedTree(int first, int last, int none)
{
    for (int i = first; i <= last; ++i)
        if (NETreeTable[i] && NETreeTable[i]->Color() == kHighlightedTree)
            return i;
    return none;
}

// Bench tile items, last row first: gone tiles take their item along; the
// others' captions follow their tile's Alias.
void RefreshBenchTiles()
{
    TBenchHost* bench = BenchHost();
    if (!bench)
        return;
    platform::vcl::RowGrid& grid = bench->GridBench();
    auto& tiles = Cab_Data->TileSearch;
    auto& items = Cab_Data->DeskItems;
    for (int row = grid.RowCount() - 1; row >= 1; --row) {
        if (grid.Cells(dicKind, row) != "3")
            continue;
        const bool found = tiles.Locate("ID", CellInt(grid.Cells(dicLocation, row)));
        if (!found || tiles.FieldByName("stop_time").AsFloat() != 0) {
            DeleteBenchItem(row, true);
            continue;
        }
        const std::string alias = tiles.FieldByName("Alias").AsString();
        if (alias == grid.Cells(dicCaption, row))
            continue;
        if (items.Locate("Id", CellInt(grid.Cells(dicDeskId, row)))) {
            items.Edit();
            items.FieldByName("Alias").SetAsString(alias);
            items.Post();
        }
        grid.SetCells(dicCaption, row, alias);
        SaveBenchItem(row, false);
        if (auto* control = grid.ObjectAs<desktop::components::TKelvoDeskImage>(dicKind, row)) {
            if (QLabel* label = control->KelvoLabel())
                label->setText(QString::fromStdString(alias));
            LayoutDeskItemCaption(control);
        }
    }
}

}  // namespace

void RefreshAfterTileChange()
{
    // 1. The NEs the two tile lists show, and the trees they were filled from.
    TTileGridsHost* grids = TileGridsHost();
    const int cabinetNE = grids ? grids->TileListNE() : 0;
    const int spillNE = grids ? grids->SpillNE() : 0;
    const int cabinetTree = HighlightedTree(6, 17, 0);
    const int spillTree = HighlightedTree(1, 5, 1);
    // 2. The cabinet's tile list.
    if (cabinetNE > 0)
        FillTileGrid(cabinetNE, cabinetTree);
    // 3. FillSpillLine(NE, line, 0) of the spill lines refills every spill line that shows an NE here.
    // 4. The spill view's tile list.
    if (spillNE > 0)
        FillTileGrid(spillNE, spillTree);
    // 5. The bench.
    RefreshBenchTiles();
    // 6. The desktop page's tile items follow in the same way (DeleteDeskItem, SaveDeskItem) once it lands.
}
