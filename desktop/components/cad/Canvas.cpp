/*
 * Draws figures, text and images on a QImage through a QPainter the canvas owns. Each figure
 * either goes into the recorded path while recording is on, or sets up the painter through Prepare
 * and draws at once. Prepare turns the pen mode into the painter's composition mode, and the pmNop
 * mode draws nothing. Filled figures may go through DrawKeptFigure, which draws the figure once
 * into a cropped picture held by a TKeptFigure. It then redraws that picture while the shape, pen,
 * brush and rule stay the same, and a counter shared by all kept figures limits the pixels they
 * hold.
 */
#include "desktop/components/cad/Canvas.h"

#include <QFontMetricsF>

#include <algorithm>
#include <atomic>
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
    // The handler captures this, so clearing it keeps any later pen change from reaching a canvas
    // that is being torn down.
    pen_.OnChange = nullptr;
    painter_->end();
    painter_.reset();
    // The painter has already ended and been released here, so the callback may read or hand on
    // the finished image.
    if (OnFinished)
        OnFinished();
}

void TCanvas::SelectPen(const QPen& pen) { selectedPen_ = pen; }

void TCanvas::RestorePen() { selectedPen_.reset(); }

// A pen chosen with SelectPen wins over the canvas pen until RestorePen or a pen change resets it.
QPen TCanvas::StrokePen() const { return selectedPen_ ? *selectedPen_ : pen_.ToQPen(); }

bool TCanvas::Prepare(bool stroke, bool fill)
{
    // In pmNop mode the painter is left as it was and callers skip their draw call.
    if (pen_.Mode() == TPenMode::pmNop)
        return false;
    // The composition mode also applies to the fill, so an xor pen also xors the brush.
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
        // A path that is still empty would start at the origin, so the segment starts from the pen
        // position set before recording began.
        if (path_.elementCount() == 0)
            path_.moveTo(penPos_);
        path_.lineTo(p);
    } else if (Prepare(true, false)) {
        painter_->drawLine(penPos_, p);
    }
    // The pen position moves in both modes, so consecutive LineTo calls chain into one line.
    penPos_ = p;
}

void TCanvas::Polyline(const QPolygonF& points)
{
    if (points.isEmpty())
        return;
    if (recording_) {
        // Each polyline starts a subpath of its own, and the pen position is left unchanged.
        path_.moveTo(points.first());
        for (qsizetype i = 1; i < points.size(); ++i)
            path_.lineTo(points[i]);
    } else if (Prepare(true, false)) {
        painter_->drawPolyline(points);
    }
}

void TCanvas::Polygon(const QPolygonF& points, Qt::FillRule rule, TKeptFigure* kept)
{
    if (points.isEmpty())
        return;
    if (recording_) {
        path_.addPolygon(points);
        path_.closeSubpath();
    } else if (kept && pen_.Mode() == TPenMode::pmCopy &&
               DrawKeptFigure(&points, nullptr, StrokePen(), brush_.ToQBrush(), rule, *kept)) {
        return;
    } else if (Prepare(true, true)) {
        painter_->drawPolygon(points, rule);
    }
}

void TCanvas::Rectangle(const QRectF& r)
{
    // For example, a box from 0 to 10 wide becomes 0 to 9, so the right and bottom edges lie
    // outside the figure.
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
    // For example, a start straight up gives 90 and an end to the right gives 0, so the span -90
    // becomes 270, running counter-clockwise through left and bottom. Equal directions give a full
    // 360.
    if (span <= 0)
        span += 360;
    if (recording_) {
        path_.arcMoveTo(inner, from);
        path_.arcTo(inner, from, span);
    } else if (Prepare(true, false)) {
        // drawArc counts in sixteenths of a degree, so 90 becomes 1440.
        painter_->drawArc(inner, Round(from * 16), Round(span * 16));
    }
}

void TCanvas::PolyBezier(const QPolygonF& points)
{
    if (points.size() < 4)
        return;
    QPainterPath curve(points.first());
    // Points left over after the last full triple are ignored: six points give one curve, and the
    // last two points are dropped.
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
    // Unlike Prepare-based calls this ignores the pen mode and draws even while recording.
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->fillPath(path, brush);
}

namespace {

// The most pixels one kept figure's picture takes (a figure of about a
// hundred pixels square), and all of them together (64 MB at 32 bits).
constexpr int64_t kMaxKeptFigurePixels = 100 * 100;
constexpr int64_t kKeptFigureBudget = 16'000'000;
// Counts the pixels of all kept pictures; Clear subtracts and DrawKeptFigure adds.
std::atomic<int64_t> keptFigurePixels{0};

int64_t PixelsOf(const QImage& image) { return static_cast<int64_t>(image.width()) * image.height(); }

// Whether the polygon is a rectangle with upright sides (R its bounds): such
// a figure is filled as fast as its kept picture would be drawn.
bool IsUprightRectangle(const QPolygonF& points, const QRectF& r)
{
    // A rectangle has four corners, or five when the first is repeated; every point must sit on a
    // corner of the bounds.
    if (points.size() > 5)
        return false;
    return std::all_of(points.begin(), points.end(), [&](QPointF p) {
        return (p.x() == r.left() || p.x() == r.right()) && (p.y() == r.top() || p.y() == r.bottom());
    });
}

}  // namespace

void TKeptFigure::Clear()
{
    // Nothing is kept, so the counter must not change.
    if (picture_.isNull() && points_.isEmpty() && path_.isEmpty())
        return;
    keptFigurePixels -= PixelsOf(picture_);
    picture_ = QImage();
    points_.clear();
    path_.clear();
}

int64_t TKeptFigure::KeptPixels() { return keptFigurePixels; }

namespace {

// Whether the paths have the same elements, exactly.
bool SamePath(const QPainterPath& a, const QPainterPath& b)
{
    // The fill rule is part of the match, because it changes which pixels are filled.
    if (a.elementCount() != b.elementCount() || a.fillRule() != b.fillRule())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPainterPath::Element u = a.elementAt(i);
        const QPainterPath::Element v = b.elementAt(i);
        if (u.type != v.type || u.x != v.x || u.y != v.y)
            return false;
    }
    return true;
}

// The smallest rectangle holding every drawn pixel of the picture.
QRect DrawnPart(const QImage& picture)
{
    // The bounds start inverted; if no pixel is drawn, bottom stays -1 and an empty rectangle
    // comes back.
    int top = picture.height();
    int bottom = -1;
    int left = picture.width();
    int right = -1;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // In premultiplied ARGB only a fully transparent pixel is zero, so any other value
            // counts as drawn.
            if (line[x] == 0)
                continue;
            top = std::min(top, y);
            bottom = y;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

bool TCanvas::DrawKeptFigure(const QPolygonF* points, const QPainterPath* path, const QPen& pen,
                             const QBrush& brush, Qt::FillRule rule, TKeptFigure& kept)
{
    // Only opaque pixels without smoothing, placed by whole pixels, give the
    // same pixels from a picture drawn elsewhere.
    const bool solidPen = pen.style() == Qt::NoPen ||
                          (pen.style() == Qt::SolidLine && pen.widthF() <= 1 && pen.brush().style() == Qt::SolidPattern &&
                           pen.color().alpha() == 255);
    const bool solidBrush =
        brush.style() == Qt::NoBrush || (brush.style() == Qt::SolidPattern && brush.color().alpha() == 255);
    const QTransform& move = painter_->transform();
    if (!solidPen || !solidBrush || printer_ || move.type() > QTransform::TxTranslate ||
        move.dx() != std::floor(move.dx()) || move.dy() != std::floor(move.dy()) || painter_->hasClipping() ||
        painter_->testRenderHint(QPainter::Antialiasing)) {
        // Dropping the picture returns its pixels to the shared budget.
        kept.Clear();
        return false;
    }
    TKeptFigure::OutlinePen outline;
    if (pen.style() != Qt::NoPen)
        outline = {false, pen.color().rgba(), pen.widthF(), pen.isCosmetic(), pen.capStyle(), pen.joinStyle()};
    const std::optional<QRgb> brushColour =
        brush.style() == Qt::NoBrush ? std::nullopt : std::optional<QRgb>(brush.color().rgba());
    const QPoint shift(static_cast<int>(move.dx()), static_cast<int>(move.dy()));
    // The match compares the stored inputs; pixel contents are never compared.
    const bool same = !kept.picture_.isNull() && kept.rule_ == rule && kept.pen_ == outline &&
                      kept.brush_ == brushColour && (points ? kept.points_ == *points : SamePath(kept.path_, *path));
    if (same) {
        // A figure only partly on the target is drawn afresh, and kept for later paints.
        if (!target_.rect().contains(kept.area_.translated(shift)))
            return false;
    } else {
        kept.Clear();
        const QRectF bounds = points ? points->boundingRect() : path->controlPointRect();
        // Such a rectangle is left to the plain draw and is never kept.
        if (points && IsUprightRectangle(*points, bounds))
            return false;
        // The figure with room for its outline on every side.
        const QRect area = bounds.toAlignedRect().adjusted(-3, -3, 3, 3);
        // For example, 10×10 bounds grow to 16×16, which is 256 pixels, against a limit of 10,000
        // each.
        const int64_t pixels = static_cast<int64_t>(area.width()) * area.height();
        if (pixels > kMaxKeptFigurePixels || !target_.rect().contains(area.translated(shift)) ||
            keptFigurePixels + pixels > kKeptFigureBudget)
            return false;
        QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
        if (picture.isNull())
            return false;
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            painter.setRenderHints(painter_->renderHints());
            // Moves the area's top-left corner to the picture's origin, so the figure keeps its
            // own coordinates.
            painter.translate(-area.topLeft());
            painter.setPen(pen);
            painter.setBrush(brush);
            if (points)
                painter.drawPolygon(*points, rule);
            else
                painter.drawPath(*path);
        }
        // Only the part with drawn pixels is kept and drawn.
        QRect drawn = DrawnPart(picture);
        // A figure with no visible pixel still keeps a transparent 1×1 picture, because a non-null
        // picture is what marks it as kept.
        if (drawn.isEmpty())
            drawn = QRect(0, 0, 1, 1);
        kept.picture_ = drawn == picture.rect() ? std::move(picture) : picture.copy(drawn);
        keptFigurePixels += PixelsOf(kept.picture_);
        // For example, an area at (7,7) with drawn pixels from (3,3) gives a place of (10,10). The
        // place is in figure coordinates, and the painter's whole-pixel shift moves it on the
        // target.
        kept.place_ = area.topLeft() + drawn.topLeft();
        kept.area_ = area;
        if (points)
            kept.points_ = *points;
        else
            kept.path_ = *path;
        kept.pen_ = outline;
        kept.brush_ = brushColour;
        kept.rule_ = rule;
    }
    // Every pixel is opaque or untouched, so SourceOver gives the same pixels as drawing the
    // figure directly.
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->drawImage(kept.place_, kept.picture_);
    return true;
}

void TCanvas::FillAndStroke(const QPolygonF& points, const QBrush& brush, Qt::FillRule rule, TKeptFigure* kept)
{
    if (points.isEmpty())
        return;
    if (recording_) {
        path_.addPolygon(points);
        path_.closeSubpath();
        return;
    }
    const QPen pen = StrokePen();
    // No pen-mode check is made here: both the kept and the plain path draw with SourceOver and
    // the given brush.
    if (kept && DrawKeptFigure(&points, nullptr, pen, brush, rule, *kept))
        return;
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->setPen(pen);
    painter_->setBrush(brush);
    painter_->drawPolygon(points, rule);
}

int FontPixelSize(const TFont& font, double zoom, int pixelsPerInch, bool printer)
{
    // For example, 10 points at zoom 1.5 rounds to 15, and at 96 pixels per inch 15 × 96 / 72
    // gives 20 pixels; the result is never below 1.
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
    // Zoom 1 is used because the canvas font is taken as already sized for this target.
    const QFont f = QtFont(font_, 1.0);
    // P is the text's top-left corner, while drawText expects a baseline, so the ascent is added.
    const QPointF baseline = p + QPointF(0, QFontMetricsF(f).ascent());
    if (recording_) {
        path_.addText(baseline, f, text);
        return;
    }
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->setFont(f);
    // Text takes its colour from the font and ignores the canvas pen and its mode.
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
    // The inverse maps target pixels back into painter coordinates; a transform that cannot be
    // inverted gives an empty area.
    const QTransform toPainter = painter_->combinedTransform().inverted(&invertible);
    if (!invertible)
        return {};
    QRectF area = toPainter.mapRect(QRectF(target_.rect()));
    // clipBoundingRect is in the same logical coordinates, so the two rectangles can be
    // intersected directly.
    if (painter_->hasClipping())
        area = area.intersected(painter_->clipBoundingRect());
    return area;
}

void TCanvas::BeginPath()
{
    // Each recording starts from an empty path, and the previous one is discarded.
    path_ = QPainterPath();
    recording_ = true;
}

// The path is kept after recording ends, so it can then be stroked, filled or flattened.
void TCanvas::EndPath() { recording_ = false; }

void TCanvas::StrokePath(TKeptFigure* kept)
{
    // A stroke-only figure is kept with no brush, so it does not match a kept fill of the same
    // path.
    if (kept && pen_.Mode() == TPenMode::pmCopy &&
        DrawKeptFigure(nullptr, &path_, StrokePen(), QBrush(Qt::NoBrush), path_.fillRule(), *kept))
        return;
    if (Prepare(true, false))
        painter_->drawPath(path_);
}

void TCanvas::FillPath()
{
    if (Prepare(false, true))
        painter_->drawPath(path_);
}

void TCanvas::StrokeAndFillPath(TKeptFigure* kept)
{
    if (kept && pen_.Mode() == TPenMode::pmCopy &&
        DrawKeptFigure(nullptr, &path_, StrokePen(), brush_.ToQBrush(), path_.fillRule(), *kept))
        return;
    if (Prepare(true, true))
        painter_->drawPath(path_);
}

// Curves, arcs and text outlines come back as straight-segment polygons, one per subpath.
QList<QPolygonF> TCanvas::FlattenedPath() const { return path_.toSubpathPolygons(); }

}  // namespace desktop::components::cad
