// Desktop pages on a real store in a temp start folder: saving and loading a
// page's items with their pictures, moving, deleting and renaming items, the
// page names, renaming and deleting pages, and folder pages.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QImage>

#include <algorithm>
#include <filesystem>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/Bench.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/DeskPages.h"
#include "desktop/store/FolderPages.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/PageImageList.h"
#include "desktop/store/tests/StoreFixture.h"
#include "platform/db/DatabaseError.h"
#include "platform/paths/Paths.h"
#include "platform/vcl/Dialogs.h"
#include "tests/support/Pictures.h"

namespace fs = std::filesystem;
using desktop::components::TBitmapList;
using kelvo::test::TempDir;
using kelvo::test::WriteFile;

namespace {

using kelvo::test::Picture;

// Each test gets a new StoreFixture, a RecordingDialogs whose texts() and last() the name checks
// read back, and page_, a page model made with id 0; FolderPages builds on this fixture.
class DeskPages : public testing::Test {
protected:
    TDesktop& Desk() { return store_.Desk(); }
    // True when any activity-log line contains the text anywhere, so a check can give only the
    // start of a line, such as "Moved Desk Id: 12 from 200:150", and ignore the rest.
    bool Logged(const std::string& text)
    {
        const auto& log = Desk().ActivityLogLines;
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    // The log is cleared first so Logged sees only what this test causes, and the pages and bench
    // folders must exist before any page is made. MyBenchId starts at 0, so there is no bench NE
    // unless a test sets one, as the tile test does; TearDown puts it back to 0.
    void SetUp() override
    {
        ClearActivityLog(Desk());
        Desk().BenchFolder = platform::paths::Join(Desk().StartFolder, "My Bench/");
        fs::create_directories(MyPagesFolder(Desk()));
        fs::create_directories(Desk().BenchFolder);
        Desk().MyBenchId = 0;
    }
    void TearDown() override { Desk().MyBenchId = 0; }

    // A page of that name with its row and folder, shown in `page_`.
    void NewPage(const std::string& name)
    {
        // The page's folder is made first and the empty page_ is saved after it, so later saves of
        // page_ and the items AddItem writes go to this page's row.
        ASSERT_TRUE(CreatePageFolder(Desk(), name));
        SaveDesktopPage(Desk(), page_, name);
    }

    // Rows count from 1 and pictures from 0, so row r shows Pictures().Bitmap(r - 1). SaveDeskItem
    // writes the new item's row at once, which gives it the DeskId the checks look up before any
    // page save.
    int AddItem(int kind, const std::string& location, QRect bounds, const std::string& caption, QColor picture)
    {
        TDeskItem item;
        item.Kind = kind;
        item.Location = location;
        item.Bounds = bounds;
        item.Caption = caption;
        const int row = page_.Append(item, Picture(picture));
        SaveDeskItem(Desk(), page_, row, true);
        return row;
    }

    // Locate moves the DeskItems table to the record with that Id, and the field is read from that
    // record; if no record has that id, the EXPECT fails the test.
    int StoredInt(int deskId, const char* field)
    {
        auto& items = Desk().Data().DeskItems;
        EXPECT_TRUE(items.Locate("Id", deskId));
        return items.FieldByName(field).AsInteger();
    }
    std::string StoredText(int deskId, const char* field)
    {
        auto& items = Desk().Data().DeskItems;
        EXPECT_TRUE(items.Locate("Id", deskId));
        return items.FieldByName(field).AsString();
    }
    // Locate also leaves the table on the record it found, so calling this moves the table's
    // current record.
    bool Stored(int deskId) { return Desk().Data().DeskItems.Locate("Id", deskId); }

    StoreFixture store_;
    platform::vcl::RecordingDialogs dialogs_;
    // Id 0 belongs to no page, and LoadDesktopPage sets it back to 0 for an unknown name.
    TDeskItemModel page_{0};
};

TEST_F(DeskPages, APageWithEveryKindOfItemComesBackAsSaved)
{
    NewPage("Work");
    // A real file and a real folder are made because dkFile and dkFolder items point at them by
    // path.
    const std::string file = PageFolderOf(Desk(), "Work") + "plan.txt";
    WriteFile(file, "plan");
    // The folder's path ends in a slash, and its item keeps that slash in Location.
    const std::string folder = PageFolderOf(Desk(), "Work") + "Sub/";
    fs::create_directories(folder);
    const int ne = store_.AddNE("Projects", 1, 0);
    const int tile = store_.AddTile(ne, "Report");
    // Tile and NE items store their id as text in Location, and file and folder items store their
    // path.
    AddItem(dkFile, file, QRect(10, 20, 48, 48), "plan", Qt::red);
    AddItem(dkFolder, folder, QRect(100, 20, 64, 64), "Sub", Qt::green);
    AddItem(dkTile, std::to_string(tile), QRect(10, 120, 48, 48), "Report", Qt::blue);
    AddItem(dkNE, std::to_string(ne), QRect(300, 200, 96, 96), "Projects", Qt::yellow);
    page_.SetBounds(2, QRect(110, 30, 64, 64));  // an arrow-key move, written by the page's save
    // SaveDesktopPage returns the page's id, and both the loaded row and the loaded model must
    // carry it.
    const int pageId = SaveDesktopPage(Desk(), page_, "Work");
    ASSERT_TRUE(fs::exists(PageImageListFile(Desk(), "Work")));

    TDeskItemModel loaded(0);
    const std::optional<TDeskPage> row = LoadDesktopPage(Desk(), loaded, "Work");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Id, pageId);
    EXPECT_EQ(loaded.PageId(), pageId);
    EXPECT_FALSE(row->FolderPage);
    ASSERT_EQ(loaded.Count(), 4);
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int r = 1; r <= 4; ++r) {
        SCOPED_TRACE(r);
        // Loading numbers each row's ImageRef by its place, so ImageRef is the only field allowed
        // to differ from the saved model in the comparison.
        TDeskItem expected = page_.Item(r);
        expected.ImageRef = r - 1;
        EXPECT_EQ(loaded.Item(r), expected);
        EXPECT_EQ(loaded.Pictures().Bitmap(r - 1).pixelColor(24, 24), colors[r - 1]);
    }
    // Row 2 was moved only in the model after its item was written, so the page save must have
    // stored this place.
    EXPECT_EQ(loaded.Item(2).Bounds, QRect(110, 30, 64, 64));
}

TEST_F(DeskPages, ASaveWritesOnlyTheRowsOfItemsThatChanged)
{
    NewPage("Work");
    for (int i = 0; i < 5; ++i)
        AddItem(dkNE, std::to_string(i + 1), QRect(60 * i, 0, 48, 48), "item " + std::to_string(i), Qt::red);
    SaveDesktopPage(Desk(), page_, "Work");
    sqlite3* db = Desk().Data().Session().Handle();
    // sqlite3_total_changes counts rows changed on this connection since it opened, so the
    // difference across one save is the number of rows that save wrote. Here it is 2: row 2's move
    // and row 4's rename, with rows 1, 3 and 5 left alone.
    const int before = sqlite3_total_changes(db);
    page_.SetBounds(2, QRect(70, 12, 48, 48));
    page_.SetCaption(4, "renamed");
    SaveDesktopPage(Desk(), page_, "Work");
    EXPECT_EQ(sqlite3_total_changes(db) - before, 2);
    EXPECT_EQ(StoredInt(page_.Item(2).DeskId, "Top"), 12);
    EXPECT_EQ(StoredText(page_.Item(4).DeskId, "Alias"), "renamed");
    // The captions were "item 0" to "item 4", so row 3 still holding "item 2" shows that an
    // unchanged row kept its text.
    EXPECT_EQ(StoredText(page_.Item(3).DeskId, "Alias"), "item 2");
}

TEST_F(DeskPages, ASaveAfterItemsWereAddedMovedAndRemovedReloadsExactly)
{
    NewPage("Other");
    AddItem(dkNE, "1", QRect(0, 300, 48, 48), "elsewhere", Qt::black);
    SaveDesktopPage(Desk(), page_, "Other");
    const int elsewhere = page_.Item(1).DeskId;
    // The model is emptied of items and pictures so it can be reused for "Work". The stored row of
    // "Other" stays, and the last checks read it.
    page_.Clear();
    page_.Pictures().Clear();

    NewPage("Work");
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow};
    for (int i = 0; i < 6; ++i)
        AddItem(dkNE, std::to_string(i + 1), QRect(60 * i, 0, 48, 48), "item " + std::to_string(i), colours[i]);
    SaveDesktopPage(Desk(), page_, "Work");

    // Two added, two moved (one of them renamed), one removed; the rows after it move up.
    AddItem(dkNE, "7", QRect(0, 100, 48, 48), "added 1", Qt::darkRed);
    AddItem(dkNE, "8", QRect(60, 100, 48, 48), "added 2", Qt::darkGreen);
    page_.SetBounds(1, QRect(5, 7, 48, 48));
    page_.SetBounds(4, QRect(200, 210, 64, 32));
    page_.SetCaption(4, "moved and renamed");
    const int removed = page_.Item(3).DeskId;
    // Row 3 (blue) is removed, so rows 4 to 8 become rows 3 to 7, and the item moved as row 4 is
    // checked below as row 3.
    DeleteDeskItem(Desk(), page_, 3, false);
    SaveDesktopPage(Desk(), page_, "Work");

    TDeskItemModel loaded(0);
    ASSERT_TRUE(LoadDesktopPage(Desk(), loaded, "Work"));
    ASSERT_EQ(loaded.Count(), 7);
    // Six items plus two added, less one removed, leaves seven. Blue is missing, and the two added
    // items come last in the order they were appended.
    const QColor shown[] = {Qt::red, Qt::green, Qt::cyan, Qt::magenta, Qt::yellow, Qt::darkRed, Qt::darkGreen};
    for (int r = 1; r <= loaded.Count(); ++r) {
        SCOPED_TRACE(r);
        TDeskItem expected = page_.Item(r);
        expected.ImageRef = r - 1;
        EXPECT_EQ(loaded.Item(r), expected);
        EXPECT_EQ(loaded.Pictures().Bitmap(r - 1).pixelColor(24, 16), shown[r - 1]);
    }
    EXPECT_EQ(loaded.Item(1).Bounds, QRect(5, 7, 48, 48));
    EXPECT_EQ(loaded.Item(3).Bounds, QRect(200, 210, 64, 32));
    EXPECT_EQ(loaded.Item(3).Caption, "moved and renamed");
    EXPECT_FALSE(Stored(removed));
    // The other page's row is as it was.
    EXPECT_EQ(StoredText(elsewhere, "Alias"), "elsewhere");
    EXPECT_EQ(StoredInt(elsewhere, "Top"), 300);
}

TEST(DeskPagesReopened, ASavedPageReadsBackIdenticallyFromTheReopenedFile)
{
    // Two stores are opened one after the other on the same temp folder. The first is in its own
    // scope, so it is destroyed before the second opens, and the checks see only what was stored
    // in that folder.
    TempDir temp;
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow};
    std::vector<TDeskItem> saved;
    {
        StoreFixture store(temp.str());
        TDesktop& desk = store.Desk();
        fs::create_directories(MyPagesFolder(desk));
        ASSERT_TRUE(CreatePageFolder(desk, "Work"));
        TDeskItemModel page(0);
        SaveDesktopPage(desk, page, "Work");
        // Captions with quotes, SQL text, an empty string and non-ASCII letters must come back
        // exactly as stored.
        const char* captions[] = {"plain", "it's \"quoted\"; --", "", "Ünïcödé 日本", "x'); DROP TABLE DeskItems; --",
                                  "last"};
        for (int i = 0; i < 6; ++i) {
            TDeskItem item;
            // Odd i gives a tile item and even i gives an NE item.
            item.Kind = i % 2 ? dkTile : dkNE;
            item.Location = std::to_string(100 + i);
            item.Bounds = QRect(60 * i, 10, 48, 48);
            item.Caption = captions[i];
            AddSavedDeskItem(desk, page, item, colours[i]);
        }
        // Every item moved, one of them renamed and one left of the page's edge: written by the page's save.
        for (int r = 1; r <= page.Count(); ++r)
            page.SetBounds(r, page.Item(r).Bounds.translated(12, r));
        // Row 3 is then moved again, to negative coordinates, and it must reload with exactly
        // these.
        page.SetBounds(3, QRect(-30, -5, 64, 32));
        page.SetCaption(5, "renamed 'again'");
        sqlite3* db = desk.Data().Session().Handle();
        const int before = sqlite3_total_changes(db);
        SaveDesktopPage(desk, page, "Work");
        // Six rows change: every item moved, and row 5's rename is stored in the same row as its
        // move.
        EXPECT_EQ(sqlite3_total_changes(db) - before, 6);
        for (int r = 1; r <= page.Count(); ++r)
            saved.push_back(page.Item(r));
    }

    StoreFixture reopened(temp.str());
    TDeskItemModel loaded(0);
    ASSERT_TRUE(LoadDesktopPage(reopened.Desk(), loaded, "Work"));
    ASSERT_EQ(loaded.Count(), static_cast<int>(saved.size()));
    for (int r = 1; r <= loaded.Count(); ++r) {
        SCOPED_TRACE(r);
        // The items were copied while the first store was still open; ImageRef is set to the place
        // each row loads into.
        TDeskItem expected = saved[static_cast<size_t>(r - 1)];
        expected.ImageRef = r - 1;
        EXPECT_EQ(loaded.Item(r), expected);
        EXPECT_EQ(loaded.Pictures().Bitmap(r - 1).pixelColor(10, 10), colours[r - 1]);
    }
    EXPECT_EQ(loaded.Item(3).Bounds, QRect(-30, -5, 64, 32));
    EXPECT_EQ(loaded.Item(5).Caption, "renamed 'again'");
    EXPECT_EQ(loaded.Item(2).Caption, "it's \"quoted\"; --");
}

TEST_F(DeskPages, ASaveThatCannotWriteARowKeepsEveryRowAsItWas)
{
    // Each case makes row 2's save fail in its own way, while rows 1 and 3 changed too, so a row
    // before and a row after the failing one are both checked.
    const struct {
        const char* what;
        QRect bounds;  // of item 2
        const char* message;
    } cases[] = {
        {"a place beyond what the row can hold", QRect(40000, 0, 48, 48), "'Left'"},
        {"a write the store refuses", QRect(999, 0, 48, 48), "Cannot update table DeskItems: refused by the test"},
    };
    NewPage("Work");
    for (int i = 0; i < 3; ++i)
        AddItem(dkNE, std::to_string(i + 1), QRect(60 * i, 0, 48, 48), "item " + std::to_string(i), Qt::red);
    SaveDesktopPage(Desk(), page_, "Work");
    sqlite3* db = Desk().Data().Session().Handle();
    // The trigger is TEMP, so it exists only on this connection. It aborts any update of a
    // DeskItems row whose new Left is 999, and the second case sets exactly that value.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON \"KelvoDesktop\".\"DeskItems\" "
                           "WHEN new.\"Left\" = 999 BEGIN SELECT RAISE(ABORT, 'refused by the test'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const std::string pictures = PageImageListFile(Desk(), "Work");
    // The picture file's write time is kept so each failed save can be shown not to have rewritten
    // it.
    const auto picturesTime = fs::last_write_time(pictures);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row moves by (5, 5) and row 3 is renamed before row 2 gets its case's bounds, so a
        // save that went through would change all three rows.
        for (int r = 1; r <= 3; ++r)
            page_.SetBounds(r, QRect(60 * (r - 1), 0, 48, 48).translated(5, 5));
        page_.SetCaption(3, "renamed");
        page_.SetBounds(2, c.bounds);
        try {
            SaveDesktopPage(Desk(), page_, "Work");
            // Reached only when the save did not throw.
            ADD_FAILURE() << "saved";
        } catch (const platform::db::EDatabaseError& e) {
            // For the place out of range, the exception text names the column; for the refused
            // write, it carries the trigger's text.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // Nothing of the save stands: the rows before and after the failing one are as they were.
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(StoredDeskItemBounds(Desk(), page_.Item(r).DeskId), QRect(60 * (r - 1), 0, 48, 48));
        EXPECT_EQ(StoredText(page_.Item(3).DeskId, "Alias"), "item 2");
        EXPECT_EQ(fs::last_write_time(pictures), picturesTime);
    }
    // Once the item can be stored the same save writes every row.
    page_.SetBounds(2, QRect(70, 5, 48, 48));
    // This single save must write all three rows.
    SaveDesktopPage(Desk(), page_, "Work");
    TDeskItemModel loaded(0);
    ASSERT_TRUE(LoadDesktopPage(Desk(), loaded, "Work"));
    ASSERT_EQ(loaded.Count(), 3);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(loaded.Item(r).Bounds, page_.Item(r).Bounds);
    EXPECT_EQ(loaded.Item(3).Caption, "renamed");
}

TEST_F(DeskPages, ANewPageRowComesAfterTheLastAndAnEmptyPageHasNoPictureFile)
{
    NewPage("First");
    NewPage("Second");
    const std::optional<TDeskPage> first = FindDeskPage(Desk(), "First");
    const std::optional<TDeskPage> second = FindDeskPage(Desk(), "Second");
    ASSERT_TRUE(first && second);
    // A new page's Order is one more than that of the page created just before it.
    EXPECT_EQ(second->Order, first->Order + 1);
    EXPECT_NE(first->Id, second->Id);

    AddItem(dkNE, "5", QRect(0, 0, 48, 48), "an NE", Qt::red);
    SaveDesktopPage(Desk(), page_, "Second");
    ASSERT_TRUE(fs::exists(PageImageListFile(Desk(), "Second")));
    DeleteDeskItem(Desk(), page_, 1, false);
    EXPECT_FALSE(fs::exists(PageImageListFile(Desk(), "Second")));  // deleting the last item removes the file
    // Saving the page once it is empty does not make the file again.
    SaveDesktopPage(Desk(), page_, "Second");
    EXPECT_FALSE(fs::exists(PageImageListFile(Desk(), "Second")));
    TDeskItemModel loaded(0);
    ASSERT_TRUE(LoadDesktopPage(Desk(), loaded, "Second"));
    EXPECT_EQ(loaded.Count(), 0);

    // An unknown page shows nothing and is nobody's page.
    EXPECT_FALSE(LoadDesktopPage(Desk(), loaded, "Nowhere"));
    // Before this load, `loaded` carried Second's id, so 0 here shows that the failed load reset
    // it.
    EXPECT_EQ(loaded.PageId(), 0);
}

TEST_F(DeskPages, AMoveSnapsToTheGridAndMovesEverySelectedItemByTheSameOffset)
{
    const struct {
        int snap;
        QPoint drop, expected;
    } cases[] = {{12, {37, 29}, {24, 24}}, {12, {40, 29}, {36, 24}}, {0, {37, 29}, {27, 19}}, {24, {5, 5}, {0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.snap);
        EXPECT_EQ(DeskItemDropCorner(c.drop, QPoint(10, 10), c.snap), c.expected);
    }

    NewPage("Moves");
    AddItem(dkNE, "1", QRect(100, 100, 48, 48), "a", Qt::red);
    AddItem(dkNE, "2", QRect(200, 150, 48, 48), "b", Qt::green);
    AddItem(dkNE, "3", QRect(300, 100, 48, 48), "c", Qt::blue);
    AddItem(dkNE, "4", QRect(400, 100, 48, 48), "connected only", Qt::gray);
    ClearActivityLog(Desk());
    TDeskItemMove move;
    move.Row = 2;
    move.Drop = QPoint(37, 29);
    move.HotSpot = QPoint(10, 10);
    move.SnapStep = 12;
    // Rows 1 to 3 are selected and row 4 is not, so row 4 keeps its place and gets no log line.
    move.Selected = {1, 2, 3};
    // MoveDeskItem returns the rows it moved and writes each one's Left and Top at once; no page
    // save follows.
    const std::vector<int> moved = MoveDeskItem(Desk(), page_, move);
    EXPECT_EQ(moved, (std::vector<int>{1, 2, 3}));
    // The dragged item lands at (24, 24): an offset of (-176, -126) for each.
    const QPoint places[] = {{-76, -26}, {24, 24}, {124, -26}, {400, 100}};
    for (int r = 1; r <= 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(page_.Item(r).Bounds.topLeft(), places[r - 1]);
        // Desk items keep negative places: row 1 is stored at Left -76.
        EXPECT_EQ(StoredInt(page_.Item(r).DeskId, "Left"), places[r - 1].x());
        EXPECT_EQ(StoredInt(page_.Item(r).DeskId, "Top"), places[r - 1].y());
    }
    const std::string id = std::to_string(page_.Item(2).DeskId);
    EXPECT_TRUE(Logged("Moved Desk Id: " + id + " from 200:150"));
    EXPECT_TRUE(Logged("Moved Desk Id: " + id + " to 24:24"));
    EXPECT_TRUE(Logged("Moved Desk Id: " + std::to_string(page_.Item(1).DeskId) + " to -76:-26"));
    EXPECT_FALSE(Logged("Moved Desk Id: " + std::to_string(page_.Item(4).DeskId)));
}

TEST_F(DeskPages, ABenchItemDroppedLeftOfOrAboveTheBenchLandsAtItsEdge)
{
    // A bench model is made with BenchPageId, and its item is written through SaveBenchItem.
    TDeskItemModel bench(BenchPageId);
    TDeskItem item;
    item.Kind = dkNE;
    item.Location = "4";
    item.Bounds = QRect(50, 10, 48, 48);
    const int row = bench.Append(item, Picture(Qt::red));
    SaveBenchItem(Desk(), bench, row, true);
    // The drop (5, 30) with hot spot (20, 10) gives (-15, 20). On the bench the negative Left
    // becomes 0 while Top keeps 20, unlike desk items, which keep negative places.
    MoveBenchItem(Desk(), bench, row, QPoint(5, 30), QPoint(20, 10));
    EXPECT_EQ(bench.Item(row).Bounds, QRect(0, 20, 48, 48));
    EXPECT_EQ(StoredInt(bench.Item(row).DeskId, "Left"), 0);
    const std::string id = std::to_string(bench.Item(row).DeskId);
    EXPECT_TRUE(Logged("Moved Bench Id: " + id + " from 50:10"));
    EXPECT_TRUE(Logged("Moved Bench Id: " + id + " to 0:20"));
}

TEST_F(DeskPages, DeletingRowOneOfThreeRenumbersTheRowsAndPictures)
{
    NewPage("Three");
    AddItem(dkNE, "1", QRect(0, 0, 48, 48), "first", Qt::red);
    AddItem(dkNE, "2", QRect(60, 0, 48, 48), "second", Qt::green);
    AddItem(dkNE, "3", QRect(120, 0, 48, 48), "third", Qt::blue);
    const int firstId = page_.Item(1).DeskId;
    // A line of the deleted item goes with it; another stays.
    auto& lines = Desk().Data().DeskLines;
    // Two lines are stored on the page: one from the first item to the second, and one from the
    // second to the third.
    for (auto [from, to] : {std::pair{firstId, page_.Item(2).DeskId}, {page_.Item(2).DeskId, page_.Item(3).DeskId}}) {
        lines.Append();
        // Each line takes its Id from NextDesktopId.
        lines.FieldByName("Id").SetAsInteger(Desk().Data().NextDesktopId());
        lines.FieldByName("Parent_Page").SetAsInteger(page_.PageId());
        lines.FieldByName("FromId").SetAsInteger(from);
        lines.FieldByName("ToId").SetAsInteger(to);
        lines.Post();
    }

    DeleteDeskItem(Desk(), page_, 1, false);
    ASSERT_EQ(page_.Count(), 2);
    EXPECT_FALSE(Stored(firstId));
    EXPECT_FALSE(lines.Locate("FromId", firstId));
    // Only the line starting at the deleted item goes; the line between the two kept items stays.
    EXPECT_EQ(lines.RecordCount(), 1);
    const QColor colors[] = {Qt::green, Qt::blue};
    TBitmapList saved;
    // With no page save after the delete, the picture file already holds two pictures in the new
    // row order.
    ASSERT_TRUE(LoadPageImageList(saved, PageImageListFile(Desk(), "Three")));
    ASSERT_EQ(saved.Count(), 2);
    for (int r = 1; r <= 2; ++r) {
        SCOPED_TRACE(r);
        // The stored Image_Ref values are renumbered to 0 and 1 to follow the rows that moved up.
        EXPECT_EQ(StoredInt(page_.Item(r).DeskId, "Image_Ref"), r - 1);
        EXPECT_EQ(page_.Pictures().Bitmap(r - 1).pixelColor(0, 0), colors[r - 1]);
        EXPECT_EQ(saved.Bitmap(r - 1).pixelColor(0, 0), colors[r - 1]);
    }
    // Loaded again, each row still has its own picture.
    TDeskItemModel loaded(0);
    LoadDesktopPage(Desk(), loaded, "Three");
    EXPECT_EQ(loaded.Item(1).Caption, "second");
    EXPECT_EQ(loaded.Pictures().Bitmap(0).pixelColor(0, 0), QColor(Qt::green));
}

TEST_F(DeskPages, ATileGoesWithItsItemOnlyWhenItIsTheItemsOwnReplica)
{
    NewPage("Tiles");
    // MyBenchId is set to an NE made here so the tile under it is the replica. The other two tiles
    // lie under another NE and under -1.
    Desk().MyBenchId = store_.AddNE("My Bench", 1, 0, true);
    const int other = store_.AddNE("Projects", 1, 0);
    const int original = store_.AddTile(other, "Original");
    const int replica = store_.AddTile(Desk().MyBenchId, "Replica");
    const int orphan = store_.AddTile(-1, "Of no NE");
    AddItem(dkTile, std::to_string(original), QRect(0, 0, 48, 48), "points at an original", Qt::red);
    AddItem(dkTile, std::to_string(replica), QRect(60, 0, 48, 48), "a replica", Qt::green);
    AddItem(dkTile, std::to_string(orphan), QRect(120, 0, 48, 48), "of no NE", Qt::blue);
    // Rows are deleted from last to first, so the rows still waiting to be deleted keep their
    // numbers.
    for (int r = 3; r >= 1; --r)
        DeleteDeskItem(Desk(), page_, r, true);
    auto& tiles = Desk().Data().TileSearch;
    // With true, the replica's tile and the tile of no NE leave TileSearch, while the tile under
    // another NE stays.
    EXPECT_TRUE(tiles.Locate("ID", original));
    EXPECT_FALSE(tiles.Locate("ID", replica));
    EXPECT_FALSE(tiles.Locate("ID", orphan));
    EXPECT_EQ(page_.Count(), 0);
}

TEST_F(DeskPages, RenamingATileItemRenamesItsTileAndTheSameCaptionWritesNothing)
{
    NewPage("Names");
    const int ne = store_.AddNE("Projects", 1, 0);
    const int tile = store_.AddTile(ne, "Report");
    AddItem(dkTile, std::to_string(tile), QRect(0, 0, 48, 48), "Report", Qt::red);
    const int id = page_.Item(1).DeskId;

    // The same caption returns false and writes nothing, not even a log line.
    EXPECT_FALSE(RenameDeskItem(Desk(), page_, 1, "Report"));
    EXPECT_FALSE(Logged("Renamed Tile Id"));

    EXPECT_TRUE(RenameDeskItem(Desk(), page_, 1, "Annual report"));
    EXPECT_EQ(StoredText(id, "Alias"), "Annual report");
    EXPECT_EQ(page_.Item(1).Caption, "Annual report");
    auto& tiles = Desk().Data().TileSearch;
    ASSERT_TRUE(tiles.Locate("ID", tile));
    EXPECT_EQ(tiles.FieldByName("Alias").AsString(), "Annual report");
    EXPECT_TRUE(Logged("Renamed Tile Id: " + std::to_string(tile) + " to Annual report"));

    // An empty caption counts as a change: it returns true and is stored.
    EXPECT_TRUE(RenameDeskItem(Desk(), page_, 1, ""));
    EXPECT_EQ(StoredText(id, "Alias"), "");
}

TEST_F(DeskPages, AnItemWhoseRowIsGoneIsSavedNowhereAndNoOtherRowChanges)
{
    NewPage("Gone");
    AddItem(dkNE, "1", QRect(0, 0, 48, 48), "kept", Qt::red);
    AddItem(dkNE, "2", QRect(60, 0, 48, 48), "gone", Qt::green);
    const int kept = page_.Item(1).DeskId;
    const int gone = page_.Item(2).DeskId;
    // The DeskItems record behind item 2 is deleted straight from the table while the model still
    // holds the item.
    ASSERT_TRUE(Desk().Data().DeskItems.Locate("Id", gone));
    Desk().Data().DeskItems.Delete();
    ASSERT_TRUE(Desk().Data().DeskItems.Locate("Id", kept));  // the table stands on another row
    page_.SetCaption(2, "renamed");
    // SaveDeskItem returns 0 when the item has no record. Item 2's Image_Ref would be 1, so "kept"
    // still holding 0 and its caption shows that the record the table stood on was not written.
    EXPECT_EQ(SaveDeskItem(Desk(), page_, 2, false), 0);
    EXPECT_EQ(StoredText(kept, "Alias"), "kept");
    EXPECT_EQ(StoredInt(kept, "Image_Ref"), 0);
    EXPECT_TRUE(Logged("Desk Id " + std::to_string(gone) + " is not stored"));
}

TEST_F(DeskPages, PageNamesAreCheckedBeforeTheyBecomeFolders)
{
    NewPage("Work");
    // Names are compared with existing pages by exact case, so "work" is new beside "Work", while
    // "bench" is refused in any case. An empty name is refused with no dialog, and "..." is
    // accepted although "." and ".." are not.
    const struct {
        const char* name;
        bool accepted;
        const char* message;
    } cases[] = {
        {"Plans", true, ""},
        {"work", true, ""},  // differs only in case: a page of its own
        {"Work", false, "Duplicates not permitted"},
        {"bench", false, "Sorry the Bench is reserved"},
        {"BENCH", false, "Sorry the Bench is reserved"},
        {"a/b", false, "A desktop name cannot contain"},
        {"a\\b", false, "A desktop name cannot contain"},
        {"why?", false, "A desktop name cannot contain"},
        {"a|b", false, "A desktop name cannot contain"},
        {".", false, "Sorry the name \".\" is reserved:\rit stands for the folder itself"},
        {"..", false, "Sorry the name \"..\" is reserved:\rit stands for the folder above"},
        {"...", true, ""},
        {"tab\there", false, "A desktop name cannot contain"},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs_.clear();
        EXPECT_EQ(AcceptNewPageName(Desk(), c.name), c.accepted);
        // rfind(message, 0) == 0 holds when the last dialog starts with the message. An empty
        // message always matches, so for those cases the next check also requires that no dialog
        // was shown.
        EXPECT_EQ(dialogs_.last().rfind(c.message, 0), 0u) << dialogs_.last();
        if (!*c.message) {
            EXPECT_TRUE(dialogs_.texts().empty());
        }
    }
    // The text lists the forbidden characters after a line break and 34 spaces. A tab is refused
    // with this same message although it is not in the list.
    EXPECT_EQ(InvalidDesktopNameText(), "A desktop name cannot contain any of the following characters:\r"
                                        + std::string(34, ' ') + "\\ / : * ? \" < > | ");

    // The name differing in case has a folder and a picture file of its own.
    ASSERT_TRUE(CreatePageFolder(Desk(), "work"));
    TDeskItemModel other(0);
    TDeskItem item;
    item.Kind = dkNE;
    item.Location = "7";
    other.Append(item, Picture(Qt::red));
    // The first save gives the new model its page row, the item's row is written next, and the
    // second save writes the picture file under "work". "Work" was saved only while empty, so it
    // has no picture file.
    SaveDesktopPage(Desk(), other, "work");
    SaveDeskItem(Desk(), other, 1, true);
    SaveDesktopPage(Desk(), other, "work");
    EXPECT_NE(FindDeskPage(Desk(), "work")->Id, FindDeskPage(Desk(), "Work")->Id);
    EXPECT_TRUE(fs::is_directory(PageFolderOf(Desk(), "work")));
    EXPECT_TRUE(fs::exists(PageImageListFile(Desk(), "work")));
    EXPECT_FALSE(fs::exists(PageImageListFile(Desk(), "Work")));
}

TEST_F(DeskPages, RenamingAPageMovesItsFolderPictureFileAndItemLocations)
{
    NewPage("Old");
    const std::string file = PageFolderOf(Desk(), "Old") + "a.txt";
    const std::string sub = PageFolderOf(Desk(), "Old") + "Sub/";
    WriteFile(file, "a");
    fs::create_directories(sub);
    TempDir elsewhere;
    const std::string outside = (elsewhere / "b.txt").string();
    WriteFile(outside, "b");
    AddItem(dkFile, file, QRect(0, 0, 48, 48), "a", Qt::red);
    AddItem(dkFolder, sub, QRect(60, 0, 48, 48), "Sub", Qt::green);
    AddItem(dkFile, outside, QRect(120, 0, 48, 48), "b", Qt::blue);
    SaveDesktopPage(Desk(), page_, "Old");

    // The rename keeps the page's id, moves its folder and picture file, and rewrites the
    // Locations that lay under the old folder.
    ASSERT_TRUE(RenameDeskPage(Desk(), "Old", "New"));
    EXPECT_FALSE(FindDeskPage(Desk(), "Old"));
    ASSERT_TRUE(FindDeskPage(Desk(), "New"));
    EXPECT_EQ(FindDeskPage(Desk(), "New")->Id, page_.PageId());
    EXPECT_TRUE(fs::exists(PageFolderOf(Desk(), "New") + "a.txt"));
    EXPECT_FALSE(fs::exists(PageFolderOf(Desk(), "Old")));
    EXPECT_TRUE(fs::exists(PageImageListFile(Desk(), "New")));
    EXPECT_FALSE(fs::exists(PageImageListFile(Desk(), "Old")));
    EXPECT_EQ(StoredText(page_.Item(1).DeskId, "Location"), PageFolderOf(Desk(), "New") + "a.txt");
    EXPECT_EQ(StoredText(page_.Item(2).DeskId, "Location"), PageFolderOf(Desk(), "New") + "Sub/");
    EXPECT_EQ(StoredText(page_.Item(3).DeskId, "Location"), outside);  // not in the page's folder: stays
    EXPECT_TRUE(Logged("Renamed Directory " + platform::paths::Join(MyPagesFolder(Desk()), "New")));

    // A picture file left by a deleted folder page does not stand in the way.
    WriteFile(PageImageListFile(Desk(), "Later"), "left behind");
    ASSERT_TRUE(RenameDeskPage(Desk(), "New", "Later"));
    EXPECT_EQ(FindDeskPage(Desk(), "Later")->Id, page_.PageId());
    TDeskItemModel later(0);
    LoadDesktopPage(Desk(), later, "Later");
    ASSERT_EQ(later.Count(), 3);
    EXPECT_EQ(later.Pictures().Bitmap(0).pixelColor(24, 24), QColor(Qt::red));
    ASSERT_TRUE(RenameDeskPage(Desk(), "Later", "New"));
    // "Other" gets only a page row. Renaming onto its name is refused, and the page's files stay
    // where they were.
    CreateDeskPageRow(Desk(), "Other");
    EXPECT_FALSE(RenameDeskPage(Desk(), "New", "Other"));  // another page's name
    EXPECT_TRUE(fs::exists(PageFolderOf(Desk(), "New") + "a.txt"));

    // A folder of the new name in the way: said, and nothing changes.
    fs::create_directories(PageFolderOf(Desk(), "Blocked"));
    WriteFile(PageFolderOf(Desk(), "Blocked") + "x", "x");
    dialogs_.clear();
    // Blocked already holds a file. After the refusal, the checks find the row, the folder, the
    // picture file and the Locations all still under "New".
    EXPECT_FALSE(RenameDeskPage(Desk(), "New", "Blocked"));
    EXPECT_EQ(dialogs_.last().rfind("Unable to rename", 0), 0u);
    EXPECT_TRUE(FindDeskPage(Desk(), "New"));
    EXPECT_TRUE(fs::exists(PageFolderOf(Desk(), "New") + "a.txt"));
    EXPECT_TRUE(fs::exists(PageImageListFile(Desk(), "New")));
    EXPECT_EQ(StoredText(page_.Item(1).DeskId, "Location"), PageFolderOf(Desk(), "New") + "a.txt");
}

TEST_F(DeskPages, DeletingAPageRecyclesOnlyWhatLiesInItsOwnFolders)
{
    NewPage("Gone");
    const std::string own = PageFolderOf(Desk(), "Gone") + "mine.txt";
    WriteFile(own, "mine");
    TempDir elsewhere;
    const std::string users = (elsewhere / "users.txt").string();
    WriteFile(users, "the user's");
    AddItem(dkFile, own, QRect(0, 0, 48, 48), "mine", Qt::red);
    AddItem(dkFile, users, QRect(60, 0, 48, 48), "users", Qt::green);
    SaveDesktopPage(Desk(), page_, "Gone");
    const int pageId = page_.PageId();

    // The page row and every item row of the page go. mine.txt is recycled from the page folder,
    // the outside file is kept, and the picture file and the page folder are removed.
    DeleteDeskPage(Desk(), "Gone");
    EXPECT_FALSE(FindDeskPage(Desk(), "Gone"));
    EXPECT_FALSE(Desk().Data().DeskItems.Locate("Parent_Page", pageId));
    EXPECT_FALSE(fs::exists(own));
    EXPECT_TRUE(fs::exists(users));
    EXPECT_FALSE(fs::exists(PageImageListFile(Desk(), "Gone")));
    EXPECT_FALSE(fs::exists(PageFolderOf(Desk(), "Gone")));
    EXPECT_TRUE(Logged("Directory Deleted: Gone"));
}

TEST_F(DeskPages, StoredPageNamesThatCannotNameAFolderAreNeverUsedAsPaths)
{
    // A damaged desk table: pages named ".." (the start folder seen from the
    // pages folder) and "a/b" (a folder inside another page's folder).
    const std::string start = Desk().StartFolder;
    // These files lie in the start folder and in page "a"'s folder, where paths built from the
    // damaged names could reach, and each must survive unchanged.
    WriteFile(platform::paths::Join(start, "keep.txt"), "the start folder's");
    WriteFile(platform::paths::Join(start, "...deskimages1028"), "not a page's");
    WriteFile(PageFolderOf(Desk(), "a") + "keep.txt", "page a's");
    WriteFile(PageFolderOf(Desk(), "a") + "b/inner.txt", "page a's too");
    WriteFile(platform::paths::Join(start, "a/b.deskimages1028"), "not a page's");
    // Lists every path under the start folder, sorted, so any file made, moved or removed during a
    // case changes the list.
    const auto before = [&] {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(start))
            files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        return files;
    };
    const std::vector<std::string> files = before();

    // Each damaged name gets a page row of its own, and that row is deleted again at the end of
    // the case.
    for (const std::string name : {"..", "a/b"}) {
        SCOPED_TRACE(name);
        const TDeskPage row = CreateDeskPageRow(Desk(), name);
        dialogs_.clear();
        // Shown and saved, it has no picture file; renamed, it stays as it is.
        ASSERT_TRUE(LoadDesktopPage(Desk(), page_, name));
        AddItem(dkNE, "12", QRect(0, 0, 48, 48), "an NE", Qt::red);
        // With the name unusable, saving the pictures returns false instead of writing a file.
        EXPECT_FALSE(SaveDeskItemPictures(Desk(), page_));
        EXPECT_FALSE(RenameDeskPage(Desk(), name, "Renamed"));
        EXPECT_TRUE(FindDeskPage(Desk(), name));
        // Deleted, its records go and no file is touched.
        DeleteDeskPage(Desk(), name);
        EXPECT_FALSE(FindDeskPageById(Desk(), row.Id));
        EXPECT_FALSE(Desk().Data().DeskItems.Locate("Parent_Page", row.Id));
        // Exactly two dialogs are shown over these steps, both with the unusable-name text, and
        // the same text goes to the log.
        EXPECT_EQ(dialogs_.texts(), std::vector<std::string>(2, UnusablePageNameText(name)));
        EXPECT_TRUE(Logged(UnusablePageNameText(name)));
        EXPECT_EQ(before(), files);
    }
    EXPECT_EQ(kelvo::test::ReadFile(platform::paths::Join(start, "keep.txt")), "the start folder's");
    EXPECT_EQ(kelvo::test::ReadFile(platform::paths::Join(start, "a/b.deskimages1028")), "not a page's");
    EXPECT_FALSE(Logged("Directory Deleted"));
    EXPECT_FALSE(Logged("File Deleted and Recycled"));
}

// Before each test, makes a user folder "Docs" in its own temp dir, holding two files, a sub
// folder, a hidden file and a hidden folder, and then a folder page over it.
class FolderPages : public DeskPages {
protected:
    void SetUp() override
    {
        DeskPages::SetUp();
        folder_ = (users_ / "Docs").string();
        // Entries whose names begin with a dot are not imported, so the import below counts 3:
        // a.txt, b.doc and Sub.
        fs::create_directories(folder_ + "/Sub");
        WriteFile(folder_ + "/a.txt", "a");
        WriteFile(folder_ + "/b.doc", "b");
        WriteFile(folder_ + "/.hidden", "h");
        fs::create_directories(folder_ + "/.git");
        // The new page's row (with its folder) and its imported items.
        ASSERT_TRUE(CreatePageFolder(Desk(), "Docs"));
        // Passing folder_ makes the saved page a folder page, and the returned id is set on page_
        // by hand.
        page_.SetPageId(SaveDesktopPage(Desk(), page_, "Docs", folder_));
        // 600 is the width items are laid out across; TImportPlacement(100) in the first test
        // shows a narrow one wrapping.
        ASSERT_EQ(ImportFolderItems(Desk(), *FindDeskPage(Desk(), "Docs"), folder_, 600), 3);
        // The model is loaded from the store so it holds the imported rows with their icons.
        ASSERT_TRUE(LoadDesktopPage(Desk(), page_, "Docs"));
    }

    std::vector<std::string> Captions()
    {
        std::vector<std::string> captions;
        for (const TDeskItem& item : page_.Items())
            captions.push_back(item.Caption);
        return captions;
    }

    TempDir users_;
    std::string folder_;
};

TEST_F(FolderPages, ImportingAFolderPlacesItsFilesThenItsSubFolders)
{
    const std::optional<TDeskPage> row = FindDeskPage(Desk(), "Docs");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->FolderPage);
    EXPECT_EQ(row->FolderPath, folder_ + "/");
    ASSERT_EQ(page_.Count(), 3);
    // Files come before folders, each placed 60 pixels to the right of the one before, starting at
    // (5, 5).
    const struct {
        int kind;
        const char* caption;
        std::string location;
        QPoint at;
    } expected[] = {{dkFile, "a", folder_ + "/a.txt", {5, 5}},
                    {dkFile, "b", folder_ + "/b.doc", {65, 5}},
                    {dkFolder, "Sub", folder_ + "/Sub/", {125, 5}}};
    for (int r = 1; r <= 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(page_.Item(r).Kind, expected[r - 1].kind);
        EXPECT_EQ(page_.Item(r).Caption, expected[r - 1].caption);
        EXPECT_EQ(page_.Item(r).Location, expected[r - 1].location);
        EXPECT_EQ(page_.Item(r).Bounds, QRect(expected[r - 1].at, QSize(48, 48)));
    }
    EXPECT_EQ(page_.Pictures().Count(), 3);  // each item has its icon
    EXPECT_TRUE(Logged("Importing Files into Kelvo Desktop:" + folder_ + "/a.txt"));
    EXPECT_TRUE(Logged("Importing Folders into Kelvo Desktop:" + folder_ + "/Sub/"));

    // A narrow background starts a new line 70 pixels lower.
    TImportPlacement narrow(100);
    // With a width of 100 only two places fit across, so the third moves to x 5 and y 5 + 70 = 75.
    EXPECT_EQ(narrow.Next(), QPoint(5, 5));
    EXPECT_EQ(narrow.Next(), QPoint(65, 5));
    EXPECT_EQ(narrow.Next(), QPoint(5, 75));
}

TEST_F(FolderPages, FilesAddedOutsideAppearAndFilesDeletedOutsideAreHiddenWithTheirRowsKept)
{
    // The page is saved first, so a.txt's row is stored before the file is removed outside.
    SaveDesktopPage(Desk(), page_, "Docs");
    WriteFile(folder_ + "/report.doc", "r");
    WriteFile(folder_ + "/report.doc.bak", "r");
    fs::remove(folder_ + "/a.txt");
    const int aId = page_.Item(1).DeskId;

    // Two new files give two new items, and a second call finds nothing new.
    EXPECT_EQ(AddNewFolderPageFiles(Desk(), *FindDeskPage(Desk(), "Docs"), 600), 2);
    EXPECT_EQ(AddNewFolderPageFiles(Desk(), *FindDeskPage(Desk(), "Docs"), 600), 0);  // once only
    LoadDesktopPage(Desk(), page_, "Docs");
    // a.txt's row is not shown while its file is missing. The new files follow b and Sub, and
    // report.doc is placed at (5, 5).
    EXPECT_EQ(Captions(), (std::vector<std::string>{"b", "Sub", "report.doc", "report.doc.bak"}));
    EXPECT_EQ(page_.Item(3).Bounds.topLeft(), QPoint(5, 5));
    EXPECT_TRUE(Stored(aId));  // hidden, not deleted
    EXPECT_EQ(page_.Pictures().Count(), 4);

    // Saved and loaded while a.txt is away, then a.txt comes back: its item
    // shows again with a picture of its own.
    SaveDesktopPage(Desk(), page_, "Docs");
    WriteFile(folder_ + "/a.txt", "back");
    LoadDesktopPage(Desk(), page_, "Docs");
    ASSERT_EQ(page_.Count(), 5);
    EXPECT_EQ(page_.Pictures().Count(), 5);
    // Once a.txt is back, its item is at row 1 again.
    EXPECT_EQ(page_.FindRow(dkFile, folder_ + "/a.txt"), 1);
}

TEST_F(FolderPages, ClearingOrDeletingAFolderPageNeverTouchesTheUsersFiles)
{
    // With true, clearing removes every item row of the folder page but none of the user's files.
    ClearDesktopPage(Desk(), page_, true);
    EXPECT_EQ(page_.Count(), 0);
    EXPECT_FALSE(Desk().Data().DeskItems.Locate("Parent_Page", FindDeskPage(Desk(), "Docs")->Id));
    EXPECT_TRUE(fs::exists(folder_ + "/a.txt"));
    EXPECT_TRUE(fs::exists(folder_ + "/b.doc"));
    EXPECT_TRUE(fs::is_directory(folder_ + "/Sub"));

    // The folder is imported again, so the page has rows and a picture file before it is deleted.
    ASSERT_EQ(ImportFolderItems(Desk(), *FindDeskPage(Desk(), "Docs"), folder_, 600), 3);
    LoadDesktopPage(Desk(), page_, "Docs");
    SaveDesktopPage(Desk(), page_, "Docs");
    DeleteDeskPage(Desk(), "Docs");
    EXPECT_FALSE(FindDeskPage(Desk(), "Docs"));
    EXPECT_TRUE(fs::exists(folder_ + "/a.txt"));
    EXPECT_TRUE(fs::is_directory(folder_ + "/Sub"));
    // Its own folder and picture file stay too, as the original left them.
    EXPECT_TRUE(fs::is_directory(PageFolderOf(Desk(), "Docs")));
    EXPECT_TRUE(fs::exists(PageImageListFile(Desk(), "Docs")));
}

TEST_F(DeskPages, ClearingAPageRecyclesTheFilesOfItsOwnFolderOnly)
{
    NewPage("Clear");
    const std::string own = PageFolderOf(Desk(), "Clear") + "mine.txt";
    WriteFile(own, "mine");
    TempDir elsewhere;
    const std::string users = (elsewhere / "users.txt").string();
    WriteFile(users, "the user's");
    AddItem(dkFile, own, QRect(0, 0, 48, 48), "mine", Qt::red);
    AddItem(dkFile, users, QRect(60, 0, 48, 48), "users", Qt::green);
    const int pageId = page_.PageId();
    // Clearing also empties the model's pictures, and it recycles only the file in the page's own
    // folder.
    ClearDesktopPage(Desk(), page_, true);
    EXPECT_EQ(page_.Count(), 0);
    EXPECT_EQ(page_.Pictures().Count(), 0);
    EXPECT_FALSE(Desk().Data().DeskItems.Locate("Parent_Page", pageId));
    EXPECT_FALSE(fs::exists(own));
    EXPECT_TRUE(fs::exists(users));
}

TEST_F(DeskPages, LinksInThePagesFolderNeverLeadToTheUsersFiles)
{
    NewPage("Links");
    TempDir users;
    fs::create_directories(users / "Docs");
    WriteFile(users / "Docs" / "mine.txt", "the user's");
    WriteFile(users / "other.txt", "the user's too");
    // A shortcut to the user's folder, and a linked folder whose file only
    // seems to lie inside the page's folder.
    const std::string shortcut = PageFolderOf(Desk(), "Links") + "Docs.lnk";
    // The shortcut links to the user's Docs folder and "linked" links to the user's temp folder,
    // so linked/other.txt reaches a user file through the page's folder.
    fs::create_directory_symlink(users / "Docs", shortcut);
    fs::create_directory_symlink(users.path(), PageFolderOf(Desk(), "Links") + "linked");
    AddItem(dkFolder, shortcut + "/", QRect(0, 0, 48, 48), "Docs", Qt::red);
    AddItem(dkFile, PageFolderOf(Desk(), "Links") + "linked/other.txt", QRect(60, 0, 48, 48), "other", Qt::green);

    // Row 2 is deleted before row 1, so row 1 keeps its number.
    DeleteDeskItem(Desk(), page_, 2, true);
    DeleteDeskItem(Desk(), page_, 1, true);
    EXPECT_EQ(page_.Count(), 0);
    EXPECT_TRUE(fs::exists(users / "other.txt"));
    EXPECT_TRUE(fs::exists(users / "Docs" / "mine.txt"));
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(shortcut)));  // the shortcut itself went
    // Only the link itself is recycled, and it is logged under its own name.
    EXPECT_TRUE(Logged("File Deleted and Recycled: Docs.lnk"));

    // A link standing in for a page folder is not walked either.
    DeleteFolderTree(Desk(), PageFolderOf(Desk(), "Links") + "linked");
    EXPECT_TRUE(fs::exists(users / "other.txt"));
    // The call logs that it could not delete the folder, and the user's file stays.
    EXPECT_TRUE(Logged("Unable to delete Directory: linked"));
}

TEST_F(DeskPages, AFileThatCannotBeRecycledIsNotLoggedAsDeleted)
{
    ClearActivityLog(Desk());
    // RecycleFile returns false for a file that is not there, and the log says it could not be
    // deleted instead of saying it was deleted.
    EXPECT_FALSE(RecycleFile(Desk(), PageFolderOf(Desk(), "Nowhere") + "missing.txt"));
    EXPECT_FALSE(Logged("File Deleted and Recycled"));
    EXPECT_TRUE(Logged("Unable to delete File: missing.txt"));
}

TEST_F(FolderPages, DeletingAnItemOfAFolderInTheProgramsFoldersLeavesItsFile)
{
    // A folder page made from a page's own folder: its items stand for files
    // the program would otherwise recycle.
    NewPage("Own");
    const std::string own = PageFolderOf(Desk(), "Own") + "kept.txt";
    WriteFile(own, "kept");
    TDeskItemModel folderPage(0);
    ASSERT_TRUE(CreatePageFolder(Desk(), "OwnAsFolder"));
    // The folder page "OwnAsFolder" is made over page "Own"'s folder, and that folder's one file
    // is imported as its one item.
    SaveDesktopPage(Desk(), folderPage, "OwnAsFolder", PageFolderOf(Desk(), "Own"));
    ASSERT_EQ(ImportFolderItems(Desk(), *FindDeskPage(Desk(), "OwnAsFolder"), PageFolderOf(Desk(), "Own"), 600), 1);
    LoadDesktopPage(Desk(), folderPage, "OwnAsFolder");
    ASSERT_EQ(folderPage.Count(), 1);
    // With true, the item leaves the model, yet kept.txt stays in place.
    DeleteDeskItem(Desk(), folderPage, 1, true);
    EXPECT_EQ(folderPage.Count(), 0);
    EXPECT_TRUE(fs::exists(own));
}

TEST_F(FolderPages, AFileIsAddedEvenWhenAnotherFileNameBeginsWithItsName)
{
    // report.doc.bak has its item first; report.doc, whose name begins the
    // other's, still gets one of its own.
    WriteFile(folder_ + "/report.doc.bak", "r");
    // report.doc.bak is the only new file, so it gets the one new item.
    ASSERT_EQ(AddNewFolderPageFiles(Desk(), *FindDeskPage(Desk(), "Docs"), 600), 1);
    WriteFile(folder_ + "/report.doc", "r");
    // report.doc must still be found new, although its name is the start of report.doc.bak's.
    EXPECT_EQ(AddNewFolderPageFiles(Desk(), *FindDeskPage(Desk(), "Docs"), 600), 1);
    LoadDesktopPage(Desk(), page_, "Docs");
    EXPECT_GT(page_.FindRow(dkFile, folder_ + "/report.doc"), 0);
    EXPECT_GT(page_.FindRow(dkFile, folder_ + "/report.doc.bak"), 0);
}

}  // namespace
