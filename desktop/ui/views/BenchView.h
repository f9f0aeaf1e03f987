#pragma once
// TBenchView: the bench strip of the main window. It draws the bench's desk
// items (a TDeskItemModel of the page -1) on BenchMain as every desk-item
// view does, shows the "more items" hints, handles the presses on its items,
// and runs the slide-in (AnimateTileTimer) that moves a new item from where
// it was put to the first free place at the bench's left.

#include <QPoint>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

#include "desktop/components/BitmapList.h"
#include "desktop/ui/views/DeskItemsView.h"
#include "desktop/ui/drag/DragService.h"

class TDesktop;

class QFrame;
class QTimer;
class TTileViewers;
class QToolButton;
class QWidget;

class TBenchView : public TDeskItemsView {
    Q_OBJECT
public:
    // `bench`: the items drawn; `benchMain`: the panel they lie on;
    // `benchTop`: the strip above it, when there is one (its height counts for
    // the hint below the items).
    TBenchView(TDesktop& desk, TDeskItemModel& bench, QWidget* benchMain, QWidget* benchTop,
               QObject* parent = nullptr);
    ~TBenchView() override;

    // The bench's pictures (the original's BenchImages).
    desktop::components::TBitmapList& BenchImages() const { return Model().Pictures(); }
    // The width of BenchMain, the panel the items lie on.
    int BenchWidth() const;
    void UpdateBenchScrollHints();

    // Starts sliding the item of a row in to the bench's left.
    void StartSlideIn(int row);
    // One step of the slide-in (every 50 ms while AnimateTileTimer runs).
    void AnimateTileTimerTimer();
    // Ends a running slide-in at once: the item snaps to its place and is saved.
    void FinishSlideIn();
    // The control being slid in, while the slide-in runs.
    desktop::components::TKelvoDeskImage* SlidingItem() const;

    QWidget* BenchMain() const { return Panel(); }
    QTimer* AnimateTileTimer = nullptr;
    QToolButton* MoreRightBench = nullptr;
    QToolButton* MoreBottomBench = nullptr;
    // The row of the bench item pressed last (-1 none).
    int SelectedBenchRow = -1;

    // Pressing a bench item: a second press on the same item within the
    // double-click window opens it (OpenDeskItem); a first press selects it
    // (a plain press starts a new selection, on the desktop too; Shift or
    // Ctrl adds it), a right press asks for the item popup, and a press with
    // the left button alone or with Ctrl may become a drag.
    void BenchFileMouseDown(desktop::components::TKelvoDeskImage* item, Qt::MouseButton button,
                            Qt::KeyboardModifiers shift, QPoint point);
    // The drag of a bench item: its drag object (source kind 2) with the
    // item's picture. (The end-drag dispatcher notes whether more items were
    // selected and stops the drag-in hint when the drag starts.)
    std::optional<TDrag> BenchFileStartDrag(desktop::components::TKelvoDeskImage* item, QPoint press);
    // The bench's items are drag sources and BenchMain and BenchTop take the
    // drags the bench takes (BenchMainDragOver) and their drops
    // (BenchMainDragDrop).
    void AcceptDrags(TDragService& drags);
    // Whether the bench takes a drag: a string grid (the web recorder's, a
    // tile grid), or a drag object of any item but a tile of type 23.
    bool BenchMainDragOver(const TDrag& drag) const;
    // A drop at a point of BenchMain: a recorded address goes on the bench
    // there as a web address without the slide-in; a tile of a tile grid
    // becomes a bench item centred there (DropTileOnBench); a drag object
    // waits a second (outside requests held, later drops after it) and is
    // then the end-drag dispatcher's, but for an NE of the search window,
    // which DropSearchNE puts on the bench.
    void BenchMainDragDrop(const TDrag& drag, QPoint at);
    // An NE dragged from the search window and dropped at a point of BenchMain.
    std::function<void(QPoint at)> DropSearchNE;

    // The rubber band (BoundingBox2), points in BenchMain's coordinates: a
    // press with the left button alone clears the selection and starts it,
    // a move spans it, a release selects every item lying strictly inside.
    void BenchMainMouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPoint at);
    void BenchMainMouseMove(QPoint at);
    void BenchMainMouseUp();
    QFrame* BoundingBox2 = nullptr;

    // "Clear the Bench": asks "Press Yes to clear all objects from the
    // Bench" and on Yes empties the bench (ClearBench).
    void CleartheBench1Click();

    // The rows whose items are selected (any style), in row order.
    std::vector<int> SelectedRows() const;
    // Shows the rows selected with style 1 (after their pictures were rebuilt).
    void SelectRows(const std::vector<int>& rows);

    // What the bench asks of the window: the desktop's selection cleared
    // (with line drawing off), line drawing off while the selection stays,
    // and the item popup for a row (its Tag 2).
    std::function<void()> ClearDesktopSelection;
    std::function<void()> LineDrawOff;
    std::function<void(int row, QPoint global)> ShowItemPopup;
    // What opening an NE item does: its tiles in the tile list window.
    std::function<void(int neId)> ShowNETiles;
    // The views a tile item opens in (none: a tile item opens nothing).
    TTileViewers* TileViews = nullptr;
    // The double-click window (200 ms).
    QTimer* TimerDblClick = nullptr;
    // Set while an item is being opened by a double click.
    bool OpeningByDoubleClick = false;
    QPoint DragImageHotSpot;

protected:
    void ControlCreated(desktop::components::TKelvoDeskImage* control) override;
    void ItemsWereReset() override;
    void ItemArrived(int row, TItemArrival arrival) override;
    void ItemWasRemoved(int row) override;
    bool FollowsBounds(const desktop::components::TKelvoDeskImage* control) const override;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Passes the mouse events of BenchMain and BenchTop to the rubber band.
    bool BandEvent(QWidget* on, QEvent* event);
    // Pressing a label selects its row (BenchLabelMouseDown).
    void WatchLabels();
    void MakeDragSource(desktop::components::TKelvoDeskImage* control);
    void DropTileOfGrid(const TDrag& drag, QPoint at);
    void DropDragObject(const TDrag& drag, QPoint at);
    void PlaceHints();
    void SnapAndSave();
    void SavePosition(desktop::components::TKelvoDeskImage* control);
    void MoveItem(desktop::components::TKelvoDeskImage* control, int x);

    QPointer<QWidget> benchTop_;
    TDragService* drags_ = nullptr;
    QPoint bandPress_;
    // A drop waits a second; drops that come meanwhile are served after it.
    bool dropping_ = false;
    std::vector<std::pair<TDrag, QPoint>> heldDrops_;
    QPointer<desktop::components::TKelvoDeskImage> sliding_;
};
