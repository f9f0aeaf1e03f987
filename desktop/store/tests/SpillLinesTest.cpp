// The rows of the spill lines on a real store: order and stacks, thumbnails
// made and read, renumbered stacks, and saved spill configurations.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/JpegFile.h"
#include "desktop/store/SpillLines.h"
#include "desktop/store/tests/StoreFixture.h"
#include "platform/paths/Paths.h"

using platform::vcl::RowGrid;

namespace {

// The fixture clears the activity log, creates the thumbnails folder and adds the NE "Plans" under
// an NE "Cabinet". All tiles go into "Plans".
class SpillLines : public ::testing::Test {
protected:
    SpillLines()
    {
        ClearActivityLog(store.Desk());
        platform::paths::CreateFolders(store.Desk().ThumbnailsFolder);
        ne = store.AddNE("Plans", 1, store.AddNE("Cabinet", 0, 0));
    }

    // Adds a tile, then sets its StackPosition and file_path. The kind defaults to ftOther and the
    // folder to "/docs/".
    int AddTile(const std::string& name, int order, int stack, int code = ftOther, const std::string& path = "/docs/")
    {
        const int id = store.AddTile(ne, name, 0, order, code);
        auto& t = store.Data().TileSearch;
        // TileSearch is a shared cursor, so it is moved to the new tile before the edit.
        t.Locate("ID", id);
        t.Edit();
        t.FieldByName("StackPosition").SetAsInteger(stack);
        t.FieldByName("file_path").SetAsString(path);
        t.Post();
        return id;
    }

    static std::vector<std::string> Column(const RowGrid& grid, int col)
    {
        std::vector<std::string> cells;
        // Row 0 is skipped, so only data rows are returned.
        for (int row = 1; row < grid.RowCount(); ++row)
            cells.push_back(grid.Cells(col, row));
        return cells;
    }

    int StackPosition(int tileId)
    {
        auto& t = store.Data().TileSearch;
        t.Locate("ID", tileId);
        return t.FieldByName("StackPosition").AsInteger();
    }

    std::string Folder() const { return store.Root() + "/"; }

    StoreFixture store;
    int ne = 0;
};

TEST_F(SpillLines, TilesOfOneOrderStackUnderTheirFirstTile)
{
    // Added out of order: the line follows Order, then the stack position.
    const int c = AddTile("c", 3, 0);
    const int b2 = AddTile("b2", 2, 2);
    const int a = AddTile("a", 1, 0);
    const int b1 = AddTile("b1", 2, 1);
    store.AddTile(ne, "gone", 5.0, 4);  // not live

    const TSpillLineRows rows = ReadSpillLineRows(store.Desk(), ne, "Plans");
    EXPECT_EQ(Column(rows.FileList, 0),
              (std::vector<std::string>{std::to_string(a), std::to_string(b1), std::to_string(c)}));
    EXPECT_EQ(Column(rows.FileList, 3), (std::vector<std::string>{"1", "23", "1"}));
    EXPECT_EQ(Column(rows.StackList, 0), (std::vector<std::string>{std::to_string(b1), std::to_string(b2)}));
    // The key is the order padded to ten digits, then a dash and the stack position padded to
    // four. Row 2 is b1 (order 2, position 1).
    EXPECT_EQ(rows.FileList.Cells(12, 2), "0000000002-0001");
    EXPECT_EQ(rows.FileList.Cells(5, 1), "Plans");
    // A name with no picture extension gets the kind "tile", as in the next test.
    EXPECT_EQ(rows.FileList.Cells(13, 1), "tile");
    // No thumbnail and no picture: the sizes a tile keeps until one is read.
    EXPECT_EQ(rows.FileList.Cells(14, 1), "137");
    EXPECT_EQ(rows.FileList.Cells(15, 1), "200");
}

TEST_F(SpillLines, PictureKindsByExtension)
{
    // .bmp and .jpg/.jpeg map to "bmp" and "jpg" in any case. Any other extension, or none, gives
    // "tile".
    const std::pair<const char*, const char*> cases[] = {
        {"a.bmp", "bmp"}, {"a.BMP", "bmp"}, {"a.jpg", "jpg"}, {"a.JPEG", "jpg"}, {"a.png", "tile"}, {"a", "tile"}};
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(SpillPictureKind(std::string("/x/") + name), kind) << name;
}

TEST_F(SpillLines, ThumbnailsAreReadOrMadeFromPictureFiles)
{
    // A tile with a thumbnail, a JPEG picture and a bitmap without one, and a missing picture.
    const int withThumb = AddTile("doc.txt", 1, 0);
    QImage thumb(100, 40, QImage::Format_RGB888);
    thumb.fill(Qt::blue);
    ASSERT_TRUE(SaveJpegFile(thumb, store.Desk().ThumbnailsFolder + std::to_string(withThumb) + ".jpg"));
    QImage photo(400, 300, QImage::Format_RGB888);
    photo.fill(Qt::green);
    ASSERT_TRUE(SaveJpegFile(photo, Folder() + "photo.jpg"));
    const int jpg = AddTile("photo.jpg", 2, 0, ftPicture, Folder());
    ASSERT_TRUE(QImage(120, 300, QImage::Format_RGB32).save(QString::fromStdString(Folder() + "scan.bmp")));
    const int bmp = AddTile("scan.bmp", 3, 0, ftPicture, Folder());
    const int missing = AddTile("lost.jpg", 4, 0, ftPicture, Folder());

    const TSpillLineRows rows = ReadSpillLineRows(store.Desk(), ne, "Plans");
    ASSERT_EQ(rows.FileList.RowCount(), 5);
    const struct {
        int tile;
        const char* width;
        const char* height;
    } expected[] = {{withThumb, "100", "40"}, {jpg, "200", "150"}, {bmp, "80", "200"}, {missing, "137", "200"}};
    for (int row = 1; row <= 4; ++row) {
        const auto& want = expected[row - 1];
        EXPECT_EQ(rows.FileList.Cells(0, row), std::to_string(want.tile));
        EXPECT_EQ(rows.FileList.Cells(14, row), want.width) << row;
        EXPECT_EQ(rows.FileList.Cells(15, row), want.height) << row;
    }
    // A thumbnail file is written for the JPEG picture, but none for the missing one.
    EXPECT_TRUE(platform::paths::FileExists(store.Desk().ThumbnailsFolder + std::to_string(jpg) + ".jpg"));
    EXPECT_FALSE(platform::paths::FileExists(store.Desk().ThumbnailsFolder + std::to_string(missing) + ".jpg"));
}

TEST_F(SpillLines, VideoTilesWithoutThumbnailAreAskedForOneAndTheCursorMayMoveMeanwhile)
{
    std::filesystem::create_directories(Folder());
    { std::ofstream(Folder() + "walk.avi") << "not really a video"; }
    const int video = AddTile("walk.avi", 1, 0, ftVideo, Folder());
    // The callback is asked only for video tiles without a thumbnail whose file exists.
    AddTile("gone.avi", 2, 0, ftVideo, Folder());  // its file is missing: nothing asked
    const int after = AddTile("notes.txt", 3, 0);
    const int other = store.AddTile(store.AddNE("Other", 1, ne), "elsewhere", 0, 1);

    std::vector<int> asked;
    const TSpillLineRows rows = ReadSpillLineRows(store.Desk(), ne, "Plans", [&](int tileId, const std::string& file) {
        asked.push_back(tileId);
        EXPECT_EQ(file, Folder() + "walk.avi");
        // What may run during a pause (a click, a DDE intake) moves the shared tile cursor.
        store.Data().TileSearch.Locate("ID", other);
    });
    // The callback moves the shared cursor to a tile on another NE. All three rows are still
    // listed, with notes.txt at row 3, so the read does not depend on where the callback leaves
    // the cursor.
    EXPECT_EQ(asked, std::vector<int>{video});
    EXPECT_EQ(Column(rows.FileList, 0).size(), 3u);
    EXPECT_EQ(rows.FileList.Cells(0, 3), std::to_string(after));
}

TEST_F(SpillLines, OpeningAStackNumbersItsPositionsOneToN)
{
    AddTile("head", 1, 0);
    const int s1 = AddTile("s1", 2, 0);
    const int s2 = AddTile("s2", 2, 0);
    const int s3 = AddTile("s3", 2, 5);
    const TSpillLineRows rows = ReadSpillLineRows(store.Desk(), ne, "Plans");
    // StackList rows 1 to 3 hold order 2. Order 1 is a single tile and has no stack, which
    // FindStackRows reports as (0, 0).
    const auto [first, last] = FindStackRows(rows.StackList, "0000000002");
    ASSERT_EQ(first, 1);
    ASSERT_EQ(last, 3);
    EXPECT_EQ(FindStackRows(rows.StackList, "0000000001"), (std::pair<int, int>{0, 0}));

    ClearActivityLog(store.Desk());
    const RowGrid stack = OpenStackRows(store.Desk(), rows.StackList, first, last);
    // s1 and s2 share position 0 and stay in the order they were added. s3 follows, and the three
    // are renumbered 1, 2 and 3 in their keys and in the store.
    EXPECT_EQ(Column(stack, 0), (std::vector<std::string>{std::to_string(s1), std::to_string(s2), std::to_string(s3)}));
    EXPECT_EQ(Column(stack, 12),
              (std::vector<std::string>{"0000000002-0001", "0000000002-0002", "0000000002-0003"}));
    EXPECT_EQ(StackPosition(s1), 1);
    EXPECT_EQ(StackPosition(s2), 2);
    EXPECT_EQ(StackPosition(s3), 3);
    const auto& log = store.Desk().ActivityLogLines;
    // Each of the three tiles had a different position before, so each rewrite logs one line.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.find("Generating Stack Position: ") != std::string::npos; }),
              3);

    // Opened again, nothing needs renumbering.
    ClearActivityLog(store.Desk());
    // Positions are already 1 to 3, so opening again rewrites nothing and logs nothing.
    const TSpillLineRows again = ReadSpillLineRows(store.Desk(), ne, "Plans");
    OpenStackRows(store.Desk(), again.StackList, 1, 3);
    EXPECT_TRUE(store.Desk().ActivityLogLines.empty());
}

TEST_F(SpillLines, SavedConfigurationNamesLiveNEsOnLinesOneToFive)
{
    const int second = store.AddNE("Second", 1, ne);
    const int deleted = store.AddNE("Deleted", 1, ne);
    auto& nes = store.Data().NESearch;
    nes.Locate("ID", deleted);
    nes.Edit();
    nes.FieldByName("stop_time").SetAsFloat(2.0);
    nes.Post();
    const int config = store.AddTile(ne, "My spill", 0, 1, ftSpillSet);
    auto& s = store.Data().StriptoFile_Ref;
    const std::pair<int, int> rows[] = {{3, second}, {2, deleted}, {7, ne}, {1, ne}, {5, 999999}};
    for (const auto& [line, id] : rows) {
        s.Append();
        s.FieldByName("ID").SetAsInteger(store.Data().NextGlobalId());
        s.FieldByName("Parent_Id").SetAsInteger(config);
        s.FieldByName("val1").SetAsInteger(line);
        s.FieldByName("val2").SetAsInteger(id);
        s.Post();
    }
    // The kept pairs come back in the order the rows were appended, not sorted by line.
    EXPECT_EQ(ReadSpillConfiguration(store.Desk(), config),
              (std::vector<std::pair<int, int>>{{3, second}, {1, ne}}));
    // An id with no saved rows gives an empty list.
    EXPECT_TRUE(ReadSpillConfiguration(store.Desk(), config + 1000).empty());
}

}  // namespace
