#pragma once
// The items of desktop pages and of the bench in the desk tables: saving a
// row, saving, loading and clearing a page, deleting, moving and renaming an
// item. The page shown is one TDeskItemModel (the original's hidden grid
// GridData) whose page id follows the page loaded; the bench is its own
// model of the page -1 (desktop/store/Bench.h). Row r of a model owns
// picture r - 1, and every operation here keeps it so.

#include <QPoint>

#include <optional>
#include <string>
#include <vector>

#include "desktop/store/DeskPages.h"

class TDesktop;

class TDeskItemModel;
class TDeskLineModel;
struct TDeskItem;

// What removing a tile item does with its tile.
enum class TItemTile {
    DeleteOwnReplica,  // a tile of "My Bench" or of no NE is the item's own and goes with it
    Keep,              // the tile row is left as it is
};

// Writes row `row` of a page's (or the bench's) model to DeskItems and
// returns its Id; with append the row is added and the item takes the Id.
// Without append a row whose DeskItems row is gone is written nowhere and
// logged (result 0).
int SaveDeskItem(TDesktop& desk, TDeskItemModel& items, int row, bool append);

// Stores the page shown under `pageName`: its row is made when missing (a
// folder page with `folderImportPath`), every item row is written again, and
// the pictures go to the page's picture file (an empty page has none: the
// file is removed). The model takes the page's id, which is returned.
int SaveDesktopPage(TDesktop& desk, TDeskItemModel& page, const std::string& pageName, const std::string& folderImportPath = {});

// Shows the page of that name in the model: its stored items in the order of
// their pictures, each with its picture from the picture file. On a folder
// page a file or folder item whose target is gone is left out (its row stays).
// Returns the page's row; none (and an empty model) for an unknown page.
std::optional<TDeskPage> LoadDesktopPage(TDesktop& desk, TDeskItemModel& page, const std::string& pageName);

// The stored items of a page, in the order of their pictures; on a folder page
// without the file and folder items whose target is gone. Rows whose numbers
// cannot be read are left out and logged.
std::vector<TDeskItem> ReadDeskItems(TDesktop& desk, int pageId, bool folderPage);
// Puts the items into the model with their pictures from `picturesFile`:
// each item gets the stored picture its Image_Ref names, else its target's
// icon (a file or folder) or a blank picture. A pictures file that cannot be
// read whole is logged.
void ShowDeskItems(TDesktop& desk, TDeskItemModel& model, std::vector<TDeskItem> items, const std::string& picturesFile);

// The picture file of a model's page (the bench's for the page -1).
std::string DeskItemPicturesFile(TDesktop& desk, const TDeskItemModel& items);
// Writes the model's pictures to its page's picture file; a page without
// pictures has no file (the bench keeps an empty one).
bool SaveDeskItemPictures(TDesktop& desk, const TDeskItemModel& items);

// Empties the page shown; with deleteRecords also its stored items (with
// their files and folders, except on a folder page) and lines.
void ClearDesktopPage(TDesktop& desk, TDeskItemModel& page, bool deleteRecords);

// Removes one item of a page or of the bench: its lines (with `lines`, the
// page's lines shown lose them too), its DeskItems row,
// its tile when the item's tile is its own replica (a tile of "My Bench" or of
// no NE), with deleteTarget its file or folder (never on a folder page), and
// its picture; the later rows move up and are stored again, and the picture
// file is written.
// With TItemTile::Keep the tile row stays whatever it is: an item removed
// because another copy retired its tile never deletes the shared row.
void DeleteDeskItem(TDesktop& desk, TDeskItemModel& items, int row, bool deleteTarget, TDeskLineModel* lines = nullptr,
                    TItemTile tile = TItemTile::DeleteOwnReplica);
// Deletes the DeskLines rows that start or end at the item.
void DeleteItemLines(TDesktop& desk, int deskId);

// A desktop item dragged and dropped on its page.
struct TDeskItemMove {
    int Row = 0;            // the dragged item
    QPoint Drop;            // the drop point on the page
    QPoint HotSpot;         // where the item was pressed, in the item
    int SnapStep = 0;       // the Snaptogrid setting; 0 places freely
    std::vector<int> Selected;  // the rows selected (style 1); the dragged row moves in any case
    TDeskLineModel* Lines = nullptr;  // the page's lines shown: a moved item's lines are re-created
};
// The new top-left corner of the dragged item: the drop point less the hot
// spot, snapped to the grid of `snapStep` when it is above 0.
QPoint DeskItemDropCorner(QPoint drop, QPoint hotSpot, int snapStep);
// Moves the dragged item to its drop place and every selected item by the
// same offset; each is stored and logged ("Moved Desk Id: ... from x:y" and
// "... to x:y") and its lines re-created. Returns the rows moved.
std::vector<int> MoveDeskItem(TDesktop& desk, TDeskItemModel& page, const TDeskItemMove& move);
// Moves one bench item to the drop point less the hot spot (never left of or
// above the bench), stores and logs it ("Moved Bench Id: ").
void MoveBenchItem(TDesktop& desk, TDeskItemModel& bench, int row, QPoint drop, QPoint hotSpot);

// Gives an item a new caption (an empty one included) and stores it; a tile
// item renames its tile (an NE item's NE is renamed by the caller, with the
// trees that show it). The same caption changes nothing (false).
bool RenameDeskItem(TDesktop& desk, TDeskItemModel& items, int row, const std::string& caption);

// Opens the folder that holds a file or folder item's target in the user's
// file manager; when nothing opens it the user is told, with the folder named.
void ShowDeskItemInExplorer(const TDeskItem& item);
