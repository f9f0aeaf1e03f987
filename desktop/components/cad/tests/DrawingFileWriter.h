#pragma once
// Writes drawing files of every version from a description, so that tests
// and benchmarks make their own fixtures. It writes the bytes itself, the way
// the files' original writer laid them out (counted texts with their full
// length and length mod 256 characters, 80-bit extended floats through the
// machine's own long double), independently of the reader it checks.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "desktop/components/cad/MyTypes.h"
#include "platform/vcl/Colors.h"

namespace desktop::components::cad {
class TMyShape;
}

namespace desktop::components::cad::test {

using platform::vcl::TColor;

// The part of a shape record that every class shares. Fields that a version
// does not store are left out when that version is written.
struct RecordFields {
    QString Name = QStringLiteral("Shape0");
    int ShapeId = 0;
    int ArrayIndex = 0;
    int LayerId = 0;
    int ParentIndex = -1;
    std::vector<int> Members;
    std::vector<int> LinkLines;
    TArrMyPoint Nodes;
    TArrMyPoint RefPoints;
    TMyPoint CaptionPos;
    int Tag = 0;
    float Angle = 0;
    QImage BrushBitmap;
    TColor BrushColor = 0xFFFFFF;
    uint8_t BrushStyle = 0;
    QString Caption;
    TColor ColorBegin = 0xFAFAFA;
    TColor ColorEnd = 0;
    QString FontName = QStringLiteral("Arial");
    uint8_t FontCharset = 1;
    TColor FontColor = 0;
    int FontHeight = -13;
    int FontSize = 10;
    uint8_t FontPitch = 0;
    int FontPixelsPerInch = 96;
    uint8_t FontStyle = 0;
    uint8_t GradientStyle = 23;
    QString Info;
    TColor PenColor = 0;
    uint8_t PenMode = 4;
    uint8_t PenStyle = 0;
    int PenWidth = 1;
    std::vector<std::pair<QString, QString>> UserData;
    bool FlipHorz = false;
    bool FlipVert = false;
    bool Visible = true;
};

// One shape of a drawing: its class name and record. Record, when set, is
// written as it stands in place of the common fields and OwnFields.
struct ShapeFixture {
    QString ClassName = QStringLiteral("TMyRectangle");
    RecordFields Common;
    QByteArray OwnFields;
    std::optional<QByteArray> Record;
};

struct LayerFixture {
    QString Name;
    int Id = 0;
    int Visible = 1;
};

struct DrawingFixture {
    // Padded with blanks to 64 bytes unless it is that long already.
    QByteArray Magic = "Vostrel Component";
    QString Version = QStringLiteral("XP.a");
    int Width = 400;
    int Height = 300;
    uint8_t Unit = 1;
    QImage Background;
    int BkBitmapMode = 2;
    double Ratio = 1.0;
    std::vector<LayerFixture> Layers = {{QStringLiteral("Layer0"), 0, 1}};
    int CurrentLayerId = 0;
    std::vector<ShapeFixture> Shapes;
    // Stored in place of the number of shapes, to make a file that lies.
    std::optional<int32_t> StoredShapeCount;
    std::optional<int32_t> StoredLayerCount;
};

// The version texts of drawing files, oldest first.
inline const char* const kDrawingVersions[] = {"XP.2", "XP.3", "XP.4", "XP.5", "XP.6",
                                               "XP.7", "XP.8", "XP.9", "XP.a"};

// A 24-bit picture of one colour.
QImage SolidPicture(int w, int h, QColor color);

// The whole file.
QByteArray DrawingBytes(const DrawingFixture& drawing);
// Where the shapes' records start in the file.
int ShapesOffset(const DrawingFixture& drawing);
// The common record in the layout of the version.
QByteArray CommonRecord(const RecordFields& fields, const QString& version);

// The classes' own fields, in the layout of the version where it matters.
QByteArray LineFields(int arrowAngle = 10, uint8_t arrowLength = 30, uint8_t arrowOffset = 0, uint8_t arrowStyle = 0);
QByteArray RuleLineFields(bool showUserInfo, uint8_t tickStyle, const QString& userInfo);
QByteArray ArcFields(uint8_t arcMode, uint8_t arcStyle);
QByteArray LinkPointFields(uint8_t size);
QByteArray LinkLineFields(const QString& version, int startShape, int startRef, int endShape, int endRef,
                          uint8_t drawStyle = 0);
QByteArray TextFields(const QString& version, bool isBorder, bool isSolid, const std::vector<QString>& lines,
                      uint8_t vAlignment = 1, uint8_t hAlignment = 2, bool wordWrap = true);
QByteArray ImageFields(const QString& version, const QImage& picture, bool transparent, bool border = false,
                       bool grayScale = false, int brightness = 0, int contrast = 0);
// A bitmap block: the size and the BMP image, or a size of 0 for none.
QByteArray BitmapBlock(const QImage& picture);

// The shape's record as the shape writes it (the newest layout).
QByteArray RecordOf(const TMyShape& shape);
// A fixture that writes the shape's own record.
ShapeFixture FixtureOf(const TMyShape& shape);

// Writes the bytes to the file; False when it could not be written.
bool WriteFile(const QString& path, const QByteArray& bytes);

}  // namespace desktop::components::cad::test
