#pragma once
// The connector figures: the link point (a small square marker drawn as a
// cross), the junction (a dot whose centre is the one reference point where
// link lines meet) and the link line, whose first and last nodes can be
// attached to reference points of shapes. A link line of style lldsHV runs in
// horizontal and vertical segments, routed by the surface and kept so while
// its nodes and segments are dragged; one of style lldsFree is drawn straight
// through its nodes. Where link lines cross, a horizontal segment hops over
// the vertical one.
//
// Class tree: TMyShape -> TMyRectangle -> TMyLinkPoint -> TMyLineLinkLine;
// TMyShape -> TMyLine -> TMyLinkLine.
//
// Points handed to the operations are screen pixels of the surface at its
// zoom unless drawing units are named. The surface operations that attach
// ends, route, re-route, split and join live with the surface
// (MyCAD_Routing.cpp, MyCAD_Junctions.cpp).

#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/LineShapes.h"

namespace desktop::components::cad {

class TMyLinkPoint : public TMyRectangle {
public:
    using TMyRectangle::TMyRectangle;
    QString ClassName() const override { return QStringLiteral("TMyLinkPoint"); }

    // The outline while placing: a circle of Size pixels (not zoomed) whose
    // box has its top-left corner at the mouse.
    void DrawCreateOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint) override;
    // None: a link point has no handle to drag.
    int HandleAt(QPoint p) override;
    // The four corners of the square of side Size (drawing units) centred
    // on P, once; a point that has its corners changes nothing.
    void AddPoint(QPoint p) override;
    // A cross over the square's diagonals, no caption.
    void Draw(TCanvas& canvas) override;
    void SaveToStream(TStreamWriter& writer) const override;
    void LoadFromStream(TStreamReader& reader) override;

    // The side of the square in drawing units; 8 at first.
    uint8_t Size() const { return size_; }
    void SetSize(uint8_t size) { size_ = size; }

private:
    uint8_t size_ = 8;
};

// A junction: link lines that end on it name its reference point 0, the
// centre of its square. Placed on a link line it splits the line there.
class TMyLineLinkLine : public TMyLinkPoint {
public:
    using TMyLinkPoint::TMyLinkPoint;
    QString ClassName() const override { return QStringLiteral("TMyLineLinkLine"); }

    // Placed on a segment of a link line (within HotSize), it moves onto the
    // segment and the line is split into two that end on it.
    void AfterCreate(QPoint startPoint, QPoint endPoint) override;
    // The dot in green, whatever the surface's handle settings.
    void DrawHandles(TCanvas& canvas) override;
    // The link point's corners; with its four corners the junction's one
    // reference point is their centre.
    void AddPoint(QPoint p) override;
    // A dot filled in the pen's colour.
    void Draw(TCanvas& canvas) override;
};

class TMyLinkLine : public TMyLine {
public:
    // Both ends free; the draw style of the surface; auto-routed.
    explicit TMyLinkLine(TMyCAD& cad);
    QString ClassName() const override { return QStringLiteral("TMyLinkLine"); }

    // Moves the line; when at most one shape is selected each end attaches
    // anew to the reference point it now lies on, or becomes free.
    void MoveBy(double dx, double dy) override;
    // Attaches the end where the line was finished; a free end that lands
    // on a segment of another link line splits that line at a new junction.
    void AfterCreate(QPoint startPoint, QPoint endPoint) override;
    // End squares, bend diamonds and segment squares (lldsHV), or squares
    // at every node (lldsFree), whatever the surface's HotShow; then the
    // caption handle.
    void DrawHandles(TCanvas& canvas) override;
    // The line being drawn: straight (lldsFree) or routed and drawn in xor
    // by the surface (lldsHV), from the attached start or the press point.
    void DrawCreateOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint) override;
    // Sizing cursors over node and segment handles; while a shape is drawn
    // or a handle dragged, the join cursor over a segment of any link line.
    QCursor GetCursorAt(int x, int y) override;
    // Node i, or node count + i for the midpoint of segment i (a segment
    // wins over a node); -1 while the surface rotates.
    int HandleAt(QPoint p) override;
    bool IsCreateComplete(Qt::MouseButton button, QPoint p) override;
    // The end of a handle drag: see LinkShapes_Handles.cpp.
    void MoveHandle(QPoint fromPoint, QPoint toPoint) override;
    void DrawHandleMoveOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint) override;
    // The inherited copy, then the four end fields and the draw style
    // (not AutoRoute or HopSize).
    void Assign(const TMyShape& source) override;
    // Cleans the nodes (SimplifyNodes), then draws the segments with hops
    // over crossing link lines, the arrowheads and the caption.
    void Draw(TCanvas& canvas) override;
    QRectF ScreenExtent() const override;
    void SaveToStream(TStreamWriter& writer) const override;
    // The end fields as stored; an end whose stored shape index is negative
    // is free. The draw style only from version "XP.5" on.
    void LoadFromStream(TStreamReader& reader) override;

    TLinkLineDrawStyle LinkLineDrawStyle() const { return drawStyle_; }
    // lldsFree keeps the first and last node; lldsHV routes the line anew
    // and turns AutoRoute on.
    void SetLinkLineDrawStyle(TLinkLineDrawStyle style);

    // Array index of the shape whose reference point holds node 0 (the last
    // node), and that reference point's index; -1 when the end is free. The
    // setters only store: the surface keeps the shapes' LinkLines lists.
    int StartShapeIndex() const { return startShapeIndex_; }
    void SetStartShapeIndex(int index) { startShapeIndex_ = index; }
    int StartRefIndex() const { return startRefIndex_; }
    void SetStartRefIndex(int index) { startRefIndex_ = index; }
    int EndShapeIndex() const { return endShapeIndex_; }
    void SetEndShapeIndex(int index) { endShapeIndex_ = index; }
    int EndRefIndex() const { return endRefIndex_; }
    void SetEndRefIndex(int index) { endRefIndex_ = index; }
    // The shapes holding the ends; nullptr when free, also for an index
    // that names no shape of the surface (such an end counts as free).
    TMyShape* StartShape() const;
    TMyShape* EndShape() const;
    TMyShape* EndShapeOf(TLinkEnd end) const { return end == TLinkEnd::Start ? StartShape() : EndShape(); }
    // The attached reference point on the screen, or the end node when free.
    TMyPoint ScreenStartPoint() const;
    TMyPoint ScreenEndPoint() const;

    // True while the whole route is computed; off once its middle was shaped by hand.
    bool AutoRoute() const { return autoRoute_; }
    void SetAutoRoute(bool on) { autoRoute_ = on; }
    // Half-width of a hop where link lines cross, pixels at zoom 1.
    int HopSize() const { return hopSize_; }

    // 1 horizontal (the x extent at least the y extent, a point too), 2 vertical.
    static int SegmentKind(TMyPoint a, TMyPoint b);
    static bool IsHorizontal(TMyPoint a, TMyPoint b) { return SegmentKind(a, b) == 1; }
    // The middle of the segment along its own axis, on A's line.
    static TMyPoint SegmentMidpoint(TMyPoint a, TMyPoint b);
    // Removes repeated nodes, then (unless the line has at most four nodes
    // and both ends attached) merges bends of three nodes that lie within
    // 10 units of one vertical or horizontal. Attached end nodes never move.
    void SimplifyNodes();
    // Where vertical segments of the link lines the surface draws (its
    // DrawList, nodes cleaned) cross the horizontal segment A-B strictly
    // inside it (screen points), in draw order; nothing for a vertical segment.
    bool FindCrossings(TMyPoint a, TMyPoint b, TArrMyPoint& crossings) const;
    // The half circle over the crossing X.
    void DrawHop(TCanvas& canvas, TMyPoint x) const;
    void DrawEndHandle(TCanvas& canvas, TMyPoint p) const;
    void DrawBendHandle(TCanvas& canvas, TMyPoint p) const;
    void DrawSegmentHandle(TCanvas& canvas, TMyPoint p) const;
    // The screen nodes as a polyline in the canvas's style (route feedback).
    void DrawRouteOutline(TCanvas& canvas) const;
    // The nodes (drawing units) after dragging handle h by D (drawing units)
    // on an lldsHV line: an attached end keeps a stub leaving its shape the
    // old way, and the neighbours follow so every segment stays horizontal or
    // vertical. Focus receives the index of the dragged node or segment start
    // in the result, -1 when h names no handle (the nodes are unchanged).
    TArrMyPoint DraggedHVNodes(int h, TMyPoint d, int* focus = nullptr) const;

private:
    // The middle of segment i on the screen, where its handle is.
    TMyPoint ScreenSegmentMiddle(int i) const;
    // One horizontal segment, with hops where vertical link lines cross it.
    void DrawSegmentWithHops(TCanvas& canvas, TMyPoint a, TMyPoint b) const;

    TLinkLineDrawStyle drawStyle_;
    int startShapeIndex_ = -1;
    int startRefIndex_ = -1;
    int endShapeIndex_ = -1;
    int endRefIndex_ = -1;
    bool autoRoute_ = true;
    int hopSize_ = 8;
};

}  // namespace desktop::components::cad
