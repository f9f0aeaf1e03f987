// TMyCAD: link-line ends, routes and their upkeep. Routes are computed in
// screen pixels: their steps, the closeness that ends a step and the
// clearances round combines are pixels at every zoom; only the distance of a
// route's first and last corner from its shapes grows with the zoom.
#include <algorithm>
#include <cmath>
#include <utility>

#include "desktop/components/cad/CanvasStyles.h"
#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/LinkShapes.h"
#include "desktop/components/cad/MyCAD.h"

namespace desktop::components::cad {

namespace {

// Length of one step of the walk along a route, pixels.
constexpr float kStep = 15;
// A walk ends once it is this near its target on both axes, pixels.
constexpr float kCloseness = 20;
// How many steps one routing examines for combines in its way.
constexpr int kMaxSteps = 10;
// Room kept round a combine by a route going round it, pixels.
constexpr int kClearance = 20;
// How near a combine a step counts as running into it, pixels.
constexpr int kCombineMargin = 10;
// Distance of a route's first and last corner from its shape, pixels at zoom 1.
constexpr double kBeyondShape = 25;

TMyPoint StepFrom(TMyPoint p, TRouteDir dir)
{
    switch (dir) {
    case TRouteDir::Left: return {p.X - kStep, p.Y};
    case TRouteDir::Down: return {p.X, p.Y + kStep};
    case TRouteDir::Right: return {p.X + kStep, p.Y};
    case TRouteDir::Up: return {p.X, p.Y - kStep};
    case TRouteDir::None: break;
    }
    return p;
}

bool Vertical(TRouteDir dir) { return dir == TRouteDir::Down || dir == TRouteDir::Up; }

bool FarFrom(TMyPoint k, TMyPoint g) { return std::abs(k.X - g.X) > kCloseness || std::abs(k.Y - g.Y) > kCloseness; }

bool IsJunction(const TMyShape* shape) { return dynamic_cast<const TMyLineLinkLine*>(shape) != nullptr; }

}  // namespace

TArrDirAndPoints HVSegments(TMyPoint from, TMyPoint to, TRouteDir dir)
{
    TArrDirAndPoints steps;
    auto horizontal = [&](TMyPoint target) {
        if (to.X != from.X)
            steps.push_back({to.X > from.X ? TRouteDir::Right : TRouteDir::Left, target});
    };
    auto vertical = [&](TMyPoint target) {
        if (to.Y != from.Y)
            steps.push_back({to.Y > from.Y ? TRouteDir::Down : TRouteDir::Up, target});
    };
    if (dir == TRouteDir::Left || dir == TRouteDir::Right) {
        vertical({from.X, to.Y});
        horizontal(to);
    } else {
        horizontal({to.X, from.Y});
        vertical(to);
    }
    return steps;
}

TMyPoint PointBeyondShape(const TMyShape& shape, TMyPoint p)
{
    const TMyCAD& cad = shape.SurfaceOf();
    const TIntRect r = RoundRectF(cad.ScreenBoundsOfShapes({const_cast<TMyShape*>(&shape)}));
    const float margin = static_cast<float>(kBeyondShape * cad.Zoom());
    const float distances[] = {p.X - r.Left, r.Right - p.X, p.Y - r.Top, r.Bottom - p.Y};
    const float nearest = *std::min_element(std::begin(distances), std::end(distances));
    // Of tied sides the last one counts.
    int side = 0;
    for (int i = 0; i < 4; ++i) {
        if (distances[i] == nearest)
            side = i;
    }
    switch (side) {
    case 0: return {r.Left - margin, p.Y};
    case 1: return {r.Right + margin, p.Y};
    case 2: return {p.X, r.Top - margin};
    default: return {p.X, r.Bottom + margin};
    }
}

// ---- Reference points and ends

bool TMyCAD::FindRefPointAt(QPoint p, int& shapeIndex, int& refIndex)
{
    const bool oneSelected = SelectionCount() == 1;
    for (const auto& shape : shapes_) {
        if (shape->RefPointCount() == 0 || (!oneSelected && SelectionIndexOf(shape.get()) >= 0))
            continue;
        const int found = shape->RefPointAt(p);
        if (found >= 0) {
            shapeIndex = shape->ArrayIndex();
            refIndex = found;
            return true;
        }
    }
    shapeIndex = -1;
    refIndex = -1;
    return false;
}

void TMyCAD::SetLinkEnd(TMyLinkLine& line, TLinkEnd end, TMyShape* shape, int refIndex)
{
    const bool start = end == TLinkEnd::Start;
    TMyShape* old = line.EndShapeOf(end);
    TMyShape* other = line.EndShapeOf(start ? TLinkEnd::End : TLinkEnd::Start);
    const int shapeIndex = shape ? shape->ArrayIndex() : -1;
    const int ref = shape ? refIndex : -1;
    if (start) {
        line.SetStartShapeIndex(shapeIndex);
        line.SetStartRefIndex(ref);
    } else {
        line.SetEndShapeIndex(shapeIndex);
        line.SetEndRefIndex(ref);
    }
    // A line whose both ends sit on one shape stays listed there while one does.
    if (old && old != shape && old != other)
        old->RemoveLinkLine(line.ArrayIndex());
    if (shape)
        shape->AddLinkLine(line.ArrayIndex());
}

void TMyCAD::AttachLinkEnd(TMyLinkLine& line, TLinkEnd end, TMyPoint& p)
{
    int shapeIndex = -1;
    int refIndex = -1;
    FindRefPointAt(PointOf(p), shapeIndex, refIndex);
    TMyShape* shape = GetShape(shapeIndex);
    SetLinkEnd(line, end, shape, refIndex);
    if (shape)
        p = shape->ScreenRefPoint(refIndex);
}

void TMyCAD::FreeUnknownLinkEnds()
{
    for (const auto& shape : shapes_) {
        auto* line = dynamic_cast<TMyLinkLine*>(shape.get());
        if (!line)
            continue;
        for (const TLinkEnd end : {TLinkEnd::Start, TLinkEnd::End}) {
            const TMyShape* holder = line->EndShapeOf(end);
            const int ref = end == TLinkEnd::Start ? line->StartRefIndex() : line->EndRefIndex();
            // Routed to a point that is not there, the end would run to the
            // drawing's origin: it is free, and its shape forgets the line.
            if (!holder || ref < 0 || ref >= holder->RefPointCount())
                SetLinkEnd(*line, end, nullptr, -1);
        }
    }
}

// ---- Combines in the way

std::vector<TMyCAD::CombineBox> TMyCAD::CombineBoxes() const
{
    std::vector<CombineBox> boxes;
    for (const auto& shape : shapes_) {
        if (dynamic_cast<const TMyCombine*>(shape.get()))
            boxes.push_back({RoundRectF(ScreenBoundsOfShapes({shape.get()})), shape.get()});
    }
    return boxes;
}

namespace {

template <class Box>
const Box* FirstBoxAt(const std::vector<Box>& boxes, QPoint p, int margin)
{
    for (const Box& box : boxes) {
        if (PtInRect(InflatedRect(box.Bounds, margin), p))
            return &box;
    }
    return nullptr;
}

}  // namespace

TMyShape* TMyCAD::CombineAt(QPoint p, int margin) const
{
    const std::vector<CombineBox> boxes = CombineBoxes();
    const CombineBox* box = FirstBoxAt(boxes, p, margin);
    return box ? box->Shape : nullptr;
}

// ---- Routes

void TMyCAD::RouteLinkLine(TCanvas& canvas, TMyLinkLine& line, TRouteDir dir, TMyPoint endP, TMyShape* endShape,
                           TMyPoint startP, TMyShape* startShape)
{
    RouteLinkLine(canvas, line, dir, endP, endShape, startP, startShape, CombineBoxes());
}

void TMyCAD::RouteLinkLine(TCanvas& canvas, TMyLinkLine& line, TRouteDir dir, TMyPoint endP, TMyShape* endShape,
                           TMyPoint startP, TMyShape* startShape, const std::vector<CombineBox>& combines)
{
    const auto z = static_cast<float>(zoom_);
    auto toUnits = [z](TMyPoint p) { return TMyPoint{p.X / z, p.Y / z}; };
    if (line.LinkLineDrawStyle() == TLinkLineDrawStyle::lldsFree) {
        line.SetNodes({toUnits(startP), toUnits(endP)});
        return;
    }
    // Drawing the old route again in xor takes its feedback away.
    SetXorOutlineStyle(canvas);
    if (line.NodeCount() > 2)
        line.DrawRouteOutline(canvas);

    // The route's points; the walk inserts its corners before the end part:
    // the end point, and the point in front of an end shape.
    TArrMyPoint route = {startP, endP};
    TMyPoint s = startP;
    TMyPoint t = endP;
    if (startShape) {
        // A junction is entered straight at its centre; other shapes are left
        // through their nearest side.
        s = IsJunction(startShape) ? startP : PointBeyondShape(*startShape, startP);
        route.insert(route.begin() + 1, s);
    }
    if (endShape) {
        t = IsJunction(endShape) ? endP : PointBeyondShape(*endShape, endP);
        route.insert(route.end() - 1, t);
    }
    const auto endPart = endShape ? 2 : 1;
    auto addCorner = [&](TMyPoint p) { route.insert(route.end() - endPart, p); };

    // The steps as a stack, the first on top.
    TArrDirAndPoints stack = HVSegments(s, t, dir);
    std::reverse(stack.begin(), stack.end());
    int examined = 0;
    while (!stack.empty()) {
        TDirAndPoint step = stack.back();
        TMyPoint k = s;
        while (FarFrom(k, step.Point)) {
            const TMyPoint n = StepFrom(k, step.Dir);
            // Past the limit the rest of the route is not looked at.
            if (++examined > kMaxSteps)
                break;
            const CombineBox* combine = FirstBoxAt(combines, PointOf(n), kCombineMargin);
            if (!combine || PtInRect(InflatedRect(combine->Bounds, kCombineMargin), PointOf(step.Point))) {
                k = n;
                continue;
            }
            // A combine that does not hold the target is in the way: the route
            // turns here, round its nearer side when it goes round shapes.
            addCorner(k);
            TDirAndPoint detour{step.Dir, k};
            if (linklineAroundShape_) {
                const TIntRect e = InflatedRect(combine->Bounds, kClearance);
                if (Vertical(step.Dir)) {
                    const bool left = std::abs(step.Point.X - e.Left) < std::abs(step.Point.X - e.Right);
                    detour = {left ? TRouteDir::Left : TRouteDir::Right,
                              {static_cast<float>(left ? e.Left : e.Right), k.Y}};
                } else {
                    const bool top = std::abs(step.Point.Y - e.Top) < std::abs(step.Point.Y - e.Bottom);
                    detour = {top ? TRouteDir::Up : TRouteDir::Down,
                              {k.X, static_cast<float>(top ? e.Top : e.Bottom)}};
                }
            }
            stack.pop_back();
            const TArrDirAndPoints onward = HVSegments(detour.Point, t, detour.Dir);
            stack.insert(stack.end(), onward.rbegin(), onward.rend());
            stack.push_back(detour);
            step = detour;
        }
        addCorner(step.Point);
        s = step.Point;
        stack.pop_back();
    }

    TArrMyPoint nodes;
    nodes.reserve(route.size());
    for (const TMyPoint& p : route)
        nodes.push_back(toUnits(p));
    line.SetNodes(std::move(nodes));
    SetXorOutlineStyle(canvas);
    line.DrawRouteOutline(canvas);
}

void TMyCAD::UpdateLinkLines(TMyShape* shape)
{
    // Members first, each shape once.
    if (shape)
        RerouteLinkLines(Tree(shape));
}

void TMyCAD::RerouteLinkLines(const std::vector<TMyShape*>& shapes)
{
    if (std::none_of(shapes.begin(), shapes.end(), [](const TMyShape* s) { return s->HasLinkLines(); }))
        return;
    const std::vector<CombineBox> combines = CombineBoxes();
    const auto canvas = Canvas();
    for (TMyShape* s : shapes)
        RerouteLinkLinesOf(*s, *canvas, combines);
}

void TMyCAD::RerouteLinkLinesOf(TMyShape& shape, TCanvas& canvas, const std::vector<CombineBox>& combines)
{
    for (const int index : TMyShapeNo(shape.LinkLines())) {
        auto* line = dynamic_cast<TMyLinkLine*>(GetShape(index));
        if (!line)
            continue;
        // A line of one bend or none has no hand-shaped middle to keep.
        if (line->NodeCount() <= 3)
            line->SetAutoRoute(true);
        if (line->AutoRoute()) {
            RouteLinkLine(canvas, *line, TRouteDir::None, line->ScreenEndPoint(), line->EndShape(),
                          line->ScreenStartPoint(), line->StartShape(), combines);
            continue;
        }
        // The middle was shaped by hand: only the part between the shape and
        // the third node from its end is routed anew.
        if (line->StartShape() == &shape) {
            const TArrMyPoint kept(line->Nodes().begin() + 3, line->Nodes().end());
            const TArrDirAndPoints entry = HVSegments(line->Node(2), line->Node(3), TRouteDir::None);
            const TRouteDir dir = entry.size() == 1 ? entry.front().Dir : TRouteDir::None;
            const TMyPoint target = line->ScreenNode(3);
            const TMyPoint from = line->ScreenStartPoint();
            line->ClearNodes();
            RouteLinkLine(canvas, *line, dir, target, nullptr, from, &shape, combines);
            TArrMyPoint nodes = line->Nodes();
            nodes.insert(nodes.end(), kept.begin(), kept.end());
            line->SetNodes(std::move(nodes));
        }
        if (line->EndShape() == &shape && line->NodeCount() >= 4) {
            const int n = line->NodeCount();
            TArrMyPoint nodes(line->Nodes().begin(), line->Nodes().end() - 3);
            const TMyPoint target = line->ScreenNode(n - 4);
            const TMyPoint from = line->ScreenEndPoint();
            line->ClearNodes();
            RouteLinkLine(canvas, *line, TRouteDir::None, target, nullptr, from, &shape, combines);
            // Routed from the end backwards: reversed, the line still runs from start to end.
            nodes.insert(nodes.end(), line->Nodes().rbegin(), line->Nodes().rend());
            line->SetNodes(std::move(nodes));
        }
    }
}

// ---- Segments under a point

int TMyCAD::FindLinkLineSegmentAt(TMyPoint& p, TMyLinkLine*& line, const TMyLinkLine* exclude)
{
    const float s = hotSize_;
    auto strictlyBetween = [](float v, float a, float b) { return std::min(a, b) < v && v < std::max(a, b); };
    for (const auto& shape : shapes_) {
        auto* candidate = dynamic_cast<TMyLinkLine*>(shape.get());
        if (!candidate || candidate == exclude)
            continue;
        const TArrMyPoint& nodes = candidate->Nodes();
        for (int j = 0; j + 1 < candidate->NodeCount(); ++j) {
            const TMyPoint a = nodes[static_cast<size_t>(j)];
            const TMyPoint b = nodes[static_cast<size_t>(j) + 1];
            if (TMyLinkLine::IsHorizontal(a, b)) {
                if (strictlyBetween(p.X, a.X, b.X) && std::abs(p.Y - a.Y) <= s) {
                    p.Y = a.Y;
                    line = candidate;
                    return j;
                }
            } else if (strictlyBetween(p.Y, a.Y, b.Y) && std::abs(p.X - a.X) <= s) {
                p.X = a.X;
                line = candidate;
                return j;
            }
        }
    }
    line = nullptr;
    return -1;
}

}  // namespace desktop::components::cad
