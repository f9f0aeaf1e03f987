/*
 * Turns paths dropped from the file manager into desk items in two stages. PlaceDroppedPaths does
 * the file work: each existing path goes through Place, which moves or copies it into the
 * request's folder through MoveOrCopyInto, or makes a shortcut there, and records the outcome, log
 * line and any failure in a TDroppedPath. The mode is shared across that loop, so one failed move
 * or copy switches every later path of the drop to shortcuts. StoreDroppedItems then shows the
 * failures, writes the log lines and stores an item at its place for each path that produced a
 * location. DropShellFiles runs both stages in turn.
 */
#include "desktop/store/ShellDrops.h"

#include <QRect>

#include <optional>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/Bench.h"
#include "desktop/store/DeskCopies.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/GridFunctions.h"
#include "desktop/store/ItemPictures.h"
#include "platform/paths/Paths.h"
#include "platform/shell/FileOps.h"
#include "platform/shell/Shortcuts.h"
#include "platform/vcl/Dialogs.h"

namespace paths = platform::paths;
namespace shell = platform::shell;

namespace {

constexpr int kDroppedItemSide = 48;

// Moves or copies the path into the folder under its own name, or the first
// free "(n)" name; "" when it could not be done.
std::string MoveOrCopyInto(const std::string& source, const std::string& folder, bool move, std::string& why)
{
    const std::string name = paths::FileName(source);
    // A file that already lies in the folder stays where it is.
    if (move && paths::EqualNoCase(paths::WithSep(paths::FolderOf(source)), paths::WithSep(folder)))
        return source;
    paths::CreateFolders(folder);
    // When the target name is taken, the rule has the shell pick the next free "(n)" name, trying
    // at most kShellDropNumberedNames numbers. This holds for both a move and a copy.
    const shell::FreeNameRule rule{shell::NumberStyle::Parens, kShellDropNumberedNames};
    const std::string target = paths::Join(folder, name);
    const shell::ShellResult made = move ? shell::MoveFile(source, target, rule) : shell::CopyFile(source, target, rule);
    // The shell's message is kept even on success. The returned path is the one the shell chose,
    // which differs from target when a numbered name was taken.
    why = made.message;
    return made ? made.path : std::string();
}

// One path by the drop's mode; the mode turns to shortcuts after a failure.
void Place(TDroppedPath& placed, const std::string& into, TShellDropMode& mode)
{
    const std::string name = paths::FileName(placed.Source);
    const bool folder = placed.Folder;
    // In Shortcut mode this block is skipped entirely. Move and Copy reach the shortcut code below
    // only after a failure.
    if (mode == TShellDropMode::Move || mode == TShellDropMode::Copy) {
        const bool move = mode == TShellDropMode::Move;
        std::string why;
        const std::string made = MoveOrCopyInto(placed.Source, into, move, why);
        if (!made.empty()) {
            placed.Kind = folder ? dkFolder : dkFile;
            placed.Location = made;
            placed.LogLine = std::string(move ? (folder ? "Moving Folder: " : "Moving File: ")
                                              : (folder ? "Copied Folder: " : "Copied File: ")) +
                             name;
            return;
        }
        placed.FailureLog = std::string(move ? "Unable to move: " : "Unable to copy: ") + placed.Source + " (" + why + ")";
        placed.Failure = std::string(folder ? "Folder: " : "File: ") + name + "\r" +
                         (move ? "Could not be renamed" : "Could not be copied") +
                         "\rA shortcut will be created instead.\rIf the file is in use, close it and try again";
        // Changing the caller's mode makes this path and every later path of the drop a shortcut.
        // The ended mode is what TShellDropResult reports.
        mode = TShellDropMode::Shortcut;
    }
    std::string link;
    paths::CreateFolders(into);
    // On failure Location stays empty, so StoreDroppedItems makes no item for this path but still
    // logs the line.
    if (!CreateShortcut(placed.Source, paths::WithSep(into), link)) {
        placed.LogLine = "Unable to create a shortcut to: " + placed.Source;
        return;
    }
    // A shortcut is stored as a file item even when it points at a folder.
    placed.Kind = dkFile;
    placed.Location = link;
    placed.LogLine = std::string(folder ? "Shortcut to Folder: " : "Shortcut to File: ") + name;
}

}  // namespace

bool DropHoldsPicture(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        if (IsItemPictureFile(path))
            return true;
    return false;
}

std::vector<QPoint> ShellDropPositions(QPoint at, int count, bool cascade, int rowWidth)
{
    std::vector<QPoint> places;
    // A negative count reserves nothing, and the loop below then runs zero times.
    places.reserve(count > 0 ? count : 0);
    QPoint next = at;
    for (int i = 0; i < count; ++i) {
        if (cascade) {
            // Cascade example: with at (100,100), item 2 goes to (228,228).
            places.push_back(at + QPoint(i * kShellDropStep, i * kShellDropStep));
            continue;
        }
        // Row example with at.x 0 and rowWidth 200: the places run 0, 64, 128, 192; the fifth
        // would be 256, so it wraps to x 0, 64 lower. The first place is never wrapped.
        if (i > 0) {
            next.rx() += kShellDropStep;
            if (next.x() >= rowWidth)
                next = QPoint(at.x(), next.y() + kShellDropStep);
        }
        places.push_back(next);
    }
    return places;
}

std::vector<TDroppedPath> PlaceDroppedPaths(const TShellDropRequest& request, TShellDropMode& mode)
{
    std::vector<TDroppedPath> placed;
    // Without the page's folder there is nowhere to put anything.
    if (request.Folder.empty())
        return placed;
    for (const std::string& given : request.Paths) {
        TDroppedPath path;
        // A trailing separator is stripped, so a folder's path ends in its own name, which is used
        // for the log text and the caption.
        path.Source = paths::WithoutSep(given);
        // A path that no longer exists is still appended, with nothing made. This keeps placed
        // one-to-one with the drop positions, and StoreDroppedItems skips it.
        if (paths::PathExists(path.Source)) {
            // A shortcut to a folder is placed as a file, not as a folder.
            path.Folder = paths::DirectoryExists(path.Source) && !shell::IsShortcut(path.Source);
            Place(path, request.Folder, mode);
        }
        placed.push_back(std::move(path));
    }
    return placed;
}

TShellDropResult StoreDroppedItems(TDesktop& desk, TDeskItemModel& items, const TShellDropRequest& request,
                                   const std::vector<TDroppedPath>& placed, TShellDropMode mode)
{
    TShellDropResult result;
    result.Mode = mode;
    const QPoint at(SnapToStep(request.At.x(), request.SnapStep), SnapToStep(request.At.y(), request.SnapStep));
    const std::vector<QPoint> places =
        ShellDropPositions(at, static_cast<int>(placed.size()), request.Cascade && !items.IsBench(), request.RowWidth);
    for (size_t i = 0; i < placed.size(); ++i) {
        const TDroppedPath& path = placed[i];
        // A failed move or copy usually still has a shortcut Location, so its message is shown and
        // an item is stored as well.
        if (!path.Failure.empty()) {
            WriteActivityLog(desk, path.FailureLog);
            platform::vcl::ShowMessage(path.Failure);
        }
        if (!path.LogLine.empty())
            WriteActivityLog(desk, path.LogLine, true);
        if (path.Location.empty())
            continue;
        TDeskItem item;
        item.Kind = path.Kind;
        item.Location = path.Location;
        item.Bounds = QRect(places[i], QSize(kDroppedItemSide, kDroppedItemSide));
        item.Caption = paths::FileName(path.Source);
        // Stored first, as the row it will be (row r owns picture r - 1), so
        // that the item is drawn with its desk id.
        item.DeskId = StoreDeskItem(desk, items.PageId(), item, items.Count() + 1, true);
        const int row = items.Append(item, DeskItemPicture(desk, item));
        if (request.ImagePreviews && IsItemPictureFile(path.Source))
            SetDeskItemImageFromTarget(desk, items.Item(row).DeskId, items);
        result.Rows.push_back(row);
    }
    // Pictures are saved once for the whole drop, and only when at least one item was added.
    if (!result.Rows.empty())
        SaveDeskItemPictures(desk, items);
    return result;
}

TShellDropResult DropShellFiles(TDesktop& desk, TDeskItemModel& items, const TShellDropRequest& request)
{
    // A local copy of the mode lets Place switch it without touching the request. The ended mode
    // comes back in the result.
    TShellDropMode mode = request.Mode;
    const std::vector<TDroppedPath> placed = PlaceDroppedPaths(request, mode);
    return StoreDroppedItems(desk, items, request, placed, mode);
}
