// ImagesButtons: the 16 x 16 pictures of the main window's menus, tabs, tree
// nodes and tool buttons.

#include "desktop/components/pictures/ButtonImages.h"

#include <QPainterPath>

#include <array>
#include <cmath>
#include <memory>

#include "desktop/components/DeferredIcon.h"
#include "desktop/components/pictures/Motifs.h"
#include "desktop/components/pictures/PictureKit.h"
#include "desktop/components/pictures/Pictures.h"

namespace desktop::pictures {

namespace c = kit::colour;
using kit::Pen;
using kit::Shade;

// The names table and the icon cache are both sized by ButtonImageCount, so a change in the count
// must also appear in both.
static_assert(ButtonImageCount == 54, "the image list holds 54 pictures");
// These pin some enumerators so that reordering the bi constants fails to compile; the names table
// in ButtonImageName follows the same order, e.g. entry 29 is "spill configuration".
static_assert(biCabinetConfiguration == 12 && biSpillConfiguration == 29 && biDesktopPage == 44 &&
                  biCurrentCabinetTab == 47 && biCabinet == 49 && biStopRecording == 52,
              "the indexes the program names are fixed");

namespace {

// A shorthand for kit::Path that closes the path by default; Corners and the minimize/restore
// chevron pass false to keep an open polyline.
QPainterPath Poly(std::initializer_list<QPointF> points, bool closed = true) { return kit::Path(points, closed); }

// A pencil lying from the lower left (its point) to the upper right.
void Pencil(const Pen& pen)
{
    // One darker amber serves as the outline for the whole pencil.
    const QColor line = Shade(c::Amber, -0.5);
    pen.Fill(Poly({{4, 28}, {6, 20}, {21, 5}, {27, 11}, {12, 26}}), c::Amber);
    // The red end cap at the upper right, drawn over the body's top end.
    pen.Fill(Poly({{21, 5}, {24, 2}, {30, 8}, {27, 11}}), c::Red);
    // The light wedge at the point overlaps the body so that the sharpened end reads lighter.
    pen.Fill(Poly({{4, 28}, {6, 20}, {12, 26}}), c::OchreLight);
    // The outline goes last so that it sits over all three fills, and it traces only the outer
    // edge, with no lines where the fills meet.
    pen.Stroke(Poly({{4, 28}, {6, 20}, {24, 2}, {30, 8}, {12, 26}}), line);
}

void Gear(const Pen& pen)
{
    QPainterPath gear;
    const int teeth = 8;
    // Sixteen steps of pi/8 each, alternating between radius 14 (tooth tops) and 10.5 (gaps);
    // every step draws a chord at one radius, and the next step starts at the same angle on the
    // other radius, which makes the teeth square.
    for (int i = 0; i < teeth * 2; ++i) {
        // The shift of pi/16 centres tooth 0 on angle 0: for i = 0 the chord runs from -pi/16 to
        // +pi/16 at radius 14.
        const double a = i * M_PI / teeth - M_PI / (teeth * 2);
        const double r = i % 2 == 0 ? 14 : 10.5;
        const double a2 = a + M_PI / teeth;
        const QPointF p1(16 + r * std::cos(a), 16 + r * std::sin(a));
        const QPointF p2(16 + r * std::cos(a2), 16 + r * std::sin(a2));
        // Only the first point starts the path; each later point continues it, so the sixteen
        // chords join into one outline.
        i == 0 ? gear.moveTo(p1) : gear.lineTo(p1);
        gear.lineTo(p2);
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(16, 16), 4.5, 4.5);
    // The fill and the stroke both use the shape with the hole cut out, so the hole is see-through
    // and also has an outline.
    pen.Fill(gear.subtracted(hole), c::Slate);
    pen.Stroke(gear.subtracted(hole), Shade(c::Slate, -0.4));
}

void Star(const Pen& pen)
{
    QPainterPath star;
    // Ten points, 36 degrees apart, alternate between outer radius 15 and inner radius 6.5;
    // starting at -pi/2 puts the first tip straight up, because y grows downward.
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 == 0 ? 15 : 6.5;
        // The centre is at y 17, not 16, which moves the star down by one unit.
        const QPointF p(16 + r * std::cos(a), 17 + r * std::sin(a));
        i == 0 ? star.moveTo(p) : star.lineTo(p);
    }
    star.closeSubpath();
    pen.Fill(star, c::Sun);
    pen.Stroke(star, Shade(c::Amber, -0.45));
}

void Puzzle(const Pen& pen)
{
    // A puzzle piece: a square with a knob on its top and on its right.
    QPainterPath piece;
    piece.addRect(QRectF(4, 11, 18, 18));
    QPainterPath knob;
    // The top knob's centre at y 8 with radius 4.5 reaches down to 12.5, past the square's top
    // edge at 11, so the union merges it; the right knob at x 25 crosses the edge at 22 in the
    // same way.
    knob.addEllipse(QPointF(13, 8), 4.5, 4.5);
    knob.addEllipse(QPointF(25, 20), 4.5, 4.5);
    // Uniting the shapes gives one outline, so the stroke draws no lines inside the piece.
    const QPainterPath shape = piece.united(knob);
    pen.Fill(shape, c::Teal);
    pen.Stroke(shape, Shade(c::Teal, -0.4));
}

void Plug(const Pen& pen)
{
    pen.Line(9, 4, 9, 10, c::Ink, 2);
    pen.Line(17, 4, 17, 10, c::Ink, 2);
    pen.Box(4, 10, 18, 10, c::Slate, Shade(c::Slate, -0.4), 2);
    pen.Fill(Poly({{8, 20}, {18, 20}, {15, 25}, {11, 25}}), c::Slate);
    QPainterPath cable;
    cable.moveTo(13, 25);
    // The cable leaves the bottom of the neck at (13, 25) and curves out to the right.
    cable.cubicTo(13, 31, 24, 31, 28, 22);
    pen.Stroke(cable, c::Ink, 1.5);
}

void Eraser(const Pen& pen)
{
    pen.Fill(Poly({{3, 21}, {15, 9}, {21, 15}, {9, 27}}), Shade(c::Red, 0.6));
    pen.Fill(Poly({{15, 9}, {22, 2}, {28, 8}, {21, 15}}), c::Word);
    pen.Stroke(Poly({{3, 21}, {22, 2}, {28, 8}, {9, 27}}), c::Ink);
    pen.Line(12, 29, 30, 29, c::InkSoft);
}

void Bench(const Pen& pen)
{
    pen.FillBox(8, 9, 7, 8, c::Word);
    pen.FillBox(17, 7, 8, 10, c::Amber);
    pen.Box(2, 17, 28, 5, c::Ochre, Shade(c::Ochre, -0.45), 1);
    pen.FillBox(5, 22, 3, 8, Shade(c::Ochre, -0.35));
    pen.FillBox(24, 22, 3, 8, Shade(c::Ochre, -0.35));
}

void PropertySheet(const Pen& pen)
{
    pen.Box(4, 3, 24, 26, c::Paper, c::Ink, 1);
    // The title band is one unit taller when pen.Small() is true.
    pen.FillBox(4, 3, 24, pen.Small() ? 6 : 5, c::Slate);
    // Three rows at y 12, 17.5 and 23, each a box with a line at its middle height.
    for (int r = 0; r < 3; ++r) {
        const double y = 12 + r * 5.5;
        pen.Box(8, y, 4, 4, c::Paper, c::Ink);
        pen.Line(15, y + 2, 24, y + 2, c::InkSoft);
    }
}

void ListWindow(const Pen& pen)
{
    pen.Box(3, 4, 26, 24, c::Film, c::Ink, 1);
    pen.FillBox(3, 4, 26, pen.Small() ? 6 : 5, c::Green);
    // The third line stops at x 18, so the last entry is shorter.
    for (int r = 0; r < 3; ++r)
        pen.Line(7, 14 + r * 5, r == 2 ? 18 : 25, 14 + r * 5, c::Paper);
}

void Diskette(const Pen& pen)
{
    pen.Box(3, 3, 26, 26, c::Slate, Shade(c::Slate, -0.45), 2);
    pen.FillBox(8, 3, 16, 10, c::Paper);
    pen.FillBox(18, 5, 3, 6, c::Slate);
    pen.FillBox(8, 18, 16, 11, c::SlateLight);
}

void Door(const Pen& pen)
{
    pen.Box(4, 3, 15, 26, c::OchreLight, Shade(c::Ochre, -0.4), 1);
    // The door leaf reaches y 31 on its right side, below the frame, so it looks swung open
    // towards the viewer.
    pen.Fill(Poly({{4, 3}, {13, 6}, {13, 31}, {4, 29}}), c::Ochre);
    motif::Arrow(pen, 15, 16, 30, 16, c::Red);
}

void OfficeTrio(const Pen& pen)
{
    pen.Box(2, 2, 15, 15, c::Word, Shade(c::Word, -0.35), 2);
    pen.Box(9, 9, 15, 15, c::Excel, Shade(c::Excel, -0.35), 2);
    pen.Box(16, 16, 15, 15, c::PowerPoint, Shade(c::PowerPoint, -0.35), 2);
}

void FourWay(const Pen& pen)
{
    pen.Line(16, 6, 16, 26, c::Ink);
    pen.Line(6, 16, 26, 16, c::Ink);
    motif::Arrow(pen, 16, 10, 16, 1, c::Ink, 1);
    motif::Arrow(pen, 16, 22, 16, 31, c::Ink, 1);
    motif::Arrow(pen, 10, 16, 1, 16, c::Ink, 1);
    motif::Arrow(pen, 22, 16, 31, 16, c::Ink, 1);
}

void Tree(const Pen& pen)
{
    pen.Line(7, 8, 7, 26, c::InkSoft);
    pen.Line(7, 17, 15, 17, c::InkSoft);
    pen.Line(7, 26, 15, 26, c::InkSoft);
    pen.Box(2, 2, 10, 8, c::Slate, Shade(c::Slate, -0.4), 1);
    pen.Ellipse(20, 17, 4.5, 4.5, c::Teal, QColor());
    pen.Ellipse(20, 26, 4.5, 4.5, c::Teal, QColor());
    pen.Line(25, 17, 30, 17, c::Teal);
    pen.Line(25, 26, 30, 26, c::Teal);
}

void CurvedArrow(const Pen& pen)
{
    QPainterPath arc;
    arc.moveTo(27, 26);
    arc.cubicTo(28, 12, 18, 8, 10, 12);
    pen.Stroke(arc, c::Word, 1.5);
    // The triangle covers the arc's end at (10, 12), so the head and the shaft meet.
    pen.Fill(Poly({{4, 14}, {13, 6}, {14, 17}}), c::Word);
}

void Refresh(const Pen& pen)
{
    QPainterPath arc;
    // The arc starts at the top of the circle (90 degrees); a counter-clockwise sweep of 270
    // degrees ends at the right side and leaves the upper-right quarter open.
    arc.arcMoveTo(QRectF(5, 5, 22, 22), 90);
    arc.arcTo(QRectF(5, 5, 22, 22), 90, 270);
    pen.Stroke(arc, c::Green, pen.Small() ? 2 : 1.5);
    // The head sits at the arc's start, at the top, with its tip pointing right towards the gap.
    pen.Fill(Poly({{16, 0}, {24, 6}, {16, 12}}), c::Green);
}

void HelpDisc(const Pen& pen)
{
    pen.Ellipse(16, 16, 14.5, 14.5, c::Word, Shade(c::Word, -0.35));
    QPainterPath q;
    q.moveTo(11, 12.5);
    // The hook starts at the left of its box (180 degrees) and runs 225 degrees clockwise, because
    // the sweep is negative, before the stem drops to (16, 19.5).
    q.arcTo(QRectF(11, 7, 10, 10), 180, -225);
    q.lineTo(16, 19.5);
    pen.Stroke(q, c::Paper, pen.Small() ? 1.6 : 1.6);
    pen.Ellipse(16, 24.5, 2.2, 2.2, c::Paper, QColor());
}

void Corners(const Pen& pen, double x, double y, double w, double h, const QColor& colour)
{
    // Each arm is a third of the width; the vertical arms also use w, so the marks are even only
    // when w equals h, as in the one use here (26 x 26).
    const double l = w / 3;
    pen.Stroke(Poly({{x, y + l}, {x, y}, {x + l, y}}, false), colour, 1.5);
    pen.Stroke(Poly({{x + w - l, y}, {x + w, y}, {x + w, y + l}}, false), colour, 1.5);
    pen.Stroke(Poly({{x + w, y + h - l}, {x + w, y + h}, {x + w - l, y + h}}, false), colour, 1.5);
    pen.Stroke(Poly({{x + l, y + h}, {x, y + h}, {x, y + h - l}}, false), colour, 1.5);
}

void Zoom(const Pen& pen, bool in)
{
    motif::Magnifier(pen);
    // The minus bar is always drawn; zooming in adds a vertical bar through its middle at (13, 13)
    // to make a plus.
    pen.Line(8, 13, 18, 13, c::Ink, pen.Small() ? 2 : 1.5);
    if (in)
        pen.Line(13, 8, 13, 18, c::Ink, pen.Small() ? 2 : 1.5);
}

}  // namespace

void DrawButtonImage(QPainter& painter, QPointF origin, double size, int index)
{
    // One pen for the whole picture; the cases that combine a motif with a badge take smaller pens
    // from it with Sub.
    const Pen pen(painter, origin, size);
    switch (index) {
    case biKnowledgeElement: motif::KnowledgeElement(pen); return;
    case biNewKnowledgeElement:
        // The main motif shrinks to a 26-unit square at the top left so that the 15-unit badge at
        // (17, 17) can fill the lower right up to 32.
        motif::KnowledgeElement(pen.Sub(0, 0, 26));
        motif::PlusBadge(pen.Sub(17, 17, 15));
        return;
    case biRename: Pencil(pen); return;
    case biDelete:
        pen.Line(7, 7, 25, 25, c::Red, 2.5);
        pen.Line(25, 7, 7, 25, c::Red, 2.5);
        return;
    case biUpOneLevel:
        motif::Folder(pen.Sub(0, 6, 26));
        motif::Arrow(pen, 25, 22, 25, 2, c::Green, 2);
        return;
    case biHelp: HelpDisc(pen); return;
    case biRefresh: Refresh(pen); return;
    case biOpen:
        motif::Folder(pen);
        // The opened flap is a skewed quadrangle drawn over the folder, its top edge wider than
        // its bottom edge, then outlined in darker amber.
        pen.Fill(Poly({{8, 15}, {31, 15}, {26, 27}, {3, 27}}), Shade(c::Sun, 0.55));
        pen.Stroke(Poly({{8, 15}, {31, 15}, {26, 27}, {3, 27}}), Shade(c::Amber, -0.45));
        return;
    case biProperties: PropertySheet(pen); return;
    case biFindTarget:
        motif::Folder(pen.Sub(0, 0, 26));
        motif::Magnifier(pen.Sub(12, 12, 20));
        return;
    case biCopy:
        // The front page is drawn second, so it covers the lower right of the blank page behind
        // it.
        motif::Page(pen, 2, 1, 17, 22, motif::PageContent::Blank);
        motif::Page(pen, 12, 9, 17, 22, motif::PageContent::Lines);
        return;
    case biSelectAll:
        pen.DashedBox(2, 2, 28, 28, c::InkSoft);
        pen.FillBox(7, 8, 7, 7, c::Word);
        pen.FillBox(18, 8, 7, 7, c::Amber);
        pen.FillBox(12, 18, 7, 7, c::Teal);
        return;
    case biCabinetConfiguration: motif::Panels(pen); return;
    case biNewCabinet:
        motif::Cabinet(pen.Sub(0, 0, 28));
        motif::PlusBadge(pen.Sub(17, 17, 15));
        return;
    case biDeleteCabinet:
        motif::Cabinet(pen.Sub(0, 0, 28));
        motif::CrossBadge(pen.Sub(17, 17, 15));
        return;
    case biClearPanels:
        motif::Panels(pen.Sub(0, 0, 28));
        motif::CrossBadge(pen.Sub(17, 17, 15));
        return;
    case biSave: Diskette(pen); return;
    case biManageLists: ListWindow(pen); return;
    case biUndo: CurvedArrow(pen); return;
    case biResetSize:
        pen.DashedBox(2, 2, 28, 28, c::InkSoft);
        pen.Box(9, 9, 14, 14, c::SkyLight, c::Word);
        return;
    case biMakeLarger:
        pen.DashedBox(2, 2, 28, 28, c::InkSoft);
        pen.Box(3, 17, 12, 12, c::SkyLight, c::Word);
        motif::Arrow(pen, 13, 19, 27, 5, c::Green);
        return;
    case biMakeSmaller:
        pen.DashedBox(2, 2, 28, 28, c::InkSoft);
        pen.Box(3, 17, 12, 12, c::SkyLight, c::Word);
        motif::Arrow(pen, 27, 5, 15, 17, c::Red);
        return;
    case biAlignShapes:
        pen.Line(4, 2, 4, 30, c::Ink);
        pen.FillBox(6, 5, 20, 6, c::Word);
        pen.FillBox(6, 13, 13, 6, c::Amber);
        pen.FillBox(6, 21, 24, 6, c::Teal);
        return;
    case biDistributeShapes:
        // Three columns 11 units apart at x 2, 13 and 24, with the middle one amber; the ticks
        // under them at x 5, 16 and 27 mark their centres.
        for (int i = 0; i < 3; ++i)
            pen.FillBox(2 + i * 11, 9, 6, 14, i == 1 ? c::Amber : c::Word);
        pen.Line(2, 28, 30, 28, c::Ink);
        for (int i = 0; i < 3; ++i)
            pen.Line(5 + i * 11, 25, 5 + i * 11, 31, c::Ink);
        return;
    case biDrawLine:
        pen.Line(8, 24, 24, 8, c::Ink, 1.5);
        pen.Box(2, 20, 10, 10, c::Word, Shade(c::Word, -0.35));
        pen.Box(20, 2, 10, 10, c::Amber, Shade(c::Amber, -0.45));
        return;
    case biMoveUp: motif::Arrow(pen, 16, 29, 16, 3, c::Green, 2.5); return;
    case biMoveDown: motif::Arrow(pen, 16, 3, 16, 29, c::Green, 2.5); return;
    case biShowTree: Tree(pen); return;
    case biMinimizeRestore:
        pen.Box(3, 5, 26, 22, c::Paper, c::Ink, 1);
        pen.FillBox(3, 5, 26, pen.Small() ? 6 : 5, c::Slate);
        pen.Stroke(Poly({{10, 22}, {16, 16}, {22, 22}}, false), c::Ink, 1.5);
        return;
    case biSpillConfiguration: motif::SpillRows(pen); return;
    case biFullScreen:
        pen.FillBox(9, 9, 14, 14, c::SkyLight);
        Corners(pen, 3, 3, 26, 26, c::Ink);
        return;
    case biClear: Eraser(pen); return;
    case biZoomIn: Zoom(pen, true); return;
    case biZoomOut: Zoom(pen, false); return;
    case biSearch: motif::Magnifier(pen); return;
    case biTile: motif::Tile(pen); return;
    case biBench: Bench(pen); return;
    case biSettings: Gear(pen); return;
    case biAddIns: Puzzle(pen); return;
    case biPlugins: Plug(pen); return;
    case biFavorites: Star(pen); return;
    case biOfficePrograms: OfficeTrio(pen); return;
    case biInternetManager:
        motif::Globe(pen);
        pen.Ellipse(25, 25, 6, 6, c::Red, c::Paper);
        return;
    case biActivityLog: motif::Page(pen, 5, 1, 22, 30, motif::PageContent::Log); return;
    case biDesktopPage: motif::DeskPage(pen, false); return;
    case biCurrentDesktopPage: motif::DeskPage(pen, true); return;
    case biCabinetTab: motif::Cabinet(pen, c::InkSoft); return;
    case biCurrentCabinetTab: motif::Cabinet(pen, c::Teal); return;
    case biExit: Door(pen); return;
    case biCabinet: motif::Cabinet(pen); return;
    case biMoveWindow: FourWay(pen); return;
    case biMap: motif::Map(pen); return;
    // Stop shows a square and start shows a red disc; both are outlined in a darker shade of their
    // fill.
    case biStopRecording: pen.Box(7, 7, 18, 18, c::Film, Shade(c::Film, -0.4), 2); return;
    case biStartRecording: pen.Ellipse(16, 16, 10, 10, c::Red, Shade(c::Red, -0.4)); return;
    // An index outside the enumerated pictures draws nothing, which leaves the square as the
    // painter already had it.
    default: return;
    }
}

const char* ButtonImageName(int index)
{
    // The order must match the bi constants, and the static_asserts at the top check some of its
    // anchor entries; an entry is fetched only after the bounds check below.
    static const char* const names[ButtonImageCount] = {
        "knowledge element", "new NE", "rename", "delete", "up one level", "help", "refresh", "open",
        "properties", "find target", "copy", "select all", "cabinet configuration", "new cabinet",
        "delete cabinet", "clear panels", "save", "manage lists", "undo", "reset size", "make larger",
        "make smaller", "align shapes", "distribute shapes", "draw line", "move up", "move down", "show tree",
        "minimize/restore", "spill configuration", "full screen", "clear", "zoom in", "zoom out", "search",
        "tile", "bench", "settings", "add-ins", "plug-ins", "favorites", "Office programs", "Internet Manager",
        "activity log", "desktop page", "current desktop page", "cabinet tab", "current cabinet tab", "exit",
        "cabinet", "move window", "map", "stop recording", "start recording"};
    // Out-of-range indexes give an empty string rather than a null pointer, so callers can print
    // the result directly.
    return index >= 0 && index < ButtonImageCount ? names[index] : "";
}

const TBitmapList& ImagesButtons()
{
    // The list is built on the first call only, in a thread-safe static initialisation, and is
    // never destroyed, so the returned reference stays valid for the whole run.
    static const auto list = [] {
        auto made = std::make_unique<TBitmapList>();
        for (int i = 0; i < ButtonImageCount; ++i)
            made->AddDrawn([i] {
                return kit::Render(ButtonImageSize, ButtonImageSize,
                                   [i](QPainter& p) { DrawButtonImage(p, QPointF(0, 0), ButtonImageSize, i); });
            });
        return made;
    }();
    return *list;
}

QIcon ButtonImageIcon(int index)
{
    // Out-of-range indexes get a null icon without touching the cache.
    if (index < 0 || index >= ButtonImageCount)
        return {};
    // Kept for the whole run and never destroyed: the icons hold pixmaps,
    // which must not outlive the application object.
    static auto* const icons = new std::array<QIcon, ButtonImageCount>;
    QIcon& icon = (*icons)[static_cast<size_t>(index)];
    // An icon is made on its first request and reused after that; a result that is still null is
    // built again on the next call.
    if (icon.isNull())
        icon = components::ListIcon(ImagesButtons(), index);
    return icon;
}

}  // namespace desktop::pictures
