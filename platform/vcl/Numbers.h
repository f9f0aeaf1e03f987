#pragma once
// Rounding as the original computed positions: Round takes halves to the
// even integer, Trunc and IntDiv cut toward zero.

#include <cmath>
#include <cstdint>

namespace platform::vcl {

inline int Round(double value)
{
    return static_cast<int>(std::nearbyint(value));  // default FE_TONEAREST: halves to even
}

inline int64_t Round64(double value) { return static_cast<int64_t>(std::nearbyint(value)); }

inline int Trunc(double value) { return static_cast<int>(std::trunc(value)); }

// Integer division toward zero (the original's `div`); C++ `/` already does
// this, the name marks the places that rely on it.
inline int IntDiv(int a, int b) { return a / b; }

}  // namespace platform::vcl
