#include "desktop/store/PexoImport.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/PexoLink.h"
#include "desktop/store/PreviewPictures.h"
#include "desktop/store/Thumbnails.h"
#include "desktop/store/TilePauses.h"
#include "desktop/store/TileRecords.h"
#include "platform/db/Field.h"
#include "platform/db/Value.h"
#include "platform/paths/Paths.h"
#include "platform/shell/FileOps.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/Dialogs.h"

namespace fs = std::filesystem;
namespace paths = platform::paths;
using platform::vcl::Answer;

namespace {

// What the import does after the copy question.
enum class CopyOutcome { Copied, Cancelled, Failed };

std::string CopyQuestion(const std::string& storeCopy, const std::string& proposed)
{
    return "A copy of this file already exists in the Kelvo as a Tile [" + paths::FileName(storeCopy) + "]" + "\r" +
           " Press Yes to overwrite (update) the file and create a new Kelvo Tile, " + "\r" +
           "Press No to have the new file renamed to " + "\r" + "[ " + proposed + " ]";
}

// Replaces `target` with a copy of `source`: a copy beside it, renamed over it,
// so that a failed copy leaves the old file whole.
bool ReplaceWithCopy(const std::string& source, const std::string& target) { return ReplacePictureFile(source, target); }

// Copies a snapshot's document into the store before its tile is made: when
// a file of its name is there, the user chooses to update it (Yes), to store
// the new one under a proposed name (No) or to stop (Cancel). `stored` gets
// the copy made.
CopyOutcome CopyIntoStore(const std::string& document, const std::string& storeCopy, std::string& stored)
{
    std::string target = storeCopy;
    bool replace = false;
    if (paths::PathExists(storeCopy)) {
        const std::string proposed = ProposedStoreName(storeCopy, platform::vcl::Now());
        const Answer answer = platform::vcl::MessageDlg(CopyQuestion(storeCopy, proposed), platform::vcl::Icon::Question,
                                                        platform::vcl::Buttons::YesNoCancel);
        if (answer == Answer::Cancel)
            return CopyOutcome::Cancelled;
        if (answer == Answer::Yes) {
            replace = true;
        } else {
            if (proposed.empty()) {
                ShowCopyFailure(document);
                return CopyOutcome::Failed;
            }
            target = proposed;
        }
    }
    const bool copied = replace ? ReplaceWithCopy(document, target)
                                : static_cast<bool>(platform::shell::CopyFile(document, target));
    if (!copied) {
        ShowCopyFailure(document);
        return CopyOutcome::Failed;
    }
    stored = target;
    return CopyOutcome::Copied;
}

// Refuses a document that the import must not copy into the store: anything
// but a regular file (a folder would be copied whole, a pipe would never
// end), and any file of /proc, /sys or /dev, which hold the process's and the
// machine's data, not the user's. A document that is not there is left to
// the copy, whose failure keeps the link file for another try.
void CheckImportable(const std::string& document)
{
    std::error_code ec;
    const fs::file_status status = fs::status(document, ec);
    if (!fs::exists(status))
        return;
    if (!fs::is_regular_file(status))
        throw std::runtime_error(document + " is no file that can be imported");
    const fs::path real = fs::canonical(document, ec);
    if (ec)
        throw std::runtime_error(document + " cannot be resolved: " + ec.message());
    for (const char* system : {"/proc", "/sys", "/dev"}) {
        if (paths::IsInside(system, real.string()))
            throw std::runtime_error(document + " lies in " + system);
    }
}

// The tile's linked place field holds a limited number of characters; a
// longer place is cut when the tile is stored, which the log tells. The field
// stores an empty place as no value, which is no cut: only a place that
// comes back shorter than it went in was cut.
void LogCutLinkedPlace(TDesktop& desk, const std::string& linkFile, const std::string& linkedPlace)
{
    if (linkedPlace.empty())
        return;
    const platform::db::TField& field = desk.Data().TileSearch.FieldByName("File_Settings");
    const platform::db::TValue stored = field.Convert(platform::db::TValue(linkedPlace));
    if (stored.IsText() && stored.Text().size() >= linkedPlace.size())
        return;
    WriteActivityLog(desk, "Selection cut to " + std::to_string(field.Size()) + " characters: " + linkFile);
}

}  // namespace

std::string ProposedStoreName(const std::string& storeCopy, double now)
{
    const std::string extension = paths::Extension(storeCopy);
    const std::string base = storeCopy.substr(0, storeCopy.size() - extension.size());
    const std::string dated = base + "-" + platform::vcl::FormatDateTime("yyyy-mm-dd-hh-nn", now) + extension;
    if (!paths::PathExists(dated))
        return dated;
    for (int n = 1; n <= 1000; ++n) {
        const std::string numbered = base + "~" + std::to_string(n) + extension;
        if (!paths::PathExists(numbered))
            return numbered;
    }
    return {};
}

void ImportPexoFile(TDesktop& desk, const std::string& linkFile, int neId, NewTile& result)
{
    result = NewTile{};
    // Requests from outside wait until this link file is done.
    TTileRequestHold hold(desk.Pauses);
    // A marker of an earlier import must not be shown for this one.
    desk.LastImportStep.clear();
    try {
        // The keys.
        const TPexoLink link = ReadPexoLink(linkFile);
        // Only the name part of DocumentName names the document: a link file
        // cannot send a copy outside the store folder.
        const std::string name = paths::FileName(link.DocumentName);
        if (!paths::IsSafeName(name))
            throw std::runtime_error("the link file names no document");

        // Where the document lies, and where an import takes it from.
        const std::string documentPath = paths::Join(link.DocumentFolder, name);
        const bool isImport = link.IsImport == "True";
        std::string source = isImport ? desk.FilesInSystemFolder + name : documentPath;

        // The file-type code.
        int code = 1;
        if (link.Type == "RemoteFileReference")
            code = FileTypeCode(FileExtension(name), documentPath);
        code = PexoTypeCode(link.Type, code);

        // A snapshot's picture; it must be there before anything is made.
        const bool snapshot = IsSnapshotPexoType(link.Type);
        std::string linkedPlace = link.Selection;
        QImage picture;
        if (snapshot) {
            const auto picturePath = SnapshotPicturePath(desk, linkFile);
            if (picturePath)
                picture = LoadPictureFile(*picturePath);
            if (picture.isNull())
                throw std::runtime_error("the snapshot picture of " + linkFile + " is missing");
            if (link.Type == "Visio_Snapshot" || link.Type == "Adobe_Snapshot")
                linkedPlace = documentPath;
        }

        // A document to be copied into the store must be a file the user may hand over.
        const bool copies = snapshot || isImport;
        if (copies)
            CheckImportable(documentPath);

        // A snapshot to be imported: the document is copied into the store first.
        const std::string storeCopy = desk.FilesInSystemFolder + name;
        if (snapshot && isImport && paths::UpperAscii(documentPath) != paths::UpperAscii(storeCopy)) {
            std::string stored;
            const CopyOutcome outcome = CopyIntoStore(documentPath, storeCopy, stored);
            if (outcome != CopyOutcome::Copied) {
                result.Reported = outcome == CopyOutcome::Failed;
                return;  // the link file stays, to be taken in again later
            }
            // The tile is made from the copy just stored, under whichever name it took.
            source = stored;
        }

        if (snapshot) {
            // A snapshot always counts as an import; its picture becomes the tile's.
            CopyFileIntoSystem(desk, source, code, linkedPlace, neId, false, paths::BaseName(name) + " - Snapshot", result);
            if (result.Created) {
                const int side = std::max(picture.width(), picture.height());
                MakeBmpThumbnail(desk, picture, desk.ThumbnailsFolder + "D" + std::to_string(result.TileId) + ".bmp", side);
            }
        } else if (isImport) {
            desk.LastImportStep.clear();
            CopyFileIntoSystem(desk, documentPath, code, linkedPlace, neId, false, "", result);
        } else {
            // A link: the tile refers to the document where it lies.
            desk.LastImportStep.clear();
            result = CreateTileFromPexo(desk, {.FileName = documentPath, .Code = code, .LinkedPlace = linkedPlace, .NeId = neId});
        }
        // An import that made no tile, without an error, could not copy its
        // document (the copy has said so): the link file stays, to be taken
        // in again once the document can be read.
        if (copies && !result.Created) {
            result.Reported = true;
            return;
        }
        if (result.Created)
            LogCutLinkedPlace(desk, linkFile, linkedPlace);
    } catch (const std::exception&) {
        // Shown without waiting for the user: requests behind this one go on being served.
        platform::vcl::ShowMessageWithoutWaiting("Unable to process file " + std::string("\r") + linkFile + "\r" +
                                                 " the file will be deleted. Error Code (" + desk.LastImportStep + ")");
        result = NewTile{.Reported = true};
    }
    // The link file has served; one that lies outside the drag-in folder is the caller's.
    if (IsInDragInFolder(desk, linkFile)) {
        std::error_code ec;
        fs::remove(linkFile, ec);
    }
}
