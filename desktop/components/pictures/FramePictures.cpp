// The pictures of the main window's own frame: the section pictures, the
// frame and menu-strip buttons, the resize grip, the arrows, and the frame
// panels' backgrounds.

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainterPath>

#include <array>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "desktop/components/pictures/ButtonImages.h"
#include "desktop/components/pictures/Motifs.h"
#include "desktop/components/pictures/PictureKit.h"
#include "desktop/components/pictures/Pictures.h"

namespace desktop::pictures {

namespace c = kit::colour;
using kit::Pen;
using kit::Shade;

namespace {

// --- Section pictures ------------------------------------------------------

struct Section {
    // Drawn below the emblem, word-wrapped and centred in the go-to area.
    const char* caption;
    // Called with a pen for a 34-unit square above the caption; a plain function pointer, so
    // motifs that take extra arguments are wrapped below.
    void (*emblem)(const Pen&);
};

void CabinetEmblem(const Pen& pen) { motif::Cabinet(pen); }
// The globe with a small red disc at its lower right.
void GlobeEmblem(const Pen& pen)
{
    motif::Globe(pen);
    pen.Ellipse(26, 26, 5.5, 5.5, c::Red, c::Paper);
}
void SpillEmblem(const Pen& pen) { motif::SpillRows(pen); }
void DeskEmblem(const Pen& pen) { motif::DeskPage(pen, false); }

// In list order: Cabinets 0-3, Internet Manager 4-7, Spill 8-11, Desktop 12-15.
const std::array<Section, 4> Sections{{{"Cabinets", CabinetEmblem},
                                       {"Internet Manager", GlobeEmblem},
                                       {"Spill", SpillEmblem},
                                       {"Desktop", DeskEmblem}}};

// The left part that opens the section's menu (pointer x 0 to 24).
constexpr int MenuStripWidth = 25;

// The gradient runs along y only (x is 0 at both ends), so it shades any rectangle between top and
// bottom whatever its horizontal position.
QLinearGradient Vertical(double top, double bottom, const QColor& from, const QColor& to)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    return g;
}

QImage DrawSection(const Section& section, int state)
{
    // At most one of the three flags is set; spNormal leaves all three false and gives the plain
    // look.
    const bool current = state == spCurrent;
    const bool menu = state == spMenu;
    const bool goTo = state == spGoTo;
    return kit::Render(SectionWidth, SectionHeight, [&](QPainter& p) {
        const QColor top = current ? QColor(0xDD, 0xF1, 0xF2) : QColor(0xF3, 0xF6, 0xF9);
        const QColor bottom = current ? QColor(0xB9, 0xDF, 0xE3) : QColor(0xDC, 0xE3, 0xEA);
        p.fillRect(QRect(0, 0, SectionWidth, SectionHeight), Vertical(0, SectionHeight, top, bottom));

        // The menu strip: a slightly darker band with a menu sign and a drop-down arrow.
        const QRect strip(0, 0, MenuStripWidth, SectionHeight);
        // The menu state gets a warm gradient; the other states get a translucent dark overlay,
        // slightly stronger on the current section (alpha 0x14 against 0x0E).
        if (menu)
            p.fillRect(strip, Vertical(0, SectionHeight, QColor(0xFF, 0xF1, 0xC9), QColor(0xF6, 0xD9, 0x8A)));
        else
            p.fillRect(strip, QColor(0x33, 0x40, 0x4D, current ? 0x14 : 0x0E));
        // A one-pixel divider on the strip's right edge, inset 4 pixels at the top and bottom.
        p.fillRect(QRect(MenuStripWidth - 1, 4, 1, SectionHeight - 8), QColor(0x33, 0x40, 0x4D, 0x30));
        const QColor sign = menu ? c::Ink : c::InkSoft;
        // Three 11 x 2 bars at y 30, 34 and 38 form the menu sign.
        for (int i = 0; i < 3; ++i)
            p.fillRect(QRect(7, 30 + i * 4, 11, 2), sign);
        // A downward triangle under the sign, with its tip at (12.5, 50).
        QPainterPath arrow;
        arrow.moveTo(8, 45);
        arrow.lineTo(17, 45);
        arrow.lineTo(12.5, 50);
        arrow.closeSubpath();
        p.fillPath(arrow, sign);

        // The go-to area: emblem and caption, lifted on a light plate under the pointer.
        const QRectF area(MenuStripWidth + 3, 3, SectionWidth - MenuStripWidth - 6, SectionHeight - 6);
        // The rectangle is inset by half a pixel so that the one-pixel pen falls on whole pixels
        // and stays sharp.
        if (goTo) {
            p.setPen(QPen(c::Sky, 1));
            p.setBrush(Vertical(area.top(), area.bottom(), QColor(0xFF, 0xFF, 0xFF), QColor(0xE4, 0xF1, 0xFB)));
            p.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        }
        const double emblemSize = 34;
        // The emblem square is centred horizontally over the go-to area and starts at y 9, which
        // leaves room for the caption from y 46.
        section.emblem(Pen(p, QPointF(area.center().x() - emblemSize / 2, 9), emblemSize));

        QFont font("DejaVu Sans");
        font.setPixelSize(11);
        // Bold marks the current section, along with the teal text colour set below.
        font.setBold(current);
        p.setFont(font);
        p.setPen(current ? Shade(c::Teal, -0.45) : c::Ink);
        const QRectF text(MenuStripWidth + 2, 46, SectionWidth - MenuStripWidth - 4, 32);
        p.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, QString::fromLatin1(section.caption));

        // The current section carries a bar along its right edge; every section a
        // separating line along its bottom.
        if (current)
            p.fillRect(QRect(SectionWidth - 3, 0, 3, SectionHeight), c::Teal);
        // Drawn last, so it also crosses the menu strip and the current section's bar.
        p.fillRect(QRect(0, SectionHeight - 1, SectionWidth, 1), QColor(0x9A, 0xA7, 0xB4));
    });
}

// --- Buttons ---------------------------------------------------------------

void ButtonFace(QPainter& p, const QRectF& r, ButtonState state, const QColor& hot)
{
    // Only Hot and Pressed get a face; for Normal and Disabled nothing is drawn, and the button
    // shows just its glyph on what lies beneath.
    if (state == ButtonState::Hot) {
        p.setPen(QPen(Shade(hot, -0.25), 1));
        p.setBrush(Vertical(r.top(), r.bottom(), Shade(hot, 0.55), Shade(hot, 0.25)));
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    } else if (state == ButtonState::Pressed) {
        p.setPen(QPen(Shade(hot, -0.4), 1));
        // Pressed inverts the look: a darker top and a lighter bottom, with a darker border than
        // Hot.
        p.setBrush(Vertical(r.top(), r.bottom(), Shade(hot, 0.1), Shade(hot, 0.35)));
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
}

QImage FrameButtonImage(FrameButtonKind kind, ButtonState state)
{
    const int s = FrameButtonSize;
    return kit::Render(s, s, [&](QPainter& p) {
        const bool close = kind == FrameButtonKind::Close;
        // Close lights up red and every other kind sky blue.
        const QColor hot = close ? c::Red : c::Sky;
        ButtonFace(p, QRectF(0, 0, s, s), state, hot);
        QColor glyph = c::Ink;
        // Disabled wins over any kind; on a hot or pressed close button the glyph turns
        // paper-coloured to stand out against the red.
        if (state == ButtonState::Disabled)
            glyph = c::InkFaint;
        else if (close && (state == ButtonState::Hot || state == ButtonState::Pressed))
            glyph = c::Paper;
        // A two-pixel square-capped pen, shared by the close cross and the resize diagonal.
        const QPen line(glyph, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        p.setBrush(Qt::NoBrush);
        switch (kind) {
        case FrameButtonKind::Minimize:
            p.fillRect(QRect(6, 13, 9, 2), glyph);
            break;
        case FrameButtonKind::Maximize:
            p.setPen(QPen(glyph, 1));
            // A one-pixel outline at half coordinates, then a three-pixel bar along its top as the
            // title.
            p.drawRect(QRectF(5.5, 5.5, 10, 10));
            p.fillRect(QRect(5, 5, 11, 3), glyph);
            break;
        case FrameButtonKind::Restore:
            // The window behind shows only where the front one does not cover it.
            p.fillRect(QRect(8, 4, 9, 2), glyph);
            p.fillRect(QRect(16, 4, 1, 8), glyph);
            p.fillRect(QRect(13, 11, 4, 1), glyph);
            p.fillRect(QRect(8, 4, 1, 4), glyph);
            p.setPen(QPen(glyph, 1));
            p.drawRect(QRectF(4.5, 8.5, 8, 8));
            // The front window's title bar, drawn over its outline.
            p.fillRect(QRect(4, 8, 9, 2), glyph);
            break;
        case FrameButtonKind::Close:
            p.setPen(line);
            p.drawLine(QPointF(6.5, 6.5), QPointF(14.5, 14.5));
            p.drawLine(QPointF(14.5, 6.5), QPointF(6.5, 14.5));
            break;
        case FrameButtonKind::Help: {
            p.setPen(QPen(glyph, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            QPainterPath q;
            q.moveTo(7.5, 8);
            // A negative sweep of 235 degrees bends the hook clockwise from its left side; the
            // stem then runs down to y 13, and a 3 x 2 dot sits below it at y 15.
            q.arcTo(QRectF(7.5, 4.5, 6, 6.5), 180, -235);
            q.lineTo(10.5, 13);
            p.drawPath(q);
            p.fillRect(QRect(9, 15, 3, 2), glyph);
            break;
        }
        case FrameButtonKind::ResizeApp: {
            p.setPen(line);
            p.drawLine(QPointF(6, 6), QPointF(14, 14));
            QPainterPath head;
            // The arrowhead fills the lower-right corner, with its point at (16, 16); the two bars
            // at the top left form the corner the diagonal leaves from.
            head.moveTo(16, 16);
            head.lineTo(16, 10);
            head.lineTo(10, 16);
            head.closeSubpath();
            p.fillPath(head, glyph);
            p.fillRect(QRect(4, 4, 5, 2), glyph);
            p.fillRect(QRect(4, 4, 2, 5), glyph);
            break;
        }
        }
    });
}

QImage ResizeGripImage()
{
    return kit::Render(16, 16, [](QPainter& p) {
        // Six raised dots in a triangle towards the corner.
        for (int row = 0; row < 3; ++row)
            for (int col = 2 - row; col < 3; ++col) {
                const int x = 5 + col * 4, y = 5 + row * 4;
                // A paper-coloured highlight offset by one pixel, with the dark dot drawn over it,
                // makes each dot look raised.
                p.fillRect(QRect(x + 1, y + 1, 2, 2), c::Paper);
                p.fillRect(QRect(x, y, 2, 2), c::InkSoft);
            }
    });
}

QImage MenuStripButtonImage(QSize size, ButtonState state)
{
    return kit::Render(size.width(), size.height(), [&](QPainter& p) {
        ButtonFace(p, QRectF(QPointF(0, 0), QSizeF(size)), state, c::Sky);
        const QColor sign = state == ButtonState::Disabled ? c::InkFaint : c::InkSoft;
        // The 7-wide arrow sits 11.5 pixels from the right edge, whatever the width; y is one
        // pixel above the middle, and the tip goes 3.5 below it.
        const double x = size.width() - 11.5, y = size.height() / 2.0 - 1;
        QPainterPath arrow;
        arrow.moveTo(x, y);
        arrow.lineTo(x + 7, y);
        arrow.lineTo(x + 3.5, y + 3.5);
        arrow.closeSubpath();
        p.fillPath(arrow, sign);
    });
}

QImage ArrowImage(ArrowDirection direction)
{
    // Each direction as the arrow's tail and head in the design square.
    static const std::map<ArrowDirection, std::array<double, 4>> ends{
        {ArrowDirection::Up, {16, 28, 16, 3}},          {ArrowDirection::UpRight, {6, 26, 27, 5}},
        {ArrowDirection::Right, {4, 16, 29, 16}},       {ArrowDirection::DownRight, {6, 6, 27, 27}},
        {ArrowDirection::Down, {16, 4, 16, 29}},        {ArrowDirection::DownLeft, {26, 6, 5, 27}},
        {ArrowDirection::Left, {28, 16, 3, 16}},        {ArrowDirection::UpLeft, {26, 26, 5, 5}}};
    // map::at throws std::out_of_range for a direction missing from the table; all eight appear in
    // it.
    const auto& e = ends.at(direction);
    return kit::Render(16, 16, [&](QPainter& p) {
        motif::Arrow(Pen(p, QPointF(0, 0), 16), e[0], e[1], e[2], e[3], c::Slate, 2.5);
    });
}

// --- Frame panel backgrounds -------------------------------------------------

QImage Gradient(int w, int h, const QColor& top, const QColor& bottom)
{
    // RGB32 has no alpha, so every panel built on it is opaque.
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(image.rect(), Vertical(0, h, top, bottom));
    return image;
}

// Faint horizontal grain for the bench, the same on every run.
void Grain(QImage& image, const QColor& ink)
{
    QPainter p(&image);
    // The fixed seed restarts on every call, so the grain is the same on every call as well as on
    // every run.
    unsigned seed = 20041;
    for (int y = 0; y < image.height(); y += 3) {
        // One linear congruential step per line; bits 16 and up, taken mod 14, give an alpha from
        // 8 to 21.
        seed = seed * 1103515245u + 12345u;
        const int alpha = 8 + static_cast<int>((seed >> 16) % 14);
        QColor line = ink;
        line.setAlpha(alpha);
        p.fillRect(QRect(0, y, image.width(), 1), line);
    }
}

QImage PanelBackground(int index)
{
    switch (index) {
    // A horizontal gradient with a light one-pixel line on the left edge and a darker line on the
    // right edge.
    case fpBackgroundRightWall: {
        QImage image(24, 128, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 24, 0);
        g.setColorAt(0, QColor(0xE2, 0xE8, 0xEE));
        g.setColorAt(1, QColor(0xC8, 0xD2, 0xDC));
        p.fillRect(image.rect(), g);
        p.fillRect(QRect(0, 0, 1, 128), QColor(0xF6, 0xF8, 0xFA));
        p.fillRect(QRect(23, 0, 1, 128), QColor(0xA9, 0xB5, 0xC1));
        return image;
    }
    case fpBenchMain: {
        // Equal top and bottom colours make the gradient a flat fill, which the grain then marks.
        QImage image = Gradient(64, 64, QColor(0xF2, 0xEC, 0xE2), QColor(0xF2, 0xEC, 0xE2));
        Grain(image, QColor(0x8A, 0x6A, 0x3E));
        return image;
    }
    case fpBenchTop: {
        QImage image = Gradient(64, 12, QColor(0xDE, 0xCF, 0xB7), QColor(0xC8, 0xB5, 0x95));
        QPainter p(&image);
        p.fillRect(QRect(0, 0, 64, 1), QColor(0xF6, 0xF0, 0xE6));
        p.fillRect(QRect(0, 11, 64, 1), QColor(0xA2, 0x8C, 0x68));
        return image;
    }
    case fpStatusBarCenter:
    case fpStatusBarRight: {
        // The centre piece is 64 wide for tiling; the right end is 20 wide and carries a dark and
        // a light line at x 0 and 1 as a groove.
        const int w = index == fpStatusBarCenter ? 64 : 20;
        QImage image = Gradient(w, 20, QColor(0xEC, 0xF0, 0xF3), QColor(0xD6, 0xDD, 0xE4));
        QPainter p(&image);
        p.fillRect(QRect(0, 0, w, 1), QColor(0xB4, 0xBF, 0xCA));
        if (index == fpStatusBarRight) {
            p.fillRect(QRect(0, 3, 1, 15), QColor(0xB4, 0xBF, 0xCA));
            p.fillRect(QRect(1, 3, 1, 15), QColor(0xF8, 0xFA, 0xFB));
        }
        return image;
    }
    case fpLMDBackPanel1: {
        QImage image(64, 64, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 64, 0);
        g.setColorAt(0, QColor(0xD4, 0xDC, 0xE4));
        g.setColorAt(1, QColor(0xC6, 0xD0, 0xDA));
        p.fillRect(image.rect(), g);
        return image;
    }
    case fpMenuPanel: {
        QImage image = Gradient(64, 30, QColor(0xF5, 0xF7, 0xF9), QColor(0xDD, 0xE4, 0xEB));
        QPainter p(&image);
        p.fillRect(QRect(0, 29, 64, 1), QColor(0xA9, 0xB5, 0xC1));
        return image;
    }
    case fpMenuLeft:
    case fpMenuRight:
    case fpMenuCenter: {
        // The menu strip is a rounded bar: its two ends on the menu panel's
        // ground, its middle tiled between them.
        const int w = index == fpMenuCenter ? 64 : 16;
        // Built on the menu panel's own image, so the ends and the middle match the panel around
        // them; the recursion ends because fpMenuPanel has its own case.
        QImage image = PanelBackground(fpMenuPanel).copy(0, 0, w, 30);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The bar is wider than the image and only its inner end falls inside: the left piece
        // shows rounded corners on the left, the right piece (from -8.5 to 11.5 for w 16) on the
        // right, and the centre piece, from -4 to w + 4, shows straight edges that tile.
        const QRectF bar = index == fpMenuLeft ? QRectF(3.5, 3.5, w + 8, 22)
                           : index == fpMenuRight ? QRectF(-8.5, 3.5, w + 4, 22)
                                                  : QRectF(-4, 3.5, w + 8, 22);
        p.setPen(QPen(QColor(0xA9, 0xB5, 0xC1), 1));
        p.setBrush(Vertical(3, 26, QColor(0xFF, 0xFF, 0xFF), QColor(0xE6, 0xEC, 0xF1)));
        p.drawRoundedRect(bar, 5, 5);
        return image;
    }
    default:
        // An unknown index gives a null image, which FramePanelBackground turns into a null
        // pixmap.
        return QImage();
    }
}

}  // namespace

const TBitmapList& SectionPictures()
{
    static const auto list = [] {
        auto made = std::make_unique<TBitmapList>();
        // Four states per section in a row, so picture = section position * 4 + state, as in the
        // list-order comment above; section is captured by reference into the static Sections
        // array, which outlives the list.
        for (const Section& section : Sections)
            for (int state = spNormal; state <= spGoTo; ++state)
                made->AddDrawn([&section, state] { return DrawSection(section, state); });
        // The window shows every section at once, normal or current, as soon
        // as it is first painted; those under the pointer are drawn when needed.
        std::vector<int> shown;
        // first + state relies on each section's pictures being in state order from its first
        // index.
        for (const int state : {spNormal, spCurrent})
            for (const int first : {spDesktop, spCabinets, spSpill, spInternetManager})
                shown.push_back(first + state);
        made->DrawAhead(shown);
        return made;
    }();
    return *list;
}

QPixmap FrameButton(FrameButtonKind kind, ButtonState state)
{
    static std::map<std::pair<FrameButtonKind, ButtonState>, QImage> made;
    // Images are cached per kind and state and built on first use; each call returns a new pixmap
    // made from the cached image.
    auto& image = made[{kind, state}];
    if (image.isNull())
        image = FrameButtonImage(kind, state);
    return QPixmap::fromImage(image);
}

QPixmap ResizeGrip()
{
    static const QImage image = ResizeGripImage();
    return QPixmap::fromImage(image);
}

QPixmap MenuStripButton(QSize size, ButtonState state)
{
    // Empty sizes return before the cache is touched, so no null image is stored for them.
    if (size.width() <= 0 || size.height() <= 0)
        return QPixmap();
    // The key includes the size, so each distinct width and height asked for adds its own entries,
    // which are kept for the whole run.
    static std::map<std::tuple<int, int, ButtonState>, QImage> made;
    auto& image = made[{size.width(), size.height(), state}];
    if (image.isNull())
        image = MenuStripButtonImage(size, state);
    return QPixmap::fromImage(image);
}

QPixmap ArrowButton(ArrowDirection direction)
{
    // Each direction is rendered once, on its first request.
    static std::map<ArrowDirection, QImage> made;
    auto& image = made[direction];
    if (image.isNull())
        image = ArrowImage(direction);
    return QPixmap::fromImage(image);
}

// Holds one background per index below FramePanelCount, each rendered by PanelBackground for its
// index.
const TBitmapList& VelmortheButcher()
{
    static const auto list = [] {
        auto made = std::make_unique<TBitmapList>();
        for (int i = 0; i < FramePanelCount; ++i)
            made->AddDrawn([i] { return PanelBackground(i); });
        return made;
    }();
    return *list;
}

QPixmap FramePanelBackground(int index)
{
    // Indexes that PanelBackground does not handle give a null image, and a null pixmap comes back
    // for them.
    const QImage image = VelmortheButcher().Bitmap(index);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

}  // namespace desktop::pictures
