// Loading a map of 10,000 shapes from its file into the drawing surface, as
// the maps view opens one: the header, the layers, every record with its
// class's fields, and the indexes checked. Goal: under 100 ms.
//
// The map is what maps hold: captioned boxes and ellipses with user data,
// text boxes, lines and polylines, link points joined by link lines, and a
// few pictures; once in the newest layout as the shapes write it, once as an
// older file with 80-bit extended coordinates.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>
#include <random>

#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/LineShapes.h"
#include "desktop/components/cad/LinkShapes.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/tests/DrawingFileWriter.h"

namespace {

using namespace desktop::components::cad;
using namespace desktop::components::cad::test;

constexpr int kShapes = 10000;

// The newest layout, written by the shapes themselves.
QByteArray NewestMap()
{
    TMyCAD source(nullptr, 96);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(0, 2000);
    QImage picture(24, 16, QImage::Format_RGB888);
    picture.fill(QColor(40, 120, 200));
    DrawingFixture d;
    d.Width = 2000;
    d.Height = 2000;
    int lastPoint = -1;
    for (int i = 0; i < kShapes; ++i) {
        static const char* const kClasses[] = {"TMyRectangle", "TMyEllipse",   "TMyText",     "TMyLine",
                                               "TMyPolyLine",  "TMyRectangle", "TMyLinkPoint", "TMyLinkLine",
                                               "TMyRectangle", "TMyImage"};
        std::unique_ptr<TMyShape> shape = source.CreateShapeByClassName(QLatin1String(kClasses[i % 10]));
        const float x = place(random);
        const float y = place(random);
        shape->SetName(QStringLiteral("Shape%1").arg(i));
        shape->SetShapeId(i);
        shape->SetArrayIndex(i);
        shape->SetNodes({{x, y}, {x + 60, y}, {x + 60, y + 30}, {x, y + 30}});
        shape->SetRefPoints({{x + 30, y}, {x + 30, y + 30}});
        shape->SetCaptionPos({x + 30, y + 40});
        shape->SetCaption(QStringLiteral("Knowledge element %1").arg(i));
        shape->UserData().AddValue(QStringLiteral("Type"), QStringLiteral("NE"));
        shape->UserData().AddValue(QStringLiteral("Id"), QString::number(100000 + i));
        if (auto* text = dynamic_cast<TMyText*>(shape.get()))
            text->SetLines({QStringLiteral("Quarterly report"), QStringLiteral("draft")});
        if (auto* image = dynamic_cast<TMyImage*>(shape.get()))
            image->SetBitmap(picture);
        if (dynamic_cast<TMyLinkPoint*>(shape.get()))
            lastPoint = i;
        if (auto* line = dynamic_cast<TMyLinkLine*>(shape.get())) {
            line->SetNodes({{x, y}, {x + 40, y}, {x + 40, y + 40}});
            line->SetStartShapeIndex(lastPoint);
            line->SetStartRefIndex(0);
            line->SetEndShapeIndex(i - 2);
            line->SetEndRefIndex(1);
        }
        d.Shapes.push_back(FixtureOf(*shape));
    }
    return DrawingBytes(d);
}

// An older file: extended coordinates, no user data or flags.
QByteArray OlderMap()
{
    DrawingFixture d;
    d.Version = QStringLiteral("XP.5");
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(0, 2000);
    for (int i = 0; i < kShapes; ++i) {
        ShapeFixture shape;
        shape.ClassName = i % 2 == 0 ? QStringLiteral("TMyRectangle") : QStringLiteral("TMyLine");
        if (i % 2 == 1)
            shape.OwnFields = LineFields();
        RecordFields& f = shape.Common;
        const float x = place(random);
        const float y = place(random);
        f.Name = QStringLiteral("Shape%1").arg(i);
        f.ShapeId = i;
        f.ArrayIndex = i;
        f.Nodes = {{x, y}, {x + 60, y}, {x + 60, y + 30}, {x, y + 30}};
        f.RefPoints = {{x + 30, y}};
        f.CaptionPos = {x + 30, y + 40};
        f.Caption = QStringLiteral("Element %1").arg(i);
        d.Shapes.push_back(std::move(shape));
    }
    return DrawingBytes(d);
}

void LoadMap(benchmark::State& state, const QByteArray& bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("map.kelvopmap"));
    if (!dir.isValid() || !WriteFile(path, bytes)) {
        state.SkipWithError("the map could not be written");
        return;
    }
    TMyCAD cad(nullptr, 96);
    for (auto _ : state) {
        if (!cad.LoadFromFile(path) || cad.ShapeCount() != kShapes) {
            state.SkipWithError("the map did not load");
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void BM_LoadMapOf10000Shapes(benchmark::State& state)
{
    static const QByteArray map = NewestMap();
    LoadMap(state, map);
}
BENCHMARK(BM_LoadMapOf10000Shapes)->Unit(benchmark::kMillisecond);

void BM_LoadOlderMapOf10000Shapes(benchmark::State& state)
{
    static const QByteArray map = OlderMap();
    LoadMap(state, map);
}
BENCHMARK(BM_LoadOlderMapOf10000Shapes)->Unit(benchmark::kMillisecond);

}  // namespace
