#pragma once
// The original's system colours (clHighlight and the like): TColor values that
// name a colour of the desktop theme rather than an RGB value. Here they
// resolve against a widget's palette, so the controls follow the user's theme.

#include <QColor>
#include <QPalette>

#include "platform/vcl/Colors.h"

namespace desktop::components {

using platform::vcl::TColor;

// System colours carry the high byte 0xFF and the theme colour's number in the low byte.
inline constexpr TColor clWindowText = static_cast<TColor>(0xFF000008u);
inline constexpr TColor clWindow = static_cast<TColor>(0xFF000005u);
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000Fu);
inline constexpr TColor clHighlight = static_cast<TColor>(0xFF00000Du);
inline constexpr TColor clHighlightText = static_cast<TColor>(0xFF00000Eu);

constexpr bool IsSystemColor(TColor c) { return (static_cast<uint32_t>(c) & 0xFF000000u) == 0xFF000000u; }

// A 0x00BBGGRR value as a QColor; a system colour from the palette; clNone as
// a fully transparent colour.
QColor ResolveColor(TColor color, const QPalette& palette);

}  // namespace desktop::components
