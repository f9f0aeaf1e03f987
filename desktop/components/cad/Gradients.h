#pragma once
// The gradient fills of closed shapes: a palette of 256 steps from the begin
// to the end colour, and one pattern builder per gradient style that fills a
// small fixed-size 24-bit picture with palette entries. Shapes stretch and
// turn the pattern while drawing.

#include <array>
#include <cstdint>

#include "desktop/components/cad/Bitmaps.h"
#include "desktop/components/cad/MyTypes.h"
#include "desktop/components/cad/StyleObjects.h"

namespace desktop::components::cad {

struct TPaletteEntry {
    uint8_t r, g, b;
};
using TGradientPalette = std::array<TPaletteEntry, 256>;

// Entry k = begin + (end - begin) * k div 255 per channel; theme colours are
// resolved first.
TGradientPalette GradientPalette(TColor begin, TColor end);

// Fills the pattern for the style; gsNone leaves the pattern as it is.
void BuildGradientPattern(TBitmap& pattern, TGradientStyle style, const TGradientPalette& palette);

}  // namespace desktop::components::cad
