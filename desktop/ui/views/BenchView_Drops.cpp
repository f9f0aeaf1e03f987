// TBenchView: what is dropped on the bench, its rubber band, and clearing it.
#include <QEvent>
#include <QFrame>
#include <QMouseEvent>

#include <algorithm>
#include <optional>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/components/StringGrid.h"
#include "desktop/store/Bench.h"
#include "desktop/store/BenchIntake.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/ItemPictures.h"
#include "desktop/store/TilePauses.h"
#include "desktop/store/WebSessions.h"
#include "desktop/ui/views/BenchView.h"
#include "platform/vcl/Dialogs.h"

using desktop::components::TKelvoDeskImage;
using desktop::components::TStringGrid;

namespace {

// How long a drop of a drag object waits before the end-drag dispatcher acts on it.
constexpr int kDropPauseMs = 1000;

// A string grid that is the source of a drag without a drag object: the web
// recorder's grid or a tile grid dragged as a grid.
const TStringGrid* GridOf(const TDrag& drag)
{
    const auto* grid = qobject_cast<const TStringGrid*>(drag.Source.data());
    return grid && !drag.Object ? grid : nullptr;
}

bool IsRecordGrid(const TStringGrid& grid) { return grid.objectName() == "RecordGrid"; }

}  // namespace

bool TBenchView::BenchMainDragOver(const TDrag& drag) const
{
    if (GridOf(drag))
        return true;
    return drag.Object && drag.Object->ItemKind != kDragItemKindType23Tile;
}

void TBenchView::BenchMainDragDrop(const TDrag& drag, QPoint at)
{
    // A drop while another waits its second is served after it.
    if (dropping_) {
        heldDrops_.emplace_back(drag, at);
        return;
    }
    if (const TStringGrid* grid = GridOf(drag)) {
        if (!IsRecordGrid(*grid)) {
            DropTileOfGrid(drag, at);
            return;
        }
        const int row = grid->Tag();
        if (row < 1 || row >= grid->RowCount())
            return;
        const std::string address = grid->Cells(rcAddress, row).trimmed().toStdString();
        if (!address.empty())
            PutOnBench(desk_, Model(), {.Name = address, .What = TBenchPut::TWhat::WebAddress, .At = at, .SlideIn = false});
        return;
    }
    if (drag.Object)
        DropDragObject(drag, at);
}

void TBenchView::DropTileOfGrid(const TDrag& drag, QPoint at)
{
    const TStringGrid* grid = GridOf(drag);
    const int row = grid->Row();
    if (row < 1 || row >= grid->RowCount())
        return;
    int tileId = 0;
    try {
        tileId = CellInt(grid->Cells(0, row).trimmed().toStdString());
    } catch (const std::invalid_argument&) {
        return;  // a row without a tile
    }
    const int picture = grid->Cells(3, row).toInt();
    const std::string name = grid->Cells(4, row).toStdString();
    const int added = DropTileOnBench(desk_, Model(), tileId, name, picture, at);
    if (added) {
        SelectedBenchRow = added;
        UpdateBenchScrollHints();
    }
}

void TBenchView::DropDragObject(const TDrag& drag, QPoint at)
{
    {
        // Outside requests wait while the drop lets events run, and so do later drops.
        TTileRequestHold hold(desk_.Pauses);
        dropping_ = true;
        if (desk_.Pauses.wait)
            desk_.Pauses.wait(kDropPauseMs);
        dropping_ = false;
    }
    if (drag.Object->SourceKind == TDragSourceKind::SearchNE && DropSearchNE)
        DropSearchNE(at);
    // Every other drag object is the end-drag dispatcher's.
    std::vector<std::pair<TDrag, QPoint>> held;
    held.swap(heldDrops_);
    for (const auto& [later, point] : held)
        BenchMainDragDrop(later, point);
}

// --- The rubber band -----------------------------------------------------

bool TBenchView::BandEvent(QWidget* on, QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    QWidget* benchMain = Panel();
    if (!benchMain)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = on == benchMain ? mouse->position().toPoint()
                                      : benchMain->mapFromGlobal(on->mapToGlobal(mouse->position().toPoint()));
    if (type == QEvent::MouseButtonPress)
        BenchMainMouseDown(mouse->button(), mouse->buttons(), mouse->modifiers(), at);
    else if (type == QEvent::MouseMove)
        BenchMainMouseMove(at);
    else
        BenchMainMouseUp();
    // The panel's own handling (its popup) goes on.
    return false;
}

void TBenchView::BenchMainMouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift,
                                    QPoint at)
{
    if (button != Qt::LeftButton || buttons != Qt::LeftButton
        || (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return;
    if (ClearDesktopSelection)
        ClearDesktopSelection();
    ClearSelection();
    bandPress_ = at;
    BoundingBox2->setGeometry(QRect(at, QSize(0, 0)));
    BoundingBox2->show();
    BoundingBox2->raise();
}

void TBenchView::BenchMainMouseMove(QPoint at)
{
    if (!BoundingBox2->isVisible())
        return;
    // The band keeps the press point as one corner, whichever way it is spanned.
    BoundingBox2->setGeometry(std::min(bandPress_.x(), at.x()), std::min(bandPress_.y(), at.y()),
                              std::abs(at.x() - bandPress_.x()), std::abs(at.y() - bandPress_.y()));
}

void TBenchView::BenchMainMouseUp()
{
    if (ClearDesktopSelection)
        ClearDesktopSelection();
    ClearSelection();
    if (!BoundingBox2->isVisible())
        return;
    BoundingBox2->hide();
    const QRect band = BoundingBox2->geometry();
    const int x0 = band.x();
    const int y0 = band.y();
    for (int row = 1; row <= Model().Count(); ++row) {
        TKelvoDeskImage* control = Control(row);
        const QRect item = Model().Item(row).Bounds;
        // Strictly inside: an item touching the band's edge is left out.
        if (control && x0 < item.left() && y0 < item.top() && item.left() + item.width() < x0 + band.width()
            && item.top() + item.height() < y0 + band.height()) {
            control->SetSelected(true);
            control->SetSelectedStyle(1);
            control->update();
        }
    }
}

// --- Selection and clearing ---------------------------------------------

std::vector<int> TBenchView::SelectedRows() const
{
    std::vector<int> rows;
    for (int row = 1; row <= static_cast<int>(Controls().size()); ++row)
        if (const TKelvoDeskImage* control = Control(row); control && control->Selected())
            rows.push_back(row);
    return rows;
}

void TBenchView::SelectRows(const std::vector<int>& rows)
{
    for (int row : rows)
        if (TKelvoDeskImage* control = Control(row)) {
            control->SetSelected(true);
            control->SetSelectedStyle(1);
            control->update();
        }
}

void TBenchView::CleartheBench1Click()
{
    if (platform::vcl::MessageDlg("Press Yes to clear all objects from the Bench", platform::vcl::Icon::Question,
                                  platform::vcl::Buttons::YesCancel)
        != platform::vcl::Answer::Yes)
        return;
    ClearBench(desk_, Model());
    SelectedBenchRow = -1;
    CurrentDeskItem = nullptr;
    UpdateBenchScrollHints();
}
