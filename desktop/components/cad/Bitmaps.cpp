#include "desktop/components/cad/Bitmaps.h"

#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/vcl/Numbers.h"

namespace desktop::components::cad {

using platform::vcl::Round;

QImage To24Bit(const QImage& image)
{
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
    const int bytes = image.width() * 3;
    for (int y = 0; y < image.height(); ++y) {
        uint8_t* line = image.scanLine(y);
        for (int i = 0; i < bytes; ++i)
            line[i] = fn(line[i]);
    }
}

bool Prepare(TBitmap& bitmap)
{
    if (bitmap.Empty())
        return false;
    bitmap.Image = To24Bit(bitmap.Image);
    return true;
}

}  // namespace

void MirrorBitmap(TBitmap& bitmap, bool horz, bool vert)
{
    if ((!horz && !vert) || !Prepare(bitmap))
        return;
    const QImage source = bitmap.Image;
    QImage mirrored(source.size(), QImage::Format_RGB888);
    const int w = source.width();
    const int h = source.height();
    for (int y = 0; y < h; ++y) {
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
            const uint8_t g = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
            p[0] = p[1] = p[2] = g;
        }
    }
}

void BrightenBitmap(TBitmap& bitmap, int d)
{
    if (d == 0 || !Prepare(bitmap))
        return;
    ForEachByte(bitmap.Image, [d](uint8_t c) { return ClampByte(c + d); });
}

void ContrastBitmap(TBitmap& bitmap, int n)
{
    if (n == 0 || !Prepare(bitmap))
        return;
    ForEachByte(bitmap.Image, [n](uint8_t c) {
        const int f = std::abs(127 - c) * n / 255;
        return c > 127 ? ClampByte(c + f) : ClampByte(c - f);
    });
}

namespace {

// Floor division by two, for doubled pixel coordinates that may be negative.
int HalfDown(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

}  // namespace

TBitmap StretchRotateBitmap(const TBitmap& source, int w, int h, double a)
{
    TBitmap result;
    result.Transparent = source.Transparent;
    result.TransparentAuto = source.TransparentAuto;
    result.TransparentColor = source.TransparentColor;
    if (w <= 0 || h <= 0)
        return result;

    QImage stretched(w, h, QImage::Format_RGB888);
    stretched.fill(Qt::white);
    if (!source.Empty()) {
        QPainter painter(&stretched);
        painter.drawImage(QRect(0, 0, w, h), source.Image);
    }
    if (a == 0) {
        result.Image = stretched;
        return result;
    }

    const double c = std::cos(a);
    const double s = std::sin(a);
    const int rw = Round(std::abs(w * c) + std::abs(h * s));
    const int rh = Round(std::abs(h * c) + std::abs(w * s));
    if (rw <= 0 || rh <= 0)
        return result;
    QImage turned(rw, rh, QImage::Format_RGB888);
    turned.fill(Qt::white);
    // Centre-relative doubled coordinates (2d + 1 - size) keep pixel centres exact.
    for (int y = 0; y < rh; ++y) {
        uint8_t* to = turned.scanLine(y);
        const double y2 = 2.0 * y + 1 - rh;
        for (int x = 0; x < rw; ++x) {
            const double x2 = 2.0 * x + 1 - rw;
            const int sx = HalfDown(Round(c * x2 - s * y2) + w - 1);
            const int sy = HalfDown(Round(s * x2 + c * y2) + h - 1);
            if (sx < 0 || sx >= w || sy < 0 || sy >= h)
                continue;
            std::memcpy(to + 3 * x, stretched.constScanLine(sy) + 3 * sx, 3);
        }
    }
    result.Image = turned;
    return result;
}

}  // namespace desktop::components::cad
