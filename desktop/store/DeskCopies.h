#pragma once
// Copies and replicas onto the desktop page and the bench: what a drop makes
// when an item is dragged between the page and the bench, or a tile or an NE
// is dragged onto them. Files and folders are copied on disk into the bench's
// or the page's folder (never over another entry of that name); tiles are
// replicated into a new tile row, so the copy stands apart from the tile it
// was made from; NEs are only referred to. New items are 48 x 48 with their
// top-left corner 16 pixels up and left of the drop point. Each procedure
// returns the new item's row, or 0 when it made none (nothing is stored then).
//
// Moving rather than copying is the dispatcher's decision: these procedures
// never remove the item they copy.

#include <QImage>
#include <QPoint>

#include <string>

#include "desktop/store/TileGrids.h"

class TDesktop;
class TDeskItemModel;

// The desktop page shown: its items and its name (its folder is the page's
// folder under "My Pages").
struct TDeskPageRef {
    TDeskItemModel& Items;
    std::string Name;
};

// Desktop item `row` copied onto the bench at `at`. A file or folder is
// copied into BenchFolder ("This file/folder already exists on the bench\rand
// cannot be moved" when an entry of its name is there); a tile is replicated
// into "My Bench". The item's picture (its 8-pixel border cut off) and its own
// bitmap picture go with it.
int CopyDeskItemToBench(TDesktop& desk, const TDeskItemModel& page, TDeskItemModel& bench, int row, QPoint at);

// Bench item `row` copied onto the desktop page at `at`, snapped to the
// Snaptogrid step. A file or folder is copied into the page's folder ("This
// file/folder already exists on this desktop\rand cannot be moved" when an
// entry of its name is there); a tile is replicated as a tile of no NE. The
// page is saved.
int CopyBenchItemToDesktop(TDesktop& desk, const TDeskItemModel& bench, TDeskPageRef page, int row, QPoint at);

// The tile of a spill file-list row (the 13 tile-grid columns first)
// replicated into "My Bench" as a new bench item at `at`, with its thumbnail.
int ReplicateTileOntoBench(TDesktop& desk, TDeskItemModel& bench, const TTileGridRow& source, QPoint at);

// An item that stands for the NE, at `at` (no snapping), captioned with its name.
int ReplicateNEOntoBench(TDesktop& desk, TDeskItemModel& bench, QPoint at, int neId);
int ReplicateNEOntoDesktop(TDesktop& desk, TDeskPageRef page, QPoint at, int neId);

// A tile row of a tile grid (column 0 the tile id, 3 its file-type code, 4
// its name) dropped on the desktop page at `at`: an item of the tile itself
// (not a replica), 48 x 48 and centred on the drop point snapped to the
// Snaptogrid step, with the tile's thumbnail as its picture; the thumbnail
// less its border becomes the item's own bitmap and a copy its JPEG picture.
// The page is saved.
int PutTileOnDesktop(TDesktop& desk, TDeskPageRef page, const TTileGridRow& tile, QPoint at);

// A coordinate brought to the nearest multiple of the snap step (unchanged for
// a step of 0 or less): (v + step div 2) div step x step.
int SnapToStep(int value, int step);

// The tile picture of a new item: the tile's thumbnail (tile id + ".jpg" in
// ThumbnailsFolder) when it can be read, else the picture of its file-type
// code, fitted into the inner square of a 48 x 48 item picture.
QImage TileItemPicture(TDesktop& desk, int tileId, int fileType);
