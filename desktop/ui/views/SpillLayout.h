#pragma once
// The geometry of the spill view, apart from its widgets: the thumbnail
// grids' cells, the heights of the five lines (arranged by their expanded
// state or resized by a border), the picture rectangle inside a cell and the
// size of a spill tile's drag picture.

#include <QRect>
#include <QSize>

#include <array>

namespace views::spill {

inline constexpr int kLines = 5;
// The height of a minimized line.
inline constexpr int kMinimizedHeight = 36;

// The picture side of the size slider's positions 0..5: 30, 60, ... 180.
int ThumbSizeOfPosition(int position);
// The gap beside and below a picture: Trunc(size / 6).
int ThumbGapOfSize(int size);

// The tile number (file-list row) of a thumbnail cell, 0 for a gap cell:
// pictures are numbered 1, 2, ... left to right, top to bottom.
int SpillCellTileIndex(int col, int row, int colCount);
// The grid columns of a thumbnail grid `width` wide: pictures at the odd
// columns, zero-width columns between them.
int SpillGridColumnCount(int width, int size, int gap);
// The grid rows for a file list of `fileListRows` rows (tiles + 1).
int SpillGridRowCount(int colCount, int fileListRows);

// The part of a cell the picture is stretched into (the cell's right and
// bottom edges exclusive), keeping the picture's proportions.
QRect ThumbPictureRect(const QRect& cell, QSize picture, int size, int gap);
// The drag picture's size of a spill tile whose thumbnail has that size.
QSize SpillDragPictureSize(QSize thumbnail, int size);

struct TLineBox {
    int Top = 0;
    int Height = 0;
    bool operator==(const TLineBox&) const = default;
};
using TLineBoxes = std::array<TLineBox, kLines>;

// ArrangeSpillLines: the lines stacked from the top, a minimized one 36 high,
// the expanded ones sharing what is left, line 5 reaching the bottom.
TLineBoxes ArrangeLines(int panelHeight, const std::array<bool, kLines>& expanded);

// Whether a border resize of line 1..5 to (top, height) keeps the other lines
// room enough (36 pixels each).
bool LineResizeAllowed(int line, int top, int height, int panelHeight);
// LayoutSpillLines: the boxes of every line once line 1..5 took `box` by
// dragging its top edge (edge 2) or its bottom edge (edge 7); the line's own
// box is kept within its limits, the lines beyond the dragged edge share
// the rest.
TLineBoxes LayoutLinesAround(const TLineBoxes& current, int line, TLineBox box, int edge, int panelHeight);

}  // namespace views::spill
