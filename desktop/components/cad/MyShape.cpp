/*
 * Implements the base shape. Its geometry is a node array and a reference-point array in unzoomed
 * units, turned into screen coordinates by the canvas zoom. Group membership, parents and link
 * lines are held as indexes into the canvas's shape array. Every geometry setter ends in
 * GeometryChanged, which drops the cached node bounds and, through ExtentChanged, the cached
 * screen extent and the canvas hit index; NodeBounds, Extent and CaptionTextRect rebuild their
 * caches on the next read. Rotating, flipping and locking go through the owning TMyCAD so that
 * members follow.
 */
#include "desktop/components/cad/MyShape.h"

#include <algorithm>
#include <cmath>

#include "desktop/components/cad/CanvasStyles.h"
#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/MyCAD.h"

namespace desktop::components::cad {

// Starts from the canvas's current pen, brush and font. A pen change can alter the stroke margin
// of the extent. A font change alters the caption size, and bumping fontRevision_ forces
// CaptionTextRect to remeasure. A brush change affects only the look.
TMyShape::TMyShape(TMyCAD& cad) : cad_(cad)
{
    pen_.Assign(cad.Pen());
    brush_.Assign(cad.Brush());
    font_.Assign(cad.Font());
    pen_.OnChange = [this] {
        ExtentChanged();
        StyleChanged();
    };
    brush_.OnChange = [this] { StyleChanged(); };
    font_.OnChange = [this] {
        ++fontRevision_;
        ExtentChanged();
        StyleChanged();
    };
}

// Clearing the callbacks keeps the style objects from calling back into a shape that is being
// destroyed.
TMyShape::~TMyShape()
{
    pen_.OnChange = nullptr;
    brush_.OnChange = nullptr;
    font_.OnChange = nullptr;
}

double TMyShape::Zoom() const { return cad_.Zoom(); }

TMyShape& TMyShape::TopGroup() const
{
    // Falls back to this shape when it belongs to no group.
    TMyShape* top = cad_.TopGroupOf(const_cast<TMyShape*>(this));
    return top ? *top : const_cast<TMyShape&>(*this);
}

// ---- Virtual operations

void TMyShape::MoveFromTo(QPoint fromPoint, QPoint toPoint)
{
    MoveBy(toPoint.x() - fromPoint.x(), toPoint.y() - fromPoint.y());
}

void TMyShape::MoveBy(double dx, double dy)
{
    // A zero move changes nothing and invalidates no cache.
    if (dx == 0 && dy == 0)
        return;
    // dx and dy are screen pixels; dividing by zoom gives shape units, so at zoom 2 a 10-pixel
    // drag moves by 5. Nodes, reference points, centre and caption all shift together.
    const double z = Zoom();
    const auto ux = static_cast<float>(dx / z);
    const auto uy = static_cast<float>(dy / z);
    for (TMyPoint& p : nodes_)
        p = {p.X + ux, p.Y + uy};
    for (TMyPoint& p : refPoints_)
        p = {p.X + ux, p.Y + uy};
    center_ = {center_.X + ux, center_.Y + uy};
    captionPos_ = {captionPos_.X + ux, captionPos_.Y + uy};
    GeometryChanged();
}

void TMyShape::DrawMoveOutline(TCanvas&, QPoint, QPoint) {}

// Sets the centre from the node bounds and places the caption 10 units below the bottom edge,
// centred horizontally.
void TMyShape::AfterCreate(QPoint, QPoint)
{
    center_ = ComputeCenter();
    SetCaptionPos({center_.X, NodeBounds().Bottom + 10});
}

void TMyShape::DrawHandles(TCanvas&) {}

void TMyShape::DrawCreateOutline(TCanvas&, QPoint, QPoint) {}

QCursor TMyShape::GetCursorAt(int, int) { return QCursor(Qt::CrossCursor); }

int TMyShape::HandleAt(QPoint) { return -1; }

bool TMyShape::ContainsPoint(TCanvas&, QPoint) { return false; }

bool TMyShape::IsCreateComplete(Qt::MouseButton, QPoint) { return false; }

void TMyShape::Rotate(TMyPoint centre, double angle)
{
    // A shape without nodes keeps its points and its angle. Otherwise the caption turns with the
    // points, and the angle accumulates and is normalised.
    if (nodes_.empty())
        return;
    for (TMyPoint& p : nodes_)
        p = RotatePoint(p, centre, angle);
    for (TMyPoint& p : refPoints_)
        p = RotatePoint(p, centre, angle);
    captionPos_ = RotatePoint(captionPos_, centre, angle);
    angle_ += static_cast<float>(angle);
    NormalizeAngle(angle_);
    GeometryChanged();
}

void TMyShape::DrawRotateOutline(TCanvas&, TMyPoint, double) {}

void TMyShape::MoveHandle(QPoint, QPoint) {}

void TMyShape::DrawHandleMoveOutline(TCanvas&, QPoint, QPoint) {}

// p is a screen point; AddNode converts it to shape units.
void TMyShape::AddPoint(QPoint p) { AddNode(MyPointOf(p)); }

// Copies the state both Assign variants share: identity, caption, style, flip flags, lock, info
// text and points.
void TMyShape::CopyCommon(const TMyShape& source)
{
    tag_ = source.tag_;
    caption_ = source.caption_;
    shapeId_ = source.shapeId_;
    layerId_ = source.layerId_;
    patternBitmap_ = source.patternBitmap_;
    colorBegin_ = source.colorBegin_;
    colorEnd_ = source.colorEnd_;
    gradientStyle_ = source.gradientStyle_;
    isFlipHorz_ = source.isFlipHorz_;
    isFlipVert_ = source.isFlipVert_;
    locked_ = source.locked_;
    info_ = source.info_;
    pen_.Assign(source.pen_);
    // The brush's picture becomes a picture of this shape's own.
    TBrush brush(source.brush_);
    if (!brush.Bitmap().isNull())
        brush.SetBitmap(source.brush_.Bitmap().copy());
    brush_.Assign(brush);
    font_.Assign(source.font_);
    nodes_ = source.nodes_;
    refPoints_ = source.refPoints_;
    GeometryChanged();
}

// A full copy that also takes array position, members, link lines and parent, so the copy stands
// in for the source, as an undo snapshot does. The hot handle is reset and the centre is
// recomputed from the copied nodes.
void TMyShape::Assign(const TMyShape& source)
{
    if (&source == this)
        return;
    CopyCommon(source);
    arrayIndex_ = source.arrayIndex_;
    members_ = source.members_;
    linkLines_ = source.linkLines_;
    parentIndex_ = source.parentIndex_;
    angle_ = source.angle_;
    captionPos_ = source.captionPos_;
    userData_.Assign(source.userData_);
    hotHandle_ = -1;
    center_ = ComputeCenter();
    ExtentChanged();
}

// Like Assign, but keeps this shape's own array index, members, link lines and parent, so the copy
// does not claim the source's place in groups or links.
void TMyShape::AssignWithoutLinks(const TMyShape& source)
{
    if (&source == this)
        return;
    CopyCommon(source);
    angle_ = source.angle_;
    captionPos_ = source.captionPos_;
    userData_.Assign(source.userData_);
    hotHandle_ = -1;
    center_ = ComputeCenter();
    ExtentChanged();
}

void TMyShape::Draw(TCanvas& canvas) { DrawInfoText(canvas); }

void TMyShape::Mirror(bool horz)
{
    // The axis runs through the centre of the outermost group, so all members of a group mirror
    // about one line. With pivot x 50, a node at x 30 goes to 70.
    const TMyPoint pivot = TopGroup().GetCenter();
    auto mirror = [&](TMyPoint& p) {
        if (horz)
            p.X = 2 * pivot.X - p.X;
        else
            p.Y = 2 * pivot.Y - p.Y;
    };
    std::for_each(nodes_.begin(), nodes_.end(), mirror);
    std::for_each(refPoints_.begin(), refPoints_.end(), mirror);
    // A nonzero angle a becomes pi - a for a horizontal flip and -a for a vertical one.
    if (angle_ != 0)
        angle_ = horz ? static_cast<float>(kPi - angle_) : -angle_;
    if (horz)
        isFlipHorz_ = !isFlipHorz_;
    else
        isFlipVert_ = !isFlipVert_;
    GeometryChanged();
    cad_.Repaint();
}

void TMyShape::FlipHorz() { Mirror(true); }

void TMyShape::FlipVert() { Mirror(false); }

TMyPoint TMyShape::GetCenter() const { return center_; }

TMyPoint TMyShape::GetScreenCenter() const { return ToScreen(GetCenter()); }

void TMyShape::UpdateInfo(QString&) {}

int TMyShape::NodeHandleAt(QPoint p)
{
    // Every node is tested without stopping, so where squares of half-size HotSize overlap, the
    // highest index wins. The result is also stored as the hot handle.
    const int s = cad_.HotSize();
    hotHandle_ = -1;
    for (int i = 0; i < NodeCount(); ++i) {
        const QPoint c = PointOf(ScreenNode(i));
        if (PtInRect({c.x() - s, c.y() - s, c.x() + s, c.y() + s}, p))
            hotHandle_ = i;
    }
    return hotHandle_;
}

namespace {

// The first count screen points (all for -1) through fn, rounded.
template <class Fn>
QPolygonF RoundedScreenPoints(const TMyShape& shape, int count, Fn fn)
{
    // A count below 0 means all nodes; a larger count is capped at NodeCount.
    const int n = count < 0 ? shape.NodeCount() : std::min(count, shape.NodeCount());
    QPolygonF points;
    points.reserve(n);
    for (int i = 0; i < n; ++i)
        points << QPointF(PointOf(fn(shape.ScreenNode(i))));
    return points;
}

}  // namespace

QPolygonF TMyShape::ScreenPolygon(int count) const
{
    return RoundedScreenPoints(*this, count, [](TMyPoint p) { return p; });
}

QPolygonF TMyShape::MovedScreenPolygon(QPoint fromPoint, QPoint toPoint, int count) const
{
    const double dx = toPoint.x() - fromPoint.x();
    const double dy = toPoint.y() - fromPoint.y();
    // The offset is added to screen nodes, so it is in pixels.
    return RoundedScreenPoints(*this, count, [&](TMyPoint p) { return MyPoint(p.X + dx, p.Y + dy); });
}

QPolygonF TMyShape::TurnedScreenPolygon(TMyPoint centre, double angle, int count) const
{
    // Rotates screen nodes, so centre must be in screen coordinates too.
    return RoundedScreenPoints(*this, count, [&](TMyPoint p) { return RotatePoint(p, centre, angle); });
}

QRectF TMyShape::ScreenExtent() const
{
    // Union of node and reference-point bounds; with no nodes, the reference points alone give the
    // box.
    TMyRect b = NodeBounds();
    if (!refPoints_.empty()) {
        const TMyRect r = BoundsOfPoints(refPoints_);
        if (nodes_.empty()) {
            b = r;
        } else {
            b = {std::min(b.Left, r.Left), std::min(b.Top, r.Top), std::max(b.Right, r.Right),
                 std::max(b.Bottom, r.Bottom)};
        }
    }
    const double z = Zoom();
    // Half the pen, the 10-pixel hit distance of lines and curves, the
    // reference-point marks and a pixel of rounding.
    const double margin = std::max(1, pen_.Width()) / 2.0 + 13;
    QRectF extent(QPointF(b.Left * z - margin, b.Top * z - margin), QPointF(b.Right * z + margin, b.Bottom * z + margin));
    const QRectF caption = CaptionTextRect();
    return caption.isEmpty() ? extent : extent.united(caption);
}

void TMyShape::GeometryChanged()
{
    // Node bounds and the screen extent both depend on point positions, so both caches are
    // dropped.
    boundsValid_ = false;
    ExtentChanged();
}

void TMyShape::ExtentChanged()
{
    // Drops only the extent cache, for changes such as pen or font that resize the outline without
    // moving points.
    extentValid_ = false;
    ++extentRevision_;
    cad_.InvalidateHitIndex();
}

void TMyShape::SetParentIndex(int index)
{
    parentIndex_ = index;
    // The hit index depends on group structure, so re-parenting invalidates it.
    cad_.InvalidateHitIndex();
}

TMyShapeNo& TMyShape::Members()
{
    // A writable list may be edited, so the hit index is invalidated at once. Reading through a
    // const reference avoids this.
    cad_.InvalidateHitIndex();
    return members_;
}

void TMyShape::UpdateExtent(double zoom) const
{
    const QRectF r = ScreenExtent();
    extent_ = {static_cast<float>(r.left()), static_cast<float>(r.top()), static_cast<float>(r.right()),
               static_cast<float>(r.bottom())};
    // The zoom is cached with the extent; Extent rebuilds when the canvas zoom no longer matches
    // it.
    extentZoom_ = zoom;
    extentValid_ = true;
}

QRectF TMyShape::Extent() const
{
    const double z = Zoom();
    if (!extentValid_ || extentZoom_ != z)
        UpdateExtent(z);
    return QRectF(QPointF(extent_.Left, extent_.Top), QPointF(extent_.Right, extent_.Bottom));
}

QRectF TMyShape::CaptionTextRect() const
{
    // Empty when there is no info text or the caption is hidden.
    if (info_.isEmpty() || !captionShow_)
        return {};
    const double z = Zoom();
    CaptionExtent& cache = captionExtent_;
    // Remeasures only when the text, the zoom or the font revision differs from the cached one.
    if (cache.text != info_ || cache.zoom != z || cache.fontRevision != fontRevision_) {
        cache.size = TextExtent(info_, font_, z, cad_.PixelsPerInch());
        cache.text = info_;
        cache.zoom = z;
        cache.fontRevision = fontRevision_;
    }
    // Generous: the letters are drawn in a heavier weight than they are measured.
    const double w = cache.size.width() * 1.5 + 4;
    const double h = cache.size.height() + 4;
    return QRectF(captionPos_.X * z - w / 2, captionPos_.Y * z - h / 2, w, h);
}

// ---- Published properties

void TMyShape::SetName(const QString& name)
{
    name_ = name;
    // The caption follows the name only while it is empty, so a caption set earlier survives a
    // rename.
    if (caption_.isEmpty())
        caption_ = name;
}

void TMyShape::SetAngle(float value)
{
    // Only a shape without nodes stores value directly. Otherwise value is passed to
    // RotateWithMembers as a turn about the outermost group's centre, and Rotate adds it to the
    // current angle.
    if (nodes_.empty()) {
        angle_ = value;
        return;
    }
    cad_.RotateWithMembers(*this, TopGroup().GetCenter(), value);
}

void TMyShape::SetColorBegin(TColor color)
{
    // The equality check ends the recursion: each member passes the colour on to its own members.
    // The loop runs over a copy of members_.
    if (colorBegin_ == color)
        return;
    colorBegin_ = color;
    BuildGradientPattern();
    for (int index : TMyShapeNo(members_)) {
        if (TMyShape* member = cad_.GetShape(index); member && member != this)
            member->SetColorBegin(color);
    }
    cad_.Repaint();
}

void TMyShape::SetColorEnd(TColor color)
{
    if (colorEnd_ == color)
        return;
    colorEnd_ = color;
    BuildGradientPattern();
    for (int index : TMyShapeNo(members_)) {
        if (TMyShape* member = cad_.GetShape(index); member && member != this)
            member->SetColorEnd(color);
    }
    cad_.Repaint();
}

void TMyShape::SetGradientStyle(TGradientStyle style)
{
    if (gradientStyle_ == style)
        return;
    // Members are updated before this shape's pattern is rebuilt and mirrored to its flip flags.
    gradientStyle_ = style;
    for (int index : TMyShapeNo(members_)) {
        if (TMyShape* member = cad_.GetShape(index); member && member != this)
            member->SetGradientStyle(style);
    }
    BuildGradientPattern();
    MirrorBitmap(patternBitmap_, isFlipHorz_, isFlipVert_);
    cad_.Repaint();
}

void TMyShape::SetFlipFlag(bool horz)
{
    // Flipping through the canvas lets members and attached link lines follow. The pattern is
    // rebuilt afterwards to match the toggled flags.
    if (horz)
        cad_.FlipShapeHorz(this);
    else
        cad_.FlipShapeVert(this);
    BuildGradientPattern();
    MirrorBitmap(patternBitmap_, isFlipHorz_, isFlipVert_);
}

// The argument is ignored: each call toggles the horizontal flip.
void TMyShape::SetIsFlipHorz(bool) { SetFlipFlag(true); }

void TMyShape::SetIsFlipVert(bool) { SetFlipFlag(false); }

void TMyShape::SetLocked(bool value)
{
    // Calling with the current value does nothing; otherwise the whole tree takes the new state
    // through the canvas.
    if (locked_ == value)
        return;
    cad_.SetShapeLocked(*this, value);
    cad_.Repaint();
}

void TMyShape::AddLinkLine(int index)
{
    // Each link line index is kept once.
    if (std::find(linkLines_.begin(), linkLines_.end(), index) == linkLines_.end())
        linkLines_.push_back(index);
}

void TMyShape::RemoveLinkLine(int index)
{
    if (index < 0)
        return;
    // Removes only the last occurrence; next(last).base() is the forward iterator to the element
    // last points at. Negative indexes are ignored.
    const auto last = std::find(linkLines_.rbegin(), linkLines_.rend(), index);
    if (last != linkLines_.rend())
        linkLines_.erase(std::next(last).base());
}

// ---- Geometry

void TMyShape::SetNodes(TArrMyPoint nodes)
{
    nodes_ = std::move(nodes);
    GeometryChanged();
}

void TMyShape::SetRefPoints(TArrMyPoint points)
{
    refPoints_ = std::move(points);
    GeometryChanged();
}

// An out-of-range read gives a default point. The setters below index without a check, so i must
// be valid there.
TMyPoint TMyShape::Node(int i) const { return IsValidIndex(i, nodes_) ? nodes_[i] : TMyPoint{}; }

TMyPoint TMyShape::RefPoint(int i) const { return IsValidIndex(i, refPoints_) ? refPoints_[i] : TMyPoint{}; }

// Shape units times zoom: at zoom 1.5, (10, 20) maps to (15, 30).
TMyPoint TMyShape::ToScreen(TMyPoint p) const
{
    const double z = Zoom();
    return MyPoint(p.X * z, p.Y * z);
}

void TMyShape::SetNode(int i, TMyPoint p)
{
    nodes_[i] = p;
    GeometryChanged();
}

void TMyShape::SetNodeX(int i, float x)
{
    nodes_[i].X = x;
    GeometryChanged();
}

void TMyShape::SetNodeY(int i, float y)
{
    nodes_[i].Y = y;
    GeometryChanged();
}

void TMyShape::SetRefPoint(int i, TMyPoint p)
{
    refPoints_[i] = p;
    GeometryChanged();
}

void TMyShape::SetRefPointX(int i, float x)
{
    refPoints_[i].X = x;
    GeometryChanged();
}

void TMyShape::SetRefPointY(int i, float y)
{
    refPoints_[i].Y = y;
    GeometryChanged();
}

void TMyShape::SetScreenNode(int i, TMyPoint p)
{
    const double z = Zoom();
    // Divides by zoom, the inverse of ToScreen.
    SetNode(i, MyPoint(p.X / z, p.Y / z));
}

void TMyShape::AddNode(TMyPoint screenPoint)
{
    const double z = Zoom();
    // screenPoint is divided by zoom, so callers pass screen coordinates.
    AppendPoint(MyPoint(screenPoint.X / z, screenPoint.Y / z), nodes_);
    GeometryChanged();
}

bool TMyShape::InsertNode(int i, TMyPoint p)
{
    // Returns whether InsertPoint added the point; the caches are dropped either way.
    const bool inserted = InsertPoint(p, i, nodes_);
    GeometryChanged();
    return inserted;
}

void TMyShape::DeleteNode(int i)
{
    DeletePointAt(i, nodes_);
    GeometryChanged();
}

void TMyShape::ClearNodes()
{
    nodes_.clear();
    GeometryChanged();
}

void TMyShape::MoveNode(int i, double dx, double dy)
{
    const double z = Zoom();
    // dx and dy are in pixels and are divided by zoom, as in MoveBy.
    nodes_[i] = MyPoint(nodes_[i].X + dx / z, nodes_[i].Y + dy / z);
    GeometryChanged();
}

void TMyShape::MoveRefPoint(int i, double dx, double dy)
{
    const double z = Zoom();
    refPoints_[i] = MyPoint(refPoints_[i].X + dx / z, refPoints_[i].Y + dy / z);
    GeometryChanged();
}

void TMyShape::OffsetBy(double dx, double dy)
{
    // Unlike MoveBy, the offset is in shape units and is not divided by zoom.
    for (TMyPoint& p : nodes_)
        p = MyPoint(p.X + dx, p.Y + dy);
    for (TMyPoint& p : refPoints_)
        p = MyPoint(p.X + dx, p.Y + dy);
    captionPos_ = MyPoint(captionPos_.X + dx, captionPos_.Y + dy);
    GeometryChanged();
}

const TMyRect& TMyShape::NodeBounds() const
{
    // Recomputed only after GeometryChanged. The returned reference stays valid until the next
    // recomputation.
    if (!boundsValid_) {
        bounds_ = BoundsOfPoints(nodes_);
        boundsValid_ = true;
    }
    return bounds_;
}

TMyPoint TMyShape::ComputeCenter() const
{
    const TMyRect& b = NodeBounds();
    // Midpoint of the node bounds: Left 10, Right 30, Top 0 and Bottom 8 give (20, 4).
    return {b.Left + (b.Right - b.Left) / 2, b.Top + (b.Bottom - b.Top) / 2};
}

TMyPoint TMyShape::TopLeft() const { return {NodeBounds().Left, NodeBounds().Top}; }

TMyPoint TMyShape::TopRight() const { return {NodeBounds().Right, NodeBounds().Top}; }

TMyPoint TMyShape::BottomLeft() const { return {NodeBounds().Left, NodeBounds().Bottom}; }

TMyPoint TMyShape::BottomRight() const { return {NodeBounds().Right, NodeBounds().Bottom}; }

float TMyShape::BoundsWidth() const { return std::abs(NodeBounds().Right - NodeBounds().Left); }

float TMyShape::BoundsHeight() const { return std::abs(NodeBounds().Bottom - NodeBounds().Top); }

namespace {

TMyRect UnrotatedBounds(const TArrMyPoint& nodes, TMyPoint centre, double angle)
{
    TArrMyPoint turned;
    turned.reserve(nodes.size());
    // Turning the nodes back by the shape's angle about its centre measures the box in the shape's
    // own axes.
    for (const TMyPoint& p : nodes)
        turned.push_back(RotatePoint(p, centre, -angle));
    return BoundsOfPoints(turned);
}

}  // namespace

int TMyShape::UnrotatedWidth() const
{
    // A 20 by 10 rectangle turned 90 degrees gives 20 here, where BoundsWidth gives 10.
    const TMyRect b = UnrotatedBounds(nodes_, center_, angle_);
    return Round(static_cast<double>(b.Right) - b.Left);
}

int TMyShape::UnrotatedHeight() const
{
    const TMyRect b = UnrotatedBounds(nodes_, center_, angle_);
    return Round(static_cast<double>(b.Bottom) - b.Top);
}

bool TMyShape::CaptionHandleAt(QPoint p) const
{
    const int s = cad_.HotSize();
    const QPoint c = PointOf(ToScreen(captionPos_));
    // The caption handle is a square of half-size HotSize around the caption position on screen.
    return PtInRect({c.x() - s, c.y() - s, c.x() + s, c.y() + s}, p);
}

double TMyShape::DragRotationAngle(TMyPoint start, TMyPoint current, TMyPoint centre) const
{
    const double g = AngleOfVector(start, centre);
    const double h = AngleOfVector(current, centre);
    // The difference of the absolute angles of the two vectors about centre. When
    // RotateConstraintDegree is at least 1, the result is snapped to multiples of it: a raw 0.2
    // radians, about 11.5 degrees, with a 5-degree step becomes 10 degrees.
    double result = std::abs(h) - std::abs(g);
    const int n = cad_.RotateConstraintDegree();
    if (n >= 1) {
        const double degrees = Round(result * 180 / kPi / n) * n;
        result = degrees * kPi / 180;
    }
    return result;
}

void TMyShape::ScaleAbout(TMyPoint anchor, TMyPoint pivot, double sx, double sy)
{
    auto scale = [&](TMyPoint& p) {
        // Each point is turned back about pivot, scaled from anchor in the unrotated frame, then
        // turned forward again, so a rotated shape stretches along its own axes. With angle 0,
        // anchor at x 0 and sx 2, a point at x 5 goes to 10.
        TMyPoint q = RotatePoint(p, pivot, -angle_);
        q = MyPoint(anchor.X + sx * (q.X - anchor.X), anchor.Y + sy * (q.Y - anchor.Y));
        p = RotatePoint(q, pivot, angle_);
    };
    std::for_each(refPoints_.begin(), refPoints_.end(), scale);
    std::for_each(nodes_.begin(), nodes_.end(), scale);
    scale(captionPos_);
    GeometryChanged();
    // The centre is recomputed only after GeometryChanged, so it reads fresh bounds from the
    // scaled nodes.
    center_ = ComputeCenter();
}

}  // namespace desktop::components::cad
