// The page of the drawing surface: named and custom sizes, orientation, the
// size rule at the zoom, resizing from outside, the zoom's limits and the
// coordinate and measurement labels, at 96 pixels per inch.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

#include "desktop/components/cad/MyCAD.h"

namespace desktop::components::cad {
namespace {

using Orientation = TPrinterOrientation;

// Fixture holding one surface at 96 pixels per inch, so a millimetre is 96 / 25.4 pixels; it
// starts on a portrait A4 page, which the tests below rely on (SetPageWidth(100) alone keeps a 297
// mm height).
class PageTest : public ::testing::Test {
protected:
    // Checks the page in millimetres and its style together, then that the control's pixel size
    // still equals the page at the current zoom, so each step also proves that the widget followed
    // the page.
    void ExpectPage(unsigned width, unsigned height, TPageStyle style)
    {
        EXPECT_EQ(cad.PageWidth(), width);
        EXPECT_EQ(cad.PageHeight(), height);
        EXPECT_EQ(cad.PageStyle(), style);
        // The control is always the page at the zoom.
        EXPECT_EQ(cad.size(), cad.PageSizeInPixels());
    }

    // No parent widget: this surface is never shown, and its size is read from the widget geometry
    // alone.
    TMyCAD cad{nullptr, 96};
};

TEST_F(PageTest, NamedStylesTakeTheirSizeInEitherOrientation)
{
    const struct {
        TPageStyle style;
        unsigned width, height;
    } cases[] = {
        {TPageStyle::A0, 841, 1189}, {TPageStyle::A1, 594, 841}, {TPageStyle::A2, 420, 594},
        {TPageStyle::A3, 297, 420},  {TPageStyle::A4, 210, 297}, {TPageStyle::A5, 148, 210},
        {TPageStyle::B3, 353, 500},  {TPageStyle::B4, 257, 364}, {TPageStyle::B5, 182, 257},
    };
    // Portrait is set before each style, so every case starts from the portrait size whatever the
    // previous case left.
    for (const auto& c : cases) {
        cad.SetPageOrientation(Orientation::poPortrait);
        cad.SetPageStyle(c.style);
        ExpectPage(c.width, c.height, c.style);
        EXPECT_EQ(cad.PageStyleOfSize(c.width, c.height), c.style);
        // In portrait the turned size names no style, yet after the switch to landscape the same
        // turned size names it, so the lookup depends on the current orientation.
        EXPECT_EQ(cad.PageStyleOfSize(c.height, c.width), TPageStyle::CustomerPage);
        cad.SetPageOrientation(Orientation::poLandscape);
        // Landscape swaps the stored millimetres, for example A4's 210 x 297 becomes 297 x 210,
        // while the style stays named.
        ExpectPage(c.height, c.width, c.style);
        EXPECT_EQ(cad.PageStyleOfSize(c.height, c.width), c.style);
    }
    cad.SetPageOrientation(Orientation::poPortrait);
    cad.SetPageStyle(TPageStyle::A3);
    // A3 at 96 ppi: 297 mm is 1122.5 pixels and 420 mm is 1587.4, giving 1123 and 1587, so pixels
    // are rounded to the nearest and not cut down.
    EXPECT_EQ(cad.size(), QSize(1123, 1587));
}

TEST_F(PageTest, WidthAndHeightNameTheStyleOfTheirSize)
{
    // Only the width changes; the height kept from the default A4 page makes 100 x 297 a custom
    // page.
    cad.SetPageWidth(100);
    ExpectPage(100, 297, TPageStyle::CustomerPage);
    cad.SetPageWidth(210);
    cad.SetPageHeight(297);
    ExpectPage(210, 297, TPageStyle::A4);
    // One millimetre off a named size makes it custom, so sizes are matched exactly.
    cad.SetPageWidth(211);
    ExpectPage(211, 297, TPageStyle::CustomerPage);
    // With the width at 211, 211 x 420 names nothing; the style is found again after each single
    // setter, so setting the width to 297 afterwards gives A3.
    cad.SetPageHeight(420);
    cad.SetPageWidth(297);
    ExpectPage(297, 420, TPageStyle::A3);
    // In landscape a named size is found turned.
    cad.SetPageOrientation(Orientation::poLandscape);
    ExpectPage(420, 297, TPageStyle::A3);
    cad.SetPageWidth(297);
    // In landscape, 297 x 210 is A4 turned, so width and height are matched against the turned
    // named sizes.
    cad.SetPageHeight(210);
    ExpectPage(297, 210, TPageStyle::A4);
}

TEST_F(PageTest, CustomPageIsTurnedEachTimeItIsAppliedInLandscape)
{
    cad.SetPageWidth(100);
    cad.SetPageHeight(50);
    ExpectPage(100, 50, TPageStyle::CustomerPage);
    cad.SetPageOrientation(Orientation::poLandscape);
    // Switching a custom page to landscape swaps its width and height, 100 x 50 to 50 x 100.
    ExpectPage(50, 100, TPageStyle::CustomerPage);
    cad.SetPageOrientation(Orientation::poPortrait);
    // Going back to portrait does not swap back: the page stays 50 x 100, so a change of
    // orientation is not undone by its opposite.
    ExpectPage(50, 100, TPageStyle::CustomerPage);
    cad.SetPageOrientation(Orientation::poLandscape);
    // Landscape again swaps once more, back to 100 x 50.
    ExpectPage(100, 50, TPageStyle::CustomerPage);
    cad.SetPageStyle(TPageStyle::CustomerPage);
    // Applying the custom style again while in landscape turns the page too, as a change into
    // landscape does.
    ExpectPage(50, 100, TPageStyle::CustomerPage);
    // The same orientation again changes nothing.
    cad.SetPageOrientation(Orientation::poLandscape);
    ExpectPage(50, 100, TPageStyle::CustomerPage);
}

TEST_F(PageTest, StoredPropertiesAppliedInFormOrderGiveTheStoredPage)
{
    // The map viewers' pages, in the order a form applies them.
    const struct {
        unsigned width, height;
        Orientation orientation;
        QSize pixels;
    } cases[] = {
        {70, 76, Orientation::poPortrait, {265, 287}},
        {106, 68, Orientation::poPortrait, {401, 257}},
        {106, 68, Orientation::poLandscape, {401, 257}},
    };
    // A new surface for each case, so each starts from the default page and not from the previous
    // case.
    for (const auto& c : cases) {
        TMyCAD surface(nullptr, 96);
        surface.SetPageHeight(c.height);
        surface.SetPageOrientation(c.orientation);
        surface.SetPageStyle(TPageStyle::CustomerPage);
        // Width comes last, as a form applies it; the page must come out as stored (106 x 68 in
        // landscape too), not turned by the orientation or the custom style set before it: 106 mm
        // is 400.6 pixels and 68 mm is 257.0, giving 401 x 257.
        surface.SetPageWidth(c.width);
        EXPECT_EQ(surface.PageWidth(), c.width);
        EXPECT_EQ(surface.PageHeight(), c.height);
        EXPECT_EQ(surface.size(), c.pixels);
    }
}

TEST_F(PageTest, ZoomScalesThePageAndRemembersTheOldZoom)
{
    cad.SetPageWidth(70);
    cad.SetPageHeight(76);
    EXPECT_EQ(cad.size(), QSize(265, 287));
    // Zoom 2 doubles the unrounded page: 70 mm is 264.6 pixels, doubled 529.1, so 529 and not
    // twice the rounded 265.
    cad.SetZoom(2);
    EXPECT_EQ(cad.size(), QSize(529, 574));
    EXPECT_EQ(cad.OldZoom(), 1.0);
    cad.SetZoom(3);
    cad.SetZoom(2);
    // OldZoom holds the zoom before the last change: after 3 and then 2 it is 3.
    EXPECT_EQ(cad.OldZoom(), 3.0);
    cad.SetZoom(2);
    // Setting the zoom it already has leaves OldZoom alone, so a repeated value does not lose the
    // previous zoom.
    EXPECT_EQ(cad.OldZoom(), 3.0);
    EXPECT_EQ(cad.size(), QSize(529, 574));
}

TEST_F(PageTest, ZoomIsKeptWithinItsLimitsAndNeverZero)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Zero, negative, infinite and NaN values are refused and the zoom stays 2; values outside
    // 1/64 to 64 are clamped to the nearer limit; 0.5 is in range and kept.
    const struct {
        double value;
        double zoom;
    } cases[] = {
        {0, 2},           {-1, 2},           {-inf, 2}, {inf, 2}, {std::nan(""), 2},
        {1.0 / 128, 1.0 / 64}, {1.0 / 64, 1.0 / 64}, {100, 64}, {64, 64}, {0.5, 0.5},
    };
    // Each case starts at zoom 2, so a refused value shows up as 2 remaining.
    for (const auto& c : cases) {
        cad.SetZoom(2);
        cad.SetZoom(c.value);
        EXPECT_EQ(cad.Zoom(), c.zoom) << c.value;
        // Even a refused value must leave the control sized to its page.
        EXPECT_EQ(cad.size(), cad.PageSizeInPixels());
    }
    // However large the page, the control's size stays a widget's size.
    cad.SetZoom(64);
    // The largest unsigned width exceeds any widget size, so the width clamps to QWIDGETSIZE_MAX
    // while the height still follows the page: 297 mm is 1122.52 pixels, times 64 is 71841.3.
    cad.SetPageWidth(std::numeric_limits<unsigned>::max());
    EXPECT_EQ(cad.width(), QWIDGETSIZE_MAX);
    EXPECT_EQ(cad.height(), 71841);  // 297 mm at zoom 64
}

// Fixture with a shown 400 x 400 holder window, for behaviour that depends on outside resizes and
// show events; the constructor waits until the window is exposed.
class ShownPageTest : public PageTest {
protected:
    ShownPageTest()
    {
        holder.resize(400, 400);
        holder.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&holder));
    }
    ~ShownPageTest() override { holder.hide(); }

    QWidget holder;
    // Created on the heap with holder passed as its parent widget, and reached through this
    // reference.
    TMyCAD& surface = *new TMyCAD(&holder, 96);
};

TEST_F(ShownPageTest, ResizingFromOutsideMakesAPageOfWholeMillimetres)
{
    surface.show();
    QSignalSpy resized(&surface, &TMyCAD::OnResize);
    // 300 pixels at zoom 1 are 300 x 25.4 / 96 = 79.4 mm, kept as a whole 79 mm, which is 298.6
    // pixels, so the control is sized again to 299; at zoom 2, 600 pixels also give 79 mm and come
    // back as 597; 794 x 1123 gives exactly A4.
    const struct {
        double zoom;
        QSize given;
        unsigned width, height;
        QSize pixels;
    } cases[] = {
        {1, {300, 300}, 79, 79, {299, 299}},
        {2, {600, 600}, 79, 79, {597, 597}},
        {1, {794, 1123}, 210, 297, {794, 1123}},
    };
    // The zoom is set before each resize, so the given pixels are divided by it.
    for (const auto& c : cases) {
        surface.SetZoom(c.zoom);
        surface.resize(c.given);
        EXPECT_EQ(surface.PageWidth(), c.width);
        EXPECT_EQ(surface.PageHeight(), c.height);
        EXPECT_EQ(surface.size(), c.pixels);
    }
    // The last case matched A4 exactly, so the style is recognised from the resized page.
    EXPECT_EQ(surface.PageStyle(), TPageStyle::A4);
    surface.resize(300, 300);
    EXPECT_EQ(surface.PageStyle(), TPageStyle::CustomerPage);
    // Three resizes in the loop and one after it give four OnResize signals in all.
    EXPECT_EQ(resized.count(), 4);
    // In landscape a size given from outside is taken as it is, not turned.
    surface.SetPageOrientation(Orientation::poLandscape);
    // In landscape, 794 x 1123 is kept as 210 x 297; the style is custom because in landscape A4
    // is looked up turned, as 297 x 210.
    surface.resize(794, 1123);
    EXPECT_EQ(surface.PageWidth(), 210u);
    EXPECT_EQ(surface.PageHeight(), 297u);
    EXPECT_EQ(surface.PageStyle(), TPageStyle::CustomerPage);
}

TEST_F(ShownPageTest, ASurfaceShownLateKeepsItsPageAndTakesASizeGivenMeanwhile)
{
    // Sized to its page while hidden, at a zoom where pixels do not give the
    // millimetres back: showing it changes nothing.
    surface.SetZoom(1.0 / 64);
    // At zoom 1/64, A4's 210 mm is 12.4 pixels, so 12, and 12 pixels read back would be 203.2 mm;
    // showing the surface must not derive the page from its widget size again.
    surface.show();
    // Delivers the show and resize events before the checks.
    QApplication::processEvents();
    EXPECT_EQ(surface.PageWidth(), 210u);
    EXPECT_EQ(surface.PageHeight(), 297u);
    EXPECT_EQ(surface.PageStyle(), TPageStyle::A4);
    // A size given while hidden is taken when it is shown.
    surface.hide();
    surface.SetZoom(1);
    // Resized while hidden at zoom 1; when shown it takes 300 x 300 as 79 x 79 mm and sizes itself
    // to 299 x 299, as a shown surface does.
    surface.resize(300, 300);
    surface.show();
    QApplication::processEvents();
    EXPECT_EQ(surface.PageWidth(), 79u);
    EXPECT_EQ(surface.size(), QSize(299, 299));
}

TEST_F(PageTest, MousePositionIsShownFromTheCornerOfTheXYMode)
{
    cad.SetPageWidth(70);
    cad.SetPageHeight(76);  // 265 x 287 pixels
    auto* label = new QLabel;
    // The label receives the position text; the test keeps ownership of it.
    cad.SetLabelXY(label);
    const struct {
        TXYMode mode;
        const char* text;
    } cases[] = {
        {TXYMode::Mode0, "(10,7)"},
        {TXYMode::Mode1, "(10,280)"},
        {TXYMode::Mode2, "(255,280)"},
        {TXYMode::Mode3, "(255,7)"},
    };
    for (const auto& c : cases) {
        cad.SetXYMode(c.mode);
        // Positions count from the corner the mode names, as page size minus position: 265 - 10 =
        // 255 and 287 - 7 = 280, not size minus one.
        cad.ShowMousePosition(10, 7);
        EXPECT_EQ(label->text(), QString::fromLatin1(c.text));
    }
    // A label that goes is forgotten.
    delete label;
    // The surface notices that the label was destroyed and clears its pointer.
    EXPECT_EQ(cad.LabelXY(), nullptr);
    // With no label the call must leave the deleted one untouched.
    cad.ShowMousePosition(1, 1);

    QLabel value;
    // Text shown while no value label is set is dropped; only text given after SetLabelValue
    // reaches the label.
    cad.ShowMeasureText(QStringLiteral("unseen"));
    cad.SetLabelValue(&value);
    cad.ShowMeasureText(QStringLiteral("    25.40 mm"));
    EXPECT_EQ(value.text(), QStringLiteral("    25.40 mm"));
    EXPECT_EQ(cad.LabelValue(), &value);
}

}  // namespace
}  // namespace desktop::components::cad
