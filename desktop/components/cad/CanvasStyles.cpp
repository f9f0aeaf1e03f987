#include "desktop/components/cad/CanvasStyles.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QTransform>

#include "desktop/components/cad/Geometry.h"
#include "platform/vcl/Numbers.h"

namespace desktop::components::cad {

using platform::vcl::Round;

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

}  // namespace

void TextOutRotated(TCanvas& canvas, double x, double y, double zoom, double angle, const TFont& font,
                    const QString& text)
{
    canvas.Font().SetColor(font.Color());
    canvas.Font().SetHeight(font.Height());
    QFont f = canvas.QtFont(font, zoom);
    f.setStyleStrategy(QFont::PreferAntialias);
    const double ascent = QFontMetricsF(f).ascent();
    QTransform turn;
    turn.translate(x, y);
    turn.rotate(TextDegrees(angle));
    if (canvas.Recording()) {
        QPainterPath letters;
        letters.addText(QPointF(0, ascent), f, text);
        canvas.Path().addPath(turn.map(letters));
        return;
    }
    QPainter& painter = canvas.Painter();
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setTransform(turn, true);
    painter.setFont(f);
    painter.setPen(ToColor(font.Color()));
    painter.drawText(QPointF(0, ascent), text);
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

QFont ExtentFont(TCanvas& canvas, const TFont& font, double zoom)
{
    return ExtentFont(font, canvas.IsPrinter() ? 1.0 : zoom, canvas.PixelsPerInch());
}

QSize TextExtent(const QString& text, const TFont& font, double zoom, int pixelsPerInch)
{
    const QFontMetrics metrics(ExtentFont(font, zoom, pixelsPerInch));
    return {metrics.horizontalAdvance(text), metrics.height()};
}

QSize TextExtentRotated(TCanvas& canvas, const QString& text, const TFont& font, double zoom, double)
{
    const QFontMetrics metrics(ExtentFont(canvas, font, zoom));
    return {metrics.horizontalAdvance(text), metrics.height()};
}

}  // namespace desktop::components::cad
