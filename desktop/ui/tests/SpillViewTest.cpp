// The spill view: its geometry rules, and its spill lines on the view set
// without the main window, driven as a user drives them (presses on
// thumbnails, the line buttons, border drags, drags from the tile grids).
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <string>
#include <vector>

#include "desktop/components/StringGrid.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/TileRecords.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/tests/ViewSetFixture.h"
#include "desktop/components/KelvoTreeView.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "desktop/ui/views/SpillLayout.h"
#include "desktop/ui/views/SpillPage.h"

using desktop::components::TStringGrid;
namespace spill = views::spill;

namespace {

// ----- Geometry -----

TEST(SpillLayout, CellsColumnsAndRows)
{
    // With 12 columns there are 6 pictures a row, pictures sitting in odd columns and rows and
    // gaps in even ones: cell (3, 3) is the second picture of the second row, 6 + 2 = 8, while any
    // cell in an even column or row gives 0.
    EXPECT_EQ(spill::SpillCellTileIndex(3, 3, 12), 8);
    EXPECT_EQ(spill::SpillCellTileIndex(1, 1, 12), 1);
    EXPECT_EQ(spill::SpillCellTileIndex(2, 1, 12), 0);
    EXPECT_EQ(spill::SpillCellTileIndex(1, 2, 12), 0);
    // A panel 500 wide with 60-pixel thumbs and 10-pixel gaps takes 12 columns, that is 6
    // pictures, while one only 5 wide gets no columns at all.
    EXPECT_EQ(spill::SpillGridColumnCount(500, 60, 10), 12);
    EXPECT_EQ(spill::SpillGridColumnCount(5, 60, 10), 0);
    // Rows for a file list of n + 1 rows in a 12-column grid (6 pictures a row).
    const std::pair<int, int> rows[] = {{1, 1}, {2, 2}, {7, 2}, {8, 5}, {13, 5}, {14, 7}};
    // The list rows count a heading row, so 7 list rows are 6 tiles in one picture row (2 grid
    // rows), 8 are 7 tiles spilling into a second picture row (5), and 14 are 13 tiles needing a
    // third (7).
    for (const auto& [listRows, gridRows] : rows)
        EXPECT_EQ(spill::SpillGridRowCount(12, listRows), gridRows) << listRows;
    // A grid without columns still reports 2 rows for a non-empty list.
    EXPECT_EQ(spill::SpillGridRowCount(0, 5), 2);
}

TEST(SpillLayout, PictureRectanglesKeepProportions)
{
    const QRect cell(0, 0, 80, 60);
    // The picture is scaled so its longer side is 55 and then centred in the cell: a square
    // becomes 55 × 55 at x 10, a 30 × 60 picture becomes 25 × 55 at x 10 + (55 − 25) / 2 = 25, and
    // a 60 × 30 one 55 × 25 at y (55 − 25) / 2 = 15.
    EXPECT_EQ(spill::ThumbPictureRect(cell, {40, 40}, 60, 10), QRect(QPoint(10, 0), QSize(55, 55)));
    EXPECT_EQ(spill::ThumbPictureRect(cell, {30, 60}, 60, 10), QRect(QPoint(25, 0), QSize(25, 55)));
    EXPECT_EQ(spill::ThumbPictureRect(cell, {60, 30}, 60, 10), QRect(QPoint(10, 15), QSize(55, 25)));
    // The dragged picture follows the same rule as the thumbnail, longer side 55 whatever the
    // source size.
    EXPECT_EQ(spill::SpillDragPictureSize({200, 200}, 60), QSize(55, 55));
    EXPECT_EQ(spill::SpillDragPictureSize({100, 200}, 60), QSize(25, 55));
    EXPECT_EQ(spill::SpillDragPictureSize({200, 100}, 60), QSize(55, 25));
    // Slider position 4 gives 150-pixel thumbs, and a 150 thumb gets a 25-pixel gap; the slider
    // test below checks both through the running page.
    EXPECT_EQ(spill::ThumbSizeOfPosition(4), 150);
    EXPECT_EQ(spill::ThumbGapOfSize(150), 25);
}

TEST(SpillLayout, MinimizedLinesAreThirtySixHighAndTheRestShare)
{
    const spill::TLineBoxes boxes = spill::ArrangeLines(400, {true, false, true, false, true});
    const spill::TLineBoxes expected = {{{0, 109}, {109, 36}, {145, 109}, {254, 36}, {290, 110}}};
    EXPECT_EQ(boxes, expected);
    const spill::TLineBoxes closed = spill::ArrangeLines(400, {false, false, false, false, false});
    EXPECT_EQ(closed[4], (spill::TLineBox{144, 256}));
}

TEST(SpillLayout, BorderResizesKeepEveryLineRoom)
{
    struct Case {
        int line, top, height;
        bool allowed;
    } cases[] = {{3, 50, 100, false}, {3, 72, 100, true}, {3, 72, 300, false}, {1, 0, 256, true},
                 {1, 0, 257, false},  {5, 143, 50, false}, {5, 144, 256, true}, {2, 36, 256, true}};
    for (const Case& c : cases)
        EXPECT_EQ(spill::LineResizeAllowed(c.line, c.top, c.height, 400), c.allowed) << c.line << " " << c.top;

    // All five lines open in 400 gives 80 each, the starting boxes for both resizes below.
    const spill::TLineBoxes even = spill::ArrangeLines(400, {true, true, true, true, true});
    // Line 3's top edge dragged to 100: lines 1 and 2 share what is above it.
    const spill::TLineBoxes top = spill::LayoutLinesAround(even, 3, {100, 140}, 2, 400);
    EXPECT_EQ(top[0], (spill::TLineBox{0, 50}));
    EXPECT_EQ(top[1], (spill::TLineBox{50, 50}));
    EXPECT_EQ(top[2], (spill::TLineBox{100, 140}));
    EXPECT_EQ(top[3], even[3]);
    // Line 1's bottom edge to 200: lines 2..4 share the rest, line 5 reaches the bottom.
    const spill::TLineBoxes first = spill::LayoutLinesAround(even, 1, {0, 200}, 7, 400);
    EXPECT_EQ(first[1], (spill::TLineBox{200, 50}));
    EXPECT_EQ(first[3], (spill::TLineBox{300, 50}));
    EXPECT_EQ(first[4], (spill::TLineBox{350, 50}));
}

// ----- The running window -----

class SpillView : public ViewSetFixture {
protected:
    // The desktop view is shown before the spill view, so ShowLines can show the spill view for
    // the first time in each test; every NE the tests add hangs under the cabinet made here.
    void SetUp() override
    {
        ViewSetFixture::SetUp();
        StartViews();
        ShowView(ViewId::Desktop);
        cabinet = AddNERow(Desk().Data(), "Spill cabinet", 0, 0);
    }

    views::TSpillPage& Page() { return Spill(); }
    // Lines are numbered from 1 here, as in the page's own SpillLineNE, while Lines is indexed
    // from 0.
    TStringGrid* Grid(int line) { return Page().Lines[line - 1].ThumbGrid; }
    TStringGrid* List(int line) { return Page().Lines[line - 1].FileList; }

    // Each NE is a child of the fixture's cabinet with level 1.
    int AddNE(const std::string& name) { return AddNERow(Desk().Data(), name, 1, cabinet); }
    // Appends one tile record to the store's tile table and returns the ID the store gave it after
    // the post; the path is fixed and the file type defaults to ftOther, so no file needs to
    // exist.
    int AddTile(int ne, const std::string& name, int order, int stack = 0, int code = ftOther)
    {
        auto& t = Desk().Data().TileSearch;
        t.Append();
        t.FieldByName("Parent_id").SetAsInteger(ne);
        t.FieldByName("file_long_name").SetAsString(name);
        t.FieldByName("file_path").SetAsString("/nowhere/");
        t.FieldByName("file_type").SetAsInteger(code);
        t.FieldByName("Order").SetAsInteger(order);
        t.FieldByName("StackPosition").SetAsInteger(stack);
        t.Post();
        return t.FieldByName("ID").AsInteger();
    }
    // Reads an integer field of the tile with this ID from the store; a tile that cannot be found
    // marks the test failed.
    int Field(int tileId, const char* field)
    {
        auto& t = Desk().Data().TileSearch;
        EXPECT_TRUE(t.Locate("ID", tileId));
        return t.FieldByName(field).AsInteger();
    }

    // The spill view shown for the first time with these NEs on lines 1..5.
    void ShowLines(const std::array<int, 5>& nes)
    {
        // The start NEs are set before the view is first shown, so they are the lines it loads
        // when shown; processing events afterwards lets the grids take their size before the tests
        // compute cell rectangles.
        Page().SetSpillLineStartNEs(nes);
        ShowView(ViewId::Spill);
        QApplication::processEvents();
    }

    // The centre of picture k (1, 2, ...) of a thumbnail grid, in its viewport.
    static QPoint Picture(TStringGrid* grid, int k)
    {
        // Picture and gap columns alternate, so a grid has ColCount / 2 pictures a row and picture
        // k sits at column 2·((k−1) mod perRow)+1, row 2·((k−1) div perRow)+1: in a 12-column grid
        // picture 8 is at (3, 3), as SpillCellTileIndex expects.
        const int perRow = grid->ColCount() / 2;
        return grid->CellRect(2 * ((k - 1) % perRow) + 1, 2 * ((k - 1) / perRow) + 1).center();
    }
    // A point on the ground right of picture k, still in its cell.
    static QPoint BesidePicture(TStringGrid* grid, int k)
    {
        const int perRow = grid->ColCount() / 2;
        const QRect cell = grid->CellRect(2 * ((k - 1) % perRow) + 1, 2 * ((k - 1) / perRow) + 1);
        // With the 80-wide cells and 10-pixel gap of the default size, a 55-wide picture ends at x
        // 65, so right() − 1 falls on the background inside the same cell.
        return {cell.right() - 1, cell.top() + 10};
    }
    static void Press(TStringGrid* grid, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        // Pressing and releasing at one point with no move in between gives a press without
        // starting a drag.
        QTest::mousePress(grid->viewport(), button, {}, at);
        QTest::mouseRelease(grid->viewport(), button, {}, at);
    }
    // Drags from a grid's point (moving with the left button held) to a stop.
    void DragFrom(TStringGrid* grid, QPoint from, QWidget* over, QPoint at)
    {
        // The drag runner is told where the drop will land before the press, because the drag
        // starts during the move below; it is cleared again afterwards so a later press cannot
        // replay this drop.
        Drags().SetRunner(DragAlong({{over, at}}));
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, from);
        const QPoint to = from + QPoint(20, 20);
        // The move carries the left button in its button state and goes 20 pixels each way, well
        // past Qt's usual drag start distance, which is what turns the press into a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(grid->viewport()->mapToGlobal(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, to);
        Drags().SetRunner({});
    }

    int cabinet = 0;
};

TEST_F(SpillView, FiveNEsShowOnFiveLinesInTileOrderWithStacks)
{
    std::array<int, 5> nes{};
    std::vector<std::vector<int>> tiles(5);
    for (int n = 0; n < 5; ++n) {
        nes[n] = AddNE(QString("NE %1").arg(n + 1).toStdString());
        // Tiles are added for order 3, then 2, then 1 and each is inserted at the front, so
        // tiles[n] lists them by Order while their IDs fall; the list rows checked below therefore
        // follow Order and not ID.
        for (int order = 3; order >= 1; --order)
            tiles[n].insert(tiles[n].begin(), AddTile(nes[n], QString("t%1").arg(order).toStdString(), order));
    }
    // Line 3 also stacks two tiles under Order 2.
    const int stacked = AddTile(nes[2], "t2b", 2, 5);
    ShowLines(nes);

    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Page().Lines[n - 1].Title->text(), QString("NE %1").arg(n));
        EXPECT_EQ(Page().SpillLineNE(n), nes[n - 1]);
        ASSERT_EQ(List(n)->RowCount(), 4);
        for (int row = 1; row <= 3; ++row)
            EXPECT_EQ(List(n)->Cells(0, row).toInt(), tiles[n - 1][row - 1]);
        EXPECT_EQ(Grid(n)->RowCount(), 2);
        EXPECT_EQ(Grid(n)->Color(), platform::vcl::RgbToColor(n == 1 ? 242 : 196, n == 1 ? 242 : 196, n == 1 ? 242 : 196));
    }
    EXPECT_EQ(List(3)->Cells(3, 2), "23");
    EXPECT_EQ(Page().Lines[2].StackList->RowCount(), 3);
    // The tile list shows the lowest line's NE.
    EXPECT_EQ(Page().SpillNEName->text(), "NE 1");
    EXPECT_EQ(Page().TileList.NE, nes[0]);

    // A press on the stack's picture opens the stack, its positions numbered 1, 2.
    Press(Grid(3), Picture(Grid(3), 2));
    EXPECT_EQ(Page().CurrentSpillLine, 3);
    EXPECT_EQ(Page().CurrentSpillTile, 2);
    EXPECT_EQ(Page().SpillNEName->text(), "NE 3");
    EXPECT_EQ(Page()._SpillNotebook->currentIndex(), 1);
    // The stack's file list has its heading and both tiles, the added one second; the positions 0
    // and 5 given at creation have been renumbered to 1 and 2 by opening the stack.
    ASSERT_EQ(Page().SpillGridFileList6->RowCount(), 3);
    EXPECT_EQ(Page().SpillGridFileList6->Cells(0, 2).toInt(), stacked);
    EXPECT_EQ(Field(tiles[2][1], "StackPosition"), 1);
    EXPECT_EQ(Field(stacked, "StackPosition"), 2);
    EXPECT_EQ(Page().StackLine, 3);
    EXPECT_EQ(Page().StackOrder, 2);
    // A single tile shows the tile list again.
    Press(Grid(3), Picture(Grid(3), 1));
    EXPECT_EQ(Page()._SpillNotebook->currentIndex(), 0);
}

TEST_F(SpillView, PressInAGapCountsAsTheFirstTile)
{
    const int ne = AddNE("Gaps");
    AddTile(ne, "a", 1);
    AddTile(ne, "b", 2);
    ShowLines({ne, 0, 0, 0, 0});
    // Row 0 is the gap above the first row of pictures.
    const QRect gapRow = Grid(1)->CellRect(3, 0);
    ASSERT_FALSE(gapRow.isEmpty());
    Press(Grid(1), gapRow.center());
    EXPECT_EQ(Page().CurrentSpillTile, 1);
    EXPECT_TRUE(Page().SpillPressOnTile);
    EXPECT_EQ(List(1)->Row(), 1);
}

TEST_F(SpillView, TileDraggedFromATileGridOntoLineThreeJoinsAtTheDropPosition)
{
    const int target = AddNE("Target");
    const int t1 = AddTile(target, "t1", 1);
    const int t2 = AddTile(target, "t2", 2);
    const int t3 = AddTile(target, "t3", 3);
    const int source = AddNE("Source");
    const int moved = AddTile(source, "moved", 1);
    ShowLines({source, 0, target, 0, 0});
    TStringGrid* tileList = Page().SpillGridTiles;
    ASSERT_EQ(Page().TileList.NE, source);
    ASSERT_EQ(tileList->Cells(0, 1).toInt(), moved);

    // Dropped on the ground right of the first picture: after tile 1.
    DragFrom(tileList, tileList->CellRect(4, 1).center(), Grid(3), BesidePicture(Grid(3), 1));
    EXPECT_EQ(Page().SpillDropLine, 3);
    EXPECT_EQ(Page().SpillDropPosition, 1);
    EXPECT_FALSE(Page().SpillDropOnTile);
    EXPECT_EQ(Field(moved, "Parent_id"), target);
    EXPECT_EQ(Field(t1, "Order"), 1);
    EXPECT_EQ(Field(moved, "Order"), 2);
    EXPECT_EQ(Field(t2, "Order"), 3);
    EXPECT_EQ(Field(t3, "Order"), 4);
    // The line shows it in its place.
    ASSERT_EQ(List(3)->RowCount(), 5);
    EXPECT_EQ(List(3)->Cells(0, 2).toInt(), moved);
}

TEST_F(SpillView, DropOfATileTheNEAlreadyHoldsChangesNoOrder)
{
    const int ne = AddNE("Holder");
    const int t1 = AddTile(ne, "t1", 1);
    const int t2 = AddTile(ne, "t2", 2);
    const int t3 = AddTile(ne, "t3", 3);
    ShowLines({0, 0, ne, 0, 0});
    TStringGrid* tileList = Page().SpillGridTiles;
    ASSERT_EQ(tileList->Cells(0, 3).toInt(), t3);

    DragFrom(tileList, tileList->CellRect(4, 3).center(), Grid(3), BesidePicture(Grid(3), 1));
    EXPECT_EQ(dialogs_.last(), "Already exists in this Knowledge Element");
    EXPECT_EQ(Field(t1, "Order"), 1);
    EXPECT_EQ(Field(t2, "Order"), 2);
    EXPECT_EQ(Field(t3, "Order"), 3);
}

TEST_F(SpillView, SpillTileDragCarriesItsRowAndTheDropRecordsTheTarget)
{
    const int first = AddNE("First");
    AddTile(first, "a", 1);
    const int b = AddTile(first, "b", 2);
    const int second = AddNE("Second");
    AddTile(second, "c", 1);
    AddTile(second, "d", 2);
    ShowLines({first, second, 0, 0, 0});
    std::optional<TTextDragObject> ended;
    QWidget* endedOn = nullptr;
    // The page's end-drag handler is swapped for one that only records the drag and its target, so
    // nothing is moved and the drag fields can be read; the old handler is put back at the end.
    const auto dispatcher = Page().EndDrag;
    Page().EndDrag = [&](const TDrag& drag, QWidget* target, QPoint) {
        ended = drag.Object;
        endedOn = target;
    };

    DragFrom(Grid(1), Picture(Grid(1), 2), Grid(2), Picture(Grid(2), 2));
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->SourceKind, TDragSourceKind::SpillTile);
    EXPECT_EQ(ended->GridRow, 2);
    EXPECT_EQ(ended->ItemKind, 3);
    EXPECT_EQ(ended->DragText, "Howdy");
    EXPECT_EQ(List(1)->Cells(0, ended->GridRow).toInt(), b);
    EXPECT_EQ(endedOn, Grid(2));
    EXPECT_EQ(Page().SpillDropLine, 2);
    EXPECT_EQ(Page().SpillDropPosition, 2);
    EXPECT_TRUE(Page().SpillDropOnTile);
    EXPECT_TRUE(Page().SpillDragActive);
    EXPECT_FALSE(Page().DragTimer->isActive());
    Page().EndDrag = dispatcher;
}

// Through the window's end-drag dispatcher: a spill tile dropped between two
// tiles of another line moves there, one dropped on a picture joins its stack.
TEST_F(SpillView, SpillTilesDraggedBetweenLinesMoveToTheDropPlace)
{
    const int first = AddNE("First");
    const int a = AddTile(first, "a", 1);
    const int b = AddTile(first, "b", 2);
    const int second = AddNE("Second");
    const int c = AddTile(second, "c", 1);
    const int d = AddTile(second, "d", 2);
    ShowLines({first, second, 0, 0, 0});

    DragFrom(Grid(1), Picture(Grid(1), 2), Grid(2), BesidePicture(Grid(2), 1));
    EXPECT_EQ(Field(b, "Parent_id"), second);
    EXPECT_EQ(Field(c, "Order"), 1);
    EXPECT_EQ(Field(b, "Order"), 2);
    EXPECT_EQ(Field(d, "Order"), 3);
    ASSERT_EQ(List(2)->RowCount(), 4);
    EXPECT_EQ(List(2)->Cells(0, 2).toInt(), b);
    EXPECT_EQ(List(1)->RowCount(), 2);

    DragFrom(Grid(1), Picture(Grid(1), 1), Grid(2), Picture(Grid(2), 1));
    EXPECT_EQ(Field(a, "Parent_id"), second);
    EXPECT_EQ(Field(a, "Order"), Field(c, "Order"));
    EXPECT_EQ(List(2)->Cells(3, 1), "23");
    EXPECT_EQ(Page().SpillLineNE(1), first);
    EXPECT_EQ(List(1)->RowCount(), 1);
}

TEST_F(SpillView, ClearThisLineEmptiesTheLineAndItsTitle)
{
    const int one = AddNE("One");
    const int two = AddNE("Two");
    AddTile(two, "a", 1);
    ShowLines({one, two, 0, 0, 0});
    // A line holding an NE has the custom context menu, which the clear below turns off.
    EXPECT_EQ(Grid(2)->contextMenuPolicy(), Qt::CustomContextMenu);
    // A click on a line's title makes it the current line and moves the shared button bar into
    // that line's header.
    QTest::mouseClick(Page().Lines[1].Title, Qt::LeftButton);
    EXPECT_EQ(Page().CurrentSpillLine, 2);
    EXPECT_EQ(Page().SpillButtons->parentWidget(), Page().Lines[1].Header);

    // SpillButton[3] clears only the current line: title, NE, list down to its heading, context
    // menu, the stack notebook, and the tile list, which is set to NE −1.
    QTest::mouseClick(Page().SpillButton[3], Qt::LeftButton);
    EXPECT_EQ(Page().Lines[1].Title->text(), "");
    EXPECT_EQ(Page().Lines[1].Title->toolTip(), "Drag n Drop an NE here!");
    EXPECT_EQ(Page().SpillLineNE(2), 0);
    EXPECT_EQ(List(2)->RowCount(), 1);
    EXPECT_EQ(Grid(2)->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_FALSE(Page()._SpillNotebook->isVisible());
    EXPECT_EQ(Page().TileList.NE, -1);
    // The other line stays; the cleared one is saved as empty.
    EXPECT_EQ(Page().SpillLineNE(1), one);
    EXPECT_EQ(Page().SpillLineNEsToSave(), (std::array<int, 5>{one, 0, 0, 0, 0}));

    // ClearSpillButton empties the remaining line as well.
    QTest::mouseClick(Page().ClearSpillButton, Qt::LeftButton);
    EXPECT_EQ(Page().SpillLineNE(1), 0);
}

TEST_F(SpillView, MinimizeRestoreAndFullScreen)
{
    std::array<int, 5> nes{};
    for (int n = 0; n < 4; ++n)
        nes[n] = AddNE(QString("L%1").arg(n + 1).toStdString());
    ShowLines(nes);
    const int height = Page().PanelSpillNEs->height();
    // More than 300 pixels leave room for three open lines after two minimized ones of 36.
    ASSERT_GT(height, 300);

    QTest::mouseClick(Page().Lines[1].Title, Qt::LeftButton);
    // SpillButton[1] toggles the current line between minimized and open.
    QTest::mouseClick(Page().SpillButton[1], Qt::LeftButton);
    EXPECT_FALSE(Page().Lines[1].Expanded);
    EXPECT_EQ(Page().Lines[1].BorderPanel->height(), 36);
    // Lines 1, 3 and 4 share what lines 2 and 5 (no NE) leave.
    const int each = (height - 72) / 3;
    EXPECT_EQ(Page().Lines[0].BorderPanel->height(), each);
    EXPECT_EQ(Page().Lines[2].BorderPanel->y(), each + 36);
    EXPECT_EQ(Page().Lines[4].BorderPanel->y() + Page().Lines[4].BorderPanel->height(), height);
    QTest::mouseClick(Page().SpillButton[1], Qt::LeftButton);
    EXPECT_TRUE(Page().Lines[1].Expanded);

    // Full screen on line 4: it alone is open; again: every line with an NE is.
    QTest::mouseClick(Page().Lines[3].Title, Qt::LeftButton);
    QTest::mouseClick(Page().SpillButton[2], Qt::LeftButton);
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(Page().Lines[n].Expanded, n == 3) << n;
    EXPECT_EQ(Page().Lines[3].BorderPanel->height(), height - 4 * 36);
    QTest::mouseClick(Page().SpillButton[2], Qt::LeftButton);
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(Page().Lines[n].Expanded, n < 4) << n;
}

TEST_F(SpillView, LineBordersResizeWithinTheirLimits)
{
    ShowLines({AddNE("a"), AddNE("b"), AddNE("c"), 0, 0});
    QWidget* border = Page().Lines[2].BorderPanel;
    const QRect before = border->geometry();
    const auto drag = [&](int toY) {
        // A move without buttons one pixel below the border's top selects its top edge for sizing,
        // which the page reports as edge 2, and the press and move that follow drag that edge.
        Mouse(border, QEvent::MouseMove, border->mapToGlobal(QPoint(20, 1)), Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(Page().PanelSizingEdge, 2);
        Mouse(border, QEvent::MouseButtonPress, border->mapToGlobal(QPoint(20, 1)), Qt::LeftButton, Qt::LeftButton);
        const QPoint to = Page().PanelSpillNEs->mapToGlobal(QPoint(20, toY));
        Mouse(border, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Mouse(border, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    };
    // Fifty pixels from the top leaves lines 1 and 2 less than 36 each: refused.
    drag(50);
    EXPECT_EQ(border->geometry(), before);
    drag(100);
    EXPECT_EQ(border->y(), 100);
    EXPECT_EQ(border->y() + border->height(), before.y() + before.height());
    EXPECT_EQ(Page().Lines[0].BorderPanel->geometry(), QRect(0, 0, Page().PanelSpillNEs->width(), 50));
    EXPECT_EQ(Page().Lines[1].BorderPanel->geometry(), QRect(0, 50, Page().PanelSpillNEs->width(), 50));
}

TEST_F(SpillView, ShowTreeShowsTheLinesNEUnderItsParent)
{
    const int parent = AddNE("Parent");
    // The child NE is placed under the parent NE, so the tree can show the line's NE below its
    // parent.
    const int child = AddNERow(Desk().Data(), "Child", 2, parent);
    ShowLines({0, child, 0, 0, 0});
    QTest::mouseClick(Page().Lines[1].Title, Qt::LeftButton);
    // SpillButton[0] opens the window named LocalTree with the NE's name as its title, and shows
    // the tree of the current line only, rooted at the parent with the child selected.
    QTest::mouseClick(Page().SpillButton[0], Qt::LeftButton);
    auto* window = Window().findChild<QWidget*>("LocalTree");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Child");
    desktop::components::TKelvoTreeView* tree = Page().Lines[1].Tree;
    EXPECT_TRUE(tree->isVisible());
    EXPECT_FALSE(Page().Lines[0].Tree->isVisible());
    EXPECT_EQ(tree->NE_Id(), parent);
    ASSERT_NE(tree->Selected(), nullptr);
    EXPECT_EQ(NodeNEId(tree->Selected()), child);
    // The window is closed so it is not left open after the test.
    window->close();
}

// A saved spill configuration is a tile: a double-click on it in a line loads its lines.
TEST_F(SpillView, DoubleClickOnASavedConfigurationLoadsItsLines)
{
    const int keeper = AddNE("Keeper");
    const int config = AddTile(keeper, "My spill", 1, 0, ftSpillSet);
    const int shownOn3 = AddNE("Shown on 3");
    const int shownOn5 = AddNE("Shown on 5");
    auto& s = Desk().Data().StriptoFile_Ref;
    for (const auto& [line, ne] : {std::pair{3, shownOn3}, std::pair{5, shownOn5}}) {
        s.Append();
        s.FieldByName("ID").SetAsInteger(Desk().Data().NextGlobalId());
        s.FieldByName("Parent_Id").SetAsInteger(config);
        s.FieldByName("val1").SetAsInteger(line);
        s.FieldByName("val2").SetAsInteger(ne);
        s.Post();
    }
    ShowLines({keeper, 0, 0, 0, 0});
    QTest::mouseDClick(Grid(1)->viewport(), Qt::LeftButton, {}, Picture(Grid(1), 1));
    EXPECT_EQ(Desk().SettingVars.CurrentSpillConfig, config);
    EXPECT_EQ(Page().SpillLineNE(1), 0);
    EXPECT_EQ(Page().SpillLineNE(3), shownOn3);
    EXPECT_EQ(Page().SpillLineNE(5), shownOn5);
    EXPECT_EQ(Page().Lines[2].Title->text(), "Shown on 3");
    // The tile list shows the lowest line's NE.
    EXPECT_EQ(Page().TileList.NE, shownOn3);
    EXPECT_TRUE(Trees().TileGridsReady);

    // The view's "Clear Spill" empties every line.
    QTest::mouseClick(Page().ClearSpillButton, Qt::LeftButton);
    for (int line = 1; line <= 5; ++line)
        EXPECT_EQ(Page().SpillLineNE(line), 0) << line;
}

TEST_F(SpillView, SizeSliderRelaysEveryGrid)
{
    const int ne = AddNE("Sizes");
    AddTile(ne, "a", 1);
    ShowLines({ne, 0, 0, 0, 0});
    // At the start size a picture column is 80 wide; at slider position 4 it is 150 + 2 × 25 =
    // 200, with picture rows 150 high and the gap row 25.
    EXPECT_EQ(Grid(1)->ColWidths(1), 80);
    Page().SpillTrackBar->setValue(4);
    EXPECT_EQ(Page().SpillThumbSize, 150);
    EXPECT_EQ(Page().SpillThumbGap, 25);
    EXPECT_EQ(Grid(1)->ColWidths(1), 200);
    EXPECT_EQ(Grid(1)->RowHeights(1), 150);
    EXPECT_EQ(Grid(1)->RowHeights(0), 25);
}

TEST_F(SpillView, ThumbnailPopupOffersVideoFramesOnlyForVideoTiles)
{
    const int ne = AddNE("Media");
    const int video = AddTile(ne, "walk.avi", 1, 0, ftVideo);
    AddTile(ne, "notes.txt", 2);
    // The two clips share Order 3 with stack positions 1 and 2, so picture 3 is a stack.
    AddTile(ne, "clip1.avi", 3, 1, ftVideo);
    AddTile(ne, "clip2.avi", 3, 2, ftVideo);
    ShowLines({ne, 0, 0, 0, 0});
    QMenu* popup = Page().PopupTileGridSpill;
    ASSERT_NE(popup->findChild<QAction*>("MenuItem2"), nullptr);
    EXPECT_TRUE(popup->actions().contains(Page().ChangeVideoFrame));

    // A right press selects the pressed tile's row before the popup is built, so the video-frame
    // item is enabled for the video tile and disabled for the text tile.
    Press(Grid(1), Picture(Grid(1), 1), Qt::RightButton);
    EXPECT_EQ(List(1)->Row(), 1);
    EXPECT_EQ(List(1)->Cells(0, 1).toInt(), video);
    EXPECT_TRUE(Page().ChangeVideoFrame->isEnabled());
    Press(Grid(1), Picture(Grid(1), 2), Qt::RightButton);
    EXPECT_FALSE(Page().ChangeVideoFrame->isEnabled());

    // The stack grid: its own item acts on the open stack's row.
    Press(Grid(1), Picture(Grid(1), 3));
    ASSERT_EQ(Page()._SpillNotebook->currentIndex(), 1);
    // The stack grid is laid out again here so its cells have rectangles before it is pressed.
    Page().LayoutSpillGrids(6, 6);
    Press(Page().SpillGridTiles6, Picture(Page().SpillGridTiles6, 2));
    EXPECT_EQ(Page().CurrentStackRow, 2);
    EXPECT_EQ(Page().CurrentSpillLine, 6);
    EXPECT_TRUE(Page().ChangeVideoFrame3->isEnabled());
    EXPECT_TRUE(Page().PopupStackGrid->actions().contains(Page().ChangeVideoFrame3));
}

}  // namespace
