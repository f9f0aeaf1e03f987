#pragma once
// TMyShape: the base of every figure on the drawing surface. It holds what all
// figures share (identity and place in the surface, nodes and reference points
// in drawing units, style, measurement text, user data) and the virtual
// operations through which the surface creates, draws, hit-tests, moves,
// turns and copies a figure without knowing its class. A shape is made for
// one surface and reads zoom, handle size and units through it; the surface
// that holds it in its shape array owns it.

#include <QCursor>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

#include "desktop/components/cad/Bitmaps.h"
#include "desktop/components/cad/Canvas.h"
#include "desktop/components/cad/CanvasStyles.h"
#include "desktop/components/cad/MyTypes.h"
#include "desktop/components/cad/StyleObjects.h"
#include "desktop/components/cad/UserData.h"

namespace desktop::components::cad {

class TMyCAD;
class TStreamReader;
class TStreamWriter;

class TMyShape {
public:
    // A new shape copies the surface's pen, brush and font; it is not yet in
    // the surface's array (the surface gives it its id, name and index).
    explicit TMyShape(TMyCAD& cad);
    virtual ~TMyShape();
    TMyShape(const TMyShape&) = delete;
    TMyShape& operator=(const TMyShape&) = delete;

    // The class name that drawing files store and the surface creates shapes by.
    virtual QString ClassName() const { return QStringLiteral("TMyShape"); }

    // ---- Virtual operations, in the order of the class's operation table.
    // Points are screen pixels of the surface unless drawing units are named.
    virtual void MoveFromTo(QPoint fromPoint, QPoint toPoint);
    // Moves every node, reference point, the centre and the caption by
    // (dx, dy) screen pixels; nothing for (0, 0).
    virtual void MoveBy(double dx, double dy);
    virtual void DrawMoveOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint);
    // After the mouse drew the shape: centre of the nodes, caption 10 units below.
    virtual void AfterCreate(QPoint startPoint, QPoint endPoint);
    virtual void DrawHandles(TCanvas& canvas);
    virtual void DrawCreateOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint);
    // The distance between the points in the surface's unit.
    virtual QString GetMeasureText(QPoint fromPoint, QPoint toPoint) const;
    virtual QCursor GetCursorAt(int x, int y);
    virtual int HandleAt(QPoint p);
    virtual bool ContainsPoint(TCanvas& canvas, QPoint p);
    virtual bool IsCreateComplete(Qt::MouseButton button, QPoint p);
    // Turns nodes, reference points and caption about the centre (drawing
    // units); Angle grows by the angle. Nothing for a shape without nodes.
    virtual void Rotate(TMyPoint centre, double angle);
    virtual void DrawRotateOutline(TCanvas& canvas, TMyPoint centre, double angle);
    virtual void MoveHandle(QPoint fromPoint, QPoint toPoint);
    virtual void DrawHandleMoveOutline(TCanvas& canvas, QPoint fromPoint, QPoint toPoint);
    virtual void AddPoint(QPoint p);
    // A full copy, links and array index included (not Name and Visible).
    virtual void Assign(const TMyShape& source);
    // The same copy keeping this shape's index, parent, members and link lines.
    virtual void AssignWithoutLinks(const TMyShape& source);
    // The base draws only the measurement text; every figure class draws itself.
    virtual void Draw(TCanvas& canvas);
    // Mirror about the top group's centre; Angle, the flip flag and the
    // surface's picture follow.
    virtual void FlipHorz();
    virtual void FlipVert();
    virtual TMyPoint GetCenter() const;
    virtual TMyPoint GetScreenCenter() const;
    virtual void UpdateInfo(QString& text);
    // The shape's record in a drawing file: the part common to every class
    // (written and read here by the drawing-file code), then each class's own
    // fields in their fixed order; a class override runs the inherited one
    // first. Writers write the newest layout; readers take the layout of the
    // surface's FileVersion, and a record that ends early fails the reader.
    // (MyShape_Record.cpp)
    virtual void SaveToStream(TStreamWriter& writer) const;
    virtual void LoadFromStream(TStreamReader& reader);
    // Whether a stored name can be a shape's: empty, or a letter or an
    // underscore followed by letters, digits and underscores.
    static bool IsValidName(const QString& name);

    // The screen rectangle the shape can paint in and be hit in: its nodes,
    // reference points and caption text, with room for pens, marks and the
    // hit distance of lines. Classes that draw beyond their nodes (arrowheads,
    // arcs, text that runs past its box) widen it, and call ExtentChanged when
    // a setting of theirs changes it. Painting and hit tests skip a shape
    // whose rectangle does not meet the place.
    virtual QRectF ScreenExtent() const;
    // ScreenExtent, kept until the geometry, caption, pen, font or zoom changes.
    QRectF Extent() const;
    // Whether P lies in the kept extent at the zoom (the hit tests' first look).
    bool ExtentContains(QPoint p, double zoom) const
    {
        if (!extentValid_ || extentZoom_ != zoom)
            UpdateExtent(zoom);
        return p.x() >= extent_.Left && p.x() <= extent_.Right && p.y() >= extent_.Top && p.y() <= extent_.Bottom;
    }

    // ---- Published properties.
    QString Name() const { return name_; }
    // An empty Caption takes the new name.
    void SetName(const QString& name);
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    float Angle() const { return angle_; }
    // A shape with nodes is turned by the written value about its top group's
    // centre (so Angle grows by it); a shape without nodes stores it.
    void SetAngle(float value);
    TBrush& Brush() { return brush_; }
    const TBrush& Brush() const { return brush_; }
    void SetBrush(const TBrush& brush) { brush_.Assign(brush); }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption) { caption_ = caption; }
    bool CaptionShow() const { return captionShow_; }
    void SetCaptionShow(bool show)
    {
        captionShow_ = show;
        ExtentChanged();
    }
    TColor ColorBegin() const { return colorBegin_; }
    void SetColorBegin(TColor color);
    TColor ColorEnd() const { return colorEnd_; }
    void SetColorEnd(TColor color);
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font) { font_.Assign(font); }
    TGradientStyle GradientStyle() const { return gradientStyle_; }
    void SetGradientStyle(TGradientStyle style);
    QString Info() const { return info_; }
    void SetInfo(const QString& info)
    {
        info_ = info;
        ExtentChanged();
    }
    bool IsFlipHorz() const { return isFlipHorz_; }
    // Any write flips the shape through the surface (members first).
    void SetIsFlipHorz(bool value);
    bool IsFlipVert() const { return isFlipVert_; }
    void SetIsFlipVert(bool value);
    bool Locked() const { return locked_; }
    // Locks or unlocks the shape and all its group members, then repaints.
    void SetLocked(bool value);
    TPen& Pen() { return pen_; }
    const TPen& Pen() const { return pen_; }
    void SetPen(const TPen& pen) { pen_.Assign(pen); }
    TUserData& UserData() { return userData_; }
    const TUserData& UserData() const { return userData_; }
    void SetUserData(const TUserData& data) { userData_.Assign(data); }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    // Called by the surface when the shape is clicked as the selected shape.
    std::function<void(TMyCAD& sender)> OnClick;

    // ---- Place in the surface.
    TMyCAD& SurfaceOf() const { return cad_; }
    int ShapeId() const { return shapeId_; }
    void SetShapeId(int id) { shapeId_ = id; }
    int ArrayIndex() const { return arrayIndex_; }
    void SetArrayIndex(int index) { arrayIndex_ = index; }
    int LayerId() const { return layerId_; }
    void SetLayerId(int id) { layerId_ = id; }
    int ParentIndex() const { return parentIndex_; }
    void SetParentIndex(int index);
    // The writable list; taking it tells the surface the grouping may change.
    TMyShapeNo& Members();
    const TMyShapeNo& Members() const { return members_; }
    TMyShapeNo& LinkLines() { return linkLines_; }
    const TMyShapeNo& LinkLines() const { return linkLines_; }
    bool HasMembers() const { return !members_.empty(); }
    bool HasLinkLines() const { return !linkLines_.empty(); }
    bool IsMember() const { return parentIndex_ >= 0; }
    // Appends the index unless it is listed already.
    void AddLinkLine(int index);
    // Removes the last occurrence of the index; a negative index matches nothing.
    void RemoveLinkLine(int index);

    // ---- Geometry, drawing units unless "Screen" says screen pixels.
    const TArrMyPoint& Nodes() const { return nodes_; }
    void SetNodes(TArrMyPoint nodes);
    const TArrMyPoint& RefPoints() const { return refPoints_; }
    void SetRefPoints(TArrMyPoint points);
    int NodeCount() const { return static_cast<int>(nodes_.size()); }
    int RefPointCount() const { return static_cast<int>(refPoints_.size()); }
    // (0, 0) for an index outside the list.
    TMyPoint Node(int i) const;
    TMyPoint RefPoint(int i) const;
    TMyPoint ScreenNode(int i) const { return ToScreen(Node(i)); }
    TMyPoint ScreenRefPoint(int i) const { return ToScreen(RefPoint(i)); }
    TMyPoint ToScreen(TMyPoint p) const;
    // Writers take a valid index.
    void SetNode(int i, TMyPoint p);
    void SetNodeX(int i, float x);
    void SetNodeY(int i, float y);
    void SetRefPoint(int i, TMyPoint p);
    void SetRefPointX(int i, float x);
    void SetRefPointY(int i, float y);
    void SetScreenNode(int i, TMyPoint p);
    // Appends a screen point, divided by the zoom.
    void AddNode(TMyPoint screenPoint);
    // Inserts a point (drawing units) at i; False when i is outside the list.
    bool InsertNode(int i, TMyPoint p);
    void DeleteNode(int i);
    void ClearNodes();
    // Move one point by (dx, dy) screen pixels.
    void MoveNode(int i, double dx, double dy);
    void MoveRefPoint(int i, double dx, double dy);
    // Moves nodes, reference points and caption by drawing units; the centre stays.
    void OffsetBy(double dx, double dy);

    TMyPoint Center() const { return center_; }
    void SetCenter(TMyPoint p) { center_ = p; }
    TMyPoint CaptionPos() const { return captionPos_; }
    void SetCaptionPos(TMyPoint p)
    {
        captionPos_ = p;
        ExtentChanged();
    }
    int HotHandle() const { return hotHandle_; }
    void SetHotHandle(int handle) { hotHandle_ = handle; }
    const TBitmap& PatternBitmap() const { return patternBitmap_; }

    // Centre of the nodes' bounding box.
    TMyPoint ComputeCenter() const;
    TMyPoint TopLeft() const;
    TMyPoint TopRight() const;
    TMyPoint BottomLeft() const;
    TMyPoint BottomRight() const;
    float BoundsWidth() const;
    float BoundsHeight() const;
    // The size of the figure before its rotation: the nodes turned back by
    // Angle about Center, rounded.
    int UnrotatedWidth() const;
    int UnrotatedHeight() const;
    // The nodes' bounding box (drawing units), kept until the nodes change.
    const TMyRect& NodeBounds() const;

    // Whether P lies on the caption handle (left and top edges inside).
    bool CaptionHandleAt(QPoint p) const;
    // The first reference point within 5 pixels of P, -1 none; marks it as
    // the surface's hot reference point.
    int RefPointAt(QPoint p);
    // The angle a rotation drag has swept, snapped to the surface's
    // RotateConstraintDegree.
    double DragRotationAngle(TMyPoint start, TMyPoint current, TMyPoint centre) const;
    // Resize in the shape's own frame about Anchor by (sx, sy); Pivot is the
    // centre of the turn into that frame.
    void ScaleAbout(TMyPoint anchor, TMyPoint pivot, double sx, double sy);

    // ---- Style and drawing helpers of the figure classes.
    // Passes the pen, brush, font and gradient to the group members (not while
    // the surface loads a file).
    void StyleChanged();
    void BuildGradientPattern();
    void ApplyStyle(TCanvas& canvas) const;
    void ApplyTextStyle(TCanvas& canvas) const;
    void SelectGeometricPen(TCanvas& canvas, TPenStyle style, int width, TColor color) const;
    // Fills the outline with the gradient and the brush, then strokes it.
    void FillAndStrokePolygon(TCanvas& canvas, const QPolygonF& points, bool fill);
    // Draws Picture stretched to the zoomed unrotated size of the figure and
    // turned with it (StretchRotateBitmap), its top-left corner at TopLeft x
    // Zoom, inside Region. Only the part the canvas can show inside the
    // region is built, so the cost follows the painted area at any zoom;
    // a turned picture of up to a few million pixels is built whole once and
    // kept for the next paints while the picture, size and angle stay.
    // Finish, when given, works on that part before it is drawn, pixel by
    // pixel; FinishKey names what it does, and the kept picture is kept
    // finished for as long as the key stays.
    void DrawTurnedPicture(TCanvas& canvas, const QPainterPath& region, const TBitmap& picture,
                           const std::function<void(QImage&)>& finish = {}, quint64 finishKey = 0) const;
    void DrawNodeHandle(TCanvas& canvas, TMyPoint p) const;
    void DrawCaptionHandle(TCanvas& canvas, TMyPoint p) const;
    void DrawRefPoints(TCanvas& canvas) const;
    // A red rectangle in not-xor: drawing it twice erases it.
    void DrawHotNodeMark(TCanvas& canvas, TMyPoint p) const;
    void DrawSegment(TCanvas& canvas, TMyPoint a, TMyPoint b) const;
    void DrawInfoText(TCanvas& canvas);

protected:
    // The last node whose handle square (HotSize on each side of the rounded
    // screen node, left and top edges inside) holds P, kept in HotHandle; -1
    // for none.
    int NodeHandleAt(QPoint p);
    // Whether i names a node.
    bool IsNode(int i) const { return i >= 0 && i < NodeCount(); }
    // Stores the angle without turning anything (figures that measure their
    // own direction).
    void StoreAngle(float angle) { angle_ = angle; }
    // The nodes on the screen, rounded to whole pixels, for canvas calls; the
    // first count of them (all for -1), moved by a drag or turned about a
    // screen point.
    QPolygonF ScreenPolygon(int count = -1) const;
    QPolygonF MovedScreenPolygon(QPoint fromPoint, QPoint toPoint, int count = -1) const;
    QPolygonF TurnedScreenPolygon(TMyPoint centre, double angle, int count = -1) const;
    // The nodes moved: forget the cached bounds and extent.
    void GeometryChanged();
    // Something the extent depends on changed.
    void ExtentChanged();
    // Grows by one at every ExtentChanged: what a shape keeps from its last
    // paint is stale when it differs.
    int ExtentRevision() const { return extentRevision_; }
    // The picture of the shape's filled or outlined figure, kept between paints.
    TKeptFigure& KeptFigure() const { return keptFigure_; }
    // The screen points Make gives, kept until the geometry, centre, angle or
    // zoom changes; Kind tells apart the outlines one class draws. Drawing
    // the same kept points again lets a kept figure know them at once.
    template <class Make>
    const QPolygonF& KeptScreenPoints(int kind, Make make) const
    {
        KeptPoints& k = keptPoints_;
        const double z = Zoom();
        if (k.Kind != kind || k.Revision != extentRevision_ || k.Zoom != z || !(k.Center == center_) ||
            k.Angle != angle_) {
            k = {kind, extentRevision_, z, center_, angle_, make()};
        }
        return k.Points;
    }
    double Zoom() const;
    // Copies what Assign and AssignWithoutLinks share.
    void CopyCommon(const TMyShape& source);

private:
    friend class TMyCAD;
    void SetLockedField(bool value) { locked_ = value; }
    void SetFlipFlag(bool horz);
    void Mirror(bool horz);
    TMyShape& TopGroup() const;
    // The screen rectangle of the caption text, empty when none is shown.
    QRectF CaptionTextRect() const;
    void UpdateExtent(double zoom) const;

    TMyCAD& cad_;
    // Read by every paint and hit test, so kept together at the front.
    bool visible_ = true;
    mutable bool extentValid_ = false;
    int layerId_ = 0;
    int parentIndex_ = -1;
    mutable TMyRect extent_;
    mutable double extentZoom_ = 0;
    TMyShapeNo members_;

    QString name_;
    int tag_ = 0;
    float angle_ = 0;
    TPen pen_;
    TBrush brush_;
    TFont font_;
    QString caption_;
    bool captionShow_ = true;
    TColor colorBegin_ = 0xFAFAFA;
    TColor colorEnd_ = 0;
    TGradientStyle gradientStyle_ = TGradientStyle::gsNone;
    QString info_;
    bool isFlipHorz_ = false;
    bool isFlipVert_ = false;
    bool locked_ = false;
    TUserData userData_;

    int shapeId_ = 0;
    int arrayIndex_ = 0;
    TMyShapeNo linkLines_;
    TArrMyPoint nodes_;
    TArrMyPoint refPoints_;
    TMyPoint center_;
    TMyPoint captionPos_;
    int hotHandle_ = 0;
    TBitmap patternBitmap_;

    mutable TMyRect bounds_;
    mutable bool boundsValid_ = false;
    // Guards style propagation against a group that lists itself.
    bool propagating_ = false;
    int fontRevision_ = 0;
    struct CaptionExtent {
        QString text;
        double zoom = 0;
        int fontRevision = -1;
        QSize size;
    };
    mutable CaptionExtent captionExtent_;
    int extentRevision_ = 0;
    // The caption's glyphs, kept between paints.
    TTextRun captionRun_;
    // The filled and outlined figure of the last paint.
    mutable TKeptFigure keptFigure_;
    struct KeptPoints {
        int Kind = -1;
        int Revision = 0;
        double Zoom = 0;
        TMyPoint Center;
        float Angle = 0;
        QPolygonF Points;
    };
    mutable KeptPoints keptPoints_;
    // The whole turned picture DrawTurnedPicture drew last, by what it was made from.
    struct TurnedPicture {
        qint64 source = 0;
        int64_t width = 0;
        int64_t height = 0;
        double angle = 0;
        quint64 finishKey = 0;
        QImage image;
    };
    mutable TurnedPicture turnedPicture_;
};

}  // namespace desktop::components::cad
