// The common shape record: every field in every file version, read from
// records the tests' writer lays out, and the newest layout written back.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QtEndian>

#include <cmath>
#include <memory>

#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/LineShapes.h"
#include "desktop/components/cad/LinkShapes.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/ShapeStream.h"
#include "desktop/components/cad/tests/DrawingFileWriter.h"

namespace desktop::components::cad {
namespace {

using test::CommonRecord;
using test::RecordFields;
using test::RecordOf;

// A record with every common field away from a new shape's values.
RecordFields Distinct()
{
    // Every field differs from a new shape's value, so a field that is skipped or read into the
    // wrong place shows up. The raw numbers map as the checks below show: brush style 6 reads as
    // bsCross, pen mode 14 as pmXor, pen style 2 as psDot, pitch 2 as fpFixed, and gradient 9 as
    // gsLinearH.
    RecordFields f;
    f.Name = QStringLiteral("Gate_7");
    f.ShapeId = 12;
    f.ArrayIndex = 3;
    f.LayerId = 2;
    f.ParentIndex = 5;
    f.Members = {1, 2};
    f.LinkLines = {4, 6};
    f.Nodes = {{10.5f, 20}, {110, 20}, {110, 70.25f}, {10.5f, 70.25f}};
    // The second reference point has a large value, and fractional coordinates appear throughout,
    // so the coordinate width of each version is exercised.
    f.RefPoints = {{60, 20}, {-3.5f, 1e6f}};
    f.CaptionPos = {60, 80.75f};
    f.Tag = -99;
    f.Angle = 0.75f;
    f.BrushColor = 0x123456;
    f.BrushStyle = 6;
    f.Caption = QStringLiteral("North gate");
    f.ColorBegin = 0x00FF00;
    f.ColorEnd = 0x0000FF;
    f.FontName = QStringLiteral("Courier New");
    f.FontCharset = 0;
    f.FontColor = 0x800000;
    f.FontHeight = -16;
    f.FontSize = 12;
    f.FontPitch = 2;
    f.FontPixelsPerInch = 96;
    f.FontStyle = 1 | 4;
    f.GradientStyle = 9;
    f.Info = QStringLiteral("  26.46 mm");
    f.PenColor = 0x00AA00;
    f.PenMode = 14;
    f.PenStyle = 2;
    f.PenWidth = 3;
    f.UserData = {{QStringLiteral("Type"), QStringLiteral("Tile")}, {QStringLiteral("Id"), QStringLiteral("4711")}};
    // Flipped horizontally and not visible, the opposite of a new shape, so versions without the
    // flags fall back visibly to the defaults.
    f.FlipHorz = true;
    f.FlipVert = false;
    f.Visible = false;
    return f;
}

class ShapeRecordReading : public ::testing::Test {
protected:
    // Reads the record into a new shape of the class as a file of the version
    // would; True when it was read whole and nothing is left.
    bool Read(TMyShape& shape, const QByteArray& record, const QString& version)
    {
        // The version has to be set before reading, because it decides which fields the record
        // holds and how wide its coordinates are.
        cad.SetFileVersion(version);
        // QBuffer needs a writable array, so the const record is copied.
        QByteArray bytes = record;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        TStreamReader reader(buffer);
        shape.LoadFromStream(reader);
        // Both checks are needed: a reader that stopped early without error would leave bytes over
        // and fail here.
        return reader.Ok() && buffer.atEnd();
    }

    TMyCAD cad{nullptr, 96};
};

TEST_F(ShapeRecordReading, EveryVersionReadsTheFieldsItStores)
{
    const RecordFields f = Distinct();
    for (const char* version : test::kDrawingVersions) {
        SCOPED_TRACE(version);
        // Version names compare by this order, so "from XP.3 on" becomes v >= kVersionXP3.
        const int v = FileVersionOrder(QLatin1String(version));
        TMyShape shape(cad);
        ASSERT_TRUE(Read(shape, CommonRecord(f, QLatin1String(version)), QLatin1String(version)));

        // Stored in every version.
        EXPECT_EQ(shape.Name(), f.Name);
        EXPECT_EQ(shape.ShapeId(), 12);
        EXPECT_EQ(shape.ArrayIndex(), 3);
        EXPECT_EQ(shape.LayerId(), 2);
        EXPECT_EQ(shape.ParentIndex(), 5);
        EXPECT_EQ(shape.Members(), (TMyShapeNo{1, 2}));
        EXPECT_EQ(shape.LinkLines(), (TMyShapeNo{4, 6}));
        ASSERT_EQ(shape.NodeCount(), 4);
        ASSERT_EQ(shape.RefPointCount(), 2);
        EXPECT_EQ(shape.Brush().Color(), 0x123456u);
        EXPECT_EQ(shape.Brush().Style(), TBrushStyle::bsCross);
        EXPECT_EQ(shape.Caption(), f.Caption);
        EXPECT_EQ(shape.ColorBegin(), 0x00FF00u);
        EXPECT_EQ(shape.ColorEnd(), 0x0000FFu);
        EXPECT_EQ(shape.Font().Name(), f.FontName);
        EXPECT_EQ(shape.Font().Charset(), 0);
        EXPECT_EQ(shape.Font().Color(), 0x800000u);
        EXPECT_EQ(shape.Font().Height(), -16);
        EXPECT_EQ(shape.Font().Size(), 12);
        EXPECT_EQ(shape.Font().Pitch(), TFontPitch::fpFixed);
        EXPECT_EQ(shape.Font().Style(), 5);
        EXPECT_EQ(shape.GradientStyle(), TGradientStyle::gsLinearH);
        // No pattern is stored: it is rebuilt from the brush style read.
        EXPECT_FALSE(shape.PatternBitmap().Empty());  // the pattern is built for the style read
        EXPECT_EQ(shape.Info(), f.Info);
        EXPECT_EQ(shape.Pen().Color(), 0x00AA00u);
        EXPECT_EQ(shape.Pen().Mode(), TPenMode::pmXor);
        EXPECT_EQ(shape.Pen().Style(), TPenStyle::psDot);
        EXPECT_EQ(shape.Pen().Width(), 3);

        // Coordinates from "XP.3" on; "XP.2" keeps the count with (0, 0) points.
        const TMyPoint node1 = v >= kVersionXP3 ? f.Nodes[1] : TMyPoint{};
        const TMyPoint ref1 = v >= kVersionXP3 ? f.RefPoints[1] : TMyPoint{};
        EXPECT_EQ(shape.Node(1), node1);
        EXPECT_EQ(shape.RefPoint(1), ref1);
        EXPECT_EQ(shape.CaptionPos(), f.CaptionPos);  // extended in "XP.2" too
        EXPECT_EQ(shape.Tag(), v >= kVersionXP3 ? -99 : 0);
        // The angle is stored as it stands: it turns nothing.
        EXPECT_FLOAT_EQ(shape.Angle(), v >= kVersionXP3 ? 0.75f : 0.0f);

        // User data from "XP.8" on, the flags from "XP.9" on.
        EXPECT_EQ(shape.UserData().Count(), v >= kVersionXP8 ? 2 : 0);
        const QString id = v >= kVersionXP8 ? QStringLiteral("4711") : QString();
        EXPECT_EQ(shape.UserData().GetValue(QStringLiteral("Id")), id);
        EXPECT_EQ(shape.IsFlipHorz(), v >= kVersionXP9);
        EXPECT_FALSE(shape.IsFlipVert());
        // Before "XP.9" the false visibility flag isn't stored, so the default true remains.
        EXPECT_EQ(shape.Visible(), v < kVersionXP9);
    }
}

TEST_F(ShapeRecordReading, UnknownVersionsHaveNoneOfTheVersionedFields)
{
    const RecordFields f = Distinct();
    for (const char* version : {"XP.1", "XP.b", "", "xp.a"}) {
        SCOPED_TRACE(version);
        const QByteArray record = CommonRecord(f, QLatin1String(version));
        // No coordinates, caption position, tag, angle, reserved bytes, user data or flags.
        EXPECT_EQ(record.size(), CommonRecord(f, QStringLiteral("XP.2")).size() - 20 - 8 - 2);
        TMyShape shape(cad);
        ASSERT_TRUE(Read(shape, record, QLatin1String(version)));
        // The four nodes are still counted but hold (0,0), while other fields such as the pen
        // width are read.
        EXPECT_EQ(shape.NodeCount(), 4);
        EXPECT_EQ(shape.Node(2), TMyPoint{});
        EXPECT_EQ(shape.CaptionPos(), TMyPoint{});
        EXPECT_EQ(shape.Tag(), 0);
        EXPECT_EQ(shape.Pen().Width(), 3);
        EXPECT_TRUE(shape.Visible());
    }
}

TEST_F(ShapeRecordReading, ExtendedCoordinatesTakeTenBytesAndTheReservedBytesDependOnTheVersion)
{
    RecordFields f;
    // Both values are exact in either coordinate width, so every version must read them back
    // unchanged.
    f.Nodes = {{1.5f, -2}, {300, 4e4f}};
    const auto size = [&](const char* version) { return CommonRecord(f, QLatin1String(version)).size(); };
    // Two nodes: four extended values (40 bytes) against four Singles (16); the
    // caption position and the angle likewise; "XP.5" also keeps 2 reserved bytes.
    EXPECT_EQ(size("XP.5") - size("XP.6"), (40 - 16) + (20 - 8) + (10 - 4) + 2);
    // "XP.7" has no 8 reserved bytes after the font style; "XP.6" and "XP.8" do.
    EXPECT_EQ(size("XP.6") - size("XP.7"), 8);
    EXPECT_EQ(size("XP.8") - size("XP.7"), 8 + 4);  // and the user-data count
    for (const char* version : {"XP.5", "XP.6", "XP.7", "XP.8"}) {
        TMyShape shape(cad);
        ASSERT_TRUE(Read(shape, CommonRecord(f, QLatin1String(version)), QLatin1String(version))) << version;
        EXPECT_EQ(shape.Node(0), (TMyPoint{1.5f, -2}));
        EXPECT_EQ(shape.Node(1), (TMyPoint{300, 4e4f}));
    }
}

TEST_F(ShapeRecordReading, ABrushPictureOverridesTheColourAndStyleAfterIt)
{
    RecordFields f;
    f.BrushColor = 0x0000FF;
    f.BrushStyle = 1;
    const QByteArray plain = CommonRecord(f, QStringLiteral("XP.a"));
    f.BrushBitmap = test::SolidPicture(8, 8, QColor(200, 10, 10));
    const QByteArray pictured = CommonRecord(f, QStringLiteral("XP.a"));

    TMyShape withPicture(cad);
    ASSERT_TRUE(Read(withPicture, pictured, QStringLiteral("XP.a")));
    ASSERT_FALSE(withPicture.Brush().Bitmap().isNull());
    EXPECT_EQ(withPicture.Brush().Bitmap().size(), QSize(8, 8));
    EXPECT_EQ(withPicture.Brush().Bitmap().pixelColor(3, 3), QColor(200, 10, 10));
    // With a picture, the record's colour (0x0000FF) and style are replaced by the surface's brush
    // defaults.
    EXPECT_EQ(withPicture.Brush().Color(), cad.Brush().Color());
    EXPECT_EQ(withPicture.Brush().Style(), cad.Brush().Style());

    TMyShape without(cad);
    ASSERT_TRUE(Read(without, plain, QStringLiteral("XP.a")));
    EXPECT_TRUE(without.Brush().Bitmap().isNull());
    EXPECT_EQ(without.Brush().Color(), 0x0000FFu);
    // Without a picture, the stored style 1 reads as bsClear.
    EXPECT_EQ(without.Brush().Style(), TBrushStyle::bsClear);

    // A brush block that is no picture fails the record.
    QByteArray broken = pictured;
    // The picture block is found by its "BM" marker. Greater than 0 shows it was found, and past
    // the record's start; changing its first byte makes the block no picture.
    const int at = broken.indexOf("BM");
    ASSERT_GT(at, 0);
    broken[at] = 'X';
    TMyShape damaged(cad);
    EXPECT_FALSE(Read(damaged, broken, QStringLiteral("XP.a")));
}

TEST_F(ShapeRecordReading, CountedTextsTakeTheLowByteOfTheirLength)
{
    RecordFields f;
    f.Caption = QString(300, QLatin1Char('c'));
    f.Info = QString(256, QLatin1Char('i'));
    TMyShape shape(cad);
    ASSERT_TRUE(Read(shape, CommonRecord(f, QStringLiteral("XP.a")), QStringLiteral("XP.a")));
    // Only the low byte of a length counts: 300 is stored as 300 - 256 = 44, and 256 as 0, which
    // reads as an empty text.
    EXPECT_EQ(shape.Caption(), QString(44, QLatin1Char('c')));
    EXPECT_EQ(shape.Info(), QString());
}

TEST_F(ShapeRecordReading, NamesMustBeIdentifiers)
{
    const struct {
        const char* name;
        bool ok;
    } cases[] = {
        {"", true},       {"Shape12", true}, {"_x", true},  {"a_1_b", true}, {"1abc", false},
        {"a b", false},   {"Gate-7", false}, {"ä", false},  {" x", false},   {"x.y", false},
    };
    for (const auto& c : cases) {
        RecordFields f;
        f.Name = QString::fromUtf8(c.name);
        f.Caption = QStringLiteral("kept");
        TMyShape shape(cad);
        // Reading rejects any name that isn't an identifier: a letter or underscore first, then
        // letters, digits or underscores, ASCII only. An empty name passes.
        EXPECT_EQ(Read(shape, CommonRecord(f, QStringLiteral("XP.a")), QStringLiteral("XP.a")), c.ok) << c.name;
        EXPECT_EQ(TMyShape::IsValidName(f.Name), c.ok) << c.name;
    }
    // An empty caption takes the name; a stored caption is the caption.
    RecordFields f;
    f.Name = QStringLiteral("Shape4");
    TMyShape shape(cad);
    ASSERT_TRUE(Read(shape, CommonRecord(f, QStringLiteral("XP.a")), QStringLiteral("XP.a")));
    EXPECT_EQ(shape.Name(), QStringLiteral("Shape4"));
    EXPECT_EQ(shape.Caption(), QString());
}

TEST_F(ShapeRecordReading, RepeatedUserDataNamesKeepTheirFirstValue)
{
    RecordFields f;
    f.UserData = {{QStringLiteral("Type"), QStringLiteral("Tile")},
                  {QStringLiteral("type"), QStringLiteral("lower")},
                  {QStringLiteral("Type"), QStringLiteral("NE")}};
    TMyShape shape(cad);
    ASSERT_TRUE(Read(shape, CommonRecord(f, QStringLiteral("XP.9")), QStringLiteral("XP.9")));
    // The second "Type" is dropped, keeping its first value "Tile"; names are case-sensitive, so
    // "type" is a separate entry.
    EXPECT_EQ(shape.UserData().Count(), 2);
    EXPECT_EQ(shape.UserData().GetValue(QStringLiteral("Type")), QStringLiteral("Tile"));
    EXPECT_EQ(shape.UserData().GetValue(QStringLiteral("type")), QStringLiteral("lower"));
}

TEST_F(ShapeRecordReading, CountsBeyondTheRecordFailBeforeAnythingIsMade)
{
    // The count of each list patched to a number the record cannot hold.
    RecordFields f;
    f.Members = {7};
    f.Nodes = {{1, 2}};
    for (const char* version : {"XP.a", "XP.2"}) {
        const QByteArray record = CommonRecord(f, QLatin1String(version));
        const int nameEnd = 4 + static_cast<int>(f.Name.size());
        const int membersAt = nameEnd + 16;
        const int nodesAt = membersAt + 8 + 4;
        for (const int at : {membersAt, membersAt + 8, nodesAt}) {
            // Each patched count is far larger than the bytes left, so reading must fail at each
            // of the three counts.
            for (const int32_t count : {0x7FFFFFFF, 100000, 0x40000000}) {
                QByteArray patched = record;
                qToLittleEndian<qint32>(count, patched.data() + at);
                TMyShape shape(cad);
                EXPECT_FALSE(Read(shape, patched, QLatin1String(version))) << version << " at " << at;
                // The lists hold at most the one entry written, so no list was grown to the
                // patched count before the failure.
                EXPECT_LE(shape.NodeCount(), 1);
                EXPECT_LE(shape.Members().size(), 1u);
            }
        }
    }
}

// Each class read from the independent writer's newest layout and written
// back gives the same bytes: every field is read into its place and written
// from it, in order.
TEST_F(ShapeRecordReading, EveryClassWritesBackWhatItRead)
{
    RecordFields f = Distinct();
    // With a picture the brush keeps its own colour and style, and writes those.
    f.BrushBitmap = test::SolidPicture(4, 4, QColor(1, 2, 3));
    // With a picture, reading replaces the brush colour and style with the surface's defaults, so
    // the record stores those same values to write back byte for byte.
    f.BrushColor = cad.Brush().Color();
    f.BrushStyle = static_cast<uint8_t>(cad.Brush().Style());
    const QString xpa = QStringLiteral("XP.a");
    const struct {
        const char* className;
        QByteArray own;
    } cases[] = {
        {"TMyRectangle", {}},
        {"TMyEllipse", {}},
        {"TMyGroup", {}},
        {"TMyCombine", {}},
        {"TMyPolyBezier", {}},
        {"TMyLine", test::LineFields(-20, 45, 7, 2)},
        {"TMyPolyLine", test::LineFields(15, 10, 0, 3)},
        {"TMyPolygon", test::LineFields(10, 30, 0, 0)},
        {"TMyRuleLine", test::RuleLineFields(true, 1, QStringLiteral("Fence"))},
        {"TMyElliArc", test::ArcFields(1, 2)},
        {"TMyLinkPoint", test::LinkPointFields(12)},
        {"TMyLineLinkLine", test::LinkPointFields(6)},
        {"TMyLinkLine", test::LinkLineFields(xpa, 3, 1, 0, 0, 1)},
        {"TMyText",
         test::TextFields(xpa, true, false, {QStringLiteral("North"), QString(), QStringLiteral("Gate")}, 2, 0, false)},
        {"TMyImage", test::ImageFields(xpa, test::SolidPicture(5, 3, QColor(9, 99, 199)), true, true, true, -9, 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        // Each class's own fields follow the common record, built by the tests' writer for that
        // class.
        const QByteArray record = CommonRecord(f, xpa) + c.own;
        std::unique_ptr<TMyShape> shape = cad.CreateShapeByClassName(QLatin1String(c.className));
        ASSERT_TRUE(shape);
        ASSERT_TRUE(Read(*shape, record, xpa));
        // Writing the shape read must give exactly the bytes read, so any field out of order or
        // dropped changes the result.
        EXPECT_EQ(RecordOf(*shape), record);
    }
}

// A shape made through its properties, written and read back, has every
// common field but the centre (recomputed by the surface) and HotHandle.
TEST_F(ShapeRecordReading, ARecordWrittenAndReadBackGivesTheSameShape)
{
    TMyRectangle source(cad);
    source.SetName(QStringLiteral("Source_1"));
    source.SetShapeId(41);
    source.SetArrayIndex(2);
    source.SetLayerId(3);
    source.SetParentIndex(0);
    source.Members() = {5, 6};
    source.LinkLines() = {8};
    // An angle set while the shape has no nodes is stored without turning anything, so it reads
    // back as -0.5 and the nodes stay as set.
    source.SetAngle(-0.5f);  // stored: no nodes yet
    source.SetNodes({{0, 0}, {50, 0}, {50, 25}, {0, 25}});
    source.SetRefPoints({{25, 0}});
    source.SetCaptionPos({25, 35});
    source.SetTag(7);
    source.Brush().SetColor(0x224466);
    source.Brush().SetStyle(TBrushStyle::bsFDiagonal);
    source.SetCaption(QString(300, QLatin1Char('k')));  // written as its first 255 characters
    source.SetColorBegin(0x010203);
    source.SetColorEnd(0x040506);
    source.Font().SetName(QStringLiteral("Liberation Sans"));
    source.Font().SetSize(14);
    source.Font().SetColor(0x0000AA);
    source.Font().SetStyle(fsItalic);
    source.SetGradientStyle(TGradientStyle::gsDiamond);
    source.SetInfo(QStringLiteral("A = 1250"));
    source.Pen().SetColor(0xABCDEF);
    source.Pen().SetMode(TPenMode::pmNotXor);
    source.Pen().SetStyle(TPenStyle::psDashDotDot);
    source.Pen().SetWidth(4);
    source.UserData().AddValue(QStringLiteral("Type"), QStringLiteral("NE"));
    source.SetVisible(false);
    // Neither the hot handle nor the centre is in the record: the copy reads them back as 0 and
    // (0,0).
    source.SetHotHandle(3);
    source.SetCenter({999, 999});

    TMyRectangle copy(cad);
    ASSERT_TRUE(Read(copy, RecordOf(source), QStringLiteral("XP.a")));
    EXPECT_EQ(copy.Name(), source.Name());
    EXPECT_EQ(copy.ShapeId(), 41);
    EXPECT_EQ(copy.ArrayIndex(), 2);
    EXPECT_EQ(copy.LayerId(), 3);
    EXPECT_EQ(copy.ParentIndex(), 0);
    EXPECT_EQ(copy.Members(), source.Members());
    EXPECT_EQ(copy.LinkLines(), source.LinkLines());
    EXPECT_EQ(copy.Nodes(), source.Nodes());
    EXPECT_EQ(copy.RefPoints(), source.RefPoints());
    EXPECT_EQ(copy.CaptionPos(), source.CaptionPos());
    EXPECT_EQ(copy.Tag(), 7);
    EXPECT_EQ(copy.Angle(), -0.5f);
    EXPECT_TRUE(copy.Brush().SameAs(source.Brush()));
    EXPECT_EQ(copy.Caption(), source.Caption().left(255));
    EXPECT_EQ(copy.ColorBegin(), source.ColorBegin());
    EXPECT_EQ(copy.ColorEnd(), source.ColorEnd());
    EXPECT_TRUE(copy.Font().SameAs(source.Font()));
    EXPECT_EQ(copy.GradientStyle(), TGradientStyle::gsDiamond);
    // The copy's pattern equals the source's because both are built from the same brush style.
    EXPECT_EQ(copy.PatternBitmap().Image, source.PatternBitmap().Image);
    EXPECT_EQ(copy.Info(), source.Info());
    EXPECT_TRUE(copy.Pen().SameAs(source.Pen()));
    EXPECT_EQ(copy.UserData().GetValue(QStringLiteral("Type")), QStringLiteral("NE"));
    EXPECT_FALSE(copy.Visible());
    EXPECT_EQ(copy.IsFlipHorz(), source.IsFlipHorz());
    EXPECT_EQ(copy.IsFlipVert(), source.IsFlipVert());
    EXPECT_EQ(copy.HotHandle(), 0);
    EXPECT_EQ(copy.Center(), TMyPoint{});
}

}  // namespace
}  // namespace desktop::components::cad
