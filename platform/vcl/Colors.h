#pragma once
// Colours are stored as the original's 0x00BBGGRR values; 0x1FFFFFFF is "no colour".

#include <cstdint>

namespace platform::vcl {

using TColor = int32_t;

inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clFuchsia = 0xFF00FF;  // magenta: the transparent ground of item pictures

struct Rgb {
    uint8_t r, g, b;
};

constexpr Rgb ColorToRgb(TColor c)
{
    return {static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>((c >> 8) & 0xFF),
            static_cast<uint8_t>((c >> 16) & 0xFF)};
}

constexpr TColor RgbToColor(uint8_t r, uint8_t g, uint8_t b)
{
    return static_cast<TColor>(r | (g << 8) | (b << 16));
}

}  // namespace platform::vcl
