// The search grids' fill: a long result goes into the grid a slice at a time
// without losing or repeating a row, whatever happens to the grid meanwhile,
// and a result whose first rows came ahead goes on after them.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <string>
#include <vector>

#include "desktop/components/StringGrid.h"
#include "desktop/ui/search/SearchRows.h"
#include "tests/support/Wait.h"

using desktop::components::TStringGrid;

namespace {

std::shared_ptr<TSearchGridRows> NumberedRows(int count)
{
    auto rows = std::make_shared<TSearchGridRows>();
    for (int i = 0; i < count; ++i) {
        TSearchGridRow& row = rows->emplace_back();
        row[0] = QString::number(i + 1);
        row[4] = QString("row %1").arg(i + 1);
    }
    return rows;
}

TEST(SearchRows, ALongResultGoesInSliceBySliceAndRowsChangedMeanwhileStayChanged)
{
    TStringGrid grid;
    TSearchGridFill fill(grid);
    QSignalSpy filled(&fill, &TSearchGridFill::Filled);
    const auto rows = NumberedRows(300);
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

TEST(SearchRows, TheWholeResultGoesOnAfterItsFirstRowsWithoutRepeatingThem)
{
    TStringGrid grid;
    TSearchGridFill fill(grid);
    QSignalSpy filled(&fill, &TSearchGridFill::Filled);
    const auto all = NumberedRows(300);
    auto first = std::make_shared<TSearchGridRows>(all->begin(), all->begin() + 120);
    fill.MaxRowsPerSlice = 100;

    // The whole result arrives while the first rows are still going in, and after they are all in.
    for (const bool firstRowsDone : {false, true}) {
        fill.Start(first);
        if (firstRowsDone) {
            ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !fill.Busy(); }));
        }
        grid.SetCells(5, 3, "NE: Elsewhere");  // a drop meanwhile
        fill.Continue(all);
        ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !fill.Busy(); }));
        ASSERT_EQ(grid.RowCount(), 301) << firstRowsDone;
        for (int row = 1; row <= 300; ++row)
            ASSERT_EQ(grid.Cells(0, row), QString::number(row)) << firstRowsDone;
        EXPECT_EQ(grid.Cells(5, 3), "NE: Elsewhere");
        EXPECT_EQ(fill.Rows().size(), 300u);
    }
    EXPECT_EQ(filled.count(), 3);  // the first rows done once, the whole result twice
}

}  // namespace
