#pragma once
// TCab_Data: the data module that owns every table of the desktop program.
// It gives new NEs, tiles, form records, configurations and media-setting
// rows their ids from the global counter (Misc.TimeStamp) and new pages,
// desk items and lines theirs from the desktop counter (DeskMisc.NextId),
// fills in the defaults of new rows, cascades deletions (NE -> tiles ->
// form records -> live form fields) and announces what kind of record changed
// after every post and delete of the shared tables (RecordChanged), which the
// main window tells the other running copies.

#include <QObject>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/Session.h"
#include "platform/db/Table.h"

class TSettingsText;
class TStoreEvents;

// What the data module needs of the context it belongs to (TDesktop); the
// context outlives it.
struct TDataModuleLinks {
    // Where it announces that the saved configurations changed.
    TStoreEvents& events;
    // The working copy of the settings text, read from DeskMisc when the store opens.
    TSettingsText& settings;
    // Writes a line to the activity log.
    std::function<void(const std::string& message)> log;
    // The folder of desk item pictures: a deleted desk item's pictures go with it.
    const std::string& deskThumbnailsFolder;
};

class TCab_Data : public QObject {
    Q_OBJECT
public:
    using TTable = platform::db::TTable;
    using TDatabase = platform::db::TDatabase;

    TCab_Data(platform::db::TSession& session, TDataModuleLinks links, QObject* parent = nullptr);
    ~TCab_Data() override;
    TCab_Data(const TCab_Data&) = delete;
    TCab_Data& operator=(const TCab_Data&) = delete;

    platform::db::TSession& Session() const { return session_; }

    // Opens every table, reporting progress as (maximum, position) before the
    // first and after a table when a screen frame's time has passed since the
    // last report, and always at the end with the position at the maximum (the
    // caller may let events run there), then copies the settings text into
    // DesktopSettings. Throws EDatabaseError when a table cannot be opened
    // (the desk tables held by another copy).
    void OpenStore(const std::function<void(int maximum, int position)>& progress = {});

    // The next global id (NEs, tiles, form records, configurations, media settings).
    int NextGlobalId();
    // The next desktop id (pages, desk items, lines).
    int NextDesktopId();

    // Deletes the current row of a table with everything its delete handlers
    // cascade to, in one transaction: all or nothing. Rethrows the failure.
    //
    // A cascade that reaches the form records of tiles spans two database
    // files, whose commits are not atomic together. The tiles go in one
    // commit with a note per tile (CascadeIntent, in the tiles' file); their
    // form records go after it, and then the notes. Notes left by a crash
    // are completed when the store is next opened.
    void DeleteWithCascade(TTable& table);
    // Removes the form records (with their live form fields) of the deleted
    // tiles that are still noted, then the notes. A failure is logged and
    // left for the next opening.
    void CompleteCascades();

    // Databases.
    TDatabase KelvoCabinets;
    TDatabase KelvoFields;
    TDatabase KelvoMisc;
    TDatabase KelvoDesktop;

    // Tables.
    TTable NESearch;
    TTable NESearch1;
    TTable TileSearch;
    TTable StriptoFile_Ref;
    TTable Fields;
    TTable F_Book;
    TTable F_CheckBox;
    TTable F_List;
    TTable F_Rank;
    TTable F_Date;
    TTable F_Text;
    TTable F_ObjectModel;
    TTable Misc;
    TTable CabConfig;
    TTable DeskPages;
    TTable DeskItems;
    TTable DeskLines;
    TTable DeskMisc;
    // The notes of cascades to complete (see DeleteWithCascade).
    TTable CascadeIntent;
    // Declared and never opened.
    TTable Address;
    TTable Connection;
    TTable Lists;

signals:
    // A record of that kind (the table's Tag, a ChangeKind) was posted or
    // deleted and is on disk. Whoever listens must not throw.
    void RecordChanged(int kind);
    // The NE tables are open (the first step of OpenStore).
    void NETablesOpened();

private:
    void Setup(TTable& table, const char* database, const char* name, const char* index);
    // Sets a counter to the largest id in use in the tables its ids go to
    // when it stands below it (an emptied counter table starts at 0).
    void RaiseCounterToIdsInUse(TTable& counter, const char* field,
                                const std::vector<std::pair<const char*, const char*>>& tables);
    void After_Code(TTable& table);
    // Sends the change messages held back while a transaction ran.
    void AnnounceHeldChanges();
    void TransactionEnded(bool committed);
    void DeleteFormOfTile(int tileId);

    void NESearchNewRecord(TTable& table);
    void NESearchBeforeDelete(TTable& table);
    void TileSearchNewRecord(TTable& table);
    void TileSearchBeforeDelete(TTable& table);
    void FieldsNewRecord(TTable& table);
    void CabConfigNewRecord(TTable& table);
    void StriptoFile_RefNewRecord(TTable& table);
    void DeskItemsBeforeDelete(TTable& table);
    void DeskLinesBeforeDelete(TTable& table);
    void DeskPagesBeforeDelete(TTable& table);

    TDataModuleLinks links_;
    platform::db::TSession& session_;
    // The tiles' table as the completion of cascades reads it, so that the
    // program's own cursor on TileSearch is left where it is.
    TTable cascadeTiles_;
    // Kinds of change made inside the running transaction: announced once
    // it has committed, so that no copy is waited for while the write lock
    // is held, and never for a change that was rolled back.
    std::vector<int> heldTags_;
    // A saved configuration changed inside the running transaction.
    bool configurationsHeld_ = false;
    bool completing_ = false;
};

// Positions the table on the first row, in its index order, whose integer
// field equals the value; callers then step forward while it still does.
void LocateFirst(platform::db::TTable& table, const std::string& fieldName, int value);
// Locates on NESearch the first NE whose Parent_Id is the value; returns the value.
int LocateNEByParent(TCab_Data& data, platform::db::TTable& table, const std::string& fieldName, int value);

// Restricts a form-field table to the fields of one form whose stop_time
// lies between the two values (index "MainFilter": Parent_Id, stop_time)
// and moves to the first of them.
void ApplyLiveRange(platform::db::TTable& table, int parentId, double lowStop, double highStop);
// Restricts the six form-field tables to the live fields of the current Fields record.
void SelectLiveFormFields(TCab_Data& data);
