#pragma once
// The rows of the spill lines: each line shows the tiles of one NE as a line
// of thumbnails in the NE's tile order. Tiles that share one Order form a
// stack, of which the line shows only the first (marked with code 23); the
// stack grid shows all tiles of one stack. A saved spill configuration is a
// tile of code 40 whose media-setting rows name the NE of each line.
//
// File-list and stack-list rows have 17 columns, row 0 empty: the 13 columns
// of the tile grids (TileGrids.h), then
//   13 picture kind: "bmp" for a ".bmp" file, "jpg" for ".jpg"/".jpeg", else "tile"
//   14, 15 the thumbnail's width and height ("137", "200" until one is read)
// The store computes the rows; the spill view (desktop/ui/views/SpillPage.h)
// shows them.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/RowGrid.h"

class TDesktop;

inline constexpr int kSpillListColumns = 17;
inline constexpr int kSpillLineCount = 5;
// The sizes a tile keeps until its thumbnail is read.
inline constexpr const char* kSpillNoThumbWidth = "137";
inline constexpr const char* kSpillNoThumbHeight = "200";

struct TSpillLineRows {
    // One row per visible tile: a tile of its own Order, or the head of a stack.
    platform::vcl::RowGrid FileList{kSpillListColumns, 1};
    // Every tile that belongs to a stack of the line.
    platform::vcl::RowGrid StackList{kSpillListColumns, 1};
};

// Asked for the thumbnail of a video tile that has none; the thumbnail is
// made later, off the window's thread, and announced by the media previews.
using TVideoThumbnailRequest = std::function<void(int tileId, const std::string& videoFile)>;

// The picture kind of a file name (column 13).
std::string SpillPictureKind(const std::string& file);

// The spill rows of an NE's live tiles. The tile rows are read first with a
// cursor of this call's own (no shared cursor is walked while thumbnails are
// made); then each tile without a thumbnail gets one from its picture file
// (".jpg"/".jpeg" or ".bmp", longest side 200), or, for a video tile whose
// file exists, from `video`; then the rows are sorted by the sort key as text
// (SortGridByText) and dealt into the file and stack lists.
TSpillLineRows ReadSpillLineRows(TDesktop& desk, int neId, const std::string& neName,
                                 const TVideoThumbnailRequest& video = {});

// Deals rows sorted by column 12 (row 0 empty) into the file and stack lists:
// a row whose Order part differs from the previous row's goes to the file
// list; a row of the same Order joins the stack list (with the stack's first
// tile before it) and the stack's head in the file list gets code 23.
void DealSpillRows(const platform::vcl::RowGrid& sorted, TSpillLineRows& rows);

// The first and last row of the stack list whose Order part (the first 10
// characters of column 12) is `key`; {0, 0} when there is none.
std::pair<int, int> FindStackRows(const platform::vcl::RowGrid& stackList, const std::string& key);

// The rows first..last of a line's stack list as the open stack's file list,
// with their stack positions renumbered 1..n: a row whose position differs
// has column 12 rewritten, "Generating Stack Position: " and the number
// logged, and its tile's StackPosition posted.
platform::vcl::RowGrid OpenStackRows(TDesktop& desk, const platform::vcl::RowGrid& stackList, int first, int last);

// Whether a line may show the NE: it is not 0 and its current row (stop_time
// 0) is live, not deleted and not taken out of the cabinet view.
bool SpillLineNEExists(TDesktop& desk, int neId);

// The lines of a saved spill configuration: its media-setting rows in table
// order, each whose val1 is a line 1..5 and whose val2 names a live NE, as
// (line, NE id).
std::vector<std::pair<int, int>> ReadSpillConfiguration(TDesktop& desk, int tileId);
