#pragma once
// Pen, brush and font in the terms drawing files and the shapes use
// (colour values 0x00BBGGRR, the class library's pen modes and styles, font
// size in points), with a change notification: a shape reports the changes of
// its pen, brush and font to its group members. Conversions to Qt's objects
// live here too.

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>

#include <cstdint>
#include <functional>

#include "platform/vcl/Colors.h"

namespace desktop::components::cad {

using platform::vcl::TColor;

inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clLime = 0x00FF00;
// The theme's text colour, the class library's default font colour.
inline constexpr TColor clWindowText = static_cast<TColor>(0xFF000008u);

// A colour value as Qt's colour: theme colours (high byte 0xFF, or 0x80 as
// older drawing files store them) from the application's palette; clNone
// transparent.
QColor ToColor(TColor color);
// A colour value resolved to its red, green and blue.
TColor ToRgbColor(TColor color);

enum class TPenMode : uint8_t {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};
enum class TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum class TBrushStyle : uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};
enum class TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };

// Font style bits, as drawing files store them.
inline constexpr uint8_t fsBold = 1;
inline constexpr uint8_t fsItalic = 2;
inline constexpr uint8_t fsUnderline = 4;
inline constexpr uint8_t fsStrikeOut = 8;

// The painter's composition mode for a pen mode (xor and the other raster
// operations only work on an image).
QPainter::CompositionMode CompositionOf(TPenMode mode);
Qt::PenStyle QtPenStyle(TPenStyle style);

class TPen {
public:
    TPen() = default;
    TPen(const TPen& other) : color_(other.color_), mode_(other.mode_), style_(other.style_), width_(other.width_) {}
    TPen& operator=(const TPen& other)
    {
        Assign(other);
        return *this;
    }

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode mode);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle style);
    int Width() const { return width_; }
    void SetWidth(int width);

    // Takes every setting of the other pen; one change notice when any differs.
    void Assign(const TPen& other);
    bool SameAs(const TPen& other) const;

    // A cosmetic Qt pen of these settings (no pen for the clear style).
    QPen ToQPen() const;

    std::function<void()> OnChange;

private:
    void Changed();

    TColor color_ = platform::vcl::clBlack;
    TPenMode mode_ = TPenMode::pmCopy;
    TPenStyle style_ = TPenStyle::psSolid;
    int width_ = 1;
};

class TBrush {
public:
    TBrush() = default;
    TBrush(const TBrush& other) : color_(other.color_), style_(other.style_), bitmap_(other.bitmap_) {}
    TBrush& operator=(const TBrush& other)
    {
        Assign(other);
        return *this;
    }

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style);
    // A pattern picture that fills in place of colour and style; null for none.
    const QImage& Bitmap() const { return bitmap_; }
    void SetBitmap(const QImage& bitmap);

    void Assign(const TBrush& other);
    bool SameAs(const TBrush& other) const;

    // The Qt brush: the pattern picture when there is one, else colour and style.
    QBrush ToQBrush() const;

    std::function<void()> OnChange;

private:
    void Changed();

    TColor color_ = platform::vcl::clWhite;
    TBrushStyle style_ = TBrushStyle::bsSolid;
    QImage bitmap_;
};

class TFont {
public:
    TFont() = default;
    TFont(const TFont& other);
    TFont& operator=(const TFont& other)
    {
        Assign(other);
        return *this;
    }

    QString Name() const { return name_; }
    void SetName(const QString& name);
    uint8_t Charset() const { return charset_; }
    void SetCharset(uint8_t charset);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    // Height is the character height in pixels, negative as the class library
    // keeps it; Size is the same in points at PixelsPerInch.
    int Height() const { return height_; }
    void SetHeight(int height);
    int Size() const;
    void SetSize(int points);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch pitch);
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int ppi);
    uint8_t Style() const { return style_; }
    void SetStyle(uint8_t style);

    void Assign(const TFont& other);
    bool SameAs(const TFont& other) const;

    std::function<void()> OnChange;

private:
    void Changed();

    QString name_ = QStringLiteral("MS Sans Serif");
    uint8_t charset_ = 1;  // the default character set
    TColor color_ = clWindowText;
    int height_ = -11;
    TFontPitch pitch_ = TFontPitch::fpDefault;
    int pixelsPerInch_ = 96;
    uint8_t style_ = 0;
};

// The class library's MulDiv: a * b / c rounded, halves away from zero.
int MulDiv(int a, int b, int c);

}  // namespace desktop::components::cad
