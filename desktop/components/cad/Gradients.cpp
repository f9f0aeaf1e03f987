/*
 * Builds the colours and pixel patterns of gradient fills. GradientPalette blends each channel
 * linearly from begin to end. BuildGradientPattern uses the style's number to pick an entry of
 * kBuilders, which gives a pattern size and a function mapping each pixel to a palette index. It
 * writes the chosen entries as RGB bytes into a new image, which then replaces the bitmap's. The
 * value kGradientStyleCount − 1, like any value outside the table, leaves the pattern untouched.
 */
#include "desktop/components/cad/Gradients.h"

#include <cmath>

#include "desktop/components/cad/Geometry.h"

namespace desktop::components::cad {

TGradientPalette GradientPalette(TColor begin, TColor end)
{
    // ToRgbColor resolves theme colours to plain RGB before the channels are split.
    const platform::vcl::Rgb b = platform::vcl::ColorToRgb(ToRgbColor(begin));
    const platform::vcl::Rgb e = platform::vcl::ColorToRgb(ToRgbColor(end));
    TGradientPalette palette{};
    for (int k = 0; k < 256; ++k) {
        // Entry k lies k/255 of the way from begin to end. For example, red 0 to 255 gives 128 at
        // k = 128, and k = 255 gives the end colour exactly.
        palette[k] = {static_cast<uint8_t>(b.r + (e.r - b.r) * k / 255),
                      static_cast<uint8_t>(b.g + (e.g - b.g) * k / 255),
                      static_cast<uint8_t>(b.b + (e.b - b.b) * k / 255)};
    }
    return palette;
}

namespace {

// Index of the palette entry at column x, row y of a pattern.
using IndexFn = int (*)(int x, int y);

// The fixed width and height of one style's pattern, and the function that maps a pixel to its
// palette index.
struct Builder {
    int width;
    int height;
    IndexFn index;
};

// Distance from the centre between columns (rows) 180 and 181 of a 362 wide pattern.
int Centred(int v) { return v <= 180 ? 180 - v : v - 181; }

// The Euclidean distance, rounded. For gsRadialC the corner (0,0) lies 180 columns and 180 rows
// from the centre: 254.6, which rounds to 255, so the corners reach the end colour.
int Radius(int dx, int dy) { return Round(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy)); }

// In the order of TGradientStyle; gsNone has no builder.
const Builder kBuilders[kGradientStyleCount - 1] = {
    {362, 362, [](int x, int y) { return Radius(Centred(x), 180 - y); }},                // gsRadialC
    {362, 181, [](int x, int y) { return Radius(Centred(x), y); }},                      // gsRadialT
    {362, 181, [](int x, int y) { return Radius(Centred(x), 180 - y); }},                // gsRadialB
    {181, 362, [](int x, int y) { return Radius(x, Centred(y)); }},                      // gsRadialL
    {181, 362, [](int x, int y) { return Radius(180 - x, Centred(y)); }},                // gsRadialR
    {181, 181, [](int x, int y) { return Radius(x, y); }},                               // gsRadialTL
    {181, 181, [](int x, int y) { return Radius(180 - x, y); }},                         // gsRadialTR
    {181, 181, [](int x, int y) { return Radius(x, 180 - y); }},                         // gsRadialBL
    {181, 181, [](int x, int y) { return Radius(180 - x, 180 - y); }},                   // gsRadialBR
    {1, 256, [](int, int y) { return y; }},                                              // gsLinearH
    {256, 1, [](int x, int) { return x; }},                                              // gsLinearV
    {1, 512, [](int, int y) { return y <= 255 ? 255 - y : y - 256; }},                   // gsReflectedH
    {512, 1, [](int x, int) { return x <= 255 ? 255 - x : x - 256; }},                   // gsReflectedV
    {128, 129, [](int x, int y) { return 127 + y - x; }},                                // gsDiagonalLF
    {128, 129, [](int x, int y) { return x + y; }},                                      // gsDiagonalLB
    {256, 256, [](int x, int y) { return x > y ? x - y : y - x; }},                      // gsDiagonalRF
    {256, 256, [](int x, int y) { return x + y > 254 ? x + y - 255 : 255 - x - y; }},    // gsDiagonalRB
    {129, 256, [](int x, int y) { return y <= 127 ? 255 - x - y : y - x; }},             // gsArrowL
    {129, 256, [](int x, int y) { return y <= 127 ? x - y + 127 : x + y - 128; }},       // gsArrowR
    {256, 129, [](int x, int y) { return x <= 127 ? 255 - x - y : x - y; }},             // gsArrowU
    {256, 129, [](int x, int y) { return x <= 127 ? y - x + 127 : x + y - 128; }},       // gsArrowD
    {256, 256,
     [](int x, int y) {
         // The index follows the distance from the centre measured along the axes, as |dx| + |dy|.
         // It is 1 at the four middle pixels and 255 at the corners, so the contours are diamonds.
         if (y <= 127)
             return x <= 127 ? 255 - x - y : x - y;
         return x <= 127 ? y - x : x + y - 255;
     }},  // gsDiamond
    {256, 256,
     [](int x, int y) {
         // Each quadrant is a diagonal ramp. The index is near 255 at the middle of the top and
         // bottom edges, near 0 at the middle of the left and right edges, and about 128 at the
         // corners.
         if (y <= 127)
             return x <= 127 ? x - y + 128 : 383 - x - y;
         return x <= 127 ? x + y - 128 : y - x + 128;
     }},  // gsButterfly
};

}  // namespace

void BuildGradientPattern(TBitmap& pattern, TGradientStyle style, const TGradientPalette& palette)
{
    // A negative or out-of-range style number returns before kBuilders is indexed.
    const int s = static_cast<int>(style);
    if (s < 0 || s >= kGradientStyleCount - 1)
        return;
    const Builder& builder = kBuilders[s];
    // Format_RGB888 stores three bytes per pixel, in the order red, green, blue.
    QImage image(builder.width, builder.height, QImage::Format_RGB888);
    // Without memory for it the pattern stays as it was.
    if (image.isNull())
        return;
    for (int y = 0; y < builder.height; ++y) {
        // Rows are written through scanLine because each image line may be padded beyond 3 × width
        // bytes.
        uint8_t* line = image.scanLine(y);
        for (int x = 0; x < builder.width; ++x) {
            const TPaletteEntry& entry = palette[ClampByte(builder.index(x, y))];
            line[3 * x] = entry.r;
            line[3 * x + 1] = entry.g;
            line[3 * x + 2] = entry.b;
        }
    }
    // The old image is replaced only after the new one is complete.
    pattern.Image = image;
}

}  // namespace desktop::components::cad
