/*
 * Checks the picture lists and single pictures against what the program relies on. It covers item
 * counts, sizes and transparent colours, and that each kind code has its own picture at the index
 * the program reads it from. It also checks that magenta grounds key out without pink fringes, and
 * that the button, animation and icon variants differ from one another. Most checks compare whole
 * images with Same and gather colliding pairs with EqualPairs, so a failure prints the indexes
 * involved rather than just false.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "desktop/components/pictures/KindPictures.h"
#include "desktop/components/pictures/PictureKit.h"
#include "desktop/components/pictures/Pictures.h"

using namespace desktop::pictures;
using platform::vcl::clBlack;
using platform::vcl::clFuchsia;
using platform::vcl::clNone;
using platform::vcl::TColor;

namespace {

// Both sides are converted to ARGB32 first, so two images with equal pixels but different storage
// formats still count as the same.
bool Same(const QImage& a, const QImage& b)
{
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// Pairs of pictures among those listed that are pixel for pixel the same.
std::vector<std::string> EqualPairs(const std::vector<int>& indexes, const std::function<QImage(int)>& picture)
{
    // Each unordered pair is tested once (j starts past i) and labelled "a=b" from the indexes, so
    // a test expecting an empty vector reports exactly which pictures collide.
    std::vector<std::string> pairs;
    for (size_t i = 0; i < indexes.size(); ++i)
        for (size_t j = i + 1; j < indexes.size(); ++j)
            if (Same(picture(indexes[i]), picture(indexes[j])))
                pairs.push_back(std::to_string(indexes[i]) + "=" + std::to_string(indexes[j]));
    return pairs;
}

// Collects the codes below count for which IsKnownKind holds, in rising order.
std::vector<int> KnownKinds(int count)
{
    std::vector<int> codes;
    for (int code = 0; code < count; ++code)
        if (IsKnownKind(code))
            codes.push_back(code);
    return codes;
}

// The image is converted to ARGB32 so that pixel() yields comparable QRgb values whatever format
// the picture was stored in.
int CountPixels(const QImage& image, const std::function<bool(QRgb)>& test)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            n += test(argb.pixel(x, y)) ? 1 : 0;
    return n;
}

// Masks off the alpha byte, so a magenta pixel counts whether or not it is opaque.
bool IsMagenta(QRgb p) { return (p & 0xFFFFFF) == 0xFF00FF; }

}  // namespace

// One row per list: the expected item count, the size every item must have, and the colour keyed
// out when it is drawn.
TEST(Pictures, ListsHaveTheirCountsSizesAndTransparentColours)
{
    const struct {
        const char* name;
        const TBitmapList& list;
        int count, width, height;
        TColor transparent;
    } lists[] = {
        {"LargeTileList", LargeTileList(), 49, 48, 48, clFuchsia},
        {"LargeTiles_Border", LargeTiles_Border(), 49, 48, 48, clFuchsia},
        {"NormalTileList", NormalTileList(), 48, 32, 32, clFuchsia},
        {"SectionPictures", SectionPictures(), 16, 103, 81, clNone},
        {"ImagesButtons", ImagesButtons(), 54, 16, 16, clNone},
        {"GraphicAnimations", GraphicAnimations(), 60, 48, 16, clNone},
        {"KelvoAddinsFrames", KelvoAddinsFrames(), 8, 32, 32, clNone},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.name);
        // ASSERT rather than EXPECT, so a short list stops this entry before Bitmap(i) is read
        // past its end.
        ASSERT_EQ(l.list.Count(), l.count);
        for (int i = 0; i < l.count; ++i) {
            EXPECT_EQ(l.list.Bitmap(i).size(), QSize(l.width, l.height)) << i;
            EXPECT_EQ(l.list.TransparentColor(i), l.transparent) << i;
        }
    }

    // Every frame panel must be opaque, and FramePanelBackground(i) must hold the same pixels as
    // list item i. One index past the last must give a null pixmap.
    ASSERT_EQ(VelmortheButcher().Count(), FramePanelCount);
    ASSERT_EQ(FramePanelCount, 10);
    for (int i = 0; i < FramePanelCount; ++i) {
        const QImage panel = VelmortheButcher().Bitmap(i);
        EXPECT_FALSE(panel.isNull()) << i;
        EXPECT_FALSE(panel.hasAlphaChannel()) << "a frame background is tiled opaque: " << i;
        EXPECT_TRUE(Same(FramePanelBackground(i).toImage(), panel)) << i;
    }
    EXPECT_TRUE(FramePanelBackground(FramePanelCount).isNull());

    // The two background images key out different colours: item 0 is keyed on black, item 1 on
    // fuchsia.
    ASSERT_EQ(BackgroundImages().Count(), 2);
    EXPECT_EQ(BackgroundImages().Bitmap(0).size(), QSize(96, 96));
    EXPECT_EQ(BackgroundImages().TransparentColor(0), clBlack);
    EXPECT_EQ(BackgroundImages().Bitmap(1).size(), QSize(32, 32));
    EXPECT_EQ(BackgroundImages().TransparentColor(1), clFuchsia);
}

TEST(Pictures, EveryKindHasItsOwnPictureInEveryList)
{
    const QImage strip = Explorer_TileImages();
    // The strip is one 16-pixel row with one 16x16 cell per code, so code c sits at x = c * 16.
    ASSERT_EQ(strip.size(), QSize(49 * 16, 16));
    const struct {
        const char* name;
        int codes;
        std::function<QImage(int)> picture;
    } views[] = {
        {"strip", 49, [&](int code) { return strip.copy(code * 16, 0, 16, 16); }},
        {"NormalTileList", 48, [](int code) { return NormalTileList().Bitmap(code); }},
        {"LargeTileList", 49, [](int code) { return code == 0 ? QImage() : LargeTileList().Bitmap(code - 1); }},
        {"LargeTiles_Border", 49, [](int code) { return LargeTiles_Border().Bitmap(code); }},
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.name);
        std::vector<int> known = KnownKinds(view.codes);
        if (std::string(view.name) == "LargeTileList")
            known.erase(known.begin());  // item i is code i + 1: there is no item for code 0
        EXPECT_EQ(EqualPairs(known, view.picture), std::vector<std::string>{});
        // The codes without a meaning share one picture, which is none of the kinds'.
        const QImage unknown = view.picture(4);
        // Code 4 is the reference picture for the codes without a meaning, and each listed code
        // must match it. Because the loop after this one expects every known code to differ from
        // it, code 4 itself must not be a known kind.
        for (int code : {24, 25, 26, 33, 34, 42, 44, 45, 46}) {
            if (code < view.codes) {
                EXPECT_TRUE(Same(view.picture(code), unknown)) << code;
            }
        }
        for (int code : known)
            EXPECT_FALSE(Same(view.picture(code), unknown)) << code;
    }
}

// The drawn lambda builds a picture the same way the lists do: it renders the kind, then puts it
// on magenta. This lets each item be checked against the code it should hold.
TEST(Pictures, ListIndexesFollowTheCodesAsTheProgramReadsThem)
{
    const auto drawn = [](int size, int code) {
        return kit::OnMagenta(
            kit::Render(size, size, [&](QPainter& p) { DrawKind(p, QPointF(0, 0), size, code); }));
    };
    // The spill lines and drag pictures read LargeTileList at (code - 1): a
    // stack head (code 23) shows item 22; the other lists are read at the code.
    EXPECT_TRUE(Same(LargeTileList().Bitmap(22), drawn(48, 23)));
    // Item 23 must not show code 23, which catches an off-by-one in either direction.
    EXPECT_FALSE(Same(LargeTileList().Bitmap(23), drawn(48, 23)));
    // Covers codes 1 to 48, which are the list's 49 items at index code - 1.
    for (int code = 1; code < 49; ++code)
        EXPECT_TRUE(Same(LargeTileList().Bitmap(code - 1), drawn(48, code))) << code;
    for (int code = 0; code < 48; ++code)
        EXPECT_TRUE(Same(NormalTileList().Bitmap(code), drawn(32, code))) << code;
    // Item 0 of the small list is the knowledge element, drawn by the desktop
    // unscaled into the inner square of a 48-pixel item picture.
    EXPECT_EQ(NormalTileList().Bitmap(0).width(), ItemPictureSize - 16);

    // KindPicture16 renders each icon on its own, and the strip also draws each icon separately.
    // So the two must agree pixel for pixel for every code.
    for (int code = 0; code < 49; ++code)
        EXPECT_TRUE(Same(KindPicture16(code).toImage(), Explorer_TileImages().copy(code * 16, 0, 16, 16))) << code;
    // A cell that holds no number is drawn with icon 0.
    EXPECT_TRUE(Same(KindPicture16(-1).toImage(), KindPicture16(0).toImage()));
    // Code 49 is one past the last cell of the strip, and, like -1, falls back to icon 0 through
    // the range check in KindPicture16.
    EXPECT_TRUE(Same(KindPicture16(49).toImage(), KindPicture16(0).toImage()));
}

TEST(Pictures, ItemPicturesLieOnMagentaWithoutPinkEdges)
{
    // Magenta around the picture, keyed out when drawn; every other pixel
    // opaque and far from magenta, so that no pink fringe shows on a desk.
    const auto pinkish = [](QRgb p) {
        // Matches strongly pink pixels that are not pure magenta: red and blue above 180 and green
        // below 120. These would stay visible after keying and show as a fringe.
        return !IsMagenta(p) && qRed(p) > 180 && qBlue(p) > 180 && qGreen(p) < 120;
    };
    for (const TBitmapList* list : {&LargeTileList(), &LargeTiles_Border(), &NormalTileList(), &BackgroundImages()}) {
        for (int i = 0; i < list->Count(); ++i) {
            // Items keyed on another colour, such as background item 0 keyed on black, are left to
            // the later checks.
            if (list->TransparentColor(i) != clFuchsia)
                continue;
            const QImage picture = list->Bitmap(i);
            // Both top corners must be pure magenta, so the picture does not reach the edge of its
            // cell.
            EXPECT_TRUE(IsMagenta(picture.pixel(0, 0)) && IsMagenta(picture.pixel(picture.width() - 1, 0)))
                << i;
            EXPECT_EQ(CountPixels(picture, pinkish), 0) << i;
            // Keying must turn exactly the magenta pixels transparent. Equal counts mean no other
            // colour was keyed out and no magenta was left behind.
            const QImage drawn = list->DrawImage(i);
            EXPECT_EQ(CountPixels(drawn, [](QRgb p) { return qAlpha(p) == 0; }), CountPixels(picture, IsMagenta))
                << i;
            // More than four rows' worth of opaque pixels is required (more than 192 for a
            // 48-pixel item), so a picture that keyed out almost entirely fails.
            EXPECT_GT(CountPixels(drawn, [](QRgb p) { return qAlpha(p) == 255; }), picture.width() * 4) << i;
        }
    }
    // The page background keys out black and keeps its grid lines.
    const QImage paper = BackgroundImages().DrawImage(0);
    // More than half of the 96x96 = 4608 pixels must be keyed out.
    EXPECT_GT(CountPixels(paper, [](QRgb p) { return qAlpha(p) == 0; }), 96 * 96 / 2);
    // Row 5 is sampled at three columns: 48 and 12 must stay opaque, and 6 must become
    // transparent.
    EXPECT_EQ(qAlpha(paper.pixel(48, 5)), 255);
    EXPECT_EQ(qAlpha(paper.pixel(12, 5)), 255);
    EXPECT_EQ(qAlpha(paper.pixel(6, 5)), 0);
}

TEST(Pictures, SectionStatesLightTheirOwnPart)
{
    const TBitmapList& list = SectionPictures();
    // Compares only the columns from fromX up to but not including toX, over every row.
    const auto differsIn = [](const QImage& a, const QImage& b, int fromX, int toX) {
        const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
        for (int row = 0; row < x.height(); ++row)
            for (int col = fromX; col < toX; ++col)
                if (x.pixel(col, row) != y.pixel(col, row))
                    return true;
        return false;
    };
    std::vector<int> all;
    for (int i = 0; i < 16; ++i)
        all.push_back(i);
    EXPECT_EQ(EqualPairs(all, [&](int i) { return list.Bitmap(i); }), std::vector<std::string>{});
    // Each section constant is the base index, and a state offset added to it picks that state's
    // picture.
    for (int section : {spCabinets, spInternetManager, spSpill, spDesktop}) {
        SCOPED_TRACE(section);
        const QImage normal = list.Bitmap(section + spNormal);
        // Over the menu strip (x up to 24) only the strip changes; over the go-to area only the rest.
        EXPECT_TRUE(differsIn(normal, list.Bitmap(section + spMenu), 0, 25));
        EXPECT_FALSE(differsIn(normal, list.Bitmap(section + spMenu), 25, SectionWidth));
        EXPECT_FALSE(differsIn(normal, list.Bitmap(section + spGoTo), 0, 25));
        EXPECT_TRUE(differsIn(normal, list.Bitmap(section + spGoTo), 25, SectionWidth));
    }
}

TEST(Pictures, ButtonsAndMenuPicturesAreAllDistinct)
{
    std::vector<int> all;
    for (int i = 0; i < ButtonImageCount; ++i)
        all.push_back(i);
    EXPECT_EQ(EqualPairs(all, [](int i) { return ImagesButtons().Bitmap(i); }), std::vector<std::string>{});
    // Each button picture needs more than 12 mostly opaque pixels (alpha at least 200), so a
    // near-empty picture fails even if it is distinct.
    for (int i : all)
        EXPECT_GT(CountPixels(ImagesButtons().Bitmap(i), [](QRgb p) { return qAlpha(p) >= 200; }), 12) << i;

    // Each frame button looks different in each state, and from the other buttons.
    std::vector<int> buttons;
    // Six frame button kinds times four states gives 24 indexes. Kind is i / 4 and state is i % 4,
    // so i = 13 is kind 3 in state 1.
    for (int i = 0; i < 6 * 4; ++i)
        buttons.push_back(i);
    const auto button = [](int i) {
        return FrameButton(static_cast<FrameButtonKind>(i / 4), static_cast<ButtonState>(i % 4)).toImage();
    };
    EXPECT_EQ(EqualPairs(buttons, button), std::vector<std::string>{});
    EXPECT_EQ(button(0).size(), QSize(FrameButtonSize, FrameButtonSize));

    std::vector<int> arrows{0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(EqualPairs(arrows, [](int d) { return ArrowButton(static_cast<ArrowDirection>(d)).toImage(); }),
              std::vector<std::string>{});

    EXPECT_EQ(MenuStripButton(QSize(71, 22), ButtonState::Hot).size(), QSize(71, 22));
    // A zero-width size yields a null pixmap rather than an empty picture.
    EXPECT_TRUE(MenuStripButton(QSize(0, 22), ButtonState::Hot).isNull());
    EXPECT_EQ(ResizeGrip().size(), QSize(16, 16));
}

TEST(Pictures, ButtonIconsShowTheirPicturesAsPlainPixmapIconsWould)
{
    const auto pixels = [](const QIcon& icon, int size, QIcon::Mode mode) {
        return icon.pixmap(QSize(size, size), mode).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    for (int i = 0; i < ButtonImageCount; ++i) {
        SCOPED_TRACE(i);
        const QIcon icon = ButtonImageIcon(i);
        // Equal cache keys show that repeated calls return one shared icon, not a new one each
        // time.
        EXPECT_EQ(ButtonImageIcon(i).cacheKey(), icon.cacheKey()) << "one icon for every caller";
        const QIcon plain(QPixmap::fromImage(ImagesButtons().DrawImage(i)));
        // The icon must give the same pixels as a plain QIcon built from the keyed picture, in the
        // normal, disabled and selected modes, at the native 16 pixels and scaled down to 12.
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected})
            for (const int size : {16, 12})
                EXPECT_EQ(pixels(icon, size, mode), pixels(plain, size, mode)) << "mode " << mode << ", " << size;
    }
    // Indexes one below and one above the valid range both give a null icon.
    EXPECT_TRUE(ButtonImageIcon(-1).isNull());
    EXPECT_TRUE(ButtonImageIcon(ButtonImageCount).isNull());
}

TEST(Pictures, DragInAnimationLoopsAndHasItsDragState)
{
    const TBitmapList& frames = GraphicAnimations();
    // Frames 0 to 4 form the loop, and they and the drag frame must all differ from one another.
    const std::vector<int> loopAndDrag{0, 1, 2, 3, 4, AniWizardDragFrame};
    EXPECT_EQ(EqualPairs(loopAndDrag, [&](int f) { return frames.Bitmap(f); }), std::vector<std::string>{});
    // Every frame between the loop and the drag frame repeats the loop, so frame 7 must equal
    // frame 2.
    for (int f = 5; f < AniWizardDragFrame; ++f)
        EXPECT_TRUE(Same(frames.Bitmap(f), frames.Bitmap(f % 5))) << f;
    // The add-ins glint crosses the piece: every frame in between shows it elsewhere.
    const std::vector<int> glint{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(EqualPairs(glint, [](int f) { return KelvoAddinsFrames().Bitmap(f); }), std::vector<std::string>{});
}

TEST(Pictures, IconsOfTheProgramAndTheSearchWindow)
{
    const QIcon icon = ApplicationIcon();
    QIcon plain;
    // The reference icon holds the four rendered sizes, and the program's icon must offer the same
    // sizes.
    for (int size : {16, 32, 48, 64})
        plain.addPixmap(QPixmap::fromImage(ApplicationIconImage(size)));
    EXPECT_EQ(icon.availableSizes(), plain.availableSizes());
    for (int size : {16, 32, 48, 64, 24, 100}) {
        EXPECT_EQ(icon.pixmap(size, size).toImage(), plain.pixmap(size, size).toImage()) << size;
        // The request for 100 pixels is capped at 64, the largest size held. The request for 24
        // comes from a larger size scaled down.
        EXPECT_EQ(icon.pixmap(size, size).size(), QSize(std::min(size, 64), std::min(size, 64))) << size;
    }
    EXPECT_EQ(SplashPicture().size(), QSize(547, 388));
    EXPECT_EQ(SearchPageIcon(0).size(), QSize(48, 48));
    EXPECT_FALSE(Same(SearchPageIcon(0).toImage(), SearchPageIcon(1).toImage()));
    // Only page icons 0 and 1 exist; index 2 gives a null pixmap.
    EXPECT_TRUE(SearchPageIcon(2).isNull());
    EXPECT_TRUE(Same(ImageNE().toImage(), KindPicture16(0).toImage()));
}
