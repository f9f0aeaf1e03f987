/*
 * Exercises the store's data module on stores in temporary folders. It covers opening every table
 * with progress reports, ids from the shared and desktop counters, and defaults on new rows. It
 * also covers cascading deletes with their rollback and broadcast tags, and recovery from an
 * emptied counter or a killed process. Most tests build a StoreFixture and reach the tables
 * through Data(), the desktop through Desk() and the recorded broadcast tags through Host(). Tests
 * that reopen a store keep the TempDir outside the first fixture's scope so the files outlive it.
 * Two tests start a separate child executable to write to the same store concurrently or to die
 * before a chosen write.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/tests/StoreFixture.h"
#include "platform/db/DatabaseError.h"
#include "platform/paths/Paths.h"

using platform::db::TTable;

namespace {

// Walks the whole table from First and counts rows whose integer field equals value; an empty
// table gives 0. The cursor is left at Eof, so a caller must reposition before reading a row.
int CountRows(TTable& t, const std::string& field, int value)
{
    int n = 0;
    for (t.First(); !t.Eof(); t.Next())
        if (t.FieldByName(field).AsInteger() == value)
            ++n;
    return n;
}

// True when any activity log line contains text anywhere, so a caller can match a message's fixed
// start without the names or numbers that follow it.
bool LogHas(TDesktop& desk, const std::string& text)
{
    const auto& lines = desk.ActivityLogLines;
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

}  // namespace

// Writes settings text into the desktop misc row in one fixture, then reopens the same folder and
// expects the text back split on CRLF into lines, with no empty trailing line.
TEST(DataModule, OpensEveryTableAndLoadsTheSettingsText)
{
    kelvo::test::TempDir dir;
    {
        // The inner scope closes this fixture before the second one opens the same files.
        StoreFixture store(dir.str());
        store.Data().DeskMisc.First();
        store.Data().DeskMisc.Edit();
        store.Data().DeskMisc.FieldByName("Settings").SetAsString("LEFT=10\r\nTOP=20\r\n");
        store.Data().DeskMisc.Post();
        // The host stub records exactly one address-cache fill for this opening.
        EXPECT_EQ(store.Host().addressCacheFills, 1);
    }
    StoreFixture again(dir.str());
    EXPECT_EQ(again.Desk().DesktopSettings.Lines(), (std::vector<std::string>{"LEFT=10", "TOP=20"}));
    for (TTable* t : {&again.Data().NESearch, &again.Data().DeskPages, &again.Data().F_ObjectModel})
        EXPECT_TRUE(t->Active());
    EXPECT_FALSE(again.Data().Address.Active());  // declared, never opened
}

// Opens the store directly on a session, without the fixture, so every progress callback is
// recorded from the first table on.
TEST(DataModule, OpeningReportsAnEmptyBarFirstAndAFullOneWhenEveryTableIsOpen)
{
    kelvo::test::TempDir dir;
    platform::db::TSession session;
    session.SetInstallRoot(dir.str());
    session.SetPrivateDir(platform::paths::Join(dir.str(), "private"));
    TDesktop desk(session);
    TCab_Data& data = desk.Data();
    struct Report {
        int maximum, position;
        bool lastTableOpen;
    };
    std::vector<Report> reports;
    // Each report notes whether F_ObjectModel is already active, which stands for the last table
    // having been opened.
    data.OpenStore([&](int maximum, int position) {
        reports.push_back({maximum, position, data.F_ObjectModel.Active()});
    });
    // Between 2 and 18 reports, every one with maximum 17, and positions strictly rising from 0 to
    // 17. Positions may be skipped but never repeated.
    ASSERT_GE(reports.size(), 2u);
    EXPECT_LE(reports.size(), 18u);
    EXPECT_EQ(reports.front().position, 0);
    EXPECT_FALSE(reports.front().lastTableOpen);
    EXPECT_EQ(reports.back().position, 17);
    EXPECT_TRUE(reports.back().lastTableOpen);
    for (size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].maximum, 17) << i;
        if (i > 0)
            EXPECT_GT(reports[i].position, reports[i - 1].position) << i;
    }
}

// Global ids come from the TimeStamp in Misc and desktop ids from a separate counter, so
// interleaving the calls gives global 1, 2, 3 and desktop 1 without either sequence being
// disturbed.
TEST(DataModule, IdsComeFromTheTwoCounters)
{
    StoreFixture store;
    EXPECT_EQ(store.Data().NextGlobalId(), 1);  // the first id after TimeStamp 0
    EXPECT_EQ(store.Data().NextGlobalId(), 2);
    EXPECT_EQ(store.Data().NextDesktopId(), 1);
    EXPECT_EQ(store.Data().NextGlobalId(), 3);
    // Refresh rereads Misc from disk so the check sees the stored counter rather than a cached
    // row.
    store.Data().Misc.Refresh();
    EXPECT_EQ(store.Data().Misc.FieldByName("TimeStamp").AsInteger(), 3);  // written before use
    // Only the shared counter announces itself, with the tag 0 that receivers ignore.
    EXPECT_EQ(store.Host().tags, (std::vector<int>{0, 0, 0}));
}

// Append alone fills the defaults before any post; on a fresh store the NESearch row already holds
// id 1 from the global counter.
TEST(DataModule, NewRowsGetTheirDefaults)
{
    StoreFixture store;
    auto& ne = store.Data().NESearch;
    ne.Append();
    EXPECT_EQ(ne.FieldByName("ID").AsInteger(), 1);
    EXPECT_TRUE(ne.FieldByName("Published").AsBoolean());
    EXPECT_GT(ne.FieldByName("start_time").AsFloat(), 40000.0);
    EXPECT_EQ(ne.FieldByName("stop_time").AsFloat(), 0.0);
    EXPECT_FALSE(ne.FieldByName("Locked").AsBoolean());
    EXPECT_EQ(ne.FieldByName("Parent_Id").AsInteger(), 0);
    ne.Cancel();

    auto& config = store.Data().CabConfig;
    config.Append();
    EXPECT_TRUE(config.FieldByName("CabLeft").AsBoolean());
    EXPECT_FALSE(config.FieldByName("IsATile").AsBoolean());
    config.FieldByName("ConfigName").SetAsString("Mine");
    config.Post();
    EXPECT_EQ(config.FieldByName("ID").AsInteger(), 2);
}

// Appending a tile, before any post, already posts its form record in Fields under the next id.
// Cancelling the tile leaves that record in place and both ids spent.
TEST(DataModule, ANewTilePostsItsFormRecordAtOnce)
{
    StoreFixture store;
    auto& tiles = store.Data().TileSearch;
    auto& fields = store.Data().Fields;
    tiles.Append();
    const int tileId = tiles.FieldByName("ID").AsInteger();
    EXPECT_EQ(tiles.FieldByName("AviStart").AsInteger(), 1);
    EXPECT_EQ(tiles.FieldByName("Volume").AsInteger(), 10);
    EXPECT_FALSE(tiles.FieldByName("SharedFields").AsBoolean());
    // The form record is on disk before the tile row is posted, one id higher.
    ASSERT_TRUE(fields.Locate("Parent_Id;ModelAlias", {tileId, 0}));
    EXPECT_EQ(fields.FieldByName("ID").AsInteger(), tileId + 1);
    EXPECT_EQ(fields.FieldByName("CreatedBy").AsString(), "Kelvo Desktop");
    // The form record is already posted, not pending in an insert state.
    EXPECT_EQ(fields.State(), platform::db::TDataSetState::Browse);
    // Two counter posts (0), the form record (1); the tile itself (2) only when posted.
    EXPECT_EQ(store.Host().tags, (std::vector<int>{0, 0, 1}));

    tiles.Cancel();
    EXPECT_FALSE(tiles.Locate("ID", tileId));
    EXPECT_TRUE(fields.Locate("Parent_Id", tileId));  // the form record stays
    // On a fresh store the tile is 1 and its form record 2, so the next id handed out is 3 even
    // though the tile was never posted.
    EXPECT_EQ(store.Data().NextGlobalId(), tileId + 2);  // and both ids stay used
}

TEST(DataModule, PostsAndDeletesAnnounceTheirKind)
{
    StoreFixture store;
    const int ne = store.AddNE("Projects", 0, 0);
    const int tile = store.AddTile(ne, "Plan.doc");
    // AddNE gives a counter post (0) and the NE (3); AddTile gives two counter posts (0, 0), the
    // form record (1) and the tile (2).
    EXPECT_EQ(store.Host().tags, (std::vector<int>{0, 3, 0, 0, 1, 2}));
    // Clearing the recorded tags isolates what the cascade alone broadcasts.
    store.Host().tags.clear();
    ASSERT_TRUE(store.Data().TileSearch.Locate("ID", tile));
    store.Data().DeleteWithCascade(store.Data().TileSearch);
    // The tile (2) commits first with its cascade note, then its form record
    // (1) in the other file; each kind is announced once, after the commits.
    EXPECT_EQ(store.Host().tags, (std::vector<int>{2, 1}));
}

TEST(DataModule, DeletingAnNERemovesItsTilesAndTheirLiveFormFields)
{
    StoreFixture store;
    const int ne = store.AddNE("Projects", 0, 0);
    const int other = store.AddNE("Other", 0, 0);
    const int live = store.AddTile(ne, "live.doc");
    const int past = store.AddTile(ne, "past.doc", 40000.5);
    const int kept = store.AddTile(other, "kept.doc");
    // A form record's id follows its tile's id by one, as the tile test shows.
    const int liveForm = live + 1;
    store.AddBookField(liveForm, 0, "live field");
    store.AddBookField(liveForm, 40000.25, "past field");
    // A tile whose form record is gone is deleted alone.
    ASSERT_TRUE(store.Data().Fields.Locate("Parent_Id", past));
    // Removing past's form record first makes the cascade meet a tile whose form record is
    // missing.
    store.Data().Fields.Delete();

    ASSERT_TRUE(store.Data().NESearch.Locate("ID", ne));
    store.Data().DeleteWithCascade(store.Data().NESearch);

    EXPECT_EQ(CountRows(store.Data().TileSearch, "Parent_id", ne), 0);
    EXPECT_TRUE(store.Data().TileSearch.Locate("ID", kept));
    EXPECT_FALSE(store.Data().Fields.Locate("Parent_Id", live));
    auto& book = store.Data().F_Book;
    // CancelRange clears any range on F_Book, so RecordCount counts the whole table.
    book.CancelRange();
    ASSERT_EQ(book.RecordCount(), 1);
    book.First();
    EXPECT_EQ(book.FieldByName("F_Content").AsString(), "past field");  // past versions stay
    EXPECT_TRUE(LogHas(store.Desk(), "Deleting NE: Projects"));
    EXPECT_TRUE(LogHas(store.Desk(), "Deleting Tile: past.doc"));
    EXPECT_FALSE(store.Data().NESearch.Locate("ID", ne));
    EXPECT_TRUE(store.Data().NESearch.Locate("ID", other));
}

// The replacement BeforeDelete handler runs the real one and then throws, so the cascade fails
// midway. Afterwards the NE, its tile and the tile's form record must all still be found.
TEST(DataModule, AFailedCascadeChangesNothing)
{
    StoreFixture store;
    const int ne = store.AddNE("Projects", 0, 0);
    const int tile = store.AddTile(ne, "a.doc");
    // A handler that fails halfway, after the tiles were deleted.
    auto& nes = store.Data().NESearch;
    // The original handler is kept so the wrapper can call it and the test can restore it before
    // checking.
    auto original = nes.BeforeDelete;
    nes.BeforeDelete = [&](TTable& t) {
        original(t);
        throw platform::db::EDatabaseError("disk full");
    };
    ASSERT_TRUE(nes.Locate("ID", ne));
    EXPECT_THROW(store.Data().DeleteWithCascade(nes), platform::db::EDatabaseError);
    nes.BeforeDelete = original;
    EXPECT_TRUE(nes.Locate("ID", ne));
    EXPECT_TRUE(store.Data().TileSearch.Locate("ID", tile));
    EXPECT_TRUE(store.Data().Fields.Locate("Parent_Id", tile));
}

// Deleting a desk item writes two log lines and removes the JPEG in the desk thumbnails folder
// named by its id. A tile picture of the same number in the other folder must stay.
TEST(DataModule, DeskDeletionsAreLoggedAndTakeTheItemsPictures)
{
    StoreFixture store;
    auto& items = store.Data().DeskItems;
    items.Append();
    // Desk items take their id from the desktop counter, set by hand before posting.
    const int id = store.Data().NextDesktopId();
    items.FieldByName("Id").SetAsInteger(id);
    items.FieldByName("Alias").SetAsString("Report");
    items.FieldByName("Parent_Page").SetAsInteger(-1);
    items.Post();
    const std::string picture = store.Desk().DeskThumbnailsFolder + std::to_string(id) + ".jpg";
    const std::string tilePicture = store.Desk().ThumbnailsFolder + std::to_string(id) + ".jpg";
    kelvo::test::WriteFile(picture, "jpg");
    kelvo::test::WriteFile(tilePicture, "a tile's picture of the same number");
    items.Delete();
    EXPECT_TRUE(LogHas(store.Desk(), "Deleted Desk Id: " + std::to_string(id)));
    EXPECT_TRUE(LogHas(store.Desk(), "Deleted Desk Name: Report"));
    EXPECT_FALSE(platform::paths::FileExists(picture));
    EXPECT_TRUE(platform::paths::FileExists(tilePicture));
}

// LocateFirst must land on the first of three children with equal Parent_Id in index order, even
// from the last row, so a forward walk from there visits all three.
TEST(DataModule, LocateFirstFindsTheFirstOfEqualValuesInIndexOrder)
{
    StoreFixture store;
    const int parent = store.AddNE("Cabinet", 0, 0);
    store.AddNE("Other", 0, 0);
    const int first = store.AddNE("a", 1, parent);
    store.AddNE("b", 1, parent);
    store.AddNE("c", 1, parent);
    auto& ne = store.Data().NESearch;
    ne.Last();  // wherever the table stood
    LocateFirst(ne, "Parent_Id", parent);
    EXPECT_EQ(ne.FieldByName("ID").AsInteger(), first);
    int count = 0;
    for (; !ne.Eof() && ne.FieldByName("Parent_Id").AsInteger() == parent; ne.Next())
        ++count;
    EXPECT_EQ(count, 3);
    // LocateNEByParent is expected to return the parent id and to leave the cursor on that same
    // first child.
    EXPECT_EQ(LocateNEByParent(store.Data(), ne, "ignored", parent), parent);
    EXPECT_EQ(ne.FieldByName("ID").AsInteger(), first);
}

// Two child processes each create 150 NEs on one store and print one id per line. 300 distinct ids
// and a final TimeStamp of 300 show that the counter increments never overlapped.
TEST(DataModule, TwoProcessesCreatingNEsGetDistinctIds)
{
    StoreFixture store;
    const QString child = QString::fromStdString((kelvo::test::BinDir().parent_path() / "tests" / "store_test_child").string());
    QProcess a, b;
    for (QProcess* p : {&a, &b})
        p->start(child, {QString::fromStdString(store.Root()), "create-nes", "150"});
    std::set<int> ids;
    for (QProcess* p : {&a, &b}) {
        // Each child gets up to two minutes, so a hung child fails the test instead of blocking
        // it.
        ASSERT_TRUE(p->waitForFinished(120000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QByteArray& line : p->readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                ids.insert(line.toInt());
    }
    EXPECT_EQ(ids.size(), 300u);
    store.Data().Misc.Refresh();
    store.Data().Misc.First();
    EXPECT_EQ(store.Data().Misc.FieldByName("TimeStamp").AsInteger(), 300);
}

// For each counter table in turn, deletes its only row in a store that already holds ids and
// reopens the store. The next id must then be above every id in use, and a line containing
// "already in use" must be logged.
TEST(DataModule, AnEmptiedCounterTableGoesOnAboveTheIdsInUse)
{
    const struct {
        const char* what;
        bool global;  // else the desktop counter
    } cases[] = {{"Misc", true}, {"DeskMisc", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kelvo::test::TempDir dir;
        int cabinet = 0, tile = 0, form = 0, item = 0;
        {
            StoreFixture store(dir.str());
            cabinet = store.AddNE("Cabinet", 0, 0);
            tile = store.AddTile(cabinet, "a.doc");
            // The form record took the id right after the tile, so this call's result minus one is
            // that form; the call itself also spends one more id.
            form = store.Data().NextGlobalId() - 1;  // the tile's form record came right after it
            item = store.Data().NextDesktopId();
            auto& items = store.Data().DeskItems;
            items.Append();
            items.FieldByName("Id").SetAsInteger(item);
            items.FieldByName("Parent_Page").SetAsInteger(-1);
            items.Post();
            // The counter row goes, as a damaged or hand-edited store loses it.
            TTable& counter = c.global ? store.Data().Misc : store.Data().DeskMisc;
            counter.First();
            counter.Delete();
            ASSERT_TRUE(counter.IsEmpty());
        }
        StoreFixture again(dir.str());
        if (c.global) {
            const int ne = again.AddNE("Next", 1, cabinet);
            EXPECT_GT(ne, std::max({cabinet, tile, form}));
            EXPECT_EQ(CountRows(again.Data().NESearch, "ID", cabinet), 1);  // no duplicate id, no cycle
        } else {
            EXPECT_GT(again.Data().NextDesktopId(), item);
        }
        EXPECT_TRUE(LogHas(again.Desk(), "already in use"));
    }
}

namespace {

// Outcome of one child run; the defaults, not killed and exit code -1, remain when the child timed
// out and had to be killed.
struct ChildRun {
    bool killed = false;  // ended by SIGKILL
    int exitCode = -1;
    std::string output;
};

// Starts the child with KELVO_CRASH_AT_WRITE set to crashAtWrite; the dry run passes 0 and expects
// a normal exit. Standard output and standard error are joined so failure messages show both.
ChildRun RunChild(const std::string& root, const QStringList& arguments, long crashAtWrite)
{
    QProcess child;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("KELVO_CRASH_AT_WRITE", QString::number(crashAtWrite));
    child.setProcessEnvironment(env);
    child.start(QString::fromStdString((kelvo::test::BinDir().parent_path() / "tests" / "store_test_child").string()),
                QStringList{QString::fromStdString(root)} + arguments);
    ChildRun run;
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        return run;
    }
    // QProcess reports CrashExit when the child ended by a signal rather than by returning.
    run.killed = child.exitStatus() == QProcess::CrashExit;
    run.exitCode = child.exitCode();
    run.output = child.readAllStandardOutput().toStdString() + child.readAllStandardError().toStdString();
    return run;
}

}  // namespace

// A dry run counts the writes one cascade makes by parsing "writes N" from the child's output.
// Each chosen write number then runs a child that must die before that write. A fresh fixture on
// the same folder must then leave no integrity faults.
TEST(DataModule, ACascadeKilledAtAnyWriteLeavesAWholeStoreAfterTheRestart)
{
    // How many writes to the database files one cascade (an NE, two tiles,
    // their form records and form fields) makes.
    long writes = 0;
    {
        kelvo::test::TempDir dir;
        const ChildRun dry = RunChild(dir.str(), {"cascades", "1"}, 0);
        ASSERT_EQ(dry.exitCode, 0) << dry.output;
        const auto at = dry.output.find("writes ");
        ASSERT_NE(at, std::string::npos) << dry.output;
        ASSERT_EQ(std::sscanf(dry.output.c_str() + at, "writes %ld", &writes), 1) << dry.output;
        ASSERT_GT(writes, 2);
    }
    // The process dies before each of them in turn (at most 40 points, spread
    // over all): after the restart the NE, its tiles and their forms are all
    // there or all gone, and every file passes its integrity check.
    const long step = std::max(1L, writes / 40);
    for (long at = 1; at <= writes; at += step) {
        SCOPED_TRACE("killed before write " + std::to_string(at) + " of " + std::to_string(writes));
        kelvo::test::TempDir dir;
        const ChildRun run = RunChild(dir.str(), {"cascades", "1"}, at);
        ASSERT_TRUE(run.killed) << run.output;
        { StoreFixture restart(dir.str()); }
        EXPECT_EQ(StoreFaults(dir.str()), std::vector<std::string>{});
    }
}

TEST(DataModule, ACascadeAnnouncesItsChangesAfterItsCommitAndNeverARolledBackOne)
{
    StoreFixture store;
    const int ne = store.AddNE("Projects", 0, 0);
    store.AddTile(ne, "a.doc");
    store.AddTile(ne, "b.doc");
    bool sentInsideATransaction = false;
    // The hook runs at each broadcast and records whether a transaction was open at that moment.
    store.Host().onBroadcast = [&] { sentInsideATransaction |= store.Data().Session().InTransaction(); };

    // A cascade that fails sends nothing.
    auto& nes = store.Data().NESearch;
    auto original = nes.BeforeDelete;
    nes.BeforeDelete = [&](TTable& t) {
        original(t);
        throw platform::db::EDatabaseError("disk full");
    };
    store.Host().tags.clear();
    ASSERT_TRUE(nes.Locate("ID", ne));
    EXPECT_THROW(store.Data().DeleteWithCascade(nes), platform::db::EDatabaseError);
    nes.BeforeDelete = original;
    EXPECT_EQ(store.Host().tags, std::vector<int>{});

    // One that commits sends each kind of change once, with no write lock held.
    ASSERT_TRUE(nes.Locate("ID", ne));
    store.Data().DeleteWithCascade(nes);
    EXPECT_FALSE(sentInsideATransaction);
    // One tag per kind of change: tiles (2), the NE (3), then form records (1).
    EXPECT_EQ(store.Host().tags, (std::vector<int>{2, 3, 1}));
}
