// The drawing surface with 10,000 mixed shapes spread over 1600 x 900 pixels:
// rendering the whole area (background, grid, every shape), and hit-testing
// 1,000 points the way a press looks for the topmost shape of a visible layer,
// over the drawing and where nothing is hit.
// Goals: under 100 ms a repaint, under 0.1 ms a hit test on average.
//
// The mix holds closed figures that fill, outline and hit-test through the
// shared shape routines (some turned, some with a gradient, some captioned,
// some grouped) and shapes of the figure classes made by class name.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/tests/ProbeShapes.h"

namespace {

using namespace desktop::components::cad;
using test::AddBox;
using test::AddToSurface;
using test::BoxNodes;

constexpr int kShapes = 10000;
constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr int kHitPoints = 1000;
constexpr double kZoom = 2.1;  // an A4 page at 96 pixels per inch is then wider than 1600 pixels

const char* const kClassNames[] = {"TMyRectangle", "TMyEllipse", "TMyLine", "TMyPolygon", "TMyText"};

void Fill(TMyCAD& cad)
{
    std::mt19937 random(2024);
    std::uniform_real_distribution<float> x(0, kWidth / kZoom);
    std::uniform_real_distribution<float> y(0, kHeight / kZoom);
    std::uniform_real_distribution<float> size(4, 30);
    cad.AddLayer(QStringLiteral("Second"), true);
    for (int i = 0; i < kShapes; ++i) {
        if (i % 5 == 4) {
            auto shape = cad.CreateShapeByClassName(QString::fromLatin1(kClassNames[(i / 5) % 5]));
            const float left = x(random);
            const float top = y(random);
            shape->SetNodes(BoxNodes(left, top, size(random), size(random)));
            AddToSurface(cad, std::move(shape));
            continue;
        }
        if (i % 50 == 3 && i + 1 < kShapes) {
            // A group of two: its box and one member inside it.
            TMyShape* group = AddBox(cad, x(random), y(random), 30, 30);
            TMyShape* member = AddBox(cad, group->Node(0).X + 5, group->Node(0).Y + 5, 10, 10);
            group->Members().push_back(member->ArrayIndex());
            member->SetParentIndex(group->ArrayIndex());
            ++i;
            continue;
        }
        TMyShape* box = AddBox(cad, x(random), y(random), size(random), size(random));
        box->Brush().SetColor(static_cast<TColor>(random() & 0xFFFFFF));
        if (i % 7 == 0)
            box->SetAngle(0.4f);
        if (i % 31 == 0) {
            box->SetGradientStyle(TGradientStyle::gsRadialC);
            box->Brush().SetStyle(TBrushStyle::bsClear);
        }
        if (i % 97 == 0) {
            box->SetInfo(QStringLiteral("Area= 12.34mm2"));
            box->SetCaptionPos({box->Center().X, box->NodeBounds().Bottom + 10});
        }
    }
}

std::unique_ptr<TMyCAD> MakeSurface()
{
    auto cad = std::make_unique<TMyCAD>(nullptr, 96);
    cad->SetZoom(kZoom);
    Fill(*cad);
    return cad;
}

void BM_FullRepaint(benchmark::State& state)
{
    const auto cad = MakeSurface();
    for (auto _ : state) {
        const QImage& image = cad->RenderRect(QRect(0, 0, kWidth, kHeight));
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["drawn"] = static_cast<double>(cad->DrawList().size());
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The topmost top-level shape of a visible layer hit at P, as a press finds it.
TMyShape* TopShapeAt(TMyCAD& cad, TCanvas& canvas, QPoint p)
{
    TMyShape* found = nullptr;
    cad.ForEachShapeNear(p, [&](TMyShape* shape) {
        if (cad.LayerVisible(shape->LayerId()) && cad.ShapeHit(canvas, shape, p))
            found = shape;
        return found == nullptr;
    });
    return found;
}

// state.range(0) 0: points over the drawing (most hit a shape near the top of
// the stack); 1: points below it, where every test walks all 10,000 shapes.
void BM_HitTest(benchmark::State& state)
{
    const auto cad = MakeSurface();
    std::mt19937 random(7);
    const int top = state.range(0) == 0 ? 0 : kHeight + 100;
    std::vector<QPoint> points;
    for (int i = 0; i < kHitPoints; ++i)
        points.emplace_back(static_cast<int>(random() % kWidth), top + static_cast<int>(random() % kHeight));
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas(scratch, 96);
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const QPoint& p : points)
            hits += TopShapeAt(*cad, canvas, p) != nullptr;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    state.counters["per_hit"] = benchmark::Counter(kHitPoints, benchmark::Counter::kIsIterationInvariantRate |
                                                                   benchmark::Counter::kInvert);
}
BENCHMARK(BM_HitTest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
