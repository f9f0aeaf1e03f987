#pragma once
// TBenchView: the bench strip of the main window. It draws the bench's desk
// items (a TDeskItemModel of the page -1) on BenchMain as every desk-item
// view does, shows the "more items" hints, handles the presses on its items,
// and runs the slide-in (AnimateTileTimer) that moves a new item from where
// it was put to the first free place at the bench's left.

#include <QPoint>
#include <QPointer>

#include <functional>

#include "desktop/components/BitmapList.h"
#include "desktop/ui/DeskItemsView.h"

class TDesktop;

class QTimer;
class TDragService;
class TOpenTilesHost;
struct TDrag;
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
    // double-click window opens it (OpenDeskItem); a first press selects it.
    void BenchFileMouseDown(desktop::components::TKelvoDeskImage* item, Qt::MouseButton button,
                            Qt::KeyboardModifiers shift, QPoint point);
    // BenchMain and BenchTop take the drags of the service that the bench
    // takes (BenchMainDragOver) and handle their drops (BenchMainDragDrop).
    void AcceptDrags(TDragService& drags);
    // Whether the bench takes a drag: an address dragged from the web
    // recorder's grid. (Drag objects and tile grids join once their drops
    // onto the bench are handled here and by the end-drag dispatcher.)
    bool BenchMainDragOver(const TDrag& drag) const;
    // A drop at a point of BenchMain: a recorded address goes on the bench
    // there as a web address, without the slide-in.
    void BenchMainDragDrop(const TDrag& drag, QPoint at);
    // What opening an NE item does: its tiles in the tile list window.
    std::function<void(int neId)> ShowNETiles;
    // The views a tile item opens in (none: a tile item opens nothing).
    TOpenTilesHost* TileViews = nullptr;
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
    void PlaceHints();
    void SnapAndSave();
    void SavePosition(desktop::components::TKelvoDeskImage* control);
    void MoveItem(desktop::components::TKelvoDeskImage* control, int x);

    QPointer<QWidget> benchTop_;
    QPointer<desktop::components::TKelvoDeskImage> sliding_;
};
