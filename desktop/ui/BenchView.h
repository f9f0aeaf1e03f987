#pragma once
// TBenchView: the bench strip of the main window as the intake and the store
// see it: the hidden grid GridBench and the picture list BenchImages, the
// item controls and caption labels on BenchMain, the "more items" hints, and
// the slide-in (AnimateTileTimer) that moves a new item from the bench's right
// edge to the first free place at its left. It is the store's TBenchHost.

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

#include "desktop/components/BitmapList.h"
#include "desktop/store/Bench.h"
#include "platform/vcl/RowGrid.h"

class QTimer;
class QToolButton;
class QWidget;

namespace desktop::components {
class TKelvoDeskImage;
}

class TBenchView : public QObject, public TBenchHost {
    Q_OBJECT
public:
    // `benchMain`: the panel the items lie on; `benchTop`: the strip above
    // it, when there is one (its height counts for the hint below the items).
    TBenchView(QWidget* benchMain, QWidget* benchTop, QObject* parent = nullptr);
    ~TBenchView() override;

    // --- TBenchHost ---
    platform::vcl::RowGrid& GridBench() override { return grid_; }
    desktop::components::TBitmapList& BenchImages() override { return images_; }
    int BenchWidth() const override;
    void DrawBenchItems(int firstRow, int lastRow, bool select) override;
    void SetSelectedBenchRow(int row) override { SelectedBenchRow = row; }
    void UpdateBenchScrollHints() override;
    void StartSlideIn(int row) override;

    // The caption of a row (column 6) changed: its label shows it, laid out again.
    void CaptionChanged(int row);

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
    // The GridBench row of the bench item pressed last (-1 none).
    int SelectedBenchRow = -1;

    // Pressing a bench item: a second press on the same item within the
    // double-click window opens it (OpenDeskItem); a first press selects it.
    void BenchFileMouseDown(desktop::components::TKelvoDeskImage* item, Qt::MouseButton button,
                            Qt::KeyboardModifiers shift, QPoint point);
    // Every bench item deselected; no item is current.
    void ClearSelection();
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
    void PlaceHints();
    void SnapAndSave();
    void SavePosition(desktop::components::TKelvoDeskImage* control);
    void MoveItem(desktop::components::TKelvoDeskImage* control, int x);

    QPointer<QWidget> benchMain_;
    QPointer<QWidget> benchTop_;
    platform::vcl::RowGrid grid_;
    desktop::components::TBitmapList images_;
    QPointer<desktop::components::TKelvoDeskImage> sliding_;
};
