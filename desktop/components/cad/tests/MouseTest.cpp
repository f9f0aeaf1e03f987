// The mouse editing state machine of the surface, driven by real mouse
// events: drawing shapes with a tool, selecting by click, Shift-click and
// rubber band, moving, dragging handles, captions and rotations, member and
// inner-shape selection, and the mouse kept within the control.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "desktop/components/cad/CanvasStyles.h"
#include "desktop/components/cad/LinkShapes.h"
#include "desktop/components/cad/StringsForm.h"
#include "desktop/components/cad/tests/MouseFixture.h"

namespace desktop::components::cad {
namespace {

using test::AddBox;
using test::AddFigure;
using test::BoxNodes;

class MouseTest : public test::MouseFixture {};

// The count is checked with ASSERT so the loop never indexes past the expected array. The streamed
// "node i" text names the node that differs.
void ExpectNodes(const TMyShape& shape, const TArrMyPoint& expected)
{
    ASSERT_EQ(shape.NodeCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < shape.NodeCount(); ++i) {
        EXPECT_FLOAT_EQ(shape.Node(i).X, expected[static_cast<size_t>(i)].X) << "node " << i;
        EXPECT_FLOAT_EQ(shape.Node(i).Y, expected[static_cast<size_t>(i)].Y) << "node " << i;
    }
}

TEST_F(MouseTest, SurfaceMadeInCodeIgnoresPressesUntilToolIsWritten)
{
    TMyRectangle* box = AddRect(100, 100, 80, 60);
    // Before SetShapeTool is called, a press neither selects nor sets the mouse down.
    Click({140, 130});
    EXPECT_EQ(cad.SelectionCount(), 0);
    EXPECT_FALSE(cad.MouseIsDown());

    cad.SetShapeTool(TDrawTool::SpSelecting);
    Click({140, 130});
    ASSERT_EQ(cad.SelectionCount(), 1);
    EXPECT_EQ(cad.Selection()[0], box);
}

TEST_F(MouseTest, RectangleDrawnWithReturnToSelectingSelectsItAndGoesBackToSelecting)
{
    QSignalSpy toSelecting(&cad, &TMyCAD::OnActionToolToSelecting);
    QSignalSpy added(&cad, &TMyCAD::OnShapeAdded);
    cad.SetShapeTool(TDrawTool::SpRectangle);
    // The first click sets the first corner and starts a shape in creation, but nothing is in the
    // list yet.
    Click({100, 100});
    EXPECT_EQ(cad.ShapeCount(), 0);
    EXPECT_NE(cad.CreatingShape(), nullptr);
    Move({150, 130});
    // The second click closes the box at (200, 160): 100 wide and 60 high from (100, 100).
    Click({200, 160});

    ASSERT_EQ(cad.ShapeCount(), 1);
    TMyShape* box = cad.GetShape(0);
    EXPECT_EQ(box->ClassName(), QStringLiteral("TMyRectangle"));
    ExpectNodes(*box, BoxNodes(100, 100, 100, 60));
    // The first shape gets id 0 and the name Shape0, and the next id moves on to 1.
    EXPECT_EQ(box->Name(), QStringLiteral("Shape0"));
    EXPECT_EQ(box->ShapeId(), 0);
    EXPECT_EQ(cad.NextShapeId(), 1);
    EXPECT_EQ(cad.ShapeTool(), TDrawTool::SpSelecting);
    EXPECT_EQ(cad.MouseState(), TMouseState::Selecting);
    ASSERT_EQ(cad.SelectionCount(), 1);
    EXPECT_EQ(cad.Selection()[0], box);
    // Returning to selecting is reported exactly once.
    EXPECT_EQ(toSelecting.count(), 1);
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added[0][1].toInt(), 1);
    EXPECT_EQ(cad.CreatingShape(), nullptr);
    // The new shape is one undo step.
    ASSERT_EQ(cad.UndoHistory().size(), 1u);
    EXPECT_EQ(cad.UndoHistory()[0].Action, QStringLiteral("ACT_ADD"));
    EXPECT_EQ(cad.UndoHistory()[0].Name, QStringLiteral("Shape0"));
}

TEST_F(MouseTest, WithoutReturnToSelectingTheNextPressStartsAnotherShape)
{
    QSignalSpy toSelecting(&cad, &TMyCAD::OnActionToolToSelecting);
    cad.SetReturnToSelecting(false);
    cad.SetShapeTool(TDrawTool::SpRectangle);
    Click({100, 100});
    Click({200, 160});
    ASSERT_EQ(cad.ShapeCount(), 1);
    EXPECT_EQ(cad.ShapeTool(), TDrawTool::SpRectangle);
    // Without the return, the tool stays a rectangle and the state stays Creating, ready for the
    // next box.
    EXPECT_EQ(cad.MouseState(), TMouseState::Creating);
    Click({300, 300});
    Click({350, 380});
    ASSERT_EQ(cad.ShapeCount(), 2);
    // The second box runs from (300, 300) to (350, 380), which makes it 50 by 80.
    ExpectNodes(*cad.GetShape(1), BoxNodes(300, 300, 50, 80));
    EXPECT_EQ(toSelecting.count(), 0);
}

TEST_F(MouseTest, ShiftMakesNewLinesStraightAndNewBoxesSquare)
{
    struct Case {
        TDrawTool tool;
        QPoint second;
        TArrMyPoint expected;
    };
    // For lines, Shift keeps the larger axis: (140, 110) has dx 40 and dy 10, so it becomes
    // horizontal; (110, 140) becomes vertical; the tie at (130, 130) goes horizontal. For boxes,
    // the smaller side wins: (160, 140) gives a 40 square. (70, 180) has dx −30 and dy 80, so it
    // gives a 30 square drawn leftwards, with its nodes in the order drawn.
    const Case cases[] = {
        {TDrawTool::SpLine, {140, 110}, {{100, 100}, {140, 100}}},
        {TDrawTool::SpLine, {110, 140}, {{100, 100}, {100, 140}}},
        {TDrawTool::SpLine, {130, 130}, {{100, 100}, {130, 100}}},
        {TDrawTool::SpRectangle, {160, 140}, BoxNodes(100, 100, 40, 40)},
        {TDrawTool::SpRectangle, {70, 180}, {{100, 100}, {70, 100}, {70, 130}, {100, 130}}},
    };
    for (const Case& c : cases) {
        // Clear empties the surface on each pass, so every case has exactly one shape.
        cad.Clear();
        cad.SetShapeTool(c.tool);
        Click({100, 100});
        // Shift is held only for the second press and release, which fix the shape's end.
        Press(c.second, Qt::ShiftModifier);
        Release(c.second, Qt::ShiftModifier);
        ASSERT_EQ(cad.ShapeCount(), 1);
        ExpectNodes(*cad.GetShape(0), c.expected);
    }
}

TEST_F(MouseTest, NewShapesSnapToTheGrid)
{
    cad.SetSnap(true);
    cad.SetShapeTool(TDrawTool::SpLine);
    Click({43, 58});
    Click({97, 122});
    ASSERT_EQ(cad.ShapeCount(), 1);
    // Each click goes to its nearest grid point: (43, 58) to (40, 60) and (97, 122) to (100, 120).
    ExpectNodes(*cad.GetShape(0), {{40, 60}, {100, 120}});
}

TEST_F(MouseTest, ChangingToolDiscardsTheShapeBeingDrawn)
{
    QSignalSpy added(&cad, &TMyCAD::OnShapeAdded);
    cad.SetShapeTool(TDrawTool::SpRectangle);
    Click({100, 100});
    ASSERT_NE(cad.CreatingShape(), nullptr);
    cad.SetShapeTool(TDrawTool::SpEllipse);
    EXPECT_EQ(cad.CreatingShape(), nullptr);
    // The ellipse starts afresh: its first click is its own first corner.
    Click({300, 300});
    Click({340, 320});
    ASSERT_EQ(cad.ShapeCount(), 1);
    EXPECT_EQ(cad.GetShape(0)->ClassName(), QStringLiteral("TMyEllipse"));
    ExpectNodes(*cad.GetShape(0), BoxNodes(300, 300, 40, 20));
    // Only the ellipse is reported; the discarded rectangle never was.
    EXPECT_EQ(added.count(), 1);
}

TEST_F(MouseTest, DiscardedLinkLineLeavesNoTraceOnTheShapeItStartedAt)
{
    TMyShape* box = AddRect(100, 100, 60, 40);
    box->SetRefPoints({{160, 120}});
    cad.SetShapeTool(TDrawTool::SpLinkLine);
    // A click on the reference point starts a link line and already registers it with the box.
    Click({160, 120});
    ASSERT_NE(cad.CreatingShape(), nullptr);
    EXPECT_TRUE(box->HasLinkLines());
    // Changing the tool discards the line and takes that registration back off the box.
    cad.SetShapeTool(TDrawTool::SpSelecting);
    EXPECT_FALSE(box->HasLinkLines());
    EXPECT_EQ(cad.ShapeCount(), 1);
}

TEST_F(MouseTest, RightAndMiddlePressesStartNothing)
{
    cad.SetShapeTool(TDrawTool::SpRectangle);
    // Only the left button starts drawing.
    QTest::mouseClick(&cad, Qt::RightButton, Qt::NoModifier, {100, 100});
    QTest::mouseClick(&cad, Qt::MiddleButton, Qt::NoModifier, {100, 100});
    EXPECT_EQ(cad.CreatingShape(), nullptr);
    EXPECT_FALSE(cad.MouseIsDown());
}

TEST_F(MouseTest, TextShapeIsFilledThroughTheStringListEditor)
{
    cad.SetShapeTool(TDrawTool::SpText);
    // This click sets the text box's first corner at (200, 200).
    Click({200, 200});
    QString caption;
    // A zero-delay timer runs once control returns to an event loop, here the one the editor runs
    // during the second click. It fills the editor and presses OK. If no modal editor is found, it
    // does nothing.
    QTimer::singleShot(0, [&caption] {
        auto* editor = qobject_cast<TfrmStrings*>(QApplication::activeModalWidget());
        if (!editor)
            return;
        caption = editor->windowTitle();
        editor->redStrings->setPlainText(QStringLiteral("first\nsecond"));
        QTest::mouseClick(editor->btnOK, Qt::LeftButton);
    });
    // Drawn from the lower right to the upper left: the corners are put in order.
    Click({100, 150});
    EXPECT_EQ(caption, QStringLiteral("String List Editor"));
    ASSERT_EQ(cad.ShapeCount(), 1);
    auto* text = dynamic_cast<TMyText*>(cad.GetShape(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Lines(), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    // Drawn from (200, 200) to (100, 150), the box is stored from (100, 150), 100 wide and 50
    // high.
    ExpectNodes(*text, BoxNodes(100, 150, 100, 50));
}

TEST_F(MouseTest, CancelledEditorLeavesTheTextEmpty)
{
    cad.SetShapeTool(TDrawTool::SpText);
    Click({100, 100});
    QTimer::singleShot(0, [] {
        auto* editor = qobject_cast<TfrmStrings*>(QApplication::activeModalWidget());
        if (!editor)
            return;
        editor->redStrings->setPlainText(QStringLiteral("typed"));
        QTest::mouseClick(editor->btnCancel, Qt::LeftButton);
    });
    Click({200, 150});
    ASSERT_EQ(cad.ShapeCount(), 1);
    // The shape is still added, but the typed text is dropped with the cancel.
    EXPECT_TRUE(dynamic_cast<TMyText*>(cad.GetShape(0))->Lines().isEmpty());
}

// ---- Selecting

TEST_F(MouseTest, ShiftClickAddsAndRemovesWithoutSelectionEvents)
{
    TMyRectangle* a = AddRect(100, 100, 50, 50);
    TMyRectangle* b = AddRect(300, 100, 50, 50);
    int clicks = 0;
    // The counters show that Shift-clicks fire no shape OnClick.
    a->OnClick = [&clicks](TMyCAD&) { ++clicks; };
    b->OnClick = [&clicks](TMyCAD&) { ++clicks; };
    cad.SetShapeTool(TDrawTool::SpSelecting);
    QSignalSpy selected(&cad, &TMyCAD::OnShapeSelected);

    // With nothing selected, the Shift-click adds a and reports no selection change.
    Click({125, 125}, Qt::ShiftModifier);
    ASSERT_EQ(cad.SelectionCount(), 1);
    EXPECT_EQ(selected.count(), 0);
    Click({325, 125}, Qt::ShiftModifier);
    ASSERT_EQ(cad.SelectionCount(), 2);
    EXPECT_EQ(cad.Selection()[0], a);
    EXPECT_EQ(cad.Selection()[1], b);
    // With a selection, the press elsewhere reports the first selected
    // shape losing the focus; the chosen shape reports nothing.
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected[0][0].value<TMyShape*>(), a);
    EXPECT_EQ(selected[0][1].value<TMyShape*>(), nullptr);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(cad.MouseState(), TMouseState::Selecting);

    // Shift on a selected shape takes it out.
    Click({125, 125}, Qt::ShiftModifier);
    ASSERT_EQ(cad.SelectionCount(), 1);
    EXPECT_EQ(cad.Selection()[0], b);
}

TEST_F(MouseTest, ClickSelectsTheTopmostShapeAndFiresItsEvents)
{
    // The later rectangle covers (175, 175) as well and is drawn above, so it is the one picked.
    AddRect(100, 100, 100, 100);
    TMyRectangle* top = AddRect(150, 150, 100, 100);
    int clicks = 0;
    top->OnClick = [&clicks](TMyCAD&) { ++clicks; };
    cad.SetShapeTool(TDrawTool::SpSelecting);
    QSignalSpy selected(&cad, &TMyCAD::OnShapeSelected);
    Click({175, 175});
    ASSERT_EQ(cad.SelectionCount(), 1);
    EXPECT_EQ(cad.Selection()[0], top);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected[0][0].value<TMyShape*>(), nullptr);
    EXPECT_EQ(selected[0][1].value<TMyShape*>(), top);
    EXPECT_EQ(clicks, 1);
    // The click ended a move that went nowhere.
    EXPECT_EQ(cad.MouseState(), TMouseState::Selecting);
    // A click with no movement adds nothing to the undo history.
    EXPECT_TRUE(cad.UndoHistory().empty());
}

TEST_F(MouseTest, ClickOnEmptySpaceClearsTheSelection)
{
    TMyRectangle* a = AddRect(100, 100, 50, 50);
    cad.SetShapeTool(TDrawTool::SpSelecting);
    Click({125, 125});
    ASSERT_EQ(cad.SelectionCount(), 1);
    QSignalSpy selected(&cad, &TMyCAD::OnShapeSelected);
    Click({500, 500});
    EXPECT_EQ(cad.SelectionCount(), 0);
    ASSERT_EQ(selected.count(), 1);
    // The signal carries the old shape first and the new one second; here a is lost and nothing
    // replaces it.
    EXPECT_EQ(selected[0][0].value<TMyShape*>(), a);
    EXPECT_EQ(selected[0][1].value<TMyShape*>(), nullptr);
}

TEST_F(MouseTest, ShapesOfHiddenOrOtherLayersAreNotPicked)
{
    TMyRectangle* a = AddRect(100, 100, 50, 50);
    // b lands in the new layer, so the layer added here becomes the current one.
    const int second = cad.AddLayer(QStringLiteral("Second"), true);
    TMyRectangle* b = AddRect(300, 100, 50, 50);
    ASSERT_EQ(b->LayerId(), second);
    cad.SetShapeTool(TDrawTool::SpSelecting);
    // With only the current layer operable, a on the first layer cannot be picked.
    cad.SetOperateAllLayer(false);
    Click({125, 125});
    EXPECT_EQ(cad.SelectionCount(), 0);
    Click({325, 125});
    EXPECT_EQ(cad.SelectionCount(), 1);
    cad.SetOperateAllLayer(true);
    cad.SetCurrentLayerId(a->LayerId());
    // Back on all layers with the first layer current, a click on empty space clears the
    // selection.
    Click({500, 500});
    EXPECT_EQ(cad.SelectionCount(), 0);
}

TEST_F(MouseTest, RubberBandSelectsTheShapesWhollyInsideIt)
{
    TMyRectangle* a = AddRect(100, 100, 50, 50);
    TMyRectangle* b = AddRect(200, 120, 50, 50);
    AddRect(280, 100, 100, 50);  // sticks out of the band
    cad.SetShapeTool(TDrawTool::SpSelecting);
    // The band spans (80, 80) to (300, 200). a and b (200..250, 120..170) lie inside it; the third
    // box reaches x 380 and is left out.
    Drag({80, 80}, {300, 200});
    ASSERT_EQ(cad.SelectionCount(), 2);
    EXPECT_EQ(cad.Selection()[0], a);
    EXPECT_EQ(cad.Selection()[1], b);
    EXPECT_EQ(cad.MouseState(), TMouseState::Selecting);
    EXPECT_FALSE(cad.MouseConfinement().has_value());
}

TEST_F(MouseTest, MouseIsKeptWithinTheControlWhileTheButtonIsHeld)
{
    cad.SetShapeTool(TDrawTool::SpSelecting);
    Press({50, 50});
    Move({60, 60});
    ASSERT_TRUE(cad.MouseConfinement().has_value());
    // While the button is held, the mouse is confined to the control's own rectangle in global
    // coordinates.
    EXPECT_EQ(*cad.MouseConfinement(), QRect(cad.mapToGlobal(QPoint(0, 0)), cad.size()));
    Move({cad.width() + 40, -25});
    // A point beyond the right and top edges is clamped to (width − 1, 0), the last pixel inside.
    EXPECT_EQ(cad.CurrentPoint(), QPoint(cad.width() - 1, 0));
    Release({cad.width() + 40, -25});
    EXPECT_FALSE(cad.MouseConfinement().has_value());
    EXPECT_EQ(cad.cursor().shape(), Qt::CrossCursor);
}

TEST_F(MouseTest, ConfinementTakesPositionSizeAndInsetsAndMayHideTheCursor)
{
    cad.ConfineMouse(QRect(QPoint(10, 20), QSize(300, 200)), 5, 8, true);
    // The position stays (10, 20), and the insets 5 and 8 shrink the size to 295 by 192.
    EXPECT_EQ(*cad.MouseConfinement(), QRect(10, 20, 295, 192));
    // The last argument being true hides the cursor while it is confined.
    EXPECT_EQ(cad.cursor().shape(), Qt::BlankCursor);
    cad.ReleaseMouse();
    EXPECT_FALSE(cad.MouseConfinement().has_value());
    EXPECT_EQ(cad.cursor().shape(), Qt::CrossCursor);
}

// ---- Moving

TEST_F(MouseTest, DragMovesTheSelectionAsOneUndoStep)
{
    TMyRectangle* a = AddRect(100, 100, 50, 50);
    TMyRectangle* b = AddRect(300, 100, 50, 50);
    cad.SetShapeTool(TDrawTool::SpSelecting);
    Click({125, 125});
    // Select a, then Shift-click to add b.
    Click({325, 125}, Qt::ShiftModifier);
    QSignalSpy dragged(&cad, &TMyCAD::OnShapeMouseDragged);
    QSignalSpy dragging(&cad, &TMyCAD::OnShapeMouseDragging);
    // A drag by (30, 20) moves both selected boxes.
    Drag({125, 125}, {155, 145});
    ExpectNodes(*a, BoxNodes(130, 120, 50, 50));
    ExpectNodes(*b, BoxNodes(330, 120, 50, 50));
    // Two records, one per shape, form a single undo step.
    ASSERT_EQ(cad.UndoHistory().size(), 2u);
    EXPECT_EQ(cad.UndoStepCount(), 1);
    // Snapshots from the last given shape to the first, as they were before.
    EXPECT_EQ(cad.UndoHistory()[0].Name, b->Name());
    // The clone keeps b's place before the move, x 300.
    EXPECT_FLOAT_EQ(cad.UndoHistory()[0].Clone->Node(0).X, 300);
    EXPECT_EQ(cad.UndoHistory()[1].Name, a->Name());
    EXPECT_EQ(dragged.count(), 1);
    // At least two dragging reports, since Drag sends two moves.
    EXPECT_GE(dragging.count(), 2);
    EXPECT_EQ(cad.MouseState(), TMouseState::Selecting);
}

TEST_F(MouseTest, MoveReleasedAtItsPressPointRecordsNothing)
{
    TMyRectangle* a = AddRect(100, 100, 50, 50);
    cad.SetShapeTool(TDrawTool::SpSelecting);
    Click({125, 125});
    Press({125, 125});
    Move({160, 170});
    Move({125, 125});
    Release({125, 125});
    ExpectNodes(*a, BoxNodes(100, 100, 50, 50));
    // The net move is zero, so nothing is recorded.
    EXPECT_TRUE(cad.UndoHistory().empty());
}

TEST_F(MouseTest, DragModeKeepsMovesOnOneAxis)
{
    TMyRectangle* a = AddRect(100, 100, 50, 50);
    cad.SetShapeTool(TDrawTool::SpSelecting);
    cad.SetDragMode(TDragMode::dgHorz);
    // In horizontal mode the drag by (20, 50) moves only x, by 20.
    Drag({125, 125}, {145, 175});
    ExpectNodes(*a, BoxNodes(120, 100, 50, 50));
    cad.SetDragMode(TDragMode::dgVert);
    // The press at (145, 125) lies in the moved box; in vertical mode the drag by (40, 10) moves
    // only y, by 10.
    Drag({145, 125}, {185, 135});
    ExpectNodes(*a, BoxNodes(120, 110, 50, 50));
}

TEST_F(MouseTest, MovedSelectionLandsWithItsNearestCornerOnTheGrid)
{
    TMyRectangle* a = AddRect(100, 100, 50, 50);
    cad.SetSnap(true);
    cad.SetShapeTool(TDrawTool::SpSelecting);
    // Moved by (+18, +21): the top-left corner comes 2 from (120, 120), the
    // bottom-right 1 from (160, 170); the nearer one wins on each axis.
    Drag({125, 125}, {143, 146});
    // Either corner gives the same correction here, (+2, −1): the top-left goes from (118, 121) to
    // (120, 120).
    ExpectNodes(*a, BoxNodes(120, 120, 50, 50));
}

TEST_F(MouseTest, LockedMemberStaysWhenItsGroupMoves)
{
    TMyRectangle* m1 = AddRect(100, 100, 40, 40);
    TMyRectangle* m2 = AddRect(160, 100, 40, 40);
    TMyGroup* group = AddGroup({m1, m2});
    m2->SetLocked(true);
    cad.SetShapeTool(TDrawTool::SpSelecting);
    // The press lands on m1, a member, so the whole group is moved by (20, 30). The locked m2
    // stays behind, while the group box still moves by the full offset.
    Drag({120, 120}, {140, 150});
    ExpectNodes(*m1, BoxNodes(120, 130, 40, 40));
    ExpectNodes(*m2, BoxNodes(160, 100, 40, 40));
    ExpectNodes(*group, BoxNodes(120, 130, 100, 40));
    // One step: the group, then its members.
    ASSERT_EQ(cad.UndoHistory().size(), 3u);
    EXPECT_EQ(cad.UndoHistory()[0].Name, group->Name());
    EXPECT_EQ(cad.UndoHistory()[1].Name, m1->Name());
    EXPECT_EQ(cad.UndoHistory()[2].Name, m2->Name());
    // Every record carries step 0, the single step of this move.
    for (const auto& record : cad.UndoHistory())
        EXPECT_EQ(record.Step, 0);
}

TEST_F(MouseTest, ShapeDeletedDuringADragIsForgotten)
{
    TMyRectangle* a = AddRect(100, 100, 50, 50);
    TMyRectangle* b = AddRect(300, 100, 50, 50);
    cad.SetShapeTool(TDrawTool::SpSelecting);
    Press({125, 125});
    // Pressing on an unselected shape makes it the shape being handled.
    ASSERT_EQ(cad.CreatingShape(), a);
    Move({140, 140});
    ASSERT_TRUE(cad.DeleteShapeById(a->ShapeId()));
    // Deleting that shape during the drag clears the reference to it.
    EXPECT_EQ(cad.CreatingShape(), nullptr);
    Move({160, 160});
    Release({160, 160});
    ASSERT_EQ(cad.ShapeCount(), 1);
    ExpectNodes(*b, BoxNodes(300, 100, 50, 50));
    EXPECT_TRUE(cad.UndoHistory().empty());
    // The release then moves nothing, records nothing and returns to selecting.
    EXPECT_EQ(cad.MouseState(), TMouseState::Selecting);
}

// ---- Members and inner shapes

TEST_F(MouseTest, ClickOnAMemberOfTheSelectedGroupSelectsTheMemberOnItsOwn)
{
    TMyRectangle* m1 = AddRect(100, 100, 40, 40);
    TMyRectangle* m2 = AddRect(160, 100, 40, 40);
    TMyGroup* group = AddGroup({m1, m2});
    cad.SetShapeTool(TDrawTool::SpSelecting);
    // The first click on a member selects the whole group.
    Click({120, 120});
    ASSERT_EQ(cad.SelectionCount(), 1);
    EXPECT_EQ(cad.Selection()[0], group);

    QSignalSpy child(&cad, &TMyCAD::OnChildShapeSelected);
    QSignalSpy up(&cad, &TMyCAD::OnMouseUp);
    // A click on a member of the selected group reports it through the child signal and makes it
    // the selected member, while the group stays selected.
    Click({180, 120});
    ASSERT_EQ(child.count(), 1);
    EXPECT_EQ(child[0][0].value<TMyShape*>(), m2);
    EXPECT_EQ(cad.SelectedMember(), m2);
    EXPECT_EQ(cad.CreatingShape(), m2);
    ASSERT_EQ(cad.SelectionCount(), 1);
    EXPECT_EQ(cad.Selection()[0], group);
    EXPECT_EQ(cad.MouseState(), TMouseState::Selecting);
    // This click reports no mouse up.
    EXPECT_EQ(up.count(), 0);
    // The member's handles are the ones drawn.
    cad.repaint();
    // The pixel at m2's top-left corner (160, 100) takes the hot colour of a drawn handle.
    const auto hot = platform::vcl::ColorToRgb(HotColor());
    EXPECT_EQ(cad.Frame().pixelColor(QPoint(160, 100) - cad.FrameRect().topLeft()), QColor(hot.r, hot.g, hot.b));
}

TEST_F(MouseTest, RefusedMemberSelectionKeepsTheGroup)
{
    TMyRectangle* m1 = AddRect(100, 100, 40, 40);
    TMyRectangle* m2 = AddRect(160, 100, 40, 40);
    TMyGroup* group = AddGroup({m1, m2});
    cad.SetShapeTool(TDrawTool::SpSelecting);
    Click({120, 120});
    // The handler sets accept to false, refusing the member selection.
    QObject::connect(&cad, &TMyCAD::OnChildShapeSelected, [](TMyShape*, bool& accept) { accept = false; });
    Click({180, 120});
    EXPECT_EQ(cad.SelectedMember(), nullptr);
    EXPECT_EQ(cad.Selection()[0], group);
    // The next press and release only return to selecting.
    Click({500, 500});
    EXPECT_EQ(cad.MouseState(), TMouseState::Selecting);
    EXPECT_EQ(cad.SelectionCount(), 1);
}

TEST_F(MouseTest, ClickThroughASelectedShapeSelectsTheShapeInsideIt)
{
    TMyRectangle* outer = AddRect(100, 100, 200, 200);
    TMyRectangle* inner = AddRect(150, 150, 40, 40);
    cad.SetShapeTool(TDrawTool::SpSelecting);
    Select(outer);
    QSignalSpy selected(&cad, &TMyCAD::OnShapeSelected);
    // The click inside inner, while outer is selected, sends two selection reports; the second
    // goes from outer to inner.
    Click({170, 170});
    ASSERT_EQ(cad.SelectionCount(), 1);
    EXPECT_EQ(cad.Selection()[0], inner);
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected[1][0].value<TMyShape*>(), outer);
    EXPECT_EQ(selected[1][1].value<TMyShape*>(), inner);
    // A drag from there moves the outer shape.
    Select(outer);
    Drag({170, 170}, {180, 170});
    // Outer moves by 10 in x and inner stays put.
    ExpectNodes(*outer, BoxNodes(110, 100, 200, 200));
    ExpectNodes(*inner, BoxNodes(150, 150, 40, 40));
}

// ---- Handles, captions, rotation

TEST_F(MouseTest, HandleDragResizesAndShiftKeepsTheBoxSquare)
{
    TMyRectangle* box = AddRect(100, 100, 100, 50);
    cad.SetShapeTool(TDrawTool::SpSelecting);
    Select(box);
    QSignalSpy resized(&cad, &TMyCAD::OnShapeMouseResized);
    // The press lands on the bottom-right handle (200, 150).
    Press({200, 150});
    EXPECT_EQ(cad.MouseState(), TMouseState::HandleDragging);
    Move({215, 190});
    Move({230, 230});
    // Shift is read on the release: (230, 230) would give 130 by 80, and the square makes it 130
    // by 130.
    Release({230, 230}, Qt::ShiftModifier);
    ExpectNodes(*box, BoxNodes(100, 100, 130, 130));
    EXPECT_EQ(resized.count(), 1);
    EXPECT_EQ(cad.MouseState(), TMouseState::Selecting);
    ASSERT_EQ(cad.UndoHistory().size(), 1u);
    // The undo clone keeps the box as it was before the resize.
    ExpectNodes(*cad.UndoHistory()[0].Clone, BoxNodes(100, 100, 100, 50));

    // Without Shift, the handle dragged to (250, 210) gives 150 by 110.
    Drag({230, 230}, {250, 210});
    ExpectNodes(*box, BoxNodes(100, 100, 150, 110));
}

TEST_F(MouseTest, WithoutResizeEnableAHandlePressChangesNothing)
{
    TMyRectangle* box = AddRect(100, 100, 100, 50);
    cad.SetShapeTool(TDrawTool::SpSelecting);
    cad.SetResizeEnable(false);
    Select(box);
    Press({200, 150});
    // With resizing off, the press on the handle does not enter handle dragging.
    EXPECT_EQ(cad.MouseState(), TMouseState::Selecting);
    Move({230, 190});
    Release({230, 190});
    // The drag leaves the box, the undo history and the selection as they were.
    ExpectNodes(*box, BoxNodes(100, 100, 100, 50));
    EXPECT_TRUE(cad.UndoHistory().empty());
    ASSERT_EQ(cad.SelectionCount(), 1);
    EXPECT_EQ(cad.Selection()[0], box);
}

TEST_F(MouseTest, ShiftDragOfALineEndMakesItHorizontalOrVertical)
{
    struct Case {
        QPoint to;
        TMyPoint expected;
    };
    // The end at (200, 300) is dragged with Shift, relative to the fixed end (100, 100). (140,
    // 110) goes horizontal, (110, 140) goes vertical, and the tie at (120, 120) goes horizontal.
    const Case cases[] = {{{140, 110}, {140, 100}}, {{110, 140}, {100, 140}}, {{120, 120}, {120, 100}}};
    for (const Case& c : cases) {
        cad.Clear();
        TMyLine* line = AddFigure<TMyLine>(cad, {{100, 100}, {200, 300}});
        cad.SetShapeTool(TDrawTool::SpSelecting);
        Select(line);
        Press({200, 300});
        Move(c.to);
        Release(c.to, Qt::ShiftModifier);
        EXPECT_FLOAT_EQ(line->Node(1).X, c.expected.X);
        EXPECT_FLOAT_EQ(line->Node(1).Y, c.expected.Y);
    }
}

TEST_F(MouseTest, CaptionDragPlacesTheCaption)
{
    TMyRectangle* box = AddRect(100, 100, 100, 50);
    box->SetInfo(QStringLiteral("Area"));
    box->SetCaptionPos({150, 170});
    cad.SetShapeTool(TDrawTool::SpSelecting);
    Select(box);
    // A press on the caption point, below the box, starts caption dragging.
    Press({150, 170});
    EXPECT_EQ(cad.MouseState(), TMouseState::CaptionDragging);
    Move({200, 200});
    // The release point, not the last move, decides where the caption ends up.
    Release({220, 240});
    EXPECT_FLOAT_EQ(box->CaptionPos().X, 220);
    EXPECT_FLOAT_EQ(box->CaptionPos().Y, 240);
    EXPECT_EQ(cad.MouseState(), TMouseState::Selecting);
    ExpectNodes(*box, BoxNodes(100, 100, 100, 50));
}

TEST_F(MouseTest, RotationDragTurnsTheShapeAboutItsCentre)
{
    TMyRectangle* box = AddRect(100, 100, 100, 100);
    // The centre is set to the computed centre, (150, 150).
    box->SetCenter(box->ComputeCenter());
    cad.SetShapeTool(TDrawTool::SpRotateSelecting);
    Select(box);
    QSignalSpy rotated(&cad, &TMyCAD::OnShapeMouseRotated);
    // From the corner at (200, 200) a quarter turn about (150, 150).
    Press({200, 200});
    EXPECT_EQ(cad.MouseState(), TMouseState::Rotating);
    Move({170, 220});
    // Seen from the centre, the corner (200, 200) at 45° is taken to (100, 200) at 135°, a quarter
    // turn.
    Release({100, 200});
    EXPECT_EQ(rotated.count(), 1);
    EXPECT_NEAR(std::abs(box->Angle()), kPi / 2, 1e-4);
    // The sign of the angle gives the direction of turn: node 0 at (100, 100) ends at (200, 100)
    // for one direction and at (100, 200) for the other, so x is 200 or 100.
    EXPECT_NEAR(box->Node(0).X, box->Angle() > 0 ? 200 : 100, 1e-3);
    // After the turn, the state goes back to rotate-selecting, not plain selecting.
    EXPECT_EQ(cad.MouseState(), TMouseState::RotateSelecting);
    EXPECT_EQ(cad.UndoStepCount(), 1);
}

// ---- Hover

TEST_F(MouseTest, HoverReportsEnteringAndLeavingShapesAndShowsTheCaption)
{
    TMyRectangle* a = AddRect(100, 100, 50, 50);
    TMyRectangle* b = AddRect(200, 100, 50, 50);
    a->SetCaption(QStringLiteral("Pump"));
    b->SetCaption(QStringLiteral("Valve"));
    cad.SetShowHint(true);
    cad.SetShapeTool(TDrawTool::SpSelecting);
    std::vector<std::pair<QString, TMyShape*>> events;
    QObject::connect(&cad, &TMyCAD::OnMouseEnterShape, [&events](TMyShape* s) { events.push_back({"enter", s}); });
    QObject::connect(&cad, &TMyCAD::OnMouseLeaveShape, [&events](TMyShape* s) { events.push_back({"leave", s}); });
    Move({125, 125});
    // A second move inside a reports no new enter.
    Move({130, 125});
    // Moving straight from a to b reports entering b before leaving a.
    Move({225, 125});
    // The hint shows the caption of the shape now under the mouse.
    EXPECT_EQ(cad.Hint(), QStringLiteral("Valve"));
    Move({400, 400});
    const std::vector<std::pair<QString, TMyShape*>> expected = {
        {"enter", a}, {"enter", b}, {"leave", a}, {"leave", b}};
    EXPECT_EQ(events, expected);
    // After leaving b, no shape is hovered.
    EXPECT_EQ(cad.HoveredShape(), nullptr);
}

}  // namespace
}  // namespace desktop::components::cad
