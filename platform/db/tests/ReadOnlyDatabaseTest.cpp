// The read-only connection of a worker: it reads what the session committed,
// sees later commits at its next query, never writes, and refuses files that
// are missing or no database.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/db/DatabaseError.h"
#include "platform/db/ReadOnlyDatabase.h"
#include "platform/db/tests/DbTestSupport.h"

using namespace platform::db;
using kelvo::dbtest::AppendTile;
using kelvo::dbtest::Store;

namespace {

std::vector<std::string> Names(TReadOnlyDatabase& db)
{
    TReadQuery query(db, "SELECT \"ID\", \"file_long_name\", \"stop_time\" FROM \"Address_File_Association\" ORDER BY \"ID\"");
    std::vector<std::string> names;
    while (query.Step())
        names.push_back(std::to_string(query.Int(0)) + ":" + std::string(query.Text(1)) + ":" +
                        std::to_string(query.Float(2)));
    return names;
}

TEST(ReadOnlyDatabase, ReadsCommittedRowsOnAnotherThreadWhileTheSessionWrites)
{
    Store store;
    auto tiles = store.Open("KelvoCabinets", "Address_File_Association");
    AppendTile(*tiles, TValue(5), TValue(1), 1, "plan.doc");
    const std::string file = store.session.DatabaseFileName("KelvoCabinets");

    std::vector<std::string> first;
    std::thread([&] {
        TReadOnlyDatabase db(file);
        first = Names(db);
    }).join();
    EXPECT_EQ(first, std::vector<std::string>{"1:plan.doc:0.000000"});

    // A connection kept open sees the session's next commit at its next query.
    TReadOnlyDatabase db(file);
    AppendTile(*tiles, TValue(5), TValue(2), 2, "");
    EXPECT_EQ(Names(db), (std::vector<std::string>{"1:plan.doc:0.000000", "2::0.000000"}));
    // NULL reads as 0 and "".
    TReadQuery nulls(db, "SELECT NULL, NULL, NULL");
    ASSERT_TRUE(nulls.Step());
    EXPECT_EQ(nulls.Int(0), 0);
    EXPECT_EQ(nulls.Float(1), 0.0);
    EXPECT_TRUE(nulls.Text(2).empty());
    EXPECT_FALSE(nulls.Step());
}

TEST(ReadOnlyDatabase, RefusesWritesMissingFilesAndFilesThatAreNoDatabase)
{
    Store store;
    store.Open("KelvoCabinets", "Address");
    TReadOnlyDatabase db(store.session.DatabaseFileName("KelvoCabinets"));
    TReadQuery write(db, "DELETE FROM \"Address\"");
    EXPECT_THROW(write.Step(), EDatabaseError);
    EXPECT_THROW(TReadQuery(db, "SELECT * FROM \"NoSuchTable\""), EDatabaseError);

    EXPECT_THROW(TReadOnlyDatabase(store.installRoot + "/missing.db"), EDatabaseError);
    const std::string junk = store.installRoot + "/junk.db";
    std::ofstream(junk) << std::string(4096, 'x');
    EXPECT_THROW(TReadOnlyDatabase{junk}, EDatabaseError);
}

}  // namespace
