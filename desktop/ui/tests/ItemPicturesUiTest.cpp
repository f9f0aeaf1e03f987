// The picture commands of the item popup and the bench's own handlers, in
// the running main window offscreen: presses, the rubber band, drags from
// the bench, tile grids dropped on it, the wait of a drop, "Clear the
// Bench", "Refresh", and the crop of a clipboard picture.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include <filesystem>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/components/StringGrid.h"
#include "desktop/store/Bench.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/JpegFile.h"
#include "desktop/store/PageImageList.h"
#include "desktop/store/PexoLink.h"
#include "desktop/store/TileRecords.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/ui/views/ItemPictureCommands.h"
#include "desktop/ui/KelvoServer.h"
#include "desktop/ui/DragDispatcher.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/ui/tests/FrameFixture.h"
#include "desktop/ui/viewers/ClipSelection.h"
#include "desktop/ui/views/DeskPageView.h"
#include "desktop/ui/views/DesktopPage.h"
#include "platform/dde/DdeClientConv.h"
#include "platform/paths/Paths.h"
#include "tests/support/Pictures.h"

namespace fs = std::filesystem;
using desktop::components::TKelvoDeskImage;
using desktop::components::TStringGrid;
using platform::vcl::Answer;

namespace {

using kelvo::test::Near;
using kelvo::test::Solid;

class ItemPicturesUi : public FrameTest {
protected:
    TBenchView& BenchView() { return Bench(); }
    // Lets the bench's double-click window close (its timer runs out), so the
    // next press on an item counts as a first press.
    void WaitPastDoubleClick()
    {
        // A failed wait ends only this helper, not the test that called it, so the caller carries
        // on with a press that may count as a double-click.
        ASSERT_TRUE(kelvo::test::WaitUntil([this] { return !BenchView().TimerDblClick->isActive(); },
                                           std::chrono::seconds(10)));
    }
    TDeskItemModel& Page() { return *DesktopView().GridData; }
    QMenu& Popup() { return *DesktopView().MapFilePopup; }

    // Puts a 48 by 48 item at the given point with a plain gray picture, saves it to the desk and
    // returns its row. The tests read that row's picture at index row - 1 of the item model's
    // picture list.
    int Put(TDeskItemModel& items, int kind, const std::string& location, QPoint at, const std::string& caption = "Item")
    {
        TDeskItem item;
        item.Kind = kind;
        item.Location = location;
        item.Bounds = QRect(at, QSize(48, 48));
        item.Caption = caption;
        const int row = items.Append(item, Solid(48, 48, Qt::gray));
        SaveDeskItem(Desk(), items, row, true);
        return row;
    }
    // A press and a release at the same point with no move between them, so the item gets a click
    // rather than a drag.
    void Press(QWidget* on, QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mousePress(on, button, modifiers, at);
        QTest::mouseRelease(on, button, modifiers, at);
    }
    // Opens the item popup as the user does: a right press on the item.
    void OpenPopupOn(TKelvoDeskImage* item)
    {
        // The point (20, 20) lies inside the 48 by 48 item. The popup is hidden after the check,
        // so the tests trigger its actions directly with the state the opening set: the Tag and
        // which actions are enabled.
        Press(item, QPoint(20, 20), Qt::RightButton);
        ASSERT_TRUE(Popup().isVisible());
        Popup().hide();
    }
    std::string WriteJpeg(const std::string& name, int w, int h, QColor color)
    {
        // A failed save is only recorded, so the path is still returned and the test goes on.
        const std::string path = (Folder() / name).string();
        EXPECT_TRUE(SaveJpegFile(Solid(w, h, color), path));
        return path;
    }
    // The item's own bitmap is named after its DeskId in the desk thumbnails folder. For DeskId 7
    // that is "D7.bmp" in that folder.
    std::string OwnBitmap(int deskId) { return Desk().DeskThumbnailsFolder + "D" + std::to_string(deskId) + ".bmp"; }
};

// On a non-file item, "Use the Image" and "Change this Link" are disabled. On a JPEG file item
// they are enabled, and using the image stores the whole picture as the item's own bitmap and
// shows it in the item's square.
TEST_F(ItemPicturesUi, UseTheImageFromThePopupOfADesktopItem)
{
    const std::string jpeg = WriteJpeg("wide.jpg", 400, 100, Qt::blue);
    const int row = Put(Page(), dkFile, jpeg, QPoint(10, 10));
    const int ne = Put(Page(), dkNE, "12", QPoint(80, 10));
    auto* use = Find("Usetheimage1");
    auto* change = Find("ChangeThisLink1");

    // The NE item is opened first, so the later checks show the file item enabling what the NE
    // item disabled.
    OpenPopupOn(DesktopView().ItemsView->Control(ne));
    EXPECT_FALSE(use->isEnabled());
    EXPECT_EQ(use->text(), "Use the Image");
    EXPECT_FALSE(change->isEnabled());

    OpenPopupOn(DesktopView().ItemsView->Control(row));
    // A Tag of 1 marks a popup opened from the desktop page. The bench test below expects 2.
    EXPECT_EQ(Popup().property("Tag").toInt(), 1);
    ASSERT_TRUE(use->isEnabled());
    EXPECT_EQ(use->text(), "Use the Image: wide.jpg");
    EXPECT_TRUE(change->isEnabled());
    use->trigger();

    const int id = Page().Item(row).DeskId;
    // The own bitmap keeps the full 400 by 100 size, while the item picture is sampled at (24,
    // 24), the middle of its 48 square.
    EXPECT_EQ(QImage(QString::fromStdString(OwnBitmap(id))).size(), QSize(400, 100));
    EXPECT_TRUE(Near(Page().Pictures().Bitmap(row - 1).pixelColor(24, 24), Qt::blue));
    EXPECT_TRUE(DesktopView().ItemsView->Control(row)->Selected());
    // No message was shown along the way.
    EXPECT_TRUE(dialogs_.texts().empty());
}

TEST_F(ItemPicturesUi, BenchItemsShareThePopupAndItsPictureAndLinkCommands)
{
    const std::string text = (Folder() / "first.txt").string();
    const std::string other = (Folder() / "second.txt").string();
    kelvo::test::WriteFile(text, "1");
    kelvo::test::WriteFile(other, "2");
    const int row = Put(BenchItems(), dkFile, text, QPoint(10, 8));
    TKelvoDeskImage* control = BenchView().Control(row);
    ASSERT_NE(control, nullptr);

    // Opening the popup on a bench item also makes it the bench's selected row. "Use the Image"
    // stays disabled because the item's file is text.
    OpenPopupOn(control);
    EXPECT_EQ(Popup().property("Tag").toInt(), 2);
    EXPECT_EQ(BenchView().SelectedBenchRow, row);
    EXPECT_TRUE(Find("ChangeThisLink1")->isEnabled());
    EXPECT_FALSE(Find("Usetheimage1")->isEnabled());

    // "Select a Preview Image" with a file that is no picture.
    dialogs_.QueueFile(other);
    // The queued file answers the file dialog, and a text file is refused with the message checked
    // below.
    Find("SelectaPreviewImage1")->trigger();
    EXPECT_EQ(dialogs_.last(), "Not a valid image file");

    // "Change this Link": a new target and the caption asked for.
    dialogs_.QueueFile(other);
    dialogs_.QueueInput(std::string("Second"));
    // This takes two queued answers: the file for the new target, then the caption prompt. The
    // label of the visible control follows the new caption.
    Find("ChangeThisLink1")->trigger();
    EXPECT_EQ(BenchItems().Item(row).Location, other);
    EXPECT_EQ(BenchItems().Item(row).Caption, "Second");
    EXPECT_EQ(control->KelvoLabel()->text(), "Second");

    // "Select a Preview Image" with a picture: the bench item shows it.
    const std::string tall = WriteJpeg("tall.jpeg", 50, 100, Qt::red);
    dialogs_.QueueFile(tall);
    Find("SelectaPreviewImage1")->trigger();
    // The 50 by 100 picture is taller than wide. Its middle reads red, while (12, 24) lies outside
    // the fitted picture and reads the magenta fill (255, 0, 255).
    EXPECT_TRUE(Near(BenchItems().Pictures().Bitmap(row - 1).pixelColor(24, 24), Qt::red));
    EXPECT_EQ(BenchItems().Pictures().Bitmap(row - 1).pixelColor(12, 24), QColor(255, 0, 255));

    // "Refresh Image" keeps the item's own picture.
    Find("RefreshImage1")->trigger();
    // Refreshing this item keeps the preview chosen above instead of going back to an earlier
    // picture.
    EXPECT_TRUE(Near(BenchItems().Pictures().Bitmap(row - 1).pixelColor(24, 24), Qt::red));
}

TEST_F(ItemPicturesUi, RefreshRebuildsThePicturesOfPageAndBench)
{
    const int row = Put(BenchItems(), dkTile, "77", QPoint(10, 8));
    const int id = BenchItems().Item(row).DeskId;
    // The thumbnails folder may not exist yet in a fresh desk, and the save would fail without it.
    fs::create_directories(Desk().DeskThumbnailsFolder);
    // A green 40 by 40 bitmap is written as the bench tile's own bitmap. Refresh should rebuild
    // the bench picture from it.
    ASSERT_TRUE(Solid(40, 40, Qt::green).save(QString::fromStdString(OwnBitmap(id)), "BMP"));
    // "Refresh2" is triggered with the desktop view switched in. It redraws the bench pictures too
    // and leaves the bench item unselected.
    Form().SwitchView(ViewId::Desktop);
    Find("Refresh2")->trigger();
    EXPECT_EQ(BenchItems().Pictures().Bitmap(row - 1).pixelColor(24, 24), QColor(Qt::green));
    EXPECT_FALSE(BenchView().Control(row)->Selected());
}

TEST_F(ItemPicturesUi, PressingBenchItemsSelectsThemAndAddsWithShift)
{
    const int a = Put(BenchItems(), dkNE, "1", QPoint(10, 8));
    const int b = Put(BenchItems(), dkNE, "2", QPoint(70, 8));
    const int d = Put(Page(), dkNE, "3", QPoint(10, 10));
    Press(DesktopView().ItemsView->Control(d), QPoint(20, 20));
    ASSERT_TRUE(DesktopView().ItemsView->Control(d)->Selected());

    // A press on a bench item takes the selection away from the desktop page's item.
    Press(BenchView().Control(a), QPoint(20, 20));
    EXPECT_TRUE(BenchView().Control(a)->Selected());
    EXPECT_FALSE(DesktopView().ItemsView->Control(d)->Selected());
    // Without this wait, the shift press would fall inside the double-click window of the first
    // press.
    WaitPastDoubleClick();
    Press(BenchView().Control(b), QPoint(20, 20), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(BenchView().SelectedRows(), (std::vector<int>{a, b}));
    // A plain press on a selected item starts a new selection.
    WaitPastDoubleClick();
    Press(BenchView().Control(b), QPoint(20, 20));
    EXPECT_EQ(BenchView().SelectedRows(), (std::vector<int>{b}));
}

TEST_F(ItemPicturesUi, TheBenchRubberBandSelectsTheItemsStrictlyInside)
{
    // The items span x 30..77 and 100..147, both over y 20..67. The band below ends up covering x
    // 20..147 and y 10..89. So the first lies strictly inside, while the second shares the right
    // edge 147 and stays unselected.
    const int inside = Put(BenchItems(), dkNE, "1", QPoint(30, 20));
    const int touching = Put(BenchItems(), dkNE, "2", QPoint(100, 20));
    QWidget* benchMain = BenchView().BenchMain();
    // The bench area is made large enough to hold both corners of the band.
    benchMain->resize(400, 120);
    // Spanned from the bottom right to the top left.
    QTest::mousePress(benchMain, Qt::LeftButton, Qt::NoModifier, QPoint(148, 90));
    EXPECT_TRUE(BenchView().BoundingBox2->isVisible());
    // The move carries the left button as held, as during a real drag of the band.
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 10), benchMain->mapToGlobal(QPointF(20, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(benchMain, &move);
    // Although spanned from (148, 90) to (20, 10), the band is stored normalized: QRect(20, 10,
    // 128, 80).
    EXPECT_EQ(BenchView().BoundingBox2->geometry(), QRect(20, 10, 128, 80));
    QTest::mouseRelease(benchMain, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_FALSE(BenchView().BoundingBox2->isVisible());
    EXPECT_TRUE(BenchView().Control(inside)->Selected());
    EXPECT_FALSE(BenchView().Control(touching)->Selected());
}

TEST_F(ItemPicturesUi, ATileGridDroppedOnTheBenchBecomesAnItemThere)
{
    const int ne = AddNERow(Desk().Data(), "Projects", 1, 0);
    NewTile made;
    const std::string doc = (Folder() / "Plan.txt").string();
    kelvo::test::WriteFile(doc, "plan");
    CreateTileForFile(Desk(), doc, ne, 0, 0, "Plan", made);
    ASSERT_TRUE(made.Created);
    // The tile's thumbnail is a JPEG named by its tile id. After the drop, a copy is expected
    // under the new item's DeskId in the desk thumbnails folder.
    ASSERT_TRUE(SaveJpegFile(Solid(100, 50, Qt::red), Desk().ThumbnailsFolder + std::to_string(made.TileId) + ".jpg"));

    // The grid has 13 columns and one data row. Column 0 holds the tile id and column 4 the
    // caption, and row 1 is made current for the drop to read.
    TStringGrid grid(&Form());
    grid.SetColCount(13);
    grid.SetRowCount(2);
    grid.SetCells(0, 1, QString::number(made.TileId));
    grid.SetCells(3, 1, "1");
    grid.SetCells(4, 1, "Plan");
    grid.SetRow(1);
    // The drag this source makes carries only its Source. The new item's tile id and caption
    // therefore come from the grid's current row.
    Drags().AddSource(&grid, {[&grid](QPoint) -> std::optional<TDrag> {
                                        TDrag drag;
                                        drag.Source = &grid;
                                        return drag;
                                    },
                                    {}});
    // The runner carries the drag to (100, 60) on the bench. It is cleared afterwards so later
    // drags in this fixture are not scripted.
    Drags().SetRunner(DragAlong({{BenchView().BenchMain(), QPoint(100, 60)}}));
    ASSERT_TRUE(Drags().BeginDrag(&grid));
    Drags().SetRunner(nullptr);

    ASSERT_EQ(BenchItems().Count(), 1);
    const TDeskItem& item = BenchItems().Item(1);
    // The 48 square is centred on the drop point: 100 - 24 = 76 and 60 - 24 = 36.
    EXPECT_EQ(item.Bounds, QRect(76, 36, 48, 48));
    EXPECT_EQ(item.Caption, "Plan");
    // The new item points at a tile record whose parent is now the bench.
    ASSERT_TRUE(Desk().Data().TileSearch.Locate("ID", item.LocationId()));
    EXPECT_EQ(Desk().Data().TileSearch.FieldByName("Parent_id").AsInteger(), Desk().MyBenchId);
    EXPECT_TRUE(fs::exists(Desk().DeskThumbnailsFolder + std::to_string(item.DeskId) + ".jpg"));
    ASSERT_NE(BenchView().Control(1), nullptr);
    EXPECT_TRUE(BenchView().Control(1)->Selected());
    EXPECT_EQ(BenchView().Control(1)->geometry(), QRect(76, 36, 48, 48));
}

TEST_F(ItemPicturesUi, ABenchItemIsDraggedWithItsDragObject)
{
    const int row = Put(BenchItems(), dkNE, "5", QPoint(10, 8), "Five");
    Put(BenchItems(), dkNE, "6", QPoint(70, 8), "Six");
    std::optional<TDrag> seen;
    int frameAtStart = -1;
    bool animatingAtStart = true;
    QObject::connect(&Drags(), &TDragService::DragStarted, &Form(), [&](const TDrag& drag) {
        seen = drag;
        // The animation's frame and state are captured at the moment the drag starts, to check
        // that starting a drag sets them.
        frameAtStart = Find<frame::TAnimation>("AniWizard")->Frame();
        animatingAtStart = Find<frame::TAnimation>("AniWizard")->Animate();
    });
    // The animation runs before the drag, so the checks below show the drag stopping it on the
    // drag frame.
    Find<frame::TAnimation>("AniWizard")->Start(0, 10);
    Drags().SetRunner(DragAlong({{DesktopView().PanelGridBackground, QPoint(200, 100)}}, false));
    TKelvoDeskImage* control = BenchView().Control(row);
    // A press at (10, 12) followed by a move to (40, 40) with the left button held starts the drag
    // from the bench item.
    QTest::mousePress(control, Qt::LeftButton, Qt::NoModifier, QPoint(10, 12));
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 40), control->mapToGlobal(QPointF(40, 40)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &move);
    Drags().SetRunner(nullptr);
    ASSERT_TRUE(seen && seen->Object);
    EXPECT_EQ(seen->Object->SourceKind, TDragSourceKind::BenchItem);
    EXPECT_EQ(seen->Object->GridRow, row);
    // GridRow is the model row, and ItemIndex is the same item counted from 0.
    EXPECT_EQ(seen->Object->ItemIndex, row - 1);
    EXPECT_EQ(seen->Object->ItemKind, dkNE);
    EXPECT_EQ(seen->Object->DragText, "Five");
    EXPECT_EQ(seen->Object->ImageWidth, 48);
    // Only one bench item was pressed, so this is not a multi-item bench drag.
    EXPECT_FALSE(Dispatcher().MultiBenchDrag);
    EXPECT_EQ(frameAtStart, desktop::pictures::AniWizardDragFrame);
    EXPECT_FALSE(animatingAtStart);
    // The bench takes drag objects, but not a tile of type 23.
    TDrag drag = *seen;
    // The bench accepts the same drag object once more. Changing only ItemKind to the type 23 kind
    // makes it refuse.
    EXPECT_TRUE(BenchView().BenchMainDragOver(drag));
    drag.Object->ItemKind = kDragItemKindType23Tile;
    EXPECT_FALSE(BenchView().BenchMainDragOver(drag));
}

TEST_F(ItemPicturesUi, ADropWaitsASecondHoldingRequestsAndLaterDropsUntilAfterIt)
{
    // The start-up's own intake of waiting link files is over.
    auto* afterFirstShow = Form().findChild<QTimer*>("AfterFirstShow");
    // After this wait, the Memo.pexo written below is left in the drag-in folder for the request
    // to name.
    ASSERT_TRUE(kelvo::test::WaitUntil([afterFirstShow] { return !afterFirstShow->isActive(); }));
    // A link file that a request names while the drop waits.
    const std::string dragIn = DragInFolder(Desk());
    fs::create_directories(dragIn);
    const std::string doc = (Folder() / "Memo.txt").string();
    kelvo::test::WriteFile(doc, "memo");
    // The link file names the document and its folder, in a plain section-and-keys text form.
    kelvo::test::WriteFile(dragIn + "Memo.pexo",
                           "[General]\nType=0\nDocumentName=Memo.txt\nDocumentFolder=" + Folder().string()
                               + "\nIsImport=False\n");
    TDrag searchNE;
    TTextDragObject object;
    object.SourceKind = TDragSourceKind::SearchNE;
    object.ItemKind = dkNE;
    searchNE.Object = object;

    std::vector<QPoint> nePuts;
    // Search NE drops are recorded here instead of put on the bench, so their order can be
    // checked.
    BenchView().DropSearchNE = [&nePuts](QPoint at) { nePuts.push_back(at); };
    std::vector<int> waits;
    bool heldDuringWait = false;
    // The pause is replaced. Only its first call does the work below: sending a request and a
    // second drop while the first drop waits. Every later call returns at once.
    Desk().Pauses.wait = [&](int ms) {
        waits.push_back(ms);
        if (waits.size() > 1)
            return;  // the later drop's wait, and the held request's tile creation
        // The hook may be unset, so it is tested before it is called.
        heldDuringWait = Desk().Pauses.requestsHeld && Desk().Pauses.requestsHeld();
        platform::dde::DdeClientConv client;
        // A failed assertion here leaves only this lambda, and the checks after the drop then fail
        // instead.
        ASSERT_TRUE(client.Connect(Form().IntakeServer().Service(), "KelvoServer")) << client.LastError();
        ASSERT_TRUE(client.ExecuteMacro("1\rMemo", true)) << client.LastError();
        // A second drop while the first waits.
        BenchView().BenchMainDragDrop(searchNE, QPoint(7, 7));
        // The request has reached the server and waits there.
        ASSERT_TRUE(kelvo::test::WaitUntil(
            [this] { return Form().IntakeServer().Server().PendingTransactions() > 0; }, std::chrono::seconds(20)));
        EXPECT_EQ(BenchItems().Count(), 0) << "a request was served inside the drop";
        EXPECT_TRUE(nePuts.empty());
    };

    // The first drop runs the whole scene through its pause before it returns.
    BenchView().BenchMainDragDrop(searchNE, QPoint(200, 30));

    ASSERT_GE(waits.size(), 2u);
    EXPECT_EQ(waits[0], 1000);
    EXPECT_EQ(waits[1], 1000);
    EXPECT_TRUE(heldDuringWait);
    // The first drop's point comes first, so the second drop was put only after the first
    // finished, although it arrived during the wait.
    EXPECT_EQ(nePuts, (std::vector<QPoint>{QPoint(200, 30), QPoint(7, 7)}));
    // The held request is served after the drop, and its link file becomes one bench item.
    EXPECT_TRUE(kelvo::test::WaitUntil([this] { return BenchItems().Count() == 1; })) << "the held request was not served";
}

TEST_F(ItemPicturesUi, ClearTheBenchAsksAndKeepsTheTiles)
{
    const std::string file = Desk().BenchFolder + "memo.txt";
    kelvo::test::WriteFile(file, "x");
    const int ne = AddNERow(Desk().Data(), "Projects", 1, 0);
    NewTile made;
    CreateTileForFile(Desk(), file, ne, 0, 0, "Memo", made);
    ASSERT_TRUE(made.Created);
    Put(BenchItems(), dkFile, file, QPoint(10, 8));
    Put(BenchItems(), dkTile, std::to_string(made.TileId), QPoint(70, 8));
    // Two images are stored first, so the empty stored list after clearing shows that clearing
    // rewrote it.
    SaveBenchImages(Desk(), BenchItems());

    dialogs_.QueueAnswer(Answer::Cancel);
    // Cancel at the question leaves both items in place.
    Find("CleartheBench1")->trigger();
    EXPECT_EQ(dialogs_.last(), "Press Yes to clear all objects from the Bench");
    EXPECT_EQ(BenchItems().Count(), 2);

    dialogs_.QueueAnswer(Answer::Yes);
    Find("CleartheBench1")->trigger();
    EXPECT_EQ(BenchItems().Count(), 0);
    EXPECT_EQ(BenchView().Control(1), nullptr);
    // A cleared file item's file in the bench folder is deleted. The tile record made from it
    // stays.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(Desk().Data().TileSearch.Locate("ID", made.TileId));
    desktop::components::TBitmapList stored;
    ASSERT_TRUE(LoadPageImageList(stored, BenchImagesFile(Desk())));
    EXPECT_EQ(stored.Count(), 0);
    // No desk item rows are left with the bench page as parent.
    EXPECT_FALSE(Desk().Data().DeskItems.Locate("Parent_Page", BenchPageId));
}

TEST_F(ItemPicturesUi, TheDragInPanelFollowsTheBenchsHeightAndTheHintsItsEdges)
{
    QWidget* bench = Find<frame::TBenchPanel>("PanelBench");
    bench->resize(bench->width(), 150);
    // A bench 150 high gives a drag-in panel 144 high.
    EXPECT_EQ(Form().findChild<QWidget*>("PanelFiletoTile")->height(), 144);
    // The hints sit at the middle of the right edge and of the bottom edge.
    QWidget* benchMain = BenchView().BenchMain();
    benchMain->resize(300, 100);
    // For a bench area 300 by 100, the right hint's x is 24 short of the width and the bottom
    // hint's y is 24 short of the height.
    EXPECT_EQ(BenchView().MoreRightBench->x(), 276);
    EXPECT_EQ(BenchView().MoreBottomBench->pos(), QPoint(140, 76));

}

TEST_F(ItemPicturesUi, ThePopupsCommandsActOnTheBenchItemsWhenOpenedForOne)
{
    const std::string file = Desk().BenchFolder + "memo.txt";
    kelvo::test::WriteFile(file, "x");
    const int desktopItem = Put(Page(), dkNE, "3", QPoint(10, 10));
    // A desktop item is selected first. The rename and delete below must leave it alone because
    // the popup was opened for a bench item.
    Press(DesktopView().ItemsView->Control(desktopItem), QPoint(20, 20));
    const int first = Put(BenchItems(), dkNE, "1", QPoint(10, 8), "First");
    const int memo = Put(BenchItems(), dkFile, file, QPoint(70, 8), "Memo");

    // Pressing a bench item's label selects its row.
    QTest::mousePress(BenchView().Control(first)->KelvoLabel(), Qt::LeftButton);
    EXPECT_EQ(BenchView().SelectedBenchRow, first);

    WaitPastDoubleClick();
    OpenPopupOn(BenchView().Control(memo));
    // "Find Target" is shown for the file item and hidden again below for the NE item.
    EXPECT_TRUE(Find("FindTarget1")->isVisible());
    dialogs_.QueueInput(std::string("Renamed memo"));
    Find("Rename1")->trigger();
    EXPECT_EQ(BenchItems().Item(memo).Caption, "Renamed memo");
    EXPECT_EQ(Page().Item(desktopItem).Caption, "Item");

    // Deleting the file item also deletes its file from the bench folder, and the item after it
    // moves up to row 1.
    Find("Delete1")->trigger();
    EXPECT_EQ(BenchItems().Count(), 1);
    EXPECT_EQ(BenchItems().Item(1).Caption, "First");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(Page().Count(), 1);

    OpenPopupOn(BenchView().Control(1));
    EXPECT_FALSE(Find("FindTarget1")->isVisible());
}

TEST_F(ItemPicturesUi, AMarkedPartOfTheClipboardPictureIsSavedAndNothingWithoutOne)
{
    QImage picture = Solid(200, 100, Qt::white);
    {
        QPainter painter(&picture);
        // The red block covers x 20..79 and y 10..39 of the white picture.
        painter.fillRect(20, 10, 60, 30, Qt::red);
    }
    Tclipselection dialog;
    const std::string bmp = (Folder() / "Default2.bmp").string();
    const std::string jpg = (Folder() / "Default2.jpg").string();
    // The handler drives the dialog while it is shown modally, marking from (20, 10) to (80, 40)
    // before accepting.
    WhenModal([](QWidget* shown) {
        auto* clip = static_cast<Tclipselection*>(shown);
        clip->clipimageMouseDown(QPoint(20, 10));
        clip->clipimageMouseMove(Qt::LeftButton, QPoint(80, 40));
        clip->accept();
    });
    EXPECT_TRUE(ClipboardImageToFile(dialog, picture, bmp, true));
    const QImage saved(QString::fromStdString(bmp));
    // The mark is cut out exactly: 80 - 20 = 60 wide and 40 - 10 = 30 high, all of it red.
    EXPECT_EQ(saved.size(), QSize(60, 30));
    EXPECT_EQ(saved.pixelColor(30, 15), QColor(Qt::red));

    WhenModal([](QWidget* shown) {
        auto* clip = static_cast<Tclipselection*>(shown);
        // A key press of 27 before accepting leaves no marked part. The call then reports failure
        // and writes no file.
        clip->FormKeyDown(27);
        clip->accept();
    });
    EXPECT_FALSE(ClipboardImageToFile(dialog, picture, jpg, false));
    EXPECT_FALSE(fs::exists(jpg));
}

}  // namespace

namespace {

TEST_F(ItemPicturesUi, AnNEOfTheSearchWindowDroppedOnTheBenchIsPutThereAfterThePause)
{
    const int ne = AddNERow(Desk().Data(), "Found NE", 1, 0);
    // The search window's current NE is fixed to the new row, so the drop has a definite NE to
    // put.
    Dispatcher().SearchCurrentNE = [ne] { return ne; };
    std::vector<int> waits;
    // Every pause checks that the bench is still empty, so the NE is put only after the pause has
    // run.
    Desk().Pauses.wait = [&waits, this](int ms) {
        waits.push_back(ms);
        EXPECT_EQ(BenchItems().Count(), 0) << "the NE came before the pause ended";
    };
    TDrag drag;
    TTextDragObject object;
    object.SourceKind = TDragSourceKind::SearchNE;
    object.ItemKind = dkNE;
    drag.Object = object;
    // The bench accepts a search NE drag before it is dropped.
    ASSERT_TRUE(BenchView().BenchMainDragOver(drag));
    BenchView().BenchMainDragDrop(drag, QPoint(200, 30));
    EXPECT_EQ(waits, (std::vector<int>{1000}));
    ASSERT_EQ(BenchItems().Count(), 1);
    EXPECT_EQ(BenchItems().Item(1).Kind, dkNE);
    EXPECT_EQ(BenchItems().Item(1).Location, std::to_string(ne));
    // The item is placed 16 up and left of the drop point: 200 - 16 = 184 and 30 - 16 = 14.
    EXPECT_EQ(BenchItems().Item(1).Bounds.topLeft(), QPoint(184, 14));
}

}  // namespace
