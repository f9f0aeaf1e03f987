// The search grids' rows: the window's sort agrees with the store's order of
// characters, and a long result goes into the grid a slice at a time without
// losing or repeating a row, whatever happens to the grid meanwhile.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <string>
#include <vector>

#include "desktop/components/StringGrid.h"
#include "desktop/store/Search.h"
#include "desktop/ui/search/SearchRows.h"
#include "tests/support/Wait.h"

using desktop::components::TStringGrid;

namespace {

TTileGridRow RowNamed(const std::string& name, const std::string& id)
{
    TTileGridRow row(kTileGridColumns);
    row[0] = id;
    row[4] = name;
    return row;
}

TEST(SearchRows, TheGridSortOrdersCharactersAsTheStoreDoesAndKeepsEqualRowsInOrder)
{
    // ASCII, Latin, a letter from U+E000 up and one above U+FFFF (a surrogate pair in UTF-16).
    const std::vector<std::string> names{"b", "\xEF\xBD\x9E" /* U+FF5E */, "a", "\xF0\x9F\x98\x80" /* U+1F600 */,
                                         "\xC3\xA9" /* é */, "a", "", "ab", "B"};
    std::vector<TTileGridRow> rows;
    for (size_t i = 0; i < names.size(); ++i)
        rows.push_back(RowNamed(names[i], std::to_string(i)));
    TSearchGridRows grid = ToSearchGridRows(rows);
    SortSearchRows(rows, 4);
    SortSearchGridRows(grid, 4);
    ASSERT_EQ(grid.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(grid[i][4].toStdString(), rows[i][4]) << i;
        EXPECT_EQ(grid[i][0].toStdString(), rows[i][0]) << "equal names keep their order";
    }
}

TEST(SearchRows, ALongResultGoesInSliceBySliceAndRowsChangedMeanwhileStayChanged)
{
    TStringGrid grid;
    TSearchGridFill fill(grid);
    QSignalSpy filled(&fill, &TSearchGridFill::Filled);
    auto rows = std::make_shared<TSearchGridRows>();
    for (int i = 0; i < 300; ++i) {
        TSearchGridRow& row = rows->emplace_back();
        row[0] = QString::number(i + 1);
        row[4] = QString("row %1").arg(i + 1);
    }
    fill.MaxRowsPerSlice = 100;
    fill.Start(rows);
    EXPECT_TRUE(fill.Busy());
    EXPECT_EQ(grid.RowCount(), 101);
    EXPECT_EQ(grid.Row(), 1);
    // A drop rewrote a row already in the grid: the result as a whole keeps the change.
    grid.SetCells(5, 2, "NE: Elsewhere");
    TSearchGridRows all = fill.Rows();
    ASSERT_EQ(all.size(), 300u);
    EXPECT_EQ(all[1][5], "NE: Elsewhere");
    EXPECT_EQ(all[299][4], "row 300");

    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !fill.Busy(); }));
    EXPECT_EQ(filled.count(), 1);
    ASSERT_EQ(grid.RowCount(), 301);
    for (int row = 1; row <= 300; ++row)
        ASSERT_EQ(grid.Cells(0, row), QString::number(row));
    EXPECT_EQ(grid.Cells(5, 2), "NE: Elsewhere");

    // Stopped halfway, the grid keeps what it has and nothing more comes.
    fill.Start(rows);
    fill.Stop();
    EXPECT_FALSE(fill.Busy());
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.RowCount(), 101);

    // An empty result is the "none found" row.
    fill.Start(std::make_shared<TSearchGridRows>());
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(4, 1), kNoTilesFound);
    EXPECT_TRUE(fill.Rows().empty());
}

}  // namespace
