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

}  // namespace desktop::components::cad
