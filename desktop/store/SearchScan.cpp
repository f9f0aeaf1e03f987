// The scans of the tile and NE searches over a read-only connection of their
// own, so that they can run on a worker thread. Only the columns a row needs
// are read, and a record's names are matched where SQLite holds them: no
// string is made for a record that is not listed.
#include <algorithm>
#include <unordered_map>

#include "desktop/store/Search.h"
#include "desktop/store/TileRecords.h"
#include "desktop/store/TileText.h"
#include "platform/db/ReadOnlyDatabase.h"
#include "platform/vcl/DateTime.h"

using platform::db::TReadOnlyDatabase;
using platform::db::TReadQuery;

namespace {

constexpr const char* kDateFormat = "yyyy-mm-dd hh:nn:ss";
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

// The grid row of the tile on which the query stands (TileGridRowOf).
TTileGridRow TileRow(const TReadQuery& q, TMediaSettings& media, const std::string& where)
{
    TTileGridRow row(kTileGridColumns);
    const int id = static_cast<int>(q.Int(tcID));
    const int code = static_cast<int>(q.Int(tcType));
    const std::string name(q.Text(tcName));
    const std::string place(q.Text(tcSettings));
    row[0] = std::to_string(id);
    row[1] = std::to_string(q.Int(tcParent));
    row[2] = std::string("0");
    row[3] = std::to_string(code);
    row[4] = TileCaptionOf(name, code, place, q.Text(tcAlias), IsClipTileType(code) ? media.Of(id) : Settings_Point{});
    row[5] = where;
    row[6] = std::string(q.Text(tcPath)) + name;
    row[7] = place;
    row[11] = platform::vcl::FormatDateTime(kDateFormat, q.Float(tcStart));
    row[12] = TileSortKey(static_cast<int>(q.Int(tcOrder)), static_cast<int>(q.Int(tcStack)));
    return row;
}

std::vector<TTileGridRow> ScanTiles(TReadOnlyDatabase& db, const TSearchRequest& request, std::stop_token stop,
                                    const TSearchProgress& progress)
{
    const TSearchText search(request.text);
    const std::vector<TNERow> neRows = ReadNEs(db, nullptr);
    const TNEIndex nes(neRows);
    TMediaSettings media(db);
    TScanSteps steps(stop, progress, CountRows(db, "Address_File_Association"));

    // The tiles that desk items show, each found at its first row in the cursor's order.
    const bool blank = search.Blank();
    std::unordered_map<int, TTileGridRow> itemTiles;
    for (const TSearchDeskItem& item : request.items)
        if (blank || search.FoundIn(item.alias))
            itemTiles.emplace(item.location, TTileGridRow{});

    // Read in the file's order and put back into the cursor's (ID, then insertion) afterwards.
    struct Found {
        int64_t id;
        int64_t rowid;
        TTileGridRow row;
    };
    std::vector<Found> found;
    TReadQuery q(db, "SELECT rowid, \"ID\", \"Parent_id\", \"stop_time\", \"Alias\", \"file_long_name\", "
                     "\"file_type\", \"file_path\", \"File_Settings\", \"start_time\", \"Order\", \"StackPosition\" "
                     "FROM \"Address_File_Association\"");
    while (q.Step()) {
        if (!steps.Next())
            return {};
        if (!itemTiles.empty()) {
            const auto item = itemTiles.find(static_cast<int>(q.Int(tcID)));
            if (item != itemTiles.end() && item->second.empty())
                item->second = TileRow(q, media, std::string());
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
        found.push_back({q.Int(tcID), q.Int(tcRowId),
                         TileRow(q, media, ne->Parent_Id == -1 ? kNotAssociated : "NE: " + ne->name)});
    }
    steps.Done();
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.id != b.id ? a.id < b.id : a.rowid < b.rowid; });
    std::vector<TTileGridRow> rows;
    rows.reserve(found.size() + request.items.size());
    for (Found& f : found)
        rows.push_back(std::move(f.row));

    for (const TSearchDeskItem& item : request.items) {
        if (!blank && !search.FoundIn(item.alias))
            continue;
        // An item whose tile is gone is left out rather than shown with another tile's values.
        const auto tile = itemTiles.find(item.location);
        if (tile == itemTiles.end() || tile->second.empty())
            continue;
        TTileGridRow row = tile->second;
        row[0] = item.locationText;
        row[4] = item.alias;
        row[5] = item.where;
        rows.push_back(std::move(row));
    }
    return rows;
}

TTileGridRow NERow(const TNERow& ne, std::string caption, std::string where)
{
    TTileGridRow row(kTileGridColumns);
    row[0] = std::to_string(ne.ID);
    row[1] = std::to_string(ne.Parent_Id);
    row[2] = std::string("0");
    row[3] = std::to_string(ne.level);
    row[4] = std::move(caption);
    row[5] = std::move(where);
    row[11] = platform::vcl::FormatDateTime(kDateFormat, ne.start_time);
    return row;
}

std::vector<TTileGridRow> ScanNEs(TReadOnlyDatabase& db, const TSearchRequest& request, std::stop_token stop,
                                  const TSearchProgress& progress)
{
    const TSearchText search(request.text);
    TScanSteps steps(stop, progress, CountRows(db, "Address"));
    const std::vector<TNERow> neRows = ReadNEs(db, &steps);
    if (steps.Stopped())
        return {};
    steps.Done();
    const TNEIndex nes(neRows);

    std::vector<TTileGridRow> rows;
    for (const TNERow& ne : neRows) {
        if (!search.Blank() && (ne.stop_time != 0 || !search.FoundIn(ne.name)))
            continue;
        rows.push_back(NERow(ne, ne.name, NELocation(nes, ne.level, ne.name, ne.Parent_Id)));
    }
    for (const TSearchDeskItem& item : request.items) {
        if (!search.Blank() && !search.FoundIn(item.alias))
            continue;
        const TNERow* ne = nes.Find(item.location);
        if (!ne)
            continue;
        TTileGridRow row = NERow(*ne, item.alias, item.where);
        row[0] = item.locationText;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

std::vector<TTileGridRow> RunSearch(const TSearchRequest& request, std::stop_token stop, const TSearchProgress& progress)
{
    TReadOnlyDatabase db(request.cabinetsFile);
    std::vector<TTileGridRow> rows = request.kind == TSearchKind::Tiles ? ScanTiles(db, request, stop, progress)
                                                                        : ScanNEs(db, request, stop, progress);
    if (stop.stop_requested())
        return {};
    return rows;
}
