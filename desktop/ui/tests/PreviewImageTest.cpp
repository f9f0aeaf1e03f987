// The "Change Preview Image" submenus on the view set without the main window,
// offscreen with the real clipboard: the drawn clipboard item and the working files
// written when a submenu opens, the clipboard picture (whole or cropped)
// becoming a tile's thumbnail or a desk item's picture, "Clear Current
// Image", "Help on Setting Images" and "Select a Tile first".
#include <gtest/gtest.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/components/StringGrid.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/ItemPictures.h"
#include "desktop/store/JpegFile.h"
#include "desktop/store/Bench.h"
#include "desktop/store/PreviewPictures.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/ui/views/ItemPictureCommands.h"
#include "desktop/ui/views/PreviewImageMenus.h"
#include "desktop/ui/views/TileCommands.h"
#include "desktop/ui/views/TilePictureCommands.h"
#include "desktop/ui/tests/ViewSetFixture.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/viewers/ClipSelection.h"
#include "desktop/ui/views/DeskPageView.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/views/SpillPage.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using desktop::components::TKelvoDeskImage;
using desktop::components::TStringGrid;

namespace {

using kelvo::test::Near;
using kelvo::test::Solid;

// Fixture for the preview-image tests: it starts the view set with the desktop view shown and
// builds a "Pictures" row and a "Holiday" row under it. Tiles added by AddTile are children of
// "Holiday", and each test then opens one of the "Change Preview Image" submenus.
class PreviewImage : public ViewSetFixture {
protected:
    void SetUp() override
    {
        // The base fixture must be set up before the views start and the desktop view is shown.
        ViewSetFixture::SetUp();
        StartViews();
        ShowView(ViewId::Desktop);
        // The clipboard is shared by the whole process, so it is emptied here and again in
        // TearDown. This keeps one test's picture or text from reaching the submenu of the next
        // test.
        QGuiApplication::clipboard()->clear();
        cabinet_ = AddNERow(Desk().Data(), "Pictures", 0, 0);
        // The "Holiday" row is created with cabinet_ as its last argument, and ne_ is the parent
        // id that AddTile gives every tile.
        ne_ = AddNERow(Desk().Data(), "Holiday", 1, cabinet_);
    }
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        ViewSetFixture::TearDown();
    }

    // Dereferences the desktop view's GridData, so it may only be used once the views have
    // started.
    TDeskItemModel& Items() { return *DesktopView().GridData; }
    // For example, tile 7 gives ThumbnailsFolder + "7.jpg", and desk item 12 gives
    // DeskThumbnailsFolder + "D12.bmp" from Own.
    std::string Thumbnail(int tileId) { return Desk().ThumbnailsFolder + std::to_string(tileId) + ".jpg"; }
    std::string Own(int deskId) { return Desk().DeskThumbnailsFolder + "D" + std::to_string(deskId) + ".bmp"; }

    int AddTile(const std::string& name, int order)
    {
        // Appends a tile row under ne_ and posts it. The ID is read only after Post, so it is the
        // value the row got on posting, and the tests compare it with column 0 of the grid.
        auto& t = Desk().Data().TileSearch;
        t.Append();
        t.FieldByName("Parent_id").SetAsInteger(ne_);
        t.FieldByName("file_long_name").SetAsString(name);
        t.FieldByName("file_path").SetAsString("/nowhere/");
        t.FieldByName("file_type").SetAsInteger(1);
        t.FieldByName("Order").SetAsInteger(order);
        t.Post();
        return t.FieldByName("ID").AsInteger();
    }
    // The NE on spill line 1; its tiles are listed in the spill view's tile grid.
    void ShowTiles()
    {
        // Only the first of the five spill lines gets an NE; a 0 leaves the other four without
        // one.
        Spill().SetSpillLineStartNEs({ne_, 0, 0, 0, 0});
        ShowView(ViewId::Spill);
        // Lets the work queued by showing the spill view run before the grid's row count is
        // checked.
        QApplication::processEvents();
        // The tests act on row 1, which is the first tile row, so the grid must hold more than one
        // row.
        ASSERT_GT(Spill().SpillGridTiles->RowCount(), 1);
    }
    // A right press on row `row` of a tile grid: the row becomes current and the grid's popup opens.
    QMenu* PopupOnTileRow(TStringGrid* grid, int row)
    {
        // The left click at the centre of column 4 makes the row current before the context-menu
        // event arrives, so the popup acts on that tile.
        const QPoint at = grid->CellRect(4, row).center();
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &menu);
        QMenu* popup = TileCommands().PopupTileGrid;
        // EXPECT rather than ASSERT, because a helper that returns a value cannot use ASSERT.
        // OpenSubmenu asserts the popup's visibility before it clicks anything.
        EXPECT_TRUE(popup->isVisible());
        return popup;
    }
    // Opens a submenu of a shown popup by clicking its entry.
    static void OpenSubmenu(QMenu* popup, QMenu* submenu)
    {
        ASSERT_TRUE(popup->isVisible());
        // The submenu opens by clicking its own entry in the popup, at the centre of that entry's
        // geometry. The submenu only shows later, so the test waits for it.
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(submenu->menuAction()).center());
        ASSERT_TRUE(kelvo::test::WaitUntil([submenu] { return submenu->isVisible(); }));
    }
    // The working files of a picture are written on a worker thread once the submenu opened.
    void WaitForWorkingFiles()
    {
        ASSERT_TRUE(kelvo::test::WaitUntil([this] {
            // Both files must exist, because the tests read the JPEG's size and the bitmap's size
            // separately.
            return fs::exists(ClipboardJpegFile(Desk())) && fs::exists(ClipboardBitmapFile(Desk()));
        }));
    }
    // An unchecked cast that assumes the action's default widget is the drawn clipboard item.
    TClipboardItem* ItemOf(QWidgetAction* action) { return static_cast<TClipboardItem*>(action->defaultWidget()); }
    // Clicks the drawn clipboard item; the crop dialog is closed with OK,
    // after marking `box` when it is not empty.
    void ChooseClipboardItem(QWidgetAction* action, QRect box = {})
    {
        // Reset before each click. The text-only test relies on the flag staying false when no
        // dialog appears.
        dialogShown_ = false;
        // The handler is registered before the click, because the modal crop dialog appears while
        // the click is being delivered.
        WhenModal([this, box](QWidget* shown) {
            auto* clip = qobject_cast<Tclipselection*>(shown);
            ASSERT_NE(clip, nullptr);
            dialogShown_ = true;
            if (!box.isEmpty()) {
                clip->clipimageMouseDown(box.topLeft());
                // QRect::bottomRight is inclusive. QRect(40, 30, 100, 50) ends at (139, 79), so
                // the move goes to (140, 80) and marks exactly 100 by 50.
                clip->clipimageMouseMove(Qt::LeftButton, box.bottomRight() + QPoint(1, 1));
            }
            QTest::mouseClick(clip->OKButton, Qt::LeftButton);
        });
        TClipboardItem* item = ItemOf(action);
        QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());
    }
    // Looked up by object name on the window, so it is nullptr if no child has that name. The
    // first test asserts against this.
    TTilePictureCommands* TilePictures() { return Window().findChild<TTilePictureCommands*>("TilePictureCommands"); }
    TItemPictureCommands* ItemPictures() { return Window().findChild<TItemPictureCommands*>("ItemPictureCommands"); }

    int cabinet_ = 0;
    // The parent id that every tile from AddTile is given.
    int ne_ = 0;
    // Set only by the WhenModal handler in ChooseClipboardItem.
    bool dialogShown_ = false;
};

TEST_F(PreviewImage, AScreenCaptureOnTheClipboardBecomesTheTilesThumbnail)
{
    const int tile = AddTile("beach.txt", 1);
    ShowTiles();
    QGuiApplication::clipboard()->setImage(Solid(1024, 768, Qt::blue));
    TTilePictureCommands* commands = TilePictures();
    ASSERT_NE(commands, nullptr);

    QMenu* popup = PopupOnTileRow(Spill().SpillGridTiles, 1);
    ASSERT_EQ(Spill().SpillGridTiles->Cells(0, 1).toInt(), tile);
    OpenSubmenu(popup, commands->ChangePreviewImage1);
    // Opening the submenu wrote both working files and made the preview.
    WaitForWorkingFiles();
    // The JPEG keeps the clipboard picture's 1024 by 768 size, while the bitmap written alongside
    // it is a square 1040 by 1040.
    EXPECT_EQ(JpegFileSize(ClipboardJpegFile(Desk())), QSize(1024, 768));
    EXPECT_EQ(QImage(QString::fromStdString(ClipboardBitmapFile(Desk()))).size(), QSize(1040, 1040));
    TClipboardItem* item = ItemOf(commands->NoImageAvailable1);
    // The preview keeps the 4:3 shape: 1024 scaled to 200 wide gives 768 × 200 / 1024 = 150 high.
    // It sits at (7, 25).
    EXPECT_EQ(item->PreviewRect(), QRect(7, 25, 200, 150));
    EXPECT_GE(item->height(), 200);
    const QImage drawn = item->grab().toImage();
    // Pixel (100, 100) lies inside the preview's span, x 7 to 206 and y 25 to 174. Pixel (100, 10)
    // lies above y 25, so it must not be blue.
    EXPECT_TRUE(Near(drawn.pixelColor(100, 100), Qt::blue));
    EXPECT_FALSE(Near(drawn.pixelColor(100, 10), Qt::blue));

    // OK without a marked part: the whole picture becomes the thumbnail.
    ChooseClipboardItem(commands->NoImageAvailable1);
    EXPECT_TRUE(dialogShown_);
    // Choosing the item also closes the tile popup.
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(JpegFileSize(Thumbnail(tile)), QSize(1024, 768));
    // The spill lines know the new thumbnail's size.
    EXPECT_EQ(Spill().Lines[0].FileList->Cells(14, 1).toInt(), 1024);
    EXPECT_EQ(Spill().Lines[0].FileList->Cells(15, 1).toInt(), 768);
    // No message dialog was raised along the way.
    EXPECT_TRUE(dialogs_.texts().empty());
}

TEST_F(PreviewImage, AMarkedPartOfTheClipboardPictureBecomesTheThumbnail)
{
    const int tile = AddTile("beach.txt", 1);
    ShowTiles();
    QImage picture = Solid(400, 300, Qt::white);
    QPainter(&picture).fillRect(40, 30, 100, 50, Qt::red);
    QGuiApplication::clipboard()->setImage(picture);
    TTilePictureCommands* commands = TilePictures();
    OpenSubmenu(PopupOnTileRow(Spill().SpillGridTiles, 1), commands->ChangePreviewImage1);
    ChooseClipboardItem(commands->NoImageAvailable1, QRect(40, 30, 100, 50));
    // The marked rectangle is exactly the red block. The thumbnail is therefore 100 by 50, and its
    // centre (50, 25) is red.
    EXPECT_EQ(JpegFileSize(Thumbnail(tile)), QSize(100, 50));
    EXPECT_TRUE(Near(LoadJpegFile(Thumbnail(tile)).pixelColor(50, 25), Qt::red));
}

TEST_F(PreviewImage, TextOnTheClipboardShowsNoImageAndRemovesTheWorkingJpeg)
{
    const int tile = AddTile("beach.txt", 1);
    ShowTiles();
    // Old files are written first, so the test can show that the working JPEG is removed while the
    // thumbnail is left untouched.
    kelvo::test::WriteFile(Thumbnail(tile), "old thumbnail");
    kelvo::test::WriteFile(ClipboardJpegFile(Desk()), "old picture");
    QGuiApplication::clipboard()->setText("just words");
    TTilePictureCommands* commands = TilePictures();
    OpenSubmenu(PopupOnTileRow(Spill().SpillGridTiles, 1), commands->ChangePreviewImage1);
    EXPECT_FALSE(fs::exists(ClipboardJpegFile(Desk())));
    EXPECT_TRUE(ItemOf(commands->NoImageAvailable1)->PreviewRect().isEmpty());
    EXPECT_EQ(commands->NoImageAvailable1->text(), "No Image Available on the Clipboard");

    // Choosing it does nothing: no crop dialog, the thumbnail stays.
    ChooseClipboardItem(commands->NoImageAvailable1);
    EXPECT_FALSE(dialogShown_);
    EXPECT_EQ(kelvo::test::ReadFile(Thumbnail(tile)), "old thumbnail");
}

TEST_F(PreviewImage, TheWorkingFilesAreWrittenWhenTheMenuOpensNotWhenItRepaints)
{
    AddTile("beach.txt", 1);
    ShowTiles();
    QGuiApplication::clipboard()->setImage(Solid(300, 200, Qt::green));
    TTilePictureCommands* commands = TilePictures();
    OpenSubmenu(PopupOnTileRow(Spill().SpillGridTiles, 1), commands->ChangePreviewImage1);
    WaitForWorkingFiles();
    // Removes the working JPEG after it was written, to check that repainting and grabbing do not
    // write it again.
    fs::remove(ClipboardJpegFile(Desk()));
    TClipboardItem* item = ItemOf(commands->NoImageAvailable1);
    item->repaint();
    item->grab();
    EXPECT_FALSE(fs::exists(ClipboardJpegFile(Desk())));
    // With the file gone, the item still draws green.
    EXPECT_TRUE(Near(item->grab().toImage().pixelColor(100, 100), Qt::green));
}

TEST_F(PreviewImage, ClearAndHelpOnTheSpillThumbnailsPopupAndSelectATileFirst)
{
    const int tile = AddTile("beach.txt", 1);
    ShowTiles();
    kelvo::test::WriteFile(Thumbnail(tile), "thumbnail");
    // The snapshot bitmap uses the tile's id with a "D" prefix in ThumbnailsFolder, and "Clear
    // Current Image" must remove it along with the JPEG.
    kelvo::test::WriteFile(Desk().ThumbnailsFolder + "D" + std::to_string(tile) + ".bmp", "snapshot");
    TTilePictureCommands* commands = TilePictures();
    QMenu* popup = Spill().PopupTileGridSpill;
    // The submenu sits with the tile commands, before "Change Video Frame".
    const QList<QAction*> entries = popup->actions();
    ASSERT_TRUE(entries.contains(commands->ChangePreviewImage3->menuAction()));
    EXPECT_LT(entries.indexOf(commands->ChangePreviewImage3->menuAction()), entries.indexOf(Spill().ChangeVideoFrame));

    // A right press on the thumbnail makes the tile current.
    TStringGrid* thumbs = Spill().Lines[0].ThumbGrid;
    // Column 1 of row 1 in the first line's thumbnail grid is the tile's thumbnail cell.
    const QPoint at = thumbs->CellRect(1, 1).center();
    QTest::mousePress(thumbs->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(thumbs->viewport(), Qt::RightButton, {}, at);
    // The right press does not open the popup here, so the test shows it at the pressed point
    // itself.
    popup->popup(thumbs->viewport()->mapToGlobal(at));
    EXPECT_TRUE(commands->ChangePreviewImage3->menuAction()->isEnabled());
    OpenSubmenu(popup, commands->ChangePreviewImage3);
    commands->HelponSettingImages3->trigger();
    ASSERT_EQ(dialogs_.texts().size(), 1u);
    // "Help on Setting Images" raises exactly one dialog carrying the SettingImagesHelp text.
    EXPECT_EQ(dialogs_.texts()[0], SettingImagesHelp);
    commands->ClearCurrentImage3->trigger();
    EXPECT_FALSE(fs::exists(Thumbnail(tile)));
    EXPECT_FALSE(fs::exists(Desk().ThumbnailsFolder + "D" + std::to_string(tile) + ".bmp"));

    // No tile row to act on.
    Trees().CurrentTileGrid = nullptr;
    commands->ClearCurrentImage1->trigger();
    // A picture is put on the clipboard first, so choosing the item does not fall into the
    // text-only case, which raises nothing.
    QGuiApplication::clipboard()->setImage(Solid(50, 50, Qt::red));
    commands->NoImageAvailable1->trigger();
    ASSERT_EQ(dialogs_.texts().size(), 3u);
    EXPECT_EQ(dialogs_.texts()[1], "Select a Tile first");
    EXPECT_EQ(dialogs_.texts()[2], "Select a Tile first");
}

// Adds desk-item helpers to the preview fixture. The item's popup offers the same kind of submenu
// through the item picture commands.
class DeskItemPreview : public PreviewImage {
protected:
    int PutItem(const std::string& location)
    {
        // A file item with 48 by 48 bounds and a grey 48 by 48 picture, saved straight away so
        // that it gets a DeskId.
        TDeskItem item;
        item.Kind = dkFile;
        item.Location = location;
        item.Bounds = QRect(40, 40, 48, 48);
        item.Caption = "Notes";
        // The tests read this item's picture at Bitmap(row - 1); row 1, for example, is read at
        // index 0.
        const int row = Items().Append(item, Solid(48, 48, Qt::gray));
        SaveDeskItem(Desk(), Items(), row, true);
        return row;
    }
    // Opens the item's popup with a right press and then its "Change Preview Image".
    void OpenPictureMenu(int row)
    {
        TKelvoDeskImage* control = DesktopView().ItemsView->Control(row);
        QTest::mousePress(control, Qt::RightButton, {}, QPoint(20, 20));
        QTest::mouseRelease(control, Qt::RightButton, {}, QPoint(20, 20));
        // The press starts the double-click timer, and stopping it keeps it from firing while the
        // submenu is being opened.
        DesktopView().ItemsView->TimerDblClick->stop();
        OpenSubmenu(DesktopView().MapFilePopup, ItemPictures()->RemovetheThumbnailpreview1);
    }
};

TEST_F(DeskItemPreview, TheClipboardPictureBecomesTheItemsPictureAndClearingGivesItsOwnBack)
{
    // Queued before actNewExecute, so the text prompt it raises gets "Preview" as its answer.
    dialogs_.QueueInput(std::string("Preview"));
    DesktopView().actNewExecute();
    const std::string target = (Folder() / "notes.txt").string();
    kelvo::test::WriteFile(target, "notes");
    const int row = PutItem(target);
    const int id = Items().Item(row).DeskId;
    QGuiApplication::clipboard()->setImage(Solid(1024, 768, Qt::blue));
    TItemPictureCommands* commands = ItemPictures();
    ASSERT_NE(commands, nullptr);

    OpenPictureMenu(row);
    const QList<QAction*> entries = commands->RemovetheThumbnailpreview1->actions();
    // The submenu holds five entries in this order, with the drawn clipboard item first.
    ASSERT_EQ(entries.size(), 5);
    EXPECT_EQ(entries[0], commands->NoImageAvailable2);
    EXPECT_EQ(entries[1]->text(), "Help on Setting Images");
    EXPECT_EQ(entries[2]->text(), "Clear Current Image");
    EXPECT_EQ(entries[3], commands->Usetheimage1);
    EXPECT_EQ(entries[4], commands->SelectaPreviewImage1);
    EXPECT_EQ(ItemOf(commands->NoImageAvailable2)->PreviewRect(), QRect(7, 25, 200, 150));

    // OK without a marked part: the squared picture the submenu wrote.
    ChooseClipboardItem(commands->NoImageAvailable2);
    EXPECT_TRUE(dialogShown_);
    // Without a marked part, the item's own picture is the square 1040 by 1040 bitmap that the
    // submenu wrote.
    EXPECT_EQ(QImage(QString::fromStdString(Own(id))).size(), QSize(1040, 1040));
    // Pixel (24, 24) is the centre of the 48 by 48 item picture.
    EXPECT_TRUE(Near(Items().Pictures().Bitmap(row - 1).pixelColor(24, 24), Qt::blue));
    EXPECT_TRUE(DesktopView().ItemsView->Control(row)->Selected());

    OpenPictureMenu(row);
    // Clicks the "Clear Current Image" entry at the centre of its geometry inside the submenu,
    // rather than triggering the action.
    QTest::mouseClick(commands->RemovetheThumbnailpreview1, Qt::LeftButton, {},
                      commands->RemovetheThumbnailpreview1->actionGeometry(commands->ClearCurrentImage2).center());
    EXPECT_FALSE(fs::exists(Own(id)));
    // The item falls back to its target's picture.
    EXPECT_EQ(Items().Pictures().Bitmap(row - 1), DeskItemPicture(Desk(), Items().Item(row)));
    EXPECT_FALSE(Near(Items().Pictures().Bitmap(row - 1).pixelColor(24, 24), Qt::blue));
}

TEST_F(DeskItemPreview, AMarkedPartBecomesTheBenchItemsPicture)
{
    const std::string target = (Folder() / "bench.txt").string();
    kelvo::test::WriteFile(target, "b");
    TDeskItemModel& bench = BenchItems();
    TDeskItem item;
    item.Kind = dkFile;
    item.Location = target;
    item.Bounds = QRect(10, 8, 48, 48);
    // The bench uses its own model and its own save call, but the same item popup as the desk.
    const int row = bench.Append(item, Solid(48, 48, Qt::gray));
    SaveBenchItem(Desk(), bench, row, true);
    const int id = bench.Item(row).DeskId;
    QImage picture = Solid(400, 300, Qt::white);
    QPainter(&picture).fillRect(100, 100, 80, 40, Qt::red);
    QGuiApplication::clipboard()->setImage(picture);

    TKelvoDeskImage* control = Bench().Control(row);
    QTest::mousePress(control, Qt::RightButton, {}, QPoint(20, 20));
    QTest::mouseRelease(control, Qt::RightButton, {}, QPoint(20, 20));
    // After the press on a bench control, the popup's Tag property reads 2, and the test requires
    // that before it opens the submenu.
    ASSERT_EQ(DesktopView().MapFilePopup->property("Tag").toInt(), 2);
    OpenSubmenu(DesktopView().MapFilePopup, ItemPictures()->RemovetheThumbnailpreview1);
    ChooseClipboardItem(ItemPictures()->NoImageAvailable2, QRect(100, 100, 80, 40));
    // Marking the red 80 by 40 block makes the item's own bitmap 80 by 40, so the centre of its
    // shown picture is red.
    EXPECT_EQ(QImage(QString::fromStdString(Own(id))).size(), QSize(80, 40));
    EXPECT_TRUE(Near(bench.Pictures().Bitmap(row - 1).pixelColor(24, 24), Qt::red));
}

}  // namespace
