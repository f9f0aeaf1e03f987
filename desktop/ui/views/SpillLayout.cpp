/*
 * Computes the spill view's geometry as plain functions with no widget state. The slider position
 * gives the thumbnail size, and the size gives the gap. Grid cells map to tile numbers, with
 * pictures in odd columns and odd rows. Pictures are fitted into cells keeping their proportions.
 * The five line boxes are either arranged from their expanded flags or laid out around one line
 * resized by a border. Line n is always stored at index n-1 of TLineBoxes.
 */
#include "desktop/ui/views/SpillLayout.h"

#include <algorithm>

#include "platform/vcl/Numbers.h"

namespace views::spill {

using platform::vcl::Trunc;

// Out-of-range positions are clamped: 7 gives 180 and -1 gives 30.
int ThumbSizeOfPosition(int position) { return 30 * (std::clamp(position, 0, 5) + 1); }

// For example, size 60 gives a gap of 10 and size 30 gives 5.
int ThumbGapOfSize(int size) { return Trunc(size / 6.0); }

// Picture rows hold colCount/2 tiles. With colCount 6, cell (3,3) gives 4/2 + 3*1 = 5, and cell
// (1,1) gives 1. Any even column or row, including 0, is a gap.
int SpillCellTileIndex(int col, int row, int colCount)
{
    if (col % 2 == 0 || row % 2 == 0)
        return 0;
    return (col + 1) / 2 + (colCount / 2) * ((row - 1) / 2);
}

int SpillGridColumnCount(int width, int size, int gap)
{
    // A cell is a picture plus a gap on each side; a non-positive cell returns 0 rather than
    // dividing by it.
    const int cell = size + 2 * gap;
    if (cell <= 0)
        return 0;
    // Width 400, size 60, gap 10: (390)/80 = 4 pictures, so 8 columns; the result is always even.
    return std::max(0, (width - gap) / cell) * 2;
}

int SpillGridRowCount(int colCount, int fileListRows)
{
    // fileListRows is tiles+1, so n is tiles-1. With colCount 8 (4 per row) and 10 tiles, n = 9,
    // 9/4 = 2, giving 7 rows with pictures at rows 1, 3 and 5. Four tiles give n/perRow = 0 and so
    // 2 rows; an empty list gives 1.
    const int perRow = Trunc(colCount / 2.0);
    const int n = fileListRows - 2;
    if (perRow > 0 && n >= 0 && n / perRow >= 1)
        return (n / perRow) * 2 + 3;
    return fileListRows > 1 ? 2 : 1;
}

QRect ThumbPictureRect(const QRect& cell, QSize picture, int size, int gap)
{
    const int left = cell.left();
    const int top = cell.top();
    const int right = cell.left() + cell.width();
    const int bottom = cell.top() + cell.height();
    const double w = picture.width();
    const double h = picture.height();
    // The area runs from the gap after the left edge to gap+5 before the right edge and 5 above
    // the bottom; the shorter side is then narrowed on both ends.
    int l = left + gap;
    int t = top;
    int r = right - gap - 5;
    int b = bottom - 5;
    if (w < h && h > 0) {
        // Size 60 and a 30x60 picture: m = Trunc((60-30)/2) = 15 off each side. Square or
        // zero-sized pictures keep the whole area.
        const int m = Trunc((size - w * size / h) / 2);
        l += m;
        r -= m;
    } else if (h < w && w > 0) {
        const int m = Trunc((size - h * size / w) / 2);
        t += m;
        b -= m;
    }
    return QRect(QPoint(l, t), QSize(r - l, b - t));
}

// The longer side gets size-5 and the shorter side is scaled; size 60 and a 30x60 thumbnail give
// 25x55.
QSize SpillDragPictureSize(QSize thumbnail, int size)
{
    const double w = thumbnail.width();
    const double h = thumbnail.height();
    if (w < h && h > 0)
        return {size - Trunc(size - w * size / h) - 5, size - 5};
    if (h < w && w > 0)
        return {size - 5, size - Trunc(size - h * size / w) - 5};
    return {size - 5, size - 5};
}

TLineBoxes ArrangeLines(int panelHeight, const std::array<bool, kLines>& expanded)
{
    int rest = panelHeight;
    int shared = 0;
    for (bool open : expanded) {
        if (open)
            ++shared;
        else
            rest -= kMinimizedHeight;
    }
    const int each = shared > 0 ? Trunc(static_cast<double>(rest) / shared) : 0;
    TLineBoxes boxes;
    int top = 0;
    for (int i = 0; i < kLines; ++i) {
        boxes[i] = {top, expanded[i] ? each : kMinimizedHeight};
        top += boxes[i].Height;
    }
    boxes[kLines - 1].Height = std::max(0, panelHeight - boxes[kLines - 1].Top);
    return boxes;
}

// Line n needs n-1 minimized heights above it and 5-n below it; any other line number is refused.
bool LineResizeAllowed(int line, int top, int height, int panelHeight)
{
    const int bottom = top + height;
    switch (line) {
    case 1: return height <= panelHeight - 4 * kMinimizedHeight;
    case 2: return top >= kMinimizedHeight && bottom <= panelHeight - 3 * kMinimizedHeight;
    case 3: return top >= 2 * kMinimizedHeight && bottom <= panelHeight - 2 * kMinimizedHeight;
    case 4: return top >= 3 * kMinimizedHeight && bottom <= panelHeight - kMinimizedHeight;
    case 5: return top >= 4 * kMinimizedHeight;
    default: return false;
    }
}

TLineBoxes LayoutLinesAround(const TLineBoxes& current, int line, TLineBox box, int edge, int panelHeight)
{
    TLineBoxes boxes = current;
    const int ph = panelHeight;
    int t = box.Top;
    int h = box.Height;
    // Lines first..last stacked from `top`, each `height` high.
    const auto stack = [&](int first, int last, int top, int height) {
        for (int n = first; n <= last; ++n) {
            boxes[n - 1] = {top, height};
            top += height;
        }
        return top;
    };
    const auto toBottom = [&](int n, int top) { boxes[n - 1] = {top, std::max(0, ph - top)}; };
    const bool topEdge = edge == 2;
    switch (line) {
    case 1: {
        h = std::min(h, ph - 4 * kMinimizedHeight);
        const int q = Trunc((ph - h) / 4.0);
        toBottom(5, stack(2, 4, t + h, q));
        break;
    }
    case 2:
        t = std::max(t, kMinimizedHeight);
        h = std::min(h, ph - 3 * kMinimizedHeight - t);
        if (topEdge)
            boxes[0] = {0, t};
        else
            toBottom(5, stack(3, 4, t + h, Trunc((ph - h - t) / 3.0)));
        break;
    case 3:
        t = std::max(t, 2 * kMinimizedHeight);
        h = std::min(h, ph - 2 * kMinimizedHeight - t);
        if (topEdge)
            stack(1, 2, 0, Trunc(t / 2.0));
        else
            toBottom(5, stack(4, 4, t + h, Trunc((ph - t - h) / 2.0)));
        break;
    case 4:
        t = std::max(t, 3 * kMinimizedHeight);
        if (t + h + kMinimizedHeight > ph - kMinimizedHeight)
            h = ph - kMinimizedHeight - t;
        if (topEdge)
            stack(1, 3, 0, Trunc(t / 3.0));
        else
            toBottom(5, t + h);
        break;
    case 5:
        t = std::max(t, 4 * kMinimizedHeight);
        h = std::min(h, ph - t);
        stack(1, 4, 0, Trunc((ph - h) / 4.0));
        break;
    default: return boxes;
    }
    // The line's own box is written last, after the stacking, so it always wins.
    boxes[line - 1] = {t, h};
    return boxes;
}

}  // namespace views::spill
