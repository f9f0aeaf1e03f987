// Editing: required fields, events, where the cursor goes, field values,
// re-reading on Edit and the counter increment.

#include <gtest/gtest.h>

#include "platform/db/DatabaseError.h"
#include "platform/db/tests/DbTestSupport.h"

using namespace platform::db;
using kelvo::dbtest::AppendTile;
using kelvo::dbtest::Query;
using kelvo::dbtest::Store;

// A Post lacking a required field must throw an error quoting that field's name. It must also keep
// the row in its insert or edit state with the typed values, so the caller can fill the gap and
// post again.
TEST(Edit, APostLackingARequiredFieldFailsAndLeavesTheRowInEditState)
{
    Store store;
    auto nes = store.Open("KelvoCabinets", "Address", "Parent_NE");
    nes->Append();
    nes->FieldByName("ne_long_name").SetAsString("Plans");
    nes->FieldByName("Published").SetAsBoolean(true);
    try {
        nes->Post();
        FAIL() << "posted";
    } catch (const EDatabaseError& e) {
        // Only ID is missing here, because ne_long_name and Published are set, so the message must
        // name 'ID'.
        EXPECT_NE(std::string(e.what()).find("'ID'"), std::string::npos) << e.what();
    }
    EXPECT_EQ(nes->State(), TDataSetState::Insert);
    // The failed Post kept the typed name, so setting ID and posting again needs no retyping.
    EXPECT_EQ(nes->FieldByName("ne_long_name").AsString(), "Plans");
    nes->FieldByName("ID").SetAsInteger(7);
    nes->Post();
    EXPECT_EQ(nes->State(), TDataSetState::Browse);

    // A flag made required by the caller counts as well (the address cache's table).
    nes->FieldByName("Locked").SetRequired(true);
    nes->Edit();
    // The schema makes Published required, so clearing it alone makes Post refuse while in Edit.
    nes->FieldByName("Published").Clear();
    EXPECT_THROW(nes->Post(), EDatabaseError);
    EXPECT_EQ(nes->State(), TDataSetState::Edit);
    // With Published filled again, Locked is the only required field still empty, so the second
    // error must name it.
    nes->FieldByName("Published").SetAsBoolean(false);
    try {
        nes->Post();
        FAIL() << "posted";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("'Locked'"), std::string::npos) << e.what();
    }
    // Cancel drops the edit, and the file keeps the row as posted earlier: ID 7, Published stored
    // as 1, and Locked NULL, which Query shows as <null>.
    nes->Cancel();
    EXPECT_EQ(nes->RecordCount(), 1);
    EXPECT_EQ(Query(store.installRoot + "/Data/Tables/KelvoCabinets.db",
                    "SELECT ID, ne_long_name, Published, Locked FROM Address"),
              std::vector<std::string>{"7|Plans|1|<null>"});
}

TEST(Edit, EventsRunInOrderAndSeeTheTag)
{
    Store store;
    auto misc = store.Open("KelvoMisc", "Misc", "PrimaryKey");
    auto nes = store.Open("KelvoCabinets", "Address", "Parent_NE");
    std::vector<std::string> log;
    const auto state = [](const TTable& t) {
        return t.State() == TDataSetState::Insert ? "insert" : t.State() == TDataSetState::Edit ? "edit" : "browse";
    };
    // Only the handlers of nes set a tag, so this entry always logs tag 0.
    misc->AfterPost = [&](TTable& t) { log.push_back("misc after-post " + std::to_string(t.Tag())); };
    nes->OnNewRecord = [&](TTable& t) {
        // IncrementField posts the Misc row, so each new-record entry follows a "misc after-post"
        // entry. With the counter at 0, the first id is 1.
        t.FieldByName("ID").SetAsInteger(misc->IncrementField("TimeStamp"));
        t.FieldByName("Published").SetAsBoolean(true);
        t.FieldByName("Parent_Id").SetAsInteger(0);
        log.push_back(std::string("new-record ") + state(t));
    };
    nes->BeforePost = [&](TTable& t) {
        // The tag set here is still 3 when AfterPost runs, and by then the state is browse.
        t.SetTag(3);
        log.push_back(std::string("before-post ") + state(t));
    };
    nes->AfterPost = [&](TTable& t) {
        log.push_back("after-post " + std::to_string(t.Tag()) + " " + state(t) + " "
                      + t.FieldByName("ne_long_name").AsString());
    };
    nes->BeforeDelete = [&](TTable& t) {
        t.SetTag(4);
        log.push_back("before-delete " + t.FieldByName("ne_long_name").AsString());
    };
    nes->AfterDelete = [&](TTable& t) { log.push_back("after-delete " + std::to_string(t.Tag())); };

    nes->Append();
    // Values set inside OnNewRecord do not mark the row as modified; only the later SetAsString
    // does.
    EXPECT_FALSE(nes->Modified());  // the defaults do not count as a change
    EXPECT_EQ(nes->FieldByName("ID").AsInteger(), 1);  // the first id after a counter of 0
    nes->FieldByName("ne_long_name").SetAsString("First");
    EXPECT_TRUE(nes->Modified());
    nes->Post();
    // In browse state a second Post and a Cancel run no handlers and add nothing to the log.
    nes->Post();    // nothing to post
    nes->Cancel();  // nothing to cancel
    // This Append takes id 2 and logs new-record, but its Cancel posts nothing, so id 2 is never
    // stored.
    nes->Append();  // started and given up: the id is used all the same
    nes->Cancel();
    nes->Append();
    nes->FieldByName("ne_long_name").SetAsString("Third");
    // The row is in insert state with a change, so moving posts it first and logs both post events
    // for "Third".
    nes->First();  // moving posts the modified row
    ASSERT_TRUE(nes->Locate("ne_long_name", "First"));
    nes->Delete();
    EXPECT_EQ(log, (std::vector<std::string>{"misc after-post 0", "new-record insert", "before-post insert",
                                             "after-post 3 browse First", "misc after-post 0", "new-record insert",
                                             "misc after-post 0", "new-record insert", "before-post insert",
                                             "after-post 3 browse Third", "before-delete First",
                                             "after-delete 4"}));
    // Three Appends raised the counter to 3, although only two rows were ever stored.
    EXPECT_EQ(misc->FieldByName("TimeStamp").AsInteger(), 3);
    // Rows are ordered by Parent_Id then ID, and both rows have Parent_Id 0, so deleting ID 1
    // moves the cursor to ID 3.
    EXPECT_EQ(nes->FieldByName("ID").AsInteger(), 3);
}

// The Parent_Page index orders rows by page then Id, so appends for pages 4, 1 and 3 end up in the
// order 10, 30, 40.
TEST(Edit, PostStaysOnThePostedRowAndDeleteMovesToTheNextOne)
{
    Store store;
    auto items = store.Open("KelvoDesktop", "DeskItems", "Parent_Page");
    for (const int page : {4, 1, 3}) {
        items->Append();
        items->FieldByName("Id").SetAsInteger(page * 10);
        items->FieldByName("Parent_Page").SetAsInteger(page);
        items->Post();
        // After each Post the cursor stays on the row just posted.
        EXPECT_EQ(items->FieldByName("Id").AsInteger(), page * 10);
        EXPECT_FALSE(items->Bof() || items->Eof());
    }
    items->Append();
    items->FieldByName("Id").SetAsInteger(20);
    items->FieldByName("Parent_Page").SetAsInteger(2);
    // Page 2 sorts between 10 and 30, so 30 is next and 10 is two steps back.
    items->Post();
    items->Next();
    EXPECT_EQ(items->FieldByName("Id").AsInteger(), 30);
    items->Prior();
    items->Prior();
    EXPECT_EQ(items->FieldByName("Id").AsInteger(), 10);

    // Order now 10 20 30 40.
    items->Next();
    // Deleting Id 20 moves the cursor to the following row, 30.
    items->Delete();
    EXPECT_EQ(items->FieldByName("Id").AsInteger(), 30);
    EXPECT_FALSE(items->Eof());
    items->Last();
    // Deleting the last row, 40, leaves the cursor on the new last row, 30, with Eof set.
    items->Delete();
    EXPECT_EQ(items->FieldByName("Id").AsInteger(), 30);
    EXPECT_TRUE(items->Eof());
    items->Delete();
    items->Delete();
    // Once the two remaining rows are gone, the empty table is at Bof and Eof together.
    EXPECT_TRUE(items->IsEmpty());
    EXPECT_TRUE(items->Bof() && items->Eof());
}

// Each case sets one value in edit state. A value with shown text must keep that text through Post
// and a fresh read from the file, and a value without it must throw from SetValue.
TEST(Edit, FieldValuesAreConvertedAndStringsCutToTheirSize)
{
    Store store;
    auto tiles = store.Open("KelvoCabinets", "Address_File_Association", "ne_id");
    AppendTile(*tiles, 1, 1, 1);
    std::string sixtyChars, fiftyChars;
    // Fifty copies of a two-byte character go to fiftyChars and ten to sixtyChars, which then
    // becomes the full 60. Alias holds 50, so the cut counts characters, not bytes.
    for (int i = 0; i < 60; ++i)
        (i < 50 ? fiftyChars : sixtyChars) += "\xC3\xA9";  // é
    sixtyChars = fiftyChars + sixtyChars;
    const struct {
        const char* field;
        TValue value;
        const char* shown;  // nullptr: refused
    } cases[] = {
        {"Alias", sixtyChars, fiftyChars.c_str()},
        {"Alias", "plain", "plain"},
        {"Alias", 42, "42"},
        {"file_path", std::string(300, 'p'), nullptr},  // set below: 255 characters are kept
        {"file_type", 40000, nullptr},
        {"file_type", -32768, "-32768"},
        {"AviStart", "12", "12"},
        {"AviStart", " 7 ", "7"},
        {"AviStart", "abc", nullptr},
        {"AviStart", 2.5, "2"},
        {"AviStart", 3.5, "4"},
        {"AviStart", 3000000000LL, nullptr},
        {"Published", "True", "True"},
        {"Published", "false", "False"},
        {"Published", 5, "True"},
        {"Published", "0", "False"},
        {"Published", "maybe", nullptr},
        {"stop_time", "1.5", "1.5"},
        {"stop_time", 2, "2"},
        {"stop_time", "x", nullptr},
    };
    // Traces from the cases: AviStart trims blanks, gives 2 for 2.5 and 4 for 3.5, and refuses
    // 3000000000. Published reads 5 as True and "0" as False.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.Describe());
        tiles->Edit();
        TField& field = tiles->FieldByName(c.field);
        // file_path keeps the first 255 of 300 characters instead of refusing, so it is checked
        // apart and its edit dropped.
        if (std::string(c.field) == "file_path") {
            field.SetValue(c.value);
            EXPECT_EQ(field.AsString(), std::string(255, 'p'));
            tiles->Cancel();
            continue;
        }
        if (!c.shown) {
            // Cancel ends the edit, so the next case can start one.
            EXPECT_THROW(field.SetValue(c.value), EDatabaseError);
            tiles->Cancel();
            continue;
        }
        field.SetValue(c.value);
        EXPECT_EQ(field.AsString(), c.shown);
        tiles->Post();
        // Refresh and Locate reread the row from the file, so the check below sees what was
        // stored.
        tiles->Refresh();
        ASSERT_TRUE(tiles->Locate("ID", 1));
        EXPECT_EQ(tiles->FieldByName(c.field).AsString(), c.shown);  // as read back from the file
    }
    tiles->Edit();
    tiles->FieldByName("Alias").SetAsString("");
    // An empty string in a string field reads back as null.
    EXPECT_TRUE(tiles->FieldByName("Alias").IsNull());
    tiles->Post();
    // Post leaves the table in browse state, where setting a field throws.
    EXPECT_THROW(tiles->FieldByName("Alias").SetAsString("browse state"), EDatabaseError);

    TTable readOnly(store.session);
    readOnly.SetDatabaseName("KelvoCabinets");
    readOnly.SetTableName("Address_File_Association");
    readOnly.SetReadOnly(true);
    readOnly.Open();
    EXPECT_EQ(readOnly.RecordCount(), 1);
    EXPECT_THROW(readOnly.Append(), EDatabaseError);
    EXPECT_THROW(readOnly.Edit(), EDatabaseError);
    EXPECT_THROW(readOnly.Delete(), EDatabaseError);
    EXPECT_THROW(readOnly.IncrementField("file_id"), EDatabaseError);
    // SetReadOnly was called before Open; once the table is open, changing it is refused.
    EXPECT_THROW(readOnly.SetReadOnly(false), EDatabaseError);  // only while closed
}

// A second session on the same folders acts as another connection. Edit must reread the row, and
// Post must write only the fields this table changed.
TEST(Edit, EditReadsTheRowFromDiskAndPostWritesOnlyWhatChanged)
{
    Store store;
    auto tiles = store.Open("KelvoCabinets", "Address_File_Association", "ne_id");
    AppendTile(*tiles, 1, 1, 1, "old name");

    TSession other;  // another connection, as another running copy has
    other.SetInstallRoot(store.installRoot);
    other.SetPrivateDir(store.privateDir);
    TTable theirs(other);
    theirs.SetDatabaseName("KelvoCabinets");
    theirs.SetTableName("Address_File_Association");
    theirs.Open();
    theirs.Edit();
    theirs.FieldByName("file_long_name").SetAsString("their name");
    theirs.Post();

    EXPECT_EQ(tiles->FieldByName("file_long_name").AsString(), "old name");  // not read again yet
    tiles->Edit();
    // Edit reread the row from the file, so the other session's name appears.
    EXPECT_EQ(tiles->FieldByName("file_long_name").AsString(), "their name");
    theirs.Edit();
    theirs.FieldByName("Volume").SetAsInteger(10);
    theirs.Post();
    tiles->FieldByName("file_path").SetAsString("/docs/plan.doc");
    tiles->Post();
    // Volume 10, posted by the other session after this edit began, survives. Only file_path was
    // written here.
    EXPECT_EQ(Query(store.installRoot + "/Data/Tables/KelvoCabinets.db",
                    "SELECT file_long_name, file_path, Volume FROM Address_File_Association"),
              std::vector<std::string>{"their name|/docs/plan.doc|10"});
}

// IncrementField adds one in the file, returns the new value and posts, so AfterPost runs each
// time. The field name matches in any case.
TEST(Edit, IncrementFieldCountsFromTheFileAndRunsAfterPost)
{
    Store store;
    auto misc = store.Open("KelvoMisc", "Misc", "PrimaryKey");
    int posts = 0;
    misc->AfterPost = [&](TTable&) { ++posts; };
    EXPECT_EQ(misc->IncrementField("TimeStamp"), 1);
    EXPECT_EQ(misc->IncrementField("timestamp"), 2);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(misc->FieldByName("TimeStamp").AsInteger(), 2);
    EXPECT_EQ(Query(store.installRoot + "/Data/Tables/KelvoMisc.db", "SELECT TimeStamp FROM Misc"),
              std::vector<std::string>{"2"});
    // The schema test lists hubaddress as a string field, and counting it throws.
    EXPECT_THROW(misc->IncrementField("hubaddress"), EDatabaseError);

    // The desktop counter the same way.
    auto deskMisc = store.Open("KelvoDesktop", "DeskMisc", "NextId");
    EXPECT_EQ(deskMisc->IncrementField("NextId"), 1);
    // The other field of DeskMisc stays an empty string after the counter post.
    EXPECT_EQ(deskMisc->FieldByName("Settings").AsString(), "");
}
