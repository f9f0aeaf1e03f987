// TMyShape: the part of a shape's record in a drawing file that every shape
// class shares. Writers always write the newest layout ("XP.a"); readers take
// the layout of the surface's FileVersion, which decides whether points and
// the angle are 80-bit extended floats or Singles and which of the later
// fields are present.
#include <algorithm>

#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/MyShape.h"
#include "desktop/components/cad/ShapeStream.h"

namespace desktop::components::cad {

namespace {

// What a record of one file version holds.
struct RecordLayout {
    // Bytes of one coordinate of the nodes and reference points, and of the
    // angle: 10 (extended), 4 (Single) or 0 (no coordinates stored).
    int pointBytes = 0;
    // Bytes of one coordinate of the caption position; 0 when absent.
    int captionBytes = 0;
    bool tagAndAngle = false;
    bool reserved8 = false;
    bool reserved2 = false;
    bool userData = false;
    bool flags = false;
};

RecordLayout LayoutOf(int version)
{
    const bool known = version >= kVersionXP2;
    const bool extended = version >= kVersionXP3 && version <= kVersionXP5;
    const bool singles = version >= kVersionXP6;
    RecordLayout layout;
    layout.pointBytes = extended ? 10 : singles ? 4 : 0;
    layout.captionBytes = version == kVersionXP2 || extended ? 10 : singles ? 4 : 0;
    layout.tagAndAngle = extended || singles;
    layout.reserved8 = known && version != kVersionXP7;
    layout.reserved2 = known && version <= kVersionXP5;
    layout.userData = version >= kVersionXP8;
    layout.flags = version >= kVersionXP9;
    return layout;
}

float ReadCoordinate(TStreamReader& reader, int bytes)
{
    return bytes == 10 ? reader.ReadExtended() : reader.ReadSingle();
}

TMyPoint ReadPoint(TStreamReader& reader, int coordinateBytes)
{
    const float x = ReadCoordinate(reader, coordinateBytes);
    return {x, ReadCoordinate(reader, coordinateBytes)};
}

// A counted list of points; without coordinates the points are (0, 0).
TArrMyPoint ReadPoints(TStreamReader& reader, int coordinateBytes)
{
    // Points without coordinates take no bytes, but a count that the rest
    // of the file could not hold at one byte each belongs to no real drawing
    // and would only ask for memory.
    const int count = reader.ReadCount(std::max(1, 2 * coordinateBytes));
    TArrMyPoint points(static_cast<size_t>(count));
    if (coordinateBytes > 0) {
        for (TMyPoint& p : points)
            p = ReadPoint(reader, coordinateBytes);
    }
    return points;
}

TMyShapeNo ReadIndexes(TStreamReader& reader)
{
    const int count = reader.ReadCount(4);
    TMyShapeNo indexes(static_cast<size_t>(count));
    for (int& index : indexes)
        index = reader.ReadInt32();
    return indexes;
}

void WriteIndexes(TStreamWriter& writer, const TMyShapeNo& indexes)
{
    writer.WriteInt32(static_cast<int32_t>(indexes.size()));
    for (const int index : indexes)
        writer.WriteInt32(index);
}

void WritePoints(TStreamWriter& writer, const TArrMyPoint& points)
{
    writer.WriteInt32(static_cast<int32_t>(points.size()));
    for (const TMyPoint& p : points) {
        writer.WriteSingle(p.X);
        writer.WriteSingle(p.Y);
    }
}

bool IsIdentStart(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }

}  // namespace

bool TMyShape::IsValidName(const QString& name)
{
    if (name.isEmpty())
        return true;
    if (!IsIdentStart(name.front()))
        return false;
    return std::all_of(name.begin() + 1, name.end(),
                       [](QChar c) { return IsIdentStart(c) || (c >= u'0' && c <= u'9'); });
}

void TMyShape::SaveToStream(TStreamWriter& writer) const
{
    writer.WriteCountedText(name_);
    writer.WriteInt32(shapeId_);
    writer.WriteInt32(arrayIndex_);
    writer.WriteInt32(layerId_);
    writer.WriteInt32(parentIndex_);
    WriteIndexes(writer, members_);
    WriteIndexes(writer, linkLines_);
    WritePoints(writer, nodes_);
    WritePoints(writer, refPoints_);
    writer.WriteSingle(captionPos_.X);
    writer.WriteSingle(captionPos_.Y);
    writer.WriteInt32(tag_);
    writer.WriteSingle(angle_);
    writer.WriteBitmap(brush_.Bitmap());
    writer.WriteColor(brush_.Color());
    writer.WriteByte(static_cast<uint8_t>(brush_.Style()));
    writer.WriteCountedText(caption_);
    writer.WriteColor(colorBegin_);
    writer.WriteColor(colorEnd_);
    writer.WriteCountedText(font_.Name());
    writer.WriteByte(font_.Charset());
    writer.WriteColor(font_.Color());
    writer.WriteInt32(font_.Height());
    writer.WriteInt32(font_.Size());
    writer.WriteByte(static_cast<uint8_t>(font_.Pitch()));
    writer.WriteInt32(font_.PixelsPerInch());
    writer.WriteByte(font_.Style());
    writer.WriteInt32(0);
    writer.WriteInt32(0);
    writer.WriteByte(static_cast<uint8_t>(gradientStyle_));
    writer.WriteCountedText(info_);
    writer.WriteColor(pen_.Color());
    writer.WriteByte(static_cast<uint8_t>(pen_.Mode()));
    writer.WriteByte(static_cast<uint8_t>(pen_.Style()));
    writer.WriteInt32(pen_.Width());
    writer.WriteInt32(userData_.Count());
    for (const TUserDataRecord& pair : userData_.Pairs()) {
        writer.WriteCountedText(pair.Name);
        writer.WriteCountedText(pair.Value);
    }
    writer.WriteBoolean(isFlipHorz_);
    writer.WriteBoolean(isFlipVert_);
    writer.WriteBoolean(visible_);
}

void TMyShape::LoadFromStream(TStreamReader& reader)
{
    const RecordLayout layout = LayoutOf(FileVersionOrder(TrimText(cad_.FileVersion())));

    const QString name = reader.ReadCountedText();
    if (!IsValidName(name)) {
        reader.Fail();
        return;
    }
    SetName(name);
    shapeId_ = reader.ReadInt32();
    arrayIndex_ = reader.ReadInt32();
    layerId_ = reader.ReadInt32();
    SetParentIndex(reader.ReadInt32());
    Members() = ReadIndexes(reader);
    linkLines_ = ReadIndexes(reader);
    SetNodes(ReadPoints(reader, layout.pointBytes));
    SetRefPoints(ReadPoints(reader, layout.pointBytes));
    if (layout.captionBytes > 0)
        SetCaptionPos(ReadPoint(reader, layout.captionBytes));
    if (layout.tagAndAngle) {
        SetTag(reader.ReadInt32());
        angle_ = ReadCoordinate(reader, layout.pointBytes);
    }

    // A brush picture takes the place of the colour and style stored after it.
    const QImage brushPicture = reader.ReadBitmap();
    const TColor brushColor = reader.ReadColor();
    const auto brushStyle = static_cast<TBrushStyle>(reader.ReadByte());
    if (!brushPicture.isNull()) {
        brush_.SetBitmap(brushPicture);
    } else {
        brush_.SetColor(brushColor);
        brush_.SetStyle(brushStyle);
    }

    caption_ = reader.ReadCountedText();
    colorBegin_ = reader.ReadColor();
    colorEnd_ = reader.ReadColor();
    // The size is read after the height and decides the final height.
    font_.SetName(reader.ReadCountedText());
    font_.SetCharset(reader.ReadByte());
    font_.SetColor(reader.ReadColor());
    font_.SetHeight(reader.ReadInt32());
    font_.SetSize(reader.ReadInt32());
    font_.SetPitch(static_cast<TFontPitch>(reader.ReadByte()));
    font_.SetPixelsPerInch(reader.ReadInt32());
    font_.SetStyle(reader.ReadByte());
    if (layout.reserved8)
        reader.Skip(8);
    gradientStyle_ = static_cast<TGradientStyle>(reader.ReadByte());
    BuildGradientPattern();
    if (layout.reserved2)
        reader.Skip(2);

    info_ = reader.ReadCountedText();
    pen_.SetColor(reader.ReadColor());
    pen_.SetMode(static_cast<TPenMode>(reader.ReadByte()));
    pen_.SetStyle(static_cast<TPenStyle>(reader.ReadByte()));
    pen_.SetWidth(reader.ReadInt32());

    if (layout.userData) {
        // A pair takes at least its two lengths.
        const int pairs = reader.ReadCount(8);
        for (int i = 0; i < pairs && reader.Ok(); ++i) {
            const QString pairName = reader.ReadCountedText();
            const QString value = reader.ReadCountedText();
            if (reader.Ok())
                userData_.AddValue(pairName, value);
        }
    }
    if (layout.flags) {
        isFlipHorz_ = reader.ReadBoolean();
        isFlipVert_ = reader.ReadBoolean();
        visible_ = reader.ReadBoolean();
    }
    ExtentChanged();
}

}  // namespace desktop::components::cad
