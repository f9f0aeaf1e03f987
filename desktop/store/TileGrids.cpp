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
    TTileGridRow row(kTileGridColumns);
    row[0] = std::to_string(t.FieldByName("ID").AsInteger());
    row[1] = std::to_string(t.FieldByName("Parent_id").AsInteger());
    row[2] = std::string("0");
    row[3] = std::to_string(t.FieldByName("file_type").AsInteger());
    row[4] = TileCaption(desk, t);
    row[5] = neName;
    row[6] = t.FieldByName("file_path").AsString() + t.FieldByName("file_long_name").AsString();
    row[7] = t.FieldByName("File_Settings").AsString();
    row[11] = platform::vcl::FormatDateTime("yyyy-mm-dd hh:nn:ss", t.FieldByName("start_time").AsFloat());
    row[12] = TileSortKey(t.FieldByName("Order").AsInteger(), t.FieldByName("StackPosition").AsInteger());
    return row;
}

std::vector<TTileGridRow> ReadTileGridRows(TDesktop& desk, int neId, const std::string& neName)
{
    std::vector<TTileGridRow> rows;
    auto& t = desk.Data().TileSearch;
    LocateFirst(t, "Parent_id", neId);
    while (!t.Eof() && t.FieldByName("Parent_id").AsInteger() == neId) {
        const int code = t.FieldByName("file_type").AsInteger();
        if (t.FieldByName("stop_time").AsFloat() == 0 && code != ftHidden && code != ftHidden2)
            rows.push_back(TileGridRowOf(desk, neName));
        t.Next();
    }
    // Text order of the sort keys (byte order, as an ordinal comparison); equal
    // keys keep the table's order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TTileGridRow& a, const TTileGridRow& b) { return a[12] < b[12]; });
    return rows;
}
