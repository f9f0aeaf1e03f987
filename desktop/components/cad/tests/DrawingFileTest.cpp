// Reading whole drawing files into the surface: files of every version that
// the tests write themselves onto disk, damaged and lying files, the state
// and the id counters after a load, and the stored indexes checked.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/LineShapes.h"
#include "desktop/components/cad/LinkShapes.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/ShapeStream.h"
#include "desktop/components/cad/tests/DrawingFileWriter.h"
#include "platform/vcl/Dialogs.h"

namespace desktop::components::cad {
namespace {

using test::DrawingBytes;
using test::DrawingFixture;
using test::ShapeFixture;

// A rectangle of the id at (x, y), 40 x 20, on layer 0.
ShapeFixture Box(int id, float x = 0, float y = 0)
{
    ShapeFixture shape;
    shape.Common.Name = QStringLiteral("Shape%1").arg(id);
    shape.Common.ShapeId = id;
    shape.Common.ArrayIndex = id;
    shape.Common.Nodes = {{x, y}, {x + 40, y}, {x + 40, y + 20}, {x, y + 20}};
    shape.Common.RefPoints = {{x + 20, y}};
    return shape;
}

// A drawing of the version with rectangles of the ids.
DrawingFixture Boxes(std::initializer_list<int> ids, const char* version = "XP.a")
{
    DrawingFixture d;
    d.Version = QLatin1String(version);
    for (const int id : ids)
        d.Shapes.push_back(Box(id, 50.0f * static_cast<float>(d.Shapes.size())));
    return d;
}

std::vector<int> ShapeIds(const TMyCAD& cad)
{
    std::vector<int> ids;
    for (const auto& shape : cad.Shapes())
        ids.push_back(shape->ShapeId());
    return ids;
}

class DrawingFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString Write(const QByteArray& bytes, const QString& name = QStringLiteral("map.kelvopmap"))
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(test::WriteFile(path, bytes));
        return path;
    }
    bool Load(const QByteArray& bytes) { return cad.LoadFromFile(Write(bytes)); }
    bool Load(const DrawingFixture& drawing) { return Load(DrawingBytes(drawing)); }

    // Every shape in its slot, and a drawing a later shape can be added to
    // without taking an id in use.
    void ExpectConsistent() const
    {
        for (int i = 0; i < cad.ShapeCount(); ++i) {
            const TMyShape* shape = cad.GetShape(i);
            ASSERT_NE(shape, nullptr) << i;
            EXPECT_EQ(shape->ArrayIndex(), i);
            EXPECT_LT(shape->ShapeId(), cad.NextShapeId());
        }
        for (const LayerRec& layer : cad.Layers())
            EXPECT_LT(layer.Id, cad.NextLayerId());
        EXPECT_FALSE(cad.Loading());
    }

    QTemporaryDir dir;
    platform::vcl::RecordingDialogs dialogs;
    TMyCAD cad{nullptr, 96};
};

TEST_F(DrawingFileTest, TheMagicDecidesWhatIsADrawing)
{
    const QByteArray magic("Vostrel Component");
    const struct {
        QByteArray stored;
        bool drawing;
    } cases[] = {
        {magic, true},                                             // padded with blanks
        {magic + QByteArray(64 - magic.size(), '\0'), true},       // padded with zero bytes
        {"  \t" + magic + "\r\n", true},                           // blanks and controls at both ends
        {"vostrel component", false},
        {"VOSTREL COMPONENT", false},
        {"Vostrel Componen", false},
        {"Vostrel Component 2", false},
        {"Vostrel  Component", false},
    };
    ASSERT_TRUE(Load(Boxes({1, 2})));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        DrawingFixture d = Boxes({7});
        d.Magic = c.stored;
        const QString path = Write(DrawingBytes(d), QStringLiteral("magic.kelvopmap"));
        EXPECT_EQ(TMyCAD::IsDrawingFile(path), c.drawing);
        EXPECT_EQ(cad.LoadFromFile(path), c.drawing);
        // Another magic keeps the drawing that was there.
        EXPECT_EQ(ShapeIds(cad), (c.drawing ? std::vector<int>{7} : std::vector<int>{1, 2}));
        ASSERT_TRUE(Load(Boxes({1, 2})));

        // The stream reader asks the same of its stream.
        QByteArray bytes = DrawingBytes(d);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(cad.LoadFromStream(buffer), c.drawing);
        EXPECT_EQ(ShapeIds(cad), (c.drawing ? std::vector<int>{7} : std::vector<int>{1, 2}));
        ASSERT_TRUE(Load(Boxes({1, 2})));
    }
}

TEST_F(DrawingFileTest, FilesThatCannotBeReadAreNoDrawingsAndChangeNothing)
{
    ASSERT_TRUE(Load(Boxes({4})));
    const QByteArray whole = DrawingBytes(Boxes({9}));
    std::vector<QString> paths = {
        dir.filePath(QStringLiteral("missing.kelvopmap")),
        dir.path(),  // a folder
        Write(QByteArray(), QStringLiteral("empty.kelvopmap")),
        Write(whole.left(17), QStringLiteral("magic only.kelvopmap")),
        Write(whole.left(63), QStringLiteral("short.kelvopmap")),
    };
    // A pipe without a writer (opening it would wait) and a device that never ends.
    const QString pipe = dir.filePath(QStringLiteral("pipe.kelvopmap"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    paths.push_back(pipe);
    paths.push_back(QStringLiteral("/dev/zero"));
    // A file the user may not read (the owner of every file reads it when root).
    const QString locked = Write(whole, QStringLiteral("locked.kelvopmap"));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
    if (::geteuid() != 0)
        paths.push_back(locked);
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(TMyCAD::IsDrawingFile(path));
        EXPECT_FALSE(cad.LoadFromFile(path));
        EXPECT_EQ(ShapeIds(cad), std::vector<int>{4});
    }
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // 64 bytes of magic are enough to be taken for a drawing; the load then fails.
    const QString headerOnly = Write(whole.left(64), QStringLiteral("header.kelvopmap"));
    EXPECT_TRUE(TMyCAD::IsDrawingFile(headerOnly));
    EXPECT_FALSE(cad.LoadFromFile(headerOnly));
    EXPECT_EQ(cad.ShapeCount(), 0);
    ExpectConsistent();
}

TEST_F(DrawingFileTest, TheHeaderSetsTheSurface)
{
    // State the load replaces.
    cad.SetZoom(2);
    cad.SetColorOfBackGround(0x123456);
    ASSERT_TRUE(Load(Boxes({1})));
    cad.SetZoom(2);
    cad.AddToSelection(cad.GetShape(0));

    DrawingFixture d = Boxes({5, 6}, "XP.9");
    d.Version = QStringLiteral(" XP.9");  // compared trimmed
    d.Width = 500;
    d.Height = 320;
    d.Unit = 2;
    d.Background = test::SolidPicture(30, 20, QColor(0, 128, 255));
    d.BkBitmapMode = 1;
    d.Ratio = 2.5;
    d.Layers = {{QStringLiteral("Roads"), 3, 1}, {QString(300, QLatin1Char('r')), 7, 2}, {QStringLiteral("Air"), 4, 0}};
    d.CurrentLayerId = 7;
    ASSERT_TRUE(Load(d));

    EXPECT_EQ(cad.FileVersion(), QStringLiteral("XP.9"));
    EXPECT_EQ(cad.ColorOfBackGround(), 0xFAFAFAu);
    // The size went through the control, and the page in whole millimetres followed.
    EXPECT_EQ(cad.PageWidth(), 132u);
    EXPECT_EQ(cad.PageHeight(), 85u);
    EXPECT_EQ(cad.size(), cad.PageSizeInPixels());
    EXPECT_EQ(cad.PageStyle(), TPageStyle::CustomerPage);
    EXPECT_EQ(cad.TheUNIT(), TUnits::cm);
    ASSERT_FALSE(cad.BkBitmap().Empty());
    EXPECT_EQ(cad.BkBitmap().Image.size(), QSize(30, 20));
    EXPECT_EQ(cad.BkBitmap().Image.format(), QImage::Format_RGB888);
    EXPECT_EQ(cad.BkBitmap().Image.pixelColor(4, 4), QColor(0, 128, 255));
    EXPECT_EQ(cad.BkBitmapMode(), TBkBitmapMode::Stretch);
    EXPECT_EQ(cad.Ratio(), 2.5);
    ASSERT_EQ(cad.LayerCount(), 3);
    EXPECT_EQ(cad.Layers()[0].Name, QStringLiteral("Roads"));
    EXPECT_EQ(cad.Layers()[1].Name, QString(44, QLatin1Char('r')));  // L = 300: 44 characters
    EXPECT_EQ(cad.Layers()[1].Id, 7);
    EXPECT_TRUE(cad.Layers()[0].Visible);
    EXPECT_FALSE(cad.Layers()[1].Visible);  // only 1 is visible
    EXPECT_FALSE(cad.Layers()[2].Visible);
    EXPECT_EQ(cad.CurrentLayerId(), 7);
    EXPECT_EQ(cad.Zoom(), 1.0);
    EXPECT_EQ(cad.SelectionCount(), 0);
    EXPECT_EQ(ShapeIds(cad), (std::vector<int>{5, 6}));

    // A file without a background picture empties the one shown.
    ASSERT_TRUE(Load(Boxes({1})));
    EXPECT_TRUE(cad.BkBitmap().Empty());
    ExpectConsistent();
}

TEST_F(DrawingFileTest, CountersLiePastTheIdsRead)
{
    const struct {
        std::vector<int> layerIds;
        std::vector<int> shapeIds;
        int nextLayer, nextShape;
    } cases[] = {
        {{3, 7}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 8, 10},
        {{}, {}, 1, 1},  // an empty drawing
        {{0}, {}, 1, 1},
        {{0}, {-5, -1}, 1, 1},  // at least 0
        {{12, 2}, {40, 3, 17}, 13, 41},
    };
    for (const auto& c : cases) {
        DrawingFixture d;
        d.Layers.clear();
        for (const int id : c.layerIds)
            d.Layers.push_back({QStringLiteral("L%1").arg(id), id, 1});
        d.CurrentLayerId = c.layerIds.empty() ? -1 : c.layerIds.front();
        for (const int id : c.shapeIds) {
            ShapeFixture shape = Box(0);
            shape.Common.ShapeId = id;
            shape.Common.LayerId = c.layerIds.front();
            d.Shapes.push_back(shape);
        }
        ASSERT_TRUE(Load(d));
        EXPECT_EQ(cad.NextLayerId(), c.nextLayer);
        EXPECT_EQ(cad.NextShapeId(), c.nextShape);
        EXPECT_EQ(cad.ShapeCount(), static_cast<int>(c.shapeIds.size()));
    }
}

TEST_F(DrawingFileTest, ALoadEmptiesTheUndoHistory)
{
    DrawingFixture d;
    d.Shapes.push_back(Box(0));
    ASSERT_TRUE(Load(d));
    cad.SetUndoRedoSize(5);
    ASSERT_GT(cad.ShapeCount(), 0);
    cad.RecordUndo({cad.Shapes()[0].get()}, QStringLiteral("ACT_CHANGE"));
    ASSERT_EQ(cad.UndoStepCount(), 1);
    ASSERT_TRUE(Load(d));
    EXPECT_EQ(cad.UndoStepCount(), 0);
    EXPECT_TRUE(cad.UndoHistory().empty());
}

// A map of every class, as each version stores it.
DrawingFixture EveryClass(const QString& version)
{
    using namespace test;
    DrawingFixture d;
    d.Version = version;
    auto add = [&](const char* className, QByteArray own) {
        ShapeFixture shape = Box(static_cast<int>(d.Shapes.size()), 10, 10);
        shape.ClassName = QLatin1String(className);
        shape.OwnFields = std::move(own);
        d.Shapes.push_back(std::move(shape));
    };
    add("TMyRectangle", {});
    add("TMyEllipse", {});
    add("TMyLine", LineFields(20, 40, 2, 3));
    add("TMyPolyLine", LineFields());
    add("TMyPolygon", LineFields());
    add("TMyPolyBezier", {});
    add("TMyRuleLine", RuleLineFields(true, 1, QStringLiteral("Fence")));
    add("TMyElliArc", ArcFields(1, 2));
    add("TMyText", TextFields(version, true, false, {QStringLiteral("One"), QStringLiteral("Two")}, 0, 1, false));
    add("TMyImage", ImageFields(version, test::SolidPicture(6, 4, Qt::red), true, true, true, 20, -30));
    add("TMyLinkPoint", LinkPointFields(10));
    add("TMyLineLinkLine", LinkPointFields(6));
    add("TMyLinkLine", LinkLineFields(version, 0, 0, 10, 0, 1));
    add("TMyGroup", {});
    add("TMyCombine", {});
    d.Shapes[0].Common.BrushBitmap = test::SolidPicture(8, 8, Qt::green);
    d.Shapes[1].Common.UserData = {{QStringLiteral("Type"), QStringLiteral("Tile")}};
    // The group holds the ellipse.
    d.Shapes[13].Common.Members = {1};
    d.Shapes[1].Common.ParentIndex = 13;
    return d;
}

TEST_F(DrawingFileTest, MapsOfEveryVersionLoadWithEveryClass)
{
    for (const char* version : test::kDrawingVersions) {
        SCOPED_TRACE(version);
        const int v = FileVersionOrder(QLatin1String(version));
        ASSERT_TRUE(Load(EveryClass(QLatin1String(version))));
        ASSERT_EQ(cad.ShapeCount(), 15);
        EXPECT_EQ(cad.GetShape(3)->ClassName(), QStringLiteral("TMyPolyLine"));
        EXPECT_FALSE(cad.GetShape(0)->Brush().Bitmap().isNull());
        EXPECT_EQ(cad.GetShape(1)->UserData().Count(), v >= kVersionXP8 ? 1 : 0);
        EXPECT_EQ(cad.GetShape(1)->ParentIndex(), 13);
        EXPECT_EQ(cad.GetShape(13)->Members(), TMyShapeNo{1});

        const auto* line = dynamic_cast<TMyLine*>(cad.GetShape(2));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->ArrowStyle(), TArrowStyle::ADouble);
        EXPECT_EQ(dynamic_cast<TMyRuleLine*>(cad.GetShape(6))->UserInfo(), QStringLiteral("Fence"));
        EXPECT_EQ(dynamic_cast<TMyElliArc*>(cad.GetShape(7))->ArcStyle(), TArcStyle::asSector);
        const auto* text = dynamic_cast<TMyText*>(cad.GetShape(8));
        EXPECT_FALSE(text->IsSolid());
        EXPECT_EQ(text->Lines().size(), v == kVersionXPa ? 2 : 0);
        const auto* image = dynamic_cast<TMyImage*>(cad.GetShape(9));
        EXPECT_EQ(image->Bitmap().Image.size(), QSize(6, 4));
        EXPECT_EQ(image->Border(), v >= kVersionXP7);
        EXPECT_EQ(image->Brightness(), v >= kVersionXP9 ? 20 : 0);
        EXPECT_EQ(dynamic_cast<TMyLinkPoint*>(cad.GetShape(10))->Size(), 10);
        const auto* link = dynamic_cast<TMyLinkLine*>(cad.GetShape(12));
        EXPECT_EQ(link->StartShapeIndex(), 0);
        EXPECT_EQ(link->EndShapeIndex(), 10);
        const TLinkLineDrawStyle style = v >= kVersionXP5 ? TLinkLineDrawStyle::lldsFree : cad.LinkLineDrawStyle();
        EXPECT_EQ(link->LinkLineDrawStyle(), style);
        for (const auto& shape : cad.Shapes()) {
            // The centre of the nodes' bounds; "XP.2" stores no coordinates.
            EXPECT_EQ(shape->Center(), v >= kVersionXP3 ? (TMyPoint{30, 20}) : TMyPoint{});
        }
        ExpectConsistent();
        // The surface paints what it read.
        const QImage& painted = cad.RenderRect(QRect(0, 0, 120, 80));
        EXPECT_FALSE(painted.isNull());
    }
}

TEST_F(DrawingFileTest, GroupMembersKeepTheirOwnStyleWhileTheGroupIsRead)
{
    DrawingFixture d = Boxes({0, 1});
    test::RecordFields& member = d.Shapes[0].Common;
    member.ParentIndex = 1;
    member.PenColor = 0xFF0000;
    member.BrushColor = 0x00FF00;
    member.FontName = QStringLiteral("Member font");
    test::RecordFields& group = d.Shapes[1].Common;
    d.Shapes[1].ClassName = QStringLiteral("TMyGroup");
    group.Members = {0};
    group.PenColor = 0x0000FF;
    group.BrushColor = 0x000080;
    group.FontName = QStringLiteral("Group font");
    ASSERT_TRUE(Load(d));
    const TMyShape* read = cad.GetShape(0);
    EXPECT_EQ(read->Pen().Color(), 0xFF0000u);
    EXPECT_EQ(read->Brush().Color(), 0x00FF00u);
    EXPECT_EQ(read->Font().Name(), QStringLiteral("Member font"));
    // Once loaded, the group passes its style on again.
    cad.GetShape(1)->Pen().SetColor(0x123456);
    EXPECT_EQ(read->Pen().Color(), 0x123456u);
}

TEST_F(DrawingFileTest, TheSameShapeAsVersion5AndAs6)
{
    ShapeFixture shape = Box(3);
    shape.Common.Nodes = {{0.5f, 1.25f}, {-100.75f, 3e3f}};
    shape.Common.RefPoints = {{7, 8}};
    shape.Common.CaptionPos = {12.5f, -4};
    shape.Common.Angle = 1.5f;
    shape.Common.Tag = 31;
    std::vector<const TMyShape*> loaded;
    TMyCAD other(nullptr, 96);
    for (TMyCAD* surface : {&cad, &other}) {
        DrawingFixture d;
        d.Version = surface == &cad ? QStringLiteral("XP.5") : QStringLiteral("XP.6");
        d.Shapes = {shape};
        d.Shapes[0].ClassName = QStringLiteral("TMyPolyLine");
        d.Shapes[0].OwnFields = test::LineFields();
        ASSERT_TRUE(surface->LoadFromFile(Write(DrawingBytes(d), d.Version)));
        ASSERT_EQ(surface->ShapeCount(), 1);
        loaded.push_back(surface->GetShape(0));
    }
    EXPECT_EQ(QFile(dir.filePath(QStringLiteral("XP.5"))).size() - QFile(dir.filePath(QStringLiteral("XP.6"))).size(),
              (40 - 16) + (20 - 8) + (20 - 8) + (10 - 4) + 2);  // nodes, reference point, caption, angle, reserved
    for (const TMyShape* s : loaded) {
        EXPECT_EQ(s->Nodes(), shape.Common.Nodes);
        EXPECT_EQ(s->RefPoints(), shape.Common.RefPoints);
        EXPECT_EQ(s->CaptionPos(), shape.Common.CaptionPos);
        EXPECT_EQ(s->Angle(), 1.5f);
        EXPECT_EQ(s->Tag(), 31);
        EXPECT_EQ(s->Center(), (TMyPoint{-50.125f, 1500.625f}));
    }
}

TEST_F(DrawingFileTest, ReservedBytesOfVersions7And8)
{
    // A version text that does not match the bytes misreads the record.
    for (const char* version : {"XP.6", "XP.7", "XP.8"}) {
        DrawingFixture d = Boxes({1, 2}, version);
        d.Shapes[1].Common.GradientStyle = 4;
        d.Shapes[1].Common.Info = QStringLiteral("after the reserved bytes");
        d.Shapes[1].Common.PenWidth = 6;
        ASSERT_TRUE(Load(d)) << version;
        EXPECT_EQ(cad.GetShape(1)->GradientStyle(), TGradientStyle::gsRadialR);
        EXPECT_EQ(cad.GetShape(1)->Info(), QStringLiteral("after the reserved bytes"));
        EXPECT_EQ(cad.GetShape(1)->Pen().Width(), 6);

        QByteArray relabelled = DrawingBytes(d);
        const QByteArray other = QByteArray(version) == "XP.7" ? "XP.8" : "XP.7";
        relabelled.replace(128, 4, other);
        EXPECT_FALSE(Load(relabelled) && cad.ShapeCount() == 2 && cad.GetShape(1)->Info() == d.Shapes[1].Common.Info)
            << version << " read as " << other.toStdString();
    }
}

// Shapes made on one surface, stored by their own writers and read into another,
// write the same records again.
TEST_F(DrawingFileTest, RecordsWrittenByTheShapesReadBackTheSame)
{
    TMyCAD source(nullptr, 96);
    DrawingFixture d;
    for (const char* className : {"TMyRectangle", "TMyLine", "TMyRuleLine", "TMyText", "TMyImage", "TMyElliArc",
                                  "TMyLinkPoint", "TMyLinkLine", "TMyPolyBezier", "TMyCombine"}) {
        std::unique_ptr<TMyShape> shape = source.CreateShapeByClassName(QLatin1String(className));
        const int id = static_cast<int>(d.Shapes.size());
        shape->SetName(QStringLiteral("S%1").arg(id));
        shape->SetShapeId(100 + id);
        shape->SetArrayIndex(id);
        shape->SetNodes({{1.0f + id, 2}, {30, 40.5f}, {30, 2}});
        shape->SetCaptionPos({3, 4});
        shape->SetInfo(QString(260, QLatin1Char('x')));
        shape->Pen().SetWidth(id);
        shape->UserData().AddValue(QStringLiteral("Id"), QString::number(id));
        if (auto* image = dynamic_cast<TMyImage*>(shape.get()))
            image->SetBitmap(test::SolidPicture(3, 3, Qt::blue));
        if (auto* text = dynamic_cast<TMyText*>(shape.get()))
            text->SetLines({QStringLiteral("a"), QString(400, QLatin1Char('b'))});
        d.Shapes.push_back(test::FixtureOf(*shape));
    }
    ASSERT_TRUE(Load(d));
    ASSERT_EQ(cad.ShapeCount(), static_cast<int>(d.Shapes.size()));
    for (int i = 0; i < cad.ShapeCount(); ++i) {
        EXPECT_EQ(cad.GetShape(i)->ClassName(), d.Shapes[static_cast<size_t>(i)].ClassName);
        EXPECT_EQ(test::RecordOf(*cad.GetShape(i)), *d.Shapes[static_cast<size_t>(i)].Record) << i;
    }
    EXPECT_EQ(cad.GetShape(0)->Info(), QString(255, QLatin1Char('x')));
    EXPECT_EQ(cad.NextShapeId(), 100 + cad.ShapeCount());
}

TEST_F(DrawingFileTest, ADamagedFileKeepsTheShapesReadWhole)
{
    const DrawingFixture d = Boxes({10, 11, 12, 13, 14});
    const QByteArray whole = DrawingBytes(d);
    const int shapes = test::ShapesOffset(d);
    const int record = (static_cast<int>(whole.size()) - shapes) / 5;  // the boxes' records are alike
    const struct {
        int cut;
        std::vector<int> kept;
        int layers;
    } cases[] = {
        {230, {}, 0},                         // inside the header
        {shapes - 8, {}, 1},                  // inside the current layer id or the count
        {shapes + 5, {}, 1},                  // inside the first class name
        {shapes + 3 * record + 40, {10, 11, 12}, 1},
        {shapes + 4 * record - 1, {10, 11, 12}, 1},
        {shapes + 4 * record, {10, 11, 12, 13}, 1},  // ends where a record would start
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cut);
        ASSERT_TRUE(Load(Boxes({1, 2, 3, 4, 5, 6, 7, 8, 9, 30})));
        EXPECT_FALSE(Load(whole.left(c.cut)));
        EXPECT_EQ(ShapeIds(cad), c.kept);
        EXPECT_EQ(cad.LayerCount(), c.layers);
        // No later shape takes an id that is in use.
        EXPECT_EQ(cad.NextShapeId(), c.kept.empty() ? 1 : c.kept.back() + 1);
        ExpectConsistent();
    }
}

TEST_F(DrawingFileTest, FilesThatLieAboutTheirCountsFail)
{
    // More shapes or layers than the file holds: those read whole are kept.
    DrawingFixture moreShapes = Boxes({1, 2});
    moreShapes.StoredShapeCount = std::numeric_limits<int32_t>::max();
    EXPECT_FALSE(Load(moreShapes));
    EXPECT_EQ(ShapeIds(cad), (std::vector<int>{1, 2}));

    DrawingFixture moreLayers = Boxes({1});
    moreLayers.StoredLayerCount = 1 << 30;
    EXPECT_FALSE(Load(moreLayers));
    // The bytes after the real layer read as layers until the file ends.
    ASSERT_GE(cad.LayerCount(), 1);
    EXPECT_EQ(cad.Layers()[0].Name, QStringLiteral("Layer0"));
    EXPECT_EQ(cad.ShapeCount(), 0);

    // A background block larger than the file, a picture whose rows the block
    // cannot hold, and a block that is no picture.
    QByteArray bytes = DrawingBytes(Boxes({1}));
    const int block = 231;
    for (const qint64 size : {qint64(1) << 62, qint64(1) << 31, qint64(100000)}) {
        QByteArray patched = bytes;
        qToLittleEndian<qint64>(size, patched.data() + block);
        EXPECT_FALSE(Load(patched)) << size;
    }
    DrawingFixture pictured = Boxes({1});
    pictured.Background = test::SolidPicture(4, 4, Qt::gray);
    QByteArray huge = DrawingBytes(pictured);
    const int bmp = block + 8;
    ASSERT_EQ(huge.mid(bmp, 2), QByteArray("BM"));
    qToLittleEndian<qint32>(60000, huge.data() + bmp + 18);  // width
    qToLittleEndian<qint32>(60000, huge.data() + bmp + 22);  // height
    EXPECT_FALSE(Load(huge));
    QByteArray notBmp = DrawingBytes(pictured);
    notBmp[bmp] = 'Z';
    EXPECT_FALSE(Load(notBmp));
    ExpectConsistent();
}

TEST_F(DrawingFileTest, AnUnknownClassOrAnInvalidNameEndsTheLoad)
{
    for (const char* className : {"TMyShape", "tmyrectangle", "TProbeBox", ""}) {
        DrawingFixture d = Boxes({1, 2, 3});
        d.Shapes[1].ClassName = QLatin1String(className);
        EXPECT_FALSE(Load(d)) << className;
        EXPECT_EQ(ShapeIds(cad), std::vector<int>{1});
    }
    // Class names padded with zero bytes are trimmed like the other texts.
    DrawingFixture padded = Boxes({1, 2});
    padded.Shapes[1].ClassName = QStringLiteral("TMyEllipse") + QString(6, QChar(0));
    ASSERT_TRUE(Load(padded));
    EXPECT_EQ(cad.GetShape(1)->ClassName(), QStringLiteral("TMyEllipse"));

    DrawingFixture badName = Boxes({1, 2, 3});
    badName.Shapes[2].Common.Name = QStringLiteral("2nd shape");
    EXPECT_FALSE(Load(badName));
    EXPECT_EQ(ShapeIds(cad), (std::vector<int>{1, 2}));
    EXPECT_EQ(cad.NextShapeId(), 3);
}

TEST_F(DrawingFileTest, ShapesWithoutALayerAreRefusedWithAMessage)
{
    DrawingFixture d = Boxes({1, 2});
    d.Layers.clear();
    d.CurrentLayerId = -1;
    EXPECT_FALSE(Load(d));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Error!There is no Layer!"});
    EXPECT_EQ(cad.ShapeCount(), 0);
    EXPECT_EQ(cad.LayerCount(), 0);
    ExpectConsistent();
    // Without shapes a drawing without layers is fine.
    d.Shapes.clear();
    EXPECT_TRUE(Load(d));
    EXPECT_EQ(dialogs.texts().size(), 1u);
}

TEST_F(DrawingFileTest, IdsThatLeaveNoRoomForTheNextAreRefused)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    DrawingFixture shapes = Boxes({1, 2});
    shapes.Shapes[1].Common.ShapeId = kMax;
    EXPECT_FALSE(Load(shapes));
    EXPECT_EQ(ShapeIds(cad), std::vector<int>{1});
    EXPECT_EQ(cad.NextShapeId(), 2);

    DrawingFixture layers = Boxes({1});
    layers.Layers.push_back({QStringLiteral("Top"), kMax, 1});
    EXPECT_FALSE(Load(layers));
    EXPECT_EQ(cad.LayerCount(), 1);
    EXPECT_EQ(cad.NextLayerId(), 1);
    DrawingFixture almost = Boxes({kMax - 1});
    almost.Layers.push_back({QStringLiteral("Top"), kMax - 1, 1});
    EXPECT_TRUE(Load(almost));
    EXPECT_EQ(cad.NextShapeId(), kMax);
    EXPECT_EQ(cad.NextLayerId(), kMax);
}

TEST_F(DrawingFileTest, StoredIndexesAreCheckedAndMadeToAgree)
{
    DrawingFixture d = Boxes({0, 1, 2, 3, 4, 5, 6, 7});
    auto common = [&](int i) -> test::RecordFields& { return d.Shapes[static_cast<size_t>(i)].Common; };
    common(0).ArrayIndex = 99;  // the slot decides
    common(0).LinkLines = {8, 77, -1, 9};
    // A group that lists itself, a shape that names another parent, one past the
    // end and one twice; only shape 2 names it.
    common(1).Members = {2, 3, 99, 1, 2, -4};
    common(2).ParentIndex = 1;
    common(3).ParentIndex = 4;  // shape 4 does not hold it
    common(4).ParentIndex = 50;
    common(4).Members = {};
    // Two groups that hold each other.
    common(5).ParentIndex = 6;
    common(5).Members = {6};
    common(6).ParentIndex = 5;
    common(6).Members = {5};
    common(7).ParentIndex = 7;
    // Link lines: to a reference point that exists, to no shape, to a reference
    // point the shape has not.
    ShapeFixture line = Box(8);
    line.ClassName = QStringLiteral("TMyLinkLine");
    line.OwnFields = test::LinkLineFields(d.Version, 0, 0, 99, 0, 0);
    d.Shapes.push_back(line);
    line = Box(9);
    line.ClassName = QStringLiteral("TMyLinkLine");
    line.OwnFields = test::LinkLineFields(d.Version, 2, 5, 3, 0, 0);
    d.Shapes.push_back(line);
    ASSERT_TRUE(Load(d));
    ExpectConsistent();

    EXPECT_EQ(cad.GetShape(0)->LinkLines(), (TMyShapeNo{8, 9}));
    EXPECT_EQ(cad.GetShape(1)->Members(), TMyShapeNo{2});
    EXPECT_EQ(cad.GetShape(2)->ParentIndex(), 1);
    EXPECT_EQ(cad.GetShape(3)->ParentIndex(), -1);
    EXPECT_EQ(cad.GetShape(4)->ParentIndex(), -1);
    EXPECT_EQ(cad.GetShape(7)->ParentIndex(), -1);
    // The loop is cut once: one of the two stays the other's member.
    TMyShape* a = cad.GetShape(5);
    TMyShape* b = cad.GetShape(6);
    EXPECT_EQ((a->ParentIndex() == -1) + (b->ParentIndex() == -1), 1);
    EXPECT_EQ(a->Members().size() + b->Members().size(), 1u);
    EXPECT_NE(cad.TopGroupOf(a), nullptr);
    EXPECT_EQ(cad.TopGroupOf(a), cad.TopGroupOf(b));
    // Every member names its group, and every group holds its members.
    for (const auto& shape : cad.Shapes()) {
        for (const int m : std::as_const(*shape).Members())
            EXPECT_EQ(cad.GetShape(m)->ParentIndex(), shape->ArrayIndex());
        if (shape->ParentIndex() >= 0) {
            const TMyShapeNo& held = std::as_const(*cad.GetShape(shape->ParentIndex())).Members();
            EXPECT_NE(std::find(held.begin(), held.end(), shape->ArrayIndex()), held.end());
        }
    }
    const auto* kept = dynamic_cast<TMyLinkLine*>(cad.GetShape(8));
    EXPECT_EQ(kept->StartShapeIndex(), 0);
    EXPECT_EQ(kept->StartRefIndex(), 0);
    EXPECT_EQ(kept->EndShapeIndex(), -1);
    EXPECT_EQ(kept->EndRefIndex(), -1);
    const auto* freed = dynamic_cast<TMyLinkLine*>(cad.GetShape(9));
    EXPECT_EQ(freed->StartShapeIndex(), -1);
    EXPECT_EQ(freed->EndShapeIndex(), 3);
    // The drawing can be worked on: deleting the groups ends.
    EXPECT_TRUE(cad.DeleteShapeById(cad.TopGroupOf(a)->ShapeId()));
    ExpectConsistent();
}

// Values no writer stores but a damaged file may: the drawing loads, and
// painting it ends.
TEST_F(DrawingFileTest, OutlandishValuesStillLoadAndPaint)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    DrawingFixture d = Boxes({0, 1, 2, 3, 4});
    d.Unit = 99;
    d.BkBitmapMode = 1000;
    d.Background = test::SolidPicture(3, 3, Qt::red);
    d.Ratio = std::numeric_limits<double>::quiet_NaN();
    d.Width = -50;
    d.Height = std::numeric_limits<int32_t>::max();
    for (test::ShapeFixture& shape : d.Shapes) {
        test::RecordFields& f = shape.Common;
        f.Info = QStringLiteral("measured");
        f.Caption = QStringLiteral("caption");
    }
    test::RecordFields& big = d.Shapes[0].Common;
    big.FontHeight = std::numeric_limits<int32_t>::min();
    big.FontSize = std::numeric_limits<int32_t>::max();
    big.FontPixelsPerInch = 0;
    big.PenWidth = std::numeric_limits<int32_t>::max();
    big.GradientStyle = 200;
    big.BrushStyle = 99;
    big.PenMode = 99;
    big.PenStyle = 99;
    big.FontPitch = 77;
    test::RecordFields& odd = d.Shapes[1].Common;
    odd.Nodes = {{kNaN, 0}, {kInf, -kInf}, {1e38f, -1e38f}, {0, kNaN}};
    odd.CaptionPos = {kNaN, kInf};
    odd.Angle = kNaN;
    odd.GradientStyle = 3;
    test::RecordFields& far = d.Shapes[2].Common;
    far.Nodes = {{-1e30f, -1e30f}, {1e30f, -1e30f}, {1e30f, 1e30f}, {-1e30f, 1e30f}};
    far.Angle = 1e30f;
    far.GradientStyle = 0;
    far.FontSize = -100000;
    d.Shapes[3].ClassName = QStringLiteral("TMyLine");
    d.Shapes[3].OwnFields = test::LineFields(std::numeric_limits<int32_t>::min(), 255, 255, 200);
    d.Shapes[4].ClassName = QStringLiteral("TMyElliArc");
    d.Shapes[4].OwnFields = test::ArcFields(9, 9);
    ASSERT_TRUE(Load(d));
    ExpectConsistent();
    EXPECT_EQ(cad.ShapeCount(), 5);
    // A size beyond any font's is held to the largest height an int keeps negated.
    EXPECT_EQ(cad.GetShape(0)->Font().Height(), -std::numeric_limits<int>::max());
    EXPECT_EQ(cad.GetShape(0)->Font().Size(), -MulDiv(-std::numeric_limits<int>::max(), 72, 96));
    EXPECT_FALSE(cad.RenderRect(QRect(0, 0, 300, 200)).isNull());
}

TEST_F(DrawingFileTest, TextBoxesOfAnySizeAreLaidOutWithoutOverflow)
{
    // Corners a damaged file may hold: a box wider than an int can count at
    // any zoom, one with no number for a corner, one far out on both sides.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const TArrMyPoint boxes[] = {
        {{0, 0}, {3e38f, 0}, {3e38f, 20}, {0, 20}},
        {{0, 0}, {kNaN, 0}, {40, 20}, {0, 20}},
        {{-1e30f, -1e30f}, {1e30f, -1e30f}, {1e30f, 1e30f}, {-1e30f, 1e30f}},
    };
    for (const TArrMyPoint& corners : boxes) {
        for (const bool withLines : {false, true}) {
            SCOPED_TRACE(testing::Message() << corners[1].X << (withLines ? " with lines" : " with its Info only"));
            DrawingFixture d;
            test::ShapeFixture text;
            text.ClassName = QStringLiteral("TMyText");
            text.Common.Nodes = corners;
            text.Common.Info = QStringLiteral("info");
            text.OwnFields = test::TextFields(d.Version, true, true,
                                              withLines ? std::vector<QString>{QStringLiteral("one two")}
                                                        : std::vector<QString>{});
            d.Shapes.push_back(text);
            ASSERT_TRUE(Load(d));
            auto* box = dynamic_cast<TMyText*>(cad.GetShape(0));
            ASSERT_NE(box, nullptr);
            for (const double zoom : {1.0, 64.0}) {
                cad.SetZoom(zoom);
                const auto placed = box->Layout([](const QString& t) { return QSize(8 * static_cast<int>(t.size()), 14); });
                // A box of no width wraps its line after every letter.
                ASSERT_FALSE(placed.empty());
                // Centred in the widest box, which starts at 0, the text starts right of 0
                // (at zoom 64 its corners lie beyond what a float holds).
                if (corners[1].X > 1e37f && zoom == 1.0) {
                    EXPECT_GE(placed[0].Origin.x(), 0.0);
                }
                // Painting lays the box out again with the font's own measures.
                EXPECT_FALSE(cad.RenderRect(QRect(0, 0, 300, 200)).isNull());
            }
        }
    }
}

// A device that hands out its bytes in small pieces and cannot seek.
class TrickleDevice : public QIODevice {
public:
    explicit TrickleDevice(QByteArray bytes) : bytes_(std::move(bytes)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return bytes_.size() - at_ + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = std::min<qint64>({maxSize, 7, bytes_.size() - at_});
        if (n <= 0)
            return -1;
        std::memcpy(data, bytes_.constData() + at_, static_cast<size_t>(n));
        at_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 at_ = 0;
};

TEST_F(DrawingFileTest, StreamsAreReadFromTheirStart)
{
    DrawingFixture d = EveryClass(QStringLiteral("XP.a"));
    TrickleDevice trickle(DrawingBytes(d));
    EXPECT_TRUE(cad.LoadFromStream(trickle));
    EXPECT_EQ(cad.ShapeCount(), 15);

    QByteArray bytes = DrawingBytes(Boxes({4, 5}));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(bytes.size());
    EXPECT_TRUE(cad.LoadFromStream(buffer));
    EXPECT_EQ(ShapeIds(cad), (std::vector<int>{4, 5}));

    // A sequential stream of something else leaves the drawing.
    DrawingFixture other = Boxes({8});
    other.Magic = "Vostrel";
    TrickleDevice notADrawing(DrawingBytes(other));
    EXPECT_FALSE(cad.LoadFromStream(notADrawing));
    EXPECT_EQ(ShapeIds(cad), (std::vector<int>{4, 5}));

    // A sequential stream that lies about its shapes keeps those that came.
    DrawingFixture lying = Boxes({1, 2, 3});
    lying.StoredShapeCount = 1 << 28;
    TrickleDevice short_(DrawingBytes(lying));
    EXPECT_FALSE(cad.LoadFromStream(short_));
    EXPECT_EQ(ShapeIds(cad), (std::vector<int>{1, 2, 3}));
    ExpectConsistent();
}

}  // namespace
}  // namespace desktop::components::cad
