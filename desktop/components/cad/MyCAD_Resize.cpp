// TMyCAD: applying finished drags to shapes and drawing their outlines while
// they are dragged: moving and resizing with group members, the caption
// following a resized shape, and the outlines of moved and turned trees.
// Locked shapes stay where they are, also inside a group that changes.
#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/MyCAD.h"

namespace desktop::components::cad {

namespace {

// The nodes' bounds with the nodes turned by angle about the centre.
TMyRect TurnedBounds(const TArrMyPoint& nodes, TMyPoint centre, double angle)
{
    TArrMyPoint turned;
    turned.reserve(nodes.size());
    for (const TMyPoint& p : nodes)
        turned.push_back(RotatePoint(p, centre, angle));
    return BoundsOfPoints(turned);
}

bool Same(float a, float b) { return std::abs(a - b) < 1e-3F; }

}  // namespace

void TMyCAD::MoveTree(TMyShape* shape, double dx, double dy)
{
    for (TMyShape* s : Tree(shape)) {
        if (!s->Locked())
            s->MoveBy(dx, dy);
    }
}

void TMyCAD::DrawMoveOutlineTree(TCanvas& canvas, TMyShape* shape, QPoint p, QPoint anchor)
{
    for (TMyShape* s : Tree(shape)) {
        if (!s->HasMembers() && !s->Locked())
            s->DrawMoveOutline(canvas, anchor, p);
    }
}

void TMyCAD::DrawRotateOutlineWithMembers(TCanvas& canvas, TMyShape* shape, double angle, TMyPoint centre)
{
    for (TMyShape* s : Tree(shape)) {
        if (!s->HasMembers() && !s->Locked())
            s->DrawRotateOutline(canvas, centre, angle);
    }
}

void TMyCAD::ScaleWithMembers(TMyShape* shape, TMyPoint anchor, TMyPoint pivot, TMyPoint, double sy, double sx)
{
    for (TMyShape* s : Tree(shape)) {
        if (!s->Locked())
            s->ScaleAbout(anchor, pivot, sx, sy);
    }
}

void TMyCAD::ResizeByHandle(TMyShape* shape, TMyPoint from, TMyPoint to)
{
    if (!shape || shape->Locked())
        return;
    const double angle = shape->Angle();
    const QPoint fromPoint = PointOf(from);
    const QPoint toPoint = PointOf(to);

    if (dynamic_cast<TMyGroup*>(shape)) {
        const int hot = shape->HotHandle();
        if (shape->NodeCount() != 4 || hot < 0 || hot > 3)
            return;
        const TMyPoint c0 = shape->GetCenter();
        // The corner that stays, in the group's unturned frame.
        const TMyPoint anchor = RotatePoint(shape->Node((hot + 2) % 4), c0, -angle);
        const int w0 = shape->UnrotatedWidth();
        const int h0 = shape->UnrotatedHeight();
        // The drag is tried on the group's box to measure it; the box then
        // scales with its members.
        const TArrMyPoint nodes = shape->Nodes();
        const TArrMyPoint refs = shape->RefPoints();
        const TMyPoint centre = shape->Center();
        const TMyPoint caption = shape->CaptionPos();
        shape->MoveHandle(fromPoint, toPoint);
        const TMyPoint c1 = shape->GetCenter();
        const int w1 = shape->UnrotatedWidth();
        const int h1 = shape->UnrotatedHeight();
        shape->SetNodes(nodes);
        shape->SetRefPoints(refs);
        shape->SetCenter(centre);
        shape->SetCaptionPos(caption);
        // A group without width or height keeps that axis.
        const double sx = w0 > 0 ? double(w1) / w0 : 1.0;
        const double sy = h0 > 0 ? double(h1) / h0 : 1.0;
        ScaleWithMembers(shape, anchor, c0, c1, sy, sx);
        return;
    }

    const TMyPoint c0 = shape->GetCenter();
    const int w0 = shape->UnrotatedWidth();
    const int h0 = shape->UnrotatedHeight();
    const TMyRect oldBounds = TurnedBounds(shape->Nodes(), c0, -angle);
    shape->MoveHandle(fromPoint, toPoint);
    const TMyPoint c1 = shape->GetCenter();
    TMyRect newBounds = TurnedBounds(shape->Nodes(), c1, -angle);
    if (angle != 0)
        newBounds = OffsetRectF(newBounds, c1.X - c0.X, c1.Y - c0.Y);
    const float fixedX = Same(newBounds.Right, oldBounds.Right) ? oldBounds.Right : oldBounds.Left;
    const float fixedY = Same(newBounds.Bottom, oldBounds.Bottom) ? oldBounds.Bottom : oldBounds.Top;
    const int w1 = shape->UnrotatedWidth();
    const int h1 = shape->UnrotatedHeight();
    // The caption keeps its place relative to the resized shape.
    TMyPoint q = RotatePoint(shape->CaptionPos(), c0, -angle);
    if (w0 > 0)
        q.X = static_cast<float>(fixedX + (q.X - fixedX) * double(w1) / w0);
    if (h0 > 0)
        q.Y = static_cast<float>(fixedY + (q.Y - fixedY) * double(h1) / h0);
    shape->SetCaptionPos(RotatePoint(q, c0, angle));
}

}  // namespace desktop::components::cad
