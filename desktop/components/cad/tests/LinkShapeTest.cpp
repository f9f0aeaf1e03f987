// The connector figures: link points and junctions, and link lines with
// their cleaned nodes, hops where they cross, handles, cursors, the drags
// that keep a routed line horizontal and vertical, the draw styles and the
// attachment of their ends, on a surface at 96 pixels per inch.
#include <gtest/gtest.h>

#include <QImage>

#include "desktop/components/cad/CanvasStyles.h"
#include "desktop/components/cad/LinkShapes.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/tests/LinkFixtures.h"
#include "desktop/components/cad/tests/ShapeChecks.h"

namespace desktop::components::cad {
namespace {

using test::AddBoxWithRefs;
using test::AddLink;
using test::Attach;
using test::ExpectAxisParallel;
using test::ExpectPoint;
using test::IsWhite;
using test::NodesText;
using test::Rendered;
using test::TProbeBox;

bool IsLime(QRgb c) { return qRed(c) < 60 && qGreen(c) > 200 && qBlue(c) < 60; }

// Whether any pixel of the rectangle from (x0, y0) to (x1, y1), both
// included, is not white.
bool AnyInk(const QImage& image, int x0, int y0, int x1, int y1)
{
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) {
            if (!IsWhite(image, x, y))
                return true;
        }
    }
    return false;
}

class LinkShapeTest : public ::testing::Test {
protected:
    LinkShapeTest()
    {
        cad.SetColorOfBackGround(0xFFFFFF);
        cad.GridOperation().SetGridShow(false);
    }

    // A junction placed at P (screen) and added to the surface.
    TMyLineLinkLine* AddJunction(QPoint p)
    {
        auto junction = std::make_unique<TMyLineLinkLine>(cad);
        junction->AddPoint(p);
        return test::AddToSurface(cad, std::move(junction));
    }

    // Drags handle h of the line by D, as a release ends a handle drag.
    void Drag(TMyLinkLine& line, int h, QPoint d)
    {
        line.SetHotHandle(h);
        line.MoveHandle({0, 0}, d);
    }

    // What the surface renders of its top-left area.
    QImage Render(int size = 160) { return cad.RenderRect(QRect(0, 0, size, size)).copy(); }

    TMyCAD cad{nullptr, 96};
};

TEST_F(LinkShapeTest, LinkPointIsASquareOfItsSizeAboutTheClick)
{
    cad.SetZoom(2);
    TMyLinkPoint point(cad);
    EXPECT_EQ(point.Size(), 8);
    point.AddPoint({100, 100});
    EXPECT_TRUE(point.IsCreateComplete(Qt::LeftButton, {100, 100}));
    EXPECT_EQ(NodesText(point.Nodes()), NodesText({{46, 46}, {54, 46}, {54, 54}, {46, 54}}));
    point.AddPoint({300, 300});
    EXPECT_EQ(NodesText(point.Nodes()), NodesText({{46, 46}, {54, 46}, {54, 54}, {46, 54}}));
    EXPECT_EQ(point.RefPointCount(), 0);
    // No handle anywhere, so the cross everywhere, on the corners too.
    for (const QPoint p : {QPoint(92, 92), QPoint(100, 100), QPoint(108, 108), QPoint(0, 0)}) {
        EXPECT_EQ(point.HandleAt(p), -1);
        EXPECT_EQ(point.GetCursorAt(p.x(), p.y()).shape(), Qt::CrossCursor);
    }
}

TEST_F(LinkShapeTest, LinkPointDrawsACrossAndNoCaption)
{
    TMyLinkPoint point(cad);
    point.SetSize(20);
    point.AddPoint({50, 50});
    point.SetInfo(QStringLiteral("XXXXXXXX"));
    point.SetCaptionPos({50, 80});
    const QImage image = Rendered(point, {100, 100});
    EXPECT_FALSE(IsWhite(image, 45, 45));  // on the diagonals
    EXPECT_FALSE(IsWhite(image, 45, 55));
    EXPECT_TRUE(IsWhite(image, 50, 41));  // the square itself is not drawn
    EXPECT_TRUE(IsWhite(image, 41, 50));
    for (int x = 30; x < 70; ++x)
        EXPECT_TRUE(IsWhite(image, x, 80)) << x;
}

TEST_F(LinkShapeTest, LinkPointOutlineIsACircleOfItsSizeBelowRightOfTheMouse)
{
    cad.SetZoom(2);
    TMyLinkPoint point(cad);
    point.SetSize(20);
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        TCanvas canvas(image, 96);
        point.DrawCreateOutline(canvas, {30, 30}, {90, 90});
    }
    // The box from the mouse to 20 pixels on, whatever the zoom.
    EXPECT_TRUE(AnyInk(image, 38, 29, 42, 31));  // top of the circle
    EXPECT_TRUE(AnyInk(image, 38, 48, 42, 50));  // its bottom
    EXPECT_FALSE(AnyInk(image, 52, 0, 99, 99));
    EXPECT_FALSE(AnyInk(image, 0, 0, 28, 99));
    EXPECT_EQ(point.NodeCount(), 0);
}

TEST_F(LinkShapeTest, JunctionIsADotWithItsReferencePointAtTheCentre)
{
    cad.SetZoom(2);
    TMyLineLinkLine* junction = AddJunction({100, 60});
    ASSERT_EQ(junction->RefPointCount(), 1);
    ExpectPoint(junction->RefPoint(0), {50, 30});
    // Moving it takes the reference point along.
    junction->MoveBy(20, 0);
    ExpectPoint(junction->RefPoint(0), {60, 30});
    cad.SetZoom(1);
    junction->Pen().SetColor(clRed);
    const QImage image = Rendered(*junction, {100, 100});
    const QRgb red = qRgb(255, 0, 0);
    EXPECT_EQ(image.pixel(60, 30), red);
    EXPECT_EQ(image.pixel(58, 31), red);  // filled
    EXPECT_TRUE(IsWhite(image, 60, 24));
    // Its handle is the same dot in green with a black outline.
    QImage handles(100, 100, QImage::Format_RGB32);
    handles.fill(Qt::white);
    {
        TCanvas canvas(handles, 96);
        junction->DrawHandles(canvas);
    }
    EXPECT_TRUE(IsLime(handles.pixel(60, 30)));
    bool outline = false;
    for (int x = 56; x <= 63; ++x)
        outline = outline || handles.pixel(x, 26) == qRgb(0, 0, 0);
    EXPECT_TRUE(outline);
}

TEST_F(LinkShapeTest, SimplifiedNodesLoseRepeatsAndNearlyStraightBends)
{
    TProbeBox* a = AddBoxWithRefs(cad, -50, -50, 50, 50, {{0, 0}, {90, 0}});
    TProbeBox* b = AddBoxWithRefs(cad, 300, 300, 50, 50, {{100, 100}, {4, 100}});
    const struct {
        const char* what;
        TArrMyPoint nodes;
        int startRef, endRef;  // -1 free
        TArrMyPoint simplified;
    } cases[] = {
        {"repeat", {{0, 0}, {0, 0}, {100, 0}}, -1, -1, {{0, 0}, {100, 0}}},
        {"bend near one vertical", {{0, 0}, {5, 50}, {8, 100}, {200, 100}}, -1, -1, {{0, 0}, {0, 100}, {200, 100}}},
        {"four nodes between two shapes", {{0, 0}, {5, 0}, {5, 100}, {100, 100}}, 0, 0,
         {{0, 0}, {5, 0}, {5, 100}, {100, 100}}},
        {"five nodes between two shapes", {{0, 0}, {50, 0}, {50, 4}, {100, 4}, {100, 100}}, 0, 0,
         {{0, 0}, {100, 0}, {100, 100}}},
        {"attached end stays", {{90, 0}, {95, 50}, {100, 100}}, -1, 0, {{100, 0}, {100, 100}}},
        {"free end follows", {{90, 0}, {95, 50}, {100, 100}}, -1, -1, {{90, 0}, {90, 100}}},
        {"attached start stays", {{90, 0}, {95, 50}, {100, 100}}, 1, -1, {{90, 0}, {90, 100}}},
        {"both attached ends stay", {{0, 0}, {2, 0}, {2, 50}, {4, 50}, {4, 100}}, 0, 1, {{0, 0}, {0, 50}, {4, 100}}},
        {"nothing to clean", {{0, 0}, {100, 0}, {100, 100}}, -1, -1, {{0, 0}, {100, 0}, {100, 100}}},
    };
    for (const auto& c : cases) {
        TMyLinkLine* line = AddLink(cad, c.nodes);
        if (c.startRef >= 0)
            Attach(cad, *line, TLinkEnd::Start, *a, c.startRef);
        if (c.endRef >= 0)
            Attach(cad, *line, TLinkEnd::End, *b, c.endRef);
        line->SimplifyNodes();
        EXPECT_EQ(NodesText(line->Nodes()), NodesText(c.simplified)) << c.what;
    }
}

TEST_F(LinkShapeTest, HorizontalSegmentHopsOverACrossingLinkLine)
{
    TMyLinkLine* horizontal = AddLink(cad, {{0, 50}, {100, 50}});
    TMyLinkLine* vertical = AddLink(cad, {{40, 0}, {40, 100}});
    ASSERT_TRUE(cad.CrossLine());
    QImage image = Render();
    TArrMyPoint crossings;
    ASSERT_TRUE(horizontal->FindCrossings(horizontal->ScreenNode(0), horizontal->ScreenNode(1), crossings));
    EXPECT_EQ(NodesText(crossings), NodesText({{40, 50}}));
    // (0, 50)-(32, 50), a half circle of radius 8 over the crossing, (48, 50)-(100, 50).
    EXPECT_FALSE(IsWhite(image, 20, 50));
    EXPECT_FALSE(IsWhite(image, 31, 50));
    EXPECT_TRUE(IsWhite(image, 35, 50));
    EXPECT_TRUE(IsWhite(image, 45, 50));
    EXPECT_FALSE(IsWhite(image, 60, 50));
    EXPECT_TRUE(AnyInk(image, 34, 41, 37, 46));    // the hop's left flank
    EXPECT_TRUE(AnyInk(image, 43, 41, 46, 46));    // and its right one
    EXPECT_FALSE(AnyInk(image, 33, 53, 37, 58));   // it bends up only
    EXPECT_FALSE(IsWhite(image, 40, 20));          // the vertical line runs through

    // A line that moved crosses where it now is.
    vertical->MoveBy(20, 0);
    ASSERT_TRUE(horizontal->FindCrossings(horizontal->ScreenNode(0), horizontal->ScreenNode(1), crossings));
    EXPECT_EQ(NodesText(crossings), NodesText({{60, 50}}));

    cad.SetCrossLine(false);
    image = Render();
    EXPECT_FALSE(IsWhite(image, 35, 50));
    EXPECT_FALSE(AnyInk(image, 54, 41, 57, 46));
}

TEST_F(LinkShapeTest, ArrowHeadsSitOnTheEndSegmentsOfARoute)
{
    const struct {
        TArrowStyle style;
        bool atEnd;    // on the last segment, pointing down at the last node
        bool atStart;  // on the first segment, pointing left at node 0
    } cases[] = {
        {TArrowStyle::ANone, false, false},
        {TArrowStyle::ALeft, true, false},
        {TArrowStyle::ARight, false, true},
        {TArrowStyle::ADouble, true, true},
    };
    for (const auto& c : cases) {
        cad.Clear();
        TMyLinkLine* line = AddLink(cad, {{20, 30}, {120, 30}, {120, 130}});
        line->SetArrowStyle(c.style);
        const QImage image = Rendered(*line, {160, 160});
        // Inside a head, beside the one-pixel line itself.
        EXPECT_EQ(!IsWhite(image, 122, 110), c.atEnd) << static_cast<int>(c.style);
        EXPECT_EQ(!IsWhite(image, 40, 32), c.atStart) << static_cast<int>(c.style);
        EXPECT_TRUE(IsWhite(image, 122, 70));
        EXPECT_TRUE(IsWhite(image, 80, 32));
    }
}

TEST_F(LinkShapeTest, CrossingsTooNearAnEndOrAHopGetNone)
{
    const struct {
        const char* what;
        TArrMyPoint vertical;
        TArrMyPoint second;
        QPoint gap;  // a point of the segment left out for a hop (-1: none)
        QPoint drawn;
    } cases[] = {
        {"ends exactly on it", {{40, 0}, {40, 50}}, {}, {-1, -1}, {36, 50}},
        {"at x = 5", {{5, 0}, {5, 100}}, {}, {-1, -1}, {9, 50}},
        {"two at 40 and 50", {{40, 0}, {40, 100}}, {{50, 0}, {50, 100}}, {35, 50}, {52, 50}},
    };
    for (const auto& c : cases) {
        cad.Clear();
        AddLink(cad, {{0, 50}, {100, 50}});
        AddLink(cad, c.vertical);
        if (!c.second.empty())
            AddLink(cad, c.second);
        const QImage image = Render();
        if (c.gap.x() >= 0) {
            EXPECT_TRUE(IsWhite(image, c.gap.x(), c.gap.y())) << c.what;
        }
        EXPECT_FALSE(IsWhite(image, c.drawn.x(), c.drawn.y())) << c.what;
    }
    // The second crossing's hop would start inside the first: no bump over x = 50.
    const QImage image = Render();
    EXPECT_TRUE(AnyInk(image, 34, 41, 37, 46));
    EXPECT_FALSE(AnyInk(image, 53, 41, 56, 46));
}

TEST_F(LinkShapeTest, HandlesAreFoundAtNodesAndSegmentMiddlesSegmentsFirst)
{
    TMyLinkLine* line = AddLink(cad, {{0, 0}, {0, 100}, {100, 100}});
    const struct {
        QPoint p;
        int handle;
        Qt::CursorShape cursor;
    } cases[] = {
        {{50, 100}, 4, Qt::SizeVerCursor},  // middle of the horizontal segment 1
        {{0, 50}, 3, Qt::SizeHorCursor},    // middle of the vertical segment 0
        {{0, 100}, 1, Qt::SizeAllCursor},   {{3, 97}, 1, Qt::SizeAllCursor},
        {{-4, -4}, 0, Qt::SizeAllCursor},   {{4, 0}, -1, Qt::CrossCursor},  // the square's right edge lies outside
        {{50, 50}, -1, Qt::CrossCursor},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(line->HandleAt(c.p), c.handle) << c.p.x() << "," << c.p.y();
        EXPECT_EQ(line->HotHandle(), c.handle);
        EXPECT_EQ(line->GetCursorAt(c.p.x(), c.p.y()).shape(), c.cursor) << c.p.x() << "," << c.p.y();
    }
    // On a short segment the middle's handle wins over the end's.
    TMyLinkLine* shortLine = AddLink(cad, {{200, 0}, {206, 0}});
    EXPECT_EQ(shortLine->HandleAt({201, 0}), 2);
    // Found the same way for free lines; none while the surface rotates.
    TMyLinkLine* free = AddLink(cad, {{0, 0}, {0, 100}, {100, 100}}, TLinkLineDrawStyle::lldsFree);
    EXPECT_EQ(free->HandleAt({50, 100}), 4);
    cad.SetShapeTool(TDrawTool::SpRotateSelecting);
    EXPECT_EQ(line->HandleAt({0, 100}), -1);
}

TEST_F(LinkShapeTest, JoinCursorOverASegmentWhileDrawingOrDragging)
{
    TMyLinkLine* line = AddLink(cad, {{0, 0}, {100, 0}, {100, 100}});
    AddLink(cad, {{200, 0}, {200, 100}});
    cad.SetShapeTool(TDrawTool::SpSelecting);
    EXPECT_EQ(line->GetCursorAt(203, 50).shape(), Qt::CrossCursor);
    cad.SetShapeTool(TDrawTool::SpLinkLine);
    // Any link line's segment counts, this line's own too.
    EXPECT_EQ(line->GetCursorAt(203, 50).shape(), Qt::BitmapCursor);
    EXPECT_EQ(line->GetCursorAt(98, 30).shape(), Qt::BitmapCursor);
    EXPECT_EQ(line->GetCursorAt(150, 50).shape(), Qt::CrossCursor);
    cad.SetZoom(2);
    EXPECT_EQ(line->GetCursorAt(406, 100).shape(), Qt::BitmapCursor);  // 3 drawing units beside
}

TEST_F(LinkShapeTest, HandleDragsKeepTheRouteHorizontalAndVertical)
{
    TProbeBox* a = AddBoxWithRefs(cad, -50, -50, 50, 50, {{0, 0}});
    TProbeBox* b = AddBoxWithRefs(cad, 100, 100, 50, 50, {{100, 100}});
    const struct {
        const char* what;
        bool startAttached, endAttached;
        int handle;
        QPoint d;
        TArrMyPoint dragged;
    } cases[] = {
        {"bend of a free line", false, false, 1, {0, 20}, {{0, 20}, {100, 20}, {100, 100}}},
        {"segment at an attached start", true, false, 3, {0, 30}, {{0, 0}, {25, 0}, {25, 30}, {100, 30}, {100, 100}}},
        {"segment at an attached end", false, true, 4, {-30, 0},
         {{0, 0}, {70, 0}, {70, 75}, {100, 75}, {100, 100}}},
        {"segment of a free line", false, false, 4, {-30, 0}, {{0, 0}, {70, 0}, {70, 100}}},
        {"bend next to an attached start", true, false, 1, {0, 20},
         {{0, 0}, {50, 0}, {50, 20}, {100, 20}, {100, 100}}},
        {"bend next to an attached end", false, true, 1, {-20, 0},
         {{0, 0}, {80, 0}, {80, 50}, {100, 50}, {100, 100}}},
        {"free end node", false, false, 2, {10, 10}, {{0, 0}, {110, 0}, {110, 110}}},
    };
    for (const auto& c : cases) {
        TMyLinkLine* line = AddLink(cad, {{0, 0}, {100, 0}, {100, 100}});
        if (c.startAttached)
            Attach(cad, *line, TLinkEnd::Start, *a, 0);
        if (c.endAttached)
            Attach(cad, *line, TLinkEnd::End, *b, 0);
        Drag(*line, c.handle, c.d);
        EXPECT_EQ(NodesText(line->Nodes()), NodesText(c.dragged)) << c.what;
        ExpectAxisParallel(*line);
        ExpectPoint(line->Center(), line->ComputeCenter());
    }
}

TEST_F(LinkShapeTest, ZoomedDragMovesByScreenPixels)
{
    cad.SetZoom(2);
    TMyLinkLine* line = AddLink(cad, {{0, 0}, {100, 0}, {100, 100}});
    Drag(*line, 1, {0, 40});
    EXPECT_EQ(NodesText(line->Nodes()), NodesText({{0, 20}, {100, 20}, {100, 100}}));
}

TEST_F(LinkShapeTest, AnyDragOfABendOrSegmentKeepsTheHandShapedRoute)
{
    const struct {
        int handle;
        QPoint d;
        bool autoRoute;
    } cases[] = {
        {1, {10, 0}, false}, {1, {-10, 0}, false}, {1, {0, -10}, false}, {2, {-5, -5}, false},
        {4, {0, -10}, false}, {1, {0, 0}, true},   {0, {10, 10}, true},  {3, {-10, 0}, true},
    };
    for (const auto& c : cases) {
        TMyLinkLine* line = AddLink(cad, {{0, 0}, {100, 0}, {100, 100}, {200, 100}});
        Drag(*line, c.handle, c.d);
        EXPECT_EQ(line->AutoRoute(), c.autoRoute) << c.handle << " by " << c.d.x() << "," << c.d.y();
    }
    // A bend dragged left: the next move of the start shape keeps it.
    TProbeBox* a = AddBoxWithRefs(cad, -50, -50, 50, 50, {{0, 0}});
    TMyLinkLine* line = AddLink(cad, {{0, 0}, {60, 0}, {60, 80}, {120, 80}, {120, 200}});
    Attach(cad, *line, TLinkEnd::Start, *a, 0);
    Drag(*line, 3, {-30, 0});
    const TMyPoint bend = line->Node(line->NodeCount() - 2);
    ExpectPoint(bend, {90, 80});
    a->MoveBy(0, -10);
    cad.UpdateLinkLines(a);
    ExpectPoint(line->Node(line->NodeCount() - 2), bend);
    ExpectPoint(line->Node(0), {0, -10});
}

TEST_F(LinkShapeTest, FreeLineDragsMoveNodesOnly)
{
    TMyLinkLine* line = AddLink(cad, {{0, 0}, {100, 0}, {100, 100}}, TLinkLineDrawStyle::lldsFree);
    Drag(*line, 1, {7, 9});
    EXPECT_EQ(NodesText(line->Nodes()), NodesText({{0, 0}, {107, 9}, {100, 100}}));
    Drag(*line, 3, {0, 50});  // a segment handle of a free line moves nothing
    EXPECT_EQ(NodesText(line->Nodes()), NodesText({{0, 0}, {107, 9}, {100, 100}}));
    EXPECT_TRUE(line->AutoRoute());
}

TEST_F(LinkShapeTest, DraggedEndsAttachWhereTheyAreDropped)
{
    TProbeBox* box = AddBoxWithRefs(cad, 200, 0, 100, 100, {{200, 50}});
    TMyLinkLine* line = AddLink(cad, {{0, 0}, {100, 0}, {100, 48}, {180, 48}});
    line->SetHotHandle(3);
    line->MoveHandle({180, 48}, {198, 51});
    EXPECT_EQ(line->EndShape(), box);
    EXPECT_EQ(line->EndRefIndex(), 0);
    EXPECT_EQ(box->LinkLines(), (TMyShapeNo{line->ArrayIndex()}));
    // The node moves by the drag, without snapping onto the point.
    ExpectPoint(line->Node(line->NodeCount() - 1), {198, 51});
    // Dragged off again, the end is free.
    line->SetHotHandle(line->NodeCount() - 1);
    line->MoveHandle({0, 0}, {0, 100});
    EXPECT_EQ(line->EndShapeIndex(), -1);
    EXPECT_TRUE(box->LinkLines().empty());
}

TEST_F(LinkShapeTest, DragOutlineShowsTheMovedPartOfTheRoute)
{
    TProbeBox* a = AddBoxWithRefs(cad, -50, -50, 50, 50, {{0, 0}});
    TMyLinkLine* line = AddLink(cad, {{0, 0}, {100, 0}, {100, 100}, {150, 100}, {150, 150}, {150, 190}});
    Attach(cad, *line, TLinkEnd::Start, *a, 0);
    line->SetHotHandle(line->NodeCount());  // segment 0
    QImage image(220, 220, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        TCanvas canvas(image, 96);
        line->DrawHandleMoveOutline(canvas, {50, 0}, {50, 30});
    }
    // The quarter stub goes down to the moved segment, which runs on to the bend.
    EXPECT_FALSE(IsWhite(image, 25, 15));
    EXPECT_FALSE(IsWhite(image, 60, 30));
    EXPECT_FALSE(IsWhite(image, 100, 60));
    EXPECT_TRUE(IsWhite(image, 60, 0));     // the old segment is not drawn
    EXPECT_TRUE(IsWhite(image, 150, 170));  // nodes further than two away are not drawn
    EXPECT_EQ(NodesText(line->Nodes()), NodesText({{0, 0}, {100, 0}, {100, 100}, {150, 100}, {150, 150}, {150, 190}}));
}

TEST_F(LinkShapeTest, HandleMarksOfBothStylesShowWhateverHotShow)
{
    cad.SetHotShow(false);
    TMyLinkLine* line = AddLink(cad, {{20, 20}, {120, 20}, {120, 120}});
    QImage image(160, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        TCanvas canvas(image, 96);
        line->DrawHandles(canvas);
    }
    EXPECT_EQ(image.pixel(16, 16), qRgb(0, 0, 0));  // end square's outline
    EXPECT_TRUE(IsLime(image.pixel(20, 20)));
    EXPECT_TRUE(IsLime(image.pixel(120, 18)));  // bend diamond, no outline
    EXPECT_TRUE(IsWhite(image, 116, 16));       // a diamond has no corners
    EXPECT_TRUE(IsLime(image.pixel(70, 17)));   // segment squares without outline
    EXPECT_TRUE(IsLime(image.pixel(117, 70)));
    // A free line has end squares at every node, bends included.
    line->SetLinkLineDrawStyle(TLinkLineDrawStyle::lldsFree);
    line->SetNodes({{20, 20}, {120, 20}, {120, 120}});
    image.fill(Qt::white);
    {
        TCanvas canvas(image, 96);
        line->DrawHandles(canvas);
    }
    EXPECT_EQ(image.pixel(116, 16), qRgb(0, 0, 0));
    EXPECT_TRUE(IsWhite(image, 70, 17));
    // A locked line's handles are grey.
    line->SetLocked(true);
    {
        TCanvas canvas(image, 96);
        line->DrawHandles(canvas);
    }
    EXPECT_EQ(image.pixel(120, 20), qRgb(128, 128, 128));
}

TEST_F(LinkShapeTest, DrawStyleFreeKeepsTheEndsAndHVRoutesAnew)
{
    TMyLinkLine* line = AddLink(cad, {{0, 0}, {50, 0}, {50, 40}, {200, 40}, {200, 100}});
    line->SetAutoRoute(false);
    line->SetLinkLineDrawStyle(TLinkLineDrawStyle::lldsFree);
    EXPECT_EQ(NodesText(line->Nodes()), NodesText({{0, 0}, {200, 100}}));
    EXPECT_FALSE(line->AutoRoute());
    line->SetLinkLineDrawStyle(TLinkLineDrawStyle::lldsHV);
    EXPECT_TRUE(line->AutoRoute());
    EXPECT_EQ(NodesText(line->Nodes()), NodesText({{0, 0}, {200, 0}, {200, 100}, {200, 100}}));
    // Writing the same style changes nothing.
    line->SetAutoRoute(false);
    line->SetLinkLineDrawStyle(TLinkLineDrawStyle::lldsHV);
    EXPECT_FALSE(line->AutoRoute());
}

TEST_F(LinkShapeTest, MovedLineAttachesItsEndsWhereTheyLandUnlessSeveralAreSelected)
{
    TProbeBox* a = AddBoxWithRefs(cad, 0, 0, 50, 50, {{50, 25}});
    TProbeBox* b = AddBoxWithRefs(cad, 200, 0, 50, 50, {{200, 25}});
    TMyLinkLine* line = AddLink(cad, {{50, 125}, {200, 125}});
    line->MoveBy(0, -100);
    EXPECT_EQ(line->StartShape(), a);
    EXPECT_EQ(line->EndShape(), b);
    EXPECT_EQ(NodesText(line->Nodes()), NodesText({{50, 25}, {200, 25}}));
    cad.AddToSelection(line);
    cad.AddToSelection(a);
    line->MoveBy(0, 100);
    EXPECT_EQ(line->StartShape(), a);  // moved with others: the ends stay attached
    cad.DeselectAll();
    line->MoveBy(3, 0);
    EXPECT_EQ(line->StartShapeIndex(), -1);
    EXPECT_EQ(line->EndShapeIndex(), -1);
    EXPECT_TRUE(a->LinkLines().empty());
}

TEST_F(LinkShapeTest, CreateOutlineRunsFromTheAttachedStart)
{
    TProbeBox* a = AddBoxWithRefs(cad, 0, 0, 50, 50, {{50, 25}});
    TMyLinkLine line(cad);
    line.SetArrayIndex(5);
    EXPECT_FALSE(line.IsCreateComplete(Qt::LeftButton, {}));
    TMyPoint p{51, 26};
    cad.AttachLinkEnd(line, TLinkEnd::Start, p);
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        TCanvas canvas(image, 96);
        line.DrawCreateOutline(canvas, {60, 30}, {200, 150});
    }
    // Routed: the nodes are the route, from the reference point.
    EXPECT_EQ(NodesText(line.Nodes()), NodesText({{50, 25}, {75, 25}, {200, 25}, {200, 150}, {200, 150}}));
    EXPECT_TRUE(line.IsCreateComplete(Qt::LeftButton, {}));
    EXPECT_TRUE(AnyInk(image, 200, 78, 200, 82));  // drawn in xor

    TMyLinkLine straight(cad);
    straight.SetArrayIndex(6);
    straight.SetLinkLineDrawStyle(TLinkLineDrawStyle::lldsFree);
    p = {51, 26};
    cad.AttachLinkEnd(straight, TLinkEnd::Start, p);
    image.fill(Qt::white);
    {
        TCanvas canvas(image, 96);
        straight.DrawCreateOutline(canvas, {60, 30}, {250, 25});
    }
    EXPECT_FALSE(IsWhite(image, 150, 25));
    EXPECT_EQ(straight.NodeCount(), 0);
    EXPECT_EQ(a->LinkLines(), (TMyShapeNo{5, 6}));
}

TEST_F(LinkShapeTest, CopiesTakeTheEndsAndStyleButRouteThemselves)
{
    TMyLinkLine* line = AddLink(cad, {{0, 0}, {10, 0}}, TLinkLineDrawStyle::lldsFree);
    line->SetStartShapeIndex(4);
    line->SetStartRefIndex(1);
    line->SetEndShapeIndex(6);
    line->SetEndRefIndex(2);
    line->SetAutoRoute(false);
    TMyLinkLine copy(cad);
    copy.Assign(*line);
    EXPECT_EQ(copy.StartShapeIndex(), 4);
    EXPECT_EQ(copy.StartRefIndex(), 1);
    EXPECT_EQ(copy.EndShapeIndex(), 6);
    EXPECT_EQ(copy.EndRefIndex(), 2);
    EXPECT_EQ(copy.LinkLineDrawStyle(), TLinkLineDrawStyle::lldsFree);
    EXPECT_TRUE(copy.AutoRoute());
    EXPECT_EQ(copy.HopSize(), 8);
}

TEST_F(LinkShapeTest, SegmentKindAndMidpoint)
{
    EXPECT_EQ(TMyLinkLine::SegmentKind({0, 0}, {10, 10}), 1);
    EXPECT_EQ(TMyLinkLine::SegmentKind({0, 0}, {0, 0}), 1);
    EXPECT_EQ(TMyLinkLine::SegmentKind({0, 0}, {9, -10}), 2);
    ExpectPoint(TMyLinkLine::SegmentMidpoint({10, 5}, {30, 9}), {20, 5});
    ExpectPoint(TMyLinkLine::SegmentMidpoint({10, 5}, {12, 45}), {10, 25});
}

}  // namespace
}  // namespace desktop::components::cad
