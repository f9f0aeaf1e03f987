// TMyCAD: the editing aids the mouse handling leans on: snapping points and
// moved selections to the grid and to other shapes' edges, the Shift
// constraint of handle drags, taking shapes out of the selection, the
// selection's handles, the shape under the mouse with its hint, the rubber
// band's pen and keeping the mouse within the control while a button is held.
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/LineShapes.h"
#include "desktop/components/cad/MyCAD.h"

namespace desktop::components::cad {

namespace {

// Per axis: the grid line within SnapPixels of V, when the spacing is usable.
bool SnapToGrid(int& v, double spacing, int snapPixels)
{
    if (!(spacing > 0))
        return false;
    const double k = std::nearbyint(v / spacing);
    if (std::abs(v - k * spacing) >= snapPixels)
        return false;
    v = Round(k * spacing);
    return true;
}

// Of two candidate offsets the non-zero one nearer to 0 (the first on a
// tie); 0 when both are 0.
int NearerOffset(int first, int second)
{
    if (first == 0)
        return second;
    if (second == 0)
        return first;
    return std::abs(second) < std::abs(first) ? second : first;
}

}  // namespace

bool TMyCAD::SnapPoint(int& x, int& y) const
{
    bool snapped = false;
    if (snap_) {
        // Each axis by itself; an axis without a spacing is left as it is.
        snapped = SnapToGrid(x, grid_.GridWidth(), snapPixels_) | SnapToGrid(y, grid_.GridHeight(), snapPixels_);
    }
    if (snapped || !snapShape_)
        return snapped;

    const double sp = snapPixels_;
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    bool horizontal = false;
    bool vertical = false;
    for (const auto& owned : shapes_) {
        const TMyShape* shape = owned.get();
        if (shape->IsMember() || shape == creatingShape_)
            continue;
        const TMyRect& n = shape->NodeBounds();
        const double l = n.Left * zoom_;
        const double t = n.Top * zoom_;
        const double r = n.Right * zoom_;
        const double b = n.Bottom * zoom_;
        // The bands widen with the distance from the control's origin.
        const bool inVerticalBand = 0.8 * t < y && y < 1.2 * b;
        const bool inHorizontalBand = 0.8 * l < x && x < 1.2 * r;
        if (l - sp < x && x < l + sp && inVerticalBand) {
            left = Round(x - l);
            horizontal = true;
        }
        if (r - sp < x && x < r + sp && inVerticalBand) {
            right = Round(x - r);
            horizontal = true;
        }
        if (t - sp < y && y < t + sp && inHorizontalBand) {
            top = Round(y - t);
            vertical = true;
        }
        if (b - sp < y && y < b + sp && inHorizontalBand) {
            bottom = Round(y - b);
            vertical = true;
        }
    }
    if (horizontal)
        x -= NearerOffset(left, right);
    if (vertical)
        y -= NearerOffset(top, bottom);
    return horizontal || vertical;
}

void TMyCAD::SnapRect(const TMyRect& r, int& x, int& y) const
{
    constexpr int kNone = 10000;
    int dx = kNone;
    int dy = kNone;
    const TMyPoint corners[] = {{r.Left, r.Top}, {r.Left, r.Bottom}, {r.Right, r.Top}, {r.Right, r.Bottom}};
    for (const TMyPoint corner : corners) {
        const int cx = Round(corner.X);
        const int cy = Round(corner.Y);
        int sx = cx;
        int sy = cy;
        if (!SnapPoint(sx, sy))
            continue;
        const int ex = cx - sx;
        const int ey = cy - sy;
        if (ex != 0 && std::abs(ex) < std::abs(dx))
            dx = ex;
        if (ey != 0 && std::abs(ey) < std::abs(dy))
            dy = ey;
    }
    if (dx != kNone)
        x -= dx;
    if (dy != kNone)
        y -= dy;
}

void TMyCAD::ConstrainHandlePoint(Qt::KeyboardModifiers shift, TMyShape* shape, QPoint& p, QPoint) const
{
    if (!(shift & Qt::ShiftModifier) || !shape)
        return;
    const int hot = shape->HotHandle();
    if (dynamic_cast<TMyRectangle*>(shape) && shape->NodeCount() == 4 && hot >= 0 && hot < 4) {
        // The dragged corner stays on the diagonal through the fixed one.
        const TMyPoint centre = shape->GetScreenCenter();
        const double angle = shape->Angle();
        const TMyPoint fixed = RotatePoint(shape->ScreenNode((hot + 2) % 4), centre, -angle);
        const QPoint turned = PointOf(RotatePoint(MyPointOf(p), centre, -angle));
        const int e = (hot == 0 || hot == 2) ? 1 : -1;
        const double dx = turned.x() - fixed.X;
        const double dy = turned.y() - fixed.Y;
        TMyPoint q = MyPointOf(turned);
        if (std::abs(dy) >= std::abs(dx))
            q.Y = static_cast<float>(Round(e * dx + fixed.Y));
        else
            q.X = static_cast<float>(Round(e * dy + fixed.X));
        p = PointOf(RotatePoint(q, centre, angle));
        return;
    }
    const QString name = shape->ClassName();
    if ((name == QLatin1String("TMyLine") || name == QLatin1String("TMyRuleLine")) && shape->NodeCount() == 2 &&
        (hot == 0 || hot == 1)) {
        const QPoint other = PointOf(shape->ScreenNode(hot == 0 ? 1 : 0));
        if (std::abs(p.x() - other.x()) >= std::abs(p.y() - other.y()))
            p.setY(other.y());
        else
            p.setX(other.x());
    }
}

// ---- Selection

void TMyCAD::Deselect(TMyShape* shape)
{
    const int i = SelectionIndexOf(shape);
    if (i < 0)
        return;
    if (creatingShape_ == shape && !newShape_)
        creatingShape_ = nullptr;
    // Its member selected on its own goes with it.
    if (selectedMember_ && (selectedMember_ == shape || TopGroupOf(selectedMember_) == shape))
        selectedMember_ = nullptr;
    selection_.erase(selection_.begin() + i);
}

void TMyCAD::ClearSelection()
{
    while (!selection_.empty())
        Deselect(selection_.front());
    selection_.clear();
}

void TMyCAD::DrawSelectionHandles(TCanvas& canvas)
{
    if (selectedMember_) {
        if (selectedMember_->Visible())
            selectedMember_->DrawHandles(canvas);
        return;
    }
    for (TMyShape* shape : selection_) {
        if (shape->Visible() && LayerVisible(shape->LayerId()))
            shape->DrawHandles(canvas);
    }
}

// ---- The shape under the mouse

void TMyCAD::HoverShape(TMyShape* shape, bool entering, QPoint p)
{
    TMyShape* previous = hoveredShape_;
    if (entering && shape != previous)
        emit OnMouseEnterShape(shape);
    if (previous && previous != shape)
        emit OnMouseLeaveShape(previous);
    hoveredShape_ = shape;
    if (shape && ShowHint() && Hint() != shape->Caption()) {
        SetHint(shape->Caption());
        QToolTip::showText(mapToGlobal(p), shape->Caption(), this);
    }
}

// ---- Feedback and the mouse pointer

void TMyCAD::SetXorSelectionPen(TCanvas& canvas) const
{
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(TPenStyle::psDot);
    canvas.Pen().SetColor(static_cast<TColor>((static_cast<uint64_t>(pen_.Color()) + 0xFAFAFA) / 2));
    canvas.Pen().SetMode(TPenMode::pmXor);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
}

void TMyCAD::ConfineMouse(const QRect& screenRect, int insetX, int insetY, bool hideCursor)
{
    if (hideCursor)
        setCursor(Qt::BlankCursor);
    // No display server lets every program clip the pointer: the surface
    // keeps the coordinates it handles within the area instead.
    confinement_ =
        QRect(screenRect.left(), screenRect.top(), screenRect.width() - insetX, screenRect.height() - insetY);
}

void TMyCAD::ReleaseMouse()
{
    confinement_.reset();
    setCursor(Qt::CrossCursor);
}

QPoint TMyCAD::ConfinedPoint(QPoint p) const
{
    if (!confinement_ || confinement_->isEmpty())
        return p;
    const QPoint global = mapToGlobal(p);
    const QRect& area = *confinement_;
    const QPoint kept(std::clamp(global.x(), area.left(), area.right()),
                      std::clamp(global.y(), area.top(), area.bottom()));
    return mapFromGlobal(kept);
}

}  // namespace desktop::components::cad
