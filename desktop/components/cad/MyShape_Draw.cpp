// TMyShape: style propagation, the gradient pattern, canvas set-up, the fill
// of closed figures, handles, marks, the measurement text and the hot
// reference point.
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "desktop/components/cad/CanvasStyles.h"
#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/Gradients.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/MyShape.h"
#include "desktop/components/cad/Units.h"

namespace desktop::components::cad {

namespace {

// The largest turned picture a figure keeps between paints (16 MB at 32 bits).
constexpr int64_t kMaxKeptTurnedPixels = 4'000'000;

}  // namespace

void TMyShape::StyleChanged()
{
    if (cad_.Loading() || propagating_)
        return;
    propagating_ = true;
    for (int index : TMyShapeNo(members_)) {
        TMyShape* member = cad_.GetShape(index);
        if (!member || member == this)
            continue;
        member->Pen().Assign(pen_);
        member->Brush().Assign(brush_);
        member->Font().Assign(font_);
        member->SetColorBegin(colorBegin_);
        member->SetColorEnd(colorEnd_);
        member->SetGradientStyle(gradientStyle_);
    }
    propagating_ = false;
}

void TMyShape::BuildGradientPattern()
{
    // Without a gradient there is no pattern to build, nor a palette for it.
    if (static_cast<int>(gradientStyle_) >= static_cast<int>(TGradientStyle::gsNone))
        return;
    cad::BuildGradientPattern(patternBitmap_, gradientStyle_, GradientPalette(colorBegin_, colorEnd_));
}

namespace {

// The grey of the same brightness, for printers that only print black and white.
TColor GreyOf(TColor color)
{
    const platform::vcl::Rgb rgb = platform::vcl::ColorToRgb(ToRgbColor(color));
    const auto g = static_cast<uint8_t>((rgb.r + rgb.g + rgb.b) / 3);
    return platform::vcl::RgbToColor(g, g, g);
}

}  // namespace

void TMyShape::ApplyStyle(TCanvas& canvas) const
{
    TPen& pen = canvas.Pen();
    TBrush& brush = canvas.Brush();
    brush.SetBitmap(QImage());
    if (!canvas.IsPrinter()) {
        pen.SetColor(pen_.Color());
        pen.SetStyle(pen_.Style());
        pen.SetWidth(pen_.Width());
        pen.SetMode(TPenMode::pmCopy);
        brush.SetColor(brush_.Color());
        brush.SetStyle(brush_.Style());
        return;
    }
    brush.SetStyle(brush_.Style());
    const bool grey = canvas.IsMonochrome();
    pen.SetColor(grey ? GreyOf(pen_.Color()) : pen_.Color());
    if (brush_.Style() != TBrushStyle::bsClear)
        brush.SetColor(grey ? GreyOf(brush_.Color()) : brush_.Color());
    pen.SetStyle(pen_.Style());
    pen.SetWidth(pen_.Width());
    pen.SetMode(TPenMode::pmCopy);
}

void TMyShape::ApplyTextStyle(TCanvas& canvas) const
{
    canvas.Font().Assign(font_);
    canvas.Font().SetPixelsPerInch(canvas.PixelsPerInch());
    canvas.Pen().SetColor(pen_.Color());
    canvas.Pen().SetStyle(pen_.Style());
    canvas.Pen().SetWidth(pen_.Width());
    canvas.Pen().SetMode(TPenMode::pmCopy);
    canvas.Brush().SetBitmap(QImage());
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(pen_.Color());
}

void TMyShape::SelectGeometricPen(TCanvas& canvas, TPenStyle style, int width, TColor color) const
{
    if (style == TPenStyle::psClear) {
        canvas.SelectPen(QPen(Qt::NoPen));
        return;
    }
    const int w = canvas.IsPrinter() ? std::max(1, Round(Zoom() * width)) : width;
    // Most figures draw with the pen of the figure before: that same Qt pen
    // is taken again, which the painter knows as its own without comparing.
    struct LastPen {
        QColor Colour;
        int Width = -1;
        TPenStyle Style = TPenStyle::psClear;
        QPen Pen;
    };
    static thread_local LastPen last;
    const QColor colour = ToColor(color);
    if (last.Width != w || last.Style != style || last.Colour != colour)
        last = {colour, w, style, QPen(QBrush(colour), w, QtPenStyle(style), Qt::SquareCap, Qt::RoundJoin)};
    canvas.SelectPen(last.Pen);
}

void TMyShape::FillAndStrokePolygon(TCanvas& canvas, const QPolygonF& points, bool fill)
{
    SelectGeometricPen(canvas, pen_.Style(), pen_.Width(), pen_.Color());
    if (fill && gradientStyle_ == TGradientStyle::gsNone) {
        // Filled and outlined in one pass.
        canvas.FillAndStroke(points, brush_.ToQBrush(), Qt::WindingFill, &keptFigure_);
        canvas.RestorePen();
        return;
    }
    if (fill) {
        QPainterPath region;
        region.setFillRule(Qt::WindingFill);
        region.addPolygon(points);
        region.closeSubpath();
        canvas.SetClipPath(region);
        DrawTurnedPicture(canvas, region, patternBitmap_);
        // A solid brush covers the gradient, a clear one leaves it visible.
        canvas.FillPath(region, brush_.ToQBrush());
        canvas.ClearClip();
    }
    canvas.BeginPath();
    canvas.Polygon(points);
    canvas.EndPath();
    canvas.StrokePath();
    canvas.RestorePen();
}

void TMyShape::DrawTurnedPicture(TCanvas& canvas, const QPainterPath& region, const TBitmap& picture,
                                 const std::function<void(QImage&)>& finish, quint64 finishKey) const
{
    const double z = Zoom();
    const int64_t w = RoundSaturated(z * static_cast<double>(UnrotatedWidth()));
    const int64_t h = RoundSaturated(z * static_cast<double>(UnrotatedHeight()));
    const double a = -static_cast<double>(angle_);
    const TTurnedSize size = StretchRotateSize(w, h, a);
    const TMyPoint corner = ToScreen(TopLeft());
    const QPointF origin(std::nearbyint(corner.X), std::nearbyint(corner.Y));
    // The shown area in the turned picture's pixels, whole pixels, cut to the picture.
    const QRectF shown = canvas.PaintableArea().intersected(region.boundingRect()).translated(-origin);
    if (shown.isEmpty())
        return;
    const double left = std::max(std::floor(shown.left()), 0.0);
    const double top = std::max(std::floor(shown.top()), 0.0);
    const double right = std::min(std::ceil(shown.right()), static_cast<double>(size.Width));
    const double bottom = std::min(std::ceil(shown.bottom()), static_cast<double>(size.Height));
    if (!(left < right && top < bottom))
        return;
    const TPixelPart part{RoundSaturated(left), RoundSaturated(top), RoundSaturated(right - left),
                          RoundSaturated(bottom - top)};
    const QPointF at = origin + QPointF(static_cast<double>(part.Left), static_cast<double>(part.Top));
    // Every pixel of the turned picture depends on its own place only: the
    // part is the same cut from the whole picture, which a small figure
    // keeps between paints instead of turning its picture again each time.
    if (!picture.Empty() && std::max({w, h, size.Width, size.Height}) <= kMaxKeptTurnedPixels &&
        size.Width * size.Height <= kMaxKeptTurnedPixels) {
        TurnedPicture& kept = turnedPicture_;
        const quint64 key = finish ? finishKey : 0;
        if (kept.image.isNull() || kept.source != picture.Image.cacheKey() || kept.width != w || kept.height != h ||
            kept.angle != a || kept.finishKey != key) {
            // 32 bits a pixel draw straight onto the 32-bit surface.
            kept = {picture.Image.cacheKey(), w, h, a, key,
                    StretchRotateBitmap(picture, static_cast<int>(w), static_cast<int>(h), a)
                        .Image.convertToFormat(QImage::Format_RGB32)};
            // Finished whole, as each part of it would be finished.
            if (finish && !kept.image.isNull()) {
                finish(kept.image);
                // Without memory to finish it, no part is drawn, as before.
                if (kept.image.isNull())
                    return;
            }
        }
        if (!kept.image.isNull()) {
            const QRect cut(static_cast<int>(part.Left), static_cast<int>(part.Top), static_cast<int>(part.Width),
                            static_cast<int>(part.Height));
            canvas.DrawImagePart(at, kept.image, cut);
            return;
        }
    }
    TBitmap turned = StretchRotateBitmapPart(picture, w, h, a, part);
    if (turned.Empty())
        return;
    if (finish)
        finish(turned.Image);
    canvas.DrawImage(at, turned.Image);
}

namespace {

QRectF Square(TMyPoint p, double half)
{
    return QRectF(QPointF(Round(p.X - half), Round(p.Y - half)), QPointF(Round(p.X + half), Round(p.Y + half)));
}

}  // namespace

void TMyShape::DrawNodeHandle(TCanvas& canvas, TMyPoint p) const
{
    if (!cad_.HotShow())
        return;
    const int s = cad_.HotSize();
    const double half = IsMember() ? s / 2 : s;
    if (locked_) {
        SetLockedHandleStyle(canvas);
        canvas.Rectangle(Square(p, half));
        return;
    }
    SetHandleStyle(canvas);
    const TMouseState state = cad_.MouseState();
    if (state == TMouseState::RotateSelecting || state == TMouseState::Rotating) {
        if (!cad_.RotateEnable())
            return;
        if (!IsMember()) {
            canvas.Ellipse(Square(p, s));
            return;
        }
    }
    canvas.Rectangle(Square(p, half));
}

void TMyShape::DrawCaptionHandle(TCanvas& canvas, TMyPoint p) const
{
    if (ClassName() == QLatin1String("TMyText") || info_.isEmpty())
        return;
    const int s = cad_.HotSize();
    QPolygonF diamond;
    diamond << QPointF(Round(p.X - s), Round(p.Y)) << QPointF(Round(p.X), Round(p.Y - s))
            << QPointF(Round(p.X + s), Round(p.Y)) << QPointF(Round(p.X), Round(p.Y + s));
    canvas.Polygon(diamond);
}

void TMyShape::DrawRefPoints(TCanvas& canvas) const
{
    if (!cad_.HotShow())
        return;
    for (int i = 0; i < RefPointCount(); ++i)
        DrawRefPointMark(canvas, ScreenRefPoint(i));
}

void TMyShape::DrawHotNodeMark(TCanvas& canvas, TMyPoint p) const
{
    if (locked_)
        return;
    SetHandleStyle(canvas);
    canvas.Pen().SetWidth(2);
    canvas.Pen().SetColor(clRed);
    canvas.Pen().SetMode(TPenMode::pmNotXor);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Rectangle(Square(p, 5));
}

void TMyShape::DrawSegment(TCanvas& canvas, TMyPoint a, TMyPoint b) const
{
    canvas.MoveTo(PointOf(a));
    canvas.LineTo(PointOf(b));
}

void TMyShape::DrawInfoText(TCanvas& canvas)
{
    if (info_.isEmpty() || !captionShow_)
        return;
    const double z = Zoom();
    const QSize extent = TextExtentRotated(canvas, info_, font_, z, 0);
    const int x = Round(Round(z * captionPos_.X) - extent.width() / 2.0);
    const int y = Round(Round(z * captionPos_.Y) - extent.height() / 2.0);
    TextOutRotated(canvas, x, y, z, 0, font_, info_, &captionRun_);
}

QString TMyShape::GetMeasureText(QPoint fromPoint, QPoint toPoint) const
{
    const int d = MyDistance(MyPointOf(fromPoint), MyPointOf(toPoint));
    return MeasureText(d, cad_.TheUNIT(), cad_.Ratio(), Zoom(), cad_.PixelsPerInch());
}

int TMyShape::RefPointAt(QPoint p)
{
    int found = -1;
    for (int i = 0; i < RefPointCount() && found < 0; ++i) {
        const QPoint c = PointOf(ScreenRefPoint(i));
        if (PtInRect({c.x() - 5, c.y() - 5, c.x() + 5, c.y() + 5}, p))
            found = i;
    }
    const TMyCAD::HotRefPointRec hot = cad_.HotRefPoint();
    if (found >= 0 && hot.Shape == this && hot.Index == found)
        return found;
    if (found < 0 && !hot.Shape)
        return found;
    // The marks are drawn in copy mode straight onto the surface; the next
    // repaint takes away a mark that drawing it again does not.
    {
        const auto canvas = cad_.Canvas();
        if (found >= 0)
            DrawRefPointMark(*canvas, ScreenRefPoint(found));
        if (hot.Shape)
            DrawRefPointMark(*canvas, hot.Shape->ScreenRefPoint(hot.Index));
    }
    if (found >= 0)
        cad_.SetHotRefPoint(this, found);
    else
        cad_.ForgetHotRefPoint();
    return found;
}

}  // namespace desktop::components::cad
