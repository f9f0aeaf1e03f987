#include "desktop/store/Search.h"

#include <algorithm>
#include <unordered_set>

#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/Desktop.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"

namespace {

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The name of every desktop page by its id.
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

}  // namespace

TSearchText::TSearchText(const std::string& text)
    : upper_(QString::fromStdString(text).toUpper()), upperUtf8_(upper_.toStdString()),
      asciiText_(IsAscii(upperUtf8_)), blank_(std::all_of(text.begin(), text.end(), [](char c) {
          return static_cast<unsigned char>(c) <= ' ';
      }))
{
}

bool TSearchText::FoundIn(std::string_view name) const
{
    // Most names are ASCII, whose Unicode upper case is the ASCII one: they
    // are compared in place, without making a QString of each.
    if (!IsAscii(name))
        return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toUpper().contains(upper_);
    if (!asciiText_)
        return false;  // a text with other letters cannot lie in an ASCII name
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    return std::search(name.begin(), name.end(), upperUtf8_.begin(), upperUtf8_.end(),
                       [&](char a, char b) { return upper(a) == b; }) != name.end();
}

TNEIndex::TNEIndex(const std::vector<TNERow>& rows)
{
    for (const TNERow& row : rows) {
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

TSearchRequest SearchRequest(TDesktop& desk, TSearchKind kind, const std::string& text)
{
    TSearchRequest request;
    request.kind = kind;
    request.text = text;
    request.cabinetsFile = desk.Session().DatabaseFileName("KelvoCabinets");

    const auto pages = PageNames(desk);
    const int wanted = kind == TSearchKind::Tiles ? dkTile : dkNE;
    auto& items = desk.Data().DeskItems;
    auto& type = items.FieldByName("Obj_Type");
    auto& page = items.FieldByName("Parent_Page");
    auto& alias = items.FieldByName("Alias");
    auto& location = items.FieldByName("Location");
    for (items.First(); !items.Eof(); items.Next()) {
        if (type.AsInteger() != wanted)
            continue;
        TSearchDeskItem item;
        item.locationText = location.AsString();
        bool isNumber = false;
        item.location = QString::fromStdString(item.locationText).trimmed().toInt(&isNumber);
        if (!isNumber)
            continue;
        item.alias = alias.AsString();
        const int pageId = page.AsInteger();
        if (pageId == BenchPageId) {
            item.where = "Bench";
        } else if (const auto it = pages.find(pageId); it != pages.end()) {
            item.where = it->second;
        }
        request.items.push_back(std::move(item));
    }
    return request;
}

std::vector<TTileGridRow> SearchTiles(TDesktop& desk, const std::string& text, const TSearchProgress& progress)
{
    return RunSearch(SearchRequest(desk, TSearchKind::Tiles, text), {}, progress);
}

std::vector<TTileGridRow> SearchNEs(TDesktop& desk, const std::string& text, const TSearchProgress& progress)
{
    return RunSearch(SearchRequest(desk, TSearchKind::NEs, text), {}, progress);
}

void SortSearchRows(std::vector<TTileGridRow>& rows, int column)
{
    std::stable_sort(rows.begin(), rows.end(), [column](const TTileGridRow& a, const TTileGridRow& b) {
        return a[static_cast<size_t>(column)] < b[static_cast<size_t>(column)];
    });
}
