#pragma once
// TTextDragObject: what a drag inside the main window carries about the
// dragged item: where it comes from, which row, what kind of item, and the
// size of its picture. Drags of the tile grids carry none: their targets find
// the dragged tile in the current row of the grid that is the drag's source.

#include <QPointer>
#include <QWidget>

#include <string>

// Where a drag object's item comes from (the original's SourceKind).
enum class TDragSourceKind {
    DeskItem = 1,    // an item of the desktop page
    BenchItem = 2,   // an item of the bench
    SpillTile = 3,   // a tile of a spill line or of the stack grid
    NETreeNode = 4,  // an NE of an NE tree
    SearchNE = 5,    // an NE row of the search window
};

// The ItemKind of a spill tile whose file-type code is 23.
inline constexpr int kDragItemKindType23Tile = 5;

struct TTextDragObject {
    QPointer<QWidget> Control;  // the control the drag started from
    std::string DragText;       // the item's caption or the NE's name
    int ItemIndex = 0;          // the item's picture in its list (row - 1); 0 for NEs, -1 for spill tiles
    TDragSourceKind SourceKind = TDragSourceKind::DeskItem;
    int ImageWidth = 0;
    int ImageHeight = 0;
    int GridRow = 0;            // the item's row in its page, the bench or the spill file list; 0 for NEs
    int ItemKind = 0;           // the desk item kind 1..4, 3 for a spill tile (5 of type 23), 4 for NEs
};
