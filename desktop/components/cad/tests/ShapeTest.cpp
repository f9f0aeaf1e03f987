// TMyShape: defaults, identity, nodes, turning, flips, style propagation,
// copies and the measurement text, on a surface at 96 pixels per inch.
#include <gtest/gtest.h>

#include <cmath>

#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/LinkShapes.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/tests/ProbeShapes.h"
#include "desktop/components/cad/tests/ShapeChecks.h"
#include "platform/vcl/Dialogs.h"

namespace desktop::components::cad {
namespace {

using test::AddBox;
using test::ExpectPoint;
using test::AddToSurface;
using test::BoxNodes;
using test::TProbeBox;

// kDeg converts degrees to radians, so 30 * kDeg is about 0.5236 and the rotation cases can be
// written in whole degrees.
constexpr double kDeg = kPi / 180;

// gtest builds a fresh fixture for each test, so zoom, unit, ratio and pen changes made on the
// surface in one test do not carry over into the next.
class ShapeTest : public ::testing::Test {
protected:
    // The second argument is the 96 pixels per inch that the measurement cases divide by; the
    // first is passed as null.
    TMyCAD cad{nullptr, 96};

    // Builds an axis-aligned box from a corner and a size and places it on the surface. The
    // returned pointer is what Group uses, through ArrayIndex.
    TMyRectangle* AddRectangle(float x, float y, float w, float h)
    {
        auto box = std::make_unique<TMyRectangle>(cad);
        box->SetNodes(BoxNodes(x, y, w, h));
        // The stored centre is a separate field from the nodes: MoveBy and OffsetBy treat it
        // differently. Without this line it would keep its default instead of the middle of the
        // box.
        box->SetCenter(box->ComputeCenter());
        return AddToSurface(cad, std::move(box));
    }

    // Makes the shapes at the indexes members of the group.
    void Group(TMyShape* group, std::initializer_list<TMyShape*> members)
    {
        // Grouping is recorded both ways: the group lists each member's array index, and each
        // member holds the group's index as its parent. The angle, flip, style and lock cases
        // depend on both links.
        for (TMyShape* member : members) {
            group->Members().push_back(member->ArrayIndex());
            member->SetParentIndex(group->ArrayIndex());
        }
    }
};

TEST_F(ShapeTest, NewShapeTakesItsDefaultsAndTheSurfaceStyle)
{
    // The surface style is changed before the shape is built, so the checks below show the shape
    // took the values current at construction.
    cad.Pen().SetColor(clRed);
    cad.Pen().SetWidth(3);
    cad.Brush().SetStyle(TBrushStyle::bsCross);
    cad.Font().SetName(QStringLiteral("DejaVu Sans"));
    TMyRectangle shape(cad);
    // The gradient colours and flags are fixed defaults rather than anything taken from the
    // surface.
    EXPECT_EQ(shape.ColorBegin(), 0xFAFAFA);
    EXPECT_EQ(shape.ColorEnd(), 0);
    EXPECT_EQ(shape.GradientStyle(), TGradientStyle::gsNone);
    EXPECT_TRUE(shape.CaptionShow());
    EXPECT_TRUE(shape.Visible());
    EXPECT_FALSE(shape.Locked());
    EXPECT_FALSE(shape.IsFlipHorz());
    EXPECT_FALSE(shape.IsFlipVert());
    EXPECT_EQ(shape.ParentIndex(), -1);
    EXPECT_EQ(shape.Angle(), 0);
    EXPECT_EQ(shape.Tag(), 0);
    // HotHandle starts at 0 here, while a shape filled by Assign reports -1.
    EXPECT_EQ(shape.HotHandle(), 0);
    EXPECT_EQ(shape.UserData().Count(), 0);
    EXPECT_EQ(shape.NodeCount(), 0);
    EXPECT_TRUE(shape.Pen().SameAs(cad.Pen()));
    EXPECT_TRUE(shape.Brush().SameAs(cad.Brush()));
    EXPECT_TRUE(shape.Font().SameAs(cad.Font()));
    EXPECT_EQ(&shape.SurfaceOf(), &cad);
    // Its own copies: changing the surface's pen later leaves the shape's.
    cad.Pen().SetColor(clBlue);
    EXPECT_EQ(shape.Pen().Color(), clRed);
}

TEST_F(ShapeTest, NamingFillsAnEmptyCaption)
{
    TMyRectangle shape(cad);
    shape.SetName(QStringLiteral("Shape4"));
    EXPECT_EQ(shape.Caption(), QStringLiteral("Shape4"));
    shape.SetCaption(QStringLiteral("Door"));
    shape.SetName(QStringLiteral("Shape5"));
    EXPECT_EQ(shape.Caption(), QStringLiteral("Door"));
}

TEST_F(ShapeTest, WritingAngleTwiceAddsUpAndTurnsTheNodes)
{
    TMyRectangle* box = AddRectangle(0, 0, 100, 50);
    const TArrMyPoint before = box->Nodes();
    box->SetAngle(0.5f);
    box->SetAngle(0.5f);
    EXPECT_FLOAT_EQ(box->Angle(), 1.0f);
    // The centre (50, 25) is the middle of the 100 by 50 box placed at the origin.
    const TMyPoint centre{50, 25};
    for (int i = 0; i < 4; ++i)
        ExpectPoint(box->Node(i), RotatePoint(before[static_cast<size_t>(i)], centre, 1.0));

    // Without nodes the value is only stored.
    TMyRectangle empty(cad);
    empty.SetAngle(0.5f);
    empty.SetAngle(0.5f);
    // The result is 0.5, not 1.0: with no nodes the second write replaces the value instead of
    // adding to it.
    EXPECT_FLOAT_EQ(empty.Angle(), 0.5f);
}

TEST_F(ShapeTest, AngleTurnsAMemberAboutItsGroupAndLeavesLockedShapes)
{
    TMyRectangle* group = AddRectangle(0, 0, 200, 200);
    TMyRectangle* member = AddRectangle(150, 90, 20, 20);
    Group(group, {member});
    member->SetAngle(static_cast<float>(kPi));
    // A half turn about the group's centre (100, 100) takes (150, 90) to (50, 110).
    ExpectPoint(member->Node(0), {50, 110});
    EXPECT_EQ(group->Node(0), (TMyPoint{0, 0}));

    TMyRectangle* locked = AddRectangle(300, 300, 10, 10);
    locked->SetLocked(true);
    locked->SetAngle(1.0f);
    // A locked shape keeps both its angle and its nodes.
    EXPECT_EQ(locked->Angle(), 0);
    EXPECT_EQ(locked->Node(0), (TMyPoint{300, 300}));
}

TEST_F(ShapeTest, FlipFlagsToggleAndMirrorAboutTheCentre)
{
    TMyRectangle* box = AddRectangle(10, 20, 40, 10);
    box->SetNodes({{10, 20}, {50, 20}, {50, 30}, {10, 30}});
    box->SetRefPoints({{10, 25}});
    box->SetCaptionPos({30, 40});
    box->SetAngle(0.25f);
    const TArrMyPoint turned = box->Nodes();
    const TMyPoint caption = box->CaptionPos();
    // The centre is (30, 25), the middle of x 10..50 and y 20..30, and both mirrors are taken
    // about it.
    const TMyPoint centre = box->GetCenter();

    box->SetIsFlipHorz(true);
    EXPECT_TRUE(box->IsFlipHorz());
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(box->Node(i).X, 2 * centre.X - turned[static_cast<size_t>(i)].X, 1e-3);
        EXPECT_NEAR(box->Node(i).Y, turned[static_cast<size_t>(i)].Y, 1e-3);
    }
    // With the angle at 0.25, a horizontal flip gives pi - 0.25, about 2.8916.
    EXPECT_NEAR(box->Angle(), kPi - 0.25, 1e-5);
    EXPECT_EQ(box->CaptionPos(), caption);  // the caption stays

    // Writing True again flips it back.
    box->SetIsFlipHorz(true);
    EXPECT_FALSE(box->IsFlipHorz());
    for (int i = 0; i < 4; ++i)
        ExpectPoint(box->Node(i), turned[static_cast<size_t>(i)]);

    // Any write toggles the flag, whatever value is passed; false here still sets the vertical
    // flip.
    box->SetIsFlipVert(false);
    EXPECT_TRUE(box->IsFlipVert());
    // The second horizontal flip restored the angle to 0.25, so the vertical flip gives -0.25.
    EXPECT_NEAR(box->Angle(), -0.25, 1e-5);
    // The reference point (10, 25) was turned by 0.25 about (30, 25) and is now mirrored across
    // the centre's y.
    EXPECT_NEAR(box->RefPoint(0).Y, 2 * centre.Y - RotatePoint({10, 25}, {30, 25}, 0.25).Y, 1e-3);
}

TEST_F(ShapeTest, FlippingAGroupSkipsLockedMembersAndLinkLines)
{
    TMyRectangle* group = AddRectangle(0, 0, 100, 100);
    TMyRectangle* free = AddRectangle(10, 10, 10, 10);
    TMyRectangle* locked = AddRectangle(70, 10, 10, 10);
    auto line = std::make_unique<TMyLinkLine>(cad);
    line->SetNodes({{10, 50}, {30, 50}});
    TMyLinkLine* link = AddToSurface(cad, std::move(line));
    Group(group, {free, locked, link});
    locked->SetLocked(true);

    group->SetIsFlipHorz(true);
    EXPECT_EQ(free->Node(0), (TMyPoint{90, 10}));
    EXPECT_TRUE(free->IsFlipHorz());
    EXPECT_EQ(locked->Node(0), (TMyPoint{70, 10}));
    EXPECT_FALSE(locked->IsFlipHorz());
    // The link line keeps its nodes even though it is a member of the flipped group.
    EXPECT_EQ(link->Node(0), (TMyPoint{10, 50}));

    // A link line itself is never flipped.
    link->SetIsFlipHorz(true);
    EXPECT_FALSE(link->IsFlipHorz());
}

TEST_F(ShapeTest, MovingByNothingChangesNothing)
{
    TMyRectangle* box = AddRectangle(0, 0, 10, 10);
    box->SetCenter({123, 456});
    box->MoveBy(0, 0);
    EXPECT_EQ(box->Center(), (TMyPoint{123, 456}));
    EXPECT_EQ(box->Node(2), (TMyPoint{10, 10}));

    // Screen pixels become drawing units at the zoom.
    cad.SetZoom(2);
    box->SetRefPoints({{5, 5}});
    box->SetCaptionPos({5, 20});
    // At zoom 2 the screen move (10, -20) becomes (5, -10) in drawing units. It shifts node 0 to
    // (5, -10), the reference point (5, 5) to (10, -5), the centre (123, 456) to (128, 446) and
    // the caption (5, 20) to (10, 10).
    box->MoveBy(10, -20);
    EXPECT_EQ(box->Node(0), (TMyPoint{5, -10}));
    EXPECT_EQ(box->RefPoint(0), (TMyPoint{10, -5}));
    EXPECT_EQ(box->Center(), (TMyPoint{128, 446}));
    EXPECT_EQ(box->CaptionPos(), (TMyPoint{10, 10}));

    // OffsetBy works in drawing units and leaves the centre.
    box->OffsetBy(1, 1);
    // Node 0 moves by exactly 1 even at zoom 2, and the stored centre stays put.
    EXPECT_EQ(box->Node(0), (TMyPoint{6, -9}));
    EXPECT_EQ(box->Center(), (TMyPoint{128, 446}));
}

TEST_F(ShapeTest, NodesInDrawingUnitsAndOnTheScreen)
{
    TMyShape shape(cad);
    cad.SetZoom(4);
    // AddNode and AddPoint take screen coordinates and divide them by the zoom: (40, 80)/4 = (10,
    // 20) and (8, 4)/4 = (2, 1). ScreenNode multiplies back by 4.
    shape.AddNode({40, 80});
    shape.AddPoint(QPoint(8, 4));
    EXPECT_EQ(shape.Node(0), (TMyPoint{10, 20}));
    EXPECT_EQ(shape.Node(1), (TMyPoint{2, 1}));
    EXPECT_EQ(shape.ScreenNode(0), (TMyPoint{40, 80}));
    // Indexes outside the node list, on either side, give a default point instead of failing; the
    // same holds for the reference points.
    EXPECT_EQ(shape.Node(7), (TMyPoint{}));
    EXPECT_EQ(shape.Node(-1), (TMyPoint{}));
    EXPECT_EQ(shape.RefPoint(0), (TMyPoint{}));
    // The screen point (100, 100) at zoom 4 is stored as (25, 25).
    shape.SetScreenNode(1, {100, 100});
    EXPECT_EQ(shape.Node(1), (TMyPoint{25, 25}));
    // The screen delta (4, -8) at zoom 4 is (1, -2) in drawing units, so (25, 25) becomes (26,
    // 23).
    shape.MoveNode(1, 4, -8);
    EXPECT_EQ(shape.Node(1), (TMyPoint{26, 23}));
    // Index 1 lies within the two nodes and is accepted. Index 5 lies past the end, is refused and
    // adds nothing, so the count is 3.
    EXPECT_TRUE(shape.InsertNode(1, {0, 0}));
    EXPECT_FALSE(shape.InsertNode(5, {0, 0}));
    EXPECT_EQ(shape.NodeCount(), 3);
    // Deleting node 0 moves the inserted (0, 0) to the front.
    shape.DeleteNode(0);
    EXPECT_EQ(shape.Node(0), (TMyPoint{0, 0}));
    shape.ClearNodes();
    EXPECT_EQ(shape.NodeCount(), 0);
}

TEST_F(ShapeTest, BoundsCornersAndUnrotatedSize)
{
    TMyRectangle* box = AddRectangle(10, 20, 100, 50);
    EXPECT_EQ(box->TopLeft(), (TMyPoint{10, 20}));
    EXPECT_EQ(box->TopRight(), (TMyPoint{110, 20}));
    EXPECT_EQ(box->BottomLeft(), (TMyPoint{10, 70}));
    EXPECT_EQ(box->BottomRight(), (TMyPoint{110, 70}));
    EXPECT_EQ(box->BoundsWidth(), 100);
    EXPECT_EQ(box->BoundsHeight(), 50);
    EXPECT_EQ(box->ComputeCenter(), (TMyPoint{60, 45}));
    // Turning by 30 degrees widens the bounds past 100, while the unrotated size stays 100 by 50.
    box->SetAngle(static_cast<float>(30 * kDeg));
    EXPECT_GT(box->BoundsWidth(), 100);
    EXPECT_EQ(box->UnrotatedWidth(), 100);
    EXPECT_EQ(box->UnrotatedHeight(), 50);

    TMyRectangle single(cad);
    // With a single node, every corner of the bounds is that node.
    single.SetNodes({{7, 8}});
    EXPECT_EQ(single.TopLeft(), (TMyPoint{7, 8}));
    EXPECT_EQ(single.BottomRight(), (TMyPoint{7, 8}));
}

TEST_F(ShapeTest, LinkLineListKeepsOneEntryAndRemovesTheLast)
{
    TMyRectangle shape(cad);
    // Adding a number that is already listed is ignored.
    shape.AddLinkLine(3);
    shape.AddLinkLine(3);
    EXPECT_EQ(shape.LinkLines(), (TMyShapeNo{3}));
    shape.LinkLines() = {4, 7, 4, 9};
    // From {4, 7, 4, 9}, removing 4 drops the later 4 and keeps the first. Numbers that are not
    // listed, such as -1 and 12, change nothing.
    shape.RemoveLinkLine(4);
    EXPECT_EQ(shape.LinkLines(), (TMyShapeNo{4, 7, 9}));
    shape.RemoveLinkLine(-1);
    shape.RemoveLinkLine(12);
    EXPECT_EQ(shape.LinkLines(), (TMyShapeNo{4, 7, 9}));
    EXPECT_TRUE(shape.HasLinkLines());
    EXPECT_FALSE(shape.HasMembers());
    EXPECT_FALSE(shape.IsMember());
}

TEST_F(ShapeTest, CaptionHandleSquareHasItsLeftAndTopEdgesInside)
{
    TMyRectangle shape(cad);
    // Zoom 2 maps the caption point (50, 50) to (100, 100) on the screen. With HotSize 4 the
    // handle square runs from 96 to 103 inclusive, so 104 on the right and 95 above fall outside.
    cad.SetZoom(2);
    shape.SetCaptionPos({50, 50});  // (100, 100) on the screen; HotSize 4
    EXPECT_TRUE(shape.CaptionHandleAt({96, 96}));
    EXPECT_TRUE(shape.CaptionHandleAt({103, 103}));
    EXPECT_FALSE(shape.CaptionHandleAt({104, 100}));
    EXPECT_FALSE(shape.CaptionHandleAt({100, 95}));
}

TEST_F(ShapeTest, RefPointAtFindsAPointWithinFivePixelsAndMarksIt)
{
    TMyRectangle* a = AddRectangle(0, 0, 40, 40);
    TMyRectangle* b = AddRectangle(100, 0, 40, 40);
    a->SetRefPoints({{40, 20}, {20, 40}});
    b->SetRefPoints({{100, 20}});
    // On a hit the surface records the shape and the reference point index as its hot mark; a miss
    // clears it.
    EXPECT_EQ(a->RefPointAt({20, 36}), 1);
    EXPECT_EQ(cad.HotRefPoint().Shape, a);
    EXPECT_EQ(cad.HotRefPoint().Index, 1);
    EXPECT_EQ(a->RefPointAt({44, 20}), 0);  // right edge outside at +5, inside at +4
    EXPECT_EQ(a->RefPointAt({45, 20}), -1);
    EXPECT_EQ(cad.HotRefPoint().Shape, nullptr);
    EXPECT_EQ(b->RefPointAt({95, 15}), 0);
    EXPECT_EQ(cad.HotRefPoint().Shape, b);
    // Deleting the shape forgets its mark.
    ASSERT_TRUE(cad.DeleteShapeById(b->ShapeId()));
    EXPECT_EQ(cad.HotRefPoint().Shape, nullptr);
}

TEST_F(ShapeTest, RotationDragSnapsToTheConstraint)
{
    TMyRectangle shape(cad);
    const TMyPoint centre{100, 100};
    const TMyPoint start{200, 100};
    auto current = [&](double degrees) {
        return MyPoint(100 + 100 * std::cos(degrees * kDeg), 100 + 100 * std::sin(degrees * kDeg));
    };
    EXPECT_NEAR(shape.DragRotationAngle(start, current(22), centre), 22 * kDeg, 1e-5);
    cad.SetRotateConstraintDegree(15);
    // With a 15-degree constraint the angle is rounded to the nearest step: 22 goes to 15 and 23
    // to 30, because 22.5 is the midpoint.
    EXPECT_NEAR(shape.DragRotationAngle(start, current(22), centre), 15 * kDeg, 1e-9);
    EXPECT_NEAR(shape.DragRotationAngle(start, current(23), centre), 30 * kDeg, 1e-9);
    // Seven degrees back is nearer no turn than a 15-degree step.
    EXPECT_NEAR(shape.DragRotationAngle(current(100), current(93), centre), 0.0, 1e-9);
    // Twenty degrees back rounds to -15 degrees.
    EXPECT_NEAR(shape.DragRotationAngle(current(100), current(80), centre), -15 * kDeg, 1e-9);
}

TEST_F(ShapeTest, MeasureTextInTheSurfaceUnit)
{
    TMyShape shape(cad);
    // 100 pixels at zoom 1, ratio 1, 96 pixels per inch, in mm.
    EXPECT_EQ(shape.GetMeasureText({0, 0}, {100, 0}), QStringLiteral("    26.46 mm"));
    // Each case measures 96 pixels, one inch at 96 pixels per inch, in a different unit: 0.254 dm
    // shows as 0.25 and 0.0254 m as 0.03. Zoom 2 halves the length to 12.70 mm.
    const struct {
        TUnits unit;
        double zoom;
        const char* text;
    } cases[] = {
        {TUnits::mm, 1, "    25.40 mm"},   {TUnits::inch, 1, "     1.00 in"}, {TUnits::pixel, 1, "    96.00 pixel(s)"},
        {TUnits::cm, 1, "     2.54 cm"},   {TUnits::dm, 1, "     0.25 dm"}, {TUnits::m, 1, "     0.03 m"},
        {TUnits::mm, 2, "    12.70 mm"},
    };
    for (const auto& c : cases) {
        cad.SetTheUNIT(c.unit);
        cad.SetZoom(c.zoom);
        EXPECT_EQ(shape.GetMeasureText({10, 10}, {10, 106}), QString::fromLatin1(c.text));
    }
    cad.SetTheUNIT(TUnits::mm);
    cad.SetZoom(1);
    cad.SetRatio(2);
    // Ratio 2 doubles the drawing length, so 96 pixels read as 2 inches, 50.80 mm.
    EXPECT_EQ(shape.GetMeasureText({0, 0}, {96, 0}), QStringLiteral("    50.80 mm"));
}

TEST_F(ShapeTest, ScaleAboutResizesInTheShapesOwnFrame)
{
    TMyRectangle* box = AddRectangle(0, 0, 100, 50);
    box->SetRefPoints({{100, 25}});
    box->SetCaptionPos({50, 60});
    // About (0, 0) with factors 2 and 3: node 2 (100, 50) goes to (200, 150), the reference point
    // (100, 25) to (200, 75), the caption (50, 60) to (100, 180) and the stored centre (50, 25) to
    // (100, 75).
    box->ScaleAbout({0, 0}, {50, 25}, 2, 3);
    EXPECT_EQ(box->Node(2), (TMyPoint{200, 150}));
    EXPECT_EQ(box->RefPoint(0), (TMyPoint{200, 75}));
    EXPECT_EQ(box->CaptionPos(), (TMyPoint{100, 180}));
    EXPECT_EQ(box->Center(), (TMyPoint{100, 75}));

    // A turned box keeps its turn and grows along its own sides.
    box->SetNodes(BoxNodes(0, 0, 100, 50));
    box->SetCenter({50, 25});
    box->SetAngle(static_cast<float>(kPi / 2));
    const TMyPoint anchor = box->Node(0);
    // After a quarter turn, scaling x by 2 grows the box along its own first side, so the
    // unrotated width becomes 200 while the height stays 50.
    box->ScaleAbout(anchor, {50, 25}, 2, 1);
    EXPECT_EQ(box->UnrotatedWidth(), 200);
    EXPECT_EQ(box->UnrotatedHeight(), 50);
}

TEST_F(ShapeTest, StyleChangesReachMembersUnlessLoading)
{
    TMyRectangle* group = AddRectangle(0, 0, 100, 100);
    TMyRectangle* member = AddRectangle(10, 10, 10, 10);
    TMyRectangle* inner = AddRectangle(12, 12, 2, 2);
    Group(group, {member});
    Group(member, {inner});
    // Setting pen, brush and font on the group passes each change down through its members and
    // their members.
    group->Pen().SetColor(clRed);
    group->Brush().SetColor(clBlue);
    group->Font().SetStyle(fsBold);
    EXPECT_EQ(member->Pen().Color(), clRed);
    EXPECT_EQ(inner->Pen().Color(), clRed);  // members of members follow
    EXPECT_EQ(inner->Brush().Color(), clBlue);
    EXPECT_EQ(inner->Font().Style(), fsBold);

    // While the surface is loading, a style change stays on the shape it was made on.
    cad.SetLoading(true);
    group->Pen().SetColor(clLime);
    cad.SetLoading(false);
    EXPECT_EQ(member->Pen().Color(), clRed);

    // A group that lists itself does not recurse without end.
    group->Members().push_back(group->ArrayIndex());
    group->Pen().SetWidth(5);
    // The width still reaches the member even though the group lists itself.
    EXPECT_EQ(member->Pen().Width(), 5);
}

TEST_F(ShapeTest, GradientSettingsReachMembersAndRebuildThePattern)
{
    TMyRectangle* group = AddRectangle(0, 0, 100, 100);
    TMyRectangle* member = AddRectangle(10, 10, 10, 10);
    Group(group, {member});
    // The gradient style, like the colours below, is passed on to the members. Setting it rebuilds
    // the pattern, which for a vertical linear gradient is 256 by 1.
    group->SetGradientStyle(TGradientStyle::gsLinearV);
    EXPECT_EQ(member->GradientStyle(), TGradientStyle::gsLinearV);
    EXPECT_EQ(group->PatternBitmap().Image.size(), QSize(256, 1));
    group->SetColorBegin(platform::vcl::clWhite);
    group->SetColorEnd(clRed);
    EXPECT_EQ(member->ColorBegin(), platform::vcl::clWhite);
    EXPECT_EQ(member->ColorEnd(), clRed);
    // The begin colour fills the first pixel of the pattern and the end colour the last.
    EXPECT_EQ(group->PatternBitmap().Image.pixelColor(0, 0), QColor(255, 255, 255));
    EXPECT_EQ(group->PatternBitmap().Image.pixelColor(255, 0), QColor(255, 0, 0));

    // A flipped shape's pattern is mirrored when the style changes.
    group->SetIsFlipHorz(true);
    EXPECT_EQ(group->PatternBitmap().Image.pixelColor(0, 0), QColor(255, 0, 0));
    group->SetGradientStyle(TGradientStyle::gsReflectedV);
    // Rebuilding after a style change keeps the mirroring, because the flip flag is still set.
    group->SetGradientStyle(TGradientStyle::gsLinearV);
    EXPECT_EQ(group->PatternBitmap().Image.pixelColor(0, 0), QColor(255, 0, 0));
    // gsNone keeps what the pattern holds.
    group->SetGradientStyle(TGradientStyle::gsNone);
    EXPECT_EQ(group->PatternBitmap().Image.size(), QSize(256, 1));
}

TEST_F(ShapeTest, LockingReachesEveryMember)
{
    TMyRectangle* group = AddRectangle(0, 0, 100, 100);
    TMyRectangle* member = AddRectangle(10, 10, 10, 10);
    TMyRectangle* inner = AddRectangle(12, 12, 2, 2);
    Group(group, {member});
    Group(member, {inner});
    group->SetLocked(true);
    EXPECT_TRUE(member->Locked());
    EXPECT_TRUE(inner->Locked());
    // Unlocking through the surface clears the member and its own member, but not the group above
    // it.
    cad.SetShapeLocked(*member, false);
    EXPECT_TRUE(group->Locked());
    EXPECT_FALSE(inner->Locked());
}

TEST_F(ShapeTest, AssignCopiesEverythingButNameAndVisibility)
{
    TMyRectangle* source = AddRectangle(0, 0, 30, 20);
    source->SetName(QStringLiteral("Shape0"));
    source->SetTag(7);
    source->SetCaption(QStringLiteral("Hall"));
    source->SetInfo(QStringLiteral("Area"));
    source->SetColorBegin(clRed);
    source->SetGradientStyle(TGradientStyle::gsDiamond);
    source->SetLocked(true);
    source->SetVisible(false);
    source->Pen().SetWidth(4);
    QImage pattern(8, 8, QImage::Format_RGB888);
    pattern.fill(Qt::green);
    source->Brush().SetBitmap(pattern);
    source->SetRefPoints({{30, 10}});
    source->Members() = {5, 6};
    source->LinkLines() = {2};
    source->SetParentIndex(3);
    source->SetCaptionPos({15, 30});
    source->UserData().AddValue(QStringLiteral("Type"), QStringLiteral("MapNE"));
    source->SetCenter({99, 99});

    TMyRectangle copy(cad);
    copy.SetName(QStringLiteral("Clone"));
    copy.Assign(*source);
    // The copy keeps its own name and stays visible, though the source is hidden.
    EXPECT_EQ(copy.Name(), QStringLiteral("Clone"));
    EXPECT_TRUE(copy.Visible());
    EXPECT_EQ(copy.Tag(), 7);
    EXPECT_EQ(copy.Caption(), QStringLiteral("Hall"));
    EXPECT_EQ(copy.Info(), QStringLiteral("Area"));
    // ShapeId and ArrayIndex are copied as well, so the copy carries the source's identity.
    EXPECT_EQ(copy.ShapeId(), source->ShapeId());
    EXPECT_EQ(copy.ColorBegin(), clRed);
    EXPECT_EQ(copy.GradientStyle(), TGradientStyle::gsDiamond);
    // The diamond gradient pattern is rebuilt on the copy at 256 by 256.
    EXPECT_EQ(copy.PatternBitmap().Image.size(), QSize(256, 256));
    EXPECT_TRUE(copy.Locked());
    EXPECT_EQ(copy.Pen().Width(), 4);
    EXPECT_EQ(copy.Brush().Bitmap().pixelColor(0, 0), QColor(Qt::green));
    // The brush bitmap has the same pixels but separate storage from the source.
    EXPECT_NE(copy.Brush().Bitmap().constBits(), source->Brush().Bitmap().constBits());
    EXPECT_EQ(copy.Nodes(), source->Nodes());
    EXPECT_EQ(copy.RefPoints(), source->RefPoints());
    EXPECT_EQ(copy.Members(), (TMyShapeNo{5, 6}));
    EXPECT_EQ(copy.LinkLines(), (TMyShapeNo{2}));
    EXPECT_EQ(copy.ParentIndex(), 3);
    EXPECT_EQ(copy.ArrayIndex(), source->ArrayIndex());
    EXPECT_EQ(copy.CaptionPos(), (TMyPoint{15, 30}));
    EXPECT_EQ(copy.UserData().GetValue(QStringLiteral("Type")), QStringLiteral("MapNE"));
    // Assign leaves HotHandle at -1, unlike the 0 of a newly built shape.
    EXPECT_EQ(copy.HotHandle(), -1);
    EXPECT_EQ(copy.Center(), (TMyPoint{15, 10}));  // the nodes' centre, not the source's field

    TMyRectangle kept(cad);
    kept.SetArrayIndex(9);
    kept.Members() = {1};
    // AssignWithoutLinks keeps the target's own array index and members, leaves its parent at -1
    // and its link lines empty, and still copies the other fields, such as the tag.
    kept.AssignWithoutLinks(*source);
    EXPECT_EQ(kept.ArrayIndex(), 9);
    EXPECT_EQ(kept.Members(), (TMyShapeNo{1}));
    EXPECT_EQ(kept.ParentIndex(), -1);
    EXPECT_TRUE(kept.LinkLines().empty());
    EXPECT_EQ(kept.Tag(), 7);
}

TEST_F(ShapeTest, AfterCreatePlacesCentreAndCaption)
{
    TProbeBox box(cad);
    box.SetNodes(BoxNodes(10, 10, 100, 40));
    // The centre is the midpoint of the two corners, (60, 30). The caption sits at the centre's x
    // and below the bottom edge at 50, at y 60.
    box.AfterCreate({10, 10}, {110, 50});
    EXPECT_EQ(box.Center(), (TMyPoint{60, 30}));
    EXPECT_EQ(box.CaptionPos(), (TMyPoint{60, 60}));
}

TEST_F(ShapeTest, BaseOperationsDoNothingOrReportNothing)
{
    TMyShape shape(cad);
    // The base shape has no handles, never completes a creation, shows a cross cursor and contains
    // no point.
    shape.SetNodes({{1, 1}});
    EXPECT_EQ(shape.HandleAt({1, 1}), -1);
    EXPECT_FALSE(shape.IsCreateComplete(Qt::LeftButton, {1, 1}));
    EXPECT_EQ(shape.GetCursorAt(1, 1).shape(), Qt::CrossCursor);
    QImage image(4, 4, QImage::Format_RGB32);
    TCanvas canvas(image, 96);
    EXPECT_FALSE(shape.ContainsPoint(canvas, {1, 1}));
    shape.MoveFromTo({0, 0}, {3, 4});
    // MoveFromTo moves by the difference (3, 4), so (1, 1) becomes (4, 5).
    EXPECT_EQ(shape.Node(0), (TMyPoint{4, 5}));
}

TEST_F(ShapeTest, RectangleCentreIsTheCrossingOfItsDiagonals)
{
    TMyRectangle* box = AddRectangle(0, 0, 100, 60);
    // The diagonals cross at (50, 30) whatever the turn. At zoom 2 the screen centre is twice
    // that, (100, 60).
    box->SetAngle(static_cast<float>(30 * kDeg));
    ExpectPoint(box->GetCenter(), {50, 30});
    cad.SetZoom(2);
    ExpectPoint(box->GetScreenCenter(), {100, 60});
}

TEST_F(ShapeTest, BoxWithoutHeightOrWidthHasTheCentreOfItsBoundsAndShowsNothing)
{
    // The recorder catches any message box shown, so the last check can prove that none appeared.
    platform::vcl::RecordingDialogs dialogs;
    TMyRectangle flat(cad);
    flat.SetNodes(BoxNodes(10, 40, 100, 0));
    // With zero height the centre is the middle of the bounds, (60, 40); with zero width it is
    // (10, 55), and a box of no size has its corner as its centre.
    EXPECT_EQ(flat.GetCenter(), (TMyPoint{60, 40}));
    TMyRectangle thin(cad);
    thin.SetNodes(BoxNodes(10, 40, 0, 30));
    EXPECT_EQ(thin.GetCenter(), (TMyPoint{10, 55}));
    TMyEllipse dot(cad);
    dot.SetNodes(BoxNodes(5, 5, 0, 0));
    EXPECT_EQ(dot.GetCenter(), (TMyPoint{5, 5}));
    // Turning such a box works and paints without a message.
    flat.SetAngle(0.3f);
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(ShapeTest, LinkLineStartsFreeWithTheSurfaceDrawStyle)
{
    // The draw style is read from the surface when the line is built. Every end index starts at
    // -1, meaning it is connected to nothing.
    cad.SetLinkLineDrawStyle(TLinkLineDrawStyle::lldsFree);
    TMyLinkLine line(cad);
    EXPECT_EQ(line.LinkLineDrawStyle(), TLinkLineDrawStyle::lldsFree);
    EXPECT_EQ(line.StartShapeIndex(), -1);
    EXPECT_EQ(line.StartRefIndex(), -1);
    EXPECT_EQ(line.EndShapeIndex(), -1);
    EXPECT_EQ(line.EndRefIndex(), -1);
    EXPECT_EQ(line.StartShape(), nullptr);
    EXPECT_TRUE(line.AutoRoute());
    EXPECT_EQ(line.HopSize(), 8);

    line.SetStartShapeIndex(2);
    line.SetEndRefIndex(1);
    TMyLinkLine copy(cad);
    // Assign carries over the start and end indexes.
    copy.Assign(line);
    EXPECT_EQ(copy.StartShapeIndex(), 2);
    EXPECT_EQ(copy.EndRefIndex(), 1);
}

TEST(UserData, KeepsTheFirstValueOfAName)
{
    // AddValue refuses a name that is already present and keeps the first value. Lookup is
    // case-sensitive, so "type" finds nothing.
    TUserData data;
    EXPECT_TRUE(data.AddValue(QStringLiteral("Type"), QStringLiteral("MapNE")));
    EXPECT_FALSE(data.AddValue(QStringLiteral("Type"), QStringLiteral("Tile")));
    EXPECT_TRUE(data.AddValue(QStringLiteral("Id"), QStringLiteral("17")));
    EXPECT_EQ(data.GetValue(QStringLiteral("Type")), QStringLiteral("MapNE"));
    EXPECT_EQ(data.GetValue(QStringLiteral("type")), QString());
    EXPECT_EQ(data.Count(), 2);
    TUserData copy;
    copy.AddValue(QStringLiteral("Old"), QStringLiteral("x"));
    // Assign replaces the existing pairs, dropping "Old", and keeps the source's order, so "Id"
    // stays second.
    copy.Assign(data);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Pairs()[1].Name, QStringLiteral("Id"));
}

}  // namespace
}  // namespace desktop::components::cad
