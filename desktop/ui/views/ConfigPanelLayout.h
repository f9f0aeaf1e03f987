#pragma once
// The geometry of the twelve configuration panels of the cabinet view: a grid
// of 4 columns and 3 rows in the container PanelCabConfigNEs, whose panels
// the user resizes by dragging a 3-pixel border zone. Panels are numbered
// 1..12 (row 1: 1..4, row 2: 5..8, row 3: 9..12); they hold the trees 6..17.
// An edge can be dragged only where it faces another panel, no panel gets
// below 60 pixels, and every other column and row keeps at least 60 pixels.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

namespace views {

// The sizing edges: none, then the corners and sides of a panel.
enum class PanelEdge : int {
    None = 0,
    TopLeft = 1,
    Top = 2,
    TopRight = 3,
    Left = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
};

inline constexpr int kPanelBorder = 3;
inline constexpr int kMinPanelSize = 60;

inline int ConfigPanelRow(int panel) { return (panel - 1) / 4 + 1; }
inline int ConfigPanelColumn(int panel) { return (panel - 1) % 4 + 1; }

// The edge under a point (x, y) of panel 1..12 sized w x h; None away from
// the border zone and for an edge that faces no other panel.
PanelEdge PanelEdgeAt(int panel, int x, int y, int w, int h);

// Where a drag starts: the press point (x, y) in the panel taken into the
// container's coordinates (a press in the left or top zone counts as the
// panel's own left or top), with the panel's size.
QRect PanelDragStart(const QRect& panel, int x, int y);

// The bounds of a panel dragged by an edge to `at` (container coordinates,
// each at least 0), from the bounds it had and the drag start.
QRect DraggedPanelBounds(const QRect& current, PanelEdge edge, QPoint at, const QRect& start);

// Whether bounds would leave too little room to the panels around the panel's place.
bool PanelBoundsRefused(int panel, const QRect& bounds, QSize container);

// Every panel after re-tiling the grid around panel P with its bounds
// (clamped to its place first); index 0 is panel 1.
std::array<QRect, 12> LayoutConfigPanels(int panel, QRect bounds, QSize container);

// The uniform grid: every panel PW / 4 wide and PH / 3 high.
std::array<QRect, 12> UniformConfigPanels(QSize container);

}  // namespace views
