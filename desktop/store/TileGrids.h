#pragma once
// Tile grids: the 13-column string grids that list the tiles of one NE (the
// cabinet view's CabGridTiles, the spill view's SpillGridTiles, the tile list
// window, the search windows). Each row carries, besides what the user sees,
// the tile's ids, path, linked place and sort key, so that commands, drags
// and drops act on the row without going back to the table:
//
//   0 tile ID (row 0: the NE whose tiles are listed)   7 File_Settings
//   1 Parent_id                                        8-10 empty
//   2 "0"                                              11 start_time "yyyy-mm-dd hh:nn:ss"
//   3 file_type (drawn as the kind icon)               12 sort key: Order padded to 10
//   4 display name (TileCaption)                          digits, "-", StackPosition
//   5 the NE's name                                       padded to 4 digits
//   6 file_path followed by file_long_name
//
// Rows follow the sort key as text, so tiles follow their Order and, within
// one order, their stack position. The filling works on any grid handed in;
// what lies around the grids (titles, trees, the spill view, the tile list
// window) is reached through the host the main window installs.

#include <QPointer>
#include <QRect>

#include <string>
#include <vector>

#include "platform/vcl/RowGrid.h"

namespace desktop::components {
class TStringGrid;
}

inline constexpr int kTileGridColumns = 13;
// The text of row 1 of a grid that lists no tile.
inline constexpr const char* kNoTilesFound = "none found";

// What the tile grids need of the main window.
class TTileGridsHost {
public:
    virtual ~TTileGridsHost() = default;
    // The visible tile grid of a Tag (0 CabGridTiles, 1 SpillGridTiles); none when it is not there.
    virtual desktop::components::TStringGrid* TileGrid(int tag) = 0;
    // TileListTitle shows the caption and keeps the NE id in its Tag.
    virtual void SetTileListTitle(const std::string& caption, int neId) = 0;
    // The NE kept in TileListTitle's Tag.
    virtual int TileListNE() = 0;
    // The spill view shows its first page; SpillNEName shows the caption and
    // keeps the NE id; the title of spill line `line` (1 to 5) shows the whole
    // name, also as its hint, and keeps the NE id.
    virtual void ShowSpillNE(int line, const std::string& caption, const std::string& name, int neId) = 0;
    // The NE kept in SpillNEName's Tag.
    virtual int SpillNE() = 0;
    virtual void EnableUpOneLevel(bool enabled) = 0;
    // The NE tree of an index (NETreeTable) becomes the current tree.
    virtual void SetCurrentNETree(int treeIndex) = 0;
    // The Tag (tree index) of the current NE tree; -1 when there is none.
    virtual int CurrentNETreeTag() = 0;
    // The tile list window refills its grid with the NE's tiles.
    virtual void ShowNETiles(int neId) = 0;
};

// The host of the running program; nullptr for none.
void SetTileGridsHost(TTileGridsHost* host);
TTileGridsHost* TileGridsHost();

// While clear, FillTileGrid and the tile list window do nothing.
extern bool TileGridsReady;
// The tile grid in which the mouse was last pressed; the tile commands act on its current row.
extern QPointer<desktop::components::TStringGrid> CurrentTileGrid;

// --- Filling ---

// One tile row of a tile grid, in the column layout above.
using TTileGridRow = std::vector<std::string>;

// The row of the tile under TileSearch's cursor, listed with that NE name.
TTileGridRow TileGridRowOfCurrentTile(const std::string& neName);
// The name of the NE's current row (an earlier version of it may come first in the table).
std::string NENameOf(int neId);
// The rows of the NE's live tiles (codes 30 and 41 left out), sorted by the sort key.
std::vector<TTileGridRow> ReadTileGridRows(int neId, const std::string& neName);
// Shows rows in a tile grid: two rows with "none found" when there is none,
// row 1 current.
void PutTileRows(desktop::components::TStringGrid& grid, const std::vector<TTileGridRow>& rows);
// Fills a tile grid with the NE's tiles: two rows with "none found" when
// there is none, the NE id in column 0 of row 0, row 1 current.
void FillTileRows(desktop::components::TStringGrid& grid, int neId);
// Fills the tile grid of the tree's index (0 and 6 to 19 CabGridTiles, 1 to 5
// SpillGridTiles) with the titles, tree colours and buttons that go with it,
// and hands the NE to the tile list window.
void FillTileGrid(int neId, int treeIndex);
// Refills the spill line shown by the current tree when that is a spill tree.
void RefreshCurrentTileGrid();
// Refills every list that shows the NE: the cabinet tile grid when
// TileListTitle shows it.
void RefreshGridsShowingNE(int neId);

// --- Look and handling ---

// The 13 columns with their widths (0, 0, 0, 16, 268, 0, 0, 0, 0, 0, 0, 60, 0)
// and header texts; one fixed row, no fixed column.
void SetupTileGridColumns(desktop::components::TStringGrid& grid);
// Paints one cell (called from the grid's OnDrawCell).
void DrawTileGridCell(desktop::components::TStringGrid& grid, int col, int row, const QRect& rect);
// The mouse press at (x, y): the grid becomes CurrentTileGrid and the pressed
// row below the header current. Returns the pressed row; 0 or less for none.
int TileGridMouseDown(desktop::components::TStringGrid& grid, int x, int y);
// The kind of a tile grid by its name: "SpillGridTiles" 6, the spill lines'
// grids "SpillGridTiles1" to "SpillGridTiles5" their Tag, "SpillGridTiles6"
// (the stack grid) 8, a name beginning with "CabGridTiles" 7, else 0.
int TileGridKind(const desktop::components::TStringGrid& grid);

// --- Order of tiles dropped between rows (TileGridOrder.cpp) ---

// The Order for a tile dropped on a spill line after `dropRow` of the line's
// file list (0: before the first): later tiles of the file list, and stacked
// tiles of the line's stack list from that order on, move one order up.
// 0 with "could not find destination to drop" when the row's tile is gone.
int ShiftTileOrder(const platform::vcl::RowGrid& fileList, const platform::vcl::RowGrid& stackList, int dropRow);
// Moves a tile of a stack to a stack position (tileId 0: makes room for an
// insert): the other tiles from the new position up to the old one move one
// position up. False when the tile is already there.
bool MoveTileInStack(const platform::vcl::RowGrid& stackGrid, int tileId, int position);
