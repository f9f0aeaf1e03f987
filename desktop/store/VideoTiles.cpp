#include "desktop/store/VideoTiles.h"

#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Globals.h"

std::optional<std::string> TileVideoFile(int tileId)
{
    if (!Cab_Data)
        return std::nullopt;
    auto& tiles = Cab_Data->TileSearch;
    if (!tiles.Locate("ID", tileId))
        return std::nullopt;
    const std::string path = tiles.FieldByName("file_path").AsString();
    return (path.empty() ? FilesInSystemFolder : path) + tiles.FieldByName("file_long_name").AsString();
}
