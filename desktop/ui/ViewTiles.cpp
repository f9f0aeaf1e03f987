/*
 * Builds the tile window around one string grid and connects it: drawing and double-clicks go to
 * the shared tile-grid helpers, and each tile-list fill in the views refills this grid. The grid's
 * columns are set up once in FormCreate. Rows come from FillTileRows whenever the views report a
 * fill, and a double-click opens the selected tile only once TileViews has been set.
 */
#include "desktop/ui/ViewTiles.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "desktop/components/StringGrid.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/OpenTiles.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "platform/vcl/Colors.h"
#include "desktop/ui/views/TileCommands.h"
#include "desktop/ui/trees/DeskViews.h"

using desktop::components::TStringGrid;


Tview_tiles::Tview_tiles(TDesktop& desk, TDeskViews& views, QWidget* owner)
    : QWidget(owner, Qt::Window), desk_(desk), views_(views)
{
    setObjectName("view_tiles");
    setWindowTitle("view_tiles");
    resize(382, 410);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CabGridTiles = new TStringGrid(this);
    CabGridTiles->setObjectName("CabGridTiles");
    CabGridTiles->SetColor(platform::vcl::RgbToColor(223, 227, 221));
    CabGridTiles->SetDefaultRowHeight(16);
    CabGridTiles->SetOptions(desktop::components::goRowSelect);
    CabGridTiles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(CabGridTiles);
    connect(CabGridTiles, &TStringGrid::OnDrawCell, this,
            [this](int col, int row, const QRect& rect, unsigned) { CabGridTilesDrawCell(col, row, rect); });
    connect(CabGridTiles, &TStringGrid::OnDblClick, this, &Tview_tiles::CabGridTilesDblClick);
    // Every fill of a tile grid, shown or not, fills this window's grid too.
    connect(&views_, &TDeskViews::TileListFilled, this, &Tview_tiles::ShowNETiles);
    // Columns are set up here, once the grid exists, so they are in place before any fill can
    // reach the grid.
    FormCreate();
}

void Tview_tiles::FormCreate() { SetupTileGridColumns(*CabGridTiles); }

void Tview_tiles::ShowNETiles(int neId)
{
    // Fills are skipped until the views mark their tile grids ready, so a fill before that leaves
    // this grid as it was.
    if (views_.TileGridsReady)
        FillTileRows(desk_, *CabGridTiles, neId);
}

void Tview_tiles::ShowTileWindow()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centred on the screen's available area by moving the window's centre onto the area's
        // centre.
        move(area.center() - rect().center());
    }
    show();
    raise();
    activateWindow();
}

void Tview_tiles::CabGridTilesDrawCell(int col, int row, const QRect& rect)
{
    DrawTileGridCell(*CabGridTiles, col, row, rect);
}

void Tview_tiles::CabGridTilesDblClick()
{
    // Nothing opens until an owner sets TileViews.
    if (TileViews)
        OpenGridTile(desk_, *CabGridTiles, *TileViews);
}
