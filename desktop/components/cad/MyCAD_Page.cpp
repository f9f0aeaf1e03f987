// TMyCAD: the page (named paper sizes and custom pages, orientation), the
// zoom and the rule that sizes the control to its page, resizing from
// outside, the coordinate and measurement labels and the stream routines of
// the drawing file.
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/ShapeStream.h"

namespace desktop::components::cad {

namespace {

struct PaperSize {
    TPageStyle Style;
    unsigned Width;
    unsigned Height;
};

// The named paper sizes in millimetres, portrait, in the order they are tried.
constexpr PaperSize kPaperSizes[] = {
    {TPageStyle::A0, 841, 1189}, {TPageStyle::A1, 594, 841}, {TPageStyle::A2, 420, 594},
    {TPageStyle::A3, 297, 420},  {TPageStyle::A4, 210, 297}, {TPageStyle::A5, 148, 210},
    {TPageStyle::B3, 353, 500},  {TPageStyle::B4, 257, 364}, {TPageStyle::B5, 182, 257},
};

// A length rounded to whole pixels (halves to even), no larger than a widget can be.
int ToPixels(double length) { return static_cast<int>(std::clamp(std::nearbyint(length), 0.0, double(QWIDGETSIZE_MAX))); }

unsigned ToMillimetres(double length)
{
    return static_cast<unsigned>(std::clamp(std::nearbyint(length), 0.0, double(std::numeric_limits<unsigned>::max())));
}

}  // namespace

QSize TMyCAD::PageSizeInPixels() const
{
    const double scale = zoom_ * pixelsPerInch_ / 25.4;
    return {ToPixels(pageWidth_ * scale), ToPixels(pageHeight_ * scale)};
}

void TMyCAD::ApplyPageSize()
{
    const bool wasGuarded = std::exchange(resizeGuard_, true);
    resize(PageSizeInPixels());
    resizeGuard_ = wasGuarded;
}

TPageStyle TMyCAD::PageStyleOfSize(unsigned width, unsigned height) const
{
    if (pageOrientation_ == TPrinterOrientation::poLandscape)
        std::swap(width, height);
    for (const PaperSize& paper : kPaperSizes) {
        if (paper.Width == width && paper.Height == height)
            return paper.Style;
    }
    return TPageStyle::CustomerPage;
}

void TMyCAD::SetPageStyle(TPageStyle style)
{
    pageStyle_ = style;
    for (const PaperSize& paper : kPaperSizes) {
        if (paper.Style == style) {
            pageWidth_ = paper.Width;
            pageHeight_ = paper.Height;
        }
    }
    // A custom page is turned too, each time it is applied in landscape.
    if (pageOrientation_ == TPrinterOrientation::poLandscape)
        std::swap(pageWidth_, pageHeight_);
    ApplyPageSize();
}

void TMyCAD::SetPageOrientation(TPrinterOrientation orientation)
{
    if (pageOrientation_ == orientation)
        return;
    pageOrientation_ = orientation;
    SetPageStyle(pageStyle_);
}

void TMyCAD::SetPageWidth(unsigned millimetres)
{
    pageWidth_ = millimetres;
    ApplyPageSize();
    pageStyle_ = PageStyleOfSize(pageWidth_, pageHeight_);
}

void TMyCAD::SetPageHeight(unsigned millimetres)
{
    pageHeight_ = millimetres;
    ApplyPageSize();
    pageStyle_ = PageStyleOfSize(pageWidth_, pageHeight_);
}

void TMyCAD::SetZoom(double zoom)
{
    // A zoom of nothing would divide every mouse point by zero.
    if (!std::isfinite(zoom) || zoom <= 0)
        return;
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (zoom == zoom_)
        return;
    oldZoom_ = zoom_;
    zoom_ = zoom;
    ApplyPageSize();
    Repaint();
}

void TMyCAD::resizeEvent(QResizeEvent* event)
{
    TGraphicControl::resizeEvent(event);
    PageFollowsSize();
}

void TMyCAD::PageFollowsSize()
{
    // The surface's own sizing, also when a hidden control hears of it late.
    if (resizeGuard_ || size() == PageSizeInPixels())
        return;
    emit OnResize(this);
    const double pixelsPerMillimetre = pixelsPerInch_ * zoom_ / 25.4;
    const QSize given = size();
    // The page follows in whole millimetres, and the control follows the page.
    SetPageHeight(ToMillimetres(given.height() / pixelsPerMillimetre));
    SetPageWidth(ToMillimetres(given.width() / pixelsPerMillimetre));
    pageStyle_ = PageStyleOfSize(pageWidth_, pageHeight_);
}

void TMyCAD::SetUndoRedoSize(uint8_t steps)
{
    undoRedoSize_ = steps;
    if (steps == 0)
        ClearUndo();
}

void TMyCAD::ShowMousePosition(int x, int y)
{
    if (!labelXY_)
        return;
    const QPoint p = ToReportedPoint({x, y});
    labelXY_->setText(QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y()));
}

void TMyCAD::ShowMeasureText(const QString& text)
{
    if (labelValue_)
        labelValue_->setText(text);
}

bool TMyCAD::ReadBitmapBlock(QIODevice& stream, std::optional<QImage>& bitmap)
{
    return cad::ReadBitmapBlock(stream, bitmap);
}

bool TMyCAD::WriteBitmapBlock(QIODevice& stream, const QImage* bitmap) { return cad::WriteBitmapBlock(stream, bitmap); }

bool TMyCAD::WriteTextBytes(QIODevice& stream, const QString& text, int count)
{
    return cad::WriteTextBytes(stream, text, count);
}

}  // namespace desktop::components::cad
