#pragma once
// Tview_tiles: the small window that lists the tiles of one NE when an NE
// item of the desktop or the bench is opened. Its grid follows every fill of
// the main window's tile grids (TDeskViews::TileListFilled), shown or not;
// the user hides it.

#include <QRect>
#include <QWidget>

namespace desktop::components {
class TStringGrid;
}

class TDesktop;
class TTileViewers;
class TDeskViews;

class Tview_tiles : public QWidget {
    Q_OBJECT

public:
    // `views`: the window's views' shared state, whose tile-list fills this window follows.
    Tview_tiles(TDesktop& desk, TDeskViews& views, QWidget* owner = nullptr);

    void FormCreate();
    // Fills the grid with the NE's tiles (nothing while the tile grids are not ready).
    void ShowNETiles(int neId);
    // Shows the window centred on the screen, in front.
    void ShowTileWindow();

    void CabGridTilesDrawCell(int col, int row, const QRect& rect);
    void CabGridTilesDblClick();

    desktop::components::TStringGrid* CabGridTiles = nullptr;
    // The views a tile opens in (none: a double-click opens nothing).
    TTileViewers* TileViews = nullptr;

private:
    TDesktop& desk_;
    TDeskViews& views_;
};
