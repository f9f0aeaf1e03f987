#include "desktop/ui/BenchView.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <string>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/store/Bench.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/Thumbnails.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Numbers.h"

using desktop::components::TKelvoDeskImage;
using platform::vcl::Round;

namespace {

// The slide-in's snap places: x = 0, 16, 32, ... for 100 places.
constexpr int kSnapPlaces = 100;
constexpr int kSnapStep = 16;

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

void LayoutDeskItemCaption(TKelvoDeskImage* control)
{
    if (!control || !control->KelvoLabel())
        return;
    QLabel* label = control->KelvoLabel();
    // The original measured the caption in a hidden word-wrapping memo of the control's width less 2.
    const int memoWidth = control->width() - 2;
    const QFontMetrics metrics(label->font());
    int lines = 1;
    if (memoWidth > 0 && !label->text().isEmpty()) {
        const QRect bounds =
            metrics.boundingRect(QRect(0, 0, memoWidth, 1 << 20), Qt::TextWordWrap | Qt::AlignHCenter, label->text());
        lines = std::max(1, bounds.height() / std::max(1, metrics.lineSpacing()));
    }
    const int left = control->x() - Round((memoWidth - control->width()) / 2.0);
    label->setGeometry(left, control->y() + control->height(), control->width(), 16 * lines);
}

TBenchView::TBenchView(TDeskItemModel& bench, QWidget* benchMain, QWidget* benchTop, QObject* parent)
    : QObject(parent), bench_(bench), benchMain_(benchMain), benchTop_(benchTop)
{
    setObjectName("BenchView");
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
    benchMain->installEventFilter(this);
    connect(&bench_, &TDeskItemModel::ItemsReset, this, &TBenchView::ItemsReset);
    connect(&bench_, &TDeskItemModel::ItemInserted, this, &TBenchView::ItemInserted);
    connect(&bench_, &TDeskItemModel::ItemRemoved, this, &TBenchView::ItemRemoved);
    connect(&bench_, &TDeskItemModel::ItemChanged, this, &TBenchView::ItemChanged);
    PlaceHints();
    if (bench_.Count() > 0)
        DrawBenchItems(1, bench_.Count(), false);
}

TBenchView::~TBenchView() = default;

TKelvoDeskImage* TBenchView::Control(int row) const
{
    if (row < 1 || row > static_cast<int>(controls_.size()))
        return nullptr;
    return controls_[static_cast<size_t>(row - 1)];
}

void TBenchView::BenchFileMouseDown(TKelvoDeskImage* item, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                    QPoint point)
{
    DragImageHotSpot = point;
    SelectedBenchRow = item->Tag();
    if (item == CurrentDeskItem && TimerDblClick->isActive()) {
        TimerDblClick->stop();
        OpeningByDoubleClick = true;
        if (bench_.IsRow(SelectedBenchRow))
            OpenDeskItem(bench_.Item(SelectedBenchRow), ShowNETiles);
        OpeningByDoubleClick = false;
        return;
    }
    CurrentDeskItem = item;
    TimerDblClick->start();
    // A plain left press starts a new selection; with Shift or Ctrl the item
    // joins it (the desktop's line-draw mode and its selection join in once
    // the desktop page has items).
    const bool joins = shift & (Qt::ShiftModifier | Qt::ControlModifier);
    if ((button == Qt::LeftButton || !item->Selected()) && !joins) {
        for (const auto& other : controls_)
            if (other && other != item) {
                other->SetSelected(false);
                other->SetSelectedStyle(0);
                other->update();
            }
    }
    item->SetSelected(true);
    item->SetSelectedStyle(1);
    item->raise();
    item->update();
}

int TBenchView::BenchWidth() const { return benchMain_ ? benchMain_->width() : 0; }

void TBenchView::ItemsReset()
{
    RemoveControls();
    if (bench_.Count() > 0)
        DrawBenchItems(1, bench_.Count(), false);
    SelectedBenchRow = -1;
    UpdateBenchScrollHints();
}

void TBenchView::ItemInserted(int row, TItemArrival arrival)
{
    DrawBenchItems(row, row, arrival == TItemArrival::Selected);
    if (arrival == TItemArrival::SlideIn)
        StartSlideIn(row);
}

void TBenchView::ItemRemoved(int row)
{
    if (row < 1 || row > static_cast<int>(controls_.size()))
        return;
    if (TKelvoDeskImage* control = controls_[static_cast<size_t>(row - 1)]) {
        // Freed once the event that led here is done: it may be the control's own.
        if (QLabel* label = control->KelvoLabel()) {
            label->hide();
            label->deleteLater();
        }
        control->hide();
        control->deleteLater();
    }
    controls_.erase(controls_.begin() + (row - 1));
    Renumber(row);
    SelectedBenchRow = -1;
}

void TBenchView::ItemChanged(int row)
{
    TKelvoDeskImage* control = Control(row);
    if (!control || !bench_.IsRow(row))
        return;
    const TDeskItem& item = bench_.Item(row);
    if (control != sliding_ && control->geometry() != item.Bounds) {
        const QPoint step = item.Bounds.topLeft() - control->pos();
        control->setGeometry(item.Bounds);
        if (QLabel* label = control->KelvoLabel())
            label->move(label->pos() + step);
    }
    if (QLabel* label = control->KelvoLabel(); label && label->text().toStdString() != item.Caption) {
        label->setText(QString::fromStdString(item.Caption));
        LayoutDeskItemCaption(control);
    }
}

void TBenchView::RemoveControls()
{
    for (const auto& control : controls_) {
        if (!control)
            continue;
        if (QLabel* label = control->KelvoLabel()) {
            label->hide();
            label->deleteLater();
        }
        control->hide();
        control->deleteLater();
    }
    controls_.clear();
    sliding_ = nullptr;
    AnimateTileTimer->stop();
}

void TBenchView::Renumber(int fromRow)
{
    for (int row = fromRow; row <= static_cast<int>(controls_.size()); ++row) {
        if (TKelvoDeskImage* control = Control(row)) {
            control->SetListIndex(row - 1);
            control->SetTag(row);
            if (QLabel* label = control->KelvoLabel())
                label->setProperty("Tag", row);
        }
    }
}

void TBenchView::DrawBenchItems(int firstRow, int lastRow, bool select)
{
    desktop::components::TBitmapList& images = bench_.Pictures();
    for (int row = firstRow; row <= lastRow; ++row) {
        if (!bench_.IsRow(row))
            continue;
        // An item is never drawn left of or above the bench.
        if (const QRect bounds = bench_.Item(row).Bounds; bounds.left() < 0 || bounds.top() < 0)
            bench_.SetBounds(row, QRect(std::max(0, bounds.left()), std::max(0, bounds.top()), bounds.width(),
                                        bounds.height()));
        const TDeskItem& item = bench_.Item(row);
        auto* control = new TKelvoDeskImage(benchMain_);
        connect(control, &TKelvoDeskImage::OnMouseDown, this,
                [this, control](desktop::components::TGraphicControl*, Qt::MouseButton button,
                                Qt::KeyboardModifiers shift, int x, int y) {
                    BenchFileMouseDown(control, button, shift, QPoint(x, y));
                });
        control->SetLocation(BenchWhere);
        control->raise();
        control->SetImageList(&images);
        control->SetListIndex(row - 1);
        if (static_cast<int>(controls_.size()) < row)
            controls_.resize(static_cast<size_t>(row));
        controls_[static_cast<size_t>(row - 1)] = control;
        WriteActivityLog("Draw Desk Id: " + (item.DeskId ? std::to_string(item.DeskId) : std::string()));
        control->setGeometry(item.Bounds);
        control->SetTag(row);
        control->SetShowHint(false);
        if (item.Kind == dkFile || item.Kind == dkFolder) {
            control->SetHint(QString::fromStdString(item.Location));
            // An item without a picture of its own gets its target's icon.
            if (control->ListIndex() >= images.Count())
                images.Add(DeskItemIconPicture(item.Location), kItemGround);
            control->update();
        } else {
            control->SetHint(QString());
        }
        control->setCursor(Qt::PointingHandCursor);
        control->SetSelected(select);
        if (select)
            control->SetSelectedStyle(row == firstRow ? 1 : 2);

        auto* label = new QLabel(benchMain_);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        label->setProperty("Tag", row);
        label->setText(QString::fromStdString(item.Caption));
        control->SetKelvoLabel(label);
        LayoutDeskItemCaption(control);
        control->show();
        label->show();
        label->raise();
    }
}

void TBenchView::UpdateBenchScrollHints()
{
    if (!benchMain_)
        return;
    const int bottom = benchMain_->height() + (benchTop_ ? benchTop_->height() : 0);
    bool right = false;
    bool below = false;
    for (const auto& control : controls_) {
        if (control) {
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
    AnimateTileTimer->start();
}

void TBenchView::AnimateTileTimerTimer()
{
    if (!sliding_) {
        AnimateTileTimer->stop();
        return;
    }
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
    if (sliding_ && AnimateTileTimer->isActive())
        SnapAndSave();
}

void TBenchView::SnapAndSave()
{
    AnimateTileTimer->stop();
    TKelvoDeskImage* control = sliding_;
    sliding_ = nullptr;
    if (!control)
        return;
    const int row = control->Tag();
    // The first of the snap places that no other item's stored left edge takes.
    for (int i = 1; i <= kSnapPlaces; ++i) {
        const int x = (i - 1) * kSnapStep;
        bool taken = false;
        for (int other = 1; other <= bench_.Count() && !taken; ++other)
            taken = other != row && bench_.Item(other).Bounds.left() == x;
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
    if (!bench_.IsRow(row) || Control(row) != control)
        return;
    QRect bounds = bench_.Item(row).Bounds;
    bounds.moveLeft(control->x());
    bench_.SetBounds(row, bounds);
    SaveBenchItem(bench_, row, false);
}

void TBenchView::MoveItem(TKelvoDeskImage* control, int x)
{
    const int dx = x - control->x();
    control->move(x, control->y());
    if (QLabel* label = control->KelvoLabel())
        label->move(label->x() + dx, label->y());
}
