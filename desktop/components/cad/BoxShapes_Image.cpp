// The picture box: its picture, filters, transparency and stream record.
#include <QPainterPath>

#include <typeinfo>

#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/ShapeStream.h"
#include "platform/vcl/Numbers.h"

namespace desktop::components::cad {

// A null picture clears the image but leaves the corners and the turn as they are; the extent is
// still marked changed.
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
    // Example: a picture of 200 by 100 pixels with corner 0 at (10, 20) gives the corners (10,
    // 20), (210, 20), (210, 120) and (10, 120), one drawing unit per pixel.
    const auto w = static_cast<float>(picture.width());
    const auto h = static_cast<float>(picture.height());
    SetNodes({c, {c.X + w, c.Y}, {c.X + w, c.Y + h}, {c.X, c.Y + h}});
}

// A value outside -255 to 255 is ignored rather than clamped: SetBrightness(300) leaves the old
// brightness.
void TMyImage::SetBrightness(int value)
{
    if (value >= -255 && value <= 255)
        brightness_ = value;
}

// As with brightness, an out-of-range value leaves the old contrast in place.
void TMyImage::SetContrast(int value)
{
    if (value >= -255 && value <= 255)
        contrast_ = value;
}

// Turning transparency on always returns to the automatic colour and drops any colour given to
// SetTransparentColor; turning it off leaves TransparentAuto as it was.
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
}

// The rectangle's part is copied from any shape. The picture fields are copied only when the
// source's exact type is TMyImage, so a class derived from it gives none. Transparency travels
// inside bitmap_.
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

const TBitmap& TMyImage::FilteredPicture() const
{
    // cacheKey changes whenever the image data changes, so an equal key means the same picture
    // with the same filters, and the kept copy is returned.
    const FilterKey key{bitmap_.Image.cacheKey(), grayScale_, contrast_, brightness_, IsFlipHorz(), IsFlipVert()};
    if (filteredKey_ == key)
        return filtered_;
    // The filters run on a copy, in a fixed order: grey, then contrast, then brightness, then
    // mirror.
    TBitmap work = bitmap_;
    GrayBitmap(work, grayScale_);
    ContrastBitmap(work, contrast_);
    BrightenBitmap(work, brightness_);
    MirrorBitmap(work, IsFlipHorz(), IsFlipVert());
    filtered_ = work;
    // The automatic transparent colour is that of the picture's bottom-left
    // pixel, read before the turn fills the corners around the picture with white.
    filteredCorner_ = work.Empty() ? 0 : work.Image.pixel(0, work.Image.height() - 1);
    filteredKey_ = key;
    return filtered_;
}

void TMyImage::ClearTransparentPixels(QImage& part) const
{
    if (!bitmap_.Transparent || part.isNull())
        return;
    // The automatic colour is the corner kept by FilteredPicture. RenderedPicture and Draw both
    // call FilteredPicture before this, so the corner matches the current settings.
    const QRgb clear = bitmap_.TransparentAuto ? filteredCorner_ : ToColor(bitmap_.TransparentColor).rgb();
    QImage out = part.convertToFormat(QImage::Format_ARGB32);
    // Without memory for the copy the part is not drawn rather than drawn opaque.
    if (out.isNull()) {
        part = QImage();
        return;
    }
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Only red, green and blue are compared, so alpha is ignored; a matching pixel becomes
            // fully transparent.
            if ((line[x] & 0x00FFFFFFu) == (clear & 0x00FFFFFFu))
                line[x] = 0;
        }
    }
    part = out;
}

QImage TMyImage::RenderedPicture(const QRect& part) const
{
    if (bitmap_.Empty())
        return {};
    // Example: an unturned box of 200 by 100 drawing units at zoom 1.5 stretches the filtered
    // picture to 300 by 150 pixels before the part is cut out.
    const double z = Zoom();
    QImage out = StretchRotateBitmapPart(FilteredPicture(), RoundSaturated(z * static_cast<double>(UnrotatedWidth())),
                                         RoundSaturated(z * static_cast<double>(UnrotatedHeight())), -Angle(),
                                         {part.left(), part.top(), part.width(), part.height()})
                     .Image;
    ClearTransparentPixels(out);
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
        // Clipping to the screen outline keeps the turned picture inside the box. The clip is
        // cleared before the border and the text are drawn.
        QPainterPath region;
        region.setFillRule(Qt::WindingFill);
        region.addPolygon(outline);
        canvas.SetClipPath(region);
        const TBitmap& picture = FilteredPicture();
        if (!bitmap_.Transparent) {
            DrawTurnedPicture(canvas, region, picture);
        } else {
            // The colour made clear names what finishing the picture does.
            const QRgb clear = bitmap_.TransparentAuto ? filteredCorner_ : ToColor(bitmap_.TransparentColor).rgb();
            DrawTurnedPicture(
                canvas, region, picture, [this](QImage& part) { ClearTransparentPixels(part); },
                (quint64{1} << 32) | (clear & 0x00FFFFFFu));
        }
        canvas.ClearClip();
    }
    // The border and the info text come after the picture, so they lie on top of it.
    if (border_)
        DrawBox(canvas);
    DrawInfoText(canvas);
}

// The fields are written in the order LoadImageFields reads them: picture, transparency, border,
// grey, brightness, then contrast.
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
    // Older versions stop after the transparency flag or after the border, and the fields they
    // lack keep their current values.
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
