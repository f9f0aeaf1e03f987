#pragma once
// Conversions between the original's colour and date-time values and Qt's.

#include <QColor>
#include <QDateTime>

#include "platform/vcl/Colors.h"
#include "platform/vcl/DateTime.h"

namespace platform::vcl {

// clNone becomes an invalid QColor and back; other values use their low 24
// bits (0x00BBGGRR). Theme ("system") colours need a palette: the controls
// resolve them themselves.
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

// Local time both ways, to the millisecond; an invalid QDateTime is 0.
QDateTime ToQDateTime(TDateTime value);
TDateTime FromQDateTime(const QDateTime& value);

}  // namespace platform::vcl
