// Behaviour between running copies, with db_test_helper as the second process.

#include <gtest/gtest.h>

#include <set>

#include "platform/db/DatabaseError.h"
#include "platform/db/tests/DbTestSupport.h"

using namespace platform::db;
using kelvo::dbtest::AppendTile;
using kelvo::dbtest::Child;
using kelvo::dbtest::Store;

namespace {

// The message of the error a table's Open raises, or "" when it opens.
std::string OpenError(Store& store, const char* alias, const char* table, bool exclusive)
{
    TTable t(store.session);
    t.SetDatabaseName(alias);
    t.SetTableName(table);
    t.SetExclusive(exclusive);
    try {
        // A lock held by another process shows up here as an EDatabaseError, whose text is
        // returned.
        t.Open();
        return "";
    } catch (const EDatabaseError& e) {
        return e.what();
    }
}

}  // namespace

TEST(Processes, ATableOpenedExclusivelyIsRefusedToAnotherProcess)
{
    Store store;
    store.session.OpenDatabase("KelvoDesktop");  // the schema exists before both start
    {
        // The helper holds the named table open, exclusively when the last argument is "1", and
        // prints "ready" once it does.
        Child holder(store, {"hold", "KelvoDesktop", "DeskItems", "1"});
        ASSERT_EQ(holder.ReadLine(), "ready");
        // While the child holds DeskItems exclusively, both exclusive and shared opens here are
        // refused.
        for (const bool exclusive : {true, false}) {
            const std::string error = OpenError(store, "KelvoDesktop", "DeskItems", exclusive);
            EXPECT_NE(error.find("open in another running copy"), std::string::npos) << error;
        }
        EXPECT_EQ(OpenError(store, "KelvoDesktop", "DeskLines", true), "");  // other tables are free
        holder.Kill();  // the lock dies with the process
        holder.Wait();
    }
    TTable items(store.session);
    items.SetDatabaseName("KelvoDesktop");
    items.SetTableName("DeskItems");
    items.SetExclusive(true);
    items.Open();
    // This process now holds DeskItems exclusively. Each child attempt, exclusive or shared,
    // prints an error line and still exits with 0.
    for (const char* exclusive : {"1", "0"}) {
        Child second(store, {"hold", "KelvoDesktop", "DeskItems", exclusive});
        const std::string answer = second.ReadLine();
        EXPECT_NE(answer.find("error"), std::string::npos) << answer;
        EXPECT_NE(answer.find("open in another running copy"), std::string::npos) << answer;
        EXPECT_EQ(second.Wait(), 0);
    }
    // Shared opens of one table live side by side.
    Child reader(store, {"hold", "KelvoDesktop", "DeskPages", "0"});
    ASSERT_EQ(reader.ReadLine(), "ready");
    // Two shared opens of DeskPages coexist, but an exclusive one is refused while the child's
    // lasts.
    EXPECT_EQ(OpenError(store, "KelvoDesktop", "DeskPages", false), "");
    EXPECT_NE(OpenError(store, "KelvoDesktop", "DeskPages", true), "");
    // Closing its input lets the child end; after it exits the exclusive open succeeds.
    reader.CloseInput();
    EXPECT_EQ(reader.Wait(), 0);
    EXPECT_EQ(OpenError(store, "KelvoDesktop", "DeskPages", true), "");
}

// Two helpers draw kEach ids each from the Misc counter at once. Together they must give every id
// from 1 to 2 * kEach exactly once.
TEST(Processes, TwoProcessesCountingAtOnceNeverGetTheSameId)
{
    Store store;
    store.session.OpenDatabase("KelvoMisc");
    constexpr int kEach = 500;
    Child a(store, {"increment", std::to_string(kEach)});
    Child b(store, {"increment", std::to_string(kEach)});
    ASSERT_EQ(a.ReadLine(), "ready");
    ASSERT_EQ(b.ReadLine(), "ready");
    // Both children are ready before either gets "go", so their increments overlap.
    a.WriteLine("go");
    b.WriteLine("go");
    std::set<int> ids;
    int count = 0;
    for (Child* child : {&a, &b}) {
        for (std::string line = child->ReadLine(); line != "done"; line = child->ReadLine()) {
            ASSERT_FALSE(line.empty() || line.find("error") != std::string::npos) << line;
            ids.insert(std::stoi(line));
            ++count;
        }
        EXPECT_EQ(child->Wait(), 0);
    }
    EXPECT_EQ(count, 2 * kEach);
    // Since the 1000 ids are distinct with smallest 1 and largest 1000, they are exactly 1 to
    // 1000.
    EXPECT_EQ(ids.size(), size_t{2 * kEach});
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 2 * kEach);
    auto misc = store.Open("KelvoMisc", "Misc");
    EXPECT_EQ(misc->FieldByName("TimeStamp").AsInteger(), 2 * kEach);
}

TEST(Processes, RefreshSeesWhatAnotherProcessChanged)
{
    Store store;
    auto tiles = store.Open("KelvoCabinets", "Address_File_Association", "ne_id");
    for (int i = 1; i <= 3; ++i)
        AppendTile(*tiles, 5, i, i, "tile");
    tiles->Refresh();  // nothing changed: stays
    ASSERT_TRUE(tiles->Locate("file_id", 2));

    // The children rename tile 2 and append three tiles, which the walk below sees as file ids 10
    // to 12.
    Child writer(store, {"rename-tile", "2", "renamed elsewhere"});
    ASSERT_EQ(writer.ReadLine(), "done");
    Child appender(store, {"append-tiles", "5", "10", "3"});
    ASSERT_EQ(appender.ReadLine(), "done");
    EXPECT_EQ(writer.Wait(), 0);
    EXPECT_EQ(appender.Wait(), 0);

    EXPECT_EQ(tiles->FieldByName("file_long_name").AsString(), "tile");
    tiles->Refresh();
    // Refresh rereads the rows but keeps the cursor on file id 2.
    EXPECT_EQ(tiles->FieldByName("file_id").AsInteger(), 2);  // still on its row
    EXPECT_EQ(tiles->FieldByName("file_long_name").AsString(), "renamed elsewhere");
    std::vector<int> seen;
    // The walk starts at the current row, so tile 1, which sorts before it, is not listed.
    for (; !tiles->Eof(); tiles->Next())
        seen.push_back(tiles->FieldByName("file_id").AsInteger());
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 10, 11, 12}));
}
