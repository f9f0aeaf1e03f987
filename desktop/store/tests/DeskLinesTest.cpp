// Connecting lines on a real store in a temp start folder: the anchors chosen
// from the direction between two items, the shape of a line's picture, and
// connecting, re-creating, disconnecting, selecting and clearing lines with
// their DeskLines rows, which survive a reopened store.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskLines.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/DeskPages.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/tests/StoreFixture.h"
#include "platform/vcl/Dialogs.h"

namespace fs = std::filesystem;
using kelvo::test::TempDir;

namespace {

// --- Anchors and shapes: no store needed ---

struct AnchorCase {
    // The expected whole-degree angle and start anchor for this offset.
    const char* name;
    QPoint offset;  // the end item's top-left corner less the start item's
    int angle;
    int fromAnchor;
};

// Angles grow clockwise from the right because y grows downward: below is 90 and above is 270. The
// angle is rounded to a whole degree before the anchor is picked. So 30 still gives anchor 5, the
// right middle, while 31 gives 8, the bottom right; 330 gives 3, and 333 gives 5 again.
TEST(DeskLineAnchors, TheStartAnchorFollowsTheRoundedAngleAndTheEndFacesIt)
{
    const AnchorCase cases[] = {
        {"right", {100, 0}, 0, 5},
        {"right, 58 down: 30.1 degrees", {100, 58}, 30, 5},
        {"right, 59 down: 30.5 degrees", {100, 59}, 31, 8},
        {"directly below", {0, 100}, 90, 7},
        {"directly above", {0, -100}, 270, 2},
        {"40 right, 40 up", {40, -40}, 315, 3},
        {"left", {-100, 0}, 180, 4},
        {"left and down", {-100, 100}, 135, 6},
        {"left and up", {-100, -100}, 225, 1},
        {"right, 59 up: 329.5 degrees", {100, -59}, 329, 3},
        {"right, 58 up: 329.9 degrees", {100, -58}, 330, 3},
        {"right, 57 up", {100, -57}, 330, 3},
        {"right, 50 up: 333.4 degrees", {100, -50}, 333, 5},
    };
    // The start item's top-left; only the offset matters.
    const QPoint from(200, 300);
    for (const AnchorCase& c : cases) {
        // Names the case in any failure.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DeskLineAngle(from, from + c.offset), c.angle);
        EXPECT_EQ(StartAnchorFor(from, from + c.offset), c.fromAnchor);
    }
}

// Anchors 1 to 8 run along the top, then the left and right middles, then along the bottom. Right
// and bottom anchors use left + width and top + height, 58 and 68 here. Middles add half of (size
// + 1), with a half rounded to even.
TEST(DeskLineAnchors, AnchorsAreTheCornersAndEdgeMiddlesWithHalvesRoundedToEven)
{
    const QRect item(10, 20, 48, 48);  // (48 + 1) / 2 = 24.5 rounds to 24
    const QPoint expected[] = {{10, 20}, {34, 20}, {58, 20}, {10, 44}, {58, 44}, {10, 68}, {34, 68}, {58, 68}};
    for (int anchor = 1; anchor <= 8; ++anchor)
        EXPECT_EQ(AnchorPoint(item, anchor), expected[anchor - 1]) << "anchor " << anchor;
    // (50 + 1) / 2 = 25.5, which rounds to the even 26.
    EXPECT_EQ(AnchorPoint(QRect(0, 0, 50, 50), 2), QPoint(26, 0));  // 25.5 rounds to 26
    // Numbers outside 1 to 8 give no point.
    for (int bad : {0, 9, -1})
        EXPECT_FALSE(AnchorPoint(item, bad).has_value()) << "anchor " << bad;
}

// The picture is the line's bounding box grown by 8 on every side. From x 48 to 100 at y 24, that
// gives x 40, width 52 + 16 = 68, y 16 and height 16. Each head is a triangle with its tip at its
// end of the line and its base 8 pixels back, reaching 4 to each side, so the end head's base runs
// at x 92 from y 20 to 28.
TEST(DeskLineShapes, ADoubleHeadedLineBetweenTwoItemsInARow)
{
    // 48 by 48 items at (0, 0) and (100, 0): anchors 5 and 4, (48, 24) to (100, 24).
    const TDeskLineShape shape = DeskLineShapeOf({48, 24}, {100, 24}, dlDoubleHead);
    EXPECT_EQ(shape.Picture, QRect(40, 16, 68, 16));
    EXPECT_EQ(shape.EndHead, QPolygon({QPoint(100, 24), QPoint(92, 20), QPoint(92, 28)}));
    EXPECT_EQ(shape.BeginHead, QPolygon({QPoint(48, 24), QPoint(56, 28), QPoint(56, 20)}));

    // The style picks the heads: straight has none, end-head and begin-head have only their own,
    // and double-head has both.
    const TDeskLineShape straight = DeskLineShapeOf({48, 24}, {100, 24}, dlStraight);
    EXPECT_TRUE(straight.EndHead.isEmpty());
    EXPECT_TRUE(straight.BeginHead.isEmpty());
    EXPECT_TRUE(DeskLineShapeOf({48, 24}, {100, 24}, dlEndHead).BeginHead.isEmpty());
    EXPECT_FALSE(DeskLineShapeOf({48, 24}, {100, 24}, dlEndHead).EndHead.isEmpty());
    EXPECT_TRUE(DeskLineShapeOf({48, 24}, {100, 24}, dlBeginHead).EndHead.isEmpty());
    EXPECT_FALSE(DeskLineShapeOf({48, 24}, {100, 24}, dlBeginHead).BeginHead.isEmpty());
}

TEST(DeskLineShapes, ShortAndEmptyLinesGetHeadsScaledAsIfTenPixelsLong)
{
    // 5 pixels long: the end head's base lies 2/10 of the way from the start.
    const TDeskLineShape shortLine = DeskLineShapeOf({0, 0}, {3, 4}, dlDoubleHead);
    // The box from (0, 0) to (3, 4) grown by 8 gives x -8, width 3 + 16 and height 4 + 16.
    EXPECT_EQ(shortLine.Picture, QRect(-8, -8, 19, 20));
    EXPECT_EQ(shortLine.EndHead, QPolygon({QPoint(3, 4), QPoint(3, 0), QPoint(-1, 2)}));
    EXPECT_EQ(shortLine.BeginHead.size(), 3);
    // Items whose anchors meet: a line of no length is drawn without dividing by it.
    const TDeskLineShape point = DeskLineShapeOf({5, 5}, {5, 5}, dlDoubleHead);
    // Both ends at (5, 5): the picture is that point grown by 8, at 5 - 8 with side 16, and the
    // end head still has three points.
    EXPECT_EQ(point.Picture, QRect(-3, -3, 16, 16));
    EXPECT_EQ(point.EndHead.size(), 3);
}

// --- Lines in the store ---

QImage Picture()
{
    // A plain grey 48 by 48 picture for stored items.
    QImage picture(48, 48, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    return picture;
}

// Members are destroyed in reverse order, so temp_, declared before store_, outlives it.
class DeskLines : public testing::Test {
protected:
    void SetUp() override { Open(); }

    // Builds the store in temp_'s folder, so a later Open finds the files an earlier one wrote.
    // The activity log is emptied each time.
    void Open()
    {
        store_ = std::make_unique<StoreFixture>(temp_.str());
        ClearActivityLog(Desk());
        fs::create_directories(MyPagesFolder(Desk()));
    }
    // Closes the store and opens it again from its files, with an empty page model.
    void Reopen()
    {
        // The models are emptied first, so whatever they hold afterwards was loaded from the
        // reopened store.
        lines_.Clear();
        page_.Clear();
        // The old fixture is destroyed before a new one is built on the same files.
        store_.reset();
        Open();
    }
    TDesktop& Desk() { return store_->Desk(); }
    bool Logged(const std::string& text)
    {
        const auto& log = Desk().ActivityLogLines;
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    void NewPage(const std::string& name)
    {
        // Saving page_ under the name gives it the page id the tests read with PageId().
        ASSERT_TRUE(CreatePageFolder(Desk(), name));
        SaveDesktopPage(Desk(), page_, name);
    }
    // Adds a stored 48 by 48 item at (x, y) and returns its desk id.
    int AddItem(int x, int y)
    {
        TDeskItem item;
        item.Kind = dkNE;
        item.Location = "1";
        item.Bounds = QRect(x, y, 48, 48);
        item.Caption = "item";
        // Appended first, then stored; the desk id is read back from the model row.
        const int row = page_.Append(item, Picture());
        SaveDeskItem(Desk(), page_, row, true);
        return page_.Item(row).DeskId;
    }
    int RowOf(int deskId)
    {
        // Returns the item's row, or 0 when no shown row has that desk id.
        for (int r = 1; r <= page_.Count(); ++r)
            if (page_.Item(r).DeskId == deskId)
                return r;
        return 0;
    }
    // Counts the line records stored for the page, not the model's lines.
    int StoredLines(int pageId) { return static_cast<int>(ReadDeskLines(Desk(), pageId).size()); }

    TempDir temp_;
    std::unique_ptr<StoreFixture> store_;
    platform::vcl::RecordingDialogs dialogs_;
    TDeskItemModel page_{0};
    TDeskLineModel lines_;
};

TEST_F(DeskLines, ConnectingStoresOneRowWithAnchorsAndSurvivesAReopenedStore)
{
    NewPage("Plan");
    const int a = AddItem(0, 0);
    const int b = AddItem(100, 0);
    const int pageId = page_.PageId();

    // b lies straight right of a, angle 0, so the line starts at a's right middle, anchor 5, and
    // ends facing it at b's left middle, anchor 4. The first line gets row 1.
    const int row = ConnectDeskItems(Desk(), page_, lines_, a, b, dlEndHead);
    ASSERT_EQ(row, 1);
    const TDeskLine made = lines_.Line(1);
    EXPECT_NE(made.Id, 0);
    EXPECT_EQ(made.FromAnchor, 5);
    EXPECT_EQ(made.ToAnchor, 4);
    // A new line gets this hint and line colour 0.
    EXPECT_EQ(made.Hint, "No hint assigned");
    auto& table = Desk().Data().DeskLines;
    ASSERT_TRUE(table.Locate("Id", made.Id));
    EXPECT_EQ(table.FieldByName("Parent_Page").AsInteger(), pageId);
    EXPECT_EQ(table.FieldByName("LineColor").AsInteger(), 0);
    const std::optional<TDeskLineShape> shape = DeskLineShape(made, page_);
    ASSERT_TRUE(shape.has_value());
    // Anchor 5 of a 48 square at (0, 0) is (48, 24), and anchor 4 of b at (100, 0) is (100, 24).
    EXPECT_EQ(shape->Start, QPoint(48, 24));
    EXPECT_EQ(shape->End, QPoint(100, 24));

    // Connecting the other way round replaces the line: one row, one record.
    ConnectDeskItems(Desk(), page_, lines_, b, a, dlStraight);
    // The pair matches either way round, so the old record is deleted and logged. The new line
    // runs from b at angle 180, with anchors 4 and 5.
    ASSERT_EQ(lines_.Count(), 1);
    EXPECT_EQ(StoredLines(pageId), 1);
    EXPECT_EQ(lines_.Line(1).FromId, b);
    EXPECT_EQ(lines_.Line(1).FromAnchor, 4);
    EXPECT_EQ(lines_.Line(1).ToAnchor, 5);
    EXPECT_FALSE(table.Locate("Id", made.Id));
    EXPECT_TRUE(Logged("Deleted Line Id: " + std::to_string(made.Id)));
    const TDeskLine kept = lines_.Line(1);

    Reopen();
    // The page is loaded by name from the reopened store, and its lines are then loaded against
    // it.
    ASSERT_TRUE(LoadDesktopPage(Desk(), page_, "Plan").has_value());
    LoadDeskLines(Desk(), page_, lines_);
    ASSERT_EQ(lines_.Count(), 1);
    EXPECT_EQ(lines_.Line(1), kept);
}

TEST_F(DeskLines, AnItemOrItselfNotOnThePageIsNeverConnected)
{
    NewPage("Plan");
    const int a = AddItem(0, 0);
    // An item joined to itself, or an id with no row on the page, returns 0 and stores nothing.
    EXPECT_EQ(ConnectDeskItems(Desk(), page_, lines_, a, a, dlStraight), 0);
    EXPECT_EQ(ConnectDeskItems(Desk(), page_, lines_, a, 999999, dlStraight), 0);
    EXPECT_EQ(lines_.Count(), 0);
    EXPECT_EQ(StoredLines(page_.PageId()), 0);
}

TEST_F(DeskLines, MovingAnItemReCreatesItsLinesWithNewIdsAndAnchors)
{
    NewPage("Plan");
    const int a = AddItem(0, 0);
    const int b = AddItem(100, 0);
    const int c = AddItem(0, 200);
    const int d = AddItem(300, 300);
    ConnectDeskItems(Desk(), page_, lines_, a, b, dlStraight);
    ConnectDeskItems(Desk(), page_, lines_, c, a, dlBeginHead);
    // Neither end is a, so this line is left alone.
    ConnectDeskItems(Desk(), page_, lines_, c, d, dlStraight);  // not A's: stays as it is
    const TDeskLine ab = lines_.Line(1), ca = lines_.Line(2), cd = lines_.Line(3);

    // A moves below B: A to B now points up.
    page_.SetBounds(RowOf(a), QRect(100, 150, 48, 48));
    // The model gets the new bounds and the store is updated before the redraw.
    SaveDeskItem(Desk(), page_, RowOf(a), false);
    // a's two lines are deleted and made again. The untouched c to d moves to row 1 and the new
    // lines follow it.
    RedrawItemLines(Desk(), page_, lines_, a);

    ASSERT_EQ(lines_.Count(), 3);
    EXPECT_EQ(lines_.Line(1), cd);
    for (const TDeskLine& old : {ab, ca}) {
        EXPECT_TRUE(Logged("Deleted Line Id: " + std::to_string(old.Id)));
        EXPECT_FALSE(Desk().Data().DeskLines.Locate("Id", old.Id));
    }
    // The line from one id to the other, or an empty line if there is none.
    const auto find = [&](int from, int to) {
        for (const TDeskLine& l : lines_.Lines())
            if (l.FromId == from && l.ToId == to)
                return l;
        return TDeskLine{};
    };
    const TDeskLine newAb = find(a, b);
    const TDeskLine newCa = find(c, a);
    EXPECT_NE(newAb.Id, ab.Id);
    EXPECT_NE(newCa.Id, ca.Id);
    // a at (100, 150) is straight below b at (100, 0), angle 270. So the line starts at a's top
    // middle, anchor 2, and ends at b's bottom middle, anchor 7, keeping its style.
    EXPECT_EQ(newAb.FromAnchor, 2);  // straight up
    EXPECT_EQ(newAb.ToAnchor, 7);
    EXPECT_EQ(newCa.Style, dlBeginHead);
    EXPECT_EQ(ReadDeskLines(Desk(), page_.PageId()).size(), 3u);
    // Every stored record equals some line in the model.
    for (const TDeskLine& stored : ReadDeskLines(Desk(), page_.PageId()))
        EXPECT_NE(std::find(lines_.Lines().begin(), lines_.Lines().end(), stored), lines_.Lines().end());
}

TEST_F(DeskLines, DisconnectingRemovesAllOfAnItemsLinesOrThoseToOneItem)
{
    NewPage("Plan");
    const int a = AddItem(0, 0);
    const int b = AddItem(100, 0);
    const int c = AddItem(0, 100);
    const int d = AddItem(100, 100);
    ConnectDeskItems(Desk(), page_, lines_, a, b, dlStraight);
    ConnectDeskItems(Desk(), page_, lines_, c, a, dlStraight);
    ConnectDeskItems(Desk(), page_, lines_, a, d, dlStraight);
    ConnectDeskItems(Desk(), page_, lines_, b, d, dlStraight);
    const int pageId = page_.PageId();

    // The pair matches either way round, so C to A counts. Returns the number of lines removed.
    EXPECT_EQ(DisconnectDeskItem(Desk(), lines_, a, c), 1);  // the line C to A, ending at A
    EXPECT_EQ(lines_.Count(), 3);
    EXPECT_EQ(lines_.FindJoining(a, c), 0);

    // With no other item given, all of a's remaining lines go: a to b and a to d, 2 in all. b to d
    // stays in the model and the store.
    EXPECT_EQ(DisconnectDeskItem(Desk(), lines_, a), 2);
    ASSERT_EQ(lines_.Count(), 1);
    EXPECT_TRUE(lines_.Line(1).Joins(b, d));
    EXPECT_EQ(StoredLines(pageId), 1);
    // Returns false when no line joins the two.
    EXPECT_FALSE(RemoveDeskLine(Desk(), lines_, a, b));  // nothing left between them
}

TEST_F(DeskLines, TheConnectedGroupIsReachedOnceThroughEveryLine)
{
    NewPage("Plan");
    const int a = AddItem(0, 0);
    const int b = AddItem(100, 0);
    const int c = AddItem(200, 0);
    const int d = AddItem(300, 0);
    const int lone = AddItem(0, 300);
    ConnectDeskItems(Desk(), page_, lines_, b, a, dlStraight);
    ConnectDeskItems(Desk(), page_, lines_, b, c, dlStraight);
    // c to a closes the cycle a, b, c.
    ConnectDeskItems(Desk(), page_, lines_, c, a, dlStraight);  // a cycle
    ConnectDeskItems(Desk(), page_, lines_, d, c, dlStraight);

    // Lines are followed both ways from a, which comes first, and each item appears once despite
    // the cycle. d is reached only through its line to c.
    EXPECT_EQ(ConnectedDeskItems(page_, lines_, a), (std::vector<int>{a, b, c, d}));
    EXPECT_EQ(ConnectedDeskItems(page_, lines_, lone), std::vector<int>{lone});
}

TEST_F(DeskLines, TheDisconnectMenuListsTheOtherItemsLastLineFirst)
{
    NewPage("Plan");
    const int a = AddItem(0, 0);
    const int b = AddItem(100, 0);
    const int c = AddItem(0, 100);
    const int d = AddItem(100, 100);
    page_.SetCaption(RowOf(b), "Bee");
    page_.SetCaption(RowOf(c), "Sea");
    ConnectDeskItems(Desk(), page_, lines_, a, b, dlStraight);
    ConnectDeskItems(Desk(), page_, lines_, b, d, dlStraight);
    ConnectDeskItems(Desk(), page_, lines_, c, a, dlStraight);
    // Lists the other end of each of a's lines, newest line first, since c to a was made last. b
    // to d does not touch a. Captions come from the page.
    EXPECT_EQ(DisconnectEntries(page_, lines_, a), (std::vector<TDisconnectEntry>{{c, "Sea"}, {b, "Bee"}}));
    // The line to c still exists, but with c gone from the page it gets no entry.
    page_.Remove(RowOf(c));  // an item not shown has no entry
    EXPECT_EQ(DisconnectEntries(page_, lines_, a), (std::vector<TDisconnectEntry>{{b, "Bee"}}));
}

TEST_F(DeskLines, LinesToItemsLeftOutAtLoadAndStoredAnchorsOfZeroSkipOnlyThatLine)
{
    NewPage("Plan");
    const int a = AddItem(0, 0);
    const int b = AddItem(100, 0);
    const int c = AddItem(200, 0);
    ConnectDeskItems(Desk(), page_, lines_, a, b, dlStraight);
    ConnectDeskItems(Desk(), page_, lines_, b, c, dlStraight);
    ConnectDeskItems(Desk(), page_, lines_, a, c, dlStraight);
    const int pageId = page_.PageId();
    // A damaged row: its start anchor is 0.
    auto& table = Desk().Data().DeskLines;
    ASSERT_TRUE(table.Locate("Id", lines_.Line(1).Id));
    table.Edit();
    table.FieldByName("FromAnchor").SetAsInteger(0);
    table.Post();

    // The page shown without C, as a folder page shows an item whose file is gone.
    Reopen();
    // The stored items are read and c is left out before Reset, so the page shows only a and b.
    std::vector<TDeskItem> items = ReadDeskItems(Desk(), pageId, false);
    items.erase(std::remove_if(items.begin(), items.end(), [c](const TDeskItem& i) { return i.DeskId == c; }), items.end());
    page_.SetPageId(pageId);
    page_.Reset(items);
    LoadDeskLines(Desk(), page_, lines_);
    // All three lines load, the damaged one and the two to c included.
    ASSERT_EQ(lines_.Count(), 3);

    EXPECT_FALSE(DeskLineShape(lines_.Line(1), page_).has_value());  // anchor 0
    EXPECT_FALSE(DeskLineShape(lines_.Line(2), page_).has_value());  // C left out
    EXPECT_FALSE(DeskLineShape(lines_.Line(3), page_).has_value());
    // From b, the search still reaches a over the damaged line, but not c, which is not on the
    // page.
    EXPECT_EQ(ConnectedDeskItems(page_, lines_, b), (std::vector<int>{b, a}));

    // Moving B re-creates A to B (with good anchors) and keeps the line to C as it is.
    const TDeskLine toC = lines_.Line(2);
    // Only a to b is re-created, with new anchors, as row 3. b to c, whose end is not shown, stays
    // and moves to row 1, and the store still holds 3 records.
    RedrawItemLines(Desk(), page_, lines_, b);
    ASSERT_EQ(lines_.Count(), 3);
    EXPECT_TRUE(DeskLineShape(lines_.Line(3), page_).has_value());
    EXPECT_EQ(lines_.Line(1), toC);
    EXPECT_EQ(StoredLines(pageId), 3);
}

TEST_F(DeskLines, ClearingWithRecordsDeletesOnlyThatPagesLines)
{
    NewPage("Plan");
    const int a = AddItem(0, 0);
    const int b = AddItem(100, 0);
    ConnectDeskItems(Desk(), page_, lines_, a, b, dlStraight);
    const int planId = page_.PageId();

    TDeskItemModel other{0};
    TDeskLineModel otherLines;
    ASSERT_TRUE(CreatePageFolder(Desk(), "Other"));
    SaveDesktopPage(Desk(), other, "Other");
    // Two stored items on the other page, so it has a line of its own.
    for (int x : {0, 100}) {
        TDeskItem item;
        item.Kind = dkNE;
        item.Location = "1";
        item.Bounds = QRect(x, 0, 48, 48);
        SaveDeskItem(Desk(), other, other.Append(item, Picture()), true);
    }
    ConnectDeskItems(Desk(), other, otherLines, other.Item(1).DeskId, other.Item(2).DeskId, dlStraight);

    // With false, only the model is cleared; the stored record stays.
    ClearDeskLines(Desk(), lines_, planId, false);
    EXPECT_EQ(lines_.Count(), 0);
    EXPECT_EQ(StoredLines(planId), 1);  // the screen only

    // Reloaded so the model holds the line again before clearing with records.
    LoadDeskLines(Desk(), page_, lines_);
    // With true, the stored records go too, but only those of planId; the other page's line
    // remains.
    ClearDeskLines(Desk(), lines_, planId, true);
    EXPECT_EQ(lines_.Count(), 0);
    EXPECT_EQ(StoredLines(planId), 0);
    EXPECT_EQ(StoredLines(other.PageId()), 1);
}

}  // namespace
