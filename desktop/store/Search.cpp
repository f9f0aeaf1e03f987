/*
 * Matches search texts against names, finds the cabinet an NE hangs in, gathers the desk items a
 * search lists, and orders result rows by a column. SearchRequest reads the desk tables on the
 * calling thread, and SearchTiles and SearchNEs pass its request straight to RunSearch.
 * TSearchRowSort sorts a permutation of row indices: First orders only a prefix, Sort finishes the
 * rest, and PutSearchRowsInOrder applies the permutation. TSearchResult keeps compact records
 * whose texts are offsets into one shared UTF-8 buffer and makes each cell's QString only when
 * asked.
 */
#include "desktop/store/Search.h"

#include <algorithm>
#include <deque>
#include <numeric>
#include <unordered_set>

#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/Desktop.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/vcl/DateTime.h"

namespace {

// An empty text counts as ASCII.
bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The name of every desktop page by its id.
std::unordered_map<int, std::string> PageNames(TDesktop& desk)
{
    // For a duplicate page id the first name read is kept.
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
    // Units from 0xE000 to 0xFFFF map to 0xD800–0xF7FF, and surrogates 0xD800–0xDFFF map to
    // 0xF800–0xFFFF, above them; units below 0xD800 stay as they are. For example 0xE000 gives
    // 0xD800 and 0xD800 gives 0xF800.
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
    // Only the common length is scanned. "AB" against "ABC" has no mismatch, so the shorter text
    // comes first (-1).
    const auto [ia, ib] = std::mismatch(pa, pa + common, pb);
    if (ia != pa + common)
        return CharacterOrder(*ia) - CharacterOrder(*ib);
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

// blank_ is judged on the raw bytes, so control characters count as blank. asciiText_ is judged on
// the upper-cased UTF-8.
TSearchText::TSearchText(const std::string& text)
    : upper_(QString::fromStdString(text).toUpper()), upperUtf8_(upper_.toStdString()),
      asciiText_(IsAscii(upperUtf8_)), blank_(std::all_of(text.begin(), text.end(), [](char c) {
          return static_cast<unsigned char>(c) <= ' ';
      }))
{
}

// An empty search text is found in every name, because both contains and std::search match an
// empty needle. In the ASCII path only a–z are upper-cased in the name; for example text "ab"
// becomes "AB" and is found in "xaby".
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

// Rows are pointed at, not copied, so the vector must outlive the index. For id 7 with rows
// stopped A, live B and live C, A is kept first and then replaced by B. C does not replace B,
// because B's stop_time is already 0.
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
    // Null for an unknown id.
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
    // The set starts with the parent, so a loop of parents that leads back to it also stops. For
    // example, parent P (level 2) leads to Q (level 1) and then R (level 0); the walk stops at R
    // and gives "Cabinet: R".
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
    // Desk items of any other object type are skipped.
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
        // Location is parsed after trimming, so " 42 " gives 42, while locationText keeps " 42 "
        // as stored. Items whose location is not a number are left out.
        item.location = QString::fromStdString(item.locationText).trimmed().toInt(&isNumber);
        if (!isNumber)
            continue;
        item.alias = alias.AsString();
        const int pageId = page.AsInteger();
        // An item on a page id not in the table is kept with an empty where.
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
    // The default stop token can never be requested, so this search always runs to its end.
    return RunSearch(SearchRequest(desk, TSearchKind::Tiles, text), {}, progress);
}

TSearchGridRows SearchNEs(TDesktop& desk, const std::string& text, const TSearchProgress& progress)
{
    return RunSearch(SearchRequest(desk, TSearchKind::NEs, text), {}, progress);
}

// The permutation is applied with one held row and each row moved once; `order` is taken by value
// because it is overwritten. For order {2,0,1}, old row 0 is held, then rows[0] gets old 2,
// rows[2] gets old 1, and rows[1] gets the held old 0.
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

// Only a reference to the rows is kept, so they must outlive the sort. order_ starts as the
// identity permutation.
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
    // A call with a count no larger than before sorts nothing again. First(50) followed by
    // First(200) partial-sorts only positions 50 onward, because the prefix already holds the
    // smallest rows.
    if (count > sorted_) {
        const auto before = [this](size_t a, size_t b) {
            const int c = CompareText(rows_[a][column_], rows_[b][column_]);
            // Equal texts are ordered by original position, which keeps the order stable.
            return c != 0 ? c < 0 : a < b;
        };
        std::partial_sort(order_.begin() + static_cast<std::ptrdiff_t>(sorted_),
                          order_.begin() + static_cast<std::ptrdiff_t>(count), order_.end(), before);
        sorted_ = count;
    }
    TSearchGridRows first;
    first.reserve(count);
    // The copied QStrings share their data with the source rows through Qt's implicit sharing.
    for (size_t i = 0; i < count; ++i)
        first.push_back(rows_[order_[i]]);
    return first;
}

void TSearchRowSort::Sort(TSearchGridRows& rows)
{
    // Every row takes part in many comparisons here: each text is turned
    // once into UTF-8, whose bytes compare in the order of the characters.
    std::vector<std::string> keys(rows.size());
    // Keys are made only for the unsorted tail. Keys of the sorted prefix stay empty and are never
    // read, because std::sort covers only the tail.
    for (auto it = order_.begin() + static_cast<std::ptrdiff_t>(sorted_); it != order_.end(); ++it)
        keys[*it] = rows[*it][column_].toStdString();
    // The first rows are the smallest: sorting the rest after them completes the
    // order. The rows' positions break ties, which makes it a stable sort's.
    std::sort(order_.begin() + static_cast<std::ptrdiff_t>(sorted_), order_.end(), [&keys](size_t a, size_t b) {
        const int c = keys[a].compare(keys[b]);
        return c != 0 ? c < 0 : a < b;
    });
    sorted_ = order_.size();
    // order_ is moved out, so the sort cannot be used afterwards.
    PutSearchRowsInOrder(rows, std::move(order_));
}

void SortSearchRows(TSearchGridRows& rows, int column) { TSearchRowSort(rows, column).Sort(rows); }

// ---- TSearchResult

TSearchResult::TSpan TSearchResult::AddText(std::string_view text)
{
    // The span holds an offset, not a pointer, so it stays valid when the shared buffer
    // reallocates. For example, "abc" added to a 10-byte buffer gives {10, 3} and leaves 13 bytes.
    const TSpan span{static_cast<uint32_t>(texts_->size()), static_cast<uint32_t>(text.size())};
    texts_->append(text);
    return span;
}

TSearchResult::TSpan TSearchResult::AddText(std::string_view first, std::string_view second)
{
    // Two pieces form one span; "NE: " and "Main" give a span of size 8.
    const TSpan span{static_cast<uint32_t>(texts_->size()), static_cast<uint32_t>(first.size() + second.size())};
    texts_->append(first);
    texts_->append(second);
    return span;
}

QString TSearchResult::Utf8(TSpan span) const
{
    return QString::fromUtf8(texts_->data() + span.at, static_cast<qsizetype>(span.size));
}

QString TSearchResult::Text(size_t row, int col) const
{
    const TRecord& r = rows_[row];
    // Texts set by SetRow override every column of the row.
    if (r.held >= 0)
        return held_[static_cast<size_t>(r.held)][static_cast<size_t>(col)];
    switch (col) {
    case 0:
        return r.hasIdText ? Utf8(r.idText) : QString::number(r.id);
    case 1:
        return QString::number(r.parent);
    case 2:
        return QStringLiteral("0");
    case 3:
        return QString::number(r.kind);
    case 4:
        return Utf8(r.caption);
    case 5:
        return Utf8(r.where);
    case 6:
        // Columns 6, 7 and 12 are empty for NE rows, and every column not listed is empty.
        return r.tile ? Utf8(r.file) : QString();
    case 7:
        return r.tile ? Utf8(r.settings) : QString();
    case 11: {
        std::string date;
        platform::vcl::AppendDateTime(date, "yyyy-mm-dd hh:nn:ss", r.start);
        return QString::fromLatin1(date.data(), static_cast<qsizetype>(date.size()));
    }
    case 12:
        return r.tile ? QString::fromStdString(TileSortKey(r.order, r.stack)) : QString();
    default:
        return QString();
    }
}

TSearchGridRow TSearchResult::Row(size_t row) const
{
    TSearchGridRow texts;
    for (int col = 0; col < kTileGridColumns; ++col)
        texts[static_cast<size_t>(col)] = Text(row, col);
    return texts;
}

TSearchGridRows TSearchResult::Rows() const
{
    TSearchGridRows rows;
    rows.reserve(rows_.size());
    for (size_t row = 0; row < rows_.size(); ++row)
        rows.push_back(Row(row));
    return rows;
}

// The first SetRow on a row appends a slot to held_, and later calls overwrite that slot. Slots
// are never removed, and the held index travels with the record when rows are reordered.
void TSearchResult::SetRow(size_t row, const TSearchGridRow& texts)
{
    TRecord& r = rows_[row];
    if (r.held < 0) {
        r.held = static_cast<int>(held_.size());
        held_.push_back(texts);
    } else {
        held_[static_cast<size_t>(r.held)] = texts;
    }
}

std::vector<size_t> TSearchResult::Order(int column, size_t count) const
{
    // The captions and locations are compared where the buffer holds them:
    // UTF-8 bytes compare in the order of the characters. Other columns, and
    // rows whose texts were set, are turned into UTF-8 keys once.
    const size_t n = rows_.size();
    std::vector<std::string_view> keys(n);
    // A deque is used because emplace_back never moves earlier strings, so the string_views in
    // keys stay valid.
    std::deque<std::string> made;
    for (size_t i = 0; i < n; ++i) {
        const TRecord& r = rows_[i];
        // Only captions and locations of rows without set texts can be read straight from the
        // buffer.
        if (r.held < 0 && column == 4)
            keys[i] = View(r.caption);
        else if (r.held < 0 && column == 5)
            keys[i] = View(r.where);
        else
            keys[i] = made.emplace_back(Text(i, column).toStdString());
    }
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    // The rows' positions break ties, which makes it a stable sort's order.
    const auto before = [&keys](size_t a, size_t b) {
        const int c = keys[a].compare(keys[b]);
        return c != 0 ? c < 0 : a < b;
    };
    count = std::min(count, n);
    // With count < n only the first count positions are final; the rest are in no particular
    // order.
    if (count < n)
        std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count), order.end(), before);
    else
        std::sort(order.begin(), order.end(), before);
    return order;
}

// The result has as many rows as order has entries, and each entry must be a valid row index.
void TSearchResult::Reorder(const std::vector<size_t>& order)
{
    std::vector<TRecord> rows;
    rows.reserve(order.size());
    for (const size_t i : order)
        rows.push_back(rows_[i]);
    rows_ = std::move(rows);
}

void TSearchResult::Sort(int column)
{
    // Columns out of range and results of fewer than two rows are left as they are.
    if (column < 0 || column >= kTileGridColumns || rows_.size() < 2)
        return;
    Reorder(Order(column, rows_.size()));
}

TSearchResult TSearchResult::First(size_t count, int column) const
{
    TSearchResult first;
    // The buffer is shared and held_ is copied whole, so the spans and held indices of the copied
    // records stay valid.
    first.texts_ = texts_;
    first.held_ = held_;
    count = std::min(count, rows_.size());
    // With no valid column the first count rows are taken in their current order.
    if (column < 0 || column >= kTileGridColumns) {
        first.rows_.assign(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(count));
        return first;
    }
    const std::vector<size_t> order = Order(column, count);
    first.rows_.reserve(count);
    for (size_t i = 0; i < count; ++i)
        first.rows_.push_back(rows_[order[i]]);
    return first;
}
