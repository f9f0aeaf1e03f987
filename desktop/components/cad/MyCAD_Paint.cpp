// TMyCAD: painting. The exposed rectangle is rendered into an off-screen
// image (background, picture, grid, shapes, the selection's handles) and
// copied onto the frame, the image of what the surface shows; the frame is
// then put on the screen. The surface canvas draws on the frame between
// paints (marks, editing feedback in xor), and the next paint that renders
// replaces that drawing.
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/LinkShapes.h"
#include "desktop/components/cad/MyCAD.h"

namespace desktop::components::cad {

// During a paint or teardown this does nothing. Otherwise it marks the frame stale, so the next
// paintEvent renders again instead of reusing what the frame holds.
void TMyCAD::Repaint()
{
    if (painting_ || destroying_)
        return;
    needsRender_ = true;
    update();
}

// This is the bounding box of the visible region in widget coordinates. EnsureFrame widens it by
// the rectangle it is asked to cover.
QRect TMyCAD::FrameArea() const
{
    // A hidden surface shows nothing: its frame only covers what is painted.
    return isVisible() ? visibleRegion().boundingRect() : QRect();
}

// Keeps frame_ covering the visible area plus also, clipped to the widget. If the rectangle is
// unchanged, the frame is left as it is. Otherwise a new image is made: the overlap with the old
// frame is copied unless a render is pending, and each remaining piece goes through RenderRect.
// frameFresh_ tells paintEvent that the frame already matches the content.
void TMyCAD::EnsureFrame(const QRect& also)
{
    // For example, visible (0,0,100,100) united with also (90,90,20,20) gives (0,0,110,110). In a
    // 105×105 widget that is clipped to (0,0,105,105).
    const QRect area = FrameArea().united(also).intersected(rect());
    if (!frame_.isNull() && area == frameRect_)
        return;
    const QImage old = frame_;
    const QRect oldRect = frameRect_;
    frameRect_ = area;
    // frameRect_ is already updated here. For an empty area the frame stays null, and frameFresh_
    // stays false.
    frame_ = area.isEmpty() ? QImage() : QImage(area.size(), QImage::Format_RGB32);
    if (frame_.isNull())
        return;
    // After a scroll most of the new area was shown already: only the rest is rendered.
    QRegion missing(area);
    const QRect kept = area.intersected(oldRect);
    QPainter painter(&frame_);
    // A pending render makes the old pixels stale, so then the whole area is rendered.
    if (!old.isNull() && !needsRender_ && !kept.isEmpty()) {
        // The destination is relative to the new origin and the source to the old one. For
        // example, old (0,0,100,100) and new (0,20,100,100) copy old rows 20 to 99 to new rows 0
        // to 79.
        painter.drawImage(kept.topLeft() - area.topLeft(), old, kept.translated(-oldRect.topLeft()));
        missing -= kept;
    }
    // The pieces of the region do not overlap. offscreen_ is resized to each one in turn.
    for (const QRect& part : missing) {
        RenderRect(part);
        painter.drawImage(part.topLeft() - area.topLeft(), offscreen_);
    }
    frameFresh_ = true;
}

void TMyCAD::paintEvent(QPaintEvent* event)
{
    // A paint that arrives while one is running is dropped.
    if (painting_)
        return;
    const QRect r = event->rect().intersected(rect());
    painting_ = true;
    // This is reset so that EnsureFrame alone reports whether it rebuilt the frame.
    frameFresh_ = false;
    EnsureFrame(r);
    if (!frame_.isNull()) {
        // If the frame was not rebuilt, the exposed rectangle is rendered. The exception is
        // presenting canvas drawing with no render pending: then the frame is shown as it is, so
        // the marks stay.
        if (!frameFresh_ && (!presenting_ || needsRender_)) {
            RenderRect(r);
            QPainter(&frame_).drawImage(r.topLeft() - frameRect_.topLeft(), offscreen_);
        }
        needsRender_ = false;
        // Presenting the frame from a canvas does not raise OnPaint.
        if (!presenting_)
            emit OnPaint(this);
        // Copies the exposed part of the frame, shifted from widget coordinates to frame
        // coordinates.
        QPainter(this).drawImage(r.topLeft(), frame_, r.translated(-frameRect_.topLeft()));
    }
    painting_ = false;
}

// The canvas draws on frame_ in widget coordinates. Outside a paint the frame is first brought up
// to date. When the canvas finishes, the frame is put on the screen.
std::unique_ptr<TCanvas> TMyCAD::Canvas()
{
    if (!painting_)
        EnsureFrame(QRect());
    // A hidden surface has no frame, so callers get a throwaway 1×1 image to draw on.
    if (frame_.isNull())
        frame_ = QImage(1, 1, QImage::Format_RGB32);
    auto canvas = std::make_unique<TCanvas>(frame_, pixelsPerInch_);
    canvas->Painter().translate(-frameRect_.topLeft());
    canvas->OnFinished = [this] { PresentFrame(); };
    return canvas;
}

// Repaints at once with presenting_ set, so paintEvent shows the canvas drawing instead of
// rendering over it.
void TMyCAD::PresentFrame()
{
    if (painting_ || destroying_ || !isVisible())
        return;
    presenting_ = true;
    repaint(frameRect_);
    presenting_ = false;
}

// Renders r into offscreen_, with r's top-left at (0,0). The image is reallocated only when the
// size changes. painting_ is held during the render, so Repaint calls from drawing code are
// ignored and Canvas skips EnsureFrame. The earlier value is restored because callers run both
// inside and outside paintEvent.
const QImage& TMyCAD::RenderRect(const QRect& r)
{
    if (offscreen_.size() != r.size())
        offscreen_ = QImage(r.size(), QImage::Format_RGB32);
    if (offscreen_.isNull())
        return offscreen_;
    const bool wasPainting = painting_;
    painting_ = true;
    {
        TCanvas canvas(offscreen_, pixelsPerInch_);
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(colorOfBackGround_);
        canvas.FillRect(QRectF(0, 0, r.width(), r.height()));
        PaintBackgroundPicture(canvas, r);
        PaintGrid(canvas, r);
        PaintShapes(canvas, r);
        // Handles are drawn in widget coordinates, so they are shifted into r's local space and
        // the shift is undone afterwards.
        canvas.Painter().save();
        canvas.Painter().translate(-r.left(), -r.top());
        DrawSelectionHandles(canvas);
        canvas.Painter().restore();
    }
    painting_ = wasPainting;
    return offscreen_;
}

void TMyCAD::PaintBackgroundPicture(TCanvas& canvas, const QRect& r)
{
    const QImage& picture = bkBitmap_.Image;
    if (picture.isNull() || picture.width() == 0 || picture.height() < 1)
        return;
    const int bw = picture.width();
    const int bh = picture.height();
    const int w = width();
    const int h = height();
    // Positions are worked out against the whole widget, then moved into r's local coordinates.
    const int ox = -r.left();
    const int oy = -r.top();
    switch (bkBitmapMode_) {
    case TBkBitmapMode::LeftTop: canvas.StretchDraw(QRectF(ox, oy, bw, bh), picture); break;
    case TBkBitmapMode::Center:
        // For example, a 200-pixel widget and a 50-pixel picture give x = 75 before the offset.
        canvas.StretchDraw(QRectF((w - bw) / 2 + ox, (h - bh) / 2 + oy, bw, bh), picture);
        break;
    case TBkBitmapMode::Stretch: canvas.StretchDraw(QRectF(ox, oy, w, h), picture); break;
    case TBkBitmapMode::Tiled: {
        // Tiles that miss the rectangle would draw nothing: they are skipped.
        const int firstColumn = std::max(0, r.left() / bw);
        // Tiles start at the widget origin. Including w / bw covers the partial tile at the right
        // edge. For example, r.left 120, width 100 and bw 50 give columns 2 to 4, capped at w /
        // bw.
        const int lastColumn = std::min(w / bw, (r.left() + r.width() - 1) / bw);
        const int firstRow = std::max(0, r.top() / bh);
        const int lastRow = std::min(h / bh, (r.top() + r.height() - 1) / bh);
        for (int i = firstColumn; i <= lastColumn; ++i) {
            for (int j = firstRow; j <= lastRow; ++j)
                canvas.DrawImage(QPointF(ox + i * bw, oy + j * bh), picture);
        }
        break;
    }
    }
}

void TMyCAD::PaintGrid(TCanvas& canvas, const QRect& r)
{
    const double gw = grid_.GridWidth();
    const double gh = grid_.GridHeight();
    if (grid_.GridType() == TGridType::gNone || !grid_.GridShow() || !(gw > 0) || !(gh > 0))
        return;
    const int w = r.width();
    const int h = r.height();
    // The grid lies on whole multiples of the spacing in control coordinates.
    const double gx = r.left() - gw * Round(r.left() / gw);
    const double gy = r.top() - gh * Round(r.top() / gh);
    const int penSize = grid_.GridPenSize();
    canvas.Pen().SetColor(grid_.GridColor());
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Pen().SetMode(TPenMode::pmCopy);
    canvas.Pen().SetWidth(penSize);
    // A pixel grid puts a filled square reaching penSize on each side of every grid point.
    if (grid_.GridType() == TGridType::gPixel) {
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(grid_.GridColor());
        for (double x = -gx; x <= w; x += gw) {
            for (double y = -gy; y <= h; y += gh) {
                const int cx = Round(x);
                const int cy = Round(y);
                canvas.Rectangle(QRectF(QPointF(cx - penSize, cy - penSize), QPointF(cx + penSize, cy + penSize)));
            }
        }
        return;
    }
    for (double x = -gx; x <= w; x += gw) {
        canvas.MoveTo(QPointF(Round(x), 0));
        canvas.LineTo(QPointF(Round(x), h));
    }
    for (double y = -gy; y <= h; y += gh) {
        canvas.MoveTo(QPointF(0, Round(y)));
        canvas.LineTo(QPointF(w, Round(y)));
    }
}

// A grouped shape's extent is the union of its own extent and those of its members.
QRectF TMyCAD::TreeExtent(TMyShape* shape) const
{
    if (!shape->HasMembers())
        return shape->Extent();
    QRectF extent;
    for (TMyShape* s : Tree(shape))
        extent = extent.united(s->Extent());
    return extent;
}

// Caches the tree extents of top-level shapes together with their shapes_ index. Members are left
// out because their group's extent includes them. The cache is rebuilt when it is invalid or when
// the zoom changes.
const std::vector<TMyCAD::TreeEntry>& TMyCAD::HitIndex()
{
    if (hitIndexValid_ && hitIndexZoom_ == zoom_)
        return hitIndex_;
    hitIndex_.clear();
    for (int i = 0; i < ShapeCount(); ++i) {
        TMyShape* shape = shapes_[static_cast<size_t>(i)].get();
        if (shape->IsMember())
            continue;
        const QRectF r = TreeExtent(shape);
        hitIndex_.push_back({{static_cast<float>(r.left()), static_cast<float>(r.top()), static_cast<float>(r.right()),
                              static_cast<float>(r.bottom())},
                             i});
    }
    // Computing the extents marks nothing as changed.
    hitIndexValid_ = true;
    hitIndexZoom_ = zoom_;
    return hitIndex_;
}

// Collects the non-horizontal segments, in screen coordinates, of the link lines in the last
// paint's draw list. The cache lasts until PaintShapes resets it or the zoom changes.
const std::vector<TMyCAD::VerticalSegment>& TMyCAD::LinkLineVerticals()
{
    if (linkVerticalsValid_ && linkVerticalsZoom_ == zoom_)
        return linkVerticals_;
    std::vector<TMyLinkLine*> lines;
    for (const int index : drawList_) {
        if (auto* line = dynamic_cast<TMyLinkLine*>(GetShape(index)))
            lines.push_back(line);
    }
    // Cleaned before their segments are taken, as each is before it is drawn.
    for (TMyLinkLine* line : lines)
        line->SimplifyNodes();
    linkVerticals_.clear();
    for (const TMyLinkLine* line : lines) {
        for (int j = 0; j + 1 < line->NodeCount(); ++j) {
            const TMyPoint u = line->ScreenNode(j);
            const TMyPoint v = line->ScreenNode(j + 1);
            if (!TMyLinkLine::IsHorizontal(u, v))
                linkVerticals_.push_back({u.X, std::min(u.Y, v.Y), std::max(u.Y, v.Y)});
        }
    }
    linkVerticalsValid_ = true;
    linkVerticalsZoom_ = zoom_;
    return linkVerticals_;
}

void TMyCAD::PaintShapes(TCanvas& canvas, const QRect& r)
{
    // Shapes keep their coordinates: the view offset is the painter's.
    QPainter& painter = canvas.Painter();
    painter.save();
    painter.translate(-r.left(), -r.top());

    std::vector<int> visibleLayers;
    for (const LayerRec& layer : layers_) {
        if (layer.Visible)
            visibleLayers.push_back(layer.Id);
    }
    // The draw list is rebuilt on every paint, and LinkLineVerticals reads it afterwards.
    drawList_.clear();
    for (const TreeEntry& entry : HitIndex()) {
        const TMyRect& e = entry.Extent;
        // The +1 is needed because QRect::right() and bottom() are one short of left+width and
        // top+height.
        if (e.Right < r.left() || e.Left > r.right() + 1 || e.Bottom < r.top() || e.Top > r.bottom() + 1)
            continue;
        const TMyShape* shape = shapes_[static_cast<size_t>(entry.Index)].get();
        // The top-level shape's layer decides for its whole tree.
        if (std::find(visibleLayers.begin(), visibleLayers.end(), shape->LayerId()) != visibleLayers.end())
            drawList_.push_back(entry.Index);
    }
    // The vertical segments depend on the new draw list, so they must be collected again.
    linkVerticalsValid_ = false;

    // Members before their group; an invisible shape hides its members.
    std::vector<char> drawn(shapes_.size(), 0);
    std::function<void(TMyShape*)> drawTree = [&](TMyShape* s) {
        if (!s->Visible())
            return;
        for (int index : std::as_const(*s).Members()) {
            TMyShape* member = GetShape(index);
            if (!member || member == s || drawn[static_cast<size_t>(index)])
                continue;
            drawn[static_cast<size_t>(index)] = 1;
            drawTree(member);
        }
        s->Draw(canvas);
    };
    // The shapes lie apart in memory: the next ones are fetched while one is drawn.
    const size_t count = drawList_.size();
    // Fetching the shape four places ahead and the nodes two places ahead hides memory latency.
    // __builtin_prefetch only hints and does not change the result.
    for (size_t k = 0; k < count; ++k) {
        if (k + 4 < count) {
            const TMyShape* ahead = shapes_[static_cast<size_t>(drawList_[k + 4])].get();
            __builtin_prefetch(ahead);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
        }
        if (k + 2 < count)
            __builtin_prefetch(shapes_[static_cast<size_t>(drawList_[k + 2])]->Nodes().data());
        const int i = drawList_[k];
        // The top shape is marked as drawn, so a member list that names it does not draw it again.
        drawn[static_cast<size_t>(i)] = 1;
        drawTree(shapes_[static_cast<size_t>(i)].get());
    }
    // Reference points are drawn in a second pass, so they lie above every shape.
    for (int i : drawList_) {
        TMyShape* shape = shapes_[static_cast<size_t>(i)].get();
        if (!shape->HasMembers()) {
            shape->DrawRefPoints(canvas);
            continue;
        }
        for (TMyShape* s : Tree(shape))
            s->DrawRefPoints(canvas);
    }
    painter.restore();
}

}  // namespace desktop::components::cad
