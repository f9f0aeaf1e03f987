#include "desktop/components/cad/Canvas.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "desktop/components/cad/Geometry.h"

namespace desktop::components::cad {

TCanvas::TCanvas(QImage& target, int pixelsPerInch, bool printer)
    : target_(target), painter_(std::make_unique<QPainter>(&target)), pixelsPerInch_(pixelsPerInch), printer_(printer)
{
    font_.SetPixelsPerInch(pixelsPerInch);
    // A change of the canvas pen takes the place of a selected geometric pen.
    pen_.OnChange = [this] { selectedPen_.reset(); };
}

TCanvas::~TCanvas()
{
    pen_.OnChange = nullptr;
    painter_->end();
    painter_.reset();
    if (OnFinished)
        OnFinished();
}

void TCanvas::SelectPen(const QPen& pen) { selectedPen_ = pen; }

void TCanvas::RestorePen() { selectedPen_.reset(); }

QPen TCanvas::StrokePen() const { return selectedPen_ ? *selectedPen_ : pen_.ToQPen(); }

bool TCanvas::Prepare(bool stroke, bool fill)
{
    if (pen_.Mode() == TPenMode::pmNop)
        return false;
    painter_->setCompositionMode(CompositionOf(pen_.Mode()));
    painter_->setPen(stroke ? StrokePen() : QPen(Qt::NoPen));
    painter_->setBrush(fill ? brush_.ToQBrush() : QBrush(Qt::NoBrush));
    return true;
}

void TCanvas::MoveTo(QPointF p)
{
    penPos_ = p;
    if (recording_)
        path_.moveTo(p);
}

void TCanvas::LineTo(QPointF p)
{
    if (recording_) {
        if (path_.elementCount() == 0)
            path_.moveTo(penPos_);
        path_.lineTo(p);
    } else if (Prepare(true, false)) {
        painter_->drawLine(penPos_, p);
    }
    penPos_ = p;
}

void TCanvas::Polyline(const QPolygonF& points)
{
    if (points.isEmpty())
        return;
    if (recording_) {
        path_.moveTo(points.first());
        for (qsizetype i = 1; i < points.size(); ++i)
            path_.lineTo(points[i]);
    } else if (Prepare(true, false)) {
        painter_->drawPolyline(points);
    }
}

void TCanvas::Polygon(const QPolygonF& points, Qt::FillRule rule)
{
    if (points.isEmpty())
        return;
    if (recording_) {
        path_.addPolygon(points);
        path_.closeSubpath();
    } else if (Prepare(true, true)) {
        painter_->drawPolygon(points, rule);
    }
}

void TCanvas::Rectangle(const QRectF& r)
{
    const QRectF inner(r.left(), r.top(), r.width() - 1, r.height() - 1);
    if (recording_)
        path_.addRect(inner);
    else if (Prepare(true, true))
        painter_->drawRect(inner);
}

void TCanvas::Ellipse(const QRectF& r)
{
    const QRectF inner(r.left(), r.top(), r.width() - 1, r.height() - 1);
    if (recording_)
        path_.addEllipse(inner);
    else if (Prepare(true, true))
        painter_->drawEllipse(inner);
}

void TCanvas::Arc(const QRectF& r, QPointF start, QPointF end)
{
    const QRectF inner(r.left(), r.top(), r.width() - 1, r.height() - 1);
    const QPointF c = inner.center();
    // Qt counts degrees counter-clockwise on the screen, with y upwards.
    auto degrees = [&](QPointF p) { return std::atan2(c.y() - p.y(), p.x() - c.x()) * 180 / std::numbers::pi; };
    const double from = degrees(start);
    double span = degrees(end) - from;
    if (span <= 0)
        span += 360;
    if (recording_) {
        path_.arcMoveTo(inner, from);
        path_.arcTo(inner, from, span);
    } else if (Prepare(true, false)) {
        painter_->drawArc(inner, Round(from * 16), Round(span * 16));
    }
}

void TCanvas::PolyBezier(const QPolygonF& points)
{
    if (points.size() < 4)
        return;
    QPainterPath curve(points.first());
    for (qsizetype i = 1; i + 2 < points.size(); i += 3)
        curve.cubicTo(points[i], points[i + 1], points[i + 2]);
    if (recording_)
        path_.addPath(curve);
    else if (Prepare(true, false))
        painter_->drawPath(curve);
}

void TCanvas::FillRect(const QRectF& r)
{
    if (Prepare(false, true))
        painter_->fillRect(r, brush_.ToQBrush());
}

void TCanvas::FillPath(const QPainterPath& path, const QBrush& brush)
{
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->fillPath(path, brush);
}

void TCanvas::FillAndStroke(const QPolygonF& points, const QBrush& brush, Qt::FillRule rule)
{
    if (points.isEmpty())
        return;
    if (recording_) {
        path_.addPolygon(points);
        path_.closeSubpath();
        return;
    }
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->setPen(StrokePen());
    painter_->setBrush(brush);
    painter_->drawPolygon(points, rule);
}

int FontPixelSize(const TFont& font, double zoom, int pixelsPerInch, bool printer)
{
    const int points = printer ? font.Size() : Round(font.Size() * zoom);
    return std::max(1, MulDiv(points, pixelsPerInch, 72));
}

QFont MakeQtFont(const TFont& font, double zoom, int pixelsPerInch, bool printer)
{
    QFont f(font.Name());
    f.setPixelSize(FontPixelSize(font, zoom, pixelsPerInch, printer));
    f.setWeight((font.Style() & fsBold) ? QFont::Bold : QFont::Normal);
    f.setItalic(font.Style() & fsItalic);
    f.setUnderline(font.Style() & fsUnderline);
    f.setStrikeOut(font.Style() & fsStrikeOut);
    if (font.Pitch() == TFontPitch::fpFixed)
        f.setFixedPitch(true);
    return f;
}

void TCanvas::TextOut(QPointF p, const QString& text)
{
    const QFont f = QtFont(font_, 1.0);
    const QPointF baseline = p + QPointF(0, QFontMetricsF(f).ascent());
    if (recording_) {
        path_.addText(baseline, f, text);
        return;
    }
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->setFont(f);
    painter_->setPen(ToColor(font_.Color()));
    painter_->drawText(baseline, text);
}

void TCanvas::DrawImage(QPointF p, const QImage& image)
{
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->drawImage(p, image);
}

void TCanvas::DrawImagePart(QPointF p, const QImage& image, const QRect& source)
{
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->drawImage(p, image, source);
}

void TCanvas::StretchDraw(const QRectF& r, const QImage& image)
{
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->drawImage(r, image);
}

void TCanvas::SetClipPath(const QPainterPath& path) { painter_->setClipPath(path); }

void TCanvas::ClearClip() { painter_->setClipping(false); }

QRectF TCanvas::PaintableArea() const
{
    bool invertible = false;
    const QTransform toPainter = painter_->combinedTransform().inverted(&invertible);
    if (!invertible)
        return {};
    QRectF area = toPainter.mapRect(QRectF(target_.rect()));
    if (painter_->hasClipping())
        area = area.intersected(painter_->clipBoundingRect());
    return area;
}

void TCanvas::BeginPath()
{
    path_ = QPainterPath();
    recording_ = true;
}

void TCanvas::EndPath() { recording_ = false; }

void TCanvas::StrokePath()
{
    if (Prepare(true, false))
        painter_->drawPath(path_);
}

void TCanvas::FillPath()
{
    if (Prepare(false, true))
        painter_->drawPath(path_);
}

void TCanvas::StrokeAndFillPath()
{
    if (Prepare(true, true))
        painter_->drawPath(path_);
}

QList<QPolygonF> TCanvas::FlattenedPath() const { return path_.toSubpathPolygons(); }

}  // namespace desktop::components::cad
