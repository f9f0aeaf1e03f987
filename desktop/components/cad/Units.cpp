#include "desktop/components/cad/Units.h"

namespace desktop::components::cad {

double LengthInUnit(double screenPixels, TUnits unit, double ratio, double zoom, int pixelsPerInch)
{
    const double inches = screenPixels * ratio / zoom / pixelsPerInch;
    switch (unit) {
    case TUnits::pixel: return inches * pixelsPerInch;
    case TUnits::mm: return inches * 25.4;
    case TUnits::cm: return inches * 2.54;
    case TUnits::dm: return inches * 0.254;
    case TUnits::m: return inches * 0.0254;
    case TUnits::inch: break;
    }
    return inches;
}

QString UnitSuffix(TUnits unit)
{
    switch (unit) {
    case TUnits::pixel: return QStringLiteral(" pixel(s)");
    case TUnits::mm: return QStringLiteral(" mm");
    case TUnits::cm: return QStringLiteral(" cm");
    case TUnits::dm: return QStringLiteral(" dm");
    case TUnits::m: return QStringLiteral(" m");
    case TUnits::inch: break;
    }
    return QStringLiteral(" in");
}

QString FormatMeasure(double value) { return QString::asprintf("%9.2f", value); }

}  // namespace desktop::components::cad
