#include "desktop/store/DeskCopies.h"

#include <QPainter>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/store/Bench.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/DeskPages.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/NERows.h"
#include "desktop/store/Thumbnails.h"
#include "desktop/store/TileRecords.h"
#include "platform/paths/Paths.h"
#include "platform/shell/FileOps.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Numbers.h"

namespace paths = platform::paths;

namespace {

constexpr int kItemSide = 48;
// The item's top-left corner lies this far up and left of the drop point.
constexpr int kDropOffset = 16;
// The border of an item picture around its inner square.
constexpr int kPictureBorder = 8;

QImage Ground48()
{
    QImage picture = BenchItemPicture(QImage());
    return picture;
}

// The picture less its border on every side; null when nothing is left.
QImage WithoutBorder(const QImage& picture)
{
    const QRect inner(kPictureBorder, kPictureBorder, picture.width() - 2 * kPictureBorder,
                      picture.height() - 2 * kPictureBorder);
    if (picture.isNull() || inner.width() <= 0 || inner.height() <= 0)
        return {};
    return picture.copy(inner);
}

bool SaveBitmap(const QImage& picture, const std::string& file)
{
    return !picture.isNull() && picture.save(QString::fromStdString(file), "BMP");
}

// The name a file or folder item's copy takes: the last part of its
// location, a trailing separator left out.
std::string EntryName(const std::string& location) { return paths::FileName(paths::WithoutSep(location)); }

// Copies a file or folder item's target into `folder` under its own name.
// Refused with `existsMessage` when the folder holds an entry of that name;
// a copy that fails shows why. Returns the copy's path, "" when none was made.
std::string CopyEntryInto(TDesktop& desk, const TDeskItem& item, const std::string& folder, const char* existsMessage)
{
    const std::string name = EntryName(item.Location);
    if (name.empty())
        return {};
    if (paths::FindNoCase(folder, name)) {
        platform::vcl::ShowMessage(existsMessage);
        return {};
    }
    paths::CreateFolders(folder);
    const std::string target = folder + name;
    // Never over another entry: a copy whose name was taken meanwhile is refused.
    const platform::shell::ShellResult copied = platform::shell::CopyFile(item.Location, target);
    if (!copied) {
        WriteActivityLog(desk, "Unable to copy: " + item.Location + " (" + copied.message + ")");
        platform::vcl::ShowMessage("File: " + name + "\rCould not be copied");
        return {};
    }
    WriteActivityLog(desk, std::string(item.Kind == dkFolder ? "Copying Folder: " : "Copying File: ") + name, true);
    return copied.path;
}

// A replica of the tile in the NE; "" (logged) when the tile could not be copied.
std::string Replica(TDesktop& desk, const std::string& tileIdText, int neId)
{
    std::string newId;
    int tileId = 0;
    try {
        tileId = CellInt(tileIdText);
    } catch (const std::invalid_argument&) {
        tileId = 0;
    }
    if (tileId > 0)
        ReplicateTile(desk, tileId, neId, 0, 0, newId);
    if (newId.empty())
        WriteActivityLog(desk, "Could not replicate Tile: " + tileIdText, true);
    return newId;
}

// A desk picture file of the Desk/ folder: its own bitmap or its JPEG.
std::string DeskBitmap(TDesktop& desk, int deskId) { return desk.DeskThumbnailsFolder + "D" + std::to_string(deskId) + ".bmp"; }
std::string DeskJpeg(TDesktop& desk, int deskId) { return desk.DeskThumbnailsFolder + std::to_string(deskId) + ".jpg"; }

// Copies a picture file to a new item's name; a stale file of that name
// belongs to no item (the desk id is new) and is replaced.
void CopyPictureFile(const std::string& from, const std::string& to)
{
    if (!paths::FileExists(from))
        return;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(to).parent_path(), ec);
    std::filesystem::remove(to, ec);
    platform::shell::CopyFile(from, to);
}

// Stores a new item as the next row of its model and appends it, unselected.
int AppendStored(TDesktop& desk, TDeskItemModel& items, TDeskItem item, const QImage& picture)
{
    const int row = items.Count() + 1;
    item.DeskId = StoreDeskItem(desk, items.PageId(), item, row, true);
    return items.Append(item, picture);
}

// The tile id and file-type code of a tile-grid row.
struct TRowTile {
    int Id = 0;
    int FileType = 0;
};
// None for a row that lists no tile ("none found").
std::optional<TRowTile> TileOfRow(const TTileGridRow& row)
{
    if (row.size() < 5)
        return std::nullopt;
    try {
        return TRowTile{CellInt(row[0]), CellInt(row[3])};
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

QImage NEItemPicture()
{
    QImage picture = Ground48();
    QPainter painter(&picture);
    painter.drawImage(QPoint(kPictureBorder, kPictureBorder), desktop::pictures::NormalTileList().Bitmap(0));
    return picture;
}

int ReplicateNEOnto(TDesktop& desk, TDeskItemModel& items, QPoint at, int neId)
{
    const std::optional<TNERow> ne = LocateNERow(desk, neId);
    if (!ne) {
        WriteActivityLog(desk, "Could not find NE: " + std::to_string(neId));
        return 0;
    }
    TDeskItem item;
    item.Kind = dkNE;
    item.Location = std::to_string(neId);
    item.Caption = ne->name;
    item.Bounds = QRect(at.x() - kDropOffset, at.y() - kDropOffset, kItemSide, kItemSide);
    WriteActivityLog(desk, "Replicating NE: " + ne->name, true);
    return AppendStored(desk, items, item, NEItemPicture());
}

}  // namespace

int SnapToStep(int value, int step)
{
    if (step <= 0)
        return value;
    return platform::vcl::IntDiv(value + platform::vcl::Trunc(step / 2.0), step) * step;
}

QImage TileItemPicture(TDesktop& desk, int tileId, int fileType)
{
    QImage kind;
    const std::string thumbnail = desk.ThumbnailsFolder + std::to_string(tileId) + ".jpg";
    if (paths::FileExists(thumbnail))
        kind = LoadPictureFile(thumbnail);
    if (kind.isNull())
        kind = desktop::pictures::LargeTiles_Border().Bitmap(fileType);
    return BenchItemPicture(kind);
}

int CopyDeskItemToBench(TDesktop& desk, const TDeskItemModel& page, TDeskItemModel& bench, int row, QPoint at)
{
    if (!page.IsRow(row))
        return 0;
    TDeskItem item = page.Item(row);
    const int fromDeskId = item.DeskId;
    // What the copy stands for comes first: nothing is stored for a copy that fails.
    if (item.Kind == dkFile || item.Kind == dkFolder) {
        const std::string copy =
            CopyEntryInto(desk, item, paths::WithSep(desk.BenchFolder), "This file/folder already exists on the bench\rand cannot be moved");
        if (copy.empty())
            return 0;
        item.Location = copy;
    } else if (item.Kind == dkTile) {
        const std::string replica = Replica(desk, item.Location, desk.MyBenchId);
        if (replica.empty())
            return 0;
        item.Location = replica;
    }

    // The item's picture less its border, in the inner square of a new one.
    QImage picture = Ground48();
    if (const QImage inner = WithoutBorder(page.Pictures().Bitmap(row - 1)); !inner.isNull()) {
        QPainter painter(&picture);
        painter.drawImage(QRect(kPictureBorder, kPictureBorder, kItemSide - 2 * kPictureBorder, kItemSide - 2 * kPictureBorder),
                          inner);
    }
    item.Bounds = QRect(at.x() - kDropOffset, at.y() - kDropOffset, kItemSide, kItemSide);
    const int newRow = AppendStored(desk, bench, item, picture);
    CopyPictureFile(DeskBitmap(desk, fromDeskId), DeskBitmap(desk, bench.Item(newRow).DeskId));
    SaveBenchImages(desk, bench);
    return newRow;
}

int CopyBenchItemToDesktop(TDesktop& desk, const TDeskItemModel& bench, TDeskPageRef page, int row, QPoint at)
{
    if (!bench.IsRow(row) || page.Name.empty())
        return 0;
    TDeskItem item = bench.Item(row);
    const int fromDeskId = item.DeskId;
    if (item.Kind == dkFile || item.Kind == dkFolder) {
        if (!StoredPageNameUsable(desk, page.Name))
            return 0;  // the page has no folder to copy into
        const std::string copy = CopyEntryInto(desk, item, PageFolderOf(desk, page.Name),
                                               "This file/folder already exists on this desktop\rand cannot be moved");
        if (copy.empty())
            return 0;
        item.Location = copy;
    } else if (item.Kind == dkTile) {
        const std::string replica = Replica(desk, item.Location, -1);
        if (replica.empty())
            return 0;
        item.Location = replica;
    }

    // The bench item's picture as it is, at the top left of a new one.
    QImage picture = Ground48();
    {
        QPainter painter(&picture);
        painter.drawImage(QPoint(0, 0), bench.Pictures().Bitmap(row - 1));
    }
    const int step = desk.SettingVars.SnapStep;
    item.Bounds = QRect(SnapToStep(at.x() - kDropOffset, step), SnapToStep(at.y() - kDropOffset, step), kItemSide, kItemSide);
    const int newRow = AppendStored(desk, page.Items, item, picture);
    const int newDeskId = page.Items.Item(newRow).DeskId;

    // A tile item's JPEG picture becomes the new item's bitmap, without its
    // border; the bench item's own bitmap, when it has one, takes its place.
    if (item.Kind == dkTile && paths::FileExists(DeskJpeg(desk, fromDeskId))) {
        paths::CreateFolders(desk.DeskThumbnailsFolder);
        SaveBitmap(WithoutBorder(LoadPictureFile(DeskJpeg(desk, fromDeskId))), DeskBitmap(desk, newDeskId));
    }
    CopyPictureFile(DeskBitmap(desk, fromDeskId), DeskBitmap(desk, newDeskId));
    SaveDesktopPage(desk, page.Items, page.Name);
    return newRow;
}

int ReplicateTileOntoBench(TDesktop& desk, TDeskItemModel& bench, const TTileGridRow& source, QPoint at)
{
    const std::optional<TRowTile> tile = TileOfRow(source);
    if (!tile)
        return 0;
    const auto [tileId, fileType] = *tile;
    const std::string replica = Replica(desk, source[0], desk.MyBenchId);
    if (replica.empty())
        return 0;
    TDeskItem item;
    item.Kind = dkTile;
    item.Location = replica;
    item.Caption = source[4];
    item.Bounds = QRect(at.x() - kDropOffset, at.y() - kDropOffset, kItemSide, kItemSide);
    WriteActivityLog(desk, "Replicating Tile: " + item.Caption, true);
    const int newRow = AppendStored(desk, bench, item, TileItemPicture(desk, tileId, fileType));
    SaveBenchImages(desk, bench);
    CopyPictureFile(desk.ThumbnailsFolder + std::to_string(tileId) + ".jpg", DeskJpeg(desk, bench.Item(newRow).DeskId));
    return newRow;
}

int ReplicateNEOntoBench(TDesktop& desk, TDeskItemModel& bench, QPoint at, int neId)
{
    const int row = ReplicateNEOnto(desk, bench, at, neId);
    if (row)
        SaveBenchImages(desk, bench);
    return row;
}

int ReplicateNEOntoDesktop(TDesktop& desk, TDeskPageRef page, QPoint at, int neId)
{
    if (page.Name.empty())
        return 0;
    const int row = ReplicateNEOnto(desk, page.Items, at, neId);
    if (row)
        SaveDesktopPage(desk, page.Items, page.Name);
    return row;
}

int PutTileOnDesktop(TDesktop& desk, TDeskPageRef page, const TTileGridRow& tile, QPoint at)
{
    const std::optional<TRowTile> rowTile = TileOfRow(tile);
    if (page.Name.empty() || !rowTile)
        return 0;
    const auto [tileId, fileType] = *rowTile;
    const int step = desk.SettingVars.SnapStep;
    const int half = kItemSide / 2;
    TDeskItem item;
    item.Kind = dkTile;
    item.Location = std::to_string(tileId);
    item.Caption = tile[4];
    item.Bounds = QRect(SnapToStep(at.x(), step) - half, SnapToStep(at.y(), step) - half, kItemSide, kItemSide);
    const int newRow = AppendStored(desk, page.Items, item, TileItemPicture(desk, tileId, fileType));
    const int deskId = page.Items.Item(newRow).DeskId;

    const std::string thumbnail = desk.ThumbnailsFolder + std::to_string(tileId) + ".jpg";
    if (paths::FileExists(thumbnail)) {
        paths::CreateFolders(desk.DeskThumbnailsFolder);
        SaveBitmap(WithoutBorder(LoadPictureFile(thumbnail)), DeskBitmap(desk, deskId));
        CopyPictureFile(thumbnail, DeskJpeg(desk, deskId));
    }
    SaveDesktopPage(desk, page.Items, page.Name);
    return newRow;
}
