// The creation work of the wizards on a real store: the files a folder
// offers, and creations that are made whole or not at all.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "desktop/store/WizardCreation.h"
#include "desktop/store/tests/StoreFixture.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using kelvo::test::TempDir;
using kelvo::test::WriteFile;

namespace {

// The expected list shows what is left out: the dotfile, the folder, the link to a folder and the
// broken link. A link to a plain file is still offered. "A.doc" and "a.doc" are equal when case is
// ignored, and both keep their place ahead of "b.txt".
TEST(WizardCreation, AFolderOffersItsPlainFilesSortedWithoutRegardToCase)
{
    TempDir dir;
    for (const char* name : {"b.txt", "A.doc", "a.doc", "C.pdf", ".hidden"})
        WriteFile(dir.path() / name, "x");
    fs::create_directories(dir.path() / "Folder");
    fs::create_symlink(dir.path() / "C.pdf", dir.path() / "link to C.pdf");
    fs::create_symlink(dir.path() / "gone", dir.path() / "broken link");
    fs::create_directory_symlink(dir.path() / "Folder", dir.path() / "folder link");

    EXPECT_EQ(FolderPlainFiles(dir.path().string()),
              (std::vector<std::string>{"A.doc", "a.doc", "b.txt", "C.pdf", "link to C.pdf"}));
    // A missing folder, an empty path and a path naming a plain file each give an empty list
    // rather than an error.
    EXPECT_TRUE(FolderPlainFiles((dir.path() / "missing").string()).empty());
    EXPECT_TRUE(FolderPlainFiles("").empty());
    EXPECT_TRUE(FolderPlainFiles((dir.path() / "b.txt").string()).empty());
}

class WizardCreationStore : public ::testing::Test {
protected:
    // Refresh first so rows written since the last read are seen, then walk every tile and count
    // those whose Parent_id is the given NE.
    int TileCount(int neId)
    {
        auto& tiles = store.Data().TileSearch;
        tiles.Refresh();
        int n = 0;
        for (tiles.First(); !tiles.Eof(); tiles.Next())
            n += tiles.FieldByName("Parent_id").AsInteger() == neId;
        return n;
    }

    // The store refuses the tile of every file of that name.
    void RefuseTilesOf(const std::string& name)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((store.Root() + "/Data/Tables/KelvoCabinets.db").c_str(), &db), SQLITE_OK);
        // The trigger sits in the store's database file, so it also fires for inserts made through
        // the store's own connection. RAISE(ABORT) fails the insert of that one file name.
        const std::string sql = "CREATE TRIGGER refuse BEFORE INSERT ON Address_File_Association WHEN NEW.file_long_name = '"
                                + name + "' BEGIN SELECT RAISE(ABORT, 'refused'); END";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    int NEsNamed(const std::string& name)
    {
        auto& nes = store.Data().NESearch;
        nes.Refresh();
        int n = 0;
        for (nes.First(); !nes.Eof(); nes.Next())
            n += nes.FieldByName("ne_long_name").AsString() == name;
        return n;
    }

    // Hands the wizard a creator that adds each NE row through AddNERow on the fixture's data.
    TNECreator Creator()
    {
        return [this](const std::string& name, int level, int parent) {
            return AddNERow(store.Data(), name, level, parent);
        };
    }

    StoreFixture store;
};

TEST_F(WizardCreationStore, TilesAreMadeInOrderOrNotAtAll)
{
    const int ne = store.AddNE("Target", 1, 0);
    const std::vector<NewTile> made = CreateTilesForFiles(store.Desk(), ne, {"/docs/One.doc", "/docs/Two.txt"});
    ASSERT_EQ(made.size(), 2u);
    EXPECT_TRUE(made[0].Created && made[1].Created);
    // Tile names are the file names without folder or extension.
    EXPECT_EQ(made[0].TileName, "One");
    EXPECT_EQ(made[1].TileName, "Two");
    EXPECT_EQ(TileCount(ne), 2);

    RefuseTilesOf("Bad.txt");
    EXPECT_THROW(CreateTilesForFiles(store.Desk(), ne, {"/docs/Three.doc", "/docs/Bad.txt"}), std::exception);
    // The refusal of the second file also undoes Three.doc, which was made before it: the count
    // stays at two.
    EXPECT_EQ(TileCount(ne), 2);
    // The store goes on working after the refusal.
    EXPECT_EQ(CreateTilesForFiles(store.Desk(), ne, {"/docs/Four.doc"}).size(), 1u);
    EXPECT_EQ(TileCount(ne), 3);
}

TEST_F(WizardCreationStore, AFolderNEIsMadeWithItsTilesOrNotAtAll)
{
    const int parent = store.AddNE("Parent", 1, 0);
    TFolderNERequest request;
    request.Name = "From folder";
    request.ParentId = parent;
    request.Level = 2;
    request.Folder = "/data/folder";
    request.FileNames = {"a.txt", "b.txt"};
    const TFolderNE made = CreateNEFromFolder(store.Desk(), request, Creator());
    // A nonzero id marks an NE that was made.
    EXPECT_NE(made.NEId, 0);
    EXPECT_EQ(made.CreatedCount(), 2);
    EXPECT_EQ(TileCount(made.NEId), 2);

    RefuseTilesOf("b.txt");
    request.Name = "Refused";
    EXPECT_THROW(CreateNEFromFolder(store.Desk(), request, Creator()), std::exception);
    // Neither the refused NE nor its first tile a.txt remains, and the first folder NE keeps
    // exactly its two tiles.
    EXPECT_EQ(NEsNamed("Refused"), 0);
    EXPECT_EQ(TileCount(made.NEId), 2);
}

}  // namespace
