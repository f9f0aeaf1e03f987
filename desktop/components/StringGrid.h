#pragma once
// A visible string grid with the original's model: ColCount x RowCount text
// cells, the first FixedRows rows and FixedCols columns fixed (they do not
// scroll and are drawn in FixedColor), a current cell (Col, Row), per column
// and row sizes, and cells painted one by one through DrawCell, whose canvas
// carries the brush and font colours prepared for the cell. Mouse and key
// handling are virtual (MouseDown, MouseUp, KeyDown, KeyUp) and end in the
// grid's events (OnMouseDown ...), so a derived grid can add to them.

#include <QAbstractScrollArea>
#include <QColor>
#include <QRect>
#include <QString>

#include <initializer_list>
#include <span>
#include <memory>
#include <vector>

#include "platform/vcl/Colors.h"

class QPainter;

namespace desktop::components {

using platform::vcl::TColor;

enum TGridOption : unsigned {
    goFixedVertLine = 1u << 0,
    goFixedHorzLine = 1u << 1,
    goVertLine = 1u << 2,
    goHorzLine = 1u << 3,
    goRangeSelect = 1u << 4,
    goDrawFocusSelected = 1u << 5,
    goRowSelect = 1u << 6,
};
using TGridOptions = unsigned;

enum TGridDrawStateFlag : unsigned { gdSelected = 1u << 0, gdFocused = 1u << 1, gdFixed = 1u << 2 };
using TGridDrawState = unsigned;

// Home, End, Page Up, Page Down and the four arrows: the keys that move the current cell.
bool IsNavigationKey(int key);

// The painter of one cell with the colours the grid prepared for it.
class TGridCanvas {
public:
    explicit TGridCanvas(QPainter& painter) : painter_(painter) {}

    QColor BrushColor;
    QColor FontColor;
    QColor PenColor;

    QPainter& Painter() { return painter_; }
    void FillRect(const QRect& rect);
    // Fills rect with the brush and writes text from (x, y), clipped to rect.
    void TextRect(const QRect& rect, int x, int y, const QString& text);
    // A one-pixel line in the pen colour through the points, both ends included.
    void Polyline(std::initializer_list<QPoint> points);

private:
    QPainter& painter_;
};

// The texts of rows that a grid shows without holding them, asked for as
// the rows are painted or read: a long list costs the grid no cell per text.
class TGridRowTexts {
public:
    virtual ~TGridRowTexts() = default;
    // The text of column `col` of the `index`th row given.
    virtual QString Text(size_t index, int col) const = 0;
};

class TStringGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent = nullptr);

    int ColCount() const { return colCount_; }
    void SetColCount(int count);
    int RowCount() const { return rowCount_; }
    void SetRowCount(int count);
    // SetRowCount for fewer rows, handing back the cells of the rows given
    // up instead of freeing them here: a long list can then be let go on
    // another thread. The owner returned may be destroyed on any thread.
    std::shared_ptr<const void> CutRows(int count);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int count);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int count);

    // Shows `count` rows below the fixed ones, their texts read from `texts`
    // (index 0 the first row below the fixed ones), in place of the rows
    // there. A cell set later holds its own text; the grid then holds the
    // cells of the rows near it too (RowHeld), their texts read once.
    void SetRowTexts(std::shared_ptr<const TGridRowTexts> texts, int count);
    // The grid holds the row's cells itself rather than reading them from
    // its row texts.
    bool RowHeld(int row) const;

    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& text);
    // Sets the cells of a row from column 0 on (at most ColCount) and repaints
    // once: for filling many rows.
    void SetRowCells(int row, std::span<const QString> texts);
    void* Objects(int col, int row) const;
    void SetObjects(int col, int row, void* object);

    // The current cell; setting a row or column outside the non-fixed ones is ignored.
    int Row() const { return row_; }
    void SetRow(int row);
    int Col() const { return col_; }
    void SetCol(int col);
    int TopRow() const { return topRow_; }
    void SetTopRow(int row);
    int LeftCol() const { return leftCol_; }
    void SetLeftCol(int col);
    int VisibleRowCount() const;  // non-fixed rows wholly visible from TopRow

    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int width);  // also resets every column's width
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int height);  // also resets every row's height
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    int RowHeights(int row) const;
    void SetRowHeights(int row, int height);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int width);

    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions options);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor color);
    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool on) { defaultDrawing_ = on; }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    // The cell under a point of the grid's client area; -1 on an axis where the
    // point lies beyond the last cell.
    void MouseToCell(int x, int y, int& col, int& row) const;
    // Where a cell is drawn in the client area; empty when it is not visible.
    QRect CellRect(int col, int row) const;

    // A colour of the original (RGB or system colour) for this grid's palette.
    QColor ToQColor(TColor color) const;
    // The canvas of the cell being painted; only valid inside DrawCell and OnDrawCell.
    TGridCanvas& Canvas() { return *canvas_; }
    void Invalidate();

signals:
    void OnDrawCell(int col, int row, const QRect& rect, desktop::components::TGridDrawState state);
    void OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void OnMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void OnMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void OnDblClick();
    void OnKeyDown(int key, Qt::KeyboardModifiers shift);
    void OnKeyUp(int key, Qt::KeyboardModifiers shift);

protected:
    // Paints one cell: the default writes the cell's text, then OnDrawCell runs.
    virtual void DrawCell(int col, int row, const QRect& rect, TGridDrawState state);
    // Left presses make the pressed non-fixed cell current; then OnMouseDown.
    virtual void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    virtual void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // OnKeyDown, then the navigation keys move the current cell.
    virtual void KeyDown(int key, Qt::KeyboardModifiers shift);
    virtual void KeyUp(int key, Qt::KeyboardModifiers shift);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    struct Cell {
        QString text;
        void* object = nullptr;
    };
    struct Span {
        int index;
        int start;
        int size;
    };

    std::vector<Span> VisibleCols() const;
    std::vector<Span> VisibleRows() const;
    int VertLineWidth() const;
    int HorzLineWidth() const;
    int TopRowShowing(int row) const;
    int LeftColShowing(int col) const;
    int MaxTopRow() const;
    int MaxLeftCol() const;
    void MoveCurrent(int col, int row);
    void ScrollInView(int col, int row);
    void UpdateScrollBars();
    void PaintCell(TGridCanvas& canvas, int col, int row, const QRect& rect);
    // The cell, its block made when it has none yet.
    Cell& At(int col, int row) { return Block(row / kBlockRows)[(row % kBlockRows) * colCount_ + col]; }
    // The cell when its block is made, else none.
    const Cell* Held(int col, int row) const
    {
        const auto& block = blocks_[static_cast<size_t>(row / kBlockRows)];
        return block ? &block[(row % kBlockRows) * colCount_ + col] : nullptr;
    }
    // A block of cells, made on first use with the texts of its rows that row texts give.
    Cell* Block(int block);
    void SeedBlock(int block);
    // Block slots for rowCount_ rows; the cells of rows past it are left empty.
    void FitBlocks(int oldRowCount);
    bool FromTexts(int row) const { return rowTexts_ && row >= textsFirst_ && row < textsFirst_ + textsCount_; }

    int colCount_ = 5;
    int rowCount_ = 5;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int row_ = 1;
    int col_ = 1;
    int topRow_ = 1;
    int leftCol_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    int gridLineWidth_ = 1;
    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    // The cells in blocks of kBlockRows rows, colCount_ cells a row: a long
    // list is filled and emptied without an allocation per row, and grows
    // without moving the rows it has. A block is made when a cell of it is
    // first set; the cells of a block not made are empty or read from the
    // row texts.
    static constexpr int kBlockRows = 128;
    std::vector<std::unique_ptr<Cell[]>> blocks_;
    std::shared_ptr<const TGridRowTexts> rowTexts_;
    int textsFirst_ = 0;
    int textsCount_ = 0;
    TGridOptions options_ = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    TColor color_;
    TColor fixedColor_;
    bool defaultDrawing_ = true;
    int tag_ = 0;
    bool tracking_ = false;  // the left button went down on a non-fixed cell
    TGridCanvas* canvas_ = nullptr;
};

}  // namespace desktop::components
