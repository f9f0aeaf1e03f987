// The drawing surface with 10,000 shapes of its figure classes spread over
// 1600 x 900 pixels: rendering the whole area (background, grid, every
// shape), and hit-testing 1,000 points the way a press looks for the topmost
// shape of a visible layer, over the drawing and where nothing is hit.
// Goals: under 100 ms a repaint, under 0.1 ms a hit test on average.
// The repaint's floor, measured in turns with it in the same run: the same
// shapes (kept aside as their kind, places, colours and texts when the mix
// makes them, their texts in the fonts the shapes draw them in, a ruler's
// turned along it) drawn on the same background and grid with plain QPainter
// calls, without the surface's shape classes; goal: at most 1.2 times it.
//
// The mix is what a map holds: filled boxes and ellipses (some turned, some
// with a gradient, some captioned), lines with arrowheads, polylines,
// polygons, text boxes, curve chains, arcs, rulers, pictures and groups.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

#include <chrono>
#include <cstdio>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/Canvas.h"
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

// A shape of the mix as plain data, for the floor: its kind (as Mix::Add's
// argument; 10 the group's member box), its points in page units, its fill
// colour (none when invalid), angle, radial gradient, caption, text lines
// with their border, arrowhead or arc style.
struct PlainShape {
    int kind = 0;
    QPolygonF points;
    QColor fill;
    float angle = 0;
    bool gradient = false;
    QString caption;
    QStringList lines;
    bool border = false;
    int style = 0;
    // The font the shape draws its text in, at the zoom.
    QFont font;
};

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
            Keep(kind, {{x, y}, {x + w * 2, y + h - 15}}).style = static_cast<int>(line->ArrowStyle());
            return 1;
        }
        case 3:
            AddFigure<TMyPolyLine>(cad_, {{x, y}, {x + w, y + 5}, {x + w, y + h}, {x + 2 * w, y + h}});
            Keep(kind, {{x, y}, {x + w, y + 5}, {x + w, y + h}, {x + 2 * w, y + h}});
            return 1;
        case 4: {
            TMyPolygon* polygon = AddFigure<TMyPolygon>(cad_, {{x, y}, {x + w, y + 3}, {x + w / 2, y + h}, {x, y}});
            Fill(*polygon);
            Keep(kind, {{x, y}, {x + w, y + 3}, {x + w / 2, y + h}, {x, y}}).fill = Colour(*polygon);
            return 1;
        }
        case 5: {
            TMyText* text = AddFigure<TMyText>(cad_, BoxNodes(x, y, w + 20, h));
            const QStringList lines{QStringLiteral("Room %1").arg(random_() % 100), QStringLiteral("Level 2")};
            text->SetLines(lines);
            text->SetIsBorder(random_() % 2 == 0);
            PlainShape& plain = Keep(kind, {{x, y}, {x + w + 20, y + h}});
            plain.lines = lines;
            plain.font = FontOf(*text);
            plain.border = text->IsBorder();
            return 1;
        }
        case 6:
            AddFigure<TMyPolyBezier>(cad_, {{x, y}, {x + w, y - h}, {x + 2 * w, y + h}, {x + 3 * w, y}});
            Keep(kind, {{x, y}, {x + w, y - h}, {x + 2 * w, y + h}, {x + 3 * w, y}});
            return 1;
        case 7: {
            TMyElliArc* arc = AddFigure<TMyElliArc>(cad_, {{x, y}, {x + w / 2, y + h / 2}, {x + w, y}});
            arc->SetArcStyle(static_cast<TArcStyle>(random_() % 3));
            Keep(kind, {{x, y}, {x + w / 2, y + h / 2}, {x + w, y}}).style = static_cast<int>(arc->ArcStyle());
            return 1;
        }
        case 8: {
            TMyRuleLine* ruler = AddFigure<TMyRuleLine>(cad_, {{x, y}, {x + 3 * w, y + h}});
            Keep(kind, {{x, y}, {x + 3 * w, y + h}}).font = FontOf(*ruler);
            return 1;
        }
        case 9: {
            TMyImage* image = AddFigure<TMyImage>(cad_, BoxNodes(x, y, 1, 1));
            image->SetBitmap(picture_);
            image->SetTransparent(random_() % 2 == 0);
            Keep(kind, {{x, y}, {x + 1, y + 1}});
            return 1;
        }
        default: {
            // A group of two: its box and one member inside it.
            TMyGroup* group = AddFigure<TMyGroup>(cad_, BoxNodes(x, y, 30, 30));
            TMyRectangle* member = AddFigure<TMyRectangle>(cad_, BoxNodes(x + 5, y + 5, 12, 12));
            Fill(*member);
            group->Members().push_back(member->ArrayIndex());
            member->SetParentIndex(group->ArrayIndex());
            Keep(10, {{x + 5, y + 5}, {x + 17, y + 17}}).fill = Colour(*member);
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
        PlainShape& plain = Keep(std::is_same_v<T, TMyEllipse> ? 1 : 0, {{x, y}, {x + w, y + h}});
        plain.fill = Colour(*box);
        const unsigned pick = random_() % 100;
        if (pick < 14) {
            box->SetAngle(0.4f);
            plain.angle = 0.4f;
        }
        if (pick % 31 == 0) {
            box->SetGradientStyle(TGradientStyle::gsRadialC);
            box->Brush().SetStyle(TBrushStyle::bsClear);
            plain.gradient = true;
        }
        if (pick % 10 == 3) {
            box->SetInfo(QStringLiteral("Area= 12.34mm2"));
            box->SetCaptionPos({box->Center().X, box->NodeBounds().Bottom + 10});
            plain.caption = box->Info();
            plain.font = FontOf(*box);
        }
        return 1;
    }

    static QFont FontOf(const TMyShape& shape) { return MakeQtFont(shape.Font(), kZoom, 96, false); }
    void Fill(TMyShape& shape) { shape.Brush().SetColor(static_cast<TColor>(random_() & 0xFFFFFF)); }
    static QColor Colour(TMyShape& shape)
    {
        const auto c = static_cast<unsigned>(shape.Brush().Color());
        return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
    PlainShape& Keep(int kind, std::initializer_list<QPointF> points)
    {
        PlainShape& plain = plain_.emplace_back();
        plain.kind = kind;
        plain.points = QPolygonF(QList<QPointF>(points));
        return plain;
    }

public:
    std::vector<PlainShape> plain_;

private:

    TMyCAD& cad_;
    QImage picture_;
    std::mt19937 random_{2024};
    std::uniform_real_distribution<float> x_{0, kViewWidth / kZoom};
    std::uniform_real_distribution<float> y_{0, kViewHeight / kZoom};
    std::uniform_real_distribution<float> size_{4, 30};
};

// Out of every 100 shapes: the kinds of Mix::Add and how many of each.
constexpr int kKindShares[] = {26, 14, 14, 5, 9, 10, 5, 5, 2, 2, 8};

// Fills the surface with the mix; returns its shapes as plain data.
std::vector<PlainShape> Fill(TMyCAD& cad)
{
    cad.AddLayer(QStringLiteral("Second"), true);
    Mix mix(cad);
    std::vector<int> kinds;
    for (int kind = 0; kind < static_cast<int>(std::size(kKindShares)); ++kind)
        kinds.insert(kinds.end(), kKindShares[kind], kind);
    for (int i = 0; cad.ShapeCount() < kShapes; ++i)
        mix.Add(kinds[static_cast<size_t>(i * 37 % static_cast<int>(kinds.size()))]);
    return std::move(mix.plain_);
}

std::unique_ptr<TMyCAD> MakeSurface(std::vector<PlainShape>* plain = nullptr)
{
    auto cad = std::make_unique<TMyCAD>(nullptr, 96);
    cad->SetZoom(kZoom);
    std::vector<PlainShape> shapes = Fill(*cad);
    if (plain)
        *plain = std::move(shapes);
    // A first paint measures the rulers once, as the screen would have.
    cad->RenderRect(QRect(0, 0, kViewWidth, kViewHeight));
    return cad;
}

// The floor: the background, a grid of silver lines every 20 pixels and the
// shapes, each drawn with the QPainter call nearest to it, at the zoom.
void PaintPlain(QImage& image, const std::vector<PlainShape>& shapes)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(image.rect(), Qt::white);
    painter.setPen(QColor(192, 192, 192));
    for (int x = 0; x <= image.width(); x += 20)
        painter.drawLine(x, 0, x, image.height());
    for (int y = 0; y <= image.height(); y += 20)
        painter.drawLine(0, y, image.width(), y);
    painter.setPen(Qt::black);
    QImage picture(24, 16, QImage::Format_RGB888);
    picture.fill(QColor(40, 120, 200));
    for (const PlainShape& shape : shapes) {
        QPolygonF p = shape.points;
        for (QPointF& point : p)
            point *= kZoom;
        const QRectF box = QRectF(p.front(), p.back()).normalized();
        painter.setBrush(shape.fill.isValid() ? QBrush(shape.fill) : QBrush(Qt::NoBrush));
        switch (shape.kind) {
        case 0:
        case 1:
        case 10: {
            painter.save();
            if (shape.angle != 0) {
                painter.translate(box.center());
                painter.rotate(shape.angle * 180 / 3.14159265);
                painter.translate(-box.center());
            }
            if (shape.gradient) {
                QRadialGradient gradient(box.center(), std::max(box.width(), box.height()) / 2);
                gradient.setColorAt(0, Qt::white);
                gradient.setColorAt(1, shape.fill);
                painter.setBrush(gradient);
            }
            if (shape.kind == 1)
                painter.drawEllipse(box);
            else
                painter.drawRect(box);
            painter.restore();
            if (!shape.caption.isEmpty()) {
                painter.setFont(shape.font);
                painter.drawText(QPointF(box.center().x(), box.bottom() + 10 * kZoom), shape.caption);
            }
            break;
        }
        case 2: {
            painter.drawLine(p[0], p[1]);
            const QPointF d = p[1] - p[0];
            const double length = std::max(1.0, std::hypot(d.x(), d.y()));
            const QPointF u = d / length * 10.0 * kZoom;
            const QPointF n(-u.y() / 3, u.x() / 3);
            painter.setBrush(Qt::black);
            if (shape.style != 1)
                painter.drawPolygon(QPolygonF({p[1], p[1] - u + n, p[1] - u - n}));
            if (shape.style != 2)
                painter.drawPolygon(QPolygonF({p[0], p[0] + u + n, p[0] + u - n}));
            break;
        }
        case 3: painter.drawPolyline(p); break;
        case 4: painter.drawPolygon(p); break;
        case 5:
            if (shape.border)
                painter.drawRect(box);
            painter.setFont(shape.font);
            painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, shape.lines.join(QLatin1Char('\n')));
            break;
        case 6: {
            QPainterPath path(p[0]);
            path.cubicTo(p[1], p[2], p[3]);
            painter.strokePath(path, painter.pen());
            break;
        }
        case 7: {
            const QRectF ellipse = QRectF(p[0], QPointF(p[2].x(), p[0].y() + (p[1].y() - p[0].y()) * 2)).normalized();
            if (shape.style == 0)
                painter.drawArc(ellipse, 0, 180 * 16);
            else if (shape.style == 1)
                painter.drawChord(ellipse, 0, 180 * 16);
            else
                painter.drawPie(ellipse, 0, 180 * 16);
            break;
        }
        case 8: {
            painter.drawLine(p[0], p[1]);
            const QPointF d = (p[1] - p[0]) / kZoom;
            // The length along the line, kept upright as a ruler keeps it.
            double degrees = std::atan2(d.y(), d.x()) * 180 / 3.14159265;
            if (degrees > 90)
                degrees -= 180;
            else if (degrees < -90)
                degrees += 180;
            painter.save();
            painter.setFont(shape.font);
            painter.translate((p[0] + p[1]) / 2);
            painter.rotate(degrees);
            painter.drawText(QPointF(0, 0), QStringLiteral("%1 mm").arg(std::hypot(d.x(), d.y()) * 25.4 / 96, 0, 'f', 2));
            painter.restore();
            break;
        }
        case 9: painter.drawImage(QRectF(p[0], QSizeF(picture.size()) * kZoom), picture); break;
        default: break;
        }
    }
}

void BM_FullRepaint(benchmark::State& state)
{
    std::vector<PlainShape> plain;
    const auto cad = MakeSurface(&plain);
    QImage floorImage(kViewWidth, kViewHeight, QImage::Format_RGB32);
    double program = 0;
    double floor = 0;
    for (auto _ : state) {
        // The floor and the surface in turns, so that both meet the same load.
        auto start = std::chrono::steady_clock::now();
        PaintPlain(floorImage, plain);
        benchmark::DoNotOptimize(floorImage.constBits());
        floor += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        const QImage& image = cad->RenderRect(QRect(0, 0, kViewWidth, kViewHeight));
        benchmark::DoNotOptimize(image.constBits());
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        program += took;
        state.SetIterationTime(took);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["shapes"] = cad->ShapeCount();
    state.counters["drawn"] = static_cast<double>(cad->DrawList().size());
    state.counters["floor_ms"] = floor * 1e3 / n;
    state.counters["ratio"] = program / floor;
    std::printf("10,000 shapes: a repaint %.1f ms, floor (plain QPainter) %.1f ms, ratio %.2f (goal at most 1.2)\n",
                program * 1e3 / n, floor * 1e3 / n, program / floor);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(3)->ReportAggregatesOnly(true);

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
