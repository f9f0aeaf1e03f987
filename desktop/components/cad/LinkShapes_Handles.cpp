// TMyLinkLine: its handles under the mouse, cursors, and handle drags that
// keep a routed line horizontal and vertical.
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/LinkShapes.h"
#include "desktop/components/cad/MyCAD.h"

namespace desktop::components::cad {

namespace {

// The cursor over a segment of a link line while a line is drawn or an end
// dragged: a cross with a junction's dot, where a junction would be placed.
QCursor JoinCursor()
{
    static const QImage picture = [] {
        QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // White under black, so the cursor shows on dark and light drawings.
        for (const auto& [colour, width] : {std::pair{Qt::white, 3}, std::pair{Qt::black, 1}}) {
            painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QPointF(15.5, 1), QPointF(15.5, 30));
            painter.drawLine(QPointF(1, 15.5), QPointF(30, 15.5));
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(Qt::black);
        painter.drawEllipse(QPointF(15.5, 15.5), 4.5, 4.5);
        return image;
    }();
    return QCursor(QPixmap::fromImage(picture), 15, 15);
}

}  // namespace

int TMyLinkLine::HandleAt(QPoint p)
{
    if (SurfaceOf().ShapeTool() == TDrawTool::SpRotateSelecting)
        return -1;
    int hot = NodeHandleAt(p);
    const int s = SurfaceOf().HotSize();
    for (int i = 0; i + 1 < NodeCount(); ++i) {
        const QPoint c = PointOf(ScreenSegmentMiddle(i));
        if (PtInRect({c.x() - s, c.y() - s, c.x() + s, c.y() + s}, p))
            hot = NodeCount() + i;
    }
    SetHotHandle(hot);
    return hot;
}

QCursor TMyLinkLine::GetCursorAt(int x, int y)
{
    const int h = HandleAt(QPoint(x, y));
    const int n = NodeCount();
    if (IsNode(h))
        return QCursor(Qt::SizeAllCursor);
    if (h >= n) {
        const int j = h - n;
        return QCursor(IsHorizontal(Node(j), Node(j + 1)) ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    }
    TMyCAD& cad = SurfaceOf();
    const TMouseState state = cad.MouseState();
    if (state == TMouseState::Creating || state == TMouseState::HandleDragging) {
        const double z = Zoom();
        TMyPoint p = MyPoint(x / z, y / z);
        TMyLinkLine* line = nullptr;
        if (cad.FindLinkLineSegmentAt(p, line, nullptr) >= 0)
            return JoinCursor();
    }
    return QCursor(Qt::CrossCursor);
}

TArrMyPoint TMyLinkLine::DraggedHVNodes(int h, TMyPoint d, int* focus) const
{
    TArrMyPoint a = Nodes();
    const int n = NodeCount();
    int k = -1;
    const bool startAttached = StartShape() != nullptr;
    const bool endAttached = EndShape() != nullptr;
    auto insertTwice = [&a](int at, TMyPoint q) {
        a.insert(a.begin() + at, 2, q);
    };
    auto last = [&a] { return static_cast<int>(a.size()) - 1; };
    if (h >= 0 && h < n) {
        k = h;
        // An attached end keeps half its segment as a stub leaving the shape.
        if (startAttached && k == 1) {
            insertTwice(1, SegmentMidpoint(a[0], a[1]));
            k = 3;
        }
        if (endAttached && k + 1 == last())
            insertTwice(k + 1, SegmentMidpoint(a[static_cast<size_t>(k)], a[static_cast<size_t>(k) + 1]));
        // The neighbours follow across their segments.
        const TMyPoint node = a[static_cast<size_t>(k)];
        for (const int m : {k + 1, k - 1}) {
            if (m < 0 || m > last())
                continue;
            TMyPoint& neighbour = a[static_cast<size_t>(m)];
            if (IsHorizontal(node, neighbour))
                neighbour.Y += d.Y;
            else
                neighbour.X += d.X;
        }
        a[static_cast<size_t>(k)] = {node.X + d.X, node.Y + d.Y};
    } else if (h >= n && h - n + 1 < n) {
        k = h - n;
        // A segment at an attached end leaves a quarter of it as the stub.
        if (startAttached && k == 0) {
            const TMyPoint half = SegmentMidpoint(a[0], a[1]);
            insertTwice(1, SegmentMidpoint(a[0], half));
            k = 2;
        }
        if (endAttached && k + 1 == last()) {
            const TMyPoint half = SegmentMidpoint(a[static_cast<size_t>(k)], a[static_cast<size_t>(k) + 1]);
            insertTwice(k + 1, SegmentMidpoint(a[static_cast<size_t>(k) + 1], half));
        }
        TMyPoint& p = a[static_cast<size_t>(k)];
        TMyPoint& q = a[static_cast<size_t>(k) + 1];
        if (IsHorizontal(p, q)) {
            p.Y += d.Y;
            q.Y += d.Y;
        } else {
            p.X += d.X;
            q.X += d.X;
        }
    }
    if (focus)
        *focus = k;
    return a;
}

void TMyLinkLine::MoveHandle(QPoint fromPoint, QPoint toPoint)
{
    const int a = HotHandle();
    const int n = NodeCount();
    const double dx = toPoint.x() - fromPoint.x();
    const double dy = toPoint.y() - fromPoint.y();
    TMyCAD& cad = SurfaceOf();
    // A dragged end attaches to the reference point it is dropped on, or
    // becomes free; the node moves by the drag without snapping onto it.
    if (n > 0 && a == 0) {
        TMyPoint p = MyPoint(ScreenNode(0).X + dx, ScreenNode(0).Y + dy);
        cad.AttachLinkEnd(*this, TLinkEnd::Start, p);
    }
    if (n > 0 && a == n - 1) {
        TMyPoint p = MyPoint(ScreenNode(n - 1).X + dx, ScreenNode(n - 1).Y + dy);
        cad.AttachLinkEnd(*this, TLinkEnd::End, p);
    }
    if (drawStyle_ == TLinkLineDrawStyle::lldsFree) {
        if (IsNode(a))
            MoveNode(a, dx, dy);
        return;
    }
    // A bend or segment moved by hand is kept: the route is no longer computed whole.
    const bool middle = (a > 0 && a < n - 1) || a >= n;
    if (middle && (dx != 0 || dy != 0))
        autoRoute_ = false;
    const double z = Zoom();
    int focus = -1;
    TArrMyPoint dragged = DraggedHVNodes(a, MyPoint(dx / z, dy / z), &focus);
    if (focus < 0)
        return;
    SetNodes(std::move(dragged));
    SetCenter(ComputeCenter());
}

void TMyLinkLine::DrawHandleMoveOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint)
{
    if (drawStyle_ == TLinkLineDrawStyle::lldsFree) {
        TMyLine::DrawHandleMoveOutline(canvas, fromPoint, toPoint);
        return;
    }
    const double z = Zoom();
    int k = -1;
    const TArrMyPoint dragged =
        DraggedHVNodes(HotHandle(), MyPoint((toPoint.x() - fromPoint.x()) / z, (toPoint.y() - fromPoint.y()) / z), &k);
    if (k < 0)
        return;
    // The dragged node or segment with two nodes on either side.
    const int first = std::max(0, k - 2);
    const int last = std::min(static_cast<int>(dragged.size()) - 1, k + 2);
    QPolygonF outline;
    for (int i = first; i <= last; ++i)
        outline << QPointF(PointOf(ToScreen(dragged[static_cast<size_t>(i)])));
    canvas.Polyline(outline);
}

}  // namespace desktop::components::cad
