#pragma once
// Plain types of the drawing surface: points and rectangles in drawing units
// (a screen pixel at zoom 1, y downwards), lists of array indexes, and the
// enumerations of the surface's and the shapes' properties. The enumerations
// keep the order of their values, which drawing files store as numbers.

#include <QString>

#include <cstdint>
#include <vector>

namespace desktop::components::cad {

struct TMyPoint {
    float X = 0;
    float Y = 0;
};

inline bool operator==(TMyPoint a, TMyPoint b) { return a.X == b.X && a.Y == b.Y; }

using TArrMyPoint = std::vector<TMyPoint>;
// Array indexes of shapes in their surface (group members, attached link lines).
using TMyShapeNo = std::vector<int>;

// A rectangle of Singles as (left, top, right, bottom).
struct TMyRect {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
};

// An integer rectangle as (left, top, right, bottom); right and bottom lie
// outside it, as the class library's rectangles do.
struct TIntRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

inline bool operator==(const TIntRect& a, const TIntRect& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

enum class TGradientStyle : uint8_t {
    gsRadialC,
    gsRadialT,
    gsRadialB,
    gsRadialL,
    gsRadialR,
    gsRadialTL,
    gsRadialTR,
    gsRadialBL,
    gsRadialBR,
    gsLinearH,
    gsLinearV,
    gsReflectedH,
    gsReflectedV,
    gsDiagonalLF,
    gsDiagonalLB,
    gsDiagonalRF,
    gsDiagonalRB,
    gsArrowL,
    gsArrowR,
    gsArrowU,
    gsArrowD,
    gsDiamond,
    gsButterfly,
    gsNone
};
inline constexpr int kGradientStyleCount = 24;

// The drawing tools; writing the surface's ShapeTool chooses one.
enum class TDrawTool : uint8_t {
    SpLinkLine,
    SpSelecting,
    SpRotateSelecting,
    SpLine,
    SpRuleLine,
    SpPolyLine,
    SpRectangle,
    SpLinkPoint,
    SpLineLinkLine,
    SpEllipse,
    SpText,
    SpImage,
    SpPolygon,
    SpPolyBezier,
    SpElliArc,
    SpClose,
    SpPolylinePolygonPointRemoving,
    SpPolylinePolygonPointAdding
};

enum class TUnits : uint8_t { pixel, mm, cm, dm, m, inch };
enum class TArrowStyle : uint8_t { ANone, ALeft, ARight, ADouble };
enum class TBkBitmapMode : uint8_t { Tiled, Stretch, Center, LeftTop };
enum class TDragMode : uint8_t { dgHorz, dgVert, dgBoth };
enum class TLinkLineDrawStyle : uint8_t { lldsHV, lldsFree };
// The two ends of a link line.
enum class TLinkEnd : uint8_t { Start, End };
enum class TXYMode : uint8_t { Mode0, Mode1, Mode2, Mode3 };
enum class TPageStyle : uint8_t { A0, A1, A2, A3, A4, A5, B3, B4, B5, CustomerPage };
enum class TPrinterOrientation : uint8_t { poPortrait, poLandscape };
enum class TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum class TVAlignment : uint8_t { vaTop, vaMiddle, vaBottom };
enum class TTickStyle : uint8_t { tsLine, tsNone };
enum class TArcMode : uint8_t { amCircle, amEllipse };
enum class TArcStyle : uint8_t { asArc, asChord, asSector };
enum class TGridType : uint8_t { gPixel, gLine, gNone };

// The mouse state of the surface: what a press does and what a drag is doing.
enum class TMouseState : uint8_t {
    Idle = 0,
    Creating = 1,
    Selecting = 2,
    RotateSelecting = 3,
    HandleDragging = 4,
    Moving = 5,
    CaptionDragging = 6,
    Rotating = 7,
    NodeRemoving = 8,
    NodeAdding = 9
};

// The direction of one step of a link-line route (y grows downwards).
enum class TRouteDir : uint8_t { Left, Down, Right, Up, None };

// One step of a route: from the previous point to Point, going Dir.
struct TDirAndPoint {
    TRouteDir Dir = TRouteDir::None;
    TMyPoint Point;
};
using TArrDirAndPoints = std::vector<TDirAndPoint>;

// One layer of the surface.
struct LayerRec {
    QString Name;
    int Id = 0;
    bool Visible = true;
};

}  // namespace desktop::components::cad
