// The box figures: creation by two clicks, corner drags that cannot turn a
// box inside out, centres, cursors, measurement and area texts, the ellipse,
// the text box's wrap and alignments, the picture's filters and transparency
// and the group, on a surface at 96 pixels per inch.
#include <gtest/gtest.h>

#include <QFontMetrics>

#include <cmath>

#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/CanvasStyles.h"
#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/tests/ProbeShapes.h"
#include "desktop/components/cad/tests/ShapeChecks.h"

namespace desktop::components::cad {
namespace {

using test::AddFigure;
using test::ExpectPoint;
using test::BoxNodes;
using test::IsWhite;
using test::Rendered;

// Radians per degree, so 30 * kDeg is a turn of 30 degrees in the radians that SetAngle and
// RotatePoint take.
constexpr double kDeg = kPi / 180;

// Every test shares one surface at 96 pixels per inch, and figures added in a loop stay on that
// surface, so each iteration works on its own newly added figure.
class BoxShapeTest : public ::testing::Test {
protected:
    // Adds a figure of class T, a rectangle unless stated otherwise, whose four corners BoxNodes
    // builds from the top-left point and the size.
    template <class T = TMyRectangle>
    T* AddBoxOf(float x, float y, float w, float h)
    {
        return AddFigure<T>(cad, BoxNodes(x, y, w, h));
    }

    // The 96 pixels per inch make 96 pixels one inch, or 25.40 mm, which the measurement and area
    // texts below depend on.
    TMyCAD cad{nullptr, 96};
};

TEST_F(BoxShapeTest, TwoClicksMakeTheFourCorners)
{
    // At zoom 2 the screen clicks (20,20) and (220,120) land on the drawing points (10,10) and
    // (110,60).
    cad.SetZoom(2);
    TMyRectangle box(cad);
    box.AddPoint({20, 20});
    // One corner is not enough; the second click finishes the box.
    EXPECT_FALSE(box.IsCreateComplete(Qt::LeftButton, {20, 20}));
    box.AddPoint({220, 120});
    EXPECT_TRUE(box.IsCreateComplete(Qt::LeftButton, {220, 120}));
    // The corners run top-left, top-right, bottom-right, bottom-left, taken from the two clicks.
    EXPECT_EQ(box.Nodes(), (TArrMyPoint{{10, 10}, {110, 10}, {110, 60}, {10, 60}}));
    // A click after the box is complete adds no fifth corner.
    box.AddPoint({300, 300});
    EXPECT_EQ(box.NodeCount(), 4);
}

TEST_F(BoxShapeTest, CornerDragsKeepTheBoxARectangleAndNeverInvertIt)
{
    // Each case drags one corner of the box (10,10)-(110,60) at zoom 1; a drag past the opposite
    // corner must leave the box as it was.
    const struct {
        int corner;
        QPoint to;
        TArrMyPoint expected;  // empty: the drag changes nothing
    } cases[] = {
        {2, {200, 100}, {{10, 10}, {200, 10}, {200, 100}, {10, 100}}},
        {2, {5, 5}, {}},  // beyond the top-left corner
        {2, {60, 100}, {{10, 10}, {60, 10}, {60, 100}, {10, 100}}},
        {0, {0, 0}, {{0, 0}, {110, 0}, {110, 60}, {0, 60}}},
        {0, {120, 70}, {}},
        {1, {150, 0}, {{10, 0}, {150, 0}, {150, 60}, {10, 60}}},
        {1, {0, 100}, {}},
        {3, {0, 70}, {{0, 10}, {110, 10}, {110, 70}, {0, 70}}},
        {3, {200, 0}, {}},
    };
    // A fresh box for each case, so one drag never starts from the result of another.
    for (const auto& c : cases) {
        TMyRectangle* box = AddBoxOf(10, 10, 100, 50);
        const TArrMyPoint before = box->Nodes();
        // MoveHandle moves the hot handle, so the corner has to be chosen first.
        box->SetHotHandle(c.corner);
        // The drag starts on the corner itself: corner 2 moved to (200,100) keeps (10,10) fixed,
        // and the two corners beside it each take one coordinate of the new point.
        box->MoveHandle(PointOf(box->ScreenNode(c.corner)), c.to);
        // For example, corner 0 to (120,70) would pass the opposite corner (110,60), so the nodes
        // stay as before.
        EXPECT_EQ(box->Nodes(), c.expected.empty() ? before : c.expected)
            << c.corner << " to " << c.to.x() << "," << c.to.y();
        // The stored centre must follow every drag, whether it changes the box or not.
        ExpectPoint(box->Center(), box->ComputeCenter());
    }
    // The mouse point is a screen point.
    cad.SetZoom(2);
    // At zoom 2, corner 2 of this box is at screen point (220,120), and the drag to screen
    // (400,200) puts it at drawing point (200,100).
    TMyRectangle* zoomed = AddBoxOf(10, 10, 100, 50);
    zoomed->SetHotHandle(2);
    zoomed->MoveHandle({220, 120}, {400, 200});
    EXPECT_EQ(zoomed->Node(2), (TMyPoint{200, 100}));
}

TEST_F(BoxShapeTest, TurnedBoxStaysARectangleAroundTheCrossingOfItsDiagonals)
{
    // The box's centre (50,30) is the pivot of the turn.
    TMyRectangle* box = AddBoxOf(0, 0, 100, 60);
    box->SetAngle(static_cast<float>(30 * kDeg));
    const TMyPoint pivot{50, 30};
    // Corner 2 dragged to (120, 80) of the box's own frame.
    const TMyPoint target = RotatePoint({120, 80}, pivot, 30 * kDeg);
    box->SetHotHandle(2);
    // The start point is empty here, so the result depends on the target alone.
    box->MoveHandle({}, PointOf(target));
    const TMyPoint c0 = box->Node(0), c1 = box->Node(1), c2 = box->Node(2), c3 = box->Node(3);
    // Its sides stay at right angles, its size in its own frame is the drag's.
    const double dot = (c1.X - c0.X) * (c3.X - c0.X) + (c1.Y - c0.Y) * (c3.Y - c0.Y);
    EXPECT_NEAR(dot, 0, 1.0);
    EXPECT_NEAR(std::hypot(c1.X - c0.X, c1.Y - c0.Y), 120, 0.5);
    EXPECT_NEAR(std::hypot(c3.X - c0.X, c3.Y - c0.Y), 80, 0.5);
    EXPECT_NEAR(box->Angle(), 30 * kDeg, 1e-6);
    // The centre is the midpoint of both diagonals, the own-frame point (60,40) turned about the
    // old pivot.
    ExpectPoint(box->GetCenter(), MyPoint((c0.X + c2.X) / 2.0, (c0.Y + c2.Y) / 2.0), 0.01);
    ExpectPoint(box->GetCenter(), MyPoint((c1.X + c3.X) / 2.0, (c1.Y + c3.Y) / 2.0), 0.01);
    ExpectPoint(box->GetCenter(), RotatePoint({60, 40}, pivot, 30 * kDeg), 0.5);
}

TEST_F(BoxShapeTest, CursorOverACornerShowsTheDiagonalToDragAlong)
{
    // Each case gives a zoom, a screen point and the cursor expected over the box
    // (10,10)-(110,60).
    const struct {
        double zoom;
        QPoint p;
        Qt::CursorShape shape;
    } cases[] = {
        {1, {110, 60}, Qt::SizeFDiagCursor}, {1, {10, 10}, Qt::SizeFDiagCursor},
        {1, {110, 10}, Qt::SizeBDiagCursor}, {1, {10, 60}, Qt::SizeBDiagCursor},
        {1, {60, 10}, Qt::CrossCursor},      {1, {113, 63}, Qt::SizeFDiagCursor},
        {1, {114, 60}, Qt::CrossCursor},
        // The corner is measured against the centre on the screen.
        {2, {220, 20}, Qt::SizeBDiagCursor}, {2, {20, 120}, Qt::SizeBDiagCursor},
    };
    // (113,63), three pixels off corner 2 on each axis, still counts as the corner, while
    // (114,60), four pixels to the side, does not.
    for (const auto& c : cases) {
        // The zoom changes per case, and each box is added at that zoom.
        cad.SetZoom(c.zoom);
        TMyRectangle* box = AddBoxOf(10, 10, 100, 50);
        // Corners 0 and 2 give the falling diagonal, corners 1 and 3 the rising one, and an edge
        // midpoint gives the cross.
        EXPECT_EQ(box->GetCursorAt(c.p.x(), c.p.y()).shape(), c.shape) << c.p.x() << "," << c.p.y();
    }
    cad.SetZoom(2);
    // At zoom 2 this box's top-right corner (200,100) is at screen point (400,200).
    TMyRectangle* far = AddBoxOf(100, 100, 100, 50);
    EXPECT_EQ(far->GetCursorAt(400, 200).shape(), Qt::SizeBDiagCursor);
    // Asking for the cursor also makes the corner under it the hot handle.
    EXPECT_EQ(far->HotHandle(), 1);
}

TEST_F(BoxShapeTest, MeasureAndAreaTexts)
{
    // GetMeasureText takes two points, so the box needs no corners: 96 pixels give 25.40 mm and 48
    // give 12.70 mm.
    TMyRectangle box(cad);
    EXPECT_EQ(box.GetMeasureText({0, 0}, {96, 48}), QStringLiteral("m=    25.40 mm\rn=    12.70mm"));
    cad.SetTheUNIT(TUnits::inch);
    // Reversed points give the same positive sizes, 1.00 and 0.50 inch.
    EXPECT_EQ(box.GetMeasureText({96, 48}, {0, 0}), QStringLiteral("m=     1.00 in\rn=     0.50in"));

    // A 96-pixel square is 1 square inch, 25.4 squared = 645.16 mm2, or 9216 square pixels; the
    // ellipse inside it has pi/4 of those areas, e.g. 0.785 rounds to 0.79.
    const struct {
        TUnits unit;
        const char* rectangle;
        const char* ellipse;
    } cases[] = {
        {TUnits::inch, "Area=     1.00inch2", "Area=     0.79inch2"},
        {TUnits::mm, "Area=   645.16mm2", "Area=   506.71mm2"},
        {TUnits::pixel, "Area=  9216.00pixel(s)2", "Area=  7238.23pixel(s)2"},
    };
    for (const auto& c : cases) {
        cad.SetTheUNIT(c.unit);
        // The area must not change with the zoom.
        for (const double zoom : {1.0, 2.0}) {
            cad.SetZoom(zoom);
            TMyRectangle* rectangle = AddBoxOf(0, 0, 96, 96);
            TMyEllipse* ellipse = AddBoxOf<TMyEllipse>(0, 0, 96, 96);
            // The size before the turn counts.
            ellipse->SetAngle(0.7f);
            QString text;
            rectangle->UpdateInfo(text);
            EXPECT_EQ(text, QString::fromLatin1(c.rectangle));
            // UpdateInfo also stores the text as the figure's Info.
            EXPECT_EQ(rectangle->Info(), text);
            ellipse->UpdateInfo(text);
            EXPECT_EQ(text, QString::fromLatin1(c.ellipse));
        }
    }
}

TEST_F(BoxShapeTest, EllipseIsDrawnInsideItsBox)
{
    // The box (10,10)-(110,70) has its centre at (60,40) and half-sizes of 50 and 30.
    TMyEllipse* ellipse = AddBoxOf<TMyEllipse>(10, 10, 100, 60);
    ellipse->Brush().SetColor(clBlue);
    const QPolygonF outline = ellipse->ScreenEllipse(ellipse->GetScreenCenter());
    // 72 steps of 5 degrees plus a closing point that repeats the first.
    ASSERT_EQ(outline.size(), 73);
    EXPECT_EQ(outline.first(), outline.last());
    // The first point is the bottom middle (60,70); point 18, a quarter turn later, is the right
    // middle (110,40).
    EXPECT_EQ(outline.first(), QPointF(60, 70));
    EXPECT_EQ(outline[18], QPointF(110, 40));
    const QImage image = Rendered(*ellipse, {130, 90});
    // The ellipse's centre is filled blue; the canvas is 130 by 90 at zoom 1.
    EXPECT_EQ(image.pixel(60, 40), qRgb(0, 0, 255));
    EXPECT_TRUE(IsWhite(image, 13, 13));  // inside the box, outside the ellipse
}

TEST_F(BoxShapeTest, WrapBreaksBetweenLettersAndTakesOneLetterAtLeast)
{
    // Every letter is 10 pixels wide, so the widths in the cases count letters.
    auto tenPixels = [](const QString& t) { return static_cast<int>(t.size()) * 10; };
    const struct {
        QStringList lines;
        int width;
        QStringList expected;
    } cases[] = {
        {{"ABCDEFGHIJ"}, 35, {"ABC", "DEF", "GHI", "J"}},
        {{"ABCDEFGHIJ"}, 100, {"ABCDEFGHIJ"}},
        {{"ABCDEFGHIJ"}, 99, {"ABCDEFGHI", "J"}},
        {{"ABC DEF"}, 40, {"ABC ", "DEF"}},
        // A box narrower than one letter: a letter a line, and no endless loop.
        {{"ABC"}, 5, {"A", "B", "C"}},
        {{"", "AB"}, 5, {"", "A", "B"}},
        {{}, 5, {}},
    };
    // Width 35 holds three letters and 99 holds nine; the space in "ABC DEF" stays at the end of
    // the first line; an empty line is kept, and no lines give none.
    for (const auto& c : cases)
        EXPECT_EQ(TMyText::WrapLines(c.lines, c.width, tenPixels), c.expected) << c.width;
}

TEST_F(BoxShapeTest, WrappedLinesFitTheBoxUnwrappedOnesRunPastIt)
{
    TMyText* text = AddBoxOf<TMyText>(10, 10, 100, 200);
    text->Font().SetSize(14);
    text->Lines() << QStringLiteral("WWWWWWWWWW");
    // The font at zoom 1 and 96 pixels per inch, the same one the shape lays out with.
    const QFontMetrics metrics(ExtentFont(text->Font(), 1, 96));
    auto measure = [&](const QString& t) { return QSize(metrics.horizontalAdvance(t), metrics.height()); };
    // The text has to be wider than the 100-pixel box for the test to check anything.
    ASSERT_GT(measure(QStringLiteral("WWWWWWWWWW")).width(), 100);
    const auto wrapped = text->Layout(measure);
    EXPECT_GT(wrapped.size(), 1u);
    QString joined;
    // Every piece fits the box, and joined they give back the text, with no letter lost or
    // repeated.
    for (const auto& line : wrapped) {
        EXPECT_LE(line.Extent.width(), 100);
        joined += line.Text;
    }
    EXPECT_EQ(joined, QStringLiteral("WWWWWWWWWW"));

    // Without wrap the whole text is one line.
    text->SetWordWrap(false);
    const auto single = text->Layout(measure);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_GT(single[0].Extent.width(), 100);
    // The line running past the box lies in the shape's extent.
    EXPECT_GE(text->Extent().right(), single[0].Origin.x() + single[0].Extent.width());
    // The extent also reaches left far enough to hold the line's start.
    EXPECT_LE(text->Extent().left(), single[0].Origin.x());

    // A box two pixels wide still draws, a letter a line.
    TMyText* narrow = AddBoxOf<TMyText>(10, 10, 2, 300);
    // The box is 2 pixels wide and 300 tall.
    narrow->Lines() << QStringLiteral("ABCD");
    // Each of the four letters is wider than the box, so each gets a line of its own.
    EXPECT_EQ(narrow->Layout(measure).size(), 4u);
    const QImage image = Rendered(*narrow, {40, 320});
    EXPECT_FALSE(image.isNull());
}

TEST_F(BoxShapeTest, LinesArePlacedByTheirAlignments)
{
    // Every line is 20 by 10, so each origin can be worked out by hand.
    auto measure = [](const QString&) { return QSize(20, 10); };
    const struct {
        TAlignment h;
        TVAlignment v;
        QPointF first, second;
    } cases[] = {
        {TAlignment::taLeftJustify, TVAlignment::vaTop, {10, 20}, {10, 30}},
        {TAlignment::taRightJustify, TVAlignment::vaTop, {90, 20}, {90, 30}},
        {TAlignment::taCenter, TVAlignment::vaMiddle, {50, 40}, {50, 50}},
        {TAlignment::taLeftJustify, TVAlignment::vaBottom, {10, 60}, {10, 70}},
        {TAlignment::taRightJustify, TVAlignment::vaMiddle, {90, 40}, {90, 50}},
    };
    for (const auto& c : cases) {
        // The box spans x 10 to 110 and y 20 to 80: right alignment gives 110 - 20 = 90, centred
        // gives 60 - 10 = 50, and two 10-pixel lines in the middle start at 50 - 10 = 40, or at 80
        // - 20 = 60 at the bottom.
        TMyText* text = AddBoxOf<TMyText>(10, 20, 100, 60);
        text->SetLines({QStringLiteral("a"), QStringLiteral("b")});
        text->SetHAlignment(c.h);
        text->SetVAlignment(c.v);
        const auto lines = text->Layout(measure);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].Origin, c.first);
        EXPECT_EQ(lines[1].Origin, c.second);
    }
    // A box drawn from its bottom-right corner keeps its lines inside it.
    TMyText drawnBack(cad);
    drawnBack.AddPoint({110, 80});
    // Drawn from the bottom-right corner to the top-left one.
    drawnBack.AddPoint({10, 20});
    // This box is not added through AddFigure, so its centre is set by hand.
    drawnBack.SetCenter(drawnBack.ComputeCenter());
    drawnBack.SetLines({QStringLiteral("a")});
    drawnBack.SetHAlignment(TAlignment::taLeftJustify);
    drawnBack.SetVAlignment(TVAlignment::vaTop);
    EXPECT_EQ(drawnBack.Node(0), (TMyPoint{110, 80}));
    // Node 0 stays the bottom-right corner, yet the line starts at the box's top-left (10,20).
    EXPECT_EQ(drawnBack.Layout(measure).at(0).Origin, QPointF(10, 20));

    // A new box centres its lines; with no lines it shows Info in its middle.
    TMyText* empty = AddBoxOf<TMyText>(10, 20, 100, 60);
    // The defaults of a new text box.
    EXPECT_EQ(empty->HAlignment(), TAlignment::taCenter);
    EXPECT_EQ(empty->VAlignment(), TVAlignment::vaMiddle);
    EXPECT_TRUE(empty->WordWrap());
    EXPECT_FALSE(empty->IsBorder());
    EXPECT_TRUE(empty->IsSolid());
    // No lines and no Info give nothing to lay out.
    EXPECT_TRUE(empty->Layout(measure).empty());
    empty->SetInfo(QStringLiteral("Area"));
    const auto info = empty->Layout(measure);
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].Text, QStringLiteral("Area"));
    // The 20 by 10 Info is centred on the box centre (60,50), so it starts at (50,45).
    EXPECT_EQ(info[0].Origin, QPointF(50, 45));
    QString text = QStringLiteral("x");
    // For text, UpdateInfo replaces the given string with the Info.
    empty->UpdateInfo(text);
    EXPECT_EQ(text, QStringLiteral("Area"));
}

TEST_F(BoxShapeTest, TextIsFilledOrOutlinedOverItsBox)
{
    // Counts strong red pixels: red above 150 and green below 100.
    auto redPixels = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                n += qRed(image.pixel(x, y)) > 150 && qGreen(image.pixel(x, y)) < 100;
        }
        return n;
    };
    TMyText* text = AddBoxOf<TMyText>(10, 10, 200, 60);
    text->Font().SetSize(20);
    text->Font().SetColor(clRed);
    text->Pen().SetColor(clRed);
    text->Lines() << QStringLiteral("HELLO");
    const int solid = redPixels(Rendered(*text, {220, 80}));
    EXPECT_GT(solid, 50);
    // Outlined letters light fewer red pixels than filled ones, but still more than 10.
    text->SetIsSolid(false);
    const int hollow = redPixels(Rendered(*text, {220, 80}));
    EXPECT_GT(hollow, 10);
    EXPECT_LT(hollow, solid);
    // With a border the box is filled behind the text.
    text->SetIsBorder(true);
    text->Brush().SetColor(clBlue);
    // (15,15) is inside the box but clear of the text, so it shows the blue fill.
    EXPECT_EQ(Rendered(*text, {220, 80}).pixel(15, 15), qRgb(0, 0, 255));
}

TEST_F(BoxShapeTest, FlippedTextKeepsItsCornerOrder)
{
    TMyText* text = AddBoxOf<TMyText>(0, 0, 100, 50);
    const TArrMyPoint corners = text->Nodes();
    // Flipping leaves the corners and their order unchanged.
    text->SetIsFlipHorz(true);
    EXPECT_EQ(text->Nodes(), corners);
    text->SetIsFlipVert(true);
    EXPECT_EQ(text->Nodes(), corners);
    EXPECT_EQ(text->Angle(), 0);
    text->SetAngle(0.3f);
    text->SetIsFlipHorz(true);
    // At angle 0.3 a horizontal flip mirrors the angle to 2 pi - 0.3.
    EXPECT_NEAR(text->Angle(), 2 * kPi - 0.3, 1e-5);
}

TEST_F(BoxShapeTest, PictureGivesTheBoxItsSize)
{
    // The 10 by 10 box is replaced by the picture's 64 by 48, keeping its top-left (30,40).
    TMyImage* image = AddBoxOf<TMyImage>(30, 40, 10, 10);
    QImage picture(64, 48, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    image->SetBitmap(picture);
    EXPECT_EQ(image->Nodes(), (TArrMyPoint{{30, 40}, {94, 40}, {94, 88}, {30, 88}}));
    // The picture is stored as RGB888, even though it was given as ARGB32.
    EXPECT_EQ(image->Bitmap().Image.format(), QImage::Format_RGB888);
    // A null picture empties it and leaves the corners.
    image->SetBitmap(QImage());
    EXPECT_TRUE(image->Bitmap().Empty());
    EXPECT_EQ(image->NodeCount(), 4);
    // A picture without its corners gets them.
    TMyImage fresh(cad);
    // A figure without corners gets the picture's size at the origin.
    fresh.SetBitmap(picture);
    EXPECT_EQ(fresh.Nodes(), (TArrMyPoint{{0, 0}, {64, 0}, {64, 48}, {0, 48}}));
}

TEST_F(BoxShapeTest, BrightnessAndContrastTakeValuesUpTo255EitherWay)
{
    TMyImage image(cad);
    const struct {
        int value;
        int kept;
    } cases[] = {{300, 0}, {-256, 0}, {255, 255}, {-255, -255}, {256, -255}, {17, 17}};
    // Both setters receive the same value and must keep the same result.
    for (const auto& c : cases) {
        image.SetBrightness(c.value);
        EXPECT_EQ(image.Brightness(), c.kept) << c.value;
        image.SetContrast(c.value);
        EXPECT_EQ(image.Contrast(), c.kept) << c.value;
    }
}

TEST_F(BoxShapeTest, TransparentPictureLeavesTheColourOfItsBottomLeftPixel)
{
    // The picture is magenta with a red top-right quarter, so its bottom-left pixel is magenta.
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 255));
    for (int y = 0; y < 5; ++y) {
        for (int x = 10; x < 20; ++x)
            picture.setPixel(x, y, qRgb(255, 0, 0));
    }
    // The box takes the picture's 20 by 10 at (10,10), so (12,17) falls on magenta and (25,12) on
    // red.
    TMyImage* image = AddBoxOf<TMyImage>(10, 10, 1, 1);
    image->SetBitmap(picture);
    const QImage opaque = Rendered(*image, {40, 30});
    EXPECT_EQ(opaque.pixel(12, 17), qRgb(255, 0, 255));
    EXPECT_EQ(opaque.pixel(25, 12), qRgb(255, 0, 0));
    image->SetTransparent(true);
    // Transparency is taken from the picture itself, not from a set colour.
    EXPECT_TRUE(image->Bitmap().TransparentAuto);
    const QImage clear = Rendered(*image, {40, 30});
    EXPECT_TRUE(IsWhite(clear, 12, 17));
    EXPECT_EQ(clear.pixel(25, 12), qRgb(255, 0, 0));
    // The picture stays inside its box.
    EXPECT_TRUE(IsWhite(clear, 31, 12));
}

TEST_F(BoxShapeTest, EmptyPictureShowsAGreyBoxWithItsDiagonals)
{
    // The box spans (10,10) to (50,50).
    TMyImage* image = AddBoxOf<TMyImage>(10, 10, 40, 40);
    const QImage shown = Rendered(*image, {60, 60});
    // (30,30) lies on both diagonals, (10,30) on the left edge and (20,40) on the diagonal x + y =
    // 60, while (30,15) lies on none of them.
    EXPECT_EQ(shown.pixel(30, 30), qRgb(128, 128, 128));
    EXPECT_EQ(shown.pixel(10, 30), qRgb(128, 128, 128));
    EXPECT_EQ(shown.pixel(20, 40), qRgb(128, 128, 128));
    EXPECT_TRUE(IsWhite(shown, 30, 15));
}

TEST_F(BoxShapeTest, FiltersRunGreyContrastBrightnessThenMirror)
{
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(250, 20, 20));
    picture.setPixel(1, 0, qRgb(0, 0, 255));
    TMyImage* image = AddBoxOf<TMyImage>(0, 0, 1, 1);
    image->SetBitmap(picture);
    image->SetGrayScale(true);
    image->SetContrast(100);
    // Grey 96 first, then the contrast takes it to 84 (the other order gives 85).
    EXPECT_EQ(image->RenderedPicture(QRect(0, 0, 2, 1)).pixel(0, 0), qRgb(84, 84, 84));
    // The brightness is added after the contrast: 84 + 10 = 94.
    image->SetBrightness(10);
    EXPECT_EQ(image->RenderedPicture(QRect(0, 0, 2, 1)).pixel(0, 0), qRgb(94, 94, 94));
    image->SetGrayScale(false);
    image->SetContrast(0);
    image->SetBrightness(0);
    // With the other filters off, the mirror alone swaps the picture's two pixels.
    image->SetIsFlipHorz(true);
    EXPECT_EQ(image->RenderedPicture(QRect(0, 0, 2, 1)).pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image->RenderedPicture(QRect(0, 0, 2, 1)).pixel(1, 0), qRgb(250, 20, 20));
}

TEST_F(BoxShapeTest, PictureSettingsAreCopiedFromPicturesOnly)
{
    TMyImage source(cad);
    QImage picture(3, 3, QImage::Format_RGB32);
    picture.fill(Qt::green);
    source.SetBitmap(picture);
    source.SetBorder(true);
    source.SetBrightness(40);
    source.SetContrast(-30);
    source.SetGrayScale(true);
    source.SetTransparent(true);
    TMyImage copy(cad);
    // Assign copies the picture, the picture settings and the corners.
    copy.Assign(source);
    EXPECT_EQ(copy.Bitmap().Image, source.Bitmap().Image);
    EXPECT_TRUE(copy.Border());
    EXPECT_EQ(copy.Brightness(), 40);
    EXPECT_EQ(copy.Contrast(), -30);
    EXPECT_TRUE(copy.GrayScale());
    EXPECT_TRUE(copy.Transparent());
    EXPECT_EQ(copy.Nodes(), source.Nodes());

    TMyRectangle box(cad);
    box.SetNodes(BoxNodes(1, 2, 3, 4));
    // A rectangle passes on only its corners; the picture settings stay as they were.
    copy.Assign(box);
    EXPECT_EQ(copy.Nodes(), box.Nodes());
    EXPECT_TRUE(copy.Border());
    EXPECT_EQ(copy.Brightness(), 40);
}

TEST_F(BoxShapeTest, GroupDrawsOnlyItsText)
{
    TMyGroup* group = AddBoxOf<TMyGroup>(10, 10, 80, 40);
    group->Brush().SetColor(clRed);
    group->Font().SetColor(clBlue);
    const QImage bare = Rendered(*group, {120, 100});
    // Neither the red fill nor the border is drawn.
    EXPECT_TRUE(IsWhite(bare, 50, 30));
    EXPECT_TRUE(IsWhite(bare, 10, 10));
    group->SetInfo(QStringLiteral("Members"));
    group->SetCaptionPos({50, 30});
    const QImage captioned = Rendered(*group, {120, 100});
    // Only the caption changes what is drawn.
    EXPECT_NE(captioned, bare);
    TMyCombine combine(cad);
    combine.SetNodes(BoxNodes(10, 10, 80, 40));
    // A combine draws nothing either, so it matches the bare group.
    EXPECT_EQ(Rendered(combine, {120, 100}), bare);
}

}  // namespace
}  // namespace desktop::components::cad
