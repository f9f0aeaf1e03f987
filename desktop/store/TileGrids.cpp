#include "desktop/store/TileGrids.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/NERows.h"
#include "desktop/store/TileRecords.h"
#include "platform/vcl/DateTime.h"

namespace {

std::string ZeroPadded(int number, size_t width)
{
    std::string text = std::to_string(number);
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}

// The fields of a tile row, looked up once for a walk over many rows.
struct TTileFields {
    explicit TTileFields(platform::db::TTable& t)
        : id(t.FieldByName("ID")), parent(t.FieldByName("Parent_id")), type(t.FieldByName("file_type")),
          name(t.FieldByName("file_long_name")), path(t.FieldByName("file_path")),
          settings(t.FieldByName("File_Settings")), alias(t.FieldByName("Alias")), start(t.FieldByName("start_time")),
          stop(t.FieldByName("stop_time")), order(t.FieldByName("Order")), stack(t.FieldByName("StackPosition"))
    {
    }
    platform::db::TField& id;
    platform::db::TField& parent;
    platform::db::TField& type;
    platform::db::TField& name;
    platform::db::TField& path;
    platform::db::TField& settings;
    platform::db::TField& alias;
    platform::db::TField& start;
    platform::db::TField& stop;
    platform::db::TField& order;
    platform::db::TField& stack;
};

// The fields of a tile row read a walk over many rows asks for.
constexpr const char* kTileRowFields = "ID;Parent_id;file_type;file_long_name;file_path;File_Settings;Alias;"
                                       "start_time;stop_time;Order;StackPosition";

// What the columns of a tile's row are made from, read from the row on which
// the fields' table stands.
struct TTileCells {
    int id = 0;
    int parent = 0;
    int code = 0;
    std::string caption;
    std::string pathAndName;
    std::string settings;
    double start = 0;
    std::string sortKey;
};

TTileCells CellsOf(TDesktop& desk, const TTileFields& f)
{
    TTileCells cells;
    cells.id = f.id.AsInteger();
    cells.parent = f.parent.AsInteger();
    cells.code = f.type.AsInteger();
    const std::string name = f.name.AsString();
    cells.settings = f.settings.AsString();
    cells.caption = TileCaptionOf(name, cells.code, cells.settings, f.alias.AsString(),
                                  IsClipTileType(cells.code) ? ReadTileMediaSetting(desk, cells.id) : Settings_Point{});
    cells.pathAndName = f.path.AsString() + name;
    cells.start = f.start.AsFloat();
    cells.sortKey = TileSortKey(f.order.AsInteger(), f.stack.AsInteger());
    return cells;
}

std::string DateText(double start) { return platform::vcl::FormatDateTime("yyyy-mm-dd hh:nn:ss", start); }

// The row of the tile on which the fields' table stands.
TTileGridRow RowOf(TDesktop& desk, const TTileFields& f, const std::string& neName)
{
    TTileCells cells = CellsOf(desk, f);
    TTileGridRow row(kTileGridColumns);
    row[0] = std::to_string(cells.id);
    row[1] = std::to_string(cells.parent);
    row[2] = std::string("0");
    row[3] = std::to_string(cells.code);
    row[4] = std::move(cells.caption);
    row[5] = neName;
    row[6] = std::move(cells.pathAndName);
    row[7] = std::move(cells.settings);
    row[11] = DateText(cells.start);
    row[12] = std::move(cells.sortKey);
    return row;
}

// Whether a row of the walk is listed: live, and not of the kinds never shown.
bool Listed(const TTileFields& f)
{
    const int code = f.type.AsInteger();
    return f.stop.AsFloat() == 0 && code != ftHidden && code != ftHidden2;
}

// The texts of the rows of one NE, with the texts rows have alike shared.
class TTileTextsMaker {
public:
    TTileTextsMaker(int neId, const std::string& neName)
        : parentId_(neId), parent_(QString::number(neId)), zero_(QStringLiteral("0")),
          neName_(QString::fromStdString(neName))
    {
    }

    TTileGridTexts Row(TTileCells cells)
    {
        TTileGridTexts row;
        row[0] = QString::number(cells.id);
        row[1] = cells.parent == parentId_ ? parent_ : QString::number(cells.parent);
        row[2] = zero_;
        row[3] = Code(cells.code);
        row[4] = QString::fromStdString(cells.caption);
        row[5] = neName_;
        row[6] = QString::fromStdString(cells.pathAndName);
        if (!cells.settings.empty())
            row[7] = QString::fromStdString(cells.settings);
        if (date_.isNull() || cells.start != start_) {
            start_ = cells.start;
            date_ = QString::fromStdString(DateText(cells.start));
        }
        row[11] = date_;
        row[12] = QString::fromLatin1(cells.sortKey.data(), static_cast<qsizetype>(cells.sortKey.size()));
        return row;
    }
private:
    const QString& Code(int code)
    {
        for (const auto& [known, text] : codes_)
            if (known == code)
                return text;
        codes_.emplace_back(code, QString::number(code));
        return codes_.back().second;
    }

    int parentId_;
    QString parent_;
    QString zero_;
    QString neName_;
    std::vector<std::pair<int, QString>> codes_;
    double start_ = 0;
    QString date_;
};

}  // namespace

std::string TileSortKey(int order, int stackPosition)
{
    return ZeroPadded(order, 10) + "-" + ZeroPadded(stackPosition, 4);
}

std::string CurrentNEName(TDesktop& desk, int neId)
{
    auto& nes = desk.Data().NESearch;
    return LocateCurrentNE(desk, neId) || nes.Locate("ID", neId) ? nes.FieldByName("ne_long_name").AsString()
                                                            : std::string();
}

TTileGridRow TileGridRowOf(TDesktop& desk, const std::string& neName)
{
    return TileGridRowOf(desk, desk.Data().TileSearch, neName);
}

TTileGridRow TileGridRowOf(TDesktop& desk, platform::db::TTable& t, const std::string& neName)
{
    return RowOf(desk, TTileFields(t), neName);
}

std::vector<TTileGridRow> ReadTileGridRows(TDesktop& desk, int neId, const std::string& neName)
{
    std::vector<TTileGridRow> rows;
    auto& t = desk.Data().TileSearch;
    const TTileFields fields(t);
    LocateFirst(t, "Parent_id", neId);
    while (!t.Eof() && fields.parent.AsInteger() == neId) {
        if (Listed(fields))
            rows.push_back(RowOf(desk, fields, neName));
        t.Next();
    }
    // Text order of the sort keys (byte order, as an ordinal comparison); equal
    // keys keep the table's order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TTileGridRow& a, const TTileGridRow& b) { return a[12] < b[12]; });
    return rows;
}

std::vector<TTileGridTexts> ReadTileGridTexts(TDesktop& desk, int neId, const std::string& neName)
{
    auto& t = desk.Data().TileSearch;
    const TTileFields fields(t);
    TTileTextsMaker maker(neId, neName);
    std::vector<TTileGridTexts> read;
    // The sort keys as read (short enough to be held in place), compared as bytes.
    std::vector<std::string> keys;
    t.ForEachRow(kTileRowFields, "Parent_id", {neId}, [&] {
        if (!Listed(fields))
            return;
        TTileCells cells = CellsOf(desk, fields);
        keys.push_back(cells.sortKey);
        read.push_back(maker.Row(std::move(cells)));
    });
    // The order of ReadTileGridRows: the sort keys' byte order, equal keys in the table's order.
    std::vector<std::size_t> order(read.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<TTileGridTexts> rows;
    rows.reserve(read.size());
    for (const std::size_t i : order)
        rows.push_back(std::move(read[i]));
    return rows;
}
