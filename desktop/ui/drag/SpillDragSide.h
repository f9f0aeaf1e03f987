#pragma once
// TSpillDragSide: what the end-drag dispatcher (MapFileEndDrag) needs of the
// spill view when a drag starts on a spill line or the stack grid (a spill
// tile moved, a tile replicated onto the bench) or ends there (a bench item
// dropped on a spill line or the stack grid). The spill view owns one, keeps
// its state fields current (the spill grids' drop handler records the drop
// target before the source's end-drag handler runs, so the dispatcher reads
// the drop as it was recorded) and fills the hooks; the dispatcher only reads
// the state and calls the hooks. A hook left empty does nothing.
//
// Lines are numbered as the spill view numbers them: 1 to 5 the spill lines,
// 6 the stack grid (SpillGridTiles6, its file list SpillGridFileList6).

#include <functional>

#include "platform/vcl/RowGrid.h"

struct TSpillDragSide {
    // --- Where the last drop on a thumbnail grid went (SpillGridTilesDragDrop) ---
    // The line dropped on (8, the stack grid, is recorded as 6).
    int SpillDropLine = 0;
    // The row of that line's file list the drop lies at (0: before the first tile).
    int SpillDropPosition = 0;
    // The drop hit a tile's picture, not the background between pictures.
    bool SpillDropOnTile = false;

    // --- Where the drag started ---
    // The line last pressed (1..5, 6 the stack grid).
    int CurrentSpillLine = 0;
    // The row of the current line's file list that was pressed.
    int CurrentSpillTile = 0;
    // The row of the stack's file list that was pressed.
    int CurrentStackRow = 0;

    // --- The stack shown in the stack grid (OpenTileStack) ---
    int StackNE = 0;     // the NE of the stacked tiles
    int StackOrder = 0;  // the Order they share
    int StackLine = 0;   // the line the stack was opened from

    // --- Reading the lines ---
    // The file list of a line (1..5; 6 the stack's): one row per visible
    // tile, the 13 tile-grid columns first.
    std::function<platform::vcl::RowGrid(int line)> FileList;
    // The stack list of a line (1..5): the stacked tiles behind its visible ones.
    std::function<platform::vcl::RowGrid(int line)> StackList;
    // The NE a line shows (its title's Tag); 0 when it shows none.
    std::function<int(int line)> LineNE;

    // --- Procedures of the spill view ---
    // Refills every grid and spill line that shows the NE (the cabinet tile
    // grid and the tile list window included).
    std::function<void(int neId)> RefreshGridsShowingNE;
    // Makes a line the current one.
    std::function<void(int line)> SelectSpillLine;
    // Opens the stack of a tile (a row of the line's file list) in the stack grid.
    std::function<void(int line, int tileRow)> OpenTileStack;
    // Shows an NE on a line (FillSpillLine(NE, line, false)).
    std::function<void(int neId, int line)> FillSpillLine;
    // Stops DragTimer, the insertion marker of a spill drag.
    std::function<void()> StopDragTimer;
    // Empties every cell of a line's thumbnail grid (the insertion marker's texts).
    std::function<void(int line)> ClearThumbCells;
};
