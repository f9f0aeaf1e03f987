// Folders and files dropped on an NE tree, on a real store and real folders:
// what is listed, which NEs and tiles are made, copies into the store, a
// link loop, and an import the store refuses part of.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "desktop/store/FolderTreeImport.h"
#include "desktop/store/tests/StoreFixture.h"
#include "platform/paths/Paths.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using kelvo::test::TempDir;
using kelvo::test::WriteFile;

namespace {

// One NE row as read back from NESearch, compared by each test against the tree it expects.
struct TNE {
    int Parent = 0;
    int Level = 0;
    bool Locked = false;
};

// One tile row as read back from TileSearch. Path joins the row's folder and name, so it can be
// compared with a source path or opened with ReadFile.
struct TTile {
    int NE = 0;
    std::string Alias;
    std::string Path;  // file_path + file_long_name
    int Order = 0;
};

// Each test gets its own store and its own temporary source tree, so imports in one test never
// show up in another.
class FolderTreeImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copy folder lies inside this test's store root, so copies land there and IsInside
        // can check them against it.
        store.Desk().FilesInSystemFolder = store.Root() + "/Data/Files in System/";
        // Tests pass the target's level 2 to CollectDroppedPaths, so imported folders start at
        // level 3.
        parent_ = store.AddNE("Target", 2, store.AddNE("Cabinet", 0, 0));
        // Proj: a.txt, b.doc, docs/ (d.txt, deep/ (e.txt)); top.txt beside it.
        WriteFile(Src() / "Proj" / "a.txt", "a");
        WriteFile(Src() / "Proj" / "b.doc", "b");
        WriteFile(Src() / "Proj" / "docs" / "d.txt", "d");
        WriteFile(Src() / "Proj" / "docs" / "deep" / "e.txt", "e");
        WriteFile(Src() / "top.txt", "top");
    }

    fs::path Src() const { return dir_.path() / "src"; }
    // A drop of two items: a folder with its own files and sub-folders, and a lone file beside it.
    std::vector<std::string> Dropped() const { return {(Src() / "Proj").string(), (Src() / "top.txt").string()}; }

    // The NEs by name, below the target NE.
    std::map<std::string, TNE> NEs()
    {
        // Keyed by long name, so a repeated name would overwrite an entry. The folder names in
        // this tree are all distinct.
        std::map<std::string, TNE> found;
        auto& t = store.Data().NESearch;
        t.Refresh();
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName("ID").AsInteger() != parent_ && t.FieldByName("level").AsInteger() > 2)
                found[t.FieldByName("ne_long_name").AsString()] = {t.FieldByName("Parent_Id").AsInteger(),
                                                                   t.FieldByName("level").AsInteger(),
                                                                   t.FieldByName("Locked").AsBoolean()};
        return found;
    }
    // Returns 0 when no NE has the name, so a missing folder makes the equality checks fail rather
    // than crash.
    int NEId(const std::string& name)
    {
        auto& t = store.Data().NESearch;
        t.Refresh();
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName("ne_long_name").AsString() == name)
                return t.FieldByName("ID").AsInteger();
        return 0;
    }
    // Keyed by the stored file name, so a copy renamed on import appears under its new name, such
    // as a~1.txt.
    std::map<std::string, TTile> Tiles()
    {
        std::map<std::string, TTile> found;
        auto& t = store.Data().TileSearch;
        t.Refresh();
        for (t.First(); !t.Eof(); t.Next())
            found[t.FieldByName("file_long_name").AsString()] = {
                t.FieldByName("Parent_id").AsInteger(), t.FieldByName("Alias").AsString(),
                t.FieldByName("file_path").AsString() + t.FieldByName("file_long_name").AsString(),
                t.FieldByName("Order").AsInteger()};
        return found;
    }

    StoreFixture store;
    int parent_ = 0;

private:
    TempDir dir_;
};

TEST_F(FolderTreeImport, TheDroppedFolderIsListedOneLevelDeepUntilAllLevelsAreWanted)
{
    TFolderTreePlan plan = CollectDroppedPaths(Dropped(), 2);
    // Folders[0] is Proj at level 3, one below the level passed in. docs follows at level 4 with
    // ParentRow 0, the index of Proj in this list.
    ASSERT_EQ(plan.Folders.size(), 2u);  // Proj and its docs, not yet walked
    EXPECT_EQ(plan.Folders[0].Level, 3);
    EXPECT_EQ(plan.Folders[1].Level, 4);
    EXPECT_EQ(plan.Folders[1].ParentRow, 0);
    EXPECT_FALSE(plan.Folders[1].Walked);
    EXPECT_TRUE(plan.HasSubFolders());
    // Only files lying directly in a dropped folder are listed before the walk, so d.txt and e.txt
    // are still missing.
    EXPECT_EQ(plan.Files.size(), 3u);  // top.txt, a.txt, b.doc
    // Walking docs adds deep at level 5, along with d.txt and e.txt: 3 folders and 5 files.
    WalkSubFolders(plan);
    EXPECT_EQ(plan.Folders.size(), 3u);
    EXPECT_EQ(plan.Files.size(), 5u);
    EXPECT_EQ(plan.Folders[2].Level, 5);

    // Files only: no question to ask.
    EXPECT_FALSE(CollectDroppedPaths({(Src() / "top.txt").string()}, 2).HasSubFolders());
    // A folder without sub-folders: none either.
    EXPECT_FALSE(CollectDroppedPaths({(Src() / "Proj" / "docs" / "deep").string()}, 2).HasSubFolders());
    // Paths that are gone are left out.
    EXPECT_TRUE(CollectDroppedPaths({(Src() / "gone").string()}, 2).Files.empty());
}

TEST_F(FolderTreeImport, WithoutAllLevelsTheDroppedFolderAndItsOwnFilesAreImported)
{
    const TFolderTreePlan plan = CollectDroppedPaths(Dropped(), 2);
    // No sub-folders are wanted and nothing is copied. docs was never walked, so only Proj becomes
    // an NE.
    const TTreeImportResult made = CreateImportedTree(store.Desk(), plan, parent_, false, false);
    EXPECT_EQ(made.NEs.size(), 1u);
    EXPECT_EQ(made.Tiles.size(), 3u);
    const auto nes = NEs();
    ASSERT_EQ(nes.size(), 1u);
    EXPECT_EQ(nes.at("Proj").Parent, parent_);
    EXPECT_EQ(nes.at("Proj").Level, 3);
    EXPECT_FALSE(nes.at("Proj").Locked);
    const auto tiles = Tiles();
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles.at("top.txt").NE, parent_);
    EXPECT_EQ(tiles.at("a.txt").NE, NEId("Proj"));
    EXPECT_EQ(tiles.at("b.doc").NE, NEId("Proj"));
    // Linked where they lie, named by their file name.
    EXPECT_EQ(tiles.at("a.txt").Path, (Src() / "Proj" / "a.txt").string());
    EXPECT_EQ(tiles.at("a.txt").Alias, "a.txt");
    // Tile order counts up within each NE, starting from 1.
    EXPECT_EQ(tiles.at("a.txt").Order, 1);
    EXPECT_EQ(tiles.at("b.doc").Order, 2);
}

TEST_F(FolderTreeImport, WithAllLevelsTheWholeTreeBecomesNEsAndTiles)
{
    // An existing tile on the target, so that the import's tile on the same NE must be ordered
    // after it.
    store.AddTile(parent_, "already.txt", 0, 4);
    TFolderTreePlan plan = CollectDroppedPaths(Dropped(), 2);
    WalkSubFolders(plan);
    const TTreeImportResult made = CreateImportedTree(store.Desk(), plan, parent_, true, false);
    EXPECT_EQ(made.NEs.size(), 3u);
    EXPECT_EQ(made.Tiles.size(), 5u);
    const auto nes = NEs();
    EXPECT_EQ(nes.at("docs").Parent, NEId("Proj"));
    EXPECT_EQ(nes.at("docs").Level, 4);
    EXPECT_EQ(nes.at("deep").Parent, NEId("docs"));
    EXPECT_EQ(nes.at("deep").Level, 5);
    const auto tiles = Tiles();
    EXPECT_EQ(tiles.at("d.txt").NE, NEId("docs"));
    EXPECT_EQ(tiles.at("e.txt").NE, NEId("deep"));
    // A tile dropped on an NE that has tiles comes after them.
    EXPECT_EQ(tiles.at("top.txt").Order, 5);
}

TEST_F(FolderTreeImport, ALinkLoopIsNotWalkedAndMakesNoNE)
{
    // A link inside docs pointing back at Proj. Following it would revisit Proj without end.
    fs::create_directory_symlink(Src() / "Proj", Src() / "Proj" / "docs" / "loop");
    TFolderTreePlan plan = CollectDroppedPaths({(Src() / "Proj").string()}, 2);
    WalkSubFolders(plan);
    // Proj, docs, deep, and the link, which is listed but not walked.
    ASSERT_EQ(plan.Folders.size(), 4u);
    // The files of Proj, docs and deep are each listed once. Nothing is listed a second time
    // through the link.
    EXPECT_EQ(plan.Files.size(), 4u);
    CreateImportedTree(store.Desk(), plan, parent_, true, false);
    const auto nes = NEs();
    EXPECT_EQ(nes.size(), 3u);
    EXPECT_EQ(nes.count("loop"), 0u);
}

TEST_F(FolderTreeImport, CopiesGoIntoTheStoreUnderFreeNamesAndTheTilesReferToThem)
{
    const std::string storeFolder = store.Desk().FilesInSystemFolder;
    // A file already named a.txt sits in the store folder, so the copy of a.txt must take a free
    // name instead of overwriting it.
    WriteFile(fs::path(storeFolder) / "a.txt", "another document");
    TFolderTreePlan plan = CollectDroppedPaths(Dropped(), 2);
    // The empty result means no file failed to copy. With no store folder, all three wanted files
    // come back.
    EXPECT_TRUE(CopyImportFiles(plan, false, storeFolder).empty());
    CreateImportedTree(store.Desk(), plan, parent_, false, true);
    const auto tiles = Tiles();
    ASSERT_EQ(tiles.count("a~1.txt"), 1u);
    EXPECT_EQ(kelvo::test::ReadFile(fs::path(storeFolder) / "a.txt"), "another document");
    EXPECT_EQ(kelvo::test::ReadFile(tiles.at("a~1.txt").Path), "a");
    // A copied file's alias drops the extension, unlike the linked a.txt above, whose alias keeps
    // it.
    EXPECT_EQ(tiles.at("a~1.txt").Alias, "a");
    EXPECT_EQ(kelvo::test::ReadFile(tiles.at("top.txt").Path), "top");
    EXPECT_TRUE(platform::paths::IsInside(storeFolder, tiles.at("top.txt").Path));
    // The sub-folder's files were not wanted, so not copied.
    EXPECT_FALSE(fs::exists(fs::path(storeFolder) / "d.txt"));
    // Without a store folder nothing is copied anywhere.
    TFolderTreePlan nowhere = CollectDroppedPaths(Dropped(), 2);
    EXPECT_EQ(CopyImportFiles(nowhere, false, "").size(), 3u);
}

TEST_F(FolderTreeImport, AnImportTheStoreRefusesLeavesNothingBehind)
{
    sqlite3* db = nullptr;
    // The store's database file is opened directly so a trigger can be added beneath the code
    // under test.
    ASSERT_EQ(sqlite3_open((store.Root() + "/Data/Tables/KelvoCabinets.db").c_str(), &db), SQLITE_OK);
    // The trigger refuses only e.txt's tile, so the import fails part way. The empty NE and tile
    // lists afterwards show that none of its rows stay.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON Address_File_Association "
                           "WHEN NEW.file_long_name = 'e.txt' BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    TFolderTreePlan plan = CollectDroppedPaths(Dropped(), 2);
    WalkSubFolders(plan);
    // The refused insert reaches the caller as an exception.
    EXPECT_THROW(CreateImportedTree(store.Desk(), plan, parent_, true, false), std::exception);
    EXPECT_TRUE(NEs().empty());
    EXPECT_TRUE(Tiles().empty());
    // The store goes on working.
    const TTreeImportResult made = CreateImportedTree(store.Desk(), plan, parent_, false, false);
    EXPECT_EQ(made.NEs.size(), 1u);
    // The failed import left no inconsistency that StoreFaults reports.
    EXPECT_TRUE(StoreFaults(store.Root()).empty());
}

}  // namespace
