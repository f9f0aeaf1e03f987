/*
 * Creates tiles for files, and an NE together with its tiles, inside database transactions, and
 * lists a folder's plain files for the NE wizard. CreateTiles opens no transaction of its own;
 * CreateTilesForFiles and CreateNEFromFolder each open one on the desktop's data session, do all
 * of their creation inside it, and call Commit only after the last tile. An exception thrown part
 * way therefore never reaches Commit. FolderPlainFiles only reads the file system.
 */
#include "desktop/store/WizardCreation.h"

#include <QString>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/TileRecords.h"
#include "platform/db/Session.h"
#include "platform/paths/Paths.h"

namespace fs = std::filesystem;

namespace {

// The tiles of the files, made inside the caller's transaction.
std::vector<NewTile> CreateTiles(TDesktop& desk, int neId, const std::vector<std::string>& files)
{
    std::vector<NewTile> made;
    made.reserve(files.size());
    for (const std::string& file : files) {
        NewTile tile;
        // One entry is kept per file in input order, whether or not CreateTileForFile set Created.
        CreateTileForFile(desk, file, neId, 0, 0, "", tile);
        made.push_back(tile);
    }
    return made;
}

}  // namespace

std::vector<std::string> FolderPlainFiles(const std::string& folder)
{
    std::vector<std::string> names;
    // An empty folder path gives no names without touching the file system.
    if (folder.empty())
        return names;
    std::error_code error;
    fs::directory_iterator it(fs::path(folder), error);
    // The loop stops at the first error, from opening or from advancing, and keeps the names
    // gathered so far.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code kindError;
        // An entry whose kind cannot be read is skipped like a folder.
        if (name.empty() || name[0] == '.' || !it->is_regular_file(kindError))
            continue;
        names.push_back(name);
    }
    // Sorted as a sorted list box sorts: without regard to case, ties by the exact text.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // QString comparison folds case beyond ASCII. Ties fall back to byte order, so "B.txt"
        // comes before "b.txt".
        const int order = QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

std::vector<NewTile> CreateTilesForFiles(TDesktop& desk, int neId, const std::vector<std::string>& files)
{
    // The transaction is opened before any tile is made, so every tile falls inside it.
    platform::db::TTransaction transaction(desk.Data().Session());
    std::vector<NewTile> made = CreateTiles(desk, neId, files);
    transaction.Commit();
    return made;
}

int TFolderNE::CreatedCount() const
{
    return static_cast<int>(std::count_if(Tiles.begin(), Tiles.end(), [](const NewTile& t) { return t.Created; }));
}

TFolderNE CreateNEFromFolder(TDesktop& desk, const TFolderNERequest& request, const TNECreator& createNE)
{
    platform::db::TTransaction transaction(desk.Data().Session());
    TFolderNE result;
    // The NE row is made in the same transaction as its tiles, which then refer to its new id.
    result.NEId = createNE(request.Name, request.Level, request.ParentId);
    std::vector<std::string> files;
    files.reserve(request.FileNames.size());
    for (const std::string& name : request.FileNames)
        files.push_back(platform::paths::Join(request.Folder, name));
    result.Tiles = CreateTiles(desk, result.NEId, files);
    transaction.Commit();
    return result;
}
