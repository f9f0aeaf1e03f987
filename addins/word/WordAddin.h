#pragma once
// The Word add-in Auto_Pexo: on loading it registers its three commands with
// Word and builds the "Kelvo" toolbar with their buttons; each command turns
// the active document into a tile of the desktop program (the whole document,
// a bookmarked selection, or a selection with a picture of the screen) by
// writing a link file into the drag-in folder through the library Pexo and
// asking the running desktop program to take it in.
//
// The exported functions (AddinExports.cpp) drive one instance of this class
// with the process's clipboard, screen and dialogs; tests may give their own.

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "addins/word/TileNames.h"
#include "addins/word/WordConnection.h"

namespace platform::vcl {
class DialogService;
}
namespace platform::clipboard {
class Clipboard;
}
namespace platform::screen {
class ScreenCapture;
}

namespace addins::word {

class PexoLibrary;

inline constexpr char kToolbarName[] = "Kelvo";
inline constexpr char kCopyQuestion[] =
    "Press Yes to copy the document as a Kelvo Tile. Press No to link the document to a Kelvo Tile";
inline constexpr char kImportQuestion[] =
    "Press Yes to import a copy of the document into the Kelvo as a Tile. Press No to link the document to a "
    "Kelvo Tile";
inline constexpr char kUnableToLoad[] = "Unable to load Pexo.dll";
inline constexpr char kPexoErrorCaption[] = "Pexo Error";
inline constexpr char kNoDragInFolder[] =
    "The Kelvo drag-in folder is not set up for the Word add-in (registry value Drag_In_Dir).\r"
    "Choose \"Kelvo Add-Ins\" in Kelvo Desktop, then try again.";
inline constexpr char kNoInstallFolder[] =
    "The Kelvo install folder is not set up for the Word add-in (registry value Install_Dir).\r"
    "Choose \"Kelvo Add-Ins\" in Kelvo Desktop, then try again.";

struct WordAddinServices {
    platform::vcl::DialogService& dialogs;
    platform::clipboard::Clipboard& clipboard;
    platform::screen::ScreenCapture& screen;
    // The local time that tile names are made of.
    std::function<std::tm()> clock;
    // Lets the host's thread handle what is pending (repaints before a
    // snapshot); may be empty.
    std::function<void()> processMessages;
};

class WordAddin {
public:
    WordAddin(WordConnection& word, WordAddinServices services);

    // Word loads the add-in: commands, toolbar, buttons and their pictures.
    // The clipboard holds afterwards exactly what it held before. Returns 1.
    int16_t AutoOpen(int16_t addinNumber);

    void CreateKelvoTile();
    void CreateKelvoTileSelection();
    void CreateKelvoTileSnapshot();

    // The name of the tile last made ("" before the first).
    const std::string& lastTileName() const { return lastName_; }

    // The folder of snapshot pictures for a drag-in folder: its data folder's
    // "Files in System", in whatever spelling exists, created when missing.
    static std::string PictureFolder(const std::string& linkFolder);

private:
    struct Start {
        std::string linkFolder;
        std::string installFolder;
        std::string documentPath;
    };

    std::optional<Start> Begin();
    // true: copy (import), false: link, nothing: cancelled.
    std::optional<bool> AskImport(const char* question, const std::string& documentPath);
    std::string MakeTileName(const Start& start);
    // Loads the library Pexo from the install folder; shows why not when it cannot.
    bool BindPexoLibrary(PexoLibrary& pexo, const Start& start);
    // The link file of a new tile, as the library writes it.
    struct TileLink {
        std::string tileName;
        std::string document;  // the document as the link names it
        bool isSelection = false;
        int pexoFileType = 0;
        bool import = false;
    };
    // The three tile commands' common end: the library is bound, writes the
    // link file, and is asked to hand the tile to the desktop program;
    // `beforeHandOver` runs once the link file is written.
    void HandOverTile(const Start& start, const TileLink& link, const std::function<void()>& beforeHandOver = {});
    // A tile of a place in the document: the place is bookmarked under the new
    // tile's name and the document saved with it, then the question is asked.
    // None when the user cancels.
    std::optional<TileLink> MarkPlace(const Start& start, const char* question, int pexoFileType);
    // The library could not write the tile's link file into the drag-in folder.
    void ReportLinkFileNotWritten(const Start& start, const std::string& tileName);
    void TakeSnapshot(const std::string& picturePath);
    void ProcessMessages();

    WordConnection& word_;
    WordAddinServices services_;
    std::string lastName_;
    TileNameMaker names_;
};

}  // namespace addins::word
