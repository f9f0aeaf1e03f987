/*
 * Keeps one transparent child widget per connecting line of the shown desktop page, indexed by
 * line row, and keeps that list in step with the line model through its reset, append and remove
 * signals. The constructor draws every row at once. Each picture is placed at its shape's
 * rectangle and paints the segment and any arrow heads. A row whose shape cannot be made keeps a
 * null slot, so slot index row - 1 still matches the model after skipped lines. Replaced or
 * removed pictures are hidden and deleted later, not at once.
 */
#include "desktop/ui/views/DeskLinesView.h"

#include <QPainter>

#include <string>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/Desktop.h"

namespace {

// Lines and heads are drawn in blue.
const QColor kLineColour(0, 0, 255);

}  // namespace

TDeskLinePicture::TDeskLinePicture(const TDeskLineShape& shape, int lineId, QWidget* parent)
    : QWidget(parent), shape_(shape), lineId_(lineId)
{
    setObjectName("DeskLine");
    // Mouse events pass through to the items and the page beneath, and a disabled widget takes no
    // input or focus.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setEnabled(false);
    setGeometry(shape_.Picture);
}

void TDeskLinePicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Shape points are in panel coordinates; shifting by the picture's top-left maps them into
    // this widget, e.g. a start of (108,50) in a picture at (100,42) is drawn at (8,8).
    painter.translate(-shape_.Picture.topLeft());
    painter.setPen(QPen(kLineColour, 1));
    painter.drawLine(shape_.Start, shape_.End);
    painter.setBrush(kLineColour);
    // An empty polygon means that end has no head, so only the ends that have one are filled.
    for (const QPolygon& head : {shape_.BeginHead, shape_.EndHead})
        if (!head.isEmpty())
            painter.drawPolygon(head);
}

TDeskLinesView::TDeskLinesView(TDesktop& desk, const TDeskItemModel& page, TDeskLineModel& lines, QWidget* panel,
                               QWidget* background, QObject* parent)
    : QObject(parent), desk_(desk), page_(page), lines_(lines), panel_(panel), background_(background)
{
    setObjectName("DeskLinesView");
    connect(&lines_, &TDeskLineModel::LinesReset, this, &TDeskLinesView::LinesReset);
    connect(&lines_, &TDeskLineModel::LineAppended, this, &TDeskLinesView::LineAppended);
    connect(&lines_, &TDeskLineModel::LineRemoved, this, &TDeskLinesView::LineRemoved);
    // Rows count from 1, so 1..Count covers every line; with no lines lastRow is 0 and the loop
    // does nothing.
    DrawDeskLines(1, lines_.Count());
}

TDeskLinesView::~TDeskLinesView() = default;

TDeskLinePicture* TDeskLinesView::Picture(int row) const
{
    // Row 0, negative rows and rows past the list yield null; a slot whose picture is already gone
    // also reads null through the QPointer.
    if (row < 1 || row > static_cast<int>(pictures_.size()))
        return nullptr;
    return pictures_[static_cast<size_t>(row - 1)];
}

void TDeskLinesView::DrawDeskLines(int firstRow, int lastRow)
{
    // The list only grows here, so that row - 1 can be used as an index below.
    if (static_cast<int>(pictures_.size()) < lines_.Count())
        pictures_.resize(static_cast<size_t>(lines_.Count()));
    for (int row = firstRow; row <= lastRow; ++row) {
        // A row the model does not know, or a missing panel, leaves its slot as it was.
        if (!lines_.IsRow(row) || !panel_)
            continue;
        const TDeskLine& line = lines_.Line(row);
        // The shape is empty when the line's item is not on the page or its anchor is out of
        // range; the row stays undrawn and the loop goes on.
        const std::optional<TDeskLineShape> shape = DeskLineShape(line, page_);
        if (!shape)
            continue;
        auto* picture = new TDeskLinePicture(*shape, line.Id, panel_);
        // Above the background, below every item and label.
        picture->lower();
        // Lowering the picture puts it under every other child; lowering the background afterwards
        // puts the background under it, giving background, line, then items.
        if (background_)
            background_->lower();
        picture->show();
        // Redrawing a row that already has a picture replaces it; the old one is deleted when
        // control returns to the event loop.
        if (QPointer<TDeskLinePicture>& slot = pictures_[static_cast<size_t>(row - 1)])
            slot->deleteLater();
        pictures_[static_cast<size_t>(row - 1)] = picture;
        WriteActivityLog(desk_, "Draw Line Id: " + std::to_string(line.Id));
    }
}

void TDeskLinesView::FreePictures()
{
    // Each picture goes whatever happens to the others: no line stays on screen without its row.
    for (const auto& picture : pictures_)
        if (picture) {
            picture->hide();
            picture->deleteLater();
        }
    // The list starts empty again, so the redraw in LinesReset fills slots from row 1.
    pictures_.clear();
}

void TDeskLinesView::LinesReset()
{
    FreePictures();
    DrawDeskLines(1, lines_.Count());
}

void TDeskLinesView::LineAppended(int row)
{
    // The model's count already includes the appended row, so its slot exists before it is drawn.
    pictures_.resize(static_cast<size_t>(lines_.Count()));
    DrawDeskLines(row, row);
}

void TDeskLinesView::LineRemoved(int row)
{
    if (row < 1 || row > static_cast<int>(pictures_.size()))
        return;
    if (const QPointer<TDeskLinePicture>& picture = pictures_[static_cast<size_t>(row - 1)]) {
        picture->hide();
        picture->deleteLater();
    }
    // Erasing the slot moves every later picture down one place, keeping slot row - 1 in line with
    // the rows that follow.
    pictures_.erase(pictures_.begin() + (row - 1));
}
