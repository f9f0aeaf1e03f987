#include "desktop/ui/trees/RefreshAfterChanges.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/TileRecords.h"

namespace {

// Locates a live row by its id; false when the row is gone or retired.
bool LocateLive(platform::db::TTable& table, int id)
{
    return table.Locate("ID", id) && table.FieldByName("stop_time").AsFloat() == 0;
}

// The caption of a live tile as the tile lists show it: its Alias, or its
// file name while the Alias is blank (a blank Alias never blanks an item's caption).
std::optional<std::string> LiveTileCaption(TDesktop& desk, int id)
{
    auto& tiles = desk.Data().TileSearch;
    if (!LocateLive(tiles, id))
        return std::nullopt;
    return TileCaption(desk, tiles);
}

std::optional<std::string> LiveNEName(TDesktop& desk, int id)
{
    auto& nes = desk.Data().NESearch;
    if (!LocateLive(nes, id))
        return std::nullopt;
    return nes.FieldByName("ne_long_name").AsString();
}

void SortUnique(std::vector<int>& ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

// The NEs and tiles shown in this copy, each once.
TShownIds Shown(TDesktop& desk)
{
    TShownIds shown;
    emit desk.Events().ShownIdsWanted(shown);
    SortUnique(shown.NEs);
    SortUnique(shown.Tiles);
    return shown;
}

void RefillTilesOf(TDesktop& desk, const std::vector<int>& nes)
{
    for (int ne : nes)
        emit desk.Events().TilesOfNEChanged(ne, TChangeOrigin::OtherCopy);
}

}  // namespace

void RefreshAfterTileChange(TDesktop& desk)
{
    const TShownIds shown = Shown(desk);
    RefillTilesOf(desk, shown.NEs);
    std::vector<int> gone;
    for (int tile : shown.Tiles) {
        if (const std::optional<std::string> caption = LiveTileCaption(desk, tile))
            emit desk.Events().TileRenamed(tile, *caption, TChangeOrigin::OtherCopy);
        else
            gone.push_back(tile);
    }
    if (!gone.empty())
        emit desk.Events().TilesRemoved(gone, TChangeOrigin::OtherCopy);
}

void RefreshAfterNEChange(TDesktop& desk)
{
    const TShownIds shown = Shown(desk);
    std::vector<int> gone;
    for (int ne : shown.NEs) {
        if (const std::optional<std::string> name = LiveNEName(desk, ne))
            emit desk.Events().NERenamed(ne, *name, TChangeOrigin::OtherCopy);
        else
            gone.push_back(ne);
    }
    if (!gone.empty())
        emit desk.Events().NEsRemoved(gone, TChangeOrigin::OtherCopy);
    RefillTilesOf(desk, shown.NEs);
}
