/*
 * Implements a scrolling text grid on a Qt scroll area, with cells kept in blocks of rows that are
 * made on first write, and row texts optionally read on demand from a TGridRowTexts. Cells() asks
 * a made block first and the row texts second; At() makes a block and SeedBlock copies its rows'
 * texts in, so a made block covers the texts of its rows. Sizes, fixed counts and scroll position
 * feed VisibleCols and VisibleRows, which layout, hit testing, painting and UpdateScrollBars
 * share. paintEvent walks the visible spans, and PaintCell prepares the canvas colours before the
 * overridable DrawCell; input passes through the virtual MouseDown/KeyDown family before the
 * grid's signals.
 */
#include "desktop/components/StringGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "desktop/components/SystemColors.h"

namespace desktop::components {

// ---- TGridCanvas

void TGridCanvas::FillRect(const QRect& rect) { painter_.fillRect(rect, BrushColor); }

void TGridCanvas::TextRect(const QRect& rect, int x, int y, const QString& text)
{
    // The brush fill comes first so a cell with empty text still shows its background.
    FillRect(rect);
    if (text.isEmpty())
        return;
    painter_.save();
    painter_.setClipRect(rect);
    painter_.setPen(FontColor);
    // The text box runs from (x, y) to the rect's bottom-right: a rect at left 10 with width 64
    // has right() 73, so x 12 gives width 62; max(0, ...) keeps the width from going negative when
    // x lies past the rect.
    painter_.drawText(QRect(x, y, std::max(0, rect.right() - x + 1), std::max(0, rect.bottom() - y + 1)),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter_.restore();
}

void TGridCanvas::Polyline(std::initializer_list<QPoint> points)
{
    if (points.size() < 2)
        return;
    painter_.save();
    // A width-0 pen is cosmetic, one device pixel wide, and with antialiasing off the line lands
    // on whole pixels.
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setPen(QPen(PenColor, 0));
    painter_.drawPolyline(points.begin(), static_cast<int>(points.size()));
    painter_.restore();
}

// ---- TStringGrid

bool IsNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    default:
        return false;
    }
}

TStringGrid::TStringGrid(QWidget* parent) : QAbstractScrollArea(parent), color_(clWindow), fixedColor_(clBtnFace)
{
    setFocusPolicy(Qt::StrongFocus);
    // The size vectors must match colCount_ and rowCount_ before FitBlocks and UpdateScrollBars
    // index them.
    colWidths_.assign(colCount_, defaultColWidth_);
    rowHeights_.assign(rowCount_, defaultRowHeight_);
    // An old count of 0 makes FitBlocks only size the slot list: 5 rows need one null block slot.
    FitBlocks(0);
    SetColor(color_);
    UpdateScrollBars();
}

void TStringGrid::SetColCount(int count)
{
    count = std::max(count, 1);
    // Each made block stores its rows with colCount_ cells per row, so a new width means re-laying
    // every block; this must run before colCount_ changes because the old offsets use it.
    if (count != colCount_) {
        const int kept = std::min(count, colCount_);
        for (auto& old : blocks_) {
            if (!old)
                continue;
            auto block = std::make_unique<Cell[]>(static_cast<size_t>(kBlockRows) * count);
            for (int r = 0; r < kBlockRows; ++r)
                for (int col = 0; col < kept; ++col)
                    block[static_cast<size_t>(r) * count + col] = std::move(old[static_cast<size_t>(r) * colCount_ + col]);
            old = std::move(block);
        }
    }
    colCount_ = count;
    colWidths_.resize(count, defaultColWidth_);
    // fixedCols_ stays below the count so at least one column can scroll and hold the current
    // cell.
    if (fixedCols_ >= count)
        fixedCols_ = count - 1;
    col_ = std::clamp(col_, fixedCols_, count - 1);
    leftCol_ = std::clamp(leftCol_, fixedCols_, count - 1);
    UpdateScrollBars();
    Invalidate();
}

void TStringGrid::SetRowCount(int count)
{
    count = std::max(count, 1);
    const int oldCount = rowCount_;
    // rowCount_ is set before FitBlocks, which sizes the slots from it and empties rows from it up
    // to oldCount.
    rowCount_ = count;
    // resize keeps the heights of existing rows and gives new rows the default height.
    rowHeights_.resize(count, defaultRowHeight_);
    FitBlocks(oldCount);
    if (fixedRows_ >= count)
        fixedRows_ = count - 1;
    row_ = std::clamp(row_, fixedRows_, count - 1);
    topRow_ = std::clamp(topRow_, fixedRows_, count - 1);
    UpdateScrollBars();
    Invalidate();
}

std::shared_ptr<const void> TStringGrid::CutRows(int count)
{
    count = std::max(count, 1);
    // Not a shrink, so there is nothing to hand back.
    if (count >= rowCount_)
        return nullptr;
    // Whole blocks past the rows kept are moved out; FitBlocks empties the rest.
    const size_t kept = static_cast<size_t>((count + kBlockRows - 1) / kBlockRows);
    // With 128-row blocks, keeping 200 rows keeps blocks 0 and 1 (kept is 2); blocks from 2 on
    // move into cut, and rows 200-255 of block 1 are emptied by SetRowCount.
    auto cut = std::make_shared<std::vector<std::unique_ptr<Cell[]>>>();
    cut->reserve(blocks_.size() - kept);
    for (size_t b = kept; b < blocks_.size(); ++b)
        cut->push_back(std::move(blocks_[b]));
    // The slots moved out are left null, so shrinking the list here frees none of the cut cells.
    blocks_.resize(kept);
    SetRowCount(count);
    // The shared_ptr keeps the vector's deleter, so whoever drops the last copy destroys the cut
    // cells.
    return cut;
}

void TStringGrid::FitBlocks(int oldRowCount)
{
    // The number of 128-row blocks rowCount_ needs, rounded up.
    const size_t blocks = static_cast<size_t>((rowCount_ + kBlockRows - 1) / kBlockRows);
    // The rows given up in the last block kept are emptied for later growth.
    const int keptRows = std::min(oldRowCount, static_cast<int>(std::min(blocks, blocks_.size())) * kBlockRows);
    // Shrinking 300 rows to 200 gives blocks 2 and keptRows min(300, 2*128) = 256, so rows 200-255
    // of block 1 are emptied and block 2 goes with the resize; on growth keptRows stays below
    // rowCount_ and nothing is emptied.
    for (int row = rowCount_; row < keptRows; ++row)
        if (blocks_[static_cast<size_t>(row / kBlockRows)])
            for (int col = 0; col < colCount_; ++col)
                At(col, row) = Cell{};
    blocks_.resize(blocks);
    // Row texts past the new row count are dropped and are not regained on growth: textsFirst_ 1
    // with 500 texts, cut to 100 rows, leaves 99.
    textsCount_ = std::clamp(rowCount_ - textsFirst_, 0, textsCount_);
}

TStringGrid::Cell* TStringGrid::Block(int block)
{
    auto& cells = blocks_[static_cast<size_t>(block)];
    // Seeding right after making is needed because Cells() trusts a made block over the row texts,
    // and its rows would otherwise read empty.
    if (!cells) {
        cells = std::make_unique<Cell[]>(static_cast<size_t>(kBlockRows) * colCount_);
        SeedBlock(block);
    }
    return cells.get();
}

void TStringGrid::SeedBlock(int block)
{
    Cell* cells = blocks_[static_cast<size_t>(block)].get();
    // first and end bound the rows both in this block and in the row texts: block 1 holds rows
    // 128-255, so with textsFirst_ 1 and 200 texts it seeds rows 128-200.
    const int first = std::max(block * kBlockRows, textsFirst_);
    const int end = std::min((block + 1) * kBlockRows, textsFirst_ + textsCount_);
    if (!rowTexts_ || !cells)
        return;
    for (int row = first; row < end; ++row)
        for (int col = 0; col < colCount_; ++col)
            cells[(row % kBlockRows) * colCount_ + col].text =
                rowTexts_->Text(static_cast<size_t>(row - textsFirst_), col);
}

void TStringGrid::SetRowTexts(std::shared_ptr<const TGridRowTexts> texts, int count)
{
    // Every row below the fixed ones goes first.
    rowTexts_.reset();
    // Clearing the old texts first keeps any block made from here on from being seeded with them.
    textsCount_ = 0;
    // Shrinking to the fixed rows plus one empties every held row below through FitBlocks, except
    // the first non-fixed row, which the next lines clear.
    SetRowCount(fixedRows_ + 1);
    const int first = fixedRows_;
    if (Held(0, first))
        for (int col = 0; col < colCount_; ++col)
            At(col, first) = Cell{};
    // With no texts or no count the grid ends with one empty non-fixed row.
    if (!texts || count <= 0)
        return;
    rowTexts_ = std::move(texts);
    textsFirst_ = first;
    textsCount_ = count;
    // Growing only adds null slots for new blocks, and At seeds each on its first write.
    SetRowCount(first + count);
    // The block that holds the fixed rows holds the first rows given too.
    SeedBlock(first / kBlockRows);
}

bool TStringGrid::RowHeld(int row) const
{
    return row >= 0 && row < rowCount_ && blocks_[static_cast<size_t>(row / kBlockRows)] != nullptr;
}

void TStringGrid::SetFixedCols(int count)
{
    // Clamping to colCount_ - 1 keeps one scrolling column; the current and left columns are
    // pushed out of the fixed area if it grew over them.
    fixedCols_ = std::clamp(count, 0, colCount_ - 1);
    col_ = std::max(col_, fixedCols_);
    leftCol_ = std::max(leftCol_, fixedCols_);
    UpdateScrollBars();
    Invalidate();
}

void TStringGrid::SetFixedRows(int count)
{
    fixedRows_ = std::clamp(count, 0, rowCount_ - 1);
    row_ = std::max(row_, fixedRows_);
    topRow_ = std::max(topRow_, fixedRows_);
    UpdateScrollBars();
    Invalidate();
}

QString TStringGrid::Cells(int col, int row) const
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return QString();
    // A made block wins even when its cell's text is empty; only rows of unmade blocks fall back
    // to the row texts.
    if (const Cell* cell = Held(col, row))
        return cell->text;
    if (FromTexts(row))
        return rowTexts_->Text(static_cast<size_t>(row - textsFirst_), col);
    return QString();
}

void TStringGrid::SetCells(int col, int row, const QString& text)
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return;
    // At makes and seeds the row's block on first write: setting one cell in row 500 of a
    // text-backed list makes block 3 (rows 384-511) and copies their texts in.
    At(col, row).text = text;
    Invalidate();
}

void TStringGrid::SetRowCells(int row, std::span<const QString> texts)
{
    if (row < 0 || row >= rowCount_)
        return;
    // Texts past ColCount are ignored, and columns past the texts keep their values.
    const size_t count = std::min(texts.size(), static_cast<size_t>(colCount_));
    for (size_t col = 0; col < count; ++col)
        At(col, row).text = texts[col];
    Invalidate();
}

void* TStringGrid::Objects(int col, int row) const
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return nullptr;
    const Cell* cell = Held(col, row);
    // Objects live only in made blocks; row texts supply none, so a row of an unmade block gives
    // nullptr.
    return cell ? cell->object : nullptr;
}

void TStringGrid::SetObjects(int col, int row, void* object)
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return;
    // Unlike SetCells, this does not repaint.
    At(col, row).object = object;
}

void TStringGrid::SetRow(int row)
{
    if (row >= fixedRows_ && row < rowCount_)
        MoveCurrent(col_, row);
}

void TStringGrid::SetCol(int col)
{
    if (col >= fixedCols_ && col < colCount_)
        MoveCurrent(col, row_);
}

void TStringGrid::SetTopRow(int row)
{
    // The upper bound is the top row from which the last row is wholly shown, so the grid never
    // scrolls past its end.
    row = std::clamp(row, fixedRows_, MaxTopRow());
    if (row == topRow_)
        return;
    topRow_ = row;
    UpdateScrollBars();
    Invalidate();
}

void TStringGrid::SetLeftCol(int col)
{
    col = std::clamp(col, fixedCols_, MaxLeftCol());
    if (col == leftCol_)
        return;
    leftCol_ = col;
    UpdateScrollBars();
    Invalidate();
}

int TStringGrid::VisibleRowCount() const
{
    int count = 0;
    const int bottom = viewport()->height();
    for (const Span& s : VisibleRows())
        if (s.index >= fixedRows_ && s.start + s.size <= bottom)
            ++count;
    return count;
}

void TStringGrid::SetDefaultColWidth(int width)
{
    defaultColWidth_ = std::max(width, 0);
    // assign replaces every width, including those set through SetColWidths.
    colWidths_.assign(colCount_, defaultColWidth_);
    UpdateScrollBars();
    Invalidate();
}

void TStringGrid::SetDefaultRowHeight(int height)
{
    defaultRowHeight_ = std::max(height, 0);
    rowHeights_.assign(rowCount_, defaultRowHeight_);
    UpdateScrollBars();
    Invalidate();
}

int TStringGrid::ColWidths(int col) const { return col >= 0 && col < colCount_ ? colWidths_[col] : 0; }

void TStringGrid::SetColWidths(int col, int width)
{
    if (col < 0 || col >= colCount_)
        return;
    colWidths_[col] = std::max(width, 0);
    UpdateScrollBars();
    Invalidate();
}

int TStringGrid::RowHeights(int row) const { return row >= 0 && row < rowCount_ ? rowHeights_[row] : 0; }

void TStringGrid::SetRowHeights(int row, int height)
{
    if (row < 0 || row >= rowCount_)
        return;
    rowHeights_[row] = std::max(height, 0);
    UpdateScrollBars();
    Invalidate();
}

void TStringGrid::SetGridLineWidth(int width)
{
    gridLineWidth_ = std::max(width, 0);
    UpdateScrollBars();
    Invalidate();
}

void TStringGrid::SetOptions(TGridOptions options)
{
    options_ = options;
    UpdateScrollBars();
    Invalidate();
}

void TStringGrid::SetColor(TColor color)
{
    color_ = color;
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, ToQColor(color));
    viewport()->setPalette(p);
    Invalidate();
}

void TStringGrid::SetFixedColor(TColor color)
{
    fixedColor_ = color;
    Invalidate();
}

QColor TStringGrid::ToQColor(TColor color) const { return ResolveColor(color, palette()); }

void TStringGrid::Invalidate() { viewport()->update(); }

// A line follows every column and row; its width counts only when some line
// of that direction is drawn at all.
int TStringGrid::VertLineWidth() const
{
    return options_ & (goVertLine | goFixedVertLine) ? gridLineWidth_ : 0;
}

int TStringGrid::HorzLineWidth() const
{
    return options_ & (goHorzLine | goFixedHorzLine) ? gridLineWidth_ : 0;
}

std::vector<TStringGrid::Span> TStringGrid::VisibleCols() const
{
    std::vector<Span> spans;
    const int line = VertLineWidth();
    const int limit = viewport()->width();
    int x = 0;
    auto add = [&](int col) {
        spans.push_back({col, x, colWidths_[col]});
        x += colWidths_[col] + (colWidths_[col] > 0 ? line : 0);
    };
    // Fixed columns are laid out first from x 0; scrolling columns follow from leftCol_ until x
    // reaches the viewport width, so the last span may be cut off.
    for (int col = 0; col < fixedCols_; ++col)
        add(col);
    for (int col = leftCol_; col < colCount_ && x < limit; ++col)
        add(col);
    return spans;
}

std::vector<TStringGrid::Span> TStringGrid::VisibleRows() const
{
    std::vector<Span> spans;
    const int line = HorzLineWidth();
    const int limit = viewport()->height();
    int y = 0;
    auto add = [&](int row) {
        spans.push_back({row, y, rowHeights_[row]});
        y += rowHeights_[row] + (rowHeights_[row] > 0 ? line : 0);
    };
    for (int row = 0; row < fixedRows_; ++row)
        add(row);
    // As in VisibleCols, the last row added may reach past the viewport.
    for (int row = topRow_; row < rowCount_ && y < limit; ++row)
        add(row);
    return spans;
}

// The smallest top row (left column) from which the given row (column) is
// still wholly in view; the last one is the largest top row there is.
int TStringGrid::TopRowShowing(int row) const
{
    const int line = HorzLineWidth();
    auto extent = [&](int r) { return rowHeights_[r] + (rowHeights_[r] > 0 ? line : 0); };
    int room = viewport()->height();
    for (int r = 0; r < fixedRows_; ++r)
        room -= extent(r);
    // In a viewport 100 high with one fixed row and every row 24 high plus a 1-pixel line, room is
    // 75; for row 10 the loop adds rows 9 and 8 (used 75), stops, and gives 8. A row taller than
    // the room gives itself.
    int top = row;
    int used = extent(top);
    while (top > fixedRows_ && used + extent(top - 1) <= room)
        used += extent(--top);
    return std::max(top, fixedRows_);
}

int TStringGrid::LeftColShowing(int col) const
{
    const int line = VertLineWidth();
    auto extent = [&](int c) { return colWidths_[c] + (colWidths_[c] > 0 ? line : 0); };
    int room = viewport()->width();
    for (int c = 0; c < fixedCols_; ++c)
        room -= extent(c);
    int left = col;
    int used = extent(left);
    while (left > fixedCols_ && used + extent(left - 1) <= room)
        used += extent(--left);
    return std::max(left, fixedCols_);
}

int TStringGrid::MaxTopRow() const { return TopRowShowing(rowCount_ - 1); }

int TStringGrid::MaxLeftCol() const { return LeftColShowing(colCount_ - 1); }

void TStringGrid::UpdateScrollBars()
{
    // The range may have shrunk after a resize or a count change, so topRow_ and leftCol_ are
    // pulled back into it before the bars are set.
    const int maxTop = MaxTopRow();
    const int maxLeft = MaxLeftCol();
    topRow_ = std::clamp(topRow_, fixedRows_, maxTop);
    leftCol_ = std::clamp(leftCol_, fixedCols_, maxLeft);
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    // Compared before setRange, whose own rangeChanged the blockers below silence.
    const bool vChanged = v->minimum() != fixedRows_ || v->maximum() != maxTop;
    const bool hChanged = h->minimum() != fixedCols_ || h->maximum() != maxLeft;
    {
        // The bars follow topRow_ and leftCol_: their scroll is not reported back.
        const QSignalBlocker blockV(v);
        const QSignalBlocker blockH(h);
        v->setRange(fixedRows_, maxTop);
        // The page step counts whole visible rows, so a page click moves that many rows.
        v->setPageStep(std::max(1, VisibleRowCount()));
        v->setValue(topRow_);
        h->setRange(fixedCols_, maxLeft);
        h->setValue(leftCol_);
    }
    // The scroll area shows or hides a bar when it hears of a new range;
    // without this a grid whose columns had come to fit kept an empty bar.
    if (vChanged)
        emit v->rangeChanged(v->minimum(), v->maximum());
    if (hChanged)
        emit h->rangeChanged(h->minimum(), h->maximum());
}

void TStringGrid::scrollContentsBy(int, int)
{
    // The bars count rows and columns, not pixels, so their values are taken as the top row and
    // left column and the pixel deltas are ignored.
    topRow_ = verticalScrollBar()->value();
    leftCol_ = horizontalScrollBar()->value();
    Invalidate();
}

void TStringGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new viewport size changes the largest top row and left column and whether the bars are
    // needed.
    UpdateScrollBars();
}

void TStringGrid::MouseToCell(int x, int y, int& col, int& row) const
{
    col = -1;
    row = -1;
    const int vLine = VertLineWidth();
    const int hLine = HorzLineWidth();
    // A cell's hit area includes the line after it; fixed cells are hit too, and a point in a
    // partly shown last column still finds it.
    for (const Span& s : VisibleCols())
        if (x >= s.start && x < s.start + s.size + (s.size > 0 ? vLine : 0))
            col = s.index;
    for (const Span& s : VisibleRows())
        if (y >= s.start && y < s.start + s.size + (s.size > 0 ? hLine : 0))
            row = s.index;
}

QRect TStringGrid::CellRect(int col, int row) const
{
    QRect rect;
    for (const Span& c : VisibleCols())
        if (c.index == col)
            for (const Span& r : VisibleRows())
                if (r.index == row)
                    rect = QRect(c.start, r.start, c.size, r.size);
    return rect;
}

void TStringGrid::MoveCurrent(int col, int row)
{
    // Clamped into the non-fixed area, so Up from the first non-fixed row stays put.
    col = std::clamp(col, fixedCols_, colCount_ - 1);
    row = std::clamp(row, fixedRows_, rowCount_ - 1);
    // Scrolls even when the cell is unchanged, so a key on the current cell still brings it into
    // view; SetTopRow and SetLeftCol repaint on their own.
    ScrollInView(col, row);
    if (col == col_ && row == row_)
        return;
    col_ = col;
    row_ = row;
    Invalidate();
}

void TStringGrid::ScrollInView(int col, int row)
{
    if (row < topRow_)
        SetTopRow(row);
    else
        SetTopRow(std::max(topRow_, TopRowShowing(row)));
    // With row selection the columns do not scroll to follow the current column.
    if (options_ & goRowSelect)
        return;
    if (col < leftCol_)
        SetLeftCol(col);
    else
        SetLeftCol(std::max(leftCol_, LeftColShowing(col)));
}

void TStringGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    TGridCanvas canvas(painter);
    // canvas_ points at this stack canvas only for the paint pass, so Canvas() works in DrawCell
    // and OnDrawCell.
    canvas_ = &canvas;
    const int vLine = VertLineWidth();
    const int hLine = HorzLineWidth();
    const QColor fixedLine = ToQColor(platform::vcl::clBlack);
    const QColor line = QColor(192, 192, 192);
    const std::vector<Span> cols = VisibleCols();
    for (const Span& r : VisibleRows()) {
        // Zero-sized rows and columns get neither a cell nor a line, matching the layout that
        // gives them no line width.
        if (r.size <= 0)
            continue;
        for (const Span& c : cols) {
            if (c.size <= 0)
                continue;
            const QRect rect(c.start, r.start, c.size, r.size);
            PaintCell(canvas, c.index, r.index, rect);
            // A cell in a fixed row or column uses the goFixed... options and the black line
            // colour; the rest use light grey.
            const bool fixed = c.index < fixedCols_ || r.index < fixedRows_;
            if (vLine > 0 && (options_ & (fixed ? goFixedVertLine : goVertLine)))
                painter.fillRect(QRect(rect.right() + 1, rect.top(), vLine, rect.height() + hLine),
                                 fixed ? fixedLine : line);
            if (hLine > 0 && (options_ & (fixed ? goFixedHorzLine : goHorzLine)))
                painter.fillRect(QRect(rect.left(), rect.bottom() + 1, rect.width() + vLine, hLine),
                                 fixed ? fixedLine : line);
        }
    }
    canvas_ = nullptr;
}

void TStringGrid::PaintCell(TGridCanvas& canvas, int col, int row, const QRect& rect)
{
    TGridDrawState state = 0;
    // Fixed cells are never marked selected; under goRowSelect the whole current row is selected,
    // otherwise only the current cell.
    if (col < fixedCols_ || row < fixedRows_)
        state |= gdFixed;
    else if (row == row_ && ((options_ & goRowSelect) || col == col_))
        state |= gdSelected;
    // Focused needs the grid to hold keyboard focus.
    if (col == col_ && row == row_ && hasFocus())
        state |= gdFocused;
    canvas.PenColor = ToQColor(platform::vcl::clBlack);
    if (state & gdFixed) {
        canvas.BrushColor = ToQColor(fixedColor_);
        canvas.FontColor = ToQColor(clWindowText);
    } else if ((state & gdSelected) &&
               (!(state & gdFocused) || (options_ & (goDrawFocusSelected | goRowSelect)))) {
        canvas.BrushColor = ToQColor(clHighlight);
        canvas.FontColor = ToQColor(clHighlightText);
    } else {
        canvas.BrushColor = ToQColor(color_);
        canvas.FontColor = ToQColor(clWindowText);
    }
    // The fill comes before DrawCell so a cell whose drawing writes nothing still shows its
    // background.
    canvas.FillRect(rect);
    canvas.Painter().save();
    // The clip keeps DrawCell and OnDrawCell inside the cell, off its neighbours and lines.
    canvas.Painter().setClipRect(rect);
    DrawCell(col, row, rect, state);
    canvas.Painter().restore();
}

void TStringGrid::DrawCell(int col, int row, const QRect& rect, TGridDrawState state)
{
    if (defaultDrawing_)
        Canvas().TextRect(rect, rect.left() + 2, rect.top() + 2, Cells(col, row));
    emit OnDrawCell(col, row, rect, state);
}

void TStringGrid::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (button == Qt::LeftButton) {
        int col = -1;
        int row = -1;
        MouseToCell(x, y, col, row);
        // A press on a fixed cell or beyond the cells clears tracking, so a later drag does not
        // move the current cell.
        tracking_ = col >= fixedCols_ && row >= fixedRows_;
        if (tracking_)
            MoveCurrent(col, row);
    }
    // Emitted for every button after the move, so handlers already see the new current cell.
    emit OnMouseDown(button, shift, x, y);
}

void TStringGrid::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (button == Qt::LeftButton)
        tracking_ = false;
    emit OnMouseUp(button, shift, x, y);
}

void TStringGrid::KeyDown(int key, Qt::KeyboardModifiers shift)
{
    // OnKeyDown fires before the move, so handlers see the cell as it was.
    emit OnKeyDown(key, shift);
    const bool rowSelect = options_ & goRowSelect;
    const int page = std::max(1, VisibleRowCount());
    // With Ctrl held only Home and End act; any other key does nothing more.
    if (shift & Qt::ControlModifier) {
        if (key == Qt::Key_Home)
            MoveCurrent(fixedCols_, fixedRows_);
        else if (key == Qt::Key_End)
            MoveCurrent(colCount_ - 1, rowCount_ - 1);
        return;
    }
    switch (key) {
    case Qt::Key_Up:
        MoveCurrent(col_, row_ - 1);
        break;
    case Qt::Key_Down:
        MoveCurrent(col_, row_ + 1);
        break;
    case Qt::Key_PageUp:
        // The page is measured before scrolling: with 10 visible rows, Page Down from top 5 and
        // row 7 gives top 15 and row 17, each clamped.
        SetTopRow(topRow_ - page);
        MoveCurrent(col_, row_ - page);
        break;
    case Qt::Key_PageDown:
        SetTopRow(topRow_ + page);
        MoveCurrent(col_, row_ + page);
        break;
    case Qt::Key_Home:
        // Under goRowSelect Home and End move between rows, and Left and Right scroll the columns
        // instead of changing the current column.
        rowSelect ? MoveCurrent(col_, fixedRows_) : MoveCurrent(fixedCols_, row_);
        break;
    case Qt::Key_End:
        rowSelect ? MoveCurrent(col_, rowCount_ - 1) : MoveCurrent(colCount_ - 1, row_);
        break;
    case Qt::Key_Left:
        rowSelect ? SetLeftCol(leftCol_ - 1) : MoveCurrent(col_ - 1, row_);
        break;
    case Qt::Key_Right:
        rowSelect ? SetLeftCol(leftCol_ + 1) : MoveCurrent(col_ + 1, row_);
        break;
    default:
        break;
    }
}

void TStringGrid::KeyUp(int key, Qt::KeyboardModifiers shift) { emit OnKeyUp(key, shift); }

void TStringGrid::mousePressEvent(QMouseEvent* event)
{
    // Any button takes focus, so the grid then receives the keys.
    setFocus(Qt::MouseFocusReason);
    const QPoint p = event->position().toPoint();
    MouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Handled as one more press first, so the double-clicked cell is current before OnDblClick.
    mousePressEvent(event);
    emit OnDblClick();
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (tracking_ && (event->buttons() & Qt::LeftButton)) {
        // Dragging with the button held moves the current cell along.
        int col = -1;
        int row = -1;
        MouseToCell(p.x(), p.y(), col, row);
        // Outside the cells or over fixed ones the current cell stays; OnMouseMove fires either
        // way.
        if (col >= fixedCols_ && row >= fixedRows_)
            MoveCurrent(col, row);
    }
    emit OnMouseMove(event->buttons(), event->modifiers(), p.x(), p.y());
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    MouseUp(event->button(), event->modifiers(), p.x(), p.y());
}

void TStringGrid::keyPressEvent(QKeyEvent* event)
{
    KeyDown(event->key(), event->modifiers());
    // Navigation keys stay accepted so they stop at the grid.
    if (!IsNavigationKey(event->key()))
        event->ignore();  // other keys go on to the window
}

void TStringGrid::keyReleaseEvent(QKeyEvent* event)
{
    // Holding a key repeats its press but the key comes up once.
    if (event->isAutoRepeat())
        return;
    KeyUp(event->key(), event->modifiers());
}

}  // namespace desktop::components
