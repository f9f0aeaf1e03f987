// The surface's link-line upkeep: the steps and corners of routes, combines
// in the way, attaching ends to reference points, re-routing after moves and
// flips, finding segments under a point, and splitting and joining lines at
// junctions with their undo steps, at zoom 1 and 2.
#include <gtest/gtest.h>

#include <QImage>

#include <vector>

#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/LinkShapes.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/tests/LinkFixtures.h"
#include "desktop/components/cad/tests/ShapeChecks.h"

namespace desktop::components::cad {
namespace {

using test::AddBoxWithRefs;
using test::AddFigure;
using test::AddLink;
using test::Attach;
using test::BoxNodes;
using test::ExpectAxisParallel;
using test::ExpectPoint;
using test::NodesText;
using test::TProbeBox;

class RoutingTest : public ::testing::Test {
protected:
    // Routes the line between the points (screen), with the end shapes.
    void Route(TMyLinkLine& line, TMyPoint startP, TMyShape* startShape, TMyPoint endP, TMyShape* endShape,
               TRouteDir dir = TRouteDir::None)
    {
        // The surface's call takes the direction and the end before the start, so this wrapper
        // reorders its arguments; callers name the start first.
        cad.RouteLinkLine(canvas, line, dir, endP, endShape, startP, startShape);
    }

    // Steps recorded for the undo history, as "action:shape name".
    void RecordSteps()
    {
        // Cleared so steps recorded by earlier calls in the same test don't mix with the ones
        // under check.
        steps.clear();
        // The listener gets every shape of one history entry with its action, so an entry naming
        // two shapes adds two strings in the order given.
        cad.SetUndoListener([this](const std::vector<TMyShape*>& shapes, const QString& action) {
            for (const TMyShape* shape : shapes)
                steps.push_back((action + QLatin1Char(':') + shape->Name()).toStdString());
        });
    }

    // A new surface per test, so shapes, zoom, selection and history settings never carry from one
    // test to the next.
    TMyCAD cad{nullptr, 96};
    QImage scratch{400, 400, QImage::Format_RGB32};
    // Routing draws through a canvas, so one is kept on a scratch image that nothing inspects.
    TCanvas canvas{scratch, 96};
    // Filled only while a listener set by RecordSteps is in place; tests that never call it leave
    // it empty.
    std::vector<std::string> steps;
};

TEST_F(RoutingTest, StepsGoAcrossFirstUnlessTheyArriveAcross)
{
    using D = TRouteDir;
    const struct {
        TMyPoint from, to;
        D dir;
        TArrDirAndPoints steps;
    } cases[] = {
        {{0, 0}, {100, 50}, D::None, {{D::Right, {100, 0}}, {D::Down, {100, 50}}}},
        {{0, 0}, {100, 50}, D::Down, {{D::Right, {100, 0}}, {D::Down, {100, 50}}}},
        {{0, 0}, {100, 50}, D::Up, {{D::Right, {100, 0}}, {D::Down, {100, 50}}}},
        {{0, 0}, {100, 50}, D::Right, {{D::Down, {0, 50}}, {D::Right, {100, 50}}}},
        {{0, 0}, {100, 50}, D::Left, {{D::Down, {0, 50}}, {D::Right, {100, 50}}}},
        {{100, 50}, {0, 0}, D::None, {{D::Left, {0, 50}}, {D::Up, {0, 0}}}},
        {{0, 0}, {0, 50}, D::Right, {{D::Down, {0, 50}}}},
        {{0, 0}, {80, 0}, D::Left, {{D::Right, {80, 0}}}},
        {{5, 5}, {5, 5}, D::None, {}},
    };
    for (const auto& c : cases) {
        // A horizontal step goes first unless the direction is Right or Left, in which case the
        // vertical step comes first. For example, (0,0) to (100,50) with no direction gives Right
        // to (100,0), then Down to (100,50). When one coordinate already matches, there is a
        // single step whatever the direction. Equal points give no step.
        const TArrDirAndPoints steps = HVSegments(c.from, c.to, c.dir);
        // The sizes are asserted before indexing, so a short result stops this case instead of
        // reading past the shorter array; the message names the failing case.
        ASSERT_EQ(steps.size(), c.steps.size()) << c.to.X << "," << c.to.Y << " dir " << static_cast<int>(c.dir);
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].Dir, c.steps[i].Dir);
            ExpectPoint(steps[i].Point, c.steps[i].Point);
        }
    }
}

TEST_F(RoutingTest, PointBeyondAShapeLeavesThroughItsNearestSide)
{
    // The box spans 100..200 on both axes. The expected points lie 25 pixels outside the side
    // nearest each probe. For example, (190,130) is 10 from the right side and 30 from the top, so
    // it leaves right to (225,130).
    TProbeBox* box = test::AddBox(cad, 100, 100, 100, 100);
    const struct {
        TMyPoint p, beyond;
    } cases[] = {
        {{200, 150}, {225, 150}}, {{100, 130}, {75, 130}},  {{150, 100}, {150, 75}},
        {{150, 200}, {150, 225}}, {{190, 130}, {225, 130}}, {{190, 110}, {190, 75}},
        // Of tied sides the last of left, right, top, bottom wins.
        {{200, 200}, {200, 225}}, {{150, 150}, {150, 225}}, {{100, 100}, {100, 75}},
    };
    // Ties pick the later side in the order left, right, top, bottom. (190,110) is 10 from both
    // right and top, so top wins and gives (190,75). (150,150) is 50 from every side, so bottom
    // wins.
    for (const auto& c : cases)
        ExpectPoint(PointBeyondShape(*box, c.p), c.beyond);
    // The distance grows with the zoom: 50 pixels at zoom 2.
    cad.SetZoom(2);
    // At zoom 2 the box covers 200..400 on screen, so (400,300) is on its right side; the point
    // beyond is 50 pixels out, at 450.
    ExpectPoint(PointBeyondShape(*box, {400, 300}), {450, 300});
}

TEST_F(RoutingTest, FirstCornerLiesBeyondTheSideTheRouteLeavesAtEveryZoom)
{
    // Each box's only reference point sits on a side: a's on its right side, b's and lower's on
    // their left sides, so the route has a side to leave by and one to enter by.
    TProbeBox* a = AddBoxWithRefs(cad, 0, 0, 100, 100, {{100, 50}});
    TProbeBox* b = AddBoxWithRefs(cad, 300, 0, 100, 100, {{300, 50}});
    TProbeBox* lower = AddBoxWithRefs(cad, 300, 200, 100, 100, {{300, 250}});
    for (const double zoom : {1.0, 2.0}) {
        cad.SetZoom(zoom);
        TMyLinkLine* line = AddLink(cad, {});
        // Nodes are kept in drawing coordinates and come out the same at both zooms. The route
        // leaves a 25 pixels right to 125 and stops 25 before b's side at 275. The ends share y,
        // so the vertical step at 275 has zero length and its node repeats.
        Route(*line, a->ScreenRefPoint(0), a, b->ScreenRefPoint(0), b);
        EXPECT_EQ(NodesText(line->Nodes()), NodesText({{100, 50}, {125, 50}, {275, 50}, {275, 50}, {300, 50}}))
            << zoom;
        // Leaving horizontally, its first corner 25 x zoom pixels beyond the side.
        ExpectPoint(line->ScreenNode(1), {static_cast<float>(125 * zoom), static_cast<float>(50 * zoom)});

        // Rerouting the same line replaces all its nodes. The vertical step at 275 now drops 200
        // to lower's point, and the node at (275,250) repeats, just as (275,50) did on the
        // straight route.
        Route(*line, a->ScreenRefPoint(0), a, lower->ScreenRefPoint(0), lower);
        EXPECT_EQ(NodesText(line->Nodes()),
                  NodesText({{100, 50}, {125, 50}, {275, 50}, {275, 250}, {275, 250}, {300, 250}}))
            << zoom;
        ExpectAxisParallel(*line);
    }
}

TEST_F(RoutingTest, StraightRouteBetweenFreePointsRepeatsItsEnd)
{
    TMyLinkLine* line = AddLink(cad, {});
    Route(*line, {20, 80}, nullptr, {300, 80}, nullptr);
    // Without shapes there are no corners 25 pixels out: the route goes straight to the end, and
    // the end node appears twice.
    EXPECT_EQ(NodesText(line->Nodes()), NodesText({{20, 80}, {300, 80}, {300, 80}}));
    // A free line is straight from start to end, whatever lies between.
    TMyLinkLine* free = AddLink(cad, {{0, 0}, {5, 5}, {9, 9}}, TLinkLineDrawStyle::lldsFree);
    Route(*free, {20, 80}, nullptr, {300, 180}, nullptr);
    EXPECT_EQ(NodesText(free->Nodes()), NodesText({{20, 80}, {300, 180}}));
}

TEST_F(RoutingTest, JunctionEndsAreEnteredStraight)
{
    auto placed = std::make_unique<TMyLineLinkLine>(cad);
    placed->AddPoint({300, 200});
    // A line junction with one point takes that point as its reference point 0, so it can stand as
    // a route's end shape.
    TMyLineLinkLine* junction = test::AddToSurface(cad, std::move(placed));
    TProbeBox* box = AddBoxWithRefs(cad, 0, 0, 100, 100, {{100, 50}});
    TMyLinkLine* line = AddLink(cad, {});
    Route(*line, box->ScreenRefPoint(0), box, junction->ScreenRefPoint(0), junction);
    // Unlike a box, the junction gets no 25-pixel approach corner. The route runs along y = 50 to
    // x = 300, drops to the junction, and ends there with (300,200) written three times.
    EXPECT_EQ(NodesText(line->Nodes()),
              NodesText({{100, 50}, {125, 50}, {300, 50}, {300, 200}, {300, 200}, {300, 200}}));
}

TEST_F(RoutingTest, RouteGoesRoundACombineInItsWayUnlessToldNotTo)
{
    // The combine spans x 100..200 and y 50..150, straight across the path at y = 100.
    AddFigure<TMyCombine>(cad, BoxNodes(100, 50, 100, 100));
    TMyLinkLine* line = AddLink(cad, {});
    // Going round combines is on for a new surface, so the first route needs no setting.
    ASSERT_TRUE(cad.LinklineAroundShape());
    Route(*line, {0, 100}, nullptr, {400, 100}, nullptr);
    // Turned before the combine, below it (the nearer side on a tie) with 20 pixels to spare.
    EXPECT_EQ(NodesText(line->Nodes()),
              NodesText({{0, 100}, {75, 100}, {75, 170}, {400, 170}, {400, 100}, {400, 100}}));

    cad.SetLinklineAroundShape(false);
    // With avoiding off, the same route passes through the combine. Every node stays at y = 100,
    // with repeated nodes still in the list.
    Route(*line, {0, 100}, nullptr, {400, 100}, nullptr);
    for (const TMyPoint& p : line->Nodes())
        EXPECT_EQ(p.Y, 100);  // straight through the combine
    EXPECT_EQ(line->Node(line->NodeCount() - 1).X, 400);
    // Simplifying drops the repeated and in-line nodes, leaving only the two ends of the straight
    // line.
    line->SimplifyNodes();
    EXPECT_EQ(NodesText(line->Nodes()), NodesText({{0, 100}, {400, 100}}));
}

TEST_F(RoutingTest, VerticalRouteTurnsToTheCombinesNearerSide)
{
    // The combine spans 100..200 on both axes. The start at x = 140 is 40 from the left side and
    // 60 from the right, so the left side is the nearer one.
    AddFigure<TMyCombine>(cad, BoxNodes(100, 100, 100, 100));
    TMyLinkLine* line = AddLink(cad, {});
    // Down from above the combine's left half toward a point to its left; the
    // step planned before the turn still ends at the end point, which repeats.
    Route(*line, {140, 0}, nullptr, {60, 400}, nullptr, TRouteDir::Right);
    // Trace: the route goes down to 75 (25 above the top at 100), left to 80 (20 clear of the left
    // side), down to 400, then across to 60. The step planned before the turn already reaches the
    // end, so (60,400) appears three times.
    EXPECT_EQ(NodesText(line->Nodes()),
              NodesText({{140, 0}, {140, 75}, {80, 75}, {80, 400}, {60, 400}, {60, 400}, {60, 400}}));
    ExpectAxisParallel(*line);
}

TEST_F(RoutingTest, CombinesThatHoldTheTargetOrLieBeyondTheStepLimitAreNotAvoided)
{
    AddFigure<TMyCombine>(cad, BoxNodes(100, 50, 100, 100));
    TMyLinkLine* line = AddLink(cad, {});
    // The end (150,100) lies inside the combine, so the route doesn't go round it and stays
    // straight.
    Route(*line, {0, 100}, nullptr, {150, 100}, nullptr);
    EXPECT_EQ(NodesText(line->Nodes()), NodesText({{0, 100}, {150, 100}, {150, 100}}));
    // Ten steps of 15 pixels are all a routing looks at.
    TMyLinkLine* far = AddLink(cad, {});
    // From -200, ten steps of 15 reach only -50, and the combine begins at x = 100, so this route
    // goes straight through it too.
    Route(*far, {-200, 100}, nullptr, {600, 100}, nullptr);
    EXPECT_EQ(NodesText(far->Nodes()), NodesText({{-200, 100}, {600, 100}, {600, 100}}));
}

TEST_F(RoutingTest, CombineAtCountsTheMarginLeftAndTopEdgesInside)
{
    TMyCombine* combine = AddFigure<TMyCombine>(cad, BoxNodes(100, 50, 100, 100));
    // A plain group over (0,0)..(50,50) checks that only combines are returned.
    AddFigure<TMyGroup>(cad, BoxNodes(0, 0, 50, 50));
    // With margin 10 the combine's area grows to 90..210 by 40..160. The low edges count as
    // inside, so (90,40) hits. (209,159) hits, but x = 210 and y = 160 miss, because the high
    // edges lie outside.
    EXPECT_EQ(cad.CombineAt({90, 40}, 10), combine);
    EXPECT_EQ(cad.CombineAt({209, 159}, 10), combine);
    EXPECT_EQ(cad.CombineAt({210, 100}, 10), nullptr);
    EXPECT_EQ(cad.CombineAt({150, 160}, 10), nullptr);
    EXPECT_EQ(cad.CombineAt({10, 10}, 10), nullptr);  // a plain group is no combine
    cad.SetZoom(2);
    // The point is in screen coordinates. At zoom 2 the combine covers 200..400 by 100..300, so
    // (399,299) is just inside with no margin, and (150,100) is left of it.
    EXPECT_EQ(cad.CombineAt({399, 299}, 0), combine);
    EXPECT_EQ(cad.CombineAt({150, 100}, 10), nullptr);
}

TEST_F(RoutingTest, ReferencePointsOfUnselectedShapesUnlessOneIsSelected)
{
    TProbeBox* a = AddBoxWithRefs(cad, 0, 0, 100, 100, {{100, 50}, {50, 100}});
    TProbeBox* b = AddBoxWithRefs(cad, 300, 0, 100, 100, {{300, 50}});
    // Started at -2 so the test sees both outputs overwritten: with the found indices on a hit,
    // and with -1 on a miss.
    int shape = -2;
    int ref = -2;
    // (53,104) is 3 and 4 pixels from a's second reference point (50,100), so index 1 is found,
    // and the surface also keeps it as its hot reference point.
    ASSERT_TRUE(cad.FindRefPointAt({53, 104}, shape, ref));
    EXPECT_EQ(shape, a->ArrayIndex());
    EXPECT_EQ(ref, 1);
    EXPECT_EQ(cad.HotRefPoint().Shape, a);
    // x = 55 is exactly 5 right of the point, on the edge of the square that counts, which lies
    // outside, so the search fails and resets both outputs to -1.
    EXPECT_FALSE(cad.FindRefPointAt({55, 100}, shape, ref));  // the square's right edge lies outside
    EXPECT_EQ(shape, -1);
    EXPECT_EQ(ref, -1);

    cad.AddToSelection(a);
    // With exactly one shape selected, that shape's points are still found.
    EXPECT_TRUE(cad.FindRefPointAt({100, 50}, shape, ref));  // the one selected shape counts
    cad.AddToSelection(b);
    // With a and b both selected, neither shape's points are found, not even at their exact
    // positions.
    EXPECT_FALSE(cad.FindRefPointAt({100, 50}, shape, ref));
    EXPECT_FALSE(cad.FindRefPointAt({300, 50}, shape, ref));
    cad.DeselectAll();
    // After deselecting, b's point is found again 2 and 3 pixels off, and shape holds b's index in
    // the array.
    EXPECT_TRUE(cad.FindRefPointAt({302, 47}, shape, ref));
    EXPECT_EQ(shape, b->ArrayIndex());
}

TEST_F(RoutingTest, AttachedEndsMoveOntoTheirPointAndAreListedByTheirShape)
{
    TProbeBox* a = AddBoxWithRefs(cad, 0, 0, 100, 100, {{100, 50}});
    TProbeBox* b = AddBoxWithRefs(cad, 300, 0, 100, 100, {{300, 50}});
    TMyLinkLine* line = AddLink(cad, {{100, 50}, {300, 50}});
    TMyPoint p{103, 48};
    // The probe is 3 pixels from a's point. Attaching snaps it in place onto (100,50), records
    // shape and reference point on the line, and lists the line on a.
    cad.AttachLinkEnd(*line, TLinkEnd::Start, p);
    ExpectPoint(p, {100, 50});
    EXPECT_EQ(line->StartShape(), a);
    EXPECT_EQ(line->StartRefIndex(), 0);
    EXPECT_EQ(a->LinkLines(), (TMyShapeNo{line->ArrayIndex()}));

    // Moved onto another shape's point, then onto nothing.
    p = {299, 51};
    // Re-attaching to b's point removes the line from a's list before adding it to b's, so a line
    // is never listed on a shape its ends have left.
    cad.AttachLinkEnd(*line, TLinkEnd::Start, p);
    EXPECT_EQ(line->StartShape(), b);
    EXPECT_TRUE(a->LinkLines().empty());
    EXPECT_EQ(b->LinkLines(), (TMyShapeNo{line->ArrayIndex()}));
    p = {200, 200};
    // No reference point near (200,200): the end becomes free with both indices -1, and b drops
    // the line.
    cad.AttachLinkEnd(*line, TLinkEnd::Start, p);
    ExpectPoint(p, {200, 200});  // a free end keeps the mouse position
    EXPECT_EQ(line->StartShapeIndex(), -1);
    EXPECT_EQ(line->StartRefIndex(), -1);
    EXPECT_TRUE(b->LinkLines().empty());

    // A line with both ends on one shape stays listed while one end holds on.
    Attach(cad, *line, TLinkEnd::Start, *a, 0);
    Attach(cad, *line, TLinkEnd::End, *a, 0);
    // Both ends on a still list the line once, not twice.
    EXPECT_EQ(a->LinkLines(), (TMyShapeNo{line->ArrayIndex()}));
    p = {200, 200};
    cad.AttachLinkEnd(*line, TLinkEnd::End, p);
    // Freeing one end keeps the listing, because the start still holds on to a; freeing the start
    // as well removes it.
    EXPECT_EQ(a->LinkLines(), (TMyShapeNo{line->ArrayIndex()}));
    cad.AttachLinkEnd(*line, TLinkEnd::Start, p);
    EXPECT_TRUE(a->LinkLines().empty());
}

TEST_F(RoutingTest, AutoRoutedLineFollowsAMovedShapeWhole)
{
    TProbeBox* a = AddBoxWithRefs(cad, 0, 0, 100, 100, {{100, 50}});
    TProbeBox* b = AddBoxWithRefs(cad, 300, 0, 100, 100, {{300, 50}});
    TMyLinkLine* line = AddLink(cad, {{100, 50}, {300, 50}});
    Attach(cad, *line, TLinkEnd::Start, *a, 0);
    Attach(cad, *line, TLinkEnd::End, *b, 0);
    b->MoveBy(0, 200);
    // b's point is now (300,250). Its line is rerouted whole, the same nodes as routing to a box
    // at that place.
    cad.UpdateLinkLines(b);
    EXPECT_EQ(NodesText(line->Nodes()),
              NodesText({{100, 50}, {125, 50}, {275, 50}, {275, 250}, {275, 250}, {300, 250}}));
    // Nothing for a shape without link lines or none at all.
    const TArrMyPoint before = line->Nodes();
    // A shape with no link lines, and no shape at all, leave every line as it was.
    cad.UpdateLinkLines(test::AddBox(cad, 600, 600, 10, 10));
    cad.UpdateLinkLines(nullptr);
    EXPECT_EQ(NodesText(line->Nodes()), NodesText(before));
}

TEST_F(RoutingTest, MovingTheStartShapeOfAHandShapedLineKeepsItsMiddle)
{
    TProbeBox* a = AddBoxWithRefs(cad, 0, 0, 100, 100, {{100, 50}});
    TMyLinkLine* line = AddLink(cad, {{100, 50}, {150, 50}, {150, 200}, {300, 200}, {300, 300}});
    Attach(cad, *line, TLinkEnd::Start, *a, 0);
    line->SetAutoRoute(false);
    a->MoveBy(0, 30);
    // a's point moves to (100,80). A hand-shaped line is rerouted only from the moved point to
    // node 3, arriving horizontally as it did before. It keeps nodes 3 and 4, and stays
    // hand-shaped.
    cad.UpdateLinkLines(a);
    EXPECT_FALSE(line->AutoRoute());
    // From the moved point to node 3, arriving horizontally as node 2 did, then nodes 3 and 4.
    EXPECT_EQ(NodesText(line->Nodes()), NodesText({{100, 80},
                                                   {125, 80},
                                                   {125, 200},
                                                   {300, 200},
                                                   {300, 200},
                                                   {300, 200},
                                                   {300, 300}}));
    ExpectAxisParallel(*line);
}

TEST_F(RoutingTest, MovingTheEndShapeOfAHandShapedLineKeepsItsMiddle)
{
    TProbeBox* b = AddBoxWithRefs(cad, 300, 300, 100, 100, {{300, 350}});
    TMyLinkLine* line = AddLink(cad, {{0, 0}, {50, 0}, {50, 150}, {200, 150}, {200, 350}, {300, 350}});
    Attach(cad, *line, TLinkEnd::End, *b, 0);
    line->SetAutoRoute(false);
    b->MoveBy(0, -20);
    // b's point moves to (300,330). Nodes 0..2 stay; the route from node 2 repeats it twice, drops
    // to 330, and approaches from 275, 25 before b's side.
    cad.UpdateLinkLines(b);
    // Nodes 0 .. 2 kept, then the route from node 2 to the moved point.
    EXPECT_EQ(NodesText(line->Nodes()), NodesText({{0, 0},
                                                   {50, 0},
                                                   {50, 150},
                                                   {50, 150},
                                                   {50, 150},
                                                   {50, 330},
                                                   {275, 330},
                                                   {300, 330}}));
    ExpectAxisParallel(*line);
}

TEST_F(RoutingTest, LinesOfOneBendAreRoutedWholeAgain)
{
    TProbeBox* a = AddBoxWithRefs(cad, 0, 0, 100, 100, {{100, 50}});
    TMyLinkLine* line = AddLink(cad, {{100, 50}, {200, 50}, {200, 300}});
    Attach(cad, *line, TLinkEnd::Start, *a, 0);
    line->SetAutoRoute(false);
    // a hasn't moved, yet a hand-shaped line of three nodes, one bend, is replaced by a full
    // automatic route, and routing turns automatic again.
    cad.UpdateLinkLines(a);
    EXPECT_TRUE(line->AutoRoute());
    EXPECT_EQ(NodesText(line->Nodes()), NodesText({{100, 50}, {125, 50}, {200, 50}, {200, 300}, {200, 300}}));
}

TEST_F(RoutingTest, MembersOfAMovedGroupTakeTheirLinesAlong)
{
    TProbeBox* group = test::AddBox(cad, 0, 0, 200, 200);
    TProbeBox* member = AddBoxWithRefs(cad, 10, 10, 50, 50, {{60, 35}});
    group->Members().push_back(member->ArrayIndex());
    member->SetParentIndex(group->ArrayIndex());
    TMyLinkLine* line = AddLink(cad, {{60, 35}, {400, 35}});
    Attach(cad, *line, TLinkEnd::Start, *member, 0);
    // The test moves the member as well as the group, so the member's reference point is at
    // (60,135) before the update.
    member->MoveBy(0, 100);
    group->MoveBy(0, 100);
    // Updating the group reroutes lines attached to its members: the start follows to (60,135),
    // with the first corner 25 to the right.
    cad.UpdateLinkLines(group);
    ExpectPoint(line->Node(0), {60, 135});
    ExpectPoint(line->Node(1), {85, 135});
}

TEST_F(RoutingTest, FlippedShapesTakeTheirLinesAlong)
{
    TProbeBox* a = AddBoxWithRefs(cad, 0, 0, 100, 100, {{100, 50}});
    TMyLinkLine* line = AddLink(cad, {{100, 50}, {300, 50}});
    Attach(cad, *line, TLinkEnd::Start, *a, 0);
    RecordSteps();
    // Flipping a horizontally moves its point from x = 100 to x = 0, so the route now leaves left
    // to -25.
    cad.FlipShapeHorz(a);
    // The reference point is now on the left side: the route leaves there.
    EXPECT_EQ(NodesText(line->Nodes()), NodesText({{0, 50}, {-25, 50}, {300, 50}, {300, 50}}));
    // Only the flipped box's change is recorded; the rerouted line adds no step of its own.
    EXPECT_EQ(steps, (std::vector<std::string>{"ACT_CHANGE:Shape0"}));
}

TEST_F(RoutingTest, SegmentBesideAPointIsFoundAndThePointMovedOntoIt)
{
    TMyLinkLine* first = AddLink(cad, {{0, 0}, {100, 0}, {100, 100}});
    TMyLinkLine* line = nullptr;
    // The cases below rely on this value: points 3 and 4 pixels off a segment hit, and 5 misses.
    ASSERT_EQ(cad.HotSize(), 4);
    const struct {
        TMyPoint p;
        int segment;
        TMyPoint moved;
    } cases[] = {
        {{103, 40}, 1, {100, 40}},  {{96, 60}, 1, {100, 60}},  {{50, -4}, 0, {50, 0}},
        {{50, 4}, 0, {50, 0}},      {{105, 40}, -1, {105, 40}}, {{103, 100}, -1, {103, 100}},
        {{103, 0}, -1, {103, 0}},  // level with a node: not strictly between
        {{0, 2}, -1, {0, 2}},
    };
    for (const auto& c : cases) {
        TMyPoint p = c.p;
        // A hit moves the point square onto the segment and returns the segment's index with its
        // line. A miss returns -1, sets the line to null and leaves the point as it was.
        EXPECT_EQ(cad.FindLinkLineSegmentAt(p, line, nullptr), c.segment) << c.p.X << "," << c.p.Y;
        EXPECT_EQ(line, c.segment >= 0 ? first : nullptr);
        ExpectPoint(p, c.moved);
    }
    // Lines in array order; an excluded line is passed over.
    TMyLinkLine* second = AddLink(cad, {{90, 40}, {200, 40}});
    TMyPoint p{103, 40};
    // With the first line passed over, the second line's segment 0 (y = 40, x 90..200) takes
    // (103,40).
    EXPECT_EQ(cad.FindLinkLineSegmentAt(p, line, first), 0);
    EXPECT_EQ(line, second);
    // Other shapes do not count.
    test::AddBox(cad, 0, 300, 100, 100);
    p = {50, 302};
    // (50,302) is 2 pixels from the box's top edge, but only link lines are searched.
    EXPECT_EQ(cad.FindLinkLineSegmentAt(p, line, nullptr), -1);
}

TEST_F(RoutingTest, SplittingAtSegmentOneGivesTheSameLinesAtEveryZoom)
{
    for (const double zoom : {1.0, 2.0}) {
        cad.Clear();
        cad.SetZoom(zoom);
        // The loop clears and re-creates the shapes at each zoom, so shape indices and names start
        // from 0 both times.
        TProbeBox* endBox = AddBoxWithRefs(cad, 300, 250, 50, 100, {{300, 300}});
        TMyLinkLine* oldLine = AddLink(cad, {{0, 0}, {100, 0}, {100, 300}, {300, 300}});
        Attach(cad, *oldLine, TLinkEnd::End, *endBox, 0);
        TMyLinkLine* newLine = AddLink(cad, {{-100, 150}, {100, 150}});
        RecordSteps();
        const auto z = static_cast<float>(zoom);
        // The junction point is given on screen, scaled by the zoom, and segment 1 is the vertical
        // run x = 100, 0..300. The nodes that result are in drawing coordinates and match at both
        // zooms.
        ASSERT_TRUE(cad.SplitLinkLineAtJunction(*newLine, {100 * z, 150 * z}, 1, *oldLine));

        // Five shapes: the box (0), the two lines (1 and 2), the far part of the split line (3)
        // and the junction (4), named after their index.
        ASSERT_EQ(cad.ShapeCount(), 5);
        auto* far = dynamic_cast<TMyLinkLine*>(cad.GetShape(3));
        auto* junction = dynamic_cast<TMyLineLinkLine*>(cad.GetShape(4));
        ASSERT_TRUE(far && junction);
        EXPECT_EQ(far->Name(), QStringLiteral("Shape3"));
        EXPECT_EQ(junction->Name(), QStringLiteral("Shape4"));
        EXPECT_EQ(NodesText(oldLine->Nodes()), NodesText({{0, 0}, {100, 0}, {100, 150}})) << zoom;
        EXPECT_EQ(NodesText(far->Nodes()), NodesText({{100, 150}, {100, 300}, {300, 300}})) << zoom;
        ExpectPoint(junction->RefPoint(0), {100, 150});
        // The junction lists the far part, the shortened line and the new line in that order.
        EXPECT_EQ(junction->LinkLines(),
                  (TMyShapeNo{far->ArrayIndex(), oldLine->ArrayIndex(), newLine->ArrayIndex()}));
        // Every line at the junction names its reference point 0.
        EXPECT_EQ(oldLine->EndShape(), junction);
        EXPECT_EQ(oldLine->EndRefIndex(), 0);
        EXPECT_EQ(newLine->EndShape(), junction);
        EXPECT_EQ(far->StartShape(), junction);
        EXPECT_EQ(far->StartRefIndex(), 0);
        // The far part took the old line's end.
        EXPECT_EQ(far->EndShape(), endBox);
        EXPECT_EQ(endBox->LinkLines(), (TMyShapeNo{far->ArrayIndex()}));
        // One history entry each: the old line changed, the far part added, the junction added,
        // and then the new line added, last.
        EXPECT_EQ(steps, (std::vector<std::string>{"ACT_CHANGE:Shape1", "ACT_ADD:Shape3", "ACT_ADD:Shape4",
                                                   "ACT_ADD:Shape2"}));
    }
}

TEST_F(RoutingTest, NoSegmentNoSplit)
{
    TMyLinkLine* oldLine = AddLink(cad, {{0, 0}, {100, 0}});
    TMyLinkLine* newLine = AddLink(cad, {{0, 50}, {50, 50}});
    RecordSteps();
    // -1 is no segment, and a two-node line has only segment 0, so both calls fail before adding a
    // shape or recording a step.
    EXPECT_FALSE(cad.SplitLinkLineAtJunction(*newLine, {50, 0}, -1, *oldLine));
    EXPECT_FALSE(cad.SplitLinkLineAtJunction(*newLine, {50, 0}, 1, *oldLine));
    EXPECT_EQ(cad.ShapeCount(), 2);
    EXPECT_TRUE(steps.empty());
}

TEST_F(RoutingTest, NewLineEndingOnASegmentSplitsItAtAJunction)
{
    TProbeBox* a = AddBoxWithRefs(cad, 0, 100, 50, 100, {{50, 150}});
    TMyLinkLine* crossed = AddLink(cad, {{200, 0}, {200, 300}});
    // As the mouse draws it: the start attached at the press, before the line is added.
    auto created = std::make_unique<TMyLinkLine>(cad);
    // The index is set before the line is on the surface, so attaching its start lists the right
    // index on a; the assertion after adding confirms this.
    created->SetArrayIndex(cad.ShapeCount());
    TMyPoint start{52, 149};
    // (52,149) snaps to a's point (50,150), as a mouse press near it would.
    cad.AttachLinkEnd(*created, TLinkEnd::Start, start);
    created->SetNodes({{50, 150}, {197, 150}});
    TMyLinkLine* line = test::AddToSurface(cad, std::move(created));
    ASSERT_EQ(a->LinkLines(), (TMyShapeNo{line->ArrayIndex()}));
    // The end (197,150) is 3 pixels short of the vertical line at x = 200. Creation finds that
    // segment, moves the end onto it, and splits the crossed line there, which adds the far part
    // (3) and the junction (4).
    line->AfterCreate({50, 150}, {197, 150});

    ASSERT_EQ(cad.ShapeCount(), 5);
    auto* junction = dynamic_cast<TMyLineLinkLine*>(cad.GetShape(4));
    ASSERT_TRUE(junction);
    ExpectPoint(junction->RefPoint(0), {200, 150});
    EXPECT_EQ(line->EndShape(), junction);
    // The end where the mouse let go, 3 pixels short, lands on the junction.
    EXPECT_EQ(NodesText(line->Nodes()), NodesText({{50, 150}, {200, 150}}));
    EXPECT_EQ(NodesText(crossed->Nodes()), NodesText({{200, 0}, {200, 150}}));
    EXPECT_EQ(NodesText(cad.GetShape(3)->Nodes()), NodesText({{200, 150}, {200, 300}}));
    // A line that ends on a reference point splits nothing.
    auto other = std::make_unique<TMyLinkLine>(cad);
    // The end (52,150) is 2 from a's point, so it attaches there instead of splitting.
    other->SetNodes({{400, 0}, {52, 150}});
    TMyLinkLine* attached = test::AddToSurface(cad, std::move(other));
    attached->AfterCreate({400, 0}, {52, 150});
    EXPECT_EQ(attached->EndShape(), a);
    ExpectPoint(attached->Node(1), {50, 150});
    // The one new shape is the line itself: no junction is added.
    EXPECT_EQ(cad.ShapeCount(), 6);
}

TEST_F(RoutingTest, JunctionPlacedBesideASegmentJoinsItAtEveryZoom)
{
    for (const double zoom : {1.0, 2.0}) {
        cad.Clear();
        cad.SetZoom(zoom);
        TMyLinkLine* line = AddLink(cad, {{0, 0}, {100, 0}, {100, 300}});
        RecordSteps();
        // Its centre 3 pixels (at zoom 1) beside the vertical segment.
        auto placed = std::make_unique<TMyLineLinkLine>(cad);
        const auto z = static_cast<float>(zoom);
        placed->AddPoint(PointOf(MyPoint(103 * z, 120 * z)));
        TMyLineLinkLine* junction = test::AddToSurface(cad, std::move(placed));
        // The junction's centre is 3 screen pixels (3 x zoom) right of the vertical segment.
        // Creation moves its point and centre onto the segment at (100,120), and splits the line
        // there into the line (index 0) and the far part (index 2).
        junction->AfterCreate({}, {});

        ASSERT_EQ(cad.ShapeCount(), 3);
        auto* far = dynamic_cast<TMyLinkLine*>(cad.GetShape(2));
        ASSERT_TRUE(far);
        ExpectPoint(junction->RefPoint(0), {100, 120});
        ExpectPoint(junction->GetCenter(), {100, 120});
        EXPECT_EQ(NodesText(line->Nodes()), NodesText({{0, 0}, {100, 0}, {100, 120}})) << zoom;
        EXPECT_EQ(NodesText(far->Nodes()), NodesText({{100, 120}, {100, 300}})) << zoom;
        EXPECT_EQ(line->EndShape(), junction);
        EXPECT_EQ(line->EndRefIndex(), 0);
        EXPECT_EQ(far->StartShape(), junction);
        EXPECT_EQ(far->StartRefIndex(), 0);
        EXPECT_EQ(junction->LinkLines(), (TMyShapeNo{far->ArrayIndex(), line->ArrayIndex()}));
        // Only the changed line and the added far part are recorded; the junction at index 1 adds
        // no step of its own here.
        EXPECT_EQ(steps, (std::vector<std::string>{"ACT_CHANGE:Shape0", "ACT_ADD:Shape2"}));
    }
    // Placed off every line, the junction stands by itself.
    auto placed = std::make_unique<TMyLineLinkLine>(cad);
    placed->AddPoint({700, 700});
    TMyLineLinkLine* alone = test::AddToSurface(cad, std::move(placed));
    // Off every line the junction joins nothing: no split, no lines listed, and the count rises
    // only by the junction itself.
    alone->AfterCreate({}, {});
    EXPECT_EQ(cad.ShapeCount(), 4);
    EXPECT_TRUE(alone->LinkLines().empty());
}

TEST_F(RoutingTest, NoStepsAreRecordedWhileTheHistoryIsOff)
{
    TMyLinkLine* oldLine = AddLink(cad, {{0, 0}, {100, 0}});
    TMyLinkLine* newLine = AddLink(cad, {{50, 50}, {50, 2}});
    RecordSteps();
    // A history size of 0 turns recording off; the split still succeeds, as the assertion checks.
    cad.SetUndoRedoSize(0);
    ASSERT_TRUE(cad.SplitLinkLineAtJunction(*newLine, {50, 0}, 0, *oldLine));
    EXPECT_TRUE(steps.empty());
}

TEST_F(RoutingTest, EndsNamingNoShapeAreFreedAfterReading)
{
    TProbeBox* a = AddBoxWithRefs(cad, 0, 0, 100, 100, {{100, 50}});
    TMyLinkLine* line = AddLink(cad, {{100, 50}, {300, 50}});
    line->SetStartShapeIndex(a->ArrayIndex());
    line->SetStartRefIndex(0);
    // No shape has index 57 here, and ref 2 is never checked against any shape.
    line->SetEndShapeIndex(57);
    line->SetEndRefIndex(2);
    // A line whose start names a reference point the box does not have, as
    // the box's stored list names the line.
    TMyLinkLine* stray = AddLink(cad, {{100, 80}, {300, 80}});
    stray->SetStartShapeIndex(a->ArrayIndex());
    stray->SetStartRefIndex(3);
    // a's stored list names both lines, though the stray start points at a reference point a lacks
    // (a has one, index 0).
    a->LinkLines() = {line->ArrayIndex(), stray->ArrayIndex()};
    // Such an end already counts as free ...
    EXPECT_EQ(line->EndShape(), nullptr);
    // An end naming no shape reads as free: its screen position is the line's own last node.
    ExpectPoint(line->ScreenEndPoint(), {300, 50});
    // ... and is made free once the drawing is read.
    cad.FreeUnknownLinkEnds();
    EXPECT_EQ(line->EndShapeIndex(), -1);
    EXPECT_EQ(line->EndRefIndex(), -1);
    EXPECT_EQ(line->StartShape(), a);
    EXPECT_EQ(line->StartRefIndex(), 0);
    EXPECT_EQ(stray->StartShapeIndex(), -1);
    EXPECT_EQ(stray->StartRefIndex(), -1);
    EXPECT_EQ(a->LinkLines(), (TMyShapeNo{line->ArrayIndex()}));
    // Moving the box leaves the freed line where it is.
    a->MoveBy(0, 40);
    cad.UpdateLinkLines(a);
    // The stray line no longer follows a: its nodes stay at y = 80 although a moved by 40.
    EXPECT_EQ(NodesText(stray->Nodes()), NodesText({{100, 80}, {300, 80}}));
    // Shapes added later are not taken for that end.
    for (int i = 0; i < 60; ++i)
        test::AddBox(cad, 500, 500, 5, 5);
    EXPECT_EQ(line->EndShape(), nullptr);
}

}  // namespace
}  // namespace desktop::components::cad
