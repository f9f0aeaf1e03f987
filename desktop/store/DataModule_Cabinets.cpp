#include "desktop/store/DataModule_Cabinets.h"

#include "desktop/store/Desktop_Constants.h"
#include "desktop/store/SettingsText.h"
#include "desktop/store/StoreEvents.h"
#include "desktop/store/ThumbnailFiles.h"
#include "platform/vcl/DateTime.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include "desktop/store/StoreFiles.h"
#include "platform/db/LargestId.h"
#include "platform/db/RowDelete.h"

using platform::db::TTable;
using platform::vcl::Now;

TCab_Data::TCab_Data(platform::db::TSession& session, TDataModuleLinks links, QObject* parent)
    : QObject(parent),
      KelvoCabinets(session, "KelvoCabinets", "KelvoCabinets"),
      KelvoFields(session, "KelvoFields", "KelvoFields"),
      KelvoMisc(session, "KelvoMisc", "KelvoMisc"),
      KelvoDesktop(session, "KelvoDekstop", "KelvoDesktop"),
      NESearch(session), NESearch1(session), TileSearch(session), StriptoFile_Ref(session), Fields(session),
      F_Book(session), F_CheckBox(session), F_List(session), F_Rank(session), F_Date(session), F_Text(session),
      F_ObjectModel(session), Misc(session), CabConfig(session), DeskPages(session), DeskItems(session),
      DeskLines(session), DeskMisc(session), CascadeIntent(session), Address(session), Connection(session),
      Lists(session), links_(std::move(links)), session_(session), cascadeTiles_(session)
{
    Setup(NESearch, "KelvoCabinets", "Address", "Parent_NE");
    Setup(NESearch1, "KelvoCabinets", "Address", "Parent_NE");
    NESearch1.SetReadOnly(true);
    Setup(TileSearch, "KelvoCabinets", "Address_File_Association", "ne_id");
    Setup(StriptoFile_Ref, "KelvoCabinets", "StriptoFile_Ref", "Parent_Id");
    Setup(Fields, "KelvoFields", "Fields", "ObjModel");
    for (TTable* t : {&F_Book, &F_CheckBox, &F_List, &F_Rank, &F_Date, &F_Text})
        Setup(*t, "KelvoFields", "", "MainFilter");
    F_Book.SetTableName("F_Book");
    F_CheckBox.SetTableName("F_CheckBox");
    F_List.SetTableName("F_List");
    F_Rank.SetTableName("F_Rank");
    F_Date.SetTableName("F_Date");
    F_Text.SetTableName("F_Text");
    Setup(F_ObjectModel, "KelvoFields", "ObjectModel", "PrimaryKey");
    Setup(Misc, "KelvoMisc", "Misc", "PrimaryKey");
    Setup(CabConfig, "KelvoMisc", "CabConfig", "ConfigName");
    Setup(DeskPages, "KelvoDekstop", "DeskPages", "Order");
    Setup(DeskItems, "KelvoDekstop", "DeskItems", "Parent_Page");
    Setup(DeskLines, "KelvoDekstop", "DeskLines", "Parent_Page");
    Setup(DeskMisc, "KelvoDekstop", "DeskMisc", "NextId");
    for (TTable* t : {&DeskPages, &DeskItems, &DeskLines, &DeskMisc})
        t->SetExclusive(true);
    Setup(CascadeIntent, "KelvoCabinets", "CascadeIntent", "TileId");
    Setup(cascadeTiles_, "KelvoCabinets", "Address_File_Association", "");
    cascadeTiles_.SetReadOnly(true);
    Setup(Address, "KelvoCabinets", "Address", "PrimaryKey");
    Setup(Connection, "KelvoFields", "Connection", "PrimaryKey");
    Setup(Lists, "KelvoMisc", "Lists", "PrimaryKey");

    // The kind of change each table announces.
    Fields.SetTag(ChangeFields);
    TileSearch.SetTag(ChangeTile);
    NESearch.SetTag(ChangeNE);
    NESearch1.SetTag(ChangeNE);

    auto after = [this](TTable& t) { After_Code(t); };
    for (TTable* t : {&NESearch, &NESearch1}) {
        t->OnNewRecord = [this](TTable& table) { NESearchNewRecord(table); };
        t->BeforePost = [](TTable& table) { table.SetTag(ChangeNE); };
        t->BeforeDelete = [this](TTable& table) { NESearchBeforeDelete(table); };
        t->AfterPost = after;
        t->AfterDelete = after;
    }
    TileSearch.OnNewRecord = [this](TTable& table) { TileSearchNewRecord(table); };
    TileSearch.BeforePost = [](TTable& table) { table.SetTag(ChangeTile); };
    TileSearch.BeforeDelete = [this](TTable& table) { TileSearchBeforeDelete(table); };
    TileSearch.AfterPost = after;
    TileSearch.AfterDelete = [this](TTable& table) {
        After_Code(table);
        // A tile deleted on its own (outside a transaction) has its form go now.
        if (!session_.InTransaction())
            CompleteCascades();
    };

    StriptoFile_Ref.OnNewRecord = [this](TTable& table) { StriptoFile_RefNewRecord(table); };
    StriptoFile_Ref.AfterPost = after;
    StriptoFile_Ref.AfterDelete = after;

    Fields.OnNewRecord = [this](TTable& table) { FieldsNewRecord(table); };
    Fields.BeforePost = [](TTable& table) { table.SetTag(ChangeFields); };
    Fields.BeforeDelete = [](TTable& table) { table.SetTag(ChangeFields); };
    Fields.AfterPost = after;
    Fields.AfterDelete = after;

    for (TTable* t : {&F_Book, &F_CheckBox, &F_List, &F_Rank, &F_Date, &F_Text, &Misc}) {
        t->AfterPost = after;
        t->AfterDelete = after;
    }
    CabConfig.OnNewRecord = [this](TTable& table) { CabConfigNewRecord(table); };
    // The saved configurations are announced to the views once the change is on disk.
    auto afterConfiguration = [this](TTable& t) {
        After_Code(t);
        if (session_.InTransaction())
            configurationsHeld_ = true;
        else
            emit links_.events.CabinetConfigurationsChanged();
    };
    CabConfig.AfterPost = afterConfiguration;
    CabConfig.AfterDelete = afterConfiguration;

    DeskPages.BeforeDelete = [this](TTable& table) { DeskPagesBeforeDelete(table); };
    DeskItems.BeforeDelete = [this](TTable& table) { DeskItemsBeforeDelete(table); };
    DeskLines.BeforeDelete = [this](TTable& table) { DeskLinesBeforeDelete(table); };

    session_.SetTransactionEnded([this](bool committed) { TransactionEnded(committed); });
}

TCab_Data::~TCab_Data()
{
    session_.SetTransactionEnded({});
}

void TCab_Data::Setup(TTable& table, const char* database, const char* name, const char* index)
{
    table.SetDatabaseName(database);
    if (*name)
        table.SetTableName(name);
    table.SetIndexName(index);
}

void TCab_Data::OpenStore(const std::function<void(int, int)>& progress)
{
    // The bar steps once for the NE tables and once for each other table
    // opened. A step is told (and the caller repaints and lets events run)
    // only when a screen frame has passed since the last one told, and the
    // last step always is, so that the bar ends full: a store that opens in a
    // few milliseconds is not repainted seventeen times over.
    constexpr int kSteps = 17;
    constexpr auto kFrame = std::chrono::milliseconds(16);
    using Clock = std::chrono::steady_clock;
    int position = 0;
    Clock::time_point told = Clock::now();
    auto step = [&] {
        ++position;
        if (progress && (position == kSteps || Clock::now() - told >= kFrame)) {
            progress(kSteps, position);
            told = Clock::now();
        }
    };
    if (progress)
        progress(kSteps, 0);

    OpenStoreFiles(session_);
    NESearch.Open();
    NESearch1.Open();
    CascadeIntent.Open();
    cascadeTiles_.Open();
    emit NETablesOpened();
    step();

    for (TTable* t : {&TileSearch, &StriptoFile_Ref, &CabConfig, &Misc, &Fields, &DeskMisc, &DeskItems, &DeskLines,
                      &DeskPages, &F_Book, &F_CheckBox, &F_Rank, &F_Date, &F_List, &F_Text, &F_ObjectModel}) {
        t->Open();
        step();
    }

    // Cascades that a crash left half done are completed first.
    CompleteCascades();
    RaiseCounterToIdsInUse(Misc, "TimeStamp",
                           {{"KelvoCabinets", "Address"},
                            {"KelvoCabinets", "Address_File_Association"},
                            {"KelvoCabinets", "StriptoFile_Ref"},
                            {"KelvoFields", "Fields"},
                            {"KelvoMisc", "CabConfig"}});
    RaiseCounterToIdsInUse(DeskMisc, "NextId",
                           {{"KelvoDesktop", "DeskPages"}, {"KelvoDesktop", "DeskItems"}, {"KelvoDesktop", "DeskLines"}});

    DeskMisc.First();
    links_.settings.SetText(DeskMisc.FieldByName("Settings").AsString());
}

void TCab_Data::RaiseCounterToIdsInUse(TTable& counter, const char* field,
                                       const std::vector<std::pair<const char*, const char*>>& tables)
{
    // Under the write lock of every file, so that a copy starting at the
    // same moment, or handing out ids meanwhile, is never set back.
    platform::db::TTransaction transaction(session_);
    int largest = 0;
    for (const auto& [database, name] : tables)
        largest = std::max(largest, static_cast<int>(platform::db::LargestId(session_, database, name)));
    counter.Refresh();
    counter.First();
    const int current = counter.IsEmpty() ? 0 : counter.FieldByName(field).AsInteger();
    if (current < largest) {
        counter.Edit();  // on an empty table this starts the one row
        counter.FieldByName(field).SetAsInteger(largest);
        counter.Post();
        links_.log(counter.TableName() + "." + field + " was " + std::to_string(current)
                         + ", below the id " + std::to_string(largest) + " already in use; it now goes on from there");
    }
    transaction.Commit();
}

int TCab_Data::NextGlobalId()
{
    // One statement adds 1 and reads the result, so two running copies never
    // get the same id; the post announces itself like any other post of Misc.
    Misc.First();
    return Misc.IncrementField("TimeStamp");
}

int TCab_Data::NextDesktopId()
{
    DeskMisc.First();
    return DeskMisc.IncrementField("NextId");
}

void TCab_Data::DeleteWithCascade(TTable& table)
{
    platform::db::TTransaction transaction(session_);
    table.Delete();
    transaction.Commit();
}

void TCab_Data::After_Code(TTable& table)
{
    // Outside a transaction every post and delete is already on disk
    // (committed at once): say so now. Inside one, once it has committed. A
    // failure of a listener must not undo the saved change.
    if (session_.InTransaction()) {
        if (std::find(heldTags_.begin(), heldTags_.end(), table.Tag()) == heldTags_.end())
            heldTags_.push_back(table.Tag());
        return;
    }
    try {
        emit RecordChanged(table.Tag());
    } catch (...) {
    }
}

void TCab_Data::AnnounceHeldChanges()
{
    const std::vector<int> tags = std::move(heldTags_);
    heldTags_.clear();
    if (std::exchange(configurationsHeld_, false))
        emit links_.events.CabinetConfigurationsChanged();
    for (const int tag : tags) {
        try {
            emit RecordChanged(tag);
        } catch (...) {
        }
    }
}

void TCab_Data::TransactionEnded(bool committed)
{
    if (completing_)
        return;  // a transaction of the completion itself
    if (!committed) {
        heldTags_.clear();
        configurationsHeld_ = false;
        return;
    }
    CompleteCascades();
}

void TCab_Data::CompleteCascades()
{
    if (completing_ || !CascadeIntent.Active())
        return;
    completing_ = true;
    try {
        // The noted tiles, all at once: a large cascade notes thousands.
        CascadeIntent.Refresh();
        std::vector<int> noted;
        for (CascadeIntent.First(); !CascadeIntent.Eof(); CascadeIntent.Next())
            noted.push_back(CascadeIntent.FieldByName("TileId").AsInteger());
        std::sort(noted.begin(), noted.end());
        noted.erase(std::unique(noted.begin(), noted.end()), noted.end());
        if (!noted.empty()) {
            {
                // Only the forms' file is written here: its commit is atomic.
                platform::db::TTransaction transaction(session_);
                if (!cascadeTiles_.Active())
                    cascadeTiles_.Open();
                cascadeTiles_.Refresh();
                for (const int tileId : noted) {
                    // A tile row of that id still there was not deleted after all.
                    if (!cascadeTiles_.Locate("ID", tileId))
                        DeleteFormOfTile(tileId);
                }
                transaction.Commit();
            }
            // Then the notes, once the forms are gone for good.
            platform::db::TTransaction transaction(session_);
            platform::db::TRowDelete note(session_, "KelvoCabinets", "CascadeIntent", {"TileId"});
            for (const int tileId : noted)
                note.Run({tileId});
            transaction.Commit();
            // The program's cursors move off the rows that went.
            CascadeIntent.Refresh();
            Fields.Refresh();
        }
    } catch (const std::exception& e) {
        links_.log(std::string("The form records of deleted tiles are removed at the next start: ") + e.what());
    }
    completing_ = false;
    if (!session_.InTransaction())
        AnnounceHeldChanges();
}

void TCab_Data::NESearchNewRecord(TTable& t)
{
    t.FieldByName("ID").SetAsInteger(NextGlobalId());
    t.FieldByName("Published").SetAsBoolean(true);
    t.FieldByName("start_time").SetAsFloat(Now());
    t.FieldByName("stop_time").SetAsFloat(0);
    t.FieldByName("Locked").SetAsBoolean(false);
    t.FieldByName("CabPosition").SetAsInteger(0);
    t.FieldByName("Parent_Id").SetAsInteger(0);
}

void TCab_Data::NESearchBeforeDelete(TTable& t)
{
    links_.log("Deleting NE: " + t.FieldByName("ne_long_name").AsString());
    const int id = t.FieldByName("ID").AsInteger();
    // Every tile of the NE goes, live and past; each takes its form along.
    while (TileSearch.Locate("Parent_id", id))
        TileSearch.Delete();
    t.SetTag(ChangeNE);
}

void TCab_Data::TileSearchNewRecord(TTable& t)
{
    const int id = NextGlobalId();
    t.FieldByName("ID").SetAsInteger(id);
    t.FieldByName("File_Settings").SetAsString("");
    t.FieldByName("Parent_id").SetAsInteger(0);
    t.FieldByName("Published").SetAsBoolean(true);
    t.FieldByName("start_time").SetAsFloat(Now());
    t.FieldByName("stop_time").SetAsFloat(0);
    t.FieldByName("File_Style").SetAsInteger(0);
    t.FieldByName("AviStart").SetAsInteger(1);
    t.FieldByName("ViewSize").SetAsInteger(0);
    t.FieldByName("StackPosition").SetAsInteger(0);
    t.FieldByName("PlayStyle").SetAsInteger(0);
    t.FieldByName("PlayDuration").SetAsInteger(0);
    t.FieldByName("Volume").SetAsInteger(10);
    t.FieldByName("NextTile").SetAsInteger(0);
    t.FieldByName("NextNE").SetAsInteger(0);
    t.FieldByName("SharedFields").SetAsBoolean(false);

    // The tile's form record is made and posted at once, before the tile row
    // itself is posted; its id is one higher than the tile's.
    Fields.Append();
    Fields.FieldByName("Parent_Id").SetAsInteger(id);
    Fields.FieldByName("ModelAlias").SetAsInteger(0);
    Fields.Post();
}

void TCab_Data::TileSearchBeforeDelete(TTable& t)
{
    t.SetTag(ChangeTile);
    links_.log("Deleting Tile: " + t.FieldByName("file_long_name").AsString());
    const int id = t.FieldByName("ID").AsInteger();
    if (!Fields.Locate("Parent_Id;ModelAlias", {id, 0}))
        return;
    // The form lies in another database file: it goes once this deletion
    // has committed, and the note, committed with it, says so until then.
    if (!CascadeIntent.Active())
        CascadeIntent.Open();
    CascadeIntent.Append();
    CascadeIntent.FieldByName("TileId").SetAsInteger(id);
    CascadeIntent.Post();
}

void TCab_Data::DeleteFormOfTile(int id)
{
    if (!Fields.Locate("Parent_Id;ModelAlias", {id, 0}))
        return;
    const int formId = Fields.FieldByName("ID").AsInteger();
    // Only the live fields of the form go; past versions stay. Each table
    // in one statement, announced as its delete handler announces it.
    for (TTable* fields : {&F_Book, &F_CheckBox, &F_Rank, &F_Date, &F_List, &F_Text}) {
        platform::db::TRowDelete live(session_, "KelvoFields", fields->TableName(), {"Parent_Id", "stop_time"});
        if (live.Run({formId, 0.0}) > 0)
            After_Code(*fields);
    }
    platform::db::TRowDelete form(session_, "KelvoFields", "Fields", {"ID"});
    if (form.Run({formId}) > 0)
        After_Code(Fields);
}

void TCab_Data::FieldsNewRecord(TTable& t)
{
    const double now = Now();
    t.FieldByName("ID").SetAsInteger(NextGlobalId());
    t.FieldByName("Sound_Location").SetAsInteger(0);
    t.FieldByName("Published").SetAsBoolean(true);
    t.FieldByName("CreationDate").SetAsFloat(now);
    t.FieldByName("Last Modified").SetAsFloat(now);
    t.FieldByName("CreatedBy").SetAsString("Kelvo Desktop");
    t.FieldByName("ModelAlias").SetAsInteger(0);
    t.FieldByName("LastPage").SetAsInteger(0);
}

void TCab_Data::CabConfigNewRecord(TTable& t)
{
    t.FieldByName("ID").SetAsInteger(NextGlobalId());
    t.FieldByName("CabLeft").SetAsBoolean(true);
    t.FieldByName("CabMiddle").SetAsBoolean(true);
    t.FieldByName("CabRight").SetAsBoolean(true);
    t.FieldByName("IsATile").SetAsBoolean(false);
}

void TCab_Data::StriptoFile_RefNewRecord(TTable& t) { t.FieldByName("ID").SetAsInteger(NextGlobalId()); }

void TCab_Data::DeskItemsBeforeDelete(TTable& t)
{
    const std::string id = std::to_string(t.FieldByName("Id").AsInteger());
    links_.log("Deleted Desk Id: " + id);
    links_.log("Deleted Desk Name: " + t.FieldByName("Alias").AsString());
    DeleteThumbnails(id, links_.deskThumbnailsFolder);
}

void TCab_Data::DeskLinesBeforeDelete(TTable& t)
{
    links_.log("Deleted Line Id: " + std::to_string(t.FieldByName("Id").AsInteger()));
}

void TCab_Data::DeskPagesBeforeDelete(TTable& t)
{
    links_.log("Deleted Page Id: " + std::to_string(t.FieldByName("Id").AsInteger()));
}

void LocateFirst(TTable& table, const std::string& fieldName, int value)
{
    if (!table.Locate(fieldName, value))
        return;
    // Step back over earlier rows of the same value, then settle on the
    // earliest one by its id.
    int earliest = table.FieldByName("ID").AsInteger();
    for (;;) {
        table.Prior();
        if (table.Bof() || table.FieldByName(fieldName).AsInteger() != value)
            break;
        earliest = table.FieldByName("ID").AsInteger();
    }
    table.Locate("ID", earliest);
}

int LocateNEByParent(TCab_Data& data, TTable&, const std::string&, int value)
{
    data.NESearch.Locate("Parent_Id", value);
    return value;
}

void ApplyLiveRange(TTable& table, int parentId, double lowStop, double highStop)
{
    table.SetRange({parentId, lowStop}, {parentId, highStop});
    table.Refresh();
    table.First();
}

void SelectLiveFormFields(TCab_Data& data)
{
    const int formId = data.Fields.FieldByName("ID").AsInteger();
    for (TTable* t : {&data.F_Book, &data.F_CheckBox, &data.F_Rank, &data.F_Date, &data.F_List, &data.F_Text})
        ApplyLiveRange(*t, formId, 0, 0);
}
