/*
 * Builds the items of folder pages from the file system. Entries lists either the plain files or
 * the sub-folders of a folder, skipping names that begin with "." and sorting them
 * case-insensitively. ImportFolderItems stores one 48 x 48 item per file and then per sub-folder,
 * sharing one TImportPlacement and one counter so positions and picture numbers run on from files
 * into folders. AddNewFolderPageFiles first reads the page's existing items from the desk's
 * DeskItems table, then stores items only for files whose locations it has not seen, numbering
 * them after the largest Image_Ref in use.
 */
#include "desktop/store/FolderPages.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskPages.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/Bench.h"
#include "platform/paths/Paths.h"

namespace fs = std::filesystem;
namespace paths = platform::paths;

namespace {

enum class EntryKind { File, Folder };

// The entries of a folder of one kind, without dot entries, sorted by name
// without regard to case as the original's listings were.
std::vector<std::string> Entries(const std::string& folder, EntryKind kind)
{
    std::vector<std::string> names;
    // The error code keeps an unreadable or missing folder from throwing: the loop then sees no
    // entries and the result is an empty list.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // Dot names are skipped here for both kinds, so hidden files and hidden sub-folders never
        // become items.
        if (name.empty() || name[0] == '.')
            continue;
        // Both checks follow symbolic links, so a link is listed by the kind of its target; an
        // entry whose kind cannot be read counts as neither.
        const bool wanted = kind == EntryKind::File ? entry.is_regular_file(ec) : entry.is_directory(ec);
        if (wanted)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = paths::LowerAscii(a), lb = paths::LowerAscii(b);
        // Ties in the lowered text fall back to the exact text, so "Readme" and "readme" always
        // sort as "Readme" first ('R' < 'r').
        return la != lb ? la < lb : a < b;
    });
    return names;
}

// The file's name up to its first "." (the whole name when it has none).
std::string CaptionOf(const std::string& fileName) { return fileName.substr(0, fileName.find('.')); }

// Stores a new 48 x 48 item of the page; `imageRef` names no stored picture,
// so that the item gets its target's icon.
void StoreImportedItem(TDesktop& desk, int pageId, int kind, const std::string& location, const std::string& caption, QPoint at,
                       int imageRef)
{
    TDeskItem item;
    item.Kind = kind;
    item.Location = location;
    item.Caption = caption;
    item.Bounds = QRect(at, QSize(48, 48));
    // The counter passed in starts at 0, so the first imported item passes 1.
    StoreDeskItem(desk, pageId, item, imageRef + 1, true);
}

}  // namespace

std::vector<std::string> FolderFileNames(const std::string& folder) { return Entries(folder, EntryKind::File); }

std::vector<std::string> SubFolderNames(const std::string& folder) { return Entries(folder, EntryKind::Folder); }

QPoint TImportPlacement::Next()
{
    // Starting from x = -55, the first call sets x = 5 for any width of at least 5. With width
    // 200, items go to x = 5, 65, 125 and 185; the next call sees 185 + 60 > 200 and goes to (5,
    // 75).
    if (width_ < x_ + 60) {
        x_ = 5;
        y_ += 70;
    } else {
        x_ += 60;
    }
    return {x_, y_};
}

int ImportFolderItems(TDesktop& desk, const TDeskPage& page, const std::string& folder, int backgroundWidth)
{
    const std::string base = paths::WithoutSep(folder);
    TImportPlacement placement(backgroundWidth);
    int count = 0;
    for (const std::string& name : FolderFileNames(base)) {
        const std::string location = paths::Join(base, name);
        WriteActivityLog(desk, "Importing Files into Kelvo Desktop:" + location, true);
        StoreImportedItem(desk, page.Id, dkFile, location, CaptionOf(name), placement.Next(), count++);
    }
    for (const std::string& name : SubFolderNames(base)) {
        // Folder locations get a trailing separator, while file locations do not.
        const std::string location = paths::WithSep(paths::Join(base, name));
        WriteActivityLog(desk, "Importing Folders into Kelvo Desktop:" + location, true);
        // `count` is not reset between the two loops, so folder items continue the numbering the
        // files began.
        StoreImportedItem(desk, page.Id, dkFolder, location, name, placement.Next(), count++);
    }
    return count;
}

int AddNewFolderPageFiles(TDesktop& desk, const TDeskPage& page, int backgroundWidth)
{
    // A page with no folder returns at once, before the items table is touched.
    if (page.FolderPath.empty())
        return 0;
    // The page's items: their locations, and the largest picture number in use.
    auto& items = desk.Data().DeskItems;
    // The filter is turned off so that the range alone picks the rows, which are all the items of
    // this page.
    items.SetFiltered(false);
    items.SetRange({page.Id}, {page.Id});
    std::set<std::string> known;
    int lastRef = -1;
    for (items.First(); !items.Eof(); items.Next()) {
        known.insert(items.FieldByName("Location").AsString());
        lastRef = std::max(lastRef, items.FieldByName("Image_Ref").AsInteger());
    }
    // The range is cancelled before any item is stored, so the table is no longer limited to this
    // page when StoreImportedItem runs.
    items.CancelRange();
    TImportPlacement placement(backgroundWidth);
    int count = 0;
    for (const std::string& name : FolderFileNames(page.FolderPath)) {
        const std::string location = paths::WithSep(page.FolderPath) + name;
        // Matching compares the exact text of the location, so the same file spelled with other
        // case or separators counts as new.
        if (known.count(location))
            continue;
        // The numbers continue after the largest one in use. With no items, lastRef is -1, so the
        // first new item passes 0 here and 1 to the store. With lastRef 7, it passes 8 and then 9.
        StoreImportedItem(desk, page.Id, dkFile, location, name, placement.Next(), lastRef + 1 + count++);
    }
    return count;
}
