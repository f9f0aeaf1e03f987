// The editing aids of the surface: grid and shape-edge snapping, snapping a
// moved selection, the Shift constraint of handle drags on turned boxes,
// resizing and turning groups with their members, the rubber band's pen and
// taking shapes out of the selection.
#include <gtest/gtest.h>

#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/Canvas.h"
#include "desktop/components/cad/LineShapes.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/tests/MouseFixture.h"

namespace desktop::components::cad {
namespace {

using test::AddFigure;
using test::BoxNodes;

// Each test starts with grid snapping on, shape-edge snapping off and a catch distance of 4
// pixels.
class EditAidsTest : public ::testing::Test {
protected:
    TMyCAD cad{nullptr, 96};

    void SetUp() override
    {
        cad.SetSnap(true);
        cad.SetSnapShape(false);
        cad.SetSnapPixels(4);
    }

    // Makes a group of the given shapes on the surface; the members keep their own nodes.
    TMyGroup* Group(std::initializer_list<TMyShape*> members) { return test::AddGroup(cad, members); }
};

TEST_F(EditAidsTest, SnapPointCatchesTheNearestGridLinePerAxis)
{
    struct Case {
        QPoint in;
        QPoint out;
        bool snapped;
    };
    // (43, 58) moves 3 and 2 onto grid lines on each axis. At x 45 the nearest line is 5 away,
    // beyond the catch, so only y moves. (50, 50) is caught on neither axis, and negative
    // coordinates snap too.
    const Case cases[] = {
        {{43, 58}, {40, 60}, true},
        {{45, 58}, {45, 60}, true},
        {{50, 50}, {50, 50}, false},
        {{-41, 3}, {-40, 0}, true},
    };
    for (const Case& c : cases) {
        int x = c.in.x();
        int y = c.in.y();
        EXPECT_EQ(cad.SnapPoint(x, y), c.snapped) << c.in.x() << "," << c.in.y();
        EXPECT_EQ(QPoint(x, y), c.out) << c.in.x() << "," << c.in.y();
    }
    // With snapping off the point comes back untouched and the call reports false.
    cad.SetSnap(false);
    int x = 43;
    int y = 58;
    EXPECT_FALSE(cad.SnapPoint(x, y));
    EXPECT_EQ(QPoint(x, y), QPoint(43, 58));
}

TEST_F(EditAidsTest, AnAxisWithoutGridSpacingIsNotSnappedButShapeEdgesStillAre)
{
    AddFigure<TMyRectangle>(cad, BoxNodes(100, 100, 100, 100));
    // With no grid width, x is left alone while y still snaps 58 to 60.
    cad.GridOperation().SetGridWidth(0);
    int x = 43;
    int y = 58;
    EXPECT_TRUE(cad.SnapPoint(x, y));
    EXPECT_EQ(QPoint(x, y), QPoint(43, 60));
    cad.GridOperation().SetGridHeight(-20);
    cad.SetSnapShape(true);
    x = 103;
    y = 150;
    // Grid snapping cannot move x here, so the move from 103 to 100 comes only from the
    // rectangle's left edge.
    EXPECT_TRUE(cad.SnapPoint(x, y));
    EXPECT_EQ(QPoint(x, y), QPoint(100, 150));
}

TEST_F(EditAidsTest, ShapeEdgeSnappingMovesOntoTheNearestEdge)
{
    cad.SetSnap(false);
    cad.SetSnapShape(true);
    AddFigure<TMyRectangle>(cad, BoxNodes(100, 100, 100, 100));
    struct Case {
        QPoint in;
        QPoint out;
        bool snapped;
    };
    // The rectangle spans 100 to 200 on both axes. A point within the catch of an edge moves onto
    // it. (103, 60) is near the left edge's x but outside its vertical span, so it stays.
    const Case cases[] = {
        {{103, 150}, {100, 150}, true},  // 3 right of the left edge
        {{100, 150}, {100, 150}, true},  // on the edge: caught, not moved
        {{198, 150}, {200, 150}, true},  // the right edge
        {{150, 97}, {150, 100}, true},   // the top edge
        {{150, 203}, {150, 200}, true},  // the bottom edge
        {{103, 60}, {103, 60}, false},   // above the left edge's band
        {{150, 150}, {150, 150}, false},
    };
    for (const Case& c : cases) {
        int x = c.in.x();
        int y = c.in.y();
        EXPECT_EQ(cad.SnapPoint(x, y), c.snapped) << c.in.x() << "," << c.in.y();
        EXPECT_EQ(QPoint(x, y), c.out) << c.in.x() << "," << c.in.y();
    }
}

TEST_F(EditAidsTest, SnapRectTakesTheSmallestCorrectionOfTheFourCorners)
{
    // Top-left 2 from (120, 120), bottom-right 1 from (180, 160).
    int x = 500;
    int y = 500;
    // The bottom-right's correction of -1 per axis is smaller than the top-left's +2, and it is
    // applied to the passed point, not to the rectangle.
    cad.SnapRect({118, 118, 181, 161}, x, y);
    EXPECT_EQ(QPoint(x, y), QPoint(499, 499));
    // Nothing near the grid: the point stays.
    x = 500;
    y = 500;
    cad.SnapRect({110, 110, 150, 150}, x, y);
    EXPECT_EQ(QPoint(x, y), QPoint(500, 500));
}

TEST_F(EditAidsTest, ShiftKeepsATurnedBoxSquareInItsOwnFrame)
{
    TMyRectangle* box = AddFigure<TMyRectangle>(cad, BoxNodes(100, 100, 100, 50));
    // A quarter turn, so screen x and y swap roles relative to the box's own width and height.
    box->SetAngle(static_cast<float>(kPi / 2));
    ASSERT_EQ(box->HandleAt(PointOf(box->ScreenNode(1))), 1);
    // Drag the top-right corner (in the box's frame) 30 out and 80 up.
    const TMyPoint centre = box->GetScreenCenter();
    // The corner opposite the dragged one is turned back into the box's unturned frame, so the
    // requested extents can be measured there.
    const TMyPoint fixed = RotatePoint(box->ScreenNode(3), centre, -kPi / 2);
    QPoint p = PointOf(RotatePoint({fixed.X + 130, fixed.Y - 130 - 50}, centre, kPi / 2));
    cad.ConstrainHandlePoint(Qt::ShiftModifier, box, p, {});
    // The target asked for 130 across and 180 up from the fixed corner. Shift returns a point that
    // makes both extents 130 in the box's frame.
    const TMyPoint inFrame = RotatePoint(MyPointOf(p), centre, -kPi / 2);
    EXPECT_NEAR(inFrame.X - fixed.X, 130, 1);
    EXPECT_NEAR(fixed.Y - inFrame.Y, 130, 1);

    QPoint unchanged(321, 123);
    // Without Shift the point is left as it is, even one far from the box.
    cad.ConstrainHandlePoint(Qt::NoModifier, box, unchanged, {});
    EXPECT_EQ(unchanged, QPoint(321, 123));
}

TEST_F(EditAidsTest, ShiftDoesNotConstrainPolylines)
{
    TMyPolyLine* line = AddFigure<TMyPolyLine>(cad, {{100, 100}, {200, 100}});
    ASSERT_EQ(line->HandleAt({200, 100}), 1);
    QPoint p(240, 130);
    cad.ConstrainHandlePoint(Qt::ShiftModifier, line, p, {});
    EXPECT_EQ(p, QPoint(240, 130));
}

TEST_F(EditAidsTest, ResizingAGroupScalesItsMembersAboutTheOppositeCorner)
{
    TMyRectangle* a = AddFigure<TMyRectangle>(cad, BoxNodes(100, 100, 40, 20));
    a->SetCaptionPos({120, 130});
    a->SetRefPoints({{140, 110}});
    TMyRectangle* b = AddFigure<TMyRectangle>(cad, BoxNodes(160, 120, 40, 30));
    TMyRectangle* locked = AddFigure<TMyRectangle>(cad, BoxNodes(150, 100, 10, 10));
    TMyGroup* group = Group({a, b, locked});
    // Locked only after grouping, so it still counts in the group's bounds of 100..200 by 100..150
    // but is not scaled itself.
    locked->SetLocked(true);
    ASSERT_EQ(group->HandleAt({200, 150}), 2);
    // Corner 2 from (200, 150) to (300, 175): width x2, height x1.5 about (100, 100).
    cad.ResizeByHandle(group, {200, 150}, {300, 175});
    auto expectNode = [](const TMyShape* s, int i, float x, float y) {
        EXPECT_NEAR(s->Node(i).X, x, 1e-3) << s->Name().toStdString() << " node " << i;
        EXPECT_NEAR(s->Node(i).Y, y, 1e-3) << s->Name().toStdString() << " node " << i;
    };
    // x scales by 200/100 = 2 and y by 75/50 = 1.5 about (100, 100). So a's corner (140, 120) goes
    // to (180, 130), its ref point (140, 110) to (180, 115), and its caption (120, 130) to (140,
    // 145).
    expectNode(group, 0, 100, 100);
    expectNode(group, 2, 300, 175);
    expectNode(a, 0, 100, 100);
    expectNode(a, 2, 180, 130);
    EXPECT_NEAR(a->RefPoint(0).X, 180, 1e-3);
    EXPECT_NEAR(a->RefPoint(0).Y, 115, 1e-3);
    EXPECT_NEAR(a->CaptionPos().X, 140, 1e-3);
    EXPECT_NEAR(a->CaptionPos().Y, 145, 1e-3);
    expectNode(b, 0, 220, 130);
    expectNode(b, 2, 300, 175);
    expectNode(locked, 0, 150, 100);
    expectNode(locked, 2, 160, 110);
}

TEST_F(EditAidsTest, GroupOfVerticalLinesResizesInHeightOnly)
{
    TMyLine* l1 = AddFigure<TMyLine>(cad, {{100, 100}, {100, 150}});
    TMyLine* l2 = AddFigure<TMyLine>(cad, {{100, 160}, {100, 200}});
    TMyGroup* group = Group({l1, l2});
    // The group is zero wide, so an x scale of new width over old width would divide by zero.
    ASSERT_EQ(group->UnrotatedWidth(), 0);
    ASSERT_EQ(group->HandleAt({100, 200}), 3);
    // y scales by 200/100 = 2 about y 100, taking l2's start from 160 to 220, while x must stay at
    // 100 and finite.
    cad.ResizeByHandle(group, {100, 200}, {100, 300});
    EXPECT_NEAR(l1->Node(0).X, 100, 1e-3);
    EXPECT_NEAR(l1->Node(0).Y, 100, 1e-3);
    EXPECT_NEAR(l2->Node(1).Y, 300, 1e-3);
    EXPECT_NEAR(l2->Node(0).Y, 220, 1e-3);
    EXPECT_TRUE(std::isfinite(l2->Node(1).X));
    EXPECT_NEAR(l2->Node(1).X, 100, 1e-3);
}

TEST_F(EditAidsTest, ResizedShapeCarriesItsCaptionAlong)
{
    TMyRectangle* box = AddFigure<TMyRectangle>(cad, BoxNodes(100, 100, 100, 50));
    box->SetCaptionPos({150, 160});
    ASSERT_EQ(box->HandleAt({200, 150}), 2);
    // Both axes double about (100, 100), so the caption at (150, 160), though below the box, goes
    // to (200, 220).
    cad.ResizeByHandle(box, {200, 150}, {300, 200});
    EXPECT_NEAR(box->CaptionPos().X, 200, 1e-3);
    EXPECT_NEAR(box->CaptionPos().Y, 220, 1e-3);
    box->SetLocked(true);
    // A locked shape ignores the resize, so its corner stays at 300.
    cad.ResizeByHandle(box, {300, 200}, {400, 400});
    EXPECT_FLOAT_EQ(box->Node(2).X, 300);
}

TEST_F(EditAidsTest, RotatingALockedGroupTurnsOnlyItsUnlockedMember)
{
    TMyRectangle* member = AddFigure<TMyRectangle>(cad, BoxNodes(100, 100, 40, 20));
    TMyRectangle* fixed = AddFigure<TMyRectangle>(cad, BoxNodes(200, 100, 40, 20));
    TMyGroup* group = Group({member, fixed});
    // Locks the group and then unlocks only one member, so only that member turns.
    cad.SetShapeLocked(*group, true);
    member->SetLocked(false);
    // A half turn about (170, 110) takes member's corner (100, 100) to (240, 120). The group's own
    // nodes and angle are unchanged.
    cad.RotateWithMembers(*group, {170, 110}, kPi);
    EXPECT_NEAR(member->Node(0).X, 240, 1e-3);
    EXPECT_NEAR(member->Node(0).Y, 120, 1e-3);
    EXPECT_FLOAT_EQ(fixed->Node(0).X, 200);
    EXPECT_FLOAT_EQ(group->Node(0).X, 100);
    EXPECT_FLOAT_EQ(group->Angle(), 0);
}

TEST_F(EditAidsTest, RubberBandPenIsHalfWayToTheBackgroundInXor)
{
    QImage image(4, 4, QImage::Format_RGB32);
    TCanvas canvas(image, 96);
    cad.Pen().SetColor(0);
    // Builds the selection pen from the surface pen on the given canvas: dotted, width 1, XOR
    // mode, with a clear brush so the band's inside is not filled.
    cad.SetXorSelectionPen(canvas);
    EXPECT_EQ(canvas.Pen().Color(), 0x7D7D7DU);
    EXPECT_EQ(canvas.Pen().Mode(), TPenMode::pmXor);
    EXPECT_EQ(canvas.Pen().Style(), TPenStyle::psDot);
    EXPECT_EQ(canvas.Pen().Width(), 1);
    EXPECT_EQ(canvas.Brush().Style(), TBrushStyle::bsClear);
}

TEST_F(EditAidsTest, DeselectKeepsTheOrderOfTheOthers)
{
    TMyShape* a = AddFigure<TMyRectangle>(cad, BoxNodes(0, 0, 10, 10));
    TMyShape* b = AddFigure<TMyRectangle>(cad, BoxNodes(20, 0, 10, 10));
    TMyShape* c = AddFigure<TMyRectangle>(cad, BoxNodes(40, 0, 10, 10));
    TMyShape* d = AddFigure<TMyRectangle>(cad, BoxNodes(60, 0, 10, 10));
    for (TMyShape* s : {a, b, c})
        cad.AddToSelection(s);
    // Deselecting d, which was never selected, changes nothing. Removing b closes the gap while a
    // stays ahead of c.
    cad.Deselect(d);
    cad.Deselect(b);
    ASSERT_EQ(cad.SelectionCount(), 2);
    EXPECT_EQ(cad.Selection()[0], a);
    EXPECT_EQ(cad.Selection()[1], c);
    cad.ClearSelection();
    EXPECT_EQ(cad.SelectionCount(), 0);
}

}  // namespace
}  // namespace desktop::components::cad
