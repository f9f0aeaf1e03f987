// The drag objects of desk and bench items and the pictures that follow the mouse.
#include <QPainter>

#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/Thumbnails.h"
#include "desktop/ui/drag/DragPictures.h"
#include "platform/paths/Paths.h"
#include "platform/vcl/Numbers.h"

namespace {

QImage MagentaPicture(int width, int height)
{
    // Each side is clamped to at least 1, so a zero or negative item size still gives a valid
    // image; the fill is kItemGround, the colour MakeTransparent later clears.
    QImage picture(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    const auto rgb = platform::vcl::ColorToRgb(kItemGround);
    picture.fill(QColor(rgb.r, rgb.g, rgb.b));
    return picture;
}

void StretchOver(QImage& picture, const QImage& source)
{
    // A null source leaves the picture all ground colour, so it ends up wholly transparent.
    if (source.isNull())
        return;
    QPainter painter(&picture);
    // The whole source is scaled over the whole picture, with no regard to aspect ratio.
    painter.drawImage(picture.rect(), source);
}

// The spill tile's picture cell: S - 5 on its longer side, the other side in
// the tile's proportions.
QSize SpillDragSize(int width, int height, int thumbSize)
{
    const int s = thumbSize;
    // With S = 100, width 50 and height 200: 50*100/200 = 25, then 100 - Trunc(75) - 5 = 20,
    // giving 20 x 95. Square or unknown sizes give 95 x 95.
    if (width <= 0 || height <= 0 || width == height)
        return {s - 5, s - 5};
    if (width < height)
        return {s - platform::vcl::Trunc(s - width * static_cast<double>(s) / height) - 5, s - 5};
    return {s - 5, s - platform::vcl::Trunc(s - height * static_cast<double>(s) / width) - 5};
}

QImage PaintOnMagenta(TDesktop& desk, const TTextDragObject& object, const desktop::components::TBitmapList* itemPictures,
                      const std::vector<std::string>& tileRow, int spillThumbSize);

}  // namespace

TDrag DeskItemDrag(const TDeskItemModel& items, int row, TDragSourceKind source, QWidget* control, QPoint press)
{
    const TDeskItem& item = items.Item(row);
    TTextDragObject object;
    object.Control = control;
    object.DragText = item.Caption;
    // The picture list is read at row - 1, the same ItemIndex the object carries, so
    // PaintDragImage later finds the same picture for this item.
    object.ItemIndex = row - 1;
    object.SourceKind = source;
    object.ImageWidth = item.Bounds.width();
    object.ImageHeight = item.Bounds.height();
    object.GridRow = row;
    object.ItemKind = item.Kind;
    TDrag drag;
    drag.Source = control;
    drag.Object = object;
    QImage picture = MagentaPicture(object.ImageWidth, object.ImageHeight);
    StretchOver(picture, items.Pictures().Bitmap(object.ItemIndex));
    // The drag carries a picture whose ground colour is already clear, rather than the magenta
    // image.
    drag.Picture = desktop::components::MakeTransparent(picture, kItemGround);
    drag.HotSpot = press;
    return drag;
}

QImage PaintDragImage(TDesktop& desk, const TTextDragObject& object, const desktop::components::TBitmapList* itemPictures,
                      const std::vector<std::string>& tileRow, int spillThumbSize)
{
    // Magenta is the drag picture's transparent colour.
    return desktop::components::MakeTransparent(PaintOnMagenta(desk, object, itemPictures, tileRow, spillThumbSize), kItemGround);
}

namespace {

QImage PaintOnMagenta(TDesktop& desk, const TTextDragObject& object, const desktop::components::TBitmapList* itemPictures,
                      const std::vector<std::string>& tileRow, int spillThumbSize)
{
    switch (object.SourceKind) {
    case TDragSourceKind::DeskItem:
    case TDragSourceKind::BenchItem: {
        QImage picture = MagentaPicture(object.ImageWidth, object.ImageHeight);
        // Without a picture list the item drags as a plain transparent block of its own size.
        if (itemPictures)
            StretchOver(picture, itemPictures->Bitmap(object.ItemIndex));
        return picture;
    }
    case TDragSourceKind::SpillTile: {
        const QSize size = SpillDragSize(object.ImageWidth, object.ImageHeight, spillThumbSize);
        QImage picture = MagentaPicture(size.width(), size.height());
        // A row of fewer than four columns leaves the cell empty. Otherwise the thumbnail .jpg
        // named by column 0 is tried first; if it is missing or fails to load, the large tile list
        // is read at column 3's code minus 1.
        if (tileRow.size() > 3) {
            const std::string thumbnail = desk.ThumbnailsFolder + tileRow[0] + ".jpg";
            QImage tile = platform::paths::FileExists(thumbnail) ? LoadPictureFile(thumbnail) : QImage();
            if (tile.isNull())
                tile = desktop::pictures::LargeTileList().Bitmap(std::atoi(tileRow[3].c_str()) - 1);
            StretchOver(picture, tile);
        }
        return picture;
    }
    case TDragSourceKind::NETreeNode:
    case TDragSourceKind::SearchNE: {
        // For tree nodes, NETreeDrag sets this size from the same first normal tile picture, so
        // the stretch is one to one.
        QImage picture = MagentaPicture(object.ImageWidth, object.ImageHeight);
        StretchOver(picture, desktop::pictures::NormalTileList().Bitmap(0));
        return picture;
    }
    }
    // Reached only for a source kind not listed above, giving a null image.
    return {};
}

}  // namespace
