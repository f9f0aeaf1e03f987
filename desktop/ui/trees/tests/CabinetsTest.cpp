// The cabinet list with its repairs, cabinet deletion, saved configurations
// and the changes of another running copy, on a real store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QLabel>
#include <QToolButton>

#include <utility>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/TilePauses.h"
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/tests/TreesFixture.h"
#include "platform/db/DatabaseError.h"
#include "platform/vcl/Dialogs.h"

using platform::vcl::Answer;

namespace {

// The "\r" characters separate the lines of the message the dialogs record.
const char* const kRepairing = "Repairing \rMy Knowledge Elements";
const char* const kAddingBench = "Adding \rMy Bench\rto cabinet\rMy Knowledge Elements\r";

// Every row is read, including the spare empty row after the last entry. One cabinet therefore
// gives {"name", ""}.
std::vector<std::string> Column(const platform::vcl::RowGrid& grid, int col)
{
    std::vector<std::string> texts;
    for (int row = 0; row < grid.RowCount(); ++row)
        texts.push_back(grid.Cells(col, row));
    return texts;
}

}  // namespace

// On a store without the cabinet, one load makes it and its bench, and the bench's tile item moves
// to a copy of its tile.
TEST(Cabinets, AStoreWithoutMyKnowledgeElementsGetsItWithItsBench)
{
    TreesFixture f;
    // The bench holds a tile item and a file item; the tile is announced as it moves.
    const int plan = f.store.AddTile(0, "Plan.doc");
    TreesFixture::AddItem(f.benchItems, dkTile, std::to_string(plan), "Plan");
    TreesFixture::AddItem(f.benchItems, dkFile, "/home/u/a.txt", "a.txt");

    // Only the tile item is announced as it moves; the file item gets no message.
    f.Cabinets().LoadCabinetList(false);
    EXPECT_EQ(f.dialogs.texts(), std::vector<std::string>{"Adding Tile\rPlan\rto\rMy Bench"});
    ASSERT_EQ(f.Desk().CabinetIds.size(), 1u);
    const int cabinet = std::stoi(f.Desk().CabinetIds[0]);
    // By these expectations, NERow gives the name, level, parent id and lock state joined by "|".
    EXPECT_EQ(f.NERow(cabinet), "My Knowledge Elements|0|0|locked");
    EXPECT_EQ(f.NERow(f.Desk().MyBenchId), "My Bench|1|" + std::to_string(cabinet) + "|locked");
    EXPECT_EQ(f.Tabs(), std::vector<std::string>{"My Knowledge Elements"});
    EXPECT_EQ(f.Desk().CabinetNames, std::vector<std::string>{"My Knowledge Elements"});
    EXPECT_EQ(Column(f.Cabinets().CabGrid, 0), (std::vector<std::string>{"My Knowledge Elements", ""}));
    EXPECT_EQ(TreesFixture::Dump(f.Tree(0)), "My Knowledge Elements(My Bench)");
    EXPECT_TRUE(f.Desk().CabinetsLoaded);
    // The bench item now shows a copy of its tile in "My Bench".
    const int copy = f.benchItems.Item(1).LocationId();
    EXPECT_EQ(f.benchItems.Item(2).Location, "/home/u/a.txt");
    EXPECT_NE(copy, plan);
    ASSERT_TRUE(f.Data().TileSearch.Locate("ID", copy));
    EXPECT_EQ(f.Data().TileSearch.FieldByName("Parent_id").AsInteger(), f.Desk().MyBenchId);
    EXPECT_EQ(f.Data().TileSearch.FieldByName("file_long_name").AsString(), "Plan.doc");

    // A second load with the tabs in place only shows the current cabinet again.
    f.dialogs.clear();
    f.Cabinets().LoadCabinetList(false);
    EXPECT_TRUE(f.dialogs.texts().empty());
    // Still exactly one level-0 row, so the second load made no second cabinet.
    EXPECT_EQ(f.CountRows(f.Data().NESearch, "level", 0), 1);
}

TEST(Cabinets, MyKnowledgeElementsAndItsBenchAreRepaired)
{
    const struct {
        const char* what;
        bool lockedCabinet;
        // A "past row" is a bench whose stop_time is nonzero, set in the loop below.
        int benchPlace;  // 0 under the cabinet, 1 under another cabinet, 2 a past row, 3 none
        bool restoreOnly;
        std::vector<std::string> messages;
        bool benchMade;
    } cases[] = {
        {"unlocked cabinet", false, 0, false, {kRepairing}, false},
        {"unlocked cabinet, restoring", false, 0, true, {kRepairing}, false},
        {"bench elsewhere", true, 1, false, {kAddingBench}, true},
        {"past bench", true, 2, false, {kAddingBench}, true},
        {"no bench", true, 3, false, {kAddingBench}, true},
        {"no bench, restoring", true, 3, true, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TreesFixture f;
        const int cabinet = f.AddNE("My Knowledge Elements", 0, 0, c.lockedCabinet);
        const int other = f.AddNE("Other", 0, 0);
        int bench = 0;
        if (c.benchPlace != 3)
            bench = f.AddNE("My Bench", 1, c.benchPlace == 1 ? other : cabinet, true);
        if (c.benchPlace == 2)
            f.SetNEField(bench, "stop_time", 45000.25);

        f.Cabinets().LoadCabinetList(c.restoreOnly);
        EXPECT_EQ(f.dialogs.texts(), c.messages);
        EXPECT_EQ(f.NERow(cabinet), "My Knowledge Elements|0|0|locked");
        const int benches = f.CountRows(f.Data().NESearch, "Parent_Id", cabinet);
        if (c.benchMade) {
            // When a bench is made, its id differs from the old one, and it is a locked level-1 NE
            // under the cabinet.
            EXPECT_NE(f.Desk().MyBenchId, bench);
            EXPECT_EQ(f.NERow(f.Desk().MyBenchId), "My Bench|1|" + std::to_string(cabinet) + "|locked");
        } else {
            // Without a new bench, MyBenchId is the kept bench only when it sat under the cabinet.
            // In every other case it is 0.
            EXPECT_EQ(f.Desk().MyBenchId, c.benchPlace == 0 ? bench : 0);
        }
        // A bench under the cabinet, live or past, counts as one child, and a made bench adds one.
        // The past bench case gives 1 + 1 = 2 children under the cabinet.
        EXPECT_EQ(benches, (c.benchPlace == 0 || c.benchPlace == 2 ? 1 : 0) + (c.benchMade ? 1 : 0));
        // The repairs never change the tabs, which list both level-0 NEs in every case.
        EXPECT_EQ(f.Tabs(), (std::vector<std::string>{"My Knowledge Elements", "Other"}));
    }
}

TEST(Cabinets, TabsFollowThePositionsWithTheSelectionSortsTieOrder)
{
    TreesFixture f;
    const struct {
        const char* name;
        int position;
    } cabinets[] = {{"A", 3}, {"B", 2}, {"C", 2}, {"D", 1}, {"E", 0}};
    for (const auto& c : cabinets)
        f.SetNEField(f.AddNE(c.name, 0, 0), "CabPosition", c.position);
    // Level-1 and level-2 NEs get no tab; only level-0 NEs become cabinets.
    f.AddNE("Below", 2, f.AddNE("Not a cabinet", 1, 0));

    f.Desk().SettingVars.Cabinet_Last = 2;
    f.Cabinets().LoadCabinetList(true);
    // E takes its ordinal (5); B and C keep their order.
    EXPECT_EQ(f.Tabs(), (std::vector<std::string>{"D", "B", "C", "A", "E"}));
    EXPECT_EQ(Column(f.Cabinets().CabGrid, 2), (std::vector<std::string>{"1", "2", "2", "3", "5", ""}));
    EXPECT_EQ(f.Desk().CabinetNames, f.Tabs());
    // Cabinet_Last 2 selects the third tab, C, and tree 0 shows C alone because it has no
    // children.
    EXPECT_EQ(f.Cabinets().CabinetTabIndex(), 2);
    EXPECT_EQ(TreesFixture::Dump(f.Tree(0)), "C");

    // A current tab beyond the list falls back to the first.
    f.Cabinets().ClearCabinetTabs();
    // With 9 beyond the five tabs, the selection falls back to tab 0 and tree 0 shows D.
    f.Desk().SettingVars.Cabinet_Last = 9;
    f.Cabinets().LoadCabinetList(true);
    EXPECT_EQ(f.Cabinets().CabinetTabIndex(), 0);
    EXPECT_EQ(TreesFixture::Dump(f.Tree(0)), "D");
}

TEST(Cabinets, CreatingNEs)
{
    TreesFixture f;
    f.Cabinets().LoadCabinetList(true);
    const int cabinet = CreateNE(f.Desk(), "Projects", 0, 0);
    // A level-0 NE made by CreateNE is an open cabinet that gets a tab and position 1 at once.
    EXPECT_EQ(f.NERow(cabinet), "Projects|0|0|open");
    EXPECT_EQ(f.Tabs(), std::vector<std::string>{"Projects"});
    EXPECT_EQ(Column(f.Cabinets().CabGrid, 2), (std::vector<std::string>{"1", ""}));
    EXPECT_EQ(f.Desk().CabinetIds, std::vector<std::string>{std::to_string(cabinet)});

    // A level-1 "My Bench" is made locked even though the call passes no lock flag.
    EXPECT_EQ(f.NERow(CreateNE(f.Desk(), "My Bench", 1, cabinet)), "My Bench|1|" + std::to_string(cabinet) + "|locked");
    const int plain = CreateNERecord(f.Desk(), "Imported", cabinet, 1, true);
    EXPECT_EQ(f.NERow(plain), "Imported|1|" + std::to_string(cabinet) + "|locked");
    // substr(11) skips the first 11 characters of the last activity log line before the message
    // text.
    EXPECT_EQ(f.Desk().ActivityLogLines.back().substr(11), "Creating NE: Imported");
    // The level-1 NEs add no tab, so the tab count stays at one.
    EXPECT_EQ(f.Tabs().size(), 1u);
}

TEST(Cabinets, DeletingACabinetTakesItsNEsAndTilesAfterConfirmation)
{
    TreesFixture f;
    const int keep = f.AddNE("Keep", 0, 0);
    const int locked = f.AddNE("Locked", 0, 0, true);
    const int cabinet = f.AddNE("Old", 0, 0);
    const int child = f.AddNE("Child", 1, cabinet);
    const int grandchild = f.AddNE("Grandchild", 2, child);
    const int tile = f.store.AddTile(grandchild, "notes.txt");
    f.Cabinets().LoadCabinetList(true);
    // Trees 6, 7 and 1 are made to show the cabinet's NEs, so the deletion can be seen emptying
    // them.
    FillNETree(f.Views(), 0, 6, child, child, true);
    FillNETree(f.Views(), 0, 7, cabinet, cabinet, true);
    FillNETree(f.Views(), 0, 1, grandchild, grandchild, true);

    // A locked cabinet is refused with a message before any confirmation is asked for.
    DeleteCabinet(f.Views(), locked);
    EXPECT_EQ(f.dialogs.last(), "Sorry, this Knowledge Element is locked and cannot be deleted");
    f.dialogs.QueueAnswer(Answer::Cancel);
    DeleteCabinet(f.Views(), cabinet);
    EXPECT_EQ(f.dialogs.last(), "Press OK to delete this cabinet\rOld");
    EXPECT_EQ(f.dialogs.messages().back().buttons, platform::vcl::Buttons::OkCancel);
    // After Cancel the whole branch remains; the grandchild is still an open level-2 NE under the
    // child.
    EXPECT_EQ(f.NERow(grandchild), "Grandchild|2|" + std::to_string(child) + "|open");

    // The view's command deletes the cabinet of the current tab and reads the list again.
    f.Cabinets().SetCabinetTabIndex(2);
    f.dialogs.QueueAnswer(Answer::Ok);
    f.Cabinets().DeleteCabinet->click();
    // Every NE below the cabinet goes with it, down to the grandchild, and so does the
    // grandchild's tile.
    for (int id : {cabinet, child, grandchild})
        EXPECT_EQ(f.NERow(id), "") << id;
    EXPECT_EQ(f.CountRows(f.Data().TileSearch, "ID", tile), 0);
    EXPECT_EQ(f.NERow(keep), "Keep|0|0|open");
    EXPECT_EQ(f.Tabs(), (std::vector<std::string>{"Keep", "Locked"}));
    EXPECT_EQ(TreesFixture::Dump(f.Tree(6)), "");
    EXPECT_EQ(TreesFixture::Dump(f.Tree(7)), "");
    EXPECT_EQ(TreesFixture::Dump(f.Tree(1)), "");
    EXPECT_TRUE(f.Desk().CabinetsLoaded);
}

TEST(Cabinets, ACabinetDeletionThatFailsChangesNothing)
{
    TreesFixture f;
    const int cabinet = f.AddNE("Old", 0, 0);
    const int first = f.AddNE("First", 1, cabinet);
    const int second = f.AddNE("Second", 1, cabinet);
    const int tile = f.store.AddTile(first, "a.doc");
    f.Cabinets().LoadCabinetList(true);
    // The store refuses the second NE, after the cabinet and the first are gone.
    {
        // The refusal lasts only until the end of this block, so the checks below run on a store
        // that accepts deletions again.
        const RefuseNEDeletion refuse(f.Data(), second, "disk I/O error");
        f.dialogs.QueueAnswer(Answer::Ok);
        DeleteCabinet(f.Views(), cabinet);
    }

    // The message names the cabinet, says nothing was changed and appends the store's error about
    // table Address.
    EXPECT_EQ(f.dialogs.last(), "The cabinet Old could not be deleted; nothing was changed.\r"
                                "Cannot delete from table Address: disk I/O error");
    // Although the cabinet and the first NE went before the refusal, both are back, and so is the
    // first NE's tile.
    EXPECT_EQ(f.NERow(cabinet), "Old|0|0|open");
    EXPECT_EQ(f.NERow(first), "First|1|" + std::to_string(cabinet) + "|open");
    EXPECT_EQ(f.CountRows(f.Data().TileSearch, "ID", tile), 1);
    EXPECT_EQ(f.Tabs(), std::vector<std::string>{"Old"});
    // The tab and tree 0 still show the cabinet with both of its children.
    EXPECT_EQ(TreesFixture::Dump(f.Tree(0)), "Old(First,Second)");
}

TEST(Cabinets, ASavedConfigurationFillsThePanelsOfItsBoxes)
{
    TreesFixture f;
    const int cabinet = f.AddNE("Cab", 0, 0);
    const int x = f.AddNE("X", 1, cabinet);
    const int y = f.AddNE("Y", 1, cabinet);
    const int z = f.AddNE("Z", 2, y);
    auto& config = f.Data().CabConfig;
    config.Append();
    config.FieldByName("ConfigName").SetAsString("Mine");
    config.FieldByName("Box23").SetAsInteger(y);
    config.FieldByName("Box11").SetAsInteger(x);
    // Box14's panel is tree 9, the panel 4 filled just below, so the load must empty it.
    config.FieldByName("Box14").SetAsInteger(424242);  // gone: its panel stays empty
    config.FieldByName("Box34").SetAsInteger(z);
    config.Post();
    const int id = config.FieldByName("ID").AsInteger();
    FillNETree(f.Views(), 0, 9, cabinet, cabinet, true);  // panel 4 shows something before

    // With `true` the load also switches the window to the cabinets view, recorded in switchedTo.
    f.Cabinets().LoadCabinetConfiguration(id, true);
    EXPECT_EQ(f.Desk().SettingVars.CurrentCabConfig, id);
    EXPECT_EQ(f.switchedTo, std::vector<ViewId>{ViewId::Cabinets});
    // By these expectations, BoxAB fills tree 5 + 4·(A − 1) + B. Box11 gives tree 6, Box23 gives 5
    // + 4 + 3 = 12 and Box34 gives 17, and each tree shows its NE with its children.
    EXPECT_EQ(TreesFixture::Dump(f.Tree(6)), "X");
    EXPECT_EQ(TreesFixture::Dump(f.Tree(12)), "Y(Z)");
    EXPECT_EQ(TreesFixture::Dump(f.Tree(17)), "Z");
    for (int t : {7, 8, 9, 10, 11, 13, 14, 15, 16})
        EXPECT_EQ(TreesFixture::Dump(f.Tree(t)), "") << t;
    // Load order: Box11, Box21, Box31, Box12, ... Box23 is the eighth, Box34 the twelfth.
    EXPECT_EQ(Column(f.Desk().CabinetGrid, 1), (std::vector<std::string>{"6", "12", "17", ""}));
    EXPECT_EQ(Column(f.Desk().CabinetGrid, 3), (std::vector<std::string>{"0", "0", "0", ""}));
    const std::array<bool, 12> loaded{true, false, false, false, false, false, false, true, false, false, false, true};
    // PanelLoaded is true at load positions 0, 7 and 11: Box11, Box23 and Box34.
    EXPECT_EQ(f.Cabinets().PanelLoaded, loaded);
    // Only the first loaded panel, X in tree 6, fills the cabinet tile list and emits
    // TileListFilled.
    EXPECT_EQ(f.tileListFills, std::vector<int>{x});
    EXPECT_EQ(f.CabinetTileList(), std::make_pair(x, 6));
    EXPECT_EQ(f.Cabinets().TileListTitle->text(), "X");
    EXPECT_TRUE(f.Views().TileGridsReady);

    // A fill that fails part way still leaves the tile grids to be filled again.
    const TTilePauses pauses = f.Desk().Pauses;
    f.Desk().Pauses.processMessages = [] { throw platform::db::EDatabaseError("database is locked"); };
    EXPECT_THROW(f.Cabinets().LoadCabinetConfiguration(id, false), platform::db::EDatabaseError);
    f.Desk().Pauses = pauses;
    // After the exception, TileGridsReady is true again, so later fills are not skipped.
    EXPECT_TRUE(f.Views().TileGridsReady);

    // On the cabinet page there is no view to switch; id 0 does nothing.
    f.ShowCabinetView(true);
    f.Cabinets().LoadCabinetConfiguration(id, true);
    // On the cabinet page no further switch is recorded, and id 0 leaves CurrentCabConfig at the
    // loaded configuration.
    f.Cabinets().LoadCabinetConfiguration(0, true);
    EXPECT_EQ(f.switchedTo.size(), 1u);
    EXPECT_EQ(f.Desk().SettingVars.CurrentCabConfig, id);
}

TEST(Cabinets, ChangesOfAnotherCopyReachTheTabs)
{
    TreesFixture f;
    const int first = f.AddNE("First", 0, 0);
    const int second = f.AddNE("Second", 0, 0);
    f.Cabinets().LoadCabinetList(true);

    // Another running copy works on the same tables through its own connection.
    platform::db::TSession other;
    // The other session shares the store's install root but has its own private directory, as a
    // second running copy would.
    other.SetInstallRoot(f.store.Root());
    other.SetPrivateDir(f.store.Root() + "/other-private");
    platform::db::TTable nes(other);
    nes.SetDatabaseName("KelvoCabinets");
    nes.SetTableName("Address");
    nes.Open();
    ASSERT_TRUE(nes.Locate("ID", first));
    nes.Edit();
    nes.FieldByName("ne_long_name").SetAsString("First renamed");
    nes.Post();

    // The rename made through the other connection reaches both the tab and row 0 of CabGrid.
    f.Cabinets().ApplyRemoteCabinetChanges();
    EXPECT_EQ(f.Tabs(), (std::vector<std::string>{"First renamed", "Second"}));
    EXPECT_EQ(f.Cabinets().CabGrid.Cells(0, 0), "First renamed");

    ASSERT_TRUE(nes.Locate("ID", second));
    nes.Delete();
    // The deleted cabinet loses its tab and its entry in CabinetIds, and the list stays loaded.
    f.Cabinets().ApplyRemoteCabinetChanges();
    EXPECT_EQ(f.Tabs(), std::vector<std::string>{"First renamed"});
    EXPECT_EQ(f.Desk().CabinetIds, std::vector<std::string>{std::to_string(first)});
    EXPECT_TRUE(f.Desk().CabinetsLoaded);

    // Nothing happens before the list is loaded.
    f.Desk().CabinetsLoaded = false;
    f.Cabinets().ClearCabinetTabs();
    // With CabinetsLoaded false, the remote changes are not applied, so the cleared tabs stay
    // empty.
    f.Cabinets().ApplyRemoteCabinetChanges();
    EXPECT_TRUE(f.Tabs().empty());
}

TEST(Cabinets, ACabinetOverAVeryDeepChainIsDeletedWhole)
{
    TreesFixture f;
    const int keep = f.AddNE("Keep", 0, 0);
    const int cabinet = f.AddNE("Deep", 0, 0);
    // A chain of 300,000 NEs, each the only child of the one before, put in
    // with one statement: far deeper than a recursive walk's stack allows.
    constexpr int kDepth = 300000;
    // The chain's ids start 1000 past the cabinet's.
    const int first = cabinet + 1000;
    sqlite3* db = f.Data().Session().Handle();
    // Link n has id first + n and level n + 1, and its parent is the cabinet for n = 0, else link
    // n − 1. Link 0 is therefore id `first` at level 1 under the cabinet, and link 1 is id first +
    // 1 at level 2 under link 0.
    const std::string insert =
        "WITH RECURSIVE chain(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM chain WHERE n + 1 < "
        + std::to_string(kDepth)
        + ") INSERT INTO \"KelvoCabinets\".\"Address\" (\"ID\",\"start_time\",\"stop_time\",\"ne_long_name\","
          "\"Published\",\"level\",\"Locked\",\"Parent_Id\",\"CabPosition\") SELECT "
        + std::to_string(first) + " + n, 45000, 0, 'Link ' || n, 1, n + 1, 0, CASE n WHEN 0 THEN "
        + std::to_string(cabinet) + " ELSE " + std::to_string(first) + " + n - 1 END, 0 FROM chain";
    ASSERT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // The tile sits on the deepest link, so the deletion has to reach the chain's end to remove
    // it.
    const int deepTile = f.store.AddTile(first + kDepth - 1, "deepest.txt");
    f.Cabinets().LoadCabinetList(true);

    // The cabinet of the current tab, deleted by the view's command.
    f.Cabinets().SetCabinetTabIndex(1);
    f.dialogs.QueueAnswer(Answer::Ok);
    f.Cabinets().DeleteCabinet->click();
    EXPECT_EQ(f.NERow(cabinet), "");
    // The middle and the last link are checked, along with the cabinet and the deepest tile.
    EXPECT_EQ(f.NERow(first + kDepth / 2), "");
    EXPECT_EQ(f.NERow(first + kDepth - 1), "");
    EXPECT_EQ(f.CountRows(f.Data().TileSearch, "ID", deepTile), 0);
    EXPECT_EQ(f.NERow(keep), "Keep|0|0|open");
    EXPECT_EQ(f.Tabs(), std::vector<std::string>{"Keep"});
}
