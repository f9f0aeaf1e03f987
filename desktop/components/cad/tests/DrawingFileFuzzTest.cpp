// Damaged copies of drawing files of every version, made by a fixed sequence
// of random changes (cuts, flipped bytes, huge and negative counts, removed
// and repeated spans). Every load must end, leave indexes that name shapes
// of the drawing and counters past every id, make no more of anything than
// the file's bytes could hold, and leave a surface that paints. The number of
// cases is fixed, so the test takes seconds.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>

#include <random>

#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/LinkShapes.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/ShapeStream.h"
#include "desktop/components/cad/tests/DrawingFileWriter.h"
#include "platform/vcl/Dialogs.h"

namespace desktop::components::cad {
namespace {

using namespace test;

// CI runs a fixed number of cases from a fixed seed; KELVO_FUZZ_CASES and
// KELVO_FUZZ_SEED run more, or others, by hand.
int EnvNumber(const char* name, int fallback)
{
    const QByteArray value = qgetenv(name);
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok && number > 0 ? number : fallback;
}

// A small map with a shape of every class, groups, link lines, pictures and
// user data, as the version stores it.
QByteArray Fixture(const QString& version)
{
    DrawingFixture d;
    d.Version = version;
    d.Background = test::SolidPicture(6, 5, Qt::yellow);
    d.Layers = {{QStringLiteral("Base"), 0, 1}, {QStringLiteral("Notes"), 2, 0}};
    auto add = [&](const char* className, QByteArray own) -> RecordFields& {
        const int i = static_cast<int>(d.Shapes.size());
        ShapeFixture shape;
        shape.ClassName = QLatin1String(className);
        shape.Common.Name = QStringLiteral("Shape%1").arg(i);
        shape.Common.ShapeId = i;
        shape.Common.ArrayIndex = i;
        shape.Common.LayerId = i % 2 == 0 ? 0 : 2;
        const float x = 30.0f * static_cast<float>(i);
        shape.Common.Nodes = {{x, 10}, {x + 25, 10}, {x + 25, 30}, {x, 30}};
        shape.Common.RefPoints = {{x + 12, 10}, {x + 12, 30}};
        shape.Common.CaptionPos = {x + 12, 40};
        shape.Common.Caption = QStringLiteral("Caption %1").arg(i);
        shape.Common.Info = QStringLiteral("info");
        shape.OwnFields = std::move(own);
        d.Shapes.push_back(std::move(shape));
        return d.Shapes.back().Common;
    };
    add("TMyRectangle", {}).BrushBitmap = test::SolidPicture(4, 4, Qt::cyan);
    add("TMyEllipse", {}).UserData = {{QStringLiteral("Type"), QStringLiteral("Tile")}};
    add("TMyText", TextFields(version, true, true, {QStringLiteral("one"), QStringLiteral("two")}));
    add("TMyImage", ImageFields(version, test::SolidPicture(5, 3, Qt::red), true, true, true, 10, 10));
    add("TMyLine", LineFields(10, 30, 0, 3)).GradientStyle = 5;
    add("TMyRuleLine", RuleLineFields(false, 0, QStringLiteral("ruler")));
    add("TMyElliArc", ArcFields(0, 1));
    add("TMyPolyBezier", {});
    add("TMyLinkPoint", LinkPointFields(8));
    add("TMyLineLinkLine", LinkPointFields(6));
    add("TMyLinkLine", LinkLineFields(version, 0, 1, 8, 0));
    RecordFields& group = add("TMyGroup", {});
    group.Members = {12, 13};
    RecordFields& a = add("TMyPolygon", LineFields());
    a.ParentIndex = 11;
    RecordFields& b = add("TMyCombine", {});
    b.ParentIndex = 11;
    d.Shapes[0].Common.LinkLines = {10};
    d.Shapes[8].Common.LinkLines = {10};
    return DrawingBytes(d);
}

class Mutator {
public:
    explicit Mutator(uint32_t seed) : rng_(seed) {}

    QByteArray Damage(QByteArray bytes)
    {
        const int changes = Pick(1, 3);
        for (int i = 0; i < changes && !bytes.isEmpty(); ++i) {
            switch (Pick(0, 4)) {
            case 0: bytes.truncate(Pick(0, static_cast<int>(bytes.size()) - 1)); break;
            case 1:
                for (int n = Pick(1, 8); n > 0; --n)
                    bytes[Offset(bytes)] = static_cast<char>(Pick(0, 255));
                break;
            case 2: {
                static const int32_t kNumbers[] = {0x7FFFFFFF, static_cast<int32_t>(0x80000000), -1,   0x10000000,
                                                   65536,      255,                               256,  1000000};
                const int at = Offset(bytes);
                if (at + 4 <= bytes.size())
                    qToLittleEndian<qint32>(kNumbers[Pick(0, 7)], bytes.data() + at);
                break;
            }
            case 3: {
                const int at = Offset(bytes);
                bytes.remove(at, Pick(1, 40));
                break;
            }
            default: {
                const int at = Offset(bytes);
                bytes.insert(at, bytes.mid(at, Pick(1, 40)));
                break;
            }
            }
        }
        return bytes;
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, std::max(low, high))(rng_); }
    // The header and the first records are where most counts are: they are
    // hit more often than the rest.
    int Offset(const QByteArray& bytes)
    {
        const int size = static_cast<int>(bytes.size());
        return Pick(0, 1) == 0 ? Pick(0, std::min(size, 600) - 1) : Pick(0, size - 1);
    }

    std::mt19937 rng_;
};

// How much the shapes hold of everything the file counts.
qint64 ItemsHeld(const TMyCAD& cad)
{
    qint64 items = cad.LayerCount();
    for (const auto& shape : cad.Shapes()) {
        items += shape->NodeCount() + shape->RefPointCount() + shape->UserData().Count();
        items += static_cast<qint64>(std::as_const(*shape).Members().size() + shape->LinkLines().size());
        if (const auto* text = dynamic_cast<const TMyText*>(shape.get()))
            items += text->Lines().size();
    }
    return items;
}

void ExpectSound(const TMyCAD& cad, qint64 fileBytes)
{
    const int n = cad.ShapeCount();
    auto names = [n](int i) { return i >= 0 && i < n; };
    for (int i = 0; i < n; ++i) {
        const TMyShape* shape = cad.GetShape(i);
        ASSERT_EQ(shape->ArrayIndex(), i);
        ASSERT_LT(shape->ShapeId(), cad.NextShapeId());
        const int parent = shape->ParentIndex();
        ASSERT_TRUE(parent == -1 || (names(parent) && parent != i));
        for (const int m : std::as_const(*shape).Members())
            ASSERT_EQ(cad.GetShape(m)->ParentIndex(), i);
        for (const int l : shape->LinkLines())
            ASSERT_TRUE(names(l));
        if (const auto* line = dynamic_cast<const TMyLinkLine*>(shape)) {
            const TMyShape* start = line->StartShape();
            ASSERT_TRUE(line->StartShapeIndex() == -1 ||
                        (start && line->StartRefIndex() >= 0 && line->StartRefIndex() < start->RefPointCount()));
            const TMyShape* end = line->EndShape();
            ASSERT_TRUE(line->EndShapeIndex() == -1 ||
                        (end && line->EndRefIndex() >= 0 && line->EndRefIndex() < end->RefPointCount()));
        }
        // Every group tree ends.
        ASSERT_NE(cad.TopGroupOf(const_cast<TMyShape*>(shape)), nullptr);
    }
    for (const LayerRec& layer : cad.Layers())
        ASSERT_LT(layer.Id, cad.NextLayerId());
    ASSERT_LE(ItemsHeld(cad), fileBytes);
    ASSERT_FALSE(cad.Loading());
}

TEST(DrawingFileFuzz, DamagedFilesNeverBreakTheSurface)
{
    // A file without a layer shows its message; the test answers it.
    platform::vcl::RecordingDialogs dialogs;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<QByteArray> fixtures;
    for (const char* version : {"XP.2", "XP.3", "XP.4", "XP.5", "XP.6", "XP.7", "XP.8", "XP.9", "XP.a", "XP.z"})
        fixtures.push_back(Fixture(QLatin1String(version)));

    TMyCAD cad(nullptr, 96);
    // Every fixture loads whole before it is damaged.
    for (const QByteArray& fixture : fixtures) {
        QByteArray bytes = fixture;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        ASSERT_TRUE(cad.LoadFromStream(buffer));
        ASSERT_EQ(cad.ShapeCount(), 14);
    }

    const int cases = EnvNumber("KELVO_FUZZ_CASES", 1500);
    Mutator mutator(static_cast<uint32_t>(EnvNumber("KELVO_FUZZ_SEED", 20261214)));
    int loaded = 0;
    // A file that is no drawing leaves the one read before.
    qint64 drawingBytes = fixtures.back().size();
    for (int i = 0; i < cases; ++i) {
        SCOPED_TRACE(i);
        QByteArray damaged = mutator.Damage(fixtures[static_cast<size_t>(i) % fixtures.size()]);
        bool ok = false;
        if (i % 10 == 0) {
            // Through a real file now and then.
            const QString path = dir.filePath(QStringLiteral("damaged.kelvopmap"));
            ASSERT_TRUE(WriteFile(path, damaged));
            ok = cad.LoadFromFile(path);
        } else {
            QBuffer buffer(&damaged);
            buffer.open(QIODevice::ReadOnly);
            ok = cad.LoadFromStream(buffer);
        }
        loaded += ok ? 1 : 0;
        const QString magic = QString::fromLatin1(damaged.left(64));
        if (magic.size() == 64 && TrimText(magic) == QLatin1String("Vostrel Component"))
            drawingBytes = damaged.size();
        ExpectSound(cad, drawingBytes);
        if (HasFatalFailure())
            return;
        // What was read can be painted.
        if (i % 4 == 0) {
            EXPECT_FALSE(cad.RenderRect(QRect(0, 0, 160, 60)).isNull());
        }
    }
    // Some damage leaves a readable drawing, most does not.
    EXPECT_GT(loaded, 0);
    EXPECT_LT(loaded, cases);
}

}  // namespace
}  // namespace desktop::components::cad
