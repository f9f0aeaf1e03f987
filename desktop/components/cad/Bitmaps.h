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
// outside the source are white. Transparency settings are copied.
TBitmap StretchRotateBitmap(const TBitmap& source, int w, int h, double a);

}  // namespace desktop::components::cad
