/*
 * Shows the items of the current desktop page as a desk-item view and adds the page's own
 * behaviour: mouse forwarding, dragging, moving, deleting, opening and the two scroll-hint
 * buttons. It filters the panel for resizes, which place the hints, and filters each caption label
 * for presses, which set SelectedDeskRow. Each control that the base view creates has its mouse
 * signals re-emitted along with the control. When a drag service is given, each control also
 * becomes a drag source, and a drop on the background moves the item through the store's
 * MoveDeskItem. Selection lives on the controls: only style 1 counts for moves, deletes and the
 * drag count.
 */
#include "desktop/ui/views/DeskPageView.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/viewers/TileViewers.h"
#include "platform/vcl/Numbers.h"

using desktop::components::TGraphicControl;
using desktop::components::TKelvoDeskImage;

TDeskPageView::TDeskPageView(TDesktop& desk, TDeskItemModel& page, QWidget* panelGrid, QWidget* background,
                             TDragService* drags, QObject* parent)
    : TDeskItemsView(desk, page, panelGrid, parent), desk_(desk), background_(background), drags_(drags)
{
    setObjectName("DeskPageView");
    // Its first tick closes the double-click window again.
    TimerDblClick = new QTimer(this);
    TimerDblClick->setObjectName("TimerDblClick");
    TimerDblClick->setInterval(200);
    // Single-shot, so each start opens one 200 ms window and a single timeout ends it.
    TimerDblClick->setSingleShot(true);
    // The page takes any drag object; what a drop means is decided where the drag began.
    if (drags_)
        drags_->AddTarget(background_, {[](const TDrag& drag, QPoint) { return drag.Object.has_value(); }, {}});
    if (panelGrid)
        panelGrid->installEventFilter(this);
    // Because this runs in this constructor, the virtual ControlCreated and LabelCreated calls
    // reach this class's overrides, with drags_ and background_ already set.
    DrawAll();
}

TDeskPageView::~TDeskPageView() = default;

bool TDeskPageView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel() && event->type() == QEvent::Resize) {
        PlaceHints();
        UpdateDesktopScrollHints();
    }
    // Pressing a caption only makes its item's row the selected row.
    if (event->type() == QEvent::MouseButtonPress && watched != Panel())
        if (const auto* label = qobject_cast<QLabel*>(watched); label && label->parent() == Panel()) {
            // The row is read from the label's "Tag" property; a label without that property gives
            // row 0.
            SelectedDeskRow = label->property("Tag").toInt();
            emit LabelPressed(SelectedDeskRow);
        }
    // The event is always passed on, so the label and the panel still handle the press or resize
    // themselves.
    return TDeskItemsView::eventFilter(watched, event);
}

void TDeskPageView::PlaceHints()
{
    QWidget* panel = Panel();
    if (!panel || !MoreRight || !MoreBottom)
        return;
    // Each hint sits 24 pixels in from its edge and is centred along it; on an 800x600 panel a
    // 20-pixel-high MoreRight goes to (776, 290).
    MoreRight->move(panel->width() - 24, platform::vcl::Round((panel->height() - MoreRight->height()) / 2.0));
    MoreBottom->move(platform::vcl::Round((panel->width() - MoreBottom->width()) / 2.0), panel->height() - 24);
    // Raised so that items drawn later do not cover the hints.
    MoreRight->raise();
    MoreBottom->raise();
}

void TDeskPageView::ControlCreated(TKelvoDeskImage* control)
{
    // The cursor follows the mouse over an item (its corner zones) with no button held.
    control->setMouseTracking(true);
    connect(control, &TGraphicControl::OnMouseDown, this,
            [this, control](TGraphicControl*, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
                emit ItemMouseDown(control, button, shift, QPoint(x, y));
            });
    connect(control, &TGraphicControl::OnMouseMove, this,
            [this, control](TGraphicControl*, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y) {
                emit ItemMouseMove(control, buttons, shift, QPoint(x, y));
                // The drag service sees every move, so an armed press turns into a drag once the
                // mouse has moved far enough.
                if (drags_)
                    drags_->MouseMove(control, buttons, QPoint(x, y));
            });
    connect(control, &TGraphicControl::OnMouseUp, this,
            [this, control](TGraphicControl*, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
                // Disarming comes before the signal, so a press that never moved cannot start a
                // drag after the button is released.
                if (drags_)
                    drags_->Disarm(control);
                emit ItemMouseUp(control, button, shift, QPoint(x, y));
            });
    if (!drags_)
        return;
    TDragService::TSource source;
    source.StartDrag = [this, control](QPoint press) -> std::optional<TDrag> {
        std::optional<TDrag> drag = ItemDrag(control, TDragSourceKind::DeskItem, press);
        if (drag)
            MultiItemDrag = SelectedRows().size() > 1;
        return drag;
    };
    source.EndDrag = [this](const TDrag& drag, QWidget* target, QPoint at) {
        // A drop on the page moves the item; other places are the drag dispatcher's.
        if (!drag.Object || !target || target != background_ || !Panel())
            return;
        // The drop point arrives in background coordinates and is mapped into the panel
        // coordinates that MoveDeskItem expects.
        MoveDeskItem(drag.Object->GridRow, background_->mapTo(Panel(), at));
    };
    drags_->AddSource(control, std::move(source));
}

void TDeskPageView::LabelCreated(QLabel* label)
{
    // This is how a caption press reaches eventFilter.
    label->installEventFilter(this);
}

void TDeskPageView::ArmDrag(TKelvoDeskImage* item, QPoint press)
{
    if (drags_)
        drags_->Arm(item, press);
}

void TDeskPageView::Select(TKelvoDeskImage* item, int style)
{
    item->SetSelected(true);
    item->SetSelectedStyle(style);
    item->update();
}

TKelvoDeskImage* TDeskPageView::ControlOf(int deskId) const
{
    // Desk id 0 matches no item.
    if (deskId == 0)
        return nullptr;
    // A linear search through the rows; the first row with the id wins.
    for (int row = 1; row <= Model().Count(); ++row)
        if (Model().Item(row).DeskId == deskId)
            return Control(row);
    return nullptr;
}

std::vector<int> TDeskPageView::SelectedRows() const
{
    std::vector<int> rows;
    for (int row = 1; row <= static_cast<int>(Controls().size()); ++row)
        if (const TKelvoDeskImage* control = Control(row); control && control->Selected() && control->SelectedStyle() == 1)
            rows.push_back(row);
    return rows;
}

void TDeskPageView::MoveDeskItem(int row, QPoint at)
{
    TDeskItemMove move;
    move.Row = row;
    move.Drop = at;
    move.HotSpot = DragImageHotSpot;
    move.SnapStep = desk_.SettingVars.SnapStep;
    move.Selected = SelectedRows();
    move.Lines = Lines;
    // The store moves the dragged row and the other selected rows by the same offset, takes their
    // lines along, and returns the rows it moved.
    const std::vector<int> moved = ::MoveDeskItem(desk_, Model(), move);
    for (int r : moved) {
        if (TKelvoDeskImage* control = Control(r)) {
            LayoutDeskItemCaption(control);
            // Moved items are marked style 1 again so that they stay the selection a following
            // move or delete acts on.
            Select(control, 1);
        }
    }
    UpdateDesktopScrollHints();
    emit SelectionChanged(static_cast<int>(SelectedRows().size()));
}

int TDeskPageView::DeleteSelectedItems()
{
    const std::vector<int> rows = SelectedRows();
    // Deleting from the last row down keeps the rows still to be deleted in place: with rows 2 and
    // 5 selected, row 5 goes first.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        DeleteDeskItem(desk_, Model(), *row, true, Lines);
    // The selection signal is only sent when something was deleted; the hints are updated in
    // either case.
    if (!rows.empty()) {
        CurrentDeskItem = nullptr;
        emit SelectionChanged(0);
    }
    UpdateDesktopScrollHints();
    return static_cast<int>(rows.size());
}

void TDeskPageView::OpenDeskItem(int row)
{
    // Nothing happens for an invalid row or when no tile viewers are set.
    if (Model().IsRow(row) && TileViews)
        TileViews->Show(::OpenDeskItem(desk_, TileViews->AppLink(), Model().Item(row), ShowNETiles));
}

void TDeskPageView::UpdateDesktopScrollHints()
{
    QWidget* panel = Panel();
    if (!panel || !MoreRight || !MoreBottom)
        return;
    bool right = false;
    bool below = false;
    for (const TDeskItem& item : Model().Items()) {
        // Only an item's top-left corner is tested, so an item that starts inside the page but
        // runs past its edge shows no hint; on an 800-wide panel an item at left 790 shows none.
        right = right || item.Bounds.left() > panel->width();
        below = below || item.Bounds.top() > panel->height();
    }
    MoreRight->setVisible(right);
    MoreBottom->setVisible(below);
}

void TDeskPageView::ItemsWereReset()
{
    // After a reset the remembered row and control no longer refer to current items.
    SelectedDeskRow = -1;
    CurrentDeskItem = nullptr;
    UpdateDesktopScrollHints();
}

// Any removal clears the remembered row, because the rows after the removed one change number.
void TDeskPageView::ItemWasRemoved(int) { SelectedDeskRow = -1; }
