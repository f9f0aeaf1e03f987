// The schema on disk, the alias folders and files that are no database.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

#include "platform/db/DatabaseError.h"
#include "platform/db/tests/DbTestSupport.h"

namespace fs = std::filesystem;
using namespace platform::db;
using kelvo::dbtest::Query;
using kelvo::dbtest::Store;
using kelvo::test::WriteFile;

namespace {

// The four aliases the tests open; without an alias file each lives at the path FileOf builds.
const char* const kAliases[] = {"KelvoCabinets", "KelvoFields", "KelvoMisc", "KelvoDesktop"};

std::string FileOf(const Store& store, const std::string& alias)
{
    return store.installRoot + "/Data/Tables/" + alias + ".db";
}

// Runs SQL on a database file as another program would, outside the session.
bool ExecOnFile(const std::string& file, const char* sql)
{
    sqlite3* db = nullptr;
    // This uses its own connection, not the session's, and closes it before returning.
    // sqlite3_close is called either way, because a failed sqlite3_open can still hand back a
    // handle.
    const bool opened = sqlite3_open(file.c_str(), &db) == SQLITE_OK;
    // Returns false if the open or any statement fails; the error text is dropped.
    const bool done = opened && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

// Writes aliases.ini for one test and removes it afterwards.
struct AliasFile {
    // The destructor removes the file even when an assertion ends the test early, so the next test
    // starts without it.
    explicit AliasFile(const std::string& content) { WriteFile(TSession::AliasFileName(), content); }
    ~AliasFile() { fs::remove(TSession::AliasFileName()); }
};

}  // namespace

// Opening every alias creates its tables. The test checks field counts, that no extra table
// exists, WAL mode, column types, index columns and the starting counter rows.
TEST(Schema, CreatesEveryTableWithItsFieldsAndIndexes)
{
    Store store;
    for (const char* alias : kAliases)
        store.session.OpenDatabase(alias);

    const struct {
        const char* alias;
        const char* table;
        size_t fields;
    } tables[] = {
        {"KelvoCabinets", "Address", 11},  {"KelvoCabinets", "Address_File_Association", 23},
        {"KelvoCabinets", "StriptoFile_Ref", 7}, {"KelvoCabinets", "CascadeIntent", 1},
        {"KelvoFields", "Fields", 9},
        {"KelvoFields", "F_Book", 13},     {"KelvoFields", "F_CheckBox", 13},
        {"KelvoFields", "F_List", 14},     {"KelvoFields", "F_Rank", 17},
        {"KelvoFields", "F_Date", 13},     {"KelvoFields", "F_Text", 12},
        {"KelvoFields", "ObjectModel", 7}, {"KelvoFields", "Connection", 1},
        {"KelvoMisc", "Misc", 4},          {"KelvoMisc", "CabConfig", 18},
        {"KelvoMisc", "Lists", 2},         {"KelvoDesktop", "DeskPages", 5},
        {"KelvoDesktop", "DeskItems", 10}, {"KelvoDesktop", "DeskLines", 9},
        {"KelvoDesktop", "DeskMisc", 2},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.table);
        EXPECT_EQ(Query(FileOf(store, t.alias), std::string("PRAGMA table_info(\"") + t.table + "\")").size(),
                  t.fields);
    }
    for (const char* alias : kAliases) {
        // This counts the listed tables of the alias, for example 3 for KelvoMisc (Misc,
        // CabConfig, Lists). sqlite_master must hold exactly that many tables.
        size_t expected = 0;
        for (const auto& t : tables)
            expected += std::string(t.alias) == alias;
        EXPECT_EQ(Query(FileOf(store, alias), "SELECT name FROM sqlite_master WHERE type='table'").size(), expected)
            << alias;
        // The journal mode is read through a fresh connection, so it is what the file itself
        // holds.
        EXPECT_EQ(Query(FileOf(store, alias), "PRAGMA journal_mode"), std::vector<std::string>{"wal"}) << alias;
    }

    const struct {
        const char* alias;
        const char* table;
        const char* field;
        const char* sqlType;
    } columns[] = {
        {"KelvoCabinets", "Address", "level", "INTEGER"},
        {"KelvoCabinets", "Address", "start_time", "REAL"},
        {"KelvoCabinets", "Address_File_Association", "Order", "INTEGER"},
        {"KelvoCabinets", "Address_File_Association", "Alias", "TEXT"},
        {"KelvoCabinets", "StriptoFile_Ref", "Setting", "TEXT"},
        {"KelvoFields", "Fields", "Last Modified", "REAL"},
        {"KelvoFields", "F_CheckBox", "published", "INTEGER"},
        {"KelvoFields", "F_CheckBox", "F_Content", "INTEGER"},
        {"KelvoFields", "F_Date", "F_Content", "REAL"},
        {"KelvoFields", "F_List", "List_Reference", "INTEGER"},
        {"KelvoFields", "F_Rank", "LargeStep", "INTEGER"},
        {"KelvoMisc", "CabConfig", "Box34", "INTEGER"},
        {"KelvoMisc", "Misc", "hubuserpwd", "TEXT"},
        {"KelvoDesktop", "DeskMisc", "Settings", "TEXT"},
        {"KelvoDesktop", "DeskLines", "LineColor", "INTEGER"},
    };
    // A field name can have different types in different tables, as F_Content is INTEGER in
    // F_CheckBox and REAL in F_Date. Smallint fields such as Address.level are stored as INTEGER.
    for (const auto& c : columns) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        EXPECT_EQ(Query(FileOf(store, c.alias), std::string("SELECT type FROM pragma_table_info('") + c.table
                                                    + "') WHERE name='" + c.field + "'"),
                  std::vector<std::string>{c.sqlType});
    }

    // Each index keeps equal keys together in id order.
    const struct {
        const char* alias;
        const char* index;
        const char* columns;
    } indexes[] = {
        {"KelvoCabinets", "Address.Parent_NE", "Parent_Id,ID"},
        {"KelvoCabinets", "Address.PrimaryKey", "ID"},
        {"KelvoCabinets", "Address_File_Association.ne_id", "Parent_id,ID"},
        {"KelvoCabinets", "Address_File_Association.file_type", "file_type,ID"},
        {"KelvoCabinets", "StriptoFile_Ref.Parent_Id", "Parent_Id,ID"},
        {"KelvoFields", "Fields.ObjModel", "Parent_Id,ModelAlias,ID"},
        {"KelvoFields", "F_Book.MainFilter", "Parent_Id,stop_time,ID"},
        {"KelvoFields", "F_Text.MainFilter", "Parent_Id,stop_time,ID"},
        {"KelvoFields", "ObjectModel.PrimaryKey", "Id"},
        {"KelvoMisc", "Misc.PrimaryKey", "TimeStamp"},
        {"KelvoMisc", "CabConfig.ConfigName", "ConfigName,ID"},
        {"KelvoDesktop", "DeskPages.Order", "Order,Id"},
        {"KelvoDesktop", "DeskItems.Parent_Page", "Parent_Page,Id"},
        {"KelvoDesktop", "DeskLines.Parent_Page", "Parent_Page,Id"},
        {"KelvoDesktop", "DeskMisc.NextId", "NextId"},
    };
    // The columns are ordered by seqno and joined with commas, giving for example "Parent_Id,ID".
    for (const auto& i : indexes) {
        SCOPED_TRACE(i.index);
        const auto names = Query(FileOf(store, i.alias),
                                 std::string("SELECT name FROM pragma_index_info('") + i.index + "') ORDER BY seqno");
        std::string joined;
        for (const auto& n : names)
            joined += (joined.empty() ? "" : ",") + n;
        EXPECT_EQ(joined, i.columns);
    }

    // The counter tables start with one row each.
    EXPECT_EQ(Query(FileOf(store, "KelvoMisc"), "SELECT TimeStamp FROM Misc"), std::vector<std::string>{"0"});
    // Query shows NULL as <null>, so the empty text after the bar means Settings starts as "" and
    // not NULL.
    EXPECT_EQ(Query(FileOf(store, "KelvoDesktop"), "SELECT NextId, Settings FROM DeskMisc"),
              std::vector<std::string>{"0|"});
}

// For each listed field, the session must report its name, type, size and required flag. Every
// non-string field listed has size 0.
TEST(Schema, FieldsCarryTheirRequiredFlagsAndSizes)
{
    Store store;
    const struct {
        const char* alias;
        const char* table;
        const char* field;
        TFieldType type;
        int size;
        bool required;
    } fields[] = {
        {"KelvoCabinets", "Address", "ID", TFieldType::Integer, 0, true},
        {"KelvoCabinets", "Address", "Published", TFieldType::Boolean, 0, true},
        {"KelvoCabinets", "Address", "Locked", TFieldType::Boolean, 0, false},
        {"KelvoCabinets", "Address", "ne_long_name", TFieldType::String, 255, false},
        {"KelvoCabinets", "Address", "level", TFieldType::Smallint, 0, false},
        {"KelvoCabinets", "Address_File_Association", "SharedFields", TFieldType::Boolean, 0, true},
        {"KelvoCabinets", "Address_File_Association", "Alias", TFieldType::String, 50, false},
        {"KelvoFields", "Fields", "Published", TFieldType::Boolean, 0, false},
        {"KelvoFields", "F_Book", "Published", TFieldType::Boolean, 0, true},
        {"KelvoFields", "F_CheckBox", "published", TFieldType::Boolean, 0, false},
        {"KelvoFields", "F_Date", "published", TFieldType::Boolean, 0, true},
        {"KelvoFields", "F_Date", "F_Content", TFieldType::DateTime, 0, false},
        {"KelvoFields", "F_Text", "F_Label", TFieldType::String, 255, false},
        {"KelvoFields", "F_List", "F_Label", TFieldType::String, 50, false},
        {"KelvoFields", "ObjectModel", "F_Contents", TFieldType::Memo, 0, false},
        {"KelvoMisc", "Misc", "hubaddress", TFieldType::String, 15, false},
        {"KelvoMisc", "CabConfig", "IsATile", TFieldType::Boolean, 0, true},
        {"KelvoDesktop", "DeskItems", "Left", TFieldType::Smallint, 0, false},
        {"KelvoDesktop", "DeskPages", "thepath", TFieldType::String, 255, false},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(std::string(f.table) + "." + f.field);
        // The table is opened without an index name, only to read its fields.
        auto table = store.Open(f.alias, f.table);
        const TField& field = table->FieldByName(f.field);
        // FieldName must return the listed spelling, which differs by table, such as published in
        // F_CheckBox and Published in Fields.
        EXPECT_EQ(field.FieldName(), f.field);
        EXPECT_EQ(field.DataType(), f.type);
        EXPECT_EQ(field.Size(), f.size);
        EXPECT_EQ(field.Required(), f.required);
    }
}

// A Misc table in an older layout, with only TimeStamp, is widened to the current four columns on
// open. Its one row keeps its value.
TEST(Schema, AnOlderFileGetsTheFieldsItLacksAndKeepsItsRows)
{
    Store store;
    const std::string file = FileOf(store, "KelvoMisc");
    // The folder must exist before sqlite3_open can create a file in it.
    fs::create_directories(fs::path(file).parent_path());
    ASSERT_TRUE(ExecOnFile(file, "CREATE TABLE Misc (TimeStamp INTEGER); INSERT INTO Misc VALUES (41);"));
    auto misc = store.Open("KelvoMisc", "Misc");
    EXPECT_EQ(misc->RecordCount(), 1);
    EXPECT_EQ(misc->FieldByName("TimeStamp").AsInteger(), 41);
    // A column added to an existing row reads as null.
    EXPECT_TRUE(misc->FieldByName("hubuserid").IsNull());
    EXPECT_EQ(Query(file, "SELECT count(*) FROM pragma_table_info('Misc')"), std::vector<std::string>{"4"});
}

// An index dropped from an existing file is rebuilt when a new session opens the file, with no
// damage reported and the rows kept.
TEST(Schema, AFileMadeBeforeAnIndexGetsItAndKeepsItsRows)
{
    Store store;
    store.session.OpenDatabase("KelvoCabinets");
    const std::string file = FileOf(store, "KelvoCabinets");
    ASSERT_TRUE(ExecOnFile(file, "DROP INDEX \"Address_File_Association.file_type\";"
                         "INSERT INTO Address_File_Association (ID, file_type, Published, SharedFields) "
                         "VALUES (5, 40, 1, 0), (6, 7, 1, 0);"));
    ASSERT_TRUE(Query(file, "SELECT name FROM pragma_index_info('Address_File_Association.file_type')").empty());
    // A fresh session on the same folders runs the opening checks again on a file the store's
    // session already opened.
    TSession session;
    session.SetInstallRoot(store.installRoot);
    session.SetPrivateDir(store.privateDir);
    session.OpenDatabase("KelvoCabinets");
    EXPECT_TRUE(session.DamageFound().empty());
    EXPECT_EQ(Query(file, "SELECT name FROM pragma_index_info('Address_File_Association.file_type') ORDER BY seqno"),
              (std::vector<std::string>{"file_type", "ID"}));
    EXPECT_EQ(Query(file, "SELECT ID FROM Address_File_Association WHERE file_type = 40"),
              std::vector<std::string>{"5"});
}

// Opening counts and keeps rows whose ID is not a number, makes a missing table anew and empty,
// and rebuilds a missing index without a report. Each report names its table and file, in table
// order.
TEST(Schema, ReopeningMendsWhatIsMissingAndSaysTheDamageInTableOrder)
{
    Store store;
    store.session.OpenDatabase("KelvoCabinets");
    const std::string file = FileOf(store, "KelvoCabinets");
    // 'x1', 'x2' and 'y' are stored in ID columns as text; 7 is a number and is not reported.
    ASSERT_TRUE(ExecOnFile(file, "INSERT INTO Address (ID, Published) VALUES ('x1', 1), ('x2', 1), (7, 1);"
                         "INSERT INTO StriptoFile_Ref (ID) VALUES ('y');"
                         "DROP TABLE Address_File_Association;"
                         "DROP INDEX \"Address.Parent_NE\";"));
    // Another session opens the file as the next start of the program would.
    TSession session;
    session.SetInstallRoot(store.installRoot);
    session.SetPrivateDir(store.privateDir);
    session.OpenDatabase("KelvoCabinets");
    // Address reports 2 text IDs and StriptoFile_Ref reports 1, with the remade table between them
    // in table order.
    EXPECT_EQ(session.DamageFound(),
              (std::vector<std::string>{"Table Address of " + file + " holds 2 rows whose ID is not a number",
                                        "Table Address_File_Association was missing from " + file
                                            + " and was made anew, empty",
                                        "Table StriptoFile_Ref of " + file + " holds 1 row whose ID is not a number"}));
    // The dropped index comes back with its columns, though no message mentions it.
    EXPECT_EQ(Query(file, "SELECT name FROM pragma_index_info('Address.Parent_NE') ORDER BY seqno"),
              (std::vector<std::string>{"Parent_Id", "ID"}));
    EXPECT_EQ(Query(file, "SELECT count(*) FROM pragma_table_info('Address_File_Association')"),
              std::vector<std::string>{"23"});
    // The rows with text IDs are still there, three rows in Address.
    EXPECT_EQ(Query(file, "SELECT count(*) FROM Address"), std::vector<std::string>{"3"});
}

// Sections of aliases.ini match aliases in any case. A Path with a trailing slash gives no doubled
// slash, and an empty Path falls back to the default folder.
TEST(Schema, AliasesFilePlacesDatabases)
{
    Store store;
    const std::string elsewhere = store.dir.str() + "/elsewhere";
    AliasFile aliases("; databases\n[kelvomisc]\nPath=" + elsewhere + "/\n[KelvoFields]\nPath=\n");
    EXPECT_EQ(store.session.DatabaseFileName("KelvoMisc"), elsewhere + "/KelvoMisc.db");
    EXPECT_EQ(store.session.DatabaseFileName("KelvoFields"), FileOf(store, "KelvoFields"));
    store.session.OpenDatabase("KelvoMisc");
    EXPECT_TRUE(fs::exists(elsewhere + "/KelvoMisc.db"));
    // The database is created only in the folder the alias file names.
    EXPECT_FALSE(fs::exists(FileOf(store, "KelvoMisc")));

    // The database component name of the desk tables stands for its alias.
    TDatabase desktop(store.session, "KelvoDekstop", "KelvoDesktop");
    TTable pages(store.session);
    pages.SetDatabaseName("KelvoDekstop");
    pages.SetTableName("DeskPages");
    // Opening a table through the component name must connect that TDatabase and create
    // KelvoDesktop.db in the default folder.
    pages.Open();
    EXPECT_TRUE(desktop.Connected());
    EXPECT_TRUE(fs::exists(FileOf(store, "KelvoDesktop")));
}

TEST(Schema, AnAliasFollowsItsFileAndTheInstallRootAsTheyChange)
{
    // One session asked again and again, as a running program asks for every
    // table it opens; the file is rewritten at once with a path of the same
    // length, as fast as an editor saves.
    Store store;
    const std::string first = store.dir.str() + "/first";
    const std::string other = store.dir.str() + "/other";
    EXPECT_EQ(store.session.DatabaseFileName("KelvoMisc"), FileOf(store, "KelvoMisc"));
    {
        AliasFile aliases("[KelvoMisc]\nPath=" + first + "\n");
        EXPECT_EQ(store.session.DatabaseFileName("KelvoMisc"), first + "/KelvoMisc.db");
        // The alias file is rewritten at once, and the very next lookup must give the new folder.
        WriteFile(TSession::AliasFileName(), "[KelvoMisc]\nPath=" + other + "\n");
        EXPECT_EQ(store.session.DatabaseFileName("KelvoMisc"), other + "/KelvoMisc.db");
        // AliasFolder returns the folder without the file name and takes the alias in any case.
        EXPECT_EQ(store.session.AliasFolder("kelvomisc"), other);
    }
    // Once the alias file is removed, the default path returns.
    EXPECT_EQ(store.session.DatabaseFileName("KelvoMisc"), FileOf(store, "KelvoMisc"));
    const std::string root = store.dir.str() + "/root";
    store.session.SetInstallRoot(root);
    // The default path follows an install root set later.
    EXPECT_EQ(store.session.DatabaseFileName("KelvoMisc"), root + "/Data/Tables/KelvoMisc.db");
    // A path that the file makes bad later is refused then, not served from before.
    AliasFile bad("[KelvoMisc]\nPath=tables\n");
    // AliasFolder itself throws, which is the check OpenDatabase reports below as not an absolute
    // path.
    EXPECT_THROW(store.session.AliasFolder("KelvoMisc"), EDatabaseError);
}

// An alias file that cannot be read as sections is ignored, and the default folder is used. A
// relative Path is refused with a message saying so.
TEST(Schema, BadAliasesGiveAClearErrorOrTheDefault)
{
    const struct {
        const char* what;
        const char* content;
        const char* error;  // nullptr: the default folder is used
    } cases[] = {
        {"garbage", "\x01\x02 no sections at all\n[[[\n==\n", nullptr},
        {"unclosed section", "[KelvoMisc\nPath=/x\n", nullptr},
        {"relative path", "[KelvoMisc]\nPath=tables\n", "is not an absolute path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own store, so the files of one case cannot affect the next.
        Store store;
        AliasFile aliases(c.content);
        if (c.error) {
            try {
                store.session.OpenDatabase("KelvoMisc");
                ADD_FAILURE() << "opened";
            } catch (const EDatabaseError& e) {
                EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            }
        } else {
            store.session.OpenDatabase("KelvoMisc");
            EXPECT_TRUE(fs::exists(FileOf(store, "KelvoMisc")));
        }
    }

    TSession noRoot;
    // A session without an install root has no default folder and cannot open a database.
    EXPECT_THROW(noRoot.OpenDatabase("KelvoMisc"), EDatabaseError);
    Store store;
    TTable unknown(store.session);
    unknown.SetDatabaseName("NoSuchAlias");
    unknown.SetTableName("Misc");
    // An unknown alias, table or index each makes Open throw, and the table is left inactive.
    EXPECT_THROW(unknown.Open(), EDatabaseError);
    unknown.SetDatabaseName("KelvoMisc");
    unknown.SetTableName("NoSuchTable");
    EXPECT_THROW(unknown.Open(), EDatabaseError);
    unknown.SetTableName("Misc");
    unknown.SetIndexName("NoSuchIndex");
    EXPECT_THROW(unknown.Open(), EDatabaseError);
    EXPECT_FALSE(unknown.Active());
}

// Bytes that are not a database give an error naming the file. KelvoMisc stays closed in the
// session, and other databases still open.
TEST(Schema, AFileThatIsNoDatabaseGivesAClearError)
{
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"text", std::string(3000, 'x')},
        {"zeros", std::string(4096, '\0')},
        {"damaged header", std::string("SQLite format 3\0", 16) + std::string(200, '\x7f')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Store store;
        // The bytes are placed where the session looks for KelvoMisc.db before anything opens it.
        WriteFile(FileOf(store, "KelvoMisc"), c.bytes);
        TTable misc(store.session);
        misc.SetDatabaseName("KelvoMisc");
        misc.SetTableName("Misc");
        try {
            misc.Open();
            ADD_FAILURE() << "opened";
        } catch (const EDatabaseError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("KelvoMisc.db"), std::string::npos) << message;
        }
        EXPECT_FALSE(misc.Active());
        // After the failed open, the session does not count KelvoMisc as an open database.
        EXPECT_FALSE(store.session.DatabaseOpen("KelvoMisc"));
        // The other databases are not affected.
        auto pages = store.Open("KelvoDesktop", "DeskPages");
        EXPECT_TRUE(pages->IsEmpty());
    }
}
