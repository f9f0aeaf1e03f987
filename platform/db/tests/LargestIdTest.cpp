// The largest id in use in a table, as the counters are raised to it.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/db/DatabaseError.h"
#include "platform/db/LargestId.h"
#include "platform/db/tests/DbTestSupport.h"

using namespace platform::db;
using kelvo::dbtest::Store;

namespace {

// Opening the database first makes its tables reachable on the session's handle as
// "alias"."table".
void Exec(Store& store, const std::string& sqlText)
{
    store.session.OpenDatabase("KelvoCabinets");
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(store.session.Handle(), sqlText.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
}

}  // namespace

TEST(LargestId, IsTheLargestNumberOfTheIdFieldAndNeverAText)
{
    // Only numbers count. Texts, even those holding digits, and NULLs are skipped, so an empty or
    // text-only table gives 0, and 9.75 counts as 9.
    const struct {
        const char* rows;
        int64_t largest;
    } cases[] = {
        {"", 0},
        {"(NULL)", 0},
        {"(3), (41), (7)", 41},
        {"(3), ('x99'), ('12abc'), (NULL)", 3},
        {"(-5)", -5},
        {"(8), (9.75)", 9},
        {"('only text')", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        Store store;
        // An empty rows text leaves the table empty.
        if (*c.rows)
            Exec(store, std::string("INSERT INTO \"KelvoCabinets\".\"StriptoFile_Ref\" (ID) VALUES ") + c.rows);
        EXPECT_EQ(LargestId(store.session, "KelvoCabinets", "StriptoFile_Ref"), c.largest);
    }
}

TEST(LargestId, FindsTheTableByDatabaseAndIdSpelling)
{
    Store store;
    TDatabase desktop(store.session, "KelvoDekstop", "KelvoDesktop");
    store.session.OpenDatabase("KelvoDesktop");
    Exec(store, "INSERT INTO \"KelvoDesktop\".\"DeskItems\" (Id) VALUES (5), (12)");
    // The TDatabase above makes KelvoDekstop a name for KelvoDesktop, and the table name matches
    // in lower case.
    EXPECT_EQ(LargestId(store.session, "KelvoDekstop", "deskitems"), 12) << "a database name, the table in any case";
    EXPECT_THROW(LargestId(store.session, "KelvoDesktop", "NoSuchTable"), EDatabaseError);
}
