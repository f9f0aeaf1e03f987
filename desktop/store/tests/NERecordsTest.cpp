// The NE and cabinet records: each store procedure writes its rows and then
// announces the change once, in the store's own words; a refused change
// announces nothing.
#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/NERecords.h"
#include "desktop/store/NERows.h"
#include "desktop/store/TileRecords.h"
#include "desktop/store/tests/StoreFixture.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Session.h"
#include "platform/vcl/Dialogs.h"


namespace {

// Every event of the store, as one line each, in the order announced.
struct EventLog {
    explicit EventLog(TStoreEvents& events)
    {
        auto add = [this](std::string line) { lines.push_back(std::move(line)); };
        QObject::connect(&events, &TStoreEvents::NECreated, &events,
                         [add](int id, int parent, int level, const std::string& name) {
                             add("created " + std::to_string(id) + " " + std::to_string(parent) + " "
                                 + std::to_string(level) + " " + name);
                         });
        QObject::connect(&events, &TStoreEvents::CabinetCreated, &events,
                         [add](int id, const std::string& name) { add("cabinet " + std::to_string(id) + " " + name); });
        QObject::connect(&events, &TStoreEvents::NERenamed, &events,
                         [add](int id, const std::string& name) { add("renamed " + std::to_string(id) + " " + name); });
        QObject::connect(&events, &TStoreEvents::NEsRemoved, &events, [add](const std::vector<int>& ids) {
            std::string line = "removed";
            for (int id : ids) {
                line += ' ';
                line += std::to_string(id);
            }
            add(line);
        });
        QObject::connect(&events, &TStoreEvents::NELiftedOut, &events, [add](int id, int parent) {
            add("lifted " + std::to_string(id) + " " + std::to_string(parent));
        });
        QObject::connect(&events, &TStoreEvents::MyBenchCreated, &events,
                         [add](int id) { add("bench " + std::to_string(id)); });
        QObject::connect(&events, &TStoreEvents::TilesOfNEChanged, &events,
                         [add](int id) { add("tiles " + std::to_string(id)); });
    }
    std::vector<std::string> lines;
};

std::string S(int id) { return std::to_string(id); }

}  // namespace

TEST(NERecords, CreatingAnNEAnnouncesItAndACabinetJoinsTheList)
{
    StoreFixture store;
    EventLog log(store.Desk().Events());
    const int cabinet = CreateNE(store.Desk(), "Alpha", 0, 0);
    const int child = CreateNE(store.Desk(), "Child", 1, cabinet);
    const int bench = CreateNE(store.Desk(), kMyBench, 1, cabinet);
    const int plain = CreateNERecord(store.Desk(), "Folder", child, 2, false);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"created " + S(cabinet) + " 0 0 Alpha", "cabinet " + S(cabinet) + " Alpha",
                                                   "created " + S(child) + " " + S(cabinet) + " 1 Child",
                                                   "created " + S(bench) + " " + S(cabinet) + " 1 My Bench",
                                                   "created " + S(plain) + " " + S(child) + " 2 Folder"}));
    // Only the cabinet joins the list; "My Bench" is locked, the plain row as asked.
    EXPECT_EQ(store.Desk().CabinetNames, std::vector<std::string>{"Alpha"});
    EXPECT_EQ(store.Desk().CabinetIds, std::vector<std::string>{S(cabinet)});
    EXPECT_TRUE(LocateNERow(store.Desk(), bench)->Locked);
    EXPECT_FALSE(LocateNERow(store.Desk(), plain)->Locked);
    EXPECT_EQ(store.Desk().ActivityLogLines.back().substr(11), "Creating NE: Folder");
}

TEST(NERecords, RenamingAnnouncesTheNewName)
{
    StoreFixture store;
    const int cabinet = CreateNE(store.Desk(), "Alpha", 0, 0);
    EventLog log(store.Desk().Events());
    RenameNE(store.Desk(), cabinet, "Office");
    RenameNE(store.Desk(), cabinet + 1000, "Nobody");  // no such NE: nothing
    EXPECT_EQ(log.lines, std::vector<std::string>{"renamed " + S(cabinet) + " Office"});
    EXPECT_EQ(LocateNERow(store.Desk(), cabinet)->name, "Office");
    // The cabinet list read at start keeps its names until it is read again;
    // the cabinet view's tabs follow the event.
    EXPECT_EQ(store.Desk().CabinetNames, std::vector<std::string>{"Alpha"});
}

TEST(NERecords, DeletionsAnnounceWhatWentAndARefusalNothing)
{
    StoreFixture store;
    platform::vcl::RecordingDialogs dialogs;
    const int cabinet = store.AddNE("Work", 0, 0);
    const int x = store.AddNE("X", 1, cabinet);
    const int c1 = store.AddNE("C1", 2, x);
    const int g1 = store.AddNE("G1", 3, c1);
    const int y = store.AddNE("Y", 1, cabinet);
    const int tile = store.AddTile(g1, "g1.doc");
    EventLog log(store.Desk().Events());

    {
        const RefuseNEDeletion refuse(store.Data(), x, "database is locked");
        EXPECT_FALSE(DeleteNEAlone(store.Desk(), x, cabinet, "X", {c1, g1}));
        EXPECT_FALSE(DeleteNEs(store.Desk(), {y, x}, "Y"));
    }
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(dialogs.texts().size(), 2u);
    EXPECT_EQ(LocateNERow(store.Desk(), y)->name, "Y");
    EXPECT_EQ(LocateNERow(store.Desk(), c1)->level, 2);

    // X alone: C1 hangs below the cabinet, G1 a level higher.
    EXPECT_TRUE(DeleteNEAlone(store.Desk(), x, cabinet, "X", {c1, g1}));
    EXPECT_EQ(LocateNERow(store.Desk(), c1)->Parent_Id, cabinet);
    EXPECT_EQ(LocateNERow(store.Desk(), c1)->level, 1);
    EXPECT_EQ(LocateNERow(store.Desk(), g1)->level, 2);
    EXPECT_TRUE(DeleteNEs(store.Desk(), {c1, g1}, "C1"));
    EXPECT_FALSE(store.Data().TileSearch.Locate("ID", tile));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"lifted " + S(x) + " " + S(cabinet),
                                                   "removed " + S(c1) + " " + S(g1)}));

    // A cabinet goes with every NE in it.
    std::vector<int> list;
    EXPECT_TRUE(DeleteCabinetNEs(store.Desk(), cabinet, "Work", list));
    EXPECT_EQ(list, (std::vector<int>{cabinet, y}));
    EXPECT_EQ(log.lines.back(), "removed " + S(cabinet) + " " + S(y));
    EXPECT_FALSE(LocateNERow(store.Desk(), y));
}

TEST(NERecords, TakingAnNEOutOfTheCabinetViewIsAnnouncedACabinetIsRefused)
{
    StoreFixture store;
    const int cabinet = store.AddNE("Work", 0, 0);
    const int x = store.AddNE("X", 1, cabinet);
    EventLog log(store.Desk().Events());
    EXPECT_EQ(RemoveNEFromCabinetView(store.Desk(), cabinet), TRemoveFromCabinet::Cabinet);
    EXPECT_EQ(RemoveNEFromCabinetView(store.Desk(), x + 1000), TRemoveFromCabinet::NotFound);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(RemoveNEFromCabinetView(store.Desk(), x), TRemoveFromCabinet::Removed);
    EXPECT_EQ(log.lines, std::vector<std::string>{"removed " + S(x)});
    EXPECT_EQ(LocateNERow(store.Desk(), x)->level, -1);
}

TEST(NERecords, AMovedTileAnnouncesBothItsNEs)
{
    StoreFixture store;
    const int cabinet = store.AddNE("Work", 0, 0);
    const int from = store.AddNE("From", 1, cabinet);
    const int to = store.AddNE("To", 1, cabinet);
    const int tile = store.AddTile(from, "a.doc");
    EventLog log(store.Desk().Events());
    EXPECT_EQ(RelocateTile(store.Desk(), tile, to, 0), from);
    EXPECT_EQ(RelocateTile(store.Desk(), tile + 1000, to, 0), 0);  // no such tile: nothing
    EXPECT_EQ(log.lines, (std::vector<std::string>{"tiles " + S(from), "tiles " + S(to)}));
}

TEST(NERecords, ANewBenchNEIsAnnouncedAndTakesTheBenchTiles)
{
    StoreFixture store;
    platform::vcl::RecordingDialogs dialogs;
    const int old = store.AddNE("Old", 0, 0);
    const int plan = store.AddTile(old, "plan.doc");
    TDeskItemModel bench(BenchPageId);
    TDeskItem item;
    item.Kind = dkTile;
    item.Location = S(plan);
    item.Caption = "Plan";
    bench.Append(item, QImage());
    QObject::connect(&store.Desk().Events(), &TStoreEvents::MyBenchCreated, &bench,
                     [&](int id) { MoveBenchTilesToMyBench(store.Desk(), bench, id); });
    EventLog log(store.Desk().Events());

    const TCabinetList list = ReadCabinetList(store.Desk(), false);
    EXPECT_TRUE(log.lines.empty());  // nothing is announced before the tabs can follow
    ASSERT_NE(list.newCabinet, 0);
    FinishCabinetList(store.Desk(), list);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"cabinet " + S(list.newCabinet) + " My Knowledge Elements",
                                                   "bench " + S(store.Desk().MyBenchId)}));
    EXPECT_EQ(dialogs.last(), "Adding Tile\rPlan\rto\rMy Bench");
    const int copy = bench.Item(1).LocationId();
    ASSERT_TRUE(store.Data().TileSearch.Locate("ID", copy));
    EXPECT_EQ(store.Data().TileSearch.FieldByName("Parent_id").AsInteger(), store.Desk().MyBenchId);

    // A second reading finds both and repairs nothing.
    log.lines.clear();
    FinishCabinetList(store.Desk(), ReadCabinetList(store.Desk(), false));
    EXPECT_TRUE(log.lines.empty());
}

// The Alias a desk item has stored; "(gone)" without its row.
std::string StoredAlias(TDesktop& desk, int deskId)
{
    auto& rows = desk.Data().DeskItems;
    rows.SetFiltered(false);
    return rows.Locate("Id", deskId) ? rows.FieldByName("Alias").AsString() : "(gone)";
}

TEST(NERecords, ItemCaptionsFollowRenamedTilesAndNEsOnScreenAndStored)
{
    StoreFixture store;
    const int cabinet = store.AddNE("Work", 0, 0);
    const int tile = store.AddTile(cabinet, "a.doc");
    TDeskItemModel page(5);
    const std::pair<int, int> items[] = {{dkNE, cabinet}, {dkTile, tile}, {dkTile, cabinet}, {dkNE, tile}};
    for (const auto& [kind, id] : items) {
        TDeskItem item;
        item.Kind = kind;
        item.Location = S(id);
        item.Bounds = QRect(0, 0, 40, 40);
        item.Caption = "old";
        AddSavedDeskItem(store.Desk(), page, item);
    }
    DeskItemsFollowStore(store.Desk(), page);
    RenameNE(store.Desk(), cabinet, "Office");
    RenameTile(store.Desk(), tile, "Plan");
    const char* expected[] = {"Office", "Plan", "old", "old"};  // rows 3 and 4: the other kind with the same id
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(page.Item(row).Caption, expected[row - 1]) << row;
        EXPECT_EQ(StoredAlias(store.Desk(), page.Item(row).DeskId), expected[row - 1]) << row;
    }
}

// An NE deleted in this copy leaves its items; NEs and tiles gone in another
// copy take their items along, with their stored rows.
TEST(NERecords, ItemsOfNEsAndTilesGoneInAnotherCopyAreRemoved)
{
    StoreFixture store;
    const int cabinet = store.AddNE("Work", 0, 0);
    const int tile = store.AddTile(cabinet, "a.doc");
    const int kept = store.AddTile(cabinet, "b.doc");
    TDeskItemModel page(5);
    const std::pair<int, int> items[] = {{dkNE, cabinet}, {dkTile, tile}, {dkTile, kept}};
    for (const auto& [kind, id] : items) {
        TDeskItem item;
        item.Kind = kind;
        item.Location = S(id);
        item.Bounds = QRect(0, 0, 40, 40);
        item.Caption = "old";
        AddSavedDeskItem(store.Desk(), page, item);
    }
    const int neDeskId = page.Item(1).DeskId;
    DeskItemsFollowStore(store.Desk(), page);
    TShownIds shown;
    emit store.Desk().Events().ShownIdsWanted(shown);
    EXPECT_EQ(shown.NEs, std::vector<int>{cabinet});
    EXPECT_EQ(shown.Tiles, (std::vector<int>{tile, kept}));

    emit store.Desk().Events().NEsRemoved({cabinet}, TChangeOrigin::ThisCopy);
    EXPECT_EQ(page.Count(), 3);
    emit store.Desk().Events().NEsRemoved({cabinet}, TChangeOrigin::OtherCopy);
    emit store.Desk().Events().TilesRemoved({tile}, TChangeOrigin::OtherCopy);
    ASSERT_EQ(page.Count(), 1);
    EXPECT_EQ(page.Item(1).LocationId(), kept);
    EXPECT_EQ(StoredAlias(store.Desk(), neDeskId), "(gone)");
}

// A long deletion reads what goes, serving requests from outside between its
// steps, and then deletes it in one transaction while the requests are held.
TEST(NERecords, ALongDeletionLetsEventsRunSaysHowFarItIsAndHoldsRequestsOnlyWhileItDeletes)
{
    StoreFixture store;
    // A chain of 30,000 NEs below a cabinet, each the child of the one
    // before, written straight into the store's file.
    constexpr int kChain = 30000;
    const int cabinet = store.AddNE("Chain", 0, 0);
    ASSERT_TRUE(AddNEChain(store.Data(), cabinet, kChain));
    std::vector<int> list{cabinet};
    CollectSubtreeIds(store.Desk(), cabinet, list);
    ASSERT_EQ(list.size(), static_cast<std::size_t>(kChain + 1));

    // What runs while it deletes: a timer (as the window's painting would),
    // the status bar's messages and the hold on requests from outside.
    int holds = 0;
    store.Desk().Pauses.holdRequests = [&holds] {
        ++holds;
        return std::shared_ptr<void>(new int(0), [&holds](void* p) {
            --holds;
            delete static_cast<int*>(p);
        });
    };
    const platform::db::TSession& session = store.Data().Session();
    bool deleting = false;
    int ticks = 0;
    // Whether the requests were held, and whether a transaction was open,
    // each time events ran.
    std::vector<std::pair<bool, bool>> seen;
    std::vector<std::string> messages;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (!deleting)
            return;
        ++ticks;
        seen.emplace_back(holds > 0, session.InTransaction());
    });
    QObject::connect(&store.Desk().Events(), &TStoreEvents::StatusMessage, [&](const std::string& message) {
        if (!deleting)
            return;
        messages.push_back(message);
        seen.emplace_back(holds > 0, session.InTransaction());
    });
    tick.start(5);
    deleting = true;
    EXPECT_TRUE(DeleteNEs(store.Desk(), list, "Chain"));
    deleting = false;

    EXPECT_GT(ticks, 0);
    EXPECT_EQ(holds, 0);
    // Held exactly while the transaction was open; both parts let events run.
    for (const auto& [held, inTransaction] : seen)
        EXPECT_EQ(held, inTransaction);
    EXPECT_TRUE(std::count(seen.begin(), seen.end(), std::make_pair(false, false)) > 0) << "no requests served while reading";
    EXPECT_TRUE(std::count(seen.begin(), seen.end(), std::make_pair(true, true)) > 0) << "no events ran while deleting";
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "Deleting Knowledge Elements: 0 of " + std::to_string(kChain + 1));
    EXPECT_EQ(messages.back().substr(messages.back().rfind(' ') + 1), std::to_string(kChain + 1));
    // Every NE of the chain went, and the cabinet with them.
    for (const int id : {cabinet, 1000001, 1000000 + kChain / 2, 1000000 + kChain})
        EXPECT_FALSE(LocateNERow(store.Desk(), id)) << id;
}

// The names of the live rows, in the order read.
std::vector<std::string> LiveNames(const TNERows& rows)
{
    std::vector<std::string> names;
    for (const TNERow& row : rows.Rows())
        if (row.Live())
            names.push_back(row.name);
    return names;
}

TEST(NERecords, SharedNERowsAreReadOnceUntilThisProgramChangesAnNE)
{
    StoreFixture store;
    const int cabinet = store.AddNE("Alpha", 0, 0);
    TSharedNERows shared(store.Desk());
    const std::shared_ptr<const TNERows> first = shared.Rows();
    EXPECT_EQ(shared.Rows(), first);
    EXPECT_EQ(shared.Reads(), 1);
    EXPECT_EQ(LiveNames(*first), std::vector<std::string>{"Alpha"});

    // A change of an NE in this program reads them again; a change of another
    // kind does not. The rows a walk holds stay as they were read.
    CreateNE(store.Desk(), "Beta", 1, cabinet);
    const std::shared_ptr<const TNERows> second = shared.Rows();
    EXPECT_EQ(shared.Reads(), 2);
    EXPECT_EQ(LiveNames(*second), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(LiveNames(*first), std::vector<std::string>{"Alpha"});
    store.AddTile(cabinet, "plan.doc");
    EXPECT_EQ(shared.Rows(), second);
    RenameNE(store.Desk(), cabinet, "Office");
    EXPECT_EQ(LiveNames(*shared.Rows()), (std::vector<std::string>{"Office", "Beta"}));
    EXPECT_EQ(shared.Reads(), 3);
}

TEST(NERecords, TheCabinetListSharesItsRowsUnlessItsRepairsChangedThem)
{
    struct Case {
        const char* what;
        bool benchThere;
        int reads;  // for the list and the walk after it
        std::vector<std::string> names;
    } cases[] = {
        {"nothing to repair", true, 1, {kMyKnowledgeElements, "Plans", kMyBench}},
        {"the bench added", false, 2, {kMyKnowledgeElements, "Plans", kMyBench}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreFixture store;
        platform::vcl::RecordingDialogs dialogs;
        const int cabinet = store.AddNE(kMyKnowledgeElements, 0, 0, true);
        store.AddNE("Plans", 1, cabinet);
        if (c.benchThere)
            store.AddNE(kMyBench, 1, cabinet, true);

        TSharedNERows shared(store.Desk());
        const TCabinetList list = ReadCabinetList(store.Desk(), false, shared);
        EXPECT_EQ(store.Desk().CabinetNames, std::vector<std::string>{kMyKnowledgeElements});
        EXPECT_EQ(list.benchMade, !c.benchThere);
        // The walk after the list sees the bench the repair made.
        EXPECT_EQ(LiveNames(*shared.Rows()), c.names);
        EXPECT_EQ(shared.Reads(), c.reads);
        EXPECT_EQ(shared.Rows()->Live(store.Desk().MyBenchId)->name, kMyBench);
    }
}
