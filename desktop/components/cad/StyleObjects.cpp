/*
 * Implements the pen, brush and font value objects and the helpers that turn their settings into
 * Qt's painting objects. Each setter compares the new value with the stored one and calls Changed
 * only on a real difference. Changed runs OnChange when one is set. Assign copies every setting
 * and raises at most one notice, decided by SameAs before the copy. The copy constructors take the
 * settings but not OnChange, so a copy starts unobserved. Assignment keeps the target's own
 * callback. Colours pass through ToColor, which rewrites the older 0x80 theme marker before
 * ResolveColor looks the colour up in the application palette.
 */
#include "desktop/components/cad/StyleObjects.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "desktop/components/SystemColors.h"

namespace desktop::components::cad {

QColor ToColor(TColor color)
{
    uint32_t value = static_cast<uint32_t>(color);
    // Older files keep theme colours with the high byte 0x80.
    if ((value & 0xFF000000u) == 0x80000000u)
        value = (value & 0x00FFFFFFu) | 0xFF000000u;
    // Example: a stored 0x80000005 reaches ResolveColor as 0xFF000005. Any other high byte,
    // including a plain 0x00BBGGRR colour, passes through unchanged.
    return desktop::components::ResolveColor(static_cast<TColor>(value), QGuiApplication::palette());
}

TColor ToRgbColor(TColor color)
{
    const QColor c = ToColor(color);
    // Alpha and any theme reference are dropped: the result holds the palette's current red, green
    // and blue, so a later palette change no longer alters it.
    return platform::vcl::RgbToColor(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                                     static_cast<uint8_t>(c.blue()));
}

QPainter::CompositionMode CompositionOf(TPenMode mode)
{
    switch (mode) {
    // Each pen mode maps to the Qt raster operation with the same bitwise formula on source S and
    // destination D; for example, pmMergePenNot is S OR NOT D.
    case TPenMode::pmBlack: return QPainter::RasterOp_ClearDestination;
    case TPenMode::pmWhite: return QPainter::RasterOp_SetDestination;
    case TPenMode::pmNot: return QPainter::RasterOp_NotDestination;
    case TPenMode::pmNotCopy: return QPainter::RasterOp_NotSource;
    case TPenMode::pmMergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
    case TPenMode::pmMaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
    case TPenMode::pmMergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
    case TPenMode::pmMaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
    case TPenMode::pmMerge: return QPainter::RasterOp_SourceOrDestination;
    case TPenMode::pmNotMerge: return QPainter::RasterOp_NotSourceAndNotDestination;
    case TPenMode::pmMask: return QPainter::RasterOp_SourceAndDestination;
    case TPenMode::pmNotMask: return QPainter::RasterOp_NotSourceOrNotDestination;
    case TPenMode::pmXor: return QPainter::RasterOp_SourceXorDestination;
    case TPenMode::pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    case TPenMode::pmNop:  // callers draw nothing in this mode
    // Both modes fall through to the normal source-over painting below.
    case TPenMode::pmCopy: break;
    }
    return QPainter::CompositionMode_SourceOver;
}

Qt::PenStyle QtPenStyle(TPenStyle style)
{
    switch (style) {
    case TPenStyle::psDash: return Qt::DashLine;
    case TPenStyle::psDot: return Qt::DotLine;
    case TPenStyle::psDashDot: return Qt::DashDotLine;
    case TPenStyle::psDashDotDot: return Qt::DashDotDotLine;
    case TPenStyle::psClear: return Qt::NoPen;
    case TPenStyle::psSolid:
    // psInsideFrame draws as a plain solid line; this mapping does no inset.
    case TPenStyle::psInsideFrame: break;
    }
    return Qt::SolidLine;
}

int MulDiv(int a, int b, int c)
{
    // A zero divisor returns -1 instead of dividing.
    if (c == 0)
        return -1;
    const double v = static_cast<double>(a) * b / c;
    // Kept where a negated result is still an int (fonts read from damaged
    // files carry any numbers).
    constexpr double kLimit = std::numeric_limits<int>::max();
    // The magnitude is rounded, then the sign is put back. For example, 7 * 72 / 96 = 5.25 gives
    // 5, and -10.5 gives -11.
    return static_cast<int>(std::clamp(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5), -kLimit, kLimit));
}

// ---- TPen

void TPen::Changed()
{
    if (OnChange)
        OnChange();
}

void TPen::SetColor(TColor color)
{
    // An equal value returns early so that no notice fires; the pen, brush and font setters below
    // all follow this rule, except SetBitmap.
    if (color_ == color)
        return;
    color_ = color;
    Changed();
}

void TPen::SetMode(TPenMode mode)
{
    if (mode_ == mode)
        return;
    mode_ = mode;
    Changed();
}

void TPen::SetStyle(TPenStyle style)
{
    if (style_ == style)
        return;
    style_ = style;
    Changed();
}

void TPen::SetWidth(int width)
{
    if (width_ == width)
        return;
    width_ = width;
    Changed();
}

void TPen::Assign(const TPen& other)
{
    // Self-assignment returns at once, with no notice.
    if (this == &other)
        return;
    // SameAs must run before the fields are overwritten, since afterwards the two pens would
    // always compare equal.
    const bool same = SameAs(other);
    color_ = other.color_;
    mode_ = other.mode_;
    style_ = other.style_;
    width_ = other.width_;
    if (!same)
        Changed();
}

bool TPen::SameAs(const TPen& other) const
{
    return color_ == other.color_ && mode_ == other.mode_ && style_ == other.style_ && width_ == other.width_;
}

QPen TPen::ToQPen() const
{
    if (style_ == TPenStyle::psClear)
        return QPen(Qt::NoPen);
    // Widths of 1 and below, including 0 and negatives, become Qt width 0, which Qt draws one
    // pixel wide. Wider pens keep their width.
    QPen pen(ToColor(color_), width_ > 1 ? width_ : 0, QtPenStyle(style_));
    // Wide cosmetic pens of the class library end and join round.
    pen.setCapStyle(width_ > 1 ? Qt::RoundCap : Qt::SquareCap);
    pen.setJoinStyle(width_ > 1 ? Qt::RoundJoin : Qt::MiterJoin);
    return pen;
}

// ---- TBrush

void TBrush::Changed()
{
    if (OnChange)
        OnChange();
}

void TBrush::SetColor(TColor color)
{
    if (color_ == color)
        return;
    color_ = color;
    Changed();
}

void TBrush::SetStyle(TBrushStyle style)
{
    if (style_ == style)
        return;
    style_ = style;
    Changed();
}

void TBrush::SetBitmap(const QImage& bitmap)
{
    // Unlike the other setters, this one notifies on every call, even when given the same picture.
    bitmap_ = bitmap;
    Changed();
}

void TBrush::Assign(const TBrush& other)
{
    if (this == &other)
        return;
    const bool same = SameAs(other);
    color_ = other.color_;
    style_ = other.style_;
    bitmap_ = other.bitmap_;
    if (!same)
        Changed();
}

bool TBrush::SameAs(const TBrush& other) const
{
    // Pictures compare by cacheKey. Shared copies of one image therefore match, while two
    // separately built images with equal pixels count as different.
    return color_ == other.color_ && style_ == other.style_ && bitmap_.cacheKey() == other.bitmap_.cacheKey();
}

QBrush TBrush::ToQBrush() const
{
    // A non-null pattern picture takes priority over colour and style, including bsClear.
    if (!bitmap_.isNull())
        return QBrush(bitmap_);
    const QColor color = ToColor(color_);
    switch (style_) {
    case TBrushStyle::bsClear: return QBrush(Qt::NoBrush);
    case TBrushStyle::bsHorizontal: return QBrush(color, Qt::HorPattern);
    case TBrushStyle::bsVertical: return QBrush(color, Qt::VerPattern);
    case TBrushStyle::bsFDiagonal: return QBrush(color, Qt::FDiagPattern);
    case TBrushStyle::bsBDiagonal: return QBrush(color, Qt::BDiagPattern);
    case TBrushStyle::bsCross: return QBrush(color, Qt::CrossPattern);
    case TBrushStyle::bsDiagCross: return QBrush(color, Qt::DiagCrossPattern);
    case TBrushStyle::bsSolid: break;
    }
    return QBrush(color, Qt::SolidPattern);
}

// ---- TFont

TFont::TFont(const TFont& other)
    : name_(other.name_),
      charset_(other.charset_),
      color_(other.color_),
      height_(other.height_),
      pitch_(other.pitch_),
      pixelsPerInch_(other.pixelsPerInch_),
      style_(other.style_)
{
}

void TFont::Changed()
{
    if (OnChange)
        OnChange();
}

void TFont::SetName(const QString& name)
{
    if (name_ == name)
        return;
    name_ = name;
    Changed();
}

void TFont::SetCharset(uint8_t charset)
{
    if (charset_ == charset)
        return;
    charset_ = charset;
    Changed();
}

void TFont::SetColor(TColor color)
{
    if (color_ == color)
        return;
    color_ = color;
    Changed();
}

void TFont::SetHeight(int height)
{
    if (height_ == height)
        return;
    height_ = height;
    Changed();
}

// Example: height -11 at 96 pixels per inch gives MulDiv(-11, 72, 96) = -8.25, rounded to -8, so
// the size is 8 points.
int TFont::Size() const { return -MulDiv(height_, 72, pixelsPerInch_); }

// Example: 10 points at 96 pixels per inch gives MulDiv(10, 96, 72) = 13.33, rounded to 13, stored
// as height -13.
void TFont::SetSize(int points) { SetHeight(-MulDiv(points, pixelsPerInch_, 72)); }

void TFont::SetPitch(TFontPitch pitch)
{
    if (pitch_ == pitch)
        return;
    pitch_ = pitch;
    Changed();
}

void TFont::SetPixelsPerInch(int ppi)
{
    // Zero and negative values are ignored, which keeps Size's divisor above zero.
    if (ppi <= 0 || pixelsPerInch_ == ppi)
        return;
    pixelsPerInch_ = ppi;
    Changed();
}

void TFont::SetStyle(uint8_t style)
{
    if (style_ == style)
        return;
    style_ = style;
    Changed();
}

void TFont::Assign(const TFont& other)
{
    if (this == &other)
        return;
    // As with the pen, equality is judged before copying, and OnChange itself is never copied.
    const bool same = SameAs(other);
    name_ = other.name_;
    charset_ = other.charset_;
    color_ = other.color_;
    height_ = other.height_;
    pitch_ = other.pitch_;
    pixelsPerInch_ = other.pixelsPerInch_;
    style_ = other.style_;
    if (!same)
        Changed();
}

bool TFont::SameAs(const TFont& other) const
{
    return name_ == other.name_ && charset_ == other.charset_ && color_ == other.color_ &&
           height_ == other.height_ && pitch_ == other.pitch_ && pixelsPerInch_ == other.pixelsPerInch_ &&
           style_ == other.style_;
}

}  // namespace desktop::components::cad
