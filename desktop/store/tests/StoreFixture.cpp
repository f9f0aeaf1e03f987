/*
 * Builds the test store and its helpers. The fixture picks a root (a new temp folder when the
 * given one is empty) and points a session's install root and private folder at it. It then
 * creates the desktop context, hooks the recorder to its data module and only then opens the whole
 * store. The row helpers append and post through the data module's tables and read the new ID back
 * from the posted row. AddNEChain and RefuseNEDeletion work on the module's SQLite connection
 * directly. StoreFaults opens a session of its own on a root and reads everything read-only to
 * list broken links.
 */
#include "desktop/store/tests/StoreFixture.h"

#include <QImage>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <map>
#include <memory>
#include <set>

#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskPageItems.h"
#include "platform/db/Table.h"

#include "platform/paths/Paths.h"

StoreFixture::StoreFixture(const std::string& root)
{
    // An empty root makes the fixture own a temp folder; temp_ keeps that folder alive as long as
    // the fixture, and root_ holds only its path.
    if (root.empty()) {
        temp_ = std::make_unique<kelvo::test::TempDir>();
        root_ = temp_->str();
    } else {
        root_ = root;
    }
    session_.SetInstallRoot(root_);
    // The private folder lies inside the root, so two fixtures with different roots share no
    // private files.
    session_.SetPrivateDir(platform::paths::Join(root_, "private"));
    desk_ = std::make_unique<TDesktop>(session_);
    desk_->SetStartFolder(root_);
    // Listening starts before OpenStore, so whatever the opening announces already reaches the
    // recorder.
    host_.Listen(desk_->Data());
    desk_->Data().OpenStore();
}

// The desktop goes first, before the session, the recorder and the temp folder it uses; the temp
// folder is the last member to go.
StoreFixture::~StoreFixture() { desk_.reset(); }

int StoreFixture::AddNE(const std::string& name, int level, int parent, bool locked)
{
    return AddNERow(Data(), name, level, parent, locked);
}

namespace {

// Runs the statement on the data module's own connection, so TEMP objects it makes are seen by
// that connection only. A failure is a non-fatal test failure that shows the statement and
// SQLite's message; freeing a null error is a no-op.
void RunOn(TCab_Data& data, const std::string& sql)
{
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(data.Session().Handle(), sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error ? error : "");
    sqlite3_free(error);
}

}  // namespace

RefuseNEDeletion::RefuseNEDeletion(TCab_Data& data, int id, const std::string& message) : data_(data)
{
    // Single quotes are doubled for the SQL literal: a message "it's" becomes 'it''s'.
    std::string quoted;
    for (const char c : message)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    // The trigger has one fixed name, so only one refusal can exist on a connection at a time; a
    // second CREATE fails while the first lives.
    RunOn(data_, "CREATE TEMP TRIGGER refuse_ne_deletion BEFORE DELETE ON \"KelvoCabinets\".\"Address\" WHEN old.\"ID\" = "
                     + std::to_string(id) + " BEGIN SELECT RAISE(ABORT, '" + quoted + "'); END");
}

RefuseNEDeletion::~RefuseNEDeletion() { RunOn(data_, "DROP TRIGGER temp.refuse_ne_deletion"); }

// Append starts a new row in the NE table and Post writes it; the ID is read from the current row
// after Post, when the store has given it.
int AddNERow(TCab_Data& data, const std::string& name, int level, int parent, bool locked)
{
    auto& t = data.NESearch;
    t.Append();
    t.FieldByName("ne_long_name").SetAsString(name);
    t.FieldByName("level").SetAsInteger(level);
    t.FieldByName("Parent_Id").SetAsInteger(parent);
    t.FieldByName("Locked").SetAsBoolean(locked);
    t.Post();
    return t.FieldByName("ID").AsInteger();
}

// The rows bypass the data module's tables and go in one transaction, with the statement prepared
// once and reset between rows. For cabinet 5 and count 3 it inserts 1000001 (level 1, parent 5),
// then 1000002 (level 2, parent 1000001) and 1000003 (level 3, parent 1000002).
bool AddNEChain(TCab_Data& data, int cabinet, int count)
{
    sqlite3* db = data.Session().Handle();
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt* insert = nullptr;
    bool ok = sqlite3_prepare_v2(db,
                                 "INSERT INTO \"KelvoCabinets\".\"Address\" (\"ID\",\"start_time\",\"stop_time\","
                                 "\"ne_long_name\",\"Published\",\"level\",\"Locked\",\"Parent_Id\",\"CabPosition\") "
                                 "VALUES (?1,45000,0,'link',1,?2,0,?3,0)",
                                 -1, &insert, nullptr) == SQLITE_OK;
    for (int i = 1; ok && i <= count; ++i) {
        sqlite3_bind_int(insert, 1, 1000000 + i);
        sqlite3_bind_int(insert, 2, i);
        // Each pass rebinds all three parameters, so the reset needs no clearing of bindings.
        sqlite3_bind_int(insert, 3, i == 1 ? cabinet : 1000000 + i - 1);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // A failed prepare or step rolls back and gives false; true needs every row and the COMMIT to
    // succeed.
    return sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
}

int StoreFixture::AddTile(int neId, const std::string& name, double stopTime, int order, int fileType)
{
    auto& t = Data().TileSearch;
    t.Append();
    t.FieldByName("Parent_id").SetAsInteger(neId);
    t.FieldByName("file_long_name").SetAsString(name);
    t.FieldByName("stop_time").SetAsFloat(stopTime);
    t.FieldByName("Order").SetAsInteger(order);
    t.FieldByName("file_type").SetAsInteger(fileType);
    t.Post();
    return t.FieldByName("ID").AsInteger();
}

// F_Book's ID is set from NextGlobalId before Post, unlike the NE and tile rows, whose ID is read
// back after Post.
void StoreFixture::AddBookField(int formId, double stopTime, const std::string& content)
{
    auto& t = Data().F_Book;
    t.Append();
    t.FieldByName("ID").SetAsInteger(Data().NextGlobalId());
    t.FieldByName("Parent_Id").SetAsInteger(formId);
    t.FieldByName("stop_time").SetAsFloat(stopTime);
    t.FieldByName("Published").SetAsBoolean(true);
    t.FieldByName("F_Content").SetAsString(content);
    t.Post();
}

// Uses its own session with a "private-check" folder, so it can read a root whose store another
// process or fixture still has open.
std::vector<std::string> StoreFaults(const std::string& root)
{
    std::vector<std::string> faults;
    platform::db::TSession session;
    session.SetInstallRoot(root);
    session.SetPrivateDir(platform::paths::Join(root, "private-check"));
    for (const char* alias : {"KelvoCabinets", "KelvoFields", "KelvoMisc", "KelvoDesktop"}) {
        const std::string file = session.DatabaseFileName(alias);
        sqlite3* db = nullptr;
        std::string result;
        // Opened without the create flag, so a missing file fails to open and SQLite's error text
        // becomes the fault.
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            // Waits up to 30 seconds for a lock held by another connection instead of failing at
            // once.
            sqlite3_busy_timeout(db, 30000);
            sqlite3_exec(
                db, "PRAGMA integrity_check",
                [](void* out, int, char** values, char**) {
                    *static_cast<std::string*>(out) += values[0] ? values[0] : "";
                    return 0;
                },
                &result, nullptr);
        } else {
            // Every row of integrity_check is appended without a separator; only a whole file
            // yields exactly "ok".
            result = sqlite3_errmsg(db);
        }
        sqlite3_close(db);
        if (result != "ok")
            faults.push_back("integrity " + std::string(alias) + ": " + result);
    }
    auto open = [&](const char* database, const char* name) {
        auto table = std::make_unique<platform::db::TTable>(session);
        table->SetDatabaseName(database);
        table->SetTableName(name);
        table->SetReadOnly(true);
        table->Open();
        return table;
    };
    std::set<int> nes, tiles, forms;
    std::map<int, int> tileOfForm;
    auto address = open("KelvoCabinets", "Address");
    for (address->First(); !address->Eof(); address->Next())
        nes.insert(address->FieldByName("ID").AsInteger());
    auto fields = open("KelvoFields", "Fields");
    // Every Fields ID counts as a form; only rows with ModelAlias 0 are a tile's form record. A
    // row with ID 40, ModelAlias 0 and Parent_Id 12 gives tileOfForm[40] = 12, so tile 12 counts
    // as having its form.
    for (fields->First(); !fields->Eof(); fields->Next()) {
        forms.insert(fields->FieldByName("ID").AsInteger());
        if (fields->FieldByName("ModelAlias").AsInteger() == 0)
            tileOfForm[fields->FieldByName("ID").AsInteger()] = fields->FieldByName("Parent_Id").AsInteger();
    }
    std::set<int> tilesWithForm;
    for (const auto& [form, tile] : tileOfForm)
        tilesWithForm.insert(tile);
    auto tileRows = open("KelvoCabinets", "Address_File_Association");
    for (tileRows->First(); !tileRows->Eof(); tileRows->Next()) {
        const int id = tileRows->FieldByName("ID").AsInteger();
        tiles.insert(id);
        // Each tile is checked both ways: its NE must exist, and some ModelAlias 0 form record
        // must name it.
        if (!nes.count(tileRows->FieldByName("Parent_id").AsInteger()))
            faults.push_back("tile " + std::to_string(id) + " without its NE");
        if (!tilesWithForm.count(id))
            faults.push_back("tile " + std::to_string(id) + " without its form record");
    }
    for (const auto& [form, tile] : tileOfForm)
        if (!tiles.count(tile))
            faults.push_back("form record " + std::to_string(form) + " without its tile " + std::to_string(tile));
    // Only live fields (stop_time 0) need their form; retired ones are skipped.
    for (const char* name : {"F_Book", "F_CheckBox", "F_List", "F_Rank", "F_Date", "F_Text"}) {
        auto formFields = open("KelvoFields", name);
        for (formFields->First(); !formFields->Eof(); formFields->Next())
            if (formFields->FieldByName("stop_time").AsFloat() == 0
                && !forms.count(formFields->FieldByName("Parent_Id").AsInteger()))
                faults.push_back(std::string("live ") + name + " field "
                                 + std::to_string(formFields->FieldByName("ID").AsInteger()) + " without its form");
    }
    // Any row still left in CascadeIntent counts as one fault that gives the count.
    auto notes = open("KelvoCabinets", "CascadeIntent");
    if (!notes->IsEmpty())
        faults.push_back("cascade notes left: " + std::to_string(notes->RecordCount()));
    return faults;
}

int AddSavedDeskItem(TDesktop& desk, TDeskItemModel& items, const TDeskItem& item, QColor colour)
{
    // The picture has the item's size and one colour; SaveDeskItem then stores the appended row.
    QImage picture(item.Bounds.size(), QImage::Format_RGB32);
    picture.fill(colour);
    const int row = items.Append(item, picture);
    SaveDeskItem(desk, items, row, true);
    return row;
}

int AddSavedDeskItem(TDesktop& desk, TDeskItemModel& items, QRect bounds)
{
    TDeskItem item;
    item.Kind = dkNE;
    item.Location = "1";
    item.Bounds = bounds;
    return AddSavedDeskItem(desk, items, item);
}

QRect StoredDeskItemBounds(TDesktop& desk, int deskId)
{
    auto& table = desk.Data().DeskItems;
    EXPECT_TRUE(table.Locate("Id", deskId));
    return QRect(table.FieldByName("Left").AsInteger(), table.FieldByName("Top").AsInteger(),
                 table.FieldByName("Width").AsInteger(), table.FieldByName("Height").AsInteger());
}
