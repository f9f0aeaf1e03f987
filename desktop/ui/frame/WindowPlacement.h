#pragma once
// Where a top-level window opens: within the part of the screen that
// windows may take (the screen less panels and docks).

#include <QPoint>
#include <QRect>

namespace frame {

// The bounds a window asked for with `wanted` gets on a screen whose
// available area is `available`: a width or height larger than the area's is
// reduced to it, and the window is then moved the least it must to lie inside
// the area, so that its top strip and its bottom edge are on the screen. A
// window that fits is left where it is.
QRect FitWindowToScreen(const QRect& wanted, const QRect& available);

// The outer bounds of a tool window of outer size `tool` opened beside
// `page` (both on the screen): right of the page, level with its top, where
// the screen has room; else inside the page at its right edge. Then fitted to
// `available` as above, so that it never covers what lies left of the page.
QRect PlaceBeside(const QRect& page, QSize tool, const QRect& available);

// The available area of the screen that holds `point`, else of the primary
// screen; empty when there is no screen.
QRect AvailableScreenArea(QPoint point);

}  // namespace frame
