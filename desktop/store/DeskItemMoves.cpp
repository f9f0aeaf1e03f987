/*
 * Turns mouse and keyboard gestures on desk items into new bounds. CornerAt classifies a corner
 * press, CornerOutline previews a square while dragging, and on release ResizeDeskItems adds the
 * outline's change to each selected row. Arrow keys go through ArrowStep one row at a time, and
 * RowsInsideBand picks rows for a rubber band. Both bulk changes run in one database transaction
 * committed after the last row, and lines are redrawn only for desktop items, after their bounds
 * are set.
 */
#include "desktop/store/DeskItemMoves.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskLines.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "platform/db/Session.h"

TItemCorner CornerAt(QSize size, QPoint at)
{
    // Zones include the edge pixels: on a 48-wide item, x 0 to 5 is left and x 43 to 47 is right.
    // On an item 10 or fewer pixels wide both can hold, and the order of the ifs picks the left
    // corner.
    const bool left = at.x() <= 5, right = at.x() >= size.width() - 5;
    const bool top = at.y() <= 5, bottom = at.y() >= size.height() - 5;
    if (left && top)
        return TItemCorner::TopLeft;
    if (right && top)
        return TItemCorner::TopRight;
    if (left && bottom)
        return TItemCorner::BottomLeft;
    if (right && bottom)
        return TItemCorner::BottomRight;
    return TItemCorner::None;
}

QRect CornerOutline(const QRect& bounds, TItemCorner corner, QPoint press, QPoint current)
{
    const int l = bounds.left(), t = bounds.top(), w = bounds.width(), h = bounds.height();
    const int dx = current.x() - press.x(), dy = current.y() - press.y();
    // Dragging a left or top corner outward (left or up) makes the item larger.
    const bool leftSide = corner == TItemCorner::TopLeft || corner == TItemCorner::BottomLeft;
    const bool topSide = corner == TItemCorner::TopLeft || corner == TItemCorner::TopRight;
    // Example: bounds (100,100,48,48) with TopLeft dragged from (100,100) to (90,95) give dx -10
    // and dy -5, so newW is 58, newH is 53 and s is 58. The result is (90,90,58,58), with the
    // right and bottom edges unchanged.
    const int newW = std::max(MinDeskItemSize, leftSide ? w - dx : w + dx);
    const int newH = std::max(MinDeskItemSize, topSide ? h - dy : h + dy);
    const int s = std::max(newW, newH);
    switch (corner) {
    case TItemCorner::TopLeft: return QRect(l + w - s, t + h - s, s, s);
    case TItemCorner::TopRight: return QRect(l, t + h - s, s, s);
    case TItemCorner::BottomLeft: return QRect(l + w - s, t, s, s);
    case TItemCorner::BottomRight: return QRect(l, t, s, s);
    case TItemCorner::None: break;
    }
    // A corner of None leaves the bounds as given.
    return bounds;
}

void ResizeDeskItems(TDesktop& desk, TDeskItemModel& items, TDeskLineModel* lines, const std::vector<int>& rows,
                     const QRect& released, const QRect& outline)
{
    // The deltas are released minus outline and are subtracted, so each row gains the outline's
    // change. Example: released (100,100,48,48) and outline (90,90,58,58) give dl 10 and dw -10,
    // so an item at (200,50,40,40) becomes (190,40,50,50).
    const int dl = released.left() - outline.left(), dt = released.top() - outline.top();
    const int dw = released.width() - outline.width(), dh = released.height() - outline.height();
    // One transaction: the items and their re-created lines are stored together.
    platform::db::TTransaction transaction(desk.Data().Session());
    for (int row : rows) {
        if (!items.IsRow(row))
            continue;
        const QRect b = items.Item(row).Bounds;
        items.SetBounds(row, QRect(std::max(0, b.left() - dl), std::max(0, b.top() - dt),
                                   std::max(MinDeskItemSize, b.width() - dw), std::max(MinDeskItemSize, b.height() - dh)));
        SaveDeskItem(desk, items, row, false);
        // Bench items have no lines, and a null lines model skips the redraw.
        if (lines && !items.IsBench())
            RedrawItemLines(desk, items, *lines, items.Item(row).DeskId);
    }
    transaction.Commit();
}

void LogDeskItemMove(TDesktop& desk, bool bench, int deskId, QPoint from, QPoint to)
{
    const std::string head = std::string("Moved ") + (bench ? "Bench" : "Desk") + " Id: " + std::to_string(deskId);
    WriteActivityLog(desk, head + " from " + std::to_string(from.x()) + ":" + std::to_string(from.y()));
    WriteActivityLog(desk, head + " to " + std::to_string(to.x()) + ":" + std::to_string(to.y()));
}

QPoint ArrowStep(QPoint topLeft, TArrowKey key, int snapStep)
{
    // Example with step 10: x 8 or 10 becomes 0 and x 25 becomes 15. Right and Down have no upper
    // bound.
    const auto back = [snapStep](int v) { return v <= snapStep ? 0 : v - snapStep; };
    switch (key) {
    case TArrowKey::Left: return {back(topLeft.x()), topLeft.y()};
    case TArrowKey::Right: return {topLeft.x() + snapStep, topLeft.y()};
    case TArrowKey::Up: return {topLeft.x(), back(topLeft.y())};
    case TArrowKey::Down: return {topLeft.x(), topLeft.y() + snapStep};
    }
    return topLeft;
}

std::vector<int> ArrowMoveDeskItems(TDesktop& desk, TDeskItemModel& items, TDeskLineModel* lines,
                                    const std::vector<int>& rows, TArrowKey key, int snapStep)
{
    std::vector<int> moved;
    // This returns before any transaction is opened. A negative step would otherwise make each key
    // move the opposite way.
    if (snapStep <= 0)
        return moved;
    platform::db::TTransaction transaction(desk.Data().Session());
    for (int row : rows) {
        if (!items.IsRow(row))
            continue;
        const QRect from = items.Item(row).Bounds;
        const QPoint to = ArrowStep(from.topLeft(), key, snapStep);
        items.SetBounds(row, QRect(to, from.size()));
        LogDeskItemMove(desk, items.IsBench(), items.Item(row).DeskId, from.topLeft(), to);
        if (lines && !items.IsBench())
            RedrawItemLines(desk, items, *lines, items.Item(row).DeskId);
        moved.push_back(row);
    }
    transaction.Commit();
    return moved;
}

std::vector<int> RowsInsideBand(const TDeskItemModel& items, const QRect& band)
{
    // QRect keeps the signed width and height it was given.
    const int w = std::abs(band.width()), h = std::abs(band.height());
    // Moves the origin to the band's true top-left. Example: band (100,100,-30,20) gives x0 70 and
    // w 30, so an item at (80,105,10,10) is inside, since 70<80, 100<105, 90<100 and 115<120.
    const int x0 = band.left() + std::min(0, band.width());
    const int y0 = band.top() + std::min(0, band.height());
    std::vector<int> rows;
    for (int r = 1; r <= items.Count(); ++r) {
        const QRect b = items.Item(r).Bounds;
        if (x0 < b.left() && y0 < b.top() && b.left() + b.width() < x0 + w && b.top() + b.height() < y0 + h)
            rows.push_back(r);
    }
    return rows;
}
