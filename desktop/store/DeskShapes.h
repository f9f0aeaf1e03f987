#pragma once
// The figures of desktop shapes: rectangles and ellipses drawn on a desktop
// page, each painted into a picture of its own size from its properties
// (border, fill, centre mark, concentric rings and a cross-section cut out
// between two angles). Pixels of ShapeTransparentColor show what lies behind.
// Angles are in degrees on the screen (y downwards): 0 right, 90 down, 180
// left, 270 up.

#include <QImage>
#include <QPoint>
#include <QRect>

#include <vector>

#include "platform/vcl/Colors.h"

using platform::vcl::TColor;

// The transparent colour of desktop shapes and of map pictures.
inline constexpr TColor ShapeTransparentColor = 0x080842;
// The smallest width and height of a desktop shape.
inline constexpr int kMinShapeSide = 48;

struct TShapeFigure {
    int Style = 0;    // 0 rectangle, 1 ellipse
    int Border = 1;   // 0 none, 1 solid, 2 dashed, 3 dotted
    TColor Fill = platform::vcl::clNone;  // clNone: a transparent interior
    int Width = 0;
    int Height = 0;
    int CenterX = 0;  // from the figure's top-left corner
    int CenterY = 0;
    int Rings = 0;
    bool ShowRings = false;
    int FromAngle = 180;  // never below ToAngle once drawn
    int ToAngle = 180;
};

// The picture of a shape just drawn with the mouse (kind 0 rectangle, 4
// ellipse; others draw no outline): its outline, the centre mark at the
// middle, one radius to the left edge and the four corner handles.
QImage NewShapePicture(int shapeKind, int width, int height);

// The picture of a figure: outline and rings filled with the fill, the
// centre mark, the cross-section cut out with its two radii (only when the
// angles differ) and the corner handles.
QImage DrawShapePicture(const TShapeFigure& figure);

// Where the ray from the centre at `angle` leaves the figure's box.
QPoint CrossSectionEndPoint(double angle, int width, int height, int cx, int cy);

// The cut-out polygon: exactly eight points (centre, the From end point, the
// box corners passed on the way, the To end point, then the centre repeated).
std::vector<QPoint> CrossSectionPolygon(const TShapeFigure& figure);

// The bounds (left, top, right, bottom, right and bottom excluded) of ring k
// = 1..Rings, outermost first, each a step nearer the centre.
std::vector<QRect> RingBounds(const TShapeFigure& figure);

// The figure's centre scaled to a new size (after a corner drag).
QPoint ScaledCenter(QPoint center, QSize oldSize, QSize newSize);
