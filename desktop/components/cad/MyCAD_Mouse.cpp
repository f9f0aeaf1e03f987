// TMyCAD: the mouse editing state machine, press and move. ShapeTool sets
// the state; a left press starts creating a shape, selecting (which may turn
// into dragging a handle, the selection, a caption or a rotation) and a move
// draws the drag's feedback in xor on the surface canvas, erased by drawing
// it again and by the repaint that ends the drag. The release is in
// MyCAD_MouseRelease.cpp.
#include <QMouseEvent>

#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/CanvasStyles.h"
#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/LineShapes.h"
#include "desktop/components/cad/LinkShapes.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/StringsForm.h"

namespace desktop::components::cad {

// Qt gives a fractional position. It is rounded to a whole point and passed with the modifiers to
// MouseMove, after the base class has seen the event.
void TMyCAD::mouseMoveEvent(QMouseEvent* event)
{
    TGraphicControl::mouseMoveEvent(event);
    const QPoint p = event->position().toPoint();
    MouseMove(event->modifiers(), p.x(), p.y());
}

// ---- Routines of the handlers

void TMyCAD::ConstrainCreatePoint(Qt::KeyboardModifiers shift, TMyShape* shape, QPoint& p, QPoint anchor) const
{
    // Only Shift changes anything, and only for lines and rectangles. Any other shape type, or no
    // shape, leaves p as it was.
    if (!(shift & Qt::ShiftModifier) || !shape)
        return;
    if (dynamic_cast<TMyLine*>(shape)) {
        // The axis with the smaller offset is flattened onto the anchor. Anchor (10,10) and p
        // (50,14) give |dx| 40 against |dy| 4, so y becomes 10 and the line is horizontal. Equal
        // offsets also make it horizontal.
        if (std::abs(p.x() - anchor.x()) < std::abs(p.y() - anchor.y()))
            p.setX(anchor.x());
        else
            p.setY(anchor.y());
        return;
    }
    if (dynamic_cast<TMyRectangle*>(shape)) {
        // A zero offset on either axis is bumped to 1, or the square below would shrink to a zero
        // side.
        if (p.x() == anchor.x())
            p.setX(anchor.x() + 1);
        if (p.y() == anchor.y())
            p.setY(anchor.y() + 1);
        int dx = p.x() - anchor.x();
        int dy = p.y() - anchor.y();
        // The longer side is cut to the shorter: a square.
        if (std::abs(dx) > std::abs(dy))
            dx = dx < 0 ? -std::abs(dy) : std::abs(dy);
        else
            dy = dy < 0 ? -std::abs(dx) : std::abs(dx);
        // Each side keeps its own sign, so the square opens toward the pointer. Anchor (0,0) and p
        // (30,-12) cut dx to 12, and p becomes (12,-12).
        p = anchor + QPoint(dx, dy);
    }
}

// Keeps a drag on one axis by pinning p's other coordinate to the anchor. dgBoth leaves p free.
void TMyCAD::ApplyDragMode(QPoint anchor, QPoint& p) const
{
    switch (dragMode_) {
    case TDragMode::dgHorz: p.setY(anchor.y()); break;
    case TDragMode::dgVert: p.setX(anchor.x()); break;
    case TDragMode::dgBoth: break;
    }
}

bool TMyCAD::EditTextShape(TMyShape* shape)
{
    // Returns false for a shape that is not text, and when the dialog is not accepted. The lines
    // are replaced only on acceptance.
    auto* text = dynamic_cast<TMyText*>(shape);
    if (!text)
        return false;
    TfrmStrings editor(this);
    if (editor.exec() != QDialog::Accepted)
        return false;
    text->SetLines(editor.GetStrings());
    return true;
}

void TMyCAD::NormalizeTextBox(TMyShape* shape)
{
    // The first four nodes are rewritten as left-top, right-top, right-bottom, left-bottom of
    // their bounds, whichever way the box was dragged. Other shapes, and text with fewer than four
    // nodes, are left alone.
    if (!dynamic_cast<TMyText*>(shape) || shape->NodeCount() < 4)
        return;
    const TMyRect b = BoundsOfPoints(shape->Nodes());
    TArrMyPoint nodes = shape->Nodes();
    nodes[0] = {b.Left, b.Top};
    nodes[1] = {b.Right, b.Top};
    nodes[2] = {b.Right, b.Bottom};
    nodes[3] = {b.Left, b.Bottom};
    shape->SetNodes(std::move(nodes));
}

TMyPoint TMyCAD::RotationCentre(TMyShape* shape, bool screen) const
{
    // A shape in a group turns about the centre of its outermost group, so all members share one
    // centre. A null from TopGroupOf means the shape uses its own centre.
    TMyShape* top = TopGroupOf(shape);
    if (!top)
        top = shape;
    return screen ? top->GetScreenCenter() : top->GetCenter();
}

std::unique_ptr<TCanvas> TMyCAD::FeedbackCanvas()
{
    // A repaint still to come would wipe the feedback half-way: it is done first.
    if (needsRender_ && isVisible() && !painting_) {
        repaint();
        // The repaint has wiped the xor drawing. Without this, the next erase would draw a stray
        // outline instead of removing one.
        feedbackShown_ = false;
    }
    return Canvas();
}

void TMyCAD::DiscardCreatingShape()
{
    // The owned shape under creation is destroyed. Every per-press pointer is then cleared, so no
    // later release acts on it.
    if (newShape_) {
        // The holders of its ends forget a link line that never existed.
        if (auto* line = dynamic_cast<TMyLinkLine*>(newShape_.get())) {
            SetLinkEnd(*line, TLinkEnd::Start, nullptr, -1);
            SetLinkEnd(*line, TLinkEnd::End, nullptr, -1);
        }
        // The hot reference point is dropped before the shape it names is destroyed.
        if (hotRefPoint_.Shape == newShape_.get())
            ForgetHotRefPoint();
        newShape_.reset();
    }
    creatingShape_ = nullptr;
    pressedMember_ = nullptr;
    innerShape_ = nullptr;
    hoverRef_ = {};
    feedbackShown_ = false;
}

void TMyCAD::ForgetEditedShape(const TMyShape* shape)
{
    // creatingShape_ is kept while newShape_ is still held. Every other pointer that names the
    // shape is cleared.
    if (creatingShape_ == shape && !newShape_)
        creatingShape_ = nullptr;
    if (pressedMember_ == shape)
        pressedMember_ = nullptr;
    if (innerShape_ == shape)
        innerShape_ = nullptr;
    if (selectedMember_ == shape)
        selectedMember_ = nullptr;
    if (hoveredShape_ == shape)
        hoveredShape_ = nullptr;
    if (hoverRef_.Shape == shape)
        hoverRef_ = {};
}

// ---- Press

void TMyCAD::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    // Idle ignores presses, and only the left button starts anything.
    if (mouseState_ == TMouseState::Idle || button != Qt::LeftButton)
        return;
    // pressPoint_ stays fixed for the whole drag. MouseUp compares the release with it to tell a
    // click from a drag.
    anchorPoint_ = currentPoint_ = pressPoint_ = QPoint(x, y);
    mouseIsDown_ = true;
    // Leftovers of the previous press are cleared, so MouseUp does not take this press for a click
    // on a member or an inner shape.
    pressedMember_ = nullptr;
    innerShape_ = nullptr;
    feedbackShown_ = false;
    switch (mouseState_) {
    case TMouseState::Creating: PressCreating(shift, x, y); break;
    case TMouseState::Selecting:
    case TMouseState::RotateSelecting: PressSelecting(shift, QPoint(x, y)); break;
    default: break;
    }
}

void TMyCAD::PressCreating(Qt::KeyboardModifiers shift, int x, int y)
{
    ClearSelection();
    // The state to return to after the shape is added.
    returnState_ = returnToSelecting_ ? TMouseState::Selecting : TMouseState::Creating;
    SnapPoint(x, y);
    anchorPoint_ = currentPoint_ = QPoint(x, y);
    // A press while newShape_ is still held adds the next node to that unfinished shape, such as a
    // polyline.
    if (!newShape_) {
        newShape_ = CreateShapeForTool(shapeTool_);
        // A tool with no shape makes the press do nothing, though mouseIsDown_ is already set.
        if (!newShape_)
            return;
        newShape_->SetArrayIndex(ShapeCount());
        creatingShape_ = newShape_.get();
        if (auto* line = dynamic_cast<TMyLinkLine*>(newShape_.get())) {
            TMyPoint p = MyPointOf(currentPoint_);
            // The start end is attached near the press, and the press point takes the position
            // AttachLinkEnd gives back.
            AttachLinkEnd(*line, TLinkEnd::Start, p);
            currentPoint_ = PointOf(p);
        }
    }
    TMyShape* shape = newShape_.get();
    creatingShape_ = shape;
    const bool poly = dynamic_cast<TMyPolyLine*>(shape) != nullptr;
    if (shape->NodeCount() > 0) {
        // The Shift constraint is measured from the last node for a polyline, so each segment
        // straightens from the previous vertex. Other shapes use the first node.
        const QPoint fixed = PointOf(shape->ScreenNode(poly ? shape->NodeCount() - 1 : 0));
        ConstrainCreatePoint(shift, shape, currentPoint_, fixed);
    }
    shape->AddPoint(currentPoint_);
    // currentPoint_ goes back to the snapped, unconstrained press. The anchor becomes the node
    // just added, from which the next segment is drawn.
    currentPoint_ = QPoint(x, y);
    if (shape->NodeCount() > 0)
        anchorPoint_ = PointOf(shape->ScreenNode(shape->NodeCount() - 1));
    // A polyline shows its new segment at once, so the first move finds feedbackShown_ set and
    // erases the segment by drawing it again.
    if (poly) {
        auto canvas = FeedbackCanvas();
        SetXorOutlineStyle(*canvas);
        shape->DrawCreateOutline(*canvas, anchorPoint_, currentPoint_);
        feedbackShown_ = true;
    }
}

void TMyCAD::PressSelecting(Qt::KeyboardModifiers shift, QPoint p)
{
    // Three searches run in turn, each ending the press on a hit: handles and captions of selected
    // shapes, bodies of selected shapes, then any shape under the press.
    returnState_ = mouseState_;
    // Hit tests draw nothing: they measure on a scratch canvas.
    QImage scratch(1, 1, QImage::Format_RGB32);
    auto canvas = std::make_unique<TCanvas>(scratch, pixelsPerInch_);
    // The loops work on a copy, since Deselect and the selection calls change selection_.
    const std::vector<TMyShape*> selected = selection_;

    // A handle or a caption of a selected shape.
    for (TMyShape* shape : selected) {
        // A handle or caption hit returns with creatingShape_ naming the shape it belongs to.
        creatingShape_ = shape;
        for (int index : std::as_const(*shape).Members()) {
            TMyShape* member = GetShape(index);
            // The last member that contains the press is kept. MouseUp selects it on its own if
            // the mouse did not move.
            if (member && member != shape && member->ContainsPoint(*canvas, p))
                pressedMember_ = member;
        }
        if (shape->HandleAt(p) >= 0) {
            // A link line keeps its anchor at the press. Other shapes anchor at the hot handle's
            // node.
            if (!dynamic_cast<TMyLinkLine*>(shape))
                anchorPoint_ = PointOf(shape->ScreenNode(shape->HotHandle()));
            // With the matching enable flag off, the state stays, so the drag that follows draws a
            // rubber band.
            if (mouseState_ == TMouseState::Selecting && resizeEnable_)
                mouseState_ = TMouseState::HandleDragging;
            else if (mouseState_ == TMouseState::RotateSelecting && rotateEnable_)
                mouseState_ = TMouseState::Rotating;
            return;
        }
        // Only a shape with non-empty Info has a caption handle. In rotate selecting, a caption
        // hit ends the press without starting a caption drag.
        if (!shape->Info().isEmpty() && shape->CaptionHandleAt(p)) {
            anchorPoint_ = PointOf(shape->ToScreen(shape->CaptionPos()));
            if (mouseState_ == TMouseState::Selecting)
                mouseState_ = TMouseState::CaptionDragging;
            return;
        }
    }

    // A selected shape pressed: Shift takes it out, else it moves.
    for (TMyShape* shape : selected) {
        if (!ShapeHit(*canvas, shape, p))
            continue;
        if (shift & Qt::ShiftModifier) {
            Deselect(shape);
            Repaint();
            return;
        }
        creatingShape_ = shape;
        const TMyRect b = ScreenBoundsOfShapes({shape});
        const QPoint a = PointOf(MyPoint(b.Left, b.Top));
        const QPoint c = PointOf(MyPoint(b.Right, b.Bottom));
        for (const auto& other : shapes_) {
            // The first other shape in shapes_ that is under the press and inside the pressed
            // shape's bounds becomes innerShape_. A release without movement then selects it.
            if (other.get() != shape && ShapeHit(*canvas, other.get(), p) && ShapeInsideRect(a, c, other.get())) {
                innerShape_ = other.get();
                break;
            }
        }
        mouseState_ = TMouseState::Moving;
        emit OnShapeSelected(shape, shape);
        if (shape->OnClick)
            shape->OnClick(*this);
        return;
    }

    // Elsewhere: the topmost shape under the press, a junction first.
    TMyShape* first = selection_.empty() ? nullptr : selection_.front();
    // Listeners hear the old first selected shape deselected before the search.
    if (first)
        emit OnShapeSelected(first, nullptr);
    TMyShape* junction = nullptr;
    TMyShape* other = nullptr;
    ForEachShapeNear(p, [&](TMyShape* shape) {
        // Returning true goes on to the next shape. Members, already selected shapes, hidden
        // layers and, unless operateAllLayer_ is set, other layers are passed over.
        if (shape->IsMember() || SelectionIndexOf(shape) >= 0 || !LayerVisible(shape->LayerId()))
            return true;
        if (!operateAllLayer_ && shape->LayerId() != currentLayerId_)
            return true;
        if (!ShapeHit(*canvas, shape, p))
            return true;
        // A junction line ends the search at once and beats any earlier hit. Otherwise the first
        // hit is kept.
        if (dynamic_cast<TMyLineLinkLine*>(shape)) {
            junction = shape;
            return false;
        }
        if (!other)
            other = shape;
        return true;
    });
    TMyShape* chosen = junction ? junction : other;
    if (!chosen) {
        // Empty space clears the selection and leaves the state as it was, so a drag draws a
        // rubber band.
        ClearSelection();
        Repaint();
        return;
    }
    if (shift & Qt::ShiftModifier) {
        // Shift adds the shape and keeps the state, so a drag from here draws a rubber band rather
        // than a move.
        AddToSelection(chosen);
        Repaint();
        return;
    }
    ClearSelection();
    AddToSelection(chosen);
    creatingShape_ = chosen;
    emit OnShapeSelected(first, chosen);
    if (chosen->OnClick)
        chosen->OnClick(*this);
    // One press both selects the shape alone and starts moving it.
    mouseState_ = TMouseState::Moving;
    Repaint();
}

// ---- Move

void TMyCAD::MouseMove(Qt::KeyboardModifiers shift, int x, int y)
{
    if (mouseState_ == TMouseState::Idle)
        return;
    QPoint p(x, y);
    if (mouseIsDown_) {
        // The pointer keeps within the control while the button is held.
        ConfineMouse(QRect(mapToGlobal(QPoint(0, 0)), size()), 0, 0, false);
        p = ConfinedPoint(p);
    }

    if (mouseState_ == TMouseState::Creating) {
        // Link lines are not snapped. Their free end follows the reference point under the
        // pointer, which is kept in hoverRef_.
        if (shapeTool_ != TDrawTool::SpLinkLine) {
            int sx = p.x();
            int sy = p.y();
            SnapPoint(sx, sy);
            p = QPoint(sx, sy);
        } else {
            int shapeIndex = -1;
            int refIndex = -1;
            FindRefPointAt(p, shapeIndex, refIndex);
            hoverRef_ = {GetShape(shapeIndex), refIndex};
            if (auto* line = dynamic_cast<TMyLinkLine*>(newShape_.get()))
                SetLinkEnd(*line, TLinkEnd::End, hoverRef_.Shape, refIndex);
        }
        if (newShape_) {
            auto canvas = FeedbackCanvas();
            SetXorOutlineStyle(*canvas);
            // Drawing the old outline again in xor erases it, so this happens only when one is on
            // screen, and before the new point is taken.
            if (feedbackShown_)
                newShape_->DrawCreateOutline(*canvas, anchorPoint_, currentPoint_);
            currentPoint_ = p;
            ConstrainCreatePoint(shift, newShape_.get(), currentPoint_, anchorPoint_);
            SetXorOutlineStyle(*canvas);
            newShape_->DrawCreateOutline(*canvas, anchorPoint_, currentPoint_);
            feedbackShown_ = true;
            ShowMeasureText(newShape_->GetMeasureText(anchorPoint_, currentPoint_));
        }
    } else if (mouseState_ == TMouseState::Selecting || mouseState_ == TMouseState::RotateSelecting) {
        QCursor cursor(Qt::CrossCursor);
        // The first selected shape whose cursor at the point is not the cross decides the cursor.
        for (TMyShape* shape : selection_) {
            const QCursor c = shape->GetCursorAt(x, y);
            if (c.shape() != Qt::CrossCursor) {
                cursor = c;
                break;
            }
        }
        setCursor(cursor);
        // Hover is tracked only with the button up: the first visible shape containing the point,
        // in ForEachShapeNear's order.
        if (!mouseIsDown_) {
            QImage scratch(1, 1, QImage::Format_RGB32);
            TCanvas canvas(scratch, pixelsPerInch_);
            TMyShape* under = nullptr;
            ForEachShapeNear(QPoint(x, y), [&](TMyShape* shape) {
                if (shape->Visible() && shape->ContainsPoint(canvas, QPoint(x, y))) {
                    under = shape;
                    return false;
                }
                return true;
            });
            HoverShape(under, under != nullptr, QPoint(x, y));
        }
    }
    ShowMousePosition(x, y);
    // The position label takes the raw point. Feedback is drawn only while the button is held.
    if (!mouseIsDown_)
        return;

    switch (mouseState_) {
    case TMouseState::Selecting:
    case TMouseState::RotateSelecting: {
        // The rubber band.
        auto canvas = FeedbackCanvas();
        SetXorSelectionPen(*canvas);
        // The band runs from the press to the pointer. Press (10,10), then moves to (40,30) and
        // (50,20), draw (10,10)-(40,30), draw it again to erase it, then draw (10,10)-(50,20).
        if (feedbackShown_)
            canvas->Rectangle(QRectF(ToQRect(RectOfPoints(anchorPoint_, currentPoint_))));
        currentPoint_ = p;
        canvas->Rectangle(QRectF(ToQRect(RectOfPoints(anchorPoint_, currentPoint_))));
        feedbackShown_ = true;
        break;
    }
    case TMouseState::HandleDragging: DragHandle(shift, p); break;
    case TMouseState::Moving: DragMove(p); break;
    case TMouseState::CaptionDragging: {
        // handleAt shifts the caption's screen position by the pointer's travel from the anchor,
        // so the handle moves with the pointer.
        if (!creatingShape_)
            break;
        auto canvas = FeedbackCanvas();
        const TMyPoint caption = creatingShape_->ToScreen(creatingShape_->CaptionPos());
        auto handleAt = [&](QPoint at) {
            return MyPoint(at.x() + caption.X - anchorPoint_.x(), at.y() + caption.Y - anchorPoint_.y());
        };
        SetXorOutlineStyle(*canvas);
        if (feedbackShown_)
            creatingShape_->DrawCaptionHandle(*canvas, handleAt(currentPoint_));
        currentPoint_ = p;
        SetXorOutlineStyle(*canvas);
        creatingShape_->DrawCaptionHandle(*canvas, handleAt(currentPoint_));
        feedbackShown_ = true;
        break;
    }
    case TMouseState::Rotating: DragRotate(p); break;
    default: break;
    }
}

void TMyCAD::DragHandle(Qt::KeyboardModifiers shift, QPoint p)
{
    TMyShape* shape = creatingShape_;
    // A locked shape shows no resize feedback.
    if (!shape || shape->Locked())
        return;
    const bool link = dynamic_cast<TMyLinkLine*>(shape) != nullptr;
    {
        auto canvas = FeedbackCanvas();
        SetXorOutlineStyle(*canvas);
        if (feedbackShown_)
            shape->DrawHandleMoveOutline(*canvas, anchorPoint_, currentPoint_);
        currentPoint_ = p;
        // A link-line end follows the raw pointer. Other handles are snapped, then passed with the
        // modifiers to ConstrainHandlePoint.
        if (!link) {
            int x = p.x();
            int y = p.y();
            SnapPoint(x, y);
            currentPoint_ = QPoint(x, y);
            ConstrainHandlePoint(shift, shape, currentPoint_, anchorPoint_);
        }
        SetXorOutlineStyle(*canvas);
        shape->DrawHandleMoveOutline(*canvas, anchorPoint_, currentPoint_);
        feedbackShown_ = true;
    }
    // Finding the reference point marks it on the surface canvas of its own.
    if (link) {
        int shapeIndex = -1;
        int refIndex = -1;
        FindRefPointAt(currentPoint_, shapeIndex, refIndex);
        hoverRef_ = {GetShape(shapeIndex), refIndex};
    }
    emit OnShapeMouseResizing(shape, ToReportedPoint(anchorPoint_), ToReportedPoint(currentPoint_));
    ShowMeasureText(shape->GetMeasureText(anchorPoint_, currentPoint_));
}

void TMyCAD::DragMove(QPoint p)
{
    // Snapping starts once the pointer leaves the press point. The selection's bounds, shifted by
    // the travel, go to SnapRect, which may adjust x and y. Left bound 100, anchor x 50 and
    // pointer x 73 pass a left of 123.
    if ((snap_ || snapShape_) && p != pressPoint_) {
        const TMyRect b = ScreenBoundsOfShapes(selection_);
        const auto dx = static_cast<float>(p.x() - anchorPoint_.x());
        const auto dy = static_cast<float>(p.y() - anchorPoint_.y());
        int x = p.x();
        int y = p.y();
        SnapRect(OffsetRectF(b, dx, dy), x, y);
        p = QPoint(x, y);
    }
    auto canvas = FeedbackCanvas();
    SetXorOutlineStyle(*canvas);
    // The old outline is erased at previous, and each dragging signal reports that previous point.
    const QPoint previous = currentPoint_;
    // The axis is pinned after snapping, so a snap cannot pull the selection off a locked axis.
    ApplyDragMode(anchorPoint_, p);
    for (TMyShape* shape : selection_) {
        emit OnShapeMouseDragging(shape, ToReportedPoint(anchorPoint_), ToReportedPoint(previous));
        if (feedbackShown_)
            DrawMoveOutlineTree(*canvas, shape, previous, anchorPoint_);
    }
    currentPoint_ = p;
    SetXorOutlineStyle(*canvas);
    for (TMyShape* shape : selection_)
        DrawMoveOutlineTree(*canvas, shape, currentPoint_, anchorPoint_);
    feedbackShown_ = true;
}

void TMyCAD::DragRotate(QPoint p)
{
    // The angle runs from the anchor to the pointer about the screen centre. The outline at the
    // previous point's angle is erased before the new one is drawn.
    TMyShape* shape = creatingShape_;
    if (!shape)
        return;
    auto canvas = FeedbackCanvas();
    SetXorOutlineStyle(*canvas);
    // Sent before the point is updated, so it reports the previous pointer position.
    emit OnShapeMouseRotating(shape, ToReportedPoint(anchorPoint_), ToReportedPoint(currentPoint_));
    const TMyPoint centre = RotationCentre(shape, true);
    if (feedbackShown_) {
        const double angle = shape->DragRotationAngle(MyPointOf(anchorPoint_), MyPointOf(currentPoint_), centre);
        DrawRotateOutlineWithMembers(*canvas, shape, angle, centre);
    }
    currentPoint_ = p;
    const double angle = shape->DragRotationAngle(MyPointOf(anchorPoint_), MyPointOf(currentPoint_), centre);
    SetXorOutlineStyle(*canvas);
    DrawRotateOutlineWithMembers(*canvas, shape, angle, centre);
    feedbackShown_ = true;
}

}  // namespace desktop::components::cad
