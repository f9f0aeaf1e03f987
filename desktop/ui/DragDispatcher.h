#pragma once
// TDragDispatcher: the end of every drag that carries a drag object inside
// the main window. The target's drop handler has run first and done only what
// depends on the target (the spill grids record where the drop went); the
// source's end-drag handler, MapFileEndDrag for desk items, bench items and
// spill tiles and NETreeEndDrag for NE trees, then decides what the drop
// means and calls the store: a move on the page or the bench, a copy between
// them, a replica of a tile or an item standing for an NE, a tile moved
// between spill lines, a bench file or tile stored under an NE. Whether a
// drop moves or copies is decided here, once, for every pair.
//
// It also is the desktop background's drop target (PanelGridBackgroundDragDrop:
// tile rows dragged from the tile grids become tile items) and makes the
// drag pictures (PaintDragImage). A drag that no target took ends with no
// target and changes nothing.
//
// The views reach it through small hooks: a desk or bench item control made
// by its view is a drop target at once (the page's own rules) and its
// EndDrag is this dispatcher's (a view that registers its items as drag
// sources may pass EndDragHook() itself); the spill view fills a
// TSpillDragSide; the maps and the search window fill DropNEOnShape and
// SearchCurrentNE.

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "desktop/ui/drag/DragPictures.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/drag/SpillDragSide.h"

class QTimer;
class TDesktop;
class TDeskViews;
class TDeskItemModel;
class TDeskItemsView;
class TBenchView;
class TNETreeDragStarter;
namespace desktop::components {
class TBitmapList;
}

namespace desktop::components {
class TKelvoDeskImage;
class TKelvoTreeView;
class TStringGrid;
}  // namespace desktop::components

namespace frame {
class TAnimation;
}
namespace views {
class TDesktopPage;
}

class TDragDispatcher : public QObject {
    Q_OBJECT
public:
    TDragDispatcher(TDesktop& desk, TDeskViews& views, TDragService& drags, QObject* parent = nullptr);
    ~TDragDispatcher() override;

    // --- The places drops land on (set once by the main window) ---
    // The desktop view: its page model GridData, its items' view, PanelGrid,
    // PanelGridBackground (a drop target from here on) and the page's name.
    void AttachDesktop(views::TDesktopPage* page);
    // The bench: its view (the model GridBench, BenchMain) and the strip BenchTop.
    void AttachBench(TBenchView* bench, QWidget* benchTop);
    // A tile grid (CabGridTiles, SpillGridTiles) takes files and tiles
    // (TilesGridDragOver); what the drop makes is decided at the drag's end.
    void AttachTileGrid(desktop::components::TStringGrid* grid);
    static bool TilesGridDragOver(const desktop::components::TStringGrid* grid, const TDrag& drag);
    // The drag-in panel: a drop of files or folders there is not built yet.
    void AttachFileToTile(QWidget* panelFiletoTile);
    // The animation that shows a drag running (frame 59) or idle (frames 0 to 4).
    frame::TAnimation* AniWizard = nullptr;
    // The spill view's state and procedures; none: spill drags do nothing.
    TSpillDragSide* Spill = nullptr;
    // The maps: an NE dropped on a desktop shape (`target`) of the map
    // surface. Empty until the maps are built: such a drop does nothing.
    std::function<void(QWidget* target, int neId, int sourceKind, int row, QPoint at)> DropNEOnShape;
    // Whether a control is a desktop shape of the map surface.
    std::function<bool(QWidget* control)> IsDeskShape;
    // The search window: the NE id of SearchNEsGrid's current row (0 none).
    // Empty until the search window provides it: its NE rows dropped on the
    // desktop background do nothing.
    std::function<int()> SearchCurrentNE;

    // An NE tree drags its NEs (a held press starts the drag) and its drags end in NETreeEndDrag.
    void AddNETree(desktop::components::TKelvoTreeView* tree, bool spillTree);
    TNETreeDragStarter* NETreeDrags = nullptr;

    // --- Hooks for the views ---
    // The EndDrag of desk item controls, bench item controls and the spill
    // thumbnail grids (MapFileEndDrag).
    std::function<void(const TDrag&, QWidget*, QPoint)> EndDragHook();
    // The EndDrag of the NE trees (NETreeEndDrag).
    std::function<void(const TDrag&, QWidget*, QPoint)> NETreeEndDragHook();

    // --- The dispatch ---
    void MapFileEndDrag(const TDrag& drag, QWidget* target, QPoint at);
    void NETreeEndDrag(const TDrag& drag, QWidget* target, QPoint at);
    // Whether the desktop background (and every desk and bench item and
    // label) takes a drag: a tile-grid drag, or any drag object.
    static bool PanelGridBackgroundDragOver(const TDrag& drag);
    // A drop on the desktop background: a tile row dragged from a tile grid
    // becomes a tile item of the page; other drags are their source's.
    void PanelGridBackgroundDragDrop(const TDrag& drag, QPoint at);
    // Files dragged out of the program in the middle of a drop: nothing here.
    void DragFileOut();

    // Set while a drag of several selected items runs (from its start to the
    // end of its dispatch).
    bool MultiItemDrag = false;
    bool MultiBenchDrag = false;

private:
    // Where a drop landed, once the target is known.
    enum class TPlace { None, Desktop, Bench, FileToTile };
    TPlace PlaceOf(QWidget* target, QPoint& at, bool benchWalk) const;
    // One item's drop on the page or the bench; false ends the dispatch (and a walk).
    bool DropItem(int row, TDragSourceKind source, int kind, TPlace place, QPoint& at, bool benchWalk, QPoint hotSpot);
    bool SpillTileMove(int grid);
    bool BenchToGrid(int row, int kind, int grid);
    void BenchToTree(int row, int kind, desktop::components::TKelvoTreeView* tree, QPoint at);
    // Copies a bench file into the store folder; "" (with the message shown) when it cannot.
    std::string CopyBenchFileIntoStore(const std::string& location);
    void RefreshGridsShowingNE(int neId);
    // A spill line (1..5) shows the NE.
    void ShowNEOnSpillLine(int neId, int grid);
    void CarryBenchPicture(int benchDeskId, int newTileId);
    void DragStarted(const TDrag& drag);
    void Idle();
    // Makes an item control and its label drop targets, and the control a
    // drag source ending here.
    void AttachItems(TDeskItemsView* view, TDragSourceKind source);
    void AttachControl(TDeskItemsView* view, int row, TDragSourceKind source);

    // Arms the drags of the item controls this dispatcher made drag sources.
    bool eventFilter(QObject* watched, QEvent* event) override;

    TDesktop& desk_;
    TDeskViews& views_;
    TDragService& drags_;
    // The item controls whose presses and moves start their drags here.
    std::set<const QObject*> armed_;
    QPointer<views::TDesktopPage> desktop_;
    TBenchView* bench_ = nullptr;
    QPointer<QWidget> benchTop_;
    QPointer<QWidget> fileToTile_;
};
