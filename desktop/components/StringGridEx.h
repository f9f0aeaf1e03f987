#pragma once
// A string grid that keeps a selection flag per row and selects rows with the
// mouse and the keyboard: plain clicks and arrow keys select one row, with
// MultiSelect a drag selects the rows passed over, Shift extends from the
// anchor row and Ctrl toggles a row. Selected rows are painted in
// SelectedColor / SelectedTextColor; fixed cells never are. The rules live in
// TRowSelection; this widget feeds it the grid's events.

#include "desktop/components/RowSelection.h"
#include "desktop/components/StringGrid.h"
#include "desktop/components/SystemColors.h"

namespace desktop::components {

class TStringGridEx : public TStringGrid {
    Q_OBJECT
public:
    explicit TStringGridEx(QWidget* parent = nullptr);

    // A raised edge on the left and top of every cell; repaints on change.
    bool CTL3D() const { return ctl3d_; }
    void SetCTL3D(bool on);
    // Colours of selected rows; repaint on change.
    TColor SelectedColor() const { return selectedColor_; }
    void SetSelectedColor(TColor color);
    TColor SelectedTextColor() const { return selectedTextColor_; }
    void SetSelectedTextColor(TColor color);
    // Whether drags, Shift and Ctrl select several rows; stored only.
    bool MultiSelect() const { return selection_.MultiSelect(); }
    void SetMultiSelect(bool on) { selection_.SetMultiSelect(on); }

    // A row's flag as last brought in step with RowCount.
    bool RowSelected(int row) const { return selection_.IsSelected(row); }

protected:
    void DrawCell(int col, int row, const QRect& rect, TGridDrawState state) override;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void KeyUp(int key, Qt::KeyboardModifiers shift) override;

private:
    int RowAt(int x, int y) const;

    TRowSelection selection_;
    TColor selectedColor_ = clHighlight;
    TColor selectedTextColor_ = clHighlightText;
    bool ctl3d_ = false;
};

// The keys held during an event, as the row selection counts them.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers);

}  // namespace desktop::components
