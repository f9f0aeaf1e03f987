#include "desktop/store/Search.h"

#include <algorithm>
#include <unordered_set>

#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/TileText.h"
#include "platform/db/Table.h"
#include "platform/vcl/DateTime.h"

namespace {

constexpr const char* kDateFormat = "yyyy-mm-dd hh:nn:ss";
// The progress is told once per this many records, and at the end.
constexpr int kProgressStep = 1024;

void Tell(const TSearchProgress& progress, int position, int maximum)
{
    if (progress && (position % kProgressStep == 0 || position == maximum))
        progress(position, maximum);
}

// The name of every desktop page by its id; the bench is "Bench".
std::unordered_map<int, std::string> PageNames(TDesktop& desk)
{
    std::unordered_map<int, std::string> names;
    auto& pages = desk.Data().DeskPages;
    auto& id = pages.FieldByName("Id");
    auto& name = pages.FieldByName("Page_Name");
    for (pages.First(); !pages.Eof(); pages.Next())
        names.emplace(id.AsInteger(), name.AsString());
    return names;
}

// A desk item of a kind that the text finds by its caption.
struct TFoundItem {
    int location = 0;         // the tile or NE id
    std::string locationText; // as stored
    std::string alias;
    std::string where;        // "Bench" or the page's name
};

std::vector<TFoundItem> FindDeskItems(TDesktop& desk, int kind, const TSearchText& text)
{
    const auto pages = PageNames(desk);
    std::vector<TFoundItem> found;
    auto& items = desk.Data().DeskItems;
    auto& type = items.FieldByName("Obj_Type");
    auto& page = items.FieldByName("Parent_Page");
    auto& alias = items.FieldByName("Alias");
    auto& location = items.FieldByName("Location");
    for (items.First(); !items.Eof(); items.Next()) {
        if (type.AsInteger() != kind)
            continue;
        TFoundItem item;
        item.alias = alias.AsString();
        if (!text.Blank() && !text.FoundIn(item.alias))
            continue;
        item.locationText = location.AsString();
        bool isNumber = false;
        item.location = QString::fromStdString(item.locationText).trimmed().toInt(&isNumber);
        if (!isNumber)
            continue;
        const int pageId = page.AsInteger();
        if (pageId == BenchPageId) {
            item.where = "Bench";
        } else if (const auto it = pages.find(pageId); it != pages.end()) {
            item.where = it->second;
        }
        found.push_back(std::move(item));
    }
    return found;
}

}  // namespace

TSearchText::TSearchText(const std::string& text)
    : upper_(QString::fromStdString(text).toUpper()), upperUtf8_(upper_.toStdString()), blank_(TrimBlanks(text).empty())
{
    asciiText_ = std::all_of(upperUtf8_.begin(), upperUtf8_.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool TSearchText::FoundIn(const std::string& name) const
{
    // Most names are ASCII, whose Unicode upper case is the ASCII one: they
    // are compared in place, without making a QString of each.
    const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii)
        return QString::fromStdString(name).toUpper().contains(upper_);
    if (!asciiText_)
        return false;  // a text with other letters cannot lie in an ASCII name
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    return std::search(name.begin(), name.end(), upperUtf8_.begin(), upperUtf8_.end(),
                       [&](char a, char b) { return upper(a) == b; }) != name.end();
}

TNEIndex::TNEIndex(const TNERows& rows)
{
    for (const TNERow& row : rows.Rows()) {
        auto [it, added] = byId_.emplace(row.ID, &row);
        if (!added && it->second->stop_time != 0 && row.stop_time == 0)
            it->second = &row;
    }
}

const TNERow* TNEIndex::Find(int id) const
{
    const auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

std::string NELocation(const TNEIndex& nes, int level, const std::string& name, int parentId)
{
    if (level == -1)
        return kNotAssociated;
    if (level == 0)
        return "Cabinet: " + name;
    const TNERow* reached = nes.Find(parentId);
    if (!reached)
        return kNotAssociated;
    std::unordered_set<int> seen{reached->ID};
    while (reached->level >= 1) {
        const TNERow* above = nes.Find(reached->Parent_Id);
        if (!above || !seen.insert(above->ID).second)
            break;
        reached = above;
    }
    return "Cabinet: " + reached->name;
}

std::vector<TTileGridRow> SearchTiles(TDesktop& desk, const std::string& text, const TSearchProgress& progress)
{
    const TSearchText search(text);
    const TNERows neRows = TNERows::Read(desk);
    const TNEIndex nes(neRows);
    std::vector<TTileGridRow> rows;

    // A cursor of its own: the program's TileSearch stays where it is while
    // the progress lets other events run.
    platform::db::TTable tiles(desk.Session());
    tiles.SetDatabaseName("KelvoCabinets");
    tiles.SetTableName("Address_File_Association");
    tiles.SetReadOnly(true);
    tiles.Open();
    auto& stop = tiles.FieldByName("stop_time");
    auto& alias = tiles.FieldByName("Alias");
    auto& fileName = tiles.FieldByName("file_long_name");
    auto& parent = tiles.FieldByName("Parent_id");
    const int maximum = tiles.RecordCount();
    int position = 0;
    for (tiles.First(); !tiles.Eof(); tiles.Next()) {
        Tell(progress, ++position, maximum);
        if (!search.Blank()) {
            if (stop.AsFloat() != 0)
                continue;
            const std::string caption = alias.AsString();
            const bool found = TrimBlanks(caption).empty() ? search.FoundIn(fileName.AsString())
                                                           : search.FoundIn(caption);
            if (!found)
                continue;
        }
        // Tiles held directly by a cabinet, and tiles of no NE at all, are not listed.
        const TNERow* ne = nes.Find(parent.AsInteger());
        if (!ne || ne->Parent_Id == 0)
            continue;
        rows.push_back(TileGridRowOf(desk, tiles, ne->Parent_Id == -1 ? kNotAssociated : "NE: " + ne->name));
    }
    Tell(progress, maximum, maximum);

    for (const TFoundItem& item : FindDeskItems(desk, dkTile, search)) {
        // An item whose tile is gone would otherwise show the values of whatever tile the cursor was on.
        if (!tiles.Locate("ID", item.location))
            continue;
        TTileGridRow row = TileGridRowOf(desk, tiles, item.where);
        row[0] = item.locationText;
        row[4] = item.alias;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<TTileGridRow> SearchNEs(TDesktop& desk, const std::string& text, const TSearchProgress& progress)
{
    const TSearchText search(text);
    const TNERows neRows = TNERows::Read(desk);
    const TNEIndex nes(neRows);
    std::vector<TTileGridRow> rows;

    const int maximum = static_cast<int>(neRows.Rows().size());
    int position = 0;
    for (const TNERow& ne : neRows.Rows()) {
        Tell(progress, ++position, maximum);
        if (!search.Blank() && (ne.stop_time != 0 || !search.FoundIn(ne.name)))
            continue;
        TTileGridRow row(kTileGridColumns);
        row[0] = std::to_string(ne.ID);
        row[1] = std::to_string(ne.Parent_Id);
        row[2] = std::string("0");
        row[3] = std::to_string(ne.level);
        row[4] = ne.name;
        row[5] = NELocation(nes, ne.level, ne.name, ne.Parent_Id);
        row[11] = platform::vcl::FormatDateTime(kDateFormat, ne.start_time);
        rows.push_back(std::move(row));
    }
    Tell(progress, maximum, maximum);

    for (const TFoundItem& item : FindDeskItems(desk, dkNE, search)) {
        const TNERow* ne = nes.Find(item.location);
        if (!ne)
            continue;
        TTileGridRow row(kTileGridColumns);
        row[0] = item.locationText;
        row[1] = std::to_string(ne->Parent_Id);
        row[2] = std::string("0");
        row[3] = std::to_string(ne->level);
        row[4] = item.alias;
        row[5] = item.where;
        row[11] = platform::vcl::FormatDateTime(kDateFormat, ne->start_time);
        rows.push_back(std::move(row));
    }
    return rows;
}

void SortSearchRows(std::vector<TTileGridRow>& rows, int column)
{
    std::stable_sort(rows.begin(), rows.end(), [column](const TTileGridRow& a, const TTileGridRow& b) {
        return a[static_cast<size_t>(column)] < b[static_cast<size_t>(column)];
    });
}
