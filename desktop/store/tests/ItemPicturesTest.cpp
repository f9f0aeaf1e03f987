// Thumbnails and item pictures on a real store with real picture files:
// fitting, the magenta ground, the pictures of every item kind, the commands
// that give an item its own picture or a new target, tiles dropped on the
// bench and clearing the bench.
#include <gtest/gtest.h>

#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/store/Bench.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/ItemPictures.h"
#include "desktop/store/JpegFile.h"
#include "desktop/store/PageImageList.h"
#include "desktop/store/Thumbnails.h"
#include "desktop/store/tests/StoreFixture.h"
#include "platform/paths/Paths.h"
#include "platform/vcl/Dialogs.h"
#include "tests/support/Pictures.h"

namespace fs = std::filesystem;

namespace {

using kelvo::test::Near;
using kelvo::test::Solid;

// The ground colour that item pictures are drawn on; the tests compare it exactly, without
// tolerance.
const QColor kMagenta(255, 0, 255);

// A picture of one colour with a black first column, so that stretching shows.
class ItemPictures : public testing::Test {
protected:
    void SetUp() override
    {
        // The activity log is cleared so that Logged sees only this test's lines.
        ClearActivityLog(Desk());
        Desk().BenchFolder = platform::paths::Join(Desk().StartFolder, "My Bench/");
        fs::create_directories(Desk().BenchFolder);
        fs::create_directories(Desk().ThumbnailsFolder);
        // The bench is given its own NE in the store, so tiles dropped on or added to the bench
        // have a parent.
        Desk().MyBenchId = store_.AddNE("My Bench", 1, 0, true);
    }
    void TearDown() override { Desk().MyBenchId = 0; }

    TDesktop& Desk() { return store_.Desk(); }
    std::string Folder() { return store_.Root(); }
    // True when any log line contains the text anywhere, not only at its start.
    bool Logged(const std::string& text)
    {
        const auto& log = Desk().ActivityLogLines;
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    // A stored item of the model (bench or page 7) with a 48 x 48 picture; returns its row.
    int AddItem(TDeskItemModel& items, int kind, const std::string& location, int side = 48)
    {
        TDeskItem item;
        item.Kind = kind;
        item.Location = location;
        item.Bounds = QRect(10, 8, side, side);
        item.Caption = "Item";
        const int row = items.Append(item, Solid(side, side, Qt::gray));
        SaveDeskItem(Desk(), items, row, true);
        return row;
    }
    // The picture list is zero-based while model rows start at 1, hence row - 1.
    QImage PictureOf(const TDeskItemModel& items, int row) { return items.Pictures().Bitmap(row - 1); }

    std::string WriteJpeg(const std::string& name, int w, int h, QColor color = Qt::blue)
    {
        const std::string path = platform::paths::Join(Folder(), name);
        // EXPECT and not ASSERT, so the path is still returned and the calling test goes on to its
        // own checks.
        EXPECT_TRUE(SaveJpegFile(Solid(w, h, color), path));
        return path;
    }
    // An item's own picture is "D<desk id>.bmp" in DeskThumbnailsFolder, apart from the tiles'
    // "<id>.jpg" thumbnails in ThumbnailsFolder.
    std::string OwnBitmap(int deskId) { return Desk().DeskThumbnailsFolder + "D" + std::to_string(deskId) + ".bmp"; }

    StoreFixture store_;
    // Records each dialog shown and answers it from the queued files and inputs. With nothing
    // queued, a file dialog counts as cancelled.
    platform::vcl::RecordingDialogs dialogs_;
    // One model for the bench page and one for page 7, so bench-only rules such as the fixed 48
    // size can be told apart from page rules.
    TDeskItemModel bench_{BenchPageId};
    TDeskItemModel page_{7};
};

// Examples: 1600 x 1200 at 200 gives 200 x 150, and 49 x 100 at 100 stays 49 x 100 because its
// longest side already matches. Each build is logged with the thumbnail's file name only.
TEST_F(ItemPictures, ThumbnailsFitTheLongestSideOnMagentaAndSayWhatTheyBuild)
{
    const struct {
        int w, h, size, thumbW, thumbH;
    } cases[] = {{400, 100, 200, 200, 50}, {100, 400, 200, 50, 200}, {300, 300, 200, 200, 200}, {49, 100, 100, 49, 100},
                 {1600, 1200, 200, 200, 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const std::string jpg = Desk().ThumbnailsFolder + "41.jpg";
        const std::string bmp = Desk().ThumbnailsFolder + "D41.bmp";
        ClearActivityLog(Desk());
        ASSERT_TRUE(MakeJpegThumbnail(Desk(), Solid(c.w, c.h, Qt::red), jpg, c.size));
        EXPECT_EQ(LoadJpegFile(jpg).size(), QSize(c.thumbW, c.thumbH));
        EXPECT_TRUE(Logged("Building Thumbnail: 41.jpg"));
        ASSERT_TRUE(MakeBmpThumbnail(Desk(), Solid(c.w, c.h, Qt::red), bmp, c.size));
        EXPECT_EQ(QImage(QString::fromStdString(bmp)).size(), QSize(c.thumbW, c.thumbH));
        EXPECT_TRUE(Logged("Building Thumbnail: D41.bmp"));

        // From a JPEG file, decoded smaller where libjpeg can: the same size.
        const std::string source = WriteJpeg("source.jpg", c.w, c.h);
        ASSERT_TRUE(MakeJpegThumbnailOfFile(Desk(), source, jpg, c.size));
        EXPECT_EQ(LoadJpegFile(jpg).size(), QSize(c.thumbW, c.thumbH));
    }
}

TEST_F(ItemPictures, EmptyPicturesWriteNoThumbnail)
{
    const std::string jpg = Desk().ThumbnailsFolder + "5.jpg";
    EXPECT_FALSE(MakeJpegThumbnail(Desk(), QImage(), jpg, 200));
    EXPECT_FALSE(MakeBmpThumbnail(Desk(), QImage(), Desk().ThumbnailsFolder + "D5.bmp", 200));
    // A size of 0 is refused like an empty picture.
    EXPECT_FALSE(MakeJpegThumbnail(Desk(), Solid(400, 100, Qt::red), jpg, 0));
    // A picture so flat that its short side comes to nothing is refused too.
    EXPECT_FALSE(MakeJpegThumbnail(Desk(), Solid(1000, 1, Qt::red), jpg, 200));
    EXPECT_FALSE(fs::exists(jpg));
    EXPECT_FALSE(fs::exists(Desk().ThumbnailsFolder + "D5.bmp"));
    // A size with a zero side fits into an empty rectangle.
    EXPECT_TRUE(FitIntoItem(QSize(0, 10), QSize(48, 48)).isEmpty());
    EXPECT_TRUE(FitIntoItem(QSize(10, 0), QSize(48, 48)).isEmpty());
}

// Picture extensions match whole and in any case: "x.JP" is not one, and neither is a folder named
// "a.jpg". A ".lnk" after ".jpg" makes a shortcut, not a picture.
TEST_F(ItemPictures, ExtensionsAreMatchedWholeNeverAsPartOfTheList)
{
    const struct {
        const char* path;
        bool picture;
        bool shortcut;
    } cases[] = {{"/a/photo.jpg", true, false}, {"/a/PHOTO.JPEG", true, false}, {"/a/p.Bmp", true, false},
                 {"/a/photo", false, false},    {"/a/jpg", false, false},       {"/a/x.G", false, false},
                 {"/a/x.JP", false, false},     {"/a/x.MP", false, false},      {"/a/x.", false, false},
                 {"/a.jpg/x", false, false},    {"/a/p.jpg.lnk", false, true},  {"/a/x.NK", false, false},
                 {"/a/lnk", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsItemPictureFile(c.path), c.picture);
        EXPECT_EQ(IsShortcutFile(c.path), c.shortcut);
    }
}

TEST_F(ItemPictures, IconToBitmapDrawsTheIconOnTheColourAndWantsABitmap)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.fillRect(8, 8, 16, 16, Qt::green);
    }
    QImage bitmap;
    // The icon is drawn on the given colour, so its transparent corner reads as magenta and its
    // green square stays green.
    ASSERT_TRUE(IconToBitmap(QIcon(pixmap), &bitmap, kMagenta));
    EXPECT_EQ(bitmap.size(), QSize(32, 32));
    EXPECT_EQ(bitmap.pixelColor(2, 2), kMagenta);
    EXPECT_EQ(bitmap.pixelColor(16, 16), QColor(Qt::green));

    // A null icon returns false and leaves a null bitmap, not the previous one.
    EXPECT_FALSE(IconToBitmap(QIcon(), &bitmap, kMagenta));
    EXPECT_TRUE(bitmap.isNull());
    // A null output pointer throws invalid_argument with this exact message instead of returning
    // false.
    try {
        IconToBitmap(QIcon(pixmap), nullptr, kMagenta);
        ADD_FAILURE() << "no error for a missing bitmap";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Bitmap parameter cannot be nil");
    }
}

// FitIntoItem returns an inclusive QRect: (8, 16)-(39, 31) is 32 x 16 pixels for 100 x 50. When
// D<id>.bmp exists, SetDeskItemImage draws it there on magenta.
TEST_F(ItemPictures, AnItemsOwnPictureIsFittedIntoItsInnerAreaKeepingItsProportions)
{
    const struct {
        int w, h;
        QRect inside;
    } cases[] = {{100, 50, QRect(QPoint(8, 16), QPoint(39, 31))}, {50, 100, QRect(QPoint(16, 8), QPoint(31, 39))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(FitIntoItem(QSize(c.w, c.h), QSize(48, 48)), c.inside);
        const int row = AddItem(bench_, dkTile, "77");
        const int id = bench_.Item(row).DeskId;
        fs::create_directories(Desk().DeskThumbnailsFolder);
        ASSERT_TRUE(Solid(c.w, c.h, Qt::blue).save(QString::fromStdString(OwnBitmap(id)), "BMP"));
        EXPECT_TRUE(SetDeskItemImage(Desk(), bench_, row));
        const QImage picture = PictureOf(bench_, row);
        ASSERT_EQ(picture.size(), QSize(48, 48));
        EXPECT_EQ(picture.pixelColor(c.inside.center()), QColor(Qt::blue));
        EXPECT_EQ(picture.pixelColor(c.inside.left() - 1, c.inside.top() - 1), kMagenta);
        // right() + 2 is used rather than + 1, which keeps the check one pixel clear of any edge
        // the scaling draws.
        EXPECT_EQ(picture.pixelColor(c.inside.right() + 2, c.inside.bottom() + 2), kMagenta);
    }
}

TEST_F(ItemPictures, AnUnreadablePictureFallsBackToTheKindPictureAndIsLogged)
{
    // The tile's last argument, 7, selects the kind picture that is drawn as the fallback below.
    const int tile = store_.AddTile(Desk().MyBenchId, "Report", 0, 1, 7);
    const int row = AddItem(bench_, dkTile, std::to_string(tile));
    const int id = bench_.Item(row).DeskId;
    fs::create_directories(Desk().DeskThumbnailsFolder);
    kelvo::test::WriteFile(OwnBitmap(id), "not a picture");
    // The item's other picture file is empty as well, so neither picture of its own can be read.
    kelvo::test::WriteFile(Desk().DeskThumbnailsFolder + std::to_string(id) + ".jpg", "");
    const int other = AddItem(bench_, dkNE, "12");

    EXPECT_TRUE(SetDeskItemImage(Desk(), bench_, row));
    EXPECT_TRUE(SetDeskItemImage(Desk(), bench_, other));
    // The log names the path of the bitmap that failed.
    EXPECT_TRUE(Logged("Unable to load the picture: " + OwnBitmap(id)));
    // The picture of the tile's kind, fitted into the inner square; the NE gets the NE picture.
    const QImage kind = desktop::pictures::LargeTiles_Border().DrawImage(7);
    QImage expected(48, 48, QImage::Format_RGB32);
    expected.fill(kMagenta);
    {
        QPainter painter(&expected);
        // The expected picture is built the same way: the kind picture fitted into the inner
        // square on magenta.
        painter.drawImage(FitIntoItem(kind.size(), QSize(48, 48)), kind);
    }
    EXPECT_EQ(PictureOf(bench_, row).convertToFormat(QImage::Format_RGB32), expected);
    // The NE item must show a different picture from the tile's kind picture.
    EXPECT_NE(PictureOf(bench_, other).convertToFormat(QImage::Format_RGB32), expected);
}

TEST_F(ItemPictures, AFileOrFolderItemWhoseTargetIsGoneIsNotSelectedAfterItsPictureIsRebuilt)
{
    const std::string file = platform::paths::Join(Folder(), "notes.txt");
    kelvo::test::WriteFile(file, "x");
    const int present = AddItem(page_, dkFile, file);
    const int gone = AddItem(page_, dkFile, platform::paths::Join(Folder(), "gone.txt"));
    const int folder = AddItem(page_, dkFolder, Folder() + "/");
    const int lostFolder = AddItem(page_, dkFolder, Folder() + "/lost/");
    // SetDeskItemImage returns false when a file or folder item's target no longer exists, yet it
    // still gives the row a picture.
    EXPECT_TRUE(SetDeskItemImage(Desk(), page_, present));
    EXPECT_FALSE(SetDeskItemImage(Desk(), page_, gone));
    EXPECT_TRUE(SetDeskItemImage(Desk(), page_, folder));
    EXPECT_FALSE(SetDeskItemImage(Desk(), page_, lostFolder));
    // Each still has a picture of its own size.
    for (int row : {present, gone, folder, lostFolder})
        EXPECT_EQ(PictureOf(page_, row).size(), QSize(48, 48));
}

TEST_F(ItemPictures, AFileWithoutAnIconHereShowsThePictureOfItsKind)
{
    const std::string file = platform::paths::Join(Folder(), "slides.ppt");
    kelvo::test::WriteFile(file, "x");
    // ".ppt" has no icon here, so the kind picture is drawn, and more than 100 of the 1024 inner
    // pixels must differ from the ground.
    const QImage picture = DeskItemIconPicture(file);
    ASSERT_EQ(picture.size(), QSize(48, 48));
    EXPECT_EQ(picture.pixelColor(2, 2), kMagenta);
    int drawn = 0;
    for (int y = 8; y < 40; ++y)
        for (int x = 8; x < 40; ++x)
            drawn += picture.pixelColor(x, y) != kMagenta;
    EXPECT_GT(drawn, 100) << "the item's picture is empty";
    EXPECT_FALSE(FileIconPicture(file).isNull());
}

TEST_F(ItemPictures, SetDeskItemIconGivesOnlyARowWithoutAPictureOne)
{
    TDeskItem item;
    item.Kind = dkFolder;
    item.Location = Folder();
    item.Bounds = QRect(0, 0, 48, 48);
    // Appending with a null QImage adds no picture, so the picture list stays shorter than the
    // rows.
    const int first = page_.Append(item, QImage());
    const int second = page_.Append(item, QImage());
    EXPECT_EQ(page_.Pictures().Count(), 0);
    // Giving the second row an icon fills the list up to that row, so the count becomes 2. The
    // first row then already has a picture and is refused.
    EXPECT_TRUE(SetDeskItemIcon(page_, second));
    EXPECT_EQ(page_.Pictures().Count(), 2);
    EXPECT_FALSE(SetDeskItemIcon(page_, first));
    EXPECT_EQ(PictureOf(page_, second).pixelColor(2, 2), kMagenta);
}

TEST_F(ItemPictures, RefreshingWithASizeSetsItOnThePageButFortyEightOnTheBench)
{
    const std::string file = platform::paths::Join(Folder(), "plan.txt");
    kelvo::test::WriteFile(file, "x");
    const int a = AddItem(page_, dkFile, file);
    const int other = AddItem(page_, dkFile, platform::paths::Join(Folder(), "else.txt"));
    const int b = AddItem(page_, dkFile, file);
    // The rows returned are every row whose Location matches row a's, in row order: a and b but
    // not other. Each is resized to 96 x 96 along with its picture.
    const std::vector<int> selected = RefreshDeskItemImages(Desk(), page_, a, 96);
    EXPECT_EQ(selected, (std::vector<int>{a, b}));
    EXPECT_EQ(page_.Item(a).Bounds.size(), QSize(96, 96));
    EXPECT_EQ(page_.Item(b).Bounds.size(), QSize(96, 96));
    EXPECT_EQ(page_.Item(other).Bounds.size(), QSize(48, 48));
    EXPECT_EQ(PictureOf(page_, b).size(), QSize(96, 96));

    const int onBench = AddItem(bench_, dkFile, file, 60);
    // On the bench the size argument is ignored: even a 60-sided item comes back at 48.
    RefreshDeskItemImages(Desk(), bench_, onBench, 96);
    EXPECT_EQ(bench_.Item(onBench).Bounds.size(), QSize(48, 48));
    EXPECT_EQ(PictureOf(bench_, onBench).size(), QSize(48, 48));
}

TEST_F(ItemPictures, UseTheImageStoresTheTargetPictureAtFullSizeAlsoThroughAShortcut)
{
    const std::string jpeg = WriteJpeg("wide.jpg", 400, 100, Qt::blue);
    const std::string shortcut = platform::paths::Join(Folder(), "wide.jpg.lnk");
    // On this platform the shortcut is a symbolic link. SetDeskItemImageFromTarget follows it to
    // the JPEG.
    fs::create_symlink(jpeg, shortcut);
    for (const std::string& target : {jpeg, shortcut}) {
        SCOPED_TRACE(target);
        const int row = AddItem(page_, dkFile, target);
        const int id = page_.Item(row).DeskId;
        // The target is stored at its own 400 x 100 size as the item's own bitmap, and the item's
        // row is returned for selection.
        const std::vector<int> selected = SetDeskItemImageFromTarget(Desk(), id, page_);
        EXPECT_EQ(selected, (std::vector<int>{row}));
        const QImage own(QString::fromStdString(OwnBitmap(id)));
        EXPECT_EQ(own.size(), QSize(400, 100));
        EXPECT_TRUE(Near(own.pixelColor(200, 50), Qt::blue));
        // The item shows it: blue in the middle of its inner area.
        EXPECT_TRUE(Near(PictureOf(page_, row).pixelColor(24, 24), Qt::blue));
        // A readable target raises no dialog.
        EXPECT_TRUE(dialogs_.texts().empty());
    }
    // Tile pictures stay where they were: nothing went to the thumbnails folder itself.
    EXPECT_FALSE(fs::exists(Desk().ThumbnailsFolder + "D" + std::to_string(page_.Item(1).DeskId) + ".bmp"));
}

TEST_F(ItemPictures, UseTheImageOfAMissingOrNonPictureTargetWritesNothing)
{
    const std::string missing = platform::paths::Join(Folder(), "gone.jpg");
    const int row = AddItem(page_, dkFile, missing);
    const int id = page_.Item(row).DeskId;
    EXPECT_TRUE(SetDeskItemImageFromTarget(Desk(), id, page_).empty());
    // A missing target raises one dialog with this text, with "\r" between the message and the
    // path.
    EXPECT_EQ(dialogs_.texts(), (std::vector<std::string>{"Could not find file:\r" + missing}));

    // JPEG content under a name without an extension is no picture file for this command.
    const std::string bare = WriteJpeg("photo", 40, 20);
    const int bareRow = AddItem(page_, dkFile, bare);
    // The command goes by the extension, so no dialog is added for the extensionless file and the
    // dialog count stays at 1.
    EXPECT_TRUE(SetDeskItemImageFromTarget(Desk(), page_.Item(bareRow).DeskId, page_).empty());
    EXPECT_FALSE(fs::exists(OwnBitmap(id)));
    EXPECT_FALSE(fs::exists(OwnBitmap(page_.Item(bareRow).DeskId)));
    EXPECT_EQ(dialogs_.texts().size(), 1u);
}

TEST_F(ItemPictures, SelectAPreviewImageTakesAPictureFileAndRefusesOthers)
{
    const int row = AddItem(bench_, dkTile, "77");
    const int id = bench_.Item(row).DeskId;
    const std::string tall = WriteJpeg("tall.JPG", 50, 100, Qt::red);
    // An empty folder makes the first dialog start in ShapesFolder. The call sets the folder to
    // the chosen file's folder.
    std::string folder;
    dialogs_.QueueFile(tall);
    EXPECT_EQ(ChooseDeskItemImage(Desk(), id, bench_, folder), (std::vector<int>{row}));
    ASSERT_EQ(dialogs_.files().size(), 1u);
    EXPECT_EQ(dialogs_.files()[0].caption, "Select an Image");
    EXPECT_EQ(dialogs_.files()[0].folder, Desk().ShapesFolder);
    EXPECT_EQ(QImage(QString::fromStdString(OwnBitmap(id))).size(), QSize(50, 100));
    EXPECT_TRUE(Near(PictureOf(bench_, row).pixelColor(24, 24), Qt::red));
    // The bench's picture file holds the new picture at once.
    desktop::components::TBitmapList stored;
    // ChooseDeskItemImage saves the bench's picture file as well, so reading it back shows the red
    // picture at once.
    ASSERT_TRUE(LoadPageImageList(stored, BenchImagesFile(Desk())));
    EXPECT_TRUE(Near(stored.Bitmap(row - 1).pixelColor(24, 24), Qt::red));

    // The next time the dialog starts where the last picture was.
    const std::string text = platform::paths::Join(Folder(), "notes.txt");
    kelvo::test::WriteFile(text, "x");
    dialogs_.QueueFile(text);
    // A non-picture file is refused with "Not a valid image file" and the earlier 50 x 100 bitmap
    // is kept.
    EXPECT_TRUE(ChooseDeskItemImage(Desk(), id, bench_, folder).empty());
    EXPECT_EQ(dialogs_.files()[1].folder, platform::paths::FolderOf(tall));
    EXPECT_EQ(dialogs_.last(), "Not a valid image file");
    EXPECT_EQ(QImage(QString::fromStdString(OwnBitmap(id))).size(), QSize(50, 100));

    // Cancelled: nothing.
    EXPECT_TRUE(ChooseDeskItemImage(Desk(), id, bench_, folder).empty());
    EXPECT_EQ(dialogs_.texts().size(), 1u);
}

TEST_F(ItemPictures, ChangeThisLinkGivesAFileItemANewTargetAndAsksForItsCaption)
{
    const std::string old = platform::paths::Join(Folder(), "old.txt");
    const std::string chosen = platform::paths::Join(Folder(), "new.txt");
    kelvo::test::WriteFile(old, "x");
    kelvo::test::WriteFile(chosen, "y");
    const int row = AddItem(page_, dkFile, old);
    const int id = page_.Item(row).DeskId;

    // With no file queued the dialog is cancelled. The "2" call shows no dialog at all, as the
    // single recorded dialog shows.
    EXPECT_FALSE(ChangeDeskItemLink(Desk(), page_, row, "1"));  // cancelled
    EXPECT_FALSE(ChangeDeskItemLink(Desk(), page_, row, "2"));  // not a file item
    EXPECT_EQ(page_.Item(row).Location, old);
    ASSERT_EQ(dialogs_.files().size(), 1u);
    EXPECT_EQ(dialogs_.files()[0].caption, "Change this Link");
    EXPECT_EQ(dialogs_.files()[0].folder, Folder());
    // The dialog opens in the current target's folder with its name already filled in.
    EXPECT_EQ(dialogs_.files()[0].name, "old.txt");

    dialogs_.QueueFile(chosen);
    dialogs_.QueueInput(std::string("New notes"));
    // After a file is chosen, an input dialog asks for the caption, starting from the current one,
    // "Item". Both the model and the DeskItems row are updated.
    EXPECT_TRUE(ChangeDeskItemLink(Desk(), page_, row, "1"));
    EXPECT_EQ(page_.Item(row).Location, chosen);
    EXPECT_EQ(page_.Item(row).Caption, "New notes");
    ASSERT_EQ(dialogs_.inputs().size(), 1u);
    EXPECT_EQ(dialogs_.inputs()[0].caption, "Rename Desktop Item");
    EXPECT_EQ(dialogs_.inputs()[0].value, "Item");
    auto& table = store_.Data().DeskItems;
    ASSERT_TRUE(table.Locate("Id", id));
    EXPECT_EQ(table.FieldByName("Location").AsString(), chosen);
    EXPECT_EQ(table.FieldByName("Alias").AsString(), "New notes");
}

TEST_F(ItemPictures, ATileDroppedOnTheBenchBecomesACentredReplicaWithItsThumbnail)
{
    const int cabinetNE = store_.AddNE("Projects", 1, 0);
    const int tile = store_.AddTile(cabinetNE, "Plan", 0, 1, 2);
    ASSERT_TRUE(SaveJpegFile(Solid(100, 50, Qt::red), Desk().ThumbnailsFolder + std::to_string(tile) + ".jpg"));

    // The item is a new replica tile under MyBenchId, not the dropped tile. Its 48 x 48 bounds are
    // centred on the drop point: (100 - 24, 60 - 24) = (76, 36).
    const int row = DropTileOnBench(Desk(), bench_, tile, "Plan", 2, QPoint(100, 60));
    ASSERT_EQ(row, 1);
    const TDeskItem& item = bench_.Item(row);
    EXPECT_EQ(item.Bounds, QRect(76, 36, 48, 48));
    EXPECT_EQ(item.Kind, dkTile);
    EXPECT_EQ(item.Caption, "Plan");
    const int replica = item.LocationId();
    EXPECT_NE(replica, tile);
    auto& tiles = store_.Data().TileSearch;
    ASSERT_TRUE(tiles.Locate("ID", replica));
    EXPECT_EQ(tiles.FieldByName("Parent_id").AsInteger(), Desk().MyBenchId);
    // The item's own copy of the thumbnail, apart from the tiles' pictures.
    EXPECT_TRUE(fs::exists(Desk().DeskThumbnailsFolder + std::to_string(item.DeskId) + ".jpg"));
    EXPECT_TRUE(fs::exists(Desk().ThumbnailsFolder + std::to_string(tile) + ".jpg"));
    // Stored, with its picture: the 100 x 50 thumbnail in (8, 16)-(40, 32).
    auto& rows = store_.Data().DeskItems;
    ASSERT_TRUE(rows.Locate("Id", item.DeskId));
    EXPECT_EQ(rows.FieldByName("Parent_Page").AsInteger(), BenchPageId);
    EXPECT_EQ(rows.FieldByName("Left").AsInteger(), 76);
    const QImage picture = PictureOf(bench_, row);
    // The 100 x 50 thumbnail fills (8, 16)-(40, 32), so (24, 24) is red and (24, 12), above it, is
    // ground.
    EXPECT_TRUE(Near(picture.pixelColor(24, 24), Qt::red));
    EXPECT_EQ(picture.pixelColor(24, 12), kMagenta);
    desktop::components::TBitmapList stored;
    ASSERT_TRUE(LoadPageImageList(stored, BenchImagesFile(Desk())));
    EXPECT_EQ(stored.Count(), 1);

    // A tile that cannot be replicated makes no item.
    EXPECT_EQ(DropTileOnBench(Desk(), bench_, 99999, "Gone", 2, QPoint(10, 10)), 0);
    EXPECT_EQ(bench_.Count(), 1);
}

TEST_F(ItemPictures, DroppedTilePicturesFitTheCentreSquare)
{
    const struct {
        int w, h;
        QRect inside;
    } cases[] = {{100, 50, QRect(QPoint(8, 16), QPoint(39, 31))},
                 {50, 100, QRect(QPoint(16, 8), QPoint(31, 39))},
                 {64, 64, QRect(QPoint(8, 8), QPoint(39, 39))}};
    for (const auto& c : cases) {
        const QImage picture = DroppedTilePicture(Solid(c.w, c.h, Qt::green));
        EXPECT_EQ(picture.pixelColor(c.inside.topLeft()), QColor(Qt::green));
        EXPECT_EQ(picture.pixelColor(c.inside.bottomRight()), QColor(Qt::green));
        // Ground is checked just outside the picture only where it does not touch the inner
        // square's edge at 8; a 64 x 64 picture touches both edges.
        if (c.inside.top() > 8) {
            EXPECT_EQ(picture.pixelColor(24, c.inside.top() - 1), kMagenta);
        }
        if (c.inside.left() > 8) {
            EXPECT_EQ(picture.pixelColor(c.inside.left() - 1, 24), kMagenta);
        }
    }
    // A picture without width or height leaves the ground alone.
    EXPECT_EQ(DroppedTilePicture(QImage()).pixelColor(24, 24), kMagenta);
}

// How many pixels of a picture are neither exactly the magenta ground nor far
// from it (a mix of the ground with what is drawn on it shows as a pink
// fringe once the ground is transparent); the ground and drawn pixels are
// counted too, so that a test sees the picture is not all one or the other.
namespace {

// Counts of ground, drawn and mixed pixels as classed by GroundMix.
struct TGroundMix {
    int ground = 0;
    int drawn = 0;
    int mixed = 0;
};

TGroundMix GroundMix(const QImage& picture)
{
    TGroundMix mix;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // The distance from magenta sums the differences of the three channels. It is 0 for
            // exact ground, and anything from 96 up counts as drawn. Example: (230, 20, 240) gives
            // 25 + 20 + 15 = 60, which is mixed.
            const int distance = std::abs(c.red() - 255) + c.green() + std::abs(c.blue() - 255);
            if (distance == 0)
                ++mix.ground;
            else if (distance >= 96)
                ++mix.drawn;
            else
                ++mix.mixed;
        }
    return mix;
}

}  // namespace

TEST_F(ItemPictures, ScaledKindPicturesHaveNoPinkFringe)
{
    // Kind picture 2 already lies on the magenta ground, so scaling it naively would blend ground
    // into its edges.
    const QImage kind = desktop::pictures::LargeTiles_Border().DrawImage(2);
    // The own picture of an item that is a kind picture on its magenta ground.
    const int row = AddItem(page_, dkTile, "77", 70);
    fs::create_directories(Desk().DeskThumbnailsFolder);
    ASSERT_TRUE(kind.save(QString::fromStdString(OwnBitmap(page_.Item(row).DeskId)), "BMP"));
    ASSERT_TRUE(SetDeskItemImage(Desk(), page_, row));
    QPixmap soft(32, 32);
    soft.fill(Qt::transparent);
    {
        QPainter painter(&soft);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(30, 90, 160));
        painter.setPen(Qt::NoPen);
        // The antialiased ellipse gives soft edges, so IconToBitmap must keep the ground from
        // blending with them.
        painter.drawEllipse(QRectF(3.5, 3.5, 25, 25));
    }
    QImage icon;
    ASSERT_TRUE(IconToBitmap(QIcon(soft), &icon, kMagenta));
    const struct {
        const char* name;
        QImage picture;
    } cases[] = {
        {"a kind picture scaled to an odd size", ScaleKeyedPicture(kind, QSize(37, 29), kMagenta)},
        {"a tile dropped on the bench without a thumbnail", DroppedTilePicture(kind)},
        {"a page item whose own picture is a kind picture", PictureOf(page_, row)},
        {"a soft-edged icon on the ground", icon},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage onGround = c.picture;
        // Pictures with alpha are first drawn over magenta, because their transparent pixels show
        // the ground once displayed.
        if (onGround.hasAlphaChannel()) {
            // What is transparent shows the ground it is drawn on.
            onGround = Solid(c.picture.width(), c.picture.height(), kMagenta);
            QPainter(&onGround).drawImage(0, 0, c.picture);
        }
        const TGroundMix mix = GroundMix(onGround);
        EXPECT_EQ(mix.mixed, 0);
        EXPECT_GT(mix.ground, 0);
        // More than a tenth of the pixels must be drawn, so an all-ground picture cannot pass by
        // having no mixed pixels.
        EXPECT_GT(mix.drawn, onGround.width() * onGround.height() / 10);
    }
    // A photo without the ground colour is scaled smoothly as it is.
    QImage photo = Solid(40, 40, Qt::white);
    QPainter(&photo).fillRect(0, 0, 20, 40, Qt::black);
    // Without magenta in it, the 40 x 40 picture is scaled to 10 x 10 without alpha. Its black
    // left half stays black at x = 2 and its white half white at x = 8.
    const QImage half = ScaleKeyedPicture(photo, QSize(10, 10), kMagenta);
    EXPECT_FALSE(half.hasAlphaChannel());
    EXPECT_EQ(half.pixelColor(2, 5), QColor(Qt::black));
    EXPECT_EQ(half.pixelColor(8, 5), QColor(Qt::white));
}

TEST_F(ItemPictures, ClearingTheBenchTakesItsItemsAndTheirFilesButKeepsTheTiles)
{
    const std::string file = Desk().BenchFolder + "memo.txt";
    const std::string folder = Desk().BenchFolder + "Drafts/";
    kelvo::test::WriteFile(file, "x");
    fs::create_directories(folder);
    kelvo::test::WriteFile(folder + "a.txt", "a");
    const int tile = store_.AddTile(Desk().MyBenchId, "Kept", 0, 1, 2);
    AddItem(bench_, dkFile, file);
    AddItem(bench_, dkFolder, folder);
    AddItem(bench_, dkTile, std::to_string(tile));
    const int pageItem = AddItem(page_, dkNE, "12");
    // The bench's picture file is saved first, so clearing has to rewrite it as empty.
    SaveBenchImages(Desk(), bench_);

    ClearBench(Desk(), bench_);

    EXPECT_EQ(bench_.Count(), 0);
    EXPECT_EQ(bench_.Pictures().Count(), 0);
    auto& rows = store_.Data().DeskItems;
    // Filtering is switched off so that Locate searches every stored row, not only the current
    // page's.
    rows.SetFiltered(false);
    EXPECT_FALSE(rows.Locate("Parent_Page", BenchPageId));
    EXPECT_TRUE(rows.Locate("Id", page_.Item(pageItem).DeskId));
    // The bench's file and folder are deleted from disk, and the folder's contents with them.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(folder));
    // The tile that was on the bench stays in the store.
    EXPECT_TRUE(store_.Data().TileSearch.Locate("ID", tile));
    desktop::components::TBitmapList stored;
    ASSERT_TRUE(LoadPageImageList(stored, BenchImagesFile(Desk())));
    EXPECT_EQ(stored.Count(), 0);
}

TEST_F(ItemPictures, ADeskPictureAndATilePictureWithTheSameNumberBothSurvive)
{
    // A desk item whose desk id is also a tile's id.
    const int tile = store_.AddTile(Desk().MyBenchId, "Photo", 0, 1, 2);
    const std::string tileThumbnail = Desk().ThumbnailsFolder + std::to_string(tile) + ".jpg";
    ASSERT_TRUE(SaveJpegFile(Solid(60, 60, Qt::red), tileThumbnail));
    TDeskItem item;
    item.Kind = dkFile;
    item.Location = WriteJpeg("blue.jpg", 80, 40, Qt::blue);
    item.Bounds = QRect(0, 0, 48, 48);
    // The desk id is the tile's id on purpose, so "<id>.jpg" in ThumbnailsFolder and "D<id>.bmp"
    // in DeskThumbnailsFolder share a number.
    item.DeskId = tile;
    auto& rows = store_.Data().DeskItems;
    rows.Append();
    rows.FieldByName("Id").SetAsInteger(tile);
    rows.Post();
    const int row = bench_.Append(item, Solid(48, 48, Qt::gray));
    SaveBenchItem(Desk(), bench_, row, false);

    // The item's own bitmap must be written as blue while the tile's red thumbnail stays
    // untouched.
    SetDeskItemImageFromTarget(Desk(), tile, bench_);

    EXPECT_TRUE(Near(LoadJpegFile(tileThumbnail).pixelColor(30, 30), Qt::red));
    EXPECT_TRUE(Near(QImage(QString::fromStdString(OwnBitmap(tile))).pixelColor(40, 20), Qt::blue));
    EXPECT_TRUE(Near(PictureOf(bench_, row).pixelColor(24, 24), Qt::blue));
}

}  // namespace
