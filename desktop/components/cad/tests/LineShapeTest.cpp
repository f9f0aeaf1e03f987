// The open and curved figures: arrowheads, hit bands, creation by clicks,
// node drags, the polygon's area, the ruler's text and the arc's circle, on a
// surface at 96 pixels per inch.
#include <gtest/gtest.h>

#include <cmath>

#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/LineShapes.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/tests/ProbeShapes.h"
#include "desktop/components/cad/tests/ShapeChecks.h"
#include "platform/vcl/Dialogs.h"

namespace desktop::components::cad {
namespace {

using test::AddFigure;
using test::ExpectPoint;
using test::IsWhite;
using test::Rendered;

// Accepts any strongly red pixel, so antialiased edges of red text and lines still count.
bool IsReddish(QRgb c) { return qRed(c) > 150 && qGreen(c) < 140 && qBlue(c) < 140; }

// Fixture giving each test a fresh drawing surface and a way to feed it creation clicks.
class LineShapeTest : public ::testing::Test {
protected:
    // Clicks the points in turn as the drawing tools do: a node, then the
    // question whether the figure is complete. True when the last click completed it.
    bool Click(TMyShape& shape, std::initializer_list<QPoint> points)
    {
        // Only the last click's answer is returned. An earlier completion is overwritten, so
        // callers pass clicks that finish at most once.
        bool complete = false;
        for (const QPoint p : points) {
            // The node is added before completion is asked, so IsCreateComplete sees the click it
            // is judging already in the node list.
            shape.AddPoint(p);
            complete = shape.IsCreateComplete(Qt::LeftButton, p);
        }
        return complete;
    }

    // Surface with no parent at 96 pixels per inch. The unit conversions in the info tests depend
    // on that resolution.
    TMyCAD cad{nullptr, 96};
};

// ALeft puts a head on the second node (x=120) and ARight on the first (x=20). The samples sit 2
// pixels below the line, inside a head near each end and midway where no head reaches.
TEST_F(LineShapeTest, ArrowStyleChoosesTheEndsWithHeads)
{
    const struct {
        TArrowStyle style;
        bool atEnd;
        bool atStart;
    } cases[] = {
        {TArrowStyle::ANone, false, false},
        {TArrowStyle::ALeft, true, false},
        {TArrowStyle::ARight, false, true},
        {TArrowStyle::ADouble, true, true},
    };
    for (const auto& c : cases) {
        TMyLine* line = AddFigure<TMyLine>(cad, {{20, 50}, {120, 50}});
        line->Pen().SetColor(clRed);
        // Each case builds a new line, so a style set by an earlier case cannot leak into this
        // render.
        line->SetArrowStyle(c.style);
        const QImage image = Rendered(*line, {160, 100});
        // Inside a head, off the one-pixel line itself.
        EXPECT_EQ(!IsWhite(image, 100, 52), c.atEnd) << static_cast<int>(c.style);
        EXPECT_EQ(!IsWhite(image, 40, 52), c.atStart) << static_cast<int>(c.style);
        EXPECT_TRUE(IsWhite(image, 70, 52));
    }
}

TEST_F(LineShapeTest, ArrowHeadTipIsSetBackAndItsWingsGrowWithTheZoom)
{
    // At zoom 2 the nodes 0..100 land at screen 0..200.
    cad.SetZoom(2);
    TMyLine* line = AddFigure<TMyLine>(cad, {{0, 0}, {100, 0}});
    line->SetArrowOffset(5);
    // Without explicit settings a new line takes length 30 and angle 10 from the surface.
    EXPECT_EQ(line->ArrowLength(), 30);  // from the surface
    EXPECT_EQ(line->ArrowAngle(), 10);
    // ArrowHead takes the tip node and the node it points away from, and returns the tip and its
    // two wings. The tip at 195 is 200 less the offset of 5, so the offset is not scaled by the
    // zoom. The wings' 60 is the length 30 doubled by it.
    const auto [tip, left, right] = line->ArrowHead(line->ScreenNode(1), line->ScreenNode(0));
    EXPECT_EQ(tip, QPoint(195, 0));
    for (const QPoint wing : {left, right}) {
        EXPECT_NEAR(std::hypot(wing.x() - tip.x(), wing.y() - tip.y()), 60, 1.0);
        EXPECT_NEAR(wing.x(), 195 - 60 * std::cos(10 * kPi / 180), 1.0);  // behind the tip
        EXPECT_NEAR(std::abs(wing.y()), 60 * std::sin(10 * kPi / 180), 1.0);
    }
    EXPECT_EQ(left.y(), -right.y());
    // The head at the first node points the other way.
    const auto start = line->ArrowHead(line->ScreenNode(0), line->ScreenNode(1));
    // The mirrored head sits 5 in from the first node at screen 0.
    EXPECT_EQ(start[0], QPoint(5, 0));
    EXPECT_NEAR(start[1].x(), 5 + 60 * std::cos(10 * kPi / 180), 1.0);
    // The wings lie within the shape's extent, so a partial repaint draws them.
    line->SetArrowStyle(TArrowStyle::ADouble);
    EXPECT_TRUE(line->Extent().contains(QPointF(left)));
    EXPECT_TRUE(line->Extent().contains(QPointF(start[2])));
}

TEST_F(LineShapeTest, NewLinesTakeTheSurfaceArrowsButPolylinesHaveNone)
{
    // Font size 12 is set on the surface to show below that the ruler does not take it.
    cad.SetArrowStyle(TArrowStyle::ADouble);
    cad.SetArrowLength(40);
    cad.SetArrowAngle(25);
    cad.SetArrowOffset(3);
    cad.Font().SetSize(12);
    TMyLine line(cad);
    EXPECT_EQ(line.ArrowStyle(), TArrowStyle::ADouble);
    EXPECT_EQ(line.ArrowLength(), 40);
    EXPECT_EQ(line.ArrowAngle(), 25);
    EXPECT_EQ(line.ArrowOffset(), 3);
    // Polylines and polygons start with no heads but still copy the surface's length of 40.
    TMyPolyLine polyline(cad);
    EXPECT_EQ(polyline.ArrowStyle(), TArrowStyle::ANone);
    EXPECT_EQ(polyline.ArrowLength(), 40);
    TMyPolygon polygon(cad);
    EXPECT_EQ(polygon.ArrowStyle(), TArrowStyle::ANone);
    // The ruler ignores the surface's arrow settings and font size and uses its own fixed values.
    TMyRuleLine ruler(cad);
    EXPECT_EQ(ruler.ArrowStyle(), TArrowStyle::ADouble);
    EXPECT_EQ(ruler.ArrowLength(), 20);
    EXPECT_EQ(ruler.ArrowAngle(), 10);
    EXPECT_EQ(ruler.Font().Size(), 8);
    EXPECT_EQ(ruler.TickStyle(), TTickStyle::tsLine);
    EXPECT_FALSE(ruler.ShowUserInfo());
}

// Across a horizontal line the band covers -8..7, so it is one pixel wider above than below. The
// first node hits but the last does not, the same half-open rule as PtInRect.
TEST_F(LineShapeTest, HitBandReachesEightPixelsAndStopsAtTheBandsEdges)
{
    const struct {
        QPoint a, b, p;
        bool hit;
    } cases[] = {
        // Horizontal: the band's top edge is inside, its bottom edge and the end node outside.
        {{0, 0}, {100, 0}, {50, 7}, true},
        {{0, 0}, {100, 0}, {50, -8}, true},
        {{0, 0}, {100, 0}, {50, 8}, false},
        {{0, 0}, {100, 0}, {100, 0}, false},
        {{0, 0}, {100, 0}, {0, 0}, true},
        // Vertical: the left edge inside, the right edge outside.
        {{0, 0}, {0, 100}, {-8, 50}, true},
        {{0, 0}, {0, 100}, {7, 50}, true},
        {{0, 0}, {0, 100}, {8, 50}, false},
        {{0, 0}, {0, 100}, {0, 100}, false},
        // Shallow: measured up and down from the line, within its bounds.
        {{0, 0}, {100, 50}, {50, 30}, true},
        {{0, 0}, {100, 50}, {50, 33}, true},
        {{0, 0}, {100, 50}, {50, 34}, false},
        {{0, 0}, {100, 50}, {50, -3}, false},
        // Steep: measured across.
        {{0, 0}, {50, 100}, {30, 50}, true},
        {{0, 0}, {50, 100}, {34, 50}, false},
    };
    // A 1×1 scratch image at 96 pixels per inch, needed only because ContainsPoint takes a canvas.
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas(scratch, 96);
    for (const auto& c : cases) {
        EXPECT_EQ(NearSegment(c.a, c.b, c.p), c.hit) << c.p.x() << "," << c.p.y();
        TMyLine line(cad);
        line.SetNodes({MyPointOf(c.a), MyPointOf(c.b)});
        // At zoom 1 the line's own hit test agrees with NearSegment in every case.
        EXPECT_EQ(line.ContainsPoint(canvas, c.p), c.hit);
    }
}

TEST_F(LineShapeTest, SegmentAtNamesTheEndNodeOfTheSegmentHit)
{
    // Zoom 2 doubles node coordinates on screen, so the queries below are screen points.
    cad.SetZoom(2);
    TMyPolyLine line(cad);
    line.SetNodes({{0, 0}, {50, 0}, {50, 50}});  // (0,0) (100,0) (100,100) on the screen
    int index = 0;
    // (50,3) lies on the first segment, from node 0 to node 1, and the reported index is its end
    // node, 1. A miss resets the index to -1.
    EXPECT_TRUE(line.SegmentAt({50, 3}, index));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(line.SegmentAt({100, 50}, index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(line.SegmentAt({300, 300}, index));
    EXPECT_EQ(index, -1);
}

TEST_F(LineShapeTest, LineIsCompleteWithTwoNodes)
{
    TMyLine line(cad);
    // One click is not a line; the second completes it.
    EXPECT_FALSE(Click(line, {{10, 10}}));
    EXPECT_TRUE(Click(line, {{40, 20}}));
    EXPECT_EQ(line.Nodes(), (TArrMyPoint{{10, 10}, {40, 20}}));
}

TEST_F(LineShapeTest, PolylineEndsWithASecondClickOnItsLastNode)
{
    // Clicks are screen points, so at zoom 2 they are halved into nodes. The repeated click on
    // (100,120) ends the polyline without storing a duplicate node.
    cad.SetZoom(2);
    TMyPolyLine line(cad);
    EXPECT_FALSE(Click(line, {{20, 20}, {100, 20}, {100, 120}}));
    EXPECT_TRUE(Click(line, {{100, 120}}));
    EXPECT_EQ(line.Nodes(), (TArrMyPoint{{10, 10}, {50, 10}, {50, 60}}));
}

TEST_F(LineShapeTest, PolygonClosesNearItsFirstNodeOrOnTheNodeJustPlaced)
{
    // Each case starts a fresh polygon with three nodes, then makes one more click.
    const TMyPoint p1{10, 10}, p2{100, 10}, p3{100, 80};
    const struct {
        QPoint click;
        bool closes;
    } cases[] = {
        {{12, 12}, true},    // within HotSize (4) of the first node
        {{7, 13}, true},
        {{100, 80}, true},   // a second click on the node just placed
        {{14, 10}, false},   // HotSize away is too far
        {{50, 50}, false},
    };
    for (const auto& c : cases) {
        TMyPolygon polygon(cad);
        ASSERT_FALSE(Click(polygon, {{10, 10}, {100, 10}, {100, 80}}));
        // (12,12) and (7,13) lie 2 and 3 from the first node on each axis and close it. (14,10) is
        // 4 away on x and does not.
        EXPECT_EQ(Click(polygon, {c.click}), c.closes) << c.click.x() << "," << c.click.y();
        const TArrMyPoint closed{p1, p2, p3, p1};
        // Either way a fourth node is stored: a copy of the first node when the click closes,
        // otherwise the click itself.
        EXPECT_EQ(polygon.NodeCount(), 4);
        EXPECT_EQ(polygon.Nodes() == closed, c.closes);
    }
}

TEST_F(LineShapeTest, FirstAndClosingNodeOfAPolygonMoveTogether)
{
    // A closed polygon stores its first node again as the last, so nodes 0 and 3 must stay equal.
    TMyPolygon* polygon = AddFigure<TMyPolygon>(cad, {{10, 10}, {100, 10}, {100, 80}, {10, 10}});
    // Both lie under the mouse: the closing node, the last, is found.
    EXPECT_EQ(polygon->HandleAt({10, 10}), 3);
    // Dragging handle 3 also moves node 0.
    polygon->MoveHandle({10, 10}, {20, 5});
    EXPECT_EQ(polygon->Node(0), (TMyPoint{20, 5}));
    EXPECT_EQ(polygon->Node(3), (TMyPoint{20, 5}));
    // And handle 0 moves node 3, so either end keeps the ring closed.
    polygon->SetHotHandle(0);
    polygon->MoveHandle({20, 5}, {25, 5});
    EXPECT_EQ(polygon->Node(0), (TMyPoint{25, 5}));
    EXPECT_EQ(polygon->Node(3), (TMyPoint{25, 5}));
    // Other nodes move alone.
    polygon->SetHotHandle(1);
    polygon->MoveHandle({100, 10}, {100, 0});
    EXPECT_EQ(polygon->Node(1), (TMyPoint{100, 0}));
    EXPECT_EQ(polygon->Node(0), (TMyPoint{25, 5}));
    // The centre is the middle of the bounding box: x runs 25..100, giving 62.5, and y runs 0..80,
    // giving 40.
    ExpectPoint(polygon->Center(), {62.5, 40});

    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas(scratch, 96);
    EXPECT_TRUE(polygon->ContainsPoint(canvas, {90, 20}));
    EXPECT_FALSE(polygon->ContainsPoint(canvas, {20, 60}));
}

TEST_F(LineShapeTest, DragWithoutAHandleChangesNoNode)
{
    TMyLine* line = AddFigure<TMyLine>(cad, {{0, 0}, {50, 0}});
    TMyPolygon* polygon = AddFigure<TMyPolygon>(cad, {{0, 0}, {50, 0}, {0, 50}, {0, 0}});
    TMyPolyBezier* curve = AddFigure<TMyPolyBezier>(cad, {{0, 0}, {10, 10}, {20, 10}, {30, 0}});
    // A drag that starts away from every handle must leave each kind of figure unchanged; HandleAt
    // reports -1 there.
    for (TMyShape* shape : std::initializer_list<TMyShape*>{line, polygon, curve}) {
        const TArrMyPoint before = shape->Nodes();
        EXPECT_EQ(shape->HandleAt({300, 300}), -1);
        shape->MoveHandle({300, 300}, {310, 320});
        EXPECT_EQ(shape->Nodes(), before) << shape->ClassName().toStdString();
    }
}

TEST_F(LineShapeTest, PolygonAreaComesFromItsNodesAtEveryZoom)
{
    // A 100 × 50 rectangle has 5000 square units. At 96 pixels per inch a unit is 25.4/96 mm, so
    // the area is 5000 × (25.4/96)² ≈ 350.02 mm².
    TMyPolygon* box = AddFigure<TMyPolygon>(cad, {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}});
    QString text;
    // The area comes from the nodes, not the screen, so changing the zoom changes nothing.
    for (const double zoom : {1.0, 3.0, 0.5}) {
        cad.SetZoom(zoom);
        box->UpdateInfo(text);
        // 5000 square units at 96 pixels per inch.
        EXPECT_EQ(text, QStringLiteral("Area=   350.02mm2")) << zoom;
        EXPECT_EQ(box->Info(), text);
    }
    // In pixels the area equals the node area: the triangle's 90 × 60 / 2 is 2700, and the L's
    // 1600 − 400 is 1200.
    cad.SetTheUNIT(TUnits::pixel);
    const struct {
        TArrMyPoint nodes;
        const char* text;
    } cases[] = {
        {{{0, 0}, {90, 0}, {0, 60}, {0, 0}}, "Area=  2700.00pixel(s)2"},
        // A concave L: a 40 x 40 square less its 20 x 20 corner.
        {{{0, 0}, {40, 0}, {40, 20}, {20, 20}, {20, 40}, {0, 40}, {0, 0}}, "Area=  1200.00pixel(s)2"},
        // Drawn the other way round.
        {{{0, 0}, {0, 60}, {90, 0}, {0, 0}}, "Area=  2700.00pixel(s)2"},
    };
    // The reversed triangle gives the same positive area, so the winding direction does not
    // matter.
    for (const auto& c : cases) {
        TMyPolygon polygon(cad);
        polygon.SetNodes(c.nodes);
        polygon.UpdateInfo(text);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
    }
}

TEST_F(LineShapeTest, LineMeasuresItsLengthPolylinesKeepTheirText)
{
    const struct {
        double zoom;
        float length;  // drawing units: 96 screen pixels at the zoom
        TUnits unit;
        const char* text;
    } cases[] = {
        {1, 96, TUnits::mm, "    25.40 mm"},  {1, 96, TUnits::inch, "     1.00 in"},
        {1, 96, TUnits::pixel, "    96.00 pixel(s)"}, {2, 48, TUnits::mm, "    12.70 mm"},
        {2, 48, TUnits::inch, "     0.50 in"},
    };
    // The length is taken from the nodes: 48 units at zoom 2 read 12.70 mm, half of 96 units at
    // zoom 1. The number is right-aligned in ten characters with two decimals.
    for (const auto& c : cases) {
        cad.SetZoom(c.zoom);
        cad.SetTheUNIT(c.unit);
        TMyLine line(cad);
        line.SetNodes({{0, 0}, {c.length, 0}});
        QString text;
        line.UpdateInfo(text);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        EXPECT_EQ(line.Info(), text);
    }
    // A polyline's UpdateInfo leaves both the passed text and its own Info untouched.
    TMyPolyLine polyline(cad);
    polyline.SetNodes({{0, 0}, {96, 0}, {96, 96}});
    polyline.SetInfo(QStringLiteral("route"));
    QString text = QStringLiteral("untouched");
    polyline.UpdateInfo(text);
    EXPECT_EQ(text, QStringLiteral("untouched"));
    EXPECT_EQ(polyline.Info(), QStringLiteral("route"));
}

TEST_F(LineShapeTest, CurveChainTurnsClicksIntoControlsAndJoints)
{
    // The six clicks gain two midpoint nodes: (35,10) between (30,20) and (40,0), and (60,-20)
    // between (50,-20) and (70,-20).
    TMyPolyBezier curve(cad);
    EXPECT_FALSE(Click(curve, {{0, 0}, {10, 20}, {30, 20}, {40, 0}, {50, -20}, {70, -20}}));
    EXPECT_EQ(curve.Nodes(),
              (TArrMyPoint{{0, 0}, {10, 20}, {30, 20}, {35, 10}, {40, 0}, {50, -20}, {60, -20}, {70, -20}}));

    // Four clicks and a second click on the fourth.
    TMyPolyBezier short_(cad);
    // The second click on (40,0) completes the chain and pads it with two more copies of that
    // point, giving seven nodes.
    EXPECT_FALSE(Click(short_, {{0, 0}, {10, 20}, {30, 20}, {40, 0}}));
    EXPECT_TRUE(Click(short_, {{40, 0}}));
    EXPECT_EQ(short_.Nodes(), (TArrMyPoint{{0, 0}, {10, 20}, {30, 20}, {35, 10}, {40, 0}, {40, 0}, {40, 0}}));

    // A double click after one curve leaves its four nodes.
    TMyPolyBezier single(cad);
    // A chain that is exactly one curve keeps its four nodes when a double click completes it.
    single.SetNodes({{0, 0}, {10, 20}, {30, 20}, {40, 0}});
    EXPECT_TRUE(Click(single, {{40, 0}}));
    EXPECT_EQ(single.NodeCount(), 4);
    // Three nodes are no curve yet.
    TMyPolyBezier three(cad);
    // With only three clicks, one of them repeated, the curve cannot complete.
    EXPECT_FALSE(Click(three, {{0, 0}, {10, 20}, {10, 20}}));
}

TEST_F(LineShapeTest, DraggingAControlTurnsItsPartnerAboutTheJoint)
{
    // Joints are nodes 0, 3 and 6; nodes 1, 2, 4 and 5 are controls.
    const TArrMyPoint nodes = {{0, 50}, {20, 0}, {50, 0}, {100, 0}, {150, 0}, {180, 0}, {200, 50}};
    const struct {
        int handle;
        QPoint from, to;
        TArrMyPoint expected;
    } cases[] = {
        // The control before joint 3 goes up: the one after it turns down.
        {2, {50, 0}, {100, -50}, {{0, 50}, {20, 0}, {100, -50}, {100, 0}, {100, 50}, {180, 0}, {200, 50}}},
        // The control after the joint, the other way.
        {4, {150, 0}, {100, 50}, {{0, 50}, {20, 0}, {100, -50}, {100, 0}, {100, 50}, {180, 0}, {200, 50}}},
        // The joint takes both controls along.
        {3, {100, 0}, {110, 5}, {{0, 50}, {20, 0}, {60, 5}, {110, 5}, {160, 5}, {180, 0}, {200, 50}}},
        // The start, the end and their controls move alone.
        {1, {20, 0}, {20, 10}, {{0, 50}, {20, 10}, {50, 0}, {100, 0}, {150, 0}, {180, 0}, {200, 50}}},
        {6, {200, 50}, {190, 40}, {{0, 50}, {20, 0}, {50, 0}, {100, 0}, {150, 0}, {180, 0}, {190, 40}}},
    };
    for (const auto& c : cases) {
        TMyPolyBezier* curve = AddFigure<TMyPolyBezier>(cad, nodes);
        // MoveHandle acts on the hot handle set here.
        curve->SetHotHandle(c.handle);
        // The control's offset from joint 3 turns from (-50,0) to (0,-50), a quarter turn. Its
        // partner's (50,0) turns the same way to (0,50) and keeps its own length.
        curve->MoveHandle(c.from, c.to);
        for (int i = 0; i < curve->NodeCount(); ++i)
            ExpectPoint(curve->Node(i), c.expected[static_cast<size_t>(i)], 1e-3);
    }
    // The turn is snapped like every rotation drag.
    cad.SetRotateConstraintDegree(60);
    TMyPolyBezier* snapped = AddFigure<TMyPolyBezier>(cad, nodes);
    snapped->SetHotHandle(2);
    snapped->MoveHandle({50, 0}, {100, -50});  // 90 degrees, snapped to 120
    ExpectPoint(snapped->Node(4), MyPoint(100 + 50 * std::cos(120 * kPi / 180), 50 * std::sin(120 * kPi / 180)));
}

TEST_F(LineShapeTest, CurveChainIsHitNearItsCurveOnly)
{
    // A single cubic segment: joints (0,50) and (100,0), controls (20,0) and (50,0).
    TMyPolyBezier* curve = AddFigure<TMyPolyBezier>(cad, {{0, 50}, {20, 0}, {50, 0}, {100, 0}});
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas(scratch, 96);
    // The middle of the curve is (38.75, 6.25).
    EXPECT_TRUE(curve->ContainsPoint(canvas, {39, 6}));
    // (39,14) is about 8 pixels from the curve and still hits. (39,40) is far off it, though it
    // lies inside the control polygon.
    EXPECT_TRUE(curve->ContainsPoint(canvas, {39, 14}));
    EXPECT_FALSE(curve->ContainsPoint(canvas, {39, 40}));
    EXPECT_TRUE(curve->ContainsPoint(canvas, {95, 3}));
    EXPECT_FALSE(curve->ContainsPoint(canvas, {100, 30}));
}

TEST_F(LineShapeTest, RulerTextStandsUprightAboveTheRuler)
{
    // The text is red, so counting red pixels above y 57 and below shows on which side of the
    // ruler at y 60 it is drawn, for both directions.
    for (const bool rightToLeft : {true, false}) {
        const TArrMyPoint nodes =
            rightToLeft ? TArrMyPoint{{150, 60}, {50, 60}} : TArrMyPoint{{50, 60}, {150, 60}};
        TMyRuleLine* ruler = AddFigure<TMyRuleLine>(cad, nodes);
        ruler->Font().SetColor(clRed);
        const QImage image = Rendered(*ruler, {200, 120});
        int above = 0;
        int below = 0;
        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < 200; ++x) {
                if (IsReddish(image.pixel(x, y)))
                    (y < 57 ? above : below) += 1;
            }
        }
        EXPECT_GT(above, 20) << rightToLeft;
        EXPECT_EQ(below, 0) << rightToLeft;
        // The ruler's direction is kept; its Info is the length it shows.
        EXPECT_NEAR(ruler->Angle(), rightToLeft ? kPi : 0, 1e-6);
        // 100 units at 96 pixels per inch is 100 × 25.4 / 96 ≈ 26.46 mm, shown right-aligned.
        EXPECT_EQ(ruler->Info(), QStringLiteral("    26.46 mm"));
        // Centred over the ruler: as much text left of its middle as right.
        const auto placed = ruler->PlaceText([](const QString&) { return QSize(40, 12); });
        EXPECT_NEAR(placed.Origin.x(), 80, 1.0);
        EXPECT_NEAR(placed.Origin.y(), 60 - 12 - 3, 1.0);
        // Even when the ruler points left (angle π), the text angle is a whole number of turns, so
        // it is drawn upright.
        EXPECT_NEAR(std::fmod(placed.Angle, 2 * kPi), 0, 1e-6);
    }
}

TEST_F(LineShapeTest, RulerShowsTheUsersTextAndLeavesInfo)
{
    TMyRuleLine* ruler = AddFigure<TMyRuleLine>(cad, {{20, 60}, {180, 60}});
    // Info is set first to check that showing user text does not overwrite it.
    ruler->SetInfo(QStringLiteral("kept"));
    ruler->SetShowUserInfo(true);
    ruler->SetUserInfo(QStringLiteral("Boundary"));
    ruler->SetTickStyle(TTickStyle::tsNone);
    const QImage image = Rendered(*ruler, {200, 120});
    EXPECT_EQ(ruler->Info(), QStringLiteral("kept"));
    EXPECT_EQ(ruler->PlaceText([](const QString& t) { return QSize(static_cast<int>(t.size()) * 5, 10); }).Text,
              QStringLiteral("Boundary"));
    // No tick crosses the line at its ends.
    EXPECT_TRUE(IsWhite(image, 20, 52));
    EXPECT_TRUE(IsWhite(image, 180, 68));
    ruler->SetTickStyle(TTickStyle::tsLine);
    const QImage ticked = Rendered(*ruler, {200, 120});
    // With tsLine both end samples are inked.
    EXPECT_FALSE(IsWhite(ticked, 20, 52));
    EXPECT_FALSE(IsWhite(ticked, 180, 68));
}

TEST_F(LineShapeTest, DraggingARulerEndRenewsItsAngleAndLength)
{
    TMyRuleLine* ruler = AddFigure<TMyRuleLine>(cad, {{0, 0}, {96, 0}});
    ruler->SetHotHandle(1);
    // √(96² + 96²) ≈ 135.76 pixels, rounded to 136 before conversion: 136 × 25.4 / 96 ≈ 35.98 mm.
    ruler->MoveHandle({96, 0}, {96, 96});
    EXPECT_EQ(ruler->Node(1), (TMyPoint{96, 96}));
    EXPECT_NEAR(ruler->Angle(), kPi / 4, 1e-6);
    EXPECT_EQ(ruler->Info(), QStringLiteral("35.98 mm"));  // 136 pixels, no blanks around
    ruler->SetHotHandle(0);
    // Both nodes now have x 96, so the ruler points straight down: π/2, stored as a float.
    ruler->MoveHandle({0, 0}, {96, 0});
    EXPECT_NEAR(ruler->Angle(), 1.5707964, 1e-6);
    ExpectPoint(ruler->Center(), {96, 48});
}

TEST_F(LineShapeTest, CircleArcRunsFromStartToEndOverTheSideItsCircleGives)
{
    // The three nodes lie on the circle with centre (50,0) and radius 50.
    TMyElliArc* arc = AddFigure<TMyElliArc>(cad, {{0, 0}, {50, 50}, {100, 0}});
    ExpectPoint(arc->GetCenter(), {50, 0});
    QPointF centre;
    // The centre is written through the optional last pointer argument; an empty result means no
    // circle was found.
    const auto points = CircleArcPoints({0, 0}, {50, 50}, {100, 0}, TArcStyle::asArc, &centre);
    ASSERT_TRUE(points.has_value());
    EXPECT_EQ(centre, QPointF(50, 0));
    EXPECT_EQ(points->first(), QPointF(0, 0));
    double nearestTop = 1e9;
    // The middle node is at (50,50), yet every point has y ≤ 3 and one comes within 2 of the
    // circle's top (50,-50).
    for (const QPointF& p : *points) {
        EXPECT_NEAR(std::hypot(p.x() - 50, p.y()), 50, 1.0);
        // The arc runs over the top; its last step reaches just past the end.
        EXPECT_LE(p.y(), 3);
        nearestTop = std::min(nearestTop, std::hypot(p.x() - 50, p.y() + 50));
    }
    EXPECT_LT(nearestTop, 2);
    EXPECT_NEAR(points->last().x(), 100, 1.0);
    // The circle's top lies in the shape's extent.
    EXPECT_TRUE(arc->Extent().contains(QPointF(50, -50)));
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas(scratch, 96);
    // The area inside the nodes' triangle counts as a hit even though the drawn arc is on the far
    // side.
    EXPECT_TRUE(arc->ContainsPoint(canvas, {50, 20}));   // inside the nodes' triangle
    EXPECT_TRUE(arc->ContainsPoint(canvas, {50, -45}));  // near the arc
    EXPECT_FALSE(arc->ContainsPoint(canvas, {50, -80}));
}

TEST_F(LineShapeTest, ArcStylesCloseAndFillTheCircularArcOnly)
{
    // Only circle mode fills, and only in the chord and sector styles. The ellipse-mode sector
    // stays unfilled at the sampled point (70,50), 20 above the circle's centre (70,70).
    const struct {
        TArcMode mode;
        TArcStyle style;
        bool filled;
    } cases[] = {
        {TArcMode::amCircle, TArcStyle::asArc, false},
        {TArcMode::amCircle, TArcStyle::asChord, true},
        {TArcMode::amCircle, TArcStyle::asSector, true},
        {TArcMode::amEllipse, TArcStyle::asSector, false},
    };
    for (const auto& c : cases) {
        TMyElliArc* arc = AddFigure<TMyElliArc>(cad, {{20, 70}, {70, 120}, {120, 70}});
        arc->Brush().SetColor(clBlue);
        arc->SetArcMode(c.mode);
        arc->SetArcStyle(c.style);
        const QImage image = Rendered(*arc, {160, 140});
        EXPECT_EQ(image.pixel(70, 50) == qRgb(0, 0, 255), c.filled) << static_cast<int>(c.style);
    }
    // The sector's outline runs through the circle's centre.
    const auto sector = CircleArcPoints({20, 70}, {70, 120}, {120, 70}, TArcStyle::asSector);
    ASSERT_TRUE(sector.has_value());
    // A sector outline ends by going through the centre and back to its first point.
    EXPECT_EQ((*sector)[sector->size() - 2], QPointF(70, 70));
    EXPECT_EQ(sector->last(), sector->first());
    // In ellipse mode the curve leaves the start and ends at the end.
    const QPolygonF curve = EllipseArcPoints({20, 70}, {70, 120}, {120, 70});
    EXPECT_EQ(curve.first(), QPointF(20, 70));
    EXPECT_EQ(curve.last(), QPointF(120, 70));
    EXPECT_NEAR(curve[curve.size() / 2].y(), 90, 3);
}

TEST_F(LineShapeTest, ArcThroughPointsOnOneLineDrawsNothingAndStaysFinite)
{
    // Three points on one line, or a repeated point, give no circle. The result is empty, nothing
    // is drawn and no message appears.
    platform::vcl::RecordingDialogs dialogs;
    EXPECT_FALSE(CircleArcPoints({0, 0}, {50, 0}, {100, 0}, TArcStyle::asSector).has_value());
    EXPECT_FALSE(CircleArcPoints({0, 0}, {50, 50}, {50, 50}, TArcStyle::asArc).has_value());
    TMyElliArc* arc = AddFigure<TMyElliArc>(cad, {{10, 10}, {60, 10}, {110, 10}});
    arc->SetArcStyle(TArcStyle::asSector);
    const QImage image = Rendered(*arc, {140, 40});
    EXPECT_EQ(image, [] {
        QImage white(140, 40, QImage::Format_RGB32);
        white.fill(Qt::white);
        return white;
    }());
    // With no circle the centre is reported as (60,10).
    ExpectPoint(arc->GetCenter(), {60, 10});
    // Rotating and flipping a figure with no circle must still leave every node finite.
    arc->SetAngle(0.5f);
    arc->SetIsFlipHorz(true);
    arc->SetIsFlipVert(true);
    for (const TMyPoint& p : arc->Nodes()) {
        EXPECT_TRUE(std::isfinite(p.X));
        EXPECT_TRUE(std::isfinite(p.Y));
    }
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(LineShapeTest, ArcIsCompleteWithAThirdDistinctNode)
{
    // A repeated click is not stored: the count stays at 1, then reaches 2 only with a new point.
    TMyElliArc arc(cad);
    // A double click on the start adds no second node.
    EXPECT_FALSE(Click(arc, {{10, 10}, {10, 10}}));
    EXPECT_EQ(arc.NodeCount(), 1);
    EXPECT_FALSE(Click(arc, {{60, 60}, {60, 60}}));
    EXPECT_EQ(arc.NodeCount(), 2);
    EXPECT_TRUE(Click(arc, {{110, 10}}));
    EXPECT_EQ(arc.Nodes(), (TArrMyPoint{{10, 10}, {60, 60}, {110, 10}}));
}

TEST_F(LineShapeTest, FlippedArcKeepsRunningFromItsFirstNodeToItsLast)
{
    TMyElliArc* arc = AddFigure<TMyElliArc>(cad, {{0, 0}, {50, 50}, {100, 0}});
    arc->SetIsFlipVert(true);
    // Mirrored about the circle's centre (50, 0), then the ends exchanged.
    EXPECT_EQ(arc->Nodes(), (TArrMyPoint{{100, 0}, {50, -50}, {0, 0}}));
    EXPECT_TRUE(arc->IsFlipVert());
    arc->SetIsFlipHorz(true);
    // Mirroring the flipped nodes about x 50 gives (0,0), (50,-50), (100,0), and exchanging the
    // ends restores the same list.
    EXPECT_EQ(arc->Nodes(), (TArrMyPoint{{100, 0}, {50, -50}, {0, 0}}));
}

}  // namespace
}  // namespace desktop::components::cad
