// The desktop's background and folder pictures, the bench's drag-in
// animation, the add-ins animation, the search window's page icons, and the
// program's icon and splash picture.

#include <QLinearGradient>
#include <QPainterPath>

#include <cmath>
#include <map>
#include <memory>

#include "desktop/components/DeferredIcon.h"
#include "desktop/components/pictures/ButtonImages.h"
#include "desktop/components/pictures/KindPictures.h"
#include "desktop/components/pictures/Motifs.h"
#include "desktop/components/pictures/PictureKit.h"
#include "desktop/components/pictures/Pictures.h"

namespace desktop::pictures {

namespace c = kit::colour;
using kit::Pen;
using kit::Shade;
using platform::vcl::clBlack;
using platform::vcl::clFuchsia;

namespace {

// Graph paper of the snap-to-grid steps: faint lines every 12 pixels, stronger
// every 48 (a quadrant) and 96 (the whole box). Drawn without smoothing so that
// no pixel mixes with the black ground, which is keyed out.
QImage GraphPaper()
{
    const int side = 96;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    const auto line = [&](int at, const QColor& colour) {
        p.fillRect(QRect(at, 0, 1, side), colour);
        p.fillRect(QRect(0, at, side, 1), colour);
    };
    for (int at = 12; at < side; at += 12)
        line(at, QColor(0xE6, 0xEB, 0xF0));
    line(48, QColor(0xD2, 0xDA, 0xE2));
    line(0, QColor(0xBE, 0xC9, 0xD4));
    return image;
}

// The drag-in animation: a file leaves a folder for the bench in five steps;
// the drag state shows a tile held with the move arrows.
QImage WizardFrame(int frame)
{
    return kit::Render(48, 16, [frame](QPainter& p) {
        const Pen pen(p, QPointF(0, 0), 16);
        if (frame == AniWizardDragFrame) {
            motif::Tile(Pen(p, QPointF(16, 0), 16));
            motif::Arrow(pen, 14, 16, 2, 16, c::Slate, 1.5);
            motif::Arrow(Pen(p, QPointF(32, 0), 16), 2, 16, 30, 16, c::Slate, 1.5);
            return;
        }
        const int step = frame % 5;
        motif::Folder(Pen(p, QPointF(0, 0), 16));
        // The bench: a plank at the right.
        p.fillRect(QRect(34, 11, 14, 2), c::Ochre);
        p.fillRect(QRect(36, 13, 2, 3), Shade(c::Ochre, -0.35));
        p.fillRect(QRect(44, 13, 2, 3), Shade(c::Ochre, -0.35));
        // The file travels along an arc from the folder to the plank.
        const double t = step / 4.0;
        const double x = 6 + t * 32;
        const double y = 4 - std::sin(t * M_PI) * 3 + t * 1;
        motif::Page(Pen(p, QPointF(x, y), 10, 1, true), 5, 1, 22, 30, motif::PageContent::Blank);
        if (step < 4)
            for (int d = 1; d <= 2; ++d)
                p.fillRect(QRectF(x - d * 3, y + 6, 1.5, 1.5), c::InkFaint);
    });
}

// The add-ins control: a puzzle piece with a glint passing over it.
QImage AddinsFrame(int frame)
{
    return kit::Render(32, 32, [frame](QPainter& p) {
        DrawButtonImage(p, QPointF(0, 0), 32, biAddIns);
        QPainterPath piece;
        piece.addRect(QRectF(4, 11, 18, 18));
        piece.addEllipse(QPointF(13, 8), 4.5, 4.5);
        piece.addEllipse(QPointF(25, 20), 4.5, 4.5);
        p.save();
        p.setClipPath(piece.simplified());
        const double x = -12 + frame * 7;
        QLinearGradient glint(x, 0, x + 10, 0);
        glint.setColorAt(0, QColor(255, 255, 255, 0));
        glint.setColorAt(0.5, QColor(255, 255, 255, 150));
        glint.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(QRectF(x, 0, 10, 32), glint);
        p.restore();
    });
}

QImage SearchIcon(int page)
{
    return kit::Render(48, 48, [page](QPainter& p) {
        const Pen pen(p, QPointF(0, 0), 48);
        if (page == 0)
            motif::Stack(pen.Sub(0, 0, 27));
        else
            motif::KnowledgeElement(pen.Sub(0, 0, 27));
        motif::Magnifier(pen.Sub(12, 12, 20));
    });
}

// The program's mark: a teal tile holding a white K whose arms end in tiles.
QImage IconImage(int size)
{
    return kit::Render(size, size, [size](QPainter& p) {
        const Pen pen(p, QPointF(0, 0), size);
        QPainterPath plate;
        plate.addRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
        const QPainterPath mapped = pen.Map(plate);
        p.fillPath(mapped, kit::BodyBrush(c::Teal, mapped.boundingRect(), false));
        pen.Stroke(plate, Shade(c::Teal, -0.4));
        const double w = size < 24 ? 3.2 : 3.6;
        pen.Line(10, 7, 10, 25, c::Paper, w / pen.Weight() * pen.Unit());
        QPainterPath arms;
        arms.moveTo(20, 9);
        arms.lineTo(12, 16);
        arms.lineTo(20, 23);
        p.strokePath(pen.Map(arms), QPen(c::Paper, w * pen.Unit(), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        pen.FillBox(19.5, 5, 7, 7, c::Amber, 1.5);
        pen.FillBox(19.5, 20, 7, 7, c::Paper, 1.5);
    });
}

QImage Splash()
{
    const int w = 547, h = 388;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, h);
    ground.setColorAt(0, QColor(0xF7, 0xF9, 0xFB));
    ground.setColorAt(1, QColor(0xDF, 0xE7, 0xEE));
    p.fillRect(image.rect(), ground);
    // A quiet field of tiles towards the right, fading to the left.
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 7; ++col) {
            const int x = 250 + col * 42 + (row % 2) * 21, y = 24 + row * 42;
            const int alpha = std::max(0, 16 + col * 9 - row * 3);
            const QColor colour = (row * 7 + col) % 5 == 0 ? c::Amber : (row + col) % 3 == 0 ? c::Teal : c::Slate;
            QColor fill = colour;
            fill.setAlpha(alpha);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(QRectF(x, y, 34, 34), 6, 6);
        }
    p.drawImage(48, 56, IconImage(96));
    p.fillRect(QRect(0, h - 4, w, 4), c::Teal);
    return image;
}

}  // namespace

const TBitmapList& BackgroundImages()
{
    static const auto list = [] {
        auto made = std::make_unique<TBitmapList>();
        made->AddDrawn(GraphPaper, clBlack);
        made->AddDrawn(
            [] { return kit::OnMagenta(kit::Render(32, 32, [](QPainter& p) { motif::Folder(Pen(p, QPointF(0, 0), 32)); })); },
            clFuchsia);
        return made;
    }();
    return *list;
}

const TBitmapList& GraphicAnimations()
{
    static const auto list = [] {
        auto made = std::make_unique<TBitmapList>();
        for (int frame = 0; frame <= AniWizardDragFrame; ++frame)
            made->AddDrawn([frame] { return WizardFrame(frame); });
        return made;
    }();
    return *list;
}

const TBitmapList& KelvoAddinsFrames()
{
    static const auto list = [] {
        auto made = std::make_unique<TBitmapList>();
        for (int frame = 0; frame < 8; ++frame)
            made->AddDrawn([frame] { return AddinsFrame(frame); });
        return made;
    }();
    return *list;
}

QPixmap SearchPageIcon(int page)
{
    if (page != 0 && page != 1)
        return QPixmap();
    static const QImage icons[2] = {SearchIcon(0), SearchIcon(1)};
    return QPixmap::fromImage(icons[page]);
}

QImage ApplicationIconImage(int size)
{
    static std::map<int, QImage> made;
    if (size <= 0)
        return QImage();
    auto& image = made[size];
    if (image.isNull())
        image = IconImage(size);
    return image;
}

QIcon ApplicationIcon()
{
    // Each size drawn when first shown: a window on a platform that shows no
    // icon never draws it, and a 16-pixel picture of it draws only that.
    return components::SizedPictureIcon({16, 32, 48, 64}, [](int size) { return ApplicationIconImage(size); });
}

QImage SplashPicture()
{
    static const QImage image = Splash();
    return image;
}

}  // namespace desktop::pictures
