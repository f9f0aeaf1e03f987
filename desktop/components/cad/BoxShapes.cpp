// The rectangle, the ellipse and the group.
#include "desktop/components/cad/BoxShapes.h"

#include <cmath>

#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/Units.h"

namespace desktop::components::cad {

// ---- TMyRectangle

void TMyRectangle::AddPoint(QPoint p)
{
    // The first click places corner 0. The second click adds the other three corners,
    // axis-aligned, in the order (p.x, first.Y), p, (first.X, p.y), so the nodes run around the
    // box and 0 and 2 are opposite. Calls with any other node count are ignored.
    if (NodeCount() == 0) {
        AddNode(MyPointOf(p));
        return;
    }
    if (NodeCount() != 1)
        return;
    const TMyPoint first = ScreenNode(0);
    AddNode(MyPoint(p.x(), first.Y));
    AddNode(MyPointOf(p));
    AddNode(MyPoint(first.X, p.y()));
}

// Creation ends once the second click has produced all four nodes.
bool TMyRectangle::IsCreateComplete(Qt::MouseButton, QPoint) { return NodeCount() == 4; }

namespace {

QPolygonF Closed(QPolygonF points)
{
    // Repeating the first point lets a polyline draw the closing edge; an empty polygon stays
    // empty.
    if (!points.isEmpty())
        points << points.first();
    return points;
}

}  // namespace

QPolygonF TMyRectangle::ScreenOutline() const
{
    // A box without its four corners has them at the origin.
    QPolygonF points;
    for (int i = 0; i < 4; ++i)
        points << QPointF(PointOf(ScreenNode(i)));
    return Closed(points);
}

void TMyRectangle::DrawBox(TCanvas& canvas)
{
    ApplyStyle(canvas);
    FillAndStrokePolygon(canvas, KeptScreenPoints(0, [this] { return ScreenOutline(); }), true);
}

void TMyRectangle::Draw(TCanvas& canvas)
{
    DrawBox(canvas);
    DrawInfoText(canvas);
}

void TMyRectangle::DrawHandles(TCanvas& canvas)
{
    // Corner handles are drawn only while HotShow is on; the caption handle is always drawn.
    if (SurfaceOf().HotShow()) {
        for (int i = 0; i < 4 && i < NodeCount(); ++i)
            DrawNodeHandle(canvas, ScreenNode(i));
    }
    DrawCaptionHandle(canvas, ToScreen(CaptionPos()));
}

void TMyRectangle::DrawCreateOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint)
{
    // Normalized, so a drag up or to the left still gives a positive size.
    canvas.Rectangle(QRectF(QPointF(fromPoint), QPointF(toPoint)).normalized());
}

void TMyRectangle::DrawMoveOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint)
{
    canvas.Polyline(Closed(MovedScreenPolygon(fromPoint, toPoint, 4)));
}

void TMyRectangle::DrawRotateOutline(TCanvas& canvas, TMyPoint centre, double angle)
{
    canvas.Polyline(Closed(TurnedScreenPolygon(centre, angle, 4)));
}

TMyPoint TMyRectangle::GetCenter() const
{
    if (NodeCount() >= 4) {
        // The centre is where diagonals 0-2 and 1-3 cross; with fewer nodes, or when
        // LineIntersection finds no crossing, ComputeCenter is used.
        if (const auto crossing = LineIntersection(Node(0), Node(2), Node(1), Node(3)))
            return *crossing;
    }
    return ComputeCenter();
}

TMyPoint TMyRectangle::GetScreenCenter() const { return ToScreen(GetCenter()); }

int TMyRectangle::HandleAt(QPoint p) { return NodeHandleAt(p); }

QCursor TMyRectangle::GetCursorAt(int x, int y)
{
    const QPoint p(x, y);
    // Away from every corner handle, the cursor is a crosshair.
    if (HandleAt(p) < 0)
        return QCursor(Qt::CrossCursor);
    // The corner's side of the centre, both on the screen.
    const TMyPoint c = ToScreen(Center());
    const TMyPoint m = MyPointOf(p);
    // The cursor follows the pointer's quadrant around the centre: top-left and bottom-right give
    // the falling diagonal, the other two give the rising one.
    if (LeftAbove(c, m))
        return QCursor(Qt::SizeFDiagCursor);
    if (RightAbove(c, m) || LeftBelow(c, m))
        return QCursor(Qt::SizeBDiagCursor);
    if (RightBelow(c, m))
        return QCursor(Qt::SizeFDiagCursor);
    return QCursor(Qt::CrossCursor);
}

bool TMyRectangle::ContainsPoint(TCanvas&, QPoint p)
{
    // Even-odd filling decides whether the point is inside; a box without four nodes never
    // contains a point.
    return NodeCount() >= 4 && ScreenOutline().containsPoint(p, Qt::OddEvenFill);
}

QString TMyRectangle::GetMeasureText(QPoint fromPoint, QPoint toPoint) const
{
    // The corner takes toPoint's x and fromPoint's y, so w is measured along the start row and h
    // from the end point straight up or down to that corner.
    const TMyPoint corner = MyPoint(toPoint.x(), fromPoint.y());
    const int w = MyDistance(MyPointOf(fromPoint), corner);
    const int h = MyDistance(MyPointOf(toPoint), corner);
    const TMyCAD& cad = SurfaceOf();
    return SizeText(w, h, cad.TheUNIT(), cad.Ratio(), Zoom(), cad.PixelsPerInch());
}

std::optional<std::array<TMyPoint, 4>> TMyRectangle::DraggedCorners(const std::array<TMyPoint, 4>& corners, int h,
                                                                    TMyPoint t, TMyPoint centre, double angle)
{
    // A handle outside 0..3 leaves the corners unchanged.
    if (h < 0 || h > 3)
        return std::nullopt;
    // The neighbour on the same horizontal side and the one on the same vertical side.
    static constexpr int kHorizontal[] = {1, 0, 3, 2};
    static constexpr int kVertical[] = {3, 2, 1, 0};
    const int nh = kHorizontal[h];
    const int nv = kVertical[h];
    // Everything in the box's own, unturned frame.
    std::array<TMyPoint, 4> flat{};
    for (size_t i = 0; i < 4; ++i)
        flat[i] = RotatePoint(corners[i], centre, -angle);
    const TMyRect b = BoundsOfPoints(TArrMyPoint(flat.begin(), flat.end()));
    const TMyPoint o = flat[static_cast<size_t>(h)];
    const TMyPoint d = RotatePoint(t, centre, -angle);
    // The corner stays on its side of the opposite corner.
    const bool taken = (RightBelow(centre, o) && RightBelow({b.Right, b.Bottom}, d)) ||
                       (LeftAbove(centre, o) && LeftAbove({b.Left, b.Top}, d)) ||
                       (LeftBelow(centre, o) && LeftBelow({b.Left, b.Bottom}, d)) ||
                       (RightAbove(centre, o) && RightAbove({b.Right, b.Top}, d));
    if (!taken)
        return std::nullopt;
    // The opposite corner stays put. The horizontal neighbour takes only dy and the vertical
    // neighbour only dx, so the box stays a rectangle. For example, moving corner 0 from (0,0) to
    // (-10,-5) takes (100,0) to (100,-5) and (0,50) to (-10,50).
    const double dx = static_cast<double>(d.X) - o.X;
    const double dy = static_cast<double>(d.Y) - o.Y;
    std::array<TMyPoint, 4> moved = corners;
    // The moved corners are turned forward again by the angle into the shape's frame.
    moved[static_cast<size_t>(h)] = RotatePoint(d, centre, angle);
    const TMyPoint a = flat[static_cast<size_t>(nh)];
    moved[static_cast<size_t>(nh)] = RotatePoint(MyPoint(a.X, a.Y + dy), centre, angle);
    const TMyPoint v = flat[static_cast<size_t>(nv)];
    moved[static_cast<size_t>(nv)] = RotatePoint(MyPoint(v.X + dx, v.Y), centre, angle);
    return moved;
}

void TMyRectangle::MoveHandle(QPoint, QPoint toPoint)
{
    if (NodeCount() == 4) {
        const std::array<TMyPoint, 4> corners = {Node(0), Node(1), Node(2), Node(3)};
        const double z = Zoom();
        // Dividing by the zoom turns the screen target into node coordinates, the frame of Node
        // and GetCenter.
        const auto moved =
            DraggedCorners(corners, HotHandle(), MyPoint(toPoint.x() / z, toPoint.y() / z), GetCenter(), Angle());
        if (moved)
            SetNodes(TArrMyPoint(moved->begin(), moved->end()));
    }
    // The centre is recomputed even when the drag was refused or the box lacks four nodes.
    SetCenter(ComputeCenter());
}

void TMyRectangle::DrawHandleMoveOutline(TCanvas& canvas, QPoint, QPoint toPoint)
{
    if (NodeCount() != 4)
        return;
    const std::array<TMyPoint, 4> corners = {ScreenNode(0), ScreenNode(1), ScreenNode(2), ScreenNode(3)};
    // The same rule, applied to screen nodes and the screen centre, gives the outline shown while
    // dragging.
    const auto moved = DraggedCorners(corners, HotHandle(), MyPointOf(toPoint), GetScreenCenter(), Angle());
    if (!moved)
        return;
    QPolygonF points;
    for (const TMyPoint& p : *moved)
        points << QPointF(PointOf(p));
    canvas.Polyline(Closed(points));
}

// The area of the unturned sides, so turning the box does not change it; the product is taken in
// double.
double TMyRectangle::Area() const { return static_cast<double>(UnrotatedWidth()) * UnrotatedHeight(); }

void TMyRectangle::UpdateInfo(QString& text)
{
    const TMyCAD& cad = SurfaceOf();
    // The text goes back through the parameter and is also stored with SetInfo.
    text = AreaText(Area(), cad.TheUNIT(), cad.Ratio(), cad.PixelsPerInch());
    SetInfo(text);
}

// ---- TMyEllipse

namespace {

// sin and cos of every 5 degrees, 0 to 360.
struct UnitCircle {
    UnitCircle()
    {
        // There are 73 entries in steps of 5 degrees, so entry 72 repeats entry 0 (360 degrees)
        // and the outline closes.
        for (int i = 0; i <= 72; ++i) {
            Sin[i] = std::sin(i * kPi / 36);
            Cos[i] = std::cos(i * kPi / 36);
        }
    }
    std::array<double, 73> Sin{};
    std::array<double, 73> Cos{};
};

}  // namespace

QPolygonF TMyEllipse::ScreenEllipse(TMyPoint centre) const
{
    // The table is static, so it is built once, on the first call.
    static const UnitCircle unit;
    const double z = Zoom();
    // The semi-axes are half the unturned sides, scaled to screen pixels by the zoom.
    const double a = z * UnrotatedWidth() / 2;
    const double b = z * UnrotatedHeight() / 2;
    const double c = std::cos(Angle());
    const double s = std::sin(Angle());
    QPolygonF points;
    points.reserve(73);
    for (int i = 0; i <= 72; ++i) {
        // (a sin, b cos) turned by Angle about the centre.
        const double x = a * unit.Sin[i];
        const double y = b * unit.Cos[i];
        // This is the usual rotation by Angle, added to the given centre.
        points << QPointF(PointOf(MyPoint(centre.X + c * x - s * y, centre.Y + s * x + c * y)));
    }
    return points;
}

void TMyEllipse::Draw(TCanvas& canvas)
{
    ApplyStyle(canvas);
    FillAndStrokePolygon(canvas, KeptScreenPoints(1, [this] { return ScreenEllipse(GetScreenCenter()); }), true);
    DrawInfoText(canvas);
}

void TMyEllipse::DrawMoveOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint)
{
    const TMyPoint c = GetScreenCenter();
    canvas.BeginPath();
    // The outline is shifted by the drag offset and drawn as a path that is both stroked and
    // filled.
    canvas.Polygon(ScreenEllipse(MyPoint(c.X + toPoint.x() - fromPoint.x(), c.Y + toPoint.y() - fromPoint.y())));
    canvas.EndPath();
    canvas.StrokeAndFillPath();
}

void TMyEllipse::DrawCreateOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint)
{
    canvas.Ellipse(QRectF(QPointF(fromPoint), QPointF(toPoint)).normalized());
}

// Pi times the two semi-axes; e.g. a 100 x 50 box gives pi * 50 * 25, about 3927.
double TMyEllipse::Area() const { return kPi * (UnrotatedWidth() / 2.0) * (UnrotatedHeight() / 2.0); }

// ---- TMyGroup

void TMyGroup::Draw(TCanvas& canvas) { DrawInfoText(canvas); }

}  // namespace desktop::components::cad
