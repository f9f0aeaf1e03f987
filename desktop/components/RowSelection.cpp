/*
 * Keeps one 'Y'/'N' flag per grid row and updates it from the mouse and key events the grid
 * forwards. MouseDown stores the pressed row only in multi-select mode, and MouseUp reads it to
 * select a dragged range. Clicks and plain navigation keys set the anchor row from which Shift
 * ranges start.
 */
#include "desktop/components/RowSelection.h"

#include <algorithm>

namespace desktop::components {

TRowSelection::TRowSelection(int rowCount, int fixedRows) : flags_(std::max(rowCount, 0), 'N'), anchorRow_(fixedRows)
{
    SetFlag(fixedRows, 'Y');
}

void TRowSelection::SyncRowCount(int rowCount)
{
    rowCount = std::max(rowCount, 0);
    if (KnownRowCount() > rowCount)
        flags_.assign(rowCount, 'N');
    if (rowCount > KnownRowCount())
        flags_.append(rowCount - KnownRowCount(), 'N');
}

void TRowSelection::MouseDown(int row)
{
    if (multiSelect_)
        pressRow_ = row;
}

void TRowSelection::MouseUp(int row, TShiftState shift)
{
    // Row -1 maps to the last row; with no flags this gives -1, which SetFlag ignores.
    const int release = row < 0 ? KnownRowCount() - 1 : row;
    if (!multiSelect_) {
        SetFlag(anchorRow_, 'N');
        SetFlag(release, 'Y');
        anchorRow_ = release;
        return;
    }
    // Keys are masked to the three modifiers; any combination other than none, Shift alone or Ctrl
    // alone leaves the selection unchanged.
    const TShiftState keys = shift & (ssShift | ssAlt | ssCtrl);
    if (keys == 0) {
        ClearRowFlags();
        // A press over no row makes the release a plain click.
        if (pressRow_ < 0 || pressRow_ == release) {
            SetFlag(release, 'Y');
            anchorRow_ = release;
        } else {
            SetRange(pressRow_, release);  // the rows passed over with the button held
        }
    } else if (keys == ssShift) {
        ClearRowFlags();
        // Shift keeps the anchor, so each Shift release spans from the same row: anchor 3, release
        // at 7 marks rows 3 to 7, and a later release at 1 marks rows 1 to 3.
        SetRange(anchorRow_, release);
    } else if (keys == ssCtrl) {
        if (IsSelected(release)) {
            SetFlag(release, 'N');
        } else {
            SetFlag(release, 'Y');
            anchorRow_ = release;
        }
    }
}

bool TRowSelection::KeyUp(bool navigationKey, TShiftState shift, int currentRow)
{
    if (!navigationKey)
        return false;
    const TShiftState keys = shift & (ssShift | ssAlt | ssCtrl);
    if (keys == 0) {
        ClearRowFlags();
        SetFlag(currentRow, 'Y');
        anchorRow_ = currentRow;
        return true;
    }
    if (multiSelect_ && keys == ssShift) {
        // Unlike Shift with the mouse, nothing is cleared and the anchor follows the current row,
        // so a range grows step by step: anchor 2, Shift+Down to 3 marks rows 2 and 3 and anchors
        // 3.
        SetRange(anchorRow_, currentRow);
        anchorRow_ = currentRow;
        return true;
    }
    return false;
}

void TRowSelection::ClearRowFlags() { std::fill(flags_.begin(), flags_.end(), 'N'); }

bool TRowSelection::IsSelected(int row) const { return row >= 0 && row < KnownRowCount() && flags_[row] == 'Y'; }

void TRowSelection::SetFlag(int row, char flag)
{
    if (row >= 0 && row < KnownRowCount())
        flags_[row] = flag;
}

void TRowSelection::SetRange(int from, int to)
{
    const int first = std::max(std::min(from, to), 0);
    const int last = std::min(std::max(from, to), KnownRowCount() - 1);
    for (int row = first; row <= last; ++row)
        flags_[row] = 'Y';
}

}  // namespace desktop::components
