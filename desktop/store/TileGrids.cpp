#include "desktop/store/TileGrids.h"

#include <algorithm>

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

// The row of the tile on which the fields' table stands.
TTileGridRow RowOf(TDesktop& desk, const TTileFields& f, const std::string& neName)
{
    TTileGridRow row(kTileGridColumns);
    const int id = f.id.AsInteger();
    const int code = f.type.AsInteger();
    const std::string name = f.name.AsString();
    const std::string settings = f.settings.AsString();
    row[0] = std::to_string(id);
    row[1] = std::to_string(f.parent.AsInteger());
    row[2] = std::string("0");
    row[3] = std::to_string(code);
    row[4] = TileCaptionOf(name, code, settings, f.alias.AsString(),
                           IsClipTileType(code) ? ReadTileMediaSetting(desk, id) : Settings_Point{});
    row[5] = neName;
    row[6] = f.path.AsString() + name;
    row[7] = settings;
    row[11] = platform::vcl::FormatDateTime("yyyy-mm-dd hh:nn:ss", f.start.AsFloat());
    row[12] = TileSortKey(f.order.AsInteger(), f.stack.AsInteger());
    return row;
}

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
        const int code = fields.type.AsInteger();
        if (fields.stop.AsFloat() == 0 && code != ftHidden && code != ftHidden2)
            rows.push_back(RowOf(desk, fields, neName));
        t.Next();
    }
    // Text order of the sort keys (byte order, as an ordinal comparison); equal
    // keys keep the table's order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TTileGridRow& a, const TTileGridRow& b) { return a[12] < b[12]; });
    return rows;
}
