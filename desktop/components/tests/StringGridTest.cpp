/*
 * Tests TStringGrid through its public methods and through Qt key, mouse and paint events. The
 * checks cover cell storage as the grid changes size, cutting rows off, mapping pixels to cells,
 * keyboard and mouse navigation, painting through OnDrawCell, rows read from a TGridRowTexts
 * source, and when the scroll bars show. Most tests use a default grid of 5 x 5 cells with one
 * fixed row and column. The widget tests put the grid in a shown window so that its geometry and
 * painting are real, and Render turns what a widget paints into an image for comparison.
 */
#include <gtest/gtest.h>

#include <thread>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <vector>

#include "desktop/components/StringGrid.h"
#include "desktop/components/SystemColors.h"
#include "desktop/components/tests/WidgetProbe.h"

using namespace desktop::components;
using desktop::components::test::Render;

namespace {

// Sends a press and then a release through sendEvent, which delivers them at once, so the grid has
// handled the key by the time Key returns; the modifiers go with both events.
void Key(TStringGrid& grid, int key, Qt::KeyboardModifiers keys = {})
{
    QKeyEvent press(QEvent::KeyPress, key, keys);
    QApplication::sendEvent(&grid, &press);
    QKeyEvent release(QEvent::KeyRelease, key, keys);
    QApplication::sendEvent(&grid, &release);
}

}  // namespace

TEST(StringGrid, ARowSetAtOnceFillsItsCellsFromTheLeftAndIgnoresWhatDoesNotFit)
{
    TStringGrid grid;  // 5 x 5
    const std::vector<QString> texts{"a", "b", "c", "d", "e", "beyond"};
    // Six texts for a row of five columns: the first five fill columns 0 to 4, and "beyond" has no
    // column and is dropped.
    grid.SetRowCells(2, texts);
    for (int col = 0; col < 5; ++col)
        EXPECT_EQ(grid.Cells(col, 2), texts[static_cast<size_t>(col)]);
    // A shorter list fills only the leading cells, so column 1 of row 3 stays empty.
    grid.SetRowCells(3, std::vector<QString>{"only"});
    EXPECT_EQ(grid.Cells(0, 3), "only");
    EXPECT_EQ(grid.Cells(1, 3), "");
    // Row 5 is one past the last row (0 to 4) and -1 is before the first; the unchanged RowCount
    // shows that neither write grew the grid.
    grid.SetRowCells(5, texts);  // no such row: ignored
    grid.SetRowCells(-1, texts);
    EXPECT_EQ(grid.RowCount(), 5);
}

TEST(StringGrid, CellsKeepTheirPlaceWhileTheGridChangesSize)
{
    TStringGrid grid;
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.FixedRows(), 1);
    // The current cell starts at the first cell that is not fixed, (1, 1).
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);

    int marker = 0;
    grid.SetCells(4, 4, "corner");
    // Only the pointer is kept; it is compared by address below.
    grid.SetObjects(0, 3, &marker);
    grid.SetCells(5, 0, "outside");  // ignored
    // Growing both ways keeps the cells already set in place, and the new cells start empty.
    grid.SetRowCount(9);
    grid.SetColCount(13);
    EXPECT_EQ(grid.Cells(4, 4), "corner");
    EXPECT_EQ(grid.Objects(0, 3), &marker);
    EXPECT_EQ(grid.Cells(12, 8), "");
    // Column 5 exists after growing to 13 columns, and it is still empty, so the earlier write
    // landed nowhere.
    EXPECT_EQ(grid.Cells(5, 0), "") << "the write outside the grid was ignored";

    grid.SetRow(8);
    // With 3 rows the last row is 2, so the current row 8 is moved back to 2.
    grid.SetRowCount(3);
    EXPECT_EQ(grid.Row(), 2) << "the current row stays inside the grid";
    EXPECT_EQ(grid.Cells(4, 4), "");
    // Row 4 was dropped when the grid shrank to 3 rows, so growing back gives an empty row, not
    // "corner".
    grid.SetRowCount(5);
    EXPECT_EQ(grid.Cells(4, 4), "") << "rows that come back are empty";
    // Asking for 7 fixed rows in a 5-row grid gives 4, which leaves row 4 as the only row that is
    // not fixed.
    grid.SetFixedRows(7);
    EXPECT_EQ(grid.FixedRows(), 4) << "at least one row is not fixed";
    // Rows 0 to 3 are fixed, so asking for row 2 lands on row 4.
    grid.SetRow(2);
    EXPECT_EQ(grid.Row(), 4) << "a fixed row cannot be current";
}

TEST(StringGrid, ALongListKeepsEveryCellThroughColumnChangesAndComesBackEmptyAfterShrinking)
{
    TStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(1000);
    for (int row = 0; row < 1000; ++row)
        for (int col = 0; col < 3; ++col)
            grid.SetCells(col, row, QString("%1/%2").arg(col).arg(row));
    // Widening and then narrowing must keep columns 0 and 1 of all 1000 rows intact.
    grid.SetColCount(4);
    grid.SetColCount(2);
    for (int row = 0; row < 1000; ++row) {
        ASSERT_EQ(grid.Cells(0, row), QString("0/%1").arg(row));
        ASSERT_EQ(grid.Cells(1, row), QString("1/%1").arg(row));
    }
    // Column 2 is past the last column of a 2-column grid; reading it gives "".
    EXPECT_EQ(grid.Cells(2, 999), "");
    grid.SetColCount(3);
    // Column 2 was dropped when the grid went down to 2 columns, so "2/500" does not come back.
    EXPECT_EQ(grid.Cells(2, 500), "") << "a column given up comes back empty";

    // Shrunk to the middle of a stretch of rows and grown again: every row past the cut is empty.
    grid.SetRowCount(130);
    EXPECT_EQ(grid.Cells(1, 129), "1/129");
    grid.SetRowCount(1000);
    for (int row = 130; row < 1000; ++row)
        ASSERT_EQ(grid.Cells(0, row), "") << row;
    EXPECT_EQ(grid.Cells(0, 129), "0/129");

    // Rows cut off are handed back: their texts live on with the owner, wherever it goes.
    grid.SetCells(0, 900, "far down");
    // With 1000 rows, cutting from row 1000 removes nothing and gives null.
    EXPECT_EQ(grid.CutRows(1000), nullptr) << "nothing to cut";
    // Cutting from row 2 keeps rows 0 and 1, and the rows removed, up to row 999 with "far down",
    // come back as an opaque handle.
    std::shared_ptr<const void> cut = grid.CutRows(2);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(0, 1), "0/1");
    // The test's handle is moved into another thread and released there; the grid must still work
    // afterwards.
    std::thread([cut = std::move(cut)]() mutable { cut.reset(); }).join();
    grid.SetRowCount(1000);
    EXPECT_EQ(grid.Cells(0, 2), "");
    // Row 900 comes back empty, although its text lived in the cut rows until they were released.
    EXPECT_EQ(grid.Cells(0, 900), "");
}

TEST(StringGrid, MapsPointsToCellsAndBack)
{
    QWidget window;
    window.resize(400, 300);
    auto* grid = new TStringGrid(&window);
    grid->setGeometry(0, 0, 400, 300);
    // Column 2 gets width 0.
    grid->SetColWidths(2, 0);  // a hidden column
    window.show();

    // Default sizes: 64 x 24 cells and one-pixel lines after each.
    EXPECT_EQ(grid->CellRect(0, 0), QRect(0, 0, 64, 24));
    // Column 1 starts at 64 + 1 = 65, after column 0 and its line; row 2 starts at 2 * (24 + 1) =
    // 50.
    EXPECT_EQ(grid->CellRect(1, 2), QRect(65, 50, 64, 24));
    // Column 3 starts at 130 = 2 * 65, so the zero-width column 2 takes no pixels, not even a
    // line.
    EXPECT_EQ(grid->CellRect(3, 1), QRect(130, 25, 64, 24));
    // Each point and the cell it should map to. The line pixel after a cell counts as that cell
    // ({64, 24} gives (0, 0)). Column 4 covers 195 to 259, so x = 260 gives -1, and row 4 ends at
    // 124, so y = 125 gives -1.
    const struct {
        int x, y;
        int col, row;
    } points[] = {
        {0, 0, 0, 0}, {64, 24, 0, 0}, {65, 25, 1, 1}, {129, 30, 1, 1}, {130, 30, 3, 1},
        {200, 110, 4, 4}, {259, 20, 4, 0}, {260, 20, -1, 0}, {20, 125, 0, -1},
    };
    for (const auto& p : points) {
        int col = 0;
        int row = 0;
        // MouseToCell writes its result into col and row.
        grid->MouseToCell(p.x, p.y, col, row);
        EXPECT_EQ(col, p.col) << p.x << "," << p.y;
        EXPECT_EQ(row, p.row) << p.x << "," << p.y;
    }
}

TEST(StringGrid, KeysMoveTheCurrentCellAndKeepItInView)
{
    QWidget window;
    window.resize(300, 130);
    auto* grid = new TStringGrid(&window);
    grid->setGeometry(0, 0, 300, 130);
    grid->SetRowCount(40);
    // goRowSelect makes whole rows the selection, which changes what Right does below.
    grid->SetOptions(grid->Options() | goRowSelect);
    window.show();
    // The page size depends on the 130-pixel height, so the expected rows are worked out from it:
    // with a page of 4, End leaves TopRow at 36 and rows 36 to 39 in view.
    const int page = grid->VisibleRowCount();
    ASSERT_GE(page, 2);

    Key(*grid, Qt::Key_End);
    EXPECT_EQ(grid->Row(), 39);
    // A valid CellRect is taken here as the cell being in view.
    EXPECT_TRUE(grid->CellRect(1, 39).isValid());
    EXPECT_EQ(grid->TopRow(), 40 - page);
    Key(*grid, Qt::Key_PageUp);
    EXPECT_EQ(grid->Row(), 39 - page);
    Key(*grid, Qt::Key_Home);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->TopRow(), 1);
    Key(*grid, Qt::Key_Up);
    EXPECT_EQ(grid->Row(), 1) << "the fixed row is never current";
    // From row 1, PageDown moves one page down, to 1 + page.
    Key(*grid, Qt::Key_PageDown);
    EXPECT_EQ(grid->Row(), 1 + page);
    EXPECT_TRUE(grid->CellRect(1, grid->Row()).isValid());
    // Col stays 1 while LeftCol goes from 1 to 2.
    Key(*grid, Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 1) << "with whole rows selected, Right scrolls instead";
    EXPECT_EQ(grid->LeftCol(), 2);

    // A left press makes the pressed cell current; a right press does not.
    const QPoint at = grid->CellRect(3, grid->TopRow() + 1).center();
    QMouseEvent right(QEvent::MouseButtonPress, at, grid->viewport()->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &right);
    EXPECT_EQ(grid->Row(), 1 + page);
    QMouseEvent left(QEvent::MouseButtonPress, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &left);
    // A left press moves both the row and the column, even with whole rows selected.
    EXPECT_EQ(grid->Row(), grid->TopRow() + 1);
    EXPECT_EQ(grid->Col(), 3);
}

TEST(StringGrid, OnDrawCellPaintsOverTheDefaultDrawing)
{
    QWidget window;
    window.resize(300, 200);
    auto* grid = new TStringGrid(&window);
    grid->setGeometry(0, 0, 300, 200);
    window.show();
    // The handler runs while the grid paints and fills only the cell (2, 2), and only when that
    // cell is not fixed, so the blue lies over what the grid drew by default.
    QObject::connect(grid, &TStringGrid::OnDrawCell, [&](int col, int row, const QRect& rect, TGridDrawState state) {
        if (col == 2 && row == 2 && !(state & gdFixed)) {
            grid->Canvas().BrushColor = Qt::blue;
            grid->Canvas().FillRect(rect);
        }
    });
    const QImage shown = Render(*grid->viewport());
    EXPECT_EQ(shown.pixelColor(grid->CellRect(2, 2).center()), QColor(Qt::blue));
    // The cells next to it keep the default colours: the window colour for normal cells, and the
    // button face colour for the fixed column 0.
    EXPECT_EQ(shown.pixelColor(grid->CellRect(3, 2).center()), grid->ToQColor(clWindow));
    EXPECT_EQ(shown.pixelColor(grid->CellRect(0, 2).center()), grid->ToQColor(clBtnFace));
}

namespace {

// Row texts that say which row and column they are, counting how often they are asked.
class NumberedTexts : public TGridRowTexts {
public:
    // index counts from 0 over the rows the texts give; grid row 1 is index 0, as the checks of
    // SetRowTexts show. asked is mutable because Text is const.
    QString Text(size_t index, int col) const override
    {
        ++asked;
        return QString("%1:%2").arg(index).arg(col);
    }
    mutable int asked = 0;
};

}  // namespace

TEST(StringGrid, RowsGivenByTextsReadThemUntilACellIsSetAndPaintAsHeldCellsDo)
{
    TStringGrid grid;
    grid.SetColCount(3);
    grid.resize(300, 200);
    grid.SetCells(1, 0, "header");
    auto texts = std::make_shared<NumberedTexts>();
    // 100000 rows of texts come after the one fixed row, which gives 100001 rows; the header set
    // before is kept.
    grid.SetRowTexts(texts, 100000);
    ASSERT_EQ(grid.RowCount(), 100001);
    EXPECT_EQ(grid.Cells(1, 0), "header");
    EXPECT_EQ(grid.Cells(2, 1), "0:2");
    // The last row, 100000, reads index 99999.
    EXPECT_EQ(grid.Cells(0, 100000), "99999:0");
    EXPECT_FALSE(grid.RowHeld(50000));

    // A cell set holds its text; the rest of its row still reads the texts.
    grid.SetCells(1, 50000, "changed");
    EXPECT_TRUE(grid.RowHeld(50000));
    EXPECT_EQ(grid.Cells(1, 50000), "changed");
    EXPECT_EQ(grid.Cells(2, 50000), "49999:2");
    EXPECT_EQ(grid.Cells(0, 50001), "50000:0");

    // Painted as the same cells held by the grid are; only the rows in view are asked for.
    texts->asked = 0;
    const QImage painted = Render(grid);
    // 100001 rows of 3 columns are asked for fewer than 200 times, so only the rows in view are
    // read.
    EXPECT_LT(texts->asked, 200);
    // A grid that holds the same texts for its first 20 rows, which is more than fit in 200
    // pixels; the two images must match pixel for pixel.
    TStringGrid held;
    held.SetColCount(3);
    held.resize(300, 200);
    held.SetRowCount(100001);
    held.SetCells(1, 0, "header");
    for (int row = 1; row <= 20; ++row)
        for (int col = 0; col < 3; ++col)
            held.SetCells(col, row, QString("%1:%2").arg(row - 1).arg(col));
    EXPECT_EQ(painted, Render(held));

    // Rows cut off and grown again are empty; no texts at all leaves one empty row.
    grid.SetRowCount(10);
    grid.SetRowCount(20);
    EXPECT_EQ(grid.Cells(0, 9), "8:0");
    EXPECT_EQ(grid.Cells(0, 15), "");
    // No texts and no rows leaves the fixed row and one empty row, and the header is kept.
    grid.SetRowTexts(nullptr, 0);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(0, 1), "");
    EXPECT_EQ(grid.Cells(1, 0), "header");
}

// The scroll area shows a bar only while there is something to scroll: a grid
// whose columns come to fit its width loses its sideways bar, and the bar
// comes back when they outgrow it again, without the grid being resized.
TEST(StringGrid, TheSidewaysBarShowsOnlyWhileTheColumnsOutgrowTheGrid)
{
    TStringGrid grid;  // 5 x 5
    grid.resize(300, 200);
    grid.show();
    // Runs pending events three times so that the scroll area's deferred updates are done before
    // anything is checked.
    auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    auto fitColumns = [&](int width) {
        for (int col = 0; col < grid.ColCount(); ++col)
            grid.SetColWidths(col, width);
        settle();
    };
    const QScrollBar* bar = grid.horizontalScrollBar();
    // Five columns of 120 pixels make 600 pixels, twice the grid's width.
    fitColumns(120);  // 600 px of columns in a 300-px grid
    EXPECT_GT(bar->maximum(), bar->minimum());
    EXPECT_TRUE(grid.horizontalScrollBar()->isVisible());
    // Five columns of 40 pixels make 200 pixels, plus their lines, which fits in 300.
    fitColumns(40);  // 200 px: they fit
    EXPECT_EQ(bar->maximum(), bar->minimum());
    EXPECT_FALSE(grid.horizontalScrollBar()->isVisible());
    fitColumns(120);
    EXPECT_TRUE(grid.horizontalScrollBar()->isVisible());
}
