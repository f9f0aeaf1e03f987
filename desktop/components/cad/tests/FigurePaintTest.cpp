// Filled and outlined figures kept as pictures between paints: the kept
// picture gives the pixels of the figure drawn afresh wherever it is used,
// figures it cannot stand for are drawn afresh, a changed figure is drawn
// anew, and the kept pictures' memory is given back with their shapes.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/Canvas.h"
#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/LineShapes.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/tests/ProbeShapes.h"

namespace desktop::components::cad {
namespace {

using test::AddFigure;
using test::BoxNodes;

// An ellipse-like outline of whole-pixel points about (cx, cy), turned.
QPolygonF Oval(double cx, double cy, double a, double b, double turn)
{
    QPolygonF points;
    for (int i = 0; i <= 36; ++i) {
        const double x = a * std::sin(i * kPi / 18);
        const double y = b * std::cos(i * kPi / 18);
        points << QPointF(std::round(cx + std::cos(turn) * x - std::sin(turn) * y),
                          std::round(cy + std::sin(turn) * x + std::cos(turn) * y));
    }
    return points;
}

TEST(FigurePaintTest, AKeptFigureGivesThePixelsOfTheFigureDrawnAfresh)
{
    struct Style {
        const char* name;
        QPen pen;
        QBrush brush;
        Qt::FillRule rule;
    };
    const std::vector<Style> styles = {
        {"square caps", QPen(QBrush(Qt::black), 1, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin), QBrush(Qt::red),
         Qt::WindingFill},
        {"cosmetic", QPen(QColor(0, 90, 0), 0), QBrush(QColor(250, 200, 10)), Qt::OddEvenFill},
        {"flat caps", QPen(QBrush(Qt::blue), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin), QBrush(Qt::NoBrush),
         Qt::WindingFill},
        {"no pen", QPen(Qt::NoPen), QBrush(QColor(20, 20, 200)), Qt::WindingFill},
        // Not kept (a wide or dashed pen, a hatched or see-through brush): drawn afresh.
        {"wide pen", QPen(QBrush(Qt::black), 3), QBrush(Qt::green), Qt::WindingFill},
        {"dashed", QPen(QBrush(Qt::black), 1, Qt::DashLine), QBrush(Qt::yellow), Qt::WindingFill},
        {"hatched", QPen(Qt::black), QBrush(Qt::darkCyan, Qt::DiagCrossPattern), Qt::WindingFill},
        {"see-through", QPen(Qt::black), QBrush(QColor(255, 0, 0, 128)), Qt::WindingFill},
    };
    std::mt19937 random(11);
    std::uniform_real_distribution<double> place(20, 180);
    std::uniform_real_distribution<double> size(3, 40);
    std::vector<QPolygonF> figures;
    for (int i = 0; i < 12; ++i)
        figures.push_back(Oval(place(random), place(random), size(random), size(random), i * 0.37));
    figures.push_back(QPolygonF({{30, 30}, {90, 40}, {50, 100}, {120, 80}, {30, 30}}));  // crossing itself
    figures.push_back(QPolygonF({{60, 60}, {100, 60}, {100, 90}, {60, 90}, {60, 60}}));  // an upright box

    for (const Style& style : styles) {
        std::vector<TKeptFigure> kept(figures.size());
        // Drawn afresh, then from the kept pictures twice, the painter moved
        // by whole pixels (as partial repaints move it) and by nothing.
        auto draw = [&](QPoint shift, bool keep) {
            QImage image(260, 260, QImage::Format_RGB32);
            image.fill(Qt::white);
            TCanvas canvas(image, 96);
            canvas.Painter().translate(shift);
            for (size_t i = 0; i < figures.size(); ++i) {
                canvas.SelectPen(style.pen);
                canvas.FillAndStroke(figures[i], style.brush, style.rule, keep ? &kept[i] : nullptr);
            }
            return image;
        };
        for (const QPoint shift : {QPoint(0, 0), QPoint(17, -5), QPoint(-40, 33), QPoint(0, 0)}) {
            const QImage fresh = draw(shift, false);
            EXPECT_EQ(draw(shift, true), fresh) << style.name << " " << shift.x() << "," << shift.y();
            EXPECT_EQ(draw(shift, true), fresh) << style.name << " " << shift.x() << "," << shift.y();
        }
        const bool keeps = style.name == std::string("square caps") || style.name == std::string("cosmetic") ||
                           style.name == std::string("flat caps") || style.name == std::string("no pen");
        EXPECT_EQ(!kept[0].Empty(), keeps) << style.name;
        EXPECT_TRUE(kept.back().Empty()) << style.name;  // an upright box is filled as fast as drawn
    }
}

class FigureSurfaceTest : public ::testing::Test {
protected:
    static std::unique_ptr<TMyCAD> Surface(double zoom) { return test::WhiteSurface(zoom); }
    // Ellipses, turned boxes and polygons, overlapping, some past the
    // right and bottom edges of the area painted; then lines with
    // arrowheads, curve chains (open and filled) and arcs of each style.
    static void Fill(TMyCAD& cad)
    {
        std::mt19937 random(5);
        std::uniform_real_distribution<float> place(0, 260);
        std::uniform_real_distribution<float> size(4, 40);
        for (int i = 0; i < 60; ++i) {
            const float x = place(random);
            const float y = place(random);
            const float w = size(random);
            const float h = size(random);
            TMyShape* shape = nullptr;
            if (i % 3 == 0)
                shape = AddFigure<TMyEllipse>(cad, BoxNodes(x, y, w, h));
            else if (i % 3 == 1)
                shape = AddFigure<TMyPolygon>(cad, {{x, y}, {x + w, y + 3}, {x + w / 2, y + h}, {x, y}});
            else
                shape = AddFigure<TMyRectangle>(cad, BoxNodes(x, y, w, h));
            shape->Brush().SetColor(static_cast<TColor>(random() & 0xFFFFFF));
            if (i % 4 == 1)
                shape->Rotate(shape->GetCenter(), 0.4 + i * 0.01);
        }
        for (int i = 0; i < 20; ++i) {
            const float x = place(random);
            const float y = place(random);
            TMyLine* line = AddFigure<TMyLine>(cad, {{x, y}, {x + 2 * size(random), y + size(random) - 15}});
            line->SetArrowStyle(static_cast<TArrowStyle>(1 + i % 3));
            line->SetArrowLength(static_cast<uint8_t>(6 + i % 7));
            line->Pen().SetColor(static_cast<TColor>(random() & 0xFFFFFF));
        }
        for (int i = 0; i < 12; ++i) {
            const float x = place(random);
            const float y = place(random);
            const float w = size(random);
            const float h = size(random);
            TMyShape* curve = nullptr;
            if (i % 2 == 0) {
                curve = AddFigure<TMyPolyBezier>(cad, {{x, y}, {x + w, y - h}, {x + 2 * w, y + h}, {x + 3 * w, y}});
                if (i % 4 == 0)
                    curve->Brush().SetStyle(TBrushStyle::bsClear);
            } else {
                auto* arc = AddFigure<TMyElliArc>(cad, {{x, y}, {x + w / 2, y + h / 2}, {x + w, y}});
                arc->SetArcStyle(static_cast<TArcStyle>(i % 3));
                curve = arc;
            }
            curve->Pen().SetColor(static_cast<TColor>(random() & 0xFFFFFF));
            curve->Brush().SetColor(static_cast<TColor>(random() & 0xFFFFFF));
        }
    }
};

// The part of the surface with every shape drawn afresh: a painter with a
// clip (the whole image, which changes no pixel) keeps no figure's picture.
QImage RenderedAfresh(TMyCAD& cad, const QRect& part)
{
    QImage image(part.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas(image, cad.PixelsPerInch());
    canvas.Painter().setClipRect(image.rect());
    canvas.Painter().translate(-part.topLeft());
    for (int i = 0; i < cad.ShapeCount(); ++i)
        cad.GetShape(i)->Draw(canvas);
    return image;
}

TEST_F(FigureSurfaceTest, WholeAndPartialPaintsFromKeptFiguresAgreeWithFiguresDrawnAfresh)
{
    const auto cad = Surface(1.6);
    Fill(*cad);
    const QRect area(0, 0, 400, 400);
    const QImage first = cad->RenderRect(area).copy();
    EXPECT_GT(TKeptFigure::KeptPixels(), 0);
    EXPECT_EQ(first, RenderedAfresh(*cad, area));
    EXPECT_EQ(cad->RenderRect(area), first);
    // Parts as scrolling asks for them: figures across their edges are drawn afresh.
    for (const QRect part : {QRect(37, 51, 120, 90), QRect(150, 140, 190, 133), QRect(201, 3, 77, 390)}) {
        EXPECT_EQ(cad->RenderRect(part), RenderedAfresh(*cad, part)) << part.x() << "," << part.y();
    }
}

TEST_F(FigureSurfaceTest, AChangedFigureIsDrawnAnew)
{
    const std::vector<std::pair<const char*, std::function<void(TMyCAD&)>>> changes = {
        {"recoloured", [](TMyCAD& cad) { cad.GetShape(3)->Brush().SetColor(clRed); }},
        {"outline recoloured", [](TMyCAD& cad) { cad.GetShape(4)->Pen().SetColor(clRed); }},
        {"brush cleared", [](TMyCAD& cad) { cad.GetShape(6)->Brush().SetStyle(TBrushStyle::bsClear); }},
        {"outline cleared", [](TMyCAD& cad) { cad.GetShape(9)->Pen().SetStyle(TPenStyle::psClear); }},
        {"moved", [](TMyCAD& cad) { cad.GetShape(12)->OffsetBy(3, 2); }},
        {"turned", [](TMyCAD& cad) { cad.GetShape(15)->Rotate(cad.GetShape(15)->GetCenter(), 0.2); }},
        {"node moved", [](TMyCAD& cad) { cad.GetShape(10)->SetNode(1, {200, 10}); }},
        {"zoomed", [](TMyCAD& cad) { cad.SetZoom(1.9); }},
        {"arrowheads turned round",
         [](TMyCAD& cad) { static_cast<TMyLine*>(cad.GetShape(61))->SetArrowStyle(TArrowStyle::ALeft); }},
        {"arrowheads lengthened", [](TMyCAD& cad) { static_cast<TMyLine*>(cad.GetShape(62))->SetArrowLength(16); }},
        {"line recoloured", [](TMyCAD& cad) { cad.GetShape(63)->Pen().SetColor(clRed); }},
        {"curve moved", [](TMyCAD& cad) { cad.GetShape(80)->OffsetBy(2, 5); }},
        {"curve filled", [](TMyCAD& cad) { cad.GetShape(84)->Brush().SetStyle(TBrushStyle::bsSolid); }},
        {"arc recoloured", [](TMyCAD& cad) { cad.GetShape(81)->Pen().SetColor(clRed); }},
        {"arc restyled",
         [](TMyCAD& cad) { static_cast<TMyElliArc*>(cad.GetShape(83))->SetArcStyle(TArcStyle::asSector); }},
    };
    const QRect area(0, 0, 460, 460);
    for (const auto& [name, change] : changes) {
        const auto painted = Surface(1.6);
        Fill(*painted);
        const QImage before = painted->RenderRect(area).copy();
        change(*painted);
        const QImage after = painted->RenderRect(area).copy();

        const auto fresh = Surface(1.6);
        Fill(*fresh);
        change(*fresh);
        EXPECT_NE(after, before) << name;
        EXPECT_EQ(after, fresh->RenderRect(area)) << name;
    }
}

TEST_F(FigureSurfaceTest, KeptPicturesGiveTheirMemoryBackWithTheirShapes)
{
    const int64_t before = TKeptFigure::KeptPixels();
    {
        const auto cad = Surface(1.6);
        Fill(*cad);
        // A figure too large to keep is drawn all the same.
        TMyEllipse* large = AddFigure<TMyEllipse>(*cad, BoxNodes(10, 10, 200, 150));
        large->Brush().SetColor(clRed);
        cad->RenderRect(QRect(0, 0, 460, 460));
        EXPECT_GT(TKeptFigure::KeptPixels(), before);
        EXPECT_EQ(QColor(cad->OffscreenBitmap().pixel(176, 136)), QColor(Qt::red));
        // Drawn at a zoom where it is small enough, it is kept as well.
        const int64_t withoutLarge = TKeptFigure::KeptPixels();
        cad->SetZoom(0.5);
        cad->RenderRect(QRect(0, 0, 460, 460));
        EXPECT_GT(TKeptFigure::KeptPixels(), before);
        EXPECT_NE(TKeptFigure::KeptPixels(), withoutLarge);
    }
    EXPECT_EQ(TKeptFigure::KeptPixels(), before);
}

// A picture of stripes with a yellow corner (the colour made clear when
// the picture is transparent), in a box turned by 0.3.
TMyImage* StripedPicture(TMyCAD& cad, float x, float y)
{
    QImage stripes(40, 24, QImage::Format_RGB888);
    for (int row = 0; row < stripes.height(); ++row) {
        for (int column = 0; column < stripes.width(); ++column)
            stripes.setPixelColor(column, row, QColor((column * 6) % 256, (row * 10) % 256, 90));
    }
    stripes.setPixelColor(0, 23, QColor(250, 250, 0));
    stripes.setPixelColor(5, 5, QColor(250, 250, 0));
    TMyImage* image = AddFigure<TMyImage>(cad, BoxNodes(x, y, 1, 1));
    image->SetBitmap(stripes);
    image->SetCenter(image->ComputeCenter());
    image->Rotate(image->GetCenter(), 0.3);
    return image;
}

TEST_F(FigureSurfaceTest, PicturesShowTheirPixelsInEveryPaint)
{
    // Opaque, clear where the corner's colour is, and clear where a chosen colour is.
    const std::vector<std::pair<const char*, std::function<void(TMyImage&)>>> kinds = {
        {"opaque", [](TMyImage&) {}},
        {"clear corner colour", [](TMyImage& i) { i.SetTransparent(true); }},
        {"clear chosen colour", [](TMyImage& i) { i.SetTransparentColor(static_cast<TColor>(0x5A7878)); }},
    };
    for (const auto& [name, kind] : kinds) {
        const auto cad = Surface(2);
        TMyImage* image = StripedPicture(*cad, 20, 15);
        kind(*image);
        const QRect area(0, 0, 200, 160);
        const QImage first = cad->RenderRect(area).copy();
        // The picture as built afresh for the whole box, over the white ground.
        const QPoint origin = PointOf(image->ToScreen(image->TopLeft()));
        const QImage afresh = image->RenderedPicture(QRect(QPoint(0, 0), QSize(200, 160) - QSize(origin.x(), origin.y())))
                                  .convertToFormat(QImage::Format_ARGB32);
        QPolygonF outline;
        for (int i = 0; i < 4; ++i)
            outline << QPointF(PointOf(image->ScreenNode(i)));
        int compared = 0;
        int clear = 0;
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                bool inside = true;
                for (const QPoint d : {QPoint(-2, -2), QPoint(2, -2), QPoint(-2, 2), QPoint(2, 2)})
                    inside = inside && outline.containsPoint(QPointF(x, y) + d, Qt::OddEvenFill);
                if (!inside)
                    continue;
                const QRgb expected = afresh.pixel(QPoint(x, y) - origin);
                clear += qAlpha(expected) == 0;
                ASSERT_EQ(first.pixel(x, y), qAlpha(expected) == 0 ? qRgb(255, 255, 255) : expected | 0xFF000000u)
                    << name << " " << x << "," << y;
                ++compared;
            }
        }
        EXPECT_GT(compared, 2000) << name;
        EXPECT_EQ(clear > 0, name != std::string("opaque")) << name;
        // Painted again, and in parts, from the kept picture: the same pixels.
        EXPECT_EQ(cad->RenderRect(area), first) << name;
        for (const QRect part : {QRect(30, 20, 60, 50), QRect(71, 43, 90, 80)})
            EXPECT_EQ(cad->RenderRect(part), first.copy(part)) << name << " " << part.x();
    }

    // Made transparent after a paint, the picture shows as one made transparent before it.
    const auto painted = Surface(2);
    TMyImage* image = StripedPicture(*painted, 20, 15);
    const QImage opaque = painted->RenderRect(QRect(0, 0, 200, 160)).copy();
    image->SetTransparent(true);
    const QImage cleared = painted->RenderRect(QRect(0, 0, 200, 160)).copy();
    const auto fresh = Surface(2);
    StripedPicture(*fresh, 20, 15)->SetTransparent(true);
    EXPECT_NE(cleared, opaque);
    EXPECT_EQ(cleared, fresh->RenderRect(QRect(0, 0, 200, 160)));
}

}  // namespace
}  // namespace desktop::components::cad
