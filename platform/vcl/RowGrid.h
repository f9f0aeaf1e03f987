#pragma once
// An in-memory table with the grid interface the program uses on its hidden
// string grids (GridData, GridBench, GridConnLines, ...): texts by column and
// row, a settable row and column count, and an object pointer per cell (the
// program keeps a row's control in column 0, a line's two item controls in
// columns 8 and 9). Row 0 is the grid's fixed header row: the program keeps
// no items there, so RowCount 1 means "no items".
//
// As in the original grids, reading a cell outside the grid gives "" (and a
// null object), and a cell written outside the grid is kept and shows once
// the grid grows to include it. Shrinking the grid drops the rows or columns
// cut off; growing it adds empty ones. Plain C++ (the store uses it without
// widgets).

#include <string>
#include <string_view>
#include <vector>

namespace platform::vcl {

class RowGrid {
public:
    explicit RowGrid(int colCount = 5, int rowCount = 1);

    int ColCount() const { return colCount_; }
    void SetColCount(int count);  // at least 1
    int RowCount() const { return rowCount_; }
    void SetRowCount(int count);  // at least 1 (the header row)

    // Cells[col][row] of the original.
    const std::string& Cells(int col, int row) const;
    void SetCells(int col, int row, std::string text);
    // Objects[col][row] of the original: not owned by the grid.
    void* Objects(int col, int row) const;
    void SetObjects(int col, int row, void* object);
    template <class T>
    T* ObjectAs(int col, int row) const
    {
        return static_cast<T*>(Objects(col, row));
    }

    // The texts of a row, ColCount of them; setting takes at most ColCount.
    std::vector<std::string> Rows(int row) const;
    void SetRows(int row, const std::vector<std::string>& texts);

    // Adds an empty row at the end and returns its index.
    int AppendRow();
    // Inserts an empty row before `row` (0..RowCount); later rows move down.
    void InsertRow(int row);
    // Removes a row with its texts and objects; later rows move up.
    void DeleteRow(int row);
    // Moves a row with its texts and objects to index `to`; the rows between shift by one.
    void MoveRow(int from, int to);
    // The first row from `fromRow` on whose cell in `col` is exactly `text`, or -1.
    int FindRow(int col, std::string_view text, int fromRow = 1) const;
    // Removes every row below the header: RowCount 1, row 0 kept.
    void Clear();

private:
    struct Row {
        std::vector<std::string> cells;
        std::vector<void*> objects;
    };
    void CheckRow(int row, int limit, const char* what) const;
    Row& StoredRow(int col, int row);
    void Reserve(int rows);

    int colCount_;
    int rowCount_;
    std::vector<Row> rows_;  // at least rowCount_ entries; more after writes outside the grid
};

}  // namespace platform::vcl
