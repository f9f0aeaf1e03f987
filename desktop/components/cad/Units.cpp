/*
 * Converts screen distances and drawing areas into the surface's measuring unit and formats them
 * for display. LengthInUnit first reduces screen pixels to inches by undoing the zoom and applying
 * the scale Ratio. It then scales the inches into the chosen unit. MeasureText and SizeText format
 * that length with FormatMeasure and UnitSuffix. AreaText works on squared values and takes no
 * zoom, since its input is already in drawing units.
 */
#include "desktop/components/cad/Units.h"

namespace desktop::components::cad {

double LengthInUnit(double screenPixels, TUnits unit, double ratio, double zoom, int pixelsPerInch)
{
    // Example: 192 screen pixels at ratio 1, zoom 2 and 96 ppi give 192 / 2 / 96 = 1 inch, which
    // is 25.4 in mm.
    const double inches = screenPixels * ratio / zoom / pixelsPerInch;
    switch (unit) {
    // Multiplying back by ppi leaves screenPixels × ratio / zoom, that is, pixels at zoom 1.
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

QString MeasureText(double screenPixels, TUnits unit, double ratio, double zoom, int pixelsPerInch)
{
    return FormatMeasure(LengthInUnit(screenPixels, unit, ratio, zoom, pixelsPerInch)) + UnitSuffix(unit);
}

QString SizeText(double widthPixels, double heightPixels, TUnits unit, double ratio, double zoom, int pixelsPerInch)
{
    // The height's suffix has no blank before it where the width's has one.
    QString second = UnitSuffix(unit);
    // Only pixel, mm and inch lose the blank; cm, dm and m keep " cm" and the like after the
    // height too.
    if (unit == TUnits::pixel || unit == TUnits::mm || unit == TUnits::inch)
        second = second.mid(1);
    // QChar(13) separates the two parts, as in "m=    25.40 mm\rn=    12.70mm".
    return QStringLiteral("m=") + MeasureText(widthPixels, unit, ratio, zoom, pixelsPerInch) + QChar(13) +
           QStringLiteral("n=") + FormatMeasure(LengthInUnit(heightPixels, unit, ratio, zoom, pixelsPerInch)) + second;
}

QString AreaText(double drawingUnitsSquared, TUnits unit, double ratio, int pixelsPerInch)
{
    const double pixels = drawingUnitsSquared * ratio * ratio;
    // At 96 ppi and ratio 1, 9216 drawing units squared make one square inch, which is 645.16 mm2,
    // 6.4516 cm2.
    const double inches = pixels / (static_cast<double>(pixelsPerInch) * pixelsPerInch);
    const double mm = inches * 25.4 * 25.4;
    double value = mm;
    const char* suffix = "mm2";
    switch (unit) {
    case TUnits::pixel:
        value = pixels;
        suffix = "pixel(s)2";
        break;
    case TUnits::cm:
        value = mm / 100;
        suffix = "cm2";
        break;
    case TUnits::dm:
        value = mm / 10000;
        suffix = "dm2";
        break;
    case TUnits::m:
        value = mm / 1000000;
        suffix = "m2";
        break;
    case TUnits::inch:
        value = inches;
        suffix = "inch2";
        break;
    case TUnits::mm: break;
    }
    return QStringLiteral("Area=") + FormatMeasure(value) + QLatin1String(suffix);
}

}  // namespace desktop::components::cad
