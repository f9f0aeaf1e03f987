/*
 * Runs the bench: its items are desk images on BenchMain, with BenchTop above it. A press on an
 * item opens it when it is the second press on the same item within the 200 ms double-click timer;
 * otherwise it selects the item, shows its popup on a right press, or arms a drag. Once
 * AcceptDrags receives the drag service, existing controls become drag sources and both panels
 * drop targets, and controls created later register themselves. An item that arrives by slide-in
 * moves left on a 50 ms timer until near the left edge, then snaps to the first free 16-pixel
 * place and its left edge is stored.
 */
#include "desktop/ui/views/BenchView.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <string>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/components/StringGrid.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/store/Bench.h"
#include "desktop/store/BenchIntake.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskCopies.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/NERecords.h"
#include "desktop/store/Thumbnails.h"
#include "desktop/store/WebSessions.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/viewers/TileViewers.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Numbers.h"

using desktop::components::TKelvoDeskImage;
using platform::vcl::Round;

namespace {

// The slide-in's snap places: x = 0, 16, 32, ... for 100 places.
constexpr int kSnapPlaces = 100;
// Place i, counted from 1, lies at (i - 1) * 16, so place 3 is at x 32.
constexpr int kSnapStep = 16;

// The bench's rubber band: a clear rectangle with an aqua dotted edge that takes no mouse input.
QFrame* MakeBoundingBox2(QWidget* benchMain)
{
    auto* box = new QFrame(benchMain);
    box->setObjectName("BoundingBox2");
    // Keyed by object name, so the style reaches this frame only and not other frames under
    // BenchMain.
    box->setStyleSheet("QFrame#BoundingBox2 { border: 1px dotted #00ffff; background: transparent; }");
    // The band thus never takes the press or move that draws it.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->hide();
    return box;
}

QToolButton* HintButton(QWidget* parent, const char* name, const char* hint, desktop::pictures::ArrowDirection arrow)
{
    // Looked up across the whole window, so a second view over the same window reuses the button
    // instead of adding another with the same name.
    if (auto* existing = parent->window()->findChild<QToolButton*>(name))
        return existing;
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(desktop::pictures::ArrowButton(arrow));
    button->setAutoRaise(true);
    button->setFixedSize(20, 20);
    // Hidden until UpdateBenchScrollHints finds items beyond the edges.
    button->hide();
    return button;
}

}  // namespace

TBenchView::TBenchView(TDesktop& desk, TDeskItemModel& bench, QWidget* benchMain, QWidget* benchTop,
                       QObject* parent)
    : TDeskItemsView(desk, bench, benchMain, parent), benchTop_(benchTop)
{
    setObjectName("BenchView");
    // The bench's items follow their renamed tiles and NEs, on screen and
    // stored; a new "My Bench" takes the bench's tiles.
    DeskItemsFollowStore(desk, bench);
    connect(&desk.Events(), &TStoreEvents::MyBenchCreated, this,
            [&desk, &bench](int id) { MoveBenchTilesToMyBench(desk, bench, id); });
    AnimateTileTimer = new QTimer(this);
    AnimateTileTimer->setObjectName("AnimateTileTimer");
    AnimateTileTimer->setInterval(50);
    connect(AnimateTileTimer, &QTimer::timeout, this, &TBenchView::AnimateTileTimerTimer);
    // Its first tick closes the double-click window again.
    TimerDblClick = new QTimer(this);
    TimerDblClick->setObjectName("TimerDblClick");
    TimerDblClick->setInterval(200);
    TimerDblClick->setSingleShot(true);
    MoreRightBench = HintButton(benchMain, "MoreRightBench", "Resize to see hidden items right",
                                desktop::pictures::ArrowDirection::Right);
    MoreBottomBench = HintButton(benchMain, "MoreBottomBench", "Resize to see hidden items down",
                                 desktop::pictures::ArrowDirection::Down);
    // Resizes and band events of both panels go through eventFilter.
    benchMain->installEventFilter(this);
    if (benchTop)
        benchTop->installEventFilter(this);
    BoundingBox2 = MakeBoundingBox2(benchMain);
    PlaceHints();
    DrawAll();
    // Labels exist only once the items are drawn, so they are watched after DrawAll.
    WatchLabels();
}

TBenchView::~TBenchView() = default;

void TBenchView::BenchFileMouseDown(TKelvoDeskImage* item, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                    QPoint point)
{
    // The press point within the item, kept as the drag image's hot spot.
    DragImageHotSpot = point;
    SelectedBenchRow = item->Tag();
    // A second press on the same item while the 200 ms timer runs is a double click: it opens the
    // item and nothing else happens, no selection change, popup or drag.
    if (item == CurrentDeskItem && TimerDblClick->isActive()) {
        TimerDblClick->stop();
        OpeningByDoubleClick = true;
        if (Model().IsRow(SelectedBenchRow) && TileViews)
            TileViews->Show(OpenDeskItem(desk_, TileViews->AppLink(), Model().Item(SelectedBenchRow), ShowNETiles));
        OpeningByDoubleClick = false;
        return;
    }
    CurrentDeskItem = item;
    // Every press outside a double click restarts the double-click window.
    TimerDblClick->start();
    const bool leftAlone =
        button == Qt::LeftButton && !(shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    // Alt alone neither joins nor counts as a plain press.
    const bool joins = shift & (Qt::ShiftModifier | Qt::ControlModifier);
    // A plain left press starts a new selection (on the desktop too); with
    // Shift or Ctrl the item joins the selection and line drawing goes off.
    if (leftAlone || !item->Selected()) {
        if (joins) {
            if (LineDrawOff)
                LineDrawOff();
        } else {
            if (ClearDesktopSelection)
                ClearDesktopSelection();
            ClearSelection();
        }
    }
    item->SetSelected(true);
    item->SetSelectedStyle(1);
    CurrentDeskItem = item;
    item->update();
    // The item and its label are raised so they draw above neighbouring items.
    item->raise();
    if (QLabel* label = item->KelvoLabel())
        label->raise();
    // A right press shows the popup at the press point in global coordinates and arms no drag.
    if (button == Qt::RightButton) {
        if (ShowItemPopup)
            ShowItemPopup(item->Tag(), item->mapToGlobal(point));
        return;
    }
    // A plain left press or any press with Ctrl arms a drag; Shift alone selects without dragging.
    if (drags_ && (leftAlone || (shift & Qt::ControlModifier)))
        drags_->Arm(item, point);
}

std::optional<TDrag> TBenchView::BenchFileStartDrag(TKelvoDeskImage* item, QPoint press)
{
    // The bench-item kind lets the drop handling tell these drags from other sources.
    return ItemDrag(item, TDragSourceKind::BenchItem, press);
}

void TBenchView::MakeDragSource(TKelvoDeskImage* control)
{
    // Without a drag service nothing is registered; AcceptDrags registers the existing controls
    // later.
    if (!drags_)
        return;
    connect(control, &TKelvoDeskImage::OnMouseMove, this,
            [this, control](desktop::components::TGraphicControl*, Qt::MouseButtons buttons, Qt::KeyboardModifiers,
                            int x, int y) { drags_->MouseMove(control, buttons, QPoint(x, y)); });
    connect(control, &TKelvoDeskImage::OnMouseUp, this,
            [this, control](desktop::components::TGraphicControl*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
                // Releasing the button disarms, so a later move without a new press starts no
                // drag.
                drags_->Disarm(control);
            });
    // Where the drop lands is the end-drag dispatcher's: moves on the bench included.
    drags_->AddSource(control, {[this, control](QPoint press) { return BenchFileStartDrag(control, press); }, {}});
}

void TBenchView::AcceptDrags(TDragService& drags)
{
    drags_ = &drags;
    // Controls made before this call are registered here, later ones in ControlCreated.
    for (const auto& control : Controls())
        if (control)
            MakeDragSource(control);
    QWidget* benchMain = Panel();
    if (!benchMain)
        return;
    drags.AddTarget(benchMain, {[this](const TDrag& drag, QPoint) { return BenchMainDragOver(drag); },
                                [this](const TDrag& drag, QPoint at) { BenchMainDragDrop(drag, at); }});
    if (QWidget* top = benchTop_) {
        // BenchTop's points count in BenchMain's coordinates, where the items lie.
        drags.AddTarget(top, {[this](const TDrag& drag, QPoint) { return BenchMainDragOver(drag); },
                              [this, top, benchMain](const TDrag& drag, QPoint at) {
                                  // Mapped through global coordinates and clamped at y 0, e.g. a
                                  // drop at y 10 on a 30-high BenchTop directly above BenchMain
                                  // maps to y -20 and lands at 0.
                                  QPoint inMain = benchMain->mapFromGlobal(top->mapToGlobal(at));
                                  inMain.setY(std::max(0, inMain.y()));
                                  BenchMainDragDrop(drag, inMain);
                              }});
    }
}

// 0 without a panel, so the slide step falls to its one-pixel minimum.
int TBenchView::BenchWidth() const { return Panel() ? Panel()->width() : 0; }

void TBenchView::ControlCreated(TKelvoDeskImage* control)
{
    connect(control, &TKelvoDeskImage::OnMouseDown, this,
            [this, control](desktop::components::TGraphicControl*, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                            int x, int y) { BenchFileMouseDown(control, button, shift, QPoint(x, y)); });
    // Each new control gets its press handler and becomes a drag source.
    MakeDragSource(control);
}

void TBenchView::WatchLabels()
{
    for (const auto& control : Controls())
        if (control && control->KelvoLabel())
            control->KelvoLabel()->installEventFilter(this);
}

void TBenchView::ItemsWereReset()
{
    WatchLabels();
    // A reset drops the sliding control; the animation ends without a snap or save.
    sliding_ = nullptr;
    AnimateTileTimer->stop();
    SelectedBenchRow = -1;
    UpdateBenchScrollHints();
}

void TBenchView::ItemArrived(int row, TItemArrival arrival)
{
    // New labels are watched so that pressing one selects its row.
    if (TKelvoDeskImage* control = Control(row); control && control->KelvoLabel())
        control->KelvoLabel()->installEventFilter(this);
    if (arrival == TItemArrival::SlideIn)
        StartSlideIn(row);
}

// Any removal clears the selected row, whichever row went.
void TBenchView::ItemWasRemoved(int) { SelectedBenchRow = -1; }

// The sliding item's on-screen x is left to the animation instead of its stored bounds.
bool TBenchView::FollowsBounds(const TKelvoDeskImage* control) const { return control != sliding_; }

void TBenchView::UpdateBenchScrollHints()
{
    QWidget* benchMain = Panel();
    if (!benchMain)
        return;
    // An item counts as hidden when its left edge lies past BenchMain's width or its top below the
    // two panels' combined height.
    const int bottom = benchMain->height() + (benchTop_ ? benchTop_->height() : 0);
    bool right = false;
    bool below = false;
    for (const auto& control : Controls()) {
        if (control) {
            right = right || control->x() > benchMain->width();
            below = below || control->y() > bottom;
        }
    }
    MoreRightBench->setVisible(right);
    MoreBottomBench->setVisible(below);
}

void TBenchView::PlaceHints()
{
    if (!Panel())
        return;
    const int width = Panel()->width();
    const int height = Panel()->height();
    // The middle of the whole strip, BenchTop above BenchMain included.
    const int top = benchTop_ ? benchTop_->height() : 0;
    // e.g. a 300×200 panel under a 40-high BenchTop with 20-pixel buttons: x 276, y Round((200 +
    // 40 - 20) / 2) - 40 = 70.
    MoreRightBench->move(width - 24, Round((height + top - MoreRightBench->height()) / 2.0) - top);
    // With the same sizes the down button sits at (140, 176).
    MoreBottomBench->move(Round((width - MoreBottomBench->width()) / 2.0), height - 24);
}

bool TBenchView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel() && event->type() == QEvent::Resize) {
        PlaceHints();
        UpdateBenchScrollHints();
    }
    // Pressing a label selects its row (BenchLabelMouseDown).
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QLabel*>(watched)
        && watched->property("Tag").isValid() && watched->parent() == Panel())
        SelectedBenchRow = watched->property("Tag").toInt();
    // An event BandEvent handles ends here and goes no further.
    if ((watched == Panel() || (benchTop_ && watched == benchTop_)) && BandEvent(static_cast<QWidget*>(watched), event))
        return true;
    return QObject::eventFilter(watched, event);
}

// Null unless the animation timer is running.
TKelvoDeskImage* TBenchView::SlidingItem() const { return AnimateTileTimer->isActive() ? sliding_.data() : nullptr; }

void TBenchView::StartSlideIn(int row)
{
    TKelvoDeskImage* control = Control(row);
    if (!control)
        return;
    // A later intake takes the animation over: the earlier item stays where
    // its slide had got to, and that is where it is stored.
    if (sliding_ && sliding_ != control)
        SavePosition(sliding_);
    sliding_ = control;
    // One animation at a time: each tick moves whichever item sliding_ holds.
    AnimateTileTimer->start();
}

void TBenchView::AnimateTileTimerTimer()
{
    if (!sliding_) {
        AnimateTileTimer->stop();
        return;
    }
    // The item moves left while its x is 48 or more, e.g. on a 500-wide bench 25 pixels a tick, so
    // from x 300 it reaches 25 on the eleventh tick and snaps on the twelfth.
    if (sliding_->x() >= 48) {
        // A twentieth of the bench per tick (at least a pixel, so a narrow bench still ends).
        MoveItem(sliding_, sliding_->x() - std::max(1, platform::vcl::Trunc(BenchWidth() / 20.0)));
        sliding_->repaint();
        if (QLabel* label = sliding_->KelvoLabel())
            label->repaint();
        platform::vcl::ProcessMessages();
        return;
    }
    SnapAndSave();
}

void TBenchView::FinishSlideIn()
{
    // Ends a running slide at once with the same snap and save a finished slide gets.
    if (sliding_ && AnimateTileTimer->isActive())
        SnapAndSave();
}

void TBenchView::SnapAndSave()
{
    AnimateTileTimer->stop();
    TKelvoDeskImage* control = sliding_;
    // Cleared before snapping so FollowsBounds treats the item normally again.
    sliding_ = nullptr;
    if (!control)
        return;
    const int row = control->Tag();
    // The first of the snap places that no other item's stored left edge takes.
    for (int i = 1; i <= kSnapPlaces; ++i) {
        const int x = (i - 1) * kSnapStep;
        bool taken = false;
        for (int other = 1; other <= Model().Count() && !taken; ++other)
            taken = other != row && Model().Item(other).Bounds.left() == x;
        if (!taken) {
            MoveItem(control, x);
            break;
        }
    }
    SavePosition(control);
}

void TBenchView::SavePosition(TKelvoDeskImage* control)
{
    const int row = control->Tag();
    // Skips a control whose row is gone or now shown by another control.
    if (!Model().IsRow(row) || Control(row) != control)
        return;
    QRect bounds = Model().Item(row).Bounds;
    // Only the left edge changes; the stored top and size stay.
    bounds.moveLeft(control->x());
    Model().SetBounds(row, bounds);
    SaveBenchItem(desk_, Model(), row, false);
}

void TBenchView::MoveItem(TKelvoDeskImage* control, int x)
{
    // The label moves by the same distance, keeping its offset from the item.
    const int dx = x - control->x();
    control->move(x, control->y());
    if (QLabel* label = control->KelvoLabel())
        label->move(label->x() + dx, label->y());
}
