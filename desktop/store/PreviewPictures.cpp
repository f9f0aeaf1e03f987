/*
 * Builds the clipboard preview for the change-preview-image menu, writes its two working files,
 * and copies a chosen picture file over a tile's thumbnail or a desk item's picture.
 * ClipboardPreviewRect places the size that ClipboardPreviewSize computes. SquaredClipboardPicture
 * caps the picture, then stretches it into a square from ItemGroundPicture. All replacements go
 * through ReplacePictureFile, which reads the whole source before SaveWholeFile touches the
 * target. Desk-item changes then refresh the model's images and return the rows to select.
 */
#include "desktop/store/PreviewPictures.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "desktop/store/DeskItemModel.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/ItemPictures.h"
#include "desktop/store/JpegFile.h"
#include "desktop/store/Thumbnails.h"
#include "desktop/store/TileRecords.h"
#include "desktop/store/WholeFiles.h"
#include "platform/paths/Paths.h"
#include "platform/vcl/Numbers.h"

namespace fs = std::filesystem;
namespace paths = platform::paths;
using platform::vcl::Trunc;

namespace {

// The picture scaled down so that its longest side is at most the limit.
QImage Capped(const QImage& picture)
{
    const int longest = std::max(picture.width(), picture.height());
    if (longest <= SquaredPictureLimit)
        return picture;
    // QSize::scaled keeps the aspect ratio inside 4096 x 4096, so 5000 x 3000 becomes 4096 x 2457.
    return picture.scaled(picture.size().scaled(SquaredPictureLimit, SquaredPictureLimit, Qt::KeepAspectRatio),
                          Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

QSize ClipboardPreviewSize(QSize picture)
{
    const int w = picture.width(), h = picture.height();
    // A zero or negative side gives an empty size, so ClipboardPreviewRect then gives an empty
    // rectangle too.
    if (w <= 0 || h <= 0)
        return {};
    // Both sides must be at most 199 to keep the picture's own size; a 200 x 50 picture still goes
    // through the scaling below, with the same result.
    if (w <= ClipboardItemSize - 1 && h <= ClipboardItemSize - 1)
        return picture;
    // A 100 x 400 picture gives Trunc(0.25 * 200) = 50, so 50 x 200; a 300 x 150 picture takes the
    // branch below and gives 200 x 100.
    if (h > w)
        return {Trunc(static_cast<double>(w) / h * ClipboardItemSize), ClipboardItemSize};
    return {ClipboardItemSize, Trunc(static_cast<double>(h) / w * ClipboardItemSize)};
}

QRect ClipboardPreviewRect(QSize picture)
{
    const QSize preview = ClipboardPreviewSize(picture);
    // A 200 x 100 preview lies at x = 7 + 0 = 7, y = (200 - 100) / 2 = 50.
    return {7 + (ClipboardItemSize - preview.width()) / 2, (ClipboardItemSize - preview.height()) / 2, preview.width(),
            preview.height()};
}

QImage SquaredClipboardPicture(const QImage& picture)
{
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return {};
    const QImage source = Capped(picture);
    const double w = source.width(), h = source.height();
    const int m = std::max(source.width(), source.height());
    // The long side fills the whole square, edge to edge, while the inset is worked out from m.
    // For 400 x 200: side 416, inset Trunc((400 - 200) / 2) = 100, so the target is 416 x 216 from
    // y = 100.
    const int side = m + 16;
    QImage square = ItemGroundPicture(QSize(side, side));
    QRect into;
    if (h > w) {
        const int inset = Trunc((m - w / h * m) / 2);
        into = QRect(QPoint(inset, 0), QPoint(side - inset - 1, side - 1));
    } else {
        const int inset = Trunc((m - h / w * m) / 2);
        into = QRect(QPoint(0, inset), QPoint(side - 1, side - inset - 1));
    }
    // Scaled by QImage's own smooth scaler, which works in bands on several
    // threads, then drawn unscaled: a painter's smooth transform of a
    // full-HD picture took half again as long.
    QPainter painter(&square);
    painter.drawImage(into.topLeft(), source.scaled(into.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return square;
}

std::string ClipboardJpegFile(const TDesktop& desk) { return desk.ThumbnailsFolder + "Default2.jpg"; }

std::string ClipboardBitmapFile(const TDesktop& desk) { return desk.ThumbnailsFolder + "Default2.bmp"; }

bool WriteClipboardWorkingFiles(TDesktop& desk, const QImage& clipboardPicture)
{
    return WriteClipboardWorkingFiles(desk.ThumbnailsFolder, clipboardPicture);
}

bool WriteClipboardWorkingFiles(const std::string& thumbnailsFolder, const QImage& clipboardPicture)
{
    const std::string jpeg = thumbnailsFolder + "Default2.jpg";
    // Without a picture only the jpeg is removed, and a failed removal is ignored, so the result
    // is true; the bmp stays.
    if (clipboardPicture.isNull()) {
        std::error_code ec;
        fs::remove(jpeg, ec);
        return true;
    }
    paths::CreateFolders(thumbnailsFolder);
    // The bitmap's result is kept apart so the jpeg is still written when the bitmap fails.
    const bool bitmap = SaveBitmapFile(SquaredClipboardPicture(clipboardPicture), thumbnailsFolder + "Default2.bmp");
    return SaveJpegFile(clipboardPicture, jpeg) && bitmap;
}

bool ReplacePictureFile(const std::string& source, const std::string& target)
{
    QFile in(QString::fromStdString(source));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray picture = in.readAll();
    // A read error after opening returns before the target is touched.
    if (in.error() != QFileDevice::NoError)
        return false;
    return SaveWholeFile(target, std::string_view(picture.constData(), static_cast<std::size_t>(picture.size())));
}

bool SetTileThumbnailFromFile(TDesktop& desk, int tileId, const std::string& file)
{
    paths::CreateFolders(desk.ThumbnailsFolder);
    return ReplacePictureFile(file, desk.ThumbnailsFolder + std::to_string(tileId) + ".jpg");
}

void ClearTileThumbnail(TDesktop& desk, int tileId) { DeleteThumbnails(desk, std::to_string(tileId)); }

std::vector<int> SetDeskItemPictureFromFile(TDesktop& desk, int deskId, TDeskItemModel& items, const std::string& file)
{
    const int row = items.RowOfDeskId(deskId);
    // A row of 0 means the desk id is not in the model.
    if (!row || deskId <= 0)
        return {};
    paths::CreateFolders(desk.DeskThumbnailsFolder);
    if (!ReplacePictureFile(file, desk.DeskThumbnailsFolder + "D" + std::to_string(deskId) + ".bmp"))
        return {};
    // The images are rebuilt at the item's current width; ClearDeskItemPicture passes 0 instead.
    return RefreshDeskItemImages(desk, items, row, items.Item(row).Bounds.width());
}

std::vector<int> ClearDeskItemPicture(TDesktop& desk, int deskId, TDeskItemModel& items)
{
    const int row = items.RowOfDeskId(deskId);
    if (!row || deskId <= 0)
        return {};
    DeleteThumbnails(std::to_string(deskId), desk.DeskThumbnailsFolder);
    return RefreshDeskItemImages(desk, items, row, 0);
}
