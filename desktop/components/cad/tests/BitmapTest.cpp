// 24-bit filters, the stretched and turned picture, and the gradient patterns.
#include <gtest/gtest.h>

#include <cmath>

#include "desktop/components/cad/Bitmaps.h"
#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/Gradients.h"

namespace desktop::components::cad {
namespace {

// The width is read from the first row, so at least one row must be given, and every row needs
// that many colours.
TBitmap Picture(std::initializer_list<std::initializer_list<QColor>> rows)
{
    const int h = static_cast<int>(rows.size());
    const int w = static_cast<int>(rows.begin()->size());
    TBitmap bitmap;
    bitmap.Image = QImage(w, h, QImage::Format_RGB888);
    int y = 0;
    for (const auto& row : rows) {
        int x = 0;
        for (const QColor& c : row)
            bitmap.Image.setPixelColor(x++, y, c);
        ++y;
    }
    return bitmap;
}

QColor At(const TBitmap& b, int x, int y) { return b.Image.pixelColor(x, y); }

TEST(Bitmaps, ClampByte)
{
    // Values below 0 clamp to 0 and values above 255 clamp to 255; values in range pass through
    // unchanged.
    EXPECT_EQ(ClampByte(-4), 0);
    EXPECT_EQ(ClampByte(0), 0);
    EXPECT_EQ(ClampByte(128), 128);
    EXPECT_EQ(ClampByte(255), 255);
    EXPECT_EQ(ClampByte(300), 255);
}

TEST(Bitmaps, MirrorTakesRowsAndPixelsInReverse)
{
    const QColor r(255, 0, 0), g(0, 255, 0), b(0, 0, 255), w(255, 255, 255);
    TBitmap bitmap = Picture({{r, g}, {b, w}});
    // With neither flag set, the picture stays as it is.
    MirrorBitmap(bitmap, false, false);
    EXPECT_EQ(At(bitmap, 0, 0), r);
    // The first flag reverses each row, so [[r,g],[b,w]] becomes [[g,r],[w,b]].
    MirrorBitmap(bitmap, true, false);
    EXPECT_EQ(At(bitmap, 0, 0), g);
    EXPECT_EQ(At(bitmap, 1, 1), b);
    // The second flag reverses the row order, so [[g,r],[w,b]] becomes [[w,b],[g,r]].
    MirrorBitmap(bitmap, false, true);
    EXPECT_EQ(At(bitmap, 0, 0), w);
    EXPECT_EQ(At(bitmap, 1, 1), r);
    // Both flags together turn the picture half round, back to the start.
    MirrorBitmap(bitmap, true, true);
    EXPECT_EQ(At(bitmap, 0, 0), r);
}

TEST(Bitmaps, GrayBrightenAndContrastWorkOnEveryByte)
{
    TBitmap bitmap = Picture({{QColor(30, 60, 91), QColor(200, 100, 0)}});
    GrayBitmap(bitmap, false);
    EXPECT_EQ(At(bitmap, 0, 0), QColor(30, 60, 91));
    GrayBitmap(bitmap, true);
    // True sets every channel to the truncated mean: (30 + 60 + 91) / 3 = 60.33 gives 60, and (200
    // + 100 + 0) / 3 = 100.
    EXPECT_EQ(At(bitmap, 0, 0), QColor(60, 60, 60));
    EXPECT_EQ(At(bitmap, 1, 0), QColor(100, 100, 100));

    TBitmap bright = Picture({{QColor(10, 250, 128)}});
    BrightenBitmap(bright, 10);
    // Each channel gains the amount and is clamped, so 250 + 10 = 260 becomes 255.
    EXPECT_EQ(At(bright, 0, 0), QColor(20, 255, 138));
    BrightenBitmap(bright, -30);
    // A negative amount darkens: 20 - 30 clamps to 0, 255 - 30 = 225 and 138 - 30 = 108.
    EXPECT_EQ(At(bright, 0, 0), QColor(0, 225, 108));

    // f = |127 - c| * n div 255, away from the middle.
    TBitmap contrast = Picture({{QColor(227, 27, 127)}});
    ContrastBitmap(contrast, 0);
    EXPECT_EQ(At(contrast, 0, 0), QColor(227, 27, 127));
    // With n = 255, f = 100 × 255 / 255 = 100, so 227 rises to 327, clamped to 255, and 27 falls
    // to -73, clamped to 0. At 127 the distance is 0, so that channel stays.
    ContrastBitmap(contrast, 255);
    EXPECT_EQ(At(contrast, 0, 0), QColor(255, 0, 127));
    TBitmap softer = Picture({{QColor(227, 27, 127)}});
    // A negative n pulls toward the middle: f = -100 moves both 227 and 27 to 127.
    ContrastBitmap(softer, -255);
    EXPECT_EQ(At(softer, 0, 0), QColor(127, 127, 127));

    TBitmap empty;
    // Filters on a default, empty picture must leave it empty and must not fail.
    GrayBitmap(empty, true);
    BrightenBitmap(empty, 5);
    EXPECT_TRUE(empty.Empty());
}

TEST(Bitmaps, StretchRotateKeepsOrTurnsThePicture)
{
    const QColor r(255, 0, 0), b(0, 0, 255);
    TBitmap source = Picture({{r, b}});
    source.Transparent = true;

    // Stretching 2x1 to 4x3 fills the left half with the first colour and the right half with the
    // second, in RGB888, and keeps the Transparent flag.
    const TBitmap stretched = StretchRotateBitmap(source, 4, 3, 0);
    EXPECT_EQ(stretched.Image.size(), QSize(4, 3));
    EXPECT_EQ(stretched.Image.format(), QImage::Format_RGB888);
    EXPECT_EQ(At(stretched, 0, 2), r);
    EXPECT_EQ(At(stretched, 3, 0), b);
    EXPECT_TRUE(stretched.Transparent);

    // A quarter turn counter-clockwise on the screen: the right half goes up.
    const TBitmap turned = StretchRotateBitmap(source, 2, 1, kPi / 2);
    // A 2x1 box turned by a right angle becomes 1x2.
    ASSERT_EQ(turned.Image.size(), QSize(1, 2));
    EXPECT_EQ(At(turned, 0, 0), b);
    EXPECT_EQ(At(turned, 0, 1), r);

    // 45 degrees: larger result, white corners.
    const TBitmap diagonal = StretchRotateBitmap(source, 10, 10, kPi / 4);
    // The turned 10x10 box spans 10·cos45° + 10·sin45° = 14.14, giving 14 pixels each way.
    EXPECT_EQ(diagonal.Image.size(), QSize(14, 14));
    EXPECT_EQ(At(diagonal, 0, 0), QColor(255, 255, 255));
    EXPECT_EQ(diagonal.Image.format(), QImage::Format_RGB888);

    // A zero width gives an empty picture.
    EXPECT_TRUE(StretchRotateBitmap(source, 0, 5, 0).Empty());
}

TEST(Bitmaps, APartOfTheTurnedPictureIsThatCutOfTheWholeOne)
{
    TBitmap pattern;
    BuildGradientPattern(pattern, TGradientStyle::gsDiamond, GradientPalette(0x0000FF, 0xFF0000));
    // The cases cover no turn, small turns both ways, a right angle, an obtuse angle and a tall
    // narrow box.
    const struct {
        int w, h;
        double a;
    } pictures[] = {{37, 23, 0}, {37, 23, 0.3}, {37, 23, -0.3}, {100, 60, kPi / 2}, {100, 60, 2.5}, {5, 300, -1.2}};
    // The parts cover the whole picture and beyond, an inner piece, one sticking out past the
    // top-left, and a wide strip clipped at the right.
    const TPixelPart parts[] = {{0, 0, 1000, 1000}, {5, 7, 10, 9}, {-3, -4, 8, 8}, {30, 2, 500, 3}};
    for (const auto& p : pictures) {
        const TBitmap whole = StretchRotateBitmap(pattern, p.w, p.h, p.a);
        ASSERT_FALSE(whole.Empty());
        const TTurnedSize size = StretchRotateSize(p.w, p.h, p.a);
        // StretchRotateSize must predict the whole picture's size exactly.
        EXPECT_EQ(QSize(static_cast<int>(size.Width), static_cast<int>(size.Height)), whole.Image.size());
        for (const TPixelPart& part : parts) {
            SCOPED_TRACE(testing::Message() << p.w << "x" << p.h << " at " << p.a << ", part at " << part.Left << ","
                                            << part.Top);
            // The expected piece is the part clipped to the whole picture, so parts reaching past
            // an edge compare against the smaller overlap.
            const QRect cut = QRect(static_cast<int>(part.Left), static_cast<int>(part.Top),
                                    static_cast<int>(part.Width), static_cast<int>(part.Height))
                                  .intersected(whole.Image.rect());
            const TBitmap piece = StretchRotateBitmapPart(pattern, p.w, p.h, p.a, part);
            EXPECT_EQ(piece.Image, whole.Image.copy(cut));
        }
    }
    // A part wholly outside the picture is nothing.
    EXPECT_TRUE(StretchRotateBitmapPart(pattern, 37, 23, 0.3, {200, 0, 10, 10}).Empty());
    // This part ends at -20 + 10 = -10, left of column 0.
    EXPECT_TRUE(StretchRotateBitmapPart(pattern, 37, 23, 0.3, {-20, 0, 10, 10}).Empty());
}

TEST(Bitmaps, APartOfAHugeTurnedPictureCostsOnlyItsArea)
{
    TBitmap pattern;
    BuildGradientPattern(pattern, TGradientStyle::gsLinearV, GradientPalette(0xFFFFFF, 0));
    // Ten million by two units at zoom 64, turned: far beyond any picture in memory.
    const int64_t w = 640'000'000;
    const int64_t h = 128;
    // Turned by 0.3 radians, the box spans about 640e6·cos0.3 ≈ 611e6 wide and 640e6·sin0.3 ≈
    // 189e6 high.
    const TTurnedSize size = StretchRotateSize(w, h, -0.3);
    EXPECT_GT(size.Width, 600'000'000);
    EXPECT_GT(size.Height, 180'000'000);
    // The part about the centre holds the band of the picture across it.
    const TBitmap piece =
        StretchRotateBitmapPart(pattern, w, h, -0.3, {size.Width / 2 - 100, size.Height / 2 - 100, 200, 200});
    ASSERT_EQ(piece.Image.size(), QSize(200, 200));
    const QColor middle = At(piece, 100, 100);
    // The centre lies on the band, so it takes a gradient colour and not the white background.
    EXPECT_NE(middle, QColor(Qt::white));
    EXPECT_EQ(At(piece, 0, 199), QColor(Qt::white));  // beside the band
    // Further along the band (down to the right, as the shape turns
    // clockwise) the gradient is darker.
    const double d = 2e8;
    // The part is moved d = 2e8 pixels from the centre along the band's direction (cos 0.3, sin
    // 0.3), still inside the band, where the white-to-black gradient has run further.
    const TBitmap later = StretchRotateBitmapPart(pattern, w, h, -0.3,
                                                  {size.Width / 2 + static_cast<int64_t>(d * std::cos(0.3)) - 100,
                                                   size.Height / 2 + static_cast<int64_t>(d * std::sin(0.3)) - 100,
                                                   200, 200});
    ASSERT_EQ(later.Image.size(), QSize(200, 200));
    // The red channel must be at least 40 levels darker there.
    EXPECT_LT(At(later, 100, 100).red(), middle.red() - 40);

    // The whole picture is only built when it can be held; otherwise it is empty.
    EXPECT_TRUE(StretchRotateBitmap(pattern, 2'000'000'000, 2'000'000'000, 0.3).Empty());
    EXPECT_TRUE(StretchRotateBitmap(pattern, 1'000'000'000, 1'000'000'000, 0).Empty());
    // A width of 2^61 yields a turned size of zero width.
    EXPECT_TRUE(StretchRotateSize(int64_t{1} << 61, 5, 0.3).Width == 0);
}

TEST(Bitmaps, AFilterOnAnEmptyOrUnconvertiblePictureLeavesIt)
{
    TBitmap empty;
    MirrorBitmap(empty, true, true);
    ContrastBitmap(empty, 40);
    EXPECT_TRUE(empty.Empty());
    // With an empty source, the part still comes out with white pixels.
    EXPECT_TRUE(StretchRotateBitmapPart(empty, 10, 10, 0.5, {0, 0, 20, 20}).Image.pixelColor(5, 5) == Qt::white);
}

TEST(Gradients, PaletteRunsFromBeginToEnd)
{
    const TGradientPalette p = GradientPalette(0x0000FF, 0xFF0000);  // red to blue
    // Entry 0 holds the begin colour and entry 255 the end colour; 0x0000FF is red because values
    // are 0x00BBGGRR.
    EXPECT_EQ(p[0].r, 255);
    EXPECT_EQ(p[0].b, 0);
    EXPECT_EQ(p[255].r, 0);
    EXPECT_EQ(p[255].b, 255);
    // Integer steps truncated toward zero: 255 - 255 * 1 div 255 and 255 * 1 div 255.
    EXPECT_EQ(p[1].r, 254);
    EXPECT_EQ(p[1].b, 1);
    // Entry 128: 255 - 255 × 128 / 255 = 127.
    EXPECT_EQ(p[128].r, 127);
}

TEST(Gradients, EveryStyleHasItsPatternSize)
{
    const struct {
        TGradientStyle style;
        int w, h;
    } cases[] = {
        {TGradientStyle::gsRadialC, 362, 362},  {TGradientStyle::gsRadialT, 362, 181},
        {TGradientStyle::gsRadialB, 362, 181},  {TGradientStyle::gsRadialL, 181, 362},
        {TGradientStyle::gsRadialR, 181, 362},  {TGradientStyle::gsRadialTL, 181, 181},
        {TGradientStyle::gsRadialTR, 181, 181}, {TGradientStyle::gsRadialBL, 181, 181},
        {TGradientStyle::gsRadialBR, 181, 181}, {TGradientStyle::gsLinearH, 1, 256},
        {TGradientStyle::gsLinearV, 256, 1},    {TGradientStyle::gsReflectedH, 1, 512},
        {TGradientStyle::gsReflectedV, 512, 1}, {TGradientStyle::gsDiagonalLF, 128, 129},
        {TGradientStyle::gsDiagonalLB, 128, 129}, {TGradientStyle::gsDiagonalRF, 256, 256},
        {TGradientStyle::gsDiagonalRB, 256, 256}, {TGradientStyle::gsArrowL, 129, 256},
        {TGradientStyle::gsArrowR, 129, 256},   {TGradientStyle::gsArrowU, 256, 129},
        {TGradientStyle::gsArrowD, 256, 129},   {TGradientStyle::gsDiamond, 256, 256},
        {TGradientStyle::gsButterfly, 256, 256},
    };
    const TGradientPalette palette = GradientPalette(0xFFFFFF, 0);
    for (const auto& c : cases) {
        TBitmap pattern;
        BuildGradientPattern(pattern, c.style, palette);
        EXPECT_EQ(pattern.Image.size(), QSize(c.w, c.h)) << static_cast<int>(c.style);
        EXPECT_EQ(pattern.Image.format(), QImage::Format_RGB888);
    }
    TBitmap kept;
    kept.Image = QImage(3, 3, QImage::Format_RGB888);
    // gsNone leaves an existing picture at its size.
    BuildGradientPattern(kept, TGradientStyle::gsNone, palette);
    EXPECT_EQ(kept.Image.size(), QSize(3, 3));
}

TEST(Gradients, RadialAndReflectedEndColours)
{
    const TGradientPalette palette = GradientPalette(0xFFFFFF, 0);  // white to black
    TBitmap radial;
    BuildGradientPattern(radial, TGradientStyle::gsRadialC, palette);
    // Both middle pixels, 180 and 181, take entry 0, which is white.
    EXPECT_EQ(At(radial, 180, 180), QColor(255, 255, 255));
    EXPECT_EQ(At(radial, 181, 180), QColor(255, 255, 255));
    EXPECT_EQ(At(radial, 0, 0), QColor(0, 0, 0));  // round(sqrt(180^2 + 180^2)) = 255
    // The pixel at (180, 0) lies 180 from the centre, so entry 180 gives red 255 - 180 = 75.
    EXPECT_EQ(At(radial, 180, 0).red(), 255 - 180);
    EXPECT_EQ(At(radial, 361, 361), QColor(0, 0, 0));

    TBitmap reflected;
    BuildGradientPattern(reflected, TGradientStyle::gsReflectedH, palette);
    // Rows 255 and 256 meet at the middle of the 512 rows and are both white; the end rows, 0 and
    // 511, are black.
    EXPECT_EQ(At(reflected, 0, 255), QColor(255, 255, 255));
    EXPECT_EQ(At(reflected, 0, 256), QColor(255, 255, 255));
    EXPECT_EQ(At(reflected, 0, 0), QColor(0, 0, 0));
    EXPECT_EQ(At(reflected, 0, 511), QColor(0, 0, 0));

    TBitmap diamond;
    BuildGradientPattern(diamond, TGradientStyle::gsDiamond, palette);
    EXPECT_EQ(At(diamond, 0, 0), QColor(0, 0, 0));  // entry 255 in every corner
    EXPECT_EQ(At(diamond, 255, 255), QColor(0, 0, 0));
    EXPECT_EQ(At(diamond, 127, 128).red(), 254);  // entry 1 by the middle
}

}  // namespace
}  // namespace desktop::components::cad
