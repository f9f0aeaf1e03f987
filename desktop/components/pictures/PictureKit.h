#pragma once
// The drawing grammar shared by every picture of the program: one palette,
// one line weight per size, a 32-unit design square mapped onto the pixels
// with outlines snapped to the pixel grid, and the steps that turn a drawing
// into a picture (transparent ground, or the magenta ground of item pictures).

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <functional>
#include <initializer_list>

namespace desktop::pictures::kit {

// The palette. Application colours are the ones users know the programs by;
// the rest are calm, slightly muted tones around one slate ink colour.
namespace colour {
inline const QColor Ink{0x33, 0x40, 0x4D};        // outlines and dark strokes
inline const QColor InkSoft{0x7A, 0x86, 0x93};    // secondary lines, text lines on pages
inline const QColor InkFaint{0xB4, 0xBD, 0xC6};   // faint lines, dashes
inline const QColor Paper{0xFF, 0xFF, 0xFF};      // pages
inline const QColor PaperShade{0xE6, 0xEA, 0xEF}; // folded corners, page shading
inline const QColor Plate{0xF6, 0xF8, 0xFA};      // tile plates and button faces
inline const QColor Word{0x2B, 0x57, 0x9A};
inline const QColor Excel{0x21, 0x73, 0x46};
inline const QColor PowerPoint{0xD2, 0x4A, 0x26};
inline const QColor Visio{0x6B, 0x4C, 0xA0};
inline const QColor Acrobat{0xC4, 0x1E, 0x24};
inline const QColor Sky{0x4A, 0x9B, 0xD9};
inline const QColor SkyLight{0xBF, 0xE0, 0xF5};
inline const QColor Leaf{0x5A, 0x9E, 0x3C};
inline const QColor Sun{0xF2, 0xB2, 0x1B};
inline const QColor Amber{0xE8, 0xA3, 0x17};
inline const QColor AmberLight{0xFF, 0xF1, 0xC7};
inline const QColor Teal{0x0E, 0x7C, 0x86};
inline const QColor TealLight{0xB8, 0xE3, 0xE6};
inline const QColor Slate{0x4F, 0x6D, 0x8F};
inline const QColor SlateLight{0xC9, 0xD6, 0xE4};
inline const QColor Ochre{0xB5, 0x7A, 0x2E};
inline const QColor OchreLight{0xEB, 0xCF, 0x9E};
inline const QColor Film{0x3B, 0x44, 0x55};
inline const QColor Red{0xC8, 0x2A, 0x2A};
inline const QColor Green{0x2E, 0x8B, 0x57};
inline const QColor Magenta{0xFF, 0x00, 0xFF};    // the transparent ground of item pictures
}  // namespace colour

// A drawing on a design square of 32 units placed over `size` pixels at
// `origin`. Outline strokes are one line weight (1 pixel up to 23 pixels,
// 2 pixels from 24) and are snapped so that straight edges stay crisp.
class Pen {
public:
    Pen(QPainter& painter, QPointF origin, double size);
    Pen(QPainter& painter, QPointF origin, double size, double weight, bool small);

    // The pen of a design box inside this one (x, y, side in design units),
    // keeping this pen's line weight so that a part drawn small matches the whole.
    Pen Sub(double x, double y, double side) const;

    QPainter& Painter() const { return painter_; }
    double Size() const { return size_; }
    double Unit() const { return unit_; }
    // Small pictures (below 24 pixels, or parts of one) leave out fine detail.
    bool Small() const { return small_; }
    double Weight() const { return weight_; }

    // A design point in pixels, unsnapped (for curves and fills).
    QPointF P(double x, double y) const;
    // A design coordinate snapped for an outline of the given weight factor.
    double SnapX(double x, double factor = 1) const;
    double SnapY(double y, double factor = 1) const;
    // The pixel rectangle whose outline, stroked at the line weight, covers
    // the design box exactly; and the pixel-aligned rectangle that fills it.
    QRectF Frame(double x, double y, double w, double h, double factor = 1) const;
    QRectF Area(double x, double y, double w, double h) const;
    // A design path in pixels.
    QPainterPath Map(const QPainterPath& path) const;

    void Fill(const QPainterPath& path, const QColor& colour) const;
    void Stroke(const QPainterPath& path, const QColor& colour, double factor = 1) const;
    // An outlined box; radius in design units; no fill or no line when the colour is invalid.
    void Box(double x, double y, double w, double h, const QColor& fill, const QColor& line, double radius = 0,
             double factor = 1) const;
    void FillBox(double x, double y, double w, double h, const QColor& fill, double radius = 0) const;
    // A box outlined with short dashes: a hidden or a marked area.
    void DashedBox(double x, double y, double w, double h, const QColor& line) const;
    // A straight stroke; axis-parallel strokes are snapped.
    void Line(double x1, double y1, double x2, double y2, const QColor& colour, double factor = 1) const;
    void Ellipse(double cx, double cy, double rx, double ry, const QColor& fill, const QColor& line,
                 double factor = 1) const;

private:
    QPainter& painter_;
    QPointF origin_;
    double size_;
    double unit_;
    double weight_;
    bool small_;
};

// A path through the points, closed into a polygon unless told otherwise.
QPainterPath Path(std::initializer_list<QPointF> points, bool closed = true);

// Draws onto a transparent ARGB picture of the given size, antialiased.
QImage Render(int width, int height, const std::function<void(QPainter&)>& draw);

// A picture with a real alpha channel turned into one on the magenta ground:
// clear pixels become magenta, the rest opaque, their soft edges blended
// with a light neutral so that no pink fringe remains once magenta is keyed out.
QImage OnMagenta(const QImage& picture);

// A lighter or darker variant of a colour (amount -1 .. 1).
QColor Shade(const QColor& colour, double amount);

// The vertical gradient fill the larger pictures use for coloured bodies.
QBrush BodyBrush(const QColor& colour, const QRectF& pixels, bool flat);

}  // namespace desktop::pictures::kit
