#include "desktop/components/cad/CanvasStyles.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>
#include <QTransform>

#include <algorithm>
#include <memory>

#include "desktop/components/cad/Geometry.h"
#include "platform/vcl/Numbers.h"

namespace desktop::components::cad {

namespace {
TColor hotColor = clLime;
}

TColor HotColor() { return hotColor; }

void SetHotColor(TColor color) { hotColor = color; }

namespace {

void SetPenAndBrush(TCanvas& canvas, TColor brushColor)
{
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(platform::vcl::clBlack);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Pen().SetMode(TPenMode::pmCopy);
    canvas.Brush().SetBitmap(QImage());
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(brushColor);
}

}  // namespace

void SetHandleStyle(TCanvas& canvas) { SetPenAndBrush(canvas, HotColor()); }

void SetLockedHandleStyle(TCanvas& canvas) { SetPenAndBrush(canvas, clGray); }

void SetXorOutlineStyle(TCanvas& canvas)
{
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Pen().SetColor(0xFAFAFA);
    canvas.Pen().SetStyle(TPenStyle::psDot);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetMode(TPenMode::pmXor);
}

void DrawRefPointMark(TCanvas& canvas, TMyPoint p)
{
    SetHandleStyle(canvas);
    canvas.Pen().SetColor(clBlue);
    canvas.Pen().SetMode(TPenMode::pmCopy);
    const QPoint a = PointOf(MyPoint(p.X - 2.5, p.Y - 2.5));
    const QPoint b = PointOf(MyPoint(p.X + 2.5, p.Y + 2.5));
    canvas.MoveTo(a);
    canvas.LineTo(b);
    canvas.MoveTo(QPointF(b.x(), a.y()));
    canvas.LineTo(QPointF(a.x(), b.y()));
}

namespace {

// The turn of rotated text in degrees, in whole tenths as the system's
// escapement counts it.
double TextDegrees(double angle) { return Round(angle * 180 / kPi * 10) / 10.0; }

// A font as text is drawn or measured in, by what tells one apart.
struct FontKey {
    QString Family;
    int PixelSize = 0;
    uint8_t Style = 0;
    bool FixedPitch = false;
    bool operator==(const FontKey&) const = default;
};

size_t qHash(const FontKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.Family, key.PixelSize, key.Style, key.FixedPitch);
}

struct DrawFont {
    QFont Font;
    double Ascent = 0;
};

FontKey KeyOf(const TCanvas& canvas, const TFont& font, double zoom)
{
    return {font.Name(), FontPixelSize(font, zoom, canvas.PixelsPerInch(), canvas.IsPrinter()), font.Style(),
            font.Pitch() == TFontPitch::fpFixed};
}

// Fonts are kept once made: a Qt font finds its glyphs the first time it is
// used, which costs more than drawing a short text.
const DrawFont& FontToDraw(TCanvas& canvas, const TFont& font, double zoom, const FontKey& key)
{
    static QHash<FontKey, DrawFont> kept;
    if (const auto found = kept.constFind(key); found != kept.constEnd())
        return *found;
    if (kept.size() >= 1000)
        kept.clear();
    QFont f = canvas.QtFont(font, zoom);
    f.setStyleStrategy(QFont::PreferAntialias);
    return *kept.insert(key, {f, QFontMetricsF(f).ascent()});
}

// The text laid out as one line in the font, the way QPainter shapes a text
// it draws at a point; Baseline receives where the layout's origin lies
// below the text's top. None for a text this cannot give in one line (a
// line break in it) or that could be placed differently (written right to
// left, underline and strike-out lines): such text is drawn the plain way.
std::shared_ptr<QTextLayout> LaidOutLine(const DrawFont& f, const QString& text, Qt::LayoutDirection direction,
                                         double* baseline)
{
    *baseline = 0;
    // A painter that takes the direction from the text writes it left to
    // right unless it starts with right-to-left letters.
    const bool leftToRight =
        direction == Qt::LeftToRight || (direction == Qt::LayoutDirectionAuto && !text.isRightToLeft());
    if (!leftToRight || f.Font.underline() || f.Font.strikeOut() || f.Font.overline())
        return {};
    auto layout = std::make_shared<QTextLayout>(text, f.Font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    const QTextLine line = layout->createLine();
    layout->endLayout();
    if (!line.isValid() || line.textLength() != text.size() || layout->lineCount() != 1)
        return {};
    *baseline = f.Ascent - line.ascent();
    return layout;
}

}  // namespace

void TextOutRotated(TCanvas& canvas, double x, double y, double zoom, double angle, const TFont& font,
                    const QString& text, TTextRun* kept)
{
    canvas.Font().SetColor(font.Color());
    canvas.Font().SetHeight(font.Height());
    const FontKey key = KeyOf(canvas, font, zoom);
    QTransform turn;
    turn.translate(x, y);
    turn.rotate(TextDegrees(angle));
    if (canvas.Recording()) {
        const DrawFont& f = FontToDraw(canvas, font, zoom, key);
        QPainterPath letters;
        letters.addText(QPointF(0, f.Ascent), f.Font, text);
        canvas.Path().addPath(turn.map(letters));
        return;
    }
    QPainter& painter = canvas.Painter();
    // Kept text is drawn on a painter that only moves: flat text as its
    // glyphs, turned text from its layout (Qt keeps turned letters for only a
    // few angles at a time, so their glyphs are drawn as the plain way does).
    if (kept && painter.transform().type() <= QTransform::TxTranslate) {
        TTextRun& run = *kept;
        const Qt::LayoutDirection direction = painter.layoutDirection();
        if (!run.valid_ || run.text_ != text || run.pixelSize_ != key.PixelSize || run.style_ != key.Style ||
            run.fixedPitch_ != key.FixedPitch || run.direction_ != direction || run.family_ != key.Family) {
            run.text_ = text;
            run.family_ = key.Family;
            run.pixelSize_ = key.PixelSize;
            run.style_ = key.Style;
            run.fixedPitch_ = key.FixedPitch;
            run.direction_ = direction;
            run.valid_ = true;
            run.layout_ = LaidOutLine(FontToDraw(canvas, font, zoom, key), text, direction, &run.baseline_);
            run.glyphs_ = run.layout_ ? run.layout_->glyphRuns() : QList<QGlyphRun>();
        }
        if (run.layout_) {
            // Only what the glyphs change is put back: the whole painter state
            // costs more to keep than the few glyphs of a label cost to draw.
            const QTransform before = painter.transform();
            const QPainter::CompositionMode mode = painter.compositionMode();
            const bool smooth = painter.testRenderHint(QPainter::TextAntialiasing);
            const QPen pen = painter.pen();
            const QColor colour = ToColor(font.Color());
            if (run.pen_.color() != colour || run.pen_.style() != Qt::SolidLine)
                run.pen_ = QPen(colour);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            if (!smooth)
                painter.setRenderHint(QPainter::TextAntialiasing, true);
            painter.setTransform(turn, true);
            painter.setPen(run.pen_);
            if (TextDegrees(angle) != 0) {
                run.layout_->draw(&painter, QPointF(0, run.baseline_));
            } else {
                for (const QGlyphRun& glyphs : std::as_const(run.glyphs_))
                    painter.drawGlyphRun(QPointF(0, run.baseline_), glyphs);
            }
            painter.setPen(pen);
            painter.setTransform(before);
            if (!smooth)
                painter.setRenderHint(QPainter::TextAntialiasing, false);
            painter.setCompositionMode(mode);
            return;
        }
    }
    const DrawFont& f = FontToDraw(canvas, font, zoom, key);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setTransform(turn, true);
    painter.setFont(f.Font);
    painter.setPen(ToColor(font.Color()));
    painter.drawText(QPointF(0, f.Ascent), text);
    painter.restore();
}

QFont ExtentFont(const TFont& font, double zoom, int pixelsPerInch)
{
    TFont plain(font);
    plain.SetStyle(0);
    QFont f = MakeQtFont(plain, zoom, pixelsPerInch, false);
    f.setWeight(QFont::Thin);
    return f;
}

namespace {

// What a text's extent depends on: the plain font at its pixel size, and the text.
struct ExtentKey {
    FontKey Font;
    QString Text;
    bool operator==(const ExtentKey&) const = default;
};

size_t qHash(const ExtentKey& key, size_t seed = 0) { return qHashMulti(seed, key.Font, key.Text); }

// The most extents kept; the store starts afresh beyond it.
constexpr qsizetype kMaxKeptExtents = 50000;

}  // namespace

QSize TextExtent(const QString& text, const TFont& font, double zoom, int pixelsPerInch)
{
    // Measuring shapes the text, which costs more than drawing most figures:
    // each text is measured once per font and size.
    static QHash<ExtentKey, QSize> kept;
    const ExtentKey key{{font.Name(), FontPixelSize(font, zoom, pixelsPerInch, false), 0,
                         font.Pitch() == TFontPitch::fpFixed},
                        text};
    if (const auto found = kept.constFind(key); found != kept.constEnd())
        return *found;
    const QFontMetrics metrics(ExtentFont(font, zoom, pixelsPerInch));
    const QSize extent(metrics.horizontalAdvance(text), metrics.height());
    if (kept.size() >= kMaxKeptExtents)
        kept.clear();
    kept.insert(key, extent);
    return extent;
}

QSize TextExtentRotated(TCanvas& canvas, const QString& text, const TFont& font, double zoom, double)
{
    // A printer measures the font's own size.
    return TextExtent(text, font, canvas.IsPrinter() ? 1.0 : zoom, canvas.PixelsPerInch());
}

}  // namespace desktop::components::cad
