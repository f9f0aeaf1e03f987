// TMyCAD: the mouse editing state machine, release. A release completes what
// the press and the moves began: a shape drawn, a rubber-band selection, a
// resize, a move, a caption placed, a rotation, a node removed or added. Each
// change is recorded in the undo history first; the drag's feedback goes
// with the repaint.
#include <QMouseEvent>

#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/LineShapes.h"
#include "desktop/components/cad/LinkShapes.h"
#include "desktop/components/cad/MyCAD.h"

namespace desktop::components::cad {

namespace {

const QString kChange = QStringLiteral("ACT_CHANGE");

}  // namespace

// Returns false when the release was taken as a click on a group member or an inner shape, and
// true otherwise.
bool TMyCAD::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (!mouseIsDown_)
        return true;
    currentPoint_ = ConfinedPoint(QPoint(x, y));
    // Compared with the press point, so a drag that comes back to its start counts as a click.
    const bool moved = currentPoint_ != pressPoint_;

    // A click on a member of a selected group selects the member on its own.
    if (pressedMember_ && !moved) {
        bool accept = true;
        // A listener refuses by clearing accept. The member is then forgotten and the press stays
        // a move.
        emit OnChildShapeSelected(pressedMember_, accept);
        if (accept) {
            creatingShape_ = pressedMember_;
            EmptySelection();
            AddToSelection(pressedMember_);
            selectedMember_ = pressedMember_;
            mouseState_ = TMouseState::Selecting;
        } else {
            pressedMember_ = nullptr;
            mouseState_ = TMouseState::Moving;
        }
        // This path and the next return early, so they clear mouseIsDown_ and release the mouse
        // themselves.
        mouseIsDown_ = false;
        ReleaseMouse();
        Repaint();
        return false;
    }
    pressedMember_ = nullptr;

    // A click on a shape lying inside the pressed one selects the inner shape.
    if (innerShape_ && !moved) {
        TMyShape* inner = innerShape_;
        innerShape_ = nullptr;
        EmptySelection();
        AddToSelection(inner);
        mouseIsDown_ = false;
        ReleaseMouse();
        mouseState_ = TMouseState::Selecting;
        Repaint();
        // The pressed outer shape is reported as old and the inner shape as new.
        emit OnShapeSelected(creatingShape_, inner);
        if (inner->OnClick)
            inner->OnClick(*this);
        return false;
    }
    innerShape_ = nullptr;

    switch (mouseState_) {
    case TMouseState::Creating:
        if (button == Qt::LeftButton)
            ReleaseCreating(button, shift);
        break;
    case TMouseState::Selecting:
    case TMouseState::RotateSelecting:
        // The rubber band selects what lies wholly inside it.
        for (const auto& shape : shapes_) {
            // Shapes are added to whatever selection the press left. Members, hidden shapes and,
            // unless operateAllLayer_ is set, other layers are skipped.
            if (shape->IsMember() || !shape->Visible())
                continue;
            if (!operateAllLayer_ && shape->LayerId() != currentLayerId_)
                continue;
            if (ShapeInsideRect(anchorPoint_, currentPoint_, shape.get()))
                AddToSelection(shape.get());
        }
        Repaint();
        break;
    case TMouseState::HandleDragging: {
        TMyShape* shape = creatingShape_;
        if (!shape)
            break;
        // A link-line end stays where the drag showed it: on the reference
        // point under it, unsnapped.
        const bool link = dynamic_cast<TMyLinkLine*>(shape) != nullptr;
        if (!link) {
            int sx = currentPoint_.x();
            int sy = currentPoint_.y();
            SnapPoint(sx, sy);
            currentPoint_ = QPoint(sx, sy);
        }
        // Recorded before the resize, so the undo entry keeps the shape as it was.
        RecordUndo({shape}, kChange);
        if (!link && shape->HotHandle() >= 0)
            anchorPoint_ = PointOf(shape->ScreenNode(shape->HotHandle()));
        if (!link)
            ConstrainHandlePoint(shift, shape, currentPoint_, anchorPoint_);
        ResizeByHandle(shape, MyPointOf(anchorPoint_), MyPointOf(currentPoint_));
        // Link lines attached to the shape follow its new nodes.
        UpdateLinkLines(shape);
        mouseState_ = returnState_;
        Repaint();
        emit OnShapeMouseResized(shape, ToReportedPoint(anchorPoint_), ToReportedPoint(currentPoint_));
        break;
    }
    case TMouseState::Moving: ReleaseMoving(); break;
    case TMouseState::CaptionDragging:
        // Caption positions are kept in drawing units: a release at (120,80) with zoom 2 stores
        // (60,40).
        if (creatingShape_)
            creatingShape_->SetCaptionPos(MyPoint(currentPoint_.x() / zoom_, currentPoint_.y() / zoom_));
        mouseState_ = returnState_;
        Repaint();
        break;
    case TMouseState::Rotating: {
        TMyShape* shape = creatingShape_;
        if (!shape)
            break;
        RecordUndo({shape}, kChange);
        // The centre is in drawing units and is scaled by the zoom for the angle, so the angle
        // matches the one the drag showed.
        const TMyPoint centre = RotationCentre(shape, false);
        const double angle = shape->DragRotationAngle(MyPointOf(anchorPoint_), MyPointOf(currentPoint_),
                                                      MyPoint(centre.X * zoom_, centre.Y * zoom_));
        RotateWithMembers(*shape, centre, angle);
        UpdateLinkLines(shape);
        mouseState_ = returnState_;
        Repaint();
        emit OnShapeMouseRotated(shape, ToReportedPoint(anchorPoint_), ToReportedPoint(currentPoint_));
        break;
    }
    case TMouseState::NodeRemoving: ReleaseRemovingNode(); break;
    case TMouseState::NodeAdding: ReleaseAddingNode(); break;
    case TMouseState::Idle: break;
    }
    // Common ending for every state handled above.
    mouseIsDown_ = false;
    feedbackShown_ = false;
    ReleaseMouse();
    return true;
}

void TMyCAD::ReleaseCreating(Qt::MouseButton button, Qt::KeyboardModifiers shift)
{
    if (!newShape_)
        return;
    if (shapeTool_ != TDrawTool::SpLinkLine) {
        int x = currentPoint_.x();
        int y = currentPoint_.y();
        SnapPoint(x, y);
        currentPoint_ = QPoint(x, y);
    }
    ConstrainCreatePoint(shift, newShape_.get(), currentPoint_, anchorPoint_);
    // An unfinished shape, such as a polyline awaiting more nodes, stays in newShape_ for the next
    // press.
    if (!newShape_->IsCreateComplete(button, currentPoint_))
        return;
    TMyShape* shape = newShape_.get();
    PrepareNewShape(*shape);
    ReleaseMouse();
    if (dynamic_cast<TMyText*>(shape)) {
        // A new text shape asks for its lines at once, then its box is squared to its bounds.
        EditTextShape(shape);
        NormalizeTextBox(shape);
    }
    if (layers_.empty()) {
        // Refused below: the holders of a link line's ends must not keep it.
        if (auto* line = dynamic_cast<TMyLinkLine*>(shape)) {
            SetLinkEnd(*line, TLinkEnd::Start, nullptr, -1);
            SetLinkEnd(*line, TLinkEnd::End, nullptr, -1);
        }
    }
    // Cleared before AddShape takes ownership of the shape.
    creatingShape_ = nullptr;
    if (AddShape(std::move(newShape_))) {
        // Recorded only when AddShape accepted the shape.
        RecordUndo({shape}, QStringLiteral("ACT_ADD"));
        ClearSelection();
        AddToSelection(shape);
        shape->AfterCreate(anchorPoint_, currentPoint_);
        emit OnShapeAdded(shape, ShapeCount());
        // After one shape the tool goes back to selecting.
        if (returnToSelecting_) {
            emit OnActionToolToSelecting();
            mouseState_ = returnState_;
            shapeTool_ = TDrawTool::SpSelecting;
        }
    }
    Repaint();
}

void TMyCAD::ReleaseMoving()
{
    // Drag mode and snapping repeat DragMove's, so shapes land where the last outline was. Anchor
    // (40,40) and release (55,32) move the selection by (15,-8).
    ApplyDragMode(anchorPoint_, currentPoint_);
    if (currentPoint_ != anchorPoint_) {
        if (snap_ || snapShape_) {
            const TMyRect b = ScreenBoundsOfShapes(selection_);
            int x = currentPoint_.x();
            int y = currentPoint_.y();
            SnapRect(OffsetRectF(b, static_cast<float>(x - anchorPoint_.x()), static_cast<float>(y - anchorPoint_.y())),
                     x, y);
            currentPoint_ = QPoint(x, y);
        }
        const QPoint d = currentPoint_ - anchorPoint_;
        if (!d.isNull() && !selection_.empty()) {
            const std::vector<TMyShape*> moved = selection_;
            RecordUndo(moved, kChange);
            for (TMyShape* shape : moved)
                MoveTree(shape, d.x(), d.y());
            // Every shape moves before any link line is updated, so a line between two moved
            // shapes sees both ends in place.
            for (TMyShape* shape : moved)
                UpdateLinkLines(shape);
        }
    }
    mouseState_ = returnState_;
    Repaint();
    // Sent even when nothing moved.
    emit OnShapeMouseDragged(creatingShape_, ToReportedPoint(anchorPoint_), ToReportedPoint(currentPoint_));
}

void TMyCAD::ReleaseRemovingNode()
{
    // Codes: -9 nothing to report, -8 too few nodes, -7 a polygon's closing node, otherwise the
    // index deleted.
    int code = -9;
    TMyShape* shape = SelectionCount() == 1 ? selection_.front() : nullptr;
    auto* line = dynamic_cast<TMyPolyLine*>(shape);
    if (line) {
        // The node is looked up at the press point.
        int v = line->HandleAt(anchorPoint_);
        const int n = line->NodeCount();
        if (v >= 0 && dynamic_cast<TMyPolygon*>(line)) {
            // The closing node lies on the first: a press there means the first.
            if (v == n - 1 && line->Node(n - 1) == line->Node(0))
                v = 0;
            // A polygon keeps three corners plus its closing node. A square's five nodes lose one
            // corner; a triangle's four cannot.
            if (n < 5) {
                code = -8;
            } else if (v == n - 1) {
                code = -7;
            } else {
                RecordUndo({line}, kChange);
                line->DeleteNode(v);
                // Deleting the first node moves the closing node onto the new first, so the ring
                // stays closed.
                if (v == 0)
                    line->SetNode(line->NodeCount() - 1, line->Node(0));
                code = v;
            }
        } else if (v >= 0) {
            // An open polyline keeps at least two nodes.
            if (n < 3) {
                code = -8;
            } else {
                RecordUndo({line}, kChange);
                line->DeleteNode(v);
                code = v;
            }
        }
    }
    Repaint();
    if (code != -9)
        emit OnNodeDeleted(shape, code);
}

void TMyCAD::ReleaseAddingNode()
{
    const std::vector<TMyShape*> selected = selection_;
    for (TMyShape* shape : selected) {
        auto* line = dynamic_cast<TMyPolyLine*>(shape);
        int v = -1;
        // Each selected polyline with a segment under the release gets a node at index v, in
        // drawing units. Each insertion is recorded, repainted and signalled separately.
        if (!line || !line->SegmentAt(currentPoint_, v) || v < 0)
            continue;
        RecordUndo({line}, kChange);
        line->InsertNode(v, MyPoint(currentPoint_.x() / zoom_, currentPoint_.y() / zoom_));
        Repaint();
        emit OnNodeAdded(line, v);
    }
}

}  // namespace desktop::components::cad
