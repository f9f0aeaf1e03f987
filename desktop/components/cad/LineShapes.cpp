// The straight figures: line, polyline, polygon and ruler.
#include "desktop/components/cad/LineShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "desktop/components/cad/CanvasStyles.h"
#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/ShapeStream.h"
#include "desktop/components/cad/Units.h"

namespace desktop::components::cad {

namespace {

// Half the width of the hit band of a segment, pixels.
constexpr int kBand = 8;

// P shifted by the mouse travel. For example, P (10,10) with a move from (0,0) to (3,−2) gives
// (13,8).
TMyPoint Moved(TMyPoint p, QPoint from, QPoint to) { return MyPoint(p.X + to.x() - from.x(), p.Y + to.y() - from.y()); }

// The bounds of the four corners of a w x h text whose top-left corner lies
// at origin and which is turned by angle about it.
QRectF TurnedTextRect(QPointF origin, QSizeF size, double angle)
{
    const TMyPoint o = MyPoint(origin.x(), origin.y());
    TArrMyPoint corners = {o, MyPoint(o.X + size.width(), o.Y), MyPoint(o.X, o.Y + size.height()),
                           MyPoint(o.X + size.width(), o.Y + size.height())};
    // The corners turn about the top-left, the same point TextOutRotated turns its text about.
    for (TMyPoint& p : corners)
        p = RotatePoint(p, o, angle);
    const TMyRect b = BoundsOfPoints(corners);
    return QRectF(QPointF(b.Left, b.Top), QPointF(b.Right, b.Bottom));
}

}  // namespace

bool NearSegment(QPoint a, QPoint b, QPoint p)
{
    // Horizontal and vertical segments widen their bounds by kBand across the segment only. A
    // slanted segment must first lie in its unwidened bounds, so its band is cut off at that box.
    const TIntRect bounds = RectOfPoints(a, b);
    if (a.x() == b.x())
        return PtInRect({bounds.Left - kBand, bounds.Top, bounds.Right + kBand, bounds.Bottom}, p);
    if (a.y() == b.y())
        return PtInRect({bounds.Left, bounds.Top - kBand, bounds.Right, bounds.Bottom + kBand}, p);
    if (!PtInRect(bounds, p))
        return false;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    // Distance is measured across the axis the segment spans less of, which keeps the division by
    // the larger delta. For example, with a = (0,0), b = (100,50) and p = (40,25), the line's y is
    // 20, and 25 lies within 20 ± 8.
    if (std::abs(dy) < std::abs(dx)) {
        const double y = a.y() + dy / dx * (p.x() - a.x());
        return p.y() >= y - kBand && p.y() <= y + kBand;
    }
    const double x = a.x() + dx / dy * (p.y() - a.y());
    return p.x() >= x - kBand && p.x() <= x + kBand;
}

// ---- TMyLine

TMyLine::TMyLine(TMyCAD& cad)
    : TMyShape(cad),
      arrowAngle_(cad.ArrowAngle()),
      arrowLength_(cad.ArrowLength()),
      arrowOffset_(cad.ArrowOffset()),
      arrowStyle_(cad.ArrowStyle())
{
}

// Each arrow setter calls ExtentChanged, because the heads widen the screen extent (see
// ScreenExtent).
void TMyLine::SetArrowAngle(int degrees)
{
    arrowAngle_ = degrees;
    ExtentChanged();
}

void TMyLine::SetArrowLength(uint8_t length)
{
    arrowLength_ = length;
    ExtentChanged();
}

void TMyLine::SetArrowOffset(uint8_t offset)
{
    arrowOffset_ = offset;
    ExtentChanged();
}

void TMyLine::SetArrowStyle(TArrowStyle style)
{
    arrowStyle_ = style;
    ExtentChanged();
}

std::array<QPoint, 3> TMyLine::ArrowHead(TMyPoint tip, TMyPoint from) const
{
    // The offset is screen pixels at every zoom; the wings grow with the zoom.
    const TMyPoint t = PointToward(tip, from, arrowOffset_);
    // Degrees are turned into radians, and the wing length scales with the zoom. For example,
    // length 20 at zoom 2 gives 40-pixel wings, each 30° off the line when the angle is 30.
    const auto [left, right] = ArrowWings(t, from, Round(arrowLength_ * Zoom()), arrowAngle_ * kPi / 180);
    return {PointOf(t), PointOf(left), PointOf(right)};
}

void TMyLine::DrawArrowHead(TCanvas& canvas, TMyPoint tip, TMyPoint from, TKeptFigure* kept) const
{
    const std::array<QPoint, 3> head = ArrowHead(tip, from);
    canvas.Polygon(QPolygonF() << head[0] << head[1] << head[2], Qt::OddEvenFill, kept);
}

void TMyLine::DrawHeads(TCanvas& canvas) const
{
    const int n = NodeCount();
    // A head needs a neighbouring node to give its direction.
    if (n < 2)
        return;
    // ALeft puts a head on the last node and ARight on the first; ADouble puts one on each. Slot 0
    // of keptHeads_ belongs to the last node's head and slot 1 to the first's.
    const bool last = arrowStyle_ == TArrowStyle::ALeft || arrowStyle_ == TArrowStyle::ADouble;
    const bool first = arrowStyle_ == TArrowStyle::ARight || arrowStyle_ == TArrowStyle::ADouble;
    if (last)
        DrawArrowHead(canvas, ScreenNode(n - 1), ScreenNode(n - 2), &keptHeads_[0]);
    if (first)
        DrawArrowHead(canvas, ScreenNode(0), ScreenNode(1), &keptHeads_[1]);
}

void TMyLine::DrawSegmentsAndHeads(TCanvas& canvas)
{
    for (int i = 0; i + 1 < NodeCount(); ++i)
        DrawSegment(canvas, ScreenNode(i), ScreenNode(i + 1));
    // The heads are filled in the pen's colour.
    ApplyTextStyle(canvas);
    DrawHeads(canvas);
}

void TMyLine::Draw(TCanvas& canvas)
{
    // The geometric pen overrides the style's pen for the segments. The second ApplyStyle undoes
    // the text style set for the heads before the info text is drawn.
    ApplyStyle(canvas);
    SelectGeometricPen(canvas, Pen().Style(), Pen().Width(), Pen().Color());
    DrawSegmentsAndHeads(canvas);
    ApplyStyle(canvas);
    DrawInfoText(canvas);
    canvas.RestorePen();
}

void TMyLine::DrawHandles(TCanvas& canvas)
{
    // No handles are drawn unless the surface shows them.
    if (!SurfaceOf().HotShow())
        return;
    for (int i = 0; i < NodeCount(); ++i)
        DrawNodeHandle(canvas, ScreenNode(i));
    DrawCaptionHandle(canvas, ToScreen(CaptionPos()));
}

int TMyLine::HandleAt(QPoint p) { return NodeHandleAt(p); }

bool TMyLine::SegmentAt(QPoint p, int& index) const
{
    // Index is the node that ends the first segment hit; a hit between nodes 0 and 1 gives 1. The
    // screen points are rounded to integers first.
    const QPolygonF points = ScreenPolygon();
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        if (NearSegment(points[i].toPoint(), points[i + 1].toPoint(), p)) {
            index = static_cast<int>(i + 1);
            return true;
        }
    }
    index = -1;
    return false;
}

bool TMyLine::ContainsPoint(TCanvas&, QPoint p)
{
    int index = -1;
    // A line holds a point only within the hit band of one of its segments; the canvas plays no
    // part.
    return SegmentAt(p, index);
}

// A plain line is complete at its second node.
bool TMyLine::IsCreateComplete(Qt::MouseButton, QPoint) { return NodeCount() == 2; }

void TMyLine::UpdateInfo(QString& text)
{
    // Polylines, polygons and link lines keep their own text.
    const QString name = ClassName();
    if (name != QLatin1String("TMyLine") && name != QLatin1String("TMyRuleLine"))
        return;
    // The measure spans only nodes 0 and 1, in screen coordinates.
    text = GetMeasureText(PointOf(ScreenNode(0)), PointOf(ScreenNode(1)));
    SetInfo(text);
}

void TMyLine::DrawMoveOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint)
{
    // During a move the whole outline is drawn shifted by the mouse travel.
    canvas.Polyline(MovedScreenPolygon(fromPoint, toPoint));
}

void TMyLine::DrawCreateOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint)
{
    // While creating, only the rubber segment from the press to the current point is drawn.
    canvas.MoveTo(fromPoint);
    canvas.LineTo(toPoint);
}

void TMyLine::DrawRotateOutline(TCanvas& canvas, TMyPoint centre, double angle)
{
    canvas.Polyline(TurnedScreenPolygon(centre, angle));
}

void TMyLine::MoveHandle(QPoint fromPoint, QPoint toPoint)
{
    // Only a node handle moves anything, but the centre is recomputed in every case.
    if (IsNode(HotHandle()))
        MoveNode(HotHandle(), toPoint.x() - fromPoint.x(), toPoint.y() - fromPoint.y());
    SetCenter(ComputeCenter());
}

void TMyLine::DrawSegmentsAt(TCanvas& canvas, int h, TMyPoint p) const
{
    if (!IsNode(h))
        return;
    // Only the one or two segments that touch node h are drawn, from its moved position.
    if (h >= 1)
        DrawSegment(canvas, p, ScreenNode(h - 1));
    if (h + 1 < NodeCount())
        DrawSegment(canvas, p, ScreenNode(h + 1));
}

void TMyLine::DrawHandleMoveOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint)
{
    const int h = HotHandle();
    DrawSegmentsAt(canvas, h, Moved(ScreenNode(h), fromPoint, toPoint));
}

void TMyLine::Assign(const TMyShape& source)
{
    TMyShape::Assign(source);
    const auto* line = dynamic_cast<const TMyLine*>(&source);
    // The base class is assigned first. The arrow fields are copied only from another TMyLine, and
    // never from the shape itself.
    if (!line || line == this)
        return;
    arrowAngle_ = line->arrowAngle_;
    arrowLength_ = line->arrowLength_;
    arrowOffset_ = line->arrowOffset_;
    arrowStyle_ = line->arrowStyle_;
    ExtentChanged();
}

QRectF TMyLine::ScreenExtent() const
{
    const QRectF extent = TMyShape::ScreenExtent();
    // With no arrows, or fewer than two nodes, the base extent stands.
    if (arrowStyle_ == TArrowStyle::ANone || NodeCount() < 2)
        return extent;
    // A wing reaches ArrowLength from the tip, which lies at the end node or
    // nearer the line's middle.
    const double reach = Round(arrowLength_ * Zoom()) + 2.0;
    // For example, length 20 at zoom 1.5 gives 30 + 2, so 32 pixels are added on every side.
    return extent.adjusted(-reach, -reach, reach, reach);
}

void TMyLine::SaveToStream(TStreamWriter& writer) const
{
    // The write order here must match the read order in LoadFromStream, field for field: the base
    // record, an int32 angle, then three bytes.
    TMyShape::SaveToStream(writer);
    writer.WriteInt32(arrowAngle_);
    writer.WriteByte(arrowLength_);
    writer.WriteByte(arrowOffset_);
    writer.WriteByte(static_cast<uint8_t>(arrowStyle_));
}

void TMyLine::LoadFromStream(TStreamReader& reader)
{
    TMyShape::LoadFromStream(reader);
    arrowAngle_ = reader.ReadInt32();
    arrowLength_ = reader.ReadByte();
    arrowOffset_ = reader.ReadByte();
    // Called after reading, because the loaded arrow fields change the extent.
    arrowStyle_ = static_cast<TArrowStyle>(reader.ReadByte());
    ExtentChanged();
}

// ---- TMyPolyLine

TMyPolyLine::TMyPolyLine(TMyCAD& cad) : TMyLine(cad) { SetArrowStyle(TArrowStyle::ANone); }

bool TMyPolyLine::IsCreateComplete(Qt::MouseButton, QPoint)
{
    const int n = NodeCount();
    // A double click ends the polyline: the last two nodes land on the same screen pixel. For
    // example, (0,0), (50,0), (50,0) finishes as the two nodes (0,0) and (50,0).
    if (n < 3 || PointOf(ScreenNode(n - 1)) != PointOf(ScreenNode(n - 2)))
        return false;
    // The second click of the double click adds no node.
    DeleteNode(n - 1);
    return true;
}

// ---- TMyPolygon

void TMyPolygon::DrawHandles(TCanvas& canvas)
{
    if (!SurfaceOf().HotShow())
        return;
    // The closing node lies under the first one's handle.
    for (int i = 0; i + 1 < NodeCount(); ++i)
        DrawNodeHandle(canvas, ScreenNode(i));
    DrawCaptionHandle(canvas, ToScreen(CaptionPos()));
}

// An odd-even test against the screen outline, which ends on its first node.
bool TMyPolygon::ContainsPoint(TCanvas&, QPoint p) { return ScreenPolygon().containsPoint(p, Qt::OddEvenFill); }

bool TMyPolygon::IsCreateComplete(Qt::MouseButton, QPoint p)
{
    const int n = NodeCount();
    if (n < 3)
        return false;
    // The polygon closes when the click falls within HotSize of the first node or of node n − 2,
    // the node placed before. The node being placed is then snapped onto node 0. For example, with
    // HotSize 5 and a first node at (10,10), a click at (13,8) closes it.
    const int s = SurfaceOf().HotSize();
    auto near = [&](int i) {
        const TMyPoint c = ScreenNode(i);
        return std::abs(p.x() - c.X) < s && std::abs(p.y() - c.Y) < s;
    };
    if (!near(0) && !near(n - 2))
        return false;
    SetNode(n - 1, Node(0));
    return true;
}

void TMyPolygon::MoveHandle(QPoint fromPoint, QPoint toPoint)
{
    const int h = HotHandle();
    const int last = NodeCount() - 1;
    if (IsNode(h)) {
        const double dx = toPoint.x() - fromPoint.x();
        const double dy = toPoint.y() - fromPoint.y();
        MoveNode(h, dx, dy);
        // The first and closing nodes move together, so the outline stays closed.
        if (last > 0 && h == 0)
            MoveNode(last, dx, dy);
        else if (last > 0 && h == last)
            MoveNode(0, dx, dy);
    }
    SetCenter(ComputeCenter());
}

void TMyPolygon::DrawHandleMoveOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint)
{
    TMyLine::DrawHandleMoveOutline(canvas, fromPoint, toPoint);
    const int h = HotHandle();
    const int last = NodeCount() - 1;
    // With fewer than two nodes there is no shared corner to redraw.
    if (last < 1)
        return;
    // The first and the closing node are one corner: both its segments move.
    if (h == last)
        DrawSegment(canvas, Moved(ScreenNode(0), fromPoint, toPoint), ScreenNode(1));
    else if (h == 0)
        DrawSegment(canvas, Moved(ScreenNode(last), fromPoint, toPoint), ScreenNode(last - 1));
}

void TMyPolygon::Draw(TCanvas& canvas)
{
    ApplyStyle(canvas);
    FillAndStrokePolygon(canvas, KeptScreenPoints(0, [this] { return ScreenPolygon(); }), true);
    DrawInfoText(canvas);
}

double TMyPolygon::Area() const
{
    // The shoelace sum over the outline (the closing segment included).
    const TArrMyPoint& p = Nodes();
    // The shoelace sum runs over the model nodes. A closing node equal to the first adds a zero
    // term. For example, the square (0,0), (10,0), (10,10), (0,10), (0,0) sums to 200, giving an
    // area of 100. The absolute value makes the winding direction irrelevant.
    double twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const TMyPoint& a = p[i];
        const TMyPoint& b = p[(i + 1) % p.size()];
        twice += static_cast<double>(a.X) * b.Y - static_cast<double>(b.X) * a.Y;
    }
    return std::abs(twice) / 2;
}

void TMyPolygon::UpdateInfo(QString& text)
{
    const TMyCAD& cad = SurfaceOf();
    // AreaText converts the model area using the surface's unit, ratio and screen resolution.
    text = AreaText(Area(), cad.TheUNIT(), cad.Ratio(), cad.PixelsPerInch());
    SetInfo(text);
}

// ---- TMyRuleLine

TMyRuleLine::TMyRuleLine(TMyCAD& cad) : TMyLine(cad)
{
    // The ruler's defaults: an 8-point font and narrow 10° heads, 20 long, at both ends.
    Font().SetSize(8);
    SetArrowAngle(10);
    SetArrowLength(20);
    SetArrowStyle(TArrowStyle::ADouble);
}

void TMyRuleLine::SetShowUserInfo(bool show)
{
    // ShowUserInfo, TickStyle and UserInfo change the text that is drawn, and so the extent.
    showUserInfo_ = show;
    ExtentChanged();
}

void TMyRuleLine::SetTickStyle(TTickStyle style)
{
    tickStyle_ = style;
    ExtentChanged();
}

void TMyRuleLine::SetUserInfo(const QString& text)
{
    userInfo_ = text;
    ExtentChanged();
}

void TMyRuleLine::Assign(const TMyShape& source)
{
    TMyLine::Assign(source);
    const auto* ruler = dynamic_cast<const TMyRuleLine*>(&source);
    // As in TMyLine::Assign, the ruler fields come only from another ruler.
    if (!ruler || ruler == this)
        return;
    showUserInfo_ = ruler->showUserInfo_;
    tickStyle_ = ruler->tickStyle_;
    userInfo_ = ruler->userInfo_;
    ExtentChanged();
}

namespace {

// The direction of a ruler from node 0 to node 1, 0 .. 2 pi, and the angle its
// text is drawn at: the same, turned half round when the text would stand
// upside down.
struct RulerFrame {
    double Direction = 0;
    double TextAngle = 0;
    // The screen centre of the shape, about which the frame turns.
    TMyPoint Centre;
    // The two ends turned about Centre by -TextAngle: the ruler lies level.
    TMyPoint End0;
    TMyPoint End1;

    // Undoes the −TextAngle turn, taking a point from the level frame back to the screen.
    TMyPoint Back(TMyPoint p) const { return RotatePoint(p, Centre, TextAngle); }
};

RulerFrame FrameOf(TMyPoint s0, TMyPoint s1, TMyPoint centre)
{
    RulerFrame f;
    // The direction of node 1 − node 0.
    f.Direction = AngleOfVector(s1, s0);
    NormalizeAngle(f.Direction);
    f.TextAngle = f.Direction;
    // Text that would stand upside down is turned half round. For example, a direction of π gives
    // 2π, and 100° gives 280°. Exactly π/2 and 3π/2 are not flipped.
    if (f.TextAngle > kPi / 2 && f.TextAngle < 3 * kPi / 2)
        f.TextAngle += kPi;
    f.Centre = centre;
    // After this turn both ends share one y, so the text can be placed along a level line.
    f.End0 = RotatePoint(s0, centre, -f.TextAngle);
    f.End1 = RotatePoint(s1, centre, -f.TextAngle);
    return f;
}

}  // namespace

TMyRuleLine::TextPlacement TMyRuleLine::PlaceText(const std::function<QSize(const QString&)>& measure) const
{
    const RulerFrame f = FrameOf(ScreenNode(0), ScreenNode(1), GetScreenCenter());
    TextPlacement placement;
    // The level ends keep the screen length, so the measure is the same as along the turned ruler.
    placement.Text = showUserInfo_ ? userInfo_ : GetMeasureText(PointOf(f.End0), PointOf(f.End1));
    // The measure is passed in: Draw measures on its canvas, while ScreenExtent measures without
    // one.
    placement.Extent = measure(placement.Text);
    // Centred along the ruler, 3 pixels above it.
    const double length = MyDistance(f.End0, f.End1);
    // For example, ends at x 100 and 300 with a text 60 wide give x = 100 + (200 − 60)/2 = 170.
    const double x = std::min(f.End0.X, f.End1.X) + (length - placement.Extent.width()) / 2;
    const double y = f.End0.Y - placement.Extent.height() - 3;
    const TMyPoint origin = f.Back(MyPoint(x, y));
    placement.Origin = QPointF(origin.X, origin.Y);
    placement.Angle = f.TextAngle;
    return placement;
}

void TMyRuleLine::Draw(TCanvas& canvas)
{
    ApplyStyle(canvas);
    SelectGeometricPen(canvas, Pen().Style(), Pen().Width(), Pen().Color());
    DrawSegmentsAndHeads(canvas);

    const RulerFrame f = FrameOf(ScreenNode(0), ScreenNode(1), GetScreenCenter());
    // The 0..2π direction is stored on every paint.
    StoreAngle(static_cast<float>(f.Direction));
    if (tickStyle_ == TTickStyle::tsLine) {
        // Ticks are 20 pixels long at every zoom.
        for (const TMyPoint end : {f.End0, f.End1}) {
            // Each tick runs 10 pixels to each side of the ruler in the level frame, and is then
            // turned back.
            canvas.MoveTo(PointOf(f.Back(MyPoint(end.X, end.Y - 10))));
            canvas.LineTo(PointOf(f.Back(MyPoint(end.X, end.Y + 10))));
        }
    }
    const double z = Zoom();
    const TextPlacement text =
        PlaceText([&](const QString& t) { return TextExtentRotated(canvas, t, Font(), z, 0); });
    // Info follows the measured text unless the user's text is shown, and is written only when it
    // differs.
    if (!showUserInfo_ && Info() != text.Text)
        SetInfo(text.Text);
    // textRun_ keeps the shaped glyphs from one paint to the next.
    TextOutRotated(canvas, text.Origin.x(), text.Origin.y(), z, text.Angle, Font(), text.Text, &textRun_);
    canvas.RestorePen();
}

void TMyRuleLine::MoveHandle(QPoint fromPoint, QPoint toPoint)
{
    TMyLine::MoveHandle(fromPoint, toPoint);
    const TMyPoint a = Node(0);
    const TMyPoint b = Node(1);
    // atan gives −π/2..π/2, with about π/2 for a vertical ruler. The next Draw stores the 0..2π
    // direction again.
    StoreAngle(b.X == a.X ? 1.5707964f : static_cast<float>(std::atan((b.Y - a.Y) / (b.X - a.X))));
    SetInfo(GetMeasureText(PointOf(ScreenNode(0)), PointOf(ScreenNode(1))).trimmed());
}

QRectF TMyRuleLine::ScreenExtent() const
{
    QRectF extent = TMyLine::ScreenExtent();
    if (NodeCount() < 2)
        return extent;
    const TMyCAD& cad = SurfaceOf();
    const double z = Zoom();
    // The text rectangle is padded to 1.5 times the measured width plus 4, and the height plus 4.
    // It is turned like the drawn text and joined to the line's extent.
    const TextPlacement text = PlaceText([&](const QString& t) {
        // Generous: the letters are drawn heavier than they are measured.
        const QSize size = TextExtent(t, Font(), z, cad.PixelsPerInch());
        // Rounded after the margin is added, so a width near the largest int cannot overflow.
        return QSize(Round(size.width() * 1.5 + 4), Round(size.height() + 4.0));
    });
    return extent.united(TurnedTextRect(text.Origin, text.Extent, text.Angle));
}

void TMyRuleLine::SaveToStream(TStreamWriter& writer) const
{
    TMyLine::SaveToStream(writer);
    // Written after the TMyLine record, in the order LoadFromStream reads it back.
    writer.WriteBoolean(showUserInfo_);
    writer.WriteByte(static_cast<uint8_t>(tickStyle_));
    writer.WriteCountedText(userInfo_);
}

void TMyRuleLine::LoadFromStream(TStreamReader& reader)
{
    TMyLine::LoadFromStream(reader);
    showUserInfo_ = reader.ReadBoolean();
    tickStyle_ = static_cast<TTickStyle>(reader.ReadByte());
    userInfo_ = reader.ReadCountedText();
    // The ruler's extent depends on the loaded text fields, so it is marked changed.
    ExtentChanged();
}

}  // namespace desktop::components::cad
