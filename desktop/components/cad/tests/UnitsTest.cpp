// Measurement texts: lengths, box sizes and areas in every unit.
#include <gtest/gtest.h>

#include "desktop/components/cad/Units.h"

namespace desktop::components::cad {
namespace {

TEST(Units, LengthsAtTheZoomAndRatio)
{
    // MeasureText takes pixels, unit, two scale factors and pixels per inch: 96 pixels at 96 per
    // inch is one inch, 25.40 mm, and the number is right-aligned to nine characters before the
    // unit suffix.
    EXPECT_EQ(MeasureText(96, TUnits::mm, 1, 1, 96), QStringLiteral("    25.40 mm"));
    // The fourth argument divides the length: with 2 the same inch reads 12.70 mm.
    EXPECT_EQ(MeasureText(96, TUnits::mm, 1, 2, 96), QStringLiteral("    12.70 mm"));
    // The third argument multiplies: 96 pixels at 96 per inch, times 3, gives 3.00 in.
    EXPECT_EQ(MeasureText(96, TUnits::inch, 3, 1, 96), QStringLiteral("     3.00 in"));
    // In pixel units the count comes back as it is, 120 in and 120 out, with the suffix
    // "pixel(s)".
    EXPECT_EQ(MeasureText(120, TUnits::pixel, 1, 1, 120), QStringLiteral("   120.00 pixel(s)"));
    // LengthInUnit gives the bare number behind the text: 960 / 96 = 10 inches = 254 mm = 0.254 m.
    EXPECT_NEAR(LengthInUnit(960, TUnits::m, 1, 1, 96), 0.254, 1e-12);
    // Two decimals with rounding, and no padding once the number already fills nine characters.
    EXPECT_EQ(FormatMeasure(123456.789), QStringLiteral("123456.79"));
    EXPECT_EQ(FormatMeasure(1234567.5), QStringLiteral("1234567.50"));  // wider values are not cut
}

TEST(Units, SizeTextHasTwoPartsWithTheirSuffixes)
{
    // Each case is the unit and the whole text expected for a 96 x 48 pixel box, one inch by half
    // an inch.
    const struct {
        TUnits unit;
        const char* text;
    } cases[] = {
        {TUnits::mm, "m=    25.40 mm\rn=    12.70mm"},
        {TUnits::cm, "m=     2.54 cm\rn=     1.27 cm"},
        {TUnits::dm, "m=     0.25 dm\rn=     0.13 dm"},
        {TUnits::m, "m=     0.03 m\rn=     0.01 m"},
        {TUnits::inch, "m=     1.00 in\rn=     0.50in"},
        {TUnits::pixel, "m=    96.00 pixel(s)\rn=    48.00pixel(s)"},
    };
    // Streaming the unit as an int names the failing case; the rounding shows in dm (0.254 to
    // 0.25, 0.127 to 0.13) and in m (0.0254 to 0.03, 0.0127 to 0.01).
    for (const auto& c : cases)
        EXPECT_EQ(SizeText(96, 48, c.unit, 1, 1, 96), QString::fromLatin1(c.text)) << static_cast<int>(c.unit);
}

TEST(Units, AreaTextInEveryUnit)
{
    // A 96 x 96 box at 96 pixels per inch is one square inch.
    const struct {
        TUnits unit;
        const char* text;
    } cases[] = {
        {TUnits::inch, "Area=     1.00inch2"},  {TUnits::mm, "Area=   645.16mm2"}, {TUnits::cm, "Area=     6.45cm2"},
        {TUnits::dm, "Area=     0.06dm2"},      {TUnits::m, "Area=     0.00m2"},   {TUnits::pixel, "Area=  9216.00pixel(s)2"},
    };
    // The area goes in as a pixel count: 9216 square pixels is 645.16 mm2 (25.4 squared), 6.4516
    // cm2 shows as 6.45, and 0.00064516 m2 rounds to 0.00.
    for (const auto& c : cases)
        EXPECT_EQ(AreaText(96 * 96, c.unit, 1, 96), QString::fromLatin1(c.text)) << static_cast<int>(c.unit);
    // The scale counts twice in an area.
    EXPECT_EQ(AreaText(96 * 96, TUnits::inch, 2, 96), QStringLiteral("Area=     4.00inch2"));
}

}  // namespace
}  // namespace desktop::components::cad
