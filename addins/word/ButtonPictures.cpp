/*
 * Draws the 16 x 16 toolbar faces with QPainter on RGB32 images filled with the face grey, and
 * writes the missing ones as BMP files. DrawButtonPicture picks the drawing by button number.
 * PlaceButtonPictures creates the folder, skips names already present in any letter case, and
 * stops at the first file that fails to save.
 */
#include "addins/word/ButtonPictures.h"

#include <QPainter>
#include <QPolygon>

#include "platform/paths/Paths.h"

namespace addins::word {
namespace {

const QColor kFace(0xC0, 0xC0, 0xC0);  // the button face grey
const QColor kInk(0x00, 0x00, 0x00);
const QColor kText(0x00, 0x00, 0x80);
const QColor kHighlight(0xFF, 0xFF, 0x00);

// A page with a folded top-right corner, its text lines in navy; the lines in
// [firstMarked, lastMarked] stand on a highlight band.
void DrawPage(QPainter& p, int firstMarked, int lastMarked)
{
    p.setPen(kInk);
    p.setBrush(Qt::white);
    // The outline is cut at the top right; the polyline after it draws the fold.
    p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(10, 1), QPoint(12, 3), QPoint(12, 14), QPoint(3, 14)}));
    p.drawPolyline(QPolygon({QPoint(10, 1), QPoint(10, 3), QPoint(12, 3)}));
    const int lines[] = {5, 7, 9, 11};
    // Each marked line gets a band 3 pixels tall, from y - 1 to y + 1. DrawPage(p, 1, 2) bands the
    // lines at y 7 and 9, covering rows 6 to 10; DrawPage(p, -1, -1) bands none.
    for (int i = 0; i < 4; ++i) {
        if (i >= firstMarked && i <= lastMarked)
            p.fillRect(QRect(4, lines[i] - 1, 8, 3), kHighlight);
    }
    // The text lines are drawn after the bands, so they lie on top of the highlight.
    p.setPen(kText);
    for (int y : lines)
        p.drawLine(5, y, 10, y);
}

}  // namespace

void DrawCamera(QPainter& p)
{
    p.setPen(kInk);
    p.setBrush(QColor(0x40, 0x40, 0x40));
    p.drawRect(4, 3, 3, 2);    // viewfinder bump
    p.drawRect(1, 5, 13, 8);   // body
    p.setBrush(QColor(0x00, 0x60, 0xE0));
    p.drawEllipse(QPoint(7, 9), 3, 3);  // lens
    p.setPen(Qt::white);
    p.drawPoint(6, 8);                  // lens glint
    p.fillRect(QRect(11, 6, 2, 2), Qt::white);  // flash
}

std::string ButtonPictureName(int button) { return "KelvoWord" + std::to_string(button) + ".bmp"; }

QImage DrawButtonPicture(int button)
{
    if (button < 1 || button > kButtonCount)
        return {};
    QImage picture(kButtonSize, kButtonSize, QImage::Format_RGB32);
    picture.fill(kFace);
    QPainter p(&picture);
    // Antialiasing is off to keep hard pixel edges at this size.
    p.setRenderHint(QPainter::Antialiasing, false);
    switch (button) {
    case 1:
        DrawPage(p, -1, -1);
        break;
    case 2:
        DrawCamera(p);
        break;
    case 3:
        DrawPage(p, 1, 2);
        break;
    }
    // Painting ends before the image is returned, so the returned image holds every drawn pixel.
    p.end();
    return picture;
}

bool PlaceButtonPictures(const std::string& folder, std::string* error)
{
    if (!platform::paths::CreateFolders(folder)) {
        if (error)
            *error = "cannot create the folder " + folder;
        return false;
    }
    for (int button = 1; button <= kButtonCount; ++button) {
        const std::string name = ButtonPictureName(button);
        // An existing file is kept, not redrawn.
        if (platform::paths::FindNoCase(folder, name))
            continue;
        const std::string path = platform::paths::Join(folder, name);
        if (!DrawButtonPicture(button).save(QString::fromStdString(path), "BMP")) {
            if (error)
                *error = "cannot write " + path;
            // Pictures written before the failure stay in the folder.
            return false;
        }
    }
    return true;
}

}  // namespace addins::word
