// TDesktopPage: the mouse on the page's items and on its background: corner
// resizing, double clicks, line drawing, selection with the connected items,
// the rubber band and the outline of a shape being drawn.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/store/DeskArrange.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItemMoves.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskLines.h"
#include "desktop/ui/views/DeskItemsView.h"
#include "desktop/ui/views/DeskPageView.h"
#include "desktop/ui/views/DesktopPage.h"

namespace views {

using desktop::components::TKelvoDeskImage;

namespace {

// Handles the mouse on desk items and on the grid background. A press on an item either starts a
// corner resize, completes a double click, joins two items by a line, or selects the item with
// every item its lines reach and may arm a drag. Moves set the corner cursor or grow the resize
// outline, and release applies the resize to the selected rows. On the background, a plain left
// press starts a rubber band, or a shape outline when a shape tool is checked; eventFilter maps
// these events into PanelGrid coordinates. corner_, cornerPress_, backgroundPress_ and band_ carry
// state from press to release, and Shift or Control adds to a selection.
constexpr Qt::KeyboardModifiers kJoinKeys = Qt::ShiftModifier | Qt::ControlModifier;

void RaiseWithLabel(TKelvoDeskImage* item)
{
    // The label is raised after the item so it stays above it.
    item->raise();
    if (QLabel* label = item->KelvoLabel())
        label->raise();
}

}  // namespace

// The outline is an overlay: mouse events pass through it to the grid, and it stays hidden until a
// drag shows it.
TPageOutline::TPageOutline(const char* name, int penWidth, QWidget* parent) : QWidget(parent), penWidth_(penWidth)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setEnabled(false);
    hide();
}

void TPageOutline::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, penWidth_));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the pen so the stroke stays inside the widget. A pen of 3 on a 100-wide
    // outline draws from x 1 to 97.
    const int inset = penWidth_ / 2;
    const QRect r = rect().adjusted(inset, inset, -inset - 1, -inset - 1);
    if (Ellipse)
        painter.drawEllipse(r);
    else
        painter.drawRect(r);
}

int TDesktopPage::SelectedCount() const { return static_cast<int>(ItemsView->SelectedRows().size()); }

void TDesktopPage::MapFileMouseDown(TKelvoDeskImage* item, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                    QPoint point)
{
    test->setFocus();
    ItemsView->DragImageHotSpot = point;
    // A press on a corner (left button) starts resizing and does nothing else.
    corner_ = button == Qt::LeftButton ? CornerAt(item->size(), point) : TItemCorner::None;
    if (corner_ != TItemCorner::None) {
        cornerPress_ = item->mapToGlobal(point);
        BoundingBoxResize->setGeometry(item->geometry());
        BoundingBoxResize->show();
        BoundingBoxResize->raise();
        return;
    }
    // A second left press on the current item while TimerDblClick runs opens it as a double click.
    // Any other press restarts the timer, so the timer's interval is the double-click window.
    QTimer* timer = ItemsView->TimerDblClick;
    if (button == Qt::LeftButton && item == ItemsView->CurrentDeskItem && timer->isActive()) {
        timer->stop();
        ItemsView->OpeningByDoubleClick = true;
        ItemsView->OpenDeskItem(item->Tag());
        ItemsView->OpeningByDoubleClick = false;
        return;
    }
    timer->start();
    TKelvoDeskImage* current = ItemsView->CurrentDeskItem;
    // In line-draw mode, pressing an item other than the current one draws the line and stops
    // there.
    if (LineDrawMode != 0 && current && current != item) {
        timer->stop();
        ConnectByLine(current, item);
        return;
    }

    PreparePopup(item);
    // Pressing another item without Shift or Control drops the old selection.
    if (current && current != item) {
        if (!(shift & kJoinKeys))
            ClearDeskSelection(true);
        const int n = SelectedCount();
        EnableArrangeButtons(n > 0, n > 1);
    }
    if (button == Qt::LeftButton && !item->Selected()) {
        if (shift & kJoinKeys) {
            UpdateLineDrawMode(false);
            EnableSizeButtons(true);
        } else {
            ClearDeskSelection(true);
        }
    }
    ItemsView->SelectedDeskRow = item->Tag();
    ItemsView->CurrentDeskItem = item;
    MapFilePopup->setProperty("Tag", 1);
    // An item not selected, or selected with a style other than 1, is selected with its connected
    // items, then made primary (1).
    if (!item->Selected() || item->SelectedStyle() != 1) {
        SelectConnectedItems(item, false);
        ItemsView->Select(item, 1);
    }
    RaiseWithLabel(item);
    const int n = SelectedCount();
    EnableArrangeButtons(n >= 1, n >= 2);
    if (n >= 1)
        EnableSizeButtons(true);
    // A drag is armed by a plain left press or by any press with Control held.
    if ((button == Qt::LeftButton && !(shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        || (shift & Qt::ControlModifier))
        ItemsView->ArmDrag(item, point);
    if (button == Qt::RightButton)
        MapFilePopup->popup(item->mapToGlobal(point));
}

void TDesktopPage::ConnectByLine(TKelvoDeskImage* from, TKelvoDeskImage* to)
{
    // Both items must still have rows. The line is stored with LineDrawMode as its kind, and undo
    // is enabled for it.
    if (!GridData->IsRow(from->Tag()) || !GridData->IsRow(to->Tag()))
        return;
    const int fromId = GridData->Item(from->Tag()).DeskId;
    const int toId = GridData->Item(to->Tag()).DeskId;
    // The undo row keeps the items' desk ids: an item deleted later is skipped by the undo.
    AddConnectStep(GridUndo, {toId, to->pos(), fromId, from->pos()});
    ConnectDeskItems(desk_, *GridData, *GridConnLines, fromId, toId, LineDrawMode);
    UndoDesktop->setEnabled(true);
    UndoDesktop->setToolTip("Undo this line");
    ClearDeskSelection(false);
    RaiseWithLabel(from);
    RaiseWithLabel(to);
}

void TDesktopPage::PreparePopup(TKelvoDeskImage* item)
{
    const int row = item->Tag();
    // An invalid row gives kind 0 and desk id 0.
    const int kind = GridData->IsRow(row) ? GridData->Item(row).Kind : 0;
    const int deskId = GridData->IsRow(row) ? GridData->Item(row).DeskId : 0;
    const bool fileOrFolder = kind == dkFile || kind == dkFolder;
    FindTarget1->setVisible(fileOrFolder);
    Properties1->setVisible(fileOrFolder);
    Copy1->setVisible(true);
    // The entries of the item's lines: the last line's comes first.
    DisconnectFrom1->clear();
    // Rebuilt on each press, so entries of an earlier item do not remain. One line shows
    // Disconnect, more than one the submenu, and any line Select all Connected Shapes.
    const std::vector<TDisconnectEntry> entries = DisconnectEntries(*GridData, *GridConnLines, deskId);
    for (const TDisconnectEntry& entry : entries) {
        QAction* action = DisconnectFrom1->addAction(QString::fromStdString(entry.Caption));
        action->setData(entry.OtherId);
        action->setCheckable(false);
        const int other = entry.OtherId;
        connect(action, &QAction::triggered, this, [this, other] { DisconnectOptionsClick(other); });
    }
    const int lines = static_cast<int>(entries.size());
    Disconnect1->setVisible(lines == 1);
    DisconnectFrom1->menuAction()->setVisible(lines > 1);
    SelectallConnectedShapes1->setVisible(lines > 0);
    SelectallConnectedShapes1->setEnabled(lines > 0);
}

void TDesktopPage::SelectConnectedItems(TKelvoDeskImage* item, bool primary)
{
    if (!item || !GridData->IsRow(item->Tag()))
        return;
    // The item is marked selected before its lines are followed, so a cycle of lines ends. Style 1
    // goes to a primary or current item, 2 to others. With A–B and B–C lines, starting from A
    // selects A, B, then C, and C's line back to B is skipped.
    item->SetSelected(true);
    const TKelvoDeskImage* current = ItemsView->CurrentDeskItem;
    ItemsView->Select(item, primary || item == current ? 1 : 2);
    const int deskId = GridData->Item(item->Tag()).DeskId;
    // Every line in row order; an item already selected is not visited again.
    for (int row = 1; row <= GridConnLines->Count(); ++row) {
        const TDeskLine& line = GridConnLines->Line(row);
        int other = 0;
        if (line.FromId == deskId)
            other = line.ToId;
        else if (line.ToId == deskId)
            other = line.FromId;
        if (other == 0)
            continue;
        // Lines to items left out at load reach no control.
        if (TKelvoDeskImage* next = ItemsView->ControlOf(other); next && !next->Selected())
            SelectConnectedItems(next, primary);
    }
}

void TDesktopPage::MapFileMouseMove(TKelvoDeskImage* item, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift,
                                    QPoint point)
{
    // With no button or key held, only the cursor changes to show the corner under the mouse.
    if (buttons == Qt::NoButton && shift == Qt::NoModifier) {
        switch (CornerAt(item->size(), point)) {
        case TItemCorner::TopLeft:
        case TItemCorner::BottomRight: item->setCursor(Qt::SizeFDiagCursor); break;
        case TItemCorner::TopRight:
        case TItemCorner::BottomLeft: item->setCursor(Qt::SizeBDiagCursor); break;
        case TItemCorner::None: item->setCursor(Qt::PointingHandCursor); break;
        }
        return;
    }
    if (buttons == Qt::LeftButton && corner_ != TItemCorner::None && BoundingBoxResize->isVisible())
        BoundingBoxResize->setGeometry(CornerOutline(item->geometry(), corner_, cornerPress_, item->mapToGlobal(point)));
}

void TDesktopPage::MapFileMouseUp(TKelvoDeskImage* item, Qt::MouseButton)
{
    // After a corner drag, every selected row is resized from the pressed item's old geometry to
    // the outline's, and captions are laid out again. The outline and corner_ are reset in every
    // case.
    if (BoundingBoxResize->isVisible() && GridData->IsRow(item->Tag())) {
        const std::vector<int> rows = ItemsView->SelectedRows();
        ResizeDeskItems(desk_, *GridData, GridConnLines, rows, item->geometry(), BoundingBoxResize->geometry());
        for (int row : rows)
            if (TKelvoDeskImage* control = ItemsView->Control(row)) {
                LayoutDeskItemCaption(control);
                ItemsView->Select(control, 1);
            }
        ItemsView->UpdateDesktopScrollHints();
    }
    BoundingBoxResize->hide();
    corner_ = TItemCorner::None;
    item->update();
}

void TDesktopPage::TimerDblClickTimer() { ItemsView->TimerDblClick->stop(); }

void TDesktopPage::PanelGridMouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift,
                                      QPoint at)
{
    // Only a plain left press, with no other button or key, starts a band or shape. A true from
    // HideShapeProperties consumes the press.
    if (button != Qt::LeftButton || buttons != Qt::LeftButton || shift != Qt::NoModifier)
        return;
    if (HideShapeProperties && HideShapeProperties())
        return;
    ClearDeskSelection(false);
    backgroundPress_ = at;
    band_ = QRect(at, QSize(0, 0));
    TPageOutline* outline = BoundingBox;
    if (DrawaCircle->isChecked() || DrawaSquare->isChecked()) {
        outline = BoundingBoxShape;
        BoundingBoxShape->Ellipse = DrawaCircle->isChecked();
    }
    outline->setGeometry(QRect(at, QSize(0, 0)));
    outline->show();
    outline->raise();
}

void TDesktopPage::PanelGridMouseMove(QPoint at)
{
    // A background move resets the popup to a page item's.
    MapFilePopup->setProperty("Tag", 1);
    if (!BoundingBox->isVisible() && !BoundingBoxShape->isVisible())
        return;
    // Width and height are negative while the mouse is left of or above the press point.
    band_ = QRect(backgroundPress_, QSize(at.x() - backgroundPress_.x(), at.y() - backgroundPress_.y()));
    // Shown from its smaller corner on, over the size drawn.
    const QRect shown(backgroundPress_.x() + std::min(0, band_.width()), backgroundPress_.y() + std::min(0, band_.height()),
                      std::abs(band_.width()), std::abs(band_.height()));
    (BoundingBox->isVisible() ? BoundingBox : BoundingBoxShape)->setGeometry(shown);
}

void TDesktopPage::PanelGridMouseUp()
{
    if (BoundingBoxShape->isVisible()) {
        BoundingBoxShape->hide();
        const QRect outline = BoundingBoxShape->geometry();
        const int kind = DrawaSquare->isChecked() ? 0 : 4;
        // The shape is made only if a shape tool is still checked. Both tools then uncheck, so the
        // next press draws a band.
        if (CreateShapeItem && (DrawaSquare->isChecked() || DrawaCircle->isChecked()))
            CreateShapeItem(kind, outline);
        DrawaSquare->setChecked(false);
        DrawaCircle->setChecked(false);
        return;
    }
    ClearDeskSelection(false);
    if (!BoundingBox->isVisible())
        return;
    BoundingBox->hide();
    // The items inside the band become primary. Arrange buttons here need more than one and more
    // than two items.
    const std::vector<int> rows = RowsInsideBand(*GridData, band_);
    for (int row : rows)
        if (TKelvoDeskImage* control = ItemsView->Control(row))
            ItemsView->Select(control, 1);
    const int n = static_cast<int>(rows.size());
    EnableArrangeButtons(n > 1, n > 2);
    EnableSizeButtons(n > 0);
}

bool TDesktopPage::eventFilter(QObject* watched, QEvent* event)
{
    // Refits the drop mode label when the menu's parent resizes or lays out again. Returning false
    // lets the event go on.
    if (MenuDesktop && watched == MenuDesktop->parentWidget()) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
            FitDropModeLabel();
        return false;
    }
    if (watched == PanelGridBackground) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            PanelGridMouseDown(mouse->button(), mouse->buttons(), mouse->modifiers(),
                               PanelGridBackground->mapTo(PanelGrid, mouse->position().toPoint()));
            break;
        }
        case QEvent::MouseMove:
            PanelGridMouseMove(
                PanelGridBackground->mapTo(PanelGrid, static_cast<QMouseEvent*>(event)->position().toPoint()));
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                PanelGridMouseUp();
            break;
        default:
            break;
        }
    }
    // Background events are still passed on after they are handled here.
    return QWidget::eventFilter(watched, event);
}

}  // namespace views
