/*
 * Implements the shared geometry helpers. Conversions from float points to integer points go
 * through Round, so NaN or out-of-range coordinates are held to int instead of overflowing.
 * Differences, distances, rotations and slopes are computed in double from the float fields. The
 * point-list helpers edit a TArrMyPoint in place and check indexes first. Angles follow screen
 * axes, with y pointing down. The arrowhead helpers Wing and WingStart share one convention: the
 * angle is measured from the vertical through the tip, and the signs come from which side of the
 * tip the other point lies.
 */
#include "desktop/components/cad/Geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/vcl/Numbers.h"

namespace desktop::components::cad {

QPoint PointOf(TMyPoint p) { return {Round(p.X), Round(p.Y)}; }

QPoint PointOf(QPointF p) { return {Round(p.x()), Round(p.y())}; }

TMyPoint MyPointOf(QPoint p) { return {static_cast<float>(p.x()), static_cast<float>(p.y())}; }

TMyPoint MyPoint(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }

int64_t RoundSaturated(double v)
{
    // 4e18 stays below the int64 limit of about 9.22e18. NaN is caught first because std::clamp
    // would pass NaN straight through to Round64.
    constexpr double kLimit = 4.0e18;
    if (std::isnan(v))
        return 0;
    return platform::vcl::Round64(std::clamp(v, -kLimit, kLimit));
}

int MyDistance(TMyPoint a, TMyPoint b)
{
    // The coordinates are widened to double before subtracting. For example, (0,0) to (3,4) gives
    // 5.
    return Round(std::hypot(static_cast<double>(b.X) - a.X, static_cast<double>(b.Y) - a.Y));
}

TMyPoint Difference(TMyPoint a, TMyPoint b) { return {b.X - a.X, b.Y - a.Y}; }

QPointF Difference(QPoint a, QPoint b) { return QPointF(b.x() - a.x(), b.y() - a.y()); }

QPointF Difference(QPoint p, int x, int y) { return QPointF(p.x() - x, p.y() - y); }

TIntRect InflatedRect(const TIntRect& r, int d) { return {r.Left - d, r.Top - d, r.Right + d, r.Bottom + d}; }

TIntRect RectOfPoints(QPoint a, QPoint b)
{
    // The corners are ordered whichever point comes first. For example, (5,2) and (1,7) give
    // (1,2,5,7).
    return {std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()), std::max(a.y(), b.y())};
}

TIntRect RoundRectF(const TMyRect& r) { return {Round(r.Left), Round(r.Top), Round(r.Right), Round(r.Bottom)}; }

TMyRect OffsetRectF(const TMyRect& r, float dx, float dy)
{
    return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

TMyRect BoundsOfPoints(const TArrMyPoint& points)
{
    if (points.empty())
        return {};
    // Seeding with the first point, not with zeros, keeps the bounds right when every point is
    // negative or far from the origin.
    TMyRect r{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const TMyPoint& p : points) {
        r.Left = std::min(r.Left, p.X);
        r.Top = std::min(r.Top, p.Y);
        r.Right = std::max(r.Right, p.X);
        r.Bottom = std::max(r.Bottom, p.Y);
    }
    return r;
}

// Built from a point and a size, so the width is exactly Right − Left. QRect's
// top-left/bottom-right constructor would add one, because its corners are inclusive.
QRect ToQRect(const TIntRect& r) { return QRect(QPoint(r.Left, r.Top), QSize(r.Right - r.Left, r.Bottom - r.Top)); }

bool PtInRect(const TIntRect& r, QPoint p)
{
    // The test is half-open. For example, with R = (0,0,10,10), the point (9,9) is inside and
    // (10,5) is not.
    return p.x() >= r.Left && p.x() < r.Right && p.y() >= r.Top && p.y() < r.Bottom;
}

bool AppendPoint(TMyPoint p, TArrMyPoint& points)
{
    points.push_back(p);
    return true;
}

bool InsertPoint(TMyPoint p, int i, TArrMyPoint& points)
{
    // The new point goes before index i, so i equal to the list size is refused. With three
    // points, only 0, 1 and 2 are accepted.
    if (i < 0 || i > static_cast<int>(points.size()) - 1)
        return false;
    points.insert(points.begin() + i, p);
    return true;
}

void DeletePointAt(int i, TArrMyPoint& points)
{
    if (IsValidIndex(i, points))
        points.erase(points.begin() + i);
}

bool IsValidIndex(int i, const TArrMyPoint& points) { return i >= 0 && i < static_cast<int>(points.size()); }

TMyPoint RotatePoint(TMyPoint p, TMyPoint centre, double a)
{
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double dx = static_cast<double>(p.X) - centre.X;
    const double dy = static_cast<double>(p.Y) - centre.Y;
    // This is the standard rotation matrix. For example, (1,0) about the origin by π/2 gives
    // (0,1), which with y pointing down lies below the centre: a clockwise quarter turn.
    return MyPoint(centre.X + c * dx - s * dy, centre.Y + s * dx + c * dy);
}

void NormalizeAngle(double& a)
{
    // Each loop takes off or adds one full turn. Exactly ±2π is kept, and 7.0 becomes about 0.717.
    while (a > 2 * kPi)
        a -= 2 * kPi;
    while (a < -2 * kPi)
        a += 2 * kPi;
}

void NormalizeAngle(float& a)
{
    double d = a;
    NormalizeAngle(d);
    a = static_cast<float>(d);
}

double AngleOfVector(TMyPoint a, TMyPoint b)
{
    const double dx = static_cast<double>(a.X) - b.X;
    const double dy = static_cast<double>(a.Y) - b.Y;
    // A vertical vector points up (3π/2) when dy < 0 and down (π/2) otherwise. Two equal points
    // also give π/2.
    if (dx == 0)
        return dy < 0 ? 3 * kPi / 2 : kPi / 2;
    // atan yields −π/2..π/2. Adding π covers the left half, and adding 2π covers dx > 0 with dy <
    // 0. For example, A − B = (−1,−1) gives π/4 + π = 5π/4.
    double angle = std::atan(dy / dx);
    if (dx < 0)
        angle += kPi;
    else if (dy < 0)
        angle += 2 * kPi;
    return angle;
}

std::optional<TMyPoint> LineIntersection(TMyPoint p1, TMyPoint p2, TMyPoint p3, TMyPoint p4)
{
    // Verticality is tested by exact equality of the float x coordinates.
    const bool firstVertical = p1.X == p2.X;
    const bool secondVertical = p3.X == p4.X;
    if (firstVertical && secondVertical)
        return std::nullopt;
    if (firstVertical) {
        const double m2 = (static_cast<double>(p4.Y) - p3.Y) / (static_cast<double>(p4.X) - p3.X);
        // The first line is vertical, so the crossing lies at its x, on the second line.
        return MyPoint(p1.X, p3.Y + m2 * (static_cast<double>(p1.X) - p3.X));
    }
    const double m1 = (static_cast<double>(p2.Y) - p1.Y) / (static_cast<double>(p2.X) - p1.X);
    if (secondVertical)
        return MyPoint(p3.X, p1.Y + m1 * (static_cast<double>(p3.X) - p1.X));
    const double m2 = (static_cast<double>(p4.Y) - p3.Y) / (static_cast<double>(p4.X) - p3.X);
    // Equal slopes mean the lines are parallel or the same line; both cases give nothing.
    if (m1 == m2)
        return std::nullopt;
    // This solves y1 + m1(x − x1) = y3 + m2(x − x3) for x. For example, y = x and y = −x + 4 meet
    // at (2,2).
    const double x = (static_cast<double>(p1.Y) - p3.Y + p3.X * m2 - p1.X * m1) / (m2 - m1);
    return MyPoint(x, p1.Y + m1 * (x - p1.X));
}

namespace {

// A point at the given angle from the vertical through Tip, on From's side
// of the tip in x and in y.
TMyPoint Wing(TMyPoint tip, TMyPoint from, double length, double angle)
{
    // The signs send the point to From's side of the tip, so the sine and cosine only need angles
    // in 0..π/2.
    const double sx = from.X < tip.X ? -1.0 : 1.0;
    const double sy = from.Y < tip.Y ? -1.0 : 1.0;
    return MyPoint(tip.X + sx * length * std::sin(angle), tip.Y + sy * length * std::cos(angle));
}

// Angle of the line from the vertical, less the half angle of the head.
double WingStart(TMyPoint tip, TMyPoint from, double halfAngle)
{
    // A horizontal line makes π/2 with the vertical; this also avoids dividing by zero.
    if (tip.Y == from.Y)
        return kPi / 2 - halfAngle;
    // The absolute atan of dx/dy is the line's angle from the vertical, 0..π/2. Wing's signs
    // supply the quadrant.
    return std::abs(std::atan((static_cast<double>(tip.X) - from.X) / (static_cast<double>(tip.Y) - from.Y))) -
           halfAngle;
}

}  // namespace

std::pair<TMyPoint, TMyPoint> ArrowWings(TMyPoint tip, TMyPoint from, double length, double halfAngle)
{
    const double t = WingStart(tip, from, halfAngle);
    // The two wings sit at the line's angle minus and plus HalfAngle.
    return {Wing(tip, from, length, t), Wing(tip, from, length, t + 2 * halfAngle)};
}

TMyPoint PointToward(TMyPoint tip, TMyPoint from, double distance)
{
    // With a half angle of 0 the point lies on the line. For example, tip (0,0), from (0,10) and
    // distance 3 give (0,3).
    return Wing(tip, from, distance, WingStart(tip, from, 0));
}

// The tolerance shifts each boundary by 2 in one direction only. For example, A (5,6) against B
// (3,4) counts as both RightAbove and RightBelow.
bool RightAbove(TMyPoint a, TMyPoint b) { return a.X >= b.X + 2 && a.Y <= b.Y + 2; }

bool RightBelow(TMyPoint a, TMyPoint b) { return a.X >= b.X + 2 && a.Y >= b.Y + 2; }

bool LeftBelow(TMyPoint a, TMyPoint b) { return a.X <= b.X + 2 && a.Y >= b.Y + 2; }

bool LeftAbove(TMyPoint a, TMyPoint b) { return a.X <= b.X + 2 && a.Y <= b.Y + 2; }

}  // namespace desktop::components::cad
