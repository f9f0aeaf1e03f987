// The drawing unit's plain routines: rounding, point lists, rotation, angles,
// line crossings, arrowheads and the quadrant tests.
#include <gtest/gtest.h>

#include <cmath>

#include "desktop/components/cad/Geometry.h"
#include "platform/vcl/Dialogs.h"

namespace desktop::components::cad {
namespace {

// Shared tolerance for point checks whose values come out exact or nearly so; checks built from
// sines and cosines pass a looser 1e-3.
constexpr float kTolerance = 1e-4f;

// Compares each coordinate on its own, so a failure report names the coordinate that is off.
void ExpectPoint(TMyPoint actual, double x, double y, double tolerance = kTolerance)
{
    EXPECT_NEAR(actual.X, x, tolerance);
    EXPECT_NEAR(actual.Y, y, tolerance);
}

// The cases pin rounding to the nearest integer with halves going to the even neighbour: 0.5 gives
// 0, 1.5 and 2.5 give 2, -0.5 gives 0, -1.5 and -2.5 give -2. The pair 3.49 and 3.51 shows values
// off the half round the ordinary way.
TEST(Geometry, PointOfRoundsHalvesToEven)
{
    const struct {
        float x, y;
        int rx, ry;
    } cases[] = {{0.5f, 1.5f, 0, 2}, {2.5f, -0.5f, 2, 0}, {-1.5f, -2.5f, -2, -2}, {3.49f, 3.51f, 3, 4}};
    for (const auto& c : cases) {
        const QPoint p = PointOf(TMyPoint{c.x, c.y});
        EXPECT_EQ(p, QPoint(c.rx, c.ry)) << c.x << "," << c.y;
    }
}

TEST(Geometry, DistancesDifferencesAndRectangles)
{
    // A 3-4-5 triangle gives an exact whole distance, so the rounding in the next check is the
    // only rounding here.
    EXPECT_EQ(MyDistance({0, 0}, {3, 4}), 5);
    EXPECT_EQ(MyDistance({0, 0}, {1, 1}), 1);  // 1.414 rounds down
    ExpectPoint(Difference(TMyPoint{1, 2}, TMyPoint{4, -1}), 3, -3);
    EXPECT_EQ(Difference(QPoint(1, 2), QPoint(5, 7)), QPointF(4, 5));
    EXPECT_EQ(Difference(QPoint(5, 7), 1, 2), QPointF(4, 5));
    // The corners are given in any order: left and top take the smaller x and y (3 and 2), right
    // and bottom the larger.
    EXPECT_EQ(RectOfPoints({10, 2}, {3, 8}), (TIntRect{3, 2, 10, 8}));
    // Each side moves outward by the amount, so the rectangle grows by 4 in width and in height.
    EXPECT_EQ(InflatedRect({3, 2, 10, 8}, 2), (TIntRect{1, 0, 12, 10}));
    // The same halves-to-even rule as PointOf: 0.5 gives 0, 1.5 and 2.5 give 2, and 3.6 gives 4.
    EXPECT_EQ(RoundRectF({0.5f, 1.5f, 2.5f, 3.6f}), (TIntRect{0, 2, 2, 4}));
    const TMyRect moved = OffsetRectF({1, 2, 3, 4}, 10, 20);
    EXPECT_EQ(moved.Left, 11);
    EXPECT_EQ(moved.Bottom, 24);

    // An empty list yields a zero rectangle rather than a min/max left at extreme values.
    const TMyRect none = BoundsOfPoints({});
    EXPECT_EQ(none.Left, 0);
    EXPECT_EQ(none.Right, 0);
    const TMyRect b = BoundsOfPoints({{5, -1}, {-2, 7}, {3, 3}});
    EXPECT_EQ(b.Left, -2);
    EXPECT_EQ(b.Top, -1);
    EXPECT_EQ(b.Right, 5);
    EXPECT_EQ(b.Bottom, 7);

    // Left and top edges inside, right and bottom outside.
    const TIntRect r{0, 0, 10, 10};
    // The rectangle is half-open, so 9 is the last covered coordinate of a 0..10 rectangle.
    EXPECT_TRUE(PtInRect(r, {0, 0}));
    EXPECT_TRUE(PtInRect(r, {9, 9}));
    EXPECT_FALSE(PtInRect(r, {10, 5}));
    EXPECT_FALSE(PtInRect(r, {5, 10}));
}

TEST(Geometry, PointListEditing)
{
    TArrMyPoint points;
    EXPECT_TRUE(AppendPoint({1, 1}, points));
    EXPECT_TRUE(AppendPoint({3, 3}, points));
    // Insertion is only allowed before an existing point. Index 2 equals the size, so it fails,
    // and appending is left to AppendPoint.
    EXPECT_FALSE(InsertPoint({9, 9}, -1, points));
    EXPECT_FALSE(InsertPoint({9, 9}, 2, points));  // past the last index
    EXPECT_TRUE(InsertPoint({2, 2}, 1, points));
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1], (TMyPoint{2, 2}));
    EXPECT_EQ(points[2], (TMyPoint{3, 3}));
    // An out-of-range delete leaves the list as it was and does not fail.
    DeletePointAt(5, points);
    EXPECT_EQ(points.size(), 3u);
    DeletePointAt(0, points);
    EXPECT_EQ(points.front(), (TMyPoint{2, 2}));
    EXPECT_TRUE(IsValidIndex(1, points));
    EXPECT_FALSE(IsValidIndex(2, points));
    EXPECT_FALSE(IsValidIndex(-1, points));
}

TEST(Geometry, RotatePointTurnsClockwiseOnTheScreen)
{
    // y grows downwards: a quarter turn takes the point right of the centre below it.
    ExpectPoint(RotatePoint({20, 10}, {10, 10}, kPi / 2), 10, 20);
    // A further quarter turn carries the point below the centre to its left, confirming the
    // clockwise sense on screen.
    ExpectPoint(RotatePoint({10, 20}, {10, 10}, kPi / 2), 0, 10);
    // A point on the centre stays put for any angle.
    ExpectPoint(RotatePoint({13, 14}, {13, 14}, 1.0), 13, 14);
    // Turning by an angle and then by its negative returns the start point, within the float
    // tolerance.
    ExpectPoint(RotatePoint(RotatePoint({7, 3}, {1, 2}, 0.7), {1, 2}, -0.7), 7, 3);
}

TEST(Geometry, NormalizeAngleKeepsWithinTwoPi)
{
    // Whole turns are removed with the sign kept. 5π becomes π and -7π becomes -π, not π. Exactly
    // 2π is left as it is, so the upper bound is included.
    double a = 5 * kPi;
    NormalizeAngle(a);
    EXPECT_NEAR(a, kPi, 1e-9);
    a = -7 * kPi;
    NormalizeAngle(a);
    EXPECT_NEAR(a, -kPi, 1e-9);
    a = 2 * kPi;
    NormalizeAngle(a);
    EXPECT_NEAR(a, 2 * kPi, 1e-9);
}

TEST(Geometry, AngleOfVectorByQuadrant)
{
    const struct {
        TMyPoint a;
        double angle;
    } cases[] = {
        {{10, 0}, 0},
        {{10, 10}, kPi / 4},
        {{0, 10}, kPi / 2},
        {{-10, 10}, 3 * kPi / 4},
        {{-10, 0}, kPi},
        {{-10, -10}, 5 * kPi / 4},
        {{0, -10}, 3 * kPi / 2},
        {{10, -10}, 7 * kPi / 4},
    };
    // Angles run from the positive x axis toward positive y, that is, downwards on screen, and lie
    // in 0..2π. (0,-10) gives 3π/2, never -π/2.
    for (const auto& c : cases)
        EXPECT_NEAR(AngleOfVector(c.a, {0, 0}), c.angle, 1e-6) << c.a.X << "," << c.a.Y;
}

TEST(Geometry, LineIntersection)
{
    // One horizontal and one vertical line, as the boxes' centres use it.
    ExpectPoint(*LineIntersection({0, 5}, {10, 5}, {3, 0}, {3, 10}), 3, 5);
    // Swapping which line comes first gives the same crossing.
    ExpectPoint(*LineIntersection({3, 0}, {3, 10}, {0, 5}, {10, 5}), 3, 5);
    // Two diagonals of a square.
    ExpectPoint(*LineIntersection({0, 0}, {10, 10}, {10, 0}, {0, 10}), 5, 5);
}

TEST(Geometry, ParallelLinesHaveNoIntersectionAndShowNothing)
{
    // Records any message box the geometry code might raise, so the test can prove none appears
    // for parallel input.
    platform::vcl::RecordingDialogs dialogs;
    EXPECT_FALSE(LineIntersection({0, 0}, {10, 0}, {0, 5}, {10, 5}).has_value());      // horizontal
    EXPECT_FALSE(LineIntersection({0, 0}, {10, 10}, {0, 5}, {10, 15}).has_value());    // equal slopes
    EXPECT_FALSE(LineIntersection({0, 0}, {10, 0}, {20, 0}, {30, 0}).has_value());     // one line
    EXPECT_FALSE(LineIntersection({4, 0}, {4, 10}, {6, 0}, {6, 10}).has_value());      // vertical
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST(Geometry, ArrowWingsLieOnTheSideOfTheLine)
{
    // A horizontal line ending at (100, 0): both wings 30 back along it, 10 degrees off.
    const double half = 10 * kPi / 180;
    // The arguments are the tip, the far point of the line, the wing length and the half angle.
    // The first wing comes out on the positive-y side for a line running right.
    auto [w1, w2] = ArrowWings({100, 0}, {0, 0}, 30, half);
    ExpectPoint(w1, 100 - 30 * std::cos(half), 30 * std::sin(half), 1e-3);
    ExpectPoint(w2, 100 - 30 * std::cos(half), -30 * std::sin(half), 1e-3);
    // Pointing left the wings lie to the right of the tip.
    std::tie(w1, w2) = ArrowWings({0, 0}, {100, 0}, 30, half);
    EXPECT_GT(w1.X, 0);
    EXPECT_GT(w2.X, 0);
    // A vertical line pointing down: wings above the tip, one each side.
    std::tie(w1, w2) = ArrowWings({0, 100}, {0, 0}, 20, half);
    EXPECT_LT(w1.Y, 100);
    EXPECT_LT(w2.Y, 100);
    // The wings are symmetric about the vertical line, so their x values are opposite.
    EXPECT_NEAR(w1.X, -w2.X, 1e-3);
    // A diagonal: the wings mirror each other across it.
    std::tie(w1, w2) = ArrowWings({100, 100}, {0, 0}, 30, half);
    // On the 45° diagonal the two wings are mirror images across y = x, so each one's coordinates
    // are the other's swapped.
    EXPECT_NEAR(w1.X, w2.Y, 1e-3);
    EXPECT_NEAR(w1.Y, w2.X, 1e-3);
    // Each wing lies exactly the wing length from the tip.
    EXPECT_NEAR(std::hypot(w1.X - 100, w1.Y - 100), 30, 1e-3);
}

TEST(Geometry, PointTowardLiesOnTheLine)
{
    // The first point moves the given distance toward the second.
    ExpectPoint(PointToward({100, 0}, {0, 0}, 5), 95, 0, 1e-3);
    ExpectPoint(PointToward({0, 0}, {0, 100}, 10), 0, 10, 1e-3);
    // The unit vector from (30,40) to the origin is (-0.6,-0.8). Five units along it is (-3,-4),
    // giving (27,36).
    ExpectPoint(PointToward({30, 40}, {0, 0}, 5), 27, 36, 1e-3);
}

TEST(Geometry, QuadrantTestsHaveTwoUnitsOfTolerance)
{
    // b is the reference point; each case places a relative to it.
    const TMyPoint b{50, 50};
    const struct {
        TMyPoint a;
        bool rightAbove, rightBelow, leftBelow, leftAbove;
    } cases[] = {
        {{60, 40}, true, false, false, false},
        {{60, 60}, false, true, false, false},
        {{40, 60}, false, false, true, false},
        {{40, 40}, false, false, false, true},
        {{52, 52}, true, true, true, true},  // within the tolerance every test holds
        {{51, 51}, false, false, false, true},
    };
    // The last two cases pin the tolerance boundary. At exactly 2 right and 2 below all four tests
    // hold. At 1 right and 1 below only LeftAbove holds.
    for (const auto& c : cases) {
        EXPECT_EQ(RightAbove(c.a, b), c.rightAbove) << c.a.X << "," << c.a.Y;
        EXPECT_EQ(RightBelow(c.a, b), c.rightBelow) << c.a.X << "," << c.a.Y;
        EXPECT_EQ(LeftBelow(c.a, b), c.leftBelow) << c.a.X << "," << c.a.Y;
        EXPECT_EQ(LeftAbove(c.a, b), c.leftAbove) << c.a.X << "," << c.a.Y;
    }
}

}  // namespace
}  // namespace desktop::components::cad
