/*
 * Shows the shape's picture unscaled from the top-left corner. The copy with its transparent
 * colour keyed out is kept in shown_ and rebuilt on the next paint after the picture or
 * Transparent changes.
 */
#include "desktop/components/KelvoShape.h"

#include <QPainter>

#include "desktop/components/BitmapList.h"

namespace desktop::components {

TKelvoShape::TKelvoShape(QWidget* parent) : TGraphicControl(parent) {}

void TKelvoShape::SetPicture(const QImage& picture, TColor transparentColor)
{
    picture_ = picture;
    pictureTransparent_ = transparentColor;
    shown_ = QImage();
    update();
}

void TKelvoShape::SetTransparent(bool on)
{
    if (transparent_ == on)
        return;
    transparent_ = on;
    shown_ = QImage();
    update();
}

void TKelvoShape::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    if (shown_.isNull()) {
        TColor key = pictureTransparent_;
        if (key == platform::vcl::clNone) {
            // The key is read from the bottom-left pixel when the picture is drawn; the picture is
            // not null here, so (0, height - 1) lies inside it.
            const QRgb corner = picture_.pixel(0, picture_.height() - 1);
            key = platform::vcl::RgbToColor(qRed(corner), qGreen(corner), qBlue(corner));
        }
        shown_ = transparent_ ? MakeTransparent(picture_, key) : picture_;
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), shown_);
}

}  // namespace desktop::components
