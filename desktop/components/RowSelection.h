#pragma once
// The row selection of TStringGridEx, apart from any widget: a "Y"/"N" flag
// per row, the row count the flags were laid out for, the anchor row from
// which Shift ranges start, and the row pressed while MultiSelect is on.
// Rows outside the flags are never touched: ranges are cut to the rows there
// are, and a row that is gone is skipped.

#include <string>

namespace desktop::components {

// The keys held during a mouse or key event, as the original counted them.
enum TShiftKey : unsigned { ssShift = 1u << 0, ssAlt = 1u << 1, ssCtrl = 1u << 2 };
using TShiftState = unsigned;

class TRowSelection {
public:
    // Flags for rowCount rows, the first row below the fixed rows selected and anchored.
    TRowSelection(int rowCount, int fixedRows);

    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool on) { multiSelect_ = on; }

    // Brings the flags in step with the grid's row count: a grid that shrank
    // loses its whole selection; one that grew gets unselected rows.
    void SyncRowCount(int rowCount);

    // A button went down over row (-1: over no row).
    void MouseDown(int row);
    // A button came up over row; -1 (over no row) counts as the last row.
    void MouseUp(int row, TShiftState shift);
    // A key came up; currentRow is where the key's press left the grid's current row.
    // Returns whether the selection was worked on (the grid then repaints).
    bool KeyUp(bool navigationKey, TShiftState shift, int currentRow);
    void ClearRowFlags();

    bool IsSelected(int row) const;
    std::string Flags() const { return flags_; }  // one 'Y' or 'N' per row
    int KnownRowCount() const { return static_cast<int>(flags_.size()); }
    int AnchorRow() const { return anchorRow_; }
    int PressRow() const { return pressRow_; }

private:
    void SetFlag(int row, char flag);
    void SetRange(int from, int to);

    std::string flags_;
    bool multiSelect_ = false;
    int anchorRow_ = 0;
    int pressRow_ = -1;
};

}  // namespace desktop::components
