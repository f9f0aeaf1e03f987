#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/vcl/RowGrid.h"

using namespace platform::vcl;

namespace {

// Column 0 of each row below the header, for comparing row orders.
std::vector<std::string> Keys(const RowGrid& grid)
{
    std::vector<std::string> keys;
    for (int row = 1; row < grid.RowCount(); ++row)
        keys.push_back(grid.Cells(0, row));
    return keys;
}

// A grid like GridData: nine columns, a header row and items a, b, c, d,
// each with its control in column 0 (the address of a local int).
struct ItemGrid {
    int controls[4] = {};
    RowGrid grid{9, 1};
    ItemGrid()
    {
        for (int i = 0; i < 4; ++i) {
            const int row = grid.AppendRow();
            grid.SetCells(0, row, std::string(1, static_cast<char>('a' + i)));
            grid.SetCells(8, row, std::to_string(i));
            grid.SetObjects(0, row, &controls[i]);
        }
    }
};

}  // namespace

TEST(RowGrid, CellsAndObjectsByColumnAndRow)
{
    RowGrid grid(9, 1);
    EXPECT_EQ(grid.RowCount(), 1);  // header only: no items
    EXPECT_EQ(grid.AppendRow(), 1);
    grid.SetCells(1, 1, "/home/u/My Pages/Plan.doc");
    grid.SetCells(8, 1, "12");
    int control = 0;
    grid.SetObjects(0, 1, &control);
    EXPECT_EQ(grid.Cells(1, 1), "/home/u/My Pages/Plan.doc");
    EXPECT_EQ(grid.Cells(2, 1), "");
    EXPECT_EQ(grid.ObjectAs<int>(0, 1), &control);
    EXPECT_EQ(grid.Objects(8, 1), nullptr);
    EXPECT_EQ(grid.Rows(1), (std::vector<std::string>{"", "/home/u/My Pages/Plan.doc", "", "", "", "", "", "", "12"}));

    // Reading outside the grid gives empty cells and null objects.
    for (auto [col, row] : {std::pair{-1, 1}, {9, 1}, {0, 2}, {0, -1}, {100, 100}}) {
        EXPECT_EQ(grid.Cells(col, row), "") << col << "," << row;
        EXPECT_EQ(grid.Objects(col, row), nullptr) << col << "," << row;
    }
    EXPECT_THROW(grid.SetCells(-1, 0, "x"), std::out_of_range);

    // A cell written below the last row shows once the grid grows to it.
    grid.SetCells(3, 3, "later");
    EXPECT_EQ(grid.RowCount(), 2);
    grid.SetRowCount(4);
    EXPECT_EQ(grid.Cells(3, 3), "later");
    EXPECT_EQ(grid.Cells(3, 2), "");
}

TEST(RowGrid, ShrinkingDropsAndGrowingAddsEmptyRowsAndColumns)
{
    ItemGrid items;
    RowGrid& grid = items.grid;
    grid.SetRowCount(3);  // keeps a, b
    EXPECT_EQ(Keys(grid), (std::vector<std::string>{"a", "b"}));
    grid.SetRowCount(5);
    EXPECT_EQ(Keys(grid), (std::vector<std::string>{"a", "b", "", ""}));
    EXPECT_EQ(grid.Objects(0, 3), nullptr);

    grid.SetColCount(8);  // column 8 is cut off ...
    grid.SetColCount(9);  // ... and comes back empty
    EXPECT_EQ(grid.Cells(8, 1), "");
    EXPECT_EQ(grid.Cells(0, 1), "a");

    grid.SetRowCount(0);
    EXPECT_EQ(grid.RowCount(), 1);
}

TEST(RowGrid, InsertDeleteAndMoveCarryTextsAndObjects)
{
    const struct {
        const char* what;
        void (*change)(RowGrid&);
        std::vector<std::string> keys;
    } cases[] = {
        {"delete row 2", [](RowGrid& g) { g.DeleteRow(2); }, {"a", "c", "d"}},
        {"delete the last row", [](RowGrid& g) { g.DeleteRow(4); }, {"a", "b", "c"}},
        {"insert at 1", [](RowGrid& g) { g.InsertRow(1); }, {"", "a", "b", "c", "d"}},
        {"insert at the end", [](RowGrid& g) { g.InsertRow(5); }, {"a", "b", "c", "d", ""}},
        {"move down", [](RowGrid& g) { g.MoveRow(1, 3); }, {"b", "c", "a", "d"}},
        {"move up", [](RowGrid& g) { g.MoveRow(4, 2); }, {"a", "d", "b", "c"}},
        {"move in place", [](RowGrid& g) { g.MoveRow(2, 2); }, {"a", "b", "c", "d"}},
        {"clear", [](RowGrid& g) { g.Clear(); }, {}},
    };
    for (const auto& c : cases) {
        ItemGrid items;
        c.change(items.grid);
        EXPECT_EQ(Keys(items.grid), c.keys) << c.what;
        // Every row's object and column 8 still belong to its item.
        for (int row = 1; row < items.grid.RowCount(); ++row) {
            const std::string key = items.grid.Cells(0, row);
            const int* expected = key.empty() ? nullptr : &items.controls[key[0] - 'a'];
            EXPECT_EQ(items.grid.ObjectAs<int>(0, row), expected) << c.what << " row " << row;
            EXPECT_EQ(items.grid.Cells(8, row), key.empty() ? "" : std::to_string(key[0] - 'a')) << c.what;
        }
    }
    ItemGrid items;
    EXPECT_THROW(items.grid.DeleteRow(5), std::out_of_range);
    EXPECT_THROW(items.grid.InsertRow(6), std::out_of_range);
    EXPECT_THROW(items.grid.MoveRow(1, 5), std::out_of_range);
}

TEST(RowGrid, FindRowAndWholeRows)
{
    ItemGrid items;
    RowGrid& grid = items.grid;
    grid.SetCells(0, 0, "c");  // the header row is not searched by default
    EXPECT_EQ(grid.FindRow(0, "c"), 3);
    EXPECT_EQ(grid.FindRow(0, "c", 0), 0);
    EXPECT_EQ(grid.FindRow(0, "C"), -1);
    EXPECT_EQ(grid.FindRow(8, "3", 2), 4);

    grid.SetRows(2, {"x", "y"});
    EXPECT_EQ(grid.Rows(2), (std::vector<std::string>{"x", "y", "", "", "", "", "", "", ""}));
    EXPECT_EQ(grid.ObjectAs<int>(0, 2), &items.controls[1]);  // texts only
}
