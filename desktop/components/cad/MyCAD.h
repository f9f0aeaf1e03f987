#pragma once
// TMyCAD: the vector drawing surface. It holds an ordered array of shapes (the
// stacking order; index 0 is drawn first), a selection of top-level shapes,
// layers, the style that new shapes copy, a grid and a background picture,
// and paints the exposed part of the drawing through an off-screen image.
// It creates shapes by class name or by drawing tool, deletes them keeping
// every stored index consistent, and locks, turns and flips them with their
// group members.
//
// The class's methods live in files named for what they hold:
// MyCAD_Shapes.cpp (shape array, groups, layers, selection, hit tests),
// MyCAD_Properties.cpp (construction and property setters), MyCAD_Page.cpp
// (page, zoom and the size rule, resizing, the coordinate and measurement
// labels, the stream routines of the drawing file), MyCAD_Paint.cpp
// (painting, the surface canvas), MyCAD_Events.cpp (the control's events),
// MyCAD_Routing.cpp (link-line ends, routes and their upkeep),
// MyCAD_Junctions.cpp (splitting and joining link lines at junctions),
// MyCAD_Undo.cpp (the undo history), MyCAD_Mouse.cpp and
// MyCAD_MouseRelease.cpp (the mouse editing state machine) and
// MyCAD_EditAids.cpp and MyCAD_Resize.cpp (snapping, constraints, resizing,
// selection handles, hover and mouse confinement).

#include <QIODevice>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "desktop/components/GraphicControl.h"
#include "desktop/components/cad/Bitmaps.h"
#include "desktop/components/cad/Canvas.h"
#include "desktop/components/cad/MyShape.h"
#include "desktop/components/cad/MyTypes.h"
#include "desktop/components/cad/StyleObjects.h"

class QDragMoveEvent;
class QDropEvent;

namespace desktop::components::cad {

class TMyLinkLine;
class TMyLineLinkLine;

// The grid settings of a surface; spacing in screen pixels.
class TGridObject {
public:
    TColor GridColor() const { return color_; }
    void SetGridColor(TColor color) { color_ = color; }
    double GridHeight() const { return height_; }
    void SetGridHeight(double height) { height_ = height; }
    uint8_t GridPenSize() const { return penSize_; }
    void SetGridPenSize(uint8_t size) { penSize_ = size; }
    bool GridShow() const { return show_; }
    void SetGridShow(bool show) { show_ = show; }
    TGridType GridType() const { return type_; }
    void SetGridType(TGridType type) { type_ = type; }
    double GridWidth() const { return width_; }
    void SetGridWidth(double width) { width_ = width; }

private:
    TColor color_ = clSilver;
    double height_ = 20.0;
    uint8_t penSize_ = 1;
    bool show_ = true;
    TGridType type_ = TGridType::gLine;
    double width_ = 20.0;
};

class TMyCAD : public desktop::components::TGraphicControl {
    Q_OBJECT
public:
    using ShapeArray = std::vector<std::unique_ptr<TMyShape>>;

    // pixelsPerInch is the screen resolution the page size and the units
    // are computed with; 0 takes the screen's.
    explicit TMyCAD(QWidget* parent = nullptr, int pixelsPerInch = 0);
    ~TMyCAD() override;

    // The logical resolution of the primary screen, 96 without one.
    static int ScreenPixelsPerInch();
    int PixelsPerInch() const { return pixelsPerInch_; }

    // ---- Shapes
    int ShapeCount() const { return static_cast<int>(shapes_.size()); }
    // nullptr for an index outside the array.
    TMyShape* GetShape(int index) const;
    const ShapeArray& Shapes() const { return shapes_; }
    // ArrayIndex of the last shape with the id, -1 when none.
    int IndexOfShapeId(int id) const;
    // Follows ParentIndex to the shape at the top of the group tree.
    TMyShape* TopGroupOf(TMyShape* shape) const;
    // A new shape of one of the fifteen shape classes, owned by acad (this
    // surface when null), not yet in the array; nullptr for any other name.
    std::unique_ptr<TMyShape> CreateShapeByClassName(const QString& className, TMyCAD* acad = nullptr);
    // The shape a drawing tool draws; nullptr for the selecting and editing tools.
    std::unique_ptr<TMyShape> CreateShapeForTool(TDrawTool tool);
    // Gives a new shape the next id, the index past the last shape and the
    // name "Shape" and its id, as whoever adds a shape does first.
    void PrepareNewShape(TMyShape& shape) const;
    // Appends a shape whose id, name and index the caller has set. Without a
    // layer to put it on the shape is refused with "Error!There is no Layer!"
    // and freed. Unless keepLayer it joins the current layer; unless
    // keepCounter NextShapeId grows.
    bool AddShape(std::unique_ptr<TMyShape> shape, bool keepLayer = false, bool keepCounter = false);
    // Stores a shape at index (an existing slot, or one past the last),
    // freeing a shape held there; refused like AddShape without a layer.
    bool PutShape(int index, std::unique_ptr<TMyShape> shape, bool keepCounter = false);
    // Deletes the shape and its unlocked members, detaching link lines and
    // lowering every stored index above a deleted one; with recordUndo the
    // deletion is an undo step. A locked shape or an unknown id deletes
    // nothing (False). Callers repaint.
    bool DeleteShapeById(int id, bool recordUndo = false);
    // Frees every shape; NextShapeId 0.
    void Clear();
    // Locked of every member (recursively) and then of the shape, without repainting.
    void SetShapeLocked(TMyShape& shape, bool value);
    // Mirrors the shape with its members (members first, locked shapes and
    // link lines left alone).
    void FlipShapeHorz(TMyShape* shape);
    void FlipShapeVert(TMyShape* shape);
    // Turns the shape (unless locked) and then its members about the centre.
    void RotateWithMembers(TMyShape& shape, TMyPoint centre, double angle);

    int NextShapeId() const { return nextShapeId_; }
    void SetNextShapeId(int id) { nextShapeId_ = id; }

    // ---- Layers
    // The new layer's id, which becomes current; -1 for a name in use or when
    // the surface holds its most layers (255).
    int AddLayer(const QString& name, bool visible);
    // Deletes the layer's top-level shapes and then the layer; a layer that
    // still holds a shape (a locked one survives) is kept and gives False.
    bool DeleteLayer(int layerId);
    // Deletes every layer; True when none is left.
    bool DeleteAllLayers();
    int LayerCount() const { return static_cast<int>(layers_.size()); }
    int LayerIndexOf(int layerId) const;
    bool LayerVisible(int layerId) const;
    const std::vector<LayerRec>& Layers() const { return layers_; }
    int CurrentLayerId() const { return currentLayerId_; }
    void SetCurrentLayerId(int id) { currentLayerId_ = id; }
    int NextLayerId() const { return nextLayerId_; }
    void SetNextLayerId(int id) { nextLayerId_ = id; }
    static constexpr int kMaxLayers = 255;

    // ---- Selection (top-level shapes, in selection order)
    const std::vector<TMyShape*>& Selection() const { return selection_; }
    int SelectionCount() const { return static_cast<int>(selection_.size()); }
    int SelectionIndexOf(const TMyShape* shape) const;
    // Appends the shape's top group unless it is listed.
    void AddToSelection(TMyShape* shape);
    void DeselectAll();

    // ---- Hit tests and bounds
    // False for an invisible shape; else whether the shape or one of its
    // direct members contains P.
    bool ShapeHit(TCanvas& canvas, TMyShape* shape, QPoint p);
    // Whether the bounds of the shape's top group, on the screen, lie strictly
    // inside the rectangle spanned by A and B.
    bool ShapeInsideRect(QPoint a, QPoint b, TMyShape* shape) const;
    TMyRect BoundsOfShapes(const std::vector<TMyShape*>& shapes) const;
    TMyRect ScreenBoundsOfShapes(const std::vector<TMyShape*>& shapes) const;
    // The point as XYMode reports it.
    QPoint ToReportedPoint(QPoint p) const;
    // Walks the top-level shapes whose extent, with their members', holds P
    // (only those can be hit there), from the top of the stacking order
    // down, until visit returns false. Visit must not add or delete shapes.
    void ForEachShapeNear(QPoint p, const std::function<bool(TMyShape*)>& visit);
    // Shapes tell the surface when their extent or grouping changed.
    void InvalidateHitIndex()
    {
        hitIndexValid_ = false;
        linkVerticalsValid_ = false;
    }

    // ---- Link lines (MyCAD_Routing.cpp, MyCAD_Junctions.cpp). Points are
    // screen pixels unless drawing units are named; routes keep their
    // distances in screen pixels at every zoom.
    // The first shape in array order with a reference point within 5 pixels
    // of P: its index and the point's. Only unselected shapes count, unless
    // exactly one shape is selected. Marks the hot reference point.
    bool FindRefPointAt(QPoint p, int& shapeIndex, int& refIndex);
    // Attaches the end of the line to the reference point at P, moving P onto
    // it, or frees the end when there is none there; the shapes' LinkLines
    // follow.
    void AttachLinkEnd(TMyLinkLine& line, TLinkEnd end, TMyPoint& p);
    // The line's nodes become the route from StartP to EndP: straight for
    // lldsFree; for lldsHV horizontal and vertical steps that leave and
    // enter the end shapes straight (junctions directly), Dir choosing which
    // way the first step turns, and that go round combines in the way when
    // LinklineAroundShape is on. The old and new routes are drawn on the
    // canvas in xor, as feedback.
    void RouteLinkLine(TCanvas& canvas, TMyLinkLine& line, TRouteDir dir, TMyPoint endP, TMyShape* endShape,
                       TMyPoint startP, TMyShape* startShape);
    // After the shape moved, was resized, turned or flipped: the link lines
    // attached to it and to its members are routed anew, whole while they
    // are auto-routed, else only the part next to the shape.
    void UpdateLinkLines(TMyShape* shape);
    // The first segment of a link line (other than Exclude) that P (drawing
    // units) lies beside within HotSize, strictly between the segment's
    // ends: its index, with the line, and P moved onto it; -1 and nullptr.
    int FindLinkLineSegmentAt(TMyPoint& p, TMyLinkLine*& line, const TMyLinkLine* exclude = nullptr);
    // NewLine ended at P on segment j of OldLine: a junction at P joins
    // NewLine, OldLine cut there and a new line with OldLine's far part.
    // Records the undo steps. False (nothing done) when j names no segment.
    bool SplitLinkLineAtJunction(TMyLinkLine& newLine, TMyPoint p, int segmentIndex, TMyLinkLine& oldLine);
    // The junction placed at P (drawing units) on segment j of the line: the
    // line is cut there and its far part becomes a new line from the
    // junction. Records the undo steps. False (nothing done) when j names no
    // segment.
    bool JoinLinkLineToJunction(TMyPoint p, TMyLinkLine& line, TMyLineLinkLine& junction, int segmentIndex);
    // The first combine whose screen bounds, grown by Margin, hold P.
    TMyShape* CombineAt(QPoint p, int margin) const;
    // After a drawing was read: a link-line end whose shape index names no
    // shape of the surface, or whose reference index names no reference
    // point of its shape, becomes free.
    void FreeUnknownLinkEnds();

    // ---- Undo history (MyCAD_Undo.cpp)
    // One snapshot of the history: a copy of a shape taken when its step was
    // recorded. Steps are numbered from 0 (the oldest kept) and the records
    // of one step lie together.
    struct TSavedShape {
        int Step = 0;
        QString Name;
        std::unique_ptr<TMyShape> Clone;
        QString Action;
    };
    // Records one step of the undo history: the shapes as they are now,
    // under the action's name ("ACT_ADD", "ACT_CHANGE", ...). Nothing while
    // UndoRedoSize is 0; the oldest step goes when the history is full.
    void RecordUndo(const std::vector<TMyShape*>& shapes, const QString& action);
    // Frees every snapshot.
    void ClearUndo();
    const std::vector<TSavedShape>& UndoHistory() const { return undo_; }
    // The number of steps the history holds.
    int UndoStepCount() const { return undo_.empty() ? 0 : undo_.back().Step + 1; }
    // Hears of every recorded step as well.
    using UndoListener = std::function<void(const std::vector<TMyShape*>& shapes, const QString& action)>;
    void SetUndoListener(UndoListener listener) { undoListener_ = std::move(listener); }

    // ---- Mouse editing (MyCAD_Mouse.cpp, MyCAD_MouseRelease.cpp). Points
    // are screen pixels of the control.
    // The press point, the last fixed node while creating, the pressed
    // handle's node or the caption position.
    QPoint AnchorPoint() const { return anchorPoint_; }
    QPoint CurrentPoint() const { return currentPoint_; }
    // A left press started a drag that has not been released.
    bool MouseIsDown() const { return mouseIsDown_; }
    // The shape being drawn (not yet in the array), or the shape whose
    // handle, caption or rotation is dragged, or the shape last pressed.
    TMyShape* CreatingShape() const { return creatingShape_; }
    // A group member selected on its own (its handles are the ones drawn).
    TMyShape* SelectedMember() const { return selectedMember_; }
    // The top-level shape last found under the mouse.
    TMyShape* HoveredShape() const { return hoveredShape_; }
    // Moves the shape's members (recursively) and then the shape, locked
    // shapes staying, by (dx, dy) screen pixels.
    void MoveTree(TMyShape* shape, double dx, double dy);
    // The move outline of every unlocked shape of the tree without members.
    void DrawMoveOutlineTree(TCanvas& canvas, TMyShape* shape, QPoint p, QPoint anchor);
    // With Shift: lines run horizontal or vertical from A, boxes become squares.
    void ConstrainCreatePoint(Qt::KeyboardModifiers shift, TMyShape* shape, QPoint& p, QPoint anchor) const;
    // DragMode keeps a moved point on the horizontal or vertical through A.
    void ApplyDragMode(QPoint anchor, QPoint& p) const;
    // Fills a text shape's lines through the String List Editor; False when
    // the shape is no text or the editor was cancelled.
    bool EditTextShape(TMyShape* shape);
    // A text shape's corners become those of its bounding box, in order.
    static void NormalizeTextBox(TMyShape* shape);

    // ---- Editing aids (MyCAD_EditAids.cpp, MyCAD_Resize.cpp)
    // Snaps the point to the grid, else to another shape's edges; True when
    // it was caught. An axis whose grid spacing is 0 or less is not gridded.
    bool SnapPoint(int& x, int& y) const;
    // Corrects the mouse point so the nearest corner of the moved bounds
    // (screen) lands on the grid or on another shape's edge.
    void SnapRect(const TMyRect& r, int& x, int& y) const;
    // With Shift: a dragged box corner keeps the box square, a dragged line
    // end makes a two-node line horizontal or vertical.
    void ConstrainHandlePoint(Qt::KeyboardModifiers shift, TMyShape* shape, QPoint& p, QPoint start) const;
    // Applies a finished handle drag (screen points) to the shape, scaling a
    // group's members with it; the caption keeps its place relative to it.
    void ResizeByHandle(TMyShape* shape, TMyPoint from, TMyPoint to);
    // Scales the members (recursively) and then the shape, unless locked,
    // about the anchor in the frame turned about the pivot.
    void ScaleWithMembers(TMyShape* shape, TMyPoint anchor, TMyPoint pivot, TMyPoint newPivot, double sy, double sx);
    // The rotation outlines of the unlocked shapes without members of the tree.
    void DrawRotateOutlineWithMembers(TCanvas& canvas, TMyShape* shape, double angle, TMyPoint centre);
    // Empties the selection, forgetting the shapes it dragged.
    void ClearSelection();
    // Removes the shape from the selection, the others keeping their order.
    void Deselect(TMyShape* shape);
    // The handles of the selected member, else of every visible selected shape.
    void DrawSelectionHandles(TCanvas& canvas);
    // The shape now under the mouse (nullptr: none): enter and leave events,
    // and the shape's caption as the hint.
    void HoverShape(TMyShape* shape, bool entering, QPoint p);
    // The rubber band's pen: dotted, xor, half-way between the pen colour
    // and the background colour; clear brush.
    void SetXorSelectionPen(TCanvas& canvas) const;
    // Keeps the mouse coordinates the surface handles within the screen
    // rectangle (left, top, width - insetX, height - insetY) until released.
    void ConfineMouse(const QRect& screenRect, int insetX, int insetY, bool hideCursor);
    // Lifts the confinement; the cursor becomes the cross.
    void ReleaseMouse();
    std::optional<QRect> MouseConfinement() const { return confinement_; }

    // ---- The hot reference point (marked while the mouse is over it)
    struct HotRefPointRec {
        TMyShape* Shape = nullptr;
        int Index = -1;
    };
    HotRefPointRec HotRefPoint() const { return hotRefPoint_; }
    void SetHotRefPoint(TMyShape* shape, int index) { hotRefPoint_ = {shape, index}; }
    void ForgetHotRefPoint() { hotRefPoint_ = {}; }

    // ---- State
    TMouseState MouseState() const { return mouseState_; }
    // True while a drawing file is read: group members then keep their own style.
    bool Loading() const { return loading_; }
    void SetLoading(bool loading) { loading_ = loading; }
    QString FileVersion() const { return fileVersion_; }
    void SetFileVersion(const QString& version) { fileVersion_ = version; }
    QString Version() const { return QStringLiteral("XP.a"); }

    // ---- Painting
    // Asks for the whole surface to be painted anew (skipped while painting).
    void Repaint();
    bool Painting() const { return painting_; }
    // Renders the rectangle (control pixels) into the off-screen image: the
    // background, its picture, the grid and the shapes of visible layers.
    const QImage& RenderRect(const QRect& r);
    const QImage& OffscreenBitmap() const { return offscreen_; }
    // Array indexes of the top-level shapes drawn by the last rendering.
    const TMyShapeNo& DrawList() const { return drawList_; }
    // A vertical segment of a link line on the screen: at X from Top to Bottom.
    struct VerticalSegment {
        float X;
        float Top;
        float Bottom;
    };
    // The vertical segments of the link lines in DrawList, in its order, their
    // nodes cleaned first (SimplifyNodes); kept until a shape, the draw list
    // or the zoom changes. Hops over crossing lines are found among them.
    const std::vector<VerticalSegment>& LinkLineVerticals();
    // A canvas on what the surface shows, for marks and editing feedback drawn
    // between paints; the surface shows the result when the canvas is freed.
    std::unique_ptr<TCanvas> Canvas();
    // What the surface shows (and its canvas draws on), and where it lies in the control.
    const QImage& Frame() const { return frame_; }
    QRect FrameRect() const { return frameRect_; }

    // ---- Published properties
    int ArrowAngle() const { return arrowAngle_; }
    void SetArrowAngle(int degrees);
    uint8_t ArrowLength() const { return arrowLength_; }
    void SetArrowLength(int length);
    uint8_t ArrowOffset() const { return arrowOffset_; }
    void SetArrowOffset(uint8_t offset) { arrowOffset_ = offset; }
    TArrowStyle ArrowStyle() const { return arrowStyle_; }
    void SetArrowStyle(TArrowStyle style) { arrowStyle_ = style; }
    const TBitmap& BkBitmap() const { return bkBitmap_; }
    // Keeps a 24-bit copy of the picture (a null one empties it) and repaints.
    void SetBkBitmap(const QImage& picture);
    TBkBitmapMode BkBitmapMode() const { return bkBitmapMode_; }
    void SetBkBitmapMode(TBkBitmapMode mode);
    TBrush& Brush() { return brush_; }
    const TBrush& Brush() const { return brush_; }
    void SetBrush(const TBrush& brush) { brush_.Assign(brush); }
    TColor ColorOfBackGround() const { return colorOfBackGround_; }
    void SetColorOfBackGround(TColor color);
    TColor ColorOfHot() const { return colorOfHot_; }
    // Also the handle fill colour of every surface (HotColor).
    void SetColorOfHot(TColor color);
    bool CrossLine() const { return crossLine_; }
    void SetCrossLine(bool on) { crossLine_ = on; }
    TDragMode DragMode() const { return dragMode_; }
    void SetDragMode(TDragMode mode) { dragMode_ = mode; }
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font) { font_.Assign(font); }
    TGridObject& GridOperation() { return grid_; }
    const TGridObject& GridOperation() const { return grid_; }
    void SetGridOperation(const TGridObject& grid);
    bool HotShow() const { return hotShow_; }
    void SetHotShow(bool show) { hotShow_ = show; }
    uint8_t HotSize() const { return hotSize_; }
    void SetHotSize(uint8_t size) { hotSize_ = size; }
    bool LinklineAroundShape() const { return linklineAroundShape_; }
    void SetLinklineAroundShape(bool on) { linklineAroundShape_ = on; }
    TLinkLineDrawStyle LinkLineDrawStyle() const { return linkLineDrawStyle_; }
    void SetLinkLineDrawStyle(TLinkLineDrawStyle style) { linkLineDrawStyle_ = style; }
    bool OperateAllLayer() const { return operateAllLayer_; }
    // On change: empties the selection and repaints.
    void SetOperateAllLayer(bool on);
    TPen& Pen() { return pen_; }
    const TPen& Pen() const { return pen_; }
    void SetPen(const TPen& pen) { pen_.Assign(pen); }
    double Ratio() const { return ratio_; }
    void SetRatio(double ratio);
    bool ResizeEnable() const { return resizeEnable_; }
    void SetResizeEnable(bool on) { resizeEnable_ = on; }
    bool ReturnToSelecting() const { return returnToSelecting_; }
    void SetReturnToSelecting(bool on) { returnToSelecting_ = on; }
    int RotateConstraintDegree() const { return rotateConstraintDegree_; }
    void SetRotateConstraintDegree(int degrees);
    bool RotateEnable() const { return rotateEnable_; }
    void SetRotateEnable(bool on) { rotateEnable_ = on; }
    TDrawTool ShapeTool() const { return shapeTool_; }
    // Stores the tool, enters its mouse state and repaints; a drawing tool
    // forgets the hot reference point.
    void SetShapeTool(TDrawTool tool);
    bool ShowHotLink() const { return showHotLink_; }
    void SetShowHotLink(bool on) { showHotLink_ = on; }
    bool Snap() const { return snap_; }
    void SetSnap(bool on) { snap_ = on; }
    uint8_t SnapPixels() const { return snapPixels_; }
    // Taken only when smaller than both grid spacings.
    void SetSnapPixels(int pixels);
    bool SnapShape() const { return snapShape_; }
    void SetSnapShape(bool on) { snapShape_ = on; }
    TUnits TheUNIT() const { return theUnit_; }
    void SetTheUNIT(TUnits unit);
    // How many steps the undo history keeps; 0 keeps none.
    uint8_t UndoRedoSize() const { return undoRedoSize_; }
    void SetUndoRedoSize(uint8_t steps);
    TXYMode XYMode() const { return xyMode_; }
    void SetXYMode(TXYMode mode) { xyMode_ = mode; }
    double Zoom() const { return zoom_; }
    // Sizes the control to the page at the new zoom; shapes keep their
    // coordinates and are painted at the new scale. The zoom is kept within
    // kMinZoom and kMaxZoom; zero, negative and non-finite values are refused.
    void SetZoom(double zoom);
    double OldZoom() const { return oldZoom_; }
    static constexpr double kMinZoom = 1.0 / 64;
    static constexpr double kMaxZoom = 64;

    // ---- The page: a named paper size or any other (CustomerPage), in
    // millimetres; the control is as large as the page at the zoom.
    TPageStyle PageStyle() const { return pageStyle_; }
    // A named style takes its size, turned in landscape; CustomerPage keeps
    // the current size and exchanges width and height when applied in
    // landscape.
    void SetPageStyle(TPageStyle style);
    TPrinterOrientation PageOrientation() const { return pageOrientation_; }
    // On change the page style is applied again in the new orientation.
    void SetPageOrientation(TPrinterOrientation orientation);
    unsigned PageWidth() const { return pageWidth_; }
    unsigned PageHeight() const { return pageHeight_; }
    // Size the control and name the style of the new size.
    void SetPageWidth(unsigned millimetres);
    void SetPageHeight(unsigned millimetres);
    // The named style of that size in the current orientation, CustomerPage
    // when none has it.
    TPageStyle PageStyleOfSize(unsigned width, unsigned height) const;
    // The control's size in pixels for the page at the zoom and resolution.
    QSize PageSizeInPixels() const;

    // ---- The labels that show the mouse position and measurements.
    QLabel* LabelXY() const { return labelXY_; }
    // A label that is destroyed is forgotten.
    void SetLabelXY(QLabel* label) { labelXY_ = label; }
    QLabel* LabelValue() const { return labelValue_; }
    void SetLabelValue(QLabel* label) { labelValue_ = label; }
    // "(x,y)" of the control point as XYMode reports it, in LabelXY.
    void ShowMousePosition(int x, int y);
    // The text in LabelValue.
    void ShowMeasureText(const QString& text);

    // ---- Drawing files (DrawingFile.cpp). The surface reads whole files;
    // shapes write their own records (TMyShape::SaveToStream).
    // Whether the file starts with the drawing magic. False, never an error,
    // for a file that is missing, unreadable or shorter than the magic, and
    // for anything but a plain file (a folder, a pipe, a device).
    static bool IsDrawingFile(const QString& fileName);
    // Reads the file into the surface. A file that is no drawing leaves the
    // surface as it was; for others see LoadFromStream.
    bool LoadFromFile(const QString& fileName);
    // Reads a whole drawing from the start of the stream, replacing the
    // surface's drawing. A stream that does not start with the magic changes
    // nothing. A damaged drawing gives False and leaves the header, the
    // layers and the shapes read whole before the damage; in every case the
    // stored indexes are checked and the id counters lie past every id read.
    bool LoadFromStream(QIODevice& stream);

    // ---- Stream routines of the drawing file (see ShapeStream.h).
    static bool ReadBitmapBlock(QIODevice& stream, std::optional<QImage>& bitmap);
    static bool WriteBitmapBlock(QIODevice& stream, const QImage* bitmap);
    static bool WriteTextBytes(QIODevice& stream, const QString& text, int count);

    // Print settings: kept with the surface (nothing prints them).
    QString PageHead() const { return pageHead_; }
    void SetPageHead(const QString& text) { pageHead_ = text; }
    QString PageFoot() const { return pageFoot_; }
    void SetPageFoot(const QString& text) { pageFoot_ = text; }
    TAlignment PageHeadAlignment() const { return pageHeadAlignment_; }
    void SetPageHeadAlignment(TAlignment a) { pageHeadAlignment_ = a; }
    TAlignment PageFootAlignment() const { return pageFootAlignment_; }
    void SetPageFootAlignment(TAlignment a) { pageFootAlignment_ = a; }
    TFont& PageHeadFont() { return pageHeadFont_; }
    void SetPageHeadFont(const TFont& font) { pageHeadFont_.Assign(font); }
    TFont& PageFootFont() { return pageFootFont_; }
    void SetPageFootFont(const TFont& font) { pageFootFont_.Assign(font); }
    uint8_t PageHeadToTop() const { return pageHeadToTop_; }
    void SetPageHeadToTop(uint8_t v) { pageHeadToTop_ = v; }
    uint8_t PageFootToBottom() const { return pageFootToBottom_; }
    void SetPageFootToBottom(uint8_t v) { pageFootToBottom_ = v; }
    bool PrintABorder() const { return printABorder_; }
    void SetPrintABorder(bool on) { printABorder_ = on; }
    uint8_t PrintABordertoLeft() const { return borderLeft_; }
    void SetPrintABordertoLeft(uint8_t v) { borderLeft_ = v; }
    uint8_t PrintABordertoTop() const { return borderTop_; }
    void SetPrintABordertoTop(uint8_t v) { borderTop_ = v; }
    uint8_t PrintABordertoRight() const { return borderRight_; }
    void SetPrintABordertoRight(uint8_t v) { borderRight_ = v; }
    uint8_t PrintABordertoBottom() const { return borderBottom_; }
    void SetPrintABordertoBottom(uint8_t v) { borderBottom_ = v; }
    bool PrintBackground() const { return printBackground_; }
    void SetPrintBackground(bool on) { printBackground_ = on; }

signals:
    // The control was resized from outside (before the page follows the new size).
    void OnResize(desktop::components::cad::TMyCAD* sender);
    void OnActionToolToSelecting();
    void OnChildShapeSelected(desktop::components::cad::TMyShape* selectedChildShape, bool& acceptSelect);
    void OnClick(desktop::components::cad::TMyCAD* sender);
    void OnDeleteLayer(int layerId, const QString& layerName, bool visible);
    void OnNewLayer(int layerId, const QString& layerName, bool visible);
    // A drag moves over the surface; a handler sets accept to take the drop.
    void OnDragOver(desktop::components::cad::TMyCAD* sender, QDragMoveEvent* event, bool& accept);
    void OnDragDrop(desktop::components::cad::TMyCAD* sender, QDropEvent* event);
    void OnMouseEnter(desktop::components::cad::TMyCAD* sender);
    void OnMouseLeave(desktop::components::cad::TMyCAD* sender);
    void OnMouseEnterShape(desktop::components::cad::TMyShape* shape);
    void OnMouseLeaveShape(desktop::components::cad::TMyShape* shape);
    void OnNodeAdded(desktop::components::cad::TMyShape* shape, int newPointIndex);
    void OnNodeDeleted(desktop::components::cad::TMyShape* shape, int deletedPointIndex);
    void OnPaint(desktop::components::cad::TMyCAD* sender);
    void OnShapeAdded(desktop::components::cad::TMyShape* shape, int shapeCount);
    void OnShapeCodeDragging(desktop::components::cad::TMyShape* shape, float dx, float dy);
    void OnShapeCodeRotating(desktop::components::cad::TMyShape* shape, float angle);
    void OnShapeDeleted(desktop::components::cad::TMyShape* shape);
    void OnShapeMouseDragged(desktop::components::cad::TMyShape* shape, QPoint fromPoint, QPoint toPoint);
    void OnShapeMouseDragging(desktop::components::cad::TMyShape* shape, QPoint fromPoint, QPoint toPoint);
    void OnShapeMouseResized(desktop::components::cad::TMyShape* shape, QPoint fromPoint, QPoint toPoint);
    void OnShapeMouseResizing(desktop::components::cad::TMyShape* shape, QPoint fromPoint, QPoint toPoint);
    void OnShapeMouseRotated(desktop::components::cad::TMyShape* shape, QPoint fromPoint, QPoint toPoint);
    void OnShapeMouseRotating(desktop::components::cad::TMyShape* shape, QPoint fromPoint, QPoint toPoint);
    void OnShapeSelected(desktop::components::cad::TMyShape* lastSelectedShape,
                         desktop::components::cad::TMyShape* selectedShape);

protected:
    void paintEvent(QPaintEvent* event) override;
    // A size given from outside becomes the page, in whole millimetres.
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The mouse handlers: the press, move and release of the editing state machine.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    // False when the release ended early (a member or inner shape was
    // selected) and OnMouseUp must not fire.
    bool MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void PressCreating(Qt::KeyboardModifiers shift, int x, int y);
    void PressSelecting(Qt::KeyboardModifiers shift, QPoint p);
    void ReleaseCreating(Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void ReleaseMoving();
    void ReleaseRemovingNode();
    void ReleaseAddingNode();
    void DragHandle(Qt::KeyboardModifiers shift, QPoint p);
    void DragMove(QPoint p);
    void DragRotate(QPoint p);
    // The surface canvas for a drag's xor feedback, on a frame rendered anew
    // first when a repaint is pending.
    std::unique_ptr<TCanvas> FeedbackCanvas();
    // The point the pointer has while the mouse is confined.
    QPoint ConfinedPoint(QPoint p) const;
    // Frees the shape being drawn and forgets the shapes a drag refers to.
    void DiscardCreatingShape();
    // A shape leaves the array: nothing of the mouse editing may point at it.
    void ForgetEditedShape(const TMyShape* shape);
    // The centre about which a drag turns the shape: its top group's.
    TMyPoint RotationCentre(TMyShape* shape, bool screen) const;
    // Appends a snapshot of the shape to the undo history; none for a class
    // the surface cannot create.
    void Snapshot(TMyShape* shape, int step, const QString& action);
    // Sizes the control to the page at the zoom and resolution.
    void ApplyPageSize();
    // A size given from outside becomes the page, and the control follows it.
    void PageFollowsSize();
    // Reading a drawing file (DrawingFile.cpp): what was read decides the
    // id counters, also when the file ends early.
    struct ReadIds {
        int HighestShapeId = 0;
        int HighestLayerId = 0;
    };
    // The drawing after its magic.
    bool ReadDrawing(TStreamReader& reader, ReadIds& ids);
    bool ReadShapes(TStreamReader& reader, ReadIds& ids);
    // Makes the stored indexes of the shapes read name shapes of the drawing
    // and agree with each other (see DrawingFile.cpp).
    void MendStoredIndexes();
    void EmptySelection()
    {
        selection_.clear();
        selectedMember_ = nullptr;
    }
    // Shapes of the tree below and including the shape, each once, members
    // before their group (or the group before its members); invalid and
    // repeated indexes are skipped, so a group that lists itself ends.
    std::vector<TMyShape*> Tree(TMyShape* shape, bool membersFirst = true) const;
    void FlipTree(TMyShape* shape, bool horz);
    void DetachLinks(int index);
    void RemoveShapeAt(int index);
    // The combines' screen bounds, rounded, in array order: what routing
    // looks at, taken once for many routes.
    struct CombineBox {
        TIntRect Bounds;
        TMyShape* Shape;
    };
    std::vector<CombineBox> CombineBoxes() const;
    void RouteLinkLine(TCanvas& canvas, TMyLinkLine& line, TRouteDir dir, TMyPoint endP, TMyShape* endShape,
                       TMyPoint startP, TMyShape* startShape, const std::vector<CombineBox>& combines);
    // Routes anew the link lines attached to the shapes themselves, in turn.
    void RerouteLinkLines(const std::vector<TMyShape*>& shapes);
    void RerouteLinkLinesOf(TMyShape& shape, TCanvas& canvas, const std::vector<CombineBox>& combines);
    // Puts the end of the line on the shape's reference point (nullptr: free),
    // keeping the LinkLines lists: the old holder forgets the line unless
    // the other end still holds on to it.
    void SetLinkEnd(TMyLinkLine& line, TLinkEnd end, TMyShape* shape, int refIndex);
    // A new link line with the nodes (drawing units), added to the surface;
    // nullptr when the surface refused it.
    TMyLinkLine* AddLinkLine(TArrMyPoint nodes);
    // Rendering steps.
    void PaintBackgroundPicture(TCanvas& canvas, const QRect& r);
    void PaintGrid(TCanvas& canvas, const QRect& r);
    void PaintShapes(TCanvas& canvas, const QRect& r);
    QRectF TreeExtent(TMyShape* shape) const;
    // The extents of the top-level shapes with their members, in array
    // order, kept until a shape's extent, the grouping, the array or the
    // zoom changes: paints and hit tests look here before at the shapes.
    struct TreeEntry {
        TMyRect Extent;
        int Index;
    };
    const std::vector<TreeEntry>& HitIndex();
    // The area the surface canvas covers: the visible part of the control.
    QRect FrameArea() const;
    // Makes the frame cover the visible part and the given rectangle,
    // rendering it anew when it had to be made again.
    void EnsureFrame(const QRect& also);
    // Shows what the surface canvas drew, without rendering.
    void PresentFrame();

    int pixelsPerInch_;
    ShapeArray shapes_;
    std::vector<TMyShape*> selection_;
    std::vector<LayerRec> layers_;
    int currentLayerId_ = -1;
    int nextLayerId_ = 0;
    int nextShapeId_ = 0;
    QString fileVersion_ = QStringLiteral("XP.4");
    bool loading_ = false;
    bool painting_ = false;
    bool destroying_ = false;
    bool clicked_ = false;
    TMouseState mouseState_ = TMouseState::Idle;
    HotRefPointRec hotRefPoint_;
    UndoListener undoListener_;
    std::vector<TSavedShape> undo_;

    // Mouse editing.
    QPoint anchorPoint_;
    QPoint currentPoint_;
    QPoint pressPoint_;
    bool mouseIsDown_ = false;
    TMouseState returnState_ = TMouseState::Selecting;
    std::unique_ptr<TMyShape> newShape_;
    TMyShape* creatingShape_ = nullptr;
    TMyShape* pressedMember_ = nullptr;
    TMyShape* innerShape_ = nullptr;
    TMyShape* selectedMember_ = nullptr;
    TMyShape* hoveredShape_ = nullptr;
    HotRefPointRec hoverRef_;
    std::optional<QRect> confinement_;
    // The drag's xor feedback is on the surface canvas (drawing it again erases it).
    bool feedbackShown_ = false;

    QImage offscreen_;
    TMyShapeNo drawList_;
    std::vector<TreeEntry> hitIndex_;
    bool hitIndexValid_ = false;
    double hitIndexZoom_ = 0;
    std::vector<VerticalSegment> linkVerticals_;
    bool linkVerticalsValid_ = false;
    double linkVerticalsZoom_ = 0;
    // What the surface shows, covering frameRect_; the surface canvas draws on it.
    QImage frame_;
    QRect frameRect_;
    bool presenting_ = false;
    // The frame was rendered whole during this paint.
    bool frameFresh_ = false;
    // The drawing changed since the frame was rendered.
    bool needsRender_ = false;

    int arrowAngle_ = 10;
    uint8_t arrowLength_ = 30;
    uint8_t arrowOffset_ = 0;
    TArrowStyle arrowStyle_ = TArrowStyle::ANone;
    TBitmap bkBitmap_;
    TBkBitmapMode bkBitmapMode_ = TBkBitmapMode::Center;
    TBrush brush_;
    TColor colorOfBackGround_ = 0xFAFAFA;
    TColor colorOfHot_ = clGray;
    bool crossLine_ = true;
    TDragMode dragMode_ = TDragMode::dgBoth;
    TFont font_;
    TGridObject grid_;
    bool hotShow_ = true;
    uint8_t hotSize_ = 4;
    bool linklineAroundShape_ = true;
    TLinkLineDrawStyle linkLineDrawStyle_ = TLinkLineDrawStyle::lldsHV;
    bool operateAllLayer_ = true;
    TPen pen_;
    double ratio_ = 1.0;
    bool resizeEnable_ = true;
    bool returnToSelecting_ = true;
    int rotateConstraintDegree_ = 0;
    bool rotateEnable_ = true;
    TDrawTool shapeTool_ = TDrawTool::SpSelecting;
    bool showHotLink_ = true;
    bool snap_ = true;
    uint8_t snapPixels_ = 4;
    bool snapShape_ = false;
    TUnits theUnit_ = TUnits::mm;
    uint8_t undoRedoSize_ = 10;
    TXYMode xyMode_ = TXYMode::Mode0;
    double zoom_ = 1.0;
    double oldZoom_ = 1.0;
    // Set while the surface sizes itself to its page.
    bool resizeGuard_ = false;
    QPointer<QLabel> labelXY_;
    QPointer<QLabel> labelValue_;

    TPageStyle pageStyle_ = TPageStyle::A4;
    TPrinterOrientation pageOrientation_ = TPrinterOrientation::poPortrait;
    unsigned pageWidth_ = 210;
    unsigned pageHeight_ = 297;
    QString pageHead_;
    QString pageFoot_;
    TAlignment pageHeadAlignment_ = TAlignment::taCenter;
    TAlignment pageFootAlignment_ = TAlignment::taRightJustify;
    TFont pageHeadFont_;
    TFont pageFootFont_;
    uint8_t pageHeadToTop_ = 15;
    uint8_t pageFootToBottom_ = 15;
    bool printABorder_ = true;
    uint8_t borderLeft_ = 20;
    uint8_t borderTop_ = 20;
    uint8_t borderRight_ = 20;
    uint8_t borderBottom_ = 20;
    bool printBackground_ = false;
};

// The horizontal and vertical steps from From to To: horizontal first when
// arriving vertically or from no direction (Dir Down, Up, None), vertical
// first otherwise; no step along an axis on which the points agree.
TArrDirAndPoints HVSegments(TMyPoint from, TMyPoint to, TRouteDir dir);
// P (screen) moved straight out of the shape through its nearest side, to
// 25 x Zoom pixels beyond it (of tied sides the last of left, right, top,
// bottom).
TMyPoint PointBeyondShape(const TMyShape& shape, TMyPoint p);

}  // namespace desktop::components::cad
