// The geometry of the cabinet view's configuration panels: the border zones,
// dragging an edge, the limits of each place and the re-tiling of the grid.
#include <gtest/gtest.h>

#include "desktop/ui/views/ConfigPanelLayout.h"

using namespace views;

namespace {

// Panel numbers of the trees 6..17: tree t is panel t - 5.
constexpr int Tree(int t) { return t - 5; }

}  // namespace

TEST(ConfigPanelLayout, UniformGridOf800x300IsPanelsOf200x100)
{
    const auto panels = UniformConfigPanels(QSize(800, 300));
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(panels[n - 1], QRect((ConfigPanelColumn(n) - 1) * 200, (ConfigPanelRow(n) - 1) * 100, 200, 100))
            << "panel " << n;
}

TEST(ConfigPanelLayout, OnlyEdgesThatFaceAnotherPanelCanBeDragged)
{
    // A panel of 200 x 100: the zones and, per tree, the edge it gets.
    const struct {
        int tree;
        int x, y;
        PanelEdge edge;
    } cases[] = {
        {11, 0, 0, PanelEdge::TopLeft},      {6, 0, 0, PanelEdge::None},      {10, 3, 3, PanelEdge::None},
        {10, 100, 2, PanelEdge::Top},        {9, 100, 2, PanelEdge::None},    {14, 197, 0, PanelEdge::TopRight},
        {17, 199, 0, PanelEdge::None},       {7, 1, 50, PanelEdge::Left},     {14, 1, 50, PanelEdge::None},
        {6, 198, 50, PanelEdge::Right},      {13, 198, 50, PanelEdge::None},  {9, 0, 99, PanelEdge::BottomLeft},
        {15, 0, 99, PanelEdge::None},        {6, 100, 97, PanelEdge::Bottom}, {14, 100, 97, PanelEdge::None},
        {12, 199, 99, PanelEdge::BottomRight}, {9, 199, 99, PanelEdge::None}, {11, 100, 50, PanelEdge::None},
        {11, 4, 4, PanelEdge::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PanelEdgeAt(Tree(c.tree), c.x, c.y, 200, 100), c.edge)
            << "tree " << c.tree << " at " << c.x << "," << c.y;
}

TEST(ConfigPanelLayout, DraggingKeepsPanelsAtLeast60AndRefusesBoundsBeyondTheirPlace)
{
    const QSize area(800, 300);
    const QRect panel6(0, 0, 200, 100);
    // The right edge of panel 6 pressed at x = 198 and dragged to 40: 60 wide.
    const QRect start = PanelDragStart(panel6, 198, 50);
    EXPECT_EQ(start, QRect(198, 50, 200, 100));
    QRect narrow = DraggedPanelBounds(panel6, PanelEdge::Right, QPoint(40, 50), start);
    EXPECT_EQ(narrow, QRect(0, 0, 60, 100));
    EXPECT_FALSE(PanelBoundsRefused(Tree(6), narrow, area));
    // Beyond PW - 180 the drag is refused.
    const QRect wide = DraggedPanelBounds(panel6, PanelEdge::Right, QPoint(700, 50), start);
    EXPECT_EQ(wide.width(), 702);
    EXPECT_TRUE(PanelBoundsRefused(Tree(6), wide, area));

    // The left and top edges move the panel's side and keep the opposite side.
    const QRect panel11(200, 100, 200, 100);
    const QRect corner = PanelDragStart(panel11, 1, 2);
    EXPECT_EQ(corner, QRect(200, 100, 200, 100));
    EXPECT_EQ(DraggedPanelBounds(panel11, PanelEdge::TopLeft, QPoint(150, 80), corner), QRect(150, 80, 250, 120));
    // Never below 60: the left side stops 60 before the right one; the mouse left of 0 counts as 0.
    EXPECT_EQ(DraggedPanelBounds(panel11, PanelEdge::TopLeft, QPoint(390, 190), corner), QRect(340, 140, 60, 60));
    EXPECT_EQ(DraggedPanelBounds(panel11, PanelEdge::Left, QPoint(-20, 150), corner), QRect(0, 100, 400, 100));
    EXPECT_EQ(DraggedPanelBounds(panel11, PanelEdge::Bottom, QPoint(250, 130), PanelDragStart(panel11, 100, 98)),
              QRect(200, 100, 200, 60));

    // The limits of each place (a 900 x 400 area).
    const QSize big(900, 400);
    const struct {
        int tree;
        QRect bounds;
        bool refused;
    } limits[] = {
        {6, QRect(0, 0, 720, 280), false},   {6, QRect(0, 0, 721, 100), true},   {6, QRect(0, 0, 100, 281), true},
        {7, QRect(59, 0, 100, 100), true},   {7, QRect(60, 0, 720, 100), false}, {7, QRect(60, 0, 721, 100), true},
        {8, QRect(119, 0, 100, 100), true},  {8, QRect(120, 0, 720, 100), false}, {8, QRect(120, 0, 721, 100), true},
        {9, QRect(179, 0, 100, 100), true},  {9, QRect(180, 0, 900, 280), false},
        {10, QRect(0, 59, 100, 100), true},  {10, QRect(0, 60, 100, 280), false}, {10, QRect(0, 60, 100, 281), true},
        {13, QRect(180, 60, 100, 100), false}, {13, QRect(179, 60, 100, 100), true},
        {14, QRect(0, 340, 100, 500), false}, {14, QRect(0, 341, 100, 50), true}, {14, QRect(0, 59, 100, 50), true},
        {17, QRect(180, 60, 100, 100), false}, {16, QRect(120, 60, 721, 100), true},
    };
    for (const auto& c : limits)
        EXPECT_EQ(PanelBoundsRefused(Tree(c.tree), c.bounds, big), c.refused)
            << "tree " << c.tree << " " << c.bounds.x() << "," << c.bounds.y() << " " << c.bounds.width() << "x"
            << c.bounds.height();
}

TEST(ConfigPanelLayout, RetilingFollowsTheResizedPanelsColumnAndRow)
{
    // Panel 7 widened to L = 100, W = 300 in a 900 wide area.
    const auto panels = LayoutConfigPanels(Tree(7), QRect(100, 0, 300, 100), QSize(900, 300));
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r + 1);
        EXPECT_EQ(panels[r * 4 + 0].left(), 0);
        EXPECT_EQ(panels[r * 4 + 0].width(), 100);
        EXPECT_EQ(panels[r * 4 + 1].left(), 100);
        EXPECT_EQ(panels[r * 4 + 1].width(), 300);
        EXPECT_EQ(panels[r * 4 + 2].left(), 400);
        EXPECT_EQ(panels[r * 4 + 2].width(), 250);
        EXPECT_EQ(panels[r * 4 + 3].left(), 650);
        EXPECT_EQ(panels[r * 4 + 3].right() + 1, 900);
    }
    // Row 1 is the panel's; rows 2 and 3 share the rest.
    EXPECT_EQ(panels[0].height(), 100);
    EXPECT_EQ(panels[4], QRect(0, 100, 100, 100));
    EXPECT_EQ(panels[8], QRect(0, 200, 100, 100));

    // A middle panel: row 1 above it, row 3 below it to the bottom; the
    // columns left of it share its left.
    const auto middle = LayoutConfigPanels(Tree(12), QRect(300, 80, 200, 150), QSize(800, 400));
    EXPECT_EQ(middle[0], QRect(0, 0, 150, 80));
    EXPECT_EQ(middle[5], QRect(150, 80, 150, 150));
    EXPECT_EQ(middle[6], QRect(300, 80, 200, 150));
    EXPECT_EQ(middle[11], QRect(500, 230, 300, 170));

    // A panel beyond its place is clamped first: panel 14 of the bottom row
    // cannot start above 60 or below PH - 60.
    const auto bottom = LayoutConfigPanels(Tree(14), QRect(0, 390, 200, 100), QSize(800, 400));
    EXPECT_EQ(bottom[8].top(), 340);
    EXPECT_EQ(bottom[0], QRect(0, 0, 200, 150));
    EXPECT_EQ(bottom[4], QRect(0, 150, 200, 150));
    EXPECT_EQ(bottom[3].right() + 1, 800);
}
