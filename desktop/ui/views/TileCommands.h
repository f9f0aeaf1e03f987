#pragma once
// The tile commands of the main window: the popup menus of the tile grids
// with their create, rename and delete commands, files dropped from the file
// manager onto a tile grid, and the grids' painting, mouse and double-click
// events. The main window owns one and attaches the views' tile grids to it;
// what lies around the grids (titles, trees) is reached through the
// window's TDeskViews, handed in.

#include <QObject>
#include <QPoint>
#include <QRect>

#include <optional>
#include <functional>
#include <string>
#include <vector>

#include "desktop/ui/drag/DragService.h"

class TDesktop;
class TDeskViews;

class QMenu;
class QWidget;
class TDragService;
class TTileViewers;

namespace desktop::components {
class TStringGrid;
}

// The double-click of a tile grid: opens the tile of its current row and
// shows it in `viewers` when it is one of theirs.
void OpenGridTile(TDesktop& desk, const desktop::components::TStringGrid& grid, TTileViewers& viewers);
// The drag of a tile grid from a press: the pressed row (a tile's) becomes
// the current row, the one its targets read; it carries no drag object and
// its picture is the tile's kind picture. None when no tile row was pressed.
std::optional<TDrag> TileGridDrag(desktop::components::TStringGrid& grid, QPoint press);
// The shared press of a tile grid: the grid becomes CurrentTileGrid and the
// pressed row current; a left press with no key held on a tile row arms the
// grid's drag.
void TileGridPress(TDeskViews& views, TDragService& drags, desktop::components::TStringGrid& grid,
                   Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

class TTileCommands : public QObject {
    Q_OBJECT

public:
    // The grids' drags go through `drags`.
    TTileCommands(TDesktop& desk, TDeskViews& views, QWidget* owner, TDragService& drags);
    ~TTileCommands() override;

    // Makes a visible string grid a tile grid: the 13 columns with their
    // headers, 16-pixel rows selected whole, the painter, mouse handling with
    // the drag start, double-click, the popup menu and drops from the file
    // manager. "SpillGridTiles" gets Tag 1, a "CabGridTiles..." grid Tag 0.
    // The grid is a drag source: a left press on a tile row with no key held
    // arms a drag that starts once the mouse moves beyond the drag threshold;
    // the grid itself is the drag's source, with no drag object (targets read
    // the grid's current row, the dragged one).
    void AttachTileGrid(desktop::components::TStringGrid* grid);
    // The shared part of a tile grid alone: columns, painter, mouse handling
    // with the drag start and double-click; no popup menu and no drops (the
    // result grids of the search windows).
    void AttachSharedHandlers(desktop::components::TStringGrid* grid);

    // --- Popup commands (on CurrentTileGrid) ---
    void CreatenewTileClick();
    void RenamethisTileClick();
    void DeletethisTileClick();

    // Files dropped on a tile grid (Tag 0: the NE of TileListTitle, 1: of SpillNEName).
    void WindowsDragnDropTileListFMDragDrop(desktop::components::TStringGrid* target,
                                            const std::vector<std::string>& files);

    // --- Grid events ---
    void CabGridTilesDrawCell(desktop::components::TStringGrid* sender, int col, int row, const QRect& rect);
    void CabGridTilesMouseDown(desktop::components::TStringGrid* sender, Qt::MouseButton button,
                               Qt::KeyboardModifiers shift, int x, int y);
    void CabGridTilesDblClick(desktop::components::TStringGrid* sender);

    // The views a tile opens in (none: a double-click opens nothing).
    TTileViewers* TileViews = nullptr;
    // After a tile's row left the grid: the spill view fills its current line
    // again (the grid itself keeps what is left, down to its header alone).
    std::function<void()> TileRowDeleted;
    // On CabGridTiles, CabGridTiles555 and SpillGridTiles: CreatenewTile, RenamethisTile, DeletethisTile.
    QMenu* PopupTileGrid = nullptr;
    // The same commands as MenuItem1, MenuItem2 and MenuItem5 (the spill view adds its own items).
    QMenu* PopupTileGridSpill = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu(QMenu* menu, const char* create, const char* rename, const char* remove);

    // The folder "Create new Tile(s)" starts in: the one last chosen in it
    // during this run while it is there, else the user's documents folder,
    // else the home folder.
    std::string NewTilesFolder() const;

    TDesktop& desk_;
    TDeskViews& views_;
    TDragService& drags_;
    // The folder of the files last chosen for new tiles (kept for the run only).
    std::string newTilesFolder_;
};
