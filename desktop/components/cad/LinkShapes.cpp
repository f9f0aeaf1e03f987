// The link point and the junction; the link line's ends, draw style,
// creation, moves and stream fields.
#include "desktop/components/cad/LinkShapes.h"

#include <cmath>

#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/ShapeStream.h"

namespace desktop::components::cad {

// ---- TMyLinkPoint

void TMyLinkPoint::AddPoint(QPoint p)
{
    if (NodeCount() != 0)
        return;
    const double h = Zoom() * size_ / 2;
    AddNode(MyPoint(p.x() - h, p.y() - h));
    AddNode(MyPoint(p.x() + h, p.y() - h));
    AddNode(MyPoint(p.x() + h, p.y() + h));
    AddNode(MyPoint(p.x() - h, p.y() + h));
}

int TMyLinkPoint::HandleAt(QPoint) { return -1; }

void TMyLinkPoint::Draw(TCanvas& canvas)
{
    ApplyStyle(canvas);
    canvas.Brush().SetColor(Pen().Color());
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    DrawSegment(canvas, ScreenNode(0), ScreenNode(2));
    DrawSegment(canvas, ScreenNode(1), ScreenNode(3));
}

void TMyLinkPoint::DrawCreateOutline(TCanvas& canvas, QPoint fromPoint, QPoint)
{
    canvas.Ellipse(QRectF(QPointF(fromPoint), QPointF(fromPoint.x() + size_, fromPoint.y() + size_)));
}

void TMyLinkPoint::SaveToStream(TStreamWriter& writer) const
{
    TMyRectangle::SaveToStream(writer);
    writer.WriteByte(size_);
}

void TMyLinkPoint::LoadFromStream(TStreamReader& reader)
{
    TMyRectangle::LoadFromStream(reader);
    size_ = reader.ReadByte();
}

// ---- TMyLineLinkLine

void TMyLineLinkLine::AddPoint(QPoint p)
{
    TMyLinkPoint::AddPoint(p);
    if (NodeCount() == 4)
        SetRefPoints({GetCenter()});
}

namespace {

// The box from screen corner 0 to screen corner 2, rounded.
QRectF DotBox(const TMyShape& shape)
{
    return QRectF(QPointF(PointOf(shape.ScreenNode(0))), QPointF(PointOf(shape.ScreenNode(2))));
}

}  // namespace

void TMyLineLinkLine::Draw(TCanvas& canvas)
{
    ApplyStyle(canvas);
    canvas.Brush().SetColor(Pen().Color());
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Ellipse(DotBox(*this));
}

void TMyLineLinkLine::DrawHandles(TCanvas& canvas)
{
    ApplyStyle(canvas);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clLime);
    canvas.Pen().SetColor(platform::vcl::clBlack);
    canvas.Ellipse(DotBox(*this));
}

void TMyLineLinkLine::AfterCreate(QPoint, QPoint)
{
    TMyPoint m = GetCenter();
    TMyLinkLine* line = nullptr;
    const int j = SurfaceOf().FindLinkLineSegmentAt(m, line, nullptr);
    if (j < 0 || !line)
        return;
    SurfaceOf().JoinLinkLineToJunction(m, *line, *this, j);
    // The junction stands anew on the point of the segment.
    const double z = Zoom();
    ClearNodes();
    AddPoint(PointOf(MyPoint(m.X * z, m.Y * z)));
    SetCenter(ComputeCenter());
}

// ---- TMyLinkLine: ends and draw style

TMyLinkLine::TMyLinkLine(TMyCAD& cad) : TMyLine(cad), drawStyle_(cad.LinkLineDrawStyle()) {}

void TMyLinkLine::Assign(const TMyShape& source)
{
    TMyLine::Assign(source);
    const auto* line = dynamic_cast<const TMyLinkLine*>(&source);
    if (!line || line == this)
        return;
    startShapeIndex_ = line->startShapeIndex_;
    startRefIndex_ = line->startRefIndex_;
    endShapeIndex_ = line->endShapeIndex_;
    endRefIndex_ = line->endRefIndex_;
    drawStyle_ = line->drawStyle_;
}

TMyShape* TMyLinkLine::StartShape() const
{
    return startShapeIndex_ < 0 ? nullptr : SurfaceOf().GetShape(startShapeIndex_);
}

TMyShape* TMyLinkLine::EndShape() const { return endShapeIndex_ < 0 ? nullptr : SurfaceOf().GetShape(endShapeIndex_); }

TMyPoint TMyLinkLine::ScreenStartPoint() const
{
    const TMyShape* shape = StartShape();
    return shape ? shape->ScreenRefPoint(startRefIndex_) : ScreenNode(0);
}

TMyPoint TMyLinkLine::ScreenEndPoint() const
{
    const TMyShape* shape = EndShape();
    return shape ? shape->ScreenRefPoint(endRefIndex_) : ScreenNode(NodeCount() - 1);
}

int TMyLinkLine::SegmentKind(TMyPoint a, TMyPoint b)
{
    return std::abs(b.X - a.X) >= std::abs(b.Y - a.Y) ? 1 : 2;
}

TMyPoint TMyLinkLine::SegmentMidpoint(TMyPoint a, TMyPoint b)
{
    if (IsHorizontal(a, b))
        return {a.X + (b.X - a.X) / 2, a.Y};
    return {a.X, a.Y + (b.Y - a.Y) / 2};
}

void TMyLinkLine::SetLinkLineDrawStyle(TLinkLineDrawStyle style)
{
    if (style == drawStyle_)
        return;
    if (style == TLinkLineDrawStyle::lldsFree) {
        // A straight line from the first node to the last.
        if (NodeCount() > 1)
            SetNodes({Node(0), Node(NodeCount() - 1)});
        drawStyle_ = style;
        return;
    }
    autoRoute_ = true;
    drawStyle_ = style;
    if (NodeCount() < 2)
        return;
    TMyCAD& cad = SurfaceOf();
    const auto canvas = cad.Canvas();
    cad.RouteLinkLine(*canvas, *this, TRouteDir::None, ScreenEndPoint(), EndShape(), ScreenStartPoint(), StartShape());
}

// ---- Creation and moves

bool TMyLinkLine::IsCreateComplete(Qt::MouseButton, QPoint) { return NodeCount() > 1; }

void TMyLinkLine::DrawCreateOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint)
{
    const TMyPoint s = StartShape() ? ScreenStartPoint() : MyPointOf(fromPoint);
    const TMyPoint e = MyPointOf(toPoint);
    if (drawStyle_ == TLinkLineDrawStyle::lldsFree) {
        canvas.MoveTo(PointOf(s));
        canvas.LineTo(PointOf(e));
        return;
    }
    SurfaceOf().RouteLinkLine(canvas, *this, TRouteDir::None, e, EndShape(), s, StartShape());
}

void TMyLinkLine::AfterCreate(QPoint startPoint, QPoint endPoint)
{
    TMyShape::AfterCreate(startPoint, endPoint);
    TMyCAD& cad = SurfaceOf();
    TMyPoint p = MyPointOf(endPoint);
    cad.AttachLinkEnd(*this, TLinkEnd::End, p);
    if (NodeCount() == 0)
        return;
    if (StartShape())
        SetScreenNode(0, ScreenStartPoint());
    if (EndShape()) {
        SetScreenNode(NodeCount() - 1, ScreenEndPoint());
        return;
    }
    // A free end on a segment of another link line splits that line there.
    const double z = Zoom();
    TMyPoint q = MyPoint(p.X / z, p.Y / z);
    TMyLinkLine* other = nullptr;
    const int j = cad.FindLinkLineSegmentAt(q, other, nullptr);
    if (j < 0 || !other || other == this)
        return;
    // The end lands on the junction, as an end attached to a shape lands on
    // its reference point, not beside the segment where the mouse let go.
    if (cad.SplitLinkLineAtJunction(*this, MyPoint(q.X * z, q.Y * z), j, *other))
        SetScreenNode(NodeCount() - 1, ScreenEndPoint());
}

void TMyLinkLine::MoveBy(double dx, double dy)
{
    TMyShape::MoveBy(dx, dy);
    TMyCAD& cad = SurfaceOf();
    if (cad.SelectionCount() > 1 || NodeCount() == 0)
        return;
    // The ends attach to what they now lie on; the nodes stay where they are.
    TMyPoint first = ScreenNode(0);
    TMyPoint last = ScreenNode(NodeCount() - 1);
    cad.AttachLinkEnd(*this, TLinkEnd::Start, first);
    cad.AttachLinkEnd(*this, TLinkEnd::End, last);
}

QRectF TMyLinkLine::ScreenExtent() const
{
    const QRectF extent = TMyLine::ScreenExtent();
    // A hop rises above its segment by its half-width.
    const double hop = std::round(hopSize_ * Zoom()) + 1;
    return extent.adjusted(-hop, -hop, hop, hop);
}

// ---- Stream fields

void TMyLinkLine::SaveToStream(TStreamWriter& writer) const
{
    TMyLine::SaveToStream(writer);
    writer.WriteInt32(startShapeIndex_);
    writer.WriteInt32(startRefIndex_);
    writer.WriteInt32(endShapeIndex_);
    writer.WriteInt32(endRefIndex_);
    writer.WriteByte(static_cast<uint8_t>(drawStyle_));
}

void TMyLinkLine::LoadFromStream(TStreamReader& reader)
{
    TMyLine::LoadFromStream(reader);
    startShapeIndex_ = reader.ReadInt32();
    startRefIndex_ = reader.ReadInt32();
    endShapeIndex_ = reader.ReadInt32();
    endRefIndex_ = reader.ReadInt32();
    // An end whose index can name no shape is free; indexes past the last
    // shape are freed once the whole drawing is read (FreeUnknownLinkEnds).
    if (startShapeIndex_ < 0) {
        startShapeIndex_ = -1;
        startRefIndex_ = -1;
    }
    if (endShapeIndex_ < 0) {
        endShapeIndex_ = -1;
        endRefIndex_ = -1;
    }
    if (FileVersionOrder(SurfaceOf().FileVersion().trimmed()) >= kVersionXP5)
        drawStyle_ = static_cast<TLinkLineDrawStyle>(reader.ReadByte());
    autoRoute_ = true;
}

}  // namespace desktop::components::cad
