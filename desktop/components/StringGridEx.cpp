/*
 * Connects the grid's mouse, key and paint events to a TRowSelection that holds one flag per row.
 * The mouse-up, key-up and paint handlers first bring the selection's row count in step with
 * RowCount. Each event handler then hands the selection the row under the pointer, or the current
 * row, with the held keys, and passes the event on to TStringGrid. DrawCell paints the flags: it
 * fills selected non-fixed cells in the selection colours before the base drawing, then adds the
 * raised edge on top.
 */
#include "desktop/components/StringGridEx.h"

namespace desktop::components {

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers)
{
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    return shift;
}

TStringGridEx::TStringGridEx(QWidget* parent)
    : TStringGrid(parent), selection_(RowCount(), FixedRows())
{
    SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goDrawFocusSelected | goRowSelect);
}

void TStringGridEx::SetCTL3D(bool on)
{
    if (ctl3d_ == on)
        return;
    ctl3d_ = on;
    Invalidate();
}

void TStringGridEx::SetSelectedColor(TColor color)
{
    if (selectedColor_ == color)
        return;
    selectedColor_ = color;
    Invalidate();
}

void TStringGridEx::SetSelectedTextColor(TColor color)
{
    if (selectedTextColor_ == color)
        return;
    selectedTextColor_ = color;
    Invalidate();
}

int TStringGridEx::RowAt(int x, int y) const
{
    int col = -1;
    int row = -1;
    // Only the row is kept; both start at -1 before MouseToCell fills them in.
    MouseToCell(x, y, col, row);
    return row;
}

void TStringGridEx::DrawCell(int col, int row, const QRect& rect, TGridDrawState state)
{
    // Rows may have been added or removed since the last event, so the flags are resized before
    // IsSelected is asked.
    selection_.SyncRowCount(RowCount());
    TGridCanvas& canvas = Canvas();
    // The fill comes before the base drawing so that the cell's text lands on the selection
    // colour; fixed columns and rows are left to the base look.
    if (selection_.IsSelected(row) && col >= FixedCols() && row >= FixedRows()) {
        canvas.FontColor = ToQColor(selectedTextColor_);
        canvas.BrushColor = ToQColor(selectedColor_);
        canvas.FillRect(rect);
    }
    TStringGrid::DrawCell(col, row, rect, state);
    // The edge is drawn only when both vertical and horizontal lines are on. The polyline runs
    // bottom-left, top-left, top-right, which covers the left and top sides.
    if (ctl3d_ && (Options() & goVertLine) && (Options() & goHorzLine)) {
        canvas.PenColor = ToQColor(clHighlightText);
        canvas.Polyline({rect.bottomLeft(), rect.topLeft(), rect.topRight()});
    }
}

void TStringGridEx::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    // Without MultiSelect the press is not reported, so no drag selection can begin.
    if (MultiSelect())
        selection_.MouseDown(RowAt(x, y));
    TStringGrid::MouseDown(button, shift, x, y);
}

void TStringGridEx::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    selection_.SyncRowCount(RowCount());
    // The release is always reported, whatever MultiSelect says; the selection decides what Shift
    // and Ctrl mean.
    selection_.MouseUp(RowAt(x, y), ShiftStateOf(shift));
    Invalidate();
    TStringGrid::MouseUp(button, shift, x, y);
}

void TStringGridEx::KeyUp(int key, Qt::KeyboardModifiers shift)
{
    selection_.SyncRowCount(RowCount());
    // KeyUp reports whether any flag changed, and only then is the grid repainted; Row() is the
    // current row after the key moved it.
    if (selection_.KeyUp(IsNavigationKey(key), ShiftStateOf(shift), Row()))
        Invalidate();
    TStringGrid::KeyUp(key, shift);
}

}  // namespace desktop::components
