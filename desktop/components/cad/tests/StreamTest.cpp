// Drawing-file records: the numbers, texts and bitmap blocks of the stream
// helper, and each shape class's own fields after the common record.
#include <gtest/gtest.h>

#include <QBuffer>

#include <cmath>
#include <limits>

#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/LineShapes.h"
#include "desktop/components/cad/LinkShapes.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/ShapeStream.h"
#include "desktop/components/cad/tests/DrawingFileWriter.h"
#include "desktop/components/cad/tests/ProbeShapes.h"

namespace desktop::components::cad {
namespace {

using test::BoxNodes;

// Each int is cast to char, so only its low eight bits are kept and values such as 0xFE or 200
// land as exactly those bytes; expected byte strings can then be written with no casts for values
// above 127.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values)
        out.append(static_cast<char>(v));
    return out;
}

// What the writer puts into a fresh buffer.
template <class Fn>
QByteArray Written(Fn write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TStreamWriter writer(buffer);
    write(writer);
    // Checked here so that a failed write fails the calling test, even when that test then
    // compares only part of the bytes.
    EXPECT_TRUE(writer.Ok());
    return bytes;
}

// A reader over the bytes, kept with its buffer.
struct Reading {
    // Members are built in declaration order, so buffer is set on bytes after the data has been
    // moved in, and reader is built over buffer before the body opens it for reading.
    explicit Reading(QByteArray data) : bytes(std::move(data)), buffer(&bytes)
    {
        buffer.open(QIODevice::ReadOnly);
    }
    QByteArray bytes;
    QBuffer buffer;
    TStreamReader reader{buffer};
};

// The whole record as SaveToStream writes it, common record included, which is why the record
// tests compare only its tail with right().
QByteArray RecordOf(const TMyShape& shape)
{
    return Written([&](TStreamWriter& w) { shape.SaveToStream(w); });
}

// Reads the record into the shape; True when it was read whole and nothing is left.
bool ReadRecord(TMyShape& shape, const QByteArray& record)
{
    Reading r(record);
    shape.LoadFromStream(r.reader);
    // Requiring atEnd also fails a load that reads fewer bytes than the record holds, so a field
    // left unread is caught as well as one read past the end.
    return r.reader.Ok() && r.buffer.atEnd();
}

TEST(ShapeStream, NumbersAreLittleEndian)
{
    // Seven values of widths 4, 8, 1, 1, 4, 8 and 4 give 30 bytes, each value lowest byte first:
    // the 64-bit value appears as 8 down to 1.
    const QByteArray bytes = Written([](TStreamWriter& w) {
        w.WriteInt32(-2);
        w.WriteInt64(0x0102030405060708LL);
        w.WriteByte(200);
        w.WriteBoolean(true);
        w.WriteSingle(1.5f);
        w.WriteDouble(-0.25);
        w.WriteColor(0x00FF8040);
    });
    EXPECT_EQ(bytes, Bytes({0xFE, 0xFF, 0xFF, 0xFF, 8, 7, 6, 5, 4, 3, 2, 1, 200, 1, 0, 0, 0xC0, 0x3F, 0, 0, 0, 0, 0,
                            0, 0xD0, 0xBF, 0x40, 0x80, 0xFF, 0}));
    Reading r(bytes);
    EXPECT_EQ(r.reader.ReadInt32(), -2);
    EXPECT_EQ(r.reader.ReadInt64(), 0x0102030405060708LL);
    EXPECT_EQ(r.reader.ReadByte(), 200);
    EXPECT_TRUE(r.reader.ReadBoolean());
    EXPECT_EQ(r.reader.ReadSingle(), 1.5f);
    EXPECT_EQ(r.reader.ReadDouble(), -0.25);
    EXPECT_EQ(r.reader.ReadColor(), 0x00FF8040u);
    EXPECT_TRUE(r.reader.Ok());
    // Any byte but 0 is True.
    Reading seven(Bytes({7, 0}));
    EXPECT_TRUE(seven.reader.ReadBoolean());
    EXPECT_FALSE(seven.reader.ReadBoolean());
}

TEST(ShapeStream, ExtendedFloatsOfOlderFiles)
{
    const struct {
        QByteArray bytes;
        float value;
    } cases[] = {
        {Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}), 1.0f},
        {Bytes({0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0}), -2.5f},
        {Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 0.0f},
        {Bytes({0, 0, 0, 0, 0, 0, 0, 0xC8, 0x05, 0x40}), 100.0f},
    };
    for (const auto& c : cases) {
        Reading r(c.bytes);
        EXPECT_EQ(r.reader.ReadExtended(), c.value);
        // Writing the same value must produce these ten bytes exactly, so reader and writer agree
        // on the layout both ways.
        EXPECT_EQ(Written([&](TStreamWriter& w) { w.WriteExtended(c.value); }), c.bytes) << c.value;
    }
    // Values with no exact float form are checked only through a write and a read, against the
    // value cast to float with EXPECT_FLOAT_EQ, which allows a few units in the last place.
    for (const double v : {123.456, -0.001, 1e30}) {
        Reading r(Written([&](TStreamWriter& w) { w.WriteExtended(v); }));
        EXPECT_FLOAT_EQ(r.reader.ReadExtended(), static_cast<float>(v));
    }
}

TEST(ShapeStream, CountedTextsKeepTheLowByteOfTheirLength)
{
    // A four-byte length, then one byte per character with nothing after it.
    EXPECT_EQ(Written([](TStreamWriter& w) { w.WriteCountedText(QStringLiteral("abc")); }),
              Bytes({3, 0, 0, 0, 'a', 'b', 'c'}));
    // A stored L of 300 is followed by only 300 mod 256 = 44 characters.
    QByteArray stored = Bytes({0x2C, 0x01, 0, 0}) + QByteArray(44, 'x');
    stored += Bytes({77, 0, 0, 0});
    Reading r(stored);
    EXPECT_EQ(r.reader.ReadCountedText(), QString(44, QLatin1Char('x')));
    // The 77 read next proves the reader took the 4-byte length plus exactly 44 characters.
    EXPECT_EQ(r.reader.ReadInt32(), 77);
    EXPECT_TRUE(r.reader.Ok());

    // Texts of 256 characters or more are written cut to 255, with L 255,
    // so the length always agrees with the bytes; shorter ones whole.
    for (const int length : {255, 256, 300, 511, 512}) {
        // Ending in 'z' makes a cut visible: for 256 characters and more the 255 characters kept
        // end in 'y'.
        const QString text = QString(length - 1, QLatin1Char('y')) + QLatin1Char('z');
        const QByteArray bytes = Written([&](TStreamWriter& w) {
            w.WriteCountedText(text);
            w.WriteInt32(77);
        });
        // For each length, 4 bytes of length, 255 of characters and 4 of the following number: 255
        // itself is kept whole and every longer text is cut.
        ASSERT_EQ(bytes.size(), 4 + 255 + 4) << length;
        EXPECT_EQ(bytes.left(4), Bytes({255, 0, 0, 0}));
        Reading back(bytes);
        EXPECT_EQ(back.reader.ReadCountedText(), text.left(255)) << length;
        EXPECT_EQ(back.reader.ReadInt32(), 77);
        EXPECT_TRUE(back.reader.Ok());
    }

    // A fixed text takes exactly the given width: the 7 characters are padded with 3 spaces to 10
    // bytes and no length is stored.
    EXPECT_EQ(Written([](TStreamWriter& w) { w.WriteFixedText(QStringLiteral("Vostrel"), 10); }),
              QByteArray("Vostrel   "));
}

TEST(ShapeStream, ReadingPastTheEndFailsTheReader)
{
    Reading r(Bytes({1, 2}));
    // Two bytes cannot hold a 32-bit number: the read gives 0 and the reader is marked failed.
    EXPECT_EQ(r.reader.ReadInt32(), 0);
    EXPECT_FALSE(r.reader.Ok());
    EXPECT_EQ(r.reader.ReadByte(), 0);
    EXPECT_EQ(r.reader.ReadCountedText(), QString());

    // A fixed text running past the end is cut there; the next number fails.
    Reading fixed(QByteArray("Vost"));
    // ReadFixedText asks for 64 bytes but gets the 4 that are left, and that alone does not fail
    // the reader.
    EXPECT_EQ(fixed.reader.ReadFixedText(64), QStringLiteral("Vost"));
    EXPECT_TRUE(fixed.reader.Ok());
    fixed.reader.ReadInt32();
    EXPECT_FALSE(fixed.reader.Ok());

    // A counted text whose characters are missing.
    Reading counted(Bytes({5, 0, 0, 0, 'a', 'b'}));
    // The length says 5 but only 2 characters follow.
    counted.reader.ReadCountedText();
    EXPECT_FALSE(counted.reader.Ok());
}

TEST(ShapeStream, CountsBeyondTheStreamStopBeforeTheyLoop)
{
    Reading big(Bytes({0xE8, 0x03, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}));  // 1000 items of 4 bytes
    // 1000 items of 4 bytes need 4000 bytes but only 8 remain, so the count is 0 and the reader
    // fails instead of letting a caller loop 1000 times.
    EXPECT_EQ(big.reader.ReadCount(4), 0);
    EXPECT_FALSE(big.reader.Ok());
    Reading fits(Bytes({2, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // 2 items of 4 bytes fill the 8 remaining bytes exactly, so the count stands.
    EXPECT_EQ(fits.reader.ReadCount(4), 2);
    Reading negative(Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
    // -1 gives a count of 0 without marking the reader failed.
    EXPECT_EQ(negative.reader.ReadCount(4), 0);
    EXPECT_TRUE(negative.reader.Ok());
}

TEST(ShapeStream, FileVersionsInTheirOrder)
{
    // The order is a number for comparing versions; the match is case-sensitive, so 'XP.A' and an
    // empty text are unknown and give -1.
    EXPECT_EQ(FileVersionOrder(QStringLiteral("XP.2")), 0);
    EXPECT_EQ(FileVersionOrder(QStringLiteral("XP.7")), kVersionXP7);
    EXPECT_EQ(FileVersionOrder(QStringLiteral("XP.9")), kVersionXP9);
    EXPECT_EQ(FileVersionOrder(QStringLiteral("XP.a")), kVersionXPa);
    EXPECT_EQ(FileVersionOrder(QStringLiteral("XP.A")), -1);
    EXPECT_EQ(FileVersionOrder(QString()), -1);
}

TEST(ShapeStream, BitmapBlocks)
{
    // One red pixel in the far corner makes a flipped or shifted picture fail the comparison.
    QImage picture(5, 3, QImage::Format_RGB888);
    picture.fill(QColor(10, 200, 30));
    picture.setPixelColor(4, 2, QColor(255, 0, 0));
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(TMyCAD::WriteBitmapBlock(buffer, &picture));
        // A null image and an empty image are each written as a block with no picture, which the
        // two reads below report as no value.
        ASSERT_TRUE(TMyCAD::WriteBitmapBlock(buffer, nullptr));
        const QImage empty;
        ASSERT_TRUE(TMyCAD::WriteBitmapBlock(buffer, &empty));
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    std::optional<QImage> read;
    ASSERT_TRUE(TMyCAD::ReadBitmapBlock(buffer, read));
    ASSERT_TRUE(read.has_value());
    // Compared after conversion to RGB888 so that only size and pixels count, whatever format the
    // reader produced.
    EXPECT_EQ(read->convertToFormat(QImage::Format_RGB888), picture);
    // No picture is a count of 0 and nothing after it.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(TMyCAD::ReadBitmapBlock(buffer, read));
        EXPECT_FALSE(read.has_value());
    }
    EXPECT_TRUE(buffer.atEnd());

    // Each case starts with the block's 8-byte count; the cases that succeed are the ones with no
    // picture.
    const struct {
        QByteArray bytes;
        bool ok;
    } cases[] = {
        {Bytes({0, 0, 0, 0, 0, 0, 0, 0}), true},
        {Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), true},  // negative: none
        {bytes.left(20), false},                                          // ends inside the block
        {Bytes({0, 0, 0, 0, 0, 0, 0, 0x40}), false},                      // larger than any stream
        {Bytes({4, 0, 0, 0, 0, 0, 0, 0, 'n', 'o', 'n', 'e'}), false},     // no BMP image
        {Bytes({0, 0, 0}), false},
    };
    for (const auto& c : cases) {
        QByteArray data = c.bytes;
        QBuffer in(&data);
        in.open(QIODevice::ReadOnly);
        EXPECT_EQ(TMyCAD::ReadBitmapBlock(in, read), c.ok) << data.toHex().toStdString();
        if (c.ok) {
            EXPECT_FALSE(read.has_value());
        }
    }
}

TEST(ShapeStream, TextBytesAreTheFirstCharactersOnly)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // WriteTextBytes writes exactly the given number of bytes: the first 3 characters, nothing for
    // 0, and 'ab' padded with two zero bytes to 4.
    EXPECT_TRUE(TMyCAD::WriteTextBytes(buffer, QStringLiteral("Hello"), 3));
    EXPECT_TRUE(TMyCAD::WriteTextBytes(buffer, QStringLiteral("Hello"), 0));
    EXPECT_TRUE(TMyCAD::WriteTextBytes(buffer, QStringLiteral("ab"), 4));
    EXPECT_EQ(bytes, QByteArray("Hel") + QByteArray("ab\0\0", 4));
}

class ShapeRecordTest : public ::testing::Test {
protected:
    // The newest layout 'XP.a', so each record below holds every field its class stores.
    ShapeRecordTest() { cad.SetFileVersion(QStringLiteral("XP.a")); }
    TMyCAD cad{nullptr, 96};
};

TEST_F(ShapeRecordTest, LineFieldsFollowTheCommonRecord)
{
    TMyLine line(cad);
    line.SetNodes({{0, 0}, {10, 10}});
    line.SetArrowAngle(-20);
    line.SetArrowLength(45);
    line.SetArrowOffset(7);
    line.SetArrowStyle(TArrowStyle::ARight);
    const QByteArray record = RecordOf(line);
    // The line's own fields are the last seven bytes: the arrow angle as a 32-bit number, here
    // -20, then length, offset and style one byte each, ARight stored as 2.
    EXPECT_EQ(record.right(7), Bytes({0xEC, 0xFF, 0xFF, 0xFF, 45, 7, 2}));

    // TMyPolyLine and TMyPolygon are held as TMyLine and load the same record, so they read the
    // line's field layout unchanged.
    std::vector<std::unique_ptr<TMyLine>> copies;
    copies.push_back(std::make_unique<TMyLine>(cad));
    copies.push_back(std::make_unique<TMyPolyLine>(cad));
    copies.push_back(std::make_unique<TMyPolygon>(cad));
    for (const auto& copy : copies) {
        ASSERT_TRUE(ReadRecord(*copy, record));
        EXPECT_EQ(copy->ArrowAngle(), -20);
        EXPECT_EQ(copy->ArrowLength(), 45);
        EXPECT_EQ(copy->ArrowOffset(), 7);
        EXPECT_EQ(copy->ArrowStyle(), TArrowStyle::ARight);
    }
    // A record that ends inside the fields fails.
    TMyLine cut(cad);
    // Dropping 2 bytes leaves the offset and style unread, and ReadRecord reports it.
    EXPECT_FALSE(ReadRecord(cut, record.left(record.size() - 2)));
}

TEST_F(ShapeRecordTest, RulerAddsItsTextAndTicks)
{
    TMyRuleLine ruler(cad);
    ruler.SetShowUserInfo(true);
    ruler.SetTickStyle(TTickStyle::tsNone);
    ruler.SetUserInfo(QStringLiteral("Fence"));
    const QByteArray record = RecordOf(ruler);
    // The ruler's own defaults are stored as they stand: angle 10, length 20, offset 0 and arrow
    // style 3, read back as ADouble; then ShowUserInfo, the tick style, and the user info as a
    // counted text.
    EXPECT_EQ(record.right(7 + 2 + 9), Bytes({10, 0, 0, 0, 20, 0, 3, 1, 1, 5, 0, 0, 0, 'F', 'e', 'n', 'c', 'e'}));
    TMyRuleLine copy(cad);
    ASSERT_TRUE(ReadRecord(copy, record));
    EXPECT_TRUE(copy.ShowUserInfo());
    EXPECT_EQ(copy.TickStyle(), TTickStyle::tsNone);
    EXPECT_EQ(copy.UserInfo(), QStringLiteral("Fence"));
    EXPECT_EQ(copy.ArrowStyle(), TArrowStyle::ADouble);
}

TEST_F(ShapeRecordTest, ArcKeepsModeAndStyle)
{
    TMyElliArc arc(cad);
    arc.SetArcMode(TArcMode::amEllipse);
    arc.SetArcStyle(TArcStyle::asSector);
    const QByteArray record = RecordOf(arc);
    EXPECT_EQ(record.right(2), Bytes({1, 2}));
    TMyElliArc copy(cad);
    ASSERT_TRUE(ReadRecord(copy, record));
    EXPECT_EQ(copy.ArcMode(), TArcMode::amEllipse);
    EXPECT_EQ(copy.ArcStyle(), TArcStyle::asSector);
}

TEST_F(ShapeRecordTest, ClassesWithoutFieldsWriteTheCommonRecordOnly)
{
    TMyShape plain(cad);
    plain.SetNodes(BoxNodes(1, 2, 3, 4));
    const QByteArray common = RecordOf(plain);
    TMyPolyBezier curve(cad);
    TMyRectangle rectangle(cad);
    TMyEllipse ellipse(cad);
    TMyGroup group(cad);
    TMyCombine combine(cad);
    for (TMyShape* shape : std::initializer_list<TMyShape*>{&curve, &rectangle, &ellipse, &group, &combine}) {
        shape->SetNodes(BoxNodes(1, 2, 3, 4));
        // Only sizes are compared: with the same nodes each of these classes adds no bytes after
        // the common record.
        EXPECT_EQ(RecordOf(*shape).size(), common.size()) << shape->ClassName().toStdString();
    }
}

TEST_F(ShapeRecordTest, TextLinesAndAlignmentsOnlyInTheNewestLayout)
{
    TMyText text(cad);
    text.SetIsBorder(true);
    text.SetIsSolid(false);
    text.SetLines({QStringLiteral("North"), QString(), QStringLiteral("Gate")});
    text.SetHAlignment(TAlignment::taRightJustify);
    text.SetVAlignment(TVAlignment::vaBottom);
    text.SetWordWrap(false);
    const QByteArray record = RecordOf(text);
    // Two flag bytes, a 4-byte line count of 3, each line as a counted text with the empty one as
    // a zero length alone, then horizontal and vertical alignment and the word-wrap byte: 30 bytes
    // in all.
    EXPECT_EQ(record.right(2 + 4 + 9 + 4 + 8 + 3),
              Bytes({1, 0, 3, 0, 0, 0, 5, 0, 0, 0, 'N', 'o', 'r', 't', 'h', 0, 0, 0, 0, 4, 0, 0, 0, 'G', 'a', 't', 'e',
                     2, 1, 0}));
    TMyText copy(cad);
    ASSERT_TRUE(ReadRecord(copy, record));
    EXPECT_TRUE(copy.IsBorder());
    EXPECT_FALSE(copy.IsSolid());
    EXPECT_EQ(copy.Lines(), text.Lines());
    EXPECT_EQ(copy.HAlignment(), TAlignment::taRightJustify);
    EXPECT_EQ(copy.VAlignment(), TVAlignment::vaBottom);
    EXPECT_FALSE(copy.WordWrap());

    // "XP.9" records end after the two flags: no lines, the default alignments.
    QByteArray older = Written([&](TStreamWriter& w) { text.TMyShape::SaveToStream(w); });
    older += Bytes({1, 0});
    // The layout read is taken from the surface's file version, so it is set before the load.
    cad.SetFileVersion(QStringLiteral("XP.9"));
    TMyText old(cad);
    ASSERT_TRUE(ReadRecord(old, older));
    EXPECT_TRUE(old.IsBorder());
    EXPECT_FALSE(old.IsSolid());
    EXPECT_TRUE(old.Lines().isEmpty());
    EXPECT_EQ(old.HAlignment(), TAlignment::taCenter);
    EXPECT_EQ(old.VAlignment(), TVAlignment::vaMiddle);
    EXPECT_TRUE(old.WordWrap());
}

TEST_F(ShapeRecordTest, PictureFieldsGrowWithTheVersion)
{
    TMyImage image(cad);
    QImage picture(4, 2, QImage::Format_RGB888);
    picture.fill(QColor(1, 2, 3));
    image.SetBitmap(picture);
    image.SetTransparent(true);
    image.SetBorder(true);
    image.SetGrayScale(true);
    image.SetBrightness(-9);
    image.SetContrast(12);
    TMyImage copy(cad);
    ASSERT_TRUE(ReadRecord(copy, RecordOf(image)));
    EXPECT_EQ(copy.Bitmap().Image, image.Bitmap().Image);
    EXPECT_TRUE(copy.Transparent());
    EXPECT_TRUE(copy.Border());
    EXPECT_TRUE(copy.GrayScale());
    EXPECT_EQ(copy.Brightness(), -9);
    EXPECT_EQ(copy.Contrast(), 12);

    // The picture's own fields as each version stores them.
    const QByteArray block = Written([&](TStreamWriter& w) { w.WriteBitmap(picture); });
    const struct {
        const char* version;
        QByteArray after;
        bool border, gray;
        int brightness, contrast;
    } cases[] = {
        {"XP.6", Bytes({1}), false, false, 0, 0},
        {"XP.8", Bytes({1, 1}), true, false, 0, 0},
        {"XP.9", Bytes({1, 1, 1, 5, 0, 0, 0, 0xFB, 0xFF, 0xFF, 0xFF}), true, true, 5, -5},
        {"XP.a", Bytes({1, 1, 1, 5, 0, 0, 0, 0xFB, 0xFF, 0xFF, 0xFF}), true, true, 5, -5},
        {"XP.x", Bytes({1}), false, false, 0, 0},  // an unknown version has none of the later fields
    };
    // From 'XP.6' only the transparent flag follows; 'XP.8' adds the border flag; 'XP.9' and
    // 'XP.a' add the gray-scale flag and brightness and contrast as 32-bit numbers, here 5 and -5.
    for (const auto& c : cases) {
        TMyImage read(cad);
        Reading r(block + c.after);
        // LoadImageFields takes the version order as an argument rather than from the surface, so
        // one surface serves every case.
        read.LoadImageFields(r.reader, FileVersionOrder(QLatin1String(c.version)));
        EXPECT_TRUE(r.reader.Ok()) << c.version;
        EXPECT_TRUE(r.buffer.atEnd()) << c.version;
        EXPECT_EQ(read.Bitmap().Width(), 4);
        EXPECT_TRUE(read.Transparent());
        EXPECT_EQ(read.Border(), c.border) << c.version;
        EXPECT_EQ(read.GrayScale(), c.gray);
        EXPECT_EQ(read.Brightness(), c.brightness);
        EXPECT_EQ(read.Contrast(), c.contrast);
    }
    // A record without a picture reads an empty one.
    TMyImage none(cad);
    // An 8-byte count of 0 means no picture; the ninth byte is the transparent flag.
    Reading r(Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0}));
    none.LoadImageFields(r.reader, FileVersionOrder(QStringLiteral("XP.6")));
    EXPECT_TRUE(r.reader.Ok());
    EXPECT_TRUE(none.Bitmap().Empty());
    EXPECT_FALSE(none.Transparent());
}

TEST_F(ShapeRecordTest, LinkPointsAndJunctionsAddTheirSize)
{
    TMyShape plain(cad);
    plain.SetNodes(BoxNodes(1, 2, 3, 4));
    TMyLinkPoint point(cad);
    point.SetNodes(BoxNodes(1, 2, 3, 4));
    point.SetSize(12);
    const QByteArray record = RecordOf(point);
    EXPECT_EQ(record.size(), RecordOf(plain).size() + 1);
    EXPECT_EQ(record.right(1), Bytes({12}));
    TMyLineLinkLine junction(cad);
    // A TMyLineLinkLine loads the link point's record, so both share this layout of the common
    // record plus one size byte.
    ASSERT_TRUE(ReadRecord(junction, record));
    EXPECT_EQ(junction.Size(), 12);
    TMyLinkPoint cut(cad);
    EXPECT_FALSE(ReadRecord(cut, record.left(record.size() - 1)));
}

TEST_F(ShapeRecordTest, LinkLineEndsFollowTheLineFieldsAndTheStyleFromXP5On)
{
    TMyLinkLine line(cad);
    line.SetNodes({{0, 0}, {10, 0}, {10, 10}});
    line.SetArrowStyle(TArrowStyle::ALeft);
    line.SetStartShapeIndex(3);
    line.SetStartRefIndex(1);
    line.SetEndShapeIndex(258);
    line.SetEndRefIndex(0);
    line.SetLinkLineDrawStyle(TLinkLineDrawStyle::lldsFree);
    line.SetAutoRoute(false);
    const QByteArray record = RecordOf(line);
    // The line's arrow fields, the four ends, the draw style.
    EXPECT_EQ(record.right(7 + 17), Bytes({10, 0, 0, 0, 30, 0, 1, 3, 0, 0, 0, 1, 0, 0, 0, 2, 1, 0, 0, 0, 0, 0, 0, 1}));

    const struct {
        const char* version;
        bool withStyle;
        TLinkLineDrawStyle style;
    } cases[] = {
        {"XP.a", true, TLinkLineDrawStyle::lldsFree},
        {"XP.5 ", true, TLinkLineDrawStyle::lldsFree},  // versions are compared trimmed
        {"XP.4", false, TLinkLineDrawStyle::lldsHV},
        {"XP.2", false, TLinkLineDrawStyle::lldsHV},
    };
    // The line's own fields after a common record of each version.
    const QByteArray own = record.mid(Written([&](TStreamWriter& w) { line.TMyShape::SaveToStream(w); }).size());
    for (const auto& c : cases) {
        cad.SetFileVersion(QLatin1String(c.version));
        TMyLinkLine copy(cad);
        copy.SetAutoRoute(false);
        // A common record built in the version's own layout, so the reader finds the line's fields
        // right after it.
        const QByteArray stored = test::CommonRecord({}, QLatin1String(c.version)) + own;
        // Before 'XP.5' the draw style byte is not stored, so it is dropped here and the style
        // stays lldsHV.
        ASSERT_TRUE(ReadRecord(copy, c.withStyle ? stored : stored.left(stored.size() - 1))) << c.version;
        EXPECT_EQ(copy.ArrowStyle(), TArrowStyle::ALeft);
        EXPECT_EQ(copy.StartShapeIndex(), 3);
        EXPECT_EQ(copy.StartRefIndex(), 1);
        EXPECT_EQ(copy.EndShapeIndex(), 258);
        EXPECT_EQ(copy.EndRefIndex(), 0);
        EXPECT_EQ(copy.LinkLineDrawStyle(), c.style) << c.version;
        EXPECT_TRUE(copy.AutoRoute());  // never stored: every line read is routed whole
    }
    cad.SetFileVersion(QStringLiteral("XP.a"));
    TMyLinkLine cut(cad);
    // Three bytes short cuts into the end ref index, so the load fails.
    EXPECT_FALSE(ReadRecord(cut, record.left(record.size() - 3)));
}

TEST_F(ShapeRecordTest, LinkLineEndWithANegativeIndexIsFree)
{
    TMyLinkLine line(cad);
    line.SetStartShapeIndex(-7);
    line.SetStartRefIndex(2);
    line.SetEndShapeIndex(-1);
    line.SetEndRefIndex(5);
    TMyLinkLine copy(cad);
    ASSERT_TRUE(ReadRecord(copy, RecordOf(line)));
    // A negative shape index, -7 here as well as -1, is read back as -1 and sets that end's ref
    // index to -1 too, even though 2 and 5 were stored.
    EXPECT_EQ(copy.StartShapeIndex(), -1);
    EXPECT_EQ(copy.StartRefIndex(), -1);
    EXPECT_EQ(copy.EndShapeIndex(), -1);
    EXPECT_EQ(copy.EndRefIndex(), -1);
}

}  // namespace
}  // namespace desktop::components::cad
