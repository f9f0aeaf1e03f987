#pragma once
// Tile records: the procedures that create, copy into the store, replicate,
// move and rename tile rows, delete their pictures and build a tile's
// display name. Every procedure runs on the main thread; ids are 32-bit.
//
// Where a tile keeps its target: `file_path` (the folder with a trailing "/",
// empty for the store folder) followed by `file_long_name` (the file name).
// A web address keeps its scheme with the colon in `file_path` ("https:") and
// the part from the two slashes on in `file_long_name` ("//host:8080/docs/"),
// so the two together are the whole address, port included.
//
// Tile creation lets pending events run and waits between its steps
// (TilePauses.h); a row is appended and posted in one step after every pause
// and question, so no half-built row is held while other events run.

#include <optional>
#include <string>
#include <string_view>

#include "desktop/store/Desktop_Constants.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/ThumbnailFiles.h"

class TDesktop;
namespace platform::db {
class TTable;
}

// The Order a new last tile of the NE gets (the tile table's position is lost).
int NextTileOrder(TDesktop& desk, int neId);

// Creates a tile for a file or web address. Order 0: the next order; an
// empty alias: the name is made from the file name.
void CreateTileForFile(TDesktop& desk, const std::string& name, int neId, int order, int stackPosition, const std::string& alias,
                       NewTile& result);

// Tells that a document could not be copied into the store, so no tile is made.
void ShowCopyFailure(const std::string& fileName);

// Copies a tile into an NE (order 0: the next order); `newIdText` receives the
// new id, "" when the tile does not exist or the copy could not be posted.
void ReplicateTile(TDesktop& desk, int tileId, int neId, int order, int stackPosition, std::string& newIdText);

// Copies a document into the store folder and creates a tile for the copy.
// Code 0: chosen by the extension; an empty alias: the file name without its extension.
void CopyFileIntoSystem(TDesktop& desk, const std::string& fileName, int code, const std::string& linkedPlace, int neId,
                        bool mustExist, const std::string& alias, NewTile& result);

// A tile that refers to a document where it lies.
struct PexoTileRequest {
    std::string FileName;
    int Code = 1;  // 1: chosen by the extension
    std::string LinkedPlace;
    int NeId = 0;
    // Nothing is made when the document is not there.
    bool MustExist = false;
    // The media-setting row whose values the tile's own media setting copies.
    std::optional<int> MediaSettingFrom;
    int ViewSize = 0;
    int Start = 1;
};
// Creates the tile; Created stays false when nothing was made.
NewTile CreateTileFromPexo(TDesktop& desk, const PexoTileRequest& request);

// Moves a tile into an NE (order 0: the next order); returns its former NE
// id, 0 when there is no such tile (nothing changes then). Announces
// TilesOfNEChanged for the former NE and the new one.
int RelocateTile(TDesktop& desk, int tileId, int neId, int order);

// Renames a tile in the table and wherever it is shown (nothing for an unknown id).
void RenameTile(TDesktop& desk, int tileId, const std::string& name);

// Deletes the pictures of one id in ThumbnailsFolder (tile pictures; ThumbnailFiles.h).
void DeleteThumbnails(TDesktop& desk, const std::string& idText);

// The display name of the tile on which the tile table stands.
std::string TileCaption(TDesktop& desk);
// The same for the current row of another cursor on the tile table.
std::string TileCaption(TDesktop& desk, platform::db::TTable& tiles);
// The same from the tile's fields (file_long_name, file_type, File_Settings,
// Alias) and, for a clip tile, its media settings.
std::string TileCaptionOf(std::string_view fileName, int code, std::string_view place, std::string_view alias,
                          const Settings_Point& media);
// The clip types, whose caption comes from their media settings.
bool IsClipTileType(int code);

// The media settings of a tile (all zero and empty when it has none).
Settings_Point ReadTileMediaSetting(TDesktop& desk, int tileId);
// The media settings as their row holds them, with only the text after the
// last "^" of the Setting kept.
Settings_Point MediaSettingOfRow(Settings_Point point);
std::string MediaClipCaption(const std::string& name, const Settings_Point& point);
// "1 hr 2 min 5.50 sec".
std::string FormatPlayTime(double seconds);
// Cuts the first "^"-separated item off the text.
void TakeFirstSettingItem(std::string& text, std::string& item);

// --- Web addresses ---

// The web address a tile names, from its `file_path` and `file_long_name`:
// the scheme kept in `file_path`, or "http:" for a name that begins with "//"
// under any other path (tiles stored without their scheme). "" when the tile
// names no web address.
std::string TileWebAddress(const std::string& filePath, const std::string& fileLongName);
