#include "desktop/store/DeskItems.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/OpenTiles.h"
#include "platform/paths/Paths.h"
#include "platform/shell/Starter.h"
#include "platform/shell/Trash.h"
#include "platform/vcl/StrUtils.h"

int CellInt(const std::string& cell)
{
    // Leading blanks and a sign, then digits only, within 32 bits.
    const char* begin = cell.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    if (cell.empty() || end == begin || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        throw std::invalid_argument("'" + cell + "' is not a valid integer value");
    return static_cast<int>(value);
}

bool RecycleFile(TDesktop& desk, const std::string& file)
{
    const platform::shell::ShellResult result = platform::shell::MoveToTrash(file);
    if (!result) {
        // A file that stays where it was is not reported as deleted.
        WriteActivityLog(desk, "Unable to delete File: " + platform::paths::FileName(file) + " (" + result.message + ")", true);
        return false;
    }
    WriteActivityLog(desk, "File Deleted and Recycled: " + platform::paths::FileName(file), true);
    return true;
}

namespace {

// Where a path really lies: the links among its folders resolved, its last
// part kept as it is (a shortcut is the link itself, not what it points at).
std::filesystem::path RealPlace(const std::string& path)
{
    namespace fs = std::filesystem;
    const fs::path place(platform::paths::WithoutSep(path));
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(place.parent_path(), ec);
    return ec ? fs::path() : folder / place.filename();
}

// Whether a path lies inside the program's own bench, page or store folders.
bool InProgramsFolders(TDesktop& desk, const std::string& path)
{
    const std::filesystem::path place = RealPlace(path);
    if (place.empty())
        return false;
    for (const std::string& folder :
         {desk.BenchFolder, platform::paths::Join(desk.StartFolder, "My Pages"), desk.FilesInSystemFolder}) {
        std::error_code ec;
        const std::filesystem::path own = std::filesystem::weakly_canonical(platform::paths::WithoutSep(folder), ec);
        if (!folder.empty() && !ec && platform::paths::IsInside(own.string(), place.string()))
            return true;
    }
    return false;
}

}  // namespace

void DeleteFolderTree(TDesktop& desk, const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string last = platform::paths::FileName(platform::paths::WithoutSep(folder));
    // Only a folder inside the program's own folders is ever emptied, whatever
    // a damaged store names; and a link to a folder is never walked: the files
    // behind it are not the program's.
    if (!InProgramsFolders(desk, folder)) {
        WriteActivityLog(desk, "Unable to delete Directory: " + folder + " (it lies outside the program's folders)", true);
        return;
    }
    if (fs::is_symlink(platform::paths::WithoutSep(folder), ec)) {
        WriteActivityLog(desk, "Unable to delete Directory: " + last, true);
        return;
    }
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // Hidden entries and sub-folders are left, as the original's listing left them.
        if (!name.empty() && name[0] != '.' && entry.is_regular_file(ec) && !entry.is_symlink(ec))
            files.push_back(entry.path().string());
    }
    for (const std::string& file : files)
        RecycleFile(desk, file);
    if (fs::remove(platform::paths::WithoutSep(folder), ec) && !ec)
        WriteActivityLog(desk, "Directory Deleted: " + last, true);
    else
        WriteActivityLog(desk, "Unable to delete Directory: " + last, true);
}


void DeleteDeskItemTarget(TDesktop& desk)
{
    namespace fs = std::filesystem;
    auto& items = desk.Data().DeskItems;
    const int kind = items.FieldByName("Obj_Type").AsInteger();
    const std::string location = items.FieldByName("Location").AsString();
    if ((kind != dkFile && kind != dkFolder) || !InProgramsFolders(desk, location))
        return;
    const fs::path place(platform::paths::WithoutSep(location));
    std::error_code ec;
    // A shortcut in the program's folders goes as the link it is; its target stays.
    if (fs::is_symlink(place, ec))
        RecycleFile(desk, place.string());
    else if (kind == dkFile && platform::paths::FileExists(location))
        RecycleFile(desk, location);
    else if (kind == dkFolder && platform::paths::DirectoryExists(location))
        DeleteFolderTree(desk, location);
}

namespace {

void OpenWithShell(const std::string& target) { OpenWithUsersProgram(target, NotFoundText(target)); }

}  // namespace

std::optional<TViewerRequest> OpenDeskItem(TDesktop& desk, TAppLink& link, const TDeskItem& item,
                                           const std::function<void(int)>& showNETiles)
{
    switch (item.Kind) {
    case dkTile:
        return OpenTile(desk, link, item.LocationId());
    case dkNE:
        if (showNETiles)
            showNETiles(item.LocationId());
        break;
    case dkFile: {
        QCoreApplication::processEvents();
        const std::string file = platform::vcl::Trim(item.Location);
        OpenFileWithUsersProgram(file, NotFoundText(file));
        break;
    }
    case dkFolder:
        OpenWithShell(platform::paths::WithSep(item.Location));
        break;
    default:
        break;
    }
    return std::nullopt;
}
