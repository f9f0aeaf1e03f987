#pragma once
// The drawing target of shapes: a painter on a 32-bit image, with the pen,
// brush and font the shapes set before they draw (their pen mode becomes the
// painter's composition mode, so xor outlines erase themselves when drawn
// twice), a selectable geometric pen, clipping to a path and path recording:
// between BeginPath and EndPath the figures go into a path that is then
// stroked, filled or flattened. Drawing is aliased, as on the class library's
// canvas; coordinates are screen pixels of the surface.

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <functional>
#include <memory>
#include <optional>

#include "desktop/components/cad/StyleObjects.h"

namespace desktop::components::cad {

// A filled and outlined figure drawn once into a picture of its own, kept by
// its shape between paints. Only figures drawn without smoothing in opaque
// colours (a solid brush or none, a solid pen one pixel wide or none) are
// kept: every pixel of such a picture is the figure's colour or untouched,
// so the picture drawn at the same whole-pixel place gives the pixels of
// the figure drawn afresh. All kept pictures together stay within a budget
// of memory; a figure beyond it is drawn afresh each time.
class TKeptFigure {
public:
    TKeptFigure() = default;
    // A copy keeps nothing: the copied shape draws its own picture.
    TKeptFigure(const TKeptFigure&) {}
    TKeptFigure& operator=(const TKeptFigure&)
    {
        Clear();
        return *this;
    }
    ~TKeptFigure() { Clear(); }
    void Clear();
    bool Empty() const { return picture_.isNull(); }
    // The pixels all kept pictures take together.
    static int64_t KeptPixels();

private:
    friend class TCanvas;
    // The pen as far as it shapes a solid outline one pixel wide.
    struct OutlinePen {
        bool None = true;
        QRgb Colour = 0;
        double Width = 0;
        bool Cosmetic = false;
        Qt::PenCapStyle Cap = Qt::SquareCap;
        Qt::PenJoinStyle Join = Qt::BevelJoin;
        bool operator==(const OutlinePen&) const = default;
    };
    // What the picture was drawn from: the points (or the path), the pen,
    // the brush's colour (none when clear), the rule.
    QPolygonF points_;
    QPainterPath path_;
    OutlinePen pen_;
    std::optional<QRgb> brush_;
    Qt::FillRule rule_ = Qt::OddEvenFill;
    QImage picture_;
    QPoint place_;
    // The figure with room for its outline, which must lie on the target.
    QRect area_;
};

// The Qt font of a font at a zoom for a target of the given resolution; a
// printer takes the font's own size.
QFont MakeQtFont(const TFont& font, double zoom, int pixelsPerInch, bool printer);
// The pixel size of that Qt font.
int FontPixelSize(const TFont& font, double zoom, int pixelsPerInch, bool printer);

class TCanvas {
public:
    // Paints on the image until the canvas is destroyed; OnFinished (when
    // given) runs after the painter has let the image go.
    TCanvas(QImage& target, int pixelsPerInch, bool printer = false);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    QPainter& Painter() { return *painter_; }
    QImage& Target() { return target_; }
    int PixelsPerInch() const { return pixelsPerInch_; }
    bool IsPrinter() const { return printer_; }
    // A printer that only knows black and white (the shapes then draw in grey).
    bool IsMonochrome() const { return monochrome_; }
    void SetMonochrome(bool on) { monochrome_ = on; }

    TPen& Pen() { return pen_; }
    TBrush& Brush() { return brush_; }
    TFont& Font() { return font_; }

    // A Qt pen that strokes in place of the canvas pen until RestorePen, or
    // until the canvas pen is changed.
    void SelectPen(const QPen& pen);
    void RestorePen();

    void MoveTo(QPointF p);
    void LineTo(QPointF p);
    void Polyline(const QPolygonF& points);
    // Filled with the brush and outlined with the pen. With Kept (and the pen
    // in copy mode) drawn as FillAndStroke draws a kept figure.
    void Polygon(const QPolygonF& points, Qt::FillRule rule = Qt::OddEvenFill, TKeptFigure* kept = nullptr);
    // The class library's rectangle: right and bottom lie outside it.
    void Rectangle(const QRectF& r);
    void Ellipse(const QRectF& r);
    // The arc of the ellipse in the box (right and bottom outside it), drawn
    // counter-clockwise from the direction of Start to the direction of End,
    // both seen from the box's centre.
    void Arc(const QRectF& r, QPointF start, QPointF end);
    // A chain of cubic curves: a start point, then three points a curve.
    void PolyBezier(const QPolygonF& points);
    // The brush over the rectangle, no outline.
    void FillRect(const QRectF& r);
    void FillPath(const QPainterPath& path, const QBrush& brush);
    // The polygon filled with the brush and outlined with the pen, in one
    // pass. With Kept the figure is drawn from (or into) its kept picture
    // where that gives the same pixels: a painter that only moves by whole
    // pixels, no clip, the picture wholly on the target.
    void FillAndStroke(const QPolygonF& points, const QBrush& brush, Qt::FillRule rule,
                       TKeptFigure* kept = nullptr);
    // Text in the canvas font with its top-left corner at P, on a transparent ground.
    void TextOut(QPointF p, const QString& text);

    void DrawImage(QPointF p, const QImage& image);
    // The part of the image inside Source, its top-left corner at P.
    void DrawImagePart(QPointF p, const QImage& image, const QRect& source);
    void StretchDraw(const QRectF& r, const QImage& image);

    void SetClipPath(const QPainterPath& path);
    void ClearClip();
    // The part of the target that drawing can still reach, in the painter's
    // coordinates: the target cut to the clip when there is one. A figure
    // drawn from a picture needs no pixel outside it.
    QRectF PaintableArea() const;

    // Path recording.
    void BeginPath();
    void EndPath();
    bool Recording() const { return recording_; }
    QPainterPath& Path() { return path_; }
    // With Kept (and the pen in copy mode) the recorded path is drawn as
    // FillAndStroke draws a kept figure.
    void StrokePath(TKeptFigure* kept = nullptr);
    void FillPath();
    void StrokeAndFillPath(TKeptFigure* kept = nullptr);
    // The recorded path as polygons of straight segments.
    QList<QPolygonF> FlattenedPath() const;

    // The Qt font of a font at a zoom, sized for this canvas.
    QFont QtFont(const TFont& font, double zoom) const
    {
        return MakeQtFont(font, zoom, pixelsPerInch_, printer_);
    }

    std::function<void()> OnFinished;

private:
    QPen StrokePen() const;
    bool Prepare(bool stroke, bool fill);
    // The polygon, or the path when Points is null.
    bool DrawKeptFigure(const QPolygonF* points, const QPainterPath* path, const QPen& pen, const QBrush& brush,
                        Qt::FillRule rule, TKeptFigure& kept);

    QImage& target_;
    std::unique_ptr<QPainter> painter_;
    int pixelsPerInch_;
    bool printer_;
    bool monochrome_ = false;
    TPen pen_;
    TBrush brush_;
    TFont font_;
    std::optional<QPen> selectedPen_;
    QPointF penPos_;
    bool recording_ = false;
    QPainterPath path_;
};

}  // namespace desktop::components::cad
