/*
 * Converts colour and date-time values to and from Qt's types, using the byte helpers of the
 * colour header and the encode and decode functions of the date-time code.
 */
#include "platform/vcl/QtConvert.h"

namespace platform::vcl {

QColor ToQColor(TColor color)
{
    // clNone maps to a default-constructed QColor, which is invalid.
    if (color == clNone)
        return {};
    const Rgb rgb = ColorToRgb(color);
    return QColor(rgb.r, rgb.g, rgb.b);
}

TColor FromQColor(const QColor& color)
{
    if (!color.isValid())
        return clNone;
    // Colours given in another spec, such as HSV, are turned to RGB first.
    const QColor rgb = color.toRgb();
    return RgbToColor(static_cast<uint8_t>(rgb.red()), static_cast<uint8_t>(rgb.green()),
                      static_cast<uint8_t>(rgb.blue()));
}

QDateTime ToQDateTime(TDateTime value)
{
    const DateTimeParts p = DecodeDateTime(value);
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.millisecond), Qt::LocalTime);
}

TDateTime FromQDateTime(const QDateTime& value)
{
    // An invalid QDateTime gives 0, the epoch day at midnight.
    if (!value.isValid())
        return 0;
    // Converted to local time first, so a UTC value maps to the same instant.
    const QDateTime local = value.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    return EncodeDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
}

}  // namespace platform::vcl
