#pragma once
// Canvas set-ups and marks shared by the shapes and the surface: handle
// styles, the xor outline style of editing feedback, the reference-point
// cross, rotated text, and the fill colour of node handles that every surface
// of the program shares.

#include <QFont>
#include <QPointF>
#include <QSize>
#include <QString>

#include "desktop/components/cad/Canvas.h"
#include "desktop/components/cad/MyTypes.h"

namespace desktop::components::cad {

// The fill colour of node handles: $00FF00 at start, overwritten whenever any
// surface's ColorOfHot is written.
TColor HotColor();
void SetHotColor(TColor color);

// Pen 1 black solid in copy mode, brush solid in HotColor.
void SetHandleStyle(TCanvas& canvas);
// The same with a grey brush: handles of locked shapes.
void SetLockedHandleStyle(TCanvas& canvas);
// Brush clear; pen $FAFAFA dotted, width 1, xor: outlines drawn twice vanish.
void SetXorOutlineStyle(TCanvas& canvas);
// The blue diagonal cross of a reference point.
void DrawRefPointMark(TCanvas& canvas, TMyPoint p);

// Text in the font at the zoom (the font's own size on a printer), turned by
// Angle radians clockwise on the screen, its top-left corner at (X, Y), on a
// transparent ground. Inside a path bracket the letters go into the path.
void TextOutRotated(TCanvas& canvas, double x, double y, double zoom, double angle, const TFont& font,
                    const QString& text);
// Width and height of the text in the same font at weight 1, plain.
QSize TextExtentRotated(TCanvas& canvas, const QString& text, const TFont& font, double zoom, double angle);
// The same without a canvas, for a screen of the given resolution.
QSize TextExtent(const QString& text, const TFont& font, double zoom, int pixelsPerInch);
// The font texts are measured in: weight 1, plain.
QFont ExtentFont(const TFont& font, double zoom, int pixelsPerInch);

}  // namespace desktop::components::cad
