#pragma once
// The small geometric routines that the shape classes and the surface share:
// point arithmetic, point lists, rotation, angles, line crossings, arrowheads
// and the quadrant tests used by resizing. Positions computed as integers
// round halves to the even integer.

#include <QPoint>
#include <QPointF>
#include <QRect>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "desktop/components/cad/MyTypes.h"

namespace desktop::components::cad {

inline constexpr double kPi = 3.14159265358979323846;

// The nearest integer, halves to even, held to the range of int (0 for no
// number): a drawing file may hold any coordinate, size or angle, and no value
// read from one may overflow where the shapes compute with it.
inline int Round(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(std::nearbyint(value));
}

// X and Y rounded to the nearest integer, halves to even.
QPoint PointOf(TMyPoint p);
QPoint PointOf(QPointF p);
TMyPoint MyPointOf(QPoint p);
TMyPoint MyPoint(double x, double y);
// V rounded (halves to even) into 64 bits for sizes and positions that may
// lie beyond int: taken into +-4e18 (room left to double it), 0 for no number.
int64_t RoundSaturated(double v);
// The distance between two points rounded to an integer.
int MyDistance(TMyPoint a, TMyPoint b);

// B - A per axis.
TMyPoint Difference(TMyPoint a, TMyPoint b);
QPointF Difference(QPoint a, QPoint b);
// P relative to the integer pair (x, y): P - (x, y).
QPointF Difference(QPoint p, int x, int y);

TIntRect InflatedRect(const TIntRect& r, int d);
TIntRect RectOfPoints(QPoint a, QPoint b);
TIntRect RoundRectF(const TMyRect& r);
TMyRect OffsetRectF(const TMyRect& r, float dx, float dy);
// (min x, min y, max x, max y) of the points; all 0 for an empty list.
TMyRect BoundsOfPoints(const TArrMyPoint& points);
QRect ToQRect(const TIntRect& r);
// Whether P lies in R, left and top edges inside, right and bottom outside.
bool PtInRect(const TIntRect& r, QPoint p);

// List editing. InsertPoint shifts the rest up and refuses i < 0 or i past the
// last index; DeletePointAt ignores an index outside the list.
bool AppendPoint(TMyPoint p, TArrMyPoint& points);
bool InsertPoint(TMyPoint p, int i, TArrMyPoint& points);
void DeletePointAt(int i, TArrMyPoint& points);
bool IsValidIndex(int i, const TArrMyPoint& points);

// P turned by a radians about the centre; with y downwards a positive angle
// turns clockwise on the screen.
TMyPoint RotatePoint(TMyPoint p, TMyPoint centre, double a);
// Brings an angle into -2 pi .. 2 pi.
void NormalizeAngle(float& a);
void NormalizeAngle(double& a);
// Direction of the vector A - B, 0 .. 2 pi.
double AngleOfVector(TMyPoint a, TMyPoint b);

// Where line P1-P2 meets line P3-P4; nothing for parallel lines (two vertical
// lines, or equal slopes).
std::optional<TMyPoint> LineIntersection(TMyPoint p1, TMyPoint p2, TMyPoint p3, TMyPoint p4);

// The two wing points of an arrowhead at Tip pointing away from From: each
// wing is Length long and makes HalfAngle radians with the line.
std::pair<TMyPoint, TMyPoint> ArrowWings(TMyPoint tip, TMyPoint from, double length, double halfAngle);
// The point at Distance from Tip toward From.
TMyPoint PointToward(TMyPoint tip, TMyPoint from, double distance);

// Quadrant of A relative to B with 2 units of tolerance.
bool RightAbove(TMyPoint a, TMyPoint b);
bool RightBelow(TMyPoint a, TMyPoint b);
bool LeftBelow(TMyPoint a, TMyPoint b);
bool LeftAbove(TMyPoint a, TMyPoint b);

}  // namespace desktop::components::cad
