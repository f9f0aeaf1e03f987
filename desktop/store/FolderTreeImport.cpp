/*
 * Plans an import of dropped files and folders, then makes it. CollectDroppedPaths puts each
 * dropped folder in the plan with ParentRow -1 and lists one level of it; WalkSubFolders keeps
 * listing the rows that listing appends. Because of that order, a folder's row always follows its
 * parent's. The Imported*Rows functions pick rows by allLevels. CopyImportFiles fills StoredPath.
 * CreateImportedTree maps folder rows to new NE ids in order, then adds the tiles, all in one
 * transaction. Rows are indexes into the plan's vectors, so the plan must not be reordered between
 * these steps.
 */
#include "desktop/store/FolderTreeImport.h"

#include <QString>

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/TileRecords.h"
#include "platform/db/Session.h"
#include "platform/paths/Paths.h"
#include "platform/shell/FileOps.h"

namespace fs = std::filesystem;
namespace paths = platform::paths;
using platform::db::TTable;

namespace {

// A null flag means the work is never cancelled.
bool Cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(); }

bool IsFolderLink(const std::string& path)
{
    std::error_code ec;
    // symlink_status looks at the link itself and status at its target, so only a link that
    // resolves to a folder qualifies. A broken link fails the second check.
    return fs::is_symlink(fs::symlink_status(path, ec)) && fs::is_directory(fs::status(path, ec));
}

// Names sorted as the folder and file lists sort them: without regard to
// case, ties by the exact text.
void SortByName(std::vector<std::string>& names)
{
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // This compares with Qt's Unicode case folding, not ASCII lowering, and breaks ties by the
        // exact bytes.
        const int order = QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
}

// Lists a folder's sub-folders and files into the plan as rows of folder `row`.
void Expand(TFolderTreePlan& plan, int row)
{
    // This reference becomes invalid once push_back below reallocates Folders. That is why Path
    // and Level are copied into locals before anything is appended.
    TImportFolder& folder = plan.Folders[static_cast<size_t>(row)];
    // The flag is set before the link test, so a linked row counts as walked and WalkSubFolders
    // never lists it.
    folder.Walked = true;
    if (folder.Linked)
        return;
    const std::string path = folder.Path;
    const int level = folder.Level;
    const TFolderListing listing = ListFolderEntries(path);
    for (const std::string& name : listing.Folders) {
        const std::string sub = paths::Join(path, name);
        // Each sub-folder records `row` as its parent and is marked Linked when it is a link to a
        // folder, so it is listed but never expanded.
        plan.Folders.push_back({sub, level + 1, row, false, IsFolderLink(sub)});
    }
    for (const std::string& name : listing.Files)
        plan.Files.push_back({paths::Join(path, name), row, {}});
}

bool IsDropped(const TImportFolder& folder) { return folder.ParentRow < 0; }

// A dropped file is always imported. Other files are imported with allLevels, or else only when
// their folder was dropped, that is, the direct files of a dropped folder.
bool FileImported(const TFolderTreePlan& plan, const TImportFile& file, bool allLevels)
{
    if (file.FolderRow < 0 || allLevels)
        return true;
    return IsDropped(plan.Folders[static_cast<size_t>(file.FolderRow)]);
}

bool FolderImported(const TImportFolder& folder, bool allLevels)
{
    // A linked folder never becomes an NE, even with allLevels.
    return !folder.Linked && (IsDropped(folder) || allLevels);
}

// The tile of a file in an NE: a link to the file where it lies, or to its
// copy in the store named after the file without its extension.
int AppendTile(TDesktop& desk, const std::string& file, const std::string& stored, int neId, int order)
{
    const std::string target = stored.empty() ? file : stored;
    TTable& t = desk.Data().TileSearch;
    t.Append();
    // The ID is read just after Append, before the fields are set and the row is posted.
    const int id = t.FieldByName("ID").AsInteger();
    try {
        t.FieldByName("Order").SetAsInteger(order);
        t.FieldByName("Parent_id").SetAsInteger(neId);
        t.FieldByName("file_long_name").SetAsString(paths::FileName(target));
        t.FieldByName("file_path").SetAsString(paths::FolderWithSep(target));
        t.FieldByName("File_Style").SetAsInteger(1);
        // The type comes from the extension of the dropped file's name. The name check for web
        // pages and addresses looks at the target, which is the copy when there is one.
        t.FieldByName("file_type").SetAsInteger(FileTypeCode(FileExtension(file), target));
        t.FieldByName("File_Settings").SetAsString("");
        if (stored.empty()) {
            t.FieldByName("ViewSize").SetAsInteger(0);
            t.FieldByName("AviStart").SetAsInteger(1);
            t.FieldByName("Alias").SetAsString(paths::FileName(file));
        } else {
            // A copied file's alias is the file name without its extension, so "notes.txt" shows
            // as "notes". A linked file keeps its whole name.
            t.FieldByName("Alias").SetAsString(paths::BaseName(file));
        }
        t.Post();
    } catch (...) {
        // Cancel drops the half-filled appended row before the error passes on to the caller's
        // transaction.
        t.Cancel();
        throw;
    }
    return id;
}

// The row of a new NE, not locked; the views are told once the whole import is made.
int AppendImportedNE(TDesktop& desk, const std::string& name, int level, int parentId)
{
    TTable& ne = desk.Data().NESearch;
    ne.Refresh();
    ne.Append();
    try {
        ne.FieldByName("ne_long_name").SetAsString(name);
        ne.FieldByName("Parent_Id").SetAsInteger(parentId);
        ne.FieldByName("level").SetAsInteger(level);
        ne.FieldByName("Locked").SetAsBoolean(false);
        WriteActivityLog(desk, "Creating NE: " + name);
        ne.Post();
    } catch (...) {
        ne.Cancel();
        throw;
    }
    // The ID is read after Post.
    return ne.FieldByName("ID").AsInteger();
}

}  // namespace

TFolderListing ListFolderEntries(const std::string& folder)
{
    TFolderListing listing;
    std::error_code error;
    // If the folder cannot be opened, the loop never runs and both lists stay empty. An error
    // while stepping ends the loop and keeps the names read so far.
    fs::directory_iterator it(fs::path(folder), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code kindError;
        const std::string name = it->path().filename().string();
        // kindError is fresh for each entry, so an entry whose kind cannot be read is skipped and
        // the rest are still listed. Links are judged by their targets, and entries that are
        // neither folders nor regular files are dropped.
        if (it->is_directory(kindError))
            listing.Folders.push_back(name);
        else if (it->is_regular_file(kindError))
            listing.Files.push_back(name);
    }
    SortByName(listing.Folders);
    SortByName(listing.Files);
    return listing;
}

bool TFolderTreePlan::HasSubFolders() const
{
    // Only listing adds rows with a parent, so after CollectDroppedPaths this asks whether any
    // dropped folder has a direct sub-folder.
    return std::any_of(Folders.begin(), Folders.end(),
                       [](const TImportFolder& f) { return !IsDropped(f); });
}

TFolderTreePlan CollectDroppedPaths(const std::vector<std::string>& dropped, int parentLevel)
{
    TFolderTreePlan plan;
    for (const std::string& given : dropped) {
        const std::string path = paths::WithoutSep(given);
        // A path that is empty once its trailing separator is removed is skipped.
        if (path.empty())
            continue;
        // Folders are tested first, so a folder is never taken as a file.
        if (paths::DirectoryExists(path))
            // A dropped link to a folder is walked: only the links inside are not.
            plan.Folders.push_back({path, parentLevel + 1, -1, false, false});
        else if (paths::FileExists(path))
            plan.Files.push_back({path, -1, {}});
    }
    // The count is taken before expanding, because Expand appends sub-folder rows that are left
    // for WalkSubFolders.
    const int droppedFolders = static_cast<int>(plan.Folders.size());
    for (int row = 0; row < droppedFolders; ++row)
        Expand(plan, row);
    return plan;
}

// The loop re-reads size() each time, so every appended row is reached in turn, breadth first. The
// dropped rows, already walked, are skipped by their flag.
void WalkSubFolders(TFolderTreePlan& plan, const std::atomic<bool>* cancel)
{
    // Rows added while walking are walked in their turn.
    for (size_t row = 0; row < plan.Folders.size() && !Cancelled(cancel); ++row)
        if (!plan.Folders[row].Walked)
            Expand(plan, static_cast<int>(row));
}

std::vector<int> ImportedFolderRows(const TFolderTreePlan& plan, bool allLevels)
{
    std::vector<int> rows;
    for (size_t row = 0; row < plan.Folders.size(); ++row)
        if (FolderImported(plan.Folders[row], allLevels))
            rows.push_back(static_cast<int>(row));
    return rows;
}

std::vector<int> ImportedFileRows(const TFolderTreePlan& plan, bool allLevels)
{
    std::vector<int> rows;
    for (size_t row = 0; row < plan.Files.size(); ++row)
        if (FileImported(plan, plan.Files[row], allLevels))
            rows.push_back(static_cast<int>(row));
    return rows;
}

std::vector<std::string> CopyImportFiles(TFolderTreePlan& plan, bool allLevels, const std::string& storeFolder,
                                         const std::atomic<bool>* cancel)
{
    std::vector<std::string> failed;
    if (!storeFolder.empty())
        paths::CreateFolders(storeFolder);
    for (int row : ImportedFileRows(plan, allLevels)) {
        // A cancelled run stops here. The rows not reached keep an empty StoredPath and are not
        // listed as failed.
        if (Cancelled(cancel))
            break;
        TImportFile& file = plan.Files[static_cast<size_t>(row)];
        const std::string name = storeFolder.empty() ? std::string() : paths::FileName(file.Path);
        // A name part such as ".." would put the copy outside the store folder.
        const auto made = paths::IsSafeName(name)
                              ? platform::shell::CopyFile(file.Path, paths::Join(storeFolder, name),
                                                          platform::shell::FreeNameRule{})
                              : platform::shell::ShellResult{};
        // The default ShellResult counts as a failed copy, so a name that IsSafeName refuses is
        // reported in the failed list.
        if (made)
            file.StoredPath = made.path;
        else
            failed.push_back(file.Path);
    }
    return failed;
}

TTreeImportResult CreateImportedTree(TDesktop& desk, const TFolderTreePlan& plan, int parentNE, bool allLevels, bool copies)
{
    TTreeImportResult result;
    // The next places in the selected NE's tile list; new NEs start at 1.
    std::map<int, int> nextOrder{{parentNE, NextTileOrder(desk, parentNE)}};
    // An entry of 0 means no NE was made for that folder row.
    std::vector<int> neOfFolder(plan.Folders.size(), 0);

    // An exception from any append leaves this function before Commit is reached.
    platform::db::TTransaction transaction(desk.Data().Session());
    for (int row : ImportedFolderRows(plan, allLevels)) {
        const TImportFolder& folder = plan.Folders[static_cast<size_t>(row)];
        // A folder whose own folder made no NE (a linked one) goes under the selected NE.
        const int parent = folder.ParentRow >= 0 && neOfFolder[static_cast<size_t>(folder.ParentRow)] != 0
                               ? neOfFolder[static_cast<size_t>(folder.ParentRow)]
                               : parentNE;
        const std::string name = paths::FileName(folder.Path);
        // A path with no last name part, such as a root folder, names its NE by the whole path.
        const int id = AppendImportedNE(desk, name.empty() ? folder.Path : name, folder.Level, parent);
        neOfFolder[static_cast<size_t>(row)] = id;
        result.NEs.push_back(id);
    }
    for (int row : ImportedFileRows(plan, allLevels)) {
        const TImportFile& file = plan.Files[static_cast<size_t>(row)];
        // With copies, a file whose copy failed or was never made gets no tile.
        if (copies && file.StoredPath.empty())
            continue;
        int neId = file.FolderRow >= 0 ? neOfFolder[static_cast<size_t>(file.FolderRow)] : parentNE;
        // A file whose folder made no NE falls back to the selected NE.
        if (neId == 0)
            neId = parentNE;
        WriteActivityLog(desk, "creating tile: " + paths::FileName(file.Path));
        auto order = nextOrder.try_emplace(neId, 1).first;
        result.Tiles.push_back(AppendTile(desk, file.Path, copies ? file.StoredPath : std::string(), neId, order->second++));
    }
    transaction.Commit();
    return result;
}

void RemoveImportCopies(const TFolderTreePlan& plan)
{
    std::error_code ec;
    for (const TImportFile& file : plan.Files)
        if (!file.StoredPath.empty())
            fs::remove(file.StoredPath, ec);
}
