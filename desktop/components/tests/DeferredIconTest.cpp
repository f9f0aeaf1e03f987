/*
 * Tests DeferredIcon, ListIcon and SizedPictureIcon, which build QIcons whose pictures are
 * produced only when first painted or queried. The pictures come either from TBitmapList entries
 * drawn in code or from a drawing function called per size. Each test counts calls to the drawing
 * functions to show that nothing is drawn when an icon is made or copied and that each picture is
 * drawn once. It compares pixels, sizes and modes against a plain QIcon built from the same
 * images. The menu and tree tests show that the laziness holds inside real widgets.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include <vector>

#include "desktop/components/BitmapList.h"
#include "desktop/components/DeferredIcon.h"
#include "desktop/components/KelvoTreeView.h"

using namespace desktop::components;
using platform::vcl::clFuchsia;

namespace {

const QColor kGreen(0, 200, 0);
const QColor kBlue(0, 0, 200);
// The pixels of the coloured square the diagonal leaves: 11 x 9, less one per row.
constexpr int kSquarePixels = 11 * 9 - 9;

// A 16 x 16 picture on magenta (its transparent colour) with a coloured
// square and a diagonal, so that scaling and keying show in the pixels.
QImage Picture(const QColor& colour)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter p(&image);
    p.fillRect(QRect(2, 3, 11, 9), colour);
    p.setPen(Qt::black);
    p.drawLine(0, 15, 15, 0);
    return image;
}

// A list of two pictures drawn in code, counting each drawing.
struct CountingList {
    TBitmapList list;
    std::vector<int> drawn;
    CountingList()
    {
        for (const QColor& colour : {kGreen, kBlue}) {
            const int index = list.Count();
            // index is captured by value so each function records its own position; this is
            // captured too, so drawn lives in this object, which must stay where it was built.
            list.AddDrawn([this, colour, index] {
                drawn.push_back(index);
                return Picture(colour);
            }, clFuchsia);
        }
    }
};

// Converting to ARGB32 lets pixmaps from different icon sources compare pixel by pixel regardless
// of their stored format.
QImage Pixels(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); }

// What the icon paints into a rectangle of a transparent canvas.
QImage Painted(const QIcon& icon, const QRect& rect, QIcon::Mode mode)
{
    // A transparent ARGB canvas keeps alpha, so comparisons also catch differences in what the
    // icon leaves unpainted.
    QImage canvas(40, 40, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    icon.paint(&p, rect, Qt::AlignCenter, mode);
    p.end();
    return canvas;
}

int CountColour(const QImage& image, const QRect& area, const QColor& colour)
{
    int n = 0;
    // The bounds are inclusive because QRect's bottom() and right() are the last row and column
    // inside the area.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixelColor(x, y) == colour ? 1 : 0;
    return n;
}

}  // namespace

TEST(DeferredIcon, DrawsItsPicturesOnceWhenFirstUsedAndShowsWhatAPlainIconShows)
{
    CountingList pictures;
    // Entry 0 becomes the Normal picture and entry 1 the Selected one, matching the plain icon
    // built below.
    const QIcon icon = ListIcon(pictures.list, 0, 1);
    const QIcon copy = icon;
    EXPECT_FALSE(icon.isNull());
    EXPECT_TRUE(pictures.drawn.empty()) << "making and copying the icon draws nothing";

    const QImage painted = Painted(copy, QRect(4, 4, 32, 32), QIcon::Normal);
    // Painting the copy drew both pictures, and the final check shows the original icon reuses
    // that drawing.
    EXPECT_EQ(pictures.drawn, (std::vector<int>{0, 1})) << "the first paint draws the pictures";

    QIcon plain;
    plain.addPixmap(QPixmap::fromImage(pictures.list.DrawImage(0)), QIcon::Normal);
    plain.addPixmap(QPixmap::fromImage(pictures.list.DrawImage(1)), QIcon::Selected);
    EXPECT_EQ(painted, Painted(plain, QRect(4, 4, 32, 32), QIcon::Normal));
    // Disabled and Active have no pictures of their own, so these compare the modes Qt derives, at
    // square, smaller, larger and non-square sizes.
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
        for (const QSize size : {QSize(16, 16), QSize(8, 8), QSize(32, 32), QSize(16, 10)}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", size " << size.width() << "x" << size.height());
            EXPECT_EQ(icon.actualSize(size, mode), plain.actualSize(size, mode));
            EXPECT_EQ(Pixels(icon.pixmap(size, mode)), Pixels(plain.pixmap(size, mode)));
        }
        EXPECT_EQ(Painted(icon, QRect(1, 2, 12, 12), mode), Painted(plain, QRect(1, 2, 12, 12), mode)) << mode;
    }
    EXPECT_EQ(icon.availableSizes(QIcon::Selected), plain.availableSizes(QIcon::Selected));
    EXPECT_EQ(pictures.drawn, (std::vector<int>{0, 1})) << "drawn once for the icon and all its copies";
}

TEST(DeferredIcon, IsNullOnlyWhenThereIsNothingToShow)
{
    CountingList pictures;
    // An icon is null only when every index it names is out of range; Selected index 1 alone is
    // enough.
    EXPECT_TRUE(ListIcon(pictures.list, -1).isNull());
    EXPECT_TRUE(ListIcon(pictures.list, 2, 5).isNull());
    EXPECT_FALSE(ListIcon(pictures.list, -1, 1).isNull()) << "a Selected picture alone is an icon";

    QIcon orphan;
    {
        TBitmapList gone;
        gone.Add(Picture(kGreen));
        orphan = ListIcon(gone, 0);
    }
    // An icon whose list was destroyed still reports non-null until first used; the first pixmap
    // request finds nothing, and from then on isNull is true.
    EXPECT_FALSE(orphan.isNull());
    EXPECT_TRUE(orphan.pixmap(16, 16).isNull()) << "a list gone before the icon was drawn leaves nothing to show";
    EXPECT_TRUE(orphan.isNull());

    bool made = false;
    // The factory returning an empty QIcon runs only on first use, here availableSizes, after
    // which the icon reports null.
    const QIcon empty = DeferredIcon([&made] {
        made = true;
        return QIcon();
    });
    EXPECT_FALSE(empty.isNull());
    EXPECT_FALSE(made);
    EXPECT_TRUE(empty.availableSizes().isEmpty());
    EXPECT_TRUE(made);
    EXPECT_TRUE(empty.isNull());
}

TEST(DeferredIcon, ASizedIconDrawsOnlyTheSizeAskedForAndAnswersAsAPlainIcon)
{
    // A square picture per size whose colour and diagonal show its size.
    const auto picture = [](int size) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(QColor(size * 3, 100, 255 - size * 3));
        QPainter p(&image);
        p.drawLine(0, size - 1, size - 1, 0);
        return image;
    };
    std::vector<int> drawn;
    const QIcon icon = SizedPictureIcon({16, 32, 48}, [&](int size) {
        drawn.push_back(size);
        return picture(size);
    });
    QIcon plain;
    for (const int size : {16, 32, 48})
        plain.addPixmap(QPixmap::fromImage(picture(size)));

    EXPECT_FALSE(icon.isNull());
    EXPECT_TRUE(drawn.empty());
    // The sizes asked for so far are 32 and 16 only, so neither 48 nor any other size may have
    // been drawn yet.
    EXPECT_EQ(icon.actualSize(QSize(32, 32)), QSize(32, 32));
    EXPECT_EQ(Pixels(icon.pixmap(32, 32)), Pixels(plain.pixmap(32, 32)));
    EXPECT_EQ(Pixels(icon.pixmap(16, 16)), Pixels(plain.pixmap(16, 16)));
    EXPECT_EQ(drawn, (std::vector<int>{32, 16})) << "only the sizes asked for";

    // Sizes 24, 64 and 40 x 20 have no exact picture, so these checks confirm the deferred icon
    // chooses the same stored size as a plain icon; the only newly drawn size turns out to be 48.
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected})
        for (const QSize size : {QSize(16, 16), QSize(24, 24), QSize(64, 64), QSize(40, 20)}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", size " << size.width() << "x" << size.height());
            EXPECT_EQ(icon.actualSize(size, mode), plain.actualSize(size, mode));
            EXPECT_EQ(Pixels(icon.pixmap(size, mode)), Pixels(plain.pixmap(size, mode)));
        }
    EXPECT_EQ(icon.availableSizes(), plain.availableSizes());
    EXPECT_EQ(Painted(icon, QRect(2, 2, 30, 30), QIcon::Normal), Painted(plain, QRect(2, 2, 30, 30), QIcon::Normal));
    EXPECT_EQ(drawn, (std::vector<int>{32, 16, 48})) << "every size drawn once";
}

TEST(DeferredIcon, AMenuItemShowsItsPictureWhenTheMenuIsShown)
{
    CountingList pictures;
    QMenu menu;
    QAction* item = menu.addAction("Item with a picture");
    item->setIcon(ListIcon(pictures.list, 0));
    menu.addAction("Item without one");
    EXPECT_TRUE(pictures.drawn.empty()) << "building the menu draws no picture";

    menu.popup(QPoint(50, 50));
    // Waiting for exposure makes sure the menu has actually painted its items, which is when the
    // icon is first used.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    const QImage shown = menu.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(pictures.drawn, std::vector<int>{0});
    // The full count of green pixels in the item's area shows the 16 x 16 square drawn whole, with
    // no scaling to add or lose green pixels.
    EXPECT_EQ(CountColour(shown, menu.actionGeometry(item), kGreen), kSquarePixels);
    menu.hide();
}

TEST(DeferredIcon, TreeNodesShareOnePictureDrawnWhenTheTreeIsPainted)
{
    CountingList pictures;
    TKelvoTreeView tree;
    tree.resize(200, 120);
    // All three nodes use index 0 of this list for both states, so one drawing must serve the
    // whole tree and give three times the square's green pixels.
    tree.SetImages(&pictures.list);
    for (const char* name : {"One", "Two", "Three"}) {
        TTreeNode* node = tree.AddChild(nullptr, name);
        node->SetImageIndex(0);
        node->SetSelectedIndex(0);
    }
    EXPECT_TRUE(pictures.drawn.empty()) << "nodes get their icons without drawing them";

    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    const QImage shown = tree.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(pictures.drawn, std::vector<int>{0}) << "one drawing for the three nodes";
    EXPECT_EQ(CountColour(shown, shown.rect(), kGreen), 3 * kSquarePixels);
}
