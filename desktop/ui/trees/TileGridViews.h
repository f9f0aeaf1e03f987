#pragma once
// The tile grids on screen: the 13-column string grids that list the tiles
// of one NE (the cabinet view's CabGridTiles, the spill view's
// SpillGridTiles, the tile list window, the search windows), in the column
// layout of desktop/store/TileGrids.h, whose rows the store computes. The
// filling works on any grid handed in; the two views that show a tile list
// under a title install themselves in TDeskViews (CabinetTileList,
// SpillTileList), and the tile list window and the up-one-level button follow
// TDeskViews' signals.

#include <QPointer>
#include <QRect>

#include <string>

#include "desktop/store/TileGrids.h"

namespace desktop::components {
class TStringGrid;
}
class TDesktop;

// A view's tile list under its title: the cabinet view's CabGridTiles under
// TileListTitle, the spill view's SpillGridTiles under SpillNEName.
class TTileListHost {
public:
    virtual ~TTileListHost() = default;
    // The grid; none when it is not there.
    virtual desktop::components::TStringGrid* TileListGrid() = 0;
    // The title shows the caption (the NE's name cut to 20 characters) and
    // keeps the NE id. `treeIndex` is the tree the fill came from: the spill
    // view also shows the whole name on that line's title (1 to 5).
    virtual void ShowTileListNE(int treeIndex, const std::string& caption, const std::string& name, int neId) = 0;
    // The NE kept by the title.
    virtual int TileListNE() const = 0;
};

// The NE the cabinet view's tile list shows (TileListTitle's Tag), and the
// spill view's (SpillNEName's Tag); 0 without the view.
int CabinetTileListNE(TDesktop& desk);
int SpillTileListNE(TDesktop& desk);
// The grid of a tile list by its Tag (0 CabGridTiles, 1 SpillGridTiles); none without the view.
desktop::components::TStringGrid* TileListGrid(TDesktop& desk, int tag);
// The NE tree of an index (NETreeTable) becomes the current tree; an index
// outside the table leaves none current.
void SetCurrentNETree(TDesktop& desk, int treeIndex);
// The index (its Tag) of the current NE tree; -1 when there is none.
int CurrentNETreeIndex(TDesktop& desk);

// --- Filling ---

// Fills a tile grid with the NE's tiles: two rows with "none found" when
// there is none, the NE id in column 0 of row 0, row 1 current.
void FillTileRows(TDesktop& desk, desktop::components::TStringGrid& grid, int neId);
// Shows rows in a tile grid: two rows with "none found" when there is none,
// row 1 current.
void PutTileRows(desktop::components::TStringGrid& grid, const std::vector<TTileGridRow>& rows);
// Fills the tile grid of the tree's index (0 and 6 to 19 CabGridTiles, 1 to 5
// SpillGridTiles) with the titles, tree colours and buttons that go with it,
// and hands the NE to the tile list window (TDeskViews::TileListFilled).
void FillTileGrid(TDesktop& desk, int neId, int treeIndex);
// --- Another copy's changes ---

// Fills a tile list again with its NE after another copy's change: a live NE
// goes through FillTileGrid with the tree the list was filled from (the
// title takes the NE's name); a gone NE keeps its title and Tag and has only
// its rows read again (filling it as usual would put the gone NE back on the
// spill line that showed it). gridTag: 0 the cabinet tile list, 1 the spill one.
void RefillTileList(TDesktop& desk, int neId, int treeIndex, int gridTag);

// While a view refills its lists after another copy's change: filling moves
// the highlight, the current tree, the current tile grid and the trees the
// tile lists were filled from; this notes them when made and gives them back
// when it ends, highlighting again the tree of the view on screen.
class TKeepShownTileLists {
public:
    explicit TKeepShownTileLists(TDesktop& desk);
    ~TKeepShownTileLists();
    TKeepShownTileLists(const TKeepShownTileLists&) = delete;
    TKeepShownTileLists& operator=(const TKeepShownTileLists&) = delete;

private:
    TDesktop& desk_;
    int cabinetTree_;
    int spillTree_;
    int currentTree_;
    QPointer<desktop::components::TStringGrid> currentTileGrid_;
};

// --- Look and handling ---

// The 13 columns with their widths (0, 0, 0, 16, 268, 0, 0, 0, 0, 0, 0, 60, 0)
// and header texts; one fixed row, no fixed column.
void SetupTileGridColumns(desktop::components::TStringGrid& grid);
// Paints one cell (called from the grid's OnDrawCell).
void DrawTileGridCell(desktop::components::TStringGrid& grid, int col, int row, const QRect& rect);
// The mouse press at (x, y): the grid becomes CurrentTileGrid and the pressed
// row below the header current. Returns the pressed row; 0 or less for none.
int TileGridMouseDown(TDesktop& desk, desktop::components::TStringGrid& grid, int x, int y);
// The kind of a tile grid by its name: "SpillGridTiles" 6, the spill lines'
// grids "SpillGridTiles1" to "SpillGridTiles5" their Tag, "SpillGridTiles6"
// (the stack grid) 8, a name beginning with "CabGridTiles" 7, else 0.
int TileGridKind(const desktop::components::TStringGrid& grid);
