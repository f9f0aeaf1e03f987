// Aligning, distributing and sizing desk items and taking back the last line
// drawn, on a real store: the geometry of every mode, what is stored at once
// and what waits for the page's save, and the undo rows kept by desk id.
#include <gtest/gtest.h>

#include <filesystem>

#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskArrange.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskLines.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/DeskPages.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/tests/StoreFixture.h"
#include "platform/vcl/Dialogs.h"

namespace {

// Turns a braced list into a vector so test tables can write QRect literals inline.
std::vector<QRect> Rects(std::initializer_list<QRect> list) { return list; }

// Left edges only, so positions can be compared while sizes are checked separately.
std::vector<int> Lefts(const std::vector<QRect>& bounds)
{
    std::vector<int> out;
    for (const QRect& b : bounds)
        out.push_back(b.left());
    return out;
}

std::vector<int> Tops(const std::vector<QRect>& bounds)
{
    std::vector<int> out;
    for (const QRect& b : bounds)
        out.push_back(b.top());
    return out;
}

TEST(DeskArrangeGeometry, AlignEachModeMovesOneCoordinateOnly)
{
    // Tops 10, 40, 25; heights 48, 48, 60; lefts 0, 100, 30; widths 48, 49, 60.
    const std::vector<QRect> items = Rects({{0, 10, 48, 48}, {100, 40, 49, 48}, {30, 25, 60, 60}});
    const struct {
        int mode;
        std::vector<int> lefts, tops;
    } cases[] = {
        {amTop, {0, 100, 30}, {10, 10, 10}},
        // Bottoms 58, 88, 85: all become 88.
        {amBottom, {0, 100, 30}, {40, 40, 28}},
        // Centres y 34, 64, 55: mean 51 (153 / 3); tops 51 - 24, 51 - 24, 51 - 30.
        {amCenter, {0, 100, 30}, {27, 27, 21}},
        {amLeft, {0, 0, 0}, {10, 40, 25}},
        // Rights 48, 149, 90: all end at 149.
        {amRight, {101, 100, 89}, {10, 40, 25}},
        // Centres x 24, 124 (24.5 rounds to 24), 60: mean 69 (208 / 3 = 69.33).
        {amMiddle, {45, 45, 39}, {10, 40, 25}},
    };
    // Every mode must keep each rectangle's size; only the lefts or the tops change, never both.
    for (const auto& c : cases) {
        const std::vector<QRect> placed = AlignBounds(items, c.mode);
        EXPECT_EQ(Lefts(placed), c.lefts) << "mode " << c.mode;
        EXPECT_EQ(Tops(placed), c.tops) << "mode " << c.mode;
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(placed[i].size(), items[i].size());
    }
}

// With two items the mean of the centres can end in a half; per the test name it rounds to the
// even neighbour, and the expected lefts 50, 50 pin that rounding.
TEST(DeskArrangeGeometry, MiddleOfTwoItemsRoundsHalvesToEven)
{
    const std::vector<QRect> placed = AlignBounds(Rects({{0, 0, 48, 48}, {100, 0, 49, 48}}), amMiddle);
    EXPECT_EQ(Lefts(placed), (std::vector<int>{50, 50}));
}

// Empty input, a single rect, two rects that are already both ends, and mode numbers outside each
// range must all return the bounds unchanged.
TEST(DeskArrangeGeometry, NothingToAlignOrDistributeLeavesTheBounds)
{
    EXPECT_TRUE(AlignBounds({}, amTop).empty());
    const std::vector<QRect> one = Rects({{5, 6, 48, 48}});
    EXPECT_EQ(DistributeBounds(one, dmLeft), one);
    EXPECT_TRUE(DistributeBounds({}, dmLeft).empty());
    const std::vector<QRect> two = Rects({{0, 0, 48, 48}, {300, 200, 48, 48}});
    // The loop relies on the distribute modes being numbered contiguously from dmVerticalSpace to
    // dmLeft.
    for (int mode = dmVerticalSpace; mode <= dmLeft; ++mode)
        EXPECT_EQ(DistributeBounds(two, mode), two) << "mode " << mode;
    EXPECT_EQ(AlignBounds(two, 0), two);
    EXPECT_EQ(AlignBounds(two, 7), two);
    EXPECT_EQ(DistributeBounds(Rects({{0, 0, 4, 4}, {9, 9, 4, 4}, {30, 30, 4, 4}}), 9),
              Rects({{0, 0, 4, 4}, {9, 9, 4, 4}, {30, 30, 4, 4}}));
}

// Each distribution keeps the two extreme items by the mode's key and sets the items between at an
// equal rounded gap.
TEST(DeskArrangeGeometry, DistributeEachModeKeepsTheEndsAndSpacesTheRest)
{
    // Given out of order: the sort by the mode's key finds the ends.
    const struct {
        int mode;
        std::vector<QRect> in;
        std::vector<QRect> out;
    } cases[] = {
        // Horizontal space: G = (60 - 48) + (300 - 108) = 204, gap 102.
        {dmHorizontalSpace, Rects({{300, 5, 48, 48}, {60, 7, 48, 48}, {0, 9, 48, 48}}),
         Rects({{300, 5, 48, 48}, {150, 7, 48, 48}, {0, 9, 48, 48}})},
        // Left: gap Round(200 / 2) = 100.
        {dmLeft, Rects({{0, 0, 48, 48}, {10, 0, 48, 48}, {200, 0, 48, 48}}),
         Rects({{0, 0, 48, 48}, {100, 0, 48, 48}, {200, 0, 48, 48}})},
        // Right with widths 40, 60, 20: rights 40, 80, 200; gap 80; the middle ends at 120.
        {dmRight, Rects({{0, 0, 40, 9}, {20, 0, 60, 9}, {180, 0, 20, 9}}),
         Rects({{0, 0, 40, 9}, {60, 0, 60, 9}, {180, 0, 20, 9}})},
        // Horizontal centre: centres 24, 60, 224: gap 100, the middle's centre at 124.
        {dmHorizontalCenter, Rects({{0, 0, 48, 9}, {40, 0, 40, 9}, {200, 0, 48, 9}}),
         Rects({{0, 0, 48, 9}, {104, 0, 40, 9}, {200, 0, 48, 9}})},
        // Vertical space: bottoms and tops; G = (50 - 48) + (200 - 110) = 92, gap 46.
        {dmVerticalSpace, Rects({{0, 0, 9, 48}, {5, 50, 9, 60}, {9, 200, 9, 48}}),
         Rects({{0, 0, 9, 48}, {5, 94, 9, 60}, {9, 200, 9, 48}})},
        // Top: tops 0, 30, 100, 101: G = 101, gap Round(33.67) = 34.
        {dmTop, Rects({{0, 100, 9, 9}, {0, 0, 9, 9}, {0, 30, 9, 9}, {0, 101, 9, 9}}),
         Rects({{0, 68, 9, 9}, {0, 0, 9, 9}, {0, 34, 9, 9}, {0, 101, 9, 9}})},
        // Bottom: bottoms 48, 60, 248: gap 100; the middle ends at 148.
        {dmBottom, Rects({{0, 0, 9, 48}, {0, 40, 9, 20}, {0, 200, 9, 48}}),
         Rects({{0, 0, 9, 48}, {0, 128, 9, 20}, {0, 200, 9, 48}})},
        // Vertical centre: centres 24, 60, 224 (heights 48, 40, 48): gap 100, the middle's top 104.
        {dmVerticalCenter, Rects({{0, 0, 9, 48}, {0, 40, 9, 40}, {0, 200, 9, 48}}),
         Rects({{0, 0, 9, 48}, {0, 104, 9, 40}, {0, 200, 9, 48}})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DistributeBounds(c.in, c.mode), c.out) << "mode " << c.mode;
}

TEST(DeskArrangeGeometry, DistributeRoundsTheGapHalvesToEven)
{
    // Lefts 0, 1, 5: G = 5 over 2, Round(2.5) = 2.
    const std::vector<QRect> placed = DistributeBounds(Rects({{0, 0, 4, 4}, {1, 0, 4, 4}, {5, 0, 4, 4}}), dmLeft);
    EXPECT_EQ(Lefts(placed), (std::vector<int>{0, 2, 5}));
    // G = 7 over 2: Round(3.5) = 4.
    EXPECT_EQ(Lefts(DistributeBounds(Rects({{0, 0, 4, 4}, {1, 0, 4, 4}, {7, 0, 4, 4}}), dmLeft)),
              (std::vector<int>{0, 4, 7}));
}

// Smaller and larger move a side by 4, with 36 as the floor; reset gives 48 from any size. So 41
// steps to 37, and 36 stays 36 because 32 would fall under the floor.
TEST(DeskArrangeGeometry, SizeStepsStopAt36)
{
    const struct {
        int side, step, result;
    } cases[] = {
        {40, ssSmaller, 36}, {36, ssSmaller, 36}, {41, ssSmaller, 37}, {80, ssSmaller, 76},
        {40, ssLarger, 44},  {36, ssLarger, 40},  {96, ssReset, 48},   {36, ssReset, 48},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SteppedSide(c.side, c.step), c.result) << c.side << " step " << c.step;
}

// Gives each test a store with a saved page Plan, an item model for page 0 and a line model. Items
// added through AddItem are saved to the store, so StoredBounds reads what the store holds rather
// than the model.
class DeskArrange : public testing::Test {
protected:
    TDesktop& Desk() { return store_.Desk(); }
    void SetUp() override
    {
        // The pages folder is created first so the Plan folder can be made inside it.
        std::filesystem::create_directories(MyPagesFolder(Desk()));
        ASSERT_TRUE(CreatePageFolder(Desk(), "Plan"));
        // The page is saved once, empty, before any item or line is added to it.
        SaveDesktopPage(Desk(), page_, "Plan");
    }
    int AddItem(QRect bounds) { return AddSavedDeskItem(Desk(), page_, bounds); }
    // Rows are model positions starting at 1, while desk ids are store keys; the store, line and
    // undo calls take desk ids.
    int Id(int row) { return page_.Item(row).DeskId; }
    QRect StoredBounds(int deskId) { return StoredDeskItemBounds(Desk(), deskId); }

    StoreFixture store_;
    platform::vcl::RecordingDialogs dialogs_;
    TDeskItemModel page_{0};
    TDeskLineModel lines_;
};

// Aligning edits only the model and rebuilds the connecting lines; stored item bounds keep their
// old values until SaveDesktopPage.
TEST_F(DeskArrange, AligningChangesTheModelAndTheLinesButNotTheStoredItems)
{
    const int a = AddItem({0, 10, 48, 48});
    const int b = AddItem({100, 40, 48, 48});
    const int c = AddItem({200, 25, 48, 48});
    ConnectDeskItems(Desk(), page_, lines_, Id(a), Id(b), dlStraight);
    // The line's id before aligning; a different id afterwards proves the line was deleted and
    // created again.
    const int oldLine = lines_.Line(1).Id;

    // The returned rows are the ones aligned, here all three.
    EXPECT_EQ(AlignDeskItems(Desk(), page_, &lines_, {a, b, c}, amTop), (std::vector<int>{a, b, c}));
    for (int row : {a, b, c})
        EXPECT_EQ(page_.Item(row).Bounds.top(), 10);
    // Not written before the page's save.
    EXPECT_EQ(StoredBounds(Id(b)), QRect(100, 40, 48, 48));
    EXPECT_EQ(StoredBounds(Id(c)), QRect(200, 25, 48, 48));
    // The line was re-created from the new places, in the store too.
    ASSERT_EQ(lines_.Count(), 1);
    EXPECT_NE(lines_.Line(1).Id, oldLine);
    const std::vector<TDeskLine> stored = ReadDeskLines(Desk(), page_.PageId());
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].Id, lines_.Line(1).Id);

    // The page's save writes them.
    SaveDesktopPage(Desk(), page_, "Plan");
    EXPECT_EQ(StoredBounds(Id(b)), QRect(100, 10, 48, 48));
}

// Rows that do not exist are dropped, leaving nothing to align. One item cannot be distributed,
// and two come back listed but unmoved because both are ends.
TEST_F(DeskArrange, EmptyAndTooSmallSelectionsDoNothing)
{
    const int a = AddItem({0, 10, 48, 48});
    const int b = AddItem({300, 40, 48, 48});
    EXPECT_TRUE(AlignDeskItems(Desk(), page_, &lines_, {}, amTop).empty());
    EXPECT_TRUE(AlignDeskItems(Desk(), page_, &lines_, {7, 9}, amTop).empty());  // no such rows
    EXPECT_TRUE(DistributeDeskItems(Desk(), page_, &lines_, {a}, dmLeft).empty());
    EXPECT_TRUE(DistributeDeskItems(Desk(), page_, &lines_, {}, dmLeft).empty());
    EXPECT_EQ(DistributeDeskItems(Desk(), page_, &lines_, {a, b}, dmLeft), (std::vector<int>{a, b}));
    EXPECT_EQ(page_.Item(a).Bounds, QRect(0, 10, 48, 48));
    EXPECT_EQ(page_.Item(b).Bounds, QRect(300, 40, 48, 48));
}

// Unlike aligning, size steps write the bounds to the store at once and redraw the picture at the
// new size. 40 becomes 36 and 36 stays, then larger gives 40 and, for the 96 item, 100; reset
// makes all three 48.
TEST_F(DeskArrange, SizeButtonsStoreAtOnceWithThePictureAtTheNewSize)
{
    const int a = AddItem({10, 10, 40, 40});
    const int b = AddItem({100, 10, 36, 36});
    const int c = AddItem({200, 10, 96, 96});
    ConnectDeskItems(Desk(), page_, lines_, Id(a), Id(c), dlStraight);
    const int oldLine = lines_.Line(1).Id;

    ReSizeDeskItems(Desk(), page_, &lines_, {a, b}, ssSmaller);
    EXPECT_EQ(page_.Item(a).Bounds, QRect(10, 10, 36, 36));
    EXPECT_EQ(page_.Item(b).Bounds, QRect(100, 10, 36, 36));
    EXPECT_EQ(StoredBounds(Id(a)), QRect(10, 10, 36, 36));
    // Pictures are indexed from 0 while rows start at 1, hence a - 1.
    EXPECT_EQ(page_.Pictures().Bitmap(a - 1).size(), QSize(36, 36));
    EXPECT_NE(lines_.Line(1).Id, oldLine);

    ReSizeDeskItems(Desk(), page_, &lines_, {a, c}, ssLarger);
    EXPECT_EQ(page_.Item(a).Bounds.size(), QSize(40, 40));
    EXPECT_EQ(StoredBounds(Id(c)).size(), QSize(100, 100));
    ReSizeDeskItems(Desk(), page_, &lines_, {a, b, c}, ssReset);
    for (int row : {a, b, c}) {
        EXPECT_EQ(StoredBounds(Id(row)).size(), QSize(48, 48));
        EXPECT_EQ(page_.Pictures().Bitmap(row - 1).size(), QSize(48, 48));
    }
}

// Undo takes the last connect row, deletes only that line, and moves both of its items back to the
// places recorded when it was drawn, in the model and in the store.
TEST_F(DeskArrange, UndoTakesBackOnlyTheLastLineAndPutsItsItemsBack)
{
    const int a = AddItem({0, 0, 48, 48});
    const int b = AddItem({100, 0, 48, 48});
    const int c = AddItem({200, 0, 48, 48});
    platform::vcl::RowGrid undo{9, 1};
    const auto draw = [&](int from, int to) {
        // Each undo row records the end item first and then the start item, each with its place
        // just before the line is drawn.
        AddConnectStep(undo, {Id(to), page_.Item(to).Bounds.topLeft(), Id(from), page_.Item(from).Bounds.topLeft()});
        ConnectDeskItems(Desk(), page_, lines_, Id(from), Id(to), dlEndHead);
    };
    draw(a, b);
    draw(b, c);
    draw(a, c);
    ASSERT_EQ(lines_.Count(), 3);
    // The items moved after the last line was drawn.
    page_.SetBounds(a, QRect(30, 300, 48, 48));
    page_.SetBounds(c, QRect(400, 60, 48, 48));

    ASSERT_TRUE(UndoLastConnect(Desk(), page_, lines_, undo));
    EXPECT_EQ(lines_.Count(), 2);
    EXPECT_EQ(lines_.FindJoining(Id(a), Id(c)), 0);
    EXPECT_NE(lines_.FindJoining(Id(a), Id(b)), 0);
    EXPECT_NE(lines_.FindJoining(Id(b), Id(c)), 0);
    EXPECT_EQ(ReadDeskLines(Desk(), page_.PageId()).size(), 2u);
    EXPECT_EQ(page_.Item(a).Bounds, QRect(0, 0, 48, 48));
    EXPECT_EQ(page_.Item(c).Bounds, QRect(200, 0, 48, 48));
    EXPECT_EQ(StoredBounds(Id(c)), QRect(200, 0, 48, 48));
    EXPECT_EQ(undo.RowCount(), 3);
}

// With no rows, undo reports false. When the start item was removed after drawing, the line still
// goes and the surviving end item moves back. A last row that is not a connect step makes undo
// refuse and keep the row.
TEST_F(DeskArrange, UndoSkipsAnItemDeletedSinceAndIgnoresOtherRows)
{
    const int a = AddItem({0, 0, 48, 48});
    const int b = AddItem({100, 0, 48, 48});
    const int idA = Id(a), idB = Id(b);
    platform::vcl::RowGrid undo{9, 1};
    EXPECT_FALSE(UndoLastConnect(Desk(), page_, lines_, undo));  // no rows

    AddConnectStep(undo, {idB, {100, 0}, idA, {5, 5}});
    ConnectDeskItems(Desk(), page_, lines_, idA, idB, dlStraight);
    page_.SetBounds(b, QRect(150, 150, 48, 48));
    page_.Remove(a);  // the start item went after the line was drawn
    ASSERT_TRUE(UndoLastConnect(Desk(), page_, lines_, undo));
    EXPECT_EQ(lines_.Count(), 0);
    // With row a removed, b is now row 1 and is back at its recorded 100, 0.
    EXPECT_EQ(page_.Item(1).Bounds.topLeft(), QPoint(100, 0));
    EXPECT_EQ(undo.RowCount(), 1);

    const int row = undo.AppendRow();
    undo.SetCells(0, row, "Move");
    EXPECT_FALSE(UndoLastConnect(Desk(), page_, lines_, undo));
    EXPECT_EQ(undo.RowCount(), 2);
}

}  // namespace
