/*
 * Finds a tile's video file by locating it on the shared TileSearch cursor, which stays on that
 * tile afterwards.
 */
#include "desktop/store/VideoTiles.h"

#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"

std::optional<std::string> TileVideoFile(TDesktop& desk, int tileId)
{
    auto& tiles = desk.Data().TileSearch;
    if (!tiles.Active() || !tiles.Locate("ID", tileId))
        return std::nullopt;
    const std::string path = tiles.FieldByName("file_path").AsString();
    return (path.empty() ? desk.FilesInSystemFolder : path) + tiles.FieldByName("file_long_name").AsString();
}
