/*
 * Draws the visio:: pictures with QPainter and writes the ones a folder lacks. kIcons fixes the
 * order: its index picks the drawing in DrawIcon, where indices 0 to 3 have their own routines and
 * 4 to 7 are results-chain kinds. Icons are 16 x 16 ARGB images, encoded by hand as single-image
 * ICO files in IconFileBytes. The association picture is drawn at 24 x 24 on white and saved as
 * BMP through Qt. PlaceAddonPictures ties these together, and AddonPictureNames supplies the names
 * it writes.
 */
#include "addins/visio/AddonPictures.h"

#include <QFile>
#include <QPainter>
#include <QPolygon>
#include <QtEndian>

#include "addins/word/ButtonPictures.h"
#include "platform/paths/Paths.h"

namespace addins::visio {
namespace {

const QColor kInk(0x00, 0x00, 0x00);
const QColor kVisio(0x6B, 0x4C, 0xA0);
const QColor kKelvo(0x1E, 0x5A, 0xB4);

// The position of each name is the index DrawIcon draws, so reordering the list changes which
// picture each file gets.
const char* const kIcons[] = {"KelvoVisio1.ico", "KelvoVisio2.ico", "KelvoVisio3.ico", "Pexo.ico",
                              "Bitmap4.ico",     "Bitmap5.ico",     "Bitmap6.ico",     "Bitmap7.ico"};

// A page with two boxes joined by a line: the whole drawing.
void DrawDrawing(QPainter& p)
{
    p.setPen(kInk);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon({QPoint(2, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(2, 14)}));
    p.setBrush(kVisio);
    p.drawRect(4, 4, 3, 3);
    p.drawRect(8, 9, 3, 3);
    p.drawLine(7, 6, 9, 9);
}

// Two shapes inside a dashed selection frame.
void DrawSelection(QPainter& p)
{
    p.setPen(QPen(kInk, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(1, 1, 13, 13);
    p.setPen(kInk);
    p.setBrush(kVisio);
    p.drawRect(3, 4, 4, 4);
    p.setBrush(QColor(0xF0, 0xC0, 0x30));
    p.drawEllipse(QPoint(10, 10), 2, 2);
}

// The Kelvo mark: a blue tile with a white K, drawn in `size` pixels.
void DrawKelvoMark(QPainter& p, int size)
{
    p.setPen(kInk);
    p.setBrush(kKelvo);
    // The half-pixel offset puts the one-pixel outline on pixel centres.
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
    // Coordinates are given on a 16-unit grid and scaled. At 16 pixels s is 1; at 24 pixels s is
    // 1.5 and the strokes are 3 pixels wide.
    const double s = size / 16.0;
    p.setPen(QPen(Qt::white, 2 * s, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(5 * s, 3 * s), QPointF(5 * s, 13 * s));
    p.drawLine(QPointF(11.5 * s, 3 * s), QPointF(6 * s, 8 * s));
    p.drawLine(QPointF(7 * s, 7.5 * s), QPointF(11.5 * s, 13 * s));
}

// The kinds 4 to 7 match the icon indices 4 to 7. Any other value draws nothing and leaves the
// picture transparent.
void DrawChainKind(QPainter& p, int kind)
{
    p.setPen(kInk);
    switch (kind) {
    case 4:  // Initiative
        p.setBrush(QColor(0x9C, 0xC3, 0xE6));
        p.drawRect(2, 3, 11, 9);
        break;
    case 5:  // Outcome
        p.setBrush(QColor(0xA9, 0xD1, 0x8E));
        p.drawEllipse(1, 3, 13, 9);
        break;
    case 6:  // Assumption
        p.setBrush(QColor(0xFF, 0xE6, 0x99));
        p.drawPolygon(QPolygon({QPoint(1, 5), QPoint(7, 2), QPoint(13, 5), QPoint(13, 10), QPoint(7, 13),
                                QPoint(1, 10)}));
        break;
    case 7:  // Contribution
        p.setBrush(kInk);
        p.drawLine(2, 8, 10, 8);
        p.drawPolygon(QPolygon({QPoint(10, 4), QPoint(14, 8), QPoint(10, 12)}));
        break;
    }
}

QImage DrawIcon(int index)
{
    QImage picture(kIconSize, kIconSize, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    // Antialiasing is off so that the small shapes stay crisp and fully opaque or fully
    // transparent.
    p.setRenderHint(QPainter::Antialiasing, false);
    switch (index) {
    case 0:
        DrawDrawing(p);
        break;
    case 1:
        addins::word::DrawCamera(p);
        break;
    case 2:
        DrawSelection(p);
        break;
    case 3:
        DrawKelvoMark(p, kIconSize);
        break;
    default:
        DrawChainKind(p, index);
        break;
    }
    // The painter must be finished before the image is returned.
    p.end();
    return picture;
}

void Append16(QByteArray& bytes, quint16 value)
{
    // ICO and BMP fields are little-endian, whatever the machine's byte order.
    const quint16 le = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&le), sizeof le);
}

void Append32(QByteArray& bytes, quint32 value)
{
    const quint32 le = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&le), sizeof le);
}

}  // namespace

std::vector<std::string> AddonPictureNames()
{
    std::vector<std::string> names(std::begin(kIcons), std::end(kIcons));
    names.push_back(kAssociationPicture);
    return names;
}

QImage DrawAddonPicture(const std::string& fileName)
{
    for (int i = 0; i < static_cast<int>(std::size(kIcons)); ++i)
        if (fileName == kIcons[i])
            return DrawIcon(i);
    if (fileName == kAssociationPicture) {
        // RGB32 on white, because the BMP written here keeps no transparency.
        QImage picture(24, 24, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter p(&picture);
        DrawKelvoMark(p, 24);
        return picture;
    }
    return {};
}

QByteArray IconFileBytes(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    // Each mask row is padded to a multiple of four bytes. For a width of 16, (16 + 31) / 32 × 4
    // gives 4 bytes per row.
    const int maskRow = ((w + 31) / 32) * 4;
    // For a 16 x 16 icon this is 40 + 1024 + 64 = 1128 bytes: the header, the colours and the
    // mask.
    const quint32 imageBytes = 40 + w * h * 4 + maskRow * h;

    QByteArray bytes;
    Append16(bytes, 0);  // reserved
    Append16(bytes, 1);  // an icon
    Append16(bytes, 1);  // one picture
    // A width or height of 256 or more is written as 0.
    bytes.append(char(w >= 256 ? 0 : w)).append(char(h >= 256 ? 0 : h)).append(char(0)).append(char(0));
    Append16(bytes, 1);   // planes
    Append16(bytes, 32);  // bits a pixel
    Append32(bytes, imageBytes);
    // The image data starts after the 6-byte file header and the 16-byte directory entry, at
    // offset 22.
    Append32(bytes, 6 + 16);
    // The picture as a bitmap of twice its height: the colours, then the mask.
    Append32(bytes, 40);
    Append32(bytes, w);
    // The doubled height covers both the colour rows and the mask rows.
    Append32(bytes, 2 * h);
    Append16(bytes, 1);
    Append16(bytes, 32);
    // Compression, image size, both resolutions and both colour counts are all left at zero.
    for (int i = 0; i < 6; ++i)
        Append32(bytes, 0);
    // Rows are written bottom-up, as BMP data requires, with each pixel in blue, green, red, alpha
    // order.
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const QRgb pixel = image.pixel(x, y);
            bytes.append(char(qBlue(pixel))).append(char(qGreen(pixel))).append(char(qRed(pixel)));
            bytes.append(char(qAlpha(pixel)));
        }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(maskRow, '\0');
        for (int x = 0; x < w; ++x)
            if (qAlpha(image.pixel(x, y)) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        bytes.append(row);
    }
    return bytes;
}

bool PlaceAddonPictures(const std::string& folder, std::string* error)
{
    namespace paths = platform::paths;
    if (!paths::CreateFolders(folder)) {
        if (error)
            *error = "cannot create the folder " + folder;
        return false;
    }
    for (const auto& name : AddonPictureNames()) {
        // A file found under any case, such as pexo.ICO, is kept as it is.
        if (paths::FindNoCase(folder, name))
            continue;
        const std::string path = paths::Join(folder, name);
        const QImage picture = DrawAddonPicture(name);
        bool written = false;
        if (name == kAssociationPicture) {
            written = picture.save(QString::fromStdString(path), "BMP");
        } else {
            QFile file(QString::fromStdString(path));
            const QByteArray bytes = IconFileBytes(picture);
            // A short write counts as a failure.
            written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        }
        if (!written) {
            if (error)
                *error = "cannot write " + path;
            // The loop stops at the first failure, and the files written before it stay.
            return false;
        }
    }
    return true;
}

}  // namespace addins::visio
