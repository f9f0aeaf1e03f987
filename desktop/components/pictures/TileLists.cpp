// The kind pictures of tiles: the graphics module's three tile lists and the
// 16-pixel strip of the tile grids.

#include <array>
#include <memory>

#include "desktop/components/pictures/KindPictures.h"
#include "desktop/components/pictures/PictureKit.h"
#include "desktop/components/pictures/Pictures.h"

namespace desktop::pictures {

namespace c = kit::colour;
using platform::vcl::clFuchsia;

namespace {

QImage Kind(int size, int code)
{
    return kit::Render(size, size, [&](QPainter& p) { DrawKind(p, QPointF(0, 0), size, code); });
}

// The kind on a tile: a light rounded plate with a thin border and a soft
// shadow, the picture inside it.
QImage BorderedKind(int code)
{
    const int size = LargeTileSize;
    return kit::Render(size, size, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x33, 0x40, 0x4D, 0x38));
        p.drawRoundedRect(QRectF(2, 3, size - 3, size - 3), 6, 6);
        QLinearGradient plate(0, 1, 0, size - 2);
        plate.setColorAt(0, c::Paper);
        plate.setColorAt(1, c::Plate);
        p.setBrush(plate);
        p.setPen(QPen(QColor(0x8C, 0x98, 0xA5), 1));
        p.drawRoundedRect(QRectF(1.5, 1.5, size - 4, size - 4), 6, 6);
        DrawKind(p, QPointF(7, 7), 32, code);
    });
}

std::unique_ptr<TBitmapList> OnMagentaList(int count, QImage (*picture)(int))
{
    auto list = std::make_unique<TBitmapList>();
    for (int i = 0; i < count; ++i)
        list->AddDrawn([picture, i] { return kit::OnMagenta(picture(i)); }, clFuchsia);
    return list;
}

}  // namespace

const TBitmapList& LargeTileList()
{
    static const auto list = OnMagentaList(49, [](int i) { return Kind(LargeTileSize, i + 1); });
    return *list;
}

const TBitmapList& LargeTiles_Border()
{
    static const auto list = OnMagentaList(49, [](int i) { return BorderedKind(i); });
    return *list;
}

const TBitmapList& NormalTileList()
{
    static const auto list = OnMagentaList(48, [](int i) { return Kind(NormalTileSize, i); });
    return *list;
}

QImage Explorer_TileImages()
{
    // Each icon is drawn on its own, so that no soft edge reaches its neighbour.
    static const QImage strip = kit::Render(KindCodeCount * KindStripSize, KindStripSize, [](QPainter& p) {
        for (int code = 0; code < KindCodeCount; ++code)
            p.drawImage(code * KindStripSize, 0, Kind(KindStripSize, code));
    });
    return strip;
}

QPixmap KindPicture16(int fileType)
{
    // The icon as the strip holds it, drawn alone the first time it is asked for.
    const int code = fileType >= 0 && fileType < KindCodeCount ? fileType : 0;
    static std::array<QPixmap, KindCodeCount> made;
    QPixmap& icon = made[static_cast<size_t>(code)];
    if (icon.isNull())
        icon = QPixmap::fromImage(kit::Render(KindStripSize, KindStripSize,
                                              [code](QPainter& p) { p.drawImage(0, 0, Kind(KindStripSize, code)); }));
    return icon;
}

QPixmap ImageNE() { return KindPicture16(0); }

}  // namespace desktop::pictures
