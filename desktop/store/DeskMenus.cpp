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
    for (tiles.First(); !tiles.Eof(); tiles.Next()) {
        if (tiles.FieldByName("file_type").AsInteger() != ftSpillSet || tiles.FieldByName("stop_time").AsFloat() != 0)
            continue;
        entries.push_back({TileCaption(desk), tiles.FieldByName("ID").AsInteger(), kSpillConfigurationPicture});
    }
    return entries;
}

bool HasTileRows(TDesktop& desk) { return !desk.Data().TileSearch.IsEmpty(); }
