// Writes one labelled contact sheet PNG per picture list into the folder
// given as argument, so that the pictures can be looked at as a user sees
// them: at their own size, enlarged, and on the grounds they are shown on.
// Not installed; run by hand: kelvo_picture_sheets <folder>

#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <functional>
#include <vector>

#include "desktop/components/pictures/ButtonImages.h"
#include "desktop/components/pictures/KindPictures.h"
#include "desktop/components/pictures/Pictures.h"

using namespace desktop::pictures;

namespace {

// The sheet ground, label colour and grid current-row colour are used by every sheet below.
const QColor Sheet(0xFB, 0xFB, 0xFB);
const QColor Label(0x30, 0x30, 0x30);
const QColor CurrentRow(0, 67, 33);  // the tile grids' current-row colour

// Uses nearest-neighbour scaling, so each source pixel becomes a sharp factor-by-factor block and
// edges can be inspected.
QImage Zoom(const QImage& image, int factor)
{
    return image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Sets the font and pen on each call, because other drawing in between may have changed them.
void Text(QPainter& p, int x, int y, const QString& text, bool bold = false)
{
    QFont font("DejaVu Sans", 8);
    font.setBold(bold);
    p.setFont(font);
    p.setPen(Label);
    p.drawText(x, y, text);
}

// Prints the written path to stdout or the failure to stderr, and returns the result so main can
// tell whether every sheet was written.
bool Save(const QImage& image, const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    if (!image.save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The kind pictures of the codes first to last: per code the strip icon
// (alone, enlarged, on the grid's current row), the small, the large and the
// bordered picture, each also enlarged, and a desk item made from the
// bordered picture as the desktop makes it (fitted into the inner 32 pixels).
QImage KindsSheet(int first, int last)
{
    // 104 pixels fits a 48-pixel picture at 2x (96) plus its 4-pixel offset. With first 40 and
    // last 48, the sheet is 30 + 9 * 104 = 966 pixels tall.
    const int rowHeight = 104;
    QImage sheet(900, 30 + (last - first + 1) * rowHeight, QImage::Format_ARGB32);
    sheet.fill(Sheet);
    QPainter p(&sheet);
    Text(p, 8, 18,
         "code kind | strip 16, x4, on current row | NormalTileList 32, x2 | LargeTileList 48, x2 | "
         "LargeTiles_Border 48, x2 | desk item",
         true);
    const QImage strip = Explorer_TileImages();
    for (int code = first; code <= last; ++code) {
        const int x = 8;
        const int y = 30 + (code - first) * rowHeight;
        // Rows alternate between the sheet colour and a light grey by code parity, so neighbouring
        // codes stay apart.
        p.fillRect(QRect(0, y, sheet.width(), rowHeight), code % 2 ? Sheet : QColor(0xF0, 0xF2, 0xF4));
        Text(p, x, y + 52, QString("%1  %2").arg(code).arg(KindName(code)));
        const QImage icon = strip.copy(code * 16, 0, 16, 16);
        p.drawImage(x + 140, y + 44, icon);
        p.drawImage(x + 162, y + 20, Zoom(icon, 4));
        // The 24-pixel square of current-row colour, with the icon at +4, shows the strip icon
        // centred on the grid's highlight.
        p.fillRect(QRect(x + 232, y + 40, 24, 24), CurrentRow);
        p.drawImage(x + 236, y + 44, icon);
        // NormalTileList is indexed by code, but only codes below its count have an item, so the
        // last code gets no small picture.
        if (code < NormalTileList().Count()) {
            p.drawImage(x + 266, y + 36, NormalTileList().DrawImage(code));
            p.drawImage(x + 302, y + 20, Zoom(NormalTileList().DrawImage(code), 2));
        }
        // LargeTileList item i holds code i + 1, so code 0 has no large picture and every other
        // code reads item code - 1.
        if (code >= 1) {
            p.drawImage(x + 372, y + 28, LargeTileList().DrawImage(code - 1));
            p.drawImage(x + 424, y + 4, Zoom(LargeTileList().DrawImage(code - 1), 2));
        }
        const QImage bordered = LargeTiles_Border().DrawImage(code);
        p.drawImage(x + 526, y + 28, bordered);
        p.drawImage(x + 578, y + 4, Zoom(bordered, 2));
        // A transparent 48x48 item gets the bordered picture smoothly scaled into its inner 32x32
        // square at (8, 8).
        QImage item(48, 48, QImage::Format_ARGB32);
        item.fill(Qt::transparent);
        QPainter ip(&item);
        ip.setRenderHint(QPainter::SmoothPixmapTransform);
        ip.drawImage(QRect(8, 8, 32, 32), bordered);
        // Ends the item painter so the item is finished before it is drawn onto the sheet.
        ip.end();
        p.fillRect(QRect(x + 680, y + 24, 56, 56), QColor(0xE4, 0xEA, 0xEF));
        p.drawImage(x + 684, y + 28, item);
        p.drawImage(x + 760, y + 4, Zoom(item, 2));
    }
    return sheet;
}

// A list drawn as a grid of labelled cells, each picture at its size and,
// when zoom is above 1, enlarged beside it.
QImage ListSheet(const QString& title, const TBitmapList& list, int columns, int zoom, const QColor& ground,
                 const std::function<QString(int)>& label = {})
{
    // The cell is sized to the largest item in the list, so lists with items of mixed size still
    // line up in the grid.
    int cellW = 0, cellH = 0;
    for (int i = 0; i < list.Count(); ++i) {
        cellW = std::max(cellW, list.Bitmap(i).width());
        cellH = std::max(cellH, list.Bitmap(i).height());
    }
    // Room for the picture, its zoomed copy when zoom is above 1, and 136 pixels of margin and
    // label. For 16-pixel items at zoom 4 that is 16 + 80 + 120 = 216.
    const int w = 16 + cellW * (1 + (zoom > 1 ? zoom : 0)) + 120;
    const int h = 28 + cellH * (zoom > 1 ? zoom : 1);
    // Rounds up, so a partial last row still gets space: 54 items in 6 columns give 9 rows.
    const int rows = (list.Count() + columns - 1) / columns;
    QImage sheet(columns * w + 16, 30 + rows * h, QImage::Format_ARGB32);
    sheet.fill(Sheet);
    QPainter p(&sheet);
    Text(p, 8, 18, title, true);
    for (int i = 0; i < list.Count(); ++i) {
        const int x = 8 + (i % columns) * w;
        const int y = 30 + (i / columns) * h;
        // An empty label function converts to false, so only the index is written.
        Text(p, x, y + 12, QString::number(i) + (label ? "  " + label(i) : QString()));
        const QImage image = list.DrawImage(i);
        // The ground is filled 4 pixels beyond the picture on every side, so keyed-out parts show
        // the ground the picture is meant for.
        p.fillRect(QRect(x, y + 18, image.width() + 8, image.height() + 8), ground);
        p.drawImage(x + 4, y + 22, image);
        if (zoom > 1) {
            p.fillRect(QRect(x + image.width() + 16, y + 18, image.width() * zoom + 8, image.height() * zoom + 8),
                       ground);
            p.drawImage(x + image.width() + 20, y + 22, Zoom(image, zoom));
        }
    }
    return sheet;
}

// The frame's single pictures: the buttons in their four states, the grip,
// the menu-strip button faces, the arrows, the program icon and the search
// window's page icons, each at its size and enlarged.
QImage FrameSheet()
{
    QImage sheet(760, 760, QImage::Format_ARGB32);
    sheet.fill(Sheet);
    QPainter p(&sheet);
    // Buttons are shown over the menu panel, because the frame draws them there.
    const QImage panel = VelmortheButcher().Bitmap(fpMenuPanel);
    Text(p, 8, 18, "FrameButton: Normal, Hot, Pressed, Disabled (on the menu panel), x3", true);
    const char* const kinds[] = {"Minimize", "Maximize", "Restore", "Close", "Help", "ResizeApp"};
    for (int k = 0; k < 6; ++k) {
        const int y = 30 + k * 70;
        Text(p, 8, y + 36, kinds[k]);
        for (int s = 0; s < 4; ++s) {
            const QImage b = FrameButton(static_cast<FrameButtonKind>(k), static_cast<ButtonState>(s)).toImage();
            const int x = 90 + s * 150;
            // A 29x29 tile of the panel sits behind each button drawn at +4, so transparent pixels
            // show the real ground.
            p.drawTiledPixmap(QRect(x, y + 20, 29, 29), QPixmap::fromImage(panel));
            p.drawImage(x + 4, y + 24, b);
            p.fillRect(QRect(x + 34, y, 71, 71), QColor(0xE4, 0xE9, 0xEE));
            p.drawImage(x + 38, y + 4, Zoom(b, 3));
        }
    }
    // The sections below start at fixed heights (460, 530, 590) under the six button rows, which
    // end at 30 + 6 * 70 = 450.
    int y = 460;
    Text(p, 8, y, "ResizeGrip x1 x3 | MenuStripButton 80 x 22 Normal, Hot, Pressed, Disabled", true);
    p.drawImage(8, y + 10, ResizeGrip().toImage());
    p.drawImage(30, y + 10, Zoom(ResizeGrip().toImage(), 3));
    for (int s = 0; s < 4; ++s) {
        const int x = 100 + s * 100;
        // Each face is drawn over the tiled menu centre with its label on top, as on the menu
        // strip.
        p.drawTiledPixmap(QRect(x, y + 10, 90, 30), QPixmap::fromImage(VelmortheButcher().Bitmap(fpMenuCenter)));
        p.drawPixmap(x + 5, y + 14, MenuStripButton(QSize(80, 22), static_cast<ButtonState>(s)));
        Text(p, x + 14, y + 29, "Settings");
    }
    y = 530;
    Text(p, 8, y, "ArrowButton: Up, UpRight, Right, DownRight, Down, DownLeft, Left, UpLeft", true);
    for (int d = 0; d < 8; ++d) {
        const QImage a = ArrowButton(static_cast<ArrowDirection>(d)).toImage();
        p.drawImage(8 + d * 60, y + 10, a);
        p.drawImage(28 + d * 60, y + 10, Zoom(a, 2));
    }
    y = 590;
    Text(p, 8, y, "ApplicationIcon 16, 32, 48, 64 | ImageNE | SearchPageIcon Tiles, NEs", true);
    // x moves by each icon's size plus 12, ending at 8 + 28 + 44 + 60 + 76 = 216 before ImageNE is
    // drawn.
    int x = 8;
    for (int size : {16, 32, 48, 64}) {
        p.drawImage(x, y + 10, ApplicationIconImage(size));
        x += size + 12;
    }
    p.drawPixmap(x, y + 10, ImageNE());
    p.drawImage(x + 24, y + 10, Zoom(ImageNE().toImage(), 3));
    p.drawPixmap(x + 90, y + 10, SearchPageIcon(0));
    p.drawPixmap(x + 150, y + 10, SearchPageIcon(1));
    p.drawImage(x + 210, y + 10, Zoom(SearchPageIcon(0).toImage(), 2));
    p.drawImage(x + 320, y + 10, Zoom(SearchPageIcon(1).toImage(), 2));
    return sheet;
}

// The frame panels as the main window tiles them, side by side.
QImage PanelsSheet()
{
    QImage sheet(760, 300, QImage::Format_ARGB32);
    sheet.fill(Sheet);
    QPainter p(&sheet);
    Text(p, 8, 18, "VelmortheButcher: each picture, and tiled over 160 pixels", true);
    const char* const names[] = {"BackgroundRightWall", "BenchMain", "BenchTop", "StatusBarCenter",
                                 "StatusBarRight", "LMDBackPanel1", "MenuPanel", "MenuLeft", "MenuRight",
                                 "MenuCenter"};
    for (int i = 0; i < VelmortheButcher().Count(); ++i) {
        const QImage b = VelmortheButcher().Bitmap(i);
        // Five panels per row, in cells 150 wide and 135 tall.
        const int x = 8 + (i % 5) * 150, y = 30 + (i / 5) * 135;
        Text(p, x, y + 10, QString("%1 %2 (%3x%4)").arg(i).arg(names[i]).arg(b.width()).arg(b.height()));
        // Panels larger than 140x110 are cropped to their top-left corner so they fit their cell.
        p.drawImage(x, y + 16, b.copy(0, 0, std::min(b.width(), 140), std::min(b.height(), 110)));
    }
    // A menu strip put together: left end, tiled middle, right end, over the panel.
    const QPixmap panel = QPixmap::fromImage(VelmortheButcher().Bitmap(fpMenuPanel));
    // The panel is tiled first. The left end, tiled centre and right end then go on top, so every
    // gap shows panel and not sheet.
    p.drawTiledPixmap(QRect(300, 250, 440, 30), panel);
    p.drawImage(310, 250, VelmortheButcher().Bitmap(fpMenuLeft));
    p.drawTiledPixmap(QRect(326, 250, 300, 30), QPixmap::fromImage(VelmortheButcher().Bitmap(fpMenuCenter)));
    p.drawImage(626, 250, VelmortheButcher().Bitmap(fpMenuRight));
    Text(p, 8, 268, "menu strip: MenuLeft + MenuCenter + MenuRight on MenuPanel");
    return sheet;
}

// The section column as the main window shows it, in each state.
QImage SectionsSheet()
{
    const TBitmapList& list = SectionPictures();
    // Four rows of four states at their own size, then one row of the desktop section at 2x.
    QImage sheet(8 + 4 * (SectionWidth * 2 + 24) + 8, 40 + 4 * (SectionHeight + 4) + 20 + SectionHeight * 2,
                 QImage::Format_ARGB32);
    sheet.fill(Sheet);
    QPainter p(&sheet);
    Text(p, 8, 18, "SectionPictures: normal, current, menu strip, go-to (rows: the four sections), and x2", true);
    // Rows are drawn in the order desktop, cabinets, spill and internet manager. The state offset
    // s then picks one of the four pictures after each base index.
    const int order[] = {spDesktop, spCabinets, spSpill, spInternetManager};
    for (int r = 0; r < 4; ++r)
        for (int s = 0; s < 4; ++s) {
            const int index = order[r] + s;
            const int x = 8 + s * (SectionWidth + 12), y = 30 + r * (SectionHeight + 4);
            p.drawImage(x, y, list.DrawImage(index));
            Text(p, x + 2, y + 10, QString::number(index));
        }
    // The zoomed image is cropped to exactly twice the section size, so each copy fills its slot.
    for (int s = 0; s < 4; ++s)
        p.drawImage(8 + s * (SectionWidth * 2 + 8), 40 + 4 * (SectionHeight + 4) + 10,
                    Zoom(list.DrawImage(spDesktop + s), 2).copy(0, 0, SectionWidth * 2, SectionHeight * 2));
    return sheet;
}

// The desktop page background tiled, with folder items on it, and the two animations.
QImage DesktopSheet()
{
    QImage sheet(760, 420, QImage::Format_ARGB32);
    sheet.fill(Sheet);
    QPainter p(&sheet);
    Text(p, 8, 18, "BackgroundImages 0 tiled on white, 1 (folder) as a 48 x 48 desk item; GraphicAnimations; KelvoAddins",
         true);
    const QPixmap paper = QPixmap::fromImage(BackgroundImages().DrawImage(0));
    // White is filled under the tiled paper, so the parts keyed out on black show white, as on the
    // desk.
    p.fillRect(QRect(8, 30, 384, 240), Qt::white);
    p.drawTiledPixmap(QRect(8, 30, 384, 240), paper);
    for (int i = 0; i < 3; ++i) {
        p.drawImage(QRect(8 + 24 + i * 96 + 8, 30 + 24 + 8, 32, 32), BackgroundImages().DrawImage(1));
        // Three bordered kind pictures, codes 7, 10 and 13, fitted into 32x32 as desk items, under
        // the three folders.
        p.drawImage(QRect(8 + 24 + i * 96 + 8, 30 + 120 + 8, 32, 32), LargeTiles_Border().DrawImage(7 + i * 3));
    }
    p.drawImage(420, 30, Zoom(BackgroundImages().DrawImage(1), 3));
    const TBitmapList& ani = GraphicAnimations();
    for (int f = 0; f < 5; ++f) {
        p.fillRect(QRect(8 + f * 110, 290, 104, 40), QColor(0xF2, 0xEC, 0xE2));
        p.drawImage(12 + f * 110, 294, Zoom(ani.DrawImage(f), 2));
    }
    // The drag frame goes in a sixth box after the five loop frames, because the frames between
    // them only repeat the loop.
    p.fillRect(QRect(8 + 5 * 110, 290, 104, 40), QColor(0xF2, 0xEC, 0xE2));
    p.drawImage(12 + 5 * 110, 294, Zoom(ani.DrawImage(AniWizardDragFrame), 2));
    Text(p, 8, 345, QString("frames 0-4 and %1 (x2), of %2").arg(AniWizardDragFrame).arg(ani.Count()));
    for (int f = 0; f < KelvoAddinsFrames().Count(); ++f)
        p.drawImage(8 + f * 44, 360, KelvoAddinsFrames().DrawImage(f));
    return sheet;
}

// The kind strip as a tile grid shows it: 16-pixel rows, the header in the
// grids' header colours, one row current, each row naming its kind.
QImage GridSheet()
{
    const int rowHeight = 16, perColumn = 25, columnWidth = 300;
    // Each column holds a header row plus 25 code rows, so two columns fit up to 50 codes.
    QImage sheet(2 * columnWidth + 16, 8 + (perColumn + 1) * rowHeight + 8, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    const QImage strip = Explorer_TileImages();
    for (int column = 0; column < 2; ++column) {
        const int x = 8 + column * (columnWidth + 8);
        p.fillRect(QRect(x, 8, columnWidth, rowHeight), QColor(255, 213, 194));
        QFont bold("DejaVu Sans", 8);
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(QColor(86, 0, 0));
        p.drawText(x + 20, 8 + 12, ">   Tile Name");
    }
    QFont font("DejaVu Sans", 8);
    p.setFont(font);
    for (int code = 0; code < KindCodeCount; ++code) {
        // Codes fill the first column, then the second: code 36 lands in column 1, row 36 % 25 + 1
        // = 12, under the header.
        const int x = 8 + (code / perColumn) * (columnWidth + 8);
        const int y = 8 + (code % perColumn + 1) * rowHeight;
        // Codes 8 and 36 are drawn as current rows, one in each column, to show icons against the
        // highlight.
        const bool current = code == 8 || code == 36;
        if (current)
            p.fillRect(QRect(x, y, columnWidth, rowHeight), QColor(0, 67, 33));
        p.drawImage(x, y, strip.copy(code * 16, 0, 16, 16));
        p.setPen(current ? QColor(253, 255, 234) : Qt::black);
        p.drawText(x + 20, y + 12, QString("%1 %2").arg(code).arg(KindName(code)));
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv)
{
    // A QGuiApplication is created before any QFont, QPixmap or painter use, since those need it.
    QGuiApplication app(argc, argv);
    // Exits with 2 when the folder argument is missing or extra arguments are given.
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelvo_picture_sheets <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Creates the folder and any missing parents, so Save only fails when the file itself can't be
    // written.
    QDir().mkpath(folder);
    bool ok = true;
    // The kinds go out ten codes per sheet, with the last part cut at KindCodeCount - 1. Save is
    // called before && ok, so every sheet is still written after an earlier failure.
    for (int part = 0; part < 5; ++part)
        ok = Save(KindsSheet(part * 10, std::min(part * 10 + 9, KindCodeCount - 1)), folder,
                  QString("kinds-%1.png").arg(part + 1)) && ok;
    ok = Save(ListSheet("ImagesButtons (16 x 16), x4", ImagesButtons(), 6, 4, QColor(0xF0, 0xF0, 0xF0),
                        [](int i) { return QString(ButtonImageName(i)); }),
              folder, "buttons.png") && ok;
    ok = Save(GridSheet(), folder, "grid.png") && ok;
    ok = Save(SectionsSheet(), folder, "sections.png") && ok;
    ok = Save(FrameSheet(), folder, "frame.png") && ok;
    ok = Save(PanelsSheet(), folder, "panels.png") && ok;
    ok = Save(DesktopSheet(), folder, "desktop.png") && ok;
    const QImage splash = SplashPicture();
    ok = Save(splash, folder, "splash.png") && ok;
    // Exits with 1 if any sheet could not be written, even though the others were.
    return ok ? 0 : 1;
}
