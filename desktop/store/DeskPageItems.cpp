#include "desktop/store/DeskPageItems.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "desktop/components/BitmapList.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/store/Bench.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItemMoves.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskLines.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/OpenTiles.h"
#include "desktop/store/PageImageList.h"
#include "desktop/store/Thumbnails.h"
#include "desktop/store/TileRecords.h"
#include "platform/db/Session.h"
#include "platform/paths/Paths.h"
#include "platform/vcl/Numbers.h"

namespace paths = platform::paths;
using desktop::components::TBitmapList;

int SaveDeskItem(TDesktop& desk, TDeskItemModel& items, int row, bool append)
{
    const int id = StoreDeskItem(desk, items.PageId(), items.Item(row), row, append);
    if (append)
        items.SetDeskId(row, id);
    return id;
}

int SaveDesktopPage(TDesktop& desk, TDeskItemModel& page, const std::string& pageName, const std::string& folderImportPath)
{
    std::optional<TDeskPage> found = FindDeskPage(desk, pageName);
    const TDeskPage row = found ? *found : CreateDeskPageRow(desk, pageName, folderImportPath);
    page.SetPageId(row.Id);
    {
        // One transaction: the rows of a page are stored together or not at all.
        platform::db::TTransaction transaction(desk.Data().Session());
        StoreDeskItems(desk, page);
        transaction.Commit();
    }
    SaveDeskItemPictures(desk, page);
    return row.Id;
}

std::vector<TDeskItem> ReadDeskItems(TDesktop& desk, int pageId, bool folderPage)
{
    auto& table = desk.Data().DeskItems;
    table.SetFiltered(false);
    table.SetRange({pageId}, {pageId});
    std::vector<TDeskItem> items;
    std::vector<int> hidden;  // folder-page items whose target is gone
    for (table.First(); !table.Eof(); table.Next()) {
        TDeskItem item;
        // The numbers as the original's grid cells held them: a cell without a number cannot be read.
        const auto number = [&table](const char* field) { return CellInt(table.FieldByName(field).AsString()); };
        try {
            item.Kind = number("Obj_Type");
            item.Location = table.FieldByName("Location").AsString();
            item.Bounds = QRect(number("Left"), number("Top"), number("Width"), number("Height"));
            item.Caption = table.FieldByName("Alias").AsString();
            item.DeskId = number("Id");
            item.ImageRef = number("Image_Ref");
        } catch (const std::exception& e) {
            // One damaged row must not stop the page (or the start-up): it is left out, its record stays.
            WriteActivityLog(desk, std::string("Skipped a ") + (pageId == BenchPageId ? "bench" : "desk")
                             + " item that cannot be read (Desk Id " + table.FieldByName("Id").AsString()
                             + "): " + e.what());
            continue;
        }
        if (folderPage && (item.Kind == dkFile || item.Kind == dkFolder) && !paths::FileExists(item.Location)
            && !paths::DirectoryExists(item.Location)) {
            if (item.ImageRef >= 0)
                hidden.push_back(item.DeskId);
            continue;
        }
        items.push_back(std::move(item));
    }
    table.CancelRange();
    // A hidden item's picture is not kept with the page's pictures: it is
    // marked as having none, so that when its target comes back it gets its
    // icon, not the picture of the item that took its place.
    for (int id : hidden) {
        if (table.Locate("Id", id)) {
            table.Edit();
            table.FieldByName("Image_Ref").SetAsInteger(-1);
            table.Post();
        }
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const TDeskItem& a, const TDeskItem& b) { return a.ImageRef < b.ImageRef; });
    return items;
}

void ShowDeskItems(TDesktop& desk, TDeskItemModel& model, std::vector<TDeskItem> items, const std::string& picturesFile)
{
    TBitmapList stored;
    // Taken before the read: a file changed meanwhile is written again at the next save.
    const std::string stamp = picturesFile.empty() ? std::string() : PictureFileStamp(picturesFile);
    bool whole = !stamp.empty() && LoadPageImageList(stored, picturesFile);
    if (!stamp.empty() && !whole)
        WriteActivityLog(desk, "The pictures in " + picturesFile + " cannot be read: " +
                                   std::to_string(stored.Count()) + " of them are shown, the other items show their icons");
    TBitmapList& pictures = model.Pictures();
    pictures.Clear();
    const QImage blank = BenchItemPicture(QImage());
    int pictured = 0;  // the rows up to this one have a picture of their own
    bool asStored = whole;  // every row so far shows the file's picture of the same place
    for (size_t i = 0; i < items.size(); ++i) {
        const TDeskItem& item = items[i];
        if (item.ImageRef >= 0 && item.ImageRef < stored.Count()) {
            pictures.Add(stored.Bitmap(item.ImageRef), kItemGround);
            pictured = static_cast<int>(i) + 1;
            asStored = asStored && item.ImageRef == static_cast<int>(i);
        } else if (item.Kind == dkFile || item.Kind == dkFolder) {
            pictures.Add(DeskItemIconPicture(item.Location), kItemGround);
            pictured = static_cast<int>(i) + 1;
            asStored = false;
        } else {
            pictures.Add(blank, kItemGround);
            asStored = asStored && static_cast<int>(i) >= stored.Count();
        }
    }
    // Blank pictures after the last real one are left out: a row without a picture draws none.
    while (pictures.Count() > pictured)
        pictures.Delete(pictures.Count() - 1);
    model.Reset(std::move(items));
    // The file holds the pictures as shown when each row shows the file's
    // picture of its own place and the file has no others: saving the page
    // unchanged then leaves it alone.
    model.SetPicturesFileMark(asStored && pictures.Count() == stored.Count()
                                  ? TDeskItemModel::TPicturesFileMark{picturesFile, stamp, model.PicturesGeneration()}
                                  : TDeskItemModel::TPicturesFileMark{});
}

std::optional<TDeskPage> LoadDesktopPage(TDesktop& desk, TDeskItemModel& page, const std::string& pageName)
{
    const std::optional<TDeskPage> row = FindDeskPage(desk, pageName);
    if (!row) {
        page.SetPageId(0);
        page.Pictures().Clear();
        page.Clear();
        return std::nullopt;
    }
    page.SetPageId(row->Id);
    // A stored name that cannot name a file has no picture file.
    ShowDeskItems(desk, page, ReadDeskItems(desk, row->Id, row->FolderPage),
                  StoredPageNameUsable(desk, pageName) ? PageImageListFile(desk, pageName) : std::string());
    return row;
}

std::string DeskItemPicturesFile(TDesktop& desk, const TDeskItemModel& items)
{
    if (items.IsBench())
        return BenchImagesFile(desk);
    const std::optional<TDeskPage> page = FindDeskPageById(desk, items.PageId());
    return page && StoredPageNameUsable(desk, page->Name) ? PageImageListFile(desk, page->Name) : std::string();
}

bool SaveDeskItemPictures(TDesktop& desk, const TDeskItemModel& items)
{
    const std::string file = DeskItemPicturesFile(desk, items);
    if (file.empty())
        return false;
    if (items.IsBench() || items.Pictures().Count() > 0)
        return SaveItemPictures(items, file);
    items.SetPicturesFileMark({});
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return !ec;
}

namespace {

// Whether a tile is an item's own replica, which goes with the item: a tile
// of "My Bench" or of no NE. Any other tile is an original the item points at.
bool IsItemsOwnTile(TDesktop& desk, int parentId) { return parentId == -1 || (desk.MyBenchId != 0 && parentId == desk.MyBenchId); }

}  // namespace

void ClearDesktopPage(TDesktop& desk, TDeskItemModel& page, bool deleteRecords)
{
    page.Pictures().Clear();
    page.Clear();
    if (!deleteRecords || page.PageId() == 0 || page.IsBench())
        return;
    const std::optional<TDeskPage> row = FindDeskPageById(desk, page.PageId());
    // The user's own files of a folder page are never touched.
    DeletePageRecords(desk, page.PageId(), !(row && row->FolderPage));
}

void DeleteItemLines(TDesktop& desk, int deskId)
{
    auto& lines = desk.Data().DeskLines;
    for (const char* end : {"FromId", "ToId"})
        while (lines.Locate(end, deskId))
            lines.Delete();
}

void DeleteDeskItem(TDesktop& desk, TDeskItemModel& items, int row, bool deleteTarget, TDeskLineModel* lines,
                    TItemTile tile)
{
    if (!items.IsRow(row))
        return;
    auto& table = desk.Data().DeskItems;
    auto& tiles = desk.Data().TileSearch;
    const TDeskItem item = items.Item(row);
    if (!items.IsBench()) {
        if (lines)
            DisconnectDeskItem(desk, *lines, item.DeskId, 0);
        // Rows of lines not shown (to an item left out at load) go as well.
        DeleteItemLines(desk, item.DeskId);
    }
    table.SetFiltered(false);
    if (table.Locate("Id", item.DeskId)) {
        if (item.Kind == dkTile && tile == TItemTile::DeleteOwnReplica) {
            try {
                if (tiles.Locate("ID", item.LocationId()) && IsItemsOwnTile(desk, tiles.FieldByName("Parent_id").AsInteger()))
                    desk.Data().DeleteWithCascade(tiles);
            } catch (const std::invalid_argument&) {
                // A tile item whose location is no id stands for no tile.
            }
        }
        table.Locate("Id", item.DeskId);
        // The items of a folder page stand for the user's own files: they stay.
        const std::optional<TDeskPage> page = items.IsBench() ? std::nullopt : FindDeskPageById(desk, items.PageId());
        table.Locate("Id", item.DeskId);
        if (deleteTarget && !(page && page->FolderPage))
            DeleteDeskItemTarget(desk);
        table.Delete();
    } else {
        WriteActivityLog(desk, "Desk Id " + std::to_string(item.DeskId) + " is not stored: no row deleted");
    }
    items.Remove(row);
    SaveDeskItemPictures(desk, items);
    // The rows after it move up one: stored together, as a page's save stores them.
    platform::db::TTransaction transaction(desk.Data().Session());
    StoreDeskItems(desk, items, row - 1);
    transaction.Commit();
}

QPoint DeskItemDropCorner(QPoint drop, QPoint hotSpot, int snapStep)
{
    int x = drop.x() - hotSpot.x();
    int y = drop.y() - hotSpot.y();
    if (snapStep > 0) {
        const int half = platform::vcl::Round(snapStep / 2.0);
        x = platform::vcl::IntDiv(x + half, snapStep) * snapStep;
        y = platform::vcl::IntDiv(y + half, snapStep) * snapStep;
    }
    return {x, y};
}

std::vector<int> MoveDeskItem(TDesktop& desk, TDeskItemModel& page, const TDeskItemMove& move)
{
    if (!page.IsRow(move.Row))
        return {};
    const QPoint offset = DeskItemDropCorner(move.Drop, move.HotSpot, move.SnapStep) - page.Item(move.Row).Bounds.topLeft();
    std::vector<int> rows = move.Selected;
    if (std::find(rows.begin(), rows.end(), move.Row) == rows.end())
        rows.push_back(move.Row);
    std::sort(rows.begin(), rows.end());
    std::vector<int> moved;
    // One transaction: the items and their re-created lines are stored together.
    platform::db::TTransaction transaction(desk.Data().Session());
    for (int row : rows) {
        if (!page.IsRow(row))
            continue;
        const QRect from = page.Item(row).Bounds;
        page.SetBounds(row, from.translated(offset));
        SaveDeskItem(desk, page, row, false);
        LogDeskItemMove(desk, false, page.Item(row).DeskId, from.topLeft(), page.Item(row).Bounds.topLeft());
        if (move.Lines)
            RedrawItemLines(desk, page, *move.Lines, page.Item(row).DeskId);
        moved.push_back(row);
    }
    transaction.Commit();
    return moved;
}

void MoveBenchItem(TDesktop& desk, TDeskItemModel& bench, int row, QPoint drop, QPoint hotSpot)
{
    if (!bench.IsRow(row))
        return;
    const QRect from = bench.Item(row).Bounds;
    const QPoint to(std::max(0, drop.x() - hotSpot.x()), std::max(0, drop.y() - hotSpot.y()));
    bench.SetBounds(row, QRect(to, from.size()));
    SaveDeskItem(desk, bench, row, false);
    LogDeskItemMove(desk, true, bench.Item(row).DeskId, from.topLeft(), to);
}

bool RenameDeskItem(TDesktop& desk, TDeskItemModel& items, int row, const std::string& caption)
{
    if (!items.IsRow(row) || items.Item(row).Caption == caption)
        return false;
    items.SetCaption(row, caption);
    SaveDeskItem(desk, items, row, false);
    const TDeskItem& item = items.Item(row);
    try {
        if (item.Kind == dkTile)
            RenameTile(desk, item.LocationId(), caption);
    } catch (const std::invalid_argument&) {
        // An item whose location is no id names no tile to rename.
    }
    return true;
}

void ShowDeskItemInExplorer(const TDeskItem& item)
{
    if (item.Kind != dkFile && item.Kind != dkFolder)
        return;
    const std::string folder = paths::FolderOf(paths::WithoutSep(item.Location));
    if (!folder.empty())
        OpenFolderWithUsersProgram(folder);
}
