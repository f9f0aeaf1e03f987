// TMyLinkLine: cleaning the nodes, drawing with hops where link lines cross,
// and the handle marks.
#include <algorithm>
#include <cmath>

#include "desktop/components/cad/CanvasStyles.h"
#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/LinkShapes.h"
#include "desktop/components/cad/MyCAD.h"

namespace desktop::components::cad {

namespace {

// Three nodes within this many units of one vertical or horizontal are one straight run.
constexpr float kStraightEnough = 10;

}  // namespace

void TMyLinkLine::SimplifyNodes()
{
    if (NodeCount() < 2)
        return;
    TArrMyPoint n = Nodes();
    bool changed = false;
    for (size_t i = 1; i < n.size();) {
        if (n[i] == n[i - 1]) {
            n.erase(n.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
        } else {
            ++i;
        }
    }
    const bool startAttached = StartShape() != nullptr;
    const bool endAttached = EndShape() != nullptr;
    // A short line between two shapes keeps its bends.
    if (n.size() > 4 || !startAttached || !endAttached) {
        auto mergeAt = [&](size_t i) {
            TMyPoint& prev = n[i - 1];
            TMyPoint& next = n[i + 1];
            const TMyPoint cur = n[i];
            const bool nextIsEnd = endAttached && i + 1 == n.size() - 1;
            // Attached end nodes never move: a bend between the two stays.
            if (nextIsEnd && startAttached && i - 1 == 0)
                return false;
            auto straight = [&](float TMyPoint::*axis) {
                return std::abs(prev.*axis - cur.*axis) <= kStraightEnough &&
                       std::abs(next.*axis - cur.*axis) <= kStraightEnough;
            };
            float TMyPoint::*axis = straight(&TMyPoint::X) ? &TMyPoint::X
                                    : straight(&TMyPoint::Y) ? &TMyPoint::Y
                                                             : nullptr;
            if (!axis)
                return false;
            // The node after the bend takes the one before's line, or before an
            // attached end the other way round.
            if (nextIsEnd)
                prev.*axis = next.*axis;
            else
                next.*axis = prev.*axis;
            n.erase(n.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        };
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t i = 1; i + 1 < n.size() && !merged; ++i)
                merged = mergeAt(i);
            changed = changed || merged;
        }
    }
    // Painting calls this every time: the node list is only replaced when it changed.
    if (changed)
        SetNodes(std::move(n));
}

bool TMyLinkLine::FindCrossings(TMyPoint a, TMyPoint b, TArrMyPoint& crossings) const
{
    crossings.clear();
    if (!IsHorizontal(a, b))
        return false;
    const float left = std::min(a.X, b.X);
    const float right = std::max(a.X, b.X);
    for (const TMyCAD::VerticalSegment& v : SurfaceOf().LinkLineVerticals()) {
        if (v.Top < a.Y && a.Y < v.Bottom && left < v.X && v.X < right)
            crossings.push_back({v.X, a.Y});
    }
    return !crossings.empty();
}

void TMyLinkLine::DrawHop(TCanvas& canvas, TMyPoint x) const
{
    // Whole pixels, in doubles: a hop far out or very large cannot overflow.
    const double h = Round(Zoom() * hopSize_);
    const double cx = Round(x.X);
    const double cy = Round(x.Y);
    canvas.Arc(QRectF(QPointF(cx - h, cy - h), QPointF(cx + h, cy + h)), QPointF(cx + h, cy),
               QPointF(cx - h - 1, cy + 1));
}

void TMyLinkLine::DrawSegmentWithHops(TCanvas& canvas, TMyPoint a, TMyPoint b) const
{
    TArrMyPoint crossings;
    if (!FindCrossings(a, b, crossings)) {
        DrawSegment(canvas, a, b);
        return;
    }
    const TMyPoint left = b.X >= a.X ? a : b;
    const TMyPoint right = b.X >= a.X ? b : a;
    TMyPoint k = left;
    const int h = Round(Zoom() * hopSize_);
    while (!crossings.empty()) {
        // The leftmost crossing next, the first found among equals.
        const auto next = std::min_element(crossings.begin(), crossings.end(),
                                           [](TMyPoint p, TMyPoint q) { return p.X < q.X; });
        const TMyPoint x = *next;
        crossings.erase(next);
        const TMyPoint p1{x.X - h, k.Y};
        const TMyPoint p2{x.X + h, k.Y};
        // A crossing too near an end or the previous hop gets no hop.
        if (right.X > p2.X && p1.X > k.X) {
            DrawSegment(canvas, k, p1);
            DrawHop(canvas, x);
            k = p2;
        }
    }
    DrawSegment(canvas, k, right);
}

void TMyLinkLine::Draw(TCanvas& canvas)
{
    ApplyStyle(canvas);
    SelectGeometricPen(canvas, Pen().Style(), Pen().Width(), Pen().Color());
    SimplifyNodes();
    const bool hops = SurfaceOf().CrossLine();
    for (int i = 0; i + 1 < NodeCount(); ++i) {
        if (hops)
            DrawSegmentWithHops(canvas, ScreenNode(i), ScreenNode(i + 1));
        else
            DrawSegment(canvas, ScreenNode(i), ScreenNode(i + 1));
    }
    // The heads are filled in the pen's colour.
    ApplyTextStyle(canvas);
    DrawHeads(canvas);
    ApplyStyle(canvas);
    DrawInfoText(canvas);
    canvas.RestorePen();
}

void TMyLinkLine::DrawRouteOutline(TCanvas& canvas) const { canvas.Polyline(ScreenPolygon()); }

// ---- Handle marks

namespace {

void SetLinkHandleStyle(TCanvas& canvas, bool locked)
{
    if (locked)
        SetLockedHandleStyle(canvas);
    else
        SetHandleStyle(canvas);
}

QRectF HandleSquare(TMyPoint p, int s)
{
    return QRectF(QPointF(Round(p.X - s), Round(p.Y - s)), QPointF(Round(p.X + s), Round(p.Y + s)));
}

}  // namespace

TMyPoint TMyLinkLine::ScreenSegmentMiddle(int i) const
{
    const TMyPoint a = ScreenNode(i);
    const TMyPoint b = ScreenNode(i + 1);
    return {a.X + (b.X - a.X) / 2, a.Y + (b.Y - a.Y) / 2};
}

void TMyLinkLine::DrawEndHandle(TCanvas& canvas, TMyPoint p) const
{
    SetLinkHandleStyle(canvas, Locked());
    canvas.Rectangle(HandleSquare(p, SurfaceOf().HotSize()));
}

void TMyLinkLine::DrawSegmentHandle(TCanvas& canvas, TMyPoint p) const
{
    SetLinkHandleStyle(canvas, Locked());
    canvas.Pen().SetStyle(TPenStyle::psClear);
    canvas.Rectangle(HandleSquare(p, SurfaceOf().HotSize()));
}

void TMyLinkLine::DrawBendHandle(TCanvas& canvas, TMyPoint p) const
{
    SetLinkHandleStyle(canvas, Locked());
    canvas.Pen().SetStyle(TPenStyle::psClear);
    const int s = SurfaceOf().HotSize();
    QPolygonF diamond;
    diamond << QPointF(Round(p.X - s), Round(p.Y)) << QPointF(Round(p.X), Round(p.Y - s))
            << QPointF(Round(p.X + s), Round(p.Y)) << QPointF(Round(p.X), Round(p.Y + s));
    canvas.Polygon(diamond);
}

void TMyLinkLine::DrawHandles(TCanvas& canvas)
{
    const int n = NodeCount();
    for (int i = 0; i < n; ++i) {
        const TMyPoint p = ScreenNode(i);
        if (drawStyle_ == TLinkLineDrawStyle::lldsFree) {
            DrawEndHandle(canvas, p);
            continue;
        }
        if (i > 0 && i < n - 1)
            DrawBendHandle(canvas, p);
        if (i <= n - 2)
            DrawSegmentHandle(canvas, ScreenSegmentMiddle(i));
        if (i == 0 || i == n - 1)
            DrawEndHandle(canvas, p);
    }
    DrawCaptionHandle(canvas, ToScreen(CaptionPos()));
}

}  // namespace desktop::components::cad
