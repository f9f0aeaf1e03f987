// The cursor: index order with ties and empty keys, moves across batches,
// search, range and filter, and writes by other tables of the process.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "platform/db/DatabaseError.h"
#include "platform/db/tests/DbTestSupport.h"

using namespace platform::db;
using kelvo::dbtest::AppendTile;
using kelvo::dbtest::Store;

namespace {

// Collects the named field's integer at each row from First until Eof, in the cursor's current
// order; the walk leaves the cursor on the last row, as the first test then checks.
std::vector<int> WalkForward(TTable& t, const char* field)
{
    std::vector<int> seen;
    for (t.First(); !t.Eof(); t.Next())
        seen.push_back(t.FieldByName(field).AsInteger());
    return seen;
}

// Mirrors WalkForward from Last until Bof through Prior, so the result comes out in reverse order.
std::vector<int> WalkBackward(TTable& t, const char* field)
{
    std::vector<int> seen;
    for (t.Last(); !t.Bof(); t.Prior())
        seen.push_back(t.FieldByName(field).AsInteger());
    return seen;
}

// Builds the file_long_name the first test stores for a row, so 42 gives "n42", letting a later
// read be checked against the row's own file_id.
std::string NameOf(int fileId)
{
    std::string name = "n";
    name += std::to_string(fileId);
    return name;
}

// Ordering of an optional key as SQLite orders it: empty first.
bool Less(const std::optional<int>& a, const std::optional<int>& b) { return a != b && (!a || (b && *a < *b)); }

}  // namespace

// The walk over 2500 rows pages through several batches, and many rows share a key: parent only
// takes 0 to 4, id 0 to 39, and either can be empty. The expected order is a stable sort on
// (parent, id), so rows with the same key stay in insertion order.
TEST(Cursor, WalksInIndexOrderWithTiesAndEmptyKeysAcrossBatches)
{
    Store store;
    auto tiles = store.Open("KelvoCabinets", "Address_File_Association", "ne_id");
    struct Row {
        std::optional<int> parent, id;
        int fileId;
    };
    std::vector<Row> rows;
    {
        // All 2500 appends happen inside one transaction, committed before any walk starts.
        TTransaction transaction(store.session);
        for (int i = 0; i < 2500; ++i) {
            // For example, i=14 gives an empty parent (14%7==0) and id (14*7)%40=18, while i=22
            // gives parent (22*13)%5=1 and an empty id (22%11==0).
            Row r{i % 7 == 0 ? std::nullopt : std::optional<int>((i * 13) % 5),
                  i % 11 == 0 ? std::nullopt : std::optional<int>((i * 7) % 40), i};
            AppendTile(*tiles, r.parent ? TValue(*r.parent) : TValue(), r.id ? TValue(*r.id) : TValue(), i,
                       NameOf(i));
            rows.push_back(r);
        }
        transaction.Commit();
    }
    auto byIndex = rows;
    std::stable_sort(byIndex.begin(), byIndex.end(), [](const Row& a, const Row& b) {
        return Less(a.parent, b.parent) || (a.parent == b.parent && Less(a.id, b.id));
    });
    std::vector<int> expected;
    for (const auto& r : byIndex)
        expected.push_back(r.fileId);

    EXPECT_EQ(WalkForward(*tiles, "file_id"), expected);
    EXPECT_TRUE(tiles->Eof());
    EXPECT_FALSE(tiles->Bof());
    EXPECT_EQ(tiles->FieldByName("file_id").AsInteger(), expected.back());  // stays on the last row
    // Next past the end keeps Eof set and leaves the current row where it was.
    tiles->Next();
    EXPECT_TRUE(tiles->Eof());
    EXPECT_EQ(tiles->FieldByName("file_id").AsInteger(), expected.back());
    EXPECT_EQ(WalkBackward(*tiles, "file_id"), std::vector<int>(expected.rbegin(), expected.rend()));
    EXPECT_TRUE(tiles->Bof());
    EXPECT_EQ(tiles->FieldByName("file_id").AsInteger(), expected.front());
    EXPECT_EQ(tiles->RecordCount(), 2500);

    // A walk reads the fields it has read so far; one first read deep into
    // the walk, in either direction, still shows the row's own value.
    for (const bool forward : {true, false}) {
        // n is the row's position in the walk. With 2500 rows, n>500 and n%97==0 hold for 582,
        // 679, ..., 2425, which is 20 positions, hence the count checked after the loop.
        size_t n = 0, checked = 0;
        // The loop's last clause both moves and counts, so a backward walk compares each row
        // against expected read from its end.
        for (forward ? tiles->First() : tiles->Last(); !(forward ? tiles->Eof() : tiles->Bof());
             forward ? tiles->Next() : tiles->Prior(), ++n) {
            const int fileId = tiles->FieldByName("file_id").AsInteger();
            ASSERT_EQ(fileId, forward ? expected[n] : expected[expected.size() - 1 - n]);
            if (n > 500 && n % 97 == 0) {
                ASSERT_EQ(tiles->FieldByName("file_long_name").AsString(), NameOf(fileId));
                ++checked;
            }
        }
        EXPECT_EQ(checked, 20u);
    }

    // Back and forth across batch boundaries.
    const struct {
        int forward, back, forwardAgain;
    } moves[] = {{1000, 600, 300}, {40, 39, 1}, {2499, 2000, 1999}, {5, 0, 70}};
    for (const auto& m : moves) {
        tiles->First();
        for (int i = 0; i < m.forward; ++i)
            tiles->Next();
        for (int i = 0; i < m.back; ++i)
            tiles->Prior();
        for (int i = 0; i < m.forwardAgain; ++i)
            tiles->Next();
        EXPECT_EQ(tiles->FieldByName("file_id").AsInteger(),
                  expected[static_cast<size_t>(m.forward - m.back + m.forwardAgain)])
            << m.forward << " " << m.back << " " << m.forwardAgain;
    }

    // The primary order: ID, then the order of insertion.
    tiles->SetIndexName("");
    auto byId = rows;
    // Only id is compared here, so rows with an empty id come first and the parent plays no part.
    std::stable_sort(byId.begin(), byId.end(), [](const Row& a, const Row& b) { return Less(a.id, b.id); });
    std::vector<int> expectedById;
    for (const auto& r : byId)
        expectedById.push_back(r.fileId);
    EXPECT_EQ(WalkForward(*tiles, "file_id"), expectedById);
}

// On an empty table the fields read as null, with "" and 0 as their string and integer forms.
// Moves change nothing, Delete and IncrementField throw, and Edit becomes an insert that Cancel
// takes back.
TEST(Cursor, AnEmptyTableIsBothAtItsStartAndItsEnd)
{
    Store store;
    auto pages = store.Open("KelvoDesktop", "DeskPages", "Order");
    EXPECT_TRUE(pages->Bof());
    EXPECT_TRUE(pages->Eof());
    EXPECT_TRUE(pages->IsEmpty());
    EXPECT_EQ(pages->RecordCount(), 0);
    EXPECT_TRUE(pages->FieldByName("Page_Name").IsNull());
    EXPECT_EQ(pages->FieldByName("Page_Name").AsString(), "");
    EXPECT_EQ(pages->FieldByName("Order").AsInteger(), 0);
    pages->Next();
    pages->Prior();
    pages->Last();
    EXPECT_TRUE(pages->Bof() && pages->Eof());
    EXPECT_THROW(pages->Delete(), EDatabaseError);
    EXPECT_THROW(pages->IncrementField("Order"), EDatabaseError);
    pages->Edit();  // on an empty table, Edit starts an insert
    EXPECT_EQ(pages->State(), TDataSetState::Insert);
    // While the insert is pending the table no longer reports itself empty.
    EXPECT_FALSE(pages->IsEmpty());
    pages->Cancel();
    EXPECT_TRUE(pages->IsEmpty());
}

// Seven rows are checked against searches (Locate, FindKey) and views (ranges, filters), each
// judged by the order of the walk that follows.
TEST(Cursor, LocateFindKeyRangeAndFilter)
{
    Store store;
    auto text = store.Open("KelvoFields", "F_Text", "MainFilter");
    const struct {
        int id, parent;
        double stop;
        bool published;
        const char* label;
    } data[] = {{10, 5, 0, true, "a"}, {3, 5, 0, true, "b"},  {7, 5, 1.5, true, "c"}, {4, 2, 0, false, "d"},
                {8, 9, 0, true, "e"},  {1, 5, 0, false, "f"}, {6, 3, 2.0, true, "g"}};
    for (const auto& d : data) {
        text->Append();
        text->FieldByName("ID").SetAsInteger(d.id);
        text->FieldByName("Parent_Id").SetAsInteger(d.parent);
        text->FieldByName("stop_time").SetAsFloat(d.stop);
        text->FieldByName("Published").SetAsBoolean(d.published);
        text->FieldByName("F_Label").SetAsString(d.label);
        text->Post();
    }
    // Index order (Parent_Id, stop_time, ID): d g f b a c e.
    const auto labels = [&]() {
        std::string seen;
        for (text->First(); !text->Eof(); text->Next())
            seen += text->FieldByName("F_Label").AsString();
        return seen;
    };
    EXPECT_EQ(labels(), "dgfbace");

    // Each search runs right after First, so the cursor starts on "d", and a search that finds
    // nothing leaves it there.
    const struct {
        const char* what;
        std::function<bool(TTable&)> search;
        bool found;
        const char* current;  // the row the cursor is on afterwards (it starts on "d")
    } searches[] = {
        {"locate one field: first in index order", [](TTable& t) { return t.Locate("Parent_Id", 5); }, true, "f"},
        {"locate two fields", [](TTable& t) { return t.Locate("parent_id;STOP_TIME", {5, 1.5}); }, true, "c"},
        {"locate a text", [](TTable& t) { return t.Locate("F_Label", "e"); }, true, "e"},
        {"locate, no match: stays", [](TTable& t) { return t.Locate("Parent_Id", 4); }, false, "d"},
        {"locate a value the field cannot hold", [](TTable& t) { return t.Locate("Parent_Id", "x"); }, false, "d"},
        {"find key, one field", [](TTable& t) { return t.FindKey({5}); }, true, "f"},
        {"find key, two fields", [](TTable& t) { return t.FindKey({5, 1.5}); }, true, "c"},
        {"find key, no match", [](TTable& t) { return t.FindKey({6}); }, false, "d"},
    };
    for (const auto& s : searches) {
        SCOPED_TRACE(s.what);
        text->First();
        const bool found = s.search(*text);
        EXPECT_EQ(found, s.found);
        EXPECT_EQ(text->FieldByName("F_Label").AsString(), s.current);
        if (found) {
            // The walk goes on in index order from the found row.
            const std::string order = "dgfbace";
            // next is the position after the found label: "e" sits at 6, so next equals the size
            // of 7 and Next must reach Eof.
            const size_t next = order.find(s.current) + 1;
            text->Next();
            EXPECT_EQ(text->Eof(), next == order.size());
            if (next < order.size()) {
                EXPECT_EQ(text->FieldByName("F_Label").AsString(), order.substr(next, 1));
            }
        }
    }

    // Each view is set, walked and counted, then cleared at the end of the loop so the next view
    // starts from the whole table.
    const struct {
        const char* what;
        std::function<void(TTable&)> restrict;
        const char* rows;
    } views[] = {
        {"range on both fields", [](TTable& t) { t.SetRange({5, 0}, {5, 0}); }, "fba"},
        {"range on the first field", [](TTable& t) { t.SetRange({3}, {5}); }, "gfbac"},
        {"range across keys", [](TTable& t) { t.SetRange({5, 0.5}, {9, 0}); }, "ce"},
        {"empty range", [](TTable& t) { t.SetRange({6}, {8}); }, ""},
        {"filter", [](TTable& t) { t.SetFilter("[Published] = false"); t.SetFiltered(true); }, "df"},
        {"filter on a text", [](TTable& t) { t.SetFilter("F_Label = 'e'"); t.SetFiltered(true); }, "e"},
        {"filter given as field and value", [](TTable& t) { t.SetFieldFilter("stop_time", 1.5); t.SetFiltered(true); },
         "c"},
        {"filter and range",
         [](TTable& t) {
             t.SetFilter("[published] = TRUE");
             t.SetFiltered(true);
             t.SetRange({5, 0}, {5, 0});
         },
         "ba"},
        {"filter set but not on", [](TTable& t) { t.SetFilter("[Published] = false"); }, "dgfbace"},
    };
    // The range {5, 0.5} to {9, 0} keeps c (5, 1.5) and e (9, 0) but not b or a (5, 0): bounds
    // compare the leading key fields together, in index order.
    for (const auto& v : views) {
        SCOPED_TRACE(v.what);
        v.restrict(*text);
        EXPECT_EQ(labels(), v.rows);
        // RecordCount and IsEmpty must agree with the walk for every view.
        EXPECT_EQ(text->RecordCount(), static_cast<int>(std::string(v.rows).size()));
        EXPECT_EQ(text->IsEmpty(), std::string(v.rows).empty());
        if (!std::string(v.rows).empty()) {
            // Search stays inside the range and filter.
            EXPECT_FALSE(text->Locate("F_Label", "g") && std::string(v.rows).find('g') == std::string::npos);
        }
        // Range, filter switch and filter text are all reset, which the final walk over the whole
        // table confirms.
        text->CancelRange();
        text->SetFiltered(false);
        text->SetFilter("");
    }
    EXPECT_EQ(labels(), "dgfbace");
    // A filter without an operator, one on an unknown field, and a field filter whose value the
    // field cannot hold all throw, and the Filter() check shows the failed calls left the filter
    // text empty.
    EXPECT_THROW(text->SetFilter("Published false"), EDatabaseError);
    EXPECT_THROW(text->SetFilter("[NoSuchField] = 1"), EDatabaseError);
    EXPECT_THROW(text->SetFieldFilter("Parent_Id", "not a number"), EDatabaseError);
    EXPECT_EQ(text->Filter(), "");
    EXPECT_THROW(text->SetRange({1, 2, 3}, {1, 2, 3}), EDatabaseError);
    EXPECT_THROW(text->Locate("NoSuchField", 1), EDatabaseError);
}

// Two tables are open on the same files. While the walker stands on ID 50, the writer replaces the
// row with ID 51, renames ID 53 and adds a parent-0 row that sorts before all others. The walker
// must see each change on its next moves.
TEST(Cursor, SeesWritesOfAnotherTableOfTheProcessWhenItMoves)
{
    Store store;
    auto walker = store.Open("KelvoCabinets", "Address_File_Association", "ne_id");
    auto writer = store.Open("KelvoCabinets", "Address_File_Association", "ne_id");
    // The 200 rows all have parent 1, with ID and file_id both running 1 to 200, so in ne_id order
    // the row at position i has ID i.
    for (int i = 1; i <= 200; ++i)
        AppendTile(*writer, 1, i, i, "tile " + std::to_string(i));
    walker->First();
    for (int i = 1; i < 50; ++i)
        walker->Next();
    // First plus 49 Next calls puts the walker on the 50th row, ID 50.
    ASSERT_EQ(walker->FieldByName("ID").AsInteger(), 50);

    ASSERT_TRUE(writer->Locate("ID", 51));
    writer->Delete();
    AppendTile(*writer, 1, 51, 1000, "replacement");
    ASSERT_TRUE(writer->Locate("ID", 53));
    writer->Edit();
    writer->FieldByName("file_long_name").SetAsString("renamed");
    writer->Post();
    AppendTile(*writer, 0, 500, 2000, "moved before the walker");

    // The next row is ID 51, now the replacement with file_id 1000; two more Next calls reach ID
    // 53 with its new name.
    walker->Next();
    EXPECT_EQ(walker->FieldByName("file_id").AsInteger(), 1000);
    walker->Next();
    walker->Next();
    EXPECT_EQ(walker->FieldByName("file_long_name").AsString(), "renamed");
    walker->Prior();
    walker->Prior();
    walker->Prior();
    // Three Prior calls return to ID 50, because the new parent-0 row lies before the walker, not
    // between.
    EXPECT_EQ(walker->FieldByName("ID").AsInteger(), 50);
    walker->First();
    // First now lands on the new parent-0 row, file_id 2000.
    EXPECT_EQ(walker->FieldByName("file_id").AsInteger(), 2000);
}
