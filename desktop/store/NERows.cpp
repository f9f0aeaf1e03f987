/*
 * Reads the NE table in one pass into TNERows, which keeps the rows in read order and indexes them
 * by their current ID and by Parent_Id. TSharedNERows keeps one such read behind a shared pointer
 * and drops it when the data module reports an NE record change, so the next Rows() call reads the
 * table again. The free functions locate the current row of one NE on NESearch and take an NE out
 * of the cabinet view by setting its level to -1. They also collect live descendants with an
 * explicit stack and copy NESearch1 into the address grid row by row.
 */
#include "desktop/store/NERows.h"

#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "platform/db/Table.h"
#include "platform/vcl/RowGrid.h"

#include <unordered_set>

TNERows TNERows::Read(TDesktop& desk)
{
    desk.Data().NESearch1.Refresh();
    return Read(desk.Data().NESearch1);
}

TNERows TNERows::Read(platform::db::TTable& table)
{
    TNERows result;
    // The fields are looked up once, before the walk; the callback reads the current record
    // through these references each time ForEachRow moves on.
    auto& id = table.FieldByName("ID");
    auto& parent = table.FieldByName("Parent_Id");
    auto& level = table.FieldByName("level");
    auto& start = table.FieldByName("start_time");
    auto& stop = table.FieldByName("stop_time");
    auto& locked = table.FieldByName("Locked");
    auto& position = table.FieldByName("CabPosition");
    auto& name = table.FieldByName("ne_long_name");
    // One query over the rows rather than a cursor step per row.
    table.ForEachRow("ID;Parent_Id;level;start_time;stop_time;Locked;CabPosition;ne_long_name", "", {}, [&] {
        TNERow row;
        row.ID = id.AsInteger();
        row.Parent_Id = parent.AsInteger();
        row.level = level.AsInteger();
        row.start_time = start.AsFloat();
        row.stop_time = stop.AsFloat();
        row.Locked = locked.AsBoolean();
        row.CabPosition = position.AsInteger();
        row.name = name.AsString();
        // The indexes hold positions rather than pointers, because rows_ grows and may reallocate
        // as rows are added.
        const size_t index = result.rows_.size();
        if (row.stop_time == 0)
            result.current_.emplace(row.ID, index);  // the first current row of an id wins
        // Every row is listed under its parent, live or not, so a child list can hold past
        // versions and removed rows.
        result.children_[row.Parent_Id].push_back(index);
        result.rows_.push_back(std::move(row));
    });
    return result;
}

const TNERow* TNERows::Current(int id) const
{
    const auto it = current_.find(id);
    return it == current_.end() ? nullptr : &rows_[it->second];
}

const TNERow* TNERows::Live(int id) const
{
    const TNERow* row = Current(id);
    return row && row->Live() ? row : nullptr;
}

const TNERow* TNERows::FirstChild(int parentId) const
{
    const auto it = children_.find(parentId);
    // A children_ entry is only made by a push_back, so a list that is found holds at least one
    // index.
    return it == children_.end() ? nullptr : &rows_[it->second.front()];
}

TSharedNERows::TSharedNERows(TDesktop& desk) : desk_(desk)
{
    // The connection is kept so that the destructor can disconnect it, because the lambda captures
    // this.
    changed_ = QObject::connect(&desk.Data(), &TCab_Data::RecordChanged, [this](int kind) {
        if (kind == ChangeNE)
            rows_.reset();
    });
}

TSharedNERows::~TSharedNERows() { QObject::disconnect(changed_); }

std::shared_ptr<const TNERows> TSharedNERows::Rows()
{
    if (!rows_) {
        rows_ = std::make_shared<const TNERows>(TNERows::Read(desk_));
        ++reads_;
    }
    return rows_;
}

// Matching ID together with stop_time 0.0 picks the current version of the NE, not a past one.
bool LocateCurrentNE(TDesktop& desk, int id) { return desk.Data().NESearch.Locate("ID;stop_time", {id, 0.0}); }

namespace {

// Uses the same field mapping as Read, but looks each field up by name, which suits reading a
// single located row.
TNERow RowOf(platform::db::TTable& ne)
{
    TNERow row;
    row.ID = ne.FieldByName("ID").AsInteger();
    row.Parent_Id = ne.FieldByName("Parent_Id").AsInteger();
    row.level = ne.FieldByName("level").AsInteger();
    row.start_time = ne.FieldByName("start_time").AsFloat();
    row.stop_time = ne.FieldByName("stop_time").AsFloat();
    row.Locked = ne.FieldByName("Locked").AsBoolean();
    row.CabPosition = ne.FieldByName("CabPosition").AsInteger();
    row.name = ne.FieldByName("ne_long_name").AsString();
    return row;
}

}  // namespace

std::optional<TNERow> LocateNERow(TDesktop& desk, int id)
{
    if (!LocateCurrentNE(desk, id))
        return std::nullopt;
    return RowOf(desk.Data().NESearch);
}

TRemoveFromCabinet RemoveNEFromCabinetView(TDesktop& desk, int id)
{
    const std::optional<TNERow> row = LocateNERow(desk, id);
    if (!row)
        return TRemoveFromCabinet::NotFound;
    if (row->level == 0)
        return TRemoveFromCabinet::Cabinet;
    auto& ne = desk.Data().NESearch;
    // If Post throws, Cancel drops the edit and the exception goes on to the caller, so NEsRemoved
    // is not emitted.
    ne.Edit();
    try {
        ne.FieldByName("level").SetAsInteger(-1);
        ne.Post();
    } catch (...) {
        ne.Cancel();
        throw;
    }
    emit desk.Events().NEsRemoved({id});
    return TRemoveFromCabinet::Removed;
}

namespace {

// Depth first, parents before their children, without recursion: a tree
// may be far deeper than the stack allows.
void CollectLiveChildren(const TNERows& rows, int id, std::vector<int>& list, std::unordered_set<int>& seen)
{
    std::vector<const TNERow*> stack;
    std::vector<const TNERow*> children;
    auto pushChildren = [&](int parentId) {
        children.clear();
        rows.ForEachChild(parentId, [&](const TNERow& row) { children.push_back(&row); });
        // The children are pushed in reverse so that the first in index order is popped first: for
        // children A, B, C, A is walked before B.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    };
    pushChildren(id);
    while (!stack.empty()) {
        const TNERow& row = *stack.back();
        stack.pop_back();
        // A row that is not live is skipped with its whole subtree, since its children are never
        // pushed. The seen set stops a Parent_Id cycle from repeating ids.
        if (!row.Live() || !seen.insert(row.ID).second)
            continue;
        list.push_back(row.ID);
        pushChildren(row.ID);
    }
}

}  // namespace

void CollectSubtreeIds(TDesktop& desk, int id, std::vector<int>& list)
{
    // The root is marked as seen from the start, so a cycle that leads back to it ends there.
    std::unordered_set<int> seen{id};
    CollectLiveChildren(TNERows::Read(desk), id, list, seen);
}

void FillAddressCache(TDesktop& desk)
{
    static constexpr const char* kFields[] = {"ID",       "start_time", "stop_time", "ne_long_name",
                                              "level",    "Published",  "Locked",    "Parent_Id",
                                              "CabPosition", "ViewMode", "Descript"};
    platform::db::TTable& table = desk.Data().NESearch1;
    std::vector<platform::db::TField*> fields;
    for (const char* name : kFields)
        fields.push_back(&table.FieldByName(name));
    // Row r holds record r; an empty table leaves one blank row.
    platform::vcl::RowGrid& cache = desk.DbGridAddress;
    // The extra last column holds the record number of the row.
    std::vector<std::string> texts(fields.size() + 1);
    // The grid is reset to a single blank row, which the first record then overwrites.
    cache.SetRowCount(1);
    cache.SetRows(0, texts);
    int record = 0;
    std::string readFields;
    for (const char* name : kFields)
        readFields += (readFields.empty() ? "" : ";") + std::string(name);
    table.ForEachRow(readFields, "", {}, [&] {
        for (size_t i = 0; i < fields.size(); ++i)
            texts[i] = fields[i]->AsString();
        texts.back() = std::to_string(record);
        if (record > 0)
            cache.AppendRow();
        cache.SetRows(record, texts);
        ++record;
    });
}
