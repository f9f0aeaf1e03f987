/*
 * Tests, through gtest, how tile records are created, copied into the store folder, replicated,
 * relocated and captioned, and how thumbnails and setting texts are handled. Before each test the
 * TileRecords fixture clears the activity log and makes the store folder. It also records dialogs
 * and counts the pauses that tile creation makes through CountingTilePauses. Tests create tiles
 * with CreateTileForFile, CopyFileIntoSystem, CreateTileFromPexo or ReplicateTile. They then check
 * the tile table, the form fields table, files in the store and thumbnail folders, and the log
 * lines. A temporary folder holds the source files a test writes.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/TileRecords.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/trees/tests/TileTestSupport.h"
#include "platform/vcl/Dialogs.h"

namespace paths = platform::paths;
using kelvo::test::ReadFile;
using kelvo::test::TempDir;
using kelvo::test::WriteFile;
using platform::vcl::RecordingDialogs;

namespace {

class TileRecords : public ::testing::Test {
protected:
    TileRecords()
    {
        ClearActivityLog(store.Desk());
        // The store folder is made before each test, so tests can write straight into
        // FilesInSystemFolder and ThumbnailsFolder.
        MakeStoreFolder(store.Desk(), store.Root());
    }

    platform::db::TTable& Tiles() { return store.Data().TileSearch; }
    // Positions the tile table on a tile.
    platform::db::TTable& Tile(int id)
    {
        // A failed locate is recorded, but the table is still returned on whatever row is current.
        EXPECT_TRUE(Tiles().Locate("ID", id)) << id;
        return Tiles();
    }
    std::string Text(int id, const char* field) { return Tile(id).FieldByName(field).AsString(); }
    int Number(int id, const char* field) { return Tile(id).FieldByName(field).AsInteger(); }
    // Walks the whole table and moves its current row, so a caller that needs a particular row
    // must locate it again afterwards.
    int TileCount()
    {
        int count = 0;
        for (Tiles().First(); !Tiles().Eof(); Tiles().Next())
            ++count;
        return count;
    }
    // True when any log line contains the text anywhere, not only at its start.
    bool LogHas(const std::string& text)
    {
        const auto& lines = store.Desk().ActivityLogLines;
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    StoreFixture store;
    RecordingDialogs dialogs;
    // Counts each wait and whether outside requests were held during it, for the same desk as the
    // store.
    CountingTilePauses pauses{store.Desk()};
    TempDir files;
};

TEST_F(TileRecords, TileForAWordDocumentTakesItsCodeNameDefaultsAndFormRecord)
{
    const int ne = store.AddNE("Reports", 1, 0);
    const std::string file = (files / "Report.DOC").string();
    WriteFile(file, "doc");
    NewTile tile;
    // The fifth argument becomes StackPosition and the sixth the alias; an empty alias gives the
    // file name without its extension.
    CreateTileForFile(store.Desk(), file, ne, 0, 0, "", tile);

    ASSERT_TRUE(tile.Created);
    EXPECT_EQ(tile.TileName, "Report");
    // The .DOC extension maps to ftWordLink even in upper case.
    EXPECT_EQ(Number(tile.TileId, "file_type"), ftWordLink);
    EXPECT_EQ(Text(tile.TileId, "Alias"), "Report");
    EXPECT_EQ(Text(tile.TileId, "file_long_name"), "Report.DOC");
    // file_path keeps the folder with a trailing slash, and file_long_name keeps the name with its
    // extension.
    EXPECT_EQ(Text(tile.TileId, "file_path"), files.str() + "/");
    EXPECT_EQ(Number(tile.TileId, "Parent_id"), ne);
    EXPECT_EQ(Number(tile.TileId, "Order"), 1);
    EXPECT_EQ(Number(tile.TileId, "File_Style"), 1);
    EXPECT_EQ(Number(tile.TileId, "AviStart"), 1);
    EXPECT_EQ(Number(tile.TileId, "Volume"), 10);
    auto& forms = store.Data().Fields;
    // A form record keyed by the tile id with ModelAlias 0 is made, and its ID is one more than
    // the tile's.
    ASSERT_TRUE(forms.Locate("Parent_Id;ModelAlias", {tile.TileId, 0}));
    EXPECT_EQ(forms.FieldByName("ID").AsInteger(), tile.TileId + 1);
    EXPECT_TRUE(LogHas("Tile Created for: Report.DOC"));

    // A second tile follows it, and an alias given names it.
    NewTile second;
    CreateTileForFile(store.Desk(), file, ne, 0, 3, "Annual", second);
    // Order is the next free one for the NE, so the second tile gets 2.
    EXPECT_EQ(Number(second.TileId, "Order"), 2);
    EXPECT_EQ(Number(second.TileId, "StackPosition"), 3);
    EXPECT_EQ(Text(second.TileId, "Alias"), "Annual");
}

TEST_F(TileRecords, NextOrderCountsLiveTilesOfTheNEOnly)
{
    const int ne = store.AddNE("A", 1, 0);
    const int other = store.AddNE("B", 1, 0);
    const int empty = store.AddNE("C", 1, 0);
    store.AddTile(ne, "one", 0, 1);
    store.AddTile(other, "elsewhere", 0, 40);
    store.AddTile(ne, "four", 0, 4);
    store.AddTile(ne, "past", 45000.5, 9);
    store.AddTile(ne, "two", 0, 2);
    // Orders in ne are 1, 4, 2 and a stopped 9. The stopped tile is ignored, so the next order is
    // 4 + 1 = 5. An NE with no tiles gives 1, and the other NE gives 40 + 1.
    EXPECT_EQ(NextTileOrder(store.Desk(), ne), 5);
    EXPECT_EQ(NextTileOrder(store.Desk(), empty), 1);
    EXPECT_EQ(NextTileOrder(store.Desk(), other), 41);
}

TEST_F(TileRecords, WebAddressesKeepTheirSchemeAndPort)
{
    const int ne = store.AddNE("Web", 1, 0);
    const struct {
        std::string address;
        std::string alias;
        std::string longName;
        std::string path;
        int code;
    } cases[] = {
        {"https://www.example.com/docs/", "www.example.com/docs", "//www.example.com/docs/", "https:", 13},
        {"http://h:8080/x", "h:8080/x", "//h:8080/x", "http:", 2},  // no dot after the last colon
        {"ftp://files.example.org/pub/a.pdf", "files.example.org/pub/a.pdf", "//files.example.org/pub/a.pdf", "ftp:",
         13},  // a name holding "//" is an address before the ".pdf" list is tried
    };
    // Each address is split into a path holding the scheme with its colon and a long name starting
    // with //. The alias is that long name without the leading slashes.
    for (const auto& c : cases) {
        NewTile tile;
        CreateTileForFile(store.Desk(), c.address, ne, 0, 0, "", tile);
        ASSERT_TRUE(tile.Created) << c.address;
        EXPECT_EQ(tile.TileName, c.alias);
        EXPECT_EQ(Text(tile.TileId, "Alias"), c.alias);
        EXPECT_EQ(Text(tile.TileId, "file_long_name"), c.longName);
        EXPECT_EQ(Text(tile.TileId, "file_path"), c.path);
        EXPECT_EQ(Number(tile.TileId, "file_type"), c.code) << c.address;
        // TileWebAddress joins the path and the long name back into the address that was given.
        EXPECT_EQ(TileWebAddress(Text(tile.TileId, "file_path"), Text(tile.TileId, "file_long_name")), c.address);
    }
    // Tiles stored without their scheme open as http; files are no addresses.
    EXPECT_EQ(TileWebAddress("", "//www.example.com/"), "http://www.example.com/");
    EXPECT_EQ(TileWebAddress("/home/u/", "Report.doc"), "");
    // A colon inside a path, or a // start without a scheme, is not a web address.
    EXPECT_FALSE(IsWebAddress("/home/u/a:b//c"));
    EXPECT_FALSE(IsWebAddress("//host/share"));
}

TEST_F(TileRecords, CopyIntoTheStoreTakesTheFirstFreeNumberedName)
{
    const int ne = store.AddNE("Plans", 1, 0);
    // Plan.doc and Plan~1.doc are already taken, so the copy lands at Plan~2.doc and the old files
    // keep their contents.
    WriteFile(store.Desk().FilesInSystemFolder + "Plan.doc", "old");
    WriteFile(store.Desk().FilesInSystemFolder + "Plan~1.doc", "older");
    const std::string file = (files / "Plan.doc").string();
    WriteFile(file, "new plan");
    NewTile tile;
    CopyFileIntoSystem(store.Desk(), file, ftWordLink, "", ne, true, "", tile);

    ASSERT_TRUE(tile.Created);
    EXPECT_EQ(ReadFile(store.Desk().FilesInSystemFolder + "Plan~2.doc"), "new plan");
    EXPECT_EQ(ReadFile(store.Desk().FilesInSystemFolder + "Plan.doc"), "old");
    EXPECT_EQ(Text(tile.TileId, "file_long_name"), "Plan~2.doc");
    EXPECT_EQ(Text(tile.TileId, "file_path"), store.Desk().FilesInSystemFolder);
    EXPECT_EQ(Text(tile.TileId, "Alias"), "Plan");
    EXPECT_EQ(Number(tile.TileId, "file_type"), ftWordLink);
    EXPECT_EQ(tile.TileName, "Plan");
    EXPECT_TRUE(dialogs.inputs().empty());  // a link type is not asked about its name
    // The copy makes two pauses of 1000 each.
    EXPECT_EQ(pauses.waits, (std::vector<int>{1000, 1000}));
    EXPECT_EQ(store.Desk().LastImportStep, "v");
    EXPECT_TRUE(LogHas("Moved Tile: " + std::to_string(tile.TileId)));
}

TEST_F(TileRecords, TheNameQuestionComesForCodesThatAreNoLinkType)
{
    const int ne = store.AddNE("Plans", 1, 0);
    const std::string file = (files / "Plan.doc").string();
    WriteFile(file, "plan");
    const struct {
        int code;
        std::optional<std::string> answer;
        bool asked;
        std::string name;
        int storedCode;
    } cases[] = {
        {ftWordLink, std::nullopt, false, "Plan", 7},
        {ftWordSelection, std::string("Chapter 2"), true, "Chapter 2", 8},
        {ftWordSelection, std::nullopt, true, "Plan", 8},  // cancelled: the default
        {0, std::string("By extension"), true, "By extension", 7},
    };
    for (const auto& c : cases) {
        // The record is cleared and one answer is queued per case, so inputs() holds only this
        // case's question.
        dialogs.clear();
        dialogs.QueueInput(c.answer);
        NewTile tile;
        CopyFileIntoSystem(store.Desk(), file, c.code, "Bookmark1", ne, true, "", tile);
        ASSERT_TRUE(tile.Created) << c.code;
        ASSERT_EQ(dialogs.inputs().size(), c.asked ? 1u : 0u) << c.code;
        if (c.asked) {
            EXPECT_EQ(dialogs.inputs()[0].caption, "Rename Tile");
            EXPECT_EQ(dialogs.inputs()[0].prompt, "Tile name");
            EXPECT_EQ(dialogs.inputs()[0].value, "Plan");
        }
        EXPECT_EQ(tile.TileName, c.name);
        EXPECT_EQ(Text(tile.TileId, "Alias"), c.name);
        // The settings argument Bookmark1 is stored as File_Settings in every case.
        EXPECT_EQ(Text(tile.TileId, "File_Settings"), "Bookmark1");
        EXPECT_EQ(Number(tile.TileId, "file_type"), c.storedCode);
    }
}

// A tile row is started only after the pauses and the question, and outside
// requests are held meanwhile.
class QuestionWatcher : public RecordingDialogs {
public:
    explicit QuestionWatcher(TDesktop& desk) : desk_(desk) {}
    // When asked, counts the posted tiles and notes whether the tile table is browsing rather than
    // editing, then answers as the base recorder does.
    std::optional<std::string> Input(const platform::vcl::InputRequest& request) override
    {
        tilesAtQuestion = 0;
        auto& t = desk_.Data().TileSearch;
        browsing = t.State() == platform::db::TDataSetState::Browse;
        for (t.First(); !t.Eof(); t.Next())
            ++tilesAtQuestion;
        return RecordingDialogs::Input(request);
    }
    bool browsing = false;
    // -1 stays only if no question was asked.
    int tilesAtQuestion = -1;

private:
    TDesktop& desk_;
};

TEST_F(TileRecords, NoTileRowIsHeldWhileCreationPausesOrAsks)
{
    const int ne = store.AddNE("Plans", 1, 0);
    const std::string file = (files / "Plan.doc").string();
    WriteFile(file, "plan");
    QuestionWatcher watcher{store.Desk()};
    std::vector<std::pair<bool, int>> atWaits;  // browsing, tiles posted
    // Every pause records whether the tile table is browsing and how many tiles are posted.
    pauses.onWait = [&] { atWaits.emplace_back(Tiles().State() == platform::db::TDataSetState::Browse, TileCount()); };
    NewTile tile;
    CopyFileIntoSystem(store.Desk(), file, ftWordSelection, "", ne, true, "", tile);
    ASSERT_TRUE(tile.Created);
    EXPECT_TRUE(watcher.browsing);
    EXPECT_EQ(watcher.tilesAtQuestion, 0);

    const std::string linked = (files / "Linked.xls").string();
    WriteFile(linked, "book");
    const NewTile second = CreateTileFromPexo(store.Desk(), {.FileName = linked, .NeId = ne, .MustExist = true});
    ASSERT_TRUE(second.Created);

    // The copy pauses twice before its tile exists; the second creation pauses twice with one tile
    // already posted. Every pause finds the table browsing.
    const std::vector<std::pair<bool, int>> expected = {{true, 0}, {true, 0}, {true, 1}, {true, 1}};
    EXPECT_EQ(atWaits, expected);
    // Outside requests were held during the waits, and the hold count is back to zero afterwards.
    EXPECT_TRUE(pauses.heldDuringWaits);
    EXPECT_EQ(pauses.holds, 0);
}

TEST_F(TileRecords, AStoreWithEveryNumberedNameTakenRefusesTheCopy)
{
    const int ne = store.AddNE("Plans", 1, 0);
    WriteFile(store.Desk().FilesInSystemFolder + "Plan.doc", "0");
    // Every numbered name from Plan~1 to Plan~1000 is taken, so the copy finds no free name. It
    // fails with the message, posts no tile and overwrites nothing.
    for (int n = 1; n <= 1000; ++n)
        WriteFile(store.Desk().FilesInSystemFolder + "Plan~" + std::to_string(n) + ".doc", std::to_string(n));
    const std::string file = (files / "Plan.doc").string();
    WriteFile(file, "new");
    NewTile tile;
    CopyFileIntoSystem(store.Desk(), file, ftWordLink, "", ne, true, "", tile);

    EXPECT_FALSE(tile.Created);
    EXPECT_EQ(tile.TileId, 0);
    EXPECT_EQ(dialogs.last(), "File: " + file +
                                  "\rCould not be copied\rThe Tile will not be created.\rIf the file is in use, close "
                                  "it and try again");
    EXPECT_EQ(TileCount(), 0);
    EXPECT_EQ(ReadFile(store.Desk().FilesInSystemFolder + "Plan~1000.doc"), "1000");
}

TEST_F(TileRecords, SnapshotPicturesAndMissingFilesAreNotCopied)
{
    const int ne = store.AddNE("Shots", 1, 0);
    const std::string shot = (files / "Pexo_20240101.BMP").string();
    WriteFile(shot, "bmp");
    NewTile tile;
    // A ftWordSnapshot tile points at the picture where it lies rather than copying it into the
    // store.
    CopyFileIntoSystem(store.Desk(), shot, ftWordSnapshot, "", ne, false, "Shot", tile);
    ASSERT_TRUE(tile.Created);
    EXPECT_EQ(Text(tile.TileId, "file_path"), files.str() + "/");
    EXPECT_EQ(Text(tile.TileId, "file_long_name"), "Pexo_20240101.BMP");
    EXPECT_FALSE(paths::FileExists(store.Desk().FilesInSystemFolder + "Pexo_20240101.BMP"));

    NewTile missing;
    // A source that does not exist makes no tile, so the count stays at one.
    CopyFileIntoSystem(store.Desk(), (files / "gone.doc").string(), ftWordLink, "", ne, true, "", missing);
    EXPECT_FALSE(missing.Created);
    EXPECT_EQ(TileCount(), 1);

    // A name whose last part is no file name is refused as a failed copy; nothing lands in the store.
    std::filesystem::create_directories(files / "sub");
    // The path ends in .., so its last part is no file name.
    const std::string up = (files / "sub" / "..").string();
    // Lists every path under Data, sorted, so the folder can be compared whole before and after.
    auto dataFolder = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(store.Root() + "/Data"))
            names.push_back(entry.path().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto before = dataFolder();
    NewTile refused;
    CopyFileIntoSystem(store.Desk(), up, ftWordLink, "", ne, false, "", refused);
    EXPECT_FALSE(refused.Created);
    EXPECT_EQ(dialogs.last(), "File: " + up +
                                  "\rCould not be copied\rThe Tile will not be created.\rIf the file is in use, close "
                                  "it and try again");
    EXPECT_EQ(TileCount(), 1);
    EXPECT_EQ(dataFolder(), before);
}

TEST_F(TileRecords, TileFromALinkFileRefersToTheDocumentAndCopiesItsMediaSetting)
{
    const int ne = store.AddNE("Links", 1, 0);
    const std::string file = (files / "Clip.avi").string();
    WriteFile(file, "avi");
    auto& media = store.Data().StriptoFile_Ref;
    media.Append();
    // The setting row's ID is read right after Append, before Post, and is later named as
    // MediaSettingFrom.
    const int source = media.FieldByName("ID").AsInteger();
    media.FieldByName("val1").SetAsInteger(1500);
    media.FieldByName("val2").SetAsInteger(9000);
    media.FieldByName("Setting").SetAsString("Intro");
    media.FieldByName("Parent_Id").SetAsInteger(77);
    media.Post();

    const NewTile tile = CreateTileFromPexo(store.Desk(), 
        {.FileName = file, .LinkedPlace = "place", .NeId = ne, .MustExist = true, .MediaSettingFrom = source, .ViewSize = 3});
    ASSERT_TRUE(tile.Created);
    // Here the alias keeps the extension, unlike tiles made by CreateTileForFile.
    EXPECT_EQ(tile.TileName, "Clip.avi");
    EXPECT_EQ(Text(tile.TileId, "Alias"), "Clip.avi");
    EXPECT_EQ(Text(tile.TileId, "file_path"), files.str() + "/");
    EXPECT_EQ(Number(tile.TileId, "file_type"), ftVideo);
    EXPECT_EQ(Number(tile.TileId, "ViewSize"), 3);
    EXPECT_EQ(Number(tile.TileId, "AviStart"), 1);
    EXPECT_EQ(Text(tile.TileId, "File_Settings"), "place");
    EXPECT_EQ(pauses.waits, (std::vector<int>{1000, 1000}));
    // The new tile gets its own copy of the source setting's val1, val2, Setting and Parent_Id.
    const Settings_Point copied = ReadTileMediaSetting(store.Desk(), tile.TileId);
    EXPECT_EQ(copied.val1, 1500);
    EXPECT_EQ(copied.val2, 9000);
    EXPECT_EQ(copied.Setting, "Intro");
    EXPECT_EQ(copied.Parent_Id, 77);

    // A given code stays; a missing file with must-exist makes nothing.
    const NewTile selection =
        CreateTileFromPexo(store.Desk(), {.FileName = file, .Code = ftWordSelection, .LinkedPlace = "Mark", .NeId = ne});
    EXPECT_EQ(Number(selection.TileId, "file_type"), ftWordSelection);
    const NewTile missing = CreateTileFromPexo(store.Desk(), {.FileName = (files / "gone.doc").string(), .NeId = ne, .MustExist = true});
    EXPECT_FALSE(missing.Created);
}

TEST_F(TileRecords, ReplicationCopiesEveryFieldButTheIdAndCarriesTheThumbnail)
{
    const int from = store.AddNE("From", 1, 0);
    const int to = store.AddNE("To", 1, 0);
    store.AddTile(to, "first", 0, 1);
    const int source = store.AddTile(from, "Report.doc", 0, 6, ftWordSelection);
    auto& t = Tile(source);
    t.Edit();
    t.FieldByName("file_path").SetAsString("/docs/");
    t.FieldByName("File_Settings").SetAsString("Mark7");
    t.FieldByName("Alias").SetAsString("The report");
    t.FieldByName("Volume").SetAsInteger(3);
    t.FieldByName("Descript").SetAsString("notes");
    t.Post();
    // Two thumbnails exist, id.jpg and D plus id.bmp, but only the jpg is carried over under the
    // new id.
    WriteFile(store.Desk().ThumbnailsFolder + std::to_string(source) + ".jpg", "jpeg");
    WriteFile(store.Desk().ThumbnailsFolder + "D" + std::to_string(source) + ".bmp", "bmp");

    std::string idText;
    // The 2 before idText shows up as both Order and StackPosition of the copy.
    ReplicateTile(store.Desk(), source, to, 0, 2, idText);
    ASSERT_FALSE(idText.empty());
    const int copy = std::stoi(idText);
    EXPECT_NE(copy, source);
    auto& c = Tile(copy);
    auto& s = store.Data().TileSearch;
    // The copy's values are read before the source is located, because both rows live in the one
    // table whose current row Tile moves.
    std::vector<std::pair<std::string, std::string>> copied;
    for (int i = 0; i < c.FieldCount(); ++i)
        copied.emplace_back(c.Fields(i).FieldName(), c.Fields(i).AsString());
    Tile(source);
    for (const auto& [name, value] : copied) {
        // The id, parent, Order and StackPosition are expected to differ; every other field must
        // match.
        if (name == "ID" || name == "Parent_id" || name == "Order" || name == "StackPosition")
            continue;
        EXPECT_EQ(value, s.FieldByName(name).AsString()) << name;
    }
    EXPECT_EQ(Number(copy, "Parent_id"), to);
    EXPECT_EQ(Number(copy, "Order"), 2);
    EXPECT_EQ(Number(copy, "StackPosition"), 2);
    EXPECT_EQ(ReadFile(store.Desk().ThumbnailsFolder + idText + ".jpg"), "jpeg");
    EXPECT_FALSE(paths::FileExists(store.Desk().ThumbnailsFolder + "D" + idText + ".bmp"));
    EXPECT_TRUE(LogHas("Created Tile: " + idText));

    // An unknown source id empties idText and shows Could not find Tile.
    ReplicateTile(store.Desk(), 999999, to, 0, 0, idText);
    EXPECT_EQ(idText, "");
    EXPECT_EQ(dialogs.last(), "Could not find Tile");
}

TEST_F(TileRecords, AReplicationThatCannotBePostedReportsNoTile)
{
    const int from = store.AddNE("From", 1, 0);
    const int to = store.AddNE("To", 1, 0);
    const int source = store.AddTile(from, "Old.doc", 0, 1);
    WriteFile(store.Desk().ThumbnailsFolder + std::to_string(source) + ".jpg", "jpeg");
    // A stored tile that lacks its required Published value (written by another program).
    sqlite3* db = nullptr;
    // The row is changed directly in the SQLite file behind the store, and the table is refreshed
    // so that it sees the NULL.
    ASSERT_EQ(sqlite3_open((store.Root() + "/Data/Tables/KelvoCabinets.db").c_str(), &db), SQLITE_OK);
    const std::string sql =
        "UPDATE Address_File_Association SET Published = NULL WHERE ID = " + std::to_string(source);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    Tiles().Refresh();
    const int before = TileCount();
    const size_t logLines = store.Desk().ActivityLogLines.size();

    // idText starts non-empty so that the test can see it being cleared.
    std::string idText = "stale";
    ReplicateTile(store.Desk(), source, to, 0, 0, idText);
    EXPECT_EQ(idText, "");
    EXPECT_EQ(TileCount(), before);
    // A failed post leaves no new tile and no log line, puts the table back in browse state, and
    // copies no thumbnail.
    EXPECT_EQ(store.Desk().ActivityLogLines.size(), logLines);
    EXPECT_EQ(Tiles().State(), platform::db::TDataSetState::Browse);
    for (const auto& entry : std::filesystem::directory_iterator(store.Desk().ThumbnailsFolder))
        EXPECT_EQ(entry.path().filename().string(), std::to_string(source) + ".jpg");
}

TEST_F(TileRecords, RelocationMovesTheTileAndTellsItsFormerNE)
{
    const int from = store.AddNE("From", 1, 0);
    const int to = store.AddNE("To", 1, 0);
    store.AddTile(to, "there", 0, 3);
    const int tile = store.AddTile(from, "moving", 0, 1);
    // Relocation returns the former NE. With order 0, the tile takes the next order in the target,
    // 3 + 1 = 4; a given order such as 9 is used as it is.
    EXPECT_EQ(RelocateTile(store.Desk(), tile, to, 0), from);
    EXPECT_EQ(Number(tile, "Parent_id"), to);
    EXPECT_EQ(Number(tile, "Order"), 4);
    EXPECT_TRUE(LogHas("Relocated Tile Id: " + std::to_string(tile)));
    EXPECT_EQ(RelocateTile(store.Desk(), tile, from, 9), to);
    EXPECT_EQ(Number(tile, "Order"), 9);
    // An unknown tile returns 0.
    EXPECT_EQ(RelocateTile(store.Desk(), 999999, from, 1), 0);
}

TEST_F(TileRecords, DeletingThumbnailsTakesTheTwoPicturesOfTheIdOnly)
{
    for (const char* name : {"41.jpg", "D41.bmp", "D41.jpg", "410.jpg", "42.jpg"})
        WriteFile(store.Desk().ThumbnailsFolder + name, name);
    WriteFile(store.Root() + "/outside.jpg", "keep");
    // Only 41.jpg and D41.bmp go, while 410.jpg, 42.jpg and D41.jpg stay, so names are matched
    // whole rather than by prefix.
    DeleteThumbnails(store.Desk(), "41");
    DeleteThumbnails(store.Desk(), "43");  // no pictures: nothing happens
    DeleteThumbnails(store.Desk(), "../outside");  // not a name of this folder
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(store.Desk().ThumbnailsFolder))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"410.jpg", "42.jpg", "D41.jpg"}));
    EXPECT_TRUE(paths::FileExists(store.Root() + "/outside.jpg"));
}

TEST_F(TileRecords, CaptionsOfPagesClipsAndAliases)
{
    const int ne = store.AddNE("Captions", 1, 0);
    auto makeTile = [&](const std::string& name, int code, const std::string& place, const std::string& alias) {
        const int id = store.AddTile(ne, name, 0, 1, code);
        auto& t = Tile(id);
        t.Edit();
        t.FieldByName("File_Settings").SetAsString(place);
        t.FieldByName("Alias").SetAsString(alias);
        t.Post();
        return id;
    };
    auto addSetting = [&](int tileId, int start, int end, const std::string& setting) {
        auto& media = store.Data().StriptoFile_Ref;
        media.Append();
        media.FieldByName("ID").SetAsInteger(tileId);
        media.FieldByName("val1").SetAsInteger(start);
        media.FieldByName("val2").SetAsInteger(end);
        media.FieldByName("Setting").SetAsString(setting);
        media.Post();
    };
    const int page = makeTile("Manual.pdf", ftAcrobatSelection, "Page-12", "");
    const int named = makeTile("Manual.pdf", ftAcrobatSelection, "Page-12", "  Chapter  ");
    const int clip = makeTile("Film.avi", ftMediaClip, "", "");
    // A clip's caption is the last item of its ^-separated setting, trimmed.
    addSetting(clip, 0, 0, "first^ second ^ Third part ");
    const int timed = makeTile("Film.avi", ftClip, "", "");
    // The times are thousandths of a second: 65000 reads as 1 min 5.00 sec and 3725500 as 1 hr 2
    // min 5.50 sec.
    addSetting(timed, 65000, 3725500, "");
    // With no setting row, both times read as 0.00 sec.
    const int bare = makeTile("Film.avi", ftMediaClip2, "", "");
    const int padded = makeTile("  Notes.txt \t", 1, "", "   ");  // a blank alias gives way to the name

    // A page tile reads the number after Page- in its settings. A non-blank alias is used trimmed
    // in its place, and a padded name is trimmed too.
    const std::pair<int, std::string> cases[] = {
        {page, "Manual.pdf page: 12"}, {named, "Chapter"},
        {clip, "Third part"},          {timed, "Film.avi 1 min 5.00 sec to 1 hr 2 min 5.50 sec"},
        {bare, "Film.avi 0.00 sec to 0.00 sec"},
        {padded, "Notes.txt"},
    };
    for (const auto& [id, caption] : cases) {
        Tile(id);
        EXPECT_EQ(TileCaption(store.Desk()), caption) << id;
    }
}

TEST(TileTexts, PlayTimesAndSettingItems)
{
    // 0.129 shows as 0.12, so the hundredths are cut, not rounded.
    const std::pair<double, std::string> times[] = {
        {3725.5, "1 hr 2 min 5.50 sec"}, {4, "4.00 sec"}, {60, "1 min 0.00 sec"},
        {3600, "1 hr 0 min 0.00 sec"},   {0.129, "0.12 sec"},
    };
    for (const auto& [seconds, text] : times)
        EXPECT_EQ(FormatPlayTime(seconds), text) << seconds;

    // The item before the first ^ is taken and trimmed, and the text keeps the rest. With no ^,
    // the whole text becomes the item and the text is left as it was.
    std::string text = " a ^b^c";
    std::string item;
    TakeFirstSettingItem(text, item);
    EXPECT_EQ(item, "a");
    EXPECT_EQ(text, "b^c");
    text = "last";
    TakeFirstSettingItem(text, item);
    EXPECT_EQ(item, "last");
    EXPECT_EQ(text, "last");
}

}  // namespace
