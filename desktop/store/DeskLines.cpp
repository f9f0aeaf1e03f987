/*
 * Keeps the lines of the page shown in a TDeskLineModel, whose 1-based rows mirror that page's
 * DeskLines rows, and turns item bounds into anchors, angles and arrowhead polygons for drawing.
 * Commands change the store first and the model after: ConnectDeskItems removes any line between
 * the pair, writes a new row through SaveDeskLine and only then appends it to the model, while
 * RemoveDeskLine deletes the row and then the model row. Every store command clears the table's
 * filter and range before it locates or appends, because the table cursor is shared with the other
 * commands.
 */
#include "desktop/store/DeskLines.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/Desktop.h"
#include "platform/vcl/Numbers.h"

using platform::vcl::Round;

const TDeskLine& TDeskLineModel::Line(int row) const
{
    if (!IsRow(row))
        throw std::out_of_range("no line row " + std::to_string(row));
    // Rows are 1-based, so row 1 is lines_[0].
    return lines_[static_cast<size_t>(row - 1)];
}

int TDeskLineModel::Append(const TDeskLine& line)
{
    lines_.push_back(line);
    // The new row number equals Count() after the push, so the signal and the return value agree.
    emit LineAppended(Count());
    return Count();
}

void TDeskLineModel::Remove(int row)
{
    if (!IsRow(row))
        return;
    lines_.erase(lines_.begin() + (row - 1));
    emit LineRemoved(row);
}

void TDeskLineModel::Reset(std::vector<TDeskLine> lines)
{
    lines_ = std::move(lines);
    emit LinesReset();
}

int TDeskLineModel::FindJoining(int a, int b) const
{
    // Rows are scanned in order, so the lowest matching row wins; 0 is safe as "none" because row
    // 0 is never used.
    for (int r = 1; r <= Count(); ++r)
        if (Line(r).Joins(a, b))
            return r;
    return 0;
}

namespace {

// The bounds of the item with that desk id on the page; none when it is not there.
std::optional<QRect> ItemBounds(const TDeskItemModel& page, int deskId)
{
    // Desk id 0 stands for no item, so a line whose ids were never set finds no bounds.
    if (deskId == 0)
        return std::nullopt;
    for (const TDeskItem& item : page.Items())
        if (item.DeskId == deskId)
            return item.Bounds;
    return std::nullopt;
}

bool OnPage(const TDeskItemModel& page, int deskId) { return ItemBounds(page, deskId).has_value(); }

// The point a fraction `part / whole` of the way from `from` to `to`, each
// coordinate rounded.
QPoint Along(QPoint from, QPoint to, double part, double whole)
{
    // The callers pass a whole of at least 10, so there is no division by zero. Example: from
    // (0,0) to (20,0) with part 12 and whole 20 gives f 0.6 and the point (12,0).
    const double f = part / whole;
    return {Round(from.x() + (to.x() - from.x()) * f), Round(from.y() + (to.y() - from.y()) * f)};
}

// An arrowhead with its tip at `tip` and its base centred on `base`: as wide
// as it is long.
QPolygon Head(QPoint tip, QPoint base)
{
    // The tip-to-base vector is swapped into a perpendicular offset of half its length on each
    // side. Example: tip (10,0) and base (2,0) give dx 0 and dy 4, so the corners are (2,-4) and
    // (2,4), a base 8 wide on a head 8 long.
    const int dx = Round((tip.y() - base.y()) / 2.0);
    const int dy = Round((tip.x() - base.x()) / 2.0);
    return QPolygon({tip, QPoint(base.x() + dx, base.y() - dy), QPoint(base.x() - dx, base.y() + dy)});
}

}  // namespace

int DeskLineAngle(QPoint from, QPoint to)
{
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    // A vertical direction is handled here to avoid dividing by zero; equal points (dx 0, dy 0)
    // give 270.
    if (dx == 0)
        return dy > 0 ? 90 : 270;
    // atan only covers -90 to 90. Leftward directions add 180, and rightward-upward ones add 360
    // to bring them into 0 to 359. Example: from (0,0) to (-10,-10), atan gives 45, plus 180 is
    // 225.
    double angle = std::atan(static_cast<double>(dy) / dx) * 180.0 / std::numbers::pi;
    if (dx < 0)
        angle += 180;
    else if (dy < 0)
        angle += 360;
    return Round(angle);
}

int StartAnchorFor(QPoint from, QPoint to)
{
    const int angle = DeskLineAngle(from, to);
    // Each 60- or 30-degree sector picks the side or corner facing the other item, and 9 minus it
    // is the opposite anchor (1 and 8, 2 and 7, 3 and 6, 4 and 5). Example: 225 falls in the range
    // up to 240, giving anchor 1 (top-left), so the end anchor is 8 (bottom-right).
    if (angle <= 30 || angle >= 331)
        return 5;
    if (angle <= 60)
        return 8;
    if (angle <= 120)
        return 7;
    if (angle <= 150)
        return 6;
    if (angle <= 210)
        return 4;
    if (angle <= 240)
        return 1;
    if (angle <= 300)
        return 2;
    return 3;
}

std::optional<QPoint> AnchorPoint(const QRect& bounds, int anchor)
{
    const int l = bounds.left(), t = bounds.top(), w = bounds.width(), h = bounds.height();
    // Example: a width of 31 gives hw = 16, the midpoint counted from the left edge.
    const int hw = Round((w + 1) / 2.0);
    const int hh = Round((h + 1) / 2.0);
    switch (anchor) {
    // Anchors 1 to 3 run along the top edge from left to right, 4 and 5 are the middles of the
    // left and right edges, and 6 to 8 run along the bottom edge.
    case 1: return QPoint(l, t);
    case 2: return QPoint(l + hw, t);
    case 3: return QPoint(l + w, t);
    case 4: return QPoint(l, t + hh);
    case 5: return QPoint(l + w, t + hh);
    case 6: return QPoint(l, t + h);
    case 7: return QPoint(l + hw, t + h);
    case 8: return QPoint(l + w, t + h);
    default: return std::nullopt;
    }
}

TDeskLineShape DeskLineShapeOf(QPoint start, QPoint end, int style)
{
    TDeskLineShape shape;
    shape.Start = start;
    shape.End = end;
    const int dx = end.x() - start.x();
    const int dy = end.y() - start.y();
    // The picture is padded by 8 pixels on every side so that the arrowheads at either end fit
    // inside it.
    shape.Picture = QRect(std::min(start.x(), end.x()) - 8, std::min(start.y(), end.y()) - 8, std::abs(dx) + 16,
                          std::abs(dy) + 16);
    const double length = std::hypot(dx, dy);
    // Heads are 8 pixels long; a line shorter than 10 pixels (or of none)
    // gets them scaled as if it were 10 pixels long.
    const double d = std::max(length, 10.0);
    // The end head's base lies 8 pixels back from the end along the line. Example: for a length of
    // 30, the base is 22/30 of the way from start.
    if (style == dlEndHead || style == dlDoubleHead)
        shape.EndHead = Head(end, Along(start, end, d - 8, d));
    if (style == dlBeginHead || style == dlDoubleHead)
        shape.BeginHead = Head(start, Along(start, end, 8, d));
    return shape;
}

std::optional<TDeskLineShape> DeskLineShape(const TDeskLine& line, const TDeskItemModel& page)
{
    const std::optional<QRect> from = ItemBounds(page, line.FromId);
    const std::optional<QRect> to = ItemBounds(page, line.ToId);
    if (!from || !to)
        return std::nullopt;
    const std::optional<QPoint> start = AnchorPoint(*from, line.FromAnchor);
    const std::optional<QPoint> end = AnchorPoint(*to, line.ToAnchor);
    if (!start || !end)
        return std::nullopt;
    return DeskLineShapeOf(*start, *end, line.Style);
}

int SaveDeskLine(TDesktop& desk, const TDeskItemModel& page, TDeskLine& line, bool append)
{
    const std::optional<QRect> from = ItemBounds(page, line.FromId);
    const std::optional<QRect> to = ItemBounds(page, line.ToId);
    // The bench never holds lines, so nothing is written for it.
    if (!from || !to || page.IsBench())
        return 0;
    auto& table = desk.Data().DeskLines;
    // Without filter or range, Locate and Append see the whole table, whatever a previous read
    // left set.
    table.SetFiltered(false);
    table.CancelRange();
    if (append) {
        table.Append();
        line.Id = desk.Data().NextDesktopId();
        table.FieldByName("Id").SetAsInteger(line.Id);
        table.FieldByName("Parent_Page").SetAsInteger(page.PageId());
    } else {
        if (line.Id == 0 || !table.Locate("Id", line.Id))
            return 0;
        table.Edit();
    }
    // The anchors are chosen again on every save from the items' present top-left corners, so a
    // saved line follows where its items now stand.
    line.FromAnchor = StartAnchorFor(from->topLeft(), to->topLeft());
    line.ToAnchor = 9 - line.FromAnchor;
    table.FieldByName("Obj_Type").SetAsInteger(line.Style);
    table.FieldByName("Alias").SetAsString(line.Hint);
    table.FieldByName("FromId").SetAsInteger(line.FromId);
    table.FieldByName("ToId").SetAsInteger(line.ToId);
    table.FieldByName("FromAnchor").SetAsInteger(line.FromAnchor);
    table.FieldByName("ToAnchor").SetAsInteger(line.ToAnchor);
    // The colour is always stored as 0.
    table.FieldByName("LineColor").SetAsInteger(0);
    table.Post();
    return line.Id;
}

std::vector<TDeskLine> ReadDeskLines(TDesktop& desk, int pageId)
{
    auto& table = desk.Data().DeskLines;
    table.SetFiltered(false);
    // The range restricts the walk to pageId's rows; it is cancelled after the walk so later
    // commands see every row.
    table.SetRange({pageId}, {pageId});
    std::vector<TDeskLine> lines;
    for (table.First(); !table.Eof(); table.Next()) {
        TDeskLine line;
        line.Id = table.FieldByName("Id").AsInteger();
        line.Style = table.FieldByName("Obj_Type").AsInteger();
        line.Hint = table.FieldByName("Alias").AsString();
        line.FromId = table.FieldByName("FromId").AsInteger();
        line.ToId = table.FieldByName("ToId").AsInteger();
        line.FromAnchor = table.FieldByName("FromAnchor").AsInteger();
        line.ToAnchor = table.FieldByName("ToAnchor").AsInteger();
        lines.push_back(std::move(line));
    }
    table.CancelRange();
    return lines;
}

void LoadDeskLines(TDesktop& desk, const TDeskItemModel& page, TDeskLineModel& lines)
{
    // The bench and page id 0 show no lines, and the store is not read for them.
    lines.Reset(page.IsBench() || page.PageId() == 0 ? std::vector<TDeskLine>{} : ReadDeskLines(desk, page.PageId()));
}

int ConnectDeskItems(TDesktop& desk, const TDeskItemModel& page, TDeskLineModel& lines, int fromId, int toId, int style)
{
    // A line from an item to itself, or to an item not on the page, is refused.
    if (fromId == toId || !OnPage(page, fromId) || !OnPage(page, toId))
        return 0;
    // Any earlier line between the pair, in either direction, is removed first, so connecting
    // replaces a line instead of adding a second one.
    RemoveDeskLine(desk, lines, fromId, toId);
    TDeskLine line;
    line.Style = style;
    line.FromId = fromId;
    line.ToId = toId;
    // The model gets the line only once it is stored, so the two stay matched when saving fails.
    if (SaveDeskLine(desk, page, line, true) == 0)
        return 0;
    return lines.Append(line);
}

bool RemoveDeskLine(TDesktop& desk, TDeskLineModel& lines, int a, int b)
{
    const int row = lines.FindJoining(a, b);
    if (row == 0)
        return false;
    auto& table = desk.Data().DeskLines;
    table.SetFiltered(false);
    table.CancelRange();
    // The store row is deleted only when found, but the model row goes either way.
    if (table.Locate("Id", lines.Line(row).Id))
        table.Delete();
    lines.Remove(row);
    return true;
}

int DisconnectDeskItem(TDesktop& desk, TDeskLineModel& lines, int deskId, int otherId)
{
    int removed = 0;
    // The walk runs backwards so that a removal never shifts rows still to be visited.
    for (int r = lines.Count(); r >= 1; --r) {
        if (!lines.IsRow(r))
            continue;
        // A copy is taken because RemoveDeskLine erases the row this would refer to.
        const TDeskLine line = lines.Line(r);
        const bool wanted = otherId == 0 ? line.Touches(deskId) : line.Joins(deskId, otherId);
        if (wanted && RemoveDeskLine(desk, lines, line.FromId, line.ToId))
            ++removed;
    }
    return removed;
}

void RedrawItemLines(TDesktop& desk, const TDeskItemModel& page, TDeskLineModel& lines, int deskId)
{
    // From the last row to the first: a re-created line goes to the end, after the rows still to visit.
    for (int r = lines.Count(); r >= 1; --r) {
        if (!lines.IsRow(r))
            continue;
        const TDeskLine line = lines.Line(r);
        if (!line.Touches(deskId) || !OnPage(page, line.FromId) || !OnPage(page, line.ToId))
            continue;
        // ConnectDeskItems deletes the first row joining the pair and appends a replacement, so
        // the row count stays the same and the new line lands beyond r.
        ConnectDeskItems(desk, page, lines, line.FromId, line.ToId, line.Style);
    }
}

std::vector<int> ConnectedDeskItems(const TDeskItemModel& page, const TDeskLineModel& lines, int deskId)
{
    std::vector<int> reached;
    if (!OnPage(page, deskId))
        return reached;
    const auto visited = [&reached](int id) { return std::find(reached.begin(), reached.end(), id) != reached.end(); };
    // Depth first in the order of the rows, as the original walked them.
    auto visit = [&](auto&& self, int id) -> void {
        reached.push_back(id);
        for (const TDeskLine& line : lines.Lines()) {
            int other = 0;
            if (line.FromId == id)
                other = line.ToId;
            else if (line.ToId == id)
                other = line.FromId;
            // Each line is checked from both ends; the visited check stops cycles, and items off
            // the page end the walk along that branch.
            if (other != 0 && !visited(other) && OnPage(page, other))
                self(self, other);
        }
    };
    visit(visit, deskId);
    return reached;
}

std::vector<TDisconnectEntry> DisconnectEntries(const TDeskItemModel& page, const TDeskLineModel& lines, int deskId)
{
    std::vector<TDisconnectEntry> entries;
    for (const TDeskLine& line : lines.Lines()) {
        if (!line.Touches(deskId))
            continue;
        const int other = line.FromId == deskId ? line.ToId : line.FromId;
        for (const TDeskItem& item : page.Items())
            if (item.DeskId == other) {
                // Inserting at the front reverses the line order, so the last line's entry ends up
                // first.
                entries.insert(entries.begin(), {other, item.Caption});
                break;
            }
    }
    return entries;
}

void ClearDeskLines(TDesktop& desk, TDeskLineModel& lines, int pageId, bool deleteRecords)
{
    lines.Clear();
    // Page 0 and the bench have no stored lines, so only the model is emptied for them.
    if (!deleteRecords || pageId == 0 || pageId == BenchPageId)
        return;
    auto& table = desk.Data().DeskLines;
    table.SetFiltered(false);
    table.CancelRange();
    // Each Locate searches the whole unfiltered table again, so the loop stops only when no row of
    // the page is left.
    while (table.Locate("Parent_Page", pageId))
        table.Delete();
}
