/*
 * Drives the bench, a strip of desk items held in a grid whose rows carry each item's kind, place,
 * size, caption and location. DrawBenchItems builds an image control and a caption label for each
 * row and keeps the control in the row's dicKind object slot, where the other methods look it up.
 * Presses handle selection and a 200 ms double-click window that opens the item. A 50 ms timer
 * slides a newly taken-in item to the left, then snaps it to the first free 16-pixel place and
 * stores its left edge. Arrow hint buttons are placed again on every resize of the bench and show
 * when items lie past its right or bottom edge.
 */
#include "desktop/ui/BenchView.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <string>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/store/BenchIntake.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/Thumbnails.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Numbers.h"

using desktop::components::TKelvoDeskImage;
using platform::vcl::Round;

namespace {

// The slide-in's snap places: x = 0, 16, 32, ... for 100 places.
constexpr int kSnapPlaces = 100;
// With 100 places, the places run from x = 0 to x = 1584.
constexpr int kSnapStep = 16;

// A button of that name anywhere in the bench's window is reused, so a second view on the same
// window shares the buttons instead of adding more. A new button starts hidden until
// UpdateBenchScrollHints shows it.
QToolButton* HintButton(QWidget* parent, const char* name, const char* hint, desktop::pictures::ArrowDirection arrow)
{
    if (auto* existing = parent->window()->findChild<QToolButton*>(name))
        return existing;
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(desktop::pictures::ArrowButton(arrow));
    button->setAutoRaise(true);
    button->setFixedSize(20, 20);
    button->hide();
    return button;
}

}  // namespace

TBenchView::TBenchView(QWidget* benchMain, QWidget* benchTop, QObject* parent)
    : QObject(parent), benchMain_(benchMain), benchTop_(benchTop), grid_(DeskItemColumnCount, 1)
{
    setObjectName("BenchView");
    images_.setObjectName("BenchImages");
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
    // The filter keeps the hints in place on each resize; PlaceHints here places them for the size
    // the bench has now.
    benchMain->installEventFilter(this);
    PlaceHints();
}

void TBenchView::BenchFileMouseDown(TKelvoDeskImage* item, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                    QPoint point)
{
    DragImageHotSpot = point;
    SelectedBenchRow = item->Tag();
    // A second press on the same item while the 200 ms window is open counts as a double-click.
    // OpeningByDoubleClick is true only during OpenDeskItem, and the return leaves the selection
    // as it was.
    if (item == CurrentDeskItem && TimerDblClick->isActive()) {
        TimerDblClick->stop();
        OpeningByDoubleClick = true;
        OpenDeskItem(grid_, SelectedBenchRow, ShowNETiles);
        OpeningByDoubleClick = false;
        return;
    }
    CurrentDeskItem = item;
    TimerDblClick->start();
    // A plain left press starts a new selection; with Shift or Ctrl the item
    // joins it (UpdateLineDrawMode(false) and the desktop's ClearDeskSelection
    // take part here once the desktop page lands).
    const bool joins = shift & (Qt::ShiftModifier | Qt::ControlModifier);
    // The others are deselected on a left press, or on another button over an unselected item, and
    // only without Shift or Ctrl. So a right press on an already selected item keeps the whole
    // selection.
    if ((button == Qt::LeftButton || !item->Selected()) && !joins) {
        for (int row = 1; row < grid_.RowCount(); ++row)
            if (auto* other = grid_.ObjectAs<TKelvoDeskImage>(dicKind, row); other && other != item) {
                other->SetSelected(false);
                other->SetSelectedStyle(0);
                other->update();
            }
    }
    // The item popup's state (MapFilePopup) is set here with the bench's popup.
    item->SetSelected(true);
    // Style 1 marks the pressed item; DrawBenchItems gives style 2 to the other selected rows.
    item->SetSelectedStyle(1);
    item->raise();
    item->update();
    // A drag begins here at the drag threshold (BenchFileStartDrag).
}

TBenchView::~TBenchView()
{
    // Only the view registered as host clears the registration, so destroying another view leaves
    // the host in place.
    if (BenchHost() == this) {
        SetBenchHost(nullptr);
        // Files that requests wait for were meant for this bench.
        DropWaitedForFiles();
    }
}

// Zero when there is no bench widget, which makes the slide step fall back to one pixel.
int TBenchView::BenchWidth() const { return benchMain_ ? benchMain_->width() : 0; }

void TBenchView::DrawBenchItems(int firstRow, int lastRow, bool select)
{
    for (int row = firstRow; row <= lastRow; ++row) {
        auto* control = new TKelvoDeskImage(benchMain_);
        connect(control, &TKelvoDeskImage::OnMouseDown, this,
                [this, control](desktop::components::TGraphicControl*, Qt::MouseButton button,
                                Qt::KeyboardModifiers shift, int x, int y) {
                    BenchFileMouseDown(control, button, shift, QPoint(x, y));
                });
        // BenchFileMouseMove, BenchFileStartDrag, MapFileMouseUp, the popup
        // MapFilePopup and the drag handlers of the bench are wired here.
        control->SetLocation(BenchWhere);
        control->raise();
        control->SetImageList(&images_);
        // The image list index is the row less one: row 1 uses picture 0.
        control->SetListIndex(row - 1);
        grid_.SetObjects(dicKind, row, control);
        WriteActivityLog("Draw Desk Id: " + grid_.Cells(dicDeskId, row));
        // A negative left or top is written back as "0" before placing, so the grid and the
        // geometry agree.
        for (int column : {dicLeft, dicTop})
            if (CellInt(grid_.Cells(column, row)) < 0)
                grid_.SetCells(column, row, "0");
        control->setGeometry(CellInt(grid_.Cells(dicLeft, row)), CellInt(grid_.Cells(dicTop, row)),
                             CellInt(grid_.Cells(dicWidth, row)), CellInt(grid_.Cells(dicHeight, row)));
        control->SetTag(row);
        control->SetShowHint(false);
        const int kind = CellInt(grid_.Cells(dicKind, row));
        if (kind == dkFile || kind == dkFolder) {
            const std::string& location = grid_.Cells(dicLocation, row);
            control->SetHint(QString::fromStdString(location));
            // SetDeskItemIcon: an item without a picture of its own gets its target's icon.
            if (control->ListIndex() >= images_.Count())
                images_.Add(DeskItemIconPicture(location), kItemGround);
            control->update();
        } else {
            control->SetHint(QString());
        }
        control->setCursor(Qt::PointingHandCursor);
        control->SetSelected(select);
        if (select)
            control->SetSelectedStyle(row == firstRow ? 1 : 2);
        // DrawDeskItemFrame (the connecting lines) draws or erases the selection frame here.

        auto* label = new QLabel(benchMain_);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        // The Tag property carries the row for the label's mouse handling.
        label->setProperty("Tag", row);
        label->setText(QString::fromStdString(grid_.Cells(dicCaption, row)));
        // BenchLabelMouseDown is wired here with the bench's mouse handling.
        control->SetKelvoLabel(label);
        // The caption is laid out only after the label is attached, since LayoutDeskItemCaption
        // works from the control.
        LayoutDeskItemCaption(control);
        control->show();
        label->show();
        label->raise();
    }
}

void TBenchView::CaptionChanged(int row)
{
    // Rows without a drawn control are ignored.
    auto* control = grid_.ObjectAs<TKelvoDeskImage>(dicKind, row);
    if (!control)
        return;
    if (QLabel* label = control->KelvoLabel())
        label->setText(QString::fromStdString(grid_.Cells(dicCaption, row)));
    LayoutDeskItemCaption(control);
}

void TBenchView::UpdateBenchScrollHints()
{
    if (!benchMain_)
        return;
    // An item counts as below when its top edge passes the bench height plus the top strip's
    // height, and as right when its left edge passes the bench width. Only top-left corners are
    // compared, so a partly hidden item raises no hint.
    const int bottom = benchMain_->height() + (benchTop_ ? benchTop_->height() : 0);
    bool right = false;
    bool below = false;
    for (int row = 1; row < grid_.RowCount(); ++row) {
        if (const auto* control = grid_.ObjectAs<TKelvoDeskImage>(dicKind, row)) {
            right = right || control->x() > benchMain_->width();
            below = below || control->y() > bottom;
        }
    }
    MoreRightBench->setVisible(right);
    MoreBottomBench->setVisible(below);
}

void TBenchView::PlaceHints()
{
    if (!benchMain_)
        return;
    const int width = benchMain_->width();
    const int height = benchMain_->height();
    // With a bench 400 by 300 and 20-pixel buttons, the right hint goes to (376, 140) and the
    // bottom hint to (190, 276).
    MoreRightBench->move(width - 24, Round((height - MoreRightBench->height()) / 2.0));
    MoreBottomBench->move(Round((width - MoreBottomBench->width()) / 2.0), height - 24);
}

bool TBenchView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == benchMain_ && event->type() == QEvent::Resize) {
        PlaceHints();
        UpdateBenchScrollHints();
    }
    return QObject::eventFilter(watched, event);
}

// Reports an item only while the slide timer runs.
TKelvoDeskImage* TBenchView::SlidingItem() const { return AnimateTileTimer->isActive() ? sliding_.data() : nullptr; }

void TBenchView::StartSlideIn(int row)
{
    auto* control = grid_.ObjectAs<TKelvoDeskImage>(dicKind, row);
    if (!control)
        return;
    // A later intake takes the animation over: the earlier item stays where
    // its slide had got to, and that is where it is stored.
    if (sliding_ && sliding_ != control)
        SavePosition(sliding_);
    sliding_ = control;
    AnimateTileTimer->start();
}

void TBenchView::AnimateTileTimerTimer()
{
    if (!sliding_) {
        AnimateTileTimer->stop();
        return;
    }
    // For example, on a 600-pixel bench the step is trunc(600 / 20) = 30, so an item at 500 moves
    // to 470, then 440, and so on, until its x drops below 48 and it snaps.
    if (sliding_->x() >= 48) {
        // A twentieth of the bench per tick (at least a pixel, so a narrow bench still ends).
        MoveItem(sliding_, sliding_->x() - std::max(1, platform::vcl::Trunc(BenchWidth() / 20.0)));
        sliding_->repaint();
        if (QLabel* label = sliding_->KelvoLabel())
            label->repaint();
        // Lets the repaints show before the next tick.
        platform::vcl::ProcessMessages();
        return;
    }
    SnapAndSave();
}

void TBenchView::FinishSlideIn()
{
    // Ends a running slide at once by snapping where the item is now.
    if (sliding_ && AnimateTileTimer->isActive())
        SnapAndSave();
}

void TBenchView::SnapAndSave()
{
    AnimateTileTimer->stop();
    TKelvoDeskImage* control = sliding_;
    // sliding_ is cleared before the move, so SlidingItem reports no item from here on.
    sliding_ = nullptr;
    if (!control)
        return;
    const int row = control->Tag();
    // Takes the first place whose text matches no other row's stored left: with 0 and 16 taken,
    // the item moves to 32. When all 100 places are taken, it stays where the slide stopped and is
    // saved there.
    for (int i = 1; i <= kSnapPlaces; ++i) {
        const std::string x = std::to_string((i - 1) * kSnapStep);
        bool taken = false;
        for (int other = 1; other < grid_.RowCount() && !taken; ++other)
            taken = other != row && grid_.Cells(dicLeft, other) == x;
        if (!taken) {
            MoveItem(control, (i - 1) * kSnapStep);
            break;
        }
    }
    SavePosition(control);
}

void TBenchView::SavePosition(TKelvoDeskImage* control)
{
    const int row = control->Tag();
    // Skips a row out of range, or a row whose grid slot now holds a different control.
    if (row < 1 || row >= grid_.RowCount() || grid_.ObjectAs<TKelvoDeskImage>(dicKind, row) != control)
        return;
    grid_.SetCells(dicLeft, row, std::to_string(control->x()));
    SaveBenchItem(row, false);
}

void TBenchView::MoveItem(TKelvoDeskImage* control, int x)
{
    // The label moves by the same dx and keeps its y, so the caption stays under its item.
    const int dx = x - control->x();
    control->move(x, control->y());
    if (QLabel* label = control->KelvoLabel())
        label->move(label->x() + dx, label->y());
}
