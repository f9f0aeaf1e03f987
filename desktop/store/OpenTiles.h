#pragma once
// Opening a tile: documents and web addresses go to the shell; Word, Excel,
// PowerPoint, Visio and Acrobat links, places and snapshots go to their
// application, over DDE when it already runs; PowerPoint slides and Visio
// shapes through the link programs Slidegate and Stencilgate. Scrap sheets,
// media clips, spill sets, cabinet configurations and maps belong to the
// program's own viewers: opening one of those returns what the viewer is to
// show, and the caller hands that to the viewer.
//
// Where no Office application runs or is installed, an Office document goes
// to the user's own program for its type (the status bar says when its
// linked place can only be reached in the application), and an Acrobat
// document to the user's PDF viewer, at its page where the viewer takes one.
// An opening that no program can complete ends in a message, also when that
// is only known once the desktop's opener has ended.

#include <optional>
#include <string>
#include <variant>

class TDesktop;

class TAppLink;

// What a tile opens to in the program's own viewers.

// The scrap-sheet viewer with the sheet's file.
struct TScrapSheetRequest {
    std::string file;
    bool operator==(const TScrapSheetRequest&) const = default;
};
// The spill view with the spill set saved as that tile.
struct TSpillSetRequest {
    int tileId = 0;
    bool operator==(const TSpillSetRequest&) const = default;
};
// The cabinet view's panels with the configuration of that id; `switchView`
// shows the cabinet view.
struct TCabinetConfigurationRequest {
    int id = 0;
    bool switchView = true;
    bool operator==(const TCabinetConfigurationRequest&) const = default;
};
// The map surface with a map file; `fromList` when the map list asked.
struct TMapRequest {
    std::string file;
    bool fromList = false;
    bool operator==(const TMapRequest&) const = default;
};
// The media viewer playing the file from `start` to `end` seconds (0 and 0:
// the whole clip).
struct TMediaClipRequest {
    std::string file;
    double start = 0;
    double end = 0;
    bool operator==(const TMediaClipRequest&) const = default;
};

using TViewerRequest =
    std::variant<TScrapSheetRequest, TSpillSetRequest, TCabinetConfigurationRequest, TMapRequest, TMediaClipRequest>;

// Opens the tile of that id; "Could not find Tile" when there is none. An
// opening in an application goes through `link`, whose timer completes it.
// What one of the program's own viewers is to show is returned; nothing when
// the tile opened elsewhere or not at all.
std::optional<TViewerRequest> OpenTile(TDesktop& desk, TAppLink& link, int tileId);

// The double-click of a 13-column tile grid on `row`, whose column 0 holds
// `firstCell`: opens the tile of that id when the row is below the header (a
// row without a tile, "none found", has no id and opens nothing). Returns
// what OpenTile returns.
std::optional<TViewerRequest> OpenTileOfGridRow(TDesktop& desk, TAppLink& link, int row, const std::string& firstCell);

// Opens a document in the application of a link, selection or snapshot code,
// at the place unless the code links to the whole document. Other codes do nothing.
void OpenLinkTile(TDesktop& desk, TAppLink& link, int code, const std::string& document, const std::string& place);

// Opens a document in the application named by the word ("word", "excel",
// "powerpoint", "visio", "adobe") at a place ("none" for none). True when a
// program was started, a link was made or the document was handed to the
// user's own program.
bool OpenInApplication(TDesktop& desk, TAppLink& link, const std::string& word, const std::string& document,
                       const std::string& place);

// The message shown when a file cannot be opened or found.
inline std::string NotFoundText(const std::string& path) { return "unable to open/find this File\r" + path; }

// Opens a document, folder or web address with the user's own program for it.
// When nothing can open it, at once or once the desktop's opener has ended
// with an error, `failure` is shown. False when it failed at once.
bool OpenWithUsersProgram(const std::string& target, const std::string& failure);
// The same for a folder and for a web page: the message says that the
// folder or page could not be opened and names it.
bool OpenFolderWithUsersProgram(const std::string& folder);
bool OpenWebPageWithUsersProgram(const std::string& address);

// The web address an Internet shortcut (a ".url" file) holds: the URL=
// value of its [InternetShortcut] section when that is an http, https or ftp
// address; nothing for any other file or value.
std::optional<std::string> InternetShortcutAddress(const std::string& file);
// Opens a file with the user's program for it, with `failure` shown when
// that fails; an existing Internet shortcut opens the address it holds in
// the user's browser instead (no program opens the file itself), and one
// without a web address says so, naming the file.
bool OpenFileWithUsersProgram(const std::string& file, const std::string& failure);

// The folder Office records for its programs: "ProgramDir" of the first Word
// options key of versions 12.0, 11.0, 10.0, 9.0 (PowerPoint: 12.0, 11.0, 9.0,
// 10.0) that exists under HKEY_CURRENT_USER; "" when none does.
std::string OfficeProgramFolder(bool powerPointOrder);
