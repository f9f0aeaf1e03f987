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
// one order, their stack position. The store computes the rows
// (ReadTileGridRows); the grids themselves are filled and drawn in
// desktop/ui/trees/TileGridViews.h.

#include <QString>

#include <array>
#include <string>
#include <vector>

#include "platform/vcl/RowGrid.h"

class TDesktop;
namespace platform::db {
class TTable;
}

inline constexpr int kTileGridColumns = 13;
// The text of row 1 of a grid that lists no tile.
inline constexpr const char* kNoTilesFound = "none found";


// --- Rows ---

// One tile row of a tile grid, in the column layout above.
using TTileGridRow = std::vector<std::string>;

// Column 12: Order padded with "0" to 10 digits, "-", StackPosition padded to 4.
std::string TileSortKey(int order, int stackPosition);
// The row of the tile under TileSearch's cursor, listed with that NE name.
TTileGridRow TileGridRowOf(TDesktop& desk, const std::string& neName);
// The same for the current row of another cursor on the tile table.
TTileGridRow TileGridRowOf(TDesktop& desk, platform::db::TTable& tiles, const std::string& neName);
// The rows of the NE's live tiles (codes 30 and 41 left out), sorted by the sort key.
std::vector<TTileGridRow> ReadTileGridRows(TDesktop& desk, int neId, const std::string& neName);

// One tile row as the grids hold its texts.
using TTileGridTexts = std::array<QString, kTileGridColumns>;
// The same rows as ReadTileGridRows, as the grids' texts, read with one
// query: the texts every row has alike (the NE's id and name, "0", the
// file type, an empty place, an equal date) are one shared string each, so a
// long list allocates a few strings a row, and the rows are ordered through
// their indexes rather than moved about.
std::vector<TTileGridTexts> ReadTileGridTexts(TDesktop& desk, int neId, const std::string& neName);
// The name of the NE's current row (an earlier version of it may come first
// in the table); empty when there is none.
std::string CurrentNEName(TDesktop& desk, int neId);

// --- Order of tiles dropped between rows (TileGridOrder.cpp) ---

// The Order for a tile dropped on a spill line after `dropRow` of the line's
// file list (0: before the first): later tiles of the file list, and stacked
// tiles of the line's stack list from that order on, move one order up.
// 0 with "could not find destination to drop" when the row's tile is gone.
int ShiftTileOrder(TDesktop& desk, const platform::vcl::RowGrid& fileList, const platform::vcl::RowGrid& stackList, int dropRow);
// Moves a tile of a stack to a stack position (tileId 0: makes room for an
// insert): the other tiles from the new position up to the old one move one
// position up. False when the tile is already there.
bool MoveTileInStack(TDesktop& desk, const platform::vcl::RowGrid& stackGrid, int tileId, int position);
