// Copies and replicas onto the desktop page and the bench on a real store in
// a temp start folder: file and folder copies into the bench's and the page's
// folders (never over an entry of that name), tile replicas, NE items, the
// placement and snapping, the pictures carried over and the log lines.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/DeskCopies.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/DeskPages.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/JpegFile.h"
#include "desktop/store/tests/StoreFixture.h"
#include "platform/paths/Paths.h"
#include "platform/vcl/Dialogs.h"
#include "tests/support/Pictures.h"

namespace fs = std::filesystem;
using kelvo::test::ReadFile;
using kelvo::test::WriteFile;

namespace {

using kelvo::test::Picture;

// Gives each test a store with a bench folder and a My Bench NE, a snap step of 12, a saved page
// Work, and item models for page 0 and the bench page.
class DeskCopies : public testing::Test {
protected:
    TDesktop& Desk() { return store_.Desk(); }
    // SetUp clears the activity log, so this only sees lines from the running test.
    bool Logged(const std::string& text)
    {
        const auto& log = Desk().ActivityLogLines;
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    void SetUp() override
    {
        ClearActivityLog(Desk());
        Desk().BenchFolder = platform::paths::Join(Desk().StartFolder, "My Bench/");
        fs::create_directories(Desk().BenchFolder);
        fs::create_directories(Desk().ThumbnailsFolder);
        Desk().MyBenchId = store_.AddNE("My Bench", 1, 0, true);
        Desk().SettingVars.SnapStep = 12;
        ASSERT_TRUE(CreatePageFolder(Desk(), "Work"));
        SaveDesktopPage(Desk(), page_, "Work");
    }

    // Builds a 48-pixel item at 10, 10 with a plain-colour picture, saves it to the store and
    // returns its model row, starting at 1.
    int Add(TDeskItemModel& items, int kind, const std::string& location, const std::string& caption, QColor color)
    {
        TDeskItem item;
        item.Kind = kind;
        item.Location = location;
        item.Bounds = QRect(10, 10, 48, 48);
        item.Caption = caption;
        const int row = items.Append(item, Picture(color));
        SaveDeskItem(Desk(), items, row, true);
        return row;
    }
    // Counts stored desk item rows for a page by scanning DeskItems, apart from any model.
    int StoredCount(int pageId)
    {
        int count = 0;
        auto& items = Desk().Data().DeskItems;
        for (items.First(); !items.Eof(); items.Next())
            count += items.FieldByName("Parent_Page").AsInteger() == pageId;
        return count;
    }
    std::string Folder() { return PageFolderOf(Desk(), "Work"); }

    StoreFixture store_;
    platform::vcl::RecordingDialogs dialogs_;
    TDeskItemModel page_{0};
    TDeskItemModel bench_{BenchPageId};
};

}  // namespace

TEST_F(DeskCopies, ADesktopFileGoesToTheBenchFolderAndAnExistingNameIsRefused)
{
    const std::string file = Folder() + "plan.txt";
    WriteFile(file, "the page's plan");
    const int row = Add(page_, dkFile, file, "plan", Qt::red);
    // Its own bitmap picture goes with it under the new desk id.
    fs::create_directories(Desk().DeskThumbnailsFolder);
    WriteFile(Desk().DeskThumbnailsFolder + "D" + std::to_string(page_.Item(row).DeskId) + ".bmp", "own picture");

    // Dropped at 100, 60, the bench copy lies 16 up and left of the point, at 84, 44, and is not
    // snapped.
    const int benchRow = CopyDeskItemToBench(Desk(), page_, bench_, row, QPoint(100, 60));
    ASSERT_EQ(benchRow, 1);
    const TDeskItem& copy = bench_.Item(1);
    EXPECT_EQ(copy.Location, Desk().BenchFolder + "plan.txt");
    EXPECT_EQ(ReadFile(copy.Location), "the page's plan");
    EXPECT_EQ(copy.Bounds, QRect(84, 44, 48, 48));
    EXPECT_EQ(copy.Caption, "plan");
    EXPECT_GT(copy.DeskId, 0);
    EXPECT_NE(copy.DeskId, page_.Item(row).DeskId);
    EXPECT_TRUE(Logged("Copying File: plan.txt"));
    EXPECT_EQ(ReadFile(Desk().DeskThumbnailsFolder + "D" + std::to_string(copy.DeskId) + ".bmp"), "own picture");
    // The picture is the item's without its border, in the inner square.
    const QImage picture = bench_.Pictures().Bitmap(0);
    EXPECT_EQ(picture.size(), QSize(48, 48));
    EXPECT_EQ(picture.pixelColor(24, 24), QColor(Qt::red));
    // The corner outside the inner square is expected magenta, not the item's red.
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(255, 0, 255));
    EXPECT_EQ(StoredCount(BenchPageId), 1);
    // The desktop item stays: the copy never moves it.
    EXPECT_EQ(page_.Count(), 1);
    EXPECT_TRUE(fs::exists(file));

    // A second copy of that name is refused: no file touched, nothing stored.
    WriteFile(file, "changed");
    // A refusal returns 0; the dialog texts use \r as their line break.
    EXPECT_EQ(CopyDeskItemToBench(Desk(), page_, bench_, row, QPoint(200, 60)), 0);
    EXPECT_EQ(dialogs_.last(), "This file/folder already exists on the bench\rand cannot be moved");
    EXPECT_EQ(ReadFile(Desk().BenchFolder + "plan.txt"), "the page's plan");
    EXPECT_EQ(bench_.Count(), 1);
    EXPECT_EQ(StoredCount(BenchPageId), 1);
}

// A folder copy keeps its name without the trailing slash and brings its content. A file that does
// not exist produces a message and neither an item nor a stored row.
TEST_F(DeskCopies, AFolderKeepsItsNameAndAFailedCopyStoresNoItem)
{
    const std::string folder = Folder() + "Sub/";
    fs::create_directories(folder);
    WriteFile(folder + "a.txt", "a");
    const int row = Add(page_, dkFolder, folder, "Sub", Qt::green);
    ASSERT_EQ(CopyDeskItemToBench(Desk(), page_, bench_, row, QPoint(50, 50)), 1);
    EXPECT_EQ(bench_.Item(1).Location, Desk().BenchFolder + "Sub");
    EXPECT_EQ(ReadFile(Desk().BenchFolder + "Sub/a.txt"), "a");
    EXPECT_TRUE(Logged("Copying Folder: Sub"));

    // A file that is gone cannot be copied: a message, no item, no row.
    const int gone = Add(page_, dkFile, Folder() + "gone.txt", "gone", Qt::blue);
    dialogs_.clear();
    EXPECT_EQ(CopyDeskItemToBench(Desk(), page_, bench_, gone, QPoint(50, 50)), 0);
    EXPECT_EQ(dialogs_.last(), "File: gone.txt\rCould not be copied");
    EXPECT_EQ(bench_.Count(), 1);
    EXPECT_EQ(StoredCount(BenchPageId), 1);
    EXPECT_FALSE(fs::exists(Desk().BenchFolder + "gone.txt"));
}

TEST_F(DeskCopies, ABenchItemDroppedOnTheDesktopIsSnappedAndTheExistingNameRefused)
{
    const std::string file = Desk().BenchFolder + "note.txt";
    WriteFile(file, "bench note");
    const int row = Add(bench_, dkFile, file, "note", Qt::yellow);
    // The page model goes in together with its name, so the file is copied into that page's folder
    // and the page is saved.
    const int pageRow = CopyBenchItemToDesktop(Desk(), bench_, {page_, "Work"}, row, QPoint(117, 53));
    ASSERT_EQ(pageRow, 1);
    // 101 + 6 = 107 div 12 = 8 -> 96, and 37 + 6 = 43 div 12 = 3 -> 36.
    EXPECT_EQ(page_.Item(1).Bounds, QRect(96, 36, 48, 48));
    EXPECT_EQ(page_.Item(1).Location, Folder() + "note.txt");
    EXPECT_EQ(ReadFile(Folder() + "note.txt"), "bench note");
    EXPECT_TRUE(Logged("Copying File: note.txt"));
    // The page was saved: its item comes back from the store.
    TDeskItemModel loaded(0);
    LoadDesktopPage(Desk(), loaded, "Work");
    ASSERT_EQ(loaded.Count(), 1);
    EXPECT_EQ(loaded.Item(1).Bounds, QRect(96, 36, 48, 48));

    // The same bench item dropped again is refused, because note.txt is already in the page's
    // folder.
    EXPECT_EQ(CopyBenchItemToDesktop(Desk(), bench_, {page_, "Work"}, row, QPoint(300, 300)), 0);
    EXPECT_EQ(dialogs_.last(), "This file/folder already exists on this desktop\rand cannot be moved");
    EXPECT_EQ(page_.Count(), 1);
}

// The cases fit adding half the step and dropping to a multiple of it. 102 + 6 = 108 stays 108, 7
// + 2 = 9 gives 5, and 8 + 2 = 10 gives 10; a step of 0 or below leaves the value.
TEST_F(DeskCopies, SnappingRoundsToTheNearestStep)
{
    const struct {
        int value, step, snapped;
    } cases[] = {{101, 12, 96}, {37, 12, 36}, {102, 12, 108}, {5, 0, 5}, {-3, -1, -3}, {7, 5, 5}, {8, 5, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(SnapToStep(c.value, c.step), c.snapped) << c.value << " step " << c.step;
}

// A tile item is not copied as a file; the bench gets a new tile row under My Bench, first in
// order, and the item refers to it by id.
TEST_F(DeskCopies, TileItemsAreReplicatedIntoMyBenchOrIntoNoNE)
{
    const int ne = store_.AddNE("Projects", 1, 0);
    const int tile = store_.AddTile(ne, "Report", 0, 3, 1);
    const int row = Add(page_, dkTile, std::to_string(tile), "Report", Qt::blue);
    ASSERT_EQ(CopyDeskItemToBench(Desk(), page_, bench_, row, QPoint(40, 40)), 1);
    const int replica = bench_.Item(1).LocationId();
    EXPECT_NE(replica, tile);
    auto& tiles = Desk().Data().TileSearch;
    ASSERT_TRUE(tiles.Locate("ID", replica));
    EXPECT_EQ(tiles.FieldByName("Parent_id").AsInteger(), Desk().MyBenchId);
    EXPECT_EQ(tiles.FieldByName("file_long_name").AsString(), "Report");
    EXPECT_EQ(tiles.FieldByName("Order").AsInteger(), 1);  // the first of My Bench

    // The bench tile onto the desktop: a tile of no NE; the bench item's JPEG
    // picture, less its border, becomes the new item's bitmap.
    fs::create_directories(Desk().DeskThumbnailsFolder);
    // The bench item's JPEG is named by its desk id alone, without the D prefix the bitmaps use.
    ASSERT_TRUE(SaveJpegFile(Picture(Qt::white, 64), Desk().DeskThumbnailsFolder + std::to_string(bench_.Item(1).DeskId) + ".jpg"));
    // The page already holds row 1 from an earlier drop, so this copy becomes row 2.
    ASSERT_EQ(CopyBenchItemToDesktop(Desk(), bench_, {page_, "Work"}, 1, QPoint(60, 60)), 2);
    const int onPage = page_.Item(2).LocationId();
    ASSERT_TRUE(tiles.Locate("ID", onPage));
    EXPECT_EQ(tiles.FieldByName("Parent_id").AsInteger(), -1);
    const QImage bitmap(QString::fromStdString(Desk().DeskThumbnailsFolder + "D" + std::to_string(page_.Item(2).DeskId) + ".bmp"));
    EXPECT_EQ(bitmap.size(), QSize(48, 48));

    // A tile that is gone makes no item: nothing would stand behind it.
    const int goneRow = Add(page_, dkTile, "999999", "gone", Qt::blue);
    EXPECT_EQ(CopyDeskItemToBench(Desk(), page_, bench_, goneRow, QPoint(40, 40)), 0);
    EXPECT_EQ(bench_.Count(), 1);
    EXPECT_EQ(StoredCount(BenchPageId), 1);
}

// NEs are placed 16 up and left of the drop point with no snapping, so 117, 53 becomes 101, 37
// rather than a snapped position.
TEST_F(DeskCopies, AnNEOnTheBenchOrThePageLiesWhereItWasDroppedWithoutSnapping)
{
    const int ne = store_.AddNE("Projects", 1, 0);
    ASSERT_EQ(ReplicateNEOntoBench(Desk(), bench_, QPoint(200, 30), ne), 1);
    EXPECT_EQ(bench_.Item(1).Bounds, QRect(184, 14, 48, 48));
    EXPECT_EQ(bench_.Item(1).Caption, "Projects");
    EXPECT_EQ(bench_.Item(1).Kind, dkNE);
    EXPECT_EQ(bench_.Item(1).Location, std::to_string(ne));
    EXPECT_TRUE(Logged("Replicating NE: Projects"));
    EXPECT_EQ(StoredCount(BenchPageId), 1);

    ASSERT_EQ(ReplicateNEOntoDesktop(Desk(), {page_, "Work"}, QPoint(117, 53), ne), 1);
    EXPECT_EQ(page_.Item(1).Bounds, QRect(101, 37, 48, 48));
    // An unknown NE id gives 0 and adds nothing.
    EXPECT_EQ(ReplicateNEOntoBench(Desk(), bench_, QPoint(0, 0), 424242), 0);
    EXPECT_EQ(bench_.Count(), 1);
}

TEST_F(DeskCopies, ATileRowOfASpillLineIsReplicatedOntoTheBenchWithItsThumbnail)
{
    const int ne = store_.AddNE("Projects", 1, 0);
    const int tile = store_.AddTile(ne, "Report");
    ASSERT_TRUE(SaveJpegFile(Picture(Qt::green, 100), Desk().ThumbnailsFolder + std::to_string(tile) + ".jpg"));
    // A 13-cell grid row in which only cells 0, 3 and 4 are filled: the tile id, a 1 and the
    // caption.
    TTileGridRow row(13);
    row[0] = std::to_string(tile);
    row[3] = "1";
    row[4] = "Report";
    ASSERT_EQ(ReplicateTileOntoBench(Desk(), bench_, row, QPoint(100, 60)), 1);
    const TDeskItem& item = bench_.Item(1);
    EXPECT_EQ(item.Bounds, QRect(84, 44, 48, 48));
    EXPECT_EQ(item.Caption, "Report");
    EXPECT_NE(item.LocationId(), tile);
    EXPECT_TRUE(Logged("Replicating Tile: Report"));
    EXPECT_TRUE(fs::exists(Desk().DeskThumbnailsFolder + std::to_string(item.DeskId) + ".jpg"));
    // The thumbnail in the inner square of the item picture.
    const QColor inner = bench_.Pictures().Bitmap(0).pixelColor(24, 24);
    EXPECT_LT(inner.red(), 40);
    EXPECT_GT(inner.green(), 200);

    // A row that lists no tile makes nothing.
    TTileGridRow none(13);
    none[4] = "none found";
    EXPECT_EQ(ReplicateTileOntoBench(Desk(), bench_, none, QPoint(0, 0)), 0);
    EXPECT_EQ(bench_.Count(), 1);
}

TEST_F(DeskCopies, ATileRowOnThePageIsCentredOnTheSnappedPointWithItsPictures)
{
    const int ne = store_.AddNE("Projects", 1, 0);
    const int tile = store_.AddTile(ne, "Report");
    ASSERT_TRUE(SaveJpegFile(Picture(Qt::blue, 80), Desk().ThumbnailsFolder + std::to_string(tile) + ".jpg"));
    // A desk picture and a tile picture of the same number both survive.
    WriteFile(Desk().ThumbnailsFolder + "D1.bmp", "tile 1's picture");
    TTileGridRow row(13);
    row[0] = std::to_string(tile);
    row[3] = "1";
    row[4] = "Report";
    ASSERT_EQ(PutTileOnDesktop(Desk(), {page_, "Work"}, row, QPoint(117, 53)), 1);
    // 117 + 6 -> 120, 53 + 6 -> 48; less half the item.
    EXPECT_EQ(page_.Item(1).Bounds, QRect(96, 24, 48, 48));
    EXPECT_EQ(page_.Item(1).Location, std::to_string(tile));
    const int deskId = page_.Item(1).DeskId;
    const QImage own(QString::fromStdString(Desk().DeskThumbnailsFolder + "D" + std::to_string(deskId) + ".bmp"));
    // The new item's own bitmap is expected at 64 by 64, and a JPEG under its desk id is written
    // beside it.
    EXPECT_EQ(own.size(), QSize(64, 64));
    EXPECT_TRUE(fs::exists(Desk().DeskThumbnailsFolder + std::to_string(deskId) + ".jpg"));
    EXPECT_EQ(ReadFile(Desk().ThumbnailsFolder + "D1.bmp"), "tile 1's picture");
}
