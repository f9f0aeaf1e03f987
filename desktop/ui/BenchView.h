#pragma once
// TBenchView: the bench strip of the main window. It draws the bench's desk
// items (a TDeskItemModel of the page -1) as item controls with their caption
// labels on BenchMain, follows the model's changes, shows the "more items"
// hints, handles the presses on its items, and runs the slide-in
// (AnimateTileTimer) that moves a new item from where it was put to the first
// free place at the bench's left.

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <vector>

#include "desktop/components/BitmapList.h"
#include "desktop/store/DeskItemModel.h"

class QLabel;
class QTimer;
class QToolButton;
class QWidget;

namespace desktop::components {
class TKelvoDeskImage;
}

// Places an item control's caption label: the caption is wrapped at the
// control's width less 2; the label gets the control's width, 16 pixels per
// line, and sits right below the control, one pixel to its right.
void LayoutDeskItemCaption(desktop::components::TKelvoDeskImage* control);

class TBenchView : public QObject {
    Q_OBJECT
public:
    // `bench`: the items drawn; `benchMain`: the panel they lie on;
    // `benchTop`: the strip above it, when there is one (its height counts for
    // the hint below the items).
    TBenchView(TDeskItemModel& bench, QWidget* benchMain, QWidget* benchTop, QObject* parent = nullptr);
    ~TBenchView() override;

    TDeskItemModel& Model() const { return bench_; }
    // The bench's pictures (the original's BenchImages).
    desktop::components::TBitmapList& BenchImages() const { return bench_.Pictures(); }
    // The control of an item row; none for a row that is not drawn.
    desktop::components::TKelvoDeskImage* Control(int row) const;
    // The width of BenchMain, the panel the items lie on.
    int BenchWidth() const;

    // Creates the controls of rows firstRow..lastRow (the original's
    // DrawDeskItems on the bench); with select the first is selected and the
    // others shown as connected.
    void DrawBenchItems(int firstRow, int lastRow, bool select);
    void UpdateBenchScrollHints();

    // Starts sliding the item of a row in to the bench's left.
    void StartSlideIn(int row);
    // One step of the slide-in (every 50 ms while AnimateTileTimer runs).
    void AnimateTileTimerTimer();
    // Ends a running slide-in at once: the item snaps to its place and is saved.
    void FinishSlideIn();
    // The control being slid in, while the slide-in runs.
    desktop::components::TKelvoDeskImage* SlidingItem() const;

    QWidget* BenchMain() const { return benchMain_; }
    QTimer* AnimateTileTimer = nullptr;
    QToolButton* MoreRightBench = nullptr;
    QToolButton* MoreBottomBench = nullptr;
    // The row of the bench item pressed last (-1 none).
    int SelectedBenchRow = -1;

    // Pressing a bench item: a second press on the same item within the
    // double-click window opens it (OpenDeskItem); a first press selects it.
    void BenchFileMouseDown(desktop::components::TKelvoDeskImage* item, Qt::MouseButton button,
                            Qt::KeyboardModifiers shift, QPoint point);
    // What opening an NE item does: its tiles in the tile list window.
    std::function<void(int neId)> ShowNETiles;
    // The double-click window (200 ms) and the item pressed last.
    QTimer* TimerDblClick = nullptr;
    QPointer<desktop::components::TKelvoDeskImage> CurrentDeskItem;
    // Set while an item is being opened by a double click.
    bool OpeningByDoubleClick = false;
    QPoint DragImageHotSpot;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The model's signals.
    void ItemsReset();
    void ItemInserted(int row, TItemArrival arrival);
    void ItemRemoved(int row);
    void ItemChanged(int row);

    void RemoveControls();
    void Renumber(int fromRow);
    void PlaceHints();
    void SnapAndSave();
    void SavePosition(desktop::components::TKelvoDeskImage* control);
    void MoveItem(desktop::components::TKelvoDeskImage* control, int x);

    TDeskItemModel& bench_;
    QPointer<QWidget> benchMain_;
    QPointer<QWidget> benchTop_;
    // The item controls by row - 1.
    std::vector<QPointer<desktop::components::TKelvoDeskImage>> controls_;
    QPointer<desktop::components::TKelvoDeskImage> sliding_;
};
