/*
 * Paints desktop shape pictures into RGB32 images prefilled with the transparent colour, so any
 * pixel left unpainted shows what lies behind. NewShapePicture and DrawShapePicture share the same
 * helpers: Ground makes the canvas, LineTo draws lines whose end pixel is left out, and BoxOutline
 * and EllipseBox take bounds whose right and bottom are excluded; CentreMark and CornerHandles
 * come after the outline. For the cross-section, CrossSectionEndPoint places each angle on the box
 * edge, FromEdge and ToEdge classify the two points, and CrossSectionPolygon adds the box corners
 * between them. DrawShapePicture then paints that polygon in the transparent colour to cut it out.
 */
#include "desktop/store/DeskShapes.h"

#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <numbers>

#include "platform/vcl/Numbers.h"

using platform::vcl::Round;

namespace {

constexpr TColor kHandleColor = 0x00FFFF00;
// Each arm of the centre mark; because LineTo leaves the end undrawn, a mark at cx spans cx-6 to
// cx+5.
constexpr int kMarkArm = 6;
constexpr int kHandleSide = 7;
// CrossSectionPolygon produces at most seven points (centre, two end points, four corners), so
// padding to this count always repeats the centre at least once.
constexpr int kPolygonPoints = 8;

QColor Colour(TColor c)
{
    const auto rgb = platform::vcl::ColorToRgb(c);
    return QColor(rgb.r, rgb.g, rgb.b);
}

QImage Ground(int width, int height)
{
    // Sizes below 1 are raised to 1 so the image is never null and a painter can open on it.
    QImage picture(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    picture.fill(Colour(ShapeTransparentColor));
    return picture;
}

// A line from one point to another, the end point itself not drawn.
void LineTo(QPainter& painter, QPoint from, QPoint to)
{
    if (from == to)
        return;
    // Stop one pixel short along the longer axis, as a pen that moves to the
    // end point leaves it undrawn.
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    const int steps = std::max(std::abs(dx), std::abs(dy));
    // Example: from (0,0) to (10,4) gives steps 10 and last (9, 3.6), so the line covers x 0..9
    // and leaves (10,4) blank.
    const QPointF last(to.x() - static_cast<double>(dx) / steps, to.y() - static_cast<double>(dy) / steps);
    painter.drawLine(QPointF(from), last);
}

void CentreMark(QPainter& painter, int cx, int cy)
{
    LineTo(painter, {cx - kMarkArm, cy}, {cx + kMarkArm, cy});
    LineTo(painter, {cx, cy - kMarkArm}, {cx, cy + kMarkArm});
}

void CornerHandles(QPainter& painter, int width, int height)
{
    // Both picture functions draw the handles last so nothing covers them; the right and bottom
    // handles start 8 pixels in from the width and height.
    const QColor handle = Colour(kHandleColor);
    painter.fillRect(QRect(0, 0, kHandleSide, kHandleSide), handle);
    painter.fillRect(QRect(width - 8, 0, 8, kHandleSide), handle);
    painter.fillRect(QRect(0, height - 8, kHandleSide, 8), handle);
    painter.fillRect(QRect(width - 8, height - 8, 8, 8), handle);
}

// The outline of a box from (left, top) to (right, bottom), both excluded.
QPolygon BoxOutline(int left, int top, int right, int bottom)
{
    // Example: left 0 and right 10 give x from 0 to 9, matching LineTo, which leaves the far end
    // undrawn.
    return QPolygon({QPoint(left, top), QPoint(left, bottom - 1), QPoint(right - 1, bottom - 1), QPoint(right - 1, top)});
}

// An ellipse within (left, top) to (right, bottom), both excluded.
QRectF EllipseBox(int left, int top, int right, int bottom)
{
    // Width and height are clamped at 0 so an inverted or tiny box never gives a negative size;
    // (1,1,49,49) gives a rectangle at (1,1) of size 47.
    return QRectF(left, top, std::max(0, right - left - 1), std::max(0, bottom - top - 1));
}

Qt::PenStyle BorderPen(int border)
{
    // Any value other than 0, 2 or 3, out-of-range ones included, draws solid.
    switch (border) {
    case 0: return Qt::NoPen;
    case 2: return Qt::DashLine;
    case 3: return Qt::DotLine;
    default: return Qt::SolidLine;
    }
}

enum class TEdge { Right, Top, Left, Bottom, None };

// The edge the From point lies on, first match.
TEdge FromEdge(QPoint p, int w, int h)
{
    // The tests run in order and overlap at corners, so a corner takes the first edge that
    // matches: (0,0) is Top here, while ToEdge calls it Left.
    if (p.y() > 0 && p.x() >= w)
        return TEdge::Right;
    if (p.y() <= 0 && p.x() <= w)
        return TEdge::Top;
    if (p.y() > 0 && p.x() <= 0)
        return TEdge::Left;
    if (p.y() >= h && p.x() > 0)
        return TEdge::Bottom;
    return TEdge::None;
}

// The edge the To point lies on, first match.
TEdge ToEdge(QPoint p, int w, int h)
{
    // The order differs from FromEdge: (0,h) is Bottom here but Left for a From point.
    if (p.y() <= h && p.x() >= w)
        return TEdge::Right;
    if (p.y() >= h && p.x() <= w)
        return TEdge::Bottom;
    if (p.y() <= h && p.x() <= 0)
        return TEdge::Left;
    if (p.y() <= 0 && p.x() >= 0)
        return TEdge::Top;
    return TEdge::None;
}

}  // namespace

QImage NewShapePicture(int shapeKind, int width, int height)
{
    QImage picture = Ground(width, height);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.setBrush(Colour(ShapeTransparentColor));
    if (shapeKind == 0)
        painter.drawPolygon(BoxOutline(0, 0, width, height));
    else if (shapeKind == 4)
        painter.drawEllipse(EllipseBox(1, 1, width - 1, height - 1));
    // The mark and the single radius sit at the rounded middle; for a 48 by 48 shape both
    // coordinates are 24.
    const int cx = Round(width / 2.0);
    const int cy = Round(height / 2.0);
    CentreMark(painter, cx, cy);
    // The radius of the default cross-section angle, 180.
    LineTo(painter, {cx, cy}, {0, cy});
    CornerHandles(painter, width, height);
    return picture;
}

QPoint CrossSectionEndPoint(double angle, int width, int height, int cx, int cy)
{
    // At 90 or 270 degrees t is huge, so dividing by t in the bottom and top cases gives a zero
    // offset and the point lands straight below or above the centre; at 180, t is near zero and
    // the left case gives (0, cy).
    const double t = std::tan(angle * std::numbers::pi / 180.0);
    // Example: a 100 by 100 box centred at (50,50) at 45 degrees gives t = 1 and the point
    // (100,100), the bottom-right corner.
    if (angle <= 45 || angle > 315)
        return {width, cy + Round(t * (width - cx))};
    if (angle <= 135)
        return {cx + Round((height - cy) / t), height};
    // Left and top edges measure from the centre's own distance to them.
    if (angle <= 225)
        return {0, cy - Round(t * cx)};
    return {cx - Round(cy / t), 0};
}

std::vector<QPoint> CrossSectionPolygon(const TShapeFigure& f)
{
    const int w = f.Width;
    const int h = f.Height;
    const QPoint centre(f.CenterX, f.CenterY);
    const QPoint p1 = CrossSectionEndPoint(f.FromAngle, w, h, f.CenterX, f.CenterY);
    const QPoint p2 = CrossSectionEndPoint(f.ToAngle, w, h, f.CenterX, f.CenterY);
    const QPoint tr(w, 0), tl(0, 0), bl(0, h), br(w, h);

    // The corners passed going from the From angle down to the To angle.
    std::vector<QPoint> corners;
    // From and To use different edge tests, so a corner shared by two edges can be classed
    // differently for the two ends.
    const TEdge e1 = FromEdge(p1, w, h);
    const TEdge e2 = ToEdge(p2, w, h);
    switch (e1) {
    case TEdge::Right:
        if (e2 == TEdge::Right) {
            // Both ends on the right edge: the way round the whole box only
            // when the sector passes through the left, else a narrow wedge.
            if (f.FromAngle > 180 && f.ToAngle < 180)
                corners = {tr, tl, bl, br};
        } else if (e2 == TEdge::Bottom) {
            // Example: From 350 down to To 100 passes 315, 225 and 135, so the top-right, top-left
            // and bottom-left corners, in that order.
            corners = {tr, tl, bl};
        } else if (e2 == TEdge::Left) {
            corners = {tr, tl};
        } else if (e2 == TEdge::Top) {
            // From on the right and To on the top, such as 350 down to 260, passes only the
            // top-right corner.
            corners = {tr};
        }
        break;
    case TEdge::Top:
        if (e2 == TEdge::Right)
            corners = {tl, bl, br};
        else if (e2 == TEdge::Bottom)
            corners = {tl, bl};
        else if (e2 == TEdge::Left)
            corners = {tl};
        break;
    case TEdge::Left:
        if (e2 == TEdge::Right)
            corners = {bl, br};
        else if (e2 == TEdge::Bottom)
            corners = {bl};
        break;
    case TEdge::Bottom:
        if (e2 == TEdge::Right)
            corners = {br};
        break;
    case TEdge::None: break;
    }

    // Example: From 350 and To 260 give the centre, p1, top-right, p2, then four more copies of
    // the centre.
    std::vector<QPoint> points{centre, p1};
    points.insert(points.end(), corners.begin(), corners.end());
    points.push_back(p2);
    points.resize(kPolygonPoints, centre);
    return points;
}

std::vector<QRect> RingBounds(const TShapeFigure& f)
{
    std::vector<QRect> rings;
    const int n = f.Rings;
    // A count of zero or below gives an empty list.
    if (n < 1)
        return rings;
    // Each side is split into Rings + 1 steps, each measured along the centre's own distance to
    // that side.
    const double steps = n + 1;
    const int sl = Round(f.CenterX / steps);
    const int st = Round(f.CenterY / steps);
    const int sr = Round((f.Width - f.CenterX) / steps);
    const int sb = Round((f.Height - f.CenterY) / steps);
    // Example: Rings 3, Width 100 and CenterX 40 give steps of 10 on the left and 15 on the right,
    // so the rings run 10 to 85, 20 to 70 and 30 to 55.
    for (int k = 1; k <= n; ++k) {
        const int left = sl * k;
        const int top = st * k;
        const int right = f.CenterX + sr * (n + 1 - k);
        const int bottom = f.CenterY + sb * (n + 1 - k);
        rings.emplace_back(left, top, right - left, bottom - top);
    }
    return rings;
}

QImage DrawShapePicture(const TShapeFigure& f)
{
    const int w = f.Width;
    const int h = f.Height;
    const int cx = f.CenterX;
    const int cy = f.CenterY;
    QImage picture = Ground(w, h);
    QPainter painter(&picture);

    // clNone means no fill, so the interior takes the transparent colour and shows what lies
    // behind.
    const QColor fill = f.Fill == platform::vcl::clNone ? Colour(ShapeTransparentColor) : Colour(f.Fill);
    painter.setBrush(fill);
    painter.setPen(QPen(Qt::black, 1, BorderPen(f.Border)));

    // Rings are drawn only when ShowRings is set, after the outline and with the same brush and
    // border pen, so each one paints over those outside it.
    const std::vector<QRect> rings = f.ShowRings ? RingBounds(f) : std::vector<QRect>{};
    if (f.Style == 1) {
        painter.drawEllipse(EllipseBox(1, 1, w - 2, h - 2));
        for (const QRect& r : rings)
            painter.drawEllipse(EllipseBox(r.x(), r.y(), r.x() + r.width(), r.y() + r.height()));
    } else {
        painter.drawPolygon(BoxOutline(0, 0, w, h));
        for (const QRect& r : rings)
            painter.drawPolygon(BoxOutline(r.x(), r.y(), r.x() + r.width(), r.y() + r.height()));
    }

    // The centre mark is always solid, whatever the border style, and it is drawn before the cut
    // so the cut erases any part of it inside the sector.
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    CentreMark(painter, cx, cy);

    if (f.FromAngle != f.ToAngle) {
        const std::vector<QPoint> points = CrossSectionPolygon(f);
        painter.setBrush(Colour(ShapeTransparentColor));
        // With pen and brush both in the transparent colour, the polygon erases the outline, rings
        // and mark inside the sector.
        painter.setPen(QPen(Colour(ShapeTransparentColor), 1));
        painter.drawPolygon(QPolygon(QList<QPoint>(points.begin(), points.end())));
        painter.setPen(QPen(Qt::black, 1));
        // points[1] is the From end point; the To end is computed again rather than read from the
        // padded list, where its index depends on how many corners were inserted.
        painter.drawLine(QPoint(cx, cy), points[1]);
        painter.drawLine(QPoint(cx, cy), CrossSectionEndPoint(f.ToAngle, w, h, cx, cy));
    }
    CornerHandles(painter, w, h);
    return picture;
}

QPoint ScaledCenter(QPoint center, QSize oldSize, QSize newSize)
{
    // The centre keeps its fraction of the old size, and an empty old size falls back to the
    // middle. Example: (30,20) in 60 by 40, resized to 120 by 80, gives (60,40).
    const double fx = oldSize.width() > 0 ? static_cast<double>(center.x()) / oldSize.width() : 0.5;
    const double fy = oldSize.height() > 0 ? static_cast<double>(center.y()) / oldSize.height() : 0.5;
    return {Round(newSize.width() * fx), Round(newSize.height() * fy)};
}
