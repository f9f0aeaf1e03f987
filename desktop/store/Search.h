#pragma once
// The searches of the search window: tiles and NEs found by a piece of their
// name, together with the desk items that show a tile or an NE. Each result
// is a row of the 13-column tile-grid layout (TileGrids.h) whose column 5
// says where it lies: "NE: " and the tile's NE, "Cabinet: " and the NE's
// top-level cabinet, "Bench" or the name of a desktop page for desk items,
// or "**not associated**".
//
// Names are matched here, record by record, after Unicode upper-casing, so
// that names in any script are found whatever their case; the search text
// never goes into SQL.

#include <QString>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "desktop/store/NERows.h"
#include "desktop/store/TileGrids.h"

class TDesktop;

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
    bool FoundIn(const std::string& name) const;

private:
    QString upper_;
    std::string upperUtf8_;
    bool asciiText_ = true;
    bool blank_ = true;
};

// How far a search has come: records read and records to read.
using TSearchProgress = std::function<void(int position, int maximum)>;

// The tile search: every record of the tile table that the text finds (a
// blank text: every record, deleted tiles included; otherwise live tiles
// whose alias holds the text, or whose file name holds it when the alias is
// blank) and whose NE lies below a cabinet, then every tile desk item whose
// caption holds the text. A desk item whose tile is gone is left out.
// Unsorted.
std::vector<TTileGridRow> SearchTiles(TDesktop& desk, const std::string& text, const TSearchProgress& progress = {});

// The NE search: every record of the NE table that the text finds (a blank
// text: every record; otherwise live NEs whose name holds the text) with its
// cabinet, then every NE desk item whose caption holds the text. A desk item
// whose NE is gone is left out. Unsorted.
std::vector<TTileGridRow> SearchNEs(TDesktop& desk, const std::string& text, const TSearchProgress& progress = {});

// Rows ascending by the text of a column (byte order, which is the order of
// the characters); rows with equal texts keep their order.
void SortSearchRows(std::vector<TTileGridRow>& rows, int column);

// The NEs by id, for the walks up to a cabinet: each id's current row, else
// its first row in index order.
class TNEIndex {
public:
    explicit TNEIndex(const TNERows& rows);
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
