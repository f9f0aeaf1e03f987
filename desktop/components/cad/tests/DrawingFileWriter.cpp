/*
 * Builds drawing-file bytes from fixture descriptions. HeaderBytes lays out the fixed header, the
 * layer table and the shape count. DrawingBytes then appends, for each shape, a 16-byte padded
 * class name and its record. A record is either given whole, or built from CommonRecord plus the
 * class's own fields from helpers such as LineFields or ImageFields. The version text, turned into
 * a position by Order, decides which fields a record holds and whether coordinates are 10-byte
 * extended floats, 4-byte singles or absent. Bytes is the little-endian appender they all share,
 * and RecordOf and FixtureOf take a record straight from a live shape.
 */
#include "desktop/components/cad/tests/DrawingFileWriter.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <cstring>
#include <limits>

#include "desktop/components/cad/MyShape.h"
#include "desktop/components/cad/ShapeStream.h"

namespace desktop::components::cad::test {

namespace {

// Extended keeps only the first 10 bytes of a long double. Those bytes hold the whole value only
// when long double has a 64-bit significand, so the build stops wherever it does not.
static_assert(std::numeric_limits<long double>::digits == 64, "the extended floats are the x87 format");

// Little-endian bytes appended to a buffer.
class Bytes {
public:
    // Grows with every call. Callers read it when done, or assign it first to start from bytes
    // made elsewhere, as RuleLineFields does with LineFields().
    QByteArray out;

    void Int32(int32_t v)
    {
        char raw[4];
        // qToLittleEndian orders the bytes the same on any host, so the file layout does not
        // depend on the machine the tests run on.
        qToLittleEndian<qint32>(v, raw);
        out.append(raw, 4);
    }
    void Int64(int64_t v)
    {
        char raw[8];
        qToLittleEndian<qint64>(v, raw);
        out.append(raw, 8);
    }
    void Byte(uint8_t v) { out.append(static_cast<char>(v)); }
    void Color(TColor v) { Int32(static_cast<int32_t>(v)); }
    void Single(float v)
    {
        uint32_t bits = 0;
        // The float's bit pattern, not its numeric value, is stored; memcpy copies it without
        // breaking aliasing rules, so 1.0f is written as the int 0x3F800000.
        std::memcpy(&bits, &v, 4);
        Int32(static_cast<int32_t>(bits));
    }
    void Double(double v)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, 8);
        Int64(static_cast<int64_t>(bits));
    }
    void Extended(double v)
    {
        // Widening a double to long double is exact. The zeroed buffer is as large as the type,
        // but only its first 10 bytes are appended, which drops the padding.
        const long double wide = v;
        char raw[sizeof(long double)] = {};
        std::memcpy(raw, &wide, sizeof(long double));
        out.append(raw, 10);
    }
    // The full length, then length mod 256 characters, as the files' writer did.
    void Counted(const QString& text)
    {
        // For a 300-character text the count 300 is written, then only 44 characters (300 mod
        // 256), so a reader has to take the remainder of the count to know how many bytes follow.
        Int32(static_cast<int32_t>(text.size()));
        out.append(text.toLatin1().left(static_cast<int>(text.size() % 256)));
    }
    void Fixed(const QByteArray& text, int n)
    {
        // Longer texts are cut to n and shorter ones padded with blanks, so the field is always n
        // bytes; an empty array gives n blanks.
        QByteArray bytes = text.left(n);
        bytes.append(QByteArray(n - bytes.size(), ' '));
        out.append(bytes);
    }
    void Bitmap(const QImage& picture) { out.append(BitmapBlock(picture)); }
};

// What a record of a version holds, by the version's position among the
// version texts ("XP.2" 0 .. "XP.a" 8, -1 for any other text).
// The version text is compared trimmed, as the reader does.
int Order(const QString& version) { return FileVersionOrder(TrimText(version)); }

QByteArray HeaderBytes(const DrawingFixture& d)
{
    Bytes b;
    b.Fixed(d.Magic, 64);
    // A 64-byte field of blanks.
    b.Fixed(QByteArray(64, ' '), 64);
    b.Fixed(d.Version.toLatin1(), 16);
    b.Fixed(QByteArray(), 10);
    b.Fixed(QByteArray(), 64);
    // The field order from here on must match the reader's header. ShapesOffset measures this
    // exact sequence.
    b.Int32(0);
    b.Int32(d.Width);
    b.Int32(d.Height);
    b.Byte(d.Unit);
    b.Bitmap(d.Background);
    b.Int32(d.BkBitmapMode);
    b.Double(d.Ratio);
    // When StoredLayerCount is set it replaces the real count, yet every entry of Layers is still
    // written, so a file can claim more or fewer layers than it holds.
    b.Int32(d.StoredLayerCount.value_or(static_cast<int32_t>(d.Layers.size())));
    for (const LayerFixture& layer : d.Layers) {
        b.Counted(layer.Name);
        b.Int32(layer.Id);
        b.Int32(layer.Visible);
    }
    b.Int32(d.CurrentLayerId);
    // Like the layer count, this may lie; DrawingBytes appends one record per entry in Shapes
    // whatever this says.
    b.Int32(d.StoredShapeCount.value_or(static_cast<int32_t>(d.Shapes.size())));
    return b.out;
}

}  // namespace

QImage SolidPicture(int w, int h, QColor color)
{
    // Format_RGB888 gives 24 bits per pixel, matching the header's description of the picture.
    QImage picture(w, h, QImage::Format_RGB888);
    picture.fill(color);
    return picture;
}

QByteArray BitmapBlock(const QImage& picture)
{
    QByteArray image;
    // A null picture leaves the image empty, so its block is just an 8-byte size of 0.
    if (!picture.isNull()) {
        QBuffer buffer(&image);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "BMP");
    }
    Bytes b;
    b.Int64(image.size());
    b.out.append(image);
    return b.out;
}

QByteArray CommonRecord(const RecordFields& f, const QString& version)
{
    // Order gives -1 for an unknown text. That fails every v >= 0 test below, so such versions
    // also skip the fields that all known versions write.
    const int v = Order(version);
    // Coordinates are 10-byte extended floats from kVersionXP3 to kVersionXP5 and 4-byte singles
    // from kVersionXP6 on. Below kVersionXP3, and for unknown texts, they are neither.
    const bool extended = v >= kVersionXP3 && v <= kVersionXP5;
    const bool singles = v >= kVersionXP6;
    Bytes b;
    auto coordinate = [&](float value, bool asExtended) {
        if (asExtended)
            b.Extended(value);
        else
            b.Single(value);
    };
    auto points = [&](const TArrMyPoint& list) {
        b.Int32(static_cast<int32_t>(list.size()));
        // The count is written for every version. For "XP.2" three nodes therefore take 4 bytes,
        // against 4 + 3*20 for extended floats and 4 + 3*8 for singles.
        if (!extended && !singles)
            return;  // "XP.2" and unknown versions store no coordinates
        for (const TMyPoint& p : list) {
            coordinate(p.X, extended);
            coordinate(p.Y, extended);
        }
    };
    auto indexes = [&](const std::vector<int>& list) {
        b.Int32(static_cast<int32_t>(list.size()));
        for (const int i : list)
            b.Int32(i);
    };
    b.Counted(f.Name);
    b.Int32(f.ShapeId);
    b.Int32(f.ArrayIndex);
    b.Int32(f.LayerId);
    b.Int32(f.ParentIndex);
    indexes(f.Members);
    indexes(f.LinkLines);
    points(f.Nodes);
    points(f.RefPoints);
    // The caption position is written from "XP.2" on, as extended floats for every version before
    // kVersionXP6 (!singles). So "XP.2" stores an extended caption even though it stores no node
    // coordinates; unknown versions skip it.
    if (v == kVersionXP2 || extended || singles) {
        coordinate(f.CaptionPos.X, !singles);
        coordinate(f.CaptionPos.Y, !singles);
    }
    // Tag and angle exist only where coordinates are stored, so from kVersionXP3 on.
    if (extended || singles) {
        b.Int32(f.Tag);
        coordinate(f.Angle, extended);
    }
    b.Bitmap(f.BrushBitmap);
    b.Color(f.BrushColor);
    b.Byte(f.BrushStyle);
    b.Counted(f.Caption);
    b.Color(f.ColorBegin);
    b.Color(f.ColorEnd);
    b.Counted(f.FontName);
    b.Byte(f.FontCharset);
    b.Color(f.FontColor);
    b.Int32(f.FontHeight);
    b.Int32(f.FontSize);
    b.Byte(f.FontPitch);
    b.Int32(f.FontPixelsPerInch);
    b.Byte(f.FontStyle);
    // Two zero ints are written for every known version except kVersionXP7.
    if (v >= 0 && v != kVersionXP7) {
        b.Int32(0);
        b.Int32(0);
    }
    b.Byte(f.GradientStyle);
    // Two zero bytes follow the gradient style only up to kVersionXP5.
    if (v >= 0 && v <= kVersionXP5)
        b.out.append(QByteArray(2, '\0'));
    b.Counted(f.Info);
    b.Color(f.PenColor);
    b.Byte(f.PenMode);
    b.Byte(f.PenStyle);
    b.Int32(f.PenWidth);
    // From kVersionXP8 the user data follows as a pair count and then counted name and value
    // texts, kept in vector order.
    if (v >= kVersionXP8) {
        b.Int32(static_cast<int32_t>(f.UserData.size()));
        for (const auto& [name, value] : f.UserData) {
            b.Counted(name);
            b.Counted(value);
        }
    }
    if (v >= kVersionXP9) {
        b.Byte(f.FlipHorz);
        b.Byte(f.FlipVert);
        b.Byte(f.Visible);
    }
    return b.out;
}

// Builds the header again only to measure it, so the offset always agrees with DrawingBytes for
// the same fixture.
int ShapesOffset(const DrawingFixture& drawing) { return static_cast<int>(HeaderBytes(drawing).size()); }

QByteArray DrawingBytes(const DrawingFixture& drawing)
{
    QByteArray out = HeaderBytes(drawing);
    for (const ShapeFixture& shape : drawing.Shapes) {
        Bytes b;
        b.Fixed(shape.ClassName.toLatin1(), 16);
        out.append(b.out);
        // A given Record is written as it stands, ignoring Common, OwnFields and the version.
        // Otherwise the common part is laid out for the drawing's version and OwnFields follows
        // unchanged, so OwnFields must already match that version.
        out.append(shape.Record ? *shape.Record : CommonRecord(shape.Common, drawing.Version) + shape.OwnFields);
    }
    return out;
}

QByteArray LineFields(int arrowAngle, uint8_t arrowLength, uint8_t arrowOffset, uint8_t arrowStyle)
{
    Bytes b;
    b.Int32(arrowAngle);
    b.Byte(arrowLength);
    b.Byte(arrowOffset);
    b.Byte(arrowStyle);
    return b.out;
}

QByteArray RuleLineFields(bool showUserInfo, uint8_t tickStyle, const QString& userInfo)
{
    Bytes b;
    // Starts from LineFields with its default arrows, so a rule-line record opens with the 7 bytes
    // of a plain line.
    b.out = LineFields();
    b.Byte(showUserInfo);
    b.Byte(tickStyle);
    b.Counted(userInfo);
    return b.out;
}

QByteArray ArcFields(uint8_t arcMode, uint8_t arcStyle)
{
    Bytes b;
    b.Byte(arcMode);
    b.Byte(arcStyle);
    return b.out;
}

QByteArray LinkPointFields(uint8_t size)
{
    Bytes b;
    b.Byte(size);
    return b.out;
}

QByteArray LinkLineFields(const QString& version, int startShape, int startRef, int endShape, int endRef,
                          uint8_t drawStyle)
{
    Bytes b;
    b.out = LineFields();
    b.Int32(startShape);
    b.Int32(startRef);
    b.Int32(endShape);
    b.Int32(endRef);
    // The draw style byte is stored only from kVersionXP5 on; earlier versions end after the four
    // ints.
    if (Order(version) >= kVersionXP5)
        b.Byte(drawStyle);
    return b.out;
}

QByteArray TextFields(const QString& version, bool isBorder, bool isSolid, const std::vector<QString>& lines,
                      uint8_t vAlignment, uint8_t hAlignment, bool wordWrap)
{
    Bytes b;
    b.Byte(isBorder);
    b.Byte(isSolid);
    // Only kVersionXPa stores the text lines, alignments and wrapping. For every other version the
    // record is just the two flag bytes, and lines is dropped.
    if (Order(version) == kVersionXPa) {
        b.Int32(static_cast<int32_t>(lines.size()));
        for (const QString& line : lines)
            b.Counted(line);
        b.Byte(vAlignment);
        b.Byte(hAlignment);
        b.Byte(wordWrap);
    }
    return b.out;
}

QByteArray ImageFields(const QString& version, const QImage& picture, bool transparent, bool border, bool grayScale,
                       int brightness, int contrast)
{
    const int v = Order(version);
    Bytes b;
    b.Bitmap(picture);
    b.Byte(transparent);
    // Border from kVersionXP7, and the grey, brightness and contrast fields from kVersionXP9, each
    // appended after the older fields.
    if (v >= kVersionXP7)
        b.Byte(border);
    if (v >= kVersionXP9) {
        b.Byte(grayScale);
        b.Int32(brightness);
        b.Int32(contrast);
    }
    return b.out;
}

QByteArray RecordOf(const TMyShape& shape)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The shape writes itself through the stream writer into the in-memory buffer, so the bytes
    // follow the shape's own layout whatever version a drawing claims.
    TStreamWriter writer(buffer);
    shape.SaveToStream(writer);
    return bytes;
}

ShapeFixture FixtureOf(const TMyShape& shape)
{
    ShapeFixture fixture;
    fixture.ClassName = shape.ClassName();
    // With Record set, DrawingBytes writes these bytes in place of Common and OwnFields.
    fixture.Record = RecordOf(shape);
    return fixture;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // False when the file cannot be opened or when fewer bytes are written than given. Truncate
    // removes any longer content left from an earlier file.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace desktop::components::cad::test
