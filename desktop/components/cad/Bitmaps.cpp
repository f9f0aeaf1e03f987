/*
 * Filters and transforms for 24-bit pictures. Each in-place filter first calls Prepare, which
 * converts the picture to RGB888 and gives up on empty or unconvertible pictures, then walks the
 * scan lines three bytes a pixel. StretchRotateSize gives the bounding size of a stretched, turned
 * picture in 64 bits. StretchRotateBitmapPart maps each pixel of a requested rectangle back into
 * the source by the inverse turn and a nearest-pixel scale, so it computes only the part's pixels.
 * StretchRotateBitmap asks it for the whole result.
 */
#include "desktop/components/cad/Bitmaps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "desktop/components/cad/Geometry.h"

namespace desktop::components::cad {

QImage To24Bit(const QImage& image)
{
    // A picture already in RGB888 is returned as it is, without conversion.
    if (image.isNull() || image.format() == QImage::Format_RGB888)
        return image;
    return image.convertToFormat(QImage::Format_RGB888);
}

uint8_t ClampByte(int value)
{
    if (value < 0)
        return 0;
    if (value > 255)
        return 255;
    return static_cast<uint8_t>(value);
}

namespace {

// Runs fn on every byte of the picture's pixels (three a pixel).
template <class Fn>
void ForEachByte(QImage& image, Fn fn)
{
    // Only width * 3 bytes are touched; any padding at the end of a scan line is left alone.
    const int bytes = image.width() * 3;
    for (int y = 0; y < image.height(); ++y) {
        uint8_t* line = image.scanLine(y);
        for (int i = 0; i < bytes; ++i)
            line[i] = fn(line[i]);
    }
}

// The picture in 24 bits, ready for a filter; false (the picture unchanged)
// when it is empty or its 24-bit copy cannot be held.
bool Prepare(TBitmap& bitmap)
{
    if (bitmap.Empty())
        return false;
    QImage converted = To24Bit(bitmap.Image);
    if (converted.isNull())
        return false;
    bitmap.Image = converted;
    return true;
}

}  // namespace

void MirrorBitmap(TBitmap& bitmap, bool horz, bool vert)
{
    // With neither direction set, the picture is not even converted.
    if ((!horz && !vert) || !Prepare(bitmap))
        return;
    const QImage source = bitmap.Image;
    // A separate target is needed: mirroring in place would overwrite pixels that have not been
    // read yet.
    QImage mirrored(source.size(), QImage::Format_RGB888);
    if (mirrored.isNull())
        return;
    const int w = source.width();
    const int h = source.height();
    for (int y = 0; y < h; ++y) {
        // For a vertical flip, output row y reads source row h - 1 - y, e.g. row 0 of 10 reads row
        // 9.
        const uint8_t* from = source.constScanLine(vert ? h - 1 - y : y);
        uint8_t* to = mirrored.scanLine(y);
        if (!horz) {
            std::memcpy(to, from, static_cast<size_t>(w) * 3);
            continue;
        }
        for (int x = 0; x < w; ++x)
            std::memcpy(to + 3 * x, from + 3 * (w - 1 - x), 3);
    }
    bitmap.Image = mirrored;
}

void GrayBitmap(TBitmap& bitmap, bool on)
{
    if (!on || !Prepare(bitmap))
        return;
    QImage& image = bitmap.Image;
    for (int y = 0; y < image.height(); ++y) {
        uint8_t* p = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x, p += 3) {
            // The sum is taken in int, so it does not wrap; e.g. (10, 20, 31) gives 61 / 3 = 20.
            const uint8_t g = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
            p[0] = p[1] = p[2] = g;
        }
    }
}

void BrightenBitmap(TBitmap& bitmap, int d)
{
    if (d == 0 || !Prepare(bitmap))
        return;
    // For example, d = -30 on a byte of 20 gives -10, which is clamped to 0.
    ForEachByte(bitmap.Image, [d](uint8_t c) { return ClampByte(c + d); });
}

void ContrastBitmap(TBitmap& bitmap, int n)
{
    if (n == 0 || !Prepare(bitmap))
        return;
    ForEachByte(bitmap.Image, [n](uint8_t c) {
        // For example, with n = 255, c = 200 gives f = 73 and 273, clamped to 255; c = 50 gives f
        // = 77 and -27, clamped to 0. A negative n pulls bytes toward grey: c = 200 with n = -255
        // gives 127.
        const int f = std::abs(127 - c) * n / 255;
        return c > 127 ? ClampByte(c + f) : ClampByte(c - f);
    });
}

namespace {

// Sides beyond this give no picture: the doubled coordinates of the turn must
// fit in 64 bits.
constexpr int64_t kMaxStretchedSide = int64_t{1} << 60;

// Floor division by two, for doubled pixel coordinates that may be negative.
int64_t HalfDown(int64_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

// The source column (row) that stretched column (row) S of Size shows:
// nearest to the pixel's centre. Exact in doubles for every size a shape can
// reach, clamped against the last ulp.
int SourceIndex(int64_t s, int64_t size, int sourceSize)
{
    // Centre of stretched pixel s, scaled into the source. For example, size 4 over a 2-pixel
    // source maps s = 0 to floor(0.25) = 0 and s = 3 to floor(1.75) = 1.
    const double at = std::floor((2.0 * static_cast<double>(s) + 1) * sourceSize / (2.0 * static_cast<double>(size)));
    return std::clamp(static_cast<int>(at), 0, sourceSize - 1);
}

TBitmap WithTransparencyOf(const TBitmap& source)
{
    TBitmap result;
    // Only the transparency settings are copied; the image stays null, which is what every early
    // return hands back.
    result.Transparent = source.Transparent;
    result.TransparentAuto = source.TransparentAuto;
    result.TransparentColor = source.TransparentColor;
    return result;
}

}  // namespace

TTurnedSize StretchRotateSize(int64_t w, int64_t h, double a)
{
    // Non-positive sides, or sides beyond 2^60, give 0 x 0.
    if (w <= 0 || h <= 0 || w > kMaxStretchedSide || h > kMaxStretchedSide)
        return {};
    // A zero or non-finite angle counts as unturned and keeps the stretched size.
    if (a == 0 || !std::isfinite(a))
        return {w, h};
    const double c = std::abs(std::cos(a));
    const double s = std::abs(std::sin(a));
    const auto dw = static_cast<double>(w);
    const auto dh = static_cast<double>(h);
    // The absolute values give the bounding box in any quadrant; e.g. 100 x 50 at a = pi/2 gives
    // 50 x 100.
    return {RoundSaturated(dw * c + dh * s), RoundSaturated(dh * c + dw * s)};
}

TBitmap StretchRotateBitmapPart(const TBitmap& source, int64_t w, int64_t h, double a, const TPixelPart& part)
{
    TBitmap result = WithTransparencyOf(source);
    const TTurnedSize size = StretchRotateSize(w, h, a);
    // A part wider or taller than int cannot become a QImage.
    if (part.Width <= 0 || part.Height <= 0 || part.Width > std::numeric_limits<int>::max() ||
        part.Height > std::numeric_limits<int>::max())
        return result;
    // A part starting at or past the result's far edge yields nothing; a negative Left or Top is
    // cut to 0 just below.
    if (part.Left >= size.Width || part.Top >= size.Height)
        return result;
    const int64_t left = std::max<int64_t>(part.Left, 0);
    const int64_t top = std::max<int64_t>(part.Top, 0);
    const int64_t right = std::min(part.Left + part.Width, size.Width);
    const int64_t bottom = std::min(part.Top + part.Height, size.Height);
    if (left >= right || top >= bottom)
        return result;

    // The output covers only the cut part, so result pixel (x, y) is stored at (x - left, y -
    // top).
    QImage out(static_cast<int>(right - left), static_cast<int>(bottom - top), QImage::Format_RGB888);
    if (out.isNull())
        return result;
    // White is the default for every pixel that the loop skips.
    out.fill(Qt::white);
    // Without a source (or memory for its 24-bit copy) the stretched picture is all white.
    const QImage picture = source.Empty() ? QImage() : To24Bit(source.Image);
    if (picture.isNull()) {
        result.Image = out;
        return result;
    }

    // This is the same unturned test as in StretchRotateSize, so the result size and the mapping
    // agree.
    const bool turned = a != 0 && std::isfinite(a);
    const double c = turned ? std::cos(a) : 1;
    const double s = turned ? std::sin(a) : 0;
    const auto rw = static_cast<double>(size.Width);
    const auto rh = static_cast<double>(size.Height);
    for (int64_t y = top; y < bottom; ++y) {
        uint8_t* to = out.scanLine(static_cast<int>(y - top));
        // Centre-relative doubled coordinates (2d + 1 - size) keep pixel centres exact.
        const double y2 = 2.0 * static_cast<double>(y) + 1 - rh;
        for (int64_t x = left; x < right; ++x) {
            int64_t sx = x;
            int64_t sy = y;
            if (turned) {
                const double x2 = 2.0 * static_cast<double>(x) + 1 - rw;
                // The turn maps the doubled, centre-relative result coordinate to 2 * sx + 1 - w;
                // adding w - 1 leaves 2 * sx, which HalfDown halves. For example, with w = 4 and
                // no turn, x = 3 gives 3 + 3 = 6 and sx = 3.
                sx = HalfDown(RoundSaturated(c * x2 - s * y2) + w - 1);
                sy = HalfDown(RoundSaturated(s * x2 + c * y2) + h - 1);
            }
            // Result pixels whose inverse turn falls outside the stretched source keep their
            // white.
            if (sx < 0 || sx >= w || sy < 0 || sy >= h)
                continue;
            // The stretched coordinate is then scaled to a pixel of the actual picture.
            const int px = SourceIndex(sx, w, picture.width());
            const int py = SourceIndex(sy, h, picture.height());
            std::memcpy(to + 3 * (x - left), picture.constScanLine(py) + 3 * px, 3);
        }
    }
    result.Image = out;
    return result;
}

TBitmap StretchRotateBitmap(const TBitmap& source, int w, int h, double a)
{
    const TTurnedSize size = StretchRotateSize(w, h, a);
    // The whole result must fit in int sides to be a QImage; otherwise only the transparency
    // settings come back.
    if (size.Width <= 0 || size.Height <= 0 || size.Width > std::numeric_limits<int>::max() ||
        size.Height > std::numeric_limits<int>::max())
        return WithTransparencyOf(source);
    return StretchRotateBitmapPart(source, w, h, a, {0, 0, size.Width, size.Height});
}

}  // namespace desktop::components::cad
