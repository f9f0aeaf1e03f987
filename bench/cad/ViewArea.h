#pragma once
// The area of the drawing surface the benchmarks render: a large window's
// view, in pixels.

inline constexpr int kViewWidth = 1600;
inline constexpr int kViewHeight = 900;
