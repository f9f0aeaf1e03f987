#include "desktop/store/NERecords.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/GridFunctions.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/NERows.h"
#include "desktop/store/TableEdits.h"
#include "desktop/store/TilePauses.h"
#include "desktop/store/TileRecords.h"
#include "platform/db/RowDelete.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/vcl/Dialogs.h"

using platform::vcl::ShowMessage;

namespace {

void ReportFailedDeletion(const std::string& what, const std::string& name, const std::exception& e)
{
    ShowMessage("The " + what + " " + name + " could not be deleted; nothing was changed.\r" + e.what());
}

// A deletion that takes long keeps the window painting and says in the
// status bar how far it is: now and then it lets events run, all but the
// user's input, which waits until it ends. It first reads what goes (and logs
// it), serving requests from outside between its steps, then deletes it all
// in one transaction, during which the requests are held: no intake writes
// into that transaction, so what an intake made while the deletion ran stays
// whether the deletion commits or fails. An activation's refresh waits for
// its end (TDesktop::LongDeletions, TStoreEvents::LongDeletionEnded).
class LongDeletion {
public:
    LongDeletion(TDesktop& desk, std::size_t total)
        : desk_(desk), total_(total), last_(std::chrono::steady_clock::now())
    {
        ++desk_.LongDeletions;
    }
    ~LongDeletion()
    {
        --desk_.LongDeletions;
        emit desk_.Events().LongDeletionEnded();
    }
    LongDeletion(const LongDeletion&) = delete;
    LongDeletion& operator=(const LongDeletion&) = delete;

    // `done` counts each NE twice: once read, once deleted.
    void Step(std::size_t done, bool partStarts = false)
    {
        if (Due(partStarts))
            RunEvents(done);
    }
    // Whether events are to run now: every 256th call at most every 100 ms,
    // and at the start of each part of a deletion of thousands of NEs.
    bool Due(bool partStarts = false)
    {
        const bool now = partStarts && total_ >= 1000;
        if (!now && ++calls_ % 256 != 0)
            return false;
        const auto time = std::chrono::steady_clock::now();
        if (!now && time - last_ < std::chrono::milliseconds(100))
            return false;
        last_ = time;
        return true;
    }
    // Says how far it is and lets events run.
    void RunEvents(std::size_t done)
    {
        emit desk_.Events().StatusMessage("Deleting Knowledge Elements: " + std::to_string(done / 2) + " of "
                                          + std::to_string(total_));
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    TDesktop& desk_;
    std::size_t total_;
    std::size_t calls_ = 0;
    std::chrono::steady_clock::time_point last_;
};

// What a deletion found to delete: the listed NEs still live, and the tiles
// of them that have a form (whose form goes once the deletion has committed).
struct TDeletionRows {
    std::vector<int> nes;
    std::vector<int> tilesWithForms;
};

// Reads the live rows of the listed NEs and their tiles, logging each.
TDeletionRows ReadRowsToDelete(TDesktop& desk, const std::vector<int>& list, LongDeletion& progress)
{
    using platform::db::TTable;
    platform::db::TSession& session = desk.Data().Session();
    const auto readOnly = [&session](const char* database, const char* table, const char* index) {
        auto t = std::make_unique<TTable>(session);
        t->SetDatabaseName(database);
        t->SetTableName(table);
        t->SetIndexName(index);
        t->SetReadOnly(true);
        t->Open();
        return t;
    };
    const auto nes = readOnly("KelvoCabinets", "Address", "PrimaryKey");
    const auto tiles = readOnly("KelvoCabinets", "Address_File_Association", "ne_id");
    const auto forms = readOnly("KelvoFields", "Fields", "ObjModel");
    platform::db::TField& neName = nes->FieldByName("ne_long_name");
    platform::db::TField& tileId = tiles->FieldByName("ID");
    platform::db::TField& tileName = tiles->FieldByName("file_long_name");
    TDeletionRows rows;
    rows.nes.reserve(list.size());
    // The rows are read in transactions that end before events run (a read
    // outside one pays for a transaction of its own), so that a request
    // served meanwhile writes in a transaction of its own.
    std::optional<platform::db::TTransaction> reading;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (progress.Due(i == 0)) {
            if (reading) {
                reading->Commit();
                reading.reset();
            }
            progress.RunEvents(i);
        }
        if (!reading)
            reading.emplace(session);
        const int id = list[i];
        if (!nes->Locate("ID;stop_time", {id, 0.0}))
            continue;
        rows.nes.push_back(id);
        WriteActivityLog(desk, "Deleting NE: " + neName.AsString());
        tiles->SetRange({id}, {id});
        for (; !tiles->Eof(); tiles->Next()) {
            WriteActivityLog(desk, "Deleting Tile: " + tileName.AsString());
            const int tile = tileId.AsInteger();
            if (forms->Locate("Parent_Id;ModelAlias", {tile, 0}))
                rows.tilesWithForms.push_back(tile);
        }
    }
    if (reading)
        reading->Commit();
    return rows;
}

// Deletes the live rows of the listed NEs that are still there, each with
// every tile of it (live and past), in one transaction: all or nothing. The
// log lines, the notes of the tiles' forms (CascadeIntent) and the change
// announcements are those of the tables' delete handlers; but the rows go
// through prepared statements, and cursors of their own read them, so that
// the program's cursors do not read their neighbours again after each row,
// and a cascade of hundreds of thousands of NEs takes seconds, not minutes.
void DeleteListed(TDesktop& desk, const std::vector<int>& list)
{
    TCab_Data& data = desk.Data();
    platform::db::TSession& session = data.Session();
    data.NESearch.Cancel();
    data.TileSearch.Cancel();
    if (!data.CascadeIntent.Active())
        data.CascadeIntent.Open();

    LongDeletion progress(desk, list.size());
    // Inside a transaction of its caller's, an intake would write into it
    // while the rows are read: then the requests are held from the start.
    std::optional<TTileRequestHold> holdWhileReading;
    if (session.InTransaction())
        holdWhileReading.emplace(desk.Pauses);
    const TDeletionRows rows = ReadRowsToDelete(desk, list, progress);

    const TTileRequestHold hold(desk.Pauses);
    platform::db::TTransaction transaction(session);
    // Each tile's form goes once this has committed: the note says so until then.
    for (const int tile : rows.tilesWithForms) {
        data.CascadeIntent.Append();
        data.CascadeIntent.FieldByName("TileId").SetAsInteger(tile);
        data.CascadeIntent.Post();
    }
    platform::db::TRowDelete deleteNE(session, "KelvoCabinets", "Address", {"ID", "stop_time"});
    platform::db::TRowDelete deleteTiles(session, "KelvoCabinets", "Address_File_Association", {"Parent_id"});
    bool nesDeleted = false;
    bool tilesDeleted = false;
    const std::size_t read = list.size();
    for (std::size_t i = 0; i < rows.nes.size(); ++i) {
        progress.Step(read + i * list.size() / rows.nes.size(), i == 0);
        const int id = rows.nes[i];
        tilesDeleted = deleteTiles.Run({id}) > 0 || tilesDeleted;
        nesDeleted = deleteNE.Run({id, 0.0}) > 0 || nesDeleted;
    }
    // The changes are announced once committed, as the delete handlers' are.
    if (tilesDeleted && data.TileSearch.AfterDelete)
        data.TileSearch.AfterDelete(data.TileSearch);
    if (nesDeleted && data.NESearch.AfterDelete)
        data.NESearch.AfterDelete(data.NESearch);
    transaction.Commit();
    // The program's cursors move off the rows that went.
    data.NESearch.Refresh();
    data.TileSearch.Refresh();
}

}  // namespace

int AppendNE(TDesktop& desk, const std::string& name, int level, int parentId)
{
    auto& ne = desk.Data().NESearch;
    ne.Refresh();
    ne.Append();
    ne.FieldByName("ne_long_name").SetAsString(name);
    ne.FieldByName("level").SetAsInteger(level);
    ne.FieldByName("Parent_Id").SetAsInteger(parentId);
    if (name == kMyKnowledgeElements || name == kMyBench)
        ne.FieldByName("Locked").SetAsBoolean(true);
    PostOrCancel(ne);
    return ne.FieldByName("ID").AsInteger();
}

void AddCabinetToList(TDesktop& desk, const std::string& name, int id)
{
    desk.CabinetNames.push_back(name);
    desk.CabinetIds.push_back(std::to_string(id));
    emit desk.Events().CabinetCreated(id, name);
}

int CreateNE(TDesktop& desk, const std::string& name, int level, int parentId)
{
    const int id = AppendNE(desk, name, level, parentId);
    emit desk.Events().NECreated(id, parentId, level, name);
    if (level == 0)
        AddCabinetToList(desk, name, id);
    return id;
}

int CreateNERecord(TDesktop& desk, const std::string& name, int parentId, int level, bool locked)
{
    auto& ne = desk.Data().NESearch;
    ne.Refresh();
    ne.Append();
    ne.FieldByName("ne_long_name").SetAsString(name);
    ne.FieldByName("Parent_Id").SetAsInteger(parentId);
    ne.FieldByName("level").SetAsInteger(level);
    ne.FieldByName("Locked").SetAsBoolean(locked);
    WriteActivityLog(desk, "Creating NE: " + name);
    PostOrCancel(ne);
    const int id = ne.FieldByName("ID").AsInteger();
    emit desk.Events().NECreated(id, parentId, level, name);
    return id;
}

void RenameNE(TDesktop& desk, int id, const std::string& name)
{
    auto& ne = desk.Data().NESearch;
    if (!LocateCurrentNE(desk, id))
        return;
    const std::string idText = std::to_string(id);
    WriteActivityLog(desk, "Renamed NE Id: " + idText + " to " + name);
    ne.Edit();
    ne.FieldByName("ne_long_name").SetAsString(name);
    PostOrCancel(ne);
    emit desk.Events().NERenamed(id, name);
}

bool DeleteNEAlone(TDesktop& desk, int id, int parentId, const std::string& name, const std::vector<int>& descendants)
{
    auto& ne = desk.Data().NESearch;
    try {
        platform::db::TTransaction transaction(desk.Data().Session());
        for (int child : descendants) {
            if (!LocateCurrentNE(desk, child))
                continue;
            const bool direct = ne.FieldByName("Parent_Id").AsInteger() == id;
            ne.Edit();
            ne.FieldByName("level").SetAsInteger(ne.FieldByName("level").AsInteger() - 1);
            if (direct)
                ne.FieldByName("Parent_Id").SetAsInteger(parentId);
            ne.Post();
        }
        if (LocateCurrentNE(desk, id))
            ne.Delete();
        transaction.Commit();
    } catch (const std::exception& e) {
        ne.Cancel();
        ReportFailedDeletion("Knowledge Element", name, e);
        return false;
    }
    emit desk.Events().NELiftedOut(id, parentId);
    return true;
}

bool DeleteNEs(TDesktop& desk, const std::vector<int>& list, const std::string& name)
{
    try {
        DeleteListed(desk, list);
    } catch (const std::exception& e) {
        desk.Data().NESearch.Cancel();
        ReportFailedDeletion("Knowledge Element", name, e);
        return false;
    }
    emit desk.Events().NEsRemoved(list);
    return true;
}

bool DeleteCabinetNEs(TDesktop& desk, int id, const std::string& name, std::vector<int>& list)
{
    // The cabinet and every NE in it go together, each with its tiles, or nothing goes.
    list.push_back(id);
    CollectSubtreeIds(desk, id, list);
    try {
        DeleteListed(desk, list);
    } catch (const std::exception& e) {
        desk.Data().NESearch.Cancel();
        ReportFailedDeletion("cabinet", name, e);
        return false;
    }
    emit desk.Events().NEsRemoved(list);
    return true;
}

void MoveBenchTilesToMyBench(TDesktop& desk, TDeskItemModel& bench, int myBenchId)
{
    for (int row = 1; row <= bench.Count(); ++row) {
        const TDeskItem& item = bench.Item(row);
        if (item.Kind != dkTile)
            continue;
        ShowMessage("Adding Tile\r" + item.Caption + "\r" + "to" + "\r" + kMyBench);
        std::string copy;
        ReplicateTile(desk, item.LocationId(), myBenchId, 0, 0, copy);
        if (!copy.empty())
            bench.SetLocation(row, copy);
    }
}

namespace {

void LockNE(TDesktop& desk, int id)
{
    auto& ne = desk.Data().NESearch;
    if (!LocateCurrentNE(desk, id))
        return;
    ne.Edit();
    ne.FieldByName("Locked").SetAsBoolean(true);
    PostOrCancel(ne);
}

void AppendCabGridRow(platform::vcl::RowGrid& grid, const std::string& name, int id, int position)
{
    const int row = grid.RowCount() - 1;
    grid.SetRows(row, {name, std::to_string(id), std::to_string(position)});
    grid.SetRowCount(row + 2);
}

}  // namespace

TCabinetList ReadCabinetList(TDesktop& desk, bool restoreOnly)
{
    TSharedNERows rows(desk);
    return ReadCabinetList(desk, restoreOnly, rows);
}

TCabinetList ReadCabinetList(TDesktop& desk, bool restoreOnly, TSharedNERows& sharedRows)
{
    TCabinetList result;
    desk.CabinetNames.clear();
    desk.CabinetIds.clear();
    // Name, id and position of each cabinet, plus an empty last row, sorted by position below.
    platform::vcl::RowGrid list(3, 1);
    desk.MyBenchId = 0;

    // The rows are read and repaired under one write lock, so that copies
    // starting together on a new store repair it once: the second finds the
    // first one's cabinet and bench. The messages come after the commit, when
    // no other copy waits for the lock any more.
    std::vector<std::string> notices;
    {
        platform::db::TTransaction transaction(desk.Data().Session());
        // The cabinets in index order; "My Knowledge Elements" is kept locked.
        const std::shared_ptr<const TNERows> read = sharedRows.Rows();
        const TNERows& rows = *read;
        std::vector<int> myKnowledgeElements;
        int ordinal = 0;
        for (const TNERow& row : rows.Rows()) {
            if (row.level != 0 || !row.Live())
                continue;
            if (row.name == kMyKnowledgeElements) {
                myKnowledgeElements.push_back(row.ID);
                if (!row.Locked) {
                    notices.emplace_back("Repairing \rMy Knowledge Elements");
                    LockNE(desk, row.ID);
                }
            }
            ++ordinal;
            AppendCabGridRow(list, row.name, row.ID, row.CabPosition != 0 ? row.CabPosition : ordinal);
        }
        // The bench is the locked, live "My Bench" right under that cabinet; one
        // of that name anywhere else, or a past row, is not.
        for (const TNERow& row : rows.Rows()) {
            if (row.name == kMyBench && row.Locked && row.Live()
                && std::find(myKnowledgeElements.begin(), myKnowledgeElements.end(), row.Parent_Id)
                       != myKnowledgeElements.end()) {
                desk.MyBenchId = row.ID;
                break;
            }
        }

        // The cabinet without its bench.
        if (!restoreOnly && !myKnowledgeElements.empty() && desk.MyBenchId == 0) {
            notices.emplace_back("Adding \rMy Bench\rto cabinet\rMy Knowledge Elements\r");
            desk.MyBenchId = AppendNE(desk, kMyBench, 1, myKnowledgeElements.back());
            result.benchMade = true;
        }
        // No such cabinet at all: it is made with its bench.
        if (!restoreOnly && myKnowledgeElements.empty()) {
            result.newCabinet = AppendNE(desk, kMyKnowledgeElements, 0, 0);
            desk.MyBenchId = AppendNE(desk, kMyBench, 1, result.newCabinet);
            result.benchMade = true;
        }
        transaction.Commit();
    }
    for (const std::string& notice : notices)
        ShowMessage(notice);

    // The list in the order of the cabinets' positions.
    SortRowsByNumber(list, 2);
    for (int row = 0; row < list.RowCount() - 1; ++row) {
        desk.CabinetNames.push_back(list.Cells(0, row));
        desk.CabinetIds.push_back(list.Cells(1, row));
        result.positions.push_back(std::atoi(list.Cells(2, row).c_str()));
    }
    return result;
}

void FinishCabinetList(TDesktop& desk, const TCabinetList& list)
{
    if (list.newCabinet != 0)
        AddCabinetToList(desk, kMyKnowledgeElements, list.newCabinet);
    if (list.benchMade)
        emit desk.Events().MyBenchCreated(desk.MyBenchId);
}

namespace {

// The rows of the items of one kind whose location is the id.
std::vector<int> RowsShowing(const TDeskItemModel& items, int kind, int id)
{
    std::vector<int> rows;
    const std::string location = std::to_string(id);
    for (int row = items.FindRow(kind, location); row > 0; row = items.FindRow(kind, location, row + 1))
        rows.push_back(row);
    return rows;
}

// The items of the tile or NE take its new name on screen and in their
// stored rows (DeskItems' Alias), so that the name survives a restart.
void RenameItems(TDesktop& desk, TDeskItemModel& items, int kind, int id, const std::string& name)
{
    for (int row : RowsShowing(items, kind, id)) {
        if (items.Item(row).Caption == name)
            continue;
        items.SetCaption(row, name);
        // An item not stored yet keeps its caption on screen only.
        if (items.Item(row).DeskId > 0)
            SaveDeskItem(desk, items, row, false);
    }
}

// The items of the listed tiles or NEs are removed with their targets and
// lines, last row first; the shared tile rows stay as the other copy left them.
void RemoveItems(TDesktop& desk, TDeskItemModel& items, TDeskLineModel* lines, int kind, const std::vector<int>& ids)
{
    for (int row = items.Count(); row >= 1; --row) {
        const TDeskItem& item = items.Item(row);
        if (item.Kind != kind)
            continue;
        int id = 0;
        try {
            id = item.LocationId();
        } catch (const std::logic_error&) {
            continue;  // a location that is no id names no tile or NE
        }
        if (std::find(ids.begin(), ids.end(), id) != ids.end())
            DeleteDeskItem(desk, items, row, true, items.IsBench() ? nullptr : lines, TItemTile::Keep);
    }
}

void AddShown(const TDeskItemModel& items, TShownIds& shown)
{
    for (int row = 1; row <= items.Count(); ++row) {
        const TDeskItem& item = items.Item(row);
        if (item.Kind != dkTile && item.Kind != dkNE)
            continue;
        try {
            (item.Kind == dkTile ? shown.Tiles : shown.NEs).push_back(item.LocationId());
        } catch (const std::logic_error&) {
        }
    }
}

}  // namespace

void DeskItemsFollowStore(TDesktop& desk, TDeskItemModel& items, TDeskLineModel* lines)
{
    TStoreEvents& events = desk.Events();
    TDesktop* context = &desk;
    QObject::connect(&events, &TStoreEvents::TileRenamed, &items,
                     [context, &items](int tileId, const std::string& name, TChangeOrigin) {
                         RenameItems(*context, items, dkTile, tileId, name);
                     });
    QObject::connect(&events, &TStoreEvents::NERenamed, &items,
                     [context, &items](int neId, const std::string& name, TChangeOrigin) {
                         RenameItems(*context, items, dkNE, neId, name);
                     });
    // An NE deleted in this copy leaves its items; one gone in another copy takes them along.
    QObject::connect(&events, &TStoreEvents::NEsRemoved, &items,
                     [context, &items, lines](const std::vector<int>& ids, TChangeOrigin origin) {
                         if (origin == TChangeOrigin::OtherCopy)
                             RemoveItems(*context, items, lines, dkNE, ids);
                     });
    QObject::connect(&events, &TStoreEvents::TilesRemoved, &items,
                     [context, &items, lines](const std::vector<int>& ids, TChangeOrigin) {
                         RemoveItems(*context, items, lines, dkTile, ids);
                     });
    QObject::connect(&events, &TStoreEvents::ShownIdsWanted, &items,
                     [&items](TShownIds& shown) { AddShown(items, shown); });
}
