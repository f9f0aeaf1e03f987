#pragma once
// 24-bit pictures as the shapes keep them (gradient patterns, background and
// image pictures) and the filters that work on their scan lines, three bytes
// a pixel, never pixel by pixel through a painter.

#include <QImage>

#include <cstdint>

#include "platform/vcl/Colors.h"

namespace desktop::components::cad {

// A picture with the class library's transparency settings: when Transparent,
// pixels of the transparent colour are not drawn; with TransparentAuto that
// colour is the one of the bottom-left pixel.
struct TBitmap {
    QImage Image;
    bool Transparent = false;
    bool TransparentAuto = true;
    platform::vcl::TColor TransparentColor = platform::vcl::clNone;

    bool Empty() const { return Image.isNull() || Image.width() == 0 || Image.height() == 0; }
    int Width() const { return Image.width(); }
    int Height() const { return Image.height(); }
};

// The picture in 24 bits per pixel (a null picture stays null).
QImage To24Bit(const QImage& image);

uint8_t ClampByte(int value);
// Rows bottom-up when Vert, pixels right-to-left when Horz; nothing when both are off.
void MirrorBitmap(TBitmap& bitmap, bool horz, bool vert);
// Every pixel's three bytes become their mean (integer division).
void GrayBitmap(TBitmap& bitmap, bool on);
// Adds d to every byte, clamped.
void BrightenBitmap(TBitmap& bitmap, int d);
// Moves every byte away from the middle grey by |127 - c| * n / 255.
void ContrastBitmap(TBitmap& bitmap, int n);

// The source stretched to W x H on white and turned by A radians about its
// centre (a positive angle turns it counter-clockwise on the screen, so a
// shape turned clockwise by its Angle draws its picture with -Angle). The
// result is just large enough for the turned picture; pixels that fall
// outside the source are white. Transparency settings are copied. The whole
// result is built: an empty result when it cannot be held in memory.
TBitmap StretchRotateBitmap(const TBitmap& source, int w, int h, double a);

// The size of StretchRotateBitmap's result, in 64 bits: a shape at a large
// zoom may be far larger than any picture that could be held. Nothing (0 x 0)
// for sides beyond 2^60.
struct TTurnedSize {
    int64_t Width = 0;
    int64_t Height = 0;
};
TTurnedSize StretchRotateSize(int64_t w, int64_t h, double a);

// A rectangle of pixels in such a result, in 64 bits like its size.
struct TPixelPart {
    int64_t Left = 0;
    int64_t Top = 0;
    int64_t Width = 0;
    int64_t Height = 0;
};

// Only the pixels of StretchRotateBitmap(source, w, h, a) inside Part (cut to
// the result), each the pixel the whole result would hold there, at a cost
// that follows the part's area and not the size of the whole: what a shape
// needs for the area it paints. The picture's top-left pixel is the part's
// (cut) top-left corner. Empty when nothing of the part lies in the result or
// memory is short.
TBitmap StretchRotateBitmapPart(const TBitmap& source, int64_t w, int64_t h, double a, const TPixelPart& part);

}  // namespace desktop::components::cad
