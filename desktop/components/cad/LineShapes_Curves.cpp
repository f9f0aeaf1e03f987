// The curved figures: the chain of cubic curves and the three-point arc.
#include <QLineF>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "desktop/components/cad/CanvasStyles.h"
#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/LineShapes.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/ShapeStream.h"

namespace desktop::components::cad {

namespace {

// How near a curve a point must lie to hit it, pixels.
constexpr double kCurveHitDistance = 10;
// The most points an arc is drawn with: an arc of a huge circle (three nodes
// almost on one line) takes longer steps rather than stalling the paint.
constexpr int kMaxArcPoints = 20000;

// Projects P onto the line through A and B as the fraction t of the way from A. It clamps t to
// 0..1 so the nearest point stays on the segment, then measures to that point. For A = (0,0), B =
// (10,0), P = (15,3), t = 1.5 is clamped to 1, giving the distance to (10,0), about 5.83. A
// segment of zero length gives t = 0, the distance to A.
double DistanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    double t = length2 > 0 ? QPointF::dotProduct(p - a, ab) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return QLineF(p, a + t * ab).length();
}

// Whether P lies nearer than the distance to the polyline through the points.
bool NearPolyline(const QPolygonF& points, QPointF p, double distance)
{
    // A single point acts as a circle of the given radius; an empty list has no segments and hits
    // nothing.
    if (points.size() == 1)
        return QLineF(p, points.first()).length() < distance;
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        if (DistanceToSegment(p, points[i], points[i + 1]) < distance)
            return true;
    }
    return false;
}

// The points as whole screen pixels (PointOf), in their order, ready for the canvas.
QPolygonF Rounded(const TArrMyPoint& points)
{
    QPolygonF out;
    out.reserve(static_cast<qsizetype>(points.size()));
    for (const TMyPoint& p : points)
        out << QPointF(PointOf(p));
    return out;
}

// std::nearbyint uses the current rounding mode, which by default rounds to the nearest integer
// with halves going to the even one.
QPointF RoundedPoint(double x, double y) { return QPointF(std::nearbyint(x), std::nearbyint(y)); }

}  // namespace

// ---- TMyPolyBezier

void TMyPolyBezier::AddPoint(QPoint p)
{
    // AddNode runs first, so n counts the new node, and the check passes at n = 4, 7, 10..., when
    // a click lands on joint index 3, 6, 9... With clicks C0..C3, at n = 4 node 3 becomes the
    // midpoint of C2 and C3 and C3 moves to node 4, leaving five nodes. The next joint comes with
    // the click that makes n = 7.
    AddNode(MyPointOf(p));
    const int n = NodeCount();
    if (n < 4 || (n - 4) % 3 != 0)
        return;
    // The click becomes the control after a new joint, which lies midway
    // between it and the control before.
    TArrMyPoint nodes = Nodes();
    const TMyPoint clicked = nodes[static_cast<size_t>(n - 1)];
    const TMyPoint before = nodes[static_cast<size_t>(n - 2)];
    nodes.push_back(clicked);
    nodes[static_cast<size_t>(n - 1)] = MyPoint((before.X + clicked.X) / 2.0, (before.Y + clicked.Y) / 2.0);
    SetNodes(std::move(nodes));
}

// Finishing needs at least four nodes whose last two round to one pixel. After the duplicate goes,
// four nodes are one curve and three wait for more. Otherwise the click is added until the count
// is 3k + 1: 6 nodes get one more, 5 get two. AddNode inserts no joints.
bool TMyPolyBezier::IsCreateComplete(Qt::MouseButton, QPoint p)
{
    int n = NodeCount();
    if (n <= 3 || PointOf(ScreenNode(n - 1)) != PointOf(ScreenNode(n - 2)))
        return false;
    // The second click of the double click adds no node.
    DeleteNode(--n);
    if (n == 4)
        return true;
    if (n == 3)
        return false;
    // The last curve is filled up with the clicked point.
    for (; (n - 1) % 3 != 0; ++n)
        AddNode(MyPointOf(p));
    return true;
}

void TMyPolyBezier::DrawCreateOutline(TCanvas& canvas, QPoint, QPoint toPoint)
{
    QPolygonF points = ScreenPolygon();
    // The mouse point stands for the nodes the curve still lacks.
    const int count = (NodeCount() - 4) / 3 * 3 + 7;
    while (points.size() < count)
        points << QPointF(toPoint);
    canvas.PolyBezier(points);
}

void TMyPolyBezier::Draw(TCanvas& canvas)
{
    ApplyStyle(canvas);
    canvas.BeginPath();
    // The geometric pen is chosen between BeginPath and EndPath, before the curve is recorded. The
    // recorded path is then stroked through the kept figure.
    SelectGeometricPen(canvas, Pen().Style(), Pen().Width(), Pen().Color());
    canvas.PolyBezier(ScreenPolygon());
    canvas.EndPath();
    // A brush closes and fills the figure.
    if (Brush().Style() == TBrushStyle::bsClear)
        canvas.StrokePath(&KeptFigure());
    else
        canvas.StrokeAndFillPath(&KeptFigure());
    canvas.RestorePen();
    DrawInfoText(canvas);
}

void TMyPolyBezier::DrawHandles(TCanvas& canvas)
{
    // Without HotShow nothing is drawn, not even the caption handle, unlike the arc's handles.
    if (!SurfaceOf().HotShow())
        return;
    const int n = NodeCount();
    for (int i = 0; i < n; ++i)
        DrawNodeHandle(canvas, ScreenNode(i));
    if (n > 4) {
        // The controls of each joint on one grey line.
        canvas.Pen().SetColor(clGray);
        // j runs over the joints that have a control on each side. For 10 nodes the grey lines
        // join nodes 2-4 and 5-7; node 9 is the end and is skipped.
        for (int j = 3; j < n - 1; j += 3)
            DrawSegment(canvas, ScreenNode(j - 1), ScreenNode(j + 1));
    }
    DrawCaptionHandle(canvas, ToScreen(CaptionPos()));
}

int TMyPolyBezier::HandleAt(QPoint p) { return NodeHandleAt(p); }

bool TMyPolyBezier::ContainsPoint(TCanvas& canvas, QPoint p)
{
    // The canvas's path machinery flattens the curves into polylines, and the hit test measures to
    // each flattened part.
    canvas.BeginPath();
    canvas.PolyBezier(ScreenPolygon());
    canvas.EndPath();
    const QList<QPolygonF> parts = canvas.FlattenedPath();
    return std::any_of(parts.begin(), parts.end(),
                       [&](const QPolygonF& part) { return NearPolyline(part, p, kCurveHitDistance); });
}

void TMyPolyBezier::DrawMoveOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint)
{
    canvas.PolyBezier(MovedScreenPolygon(fromPoint, toPoint));
}

void TMyPolyBezier::DrawRotateOutline(TCanvas& canvas, TMyPoint centre, double angle)
{
    canvas.PolyBezier(TurnedScreenPolygon(centre, angle));
}

TArrMyPoint TMyPolyBezier::DraggedScreenNodes(int h, QPoint fromPoint, QPoint toPoint) const
{
    const int n = NodeCount();
    TArrMyPoint s;
    s.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        s.push_back(ScreenNode(i));
    // An index that is not a node leaves every node where it is.
    if (!IsNode(h))
        return s;
    const double dx = toPoint.x() - fromPoint.x();
    const double dy = toPoint.y() - fromPoint.y();
    auto shift = [&](int i) { s[static_cast<size_t>(i)] = MyPoint(s[static_cast<size_t>(i)].X + dx, s[static_cast<size_t>(i)].Y + dy); };
    auto turnPartner = [&](int joint, int partner) {
        const TMyPoint centre = s[static_cast<size_t>(joint)];
        // The partner turns by the angle DragRotationAngle finds for the drag about the joint. The
        // joint is read while only node h has moved.
        const double a = DragRotationAngle(MyPointOf(fromPoint), MyPointOf(toPoint), centre);
        s[static_cast<size_t>(partner)] = RotatePoint(s[static_cast<size_t>(partner)], centre, a);
    };
    // The dragged node always follows the drag; what happens to the rest depends on its place in
    // the chain. With 7 nodes, handle 2 turns node 4 about joint 3, and handle 4 turns node 2
    // about it. Handle 3 carries nodes 2 and 4 along, and handles 0, 1, 5 and 6 move alone.
    shift(h);
    if (h <= 1 || h >= n - 2)
        return s;  // the start, the end and their controls move alone
    switch (h % 3) {
    case 2: turnPartner(h + 1, h + 2); break;  // the control before joint h + 1
    case 1: turnPartner(h - 1, h - 2); break;  // the control after joint h - 1
    default:                                     // a joint takes its controls along
        shift(h - 1);
        shift(h + 1);
        break;
    }
    return s;
}

void TMyPolyBezier::MoveHandle(QPoint fromPoint, QPoint toPoint)
{
    const TArrMyPoint moved = DraggedScreenNodes(HotHandle(), fromPoint, toPoint);
    for (int i = 0; i < NodeCount(); ++i) {
        // Untouched nodes keep their exact drawing units.
        if (!(moved[static_cast<size_t>(i)] == ScreenNode(i)))
            SetScreenNode(i, moved[static_cast<size_t>(i)]);
    }
    // The text UpdateInfo fills is not used here. The centre is recomputed from the moved nodes.
    QString text;
    UpdateInfo(text);
    SetCenter(ComputeCenter());
}

void TMyPolyBezier::DrawHandleMoveOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint)
{
    const int h = HotHandle();
    const int n = NodeCount();
    const TArrMyPoint moved = DraggedScreenNodes(h, fromPoint, toPoint);
    const QPolygonF points = Rounded(moved);
    if (IsNode(h) && h > 1 && h < n - 2) {
        // Picks the control line across the affected joint. For h % 3 == 2 it joins h and h + 2,
        // for h % 3 == 1 it joins h - 2 and h, and for a joint it joins h - 1 and h + 1. With h =
        // 5 the line runs from node 5 to node 7 across joint 6. The bounds match
        // DraggedScreenNodes, so the ends and their controls get no line.
        const int a = h % 3 == 2 ? h : (h % 3 == 1 ? h - 2 : h - 1);
        const int b = h % 3 == 2 ? h + 2 : (h % 3 == 1 ? h : h + 1);
        canvas.MoveTo(points[a]);
        canvas.LineTo(points[b]);
    }
    canvas.PolyBezier(points);
    QString text;
    UpdateInfo(text);
}

// ---- The arc's curves

std::optional<QPolygonF> CircleArcPoints(QPoint p0, QPoint p1, QPoint p2, TArcStyle style, QPointF* centre)
{
    // P1 equal to P2 fixes no circle; P0 equal to P1 makes d zero below.
    if (p1 == p2)
        return std::nullopt;
    const double x0 = p0.x(), y0 = p0.y(), x1 = p1.x(), y1 = p1.y(), x2 = p2.x(), y2 = p2.y();
    const double d = (y2 - y1) * (x0 - x1) - (x1 - x2) * (y1 - y0);
    if (d == 0)
        return std::nullopt;  // the points lie on one line
    const double a = x0 * x0 - x1 * x1 + y0 * y0 - y1 * y1;
    const double b = x2 * x2 - x1 * x1 + y2 * y2 - y1 * y1;
    // The centre solves the perpendicular bisectors of P0-P1 and P1-P2. P0 = (10,0), P1 = (0,10),
    // P2 = (-10,0) give d = -200 and a = b = 0, so the centre is (0,0) and r = 10.
    const double cx = (a * (y2 - y1) + b * (y1 - y0)) / (2 * d);
    const double cy = (a * (x1 - x2) + b * (x0 - x1)) / (2 * d);
    const double r = std::hypot(x0 - cx, y0 - cy);
    if (centre)
        *centre = QPointF(cx, cy);

    const double a0 = std::atan2(y0 - cy, x0 - cx);
    double a2 = std::atan2(y2 - cy, x2 - cx);
    // Steps of about 3.8 pixels along the arc; finer on small circles.
    const double k = r < 5.08 ? 0.015 : r < 7.62 ? 0.06 : r < 25.4 ? 0.075 : 0.15;
    double step = k * 25.4 / r;
    // The arc runs from P0 to P2 with growing angle; P1 only fixes the circle.
    if (a2 < a0)
        a2 += 6.28319;
    double n = Round((a2 - a0) / step + 0.5);
    if (n == 0)
        n = Round(6.28319 / step + 0.5);  // P0 and P2 meet: the full circle
    // Scaling the step by n / kMaxArcPoints keeps n × step equal to the sweep while capping the
    // count; n is a double, so the ratio is not truncated.
    if (n > kMaxArcPoints) {
        step *= n / kMaxArcPoints;
        n = kMaxArcPoints;
    }

    QPolygonF points;
    points.reserve(static_cast<qsizetype>(n) + 3);
    // Each point is rounded to whole pixels. The polyline has n + 1 points before any closing
    // ones.
    const QPointF start = RoundedPoint(cx + r * std::cos(a0), cy + r * std::sin(a0));
    points << start;
    for (int i = 1; i <= n; ++i)
        points << RoundedPoint(cx + r * std::cos(a0 + i * step), cy + r * std::sin(a0 + i * step));
    // asArc adds nothing, so the curve stays open.
    if (style == TArcStyle::asChord)
        points << start;
    else if (style == TArcStyle::asSector)
        points << RoundedPoint(cx, cy) << start;
    return points;
}

QPolygonF EllipseArcPoints(QPoint p0, QPoint p1, QPoint p2)
{
    const double x0 = p0.x(), y0 = p0.y(), x1 = p1.x(), y1 = p1.y();
    // gx and gy are the t² terms of the numerator, so x(t) = (gx t² + 2(x1 − x0) t + x0) / (t² +
    // 1) for t in 0..1, and likewise for y. At t = 0 this is P0, leaving toward P1. At t = 1 the
    // numerator is 2·x2 over 2, so the curve ends at P2.
    const double gx = x0 + 2.0 * p2.x() - 2 * x1;
    const double gy = y0 + 2.0 * p2.y() - 2 * y1;
    // Larger |g| gives more steps: P0 = (0,0), P1 = (10,0), P2 = (10,10) give g = (0,20) and √(20
    // × 100) ≈ 44.7, about 45 steps. When g is zero, as with three equal points, steps is 0, the
    // loop never divides, and only P0 and P2 remain.
    const int steps = Round(std::sqrt(std::sqrt(gx * gx + gy * gy) * 100));
    QPolygonF points;
    points.reserve(steps + 2);
    points << QPointF(p0);
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double w = t * t + 1;
        points << RoundedPoint((gx * t * t + (2 * x1 - 2 * x0) * t + x0) / w, (gy * t * t + (2 * y1 - 2 * y0) * t + y0) / w);
    }
    points << QPointF(p2);
    return points;
}

// ---- TMyElliArc

void TMyElliArc::SetArcMode(TArcMode mode)
{
    // Only a real change calls ExtentChanged; mode and style both change the outline that
    // ScreenExtent measures.
    if (arcMode_ == mode)
        return;
    arcMode_ = mode;
    ExtentChanged();
}

void TMyElliArc::SetArcStyle(TArcStyle style)
{
    if (arcStyle_ == style)
        return;
    arcStyle_ = style;
    ExtentChanged();
}

std::array<QPoint, 3> TMyElliArc::DrawingPoints() const
{
    // Missing nodes repeat the last one placed, so an arc still being created can be drawn and
    // hit-tested.
    const int n = NodeCount();
    const QPoint p0 = PointOf(ScreenNode(0));
    const QPoint p1 = n >= 2 ? PointOf(ScreenNode(1)) : p0;
    const QPoint p2 = n >= 3 ? PointOf(ScreenNode(2)) : p1;
    return {p0, p1, p2};
}

QPolygonF TMyElliArc::CurvePoints(const std::array<QPoint, 3>& p) const
{
    if (arcMode_ == TArcMode::amEllipse)
        return EllipseArcPoints(p[0], p[1], p[2]);
    // An arc the points do not fix yields an empty polygon, which ScreenExtent treats as no curve.
    return CircleArcPoints(p[0], p[1], p[2], arcStyle_).value_or(QPolygonF());
}

void TMyElliArc::DrawCircleArc(TCanvas& canvas, QPoint p0, QPoint p1, QPoint p2, bool fill) const
{
    const std::optional<QPolygonF> points = CircleArcPoints(p0, p1, p2, arcStyle_);
    if (!points)
        return;
    // Only chord and sector are closed; an open asArc, or a call with fill false, is not filled.
    if (fill && arcStyle_ != TArcStyle::asArc) {
        // Painted at once, also while the outline is recorded as a path.
        QPainterPath region;
        region.setFillRule(Qt::OddEvenFill);
        region.addPolygon(*points);
        canvas.FillPath(region, Brush().ToQBrush());
    }
    canvas.Polyline(*points);
}

void TMyElliArc::DrawEllipseArc(TCanvas& canvas, QPoint p0, QPoint p1, QPoint p2) const
{
    canvas.Polyline(EllipseArcPoints(p0, p1, p2));
}

void TMyElliArc::DrawOutlineCurve(TCanvas& canvas, const std::array<QPoint, 3>& points) const
{
    canvas.Polyline(CurvePoints(points));
}

void TMyElliArc::Draw(TCanvas& canvas)
{
    ApplyStyle(canvas);
    canvas.BeginPath();
    SelectGeometricPen(canvas, Pen().Style(), Pen().Width(), Pen().Color());
    const std::array<QPoint, 3> p = DrawingPoints();
    // Ellipse mode is never filled, and StrokePath below only strokes; the circle's fill comes
    // from DrawCircleArc painting it directly.
    if (arcMode_ == TArcMode::amEllipse)
        DrawEllipseArc(canvas, p[0], p[1], p[2]);
    else
        DrawCircleArc(canvas, p[0], p[1], p[2], true);
    canvas.EndPath();
    canvas.StrokePath(&KeptFigure());
    canvas.RestorePen();
    DrawInfoText(canvas);
}

void TMyElliArc::DrawMoveOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint)
{
    std::array<QPoint, 3> p = DrawingPoints();
    // The rounded points shift by the whole drag, in pixels.
    for (QPoint& q : p)
        q += toPoint - fromPoint;
    DrawOutlineCurve(canvas, p);
}

void TMyElliArc::DrawRotateOutline(TCanvas& canvas, TMyPoint centre, double angle)
{
    // Only the rotation outline sets the XOR style itself; the turned points are rounded back to
    // pixels.
    SetXorOutlineStyle(canvas);
    std::array<QPoint, 3> p = DrawingPoints();
    for (QPoint& q : p)
        q = PointOf(RotatePoint(MyPointOf(q), centre, angle));
    DrawOutlineCurve(canvas, p);
}

void TMyElliArc::DrawHandleMoveOutline(TCanvas& canvas, QPoint, QPoint toPoint)
{
    std::array<QPoint, 3> p = DrawingPoints();
    const int h = HotHandle();
    // The hot node is drawn at the mouse point itself rather than shifted by the drag; a hot
    // handle outside 0..2 leaves the curve unchanged.
    if (h >= 0 && h < 3)
        p[static_cast<size_t>(h)] = toPoint;
    DrawOutlineCurve(canvas, p);
}

void TMyElliArc::DrawCreateOutline(TCanvas& canvas, QPoint, QPoint toPoint)
{
    const int n = NodeCount();
    // With no node there is no outline.
    if (n == 0)
        return;
    const QPoint p0 = PointOf(ScreenNode(0));
    // In ellipse mode a single node uses the mouse as both P1 and P2. In circle mode the third
    // point is always the mouse, and a placed node 2 is not used.
    if (arcMode_ == TArcMode::amEllipse) {
        const QPoint p1 = n >= 2 ? PointOf(ScreenNode(1)) : toPoint;
        DrawEllipseArc(canvas, p0, p1, toPoint);
        return;
    }
    DrawNodeHandle(canvas, ScreenNode(0));
    if (n < 2)
        return;
    DrawNodeHandle(canvas, ScreenNode(1));
    SetXorOutlineStyle(canvas);
    // An arc the points do not fix draws nothing.
    DrawCircleArc(canvas, p0, PointOf(ScreenNode(1)), toPoint, false);
}

void TMyElliArc::DrawHandles(TCanvas& canvas)
{
    // The caption handle below is drawn even when node handles are hidden.
    if (SurfaceOf().HotShow()) {
        for (int i = 0; i < NodeCount(); ++i)
            DrawNodeHandle(canvas, ScreenNode(i));
    }
    DrawCaptionHandle(canvas, ToScreen(CaptionPos()));
}

int TMyElliArc::HandleAt(QPoint p) { return NodeHandleAt(p); }

bool TMyElliArc::ContainsPoint(TCanvas&, QPoint p)
{
    const std::array<QPoint, 3> points = DrawingPoints();
    // A point inside the triangle of the three drawing points hits before the curve is tested. A
    // circle the points do not fix gives an empty curve, which hits nothing.
    const QPolygonF triangle = QPolygonF() << points[0] << points[1] << points[2];
    if (triangle.containsPoint(p, Qt::OddEvenFill))
        return true;
    return NearPolyline(CurvePoints(points), p, kCurveHitDistance);
}

bool TMyElliArc::IsCreateComplete(Qt::MouseButton, QPoint)
{
    auto same = [this](int a, int b) { return PointOf(ScreenNode(a)) == PointOf(ScreenNode(b)); };
    // A double click on a node already placed adds nothing.
    if (NodeCount() == 2 && same(0, 1))
        DeleteNode(1);
    if (NodeCount() != 3)
        return false;
    if (same(1, 2)) {
        DeleteNode(2);
        return false;
    }
    return true;
}

void TMyElliArc::MoveHandle(QPoint fromPoint, QPoint toPoint)
{
    // The node moves by the drag's offset, whereas DrawHandleMoveOutline puts it at the mouse
    // point. The centre is recomputed even when no node moved.
    if (IsNode(HotHandle()))
        MoveNode(HotHandle(), toPoint.x() - fromPoint.x(), toPoint.y() - fromPoint.y());
    SetCenter(ComputeCenter());
}

void TMyElliArc::Assign(const TMyShape& source)
{
    // The base copy always runs. Mode and style copy only from another TMyElliArc, and a
    // self-assign stops before ExtentChanged.
    TMyShape::Assign(source);
    const auto* arc = dynamic_cast<const TMyElliArc*>(&source);
    if (!arc || arc == this)
        return;
    arcMode_ = arc->arcMode_;
    arcStyle_ = arc->arcStyle_;
    ExtentChanged();
}

namespace {

// Nodes 0 and 2 change places, so that a mirrored arc still runs clockwise
// from its first node to its last.
TArrMyPoint WithEndsSwapped(TArrMyPoint nodes)
{
    // With fewer than three nodes there is nothing to swap.
    if (nodes.size() >= 3)
        std::swap(nodes[0], nodes[2]);
    return nodes;
}

}  // namespace

void TMyElliArc::FlipHorz()
{
    // The base mirror comes first, so the swap acts on the mirrored nodes.
    TMyShape::FlipHorz();
    SetNodes(WithEndsSwapped(Nodes()));
}

void TMyElliArc::FlipVert()
{
    TMyShape::FlipVert();
    SetNodes(WithEndsSwapped(Nodes()));
}

TMyPoint TMyElliArc::GetCenter() const
{
    // Works in drawing units (Node), not screen pixels; fewer than three nodes fall back to
    // ComputeCenter.
    if (NodeCount() < 3)
        return ComputeCenter();
    const double x0 = Node(0).X, y0 = Node(0).Y, x1 = Node(1).X, y1 = Node(1).Y, x2 = Node(2).X, y2 = Node(2).Y;
    // t is twice the determinant d of CircleArcPoints, so both give the same centre for the same
    // points.
    const double t = 2 * ((x0 - x1) * (y2 - y1) - (x1 - x2) * (y1 - y0));
    // Three nodes on one line fix no circle: the centre of their bounds
    // keeps turns and flips finite.
    if (t == 0)
        return ComputeCenter();
    const double a = x0 * x0 - x1 * x1 + y0 * y0 - y1 * y1;
    const double b = x2 * x2 - x1 * x1 + y2 * y2 - y1 * y1;
    return MyPoint(((y2 - y1) * a + (y1 - y0) * b) / t, (a * (x1 - x2) + (x0 - x1) * b) / t);
}

TMyPoint TMyElliArc::GetScreenCenter() const { return ToScreen(GetCenter()); }

QRectF TMyElliArc::ScreenExtent() const
{
    const QRectF extent = TMyShape::ScreenExtent();
    const QPolygonF curve = CurvePoints(DrawingPoints());
    if (curve.isEmpty())
        return extent;
    // The curve runs beyond the nodes; hits count 10 pixels around it.
    const double margin = std::max(1, Pen().Width()) / 2.0 + kCurveHitDistance + 2;
    return extent.united(curve.boundingRect().adjusted(-margin, -margin, margin, margin));
}

void TMyElliArc::SaveToStream(TStreamWriter& writer) const
{
    TMyShape::SaveToStream(writer);
    // Writes two bytes after the base data, mode then style; LoadFromStream reads them in that
    // order.
    writer.WriteByte(static_cast<uint8_t>(arcMode_));
    writer.WriteByte(static_cast<uint8_t>(arcStyle_));
}

void TMyElliArc::LoadFromStream(TStreamReader& reader)
{
    TMyShape::LoadFromStream(reader);
    arcMode_ = static_cast<TArcMode>(reader.ReadByte());
    arcStyle_ = static_cast<TArcStyle>(reader.ReadByte());
    // The loaded mode and style can change the outline, so the extent is renewed.
    ExtentChanged();
}

}  // namespace desktop::components::cad
