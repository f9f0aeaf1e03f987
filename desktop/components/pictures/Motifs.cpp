/*
 * Holds the drawing routines for the parts that make up every tile picture, each one drawing into
 * the 32-unit square of the `Pen` it is given. Callers place a motif by passing a `Pen` cut down
 * with `Sub`, and motifs never change the pen itself. Where a motif needs to clip or transform the
 * painter, it wraps the change in `save` and `restore`. Most motifs branch on `pen.Small()`: at
 * small sizes they use thicker or fewer strokes, pixel art, or tighter steps, so the picture stays
 * readable at low resolution. `Page` hands its inner area to `PageContentIn`, which shares its
 * line spacing with `TextLines`.
 */
#include "desktop/components/pictures/Motifs.h"

#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace desktop::pictures::motif {

namespace c = kit::colour;
using kit::Shade;

namespace {

QPainterPath RoundedRect(double x, double y, double w, double h, double r)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

QPainterPath Circle(double cx, double cy, double r)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), r, r);
    return path;
}

QPainterPath Polygon(std::initializer_list<QPointF> points) { return kit::Path(points); }

QPainterPath Polyline(std::initializer_list<QPointF> points) { return kit::Path(points, false); }

// Fills and outlines a design path with the vertical body gradient.
void Body(const Pen& pen, const QPainterPath& path, const QColor& colour, const QColor& line)
{
    // The path is mapped before filling so that the gradient's bounds follow the shape's real
    // extent on the painter. Passing a default, invalid `QColor` as the line skips the outline.
    const QPainterPath mapped = pen.Map(path);
    pen.Painter().fillPath(mapped, kit::BodyBrush(colour, mapped.boundingRect(), pen.Small()));
    if (line.isValid())
        pen.Stroke(path, line);
}

// Five-by-five pixel letters for the small application badges, where strokes
// would blur: one string per row, 'X' marks a pixel.
const char* const* PixelLetter(char letter)
{
    // Each table is exactly five rows of five characters, which is what the 5-by-5 loop in
    // `LetterBadge` reads.
    static const char* const w[] = {"X...X", "X...X", "X.X.X", "X.X.X", ".X.X."};
    static const char* const x[] = {"X...X", ".X.X.", "..X..", ".X.X.", "X...X"};
    static const char* const p[] = {"XXXX.", "X...X", "XXXX.", "X....", "X...."};
    static const char* const v[] = {"X...X", "X...X", ".X.X.", ".X.X.", "..X.."};
    static const char* const a[] = {".XXX.", "X...X", "XXXXX", "X...X", "X...X"};
    switch (letter) {
    case 'W': return w;
    case 'X': return x;
    case 'P': return p;
    case 'V': return v;
    // Any letter other than W, X, P or V gets the A shape, so Acrobat's `'A'` is served here.
    default: return a;
    }
}

// Pixel art for the smallest badges: rows of characters, each looked up in
// the colour table ('.' stays clear), centred on whole pixels in the pen's square.
struct Ink {
    char key;
    QColor colour;
};

void PixelArt(const Pen& pen, std::initializer_list<const char*> rows, std::initializer_list<Ink> inks)
{
    // The row count stands for the width as well, so the art is centred as a square; every art
    // passed here has 7 rows of 7 characters.
    const int n = static_cast<int>(rows.size());
    const QRectF area = pen.Area(0, 0, 32, 32);
    // Places the art on whole pixels around the area's centre. For a centre at 8 and n = 7, 8 −
    // 3.5 + 0.01 = 4.51, which floors to 4, so the columns run 4 to 10. The 0.01 keeps a centre
    // that falls a hair below a whole number from flooring one pixel short.
    const int left = static_cast<int>(std::floor(area.center().x() - n / 2.0 + 0.01));
    const int top = static_cast<int>(std::floor(area.center().y() - n / 2.0 + 0.01));
    QPainter& p = pen.Painter();
    int row = 0;
    for (const char* line : rows) {
        // Each row ends at its null terminator. A character with no matching ink, such as `'.'`,
        // paints nothing.
        for (int col = 0; line[col] != 0; ++col)
            for (const Ink& ink : inks)
                if (ink.key == line[col])
                    p.fillRect(QRect(left + col, top + row, 1, 1), ink.colour);
        ++row;
    }
}

// The stroked letters of the larger badges, in a unit box.
QPainterPath StrokeLetter(char letter)
{
    QPainterPath path;
    switch (letter) {
    case 'W':
        // The glyph is drawn in a unit box with y growing downward. `LetterBadge` scales it to 15
        // design units before stroking.
        return Polyline({{0, 0}, {0.24, 1}, {0.5, 0.3}, {0.76, 1}, {1, 0}});
    case 'X':
        path.moveTo(0.1, 0);
        path.lineTo(0.9, 1);
        path.moveTo(0.9, 0);
        path.lineTo(0.1, 1);
        return path;
    case 'P':
        path.moveTo(0.15, 1);
        path.lineTo(0.15, 0);
        path.lineTo(0.55, 0);
        path.cubicTo(1.0, 0, 1.0, 0.56, 0.55, 0.56);
        path.lineTo(0.15, 0.56);
        return path;
    case 'V':
        return Polyline({{0.05, 0}, {0.5, 1}, {0.95, 0}});
    default:
        path.moveTo(0, 1);
        path.lineTo(0.5, 0);
        path.lineTo(1, 1);
        path.moveTo(0.22, 0.66);
        path.lineTo(0.78, 0.66);
        return path;
    }
}

void TextLines(const Pen& pen, double x, double y, double w, double h, const QColor& colour)
{
    // Line pitch in design units; small pictures use a wider pitch so that adjacent lines stay
    // apart.
    const double step = pen.Small() ? 4 : 3.5;
    int n = 0;
    // Lines start one unit below the top and continue while they fit half a unit above the bottom.
    // For h = 18.73 at pitch 3.5, the lines fall at offsets 1, 4.5, 8, 11.5 and 15, since 18.5
    // passes the 18.23 limit.
    for (double ly = y + 1; ly <= y + h - 0.5; ly += step, ++n) {
        // The last line is cut to 60% of the width, the way a paragraph ends short.
        const bool last = ly + step > y + h - 0.5;
        pen.Line(x, ly, x + (last ? w * 0.6 : w), ly, colour);
    }
}

void PageContentIn(const Pen& pen, double x, double y, double w, double h, PageContent content)
{
    switch (content) {
    case PageContent::Blank:
        return;
    case PageContent::Lines:
        TextLines(pen, x, y, w, h, c::InkSoft);
        return;
    case PageContent::Log:
        // Text fills the right 70% of the area, and short teal marks on the left share the same
        // pitch so that each mark lines up with a text line.
        TextLines(pen, x + w * 0.3, y, w * 0.7, h, c::InkSoft);
        for (double ly = y + 1; ly <= y + h - 0.5; ly += pen.Small() ? 4 : 3.5)
            pen.Line(x, ly, x + w * 0.18, ly, c::Teal);
        return;
    case PageContent::Grid: {
        // A header band is drawn first, so that the outline and dividers are painted over it.
        pen.FillBox(x, y, w, pen.Small() ? 2 : 3.5, Shade(c::Excel, 0.7));
        pen.Box(x, y, w, h, QColor(), c::Excel);
        // Two vertical dividers split the box into thirds. Horizontal rules follow at the text
        // pitch, stopping one unit above the bottom edge.
        for (int i = 1; i < 3; ++i)
            pen.Line(x + w * i / 3, y, x + w * i / 3, y + h, Shade(c::Excel, 0.35));
        const double step = pen.Small() ? 4 : 3.5;
        for (double ly = y + step; ly < y + h - 1; ly += step)
            pen.Line(x, ly, x + w, ly, Shade(c::Excel, 0.35));
        return;
    }
    case PageContent::Slide: {
        // The slide keeps a 4:3 shape unless the area is too short. With w = 14.08, sh = 10.56,
        // which leaves 18.73 − 10.56 − 1.5 = 6.67 units for two lines of text. If sh takes all of
        // h, the remaining height is negative and no lines are drawn.
        const double sh = std::min(h, w * 0.75);
        pen.Box(x, y, w, sh, Shade(c::PowerPoint, 0.8), c::PowerPoint);
        if (!pen.Small())
            pen.Line(x + w * 0.2, y + sh * 0.35, x + w * 0.8, y + sh * 0.35, c::PowerPoint);
        TextLines(pen, x, y + sh + 1.5, w, h - sh - 1.5, c::InkSoft);
        return;
    }
    case PageContent::Shapes: {
        const double s = w * 0.45;
        // The connector runs between the centres of the square and the circle, and is drawn first
        // so that both shapes cover its ends.
        pen.Line(x + s / 2, y + s / 2, x + w - s / 2, y + h - s / 2, c::Visio);
        pen.Box(x, y, s, s, Shade(c::Visio, 0.55), c::Visio);
        pen.Ellipse(x + w - s / 2, y + h - s / 2, s / 2, s / 2, Shade(c::Visio, 0.55), c::Visio);
        return;
    }
    case PageContent::Band:
        pen.FillBox(x, y, w, pen.Small() ? 2 : 3.5, c::Acrobat);
        TextLines(pen, x, y + (pen.Small() ? 3 : 5), w, h - (pen.Small() ? 3 : 5), c::InkSoft);
        return;
    case PageContent::Gantt: {
        const double bar = pen.Small() ? 2 : 3;
        // Three bars at a third of the height apart, each starting a quarter of the width further
        // right, with the middle one in amber.
        const double step = h / 3;
        for (int i = 0; i < 3; ++i)
            pen.FillBox(x + i * w * 0.25, y + 1 + i * step, w * 0.55, bar, i == 1 ? c::Amber : c::Teal);
        return;
    }
    case PageContent::Question: {
        QPainterPath q;
        const double cx = x + w / 2;
        const double r = w * 0.3;
        // Starts at the left of a circle of radius 0.3w at the top. It sweeps 225° clockwise over
        // the top and down the right side, then runs straight down to the stem's end at 72% of the
        // height. The dot sits below it at 93%.
        q.moveTo(cx - r, y + r + 0.5);
        q.arcTo(QRectF(cx - r, y + 0.5, 2 * r, 2 * r), 180, -225);
        q.lineTo(cx, y + h * 0.72);
        pen.Stroke(q, c::Slate, pen.Small() ? 1.4 : 1.3);
        pen.Ellipse(cx, y + h * 0.93, pen.Small() ? 1.4 : 1.3, pen.Small() ? 1.4 : 1.3, c::Slate, QColor());
        return;
    }
    case PageContent::Scraps:
        // Two overlapping scraps: the sky one at the top left, and the leaf one lower and to the
        // right, drawn second so it lies on top.
        pen.Box(x, y, w * 0.65, h * 0.42, c::SkyLight, c::Sky);
        pen.Box(x + w * 0.3, y + h * 0.5, w * 0.7, h * 0.45, Shade(c::Leaf, 0.6), c::Leaf);
        return;
    }
}

}  // namespace

void Page(const Pen& pen, double x, double y, double w, double h, PageContent content, const QColor& paper)
{
    // The frame is used directly as the painter path, so the fold is scaled by the pen's unit and
    // rounded to a whole step in the frame's coordinates. With w = 22, the fold is 6.6 units; at a
    // unit of 0.5 that is 3.3, which rounds to 3.
    const QRectF f = pen.Frame(x, y, w, h);
    const double fold = std::round(std::min(w, h) * 0.3 * pen.Unit());
    QPainterPath body;
    body.moveTo(f.left(), f.top());
    body.lineTo(f.right() - fold, f.top());
    body.lineTo(f.right(), f.top() + fold);
    body.lineTo(f.right(), f.bottom());
    body.lineTo(f.left(), f.bottom());
    body.closeSubpath();
    QPainter& p = pen.Painter();
    // Only the default paper at larger sizes gets the gradient; a tinted paper, or any small
    // picture, is filled flat.
    p.fillPath(body, paper == c::Paper && !pen.Small() ? kit::BodyBrush(c::Plate, f, false) : QBrush(paper));
    const QPen outline(c::Ink, pen.Weight(), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.strokePath(body, outline);
    QPainterPath corner;
    corner.moveTo(f.right() - fold, f.top());
    corner.lineTo(f.right() - fold, f.top() + fold);
    corner.lineTo(f.right(), f.top() + fold);
    // The folded corner is filled and outlined separately, after the body, so that it lies over
    // the body's cut edge.
    p.fillPath(corner, c::PaperShade);
    p.strokePath(corner, outline);

    // Content sits inside the page, below the fold, in design units. For `Page(9, 0, 22, 31)`, the
    // inset is max(3, 3.96) = 3.96 and the top is 6.6 + 2.5 = 9.1. That gives an area 14.08 wide
    // and 31 − 3.17 − 9.1 = 18.73 tall.
    const double inset = std::max(3.0, w * 0.18);
    const double top = y + std::min(w, h) * 0.3 + 2.5;
    PageContentIn(pen, x + inset, top, w - 2 * inset, y + h - inset * 0.8 - top, content);
}

void GhostPage(const Pen& pen, bool struck)
{
    // A half-transparent white fill under a dashed outline.
    pen.FillBox(7, 2, 18, 28, QColor(0xFF, 0xFF, 0xFF, 0xB0));
    pen.DashedBox(7, 2, 18, 28, c::InkSoft);
    // A struck page adds a red diagonal across the whole square; otherwise a small ring is drawn
    // in the middle.
    if (struck)
        pen.Line(3, 29, 29, 3, c::Red, 1.5);
    else
        pen.Ellipse(16, 16, 4, 2.5, QColor(), c::InkSoft);
}

void LetterBadge(const Pen& pen, char letter, const QColor& colour)
{
    // The rounded body is filled without an outline, and a darker outline with the same radius is
    // drawn on top.
    Body(pen, RoundedRect(1, 1, 30, 30, 6), colour, QColor());
    pen.Box(1, 1, 30, 30, QColor(), Shade(colour, -0.3), 6);
    QPainter& p = pen.Painter();
    if (pen.Small()) {
        // Pixel letters, centred on whole pixels.
        const QRectF area = pen.Area(1, 1, 30, 30);
        // Centres the five-pixel letter on whole pixels, as `PixelArt` does, with half of five
        // (2.5) as the offset.
        const int left = static_cast<int>(std::floor(area.center().x() - 2.5 + 0.01));
        const int top = static_cast<int>(std::floor(area.center().y() - 2.5 + 0.01));
        const char* const* rows = PixelLetter(letter);
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 5; ++col)
                if (rows[row][col] == 'X')
                    p.fillRect(QRect(left + col, top + row, 1, 1), c::Paper);
        return;
    }
    // Maps the unit glyph onto 8.5 to 23.5 in design units, then through the pen to the painter.
    // The stroke width is therefore given in painter units as 3.4 × Unit.
    QTransform box;
    box.translate(8.5, 8.5);
    box.scale(15, 15);
    QPen stroke(c::Paper, 3.4 * pen.Unit(), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    // Caps how far the sharp joins of W, V and A may stick out past the glyph's box.
    stroke.setMiterLimit(3);
    p.strokePath(pen.Map(box.map(StrokeLetter(letter))), stroke);
}

void LinkBadge(const Pen& pen)
{
    if (pen.Small()) {
        // Two linked rings on a white ground.
        PixelArt(pen, {".wwwww.", "wssswww", "wswswww", "wsssssw", "wwwswsw", "wwwsssw", ".wwwww."},
                 {{'w', c::Paper}, {'s', c::Slate}});
        return;
    }
    pen.Ellipse(16, 16, 15, 15, c::Paper, c::Slate);
    QPainter& p = pen.Painter();
    // The painter's state is saved because the rotation is applied to the painter itself; without
    // `restore`, later drawing would stay rotated.
    p.save();
    const QPointF centre = pen.P(16, 16);
    p.translate(centre);
    p.rotate(-45);
    const double u = pen.Unit();
    const QPen link(Shade(c::Slate, -0.3), std::max(pen.Weight(), 3.2 * u), Qt::SolidLine, Qt::RoundCap);
    p.setPen(link);
    p.setBrush(Qt::NoBrush);
    // Both rings are 13 units long and span −11 to 2 and −2 to 11, so they overlap by 4 units
    // about the centre and read as two linked rings.
    p.drawRoundedRect(QRectF(-11 * u, -4 * u, 13 * u, 8 * u), 4 * u, 4 * u);
    p.drawRoundedRect(QRectF(-2 * u, -4 * u, 13 * u, 8 * u), 4 * u, 4 * u);
    p.restore();
}

void SelectionBadge(const Pen& pen)
{
    if (pen.Small()) {
        // A marked block: an amber square, its middle inked.
        PixelArt(pen, {".kkkkk.", "kaaaaak", "kakkkak", "kakkkak", "kakkkak", "kaaaaak", ".kkkkk."},
                 {{'k', Shade(c::Amber, -0.55)}, {'a', c::Amber}});
        return;
    }
    // An amber square holding a selected box: a white box with its four handles.
    pen.Box(1, 1, 30, 30, c::Amber, Shade(c::Amber, -0.45), 5);
    pen.Box(8, 9, 16, 14, c::Paper, c::Ink);
    // Each handle is a 5-unit square centred on a corner of the white box.
    for (const QPointF& corner : {QPointF(8, 9), QPointF(24, 9), QPointF(8, 23), QPointF(24, 23)})
        pen.FillBox(corner.x() - 2.5, corner.y() - 2.5, 5, 5, c::Ink);
}

void CameraBadge(const Pen& pen)
{
    if (pen.Small()) {
        PixelArt(pen, {"..kkk..", "kkkkkkk", "kkwwwkk", "kwwbwwk", "kkwwwkk", "kkkkkkk", "......."},
                 {{'k', c::Film}, {'w', c::Paper}, {'b', c::Sky}});
        return;
    }
    pen.Box(1, 1, 30, 30, c::Paper, c::Film, 5);
    Body(pen, RoundedRect(4, 10, 24, 17, 3), c::Film, QColor());
    // The viewfinder bump sits above the body, starting at y 6; the lens is two rings centred in
    // the body.
    pen.FillBox(11, 6, 10, 5, c::Film, 1.5);
    pen.Ellipse(16, 18.5, 6.5, 6.5, c::Paper, QColor());
    pen.Ellipse(16, 18.5, 3.5, 3.5, c::Sky, QColor());
}

void PlusBadge(const Pen& pen)
{
    pen.Ellipse(16, 16, 15, 15, c::Green, Shade(c::Green, -0.35));
    // The bars are thicker at small sizes so that they stay solid.
    pen.Line(16, 8, 16, 24, c::Paper, pen.Small() ? 2 : 1.8);
    pen.Line(8, 16, 24, 16, c::Paper, pen.Small() ? 2 : 1.8);
}

void CrossBadge(const Pen& pen)
{
    pen.Ellipse(16, 16, 15, 15, c::Red, Shade(c::Red, -0.35));
    pen.Line(10, 10, 22, 22, c::Paper, 1.8);
    pen.Line(22, 10, 10, 22, c::Paper, 1.8);
}

void RangeBadge(const Pen& pen)
{
    // A play range along the top of the square: a bar, the clip's part of it
    // in colour, a marker at either end.
    pen.Box(1, 2, 30, 10, c::Paper, c::Ink, 2);
    pen.FillBox(9, 4, 14, 6, c::Teal);
    // The end markers run from 0 to 14, past the bar's top and bottom at 2 and 12, so the range
    // ends stand out.
    pen.Line(9, 0, 9, 14, c::Ink);
    pen.Line(23, 0, 23, 14, c::Ink);
}

void ScissorsBadge(const Pen& pen)
{
    if (pen.Small()) {
        PixelArt(pen, {"k.....k", ".k...k.", "..k.k..", "...k...", "rrk.krr", "r.r.r.r", "rrr.rrr"},
                 {{'k', c::Ink}, {'r', c::Red}});
        return;
    }
    pen.Box(1, 1, 30, 30, c::Paper, c::InkFaint, 5);
    // Two blades crossing at the pivot, each ending in its handle ring.
    pen.Fill(Polygon({{7, 3}, {9, 3}, {21, 19}, {18.5, 21}}), c::Ink);
    pen.Fill(Polygon({{25, 3}, {23, 3}, {11, 19}, {13.5, 21}}), c::Ink);
    pen.Ellipse(10.5, 24, 5, 5, c::Paper, c::Red, 1.2);
    pen.Ellipse(21.5, 24, 5, 5, c::Paper, c::Red, 1.2);
    pen.Ellipse(16, 13.5, 1.5, 1.5, c::Paper, QColor());
}

void Landscape(const Pen& pen)
{
    pen.Box(2, 5, 28, 23, c::Paper, c::Ink, 1);
    const double m = pen.Small() ? 1.2 : 2.5;
    // The picture area sits inside the frame by a margin that is smaller when the picture is
    // small.
    const QRectF sky = pen.Area(2 + m, 5 + m, 28 - 2 * m, 23 - 2 * m);
    QPainter& p = pen.Painter();
    p.save();
    // Clipping to the sky keeps the sun and the hill curves, which reach the frame's edges, inside
    // the picture area.
    p.setClipRect(sky);
    p.fillRect(sky, kit::BodyBrush(c::SkyLight, sky, pen.Small()));
    pen.Ellipse(22, 12, 3.5, 3.5, c::Sun, QColor());
    QPainterPath hills;
    hills.moveTo(2, 28);
    hills.lineTo(2, 22);
    hills.cubicTo(8, 14, 12, 14, 17, 21);
    hills.cubicTo(21, 17, 26, 17, 30, 22);
    hills.lineTo(30, 28);
    hills.closeSubpath();
    pen.Fill(hills, c::Leaf);
    p.restore();
    if (!pen.Small()) {
        p.save();
        p.setPen(QPen(Shade(c::Ink, 0.5), 1));
        p.setBrush(Qt::NoBrush);
        // The 1-pixel line is pushed half a pixel outward, so that it sits just outside the
        // clipped picture rather than over its edge.
        p.drawRect(sky.adjusted(-0.5, -0.5, 0.5, 0.5));
        p.restore();
    }
}

void VideoCamera(const Pen& pen)
{
    // The reels are drawn before the body, so that the body covers their lower halves.
    pen.Ellipse(8, 8, 5, 5, c::Plate, c::Film);
    pen.Ellipse(18.5, 8, 5, 5, c::Plate, c::Film);
    Body(pen, RoundedRect(2, 13, 20, 14, 2.5), c::Film, QColor());
    Body(pen, Polygon({{21, 18}, {30, 13.5}, {30, 26.5}, {21, 22}}), c::Film, QColor());
    pen.Ellipse(6.5, 17.5, 1.8, 1.8, c::Red, QColor());
}

void FilmStrip(const Pen& pen)
{
    Body(pen, RoundedRect(5, 2, 22, 28, 1.5), c::Film, QColor());
    const double hole = pen.Small() ? 2 : 2.6;
    // Sprocket holes run down both edges from y 4 while below 28. That gives six rows at either
    // pitch: 4 to 26.5 in steps of 4.5, or 4 to 24 in steps of 4.
    for (double y = 4; y < 28; y += pen.Small() ? 4 : 4.5) {
        pen.FillBox(7, y, hole, hole, c::Plate);
        pen.FillBox(25 - hole, y, hole, hole, c::Plate);
    }
    pen.FillBox(11, 6, 10, 20, Shade(c::Sky, 0.45));
    pen.Fill(Polygon({{14, 11}, {20, 16}, {14, 21}}), c::Paper);
}

void Speaker(const Pen& pen)
{
    Body(pen, Polygon({{3, 11}, {9, 11}, {17, 4}, {17, 28}, {9, 21}, {3, 21}}), c::Ink, QColor());
    QPainterPath waves;
    // The inner wave is the same at every size. The outer wave is wider and sweeps 100° at larger
    // sizes, or sweeps 90° from a slightly larger circle when small.
    waves.arcMoveTo(QRectF(13, 10, 12, 12), 45);
    waves.arcTo(QRectF(13, 10, 12, 12), 45, -90);
    if (!pen.Small()) {
        waves.arcMoveTo(QRectF(10, 5, 22, 22), 50);
        waves.arcTo(QRectF(10, 5, 22, 22), 50, -100);
    } else {
        waves.arcMoveTo(QRectF(9, 4, 24, 24), 45);
        waves.arcTo(QRectF(9, 4, 24, 24), 45, -90);
    }
    pen.Stroke(waves, c::Teal, 1.25);
}

void Globe(const Pen& pen)
{
    const QPainterPath disc = Circle(16, 16, 14);
    Body(pen, disc, c::Sky, QColor());
    QPainter& p = pen.Painter();
    p.save();
    // Clipping to the disc keeps the meridian ellipse and the grid lines from running past the
    // globe's edge.
    p.setClipPath(pen.Map(disc));
    const QColor grid(0xFF, 0xFF, 0xFF, 0xD0);
    pen.Ellipse(16, 16, 6, 14, QColor(), grid);
    pen.Line(2, 16, 30, 16, grid);
    if (!pen.Small()) {
        pen.Line(2, 9.5, 30, 9.5, grid);
        pen.Line(2, 22.5, 30, 22.5, grid);
        pen.Line(16, 2, 16, 30, grid);
    }
    p.restore();
    // The rim is drawn after `restore`, so the clip does not cut it.
    pen.Ellipse(16, 16, 14, 14, QColor(), Shade(c::Sky, -0.4));
}

void Envelope(const Pen& pen)
{
    pen.Box(2, 7, 28, 19, c::AmberLight, c::Ink);
    // The flap is built from the frame's corners rather than from design units, so it goes to the
    // painter without `pen.Map`. Its point sits 60% of the way down.
    const QRectF f = pen.Frame(2, 7, 28, 19);
    QPainterPath flap;
    flap.moveTo(f.topLeft());
    flap.lineTo(f.center().x(), f.top() + f.height() * 0.6);
    flap.lineTo(f.topRight());
    pen.Painter().strokePath(flap, QPen(c::Ink, pen.Weight(), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
}

void Cylinder(const Pen& pen, const QColor& colour)
{
    QPainterPath body;
    // The side path runs down the left, along the lower half of the base ellipse, and back up the
    // right. The top ellipse is drawn last, over the body's top edge.
    body.moveTo(5, 7);
    body.lineTo(5, 25);
    body.arcTo(QRectF(5, 21, 22, 8), 180, 180);
    body.lineTo(27, 7);
    body.closeSubpath();
    Body(pen, body, colour, Shade(colour, -0.4));
    if (!pen.Small()) {
        QPainterPath ring;
        ring.arcMoveTo(QRectF(5, 12, 22, 8), 180);
        ring.arcTo(QRectF(5, 12, 22, 8), 180, 180);
        pen.Stroke(ring, Shade(colour, 0.45));
    }
    pen.Ellipse(16, 7, 11, 4, Shade(colour, 0.5), Shade(colour, -0.4));
}

void Stack(const Pen& pen)
{
    // Three tiles, the front one lowest and left.
    for (int i = 0; i < 3; ++i) {
        // Offsets o = 11, 6.5 and 2 put the tiles at (11, 2), (6.5, 6.5) and (2, 11), so the last
        // one drawn is the front tile.
        const double o = 11 - i * 4.5;
        pen.Box(o, 13 - o, 18, 18, i == 2 ? c::Paper : c::Plate, c::Ink, 2);
    }
    pen.FillBox(2, 11, 18, pen.Small() ? 4 : 4.5, c::Slate, 2);
    // The front tile's outline is drawn again, because the header band is painted over its top
    // edge.
    pen.Box(2, 11, 18, 18, QColor(), c::Ink, 2);
}

void Map(const Pen& pen)
{
    const std::array<QColor, 3> fills{c::OchreLight, Shade(c::Leaf, 0.55), c::OchreLight};
    for (int i = 0; i < 3; ++i) {
        // Three panels, each a third of 28 wide, with tops alternating between 6 and 3 so that the
        // sheet zigzags like a folded map. The outline and fold lines below use the same corner
        // points.
        const double x0 = 2 + i * 9.33, x1 = x0 + 9.33;
        const double t0 = i % 2 == 0 ? 6 : 3, t1 = i % 2 == 0 ? 3 : 6;
        pen.Fill(Polygon({{x0, t0}, {x1, t1}, {x1, t1 + 23}, {x0, t0 + 23}}), fills[i]);
    }
    QPainterPath outline = Polygon({{2, 6}, {11.33, 3}, {20.67, 6}, {30, 3}, {30, 26}, {20.67, 29}, {11.33, 26}, {2, 29}});
    pen.Stroke(outline, c::Ink);
    pen.Line(11.33, 3, 11.33, 26, Shade(c::Ink, 0.4));
    pen.Line(20.67, 6, 20.67, 29, Shade(c::Ink, 0.4));
    if (!pen.Small()) {
        QPainterPath route;
        route.moveTo(6, 23);
        route.cubicTo(10, 14, 16, 24, 21, 13);
        // The dashed route is drawn only at larger sizes; the dash pattern is in units of the
        // pen's width.
        QPen dash(c::Red, pen.Weight(), Qt::CustomDashLine, Qt::FlatCap);
        dash.setDashPattern({1.5, 1.5});
        pen.Painter().strokePath(pen.Map(route), dash);
    }
    // The pin is drawn last, over the route's end.
    pen.Ellipse(22, 11, 4, 4, c::Red, Shade(c::Red, -0.4));
    pen.Ellipse(22, 11, 1.5, 1.5, c::Paper, QColor());
}

void SpillRows(const Pen& pen)
{
    for (int row = 0; row < 3; ++row) {
        const double y = 3 + row * 9.5;
        pen.Box(2, y, 7, 7, c::Teal, Shade(c::Teal, -0.3), 1.5);
        // The middle row has two tiles and the others three, so the rows do not read as a plain
        // grid.
        const int tiles = 3 - (row == 1 ? 1 : 0);
        for (int t = 0; t < tiles; ++t)
            pen.Box(11 + t * 7, y, 6, 7, c::Paper, c::Ink, 1);
    }
}

void Panels(const Pen& pen)
{
    // A frame of three by two panels, the first one marked.
    pen.FillBox(2, 4, 28 / 3.0 + 0.5, 12, c::AmberLight);
    pen.Box(2, 4, 28, 24, QColor(), c::Slate);
    pen.Line(2, 16, 30, 16, c::Slate);
    pen.Line(2 + 28 / 3.0, 4, 2 + 28 / 3.0, 28, c::Slate);
    pen.Line(2 + 56 / 3.0, 4, 2 + 56 / 3.0, 28, c::Slate);
}

void KnowledgeElement(const Pen& pen)
{
    if (pen.Small()) {
        // The small version uses filled circles and default-width links, with no gradient body.
        pen.Line(16, 11, 7, 24, c::Teal);
        pen.Line(16, 11, 25, 24, c::Teal);
        pen.Ellipse(7, 25, 5, 5, c::Teal, QColor());
        pen.Ellipse(25, 25, 5, 5, c::Teal, QColor());
        pen.Ellipse(16, 10, 9, 9, c::Teal, Shade(c::Teal, -0.35));
        pen.Ellipse(14, 8, 2.4, 2.4, QColor(0xFF, 0xFF, 0xFF, 0xC0), QColor());
        return;
    }
    // The links are drawn first, so that the circles cover their ends.
    pen.Line(16, 11, 7, 24, c::Teal, 1.25);
    pen.Line(16, 11, 25, 24, c::Teal, 1.25);
    pen.Ellipse(7, 24.5, 5, 5, c::TealLight, c::Teal);
    pen.Ellipse(25, 24.5, 5, 5, c::TealLight, c::Teal);
    const QPainterPath main = Circle(16, 11, 9);
    Body(pen, main, c::Teal, Shade(c::Teal, -0.35));
    if (!pen.Small())
        pen.Ellipse(13, 8, 2.5, 2, QColor(0xFF, 0xFF, 0xFF, 0xB0), QColor());
}

void Cabinet(const Pen& pen, const QColor& colour)
{
    Body(pen, RoundedRect(5, 2, 22, 28, 2), colour, QColor());
    pen.Box(5, 2, 22, 28, QColor(), Shade(colour, -0.4), 2);
    for (int d = 0; d < 2; ++d) {
        // Two drawers, at y 5 and 17.5. The label is shown only at larger sizes, and the handle
        // sits a little higher when small.
        const double y = 5 + d * 12.5;
        pen.Box(8, y, 16, 10.5, Shade(colour, 0.7), Shade(colour, -0.2), 1);
        if (!pen.Small())
            pen.FillBox(13, y + 2, 6, 2.5, c::Paper);
        pen.Line(12.5, y + (pen.Small() ? 6 : 6.8), 19.5, y + (pen.Small() ? 6 : 6.8), c::Ink, pen.Small() ? 1 : 1.2);
    }
}

void Folder(const Pen& pen)
{
    const QColor line = Shade(c::Amber, -0.45);
    // The back panel carries the tab; the front panel starts lower at y 13 and is drawn second, so
    // that it covers the back's lower part.
    Body(pen, Polygon({{3, 6}, {12, 6}, {15, 9}, {29, 9}, {29, 27}, {3, 27}}), Shade(c::Amber, -0.05), line);
    Body(pen, Polygon({{3, 13}, {29, 13}, {29, 27}, {3, 27}}), Shade(c::Sun, 0.35), line);
}

void DeskPage(const Pen& pen, bool current)
{
    const QColor frame = current ? c::Teal : c::Slate;
    pen.Box(2, 5, 28, 23, current ? Shade(c::Teal, 0.85) : c::Plate, frame, 2);
    // The header band uses the frame colour, so the current page's header is teal.
    pen.FillBox(2, 5, 28, pen.Small() ? 4 : 5, frame, 2);
    pen.FillBox(6, 13, 7, 6, c::Word);
    pen.FillBox(19, 18, 7, 6, c::Amber);
    pen.Line(12.5, 16, 19.5, 21, c::InkSoft);
}

void Magnifier(const Pen& pen)
{
    // The handle is drawn first, so that the lens covers its inner end.
    pen.Line(19, 19, 29, 29, c::Ink, pen.Small() ? 3 : 2.5);
    pen.Ellipse(13, 13, 10, 10, QColor(0xDF, 0xEF, 0xFA, 0xE0), c::Ink, pen.Small() ? 2 : 1.3);
}

void Tile(const Pen& pen)
{
    pen.Box(4, 4, 24, 24, c::Paper, c::Ink, 3);
    pen.FillBox(4, 4, 24, pen.Small() ? 8 : 7, c::Slate, 3);
    // The rounded band rounds all four of its corners, so this second band squares off its bottom
    // edge from y 8 down. The outline is then drawn again over both bands.
    pen.FillBox(4, 8, 24, pen.Small() ? 4 : 3, c::Slate);
    pen.Box(4, 4, 24, 24, QColor(), c::Ink, 3);
}

void Arrow(const Pen& pen, double x1, double y1, double x2, double y2, const QColor& colour, double factor)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const double length = std::hypot(dx, dy);
    // A zero-length arrow returns early, so that the unit vector below never divides by zero.
    if (length <= 0)
        return;
    const double ux = dx / length, uy = dy / length;
    const double head = pen.Small() ? 9 : 8;
    // The shaft stops inside the head, so that its end does not show past the point.
    pen.Line(x1, y1, x2 - ux * head * 0.6, y2 - uy * head * 0.6, colour, factor);
    // The head is a triangle with its tip at the end point and its base one head-length back, 0.62
    // of the head to each side. For (0, 0) to (20, 0) at a head of 8, the shaft ends at 15.2 and
    // the base corners are (12, 4.96) and (12, −4.96).
    pen.Fill(Polygon({{x2, y2},
                      {x2 - ux * head - uy * head * 0.62, y2 - uy * head + ux * head * 0.62},
                      {x2 - ux * head + uy * head * 0.62, y2 - uy * head - ux * head * 0.62}}),
             colour);
}

}  // namespace desktop::pictures::motif
