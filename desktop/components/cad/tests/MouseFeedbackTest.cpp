// The mouse editing's feedback and its less common paths: the xor outline of
// a drag drawn on what the surface shows and gone after the release, the
// labels, cursors, polylines ended by a double click, link lines drawn and
// dragged between reference points, and locked shapes.
#include <QLabel>

#include "desktop/components/cad/LinkShapes.h"
#include "desktop/components/cad/tests/MouseFixture.h"

namespace desktop::components::cad {
namespace {

using test::AddFigure;
using test::BoxNodes;
using test::ExpectNear;

class MouseFeedbackTest : public test::MouseFixture {
protected:
    // Reads what the surface shows at a control point. The frame's own origin is
    // FrameRect().topLeft(), so subtracting it turns control coordinates into frame coordinates.
    QColor Shown(QPoint p) const { return cad.Frame().pixelColor(p - cad.FrameRect().topLeft()); }
    // Converts the surface's background colour to a QColor, so it can be compared with what
    // pixelColor returns.
    QColor Background() const
    {
        const auto c = platform::vcl::ColorToRgb(cad.ColorOfBackGround());
        return {c.r, c.g, c.b};
    }
    // The base SetUp shows the window first. Turning the grid off afterwards keeps grid dots from
    // being read as band or outline pixels.
    void SetUp() override
    {
        MouseFixture::SetUp();
        cad.GridOperation().SetGridShow(false);
    }
};

TEST_F(MouseFeedbackTest, RubberBandIsDrawnInXorAndGoesWithTheRelease)
{
    cad.SetShapeTool(TDrawTool::SpSelecting);
    cad.repaint();
    // Along the band's top edge, dotted: some pixels differ from the ground.
    auto bandShown = [this] {
        // Scans x 110..149 on row 100, which lies on the top edge of a band pressed at (100, 100).
        // The edge is dotted, so one differing pixel is enough.
        for (int x = 110; x < 150; ++x) {
            if (Shown({x, 100}) != Background())
                return true;
        }
        return false;
    };
    // Before the press the row must be plain ground; otherwise the later check would prove
    // nothing.
    ASSERT_FALSE(bandShown());
    Press({100, 100});
    Move({150, 150});
    Move({200, 180});
    EXPECT_TRUE(bandShown());
    // Moving again erases the old band: nothing is left beyond the new one.
    Move({130, 130});
    // Both points lie outside the new band from (100, 100) to (130, 130). (200, 160) sits on the
    // right edge of the earlier band to (200, 180), so ground there means that band was erased.
    EXPECT_EQ(Shown({170, 130}), Background());
    EXPECT_EQ(Shown({200, 160}), Background());
    Release({130, 130});
    cad.repaint();
    // After the release and a repaint, no pixel of the band's top row is left.
    EXPECT_FALSE(bandShown());
}

TEST_F(MouseFeedbackTest, MoveOutlineFollowsTheMouseAndTheShapeMovesOnRelease)
{
    TMyRectangle* box = AddRect(100, 100, 50, 50);
    box->Pen().SetColor(0xFAFAFA);
    // With a clear brush the box's inside is not painted, so a changed pixel inside it belongs to
    // the outline.
    box->Brush().SetStyle(TBrushStyle::bsClear);
    cad.SetShapeTool(TDrawTool::SpSelecting);
    cad.DeselectAll();
    cad.repaint();
    Press({125, 125});
    Move({200, 200});
    // The press at (125, 125) and the move to (225, 225) give an offset of (100, 100). The
    // outline's left edge is then x = 200 over y 200..250; the scan 205..244 keeps clear of its
    // corners.
    Move({225, 225});
    // The outline's left edge at x = 200, the shape itself not yet moved.
    bool outline = false;
    for (int y = 205; y < 245; ++y)
        outline = outline || Shown({200, y}) != Background();
    EXPECT_TRUE(outline);
    // Until the release only the outline moves; the nodes stay where they were.
    EXPECT_FLOAT_EQ(box->Node(0).X, 100);
    Release({225, 225});
    // On release the box takes the same (100, 100) offset, so its top-left goes from (100, 100) to
    // (200, 200).
    ExpectNear(box->Node(0), {200, 200});
}

TEST_F(MouseFeedbackTest, LabelsShowThePositionAndTheMeasurementWhileDrawing)
{
    QLabel xy;
    QLabel value;
    cad.SetLabelXY(&xy);
    cad.SetLabelValue(&value);
    // In pixel units the XY label shows the raw control point, here "(130,140)".
    cad.SetTheUNIT(TUnits::pixel);
    cad.SetShapeTool(TDrawTool::SpLine);
    Click({100, 100});
    Move({130, 140});
    EXPECT_EQ(xy.text(), QStringLiteral("(130,140)"));
    EXPECT_FALSE(value.text().isEmpty());
    // The value label holds whatever the shape being drawn reports for the first click to the
    // current point.
    EXPECT_EQ(value.text(), cad.CreatingShape()->GetMeasureText({100, 100}, {130, 140}));
    // The labels are locals of this test; they are unset here, before they go out of scope.
    cad.SetLabelXY(nullptr);
    cad.SetLabelValue(nullptr);
}

TEST_F(MouseFeedbackTest, CursorOverASelectedBoxCornerSizes)
{
    TMyRectangle* box = AddRect(100, 100, 100, 50);
    cad.SetShapeTool(TDrawTool::SpSelecting);
    Select(box);
    // (200, 150) is the box's bottom-right corner (100 + 100, 100 + 50), where a handle sits.
    Move({200, 150});
    EXPECT_NE(cad.cursor().shape(), Qt::CrossCursor);
    // The surface takes its cursor from the selected shape's own GetCursorAt for that point.
    EXPECT_EQ(cad.cursor().shape(), box->GetCursorAt(200, 150).shape());
    Move({400, 400});
    // Away from every shape the cursor goes back to the cross.
    EXPECT_EQ(cad.cursor().shape(), Qt::CrossCursor);
}

TEST_F(MouseFeedbackTest, PolylineEndsWithADoubleClick)
{
    cad.SetShapeTool(TDrawTool::SpPolyLine);
    Click({100, 100});
    Click({200, 100});
    Click({200, 200});
    // Single clicks only add points; nothing goes into the shape list before the double click.
    EXPECT_EQ(cad.ShapeCount(), 0);
    // The click at (200, 200) was the double click's first half.
    QTest::mouseDClick(&cad, Qt::LeftButton, Qt::NoModifier, {200, 200});
    Release({200, 200});
    ASSERT_EQ(cad.ShapeCount(), 1);
    EXPECT_EQ(cad.GetShape(0)->ClassName(), QStringLiteral("TMyPolyLine"));
    // Three nodes: the double click at (200, 200) adds no fourth one.
    EXPECT_EQ(cad.GetShape(0)->NodeCount(), 3);
    EXPECT_EQ(cad.ShapeTool(), TDrawTool::SpSelecting);
}

TEST_F(MouseFeedbackTest, LinkLineDrawnBetweenReferencePointsAttachesBothEnds)
{
    TMyRectangle* a = AddRect(100, 100, 60, 40);
    a->SetRefPoints({{160, 120}});
    TMyRectangle* b = AddRect(300, 200, 60, 40);
    b->SetRefPoints({{300, 220}});
    cad.SetShapeTool(TDrawTool::SpLinkLine);
    // Near the points: the ends go onto them.
    Click({158, 121});
    Move({250, 200});
    Move({302, 219});
    Click({302, 219});
    // Two boxes and the line, so the line is at index 2.
    ASSERT_EQ(cad.ShapeCount(), 3);
    auto* line = dynamic_cast<TMyLinkLine*>(cad.GetShape(2));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->StartShape(), a);
    EXPECT_EQ(line->StartRefIndex(), 0);
    EXPECT_EQ(line->EndShape(), b);
    ExpectNear(line->Node(0), {160, 120});
    ExpectNear(line->Node(line->NodeCount() - 1), {300, 220});
    // Each box records the line by its index, 2, as a TMyShapeNo.
    EXPECT_EQ(a->LinkLines(), TMyShapeNo{2});
    EXPECT_EQ(b->LinkLines(), TMyShapeNo{2});
}

TEST_F(MouseFeedbackTest, LinkLineEndDraggedOntoAReferencePointIsNotSnappedOffIt)
{
    TMyRectangle* a = AddRect(100, 100, 60, 40);
    // Snapping the drop point would take it to (160, 120), 7 pixels off the point.
    a->SetRefPoints({{167, 127}});
    TMyLinkLine* line = AddFigure<TMyLinkLine>(cad, {{300, 300}, {400, 300}});
    line->SetLinkLineDrawStyle(TLinkLineDrawStyle::lldsFree);
    line->SetNodes({{300, 300}, {400, 300}});
    cad.SetSnap(true);
    // A snap distance of 15 pixels puts the grid point 7 pixels away within reach, so only the
    // reference point can keep the end at (167, 127).
    cad.SetSnapPixels(15);
    cad.SetShapeTool(TDrawTool::SpSelecting);
    Select(line);
    // Pressing on the start node of the selected line grabs that end's handle.
    Press({300, 300});
    EXPECT_EQ(cad.MouseState(), TMouseState::HandleDragging);
    Move({200, 200});
    Move({167, 127});
    Release({167, 127});
    EXPECT_EQ(line->StartShape(), a);
    EXPECT_EQ(a->LinkLines(), TMyShapeNo{line->ArrayIndex()});
    // The end stays exactly on the reference point instead of jumping to the grid.
    ExpectNear(line->Node(0), {167, 127});
}

TEST_F(MouseFeedbackTest, LockedShapeIsNeitherResizedNorMoved)
{
    TMyRectangle* box = AddRect(100, 100, 100, 50);
    box->SetLocked(true);
    cad.SetShapeTool(TDrawTool::SpSelecting);
    Select(box);
    // This drags the bottom-right handle (200, 150). Because the box is locked, node 2 is expected
    // to stay put.
    Drag({200, 150}, {260, 200});
    ExpectNear(box->Node(2), {200, 150});
    // (150, 125) is the box's centre, so this is a move, and it too is expected to leave the box
    // where it was.
    Drag({150, 125}, {180, 145});
    ExpectNear(box->Node(0), {100, 100});
}

TEST_F(MouseFeedbackTest, GroupCornerDraggedPastTheOppositeOneLeavesTheGroupAsItWas)
{
    TMyRectangle* m1 = AddRect(100, 100, 40, 40);
    TMyRectangle* m2 = AddRect(160, 110, 40, 40);
    TMyGroup* group = AddGroup({m1, m2});
    cad.SetShapeTool(TDrawTool::SpSelecting);
    Select(group);
    // The group bounds both members, (100, 100) to (200, 150). Dragging its bottom-right handle to
    // (60, 50) crosses the top-left corner on both axes, and the group and its members are
    // expected to stay unchanged.
    Drag({200, 150}, {60, 50});
    ExpectNear(group->Node(0), {100, 100});
    ExpectNear(group->Node(2), {200, 150});
    ExpectNear(m2->Node(2), {200, 150});
    ExpectNear(m1->Node(0), {100, 100});
}

}  // namespace
}  // namespace desktop::components::cad
