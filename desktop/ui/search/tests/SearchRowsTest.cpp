// The search grids' fill: the grid shows every row of a result at once and
// reads the texts of the rows it shows from the result, without a cell made
// for the rows it only lists; rows a drop changed keep their change, also
// when a longer result follows the first rows or the rows are sorted again.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>
#include <string>

#include "desktop/components/StringGrid.h"
#include "desktop/ui/search/SearchRows.h"
#include "desktop/ui/trees/TileGridViews.h"

using desktop::components::TStringGrid;

namespace {

// Rows 1 to count: tile id 1000 + n, caption "row n" (zero-padded to sort as numbers).
std::shared_ptr<TSearchResult> NumberedRows(int count)
{
    auto rows = std::make_shared<TSearchResult>();
    for (int i = 1; i <= count; ++i) {
        TSearchResult::TRecord row;
        row.tile = true;
        row.id = 1000 + i;
        row.caption = rows->AddText(QString("row %1").arg(i, 6, 10, QChar('0')).toStdString());
        row.where = rows->AddText("NE: Letters");
        rows->Add(row);
    }
    return rows;
}

class SearchRows : public ::testing::Test {
protected:
    SearchRows()
    {
        SetupTileGridColumns(grid);
        grid.resize(400, 300);
    }
    TStringGrid grid;
    TSearchGridFill fill{grid};
};

TEST_F(SearchRows, AResultShowsAtOnceWithoutACellPerRowAndRowsChangedStayChangedThroughASort)
{
    QSignalSpy filled(&fill, &TSearchGridFill::Filled);
    fill.Start(NumberedRows(100000));
    EXPECT_EQ(filled.count(), 1);
    ASSERT_EQ(grid.RowCount(), 100001);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Cells(0, 1), "1001");
    EXPECT_EQ(grid.Cells(4, 100000), "row 100000");
    EXPECT_EQ(grid.Cells(5, 54321), "NE: Letters");
    EXPECT_FALSE(grid.RowHeld(54321)) << "a row only listed has no cells of its own";

    // A drop rewrote a row: the result as a whole keeps the change, which travels with its row when sorted.
    grid.SetCells(5, 54321, "NE: Zurich");
    EXPECT_EQ(grid.Cells(5, 54321), "NE: Zurich");
    EXPECT_EQ(grid.Cells(4, 54321), "row 054321");
    TSearchResult all = fill.Rows();
    ASSERT_EQ(all.Size(), 100000u);
    EXPECT_EQ(all.Text(54320, 5), "NE: Zurich");
    all.Sort(5);
    EXPECT_EQ(all.Text(99999, 5), "NE: Zurich");
    EXPECT_EQ(all.Text(99999, 0), "55321");
    fill.Start(std::make_shared<TSearchResult>(std::move(all)));
    EXPECT_EQ(grid.Cells(5, 100000), "NE: Zurich");
    EXPECT_EQ(grid.Cells(0, 1), "1001");

    // An empty result is the "none found" row.
    fill.Start(std::make_shared<TSearchResult>());
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(4, 1), kNoTilesFound);
    EXPECT_EQ(grid.Cells(0, 1), "");
    EXPECT_TRUE(fill.Rows().Empty());
}

TEST_F(SearchRows, TheWholeResultGoesOnAfterItsFirstRowsKeepingTheirChangesAndTheCurrentRow)
{
    const auto all = NumberedRows(300);
    fill.Start(std::make_shared<TSearchResult>(all->First(120, 4)));
    EXPECT_EQ(grid.RowCount(), 121);
    grid.SetCells(5, 3, "NE: Zurich");  // a drop meanwhile
    grid.SetRow(7);
    fill.Continue(all);
    ASSERT_EQ(grid.RowCount(), 301);
    for (int row = 1; row <= 300; ++row)
        ASSERT_EQ(grid.Cells(0, row), QString::number(1000 + row));
    EXPECT_EQ(grid.Cells(5, 3), "NE: Zurich");
    EXPECT_EQ(grid.Cells(5, 4), "NE: Letters");
    EXPECT_EQ(grid.Row(), 7);
    EXPECT_EQ(fill.Rows().Size(), 300u);

    // What a new search lets go of holds the rows; the grid is back to "none found".
    std::shared_ptr<const void> held = fill.GiveUpResult();
    EXPECT_NE(held, nullptr);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(4, 1), kNoTilesFound);
}

}  // namespace
