/*
 * Builds the pictures of desk and bench items, and the commands that change those pictures. An
 * item's picture is its own stored picture (D<id>.bmp, else <id>.jpg, in the desk thumbnails
 * folder) fitted into the item; otherwise it is drawn from what the item stands for: a folder
 * picture, the file's shell icon, or a tile's kind picture. The item ground colour serves as a key
 * for transparency, so the scaling helpers keep drawn pixels off that colour and cut edges hard.
 * The commands store a new own picture, locate the item in the DeskItems table, and redraw every
 * row that shares its location. Bench changes are saved at once through SaveBenchImages.
 */
#include "desktop/store/ItemPictures.h"

#include <QAbstractFileIconProvider>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <stdexcept>

#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/store/Bench.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/Thumbnails.h"
#include "desktop/store/TileRecords.h"
#include "platform/paths/Paths.h"
#include "platform/shell/FileOps.h"
#include "platform/shell/Shortcuts.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Numbers.h"

namespace paths = platform::paths;
using platform::vcl::Round;
using platform::vcl::Trunc;

namespace {

// Icons are asked for at 32 x 32 pixels, and new or refreshed bench items are made 48 x 48.
constexpr int kIconSize = 32;
constexpr int kNewItemSize = 48;

QColor Ground() { return ItemGroundColor(); }

QImage GroundPicture(QSize size) { return ItemGroundPicture(size); }

// Stretches a picture over a rectangle: by nearest pixel, or smoothly
// without letting the key colour of the ground bleed into the edges.
void StretchInto(QImage& target, const QRect& rect, const QImage& picture, bool smooth = false)
{
    if (picture.isNull() || rect.isEmpty())
        return;
    QPainter painter(&target);
    // The plain stretch copies nearest pixels, so key-coloured pixels stay exactly the key colour.
    // The smooth path scales first through ScaleKeyedPicture and draws the result unscaled at the
    // top left.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (smooth)
        painter.drawImage(rect.topLeft(), ScaleKeyedPicture(picture, rect.size(), Ground()));
    else
        painter.drawImage(rect, picture);
}

// The rectangle from (left, top) to (right, bottom), as the original gave them.
QRect FromTo(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QSize(right - left, bottom - top)); }

// The kind picture of a file that has no shell icon here: the picture of its file type.
QImage FileKindPicture(const std::string& path)
{
    // The type code found from the extension and the path is the index into the bordered large
    // tile pictures.
    const int code = FileTypeCode(FileExtension(path), path);
    return desktop::pictures::LargeTiles_Border().DrawImage(code);
}

QImage FolderPicture() { return desktop::pictures::BackgroundImages().DrawImage(1); }


// An item's own picture, or a null image. A file that is there but cannot
// be read (or has no width or height) is logged and not used.
QImage OwnPicture(TDesktop& desk, int deskId)
{
    const std::string id = std::to_string(deskId);
    // The bmp is tried before the jpg, and an unreadable bmp is logged before the jpg is still
    // tried.
    for (const std::string& file :
         {desk.DeskThumbnailsFolder + "D" + id + ".bmp", desk.DeskThumbnailsFolder + id + ".jpg"}) {
        if (!paths::FileExists(file))
            continue;
        QImage picture = LoadPictureFile(file);
        if (!picture.isNull() && picture.width() > 0 && picture.height() > 0)
            return picture;
        WriteActivityLog(desk, "Unable to load the picture: " + file);
    }
    return {};
}

// The picture of what an item stands for, at the item's size.
QImage TargetPicture(TDesktop& desk, const TDeskItem& item)
{
    const QSize size = item.Bounds.size();
    QImage out = GroundPicture(size);
    const int w = size.width();
    const int h = size.height();
    // Folders and files fill the item less an 8-pixel margin. Tiles and dkNE items keep the kind
    // picture's proportions through FitIntoItem. Any other kind leaves the bare ground.
    switch (item.Kind) {
    case dkFolder:
        StretchInto(out, FromTo(8, 8, w - 8, h - 8), FolderPicture());
        break;
    case dkFile:
        StretchInto(out, FromTo(8, 8, w - 8, h - 8), FileIconPicture(item.Location));
        break;
    case dkTile: {
        int fileType = ftOther;
        auto& tiles = desk.Data().TileSearch;
        try {
            // A found tile's file_type picks the kind picture; a tile missing from TileSearch is
            // logged and drawn with ftOther's picture.
            if (tiles.Locate("ID", item.LocationId()))
                fileType = tiles.FieldByName("file_type").AsInteger();
            else
                WriteActivityLog(desk, "Tile " + item.Location + " of Desk Id " + std::to_string(item.DeskId) + " not found");
        } catch (const std::invalid_argument&) {
            // A location that is no id stands for no tile: the plain kind picture.
        }
        const QImage kind = desktop::pictures::LargeTiles_Border().DrawImage(fileType);
        StretchInto(out, FitIntoItem(kind.size(), size), kind);
        break;
    }
    case dkNE: {
        const QImage kind = desktop::pictures::LargeTiles_Border().DrawImage(0);
        StretchInto(out, FitIntoItem(kind.size(), size), kind);
        break;
    }
    default:
        break;
    }
    return out;
}

// Only files and folders can be gone; tiles and other kinds count as present, so SetDeskItemImage
// reports them as selectable.
bool TargetIsGone(const TDeskItem& item)
{
    return (item.Kind == dkFile && !paths::FileExists(item.Location))
           || (item.Kind == dkFolder && !paths::DirectoryExists(item.Location));
}

// The picture file becomes the item's own picture at its full size; false
// (with "Not a valid image file") when it cannot be read.
bool StoreOwnPicture(TDesktop& desk, int deskId, const std::string& file)
{
    const QImage picture = LoadPictureFile(file);
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
        WriteActivityLog(desk, "Unable to load the picture: " + file);
        platform::vcl::ShowMessage("Not a valid image file");
        return false;
    }
    paths::CreateFolders(desk.DeskThumbnailsFolder);
    // D<id>.bmp is the name OwnPicture tries before <id>.jpg, so a stored picture takes precedence
    // over a jpg copied from a tile's thumbnail.
    const std::string own = desk.DeskThumbnailsFolder + "D" + std::to_string(deskId) + ".bmp";
    return MakeBmpThumbnail(desk, picture, own, std::max(picture.width(), picture.height()));
}

// The stored width of a desk item, and its row in the model (0 when it is not shown there).
struct TLocatedItem {
    bool found = false;
    std::string location;
    int width = 0;
    int row = 0;
};

TLocatedItem LocateDeskItem(TDesktop& desk, int deskId, const TDeskItemModel& items)
{
    TLocatedItem located;
    auto& table = desk.Data().DeskItems;
    // The filter is dropped first so that Locate searches the whole table, whatever filter was set
    // before.
    table.SetFiltered(false);
    if (!table.Locate("Id", deskId))
        return located;
    located.found = true;
    located.location = table.FieldByName("Location").AsString();
    located.width = table.FieldByName("Width").AsInteger();
    // Rows are 1-based. When several rows carry the id the last one wins, and 0 remains when none
    // does.
    for (int row = 1; row <= items.Count(); ++row)
        if (items.Item(row).DeskId == deskId)
            located.row = row;
    return located;
}

std::vector<int> RefreshLocated(TDesktop& desk, TDeskItemModel& items, const TLocatedItem& located)
{
    // An item stored but not shown in this model still keeps its new picture file; only the redraw
    // is skipped.
    if (!located.row)
        return {};
    return RefreshDeskItemImages(desk, items, located.row, located.width);
}

}  // namespace

bool HasExtension(std::string_view path, std::initializer_list<std::string_view> extensions)
{
    // The extension is compared upper-cased with its dot, so ".jpg" and ".Jpg" both match ".JPG".
    // A name without an extension, or ending in a bare dot, matches nothing.
    const std::string extension = paths::UpperAscii(paths::Extension(path));
    if (extension.empty() || extension == ".")
        return false;
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

bool IsItemPictureFile(std::string_view path) { return HasExtension(path, {".BMP", ".JPG", ".JPEG"}); }

bool IsShortcutFile(std::string_view path) { return HasExtension(path, {".LNK"}); }

bool IconToBitmap(const QIcon& icon, QImage* bitmap, QColor colour)
{
    // A null target throws. Otherwise the target is reset first, so on any false return it holds a
    // null image.
    if (!bitmap)
        throw std::invalid_argument("Bitmap parameter cannot be nil");
    *bitmap = QImage();
    if (icon.isNull())
        return false;
    // At one device pixel per pixel, also on a scaled screen: the picture is 32 x 32 pixels.
    const QPixmap pixmap = icon.pixmap(QSize(kIconSize, kIconSize), 1.0);
    if (pixmap.isNull() || pixmap.width() <= 0 || pixmap.height() <= 0)
        return false;
    // The icon's own mask lets the colour show where the icon does not reach.
    // The mask is cut hard: a soft edge blended with the colour would no
    // longer be the colour that counts as transparent, and show as a fringe.
    QImage icon32 = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < icon32.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(icon32.scanLine(y));
        for (int x = 0; x < icon32.width(); ++x)
            line[x] = qAlpha(line[x]) < 128 ? 0 : (line[x] | ~RGB_MASK);
    }
    // The result has no alpha: the icon sits on a solid field of `colour`.
    QImage out(pixmap.size(), QImage::Format_RGB32);
    out.fill(colour);
    QPainter painter(&out);
    painter.drawImage(0, 0, icon32);
    painter.end();
    *bitmap = out;
    return true;
}

QIcon ShellLargeIcon(const std::string& path)
{
    // An absent path gives a null icon, which FileIconPicture replaces with the file-type picture.
    if (!paths::PathExists(path))
        return {};
    return QAbstractFileIconProvider().icon(QFileInfo(QString::fromStdString(path)));
}

QImage FileIconPicture(const std::string& path)
{
    QImage icon;
    if (IconToBitmap(ShellLargeIcon(path), &icon, Ground()))
        return icon;
    return FileKindPicture(path);
}

QImage ScaleKeyedPicture(const QImage& picture, QSize size, QColor key)
{
    if (picture.isNull() || size.isEmpty())
        return {};
    // Every pixel whose colour is exactly the key, whatever its alpha, becomes fully transparent
    // before scaling.
    QImage keyed = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb keyRgb = key.rgb() & RGB_MASK;
    bool hasKey = false;
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if ((line[x] & RGB_MASK) == keyRgb) {
                line[x] = 0;
                hasKey = true;
            }
    }
    // A picture with no key pixels and no alpha gets the plain smooth scale and skips the edge
    // pass.
    if (!hasKey && !picture.hasAlphaChannel())
        return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Transparent pixels weigh nothing in the smooth scaling, so the colours
    // at the edge are the picture's own; the edge is then cut hard again.
    QImage scaled = keyed.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < scaled.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(scaled.scanLine(y));
        for (int x = 0; x < scaled.width(); ++x) {
            if (qAlpha(line[x]) < 128) {
                line[x] = 0;
                continue;
            }
            // A drawn pixel never takes the key colour itself.
            const QRgb opaque = line[x] | ~RGB_MASK;
            line[x] = (opaque & RGB_MASK) == keyRgb ? (opaque ^ 0x00010001u) : opaque;
        }
    }
    return scaled;
}

QRect FitIntoItem(QSize picture, QSize itemSize)
{
    const double w = picture.width();
    const double h = picture.height();
    if (w <= 0 || h <= 0)
        return {};
    const int W = itemSize.width();
    const int H = itemSize.height();
    // The longer side spans the item less 8 pixels at each end, and the other side is centred in
    // the same ratio. For example, a 32 x 16 picture in a 48 x 48 item takes the lower branch:
    // inset = trunc((32 - 16*32/32)/2) = 8, giving (8,16)-(40,32). A square picture also takes the
    // lower branch and fills the margin box.
    if (h > w) {
        const int inset = Trunc(((W - 16) - w * (H - 16) / h) / 2);
        return FromTo(8 + inset, 8, W - 8 - inset, H - 8);
    }
    const int inset = Trunc(((H - 16) - h * (W - 16) / w) / 2);
    return FromTo(8, 8 + inset, W - 8, H - 8 - inset);
}

QImage DeskItemPicture(TDesktop& desk, const TDeskItem& item)
{
    const QSize size = item.Bounds.size();
    // A zero-size item gets no picture, and SetDeskItemImage then keeps the row's old one because
    // it only sets non-null pictures.
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    const QImage own = OwnPicture(desk, item.DeskId);
    if (own.isNull())
        return TargetPicture(desk, item);
    QImage out = GroundPicture(size);
    StretchInto(out, FitIntoItem(own.size(), size), own, true);
    return out;
}

bool SetDeskItemImage(TDesktop& desk, TDeskItemModel& items, int row)
{
    if (!items.IsRow(row))
        return false;
    const TDeskItem item = items.Item(row);
    const QImage picture = DeskItemPicture(desk, item);
    if (!picture.isNull())
        items.SetPicture(row, picture);
    SetDeskItemIcon(items, row);
    // The result says whether the target still exists, not whether a picture was set.
    return !TargetIsGone(item);
}

bool SetDeskItemIcon(TDeskItemModel& items, int row)
{
    // Row r is compared as index r-1 with the count of Pictures(). With 3 pictures, rows 1 to 3
    // are left as they are and false is returned, while row 4 gets the icon picture.
    if (!items.IsRow(row) || row - 1 < items.Pictures().Count())
        return false;
    items.SetPicture(row, DeskItemIconPicture(items.Item(row).Location));
    return true;
}

std::vector<int> RefreshDeskItemImages(TDesktop& desk, TDeskItemModel& items, int selectedRow, int size)
{
    if (!items.IsRow(selectedRow))
        return {};
    const std::string target = items.Item(selectedRow).Location;
    std::vector<int> selected;
    for (int row = 1; row <= items.Count(); ++row) {
        // Rows match by exact location text, so every item for one target is redrawn together.
        if (items.Item(row).Location != target)
            continue;
        // A positive size makes each matching item square: 48 on the bench, the given width on a
        // page. Size 0 keeps the bounds.
        if (size > 0) {
            const int side = items.IsBench() ? kNewItemSize : size;
            items.SetBounds(row, QRect(items.Item(row).Bounds.topLeft(), QSize(side, side)));
        }
        // Rows whose target still exists are returned for selection; gone files and folders are
        // redrawn but left out.
        if (SetDeskItemImage(desk, items, row))
            selected.push_back(row);
    }
    // The bench's pictures are kept at once; a page's go with its next save.
    if (items.IsBench())
        SaveBenchImages(desk, items);
    return selected;
}

std::vector<int> SetDeskItemImageFromTarget(TDesktop& desk, int deskId, TDeskItemModel& items)
{
    const TLocatedItem located = LocateDeskItem(desk, deskId, items);
    if (!located.found)
        return {};
    std::string path = located.location;
    // A missing file is reported. For a shortcut, the path it resolves to is tested instead. Only
    // a bmp, jpg or jpeg becomes the item's picture, and any other type returns an empty list with
    // no message.
    if (!paths::FileExists(path)) {
        platform::vcl::ShowMessage("Could not find file:\r" + path);
        return {};
    }
    if (IsShortcutFile(path))
        path = platform::shell::ResolveShortcut(path);
    if (!IsItemPictureFile(path) || !StoreOwnPicture(desk, deskId, path))
        return {};
    return RefreshLocated(desk, items, located);
}

std::vector<int> ChooseDeskItemImage(TDesktop& desk, int deskId, TDeskItemModel& items, std::string& folder)
{
    platform::vcl::FileRequest request;
    request.kind = platform::vcl::FileDialogKind::Open;
    request.caption = "Select an Image";
    // An empty remembered folder starts at the shapes folder. The chosen file's folder is written
    // back to `folder` even when the file is then refused, so the next dialog opens there.
    request.folder = folder.empty() ? desk.ShapesFolder : folder;
    request.filter = "Images (*.bmp *.jpg *.jpeg *.BMP *.JPG *.JPEG);;All files (*)";
    const std::optional<std::string> chosen = platform::vcl::Dialogs().ChooseFile(request);
    if (!chosen || chosen->empty())
        return {};
    folder = paths::FolderOf(*chosen);
    if (!IsItemPictureFile(*chosen)) {
        platform::vcl::ShowMessage("Not a valid image file");
        return {};
    }
    // The item is located only after the file is accepted; if its id is not in DeskItems, nothing
    // is stored.
    const TLocatedItem located = LocateDeskItem(desk, deskId, items);
    if (!located.found || !StoreOwnPicture(desk, deskId, *chosen))
        return {};
    return RefreshLocated(desk, items, located);
}

bool ChangeDeskItemLink(TDesktop& desk, TDeskItemModel& items, int row, const std::string& kindText)
{
    // Only the kind text "1" opens the dialog; any other text, or a row not in the model, returns
    // false with no change.
    if (kindText != "1" || !items.IsRow(row))
        return false;
    const TDeskItem item = items.Item(row);
    platform::vcl::FileRequest request;
    request.kind = platform::vcl::FileDialogKind::Open;
    request.caption = "Change this Link";
    request.folder = paths::FolderOf(item.Location);
    request.name = paths::FileName(item.Location);
    const std::optional<std::string> chosen = platform::vcl::Dialogs().ChooseFile(request);
    if (!chosen || chosen->empty())
        return false;
    auto& table = desk.Data().DeskItems;
    table.SetFiltered(false);
    // The table row is updated only when found, but the model's location and picture change either
    // way.
    if (table.Locate("Id", item.DeskId)) {
        table.Edit();
        table.FieldByName("Location").SetAsString(*chosen);
        table.Post();
    }
    items.SetLocation(row, *chosen);
    SetDeskItemImage(desk, items, row);
    if (items.IsBench())
        SaveBenchImages(desk, items);
    // Cancelling the rename keeps the old caption; the link change still counts as made and true
    // is returned.
    const std::optional<std::string> caption =
        platform::vcl::InputBox("Rename Desktop Item", "New Name", items.Item(row).Caption);
    if (caption)
        RenameDeskItem(desk, items, row, *caption);
    return true;
}

QImage DroppedTilePicture(const QImage& picture)
{
    QImage out = GroundPicture(QSize(kNewItemSize, kNewItemSize));
    const double w = picture.width();
    const double h = picture.height();
    // A picture without width or height cannot be fitted: the item shows the ground.
    if (picture.isNull() || w <= 0 || h <= 0)
        return out;
    // The longer side gets 32 pixels inside the 48-pixel item and the other side is centred. For a
    // 64 x 32 picture, fx = max(0, round((32 - 64)/2)) = 0 and fy = round((32 - 16)/2) = 8, so the
    // picture fills (8,16)-(40,32).
    const int fx = std::max(0, Round((32 - w / h * 32) / 2));
    const int fy = std::max(0, Round((32 - h / w * 32) / 2));
    StretchInto(out, FromTo(8 + fx, 8 + fy, 40 - fx, 40 - fy), picture, true);
    return out;
}

int DropTileOnBench(TDesktop& desk, TDeskItemModel& bench, int tileId, const std::string& name, int pictureIndex,
                    QPoint at)
{
    // The tile's thumbnail <tileId>.jpg is used when it is readable; otherwise the bordered tile
    // picture at pictureIndex is used.
    const std::string thumbnail = desk.ThumbnailsFolder + std::to_string(tileId) + ".jpg";
    const bool hasThumbnail = paths::FileExists(thumbnail);
    QImage picture;
    if (hasThumbnail) {
        picture = LoadPictureFile(thumbnail);
        if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
            WriteActivityLog(desk, "Unable to load the picture: " + thumbnail);
            picture = QImage();
        }
    }
    if (picture.isNull())
        picture = desktop::pictures::LargeTiles_Border().DrawImage(pictureIndex);

    std::string replica;
    // The tile is replicated onto the bench first. An empty replica location means it failed, and
    // then nothing is stored or shown and 0 is returned.
    ReplicateTile(desk, tileId, desk.MyBenchId, 0, 0, replica);
    if (replica.empty()) {
        WriteActivityLog(desk, "Tile " + std::to_string(tileId) + " could not be put on the Bench");
        return 0;
    }

    TDeskItem item;
    item.Kind = dkTile;
    item.Location = replica;
    // The 48 x 48 item is centred on the drop point, so its corner lies 24 pixels up and to the
    // left.
    item.Bounds = QRect(at.x() - 24, at.y() - 24, kNewItemSize, kNewItemSize);
    item.Caption = name;
    // This is the row Append adds, one past the current count, and it is returned to the caller.
    const int row = bench.Count() + 1;
    item.DeskId = StoreDeskItem(desk, BenchPageId, item, row, true);
    // Copied under the new desk id as <id>.jpg, the thumbnail becomes the item's own picture for
    // later redraws.
    if (hasThumbnail) {
        paths::CreateFolders(desk.DeskThumbnailsFolder);
        platform::shell::CopyFile(thumbnail, desk.DeskThumbnailsFolder + std::to_string(item.DeskId) + ".jpg");
    }
    bench.Append(item, DroppedTilePicture(picture), TItemArrival::Selected);
    SaveBenchImages(desk, bench);
    return row;
}

void ClearBench(TDesktop& desk, TDeskItemModel& bench)
{
    // The pictures are cleared and saved before the items are removed, so the saved bench images
    // come out empty.
    bench.Pictures().Clear();
    SaveBenchImages(desk, bench);
    bench.Clear();
    auto& table = desk.Data().DeskItems;
    table.SetFiltered(false);
    // Each pass finds the next bench item anywhere in the table. Its target is deleted first,
    // which may move the table's position, so the row is found again by id before it is deleted;
    // the loop ends when no bench row is left.
    while (table.Locate("Parent_Page", BenchPageId)) {
        const int id = table.FieldByName("Id").AsInteger();
        DeleteDeskItemTarget(desk);
        if (table.Locate("Id", id))
            table.Delete();
    }
}
