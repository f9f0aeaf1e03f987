// The picture box: its picture, filters, transparency and stream record.
#include <QPainterPath>

#include <typeinfo>

#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/ShapeStream.h"
#include "platform/vcl/Numbers.h"

namespace desktop::components::cad {

using platform::vcl::Round;

void TMyImage::SetBitmap(const QImage& picture)
{
    if (picture.isNull()) {
        bitmap_.Image = QImage();
        ExtentChanged();
        return;
    }
    bitmap_.Image = To24Bit(picture);
    // The box takes the picture's size, keeping corner 0; a box without its
    // four corners gets them.
    const TMyPoint c = Node(0);
    const auto w = static_cast<float>(picture.width());
    const auto h = static_cast<float>(picture.height());
    SetNodes({c, {c.X + w, c.Y}, {c.X + w, c.Y + h}, {c.X, c.Y + h}});
}

void TMyImage::SetBrightness(int value)
{
    if (value >= -255 && value <= 255)
        brightness_ = value;
}

void TMyImage::SetContrast(int value)
{
    if (value >= -255 && value <= 255)
        contrast_ = value;
}

void TMyImage::SetTransparent(bool on)
{
    bitmap_.Transparent = on;
    if (on)
        bitmap_.TransparentAuto = true;
}

void TMyImage::SetTransparentColor(platform::vcl::TColor color)
{
    bitmap_.Transparent = true;
    bitmap_.TransparentAuto = false;
    bitmap_.TransparentColor = color;
    // The key of the rendered picture does not hold the colour.
    renderedKey_.reset();
}

void TMyImage::Assign(const TMyShape& source)
{
    TMyRectangle::Assign(source);
    if (&source == this || typeid(source) != typeid(TMyImage))
        return;
    const auto& image = static_cast<const TMyImage&>(source);
    bitmap_ = image.bitmap_;
    border_ = image.border_;
    brightness_ = image.brightness_;
    contrast_ = image.contrast_;
    grayScale_ = image.grayScale_;
}

QImage TMyImage::RenderedPicture() const
{
    if (bitmap_.Empty())
        return {};
    const double z = Zoom();
    const RenderKey key{bitmap_.Image.cacheKey(), Round(z * UnrotatedWidth()), Round(z * UnrotatedHeight()), Angle(),
                        grayScale_, contrast_, brightness_, IsFlipHorz(), IsFlipVert(), bitmap_.Transparent};
    if (renderedKey_ == key)
        return rendered_;

    TBitmap work = bitmap_;
    GrayBitmap(work, grayScale_);
    ContrastBitmap(work, contrast_);
    BrightenBitmap(work, brightness_);
    MirrorBitmap(work, IsFlipHorz(), IsFlipVert());
    // The transparent colour is that of the picture's bottom-left pixel, read
    // before the turn fills the corners around the picture with white.
    const QRgb clear =
        bitmap_.TransparentAuto ? work.Image.pixel(0, work.Image.height() - 1) : ToColor(bitmap_.TransparentColor).rgb();
    QImage out = StretchRotateBitmap(work, key.Width, key.Height, -Angle()).Image;
    if (bitmap_.Transparent && !out.isNull()) {
        out = out.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < out.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x) {
                if ((line[x] & 0x00FFFFFFu) == (clear & 0x00FFFFFFu))
                    line[x] = 0;
            }
        }
    }
    renderedKey_ = key;
    rendered_ = out;
    return out;
}

void TMyImage::Draw(TCanvas& canvas)
{
    ApplyStyle(canvas);
    const QPolygonF outline = ScreenOutline();
    if (bitmap_.Empty()) {
        // A grey box with its diagonals stands for the missing picture.
        canvas.Pen().SetColor(clGray);
        canvas.Pen().SetStyle(TPenStyle::psSolid);
        canvas.Pen().SetWidth(1);
        canvas.Polyline(outline);
        canvas.MoveTo(outline[0]);
        canvas.LineTo(outline[2]);
        canvas.MoveTo(outline[1]);
        canvas.LineTo(outline[3]);
    } else {
        QPainterPath region;
        region.setFillRule(Qt::WindingFill);
        region.addPolygon(outline);
        canvas.SetClipPath(region);
        canvas.DrawImage(QPointF(PointOf(ToScreen(TopLeft()))), RenderedPicture());
        canvas.ClearClip();
    }
    if (border_)
        DrawBox(canvas);
    DrawInfoText(canvas);
}

void TMyImage::SaveToStream(TStreamWriter& writer) const
{
    TMyRectangle::SaveToStream(writer);
    writer.WriteBitmap(bitmap_.Image);
    writer.WriteBoolean(bitmap_.Transparent);
    writer.WriteBoolean(border_);
    writer.WriteBoolean(grayScale_);
    writer.WriteInt32(brightness_);
    writer.WriteInt32(contrast_);
}

void TMyImage::LoadFromStream(TStreamReader& reader)
{
    TMyRectangle::LoadFromStream(reader);
    LoadImageFields(reader, FileVersionOrder(SurfaceOf().FileVersion()));
}

void TMyImage::LoadImageFields(TStreamReader& reader, int version)
{
    bitmap_.Image = To24Bit(reader.ReadBitmap());
    bitmap_.Transparent = reader.ReadBoolean();
    if (version >= kVersionXP7)
        border_ = reader.ReadBoolean();
    if (version >= kVersionXP9) {
        grayScale_ = reader.ReadBoolean();
        brightness_ = reader.ReadInt32();
        contrast_ = reader.ReadInt32();
    }
    ExtentChanged();
}

}  // namespace desktop::components::cad
