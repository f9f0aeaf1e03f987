#pragma once
// The bench's storage: its items are the rows of a TDeskItemModel of the page
// -1 (the original's hidden grid GridBench), their pictures the model's
// picture list (the original's BenchImages, row r owns picture r - 1); both
// are stored in the desk tables (DeskItems rows under the page row "Bench",
// whose Id is -1) and in the picture file "Bench.deskimages1028" of the start
// folder. The bench view draws the model and follows its signals.

#include <string>

#include "desktop/store/DeskPageItems.h"

class TDesktop;

class TDeskItemModel;
struct TDeskItem;

// Writes one desk item to DeskItems as row `row` of its page (Image_Ref row - 1)
// and returns the row's Id. With append a new row is made (Id from the desktop
// counter, Parent_Page the page's id); without, the row whose Id is the item's
// DeskId is updated, and an item whose row is no longer stored is written
// nowhere (result 0).
int StoreDeskItem(TDesktop& desk, int pageId, const TDeskItem& item, int row, bool append);
// Writes every item of a page's model to the rows whose Id is the item's
// DeskId, as StoreDeskItem without append does for each: the page's rows are
// read in one query and only rows that differ are written, by one statement
// made for the save, each row found by its rowid (an item whose row lies on
// another page is written where a search by Id finds it). An item whose row
// is gone is written nowhere and logged. Throws EDatabaseError when a row
// cannot be written; the caller's transaction then keeps nothing of the save.
// Items before `firstRow` are left as they are stored.
void StoreDeskItems(TDesktop& desk, const TDeskItemModel& page, int firstRow = 1);

// Writes bench row `row` to DeskItems (StoreDeskItem) and returns the row's Id;
// with append the item takes that Id as its DeskId.
int SaveBenchItem(TDesktop& desk, TDeskItemModel& bench, int row, bool append);

// Removes bench item `row`: its DeskItems row, the tile record a tile item
// stands for, with deleteTarget also its file or folder (DeleteDeskItemTarget),
// and its picture (the picture file is written again); the later rows move up
// one and are stored again. With TItemTile::Keep the tile record stays.
void DeleteBenchItem(TDesktop& desk, TDeskItemModel& bench, int row, bool deleteTarget,
                     TItemTile tile = TItemTile::DeleteOwnReplica);

// Loads the bench (once, at start-up): the "Bench" page row, made when
// missing; the pictures; an item for every stored bench item in the saved
// picture order.
void LoadBench(TDesktop& desk, TDeskItemModel& bench);

// StartFolder + "/Bench.deskimages1028".
std::string BenchImagesFile(TDesktop& desk);
// Saves the bench's pictures to its picture file.
bool SaveBenchImages(TDesktop& desk, const TDeskItemModel& bench);
