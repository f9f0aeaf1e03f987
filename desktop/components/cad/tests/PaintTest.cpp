// Painting: background, picture modes, grid, shapes of visible layers, groups,
// partial repaints, the view offset, gradients, text and the surface canvas.
// Pixels are checked at a few chosen places only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "desktop/components/cad/CanvasStyles.h"
#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/tests/ProbeShapes.h"

namespace desktop::components::cad {
namespace {

using test::AddBox;
using test::TProbeBox;

// Expected colours, compared with exact pixel values; silver is the colour the grid draws in.
const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);
const QColor kSilver(192, 192, 192);

// Fixture surface on a white ground with the grid off, so any pixel that is not white comes from
// what a test adds.
class PaintTest : public ::testing::Test {
protected:
    PaintTest()
    {
        cad.SetColorOfBackGround(platform::vcl::clWhite);
        cad.GridOperation().SetGridShow(false);
    }

    // A box added through the probe helpers with a red fill and a black outline; the first box a
    // test adds has index 0.
    TProbeBox* RedBox(float x, float y, float w, float h)
    {
        TProbeBox* box = AddBox(cad, x, y, w, h);
        box->Brush().SetColor(clRed);
        box->Pen().SetColor(platform::vcl::clBlack);
        return box;
    }

    // Links members to the group both ways, the group listing member indices and each member
    // pointing back by parent index; nothing else changes, so the draw order alone shows how
    // groups are painted.
    void Group(TMyShape* group, std::initializer_list<TMyShape*> members)
    {
        for (TMyShape* member : members) {
            group->Members().push_back(member->ArrayIndex());
            member->SetParentIndex(group->ArrayIndex());
        }
    }

    // Reads the offscreen bitmap of the last RenderRect, whose pixel (0, 0) is the rendered
    // rectangle's top-left corner, not the control's.
    QColor Pixel(int x, int y) const { return cad.OffscreenBitmap().pixelColor(x, y); }

    TMyCAD cad{nullptr, 96};
};

TEST_F(PaintTest, BackgroundFillsTheRenderedRectangle)
{
    // RenderRect returns the offscreen bitmap itself, sized to the rectangle, here 25 x 15.
    const QImage& image = cad.RenderRect(QRect(30, 40, 25, 15));
    EXPECT_EQ(image.size(), QSize(25, 15));
    EXPECT_EQ(Pixel(0, 0), kWhite);
    EXPECT_EQ(Pixel(24, 14), kWhite);
    cad.SetColorOfBackGround(clBlue);
    cad.RenderRect(QRect(0, 0, 5, 5));
    EXPECT_EQ(Pixel(2, 2), kBlue);
}

TEST_F(PaintTest, GridLinesLieOnWholeMultiplesOfTheSpacing)
{
    cad.GridOperation().SetGridShow(true);
    // A rectangle at (100, 100) with a spacing of 20: the first line is at bitmap x 0.
    cad.RenderRect(QRect(100, 100, 60, 60));
    EXPECT_EQ(Pixel(0, 10), kSilver);
    EXPECT_EQ(Pixel(20, 10), kSilver);
    EXPECT_EQ(Pixel(10, 0), kSilver);
    // Between the lines the ground shows: x 10 and x 19 lie between the lines at 0 and 20.
    EXPECT_EQ(Pixel(10, 10), kWhite);
    EXPECT_EQ(Pixel(19, 7), kWhite);
    // At (110, 105) the lines fall at control x 120 and y 120: bitmap 10 and 15.
    cad.RenderRect(QRect(110, 105, 40, 40));
    EXPECT_EQ(Pixel(10, 3), kSilver);
    EXPECT_EQ(Pixel(3, 15), kSilver);
    EXPECT_EQ(Pixel(0, 3), kWhite);

    // In pixel mode only the crossing points are drawn: (20, 20) is one, while (10, 20) lies on a
    // line's row but between two points.
    cad.GridOperation().SetGridType(TGridType::gPixel);
    cad.RenderRect(QRect(100, 100, 60, 60));
    EXPECT_EQ(Pixel(20, 20), kSilver);
    EXPECT_EQ(Pixel(10, 20), kWhite);
    EXPECT_EQ(Pixel(10, 10), kWhite);

    // Each of the three settings turns the grid off by itself; the others are first restored to a
    // shown line grid with spacing 20, so only that setting decides.
    for (auto off : {+[](TGridObject& g) { g.SetGridType(TGridType::gNone); },
                     +[](TGridObject& g) { g.SetGridShow(false); }, +[](TGridObject& g) { g.SetGridWidth(0); }}) {
        cad.GridOperation().SetGridType(TGridType::gLine);
        cad.GridOperation().SetGridShow(true);
        cad.GridOperation().SetGridWidth(20);
        off(cad.GridOperation());
        cad.RenderRect(QRect(100, 100, 60, 60));
        EXPECT_EQ(Pixel(0, 10), kWhite);
        EXPECT_EQ(Pixel(20, 0), kWhite);
    }
}

TEST_F(PaintTest, BackgroundPictureModes)
{
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(kRed);
    picture.setPixelColor(0, 0, kBlue);
    cad.SetBkBitmap(picture);
    // The picture is stored as RGB888 whatever format it was given in.
    EXPECT_EQ(cad.BkBitmap().Image.format(), QImage::Format_RGB888);

    // Centred in the 794 x 1123 control: its corner at (392, 556).
    cad.RenderRect(QRect(390, 550, 20, 20));
    // Bitmap (2, 6) is control (392, 556), the picture's blue corner; (7, 11) is picture pixel (5,
    // 5); (1, 6) is just left of the picture.
    EXPECT_EQ(Pixel(2, 6), kBlue);
    EXPECT_EQ(Pixel(7, 11), kRed);
    EXPECT_EQ(Pixel(1, 6), kWhite);

    cad.SetBkBitmapMode(TBkBitmapMode::LeftTop);
    cad.RenderRect(QRect(0, 0, 20, 20));
    EXPECT_EQ(Pixel(0, 0), kBlue);
    EXPECT_EQ(Pixel(5, 5), kRed);
    EXPECT_EQ(Pixel(15, 15), kWhite);

    // Tiles repeat every 10 pixels from the control's origin, not the rectangle's: control (25,
    // 25) is pixel (5, 5) of a tile, which is red.
    cad.SetBkBitmapMode(TBkBitmapMode::Tiled);
    cad.RenderRect(QRect(25, 25, 20, 20));
    EXPECT_EQ(Pixel(5, 5), kBlue);  // the tile at control (30, 30)
    EXPECT_EQ(Pixel(6, 6), kRed);
    EXPECT_EQ(Pixel(0, 0), kRed);

    // Stretched over the whole control, the one blue pixel covers only the top-left, so (710,
    // 1010) is red.
    cad.SetBkBitmapMode(TBkBitmapMode::Stretch);
    cad.RenderRect(QRect(700, 1000, 20, 20));
    EXPECT_EQ(Pixel(10, 10), kRed);

    // An empty image removes the picture and leaves the ground.
    cad.SetBkBitmap(QImage());
    cad.RenderRect(QRect(0, 0, 20, 20));
    EXPECT_EQ(Pixel(5, 5), kWhite);
}

TEST_F(PaintTest, ShapesAreDrawnAtTheZoomAndFoundInTheDrawList)
{
    RedBox(10, 10, 40, 40);
    RedBox(600, 600, 10, 10);
    cad.RenderRect(QRect(0, 0, 100, 100));
    EXPECT_EQ(Pixel(30, 30), kRed);
    EXPECT_EQ(Pixel(10, 30), kBlack);  // the outline
    EXPECT_EQ(Pixel(5, 5), kWhite);
    // The box at (600, 600) lies outside the rectangle, so only shape 0 was drawn.
    EXPECT_EQ(cad.DrawList(), (TMyShapeNo{0}));

    // At zoom 2 the box spans 20 to 100 pixels, with its outline at 20.
    cad.SetZoom(2);
    cad.RenderRect(QRect(0, 0, 100, 100));
    EXPECT_EQ(Pixel(15, 15), kWhite);
    EXPECT_EQ(Pixel(25, 25), kRed);
    EXPECT_EQ(Pixel(20, 50), kBlack);
}

TEST_F(PaintTest, ShapesOfHiddenLayersAreNotDrawn)
{
    RedBox(10, 10, 40, 40);
    // The new layer is hidden and the next box goes onto it, so that box is neither drawn nor
    // listed.
    cad.AddLayer(QStringLiteral("Hidden"), false);
    RedBox(60, 10, 20, 20);
    cad.RenderRect(QRect(0, 0, 100, 100));
    EXPECT_EQ(cad.DrawList(), (TMyShapeNo{0}));
    EXPECT_EQ(Pixel(70, 20), kWhite);
}

TEST_F(PaintTest, MembersAreDrawnBeforeTheirGroupAndHiddenWithIt)
{
    TProbeBox* group = RedBox(0, 0, 100, 100);
    TProbeBox* member = RedBox(20, 20, 20, 20);
    member->Brush().SetColor(clBlue);
    cad.RenderRect(QRect(0, 0, 100, 100));
    EXPECT_EQ(Pixel(30, 30), kBlue);  // two top-level shapes: the later on top

    Group(group, {member});
    cad.RenderRect(QRect(0, 0, 100, 100));
    EXPECT_EQ(Pixel(30, 30), kRed);  // the member first, its group over it
    // Only the top-level group is listed; its member is drawn through it.
    EXPECT_EQ(cad.DrawList(), (TMyShapeNo{0}));

    // An invisible group hides its members even when they are visible.
    TProbeBox* hidden = RedBox(200, 0, 10, 10);
    TProbeBox* shown = RedBox(300, 0, 30, 30);
    Group(hidden, {shown});
    hidden->SetVisible(false);
    cad.RenderRect(QRect(290, 0, 50, 50));
    EXPECT_TRUE(shown->Visible());
    EXPECT_EQ(Pixel(20, 15), kWhite);
    // A draw count of zero shows the member was skipped, not drawn and then covered.
    EXPECT_EQ(shown->drawCount, 0);
}

TEST_F(PaintTest, RepaintingNeverMovesStoredCoordinates)
{
    // Zoom 3 with fractional coordinates: screen positions are not whole pixels, so any rounding
    // written back into the shape would change the stored values.
    cad.SetZoom(3);
    TProbeBox* box = RedBox(10.3f, 20.7f, 33.1f, 17.9f);
    box->SetRefPoints({{12.1f, 21.3f}});
    box->SetCaptionPos({26.9f, 48.6f});
    box->SetInfo(QStringLiteral("Area"));
    const TArrMyPoint nodes = box->Nodes();
    const TArrMyPoint refs = box->RefPoints();
    const TMyPoint caption = box->CaptionPos();
    for (int i = 0; i < 50; ++i)
        cad.RenderRect(QRect(7 * i + 3, 11 * i + 5, 97, 89));
    EXPECT_EQ(box->Nodes(), nodes);
    EXPECT_EQ(box->RefPoints(), refs);
    EXPECT_EQ(box->CaptionPos(), caption);
    EXPECT_GT(box->drawCount, 0);
}

TEST_F(PaintTest, PartialRepaintFindsAShapeCrossingItWithNoNodeInside)
{
    // A band along x + y = 160 crossing the top-left corner of the rectangle
    // (50, 50)-(350, 350): no node lies inside, and the rectangle is larger
    // than the band's bounds.
    auto band = std::make_unique<TProbeBox>(cad);
    band->SetNodes({{20, 140}, {30, 140}, {140, 30}, {140, 20}});
    band->Brush().SetColor(clRed);
    TProbeBox* shape = test::AddToSurface(cad, std::move(band));
    cad.RenderRect(QRect(50, 50, 300, 300));
    // Found although none of its nodes is in the rectangle, so the repaint must look at the
    // shape's area and not only its nodes.
    EXPECT_EQ(cad.DrawList(), (TMyShapeNo{0}));
    // 82 + 83 = 165 lies between the band's edges at x + y = 160 and 170.
    EXPECT_EQ(Pixel(32, 33), kRed);  // control (82, 83)
    EXPECT_GT(shape->drawCount, 0);
}

TEST_F(PaintTest, PartialRepaintRedrawsAWidePenOutsideTheNodes)
{
    TProbeBox* box = RedBox(10, 10, 20, 20);
    // A 12-pixel pen reaches 6 pixels past the nodes, to x 36, beyond the rectangle's left edge at
    // 32, while the nodes end at 30.
    box->Pen().SetWidth(12);
    box->Pen().SetColor(clBlue);
    cad.RenderRect(QRect(32, 0, 40, 40));
    EXPECT_EQ(cad.DrawList(), (TMyShapeNo{0}));
    EXPECT_EQ(Pixel(1, 20), kBlue);  // control (33, 20), within the pen's half width
    // Far away it is skipped.
    cad.RenderRect(QRect(200, 200, 40, 40));
    EXPECT_TRUE(cad.DrawList().empty());
}

TEST_F(PaintTest, PartialRepaintRedrawsTheCaptionBelowTheShape)
{
    TProbeBox* box = RedBox(10, 10, 20, 20);
    box->SetInfo(QStringLiteral("WWWW"));
    box->SetCaptionPos({20, 60});
    // The caption at (20, 60) lies below the box, which ends at y 30; only the caption falls
    // within (0, 50)-(40, 70).
    cad.RenderRect(QRect(0, 50, 40, 20));
    EXPECT_EQ(cad.DrawList(), (TMyShapeNo{0}));
    int ink = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x)
            ink += Pixel(x, y) != kWhite;
    }
    // More than ten pixels that are not white show that the caption text was drawn.
    EXPECT_GT(ink, 10);
    // Without its caption the shape has nothing in the rectangle and is skipped.
    box->SetCaptionShow(false);
    cad.RenderRect(QRect(0, 50, 40, 20));
    EXPECT_TRUE(cad.DrawList().empty());
}

TEST_F(PaintTest, GradientShowsThroughAClearBrush)
{
    TProbeBox* box = RedBox(0, 0, 256, 40);
    box->SetColorBegin(platform::vcl::clWhite);
    box->SetColorEnd(platform::vcl::clBlack);
    // This gradient runs across the width from the begin colour to the end colour: near white at x
    // 4 and near black at x 250.
    box->SetGradientStyle(TGradientStyle::gsLinearV);
    // The gradient shows only where the brush is clear; a solid brush covers it, as the next
    // render checks.
    box->Brush().SetStyle(TBrushStyle::bsClear);
    cad.RenderRect(QRect(0, 0, 300, 60));
    EXPECT_GT(Pixel(4, 20).red(), 240);
    EXPECT_LT(Pixel(250, 20).red(), 15);
    EXPECT_EQ(Pixel(270, 20), kWhite);  // outside the box
    box->Brush().SetStyle(TBrushStyle::bsSolid);
    cad.RenderRect(QRect(0, 0, 300, 60));
    EXPECT_EQ(Pixel(250, 20), kRed);

    // Turned by a quarter, the gradient runs from top to bottom.
    box->Brush().SetStyle(TBrushStyle::bsClear);
    // A 256 x 40 box at (0, 108) has its centre at (128, 128); turned a quarter about it, it
    // covers x 108 to 148 and y 0 to 256.
    box->SetNodes(test::BoxNodes(0, 108, 256, 40));
    box->SetCenter(box->ComputeCenter());
    // The angle is set directly on the unturned nodes, and the paint turns the box by it.
    box->SetAngle(static_cast<float>(kPi / 2));
    cad.RenderRect(QRect(0, 0, 300, 300));
    EXPECT_GT(Pixel(128, 4).red(), 240);
    EXPECT_LT(Pixel(128, 250).red(), 15);
}

// A box with a diamond gradient under a clear brush, turned by 0.4 about its centre.
TProbeBox* TurnedGradientBox(TMyCAD& cad, float x, float y, float w, float h, TGradientStyle style)
{
    TProbeBox* box = AddBox(cad, x, y, w, h);
    box->SetColorBegin(platform::vcl::clWhite);
    box->SetColorEnd(clBlue);
    box->SetGradientStyle(style);
    box->Brush().SetStyle(TBrushStyle::bsClear);
    // The pen is cleared so that only the gradient reaches the pixels compared.
    box->Pen().SetStyle(TPenStyle::psClear);
    box->Rotate(box->GetCenter(), 0.4);
    return box;
}

TEST_F(PaintTest, ATurnedGradientIsTheTurnedPatternInWholeAndInPartialPaints)
{
    TProbeBox* box = TurnedGradientBox(cad, 40, 30, 120, 80, TGradientStyle::gsDiamond);
    cad.SetZoom(2);
    // copy() because RenderRect returns the surface's offscreen bitmap, which the next render
    // overwrites.
    const QImage whole = cad.RenderRect(QRect(0, 0, 400, 320)).copy();
    // The picture the box stands for: its pattern stretched to the zoomed box
    // and turned, with its top-left corner at the box's zoomed top-left.
    const TBitmap turned = StretchRotateBitmap(box->PatternBitmap(), qRound(2.0 * box->UnrotatedWidth()),
                                               qRound(2.0 * box->UnrotatedHeight()), -box->Angle());
    // The zoomed top-left corner of the turned box in control pixels; subtracting it maps a
    // control pixel into the turned picture.
    const QPoint origin = PointOf(box->ToScreen(box->TopLeft()));
    const QPolygonF outline = box->ScreenOutline();
    int compared = 0;
    std::set<QRgb> colours;
    // Sampling every third pixel still compares well over a thousand pixels inside the box.
    for (int y = 0; y < whole.height(); y += 3) {
        for (int x = 0; x < whole.width(); x += 3) {
            // Pixels a little inside the outline: the edge belongs to the clip.
            bool inside = true;
            for (const QPoint d : {QPoint(-2, -2), QPoint(2, -2), QPoint(-2, 2), QPoint(2, 2)})
                inside = inside && outline.containsPoint(QPointF(x, y) + d, Qt::OddEvenFill);
            if (!inside)
                continue;
            // ASSERT stops at the first mismatch, so a wrong offset reports one pixel rather than
            // thousands.
            ASSERT_EQ(whole.pixel(x, y), turned.Image.pixel(QPoint(x, y) - origin)) << x << "," << y;
            colours.insert(whole.pixel(x, y));
            ++compared;
        }
    }
    EXPECT_GT(compared, 1000);
    EXPECT_GT(colours.size(), 20u);  // the gradient, not one colour
    // A partial repaint (as scrolling asks for) draws the same pixels.
    for (const QRect part : {QRect(37, 51, 50, 40), QRect(150, 140, 90, 33), QRect(0, 0, 400, 320)}) {
        const QImage piece = cad.RenderRect(part);
        EXPECT_EQ(piece, whole.copy(part)) << part.x() << "," << part.y();
    }
}

TEST_F(PaintTest, ATurnedGradientKeptBetweenPaintsFollowsItsAngleZoomAndStyle)
{
    // Each change after a first paint must draw what a surface painting the
    // changed box for the first time draws.
    const std::vector<std::pair<const char*, std::function<void(TMyCAD&, TProbeBox&)>>> changes = {
        {"turned further", [](TMyCAD&, TProbeBox& box) { box.Rotate(box.GetCenter(), 0.3); }},
        {"zoomed", [](TMyCAD& surface, TProbeBox&) { surface.SetZoom(3); }},
        {"restyled", [](TMyCAD&, TProbeBox& box) { box.SetGradientStyle(TGradientStyle::gsRadialC); }},
        {"recoloured", [](TMyCAD&, TProbeBox& box) { box.SetColorEnd(clRed); }},
    };
    const QRect area(0, 0, 500, 400);
    for (const auto& [name, change] : changes) {
        TMyCAD painted(nullptr, 96);
        painted.SetColorOfBackGround(platform::vcl::clWhite);
        painted.GridOperation().SetGridShow(false);
        painted.SetZoom(2);
        TProbeBox* box = TurnedGradientBox(painted, 40, 30, 120, 80, TGradientStyle::gsDiamond);
        // Kept as a copy, because the next render reuses the bitmap.
        const QImage before = painted.RenderRect(area).copy();
        change(painted, *box);
        const QImage after = painted.RenderRect(area).copy();

        // This surface gets the change before its first paint, so nothing painted earlier can be
        // reused, and the changed surface must draw what it draws.
        TMyCAD fresh(nullptr, 96);
        fresh.SetColorOfBackGround(platform::vcl::clWhite);
        fresh.GridOperation().SetGridShow(false);
        fresh.SetZoom(2);
        change(fresh, *TurnedGradientBox(fresh, 40, 30, 120, 80, TGradientStyle::gsDiamond));
        // The change must show at all, so that the equality below cannot come from both surfaces
        // ignoring it.
        EXPECT_NE(after, before) << name;
        EXPECT_EQ(after, fresh.RenderRect(area)) << name;
    }
}

TEST_F(PaintTest, ATurnedGradientAtTheLargestZoomPaintsOnlyTheViewedPart)
{
    // 400 x 300 units at zoom 64: the picture of the whole box would take
    // gigabytes; the paint of a view of it builds only what it shows.
    TurnedGradientBox(cad, 10, 10, 400, 300, TGradientStyle::gsLinearV);
    cad.SetZoom(64);
    // The box's centre, (10 + 200, 10 + 150) units, in pixels at zoom 64; the view is 1600 x 900
    // around it.
    const QPoint middle(210 * 64, 160 * 64);
    const QImage& shown = cad.RenderRect(QRect(middle - QPoint(800, 450), QSize(1600, 900)));
    ASSERT_EQ(shown.size(), QSize(1600, 900));
    // The gradient runs across the view: its ends differ, and nothing is left white.
    EXPECT_NE(shown.pixel(100, 450), shown.pixel(1500, 450));
    int white = 0;
    // Samples every 50 pixels along the middle row.
    for (int x = 0; x < 1600; x += 50)
        white += QColor(shown.pixel(x, 450)) == kWhite;
    EXPECT_EQ(white, 0);
}

TEST_F(PaintTest, PaintingTheWidgetFiresOnPaint)
{
    RedBox(10, 10, 40, 40);
    QSignalSpy painted(&cad, &TMyCAD::OnPaint);
    // grab paints the widget once; OnPaint fires for that paint, and Painting() is false again
    // once it returns.
    const QImage shown = cad.grab(QRect(0, 0, 60, 60)).toImage();
    EXPECT_EQ(painted.count(), 1);
    EXPECT_EQ(shown.pixelColor(30, 30), kRed);
    EXPECT_FALSE(cad.Painting());
}

TEST_F(PaintTest, SurfaceCanvasDrawsOnWhatTheSurfaceShows)
{
    RedBox(10, 10, 40, 40);
    cad.show();
    // The canvas draws on the shown frame, so the surface must be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cad));
    QSignalSpy painted(&cad, &TMyCAD::OnPaint);
    // The frame holds only the part shown, starting at FrameRect's top-left, so control points are
    // shifted by it.
    const QPoint origin = cad.FrameRect().topLeft();
    // Pixels of a dotted xor outline's left side that differ from the ground.
    auto outlined = [&] {
        int changed = 0;
        for (int y = 100; y < 120; ++y)
            changed += cad.Frame().pixelColor(QPoint(100, y) - origin) != kWhite;
        return changed;
    };
    auto drawOutline = [&] {
        const auto canvas = cad.Canvas();
        // In this style a second identical rectangle changes the same pixels back, which the erase
        // check below relies on.
        SetXorOutlineStyle(*canvas);
        canvas->Rectangle(QRectF(100, 100, 20, 20));
    };
    EXPECT_EQ(cad.Frame().pixelColor(QPoint(30, 30) - origin), kRed);
    drawOutline();
    EXPECT_GT(outlined(), 3);
    // Drawn a second time the outline is gone; showing it renders nothing.
    drawOutline();
    EXPECT_EQ(outlined(), 0);
    drawOutline();
    EXPECT_GT(outlined(), 3);
    // Drawing through the canvas changes the frame directly and fires no OnPaint.
    EXPECT_EQ(painted.count(), 0);
    // A repaint renders the drawing anew, without the outline.
    cad.Repaint();
    QApplication::processEvents();
    EXPECT_GE(painted.count(), 1);
    EXPECT_EQ(outlined(), 0);
    cad.hide();
}

TEST_F(PaintTest, ScrollingKeepsTheFrameToTheVisiblePart)
{
    RedBox(10, 10, 40, 40);
    TProbeBox* lower = RedBox(10, 500, 40, 40);
    lower->Brush().SetColor(clBlue);
    QScrollArea area;
    area.resize(300, 300);
    // A second surface inside the scroll area, which owns it through setWidget; the fixture
    // surface only supplies the shapes, copied by Assign into probe boxes of this surface.
    auto* surface = new TMyCAD(nullptr, 96);
    area.setWidget(surface);
    surface->SetColorOfBackGround(platform::vcl::clWhite);
    surface->GridOperation().SetGridShow(false);
    for (int i = 0; i < cad.ShapeCount(); ++i) {
        auto box = std::make_unique<TProbeBox>(*surface);
        box->Assign(*cad.GetShape(i));
        surface->AddShape(std::move(box), true, true);
    }
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    QApplication::processEvents();
    // The frame covers no more than the 300-pixel viewport.
    EXPECT_LE(surface->FrameRect().height(), 300);
    EXPECT_TRUE(surface->FrameRect().contains(QPoint(30, 30)));
    EXPECT_EQ(surface->Frame().pixelColor(QPoint(30, 30) - surface->FrameRect().topLeft()), kRed);

    // Scrolled down by 400, the view shows about y 400 onwards: the blue box at 500 to 540 comes
    // into the frame and the red one at 10 to 50 leaves it.
    area.verticalScrollBar()->setValue(400);
    QApplication::processEvents();
    const QRect shown = surface->FrameRect();
    EXPECT_TRUE(shown.contains(QPoint(30, 520)));
    EXPECT_FALSE(shown.contains(QPoint(30, 30)));
    EXPECT_EQ(surface->Frame().pixelColor(QPoint(30, 520) - shown.topLeft()), kBlue);
    // y 600 is below the blue box, on the ground.
    EXPECT_EQ(surface->Frame().pixelColor(QPoint(30, 600) - shown.topLeft()), kWhite);
}

TEST_F(PaintTest, HotNodeMarkDrawnTwiceErasesItself)
{
    TProbeBox* box = RedBox(10, 10, 40, 40);
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(kWhite);
    const QImage before = image.copy();
    {
        TCanvas canvas(image, 96);
        // A second identical mark at the same place restores the image exactly, as the check after
        // the next draw shows.
        box->DrawHotNodeMark(canvas, {30, 30});
    }
    EXPECT_NE(image, before);
    {
        TCanvas canvas(image, 96);
        box->DrawHotNodeMark(canvas, {30, 30});
    }
    EXPECT_EQ(image, before);
    // A locked shape draws no hot mark at all.
    box->SetLocked(true);
    {
        TCanvas canvas(image, 96);
        box->DrawHotNodeMark(canvas, {30, 30});
    }
    EXPECT_EQ(image, before);
}

TEST_F(PaintTest, HandlesFollowTheSurfaceSettings)
{
    TProbeBox* box = RedBox(10, 10, 40, 40);
    QImage image(60, 60, QImage::Format_RGB32);
    auto draw = [&] {
        image.fill(kWhite);
        TCanvas canvas(image, 96);
        box->DrawNodeHandle(canvas, {30, 30});
    };
    // HotColor is shared setting state, so the test keeps it and restores it at the end.
    const TColor before = HotColor();
    SetHotColor(clLime);
    draw();
    EXPECT_EQ(image.pixelColor(30, 30), QColor(0, 255, 0));
    // The square's border at 30 - 4 = 26 is black; x 24 lies outside it.
    EXPECT_EQ(image.pixelColor(26, 30), kBlack);  // the square of half-width HotSize 4
    EXPECT_EQ(image.pixelColor(24, 30), kWhite);
    EXPECT_EQ(image.pixelColor(26, 26), kBlack);  // the square's corner
    // While rotating, a top-level shape's handle is a circle, or none without RotateEnable.
    cad.SetShapeTool(TDrawTool::SpRotateSelecting);
    draw();
    EXPECT_EQ(image.pixelColor(30, 30), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(26, 26), kWhite);  // a circle leaves the corner
    cad.SetRotateEnable(false);
    draw();
    EXPECT_EQ(image.pixelColor(30, 30), kWhite);
    cad.SetShapeTool(TDrawTool::SpSelecting);
    box->SetLocked(true);
    draw();
    // A locked shape's handle is grey instead of the hot colour.
    EXPECT_EQ(image.pixelColor(30, 30), QColor(128, 128, 128));
    // With HotShow off, no handle is drawn.
    cad.SetHotShow(false);
    draw();
    EXPECT_EQ(image.pixelColor(30, 30), kWhite);
    SetHotColor(before);
}

TEST_F(PaintTest, TextTurnsWithItsAngle)
{
    QImage image(200, 200, QImage::Format_RGB32);
    TFont font;
    font.SetName(QStringLiteral("DejaVu Sans"));
    font.SetSize(12);
    font.SetColor(platform::vcl::clBlack);
    // Draws eight W's at (100, 100) and returns the bounds of all pixels that are not white.
    auto inkBounds = [&](double angle) {
        image.fill(kWhite);
        {
            TCanvas canvas(image, 96);
            TextOutRotated(canvas, 100, 100, 1.0, angle, font, QStringLiteral("WWWWWWWW"));
        }
        QRect bounds;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) != kWhite)
                    bounds |= QRect(x, y, 1, 1);
            }
        }
        return bounds;
    };
    const QRect flat = inkBounds(0);
    // Flat text is more than twice as wide as it is high and starts within a pixel of x 100.
    EXPECT_GT(flat.width(), 2 * flat.height());
    EXPECT_GE(flat.left(), 99);
    const QRect down = inkBounds(kPi / 2);  // a quarter clockwise: the text runs downwards
    EXPECT_GT(down.height(), 2 * down.width());
    EXPECT_GE(down.top(), 99);
    // Turned a quarter, the ink starts at y 99 or below and ends by x 101, so the text turns about
    // the given point.
    EXPECT_LE(down.right(), 101);

    const QSize extent = TextExtent(QStringLiteral("WWWWWWWW"), font, 1.0, 96);
    const QSize doubled = TextExtent(QStringLiteral("WWWWWWWW"), font, 2.0, 96);
    EXPECT_GT(extent.width(), 0);
    // Scale 2 gives about twice the width of scale 1, within a quarter of that width.
    EXPECT_NEAR(doubled.width(), 2 * extent.width(), extent.width() / 4);
}

TEST_F(PaintTest, CanvasRasterOperationsFollowThePenMode)
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(QColor(0x12, 0x34, 0x56));
    {
        TCanvas canvas(image, 96);
        canvas.Pen().SetColor(platform::vcl::clWhite);
        canvas.Pen().SetMode(TPenMode::pmXor);
        canvas.MoveTo(QPointF(0, 5));
        canvas.LineTo(QPointF(9, 5));
        canvas.Pen().SetMode(TPenMode::pmNop);
        canvas.MoveTo(QPointF(0, 7));
        canvas.LineTo(QPointF(9, 7));
    }
    // Xor with white inverts each colour channel: 0x12 to 0xED, 0x34 to 0xCB and 0x56 to 0xA9.
    EXPECT_EQ(image.pixelColor(3, 5), QColor(0xED, 0xCB, 0xA9));
    // pmNop leaves the pixels as they were.
    EXPECT_EQ(image.pixelColor(3, 7), QColor(0x12, 0x34, 0x56));
    // The alpha stays 255, so the xor does not reach the alpha channel.
    EXPECT_EQ(qAlpha(image.pixel(3, 5)), 255);
}

}  // namespace
}  // namespace desktop::components::cad
