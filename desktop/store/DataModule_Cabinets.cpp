#include "desktop/store/DataModule_Cabinets.h"

#include "desktop/store/ActivityLog.h"
#include "desktop/store/Desktop_Constants.h"
#include "desktop/store/Globals.h"
#include "desktop/store/TileRecords.h"
#include "platform/vcl/DateTime.h"

using platform::db::TTable;
using platform::vcl::Now;

TCab_Data* Cab_Data = nullptr;

TCab_Data::TCab_Data(platform::db::TSession& session, QObject* parent)
    : QObject(parent),
      KelvoCabinets(session, "KelvoCabinets", "KelvoCabinets"),
      KelvoFields(session, "KelvoFields", "KelvoFields"),
      KelvoMisc(session, "KelvoMisc", "KelvoMisc"),
      KelvoDesktop(session, "KelvoDekstop", "KelvoDesktop"),
      NESearch(session), NESearch1(session), TileSearch(session), StriptoFile_Ref(session), Fields(session),
      F_Book(session), F_CheckBox(session), F_List(session), F_Rank(session), F_Date(session), F_Text(session),
      F_ObjectModel(session), Misc(session), CabConfig(session), DeskPages(session), DeskItems(session),
      DeskLines(session), DeskMisc(session), Address(session), Connection(session), Lists(session),
      session_(session)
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
    TileSearch.AfterDelete = after;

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
    CabConfig.AfterPost = after;
    CabConfig.AfterDelete = after;

    DeskPages.BeforeDelete = [this](TTable& table) { DeskPagesBeforeDelete(table); };
    DeskItems.BeforeDelete = [this](TTable& table) { DeskItemsBeforeDelete(table); };
    DeskLines.BeforeDelete = [this](TTable& table) { DeskLinesBeforeDelete(table); };
}

TCab_Data::~TCab_Data()
{
    if (Cab_Data == this)
        Cab_Data = nullptr;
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
    int position = 0;
    auto step = [&] {
        ++position;
        if (progress)
            progress(17, position);
    };
    if (progress)
        progress(17, 0);

    NESearch.Open();
    NESearch1.Open();
    emit NETablesOpened();
    step();

    for (TTable* t : {&TileSearch, &StriptoFile_Ref, &CabConfig, &Misc, &Fields, &DeskMisc, &DeskItems, &DeskLines,
                      &DeskPages, &F_Book, &F_CheckBox, &F_Rank, &F_Date, &F_List, &F_Text, &F_ObjectModel}) {
        t->Open();
        step();
    }

    DeskMisc.First();
    DesktopSettings.SetText(DeskMisc.FieldByName("Settings").AsString());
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
    // Every post and delete is already on disk (committed at once); say so.
    // A failure of a listener must not undo the saved change.
    try {
        emit RecordChanged(table.Tag());
    } catch (...) {
    }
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
    WriteActivityLog("Deleting NE: " + t.FieldByName("ne_long_name").AsString());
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
    WriteActivityLog("Deleting Tile: " + t.FieldByName("file_long_name").AsString());
    const int id = t.FieldByName("ID").AsInteger();
    if (!Fields.Locate("Parent_Id;ModelAlias", {id, 0}))
        return;
    // Only the live fields of the form go; past versions stay.
    SelectLiveFormFields();
    for (TTable* fields : {&F_Book, &F_CheckBox, &F_Rank, &F_Date, &F_List, &F_Text}) {
        fields->First();
        while (!fields->IsEmpty())
            fields->Delete();
        fields->CancelRange();
    }
    Fields.Delete();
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
    WriteActivityLog("Deleted Desk Id: " + id);
    WriteActivityLog("Deleted Desk Name: " + t.FieldByName("Alias").AsString());
    DeleteThumbnails(id, DeskThumbnailsFolder);
}

void TCab_Data::DeskLinesBeforeDelete(TTable& t)
{
    WriteActivityLog("Deleted Line Id: " + std::to_string(t.FieldByName("Id").AsInteger()));
}

void TCab_Data::DeskPagesBeforeDelete(TTable& t)
{
    WriteActivityLog("Deleted Page Id: " + std::to_string(t.FieldByName("Id").AsInteger()));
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

int LocateNEByParent(TTable&, const std::string&, int value)
{
    Cab_Data->NESearch.Locate("Parent_Id", value);
    return value;
}

void ApplyLiveRange(TTable& table, int parentId, double lowStop, double highStop)
{
    table.SetRange({parentId, lowStop}, {parentId, highStop});
    table.Refresh();
    table.First();
}

void SelectLiveFormFields()
{
    const int formId = Cab_Data->Fields.FieldByName("ID").AsInteger();
    for (TTable* t : {&Cab_Data->F_Book, &Cab_Data->F_CheckBox, &Cab_Data->F_Rank, &Cab_Data->F_Date,
                      &Cab_Data->F_List, &Cab_Data->F_Text})
        ApplyLiveRange(*t, formId, 0, 0);
}
