// TRowUpdate: many rows written by one statement, each found by its rowid,
// stored as UpdateRow stores them; a row that is gone is written nowhere and
// a write that fails takes back the whole transaction.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/db/DatabaseError.h"
#include "platform/db/RowUpdate.h"
#include "platform/db/tests/DbTestSupport.h"

using namespace platform::db;
using kelvo::dbtest::Dump;
using kelvo::dbtest::Query;
using kelvo::dbtest::Store;

namespace {

// Runs SQL on the session's own connection.
void Exec(Store& store, const std::string& sqlText)
{
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(store.session.Handle(), sqlText.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
}

// Rows with ID 1..count, val1 = ID and Setting "row ID".
std::unique_ptr<TTable> FillRefs(Store& store, int count)
{
    auto refs = store.Open("KelvoCabinets", "StriptoFile_Ref");
    TTransaction transaction(store.session);
    for (int id = 1; id <= count; ++id) {
        refs->Append();
        refs->FieldByName("ID").SetAsInteger(id);
        refs->FieldByName("val1").SetAsInteger(id);
        refs->FieldByName("Setting").SetAsString("row " + std::to_string(id));
        refs->Post();
    }
    transaction.Commit();
    return refs;
}

int64_t RowIdOf(TTable& refs, int id)
{
    EXPECT_TRUE(refs.Locate("ID", id));
    return refs.RowId();
}

std::string File(Store& store) { return store.session.DatabaseFileName("KelvoCabinets"); }

// val1 and Setting of the row with that ID as plain SQLite holds them: kind and value.
std::string Held(Store& store, int id)
{
    const auto rows = Query(File(store), "SELECT typeof(val1) || ':' || quote(val1) || ' ' || typeof(Setting) || ':' || "
                                         "hex(Setting) FROM StriptoFile_Ref WHERE ID = " + std::to_string(id));
    return rows.size() == 1 ? rows[0] : "rows: " + std::to_string(rows.size());
}

}  // namespace

TEST(RowUpdate, RowIdIsTheRowidOfTheCurrentOrVisitedRow)
{
    Store store;
    auto refs = FillRefs(store, 3);
    const auto rowids = Query(File(store), "SELECT ID || '=' || rowid FROM StriptoFile_Ref ORDER BY ID");
    std::vector<std::string> visited;
    refs->ForEachRow("ID", "", {}, [&] {
        visited.push_back(refs->FieldByName("ID").AsString() + "=" + std::to_string(refs->RowId()));
    });
    EXPECT_EQ(visited, rowids);
    ASSERT_TRUE(refs->Locate("ID", 2));
    EXPECT_EQ(std::to_string(2) + "=" + std::to_string(refs->RowId()), rowids[1]);
    refs->Edit();
    EXPECT_EQ(std::to_string(2) + "=" + std::to_string(refs->RowId()), rowids[1]);
    refs->Cancel();
    refs->Append();
    EXPECT_EQ(refs->RowId(), 0);
    refs->Cancel();
    refs->Close();
    EXPECT_EQ(refs->RowId(), 0);
}

TEST(RowUpdate, WritesEachRowByItsRowidAsUpdateRowStoresIt)
{
    Store store;
    auto refs = FillRefs(store, 9);
    const struct {
        const char* what;
        TValue val1;
        TValue setting;
        const char* held;  // as Held gives it
    } cases[] = {
        {"quotes", 17, "it's \"quoted\"; --", "integer:17 text:69742773202271756F746564223B202D2D"},
        {"nulls and an empty text", TValue(), "", "null:NULL null:"},
        {"a number as text, a number into a text", "42", 12, "integer:42 text:3132"},
        {"a rounded float, bytes that are no text", 2.75, std::string("a\0b\xff\x01", 5), "integer:3 text:610062FF01"},
    };
    const size_t n = std::size(cases);
    std::vector<int64_t> rowids;
    for (size_t i = 0; i < n; ++i)
        rowids.push_back(RowIdOf(*refs, static_cast<int>(i + 1)));
    refs->First();
    {
        TTransaction transaction(store.session);
        TRowUpdate update(*refs, "val1;Setting");
        for (size_t i = 0; i < n; ++i) {
            SCOPED_TRACE(cases[i].what);
            EXPECT_TRUE(update.Write(rowids[i], {cases[i].val1, cases[i].setting}));
            // The same values through the general update, into the twin row.
            EXPECT_TRUE(refs->UpdateRow("ID", {static_cast<int>(n + i + 1)}, "val1;Setting",
                                        {cases[i].val1, cases[i].setting}));
        }
        transaction.Commit();
    }
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(Held(store, static_cast<int>(i + 1)), cases[i].held);
        EXPECT_EQ(Held(store, static_cast<int>(n + i + 1)), cases[i].held);
    }
    // The bytes read back through the table as they were given.
    ASSERT_TRUE(refs->Locate("ID", 4));
    EXPECT_EQ(refs->FieldByName("Setting").AsString(), std::string("a\0b\xff\x01", 5));
    // The row written by neither is as it was.
    EXPECT_EQ(Held(store, 9), "integer:9 text:" + std::string("726F772039"));
}

TEST(RowUpdate, CursorsShowTheWrittenValues)
{
    Store store;
    auto refs = FillRefs(store, 3);
    auto other = store.Open("KelvoCabinets", "StriptoFile_Ref");
    other->Last();
    ASSERT_EQ(other->FieldByName("Setting").AsString(), "row 3");
    const int64_t rowid = RowIdOf(*refs, 3);
    // The table stands on the row written: it shows the new values at once.
    TRowUpdate update(*refs, "Setting");
    EXPECT_TRUE(update.Write(rowid, {"written"}));
    EXPECT_EQ(refs->FieldByName("Setting").AsString(), "written");
    // Another cursor of the session reads afresh at its next move.
    other->First();
    other->Last();
    EXPECT_EQ(other->FieldByName("Setting").AsString(), "written");
}

TEST(RowUpdate, ARowThatIsGoneIsWrittenNowhere)
{
    Store store;
    auto refs = FillRefs(store, 3);
    const int64_t gone = RowIdOf(*refs, 2);
    refs->Delete();
    const auto before = Dump(File(store), "StriptoFile_Ref");
    TRowUpdate update(*refs, "val1;Setting");
    EXPECT_FALSE(update.Write(gone, {5, "nowhere"}));
    EXPECT_FALSE(update.Write(1000000, {5, "nowhere"}));
    EXPECT_EQ(Dump(File(store), "StriptoFile_Ref"), before);
    // The same update goes on writing the rows that are there.
    EXPECT_TRUE(update.Write(RowIdOf(*refs, 3), {30, "three"}));
    EXPECT_EQ(Held(store, 3), "integer:30 text:7468726565");
}

TEST(RowUpdate, AFailingWriteTakesBackEveryRowOfTheTransaction)
{
    const struct {
        const char* what;
        TValue val1;
        const char* message;  // a part of the error
    } cases[] = {
        {"a text that is no number", "twelve", "val1"},
        {"a number beyond the field's range", 1LL << 40, "val1"},
        {"a write SQLite refuses", 666, "Cannot update table StriptoFile_Ref: refused by the test"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Store store;
        auto refs = FillRefs(store, 4);
        Exec(store, "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON \"KelvoCabinets\".\"StriptoFile_Ref\" "
                    "WHEN new.val1 = 666 BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
        const auto before = Dump(File(store), "StriptoFile_Ref");
        std::vector<int64_t> rowids;
        for (int id = 1; id <= 4; ++id)
            rowids.push_back(RowIdOf(*refs, id));
        try {
            TTransaction transaction(store.session);
            TRowUpdate update(*refs, "val1;Setting");
            EXPECT_TRUE(update.Write(rowids[0], {10, "written"}));
            EXPECT_TRUE(update.Write(rowids[1], {20, "written"}));
            update.Write(rowids[2], {c.val1, "failed"});
            update.Write(rowids[3], {40, "written"});
            transaction.Commit();
            ADD_FAILURE() << "the failing write was taken";
        } catch (const EDatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(Dump(File(store), "StriptoFile_Ref"), before);
        // The table reads what the file holds.
        ASSERT_TRUE(refs->Locate("ID", 1));
        EXPECT_EQ(refs->FieldByName("Setting").AsString(), "row 1");
        // A later save writes as usual.
        TRowUpdate update(*refs, "Setting");
        EXPECT_TRUE(update.Write(rowids[0], {"later"}));
        EXPECT_EQ(Held(store, 1), "integer:1 text:6C61746572");
    }
}

TEST(RowUpdate, IsRefusedWhereUpdateRowIsRefused)
{
    Store store;
    auto refs = FillRefs(store, 1);
    EXPECT_THROW(TRowUpdate(*refs, "val1;NoSuchField"), EDatabaseError);
    TRowUpdate update(*refs, "val1;Setting");
    EXPECT_THROW(update.Write(RowIdOf(*refs, 1), {1}), EDatabaseError);  // one value per field

    auto tiles = store.Open("KelvoCabinets", "Address_File_Association");
    kelvo::dbtest::AppendTile(*tiles, 1, 1, 1, "tile");
    const int64_t tile = tiles->RowId();
    TRowUpdate tileUpdate(*tiles, "Alias;Published");
    EXPECT_THROW(tileUpdate.Write(tile, {"alias", TValue()}), EDatabaseError);  // a required field left empty
    EXPECT_TRUE(tileUpdate.Write(tile, {std::string(80, 'a'), true}));
    EXPECT_EQ(tiles->FieldByName("Alias").AsString(), std::string(50, 'a'));  // cut to the field's size

    refs->Close();
    EXPECT_THROW(TRowUpdate(*refs, "val1"), EDatabaseError);
    refs->SetReadOnly(true);
    refs->Open();
    EXPECT_THROW(TRowUpdate(*refs, "val1"), EDatabaseError);
}
