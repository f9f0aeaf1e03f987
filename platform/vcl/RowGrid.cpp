/*
 * Stores the grid as a vector of rows, each with its own text and object vectors that grow only as
 * far as the highest column written to them. Reads return "" or null for any cell not stored.
 * Writes go through StoredRow, which adds every row up to the one written. rowCount_ is the count
 * the grid reports, and rows_ may hold more entries. The row operations check their indexes
 * against rowCount_ and throw std::out_of_range outside it.
 */
#include "platform/vcl/RowGrid.h"

#include <algorithm>
#include <stdexcept>

namespace platform::vcl {

// Both counts are raised to at least 1, so a grid always has its header row: RowGrid(0, 0) gives
// one column and one row.
RowGrid::RowGrid(int colCount, int rowCount) : colCount_(std::max(1, colCount)), rowCount_(std::max(1, rowCount))
{
    rows_.resize(static_cast<size_t>(rowCount_));
}

void RowGrid::SetColCount(int count)
{
    // Shrinking trims each stored row to the new width, dropping texts and objects past it;
    // growing stores nothing, as reads past a row's end already give "" and null.
    colCount_ = std::max(1, count);
    for (Row& row : rows_) {
        if (row.cells.size() > static_cast<size_t>(colCount_))
            row.cells.resize(static_cast<size_t>(colCount_));
        if (row.objects.size() > static_cast<size_t>(colCount_))
            row.objects.resize(static_cast<size_t>(colCount_));
    }
}

void RowGrid::SetRowCount(int count)
{
    count = std::max(1, count);
    // Only a shrink drops stored rows, those written below the old count included; a grow just
    // makes sure rows_ holds count entries.
    if (count < rowCount_)
        rows_.resize(static_cast<size_t>(count));  // the rows cut off are gone
    Reserve(count);
    rowCount_ = count;
}

void RowGrid::Reserve(int rows)
{
    if (rows_.size() < static_cast<size_t>(rows))
        rows_.resize(static_cast<size_t>(rows));
}

const std::string& RowGrid::Cells(int col, int row) const
{
    // A function-local static, so the reference returned stays valid after the call.
    static const std::string empty;
    if (col < 0 || row < 0 || static_cast<size_t>(row) >= rows_.size())
        return empty;
    const Row& r = rows_[static_cast<size_t>(row)];
    return static_cast<size_t>(col) < r.cells.size() ? r.cells[static_cast<size_t>(col)] : empty;
}

RowGrid::Row& RowGrid::StoredRow(int col, int row)
{
    if (col < 0 || row < 0)
        throw std::out_of_range("grid index out of range (" + std::to_string(col) + ", " + std::to_string(row) + ")");
    // A write at row 7 into 3 stored rows stores rows 3 to 7, the empty ones between included.
    Reserve(row + 1);
    return rows_[static_cast<size_t>(row)];
}

void RowGrid::SetCells(int col, int row, std::string text)
{
    Row& r = StoredRow(col, row);
    // The row's cells grow to col + 1 entries; those before col keep their text or become "".
    if (r.cells.size() <= static_cast<size_t>(col))
        r.cells.resize(static_cast<size_t>(col) + 1);
    r.cells[static_cast<size_t>(col)] = std::move(text);
}

void* RowGrid::Objects(int col, int row) const
{
    if (col < 0 || row < 0 || static_cast<size_t>(row) >= rows_.size())
        return nullptr;
    const Row& r = rows_[static_cast<size_t>(row)];
    return static_cast<size_t>(col) < r.objects.size() ? r.objects[static_cast<size_t>(col)] : nullptr;
}

void RowGrid::SetObjects(int col, int row, void* object)
{
    Row& r = StoredRow(col, row);
    if (r.objects.size() <= static_cast<size_t>(col))
        r.objects.resize(static_cast<size_t>(col) + 1);
    r.objects[static_cast<size_t>(col)] = object;
}

std::vector<std::string> RowGrid::Rows(int row) const
{
    std::vector<std::string> texts;
    for (int col = 0; col < colCount_; ++col)
        texts.push_back(Cells(col, row));
    return texts;
}

void RowGrid::SetRows(int row, const std::vector<std::string>& texts)
{
    // Columns with no text given are set to "", so a shorter list also clears the row's later
    // columns.
    for (int col = 0; col < colCount_; ++col)
        SetCells(col, row, static_cast<size_t>(col) < texts.size() ? texts[static_cast<size_t>(col)] : std::string());
}

void RowGrid::CheckRow(int row, int limit, const char* what) const
{
    if (row < 0 || row >= limit)
        throw std::out_of_range(std::string(what) + ": row " + std::to_string(row) + " is outside the grid");
}

int RowGrid::AppendRow()
{
    // Inserting at index rowCount_ appends; the new count minus one is the new row's index.
    InsertRow(rowCount_);
    return rowCount_ - 1;
}

void RowGrid::InsertRow(int row)
{
    CheckRow(row, rowCount_ + 1, "InsertRow");
    // Fills rows_ up to rowCount_ so the insert position always lies inside it.
    Reserve(rowCount_);
    rows_.insert(rows_.begin() + row, Row{});
    ++rowCount_;
}

void RowGrid::DeleteRow(int row)
{
    CheckRow(row, rowCount_, "DeleteRow");
    rows_.erase(rows_.begin() + row);
    // Deleting the only row leaves rowCount_ at 1, and the Reserve below puts an empty row back in
    // its place.
    rowCount_ = std::max(1, rowCount_ - 1);
    Reserve(rowCount_);
}

void RowGrid::MoveRow(int from, int to)
{
    CheckRow(from, rowCount_, "MoveRow");
    CheckRow(to, rowCount_, "MoveRow");
    const auto first = rows_.begin();
    // std::rotate moves the row and shifts those between by one: from 1 to 3 turns rows a,b,c,d
    // into a,c,d,b; from 3 to 1 turns them into a,d,b,c.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else if (from > to)
        std::rotate(first + to, first + from, first + from + 1);
}

int RowGrid::FindRow(int col, std::string_view text, int fromRow) const
{
    // A negative fromRow starts at row 0, the header; rows at rowCount_ and beyond are not
    // searched.
    for (int row = std::max(0, fromRow); row < rowCount_; ++row)
        if (Cells(col, row) == text)
            return row;
    return -1;
}

void RowGrid::Clear()
{
    // Row 0 keeps its texts and objects; every stored row after it is dropped.
    rows_.resize(1);
    rowCount_ = 1;
}

}  // namespace platform::vcl
