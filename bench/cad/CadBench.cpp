// The drawing surface with 10,000 shapes of its figure classes spread over
// 1600 x 900 pixels: rendering the whole area (background, grid, every
// shape), and hit-testing 1,000 points the way a press looks for the topmost
// shape of a visible layer, over the drawing and where nothing is hit.
// Goals: under 100 ms a repaint, under 0.1 ms a hit test on average.
//
// The mix is what a map holds: filled boxes and ellipses (some turned, some
// with a gradient, some captioned), lines with arrowheads, polylines,
// polygons, text boxes, curve chains, arcs, rulers, pictures and groups.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/LineShapes.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/tests/ProbeShapes.h"
#include "bench/cad/ViewArea.h"

namespace {

using namespace desktop::components::cad;
using test::AddFigure;
using test::BoxNodes;

constexpr int kShapes = 10000;
constexpr int kHitPoints = 1000;
constexpr double kZoom = 2.1;  // an A4 page at 96 pixels per inch is then wider than 1600 pixels

class Mix {
public:
    explicit Mix(TMyCAD& cad) : cad_(cad), picture_(24, 16, QImage::Format_RGB888)
    {
        picture_.fill(QColor(40, 120, 200));
        for (int x = 0; x < 12; ++x)
            picture_.setPixelColor(x, x % 16, QColor(250, 250, 0));
    }

    // Adds one shape of the kind at a random place; returns how many shapes it added.
    int Add(int kind)
    {
        const float x = x_(random_);
        const float y = y_(random_);
        const float w = size_(random_);
        const float h = size_(random_);
        switch (kind) {
        case 0: return Box<TMyRectangle>(x, y, w, h);
        case 1: return Box<TMyEllipse>(x, y, w, h);
        case 2: {
            TMyLine* line = AddFigure<TMyLine>(cad_, {{x, y}, {x + w * 2, y + h - 15}});
            line->SetArrowStyle(static_cast<TArrowStyle>(1 + random_() % 3));
            line->SetArrowLength(10);
            return 1;
        }
        case 3:
            AddFigure<TMyPolyLine>(cad_, {{x, y}, {x + w, y + 5}, {x + w, y + h}, {x + 2 * w, y + h}});
            return 1;
        case 4: {
            TMyPolygon* polygon = AddFigure<TMyPolygon>(cad_, {{x, y}, {x + w, y + 3}, {x + w / 2, y + h}, {x, y}});
            Fill(*polygon);
            return 1;
        }
        case 5: {
            TMyText* text = AddFigure<TMyText>(cad_, BoxNodes(x, y, w + 20, h));
            text->SetLines({QStringLiteral("Room %1").arg(random_() % 100), QStringLiteral("Level 2")});
            text->SetIsBorder(random_() % 2 == 0);
            return 1;
        }
        case 6:
            AddFigure<TMyPolyBezier>(cad_, {{x, y}, {x + w, y - h}, {x + 2 * w, y + h}, {x + 3 * w, y}});
            return 1;
        case 7: {
            TMyElliArc* arc = AddFigure<TMyElliArc>(cad_, {{x, y}, {x + w / 2, y + h / 2}, {x + w, y}});
            arc->SetArcStyle(static_cast<TArcStyle>(random_() % 3));
            return 1;
        }
        case 8:
            AddFigure<TMyRuleLine>(cad_, {{x, y}, {x + 3 * w, y + h}});
            return 1;
        case 9: {
            TMyImage* image = AddFigure<TMyImage>(cad_, BoxNodes(x, y, 1, 1));
            image->SetBitmap(picture_);
            image->SetTransparent(random_() % 2 == 0);
            return 1;
        }
        default: {
            // A group of two: its box and one member inside it.
            TMyGroup* group = AddFigure<TMyGroup>(cad_, BoxNodes(x, y, 30, 30));
            TMyRectangle* member = AddFigure<TMyRectangle>(cad_, BoxNodes(x + 5, y + 5, 12, 12));
            Fill(*member);
            group->Members().push_back(member->ArrayIndex());
            member->SetParentIndex(group->ArrayIndex());
            return 2;
        }
        }
    }

private:
    template <class T>
    int Box(float x, float y, float w, float h)
    {
        T* box = AddFigure<T>(cad_, BoxNodes(x, y, w, h));
        Fill(*box);
        const unsigned pick = random_() % 100;
        if (pick < 14)
            box->SetAngle(0.4f);
        if (pick % 31 == 0) {
            box->SetGradientStyle(TGradientStyle::gsRadialC);
            box->Brush().SetStyle(TBrushStyle::bsClear);
        }
        if (pick % 10 == 3) {
            box->SetInfo(QStringLiteral("Area= 12.34mm2"));
            box->SetCaptionPos({box->Center().X, box->NodeBounds().Bottom + 10});
        }
        return 1;
    }

    void Fill(TMyShape& shape) { shape.Brush().SetColor(static_cast<TColor>(random_() & 0xFFFFFF)); }

    TMyCAD& cad_;
    QImage picture_;
    std::mt19937 random_{2024};
    std::uniform_real_distribution<float> x_{0, kViewWidth / kZoom};
    std::uniform_real_distribution<float> y_{0, kViewHeight / kZoom};
    std::uniform_real_distribution<float> size_{4, 30};
};

// Out of every 100 shapes: the kinds of Mix::Add and how many of each.
constexpr int kKindShares[] = {26, 14, 14, 5, 9, 10, 5, 5, 2, 2, 8};

void Fill(TMyCAD& cad)
{
    cad.AddLayer(QStringLiteral("Second"), true);
    Mix mix(cad);
    std::vector<int> kinds;
    for (int kind = 0; kind < static_cast<int>(std::size(kKindShares)); ++kind)
        kinds.insert(kinds.end(), kKindShares[kind], kind);
    for (int i = 0; cad.ShapeCount() < kShapes; ++i)
        mix.Add(kinds[static_cast<size_t>(i * 37 % static_cast<int>(kinds.size()))]);
}

std::unique_ptr<TMyCAD> MakeSurface()
{
    auto cad = std::make_unique<TMyCAD>(nullptr, 96);
    cad->SetZoom(kZoom);
    Fill(*cad);
    // A first paint measures the rulers once, as the screen would have.
    cad->RenderRect(QRect(0, 0, kViewWidth, kViewHeight));
    return cad;
}

void BM_FullRepaint(benchmark::State& state)
{
    const auto cad = MakeSurface();
    for (auto _ : state) {
        const QImage& image = cad->RenderRect(QRect(0, 0, kViewWidth, kViewHeight));
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["shapes"] = cad->ShapeCount();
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
    const int top = state.range(0) == 0 ? 0 : kViewHeight + 100;
    std::vector<QPoint> points;
    for (int i = 0; i < kHitPoints; ++i)
        points.emplace_back(static_cast<int>(random() % kViewWidth), top + static_cast<int>(random() % kViewHeight));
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
