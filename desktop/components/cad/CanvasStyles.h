#pragma once
// Canvas set-ups and marks shared by the shapes and the surface: handle
// styles, the xor outline style of editing feedback, the reference-point
// cross, rotated text, and the fill colour of node handles that every surface
// of the program shares.

#include <QFont>
#include <QGlyphRun>
#include <QPen>
#include <QList>
#include <QPointF>
#include <QTextLayout>

#include <memory>
#include <QSize>
#include <QString>

#include "desktop/components/cad/Canvas.h"
#include "desktop/components/cad/MyTypes.h"

namespace desktop::components::cad {

// The fill colour of node handles: $00FF00 at start, overwritten whenever any
// surface's ColorOfHot is written.
TColor HotColor();
void SetHotColor(TColor color);

// Pen 1 black solid in copy mode, brush solid in HotColor.
void SetHandleStyle(TCanvas& canvas);
// The same with a grey brush: handles of locked shapes.
void SetLockedHandleStyle(TCanvas& canvas);
// Brush clear; pen $FAFAFA dotted, width 1, xor: outlines drawn twice vanish.
void SetXorOutlineStyle(TCanvas& canvas);
// The blue diagonal cross of a reference point.
void DrawRefPointMark(TCanvas& canvas, TMyPoint p);

// A text shaped once in one font at one size, kept by the shape that draws
// it: drawing it again places the kept glyphs without shaping the text anew.
// It is shaped again when the text, the font, its size or the writing
// direction changes.
class TTextRun {
public:
    // Forgets the shaped glyphs.
    void Clear()
    {
        valid_ = false;
        glyphs_.clear();
        layout_.reset();
    }

private:
    friend void TextOutRotated(TCanvas&, double, double, double, double, const TFont&, const QString&, TTextRun*);
    QString text_;
    QString family_;
    int pixelSize_ = 0;
    uint8_t style_ = 0;
    bool fixedPitch_ = false;
    Qt::LayoutDirection direction_ = Qt::LeftToRight;
    bool valid_ = false;
    // None when the text is drawn the plain way (see TextOutRotated); the
    // layout draws turned text, its glyphs flat text.
    std::shared_ptr<QTextLayout> layout_;
    QList<QGlyphRun> glyphs_;
    // Where the layout's origin lies below the text's top.
    double baseline_ = 0;
    // The pen of the text's colour, made again when the colour changes.
    QPen pen_{Qt::NoPen};
};

// Text in the font at the zoom (the font's own size on a printer), turned by
// Angle radians clockwise on the screen, its top-left corner at (X, Y), on a
// transparent ground. Inside a path bracket the letters go into the path.
// With Kept the text's glyphs are taken from (or shaped into) it; the pixels
// are those of the text shaped afresh. Underlined or struck-out letters,
// line breaks, text written right to left and a painter that scales or turns
// are shaped afresh every time.
void TextOutRotated(TCanvas& canvas, double x, double y, double zoom, double angle, const TFont& font,
                    const QString& text, TTextRun* kept = nullptr);
// Width and height of the text in the same font at weight 1, plain.
QSize TextExtentRotated(TCanvas& canvas, const QString& text, const TFont& font, double zoom, double angle);
// The same without a canvas, for a screen of the given resolution.
QSize TextExtent(const QString& text, const TFont& font, double zoom, int pixelsPerInch);
// The font texts are measured in: weight 1, plain.
QFont ExtentFont(const TFont& font, double zoom, int pixelsPerInch);

}  // namespace desktop::components::cad
