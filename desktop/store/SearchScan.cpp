// The scans of the tile and NE searches over a read-only connection of their
// own, so that they can run on a worker thread. Only the columns a row needs
// are read, and a record's names are matched where SQLite holds them: no
// string is made for a record that is not listed. A listed record keeps the
// values of its row and its texts in the result's shared buffer; the grid
// makes the QStrings of the rows it shows.
#include <algorithm>
#include <numeric>
#include <optional>
#include <unordered_map>

#include "desktop/store/Search.h"
#include "desktop/store/TileRecords.h"
#include "desktop/store/TileText.h"
#include "platform/db/ReadOnlyDatabase.h"
#include "platform/vcl/DateTime.h"

using platform::db::TReadOnlyDatabase;
using platform::db::TReadQuery;

namespace {

// The progress is told once per this many records, and at the end.
constexpr int kProgressStep = 1024;

bool IsBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// Reports the progress now and then; false once the search is to stop.
class TScanSteps {
public:
    TScanSteps(std::stop_token stop, const TSearchProgress& progress, int maximum)
        : stop_(std::move(stop)), progress_(progress), maximum_(maximum)
    {
    }
    bool Next()
    {
        if (stop_.stop_requested())
            return false;
        if (++position_ % kProgressStep == 0 && progress_)
            progress_(std::min(position_, maximum_), maximum_);
        return true;
    }
    void Done()
    {
        if (progress_ && !stop_.stop_requested())
            progress_(maximum_, maximum_);
    }
    bool Stopped() const { return stop_.stop_requested(); }
    int Maximum() const { return maximum_; }

private:
    std::stop_token stop_;
    const TSearchProgress& progress_;
    int maximum_;
    int position_ = 0;
};

int CountRows(TReadOnlyDatabase& db, const char* table)
{
    TReadQuery count(db, std::string("SELECT count(*) FROM \"") + table + "\"");
    return count.Step() ? static_cast<int>(count.Int(0)) : 0;
}

// Every NE row in the order of the "Parent_NE" index (parent, id, insertion).
std::vector<TNERow> ReadNEs(TReadOnlyDatabase& db, TScanSteps* steps)
{
    TReadQuery query(db, "SELECT \"ID\", \"Parent_Id\", \"level\", \"start_time\", \"stop_time\", \"Locked\", "
                         "\"CabPosition\", \"ne_long_name\" FROM \"Address\" ORDER BY \"Parent_Id\", \"ID\", rowid");
    std::vector<TNERow> rows;
    while (query.Step()) {
        if (steps && !steps->Next())
            break;
        TNERow row;
        row.ID = static_cast<int>(query.Int(0));
        row.Parent_Id = static_cast<int>(query.Int(1));
        row.level = static_cast<int>(query.Int(2));
        row.start_time = query.Float(3);
        row.stop_time = query.Float(4);
        row.Locked = query.Int(5) != 0;
        row.CabPosition = static_cast<int>(query.Int(6));
        row.name = std::string(query.Text(7));
        rows.push_back(std::move(row));
    }
    return rows;
}

// The media settings of clip tiles by tile id, read at the first clip tile
// listed: each id's first row in the order of the table's "Parent_Id" index.
class TMediaSettings {
public:
    explicit TMediaSettings(TReadOnlyDatabase& db) : db_(db) {}
    Settings_Point Of(int tileId)
    {
        if (!read_)
            Read();
        const auto it = byTile_.find(tileId);
        return it == byTile_.end() ? Settings_Point{} : it->second;
    }

private:
    void Read()
    {
        read_ = true;
        TReadQuery query(db_, "SELECT \"ID\", \"val1\", \"val2\", \"val3\", \"val4\", \"Parent_Id\", \"Setting\" "
                              "FROM \"StriptoFile_Ref\" ORDER BY \"Parent_Id\", \"ID\", rowid");
        while (query.Step()) {
            const int id = static_cast<int>(query.Int(0));
            if (byTile_.count(id))
                continue;
            Settings_Point point;
            point.val1 = static_cast<int>(query.Int(1));
            point.val2 = static_cast<int>(query.Int(2));
            point.val3 = static_cast<int>(query.Int(3));
            point.val4 = static_cast<int>(query.Int(4));
            point.Parent_Id = static_cast<int>(query.Int(5));
            point.Setting = std::string(query.Text(6));
            byTile_.emplace(id, MediaSettingOfRow(std::move(point)));
        }
    }

    TReadOnlyDatabase& db_;
    bool read_ = false;
    std::unordered_map<int, Settings_Point> byTile_;
};

// The columns of the tile query.
enum TileColumn {
    tcRowId, tcID, tcParent, tcStop, tcAlias, tcName, tcType, tcPath, tcSettings, tcStart, tcOrder, tcStack
};

// The row of the tile on which the query stands (TileGridRowOf).
TSearchResult::TRecord TileRow(const TReadQuery& q, TMediaSettings& media, TSearchResult& result,
                               TSearchResult::TSpan where)
{
    TSearchResult::TRecord row;
    const int id = static_cast<int>(q.Int(tcID));
    const int code = static_cast<int>(q.Int(tcType));
    const std::string_view name = q.Text(tcName);
    const std::string_view place = q.Text(tcSettings);
    row.tile = true;
    row.id = id;
    row.parent = q.Int(tcParent);
    row.kind = code;
    row.caption =
        result.AddText(TileCaptionOf(name, code, place, q.Text(tcAlias), IsClipTileType(code) ? media.Of(id) : Settings_Point{}));
    row.where = where;
    row.file = result.AddText(q.Text(tcPath), name);
    row.settings = result.AddText(place);
    row.start = q.Float(tcStart);
    row.order = static_cast<int>(q.Int(tcOrder));
    row.stack = static_cast<int>(q.Int(tcStack));
    return row;
}

TSearchResult ScanTiles(TReadOnlyDatabase& db, const TSearchRequest& request, std::stop_token stop,
                        const TSearchProgress& progress)
{
    const TSearchText search(request.text);
    const std::vector<TNERow> neRows = ReadNEs(db, nullptr);
    const TNEIndex nes(neRows);
    TMediaSettings media(db);
    TScanSteps steps(stop, progress, CountRows(db, "Address_File_Association"));
    TSearchResult result;

    // The tiles that desk items show, each found at its first row in the cursor's order.
    const bool blank = search.Blank();
    std::unordered_map<int, std::optional<TSearchResult::TRecord>> itemTiles;
    for (const TSearchDeskItem& item : request.items)
        if (blank || search.FoundIn(item.alias))
            itemTiles.emplace(item.location, std::nullopt);

    // Column 5 of the tiles of each NE, put in the buffer once per NE.
    std::unordered_map<int, TSearchResult::TSpan> neLocations;
    const auto locationOf = [&](const TNERow& ne) {
        auto [it, added] = neLocations.try_emplace(ne.ID);
        if (added)
            it->second = ne.Parent_Id == -1 ? result.AddText(kNotAssociated) : result.AddText("NE: ", ne.name);
        return it->second;
    };

    // Read in the file's order and put back into the cursor's (ID, then
    // insertion) afterwards, which is mostly the file's order already.
    struct Place {
        int64_t id;
        int64_t rowid;
        bool operator<(const Place& other) const { return id != other.id ? id < other.id : rowid < other.rowid; }
    };
    std::vector<Place> places;
    if (blank) {
        result.Reserve(static_cast<size_t>(steps.Maximum()) + request.items.size());
        places.reserve(static_cast<size_t>(steps.Maximum()));
    }
    TReadQuery q(db, "SELECT rowid, \"ID\", \"Parent_id\", \"stop_time\", \"Alias\", \"file_long_name\", "
                     "\"file_type\", \"file_path\", \"File_Settings\", \"start_time\", \"Order\", \"StackPosition\" "
                     "FROM \"Address_File_Association\"");
    while (q.Step()) {
        if (!steps.Next())
            return {};
        if (!itemTiles.empty()) {
            const auto item = itemTiles.find(static_cast<int>(q.Int(tcID)));
            if (item != itemTiles.end() && !item->second)
                item->second = TileRow(q, media, result, {});
        }
        if (!blank) {
            if (q.Float(tcStop) != 0)
                continue;
            const std::string_view alias = q.Text(tcAlias);
            if (!search.FoundIn(IsBlank(alias) ? q.Text(tcName) : alias))
                continue;
        }
        // Tiles held directly by a cabinet, and tiles of no NE at all, are not listed.
        const TNERow* ne = nes.Find(static_cast<int>(q.Int(tcParent)));
        if (!ne || ne->Parent_Id == 0)
            continue;
        places.push_back({q.Int(tcID), q.Int(tcRowId)});
        result.Add(TileRow(q, media, result, locationOf(*ne)));
    }
    steps.Done();
    if (!std::is_sorted(places.begin(), places.end())) {
        std::vector<size_t> order(places.size());
        std::iota(order.begin(), order.end(), size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return places[a] < places[b]; });
        result.Reorder(order);
    }

    for (const TSearchDeskItem& item : request.items) {
        if (!blank && !search.FoundIn(item.alias))
            continue;
        // An item whose tile is gone is left out rather than shown with another tile's values.
        const auto tile = itemTiles.find(item.location);
        if (tile == itemTiles.end() || !tile->second)
            continue;
        TSearchResult::TRecord row = *tile->second;
        row.hasIdText = true;
        row.idText = result.AddText(item.locationText);
        row.caption = result.AddText(item.alias);
        row.where = result.AddText(item.where);
        result.Add(row);
    }
    return result;
}

TSearchResult::TRecord NERow(const TNERow& ne, TSearchResult::TSpan caption, TSearchResult::TSpan where)
{
    TSearchResult::TRecord row;
    row.id = ne.ID;
    row.parent = ne.Parent_Id;
    row.kind = ne.level;
    row.caption = caption;
    row.where = where;
    row.start = ne.start_time;
    return row;
}

TSearchResult ScanNEs(TReadOnlyDatabase& db, const TSearchRequest& request, std::stop_token stop,
                      const TSearchProgress& progress)
{
    const TSearchText search(request.text);
    TScanSteps steps(stop, progress, CountRows(db, "Address"));
    const std::vector<TNERow> neRows = ReadNEs(db, &steps);
    if (steps.Stopped())
        return {};
    steps.Done();
    const TNEIndex nes(neRows);

    TSearchResult result;
    for (const TNERow& ne : neRows) {
        if (!search.Blank() && (ne.stop_time != 0 || !search.FoundIn(ne.name)))
            continue;
        result.Add(NERow(ne, result.AddText(ne.name), result.AddText(NELocation(nes, ne.level, ne.name, ne.Parent_Id))));
    }
    for (const TSearchDeskItem& item : request.items) {
        if (!search.Blank() && !search.FoundIn(item.alias))
            continue;
        const TNERow* ne = nes.Find(item.location);
        if (!ne)
            continue;
        TSearchResult::TRecord row = NERow(*ne, result.AddText(item.alias), result.AddText(item.where));
        row.hasIdText = true;
        row.idText = result.AddText(item.locationText);
        result.Add(row);
    }
    return result;
}

}  // namespace

TSearchResult FindRows(const TSearchRequest& request, std::stop_token stop, const TSearchProgress& progress)
{
    TReadOnlyDatabase db(request.cabinetsFile);
    TSearchResult rows = request.kind == TSearchKind::Tiles ? ScanTiles(db, request, stop, progress)
                                                             : ScanNEs(db, request, stop, progress);
    if (stop.stop_requested())
        return {};
    return rows;
}

TSearchGridRows RunSearch(const TSearchRequest& request, std::stop_token stop, const TSearchProgress& progress)
{
    return FindRows(request, stop, progress).Rows();
}
