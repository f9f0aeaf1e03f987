// Reads and writes of many rows at once: ForEachRow visits what a walk of the
// cursor would meet, in the same order, and UpdateRow writes the row Locate
// finds, as a post would store it.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/db/DatabaseError.h"
#include "platform/db/tests/DbTestSupport.h"

using namespace platform::db;
using kelvo::dbtest::AppendTile;
using kelvo::dbtest::Store;

namespace {

// 400 tiles with ties and empty keys in the ne_id order; file types 7, 40
// and none; every third past (a stop time).
void FillTiles(Store& store, TTable& tiles)
{
    TTransaction transaction(store.session);
    for (int i = 0; i < 400; ++i) {
        AppendTile(tiles, i % 9 == 0 ? TValue() : TValue((i * 13) % 6), i % 11 == 0 ? TValue() : TValue((i * 7) % 50),
                   i, "tile " + std::to_string(i));
        tiles.Edit();
        tiles.FieldByName("file_type").SetValue(i % 5 == 0 ? TValue() : TValue(i % 2 ? 40 : 7));
        tiles.FieldByName("stop_time").SetAsFloat(i % 3 == 0 ? 45000.5 : 0);
        tiles.Post();
    }
    transaction.Commit();
}

// What a walk from the first row meets of the rows that `keep` keeps: file_id and name.
std::vector<std::string> Walk(TTable& t, bool (*keep)(TTable&))
{
    std::vector<std::string> seen;
    for (t.First(); !t.Eof(); t.Next())
        if (keep(t))
            seen.push_back(t.FieldByName("file_id").AsString() + " " + t.FieldByName("file_long_name").AsString());
    return seen;
}

std::vector<std::string> Visit(TTable& t, const std::string& keyFields, const std::vector<TValue>& values,
                               const std::string& readFields = "file_id;file_long_name")
{
    std::vector<std::string> seen;
    t.ForEachRow(readFields, keyFields, values, [&] {
        seen.push_back(t.FieldByName("file_id").AsString() + " " + t.FieldByName("file_long_name").AsString());
    });
    return seen;
}

}  // namespace

TEST(TableRows, ForEachRowVisitsWhatAWalkMeetsInTheSameOrder)
{
    Store store;
    auto tiles = store.Open("KelvoCabinets", "Address_File_Association", "ne_id");
    FillTiles(store, *tiles);
    const auto spillSets = [](TTable& t) { return t.FieldByName("file_type").AsInteger() == 40; };
    const auto all = [](TTable&) { return true; };

    struct Case {
        const char* name;
        std::string keyFields;
        std::vector<TValue> values;
        bool (*keep)(TTable&);
        std::string readFields;
    };
    const std::vector<Case> cases = {
        {"every row", "", {}, all, "file_id;file_long_name"},
        {"one file type", "file_type", {40}, spillSets, "file_id;file_long_name"},
        {"a text the number field reads as 40", "file_type", {"40"}, spillSets, "file_id;file_long_name"},
        // A field the query did not read is read by itself, with the right value.
        {"fields read again", "file_type", {40}, spillSets, "file_id"},
        {"two fields", "file_type;Parent_id", {40, 1},
         [](TTable& t) { return t.FieldByName("file_type").AsInteger() == 40 && t.FieldByName("Parent_id").AsInteger() == 1
                                && !t.FieldByName("Parent_id").IsNull(); },
         "file_id;file_long_name"},
        {"an empty key", "Parent_id", {TValue()}, [](TTable& t) { return t.FieldByName("Parent_id").IsNull(); },
         "file_id;file_long_name"},
        {"a value the field cannot hold", "file_type", {"forty"}, [](TTable&) { return false; },
         "file_id;file_long_name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> expected = Walk(*tiles, c.keep);
        if (std::string(c.name) != "a value the field cannot hold") {
            EXPECT_FALSE(expected.empty());
        }
        EXPECT_EQ(Visit(*tiles, c.keyFields, c.values, c.readFields), expected);
    }

    // Within a range, as the cursor's walk.
    tiles->SetRange({2}, {3});
    EXPECT_EQ(Visit(*tiles, "file_type", {40}), Walk(*tiles, spillSets));
    tiles->CancelRange();
}

TEST(TableRows, ForEachRowLeavesTheCursorWhereItStood)
{
    Store store;
    auto tiles = store.Open("KelvoCabinets", "Address_File_Association", "ne_id");
    FillTiles(store, *tiles);
    tiles->First();
    for (int i = 0; i < 100; ++i)
        tiles->Next();
    const std::string standing = tiles->FieldByName("file_long_name").AsString();
    int visited = 0;
    tiles->ForEachRow("file_id", "", {}, [&] { ++visited; });
    EXPECT_EQ(visited, 400);
    EXPECT_FALSE(tiles->Eof());
    EXPECT_EQ(tiles->FieldByName("file_long_name").AsString(), standing);
    // The walk goes on from there.
    int rest = 0;
    for (; !tiles->Eof(); tiles->Next())
        ++rest;
    EXPECT_EQ(rest, 300);

    // A visitor that throws leaves it in place too.
    tiles->Last();
    const std::string last = tiles->FieldByName("file_long_name").AsString();
    const bool bof = tiles->Bof(), eof = tiles->Eof();
    EXPECT_THROW(tiles->ForEachRow("file_id", "", {}, [] { throw EDatabaseError("stop"); }), EDatabaseError);
    EXPECT_EQ(tiles->FieldByName("file_long_name").AsString(), last);
    EXPECT_EQ(tiles->Bof(), bof);
    EXPECT_EQ(tiles->Eof(), eof);
    tiles->Prior();
    EXPECT_NE(tiles->FieldByName("file_long_name").AsString(), last);
}

TEST(TableRows, UpdateRowWritesTheRowLocateFindsAsAPostStoresIt)
{
    Store store;
    auto tiles = store.Open("KelvoCabinets", "Address_File_Association", "ne_id");
    FillTiles(store, *tiles);
    auto other = store.Open("KelvoCabinets", "Address_File_Association", "");

    // The row Locate finds by these keys (several rows share Parent_id 2).
    ASSERT_TRUE(tiles->Locate("Parent_id", 2));
    const int target = tiles->FieldByName("file_id").AsInteger();
    tiles->First();
    const std::string longAlias(80, 'a');
    EXPECT_TRUE(tiles->UpdateRow("Parent_id", {2}, "Alias;file_long_name;Order", {longAlias, "", "17"}));

    ASSERT_TRUE(other->Locate("file_id", target));
    EXPECT_EQ(other->FieldByName("Alias").AsString(), std::string(50, 'a'));  // cut to the field's size
    EXPECT_TRUE(other->FieldByName("file_long_name").IsNull());                 // an empty text is stored empty
    EXPECT_EQ(other->FieldByName("Order").AsInteger(), 17);
    // Only that row: the others of Parent_id 2 keep their names.
    int renamed = 0;
    tiles->ForEachRow("file_long_name", "Parent_id", {2}, [&] { renamed += tiles->FieldByName("file_long_name").IsNull(); });
    EXPECT_EQ(renamed, 1);

    // The cursor standing on the row shows the new values.
    ASSERT_TRUE(tiles->Locate("file_id", target));
    EXPECT_TRUE(tiles->UpdateRow("file_id", {target}, "file_long_name", {"renamed"}));
    EXPECT_EQ(tiles->FieldByName("file_long_name").AsString(), "renamed");
    EXPECT_EQ(kelvo::dbtest::Query(store.session.DatabaseFileName("KelvoCabinets"),
                                   "SELECT file_long_name FROM Address_File_Association WHERE file_id = "
                                       + std::to_string(target)),
              std::vector<std::string>{"renamed"});

    // No row, no write; a value a field cannot hold and an empty required field are refused.
    EXPECT_FALSE(tiles->UpdateRow("file_id", {100000}, "file_long_name", {"nowhere"}));
    EXPECT_THROW(tiles->UpdateRow("file_id", {target}, "Order", {100000}), EDatabaseError);
    EXPECT_THROW(tiles->UpdateRow("file_id", {target}, "Published", {TValue()}), EDatabaseError);
    EXPECT_EQ(tiles->FieldByName("Order").AsInteger(), 17);

    TTable readOnly(store.session);
    readOnly.SetDatabaseName("KelvoCabinets");
    readOnly.SetTableName("Address_File_Association");
    readOnly.SetReadOnly(true);
    readOnly.Open();
    EXPECT_THROW(readOnly.UpdateRow("file_id", {target}, "file_long_name", {"x"}), EDatabaseError);
}
