#include "desktop/store/DeskItems.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Globals.h"
#include "desktop/store/OpenTiles.h"
#include "platform/paths/Paths.h"
#include "platform/shell/Starter.h"
#include "platform/shell/Trash.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Numbers.h"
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

void LayoutDeskItemCaption(desktop::components::TKelvoDeskImage* control)
{
    if (!control || !control->KelvoLabel())
        return;
    QLabel* label = control->KelvoLabel();
    // The original measured the caption in a hidden word-wrapping memo of the control's width less 2.
    const int memoWidth = control->width() - 2;
    const QFontMetrics metrics(label->font());
    int lines = 1;
    if (memoWidth > 0 && !label->text().isEmpty()) {
        const QRect bounds =
            metrics.boundingRect(QRect(0, 0, memoWidth, 1 << 20), Qt::TextWordWrap | Qt::AlignHCenter, label->text());
        lines = std::max(1, bounds.height() / std::max(1, metrics.lineSpacing()));
    }
    const int left = control->x() - platform::vcl::Round((memoWidth - control->width()) / 2.0);
    label->setGeometry(left, control->y() + control->height(), control->width(), 16 * lines);
}

void RecycleFile(const std::string& file)
{
    platform::shell::MoveToTrash(file);
    WriteActivityLog("File Deleted and Recycled: " + platform::paths::FileName(file), true);
}

void DeleteFolderTree(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // Hidden entries and sub-folders are left, as the original's listing left them.
        if (!name.empty() && name[0] != '.' && entry.is_regular_file(ec) && !entry.is_symlink(ec))
            files.push_back(entry.path().string());
    }
    for (const std::string& file : files)
        RecycleFile(file);
    const std::string last = platform::paths::FileName(platform::paths::WithoutSep(folder));
    if (fs::remove(platform::paths::WithoutSep(folder), ec) && !ec)
        WriteActivityLog("Directory Deleted: " + last, true);
    else
        WriteActivityLog("Unable to delete Directory: " + last, true);
}

void DeleteDeskItemTarget()
{
    auto& items = Cab_Data->DeskItems;
    const int kind = items.FieldByName("Obj_Type").AsInteger();
    const std::string location = items.FieldByName("Location").AsString();
    if (kind != dkFile && kind != dkFolder)
        return;
    const bool ours = platform::paths::IsInside(BenchFolder, location) ||
                      platform::paths::IsInside(platform::paths::Join(StartFolder, "My Pages"), location) ||
                      platform::paths::IsInside(FilesInSystemFolder, location);
    if (!ours)
        return;
    if (kind == dkFile && platform::paths::FileExists(location))
        RecycleFile(location);
    else if (kind == dkFolder && platform::paths::DirectoryExists(location))
        DeleteFolderTree(location);
}

namespace {

void OpenWithShell(const std::string& target) { OpenWithUsersProgram(target, "unable to open/find this File\r" + target); }

}  // namespace

void OpenDeskItem(const platform::vcl::RowGrid& grid, int row, const std::function<void(int)>& showNETiles)
{
    if (row <= 0 || row >= grid.RowCount())
        return;
    const std::string location = grid.Cells(dicLocation, row);
    switch (CellInt(grid.Cells(dicKind, row))) {
    case dkTile:
        OpenTile(CellInt(location));
        break;
    case dkNE:
        if (showNETiles)
            showNETiles(CellInt(location));
        break;
    case dkFile:
        platform::vcl::ProcessMessages();
        OpenWithShell(platform::vcl::Trim(location));
        break;
    case dkFolder:
        OpenWithShell(platform::paths::WithSep(location));
        break;
    default:
        break;
    }
}
