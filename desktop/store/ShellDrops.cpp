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

constexpr int kItemSide = 48;

// The message of a move or copy that failed; the rest of the drop makes shortcuts.
void ShowFallback(const char* what, const std::string& name, const char* failure)
{
    platform::vcl::ShowMessage(std::string(what) + name + "\r" + failure +
                               "\rA shortcut will be created instead.\rIf the file is in use, close it and try again");
}

// What became of one dropped path: the item's kind and location.
struct TPlaced {
    int Kind = dkFile;
    std::string Location;
};

// Moves or copies the path into the folder under its own name, or the first
// free "(n)" name; "" when it could not be done.
std::string MoveOrCopyInto(const std::string& source, const std::string& folder, bool move, std::string& why)
{
    const std::string name = paths::FileName(source);
    // A file that already lies in the folder stays where it is.
    if (move && paths::EqualNoCase(paths::WithSep(paths::FolderOf(source)), paths::WithSep(folder)))
        return source;
    paths::CreateFolders(folder);
    const shell::FreeNameRule rule{shell::NumberStyle::Parens, kShellDropNumberedNames};
    const std::string target = paths::Join(folder, name);
    const shell::ShellResult made = move ? shell::MoveFile(source, target, rule) : shell::CopyFile(source, target, rule);
    why = made.message;
    return made ? made.path : std::string();
}

// One path by the drop's mode; the mode turns to shortcuts after a failure.
std::optional<TPlaced> Place(TDesktop& desk, const std::string& path, bool folder, const std::string& into,
                             TShellDropMode& mode)
{
    const std::string name = paths::FileName(path);
    const char* what = folder ? "Folder: " : "File: ";
    if (mode == TShellDropMode::Move || mode == TShellDropMode::Copy) {
        const bool move = mode == TShellDropMode::Move;
        std::string why;
        const std::string made = MoveOrCopyInto(path, into, move, why);
        if (!made.empty()) {
            const char* done = move ? (folder ? "Moving Folder: " : "Moving File: ")
                                    : (folder ? "Copied Folder: " : "Copied File: ");
            WriteActivityLog(desk, done + name, true);
            return TPlaced{folder ? dkFolder : dkFile, made};
        }
        WriteActivityLog(desk, std::string(move ? "Unable to move: " : "Unable to copy: ") + path + " (" + why + ")");
        ShowFallback(what, name, move ? "Could not be renamed" : "Could not be copied");
        mode = TShellDropMode::Shortcut;
    }
    std::string link;
    paths::CreateFolders(into);
    if (!CreateShortcut(path, paths::WithSep(into), link)) {
        WriteActivityLog(desk, "Unable to create a shortcut to: " + path, true);
        return std::nullopt;
    }
    WriteActivityLog(desk, std::string(folder ? "Shortcut to Folder: " : "Shortcut to File: ") + name, true);
    return TPlaced{dkFile, link};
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
    places.reserve(count > 0 ? count : 0);
    QPoint next = at;
    for (int i = 0; i < count; ++i) {
        if (cascade) {
            places.push_back(at + QPoint(i * kShellDropStep, i * kShellDropStep));
            continue;
        }
        if (i > 0) {
            next.rx() += kShellDropStep;
            if (next.x() >= rowWidth)
                next = QPoint(at.x(), next.y() + kShellDropStep);
        }
        places.push_back(next);
    }
    return places;
}

TShellDropResult DropShellFiles(TDesktop& desk, TDeskItemModel& items, const TShellDropRequest& request)
{
    TShellDropResult result;
    result.Mode = request.Mode;
    // Without the page's folder there is nowhere to put anything.
    if (request.Folder.empty())
        return result;
    const QPoint at(SnapToStep(request.At.x(), request.SnapStep), SnapToStep(request.At.y(), request.SnapStep));
    const std::vector<QPoint> places =
        ShellDropPositions(at, static_cast<int>(request.Paths.size()), request.Cascade && !items.IsBench(),
                           request.RowWidth);
    for (size_t i = 0; i < request.Paths.size(); ++i) {
        const std::string path = paths::WithoutSep(request.Paths[i]);
        if (!paths::PathExists(path))
            continue;
        const bool folder = paths::DirectoryExists(path) && !shell::IsShortcut(path);
        const std::optional<TPlaced> placed = Place(desk, path, folder, request.Folder, result.Mode);
        if (!placed)
            continue;
        TDeskItem item;
        item.Kind = placed->Kind;
        item.Location = placed->Location;
        item.Bounds = QRect(places[i], QSize(kItemSide, kItemSide));
        item.Caption = paths::FileName(path);
        const int row = items.Append(item, DeskItemPicture(desk, item));
        if (items.IsBench())
            SaveBenchItem(desk, items, row, true);
        else
            SaveDeskItem(desk, items, row, true);
        if (request.ImagePreviews && IsItemPictureFile(path))
            SetDeskItemImageFromTarget(desk, items.Item(row).DeskId, items);
        result.Rows.push_back(row);
    }
    if (!result.Rows.empty())
        SaveDeskItemPictures(desk, items);
    return result;
}
