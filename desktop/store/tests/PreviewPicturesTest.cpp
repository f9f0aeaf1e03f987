// The pictures of the "Change Preview Image" commands on a real store: the
// preview's size and place, the squared working bitmap (capped for huge
// pictures), the working files the menu writes, and giving tiles and desk
// items new pictures without ever losing the old one to a failed copy.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

#include <unistd.h>

#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/DeskPages.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/JpegFile.h"
#include "desktop/store/PreviewPictures.h"
#include "desktop/store/Thumbnails.h"
#include "desktop/store/tests/StoreFixture.h"
#include "platform/vcl/Dialogs.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using kelvo::test::Near;
using kelvo::test::Solid;

// Each picture is fitted into a 200-pixel box that starts 7 pixels in and is centred on the short
// side. For example, 1024x768 scales to 200x150 and sits (200 - 150) / 2 = 25 rows down. 50x20 is
// below 200 on both sides, so it keeps its size and sits at x 7 + (200 - 50) / 2 = 82 and y (200 -
// 20) / 2 = 90.
TEST(PreviewPictures, ThePreviewFitsTheItemAndIsCentred)
{
    const struct {
        QSize picture;
        QRect preview;
    } cases[] = {
        {{1024, 768}, {7, 25, 200, 150}},
        {{768, 1024}, {7 + 25, 0, 150, 200}},
        {{199, 199}, {7, 0, 199, 199}},       // small enough to show as it is
        {{50, 20}, {7 + 75, 90, 50, 20}},
        {{200, 100}, {7, 50, 200, 100}},      // 200 is not below 200
        {{300, 199}, {7, 34, 200, 132}},      // 199 / 300 * 200 = 132.67, truncated
    };
    // The trace prints the picture size, so a failing case can be identified among the six.
    for (const auto& c : cases)
        EXPECT_EQ(ClipboardPreviewRect(c.picture), c.preview) << c.picture.width() << "x" << c.picture.height();
    // A picture with no width gives an empty size instead of a scale worked out from zero.
    EXPECT_EQ(ClipboardPreviewSize(QSize(0, 10)), QSize());
}

// The square's side is the picture's longer edge plus 16, so 1024 + 16 = 1040 and 400 + 16 = 416.
// The short side is centred and magenta fills the rest.
TEST(PreviewPictures, TheSquaredPictureIsMagentaAroundThePicture)
{
    const QImage wide = SquaredClipboardPicture(Solid(1024, 768, Qt::blue));
    ASSERT_EQ(wide.size(), QSize(1040, 1040));
    // Inset (1024 - 768) / 2 = 128: the picture from row 128 to row 911.
    EXPECT_EQ(wide.pixelColor(520, 60), QColor(255, 0, 255));
    // Row 60 lies above the picture and row 1000 lies below it, so both must be the magenta fill.
    EXPECT_EQ(wide.pixelColor(520, 1000), QColor(255, 0, 255));
    EXPECT_TRUE(Near(wide.pixelColor(520, 130), Qt::blue));
    EXPECT_TRUE(Near(wide.pixelColor(2, 520), Qt::blue));

    const QImage tall = SquaredClipboardPicture(Solid(100, 400, Qt::green));
    // For a tall picture the fill is at the sides: column 100 is left of the green, while the
    // centre column near the top is green.
    ASSERT_EQ(tall.size(), QSize(416, 416));
    // Inset (400 - 100) / 2 = 150.
    EXPECT_EQ(tall.pixelColor(100, 200), QColor(255, 0, 255));
    EXPECT_TRUE(Near(tall.pixelColor(208, 2), Qt::green));
    // A null picture gives a null result and no square of fill alone.
    EXPECT_TRUE(SquaredClipboardPicture(QImage()).isNull());
}

// The longer edge is capped at 4096 before squaring, so the 8192-wide picture gives 4096 + 16 =
// 4112 and not 8208.
TEST(PreviewPictures, AHugePictureIsCappedBeforeItIsSquared)
{
    const QImage squared = SquaredClipboardPicture(Solid(8192, 1024, Qt::red));
    EXPECT_EQ(squared.size(), QSize(4096 + 16, 4096 + 16));
}

// Each test gets a store with its thumbnails folder, its pages folder and a saved page "Plan", so
// desk items can be saved against a real page.
class PreviewFiles : public testing::Test {
protected:
    TDesktop& Desk() { return store_.Desk(); }
    void SetUp() override
    {
        fs::create_directories(Desk().ThumbnailsFolder);
        fs::create_directories(MyPagesFolder(Desk()));
        ASSERT_TRUE(CreatePageFolder(Desk(), "Plan"));
        SaveDesktopPage(Desk(), page_, "Plan");
    }
    // Appends a file item with a 48x48 gray picture to the page, saves it, and returns the model
    // row that the picture calls index from.
    int AddItem(const std::string& location)
    {
        TDeskItem item;
        item.Kind = dkFile;
        item.Location = location;
        item.Bounds = QRect(10, 10, 48, 48);
        const int row = page_.Append(item, Solid(48, 48, Qt::gray));
        SaveDeskItem(Desk(), page_, row, true);
        return row;
    }
    // The desk item's own picture file, D<id>.bmp in the desk thumbnails folder; the test checks
    // that it exists after a set and is gone after a clear.
    std::string Own(int deskId) { return Desk().DeskThumbnailsFolder + "D" + std::to_string(deskId) + ".bmp"; }

    StoreFixture store_;
    platform::vcl::RecordingDialogs dialogs_;
    // The page model that AddItem fills and that the picture calls update in place.
    TDeskItemModel page_{0};
};

// The JPEG keeps the picture's own 1024x768 size, while the bitmap is the squared 1040x1040 form.
TEST_F(PreviewFiles, TheMenuWritesBothWorkingFilesOrRemovesTheJpeg)
{
    ASSERT_TRUE(WriteClipboardWorkingFiles(Desk(), Solid(1024, 768, Qt::blue)));
    EXPECT_EQ(JpegFileSize(ClipboardJpegFile(Desk())), QSize(1024, 768));
    EXPECT_EQ(QImage(QString::fromStdString(ClipboardBitmapFile(Desk()))).size(), QSize(1040, 1040));

    // A null picture still succeeds: the JPEG is removed, and the bitmap from the first call is
    // left in place.
    ASSERT_TRUE(WriteClipboardWorkingFiles(Desk(), QImage()));
    EXPECT_FALSE(fs::exists(ClipboardJpegFile(Desk())));
    EXPECT_TRUE(fs::exists(ClipboardBitmapFile(Desk())));
}

// A missing source fails and the target keeps its old content.
TEST_F(PreviewFiles, AFailedCopyKeepsTheOldPictureAndLeavesNoTempFile)
{
    const std::string target = Desk().ThumbnailsFolder + "7.jpg";
    kelvo::test::WriteFile(target, "old picture");
    EXPECT_FALSE(ReplacePictureFile(Desk().ThumbnailsFolder + "missing.jpg", target));
    EXPECT_EQ(kelvo::test::ReadFile(target), "old picture");

    // A source that cannot be read: the copy fails part way.
    const std::string unreadable = Desk().ThumbnailsFolder + "locked.jpg";
    kelvo::test::WriteFile(unreadable, "new");
    fs::permissions(unreadable, fs::perms::none);
    // A process running as root can read a file with no permissions, so the failing copy is only
    // checked for other users.
    if (::geteuid() != 0) {
        EXPECT_FALSE(ReplacePictureFile(unreadable, target));
        EXPECT_EQ(kelvo::test::ReadFile(target), "old picture");
    }
    // Read permission is given back so the successful copy below can run and the temp folder can
    // be removed.
    fs::permissions(unreadable, fs::perms::owner_all);
    // Only the target and the source are in the folder, so neither failed copy left a temporary
    // file behind.
    EXPECT_EQ(kelvo::test::FilesIn(Desk().ThumbnailsFolder), (std::vector<std::string>{"7.jpg", "locked.jpg"}));

    ASSERT_TRUE(ReplacePictureFile(unreadable, target));
    EXPECT_EQ(kelvo::test::ReadFile(target), "new");
}

TEST_F(PreviewFiles, ATileTakesTheFileAsItsThumbnailAndLosesItWhenCleared)
{
    const std::string file = Desk().ThumbnailsFolder + "Default2.jpg";
    ASSERT_TRUE(SaveJpegFile(Solid(300, 200, Qt::red), file));
    ASSERT_TRUE(SetTileThumbnailFromFile(Desk(), 42, file));
    EXPECT_EQ(JpegFileSize(Desk().ThumbnailsFolder + "42.jpg"), QSize(300, 200));
    kelvo::test::WriteFile(Desk().ThumbnailsFolder + "D42.bmp", "snapshot");
    ClearTileThumbnail(Desk(), 42);
    EXPECT_FALSE(fs::exists(Desk().ThumbnailsFolder + "42.jpg"));
    EXPECT_FALSE(fs::exists(Desk().ThumbnailsFolder + "D42.bmp"));
}

TEST_F(PreviewFiles, ADeskItemTakesTheFileAndFallsBackToItsTargetWhenCleared)
{
    const std::string target = (fs::path(store_.Root()) / "notes.txt").string();
    kelvo::test::WriteFile(target, "x");
    const int row = AddItem(target);
    const int other = AddItem(target);  // the same target: its picture follows
    const int id = page_.Item(row).DeskId;
    const std::string file = ClipboardBitmapFile(Desk());
    ASSERT_TRUE(SaveBitmapFile(Solid(64, 64, Qt::blue), file));

    // The call returns the rows now showing the new picture: the item itself and the other row
    // that shares its target.
    const std::vector<int> shown = SetDeskItemPictureFromFile(Desk(), id, page_, file);
    EXPECT_EQ(shown, (std::vector<int>{row, other}));
    EXPECT_TRUE(fs::exists(Own(id)));
    // Rows from Append are used one less as picture-list indexes, so row - 1 is this item's
    // bitmap.
    EXPECT_TRUE(Near(page_.Pictures().Bitmap(row - 1).pixelColor(24, 24), Qt::blue));

    // An unknown desk id changes nothing and returns no rows.
    EXPECT_TRUE(SetDeskItemPictureFromFile(Desk(), 99999, page_, file).empty());
    ClearDeskItemPicture(Desk(), id, page_);
    EXPECT_FALSE(fs::exists(Own(id)));
    // After the clear, the item's picture no longer comes from the blue file but from its target
    // again.
    EXPECT_FALSE(Near(page_.Pictures().Bitmap(row - 1).pixelColor(24, 24), Qt::blue));
}

}  // namespace
