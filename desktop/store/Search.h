#pragma once
// The searches of the search window: tiles and NEs found by a piece of their
// name, together with the desk items that show a tile or an NE. Each result
// is a row of the 13-column tile-grid layout (TileGrids.h) whose column 5
// says where it lies: "NE: " and the tile's NE, "Cabinet: " and the NE's
// top-level cabinet, "Bench" or the name of a desktop page for desk items,
// or "**not associated**".
//
// A search's rows keep the values their texts are made of (TSearchResult),
// made and sorted on the thread that scans; the window's grids make the
// texts of the rows they paint.
//
// A search is made in two steps so that its scan can run on a worker thread:
// SearchRequest takes what only the window's thread may read (the desk items,
// whose tables the program holds exclusively, and the name of the cabinet
// file); RunSearch then reads the NE and tile tables over a read-only
// connection of its own, on whatever thread calls it.
//
// Names are matched here, record by record, after Unicode upper-casing, so
// that names in any script are found whatever their case; the search text
// never goes into SQL.

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "desktop/store/NERows.h"
#include "desktop/store/TileGrids.h"

class TDesktop;

// A row of the search grids: the 13 texts of the tile-grid layout.
using TSearchGridRow = std::array<QString, kTileGridColumns>;
using TSearchGridRows = std::vector<TSearchGridRow>;

// Column 5 of an NE, or of a tile whose NE, that hangs in no cabinet.
inline constexpr const char* kNotAssociated = "**not associated**";

// A search text as typed. It is matched in upper case and is not trimmed, so
// a trailing space finds only names with a space after the text; a text that
// is blank once trimmed finds every record.
class TSearchText {
public:
    explicit TSearchText(const std::string& text);
    bool Blank() const { return blank_; }
    // The text occurs in the name, both upper-cased.
    bool FoundIn(std::string_view name) const;

private:
    QString upper_;
    std::string upperUtf8_;
    bool asciiText_ = true;
    bool blank_ = true;
};

// A search's result as the grids show it. Each row keeps the values its
// texts are made of, and a row's texts are made when they are asked for
// (Text), so that a result of a hundred thousand rows costs no string per
// cell: a grid asks for the rows it paints. Captions, locations, file names
// and settings are kept as UTF-8 in one buffer that the rows, and the results
// made from them (First), share. A row's texts can also be set whole
// (SetRow), as a drop changes where a listed tile lies; they then travel
// with the row when it is sorted.
class TSearchResult {
public:
    size_t Size() const { return rows_.size(); }
    bool Empty() const { return rows_.empty(); }
    // The text of column `col` of row `row` in the tile-grid layout.
    QString Text(size_t row, int col) const;
    TSearchGridRow Row(size_t row) const;
    TSearchGridRows Rows() const;
    void SetRow(size_t row, const TSearchGridRow& texts);
    // Sorts the rows as SortSearchRows does: ascending by the text of the
    // column in the order of the characters, rows with equal texts keeping
    // their order.
    void Sort(int column);
    // The rows that Sort(column) would put first, `count` of them.
    TSearchResult First(size_t count, int column) const;

    // --- Making a result (the scans) ---
    // A piece of the shared buffer.
    struct TSpan {
        uint32_t at = 0;
        uint32_t size = 0;
    };
    // What a row's texts are made of: a tile's (tile) or an NE's.
    struct TRecord {
        double start = 0;         // column 11
        int64_t parent = 0;       // column 1
        int id = 0;               // column 0 unless idText is set
        int kind = 0;             // column 3: the file type or the NE's level
        int order = 0;            // column 12 with stack (tiles)
        int stack = 0;
        int held = -1;            // the row's texts set whole, else -1
        bool tile = false;
        bool hasIdText = false;
        TSpan idText;             // column 0 as a desk item stores it
        TSpan caption;            // column 4
        TSpan where;              // column 5
        TSpan file;               // column 6 (tiles)
        TSpan settings;           // column 7 (tiles)
    };
    // Copies the texts into the shared buffer.
    TSpan AddText(std::string_view text);
    TSpan AddText(std::string_view first, std::string_view second);
    void Add(const TRecord& record) { rows_.push_back(record); }
    TRecord& Record(size_t row) { return rows_[row]; }
    const TRecord& Record(size_t row) const { return rows_[row]; }
    void Reserve(size_t rows) { rows_.reserve(rows); }
    // Puts the rows in the order given: row i becomes the row that was at order[i].
    void Reorder(const std::vector<size_t>& order);

private:
    std::string_view View(TSpan span) const { return {texts_->data() + span.at, span.size}; }
    QString Utf8(TSpan span) const;
    // The positions of the rows in the order of `column`, the first `count` of them final.
    std::vector<size_t> Order(int column, size_t count) const;

    std::shared_ptr<std::string> texts_ = std::make_shared<std::string>();
    std::vector<TRecord> rows_;
    std::vector<TSearchGridRow> held_;
};

// How far a search has come: records read and records to read.
using TSearchProgress = std::function<void(int position, int maximum)>;

enum class TSearchKind { Tiles, NEs };

// A desk item of the kind searched: its tile or NE id (Location), its caption
// and where it lies ("Bench" or the name of its desktop page).
struct TSearchDeskItem {
    int location = 0;
    std::string locationText;  // as stored
    std::string alias;
    std::string where;
};

// What a search needs besides the NE and tile tables.
struct TSearchRequest {
    TSearchKind kind = TSearchKind::Tiles;
    std::string text;
    std::string cabinetsFile;  // the database file of the NE and tile tables
    std::vector<TSearchDeskItem> items;
};

// Reads the desk items of the kind (their Location a number) with their
// places; to be called on the thread of the program's session.
TSearchRequest SearchRequest(TDesktop& desk, TSearchKind kind, const std::string& text);

// Runs the search over a read-only connection of its own. The tile search:
// every record of the tile table that the text finds (a blank text: every
// record, deleted tiles included; otherwise live tiles whose alias holds the
// text, or whose file name holds it when the alias is blank) and whose NE
// lies below a cabinet, then every tile desk item whose caption holds the
// text. The NE search: every record of the NE table that the text finds (a
// blank text: every record; otherwise live NEs whose name holds the text)
// with its cabinet, then every NE desk item whose caption holds the text. A
// desk item whose tile or NE is gone is left out. Rows come in the order of
// the tables' cursors (tiles by ID, NEs by their parent), unsorted.
//
// When `stop` is requested the search ends early with what it has; the
// caller throws that away. Throws platform::db::EDatabaseError when the file
// cannot be read.
TSearchResult FindRows(const TSearchRequest& request, std::stop_token stop = {},
                       const TSearchProgress& progress = {});
// FindRows with every row's texts made.
TSearchGridRows RunSearch(const TSearchRequest& request, std::stop_token stop = {},
                          const TSearchProgress& progress = {});

// Both steps at once, on the session's thread.
TSearchGridRows SearchTiles(TDesktop& desk, const std::string& text, const TSearchProgress& progress = {});
TSearchGridRows SearchNEs(TDesktop& desk, const std::string& text, const TSearchProgress& progress = {});

// Rows ascending by the text of a column in the order of the characters
// (code points, as the names' UTF-8 bytes order them); rows with equal texts
// keep their order.
void SortSearchRows(TSearchGridRows& rows, int column);

// Reorders the rows in place: row i becomes the row that was at order[i]
// (`order` holds each position once).
void PutSearchRowsInOrder(TSearchGridRows& rows, std::vector<size_t> order);

// SortSearchRows in two steps, so that a long result can show its first rows
// before the rest is sorted: First gives copies of the first rows of the
// order (the rows share their texts), Sort then orders all the rows.
class TSearchRowSort {
public:
    TSearchRowSort(const TSearchGridRows& rows, int column);
    TSearchGridRows First(size_t count);
    // Puts `rows`, the rows the sort was made of, into the order; the last
    // use of the sort.
    void Sort(TSearchGridRows& rows);

private:
    const TSearchGridRows& rows_;
    size_t column_;
    std::vector<size_t> order_;
    size_t sorted_ = 0;  // order_ is final up to here
};

// The NEs by id, for the walks up to a cabinet: each id's current row, else
// its first row in index order.
class TNEIndex {
public:
    explicit TNEIndex(const TNERows& rows) : TNEIndex(rows.Rows()) {}
    explicit TNEIndex(const std::vector<TNERow>& rows);
    const TNERow* Find(int id) const;

private:
    std::unordered_map<int, const TNERow*> byId_;
};

// Column 5 of an NE row: "**not associated**" for level -1, "Cabinet: " and
// its own name for a cabinet (level 0); otherwise "Cabinet: " and the name of
// the NE reached by walking up from its parent while the NE reached lies
// below a cabinet (level 1 or more). The walk stops at a parent that is not
// there and at an NE met a second time (a loop of parents), naming the last
// NE it reached; when not even the parent is there the NE hangs in no
// cabinet.
std::string NELocation(const TNEIndex& nes, int level, const std::string& name, int parentId);
