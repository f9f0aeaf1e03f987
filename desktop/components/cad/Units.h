#pragma once
// Measuring units of the drawing surface: a distance on the screen shown as a
// real length in the surface's unit, at its scale (Ratio) and zoom.

#include <QString>

#include "desktop/components/cad/MyTypes.h"

namespace desktop::components::cad {

// D screen pixels at the zoom as a length in the unit: D x Ratio / Zoom / PPI
// inches, converted.
double LengthInUnit(double screenPixels, TUnits unit, double ratio, double zoom, int pixelsPerInch);
// The unit's text after a measured length: " pixel(s)", " mm", " cm", " dm", " m", " in".
QString UnitSuffix(TUnits unit);
// The value as "%9.2f": two decimals, right-aligned in nine characters.
QString FormatMeasure(double value);

// The measured length between two screen points: the distance in the unit
// followed by its suffix.
QString MeasureText(double screenPixels, TUnits unit, double ratio, double zoom, int pixelsPerInch);
// The width and height of a box being drawn, screen pixels: "m=" width, a
// carriage return, "n=" height, each in the unit with its suffix.
QString SizeText(double widthPixels, double heightPixels, TUnits unit, double ratio, double zoom, int pixelsPerInch);
// An area of closed figure in drawing units squared as "Area=" and the value
// with its suffix ("pixel(s)2", "mm2", "cm2", "dm2", "m2", "inch2").
QString AreaText(double drawingUnitsSquared, TUnits unit, double ratio, int pixelsPerInch);

}  // namespace desktop::components::cad
