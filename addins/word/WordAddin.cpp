/*
 * Carries out the add-in's load step and its three commands against a WordConnection and the
 * injected dialogs, clipboard, screen, clock and message pump. AutoOpen registers the commands,
 * builds the toolbar and pastes button faces through the clipboard. Each command starts with
 * Begin, which checks the settings and saves the document, then names the tile, may bookmark it
 * and asks whether to import. HandOverTile then binds Pexo for this one call, writes the link file
 * and calls the library. names_ and lastName_ persist across commands, so names stay unique within
 * a second.
 */
#include "addins/word/WordAddin.h"

#include "addins/word/AddinSettings.h"
#include "addins/word/ButtonPictures.h"
#include "addins/word/PexoLibrary.h"
#include "addins/word/TileNames.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/paths/Paths.h"
#include "platform/screen/ScreenCapture.h"
#include "platform/shell/Programs.h"
#include "platform/vcl/Dialogs.h"

namespace addins::word {
namespace paths = platform::paths;
using platform::vcl::Answer;
using platform::vcl::Buttons;
using platform::vcl::Icon;

namespace {

const struct {
    const char* name;
    const char* description;
} kCommands[] = {
    {"CreateKelvoTile", "Create Kelvo Tile"},
    {"CreateKelvoTileSnapshot", "Create Kelvo Tile snapshot"},
    {"CreateKelvoTileSelection", "Create Kelvo Tile of selection"},
};

const char* const kFilesInSystem = "Files in System";

}  // namespace

WordAddin::WordAddin(WordConnection& word, WordAddinServices services) : word_(word), services_(std::move(services))
{
    // A missing clock falls back to LocalNow, so MakeTileName can always call it.
    if (!services_.clock)
        services_.clock = LocalNow;
}

int16_t WordAddin::AutoOpen(int16_t addinNumber)
{
    // Without a usable install folder the toolbar is still built, only without faces.
    const auto install = UsableFolder(ReadSetting(kInstallDirValue));
    for (const auto& c : kCommands)
        word_.RegisterCommand(addinNumber, c.name, c.description);
    word_.NewToolbar(kToolbarName, addinNumber);
    // Position n gets kCommands[n - 1]: 1 whole document, 2 snapshot, 3 selection, matching the
    // page, camera and highlighted-page pictures.
    for (int16_t position = 1; position <= kButtonCount; ++position)
        word_.AddButton(kToolbarName, position, kCommands[position - 1].name, addinNumber);
    word_.PlaceToolbar(kToolbarName);

    // The faces go to Word through the clipboard; whatever the user had
    // there comes back afterwards, every format of it.
    const platform::clipboard::ClipboardContents saved = services_.clipboard.Save();
    for (int16_t position = 1; position <= kButtonCount; ++position) {
        if (!install)
            break;
        const auto file = paths::FindNoCase(paths::Join(*install, "Programs"), ButtonPictureName(position));
        QImage picture;
        if (!file || !picture.load(QString::fromStdString(*file)))
            continue;  // a missing picture leaves the button without a face
        services_.clipboard.SetImage(picture);
        word_.PasteButtonFace(kToolbarName, position);
    }
    // The clipboard is restored once, after all pastes, even when no face was pasted.
    services_.clipboard.Restore(saved);
    return 1;
}

std::optional<WordAddin::Start> WordAddin::Begin()
{
    Start start;
    const auto link = UsableFolder(ReadDragInDir());
    const auto install = UsableFolder(ReadSetting(kInstallDirValue));
    if (!link || !install) {
        // A missing drag-in folder is reported first; with the link folder present, the install
        // folder must be the missing one.
        services_.dialogs.Message(
            {link ? kNoInstallFolder : kNoDragInFolder, kPexoErrorCaption, Buttons::Ok, Icon::Error, true});
        return std::nullopt;
    }
    start.linkFolder = *link;
    start.installFolder = *install;
    start.documentPath = word_.DocumentPath();
    // Any SaveCheck result other than -1 saves the document. The path is read again afterwards,
    // since saving can give the document its name.
    if (word_.SaveCheck() != -1) {
        word_.SaveDocument();
        start.documentPath = word_.DocumentPath();
    }
    // A document without a folder was never saved (its Save As was cancelled):
    // there is nothing a tile could refer to.
    if (start.documentPath.find('/') == std::string::npos)
        return std::nullopt;
    return start;
}

std::optional<bool> WordAddin::AskImport(const char* question, const std::string& documentPath)
{
    // The box's caption is the document's file name.
    const Answer answer = services_.dialogs.Message(
        {question, paths::FileName(documentPath), Buttons::YesNoCancel, Icon::Question, true});
    if (answer == Answer::Yes)
        return true;
    if (answer == Answer::No)
        return false;
    // Cancel, or any other answer, gives no value, which stops the command.
    return std::nullopt;
}

std::string WordAddin::PictureFolder(const std::string& linkFolder)
{
    // The pictures live beside the drag-in folder: a link folder "/data/DragIn/" puts them in
    // "/data/Files in System".
    const std::string data = paths::FolderOf(paths::WithoutSep(linkFolder));
    // An existing entry of any letter case is reused only when it is a folder.
    if (auto existing = paths::FindNoCase(data, kFilesInSystem); existing && paths::DirectoryExists(*existing))
        return *existing;
    const std::string folder = paths::Join(data, kFilesInSystem);
    paths::CreateFolder(folder);
    return folder;
}

std::string WordAddin::MakeTileName(const Start& start)
{
    const std::string pictures = paths::Join(paths::FolderOf(start.linkFolder), kFilesInSystem);
    // A name counts as used when a link file NAME.PEXO or a picture NAME.BMP exists, letter case
    // ignored.
    const auto inUse = [&](const std::string& name) {
        return paths::FindNoCase(start.linkFolder, name + ".PEXO").has_value() ||
               paths::FindNoCase(paths::ResolveNoCase(pictures), name + ".BMP").has_value();
    };
    lastName_ = names_.Make(TileName(services_.clock()), inUse);
    return lastName_;
}

bool WordAddin::BindPexoLibrary(PexoLibrary& pexo, const Start& start)
{
    // The install folder is joined with the file name LibraryFile gives for "Pexo.dll", so Load
    // gets an absolute path.
    if (pexo.Load(paths::Join(start.installFolder, platform::shell::LibraryFile("Pexo.dll"))))
        return true;
    services_.dialogs.Message({kUnableToLoad, kPexoErrorCaption, Buttons::Ok, Icon::Information, true});
    return false;
}

void WordAddin::ReportLinkFileNotWritten(const Start& start, const std::string& tileName)
{
    services_.dialogs.Message({"Unable to write the link file " + tileName + ".PEXO in the drag-in folder\r" +
                                   start.linkFolder,
                               kPexoErrorCaption, Buttons::Ok, Icon::Error, true});
}

void WordAddin::ProcessMessages()
{
    if (services_.processMessages)
        services_.processMessages();
}

void WordAddin::CreateKelvoTile()
{
    const auto start = Begin();
    if (!start)
        return;
    // This command asks before naming and adds no bookmark, so cancelling leaves the document
    // untouched.
    const auto import = AskImport(kCopyQuestion, start->documentPath);
    if (!import)
        return;
    const std::string name = MakeTileName(*start);
    HandOverTile(*start, {name, start->documentPath, false, kWordLink, *import});
}

std::optional<WordAddin::TileLink> WordAddin::MarkPlace(const Start& start, const char* question, int pexoFileType)
{
    // The bookmark is added and the document saved before the question, so the link refers to a
    // bookmark already in the saved file.
    const std::string name = MakeTileName(start);
    word_.AddBookmark(name);
    word_.SaveDocument();
    const auto import = AskImport(question, start.documentPath);
    if (!import)
        return std::nullopt;  // the bookmark stays in the saved document
    return TileLink{name, start.documentPath, true, pexoFileType, *import};
}

void WordAddin::CreateKelvoTileSelection()
{
    const auto start = Begin();
    if (!start)
        return;
    if (const auto link = MarkPlace(*start, kCopyQuestion, kWordSelection))
        HandOverTile(*start, *link);
}

void WordAddin::CreateKelvoTileSnapshot()
{
    const auto start = Begin();
    if (!start)
        return;
    auto link = MarkPlace(*start, kImportQuestion, kWordSnapshot);
    if (!link)
        return;
    // The snapshot's link names the document by its file name only.
    link->document = paths::FileName(start->documentPath);
    HandOverTile(*start, *link, [&] {
        // The picture takes the tile's name in the picture folder. It is written after the link
        // file and before CallThePexo.
        TakeSnapshot(paths::Join(PictureFolder(start->linkFolder), link->tileName + ".BMP"));
        ProcessMessages();
    });
}

void WordAddin::HandOverTile(const Start& start, const TileLink& link, const std::function<void()>& beforeHandOver)
{
    // The library is loaded only for this command and freed when HandOverTile returns, on every
    // path.
    PexoLibrary pexo;
    if (!BindPexoLibrary(pexo, start))
        return;
    // Only a result of 1 counts as success; 0 from an unbound library is reported too. The
    // document's folder is passed with its trailing separator.
    if (pexo.CreateTheDotPexo(paths::FolderWithSep(start.documentPath), start.linkFolder, link.document, link.tileName,
                              link.isSelection, link.pexoFileType, link.import) != 1) {
        ReportLinkFileNotWritten(start, link.tileName);
        return;
    }
    // The hook runs only once the link file is written.
    if (beforeHandOver)
        beforeHandOver();
    pexo.CallThePexo(link.tileName);
}

void WordAddin::TakeSnapshot(const std::string& picturePath)
{
    // As the Print Screen key: let the screen catch up, take the picture and
    // leave it on the clipboard; the file is written only when there is one.
    ProcessMessages();
    const QImage screen = services_.screen.GrabScreen();
    // With no picture, neither the clipboard nor the file is touched.
    if (screen.isNull())
        return;
    services_.clipboard.SetImage(screen);
    screen.save(QString::fromStdString(picturePath), "BMP");
}

}  // namespace addins::word
