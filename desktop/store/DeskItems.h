#pragma once
// What the desktop page and the bench share about desk items: the kinds of
// items, the columns of a desk-item row as the desk tables and the original's
// hidden grids (GridData, GridBench) hold them, the conversion of a cell that
// holds a number, and deleting and opening what an item stands for.

#include <functional>
#include <optional>
#include <string>

#include "desktop/store/OpenTiles.h"

class TDesktop;

struct TDeskItem;
class TAppLink;

// Columns of a desk-item row; row 0 of the grid is never used.
enum TDeskItemColumn {
    dicKind = 0,      // "1" file, "2" folder, "3" tile, "4" NE
    dicLocation = 1,  // path, or the tile's or NE's id
    dicLeft = 2,
    dicTop = 3,
    dicWidth = 4,
    dicHeight = 5,
    dicCaption = 6,
    dicDeskId = 7,    // the Id of the DeskItems row
    dicImageRef = 8,  // Image_Ref as read at load time
    DeskItemColumnCount = 9
};

enum TDeskItemKind { dkFile = 1, dkFolder = 2, dkTile = 3, dkNE = 4 };

// Where an item lies (TKelvoDeskImage::Location and the "where" arguments).
inline constexpr int DeskWhere = 1;
inline constexpr int BenchWhere = 2;

// The Id of the bench's DeskPages row, and the Parent_Page of bench items.
inline constexpr int BenchPageId = -1;

// A grid cell that holds a number; a cell that does not throws
// std::invalid_argument ("'x' is not a valid integer value"), as the
// original's unguarded conversions did.
int CellInt(const std::string& cell);

// Deletes what the current DeskItems record stands for, when it really lies
// in the program's own folders (the bench folder, "My Pages", the store
// folder; links among the folders resolved): a file item's file, a folder
// item's folder, or a shortcut there as the link it is. An item that points
// at the user's file elsewhere leaves it alone; other kinds stand for nothing
// to delete.
void DeleteDeskItemTarget(TDesktop& desk);
// Sends the file to the recycle bin and logs "File Deleted and Recycled: ";
// a file that cannot be recycled stays, logged as "Unable to delete File: ".
bool RecycleFile(TDesktop& desk, const std::string& file);
// Recycles the plain files directly inside the folder, then removes it when
// it is empty; logs "Directory Deleted: " or "Unable to delete Directory: ".
// A link to a folder is not walked.
void DeleteFolderTree(TDesktop& desk, const std::string& folder);

// Opens a desk item by its kind: a tile as OpenTile opens it (what one of
// the program's own viewers is to show is returned), an NE's tiles in the
// tile list window (`showNETiles`), a file with the user's program for it, a
// folder in the file manager.
std::optional<TViewerRequest> OpenDeskItem(TDesktop& desk, TAppLink& link, const TDeskItem& item,
                                           const std::function<void(int neId)>& showNETiles);
