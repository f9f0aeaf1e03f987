#pragma once
// The open and curved figures: the straight line with arrowheads, the open
// polyline, the closed polygon (its last node repeats its first), the ruler,
// which shows its own length, the chain of cubic curves and the three-point
// arc. Points handed to the operations are screen pixels of the surface at
// its zoom unless drawing units are named.
//
// Class tree: TMyShape -> TMyLine -> TMyPolyLine -> TMyPolygon;
// TMyLine -> TMyRuleLine; TMyLine -> TMyLinkLine (LinkShapes.h);
// TMyShape -> TMyPolyBezier; TMyShape -> TMyElliArc.

#include <QPolygon>
#include <QPolygonF>

#include <array>
#include <functional>
#include <optional>

#include "desktop/components/cad/MyShape.h"

namespace desktop::components::cad {

// Whether P lies in the hit band of the segment A-B (screen pixels): 8 pixels
// either side, within the segment's bounds.
bool NearSegment(QPoint a, QPoint b, QPoint p);

class TMyLine : public TMyShape {
public:
    // Takes the arrow settings of the surface.
    explicit TMyLine(TMyCAD& cad);
    QString ClassName() const override { return QStringLiteral("TMyLine"); }

    void DrawMoveOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint) override;
    // Node handles and the caption handle, when the surface shows handles.
    void DrawHandles(TCanvas& canvas) override;
    void DrawCreateOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint) override;
    int HandleAt(QPoint p) override;
    // Within 8 pixels of a segment (NearSegment).
    bool ContainsPoint(TCanvas& canvas, QPoint p) override;
    // Complete with two nodes.
    bool IsCreateComplete(Qt::MouseButton button, QPoint p) override;
    void DrawRotateOutline(TCanvas& canvas, TMyPoint centre, double angle) override;
    // Moves the hot node by the drag.
    void MoveHandle(QPoint fromPoint, QPoint toPoint) override;
    // The two segments at the hot node, the node moved by the drag.
    void DrawHandleMoveOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint) override;
    void Assign(const TMyShape& source) override;
    void Draw(TCanvas& canvas) override;
    // The length of a line or ruler in the surface's unit; the other classes
    // of the family keep their text.
    void UpdateInfo(QString& text) override;
    QRectF ScreenExtent() const override;
    void SaveToStream(TStreamWriter& writer) const override;
    void LoadFromStream(TStreamReader& reader) override;

    // One arrowhead pointing at Tip, coming from From (screen points): the
    // tip set back ArrowOffset pixels toward From, then the two wings, each
    // ArrowLength pixels at zoom 1, rounded.
    std::array<QPoint, 3> ArrowHead(TMyPoint tip, TMyPoint from) const;
    // With Kept the head is drawn from (or into) that kept picture.
    void DrawArrowHead(TCanvas& canvas, TMyPoint tip, TMyPoint from, TKeptFigure* kept = nullptr) const;
    // The first segment whose hit band holds P: True with the index of its
    // end node (where a node added there goes), else False and -1.
    bool SegmentAt(QPoint p, int& index) const;

    // Half the opening angle of a head, degrees: each wing makes it with the line.
    int ArrowAngle() const { return arrowAngle_; }
    void SetArrowAngle(int degrees);
    // Length of each wing, pixels at zoom 1.
    uint8_t ArrowLength() const { return arrowLength_; }
    void SetArrowLength(uint8_t length);
    // How far the tip is set back from the end node, screen pixels.
    uint8_t ArrowOffset() const { return arrowOffset_; }
    void SetArrowOffset(uint8_t offset);
    // ALeft a head at the last node, ARight at the first, ADouble both.
    TArrowStyle ArrowStyle() const { return arrowStyle_; }
    void SetArrowStyle(TArrowStyle style);

protected:
    // The segments through the screen nodes, the arrowheads of ArrowStyle
    // for the first two and the last two nodes, in the canvas's current style.
    void DrawSegmentsAndHeads(TCanvas& canvas);
    void DrawHeads(TCanvas& canvas) const;
    // The outline of the two segments meeting at node h, drawn with node h at P.
    void DrawSegmentsAt(TCanvas& canvas, int h, TMyPoint p) const;

private:
    int arrowAngle_;
    uint8_t arrowLength_;
    uint8_t arrowOffset_;
    TArrowStyle arrowStyle_;
    // The heads at the last and the first node, kept between paints.
    mutable std::array<TKeptFigure, 2> keptHeads_;
};

// An open line through two or more nodes, finished by clicking twice at the
// last place. It draws no arrowheads unless they are set on it.
class TMyPolyLine : public TMyLine {
public:
    explicit TMyPolyLine(TMyCAD& cad);
    QString ClassName() const override { return QStringLiteral("TMyPolyLine"); }
    // Complete with three or more nodes whose last two are at one place; the
    // second of them is removed.
    bool IsCreateComplete(Qt::MouseButton button, QPoint p) override;
};

// A closed figure: its last node repeats its first, so a triangle has four.
class TMyPolygon : public TMyPolyLine {
public:
    using TMyPolyLine::TMyPolyLine;
    QString ClassName() const override { return QStringLiteral("TMyPolygon"); }
    // Handles at every node but the closing one.
    void DrawHandles(TCanvas& canvas) override;
    bool ContainsPoint(TCanvas& canvas, QPoint p) override;
    // Complete when a click with three nodes or more lands near the first node
    // or on the node just placed: the last node then closes the figure.
    bool IsCreateComplete(Qt::MouseButton button, QPoint p) override;
    // The first and the closing node move together.
    void MoveHandle(QPoint fromPoint, QPoint toPoint) override;
    void DrawHandleMoveOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint) override;
    void Draw(TCanvas& canvas) override;
    // The area enclosed by the nodes as "Area=" text in the surface's unit.
    void UpdateInfo(QString& text) override;
    // The enclosed area in drawing units squared.
    double Area() const;
};

// A line that shows its own length (or a text of the user's) upright above
// it, with a tick across each end.
class TMyRuleLine : public TMyLine {
public:
    // An 8-point font and a narrow head at both ends.
    explicit TMyRuleLine(TMyCAD& cad);
    QString ClassName() const override { return QStringLiteral("TMyRuleLine"); }
    void Assign(const TMyShape& source) override;
    // Renews Angle and, unless ShowUserInfo, Info from the drawn ends.
    void Draw(TCanvas& canvas) override;
    void MoveHandle(QPoint fromPoint, QPoint toPoint) override;
    QRectF ScreenExtent() const override;
    void SaveToStream(TStreamWriter& writer) const override;
    void LoadFromStream(TStreamReader& reader) override;

    bool ShowUserInfo() const { return showUserInfo_; }
    void SetShowUserInfo(bool show);
    TTickStyle TickStyle() const { return tickStyle_; }
    void SetTickStyle(TTickStyle style);
    QString UserInfo() const { return userInfo_; }
    void SetUserInfo(const QString& text);

    // The text the ruler shows (UserInfo, or its measured length) and where:
    // its extent as measure gives it, its top-left corner centred along the
    // ruler 3 pixels above it, and the angle it is drawn at (never upside down).
    struct TextPlacement {
        QString Text;
        QSize Extent;
        QPointF Origin;
        double Angle = 0;
    };
    TextPlacement PlaceText(const std::function<QSize(const QString&)>& measure) const;

private:
    bool showUserInfo_ = false;
    TTickStyle tickStyle_ = TTickStyle::tsLine;
    QString userInfo_;
    // The shown text's glyphs, kept between paints.
    TTextRun textRun_;
};

// A chain of cubic curves: node 0 starts it, and each further group of three
// nodes is two controls and an end point (3k + 1 nodes when finished). Nodes
// 3, 6, 9 ... are joints; dragging the control on one side of a joint turns
// the control on the other side about the joint by the same angle.
class TMyPolyBezier : public TMyShape {
public:
    using TMyShape::TMyShape;
    QString ClassName() const override { return QStringLiteral("TMyPolyBezier"); }

    void DrawMoveOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint) override;
    void DrawHandles(TCanvas& canvas) override;
    void DrawCreateOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint) override;
    int HandleAt(QPoint p) override;
    // Within 10 pixels of the curve.
    bool ContainsPoint(TCanvas& canvas, QPoint p) override;
    // A double click finishes the chain, filling up its last curve.
    bool IsCreateComplete(Qt::MouseButton button, QPoint p) override;
    void DrawRotateOutline(TCanvas& canvas, TMyPoint centre, double angle) override;
    void MoveHandle(QPoint fromPoint, QPoint toPoint) override;
    void DrawHandleMoveOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint) override;
    // Clicked points are controls; every fourth node becomes a joint midway
    // between the controls around it, which keeps the chain smooth. The
    // mouse handling redraws its creation outline around this call.
    void AddPoint(QPoint p) override;
    void Draw(TCanvas& canvas) override;

    // The screen nodes after dragging handle h from From to To.
    TArrMyPoint DraggedScreenNodes(int h, QPoint fromPoint, QPoint toPoint) const;
};

// An arc through three nodes: the start, a point that shapes it, the end. In
// circle mode it is the circular arc through the three, always running from
// the start to the end clockwise on the screen; in ellipse mode a curve from
// the start toward the second node, ending at the third.
class TMyElliArc : public TMyShape {
public:
    using TMyShape::TMyShape;
    QString ClassName() const override { return QStringLiteral("TMyElliArc"); }

    void DrawMoveOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint) override;
    void DrawHandles(TCanvas& canvas) override;
    void DrawCreateOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint) override;
    int HandleAt(QPoint p) override;
    // Inside the triangle of the nodes, or within 10 pixels of the curve.
    bool ContainsPoint(TCanvas& canvas, QPoint p) override;
    // Complete with a third node distinct from the second; a double click on
    // a node already placed adds nothing.
    bool IsCreateComplete(Qt::MouseButton button, QPoint p) override;
    void DrawRotateOutline(TCanvas& canvas, TMyPoint centre, double angle) override;
    void MoveHandle(QPoint fromPoint, QPoint toPoint) override;
    void DrawHandleMoveOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint) override;
    void Assign(const TMyShape& source) override;
    void Draw(TCanvas& canvas) override;
    // Mirror, then the ends change places so the arc keeps its direction.
    void FlipHorz() override;
    void FlipVert() override;
    // The centre of the circle through the three nodes; for three nodes on
    // one line (no circle) the centre of their bounds.
    TMyPoint GetCenter() const override;
    TMyPoint GetScreenCenter() const override;
    QRectF ScreenExtent() const override;
    void SaveToStream(TStreamWriter& writer) const override;
    void LoadFromStream(TStreamReader& reader) override;

    TArcMode ArcMode() const { return arcMode_; }
    void SetArcMode(TArcMode mode);
    TArcStyle ArcStyle() const { return arcStyle_; }
    void SetArcStyle(TArcStyle style);

    // The three drawing points: the rounded screen nodes; with two nodes the
    // second stands for the third, with one node all three are node 0.
    std::array<QPoint, 3> DrawingPoints() const;
    // The outline of the curve through the points in the arc's mode, closed
    // by the style in circle mode; nothing (empty) for a circle that the
    // points do not fix.
    QPolygonF CurvePoints(const std::array<QPoint, 3>& points) const;
    void DrawCircleArc(TCanvas& canvas, QPoint p0, QPoint p1, QPoint p2, bool fill) const;
    void DrawEllipseArc(TCanvas& canvas, QPoint p0, QPoint p1, QPoint p2) const;

private:
    // The curve through the points, never filled, in the canvas's style.
    void DrawOutlineCurve(TCanvas& canvas, const std::array<QPoint, 3>& points) const;

    TArcMode arcMode_ = TArcMode::amCircle;
    TArcStyle arcStyle_ = TArcStyle::asArc;
};

// The circular arc from P0 to P2 on the circle through the three points,
// clockwise on the screen, as a polyline of steps about 3.8 pixels long, with
// the chord back to its start (asChord) or the two radii (asSector); its
// centre in Centre. Nothing when P1 equals P2 or the points lie on one line.
std::optional<QPolygonF> CircleArcPoints(QPoint p0, QPoint p1, QPoint p2, TArcStyle style, QPointF* centre = nullptr);
// The curve from P0 leaving toward P1 and ending at P2.
QPolygonF EllipseArcPoints(QPoint p0, QPoint p1, QPoint p2);

}  // namespace desktop::components::cad
