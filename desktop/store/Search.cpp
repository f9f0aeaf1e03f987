#include "desktop/store/Search.h"

#include <algorithm>
#include <numeric>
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

// UTF-16 units compared in the order of the characters they encode: a
// surrogate (a character above U+FFFF) comes after every unit from U+E000 on.
int CharacterOrder(char16_t unit)
{
    if (unit >= 0xE000)
        return unit - 0x800;
    if (unit >= 0xD800)
        return unit + 0x2000;
    return unit;
}

// <0, 0 or >0 as `a` comes before, with or after `b` in the order of the
// characters.
int CompareText(const QString& a, const QString& b)
{
    const qsizetype common = std::min(a.size(), b.size());
    const auto* pa = reinterpret_cast<const char16_t*>(a.constData());
    const auto* pb = reinterpret_cast<const char16_t*>(b.constData());
    const auto [ia, ib] = std::mismatch(pa, pa + common, pb);
    if (ia != pa + common)
        return CharacterOrder(*ia) - CharacterOrder(*ib);
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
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

TSearchGridRows SearchTiles(TDesktop& desk, const std::string& text, const TSearchProgress& progress)
{
    return RunSearch(SearchRequest(desk, TSearchKind::Tiles, text), {}, progress);
}

TSearchGridRows SearchNEs(TDesktop& desk, const std::string& text, const TSearchProgress& progress)
{
    return RunSearch(SearchRequest(desk, TSearchKind::NEs, text), {}, progress);
}

void PutSearchRowsInOrder(TSearchGridRows& rows, std::vector<size_t> order)
{
    // Each cycle of the permutation is walked once; a placed row is marked by order[i] == i.
    for (size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start)
            continue;
        TSearchGridRow held = std::move(rows[start]);
        size_t at = start;
        while (order[at] != start) {
            const size_t from = order[at];
            rows[at] = std::move(rows[from]);
            order[at] = at;
            at = from;
        }
        rows[at] = std::move(held);
        order[at] = at;
    }
}

TSearchRowSort::TSearchRowSort(const TSearchGridRows& rows, int column)
    : rows_(rows), column_(static_cast<size_t>(column)), order_(rows.size())
{
    std::iota(order_.begin(), order_.end(), size_t{0});
}

TSearchGridRows TSearchRowSort::First(size_t count)
{
    // A heap of the first rows: most rows are compared once, with the
    // largest of them, so their texts are compared as they stand.
    count = std::min(count, order_.size());
    if (count > sorted_) {
        const auto before = [this](size_t a, size_t b) {
            const int c = CompareText(rows_[a][column_], rows_[b][column_]);
            return c != 0 ? c < 0 : a < b;
        };
        std::partial_sort(order_.begin() + static_cast<std::ptrdiff_t>(sorted_),
                          order_.begin() + static_cast<std::ptrdiff_t>(count), order_.end(), before);
        sorted_ = count;
    }
    TSearchGridRows first;
    first.reserve(count);
    for (size_t i = 0; i < count; ++i)
        first.push_back(rows_[order_[i]]);
    return first;
}

void TSearchRowSort::Sort(TSearchGridRows& rows)
{
    // Every row takes part in many comparisons here: each text is turned
    // once into UTF-8, whose bytes compare in the order of the characters.
    std::vector<std::string> keys(rows.size());
    for (auto it = order_.begin() + static_cast<std::ptrdiff_t>(sorted_); it != order_.end(); ++it)
        keys[*it] = rows[*it][column_].toStdString();
    // The first rows are the smallest: sorting the rest after them completes the
    // order. The rows' positions break ties, which makes it a stable sort's.
    std::sort(order_.begin() + static_cast<std::ptrdiff_t>(sorted_), order_.end(), [&keys](size_t a, size_t b) {
        const int c = keys[a].compare(keys[b]);
        return c != 0 ? c < 0 : a < b;
    });
    sorted_ = order_.size();
    PutSearchRowsInOrder(rows, std::move(order_));
}

void SortSearchRows(TSearchGridRows& rows, int column) { TSearchRowSort(rows, column).Sort(rows); }
