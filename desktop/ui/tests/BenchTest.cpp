// The bench as the intake uses it: loading it from the desk tables and its
// picture file, saving its rows, drawing its items, and the slide-in.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/store/Bench.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/PageImageList.h"
#include "desktop/ui/trees/RefreshAfterChanges.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/ui/tests/CaptionCheck.h"
#include "desktop/ui/viewers/TileViewers.h"
#include "platform/paths/Paths.h"
#include "tests/support/Pictures.h"

using desktop::components::TBitmapList;
using desktop::components::TKelvoDeskImage;
using kelvo::test::TempDir;

namespace {

using kelvo::test::Picture;

// Each test gets a fresh store, a 600 by 80 bench widget, a model for the bench page and a view
// over them. Members are built in declaration order, so store_ must come before tileViews_ and
// view_, which take its Desk(), and bench_ and benchMain_ must come before view_.
class Bench : public testing::Test {
protected:
    void SetUp() override
    {
        // The slide-in moves a twentieth of this width per tick, so the 30-pixel steps the slide
        // tests expect follow from 600.
        benchMain_.resize(600, 80);
        view_.TileViews = &tileViews_;
        // Clearing the log here lets the log checks see only lines written during the test.
        ClearActivityLog(store_.Desk());
    }

    // A stored DeskItems row; returns its Id.
    int StoreItem(int page, int kind, const std::string& location, int left, int top, const std::string& alias,
                  int imageRef)
    {
        // Writes the DeskItems row directly, bypassing the model and view, so LoadBench is what
        // turns it into bench items; width and height are fixed at 48.
        auto& items = store_.Data().DeskItems;
        const int id = store_.Data().NextDesktopId();
        items.Append();
        items.FieldByName("Id").SetAsInteger(id);
        items.FieldByName("Parent_Page").SetAsInteger(page);
        items.FieldByName("Obj_Type").SetAsInteger(kind);
        items.FieldByName("Location").SetAsString(location);
        items.FieldByName("Left").SetAsInteger(left);
        items.FieldByName("Top").SetAsInteger(top);
        items.FieldByName("Width").SetAsInteger(48);
        items.FieldByName("Height").SetAsInteger(48);
        items.FieldByName("Alias").SetAsString(alias);
        items.FieldByName("Image_Ref").SetAsInteger(imageRef);
        items.Post();
        return id;
    }

    // A stored bench item with its control, as the intake leaves it; returns the row.
    int AddRow(int left, const std::string& caption, int kind = dkTile, const std::string& location = "77",
               QColor picture = Qt::gray)
    {
        // The model item sits at y = 8 like the stored ones and gets a solid picture; the true
        // flag makes SaveBenchItem store it as a new DeskItems row and put that row's Id on the
        // model row.
        TDeskItem item;
        item.Kind = kind;
        item.Location = location;
        item.Bounds = QRect(left, 8, 48, 48);
        item.Caption = caption;
        const int row = bench_.Append(item, Picture(picture));
        SaveBenchItem(store_.Desk(), bench_, row, true);
        return row;
    }
    // The DeskItems Id that SaveBenchItem wrote onto the row; tests look up stored values by it.
    int DeskId(int row) { return bench_.Item(row).DeskId; }

    int StoredLeft(int deskId)
    {
        auto& items = store_.Data().DeskItems;
        // EXPECT, not ASSERT: gtest's fatal assertions only compile in functions returning void.
        EXPECT_TRUE(items.Locate("Id", deskId));
        return items.FieldByName("Left").AsInteger();
    }

    // Returns nullptr once no control stands for the row, as after the last item is deleted.
    TKelvoDeskImage* Control(int row) { return view_.Control(row); }

    // Runs the slide-in tick by tick; the left edge after each tick.
    std::vector<int> Slide(TKelvoDeskImage* item)
    {
        std::vector<int> steps;
        // The 100-tick cap keeps a timer that never stops from hanging the test; the check below
        // then fails instead.
        for (int i = 0; i < 100 && view_.AnimateTileTimer->isActive(); ++i) {
            view_.AnimateTileTimerTimer();
            steps.push_back(item->x());
        }
        EXPECT_FALSE(view_.AnimateTileTimer->isActive());
        return steps;
    }

    StoreFixture store_;
    // Opening here reaches no viewer: the tiles open in the user's programs.
    TTileViewers tileViews_{store_.Desk(), {}};
    QWidget benchMain_;
    TDeskItemModel bench_{BenchPageId};
    // The view is built last, over the desk, the model and the widget that parents its controls.
    TBenchView view_{store_.Desk(), bench_, &benchMain_, nullptr};
};

}  // namespace

TEST_F(Bench, LoadShowsTheStoredItemsWithTheirPicturesInTheSavedOrder)
{
    // Stored first, yet loaded as row 2; its Image_Ref 1 picks the second picture, green.
    const int second = StoreItem(BenchPageId, 3, "41", 70, 8, "Second", 1);
    // Left -5 lies outside the bench and is drawn at 0; Obj_Type 4 loads as dkNE, and Image_Ref 0
    // picks red.
    const int first = StoreItem(BenchPageId, 4, "12", -5, 9, "First item with a long caption", 0);
    // On page 5, so LoadBench leaves it out and the bench ends with two rows.
    StoreItem(5, 3, "99", 0, 0, "On a page", 0);
    TBitmapList pictures;
    pictures.Add(Picture(Qt::red));
    pictures.Add(Picture(Qt::green));
    // LoadBench reads this file for the pictures, which Image_Ref picks by position in the list.
    ASSERT_TRUE(SavePageImageList(pictures, BenchImagesFile(store_.Desk())));
    EXPECT_EQ(BenchImagesFile(store_.Desk()), platform::paths::Join(store_.Desk().StartFolder, "Bench.deskimages1028"));

    LoadBench(store_.Desk(), bench_);

    // The bench's page row is made once.
    auto& pages = store_.Data().DeskPages;
    ASSERT_TRUE(pages.Locate("Page_Name", std::string("Bench")));
    // -1 is the same page value SaveBenchItem writes into Parent_Page for bench items.
    EXPECT_EQ(pages.FieldByName("Id").AsInteger(), -1);
    EXPECT_EQ(pages.FieldByName("Order").AsInteger(), 0);

    ASSERT_EQ(bench_.Count(), 2);
    TDeskItem expected;
    expected.Kind = dkNE;
    expected.Location = "12";
    expected.Bounds = QRect(0, 9, 48, 48);  // drawn within the bench
    expected.Caption = "First item with a long caption";
    expected.DeskId = first;
    expected.ImageRef = 0;
    EXPECT_EQ(bench_.Item(1), expected);
    EXPECT_EQ(bench_.Item(2).DeskId, second);
    const struct {
        int row, x, y;
        QColor picture;
    } items[] = {{1, 0, 9, Qt::red}, {2, 70, 8, Qt::green}};
    for (const auto& item : items) {
        SCOPED_TRACE(item.row);
        TKelvoDeskImage* control = Control(item.row);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget(), &benchMain_);
        EXPECT_EQ(control->geometry(), QRect(item.x, item.y, 48, 48));
        // The control's Tag is its model row, which DeleteBenchItem renumbers.
        EXPECT_EQ(control->Tag(), item.row);
        EXPECT_EQ(control->Location(), BenchWhere);
        EXPECT_FALSE(control->Selected());
        EXPECT_EQ(control->ImageList()->Bitmap(control->ListIndex()).pixelColor(24, 24), item.picture);
        QLabel* label = control->KelvoLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), bench_.Item(item.row).Caption);
        EXPECT_EQ(label->property("Tag").toInt(), item.row);
        // The caption label sits one pixel right of its item and directly under it (48 pixels
        // down), as wide as the item.
        EXPECT_EQ(label->x(), item.x + 1);
        EXPECT_EQ(label->y(), item.y + 48);
        EXPECT_EQ(label->width(), 48);
    }
    EXPECT_GT(Control(1)->KelvoLabel()->height(), 16);  // a long caption wraps
    // A short caption fits one 16-pixel line.
    EXPECT_EQ(Control(2)->KelvoLabel()->height(), 16);
    const auto& log = store_.Desk().ActivityLogLines;
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) {
        return l.find("Draw Desk Id: " + std::to_string(first)) != std::string::npos;
    }));
    EXPECT_EQ(view_.SelectedBenchRow, -1);
    // Both items lie inside the 600-pixel width, so the right-hand overflow marker stays hidden.
    EXPECT_FALSE(view_.MoreRightBench->isVisibleTo(&benchMain_));

    // A second load finds the page row and adds no other.
    pages.SetFiltered(false);
    // The count below walks every DeskPages row, so a duplicate "Bench" page would show as 2.
    int benchRows = 0;
    LoadBench(store_.Desk(), bench_);
    EXPECT_EQ(bench_.Count(), 2);
    ASSERT_NE(Control(2), nullptr);  // the controls are drawn again for the loaded items
    EXPECT_EQ(Control(2)->geometry(), QRect(70, 8, 48, 48));
    for (pages.First(); !pages.Eof(); pages.Next())
        benchRows += pages.FieldByName("Page_Name").AsString() == "Bench";
    EXPECT_EQ(benchRows, 1);
}

TEST_F(Bench, CaptionsWiderThanTheirItemsAreBrokenIntoLinesAndDrawnWhole)
{
    // Names with one word wider than the item, side by side as the bench puts them.
    const char* names[] = {"Report.pdf", "Letter.docx", "Quarterly_report_2024", "Plan"};
    // Items 70 pixels apart leave a 22-pixel gap between 48-pixel items.
    for (int i = 0; i < 4; ++i)
        AddRow(70 * i, names[i]);
    for (int row = 1; row <= 4; ++row) {
        SCOPED_TRACE(row);
        ASSERT_NE(Control(row), nullptr);
        kelvo::test::ExpectCaptionDrawnWhole(*Control(row));
    }
    EXPECT_GT(Control(3)->KelvoLabel()->height(), 16);  // the long word takes more than one line
    EXPECT_EQ(Control(4)->KelvoLabel()->height(), 16);
    // Neighbouring captions never run into each other.
    for (int row = 1; row < 4; ++row)
        EXPECT_FALSE(Control(row)->KelvoLabel()->geometry().intersects(Control(row + 1)->KelvoLabel()->geometry()))
            << row;
}

TEST_F(Bench, AFileItemWithoutAPictureGetsItsIcon)
{
    // No pictures file is saved, so this file item (Obj_Type 1) has no picture behind Image_Ref 0
    // and gets an icon added for it, although the file does not exist.
    StoreItem(BenchPageId, 1, platform::paths::Join(store_.Desk().StartFolder, "missing.txt"), 0, 8, "gone", 0);
    // Left 700 is beyond the 600-pixel bench, which is what shows the right-hand marker.
    StoreItem(BenchPageId, 3, "5", 700, 8, "far right", 1);
    LoadBench(store_.Desk(), bench_);
    // Only the file item's icon is added; the tile item with Image_Ref 1 adds nothing.
    EXPECT_EQ(view_.BenchImages().Count(), 1);  // the icon of the file item, added for it
    EXPECT_EQ(Control(1)->Hint().toStdString(), platform::paths::Join(store_.Desk().StartFolder, "missing.txt"));
    // The hint holds the path for a file item and stays empty for a tile.
    EXPECT_TRUE(Control(2)->Hint().isEmpty());
    EXPECT_TRUE(view_.MoreRightBench->isVisibleTo(&benchMain_));  // an item lies right of the bench
    EXPECT_FALSE(view_.MoreBottomBench->isVisibleTo(&benchMain_));
}

TEST_F(Bench, SavingARowAppendsOrUpdatesItsDeskItem)
{
    TDeskItem item;
    item.Kind = dkTile;
    item.Location = "123";
    item.Bounds = QRect(10, 8, 48, 48);
    item.Caption = "Plan.doc";
    const int row = bench_.Append(item, Picture(Qt::gray));
    // A new row stores page -1, Obj_Type 3 for dkTile, the caption as Alias and Image_Ref 0 for
    // the first picture.
    const int id = SaveBenchItem(store_.Desk(), bench_, row, true);
    EXPECT_GT(id, 0);
    EXPECT_EQ(bench_.Item(row).DeskId, id);
    auto& items = store_.Data().DeskItems;
    ASSERT_TRUE(items.Locate("Id", id));
    EXPECT_EQ(items.FieldByName("Parent_Page").AsInteger(), -1);
    EXPECT_EQ(items.FieldByName("Obj_Type").AsInteger(), 3);
    EXPECT_EQ(items.FieldByName("Location").AsString(), "123");
    EXPECT_EQ(items.FieldByName("Alias").AsString(), "Plan.doc");
    EXPECT_EQ(items.FieldByName("Image_Ref").AsInteger(), 0);

    bench_.SetBounds(row, QRect(64, 8, 48, 48));
    // With false, the stored row is found by the row's DeskId and updated, keeping the same Id.
    EXPECT_EQ(SaveBenchItem(store_.Desk(), bench_, row, false), id);
    EXPECT_EQ(StoredLeft(id), 64);
    EXPECT_EQ(Control(row)->x(), 64);  // the view follows the model

    // A row whose item is gone is written nowhere, and no other row is touched.
    bench_.SetDeskId(row, 9999);
    bench_.SetBounds(row, QRect(5, 8, 48, 48));
    // A DeskId with no stored row makes SaveBenchItem return 0 instead of appending.
    EXPECT_EQ(SaveBenchItem(store_.Desk(), bench_, row, false), 0);
    EXPECT_EQ(StoredLeft(id), 64);
    EXPECT_FALSE(items.Locate("Id", 9999));
}

TEST_F(Bench, ANewItemSlidesInFromTheRightAndSnapsToTheFirstFreePlace)
{
    AddRow(0, "a");
    AddRow(16, "b");
    // 552 is 600 - 48, the bench's right edge.
    const int row = AddRow(600 - 48, "new");
    TKelvoDeskImage* item = Control(row);
    view_.StartSlideIn(row);
    EXPECT_EQ(view_.SlidingItem(), item);
    const std::vector<int> steps = Slide(item);
    // A twentieth of the bench (30 pixels) per tick while the item is at 48 or more, then the snap.
    ASSERT_GE(steps.size(), 2u);
    // First tick: 552 - 30 = 522. The item moves 552, 522, ... 72, 42 in 30-pixel steps; at 42 it
    // is under 48, so the next tick snaps it.
    EXPECT_EQ(steps.front(), 552 - 30);
    EXPECT_EQ(steps[steps.size() - 2], 42);
    // With places 0 and 16 taken by the other items, the snap lands on 32.
    EXPECT_EQ(steps.back(), 32);
    // The label follows the snap, one pixel right of the item.
    EXPECT_EQ(item->KelvoLabel()->x(), 33);
    EXPECT_EQ(bench_.Item(row).Bounds.left(), 32);
    // The snap also stores the new left in DeskItems.
    EXPECT_EQ(StoredLeft(DeskId(row)), 32);
    EXPECT_EQ(view_.SlidingItem(), nullptr);
}

TEST_F(Bench, ALaterIntakeTakesTheSlideInOverAndTheEarlierItemStaysWhereItGot)
{
    const int first = AddRow(552, "first");
    view_.StartSlideIn(first);
    // Two ticks: 552 - 30 - 30 = 492.
    view_.AnimateTileTimerTimer();
    view_.AnimateTileTimerTimer();
    EXPECT_EQ(Control(first)->x(), 492);

    const int second = AddRow(552, "second");
    view_.StartSlideIn(second);
    // The earlier item is stored where its slide had got to; the later one slides to x = 0.
    EXPECT_EQ(StoredLeft(DeskId(first)), 492);
    // Place 0 is free, since the first item stopped at 492, so the second slides all the way to 0.
    Slide(Control(second));
    EXPECT_EQ(Control(first)->x(), 492);
    EXPECT_EQ(Control(second)->x(), 0);
    EXPECT_EQ(StoredLeft(DeskId(second)), 0);

    // Ending a slide-in at once (the program closes) snaps and stores the item.
    const int third = AddRow(552, "third");
    view_.StartSlideIn(third);
    view_.FinishSlideIn();
    EXPECT_FALSE(view_.AnimateTileTimer->isActive());
    // 0 is now taken by the second item, so the third snaps to 16.
    EXPECT_EQ(Control(third)->x(), 16);
    EXPECT_EQ(StoredLeft(DeskId(third)), 16);
}

TEST_F(Bench, DeletingAnItemMovesTheLaterRowsUp)
{
    const int myBench = store_.AddNE("My Bench", 1, 0, true);
    store_.Desk().MyBenchId = myBench;  // as the start-up finds it
    const int tile = store_.AddTile(myBench, "Plan.doc");
    // The first row is a tile of "My Bench", so deleting it also removes the tile row; the other
    // two rows are NEs.
    AddRow(0, "first", dkTile, std::to_string(tile), Qt::red);
    AddRow(16, "second", dkNE, "12", Qt::green);
    AddRow(32, "third", dkNE, "13", Qt::blue);
    const int firstId = DeskId(1);

    // The flag is false here; the case that also deletes files is tested below.
    DeleteBenchItem(store_.Desk(), bench_, 1, false);
    ASSERT_EQ(bench_.Count(), 2);
    auto& items = store_.Data().DeskItems;
    EXPECT_FALSE(items.Locate("Id", firstId));
    EXPECT_FALSE(store_.Data().TileSearch.Locate("ID", tile));  // the item's tile went with it
    store_.Desk().MyBenchId = 0;
    const struct {
        int row;
        const char* caption;
        QColor picture;
    } rows[] = {{1, "second", Qt::green}, {2, "third", Qt::blue}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(bench_.Item(r.row).Caption, r.caption);
        EXPECT_EQ(Control(r.row)->Tag(), r.row);
        // Picture indexes are 0-based while rows are 1-based, so row r uses picture r - 1, both in
        // the view and in the stored Image_Ref.
        EXPECT_EQ(Control(r.row)->ListIndex(), r.row - 1);
        EXPECT_EQ(Control(r.row)->KelvoLabel()->property("Tag").toInt(), r.row);
        EXPECT_EQ(view_.BenchImages().Bitmap(r.row - 1).pixelColor(0, 0), r.picture);
        ASSERT_TRUE(items.Locate("Id", DeskId(r.row)));
        EXPECT_EQ(items.FieldByName("Image_Ref").AsInteger(), r.row - 1);
    }
    TBitmapList saved;
    // The pictures file is rewritten too and holds the two remaining pictures.
    ASSERT_TRUE(LoadPageImageList(saved, BenchImagesFile(store_.Desk())));
    EXPECT_EQ(saved.Count(), 2);
    EXPECT_EQ(view_.SelectedBenchRow, -1);
}

TEST_F(Bench, ADeletedItemTakesItsFileAlongOnlyFromTheProgramsOwnFolders)
{
    // The trailing slash lets file names be appended directly, as on the next lines.
    store_.Desk().BenchFolder = platform::paths::Join(store_.Desk().StartFolder, "My Bench/");
    TempDir elsewhere;
    const std::string inBench = store_.Desk().BenchFolder + "note.txt";
    const std::string outside = (elsewhere / "note.txt").string();
    kelvo::test::WriteFile(inBench, "mine");
    kelvo::test::WriteFile(outside, "the user's");
    AddRow(0, "in the bench folder", dkFile, inBench);
    AddRow(16, "elsewhere", dkFile, outside);
    // Row 2 goes first, so row 1 still names the same item when it is deleted.
    DeleteBenchItem(store_.Desk(), bench_, 2, true);
    DeleteBenchItem(store_.Desk(), bench_, 1, true);
    EXPECT_EQ(bench_.Count(), 0);
    EXPECT_EQ(Control(1), nullptr);
    // With true, the file is deleted only when it lies in BenchFolder; the user's file elsewhere
    // survives.
    EXPECT_FALSE(std::filesystem::exists(inBench));
    EXPECT_TRUE(std::filesystem::exists(outside));
    const auto& log = store_.Desk().ActivityLogLines;
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        // The logged name follows the colon directly, without its folder.
        return l.find("File Deleted and Recycled: note.txt") != std::string::npos;
    }));
}

TEST_F(Bench, ChangesOfAnotherCopyReachTheBenchAtTheNextRefresh)
{
    const int myBench = store_.AddNE("My Bench", 1, 0, true);
    // Two tiles of "My Bench" and an NE, each shown by a bench item.
    const int renamed = store_.AddTile(myBench, "Plan.doc");
    const int retired = store_.AddTile(myBench, "Old.doc");
    AddRow(0, "Plan.doc", dkTile, std::to_string(renamed), Qt::red);
    AddRow(16, "Old.doc", dkTile, std::to_string(retired), Qt::green);
    AddRow(32, "An NE", dkNE, "12", Qt::blue);

    // The other copy renames one tile and retires the other.
    auto& tiles = store_.Data().TileSearch;
    ASSERT_TRUE(tiles.Locate("ID", renamed));
    tiles.Edit();
    tiles.FieldByName("Alias").SetAsString("The Plan");
    tiles.Post();
    ASSERT_TRUE(tiles.Locate("ID", retired));
    tiles.Edit();
    // A non-zero stop_time marks the tile retired.
    tiles.FieldByName("stop_time").SetAsFloat(45000);
    tiles.Post();

    // The refresh rereads the tiles behind the bench items: a renamed caption follows in the
    // model, the label and the stored Alias, and the item of a retired tile is dropped.
    RefreshAfterTileChange(store_.Desk());
    ASSERT_EQ(bench_.Count(), 2);
    EXPECT_EQ(bench_.Item(1).Caption, "The Plan");
    EXPECT_EQ(Control(1)->KelvoLabel()->text(), "The Plan");
    auto& items = store_.Data().DeskItems;
    ASSERT_TRUE(items.Locate("Id", DeskId(1)));
    EXPECT_EQ(items.FieldByName("Alias").AsString(), "The Plan");
    EXPECT_EQ(bench_.Item(2).Caption, "An NE");  // the retired tile's item is gone
    // The tile row the other copy retired stays as it left it, although it is a "My Bench" tile.
    ASSERT_TRUE(tiles.Locate("ID", retired));
    EXPECT_EQ(tiles.FieldByName("stop_time").AsFloat(), 45000);
    // The pictures are compacted with the rows, so the NE's blue now sits at index 1.
    EXPECT_EQ(view_.BenchImages().Bitmap(1).pixelColor(0, 0), QColor(Qt::blue));
}

#include <QApplication>
#include <QMouseEvent>

#include "platform/shell/Starter.h"
#include "platform/vcl/Dialogs.h"

namespace {

// Sends one press of the given type and then a release, both at (20, 20), inside a 48-pixel item.
// A double click is a plain Press followed by one of type MouseButtonDblClick, matching Qt's order
// of press, release, double-click, release.
void Press(QWidget* item, QEvent::Type type = QEvent::MouseButtonPress)
{
    QMouseEvent press(type, QPointF(20, 20), item->mapToGlobal(QPointF(20, 20)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers at once, so the view has handled the press before the release is sent and
    // before the test reads the result.
    QApplication::sendEvent(item, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(20, 20), item->mapToGlobal(QPointF(20, 20)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(item, &release);
}

}  // namespace

TEST_F(Bench, ASecondPressWithinTheDoubleClickWindowOpensTheItem)
{
    platform::shell::RecordingStarter starter;
    TempDir folder;
    const std::string document = (folder / "notes.txt").string();
    kelvo::test::WriteFile(document, "text");
    const int ne = store_.AddNE("My Bench", 1, 0);
    auto& tiles = store_.Data().TileSearch;
    tiles.Append();
    tiles.FieldByName("Parent_id").SetAsInteger(ne);
    tiles.FieldByName("file_long_name").SetAsString("notes.txt");
    tiles.FieldByName("file_path").SetAsString(folder.str() + "/");
    // The file_path ends in "/", and the document opened is that folder joined with
    // file_long_name.
    tiles.FieldByName("file_type").SetAsInteger(14);
    tiles.Post();
    const int tile = tiles.FieldByName("ID").AsInteger();
    int shownNE = 0;
    // Records the NE id the view asks to show.
    view_.ShowNETiles = [&](int id) { shownNE = id; };
    const int tileRow = AddRow(8, "notes", dkTile, std::to_string(tile));
    const int neRow = AddRow(80, "My Bench", dkNE, std::to_string(ne));
    auto* tileItem = Control(tileRow);
    auto* neItem = Control(neRow);

    // Two presses after the window closed select twice and open nothing.
    Press(tileItem);
    EXPECT_TRUE(tileItem->Selected());
    EXPECT_EQ(view_.SelectedBenchRow, tileRow);
    view_.TimerDblClick->stop();  // the 200 ms passed
    Press(tileItem);
    // The second press, made after the timer stopped, only selects again.
    EXPECT_TRUE(starter.documents().empty());

    // A second press within the window opens the tile in its program.
    Press(tileItem, QEvent::MouseButtonDblClick);
    EXPECT_EQ(starter.documents(), std::vector<std::string>{document});
    EXPECT_FALSE(view_.TimerDblClick->isActive());

    // A press on another item is no double click, even within the window;
    // pressing it again opens the NE's tiles.
    Press(neItem);
    EXPECT_FALSE(tileItem->Selected());  // a plain press starts a new selection
    EXPECT_EQ(shownNE, 0);
    Press(neItem);
    // The second plain press on the NE, within the window of the first, opens its tiles.
    EXPECT_EQ(shownNE, ne);
}

TEST_F(Bench, AnInternetShortcutItemOpensTheAddressItHolds)
{
    platform::shell::RecordingStarter starter;
    platform::vcl::RecordingDialogs dialogs;
    TempDir folder;
    const std::string shortcut = (folder / "site.url").string();
    // A shortcut file with a URL line; the view starts that address, not the file itself.
    kelvo::test::WriteFile(shortcut, "[InternetShortcut]\nURL=http://example.com/start\n");
    const std::string empty = (folder / "empty.url").string();
    // The same section with no URL line, which ends in a message.
    kelvo::test::WriteFile(empty, "[InternetShortcut]\n");
    auto* item = Control(AddRow(8, "site", dkFile, shortcut));
    auto* emptyItem = Control(AddRow(80, "empty", dkFile, empty));

    Press(item);
    Press(item, QEvent::MouseButtonDblClick);
    EXPECT_EQ(starter.documents(), std::vector<std::string>{"http://example.com/start"});
    EXPECT_TRUE(dialogs.texts().empty());

    view_.TimerDblClick->stop();
    Press(emptyItem);
    Press(emptyItem, QEvent::MouseButtonDblClick);
    EXPECT_EQ(starter.documents().size(), 1u);
    ASSERT_EQ(dialogs.texts().size(), 1u);
    // rfind at position 0 tests that the message begins with this text; "\r" joins its parts.
    EXPECT_EQ(dialogs.texts()[0].rfind("The web shortcut\r" + empty + "\rholds no web address", 0), 0u);
}

TEST_F(Bench, AFileThatNoProgramOpensEndsInAMessage)
{
    platform::shell::RecordingStarter starter;
    platform::vcl::RecordingDialogs dialogs;
    TempDir folder;
    const std::string document = (folder / "data.kelvo-unknown").string();
    kelvo::test::WriteFile(document, "data");
    const int row = AddRow(8, "data", dkFile, document);
    auto* item = Control(row);

    // The opener started, and ended later with an error: no program takes the type.
    starter.QueueLateFailure("xdg-open: no method available");
    Press(item);
    Press(item, QEvent::MouseButtonDblClick);
    // The document was handed to the opener before the failure came back.
    EXPECT_EQ(starter.documents(), std::vector<std::string>{document});
    // The late failure becomes this message, with the path after "\r".
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"unable to open/find this File\r" + document});
}

TEST_F(Bench, AnOfficeTileWhoseDocumentIsGoneSaysSoNotThatTheProgramIsMissing)
{
    platform::shell::RecordingStarter starter;
    platform::vcl::RecordingDialogs dialogs;
    TempDir folder;
    const int ne = store_.AddNE("Office", 1, 0);
    const struct {
        int type;
        const char* name;
    } cases[] = {{ftWordLink, "Plan.doc"}, {ftExcelLink, "Sums.xls"}, {ftPowerPointLink, "Deck.ppt"}};
    int left = 8;
    // Each Office link type is a tile whose document was never written to the folder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& tiles = store_.Data().TileSearch;
        tiles.Append();
        tiles.FieldByName("Parent_id").SetAsInteger(ne);
        tiles.FieldByName("file_long_name").SetAsString(c.name);
        tiles.FieldByName("file_path").SetAsString(folder.str() + "/");
        tiles.FieldByName("file_type").SetAsInteger(c.type);
        tiles.Post();
        auto* item = Control(AddRow(left, c.name, dkTile, std::to_string(tiles.FieldByName("ID").AsInteger())));
        // Items 72 pixels apart, so each has its own place.
        left += 72;
        // Cleared for each case, with the timer stopped, so each case sees only its own dialog and
        // its first press is not taken as a second one.
        dialogs.clear();
        view_.TimerDblClick->stop();
        Press(item);
        Press(item, QEvent::MouseButtonDblClick);
        // Nothing is started for a missing document; the message names the file, built as
        // file_path plus file_long_name.
        EXPECT_TRUE(starter.documents().empty());
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"unable to open/find this File\r" + folder.str() + "/" + c.name});
    }
}

