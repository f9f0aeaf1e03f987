/*
 * Works out where the twelve configuration panels sit in their container, which the code treats as
 * a grid of columns 1 to 4 and rows 1 to 3. A hover picks a border zone with PanelEdgeAt, a press
 * records a start rectangle with PanelDragStart, and each drag step turns the pointer into new
 * bounds with DraggedPanelBounds. PanelBoundsRefused then filters those bounds, and
 * LayoutConfigPanels realigns all twelve panels around the dragged one. UniformConfigPanels gives
 * the even split, and every function is free of shared state, taking only its arguments.
 */
#include "desktop/ui/views/ConfigPanelLayout.h"

#include <algorithm>

namespace views {

namespace {

// These predicates sort the eight edges by the side of the rectangle they move; a corner counts
// for both of its sides.
bool MovesLeft(PanelEdge e) { return e == PanelEdge::TopLeft || e == PanelEdge::Left || e == PanelEdge::BottomLeft; }
bool MovesRight(PanelEdge e) { return e == PanelEdge::TopRight || e == PanelEdge::Right || e == PanelEdge::BottomRight; }
bool MovesTop(PanelEdge e) { return e == PanelEdge::TopLeft || e == PanelEdge::Top || e == PanelEdge::TopRight; }
bool MovesBottom(PanelEdge e)
{
    return e == PanelEdge::BottomLeft || e == PanelEdge::Bottom || e == PanelEdge::BottomRight;
}

}  // namespace

// x and y are local to the panel of size w by h. If the panel is narrower or shorter than two
// border zones, left wins over right and top over bottom.
PanelEdge PanelEdgeAt(int panel, int x, int y, int w, int h)
{
    const bool left = x <= kPanelBorder;
    const bool right = !left && x >= w - kPanelBorder;
    const bool top = y <= kPanelBorder;
    const bool bottom = !top && y >= h - kPanelBorder;
    PanelEdge edge = PanelEdge::None;
    if (top)
        edge = left ? PanelEdge::TopLeft : right ? PanelEdge::TopRight : PanelEdge::Top;
    else if (bottom)
        edge = left ? PanelEdge::BottomLeft : right ? PanelEdge::BottomRight : PanelEdge::Bottom;
    else if (left)
        edge = PanelEdge::Left;
    else if (right)
        edge = PanelEdge::Right;
    if (edge == PanelEdge::None)
        return edge;

    // Only sides that face another panel move: not the grid's outer sides.
    const int row = ConfigPanelRow(panel);
    const int column = ConfigPanelColumn(panel);
    // For example, a panel in column 1 that is hovered on its left border gets None, so it shows
    // no sizing cursor there and cannot be dragged.
    if ((MovesLeft(edge) && column == 1) || (MovesRight(edge) && column == 4) || (MovesTop(edge) && row == 1) ||
        (MovesBottom(edge) && row == 3))
        return PanelEdge::None;
    return edge;
}

// The start's left moves to the press point only when the press lies past the left border zone,
// and the same holds for the top. A right or bottom press thus records the pointer's own position,
// while a left or top press records the panel's side. With left 100 and a press at local x 198 on
// the right zone, x0 is 298.
QRect PanelDragStart(const QRect& panel, int x, int y)
{
    return QRect(panel.left() + (x > kPanelBorder ? x : 0), panel.top() + (y > kPanelBorder ? y : 0), panel.width(),
                 panel.height());
}

// at is in container coordinates. The sides that do not move keep their place: the left and top
// come from current, and the size from start. With x0 at 298 and w0 at 200, a pointer at 318 gives
// a width of 220. For a left drag with x0 at 100 and w0 at 200, the right side stays at 300, and a
// pointer at 150 gives a left of 150 and a width of 150.
QRect DraggedPanelBounds(const QRect& current, PanelEdge edge, QPoint at, const QRect& start)
{
    int x = std::max(0, at.x());
    int y = std::max(0, at.y());
    const int x0 = start.left();
    const int y0 = start.top();
    const int w0 = start.width();
    const int h0 = start.height();
    int left = current.left();
    int top = current.top();
    int width = w0;
    int height = h0;
    if (MovesLeft(edge)) {
        // The pointer is held back so that the width never drops below kMinPanelSize. The same
        // holds for the height below.
        x = std::min(x, w0 + x0 - kMinPanelSize);
        left = x;
        width = w0 + x0 - x;
    } else if (MovesRight(edge)) {
        width = std::max(kMinPanelSize, w0 + x - x0);
    }
    if (MovesTop(edge)) {
        y = std::min(y, h0 + y0 - kMinPanelSize);
        top = y;
        height = h0 + y0 - y;
    } else if (MovesBottom(edge)) {
        height = std::max(kMinPanelSize, h0 + y - y0);
    }
    return QRect(left, top, width, height);
}

// b is the proposed rectangle in container coordinates. Each column reserves 60 pixels for every
// column before and after it, so in a container 800 wide a column-1 panel may be at most 620 wide.
// Column 4 checks only its left, and row 3 checks only its top.
bool PanelBoundsRefused(int panel, const QRect& b, QSize container)
{
    const int pw = container.width();
    const int ph = container.height();
    const int l = b.left();
    const int t = b.top();
    const int w = b.width();
    const int h = b.height();
    // Each column and row keeps 60 pixels for every column or row on either side.
    switch (ConfigPanelColumn(panel)) {
    case 1:
        if (w > pw - 180)
            return true;
        break;
    case 2:
        if (l < 60 || l + w > pw - 120)
            return true;
        break;
    case 3:
        if (l < 120 || l + w > pw - 60)
            return true;
        break;
    default:
        if (l < 180)
            return true;
        break;
    }
    switch (ConfigPanelRow(panel)) {
    case 1:
        return h > ph - 120;
    case 2:
        return t < 60 || t + h > ph - 60;
    default:
        return t < 60 || t > ph - 60;
    }
}

// Bounds that would be refused are clamped to the same 60-pixel reserves instead. The grid lines
// are then derived from the clamped rectangle.
std::array<QRect, 12> LayoutConfigPanels(int panel, QRect bounds, QSize container)
{
    const int pw = container.width();
    const int ph = container.height();
    const int row = ConfigPanelRow(panel);
    const int column = ConfigPanelColumn(panel);
    int l = bounds.left();
    int t = bounds.top();
    int w = bounds.width();
    int h = bounds.height();

    // The panel first keeps to its place.
    switch (column) {
    case 1:
        w = std::min(w, pw - 180);
        break;
    case 2:
        l = std::max(l, 60);
        w = std::min(w, pw - l - 120);
        break;
    case 3:
        l = std::max(l, 120);
        w = std::min(w, pw - l - 60);
        break;
    default:
        l = std::max(l, 180);
        break;
    }
    switch (row) {
    case 1:
        h = std::min(h, ph - 120);
        break;
    case 2:
        t = std::max(t, 60);
        h = std::min(h, ph - t - 60);
        break;
    default:
        // A row-3 top is kept between 60 and 60 pixels above the container's bottom.
        t = std::min(std::max(t, 60), ph - 60);
        break;
    }

    // Column lines: the panel's column, the columns left of it share its left,
    // those right of it share the rest, the last reaching the container's side.
    std::array<int, 5> colLeft{};
    // Slot 0 of these arrays is unused, so a column number indexes them directly.
    std::array<int, 5> colWidth{};
    colLeft[column] = l;
    colWidth[column] = w;
    // For example, with pw 800, column 2, l 100 and w 300: column 1 is 0 to 100, column 3 starts
    // at 400 and is (800-100-300)/2 = 200 wide, and column 4 starts at 600 and takes the remaining
    // 200.
    for (int c = 1; c < column; ++c) {
        colWidth[c] = l / (column - 1);
        colLeft[c] = c == 1 ? 0 : colLeft[c - 1] + colWidth[c - 1];
    }
    for (int c = column + 1; c <= 4; ++c) {
        colLeft[c] = colLeft[c - 1] + colWidth[c - 1];
        colWidth[c] = c == 4 ? pw - colLeft[c] : (pw - l - w) / (4 - column);
    }

    // Row lines, the same way.
    std::array<int, 4> rowTop{};
    std::array<int, 4> rowHeight{};
    rowTop[row] = t;
    rowHeight[row] = h;
    // If the panel is in row 1 or row 3, the other two rows split what is left evenly. A row-2
    // panel leaves row 1 above it and gives row 3 everything below.
    if (row == 1) {
        rowHeight[2] = rowHeight[3] = (ph - h) / 2;
        rowTop[2] = h;
        rowTop[3] = rowTop[2] + rowHeight[2];
    } else if (row == 2) {
        rowTop[1] = 0;
        rowHeight[1] = t;
        rowTop[3] = t + h;
        rowHeight[3] = ph - t - h;
    } else {
        rowHeight[1] = rowHeight[2] = (ph - h) / 2;
        rowTop[1] = 0;
        rowTop[2] = rowHeight[1];
    }

    std::array<QRect, 12> result;
    // Each panel takes its column's left and width and its row's top and height. The panels of one
    // column therefore line up, and so do those of one row.
    for (int n = 1; n <= 12; ++n) {
        const int c = ConfigPanelColumn(n);
        const int r = ConfigPanelRow(n);
        result[static_cast<size_t>(n - 1)] = QRect(colLeft[c], rowTop[r], colWidth[c], rowHeight[r]);
    }
    return result;
}

// Integer division can leave pixels uncovered at the right and bottom. A container of 801 by 602
// gives panels of 200 by 200, with 1 pixel to spare on the right and 2 at the bottom.
std::array<QRect, 12> UniformConfigPanels(QSize container)
{
    const int a = container.height() / 3;
    const int b = container.width() / 4;
    std::array<QRect, 12> result;
    for (int n = 1; n <= 12; ++n)
        result[static_cast<size_t>(n - 1)] =
            QRect((ConfigPanelColumn(n) - 1) * b, (ConfigPanelRow(n) - 1) * a, b, a);
    return result;
}

}  // namespace views
