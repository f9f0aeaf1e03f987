// Moving one shape that 200 auto-routed link lines attach to: the move and
// the re-routing of every line (what the end of a mouse move does), and the
// same followed by rendering the 1600 x 900 area the surface shows.
// Goal: under 20 ms a move.
//
// The drawing: a hub box with a reference point on each side in the middle
// of 200 boxes on a ring round it, each linked to the hub's nearest side;
// 16 combines between the ring and the hub that routes go round, and 1,000
// other boxes spread over the page.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/LinkShapes.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/tests/ProbeShapes.h"
#include "bench/cad/ViewArea.h"

namespace {

using namespace desktop::components::cad;
using test::AddFigure;
using test::AddToSurface;
using test::BoxNodes;

constexpr int kLines = 200;
constexpr int kCombines = 16;
constexpr int kOthers = 1000;
constexpr float kHubX = 760;
constexpr float kHubY = 410;
constexpr float kHubSide = 80;

struct Drawing {
    std::unique_ptr<TMyCAD> cad;
    TMyShape* hub = nullptr;
};

Drawing MakeDrawing()
{
    Drawing d;
    d.cad = std::make_unique<TMyCAD>(nullptr, 96);
    TMyCAD& cad = *d.cad;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> x(0, kViewWidth);
    std::uniform_real_distribution<float> y(0, kViewHeight);
    for (int i = 0; i < kOthers; ++i)
        AddFigure<TMyRectangle>(cad, BoxNodes(x(random), y(random), 12, 8));

    const TMyPoint c{kHubX + kHubSide / 2, kHubY + kHubSide / 2};
    for (int i = 0; i < kCombines; ++i) {
        const double a = 2 * kPi * (i + 0.5) / kCombines;
        AddFigure<TMyCombine>(cad, BoxNodes(c.X + 190 * std::cos(a) - 20, c.Y + 190 * std::sin(a) - 15, 40, 30));
    }

    TMyRectangle* hub = AddFigure<TMyRectangle>(cad, BoxNodes(kHubX, kHubY, kHubSide, kHubSide));
    // Left, right, top and bottom middles.
    const TArrMyPoint sides = {
        {kHubX, c.Y}, {kHubX + kHubSide, c.Y}, {c.X, kHubY}, {c.X, kHubY + kHubSide}};
    hub->SetRefPoints(sides);
    d.hub = hub;

    for (int i = 0; i < kLines; ++i) {
        const double a = 2 * kPi * i / kLines;
        const float bx = c.X + 360 * static_cast<float>(std::cos(a));
        const float by = c.Y + 360 * static_cast<float>(std::sin(a)) * 0.9f;
        TMyRectangle* box = AddFigure<TMyRectangle>(cad, BoxNodes(bx - 8, by - 6, 16, 12));
        box->SetRefPoints({{bx, by}});
        const int side = std::abs(std::cos(a)) > std::abs(std::sin(a)) ? (std::cos(a) < 0 ? 0 : 1)
                                                                          : (std::sin(a) < 0 ? 2 : 3);
        auto line = std::make_unique<TMyLinkLine>(cad);
        line->SetNodes({{bx, by}, sides[static_cast<size_t>(side)]});
        TMyLinkLine* link = AddToSurface(cad, std::move(line));
        TMyPoint p = box->ScreenRefPoint(0);
        cad.AttachLinkEnd(*link, TLinkEnd::Start, p);
        p = hub->ScreenRefPoint(side);
        cad.AttachLinkEnd(*link, TLinkEnd::End, p);
    }
    cad.UpdateLinkLines(hub);
    return d;
}

// Moves the hub back and forth by a few pixels and re-routes its lines.
void MoveHub(Drawing& d, int step)
{
    const double dx = step % 2 == 0 ? 7 : -7;
    const double dy = step % 4 < 2 ? 5 : -5;
    d.hub->MoveBy(dx, dy);
    d.cad->UpdateLinkLines(d.hub);
}

void BM_MoveShapeWith200Links(benchmark::State& state)
{
    Drawing d = MakeDrawing();
    int step = 0;
    for (auto _ : state) {
        MoveHub(d, step++);
        benchmark::DoNotOptimize(d.hub->LinkLines().data());
    }
    // How many lines there are and how many corners their routes have.
    int nodes = 0;
    for (const int index : d.hub->LinkLines())
        nodes += d.cad->GetShape(index)->NodeCount();
    state.counters["lines"] = static_cast<double>(d.hub->LinkLines().size());
    state.counters["nodes_per_line"] = static_cast<double>(nodes) / kLines;
    state.counters["shapes"] = d.cad->ShapeCount();
}
BENCHMARK(BM_MoveShapeWith200Links)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_MoveShapeWith200LinksAndRepaint(benchmark::State& state)
{
    Drawing d = MakeDrawing();
    int step = 0;
    for (auto _ : state) {
        MoveHub(d, step++);
        const QImage& image = d.cad->RenderRect(QRect(0, 0, kViewWidth, kViewHeight));
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["drawn"] = static_cast<double>(d.cad->DrawList().size());
}
BENCHMARK(BM_MoveShapeWith200LinksAndRepaint)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
