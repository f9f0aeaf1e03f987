#pragma once
// The tile grids on screen: the 13-column string grids that list the tiles
// of one NE (the cabinet view's CabGridTiles, the spill view's
// SpillGridTiles, the tile list window, the search windows), in the column
// layout of desktop/store/TileGrids.h, whose rows the store computes. The
// filling works on any grid handed in; the two views that show a tile list
// under a title each own a TTileList and enter it in TDeskViews, and the tile
// list window and the up-one-level button follow TDeskViews' signals.

#include <QPointer>
#include <QRect>

#include <functional>
#include <string>

#include "desktop/store/TileGrids.h"

namespace desktop::components {
class TStringGrid;
}
class QLabel;
class QWidget;
class TDesktop;
class TDeskViews;

// A view's tile list under its title: the grid, the title that shows the
// NE's caption and keeps its id, and the tree the list was filled from. The
// cabinet view's is CabGridTiles under TileListTitle, the spill view's
// SpillGridTiles under SpillNEName.
class TTileList {
public:
    // `tree`: the tree the list counts as filled from before its first fill.
    explicit TTileList(int tree) : Tree(tree) {}
    // The grid and its title, once the view has made them; `page`: the
    // view's notebook page, by which the list knows whether it is on screen.
    void Attach(desktop::components::TStringGrid* grid, QLabel* title, QWidget* page);

    desktop::components::TStringGrid* Grid() const { return grid_; }
    // The NE the title keeps (its Tag); -1 while a tree fill is under way.
    int NE = 0;
    // The tree the list was last filled from: the cabinet tree (0) or a
    // configuration tree (6..17) for the cabinet view's, a line (1..5) for
    // the spill view's. Kept as state because the trees' colours change with every fill.
    int Tree = 0;
    // The title shows the caption (the NE's name cut to 20 characters) and
    // keeps the NE; the view's own part (`Shown`) follows.
    void Show(int treeIndex, const std::string& caption, const std::string& name, int neId);
    // What the owning view shows besides the title (the spill view: the whole
    // name on the title of the line `treeIndex`).
    std::function<void(int treeIndex, const std::string& name, int neId)> Shown;
    // Whether the view's notebook page is the one on screen.
    bool OnScreen() const;

private:
    desktop::components::TStringGrid* grid_ = nullptr;
    QLabel* title_ = nullptr;
    QPointer<QWidget> page_;
};

// The NE the cabinet view's tile list shows (TileListTitle's Tag), and the
// spill view's (SpillNEName's Tag); 0 without the view.
int CabinetTileListNE(const TDeskViews& views);
int SpillTileListNE(const TDeskViews& views);
// The grid of a tile list by its Tag (0 CabGridTiles, 1 SpillGridTiles); none without the view.
desktop::components::TStringGrid* TileListGrid(const TDeskViews& views, int tag);
// The NE tree of an index (NETreeTable) becomes the current tree; an index
// outside the table leaves none current.
void SetCurrentNETree(TDeskViews& views, int treeIndex);
// The index (its Tag) of the current NE tree; -1 when there is none.
int CurrentNETreeIndex(const TDeskViews& views);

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
void FillTileGrid(TDeskViews& views, int neId, int treeIndex);
// --- Another copy's changes ---

// Fills a tile list again with its NE after another copy's change: a live NE
// goes through FillTileGrid with the tree the list was filled from (the
// title takes the NE's name); a gone NE keeps its title and Tag and has only
// its rows read again (filling it as usual would put the gone NE back on the
// spill line that showed it). gridTag: 0 the cabinet tile list, 1 the spill one.
void RefillTileList(TDeskViews& views, int neId, int treeIndex, int gridTag);

// While a view refills its lists after another copy's change: filling moves
// the highlight, the current tree, the current tile grid and the trees the
// tile lists were filled from; this notes them when made and gives them back
// when it ends, highlighting again the tree of the view on screen.
class TKeepShownTileLists {
public:
    explicit TKeepShownTileLists(TDeskViews& views);
    ~TKeepShownTileLists();
    TKeepShownTileLists(const TKeepShownTileLists&) = delete;
    TKeepShownTileLists& operator=(const TKeepShownTileLists&) = delete;

private:
    TDeskViews& views_;
    int cabinetTree_;
    int spillTree_;
    int currentTree_;
    QPointer<desktop::components::TStringGrid> currentTileGrid_;
};

// --- Look and handling ---

// The 13 columns with their widths (0, 0, 0, 16, 268, 0, 0, 0, 0, 0, 0, 60, 0),
// the date column measured (TileGridDateWidth), and header texts; one fixed
// row, no fixed column.
void SetupTileGridColumns(desktop::components::TStringGrid& grid);
// The width of the date column (11): a whole "yyyy-mm-dd" and its header in
// the grid's font, written 2 pixels in, and at least 60 pixels.
int TileGridDateWidth(const desktop::components::TStringGrid& grid);
// The room a view's tile list keeps beside its columns: its frame, its
// vertical scroll bar and the grid lines in the user's style, at least 20 pixels.
int TileListSlack(const desktop::components::TStringGrid& grid);
// The columns of a view's tile list at its width: the picture column 16
// pixels, the date column measured, the name column what they and the slack leave.
void FitTileListColumns(desktop::components::TStringGrid& grid);
// Paints one cell (called from the grid's OnDrawCell).
void DrawTileGridCell(desktop::components::TStringGrid& grid, int col, int row, const QRect& rect);
// The mouse press at (x, y): the grid becomes CurrentTileGrid and the pressed
// row below the header current. Returns the pressed row; 0 or less for none.
int TileGridMouseDown(TDeskViews& views, desktop::components::TStringGrid& grid, int x, int y);
// The kind of a tile grid by its name: "SpillGridTiles" 6, the spill lines'
// grids "SpillGridTiles1" to "SpillGridTiles5" their Tag, "SpillGridTiles6"
// (the stack grid) 8, a name beginning with "CabGridTiles" 7, else 0.
int TileGridKind(const desktop::components::TStringGrid& grid);
