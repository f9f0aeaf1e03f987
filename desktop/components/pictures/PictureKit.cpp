/*
 * Implements the kit's Pen and the helpers that turn a drawing into a picture. A Pen maps design
 * units (0 to 32) onto pixels through its origin and a unit of size / 32. P gives unsnapped points
 * for curves and fills; SnapX, SnapY and Frame put outlines on pixel middles or edges according to
 * stroke width, and Area rounds filled boxes to whole pixels, so straight edges stay crisp. Box,
 * FillBox, DashedBox, Line and Ellipse save and restore the painter around their own pen and
 * brush. Render makes the transparent antialiased canvas, OnMagenta turns its alpha into the keyed
 * magenta ground, and Shade and BodyBrush derive tints.
 */
#include "desktop/components/pictures/PictureKit.h"

#include <QLinearGradient>

#include <algorithm>
#include <cmath>

namespace desktop::pictures::kit {

// Size decides both scale and weight: a 16-pixel pen has unit 0.5, weight 1 and is small; a
// 48-pixel pen has unit 1.5 and weight 2.
Pen::Pen(QPainter& painter, QPointF origin, double size)
    : painter_(painter), origin_(origin), size_(size), unit_(size / 32.0), weight_(size < 24 ? 1.0 : 2.0),
      small_(size < 24)
{
}

// Takes weight and smallness as given rather than from the size; Sub relies on this.
Pen::Pen(QPainter& painter, QPointF origin, double size, double weight, bool small)
    : painter_(painter), origin_(origin), size_(size), unit_(size / 32.0), weight_(weight), small_(small)
{
}

Pen Pen::Sub(double x, double y, double side) const
{
    // Example: Sub(12, 12, 20) of a 48-pixel pen starts at pixel (18, 18), spans 30 pixels (unit
    // 0.9375), yet keeps weight 2.
    return Pen(painter_, P(x, y), side * unit_, weight_, small_);
}

QPointF Pen::P(double x, double y) const { return {origin_.x() + x * unit_, origin_.y() + y * unit_}; }

namespace {

// Odd stroke widths are centred on pixel middles, even ones on pixel edges.
double SnapPixel(double value, double width)
{
    // The width is rounded first, so 1.5 counts as 2. Width 1: 3.2 becomes round(2.7) + 0.5 = 3.5;
    // width 2: 3.2 becomes 3.
    const double offset = std::fmod(std::round(width), 2.0) == 1.0 ? 0.5 : 0.0;
    return std::round(value - offset) + offset;
}

}  // namespace

// The snapping width is weight times factor in pixels, so factor 1.5 at weight 2 gives 3 pixels,
// centred on pixel middles.
double Pen::SnapX(double x, double factor) const { return SnapPixel(origin_.x() + x * unit_, weight_ * factor); }

double Pen::SnapY(double y, double factor) const { return SnapPixel(origin_.y() + y * unit_, weight_ * factor); }

QRectF Pen::Frame(double x, double y, double w, double h, double factor) const
{
    // The stroke lies inside the box: its centre is half a stroke in from each edge.
    const double half = weight_ * factor / 2 / unit_;
    // half is in design units: a 2-pixel stroke at unit 1.5 is 0.667 units.
    const double left = SnapX(x + half, factor);
    const double top = SnapY(y + half, factor);
    const double right = SnapX(x + w - half, factor);
    const double bottom = SnapY(y + h - half, factor);
    // A box narrower than its stroke would invert; max collapses it to zero width or height
    // instead.
    return QRectF(QPointF(left, top), QPointF(std::max(left, right), std::max(top, bottom)));
}

QRectF Pen::Area(double x, double y, double w, double h) const
{
    const QPointF a = P(x, y);
    const QPointF b = P(x + w, y + h);
    // Each corner is rounded on its own, so two areas sharing a design edge meet without gap or
    // overlap.
    return QRectF(QPointF(std::round(a.x()), std::round(a.y())), QPointF(std::round(b.x()), std::round(b.y())));
}

QPainterPath Pen::Map(const QPainterPath& path) const
{
    // Points are scaled first, then translated, so a design point maps to origin + unit * point,
    // the same as P.
    QTransform transform;
    transform.translate(origin_.x(), origin_.y());
    transform.scale(unit_, unit_);
    return transform.map(path);
}

void Pen::Fill(const QPainterPath& path, const QColor& colour) const { painter_.fillPath(Map(path), colour); }

void Pen::Stroke(const QPainterPath& path, const QColor& colour, double factor) const
{
    // The width is in pixels, not scaled by unit, and the path is not snapped.
    QPen pen(colour, weight_ * factor, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter_.strokePath(Map(path), pen);
}

void Pen::Box(double x, double y, double w, double h, const QColor& fill, const QColor& line, double radius,
              double factor) const
{
    // FillBox fills the rounded Area while the outline follows the inset Frame, so the fill runs
    // under the stroke.
    const double r = radius * unit_;
    if (fill.isValid())
        FillBox(x, y, w, h, fill, radius);
    if (line.isValid()) {
        painter_.save();
        painter_.setPen(QPen(line, weight_ * factor, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter_.setBrush(Qt::NoBrush);
        const QRectF frame = Frame(x, y, w, h, factor);
        // The outline's radius is cut by half the stroke, clamped at 0, so its outer edge follows
        // the fill's curve.
        if (r > 0)
            painter_.drawRoundedRect(frame, std::max(0.0, r - weight_ * factor / 2),
                                     std::max(0.0, r - weight_ * factor / 2));
        else
            painter_.drawRect(frame);
        painter_.restore();
    }
}

void Pen::FillBox(double x, double y, double w, double h, const QColor& fill, double radius) const
{
    const QRectF area = Area(x, y, w, h);
    const double r = radius * unit_;
    painter_.save();
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(fill);
    if (r > 0)
        painter_.drawRoundedRect(area, r, r);
    else
        painter_.drawRect(area);
    painter_.restore();
}

void Pen::DashedBox(double x, double y, double w, double h, const QColor& line) const
{
    QPen dashes(line, weight_, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // Dash lengths count in stroke widths: at weight 2 this is 4 pixels on, 4 off.
    dashes.setDashPattern({2, 2});
    painter_.save();
    painter_.setPen(dashes);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(Frame(x, y, w, h));
    painter_.restore();
}

void Pen::Line(double x1, double y1, double x2, double y2, const QColor& colour, double factor) const
{
    QPointF a = P(x1, y1);
    QPointF b = P(x2, y2);
    // Only an axis-parallel coordinate is snapped, and both ends take the same snapped value;
    // diagonals stay as P gives them.
    if (x1 == x2) {
        a.setX(SnapX(x1, factor));
        b.setX(a.x());
    }
    if (y1 == y2) {
        a.setY(SnapY(y1, factor));
        b.setY(a.y());
    }
    painter_.save();
    painter_.setPen(QPen(colour, weight_ * factor, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter_.drawLine(a, b);
    painter_.restore();
}

void Pen::Ellipse(double cx, double cy, double rx, double ry, const QColor& fill, const QColor& line,
                  double factor) const
{
    painter_.save();
    painter_.setPen(line.isValid() ? QPen(line, weight_ * factor) : QPen(Qt::NoPen));
    painter_.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    // The stroke is pulled in by half its width so its outer edge lies on the given radii; the
    // centre is not snapped.
    const double inset = line.isValid() ? weight_ * factor / 2 : 0;
    painter_.drawEllipse(P(cx, cy), rx * unit_ - inset, ry * unit_ - inset);
    painter_.restore();
}

QPainterPath Path(std::initializer_list<QPointF> points, bool closed)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& p : points) {
        if (first)
            path.moveTo(p);
        else
            path.lineTo(p);
        first = false;
    }
    if (closed)
        path.closeSubpath();
    return path;
}

QImage Render(int width, int height, const std::function<void(QPainter&)>& draw)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    draw(painter);
    // The painter is ended before the image is returned.
    painter.end();
    return image;
}

QImage OnMagenta(const QImage& picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    QImage out(argb.size(), QImage::Format_RGB32);
    // The neutral the soft edges are blended with: close to the light grounds
    // the pictures are mostly shown on.
    const int matteR = 0xEE, matteG = 0xF0, matteB = 0xF2;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const int a = qAlpha(in[x]);
            // Alpha below 96 becomes the key colour. Example: red 0 at alpha 200 over matte 0xEE
            // gives (0 * 200 + 238 * 55) / 255 = 51.
            if (a < 96) {
                line[x] = qRgb(0xFF, 0x00, 0xFF);
                continue;
            }
            const int r = (qRed(in[x]) * a + matteR * (255 - a)) / 255;
            const int g = (qGreen(in[x]) * a + matteG * (255 - a)) / 255;
            const int b = (qBlue(in[x]) * a + matteB * (255 - a)) / 255;
            // A drawn pixel never takes the key colour itself.
            line[x] = (r == 0xFF && g == 0 && b == 0xFF) ? qRgb(0xFE, 0, 0xFE) : qRgb(r, g, b);
        }
    }
    return out;
}

QColor Shade(const QColor& colour, double amount)
{
    // Each channel moves towards white or black by |amount|, alpha kept. Example: 14 at 0.18 gives
    // 14 + 241 * 0.18 = 57; at -0.4 gives 8.
    const auto mix = [amount](int c) {
        const double target = amount >= 0 ? 255.0 : 0.0;
        return static_cast<int>(std::lround(c + (target - c) * std::abs(amount)));
    };
    return QColor(mix(colour.red()), mix(colour.green()), mix(colour.blue()), colour.alpha());
}

QBrush BodyBrush(const QColor& colour, const QRectF& pixels, bool flat)
{
    if (flat)
        return QBrush(colour);
    // The gradient runs down the given pixel rectangle, 18 % lighter at the top to 8 % darker at
    // the bottom; flat gives the plain colour.
    QLinearGradient gradient(pixels.topLeft(), pixels.bottomLeft());
    gradient.setColorAt(0, Shade(colour, 0.18));
    gradient.setColorAt(1, Shade(colour, -0.08));
    return QBrush(gradient);
}

}  // namespace desktop::pictures::kit
