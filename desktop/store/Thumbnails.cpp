/*
 * Builds the pictures of tiles and desk items: it loads picture files, fits them into thumbnails
 * on the magenta ground, and writes them as JPEG or bitmap files. FittedSize works out a
 * thumbnail's size from the picture's full size. FitThumbnail paints the picture scaled over a
 * ground picture of that size, and the Make functions log the build, then fit and save.
 * MakeJpegThumbnailOfFile decodes a JPEG already reduced and fits it against its full size, and it
 * skips the repaint when the decoded picture already has the fitted size. The 48 x 48 item
 * pictures are drawn into the square from 8 to 40 without smoothing.
 */
#include "desktop/store/Thumbnails.h"

#include <QIODevice>
#include <QPainter>

#include <algorithm>

#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/ItemPictures.h"
#include "desktop/store/JpegFile.h"
#include "desktop/store/WholeFiles.h"
#include "platform/paths/Paths.h"
#include "platform/vcl/Numbers.h"

namespace paths = platform::paths;
using platform::vcl::Trunc;

namespace {

constexpr int kItemSize = 48;

// Tests the first three bytes for FF D8 FF. A file that cannot be opened, or that holds fewer than
// three bytes, counts as not JPEG.
bool IsJpegContent(const std::string& file)
{
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f)
        return false;
    unsigned char head[3] = {};
    const bool jpeg = std::fread(head, 1, 3, f) == 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
    std::fclose(f);
    return jpeg;
}

QImage GroundPicture(int width, int height) { return ItemGroundPicture(QSize(width, height)); }

}  // namespace

bool SaveBitmapFile(const QImage& picture, const std::string& file)
{
    return SavePictureFile(file, [&picture](QIODevice& out) { return picture.save(&out, "BMP"); });
}

QColor ItemGroundColor()
{
    const auto rgb = platform::vcl::ColorToRgb(kItemGround);
    return QColor(rgb.r, rgb.g, rgb.b);
}

QImage ItemGroundPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(ItemGroundColor());
    return picture;
}

QImage LoadPictureFile(const std::string& file)
{
    // The content decides the decoder, not the extension, so a JPEG saved under another name still
    // goes through LoadJpegFile.
    if (IsJpegContent(file))
        return LoadJpegFile(file);
    QImage picture(QString::fromStdString(file));
    return picture;
}

QImage FitThumbnail(const QImage& picture, int size) { return FitThumbnail(picture, size, picture.size()); }

namespace {

// The size of a thumbnail of a picture of `fullSize` whose longest side is
// `size`; empty when there is none.
QSize FittedSize(int size, QSize fullSize)
{
    // Example: full size 800 x 600 at size 100 takes the wider branch, so height = Trunc(600 * 100
    // / 800) = 75, giving 100 x 75. A 600 x 800 picture gives 75 x 100.
    if (size <= 0 || fullSize.width() <= 0 || fullSize.height() <= 0)
        return {};
    const double w = fullSize.width();
    const double h = fullSize.height();
    int width = size;
    int height = size;
    // Multiplied before dividing, so that a side that fits exactly is not cut by a rounding error.
    if (h > w)
        width = Trunc(w * size / h);
    else
        height = Trunc(h * size / w);
    // A very thin picture can truncate to 0, for example 1 x 1000 at size 100 gives width
    // Trunc(0.1) = 0. That counts as no thumbnail rather than a zero-width image.
    if (width <= 0 || height <= 0)
        return {};
    return {width, height};
}

}  // namespace

QImage FitThumbnail(const QImage& picture, int size, QSize fullSize)
{
    // A picture without width or height is refused before any division.
    const QSize fitted = FittedSize(size, fullSize);
    if (picture.isNull() || fitted.isEmpty())
        return {};
    // The ground is painted first, so any pixel the drawn picture leaves uncovered stays magenta,
    // the transparent colour.
    QImage out = GroundPicture(fitted.width(), fitted.height());
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRect(QPoint(0, 0), fitted), picture);
    return out;
}

bool MakeJpegThumbnail(TDesktop& desk, const QImage& picture, const std::string& file, int size)
{
    // The log line is written before fitting, so it appears even when nothing is saved afterwards.
    WriteActivityLog(desk, "Building Thumbnail: " + paths::FileName(file), true);
    const QImage fitted = FitThumbnail(picture, size);
    return !fitted.isNull() && SaveJpegFile(fitted, file);
}

bool MakeJpegThumbnailOfFile(TDesktop& desk, const std::string& picture, const std::string& file, int size)
{
    if (!IsJpegContent(picture))
        return MakeJpegThumbnail(desk, LoadPictureFile(picture), file, size);
    WriteActivityLog(desk, "Building Thumbnail: " + paths::FileName(file), true);
    QSize fullSize;
    // fullSize receives the undecoded picture's size, which the fit below uses in place of the
    // reduced picture's own size.
    const QImage decoded = LoadJpegFile(picture, size, &fullSize);
    // Decoded at a scale that gives the thumbnail's size already (a picture
    // eight times as large as it, say), it is written as it is.
    if (!decoded.isNull() && decoded.size() == FittedSize(size, fullSize))
        return SaveJpegFile(decoded, file);
    // A null decode gives a null fit, so the function returns false without writing a file.
    const QImage fitted = FitThumbnail(decoded, size, fullSize);
    return !fitted.isNull() && SaveJpegFile(fitted, file);
}

bool MakeBmpThumbnail(TDesktop& desk, const QImage& picture, const std::string& file, int size)
{
    WriteActivityLog(desk, "Building Thumbnail: " + paths::FileName(file), true);
    const QImage fitted = FitThumbnail(picture, size);
    return !fitted.isNull() && SaveBitmapFile(fitted, file);
}

QImage BenchItemPicture(const QImage& kindPicture)
{
    QImage out = GroundPicture(kItemSize, kItemSize);
    if (kindPicture.isNull() || kindPicture.width() <= 0 || kindPicture.height() <= 0)
        return out;
    const double w = kindPicture.width();
    const double h = kindPicture.height();
    // The shorter side is centred inside the 32-pixel square. For a 64 x 32 kind picture, dx =
    // max(0, Trunc((32 - 64) / 2)) = 0 and dy = Trunc((32 - 16) / 2) = 8, so it is drawn at 8, 16
    // with size 32 x 16.
    const int dx = std::max(0, Trunc((32 - w / h * 32) / 2));
    const int dy = std::max(0, Trunc((32 - h / w * 32) / 2));
    QPainter painter(&out);
    // Nearest pixel, as the kind pictures' magenta ground must keep hard edges.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(8 + dx, 8 + dy, 32 - 2 * dx, 32 - 2 * dy), kindPicture);
    return out;
}

QImage DeskItemIconPicture(const std::string& location)
{
    QImage out = GroundPicture(kItemSize, kItemSize);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect square(8, 8, 32, 32);
    // Anything that is not an existing file gets image 1 of the background images.
    if (paths::FileExists(location))
        painter.drawImage(square, FileIconPicture(location));
    else
        painter.drawImage(square, desktop::pictures::BackgroundImages().DrawImage(1));
    return out;
}
