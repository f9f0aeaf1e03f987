#include "desktop/store/DeskMenus.h"

#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/TileRecords.h"

std::vector<TMenuEntry> DesktopPageEntries(TDesktop& desk)
{
    std::vector<TMenuEntry> entries;
    auto& pages = desk.Data().DeskPages;
    // The walk leaves the table where it stood: the current page is read from it.
    const std::optional<int> standingOn = CurrentDeskPageId(desk);
    for (pages.First(); !pages.Eof(); pages.Next()) {
        const int id = pages.FieldByName("Id").AsInteger();
        if (id == -1)
            continue;
        entries.push_back({pages.FieldByName("Page_Name").AsString(), id, kDesktopPagePicture});
    }
    if (standingOn)
        pages.Locate("Id", *standingOn);
    return entries;
}

std::optional<int> CurrentDeskPageId(TDesktop& desk)
{
    auto& pages = desk.Data().DeskPages;
    if (pages.IsEmpty())
        return std::nullopt;
    return pages.FieldByName("Id").AsInteger();
}

std::vector<TMenuEntry> ConfigurationEntries(TDesktop& desk)
{
    std::vector<TMenuEntry> entries;
    auto& configs = desk.Data().CabConfig;
    for (configs.First(); !configs.Eof(); configs.Next())
        entries.push_back(
            {configs.FieldByName("ConfigName").AsString(), configs.FieldByName("ID").AsInteger(), kConfigurationPicture});
    return entries;
}

std::vector<TMenuEntry> SpillConfigurationEntries(TDesktop& desk)
{
    std::vector<TMenuEntry> entries;
    auto& tiles = desk.Data().TileSearch;
    // Only the tiles of the spill configurations' type, found by that type's
    // index and read in the tile table's order, not a walk over every tile.
    auto& stop = tiles.FieldByName("stop_time");
    auto& id = tiles.FieldByName("ID");
    tiles.ForEachRow("ID;file_type;stop_time;file_long_name;File_Settings;Alias", "file_type", {ftSpillSet}, [&] {
        if (stop.AsFloat() == 0)
            entries.push_back({TileCaption(desk), id.AsInteger(), kSpillConfigurationPicture});
    });
    return entries;
}

bool HasTileRows(TDesktop& desk) { return !desk.Data().TileSearch.IsEmpty(); }
