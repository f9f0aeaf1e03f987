#pragma once
// Opening a tile: documents and web addresses go to the shell; Word, Excel,
// PowerPoint, Visio and Acrobat links, places and snapshots go to their
// application, over DDE when it already runs; PowerPoint slides and Visio
// shapes through the link programs Slidegate and Stencilgate; scrap sheets,
// media clips, spill sets, cabinet configurations and maps in the program's
// own viewers, which the caller hands in as a TOpenTilesHost: opening there
// is a plain call to the viewer.
//
// Where no Office application runs or is installed, an Office document goes
// to the user's own program for its type (the status bar says when its
// linked place can only be reached in the application), and an Acrobat
// document to the user's PDF viewer, at its page where the viewer takes one.
// An opening that no program can complete ends in a message, also when that
// is only known once the desktop's opener has ended.

#include <optional>
#include <string>

class TDesktop;

class TAppLink;

// What opening a tile needs of the program's side: its own viewers (each the
// procedure of that viewer: OpenScrapSheet, OpenSpillTile,
// LoadCabinetConfiguration, OpenMapFile, the media viewer TOurViewer) and the
// DDE link with its timer.
class TOpenTilesHost {
public:
    virtual ~TOpenTilesHost() = default;
    // The scrap-sheet viewer with the sheet's file.
    virtual void ViewScrapSheet(const std::string& fileName) = 0;
    // The saved spill set of a tile.
    virtual void ViewSpillSet(int tileId) = 0;
    // The cabinet configuration of that id; `switchView` 1 shows the cabinet view.
    virtual void ViewCabinetConfiguration(int configurationId, int switchView) = 0;
    // The map surface with a map file; `fromList` when the map list asked.
    virtual void ViewMap(const std::string& fileName, bool fromList) = 0;
    // The media viewer, hidden if shown and shown again, playing the file
    // from `startSeconds` to `endSeconds`.
    virtual void ViewMediaClip(const std::string& fileName, double startSeconds, double endSeconds) = 0;
    // The DDE link and the timer that completes an open request.
    virtual TAppLink& AppLink() = 0;
};

// Opens the tile of that id; "Could not find Tile" when there is none.
void OpenTile(TDesktop& desk, TOpenTilesHost& views, int tileId);

// The double-click of a 13-column tile grid on `row`, whose column 0 holds
// `firstCell`: opens the tile of that id when the row is below the header (a
// row without a tile, "none found", has no id and opens nothing).
void OpenTileOfGridRow(TDesktop& desk, TOpenTilesHost& views, int row, const std::string& firstCell);

// Opens a document in the application of a link, selection or snapshot code,
// at the place unless the code links to the whole document. Other codes do nothing.
void OpenLinkTile(TDesktop& desk, TOpenTilesHost& views, int code, const std::string& document, const std::string& place);

// Opens a document in the application named by the word ("word", "excel",
// "powerpoint", "visio", "adobe") at a place ("none" for none). True when a
// program was started, a link was made or the document was handed to the
// user's own program.
bool OpenInApplication(TDesktop& desk, TOpenTilesHost& views, const std::string& word, const std::string& document,
                       const std::string& place);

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
