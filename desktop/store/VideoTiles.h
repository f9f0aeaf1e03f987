#pragma once
// The video file of a tile, for the video-frame chooser and the spill lines'
// video thumbnails.

#include <optional>
#include <string>

class TDesktop;

// The tile's file: `file_path` + `file_long_name`, or the store folder
// (FilesInSystemFolder) + `file_long_name` when it has no path. nullopt when
// there is no such tile. Leaves the tile table on the tile.
std::optional<std::string> TileVideoFile(TDesktop& desk, int tileId);
