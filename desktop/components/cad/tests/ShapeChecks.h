#pragma once
// Checks the shape tests share.

#include <gtest/gtest.h>

#include "desktop/components/cad/MyTypes.h"

namespace desktop::components::cad::test {

// Both coordinates within the tolerance.
inline void ExpectPoint(TMyPoint actual, TMyPoint expected, double tolerance = 1e-3)
{
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
}

}  // namespace desktop::components::cad::test
