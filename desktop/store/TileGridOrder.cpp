// The order of tiles dropped between the rows of a spill line and inside a stack.
#include <string>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/TileGrids.h"
#include "platform/vcl/Dialogs.h"

using platform::vcl::RowGrid;

namespace {

// Column 0 holds the tile id. stoi throws on text that does not start with a number, and on
// overflow, and both count as 0, which callers treat as no tile.
int IdOfRow(const RowGrid& grid, int row)
{
    try {
        return std::stoi(grid.Cells(0, row));
    } catch (const std::exception&) {
        return 0;
    }
}

// Adds 1 to an integer field of a tile; false when the tile is gone.
bool RaiseTileField(TDesktop& desk, int tileId, const char* field, const char* logText)
{
    // Id 0 means no tile, so it is refused before any Locate. TileSearch is left on the edited
    // row.
    auto& t = desk.Data().TileSearch;
    if (tileId == 0 || !t.Locate("ID", tileId))
        return false;
    WriteActivityLog(desk, logText + std::to_string(tileId));
    t.Edit();
    t.FieldByName(field).SetAsInteger(t.FieldByName(field).AsInteger() + 1);
    t.Post();
    return true;
}

}  // namespace

int ShiftTileOrder(TDesktop& desk, const RowGrid& fileList, const RowGrid& stackList, int dropRow)
{
    auto& t = desk.Data().TileSearch;
    // Dropping before the first row (dropRow 0) gives the tile Order 1 without looking anything
    // up.
    int result = 1;
    if (dropRow != 0) {
        const int id = IdOfRow(fileList, dropRow);
        if (id == 0 || !t.Locate("ID", id)) {
            platform::vcl::ShowMessage("could not find destination to drop");
            return 0;
        }
        // The dropped tile takes the order just after the row it lands below.
        result = t.FieldByName("Order").AsInteger() + 1;
    }
    // Every file-list row below the drop point moves one order up.
    for (int row = dropRow + 1; row < fileList.RowCount(); ++row)
        RaiseTileField(desk, IdOfRow(fileList, row), "Order", "Shifted Tile Id: ");

    // The new order is padded to ten digits so it compares as text against the first ten
    // characters of a stack row's sort key. For example, 5 becomes "0000000005", and key
    // "0000000007-0002" is not less than it, so that tile moves.
    std::string from = std::to_string(result);
    if (from.size() < 10)
        from.insert(0, 10 - from.size(), '0');
    for (int row = 1; row < stackList.RowCount(); ++row) {
        if (stackList.Cells(12, row).substr(0, 10) < from)
            continue;
        const std::string& id = stackList.Cells(0, row);
        // A stack row whose id the file list also holds is skipped here, so the file list alone
        // decides whether that tile moves.
        if (fileList.FindRow(0, id, 1) >= 0)
            continue;
        RaiseTileField(desk, IdOfRow(stackList, row), "Order", "Shifted Tile Id: ");
    }
    return result;
}

bool MoveTileInStack(TDesktop& desk, const RowGrid& stackGrid, int tileId, int position)
{
    auto& t = desk.Data().TileSearch;
    // current stays -1 when the tile id is 0 or the tile is not found.
    int current = -1;
    if (tileId != 0 && t.Locate("ID", tileId))
        current = t.FieldByName("StackPosition").AsInteger();
    if (current == position)
        return false;
    for (int row = 1; row < stackGrid.RowCount(); ++row) {
        const int id = IdOfRow(stackGrid, row);
        int stacked = 0;
        try {
            // Characters 11 to 14 of the sort key are the four-digit stack position that follows
            // the "-". A row whose key is too short or not numeric is passed over.
            stacked = std::stoi(stackGrid.Cells(12, row).substr(11, 4));
        } catch (const std::exception&) {
            continue;
        }
        // Example: moving a tile from position 5 to 2 raises the tiles at 2, 3 and 4. The moving
        // tile itself is excluded by its id.
        if (id != tileId && position <= stacked && stacked <= current)
            RaiseTileField(desk, id, "StackPosition", "Shifted Stack Tile Id: ");
    }
    // The tile is located again because RaiseTileField moved TileSearch during the loop.
    if (tileId != 0 && t.Locate("ID", tileId)) {
        WriteActivityLog(desk, "Moved Stack Tile Id: " + std::to_string(tileId));
        t.Edit();
        t.FieldByName("StackPosition").SetAsInteger(position);
        t.Post();
    }
    return true;
}
