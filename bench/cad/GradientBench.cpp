// Painting a turned gradient box of 400 x 300 units filling the 1600 x 900
// area the surface shows, at zoom 1 to the largest zoom (64), and a map
// picture at the same zooms: the cost follows the area painted, not the
// size of the zoomed shape. Goal: under 100 ms a repaint at every zoom.
#include <benchmark/benchmark.h>

#include <memory>

#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/tests/ProbeShapes.h"
#include "bench/cad/ViewArea.h"

namespace {

using namespace desktop::components::cad;
using test::AddFigure;
using test::BoxNodes;


// The area of the view whose middle shows the middle of the box at the zoom.
QRect ViewOnMiddle(const TMyShape& box)
{
    const QPoint middle = PointOf(box.GetScreenCenter());
    return {middle - QPoint(kViewWidth / 2, kViewHeight / 2), QSize(kViewWidth, kViewHeight)};
}

void BM_TurnedGradientRepaint(benchmark::State& state)
{
    TMyCAD cad(nullptr, 96);
    auto* box = AddFigure<TMyRectangle>(cad, BoxNodes(10, 10, 400, 300));
    box->SetColorBegin(platform::vcl::clWhite);
    box->SetColorEnd(clBlue);
    box->SetGradientStyle(TGradientStyle::gsLinearV);
    box->Brush().SetStyle(TBrushStyle::bsClear);
    box->Rotate(box->GetCenter(), 0.3);
    cad.SetZoom(static_cast<double>(state.range(0)));
    const QRect view = ViewOnMiddle(*box);
    for (auto _ : state) {
        const QImage& image = cad.RenderRect(view);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_TurnedGradientRepaint)->Arg(1)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

void BM_TurnedPictureRepaint(benchmark::State& state)
{
    TMyCAD cad(nullptr, 96);
    auto* image = AddFigure<TMyImage>(cad, BoxNodes(10, 10, 1, 1));
    QImage picture(400, 300, QImage::Format_RGB888);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, 128));
    image->SetBitmap(picture);
    image->SetCenter(image->ComputeCenter());
    image->Rotate(image->GetCenter(), 0.3);
    cad.SetZoom(static_cast<double>(state.range(0)));
    const QRect view = ViewOnMiddle(*image);
    for (auto _ : state) {
        const QImage& shown = cad.RenderRect(view);
        benchmark::DoNotOptimize(shown.constBits());
    }
}
BENCHMARK(BM_TurnedPictureRepaint)->Arg(1)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace
