// Moving and resizing desk items on a real store: the corner zones, the
// square outline of a corner drag, resizing the selected items on release,
// and arrow-key steps with their log lines and re-created lines.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItemMoves.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskLines.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/DeskPages.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/tests/StoreFixture.h"
#include "platform/vcl/Dialogs.h"

namespace {

// A point is in a zone when it lies within 5 pixels of both sides meeting at that corner. On a
// 48-wide item, x of 5 or less is left and x of 43 or more is right, so (5, 5) is TopLeft, while
// (6, 6) and (42, 5) are in none. On an 8 by 8 item, (4, 4) lies in all four zones and TopLeft is
// returned. On 8 by 40, (4, 36) is in the left and bottom zones only.
TEST(DeskItemCorners, ZonesAreFivePixelsFromEachSideAndTheFirstWins)
{
    const struct {
        QSize size;
        QPoint at;
        TItemCorner corner;
    } cases[] = {
        {{48, 48}, {3, 3}, TItemCorner::TopLeft},     {{48, 48}, {44, 3}, TItemCorner::TopRight},
        {{48, 48}, {3, 44}, TItemCorner::BottomLeft}, {{48, 48}, {44, 44}, TItemCorner::BottomRight},
        {{48, 48}, {6, 6}, TItemCorner::None},        {{48, 48}, {5, 5}, TItemCorner::TopLeft},
        {{48, 48}, {43, 43}, TItemCorner::BottomRight}, {{48, 48}, {42, 5}, TItemCorner::None},
        {{8, 8}, {4, 4}, TItemCorner::TopLeft},  // every zone: the top-left wins
        {{8, 40}, {4, 36}, TItemCorner::BottomLeft},
    };
    // The streamed text names the failing point and width.
    for (const auto& c : cases)
        EXPECT_EQ(CornerAt(c.size, c.at), c.corner) << c.at.x() << "," << c.at.y() << " on " << c.size.width();
}

// CornerOutline uses only the move from the press to the current point, so the press at (500, 500)
// is arbitrary. The larger of the new width and height becomes the side of a square, no smaller
// than 36. The corner opposite the dragged one stays where it was.
TEST(DeskItemCorners, TheOutlineIsASquareWithTheOppositeCornerFixed)
{
    const QRect item(100, 50, 48, 48);
    const QPoint press(500, 500);
    // Bottom-right moved by (30, 10) gives 78 by 58, so a 78 square from the unchanged top-left.
    EXPECT_EQ(CornerOutline(item, TItemCorner::BottomRight, press, press + QPoint(30, 10)), QRect(100, 50, 78, 78));
    // Shrunk by (40, 30), the box would be 8 by 18, so the side stops at 36.
    EXPECT_EQ(CornerOutline(item, TItemCorner::BottomRight, press, press + QPoint(-40, -30)), QRect(100, 50, 36, 36));
    // Top-left dragged 10 left and 20 up: 58 by 68, a square of 68 ending where the item ends.
    EXPECT_EQ(CornerOutline(item, TItemCorner::TopLeft, press, press + QPoint(-10, -20)), QRect(80, 30, 68, 68));
    // Top-right moved 12 right gives 60 by 48. The 60 square keeps its bottom at 98, so its top is
    // 38.
    EXPECT_EQ(CornerOutline(item, TItemCorner::TopRight, press, press + QPoint(12, 0)), QRect(100, 38, 60, 60));
    // Bottom-left moved 4 down gives 48 by 52. The 52 square keeps its right edge at 148, so its
    // left is 96.
    EXPECT_EQ(CornerOutline(item, TItemCorner::BottomLeft, press, press + QPoint(0, 4)), QRect(96, 50, 52, 52));
}

TEST(DeskItemArrows, StepsBySnapAndStopsAtZero)
{
    // Right and Down add the snap step with no upper limit.
    EXPECT_EQ(ArrowStep({10, 10}, TArrowKey::Right, 12), QPoint(22, 10));
    EXPECT_EQ(ArrowStep({10, 10}, TArrowKey::Down, 12), QPoint(10, 22));
    // Left and Up subtract the step only from a coordinate greater than it; otherwise the
    // coordinate becomes 0. So 8 and 12 go to 0, and 13 goes to 1.
    EXPECT_EQ(ArrowStep({8, 30}, TArrowKey::Left, 12), QPoint(0, 30));
    EXPECT_EQ(ArrowStep({12, 30}, TArrowKey::Left, 12), QPoint(0, 30));  // not greater than the step
    EXPECT_EQ(ArrowStep({13, 30}, TArrowKey::Left, 12), QPoint(1, 30));
    EXPECT_EQ(ArrowStep({30, 13}, TArrowKey::Up, 12), QPoint(30, 1));
    EXPECT_EQ(ArrowStep({30, 5}, TArrowKey::Up, 12), QPoint(30, 0));
}

// The band is normalised first, so one drawn with a negative width or height selects the same
// rows. A row counts only when its box lies strictly inside. The band (20, 20, 80, 80) spans 20 to
// 99, so a box starting at 20 or ending at 99 is left out, while one spanning 21 to 98 is kept. A
// zero-size band selects nothing.
TEST(DeskItemBand, SelectsOnlyItemsStrictlyInsideWhicheverWayItWasDrawn)
{
    // Page id 0 and no store, so these items are never saved.
    TDeskItemModel page{0};
    const QRect items[] = {
        {30, 30, 40, 40},  // inside
        {21, 21, 78, 78},  // inside, one pixel from every edge
        {20, 50, 30, 30},  // on the left edge
        {50, 50, 50, 30},  // reaching the right edge
        {90, 90, 48, 48},  // partly outside
        {200, 200, 10, 10},
    };
    for (const QRect& bounds : items) {
        TDeskItem item;
        item.Bounds = bounds;
        page.Append(item, QImage());
    }
    const std::vector<int> inside{1, 2};
    EXPECT_EQ(RowsInsideBand(page, QRect(100, 100, -80, -80)), inside);  // drawn up and to the left
    EXPECT_EQ(RowsInsideBand(page, QRect(20, 20, 80, 80)), inside);
    EXPECT_EQ(RowsInsideBand(page, QRect(20, 100, 80, -80)), inside);
    EXPECT_TRUE(RowsInsideBand(page, QRect(100, 100, 0, 0)).empty());
}

// Every test gets a fresh store. SetUp empties the activity log, creates the pages folder and the
// "Plan" folder, then saves page_ as that page, so items added later belong to a stored page.
class DeskItemMoves : public testing::Test {
protected:
    TDesktop& Desk() { return store_.Desk(); }
    void SetUp() override
    {
        ClearActivityLog(Desk());
        std::filesystem::create_directories(MyPagesFolder(Desk()));
        ASSERT_TRUE(CreatePageFolder(Desk(), "Plan"));
        SaveDesktopPage(Desk(), page_, "Plan");
    }
    // Returns the new row. The item is stored, so it has a desk id.
    int AddItem(TDeskItemModel& model, QRect bounds) { return AddSavedDeskItem(Desk(), model, bounds); }
    QRect StoredBounds(int deskId) { return StoredDeskItemBounds(Desk(), deskId); }
    // True when any log line contains the text anywhere.
    bool Logged(const std::string& text)
    {
        const auto& log = Desk().ActivityLogLines;
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    StoreFixture store_;
    platform::vcl::RecordingDialogs dialogs_;
    // Page id 0 until SetUp saves it as "Plan".
    TDeskItemModel page_{0};
    TDeskLineModel lines_;
};

// Each selected item grows by the outline's change in size and moves by the dragged item's
// top-left shift. That shift is none for a bottom-right drag.
TEST_F(DeskItemMoves, ReleasingACornerResizesEverySelectedItemKeepingLeftAndTop)
{
    const int p = AddItem(page_, QRect(100, 50, 48, 48));
    const int q = AddItem(page_, QRect(300, 60, 64, 40));
    const int other = AddItem(page_, QRect(500, 60, 48, 48));
    ConnectDeskItems(Desk(), page_, lines_, page_.Item(p).DeskId, page_.Item(q).DeskId, dlStraight);
    const int oldLine = lines_.Line(1).Id;

    const QRect released = page_.Item(p).Bounds;
    const QRect outline = CornerOutline(released, TItemCorner::BottomRight, {0, 0}, {30, 10});
    ASSERT_EQ(outline, QRect(100, 50, 78, 78));
    // p grows from 48 to 78, so q grows by the same 30 each way, from 64 by 40 to 94 by 70. The
    // unselected item stays as it is.
    ResizeDeskItems(Desk(), page_, &lines_, {p, q}, released, outline);

    EXPECT_EQ(page_.Item(p).Bounds, QRect(100, 50, 78, 78));
    EXPECT_EQ(page_.Item(q).Bounds, QRect(300, 60, 94, 70));
    EXPECT_EQ(page_.Item(other).Bounds, QRect(500, 60, 48, 48));
    // The new bounds are stored at once, so the store reads back what the model holds.
    for (int row : {p, q})
        EXPECT_EQ(StoredBounds(page_.Item(row).DeskId), page_.Item(row).Bounds);  // saved at once
    ASSERT_EQ(lines_.Count(), 1);
    // The line between p and q is re-created, so it has a new id.
    EXPECT_NE(lines_.Line(1).Id, oldLine);
}

TEST_F(DeskItemMoves, ShrinkingStopsAt36AndATopLeftDragStopsAtThePageEdge)
{
    const int p = AddItem(page_, QRect(100, 50, 60, 60));
    const int small = AddItem(page_, QRect(5, 5, 40, 40));
    // The top-left corner of p dragged to a 36 square: p keeps its bottom-right corner.
    const QRect released = page_.Item(p).Bounds;
    // Dragging p's top-left by (50, 50) would leave 10 by 10. The side stops at 36 and the
    // bottom-right corner at (160, 110) stays, giving (124, 74).
    const QRect outline = CornerOutline(released, TItemCorner::TopLeft, {0, 0}, {50, 50});
    ASSERT_EQ(outline, QRect(124, 74, 36, 36));
    ResizeDeskItems(Desk(), page_, &lines_, {p, small}, released, outline);
    EXPECT_EQ(page_.Item(p).Bounds, QRect(124, 74, 36, 36));
    // small moves by p's top-left shift of (24, 24) to (29, 29). Its size of 40 less 24 would be
    // 16, so it also stops at 36.
    EXPECT_EQ(page_.Item(small).Bounds, QRect(29, 29, 36, 36));

    // Growing it back by its top-left corner: the small item cannot go above or left of the page.
    const QRect grown = CornerOutline(page_.Item(p).Bounds, TItemCorner::TopLeft, {0, 0}, {-60, -60});
    // Grown by 60 to 96, p's top-left shifts by (-60, -60). small's top-left would then be (-31,
    // -31), so it is held at (0, 0) while taking the new size 96.
    ResizeDeskItems(Desk(), page_, &lines_, {p, small}, page_.Item(p).Bounds, grown);
    EXPECT_EQ(page_.Item(p).Bounds, QRect(64, 14, 96, 96));
    EXPECT_EQ(page_.Item(small).Bounds, QRect(0, 0, 96, 96));
}

TEST_F(DeskItemMoves, ArrowStepsLogEachMoveAndReCreateLinesWithoutStoringTheItems)
{
    const int p = AddItem(page_, QRect(10, 10, 48, 48));
    const int q = AddItem(page_, QRect(8, 100, 48, 48));
    const int pId = page_.Item(p).DeskId;
    ConnectDeskItems(Desk(), page_, lines_, pId, page_.Item(q).DeskId, dlStraight);
    const int oldLine = lines_.Line(1).Id;

    // Returns the moved rows, and each move logs the old and new top-left as x:y.
    EXPECT_EQ(ArrowMoveDeskItems(Desk(), page_, &lines_, {p}, TArrowKey::Right, 12), std::vector<int>{p});
    EXPECT_EQ(page_.Item(p).Bounds, QRect(22, 10, 48, 48));
    EXPECT_TRUE(Logged("Moved Desk Id: " + std::to_string(pId) + " from 10:10"));
    EXPECT_TRUE(Logged("Moved Desk Id: " + std::to_string(pId) + " to 22:10"));
    // Arrow steps leave the stored bounds as they were.
    EXPECT_EQ(StoredBounds(pId), QRect(10, 10, 48, 48));
    ASSERT_EQ(lines_.Count(), 1);
    // The line is still re-created with a new id, and the store still holds one line record for
    // the page.
    EXPECT_NE(lines_.Line(1).Id, oldLine);
    EXPECT_EQ(ReadDeskLines(Desk(), page_.PageId()).size(), 1u);

    ArrowMoveDeskItems(Desk(), page_, &lines_, {q}, TArrowKey::Left, 12);
    // x of 8 is not greater than 12, so it goes to 0.
    EXPECT_EQ(page_.Item(q).Bounds.topLeft(), QPoint(0, 100));

    ClearActivityLog(Desk());
    // A step of 0 moves nothing, returns no rows and logs nothing.
    EXPECT_TRUE(ArrowMoveDeskItems(Desk(), page_, &lines_, {p, q}, TArrowKey::Down, 0).empty());
    EXPECT_EQ(page_.Item(p).Bounds.topLeft(), QPoint(22, 10));
    EXPECT_FALSE(Logged("Moved"));
}

TEST_F(DeskItemMoves, BenchItemsStepWithTheirOwnLogLines)
{
    TDeskItemModel bench{BenchPageId};
    const int row = AddItem(bench, QRect(20, 30, 48, 48));
    const int id = bench.Item(row).DeskId;
    // On the bench, the log lines say Bench Id instead of Desk Id, and the line model stays empty.
    ArrowMoveDeskItems(Desk(), bench, &lines_, {row}, TArrowKey::Up, 12);
    EXPECT_EQ(bench.Item(row).Bounds.topLeft(), QPoint(20, 18));
    EXPECT_TRUE(Logged("Moved Bench Id: " + std::to_string(id) + " from 20:30"));
    EXPECT_TRUE(Logged("Moved Bench Id: " + std::to_string(id) + " to 20:18"));
    EXPECT_EQ(lines_.Count(), 0);
}

}  // namespace
