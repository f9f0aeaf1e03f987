// The desktop page tabs and the page commands as a user reaches them: the
// menu items, the speed buttons, the tabs, the page list, the item popup, a
// drag on the page and a drop on the folder view, on the main window started
// in-process with a real store and real folders.
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/store/Bench.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/DeskPages.h"
#include "desktop/store/PageImageList.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/ui/views/DeskMenus.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/ui/tests/FrameFixture.h"
#include "desktop/ui/views/DeskPageView.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/views/ShellListView.h"
#include "desktop/ui/views/ShellPage.h"
#include "tests/support/FailingOpener.h"
#include "tests/support/Wait.h"
#include "desktop/ui/views/TabStyle.h"
#include "platform/paths/Paths.h"
#include "tests/support/Pictures.h"

namespace fs = std::filesystem;
using desktop::components::TKelvoDeskImage;
using kelvo::test::TempDir;
using kelvo::test::WriteFile;
using platform::vcl::Answer;

namespace {

using kelvo::test::Picture;

// Drives the desktop page of the main window that FrameTest starts; the helpers reach the page's
// tab bar and item model, and each test acts on them through the menus, buttons and mouse events a
// user would use.
class DesktopPages : public FrameTest {
protected:
    // The page is the frame's desktop view, and the other accessors go through it, so they follow
    // whichever page is shown.
    views::TDesktopPage& Page() { return DesktopView(); }
    QTabBar& Tabs() { return *Page().TabControlKelvo; }
    // Rows of this model count from 1 in these tests: the first item put on a page is Item(1) and
    // Control(1).
    TDeskItemModel& Items() { return *Page().GridData; }

    // Reads the captions in tab order, so a test can compare the whole bar with one vector.
    std::vector<std::string> TabNames()
    {
        std::vector<std::string> names;
        for (int i = 0; i < Tabs().count(); ++i)
            names.push_back(Tabs().tabText(i).toStdString());
        return names;
    }

    // An item put on the page shown, as drops and copies put them there.
    int PutItem(int kind, const std::string& location, QPoint at, const std::string& caption, QColor color)
    {
        // A new item with a fixed 48-by-48 box at the given point.
        TDeskItem item;
        item.Kind = kind;
        item.Location = location;
        item.Bounds = QRect(at, QSize(48, 48));
        item.Caption = caption;
        // The picture is a solid block of the given colour, so a test can later read a pixel to
        // tell which picture was loaded.
        const int row = Items().Append(item, Picture(color));
        // Saves the row to the store straight away, so later reloads and page commands find the
        // item.
        SaveDeskItem(Desk(), Items(), row, true);
        return row;
    }

    void ClickTab(int index)
    {
        // The bar is shown first so the tab rectangles and the click are those of a shown widget.
        Tabs().show();
        QTest::mouseClick(&Tabs(), Qt::LeftButton, Qt::NoModifier, Tabs().tabRect(index).center());
    }

    // Makes a page through the menu, as the user does.
    void NewPageFromMenu(const std::string& name)
    {
        // The answer is queued before the trigger because the name dialog is modal and the fake
        // dialogs reply from their queue when it opens.
        dialogs_.QueueInput(name);
        Find("MenuNewDesktop")->trigger();
    }

    // Null when the row has no control, as on a page just left or cleared.
    TKelvoDeskImage* Control(int row) { return Page().ItemsView->Control(row); }

    void Press(TKelvoDeskImage* item, QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Press and release at one point with no move between, so the item sees a click and no
        // drag starts.
        QTest::mousePress(item, button, modifiers, at);
        QTest::mouseRelease(item, button, modifiers, at);
    }
};

TEST_F(DesktopPages, ANewPageGetsATabAFolderAndARowAndBadNamesAreRefused)
{
    // A fresh desk holds only the page named Default.
    ASSERT_EQ(TabNames(), (std::vector<std::string>{"Default"}));
    // The padding is trimmed, so the tab, folder and store row are all named Plans.
    NewPageFromMenu("  Plans  ");
    EXPECT_EQ(TabNames(), (std::vector<std::string>{"Default", "Plans"}));
    EXPECT_EQ(Tabs().currentIndex(), 1);
    EXPECT_EQ(Page().ShownPage(), "Plans");
    EXPECT_TRUE(fs::is_directory(PageFolderOf(Desk(), "Plans")));
    EXPECT_EQ(Page().PageFolder, PageFolderOf(Desk(), "Plans"));
    ASSERT_TRUE(FindDeskPage(Desk(), "Plans"));
    EXPECT_EQ(Items().PageId(), FindDeskPage(Desk(), "Plans")->Id);
    // The page list menu has one entry per page: two now.
    EXPECT_EQ(Find<QMenu>("Desktops2")->actions().size(), 2);
    EXPECT_EQ(dialogs_.inputs().back().caption, "New Desktop");
    EXPECT_EQ(dialogs_.inputs().back().prompt, "Desktop Name");

    // The speed button runs the same command; refusals change nothing.
    const struct {
        const char* name;
        const char* message;
    } refused[] = {{"bench", "Sorry the Bench is reserved"},
                   {"Plans", "Duplicates not permitted"},
                   {"..", "Sorry the name \"..\" is reserved:\rit stands for the folder above"},
                   {"a:b", "A desktop name cannot contain any of the following characters:"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        // Clearing the recorded dialogs makes last() the message from this try alone.
        dialogs_.clear();
        dialogs_.QueueInput(std::string(r.name));
        Page().NewDesktop->click();
        // rfind from position 0 returns 0 only when the message begins with the expected text.
        EXPECT_EQ(dialogs_.last().rfind(r.message, 0), 0u) << dialogs_.last();
        EXPECT_EQ(Tabs().count(), 2);
    }
    // A name differing only in case is a page of its own.
    dialogs_.QueueInput(std::string("plans"));
    Page().NewDesktop->click();
    EXPECT_EQ(TabNames(), (std::vector<std::string>{"Default", "Plans", "plans"}));
    EXPECT_TRUE(fs::is_directory(PageFolderOf(Desk(), "plans")));
}

TEST_F(DesktopPages, ChangingTabSavesThePageLeftAndLoadsTheOther)
{
    NewPageFromMenu("Two");
    // An NE item's location is its number as text, not a path.
    PutItem(dkNE, "7", QPoint(40, 50), "an NE", Qt::red);
    // Only the model changes here; the store keeps (40,50) until the page is saved on leaving it.
    Items().SetBounds(1, QRect(52, 50, 48, 48));  // moved by an arrow key: written by the page's save
    ClickTab(0);
    EXPECT_EQ(Page().ShownPage(), "Default");
    // Default has no items, so the model is empty and row 1 has no control.
    EXPECT_EQ(Items().Count(), 0);
    EXPECT_EQ(Control(1), nullptr);

    ClickTab(1);
    ASSERT_EQ(Items().Count(), 1);
    // Coming back reloads from the store, so seeing (52,50) shows the tab change saved the moved
    // bounds.
    EXPECT_EQ(Items().Item(1).Bounds, QRect(52, 50, 48, 48));
    ASSERT_NE(Control(1), nullptr);
    EXPECT_EQ(Control(1)->geometry(), QRect(52, 50, 48, 48));
    EXPECT_EQ(Control(1)->KelvoLabel()->text(), "an NE");
    // The centre pixel of the 48-by-48 picture shows the red picture was stored and reloaded as
    // well.
    EXPECT_EQ(Items().Pictures().Bitmap(0).pixelColor(24, 24), QColor(Qt::red));

    // The page list shows the chosen page and saves the one shown first.
    Items().SetBounds(1, QRect(64, 50, 48, 48));
    // Picks the page list entry by its text rather than by its place in the menu.
    QAction* defaultItem = nullptr;
    for (QAction* item : Find<QMenu>("Desktops2")->actions())
        if (item->text() == "Default")
            defaultItem = item;
    ASSERT_NE(defaultItem, nullptr);
    defaultItem->trigger();
    EXPECT_EQ(Tabs().currentIndex(), 0);
    EXPECT_EQ(Page().ShownPage(), "Default");
    // A separate model loaded straight from the store shows what was saved, apart from what the
    // page shows.
    TDeskItemModel stored(0);
    LoadDesktopPage(Desk(), stored, "Two");
    // (64,50) was set while Two was shown, so finding it stored shows the page list saved that
    // page before switching.
    EXPECT_EQ(stored.Item(1).Bounds, QRect(64, 50, 48, 48));
}

TEST_F(DesktopPages, RenamingAPageMovesItsFolderAndItemsAndKeepsItsTab)
{
    NewPageFromMenu("Old");
    const std::string file = PageFolderOf(Desk(), "Old") + "a.txt";
    WriteFile(file, "a");
    // A file in the page's own folder, so the rename has something to carry along.
    PutItem(dkFile, file, QPoint(5, 5), "a", Qt::red);

    dialogs_.QueueInput(std::string("bench"));
    Find("MenuRenameDesktop")->trigger();
    // Bench is refused for renames as for new pages, and the dialog was filled with the current
    // name.
    EXPECT_EQ(dialogs_.last(), "Sorry the Bench is reserved");
    EXPECT_EQ(dialogs_.inputs().back().caption, "Rename Desktop");
    EXPECT_EQ(dialogs_.inputs().back().value, "Old");

    dialogs_.QueueInput(std::string("New"));
    // The speed button runs the same rename as the menu item.
    Page().RenameDesktop->click();
    EXPECT_EQ(TabNames(), (std::vector<std::string>{"Default", "New"}));
    EXPECT_EQ(Page().ShownPage(), "New");
    EXPECT_EQ(Page().PageFolder, PageFolderOf(Desk(), "New"));
    // The folder itself moves: the file is found under the new name and the old folder is gone.
    EXPECT_TRUE(fs::exists(PageFolderOf(Desk(), "New") + "a.txt"));
    EXPECT_FALSE(fs::exists(PageFolderOf(Desk(), "Old")));
    ASSERT_EQ(Items().Count(), 1);
    // Stored item paths are rewritten to the new folder, and the control's hint follows them.
    EXPECT_EQ(Items().Item(1).Location, PageFolderOf(Desk(), "New") + "a.txt");
    EXPECT_EQ(Control(1)->Hint().toStdString(), PageFolderOf(Desk(), "New") + "a.txt");
    EXPECT_EQ(Find<QMenu>("Desktops2")->actions().back()->text(), "New");
}

TEST_F(DesktopPages, DeletingAPageAsksAndTheLastPageStays)
{
    // With a single page the delete is refused before any confirmation is asked.
    Find("FileDeleteItem")->trigger();
    EXPECT_EQ(dialogs_.last(), "Cannot delete the last Desktop");
    EXPECT_EQ(Tabs().count(), 1);

    NewPageFromMenu("Gone");
    const std::string file = PageFolderOf(Desk(), "Gone") + "mine.txt";
    WriteFile(file, "mine");
    PutItem(dkFile, file, QPoint(5, 5), "mine", Qt::red);
    // Cancel on the confirmation leaves the page, its tab and its file as they were.
    dialogs_.QueueAnswer(Answer::Cancel);
    Page().DeleteDesktop->click();
    EXPECT_EQ(dialogs_.last(), "Press OK to confirm deletion\rof the current Desktop\r[Gone]");
    EXPECT_EQ(Tabs().count(), 2);

    dialogs_.QueueAnswer(Answer::Ok);
    Find("FileDeleteItem")->trigger();
    // OK removes the tab, the store row, the item's file, the page folder and the page list entry,
    // and Default is shown again.
    EXPECT_EQ(TabNames(), (std::vector<std::string>{"Default"}));
    EXPECT_EQ(Page().ShownPage(), "Default");
    EXPECT_FALSE(FindDeskPage(Desk(), "Gone"));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(PageFolderOf(Desk(), "Gone")));
    EXPECT_EQ(Find<QMenu>("Desktops2")->actions().size(), 1);
}

TEST_F(DesktopPages, ClearThisDesktopRemovesTheItemsAndOnlyTheProgramsOwnFiles)
{
    NewPageFromMenu("Full");
    const std::string own = PageFolderOf(Desk(), "Full") + "mine.txt";
    WriteFile(own, "mine");
    // A file kept outside the page's folder, which clearing must leave alone.
    TempDir elsewhere;
    const std::string users = (elsewhere / "users.txt").string();
    WriteFile(users, "the user's");
    PutItem(dkFile, own, QPoint(5, 5), "mine", Qt::red);
    PutItem(dkFile, users, QPoint(65, 5), "users", Qt::green);

    dialogs_.QueueAnswer(Answer::Cancel);
    // Cancel keeps both items.
    Find("FileClearAllItem")->trigger();
    EXPECT_EQ(dialogs_.last(), "Press Yes to clear all objects from this desktop");
    EXPECT_EQ(Items().Count(), 2);

    dialogs_.QueueAnswer(Answer::Yes);
    Find("FileClearAllItem")->trigger();
    // Yes removes both items and their controls, but only the file inside the page folder is
    // deleted.
    EXPECT_EQ(Items().Count(), 0);
    EXPECT_EQ(Control(1), nullptr);
    EXPECT_FALSE(fs::exists(own));
    EXPECT_TRUE(fs::exists(users));
    // The page's picture list file and every store row whose Parent_Page is this page go as well.
    EXPECT_FALSE(fs::exists(PageImageListFile(Desk(), "Full")));
    EXPECT_FALSE(Desk().Data().DeskItems.Locate("Parent_Page", FindDeskPage(Desk(), "Full")->Id));
}

TEST_F(DesktopPages, AnImportedFolderBecomesAPageThatFollowsTheFolder)
{
    TempDir users;
    const std::string folder = (users / "Docs").string();
    fs::create_directories(folder + "/Sub");
    WriteFile(folder + "/a.txt", "a");
    WriteFile(folder + "/b.doc", "b");
    // The window and grid get fixed sizes so the laid-out item positions are the same on every
    // run.
    Form().resize(1436, 730);
    Page().PanelGridBackground->resize(600, 300);

    // The folder answer is queued before the page name, in the order the command asks for them.
    dialogs_.QueueFile(folder);
    dialogs_.QueueInput(std::string("Docs"));
    Find("ms_desktop")->trigger();
    EXPECT_EQ(TabNames(), (std::vector<std::string>{"Default", "Docs"}));
    ASSERT_EQ(Items().Count(), 3);
    // Files imported with the folder lose their extension in the caption; the subfolder keeps its
    // name and its location ends in a slash.
    EXPECT_EQ(Items().Item(1).Caption, "a");
    EXPECT_EQ(Items().Item(3).Caption, "Sub");
    EXPECT_EQ(Items().Item(3).Location, folder + "/Sub/");
    // Items are laid out along a row: the second starts at x 65, 60 pixels right of (5,5).
    EXPECT_EQ(Items().Item(2).Bounds.topLeft(), QPoint(65, 5));
    ASSERT_NE(Control(3), nullptr);

    // A file added outside appears on the next visit; one deleted outside is hidden.
    ClickTab(0);
    WriteFile(folder + "/c.txt", "c");
    fs::remove(folder + "/a.txt");
    // The grid is given the same size again so the layout on return matches the first visit.
    Page().PanelGridBackground->resize(600, 300);
    ClickTab(1);
    std::vector<std::string> captions;
    for (const TDeskItem& item : Items().Items())
        captions.push_back(item.Caption);
    // a.txt is gone, and c.txt, found on the visit, keeps its extension in the caption, unlike the
    // files imported with the folder.
    EXPECT_EQ(captions, (std::vector<std::string>{"b", "Sub", "c.txt"}));
    // The new item takes (5,5) although it is third in the list.
    EXPECT_EQ(Items().Item(3).Bounds.topLeft(), QPoint(5, 5));

    // Clearing it leaves the user's files alone.
    dialogs_.QueueAnswer(Answer::Yes);
    // Clearing an imported page removes its items but none of the files or the subfolder in the
    // user's folder.
    Find("FileClearAllItem")->trigger();
    EXPECT_TRUE(fs::exists(folder + "/b.doc"));
    EXPECT_TRUE(fs::exists(folder + "/c.txt"));
    EXPECT_TRUE(fs::is_directory(folder + "/Sub"));
}

TEST_F(DesktopPages, TheItemPopupOpensRenamesAndDeletesTheItemPressed)
{
    NewPageFromMenu("Items");
    const std::string file = PageFolderOf(Desk(), "Items") + "note.txt";
    WriteFile(file, "note");
    PutItem(dkFile, file, QPoint(5, 5), "note", Qt::red);
    PutItem(dkNE, "12", QPoint(65, 5), "an NE", Qt::green);
    ASSERT_NE(Control(1), nullptr);

    // A right press selects the item, makes it the selected row and opens the item popup with its
    // find-target entry.
    Press(Control(1), QPoint(20, 20), Qt::RightButton);
    EXPECT_EQ(Page().ItemsView->SelectedDeskRow, 1);
    EXPECT_TRUE(Control(1)->Selected());
    EXPECT_TRUE(Page().MapFilePopup->isVisible());
    EXPECT_TRUE(Page().FindTarget1->isVisible());
    // The popup is hidden before its actions are triggered directly, so no open popup is left.
    Page().MapFilePopup->hide();

    // Open hands the item's file to the document starter, which records each path it is asked to
    // open.
    Page().Open1->trigger();
    ASSERT_FALSE(starter_.documents().empty());
    EXPECT_EQ(starter_.documents().back(), file);

    Page().FindTarget1->trigger();
    // Find target opens the folder holding the file, given without its trailing separator.
    EXPECT_EQ(starter_.documents().back(), platform::paths::WithoutSep(PageFolderOf(Desk(), "Items")));

    dialogs_.QueueInput(std::string("renamed note"));
    // The rename dialog is filled with the current caption; the new name reaches the model, the
    // control's label and the Alias field of the stored row.
    Page().Rename1->trigger();
    EXPECT_EQ(dialogs_.inputs().back().caption, "Rename Desktop Item");
    EXPECT_EQ(dialogs_.inputs().back().prompt, "New Name");
    EXPECT_EQ(dialogs_.inputs().back().value, "note");
    EXPECT_EQ(Items().Item(1).Caption, "renamed note");
    EXPECT_EQ(Control(1)->KelvoLabel()->text(), "renamed note");
    ASSERT_TRUE(Desk().Data().DeskItems.Locate("Id", Items().Item(1).DeskId));
    EXPECT_EQ(Desk().Data().DeskItems.FieldByName("Alias").AsString(), "renamed note");

    // Delete takes the selected item with its file from the page's folder.
    Page().Delete1->trigger();
    // The NE item moves up to row 1 once the file item is gone.
    ASSERT_EQ(Items().Count(), 1);
    EXPECT_EQ(Items().Item(1).Caption, "an NE");
    EXPECT_FALSE(fs::exists(file));

    // The Delete key deletes the selection too.
    Press(Control(1), QPoint(20, 20));
    // The key goes to the page's widget named test, after a plain press has selected row 1.
    QTest::keyClick(Page().test, Qt::Key_Delete);
    EXPECT_EQ(Items().Count(), 0);
}

TEST_F(DesktopPages, ASecondPressWithinTheDoubleClickWindowOpensTheItem)
{
    NewPageFromMenu("Open");
    const std::string file = PageFolderOf(Desk(), "Open") + "doc.txt";
    WriteFile(file, "doc");
    PutItem(dkFile, file, QPoint(5, 5), "doc", Qt::red);
    // One press only starts the double-click window; nothing is opened yet.
    Press(Control(1), QPoint(10, 10));
    EXPECT_TRUE(starter_.documents().empty());
    // The second press inside that window opens the file, exactly once.
    Press(Control(1), QPoint(10, 10));
    ASSERT_EQ(starter_.documents().size(), 1u);
    EXPECT_EQ(starter_.documents().back(), file);

    // An NE item opens its tiles in the tile list window, marked on the section pictures.
    PutItem(dkNE, "9", QPoint(65, 5), "an NE", Qt::green);
    // Stopping the timer closes the earlier window, so the NE item's first press is not paired
    // with the file item's last one.
    Page().ItemsView->TimerDblClick->stop();
    Press(Control(2), QPoint(10, 10));
    Press(Control(2), QPoint(10, 10));
    // Opening an NE item switches the section pictures to these indexes and does not use the
    // document starter, whose count stays at 1.
    EXPECT_EQ(Find<frame::TSectionPicture>("SectionDesktop")->ImageIndex(), 12);
    EXPECT_EQ(Find<frame::TSectionPicture>("SectionCabinets")->ImageIndex(), 1);
    EXPECT_EQ(starter_.documents().size(), 1u);
}

TEST_F(DesktopPages, DraggingAnItemOnThePageMovesItAndTheSelectionSnapped)
{
    NewPageFromMenu("Drag");
    PutItem(dkNE, "1", QPoint(100, 100), "dragged", Qt::red);
    PutItem(dkNE, "2", QPoint(200, 100), "also selected", Qt::green);
    PutItem(dkNE, "3", QPoint(300, 100), "not selected", Qt::blue);
    // A snap step of 12 puts moved items on a 12-pixel grid.
    Desk().SettingVars.SnapStep = 12;
    // A plain press selects item 2 first.
    Press(Control(2), QPoint(10, 10), Qt::LeftButton);
    // Stopping the timer keeps the next press from counting as a double click.
    Page().ItemsView->TimerDblClick->stop();
    // Ctrl adds the first item to the selection; the drag starts past the threshold.
    Drags().SetRunner(DragAlong({{Page().PanelGridBackground, QPoint(37, 29)}}));
    QTest::mousePress(Control(1), Qt::LeftButton, Qt::ControlModifier, QPoint(10, 10));
    // The move to (40,40) is 30 pixels from the press point on each axis, past the drag threshold,
    // with the left button held.
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 40), Control(1)->mapToGlobal(QPointF(40, 40)), Qt::NoButton,
                     Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(Control(1), &move);
    // The runner is removed so no later drag in the test is played along this path.
    Drags().SetRunner(nullptr);

    // The expected (24,24) matches the drop point (37,29) less the grab point (10,10), that is
    // (27,19), put on the 12-pixel grid; item 2 moves by the same (-76,-76) to (124,24) and
    // unselected item 3 stays.
    EXPECT_EQ(Items().Item(1).Bounds.topLeft(), QPoint(24, 24));
    EXPECT_EQ(Items().Item(2).Bounds.topLeft(), QPoint(124, 24));
    EXPECT_EQ(Items().Item(3).Bounds.topLeft(), QPoint(300, 100));
    EXPECT_EQ(Control(1)->pos(), QPoint(24, 24));
    // The new Left is written to the store row, and the activity log keeps the old position
    // 100:100.
    ASSERT_TRUE(Desk().Data().DeskItems.Locate("Id", Items().Item(1).DeskId));
    EXPECT_EQ(Desk().Data().DeskItems.FieldByName("Left").AsInteger(), 24);
    const auto& log = Desk().ActivityLogLines;
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) {
        return l.find("Moved Desk Id: " + std::to_string(Items().Item(1).DeskId) + " from 100:100") != std::string::npos;
    }));
}

TEST_F(DesktopPages, ABenchFileDroppedOnTheFolderViewIsCopiedWithoutReplacingAnything)
{
    TempDir shown;
    // A file of the same name already lies in the target folder, so the copy must not replace it.
    WriteFile(shown / "note.txt", "already there");
    const std::string benchFile = platform::paths::Join(Desk().BenchFolder, "note.txt");
    WriteFile(benchFile, "from the bench");
    TDeskItem item;
    item.Kind = dkFile;
    item.Location = benchFile;
    item.Bounds = QRect(0, 8, 48, 48);
    // The bench file row is appended and saved to the store; the NE row below is only appended to
    // the model.
    const int row = BenchItems().Append(item, Picture(Qt::red));
    SaveBenchItem(Desk(), BenchItems(), row, true);
    TDeskItem ne;
    ne.Kind = dkNE;
    ne.Location = "4";
    const int neRow = BenchItems().Append(ne, Picture(Qt::green));

    // Switches to the first folder view and points its list at the temporary folder.
    Form().SwitchView(ViewId::ShellFirst);
    TShellListView* view = ShellView().DesktopView;
    view->SetRoot(QString::fromStdString(shown.str()));
    // What the bench's drag carries (the bench items' drag start is the bench's own).
    QWidget* source = Bench().Control(row);
    auto dragOf = [&](int r, int kind) {
        // The start function builds a text drag object marked as a bench item, carrying the grid
        // row and item kind.
        Drags().AddSource(source, {[r, kind, source](QPoint) -> std::optional<TDrag> {
                                             TDrag drag;
                                             TTextDragObject object;
                                             object.Control = source;
                                             object.SourceKind = TDragSourceKind::BenchItem;
                                             object.GridRow = r;
                                             object.ItemKind = kind;
                                             drag.Object = object;
                                             return drag;
                                         },
                                         {}});
        // The drag is played to (10,10) on the folder view; BeginDrag is expected to report true
        // for each of the two drags.
        Drags().SetRunner(DragAlong({{view, QPoint(10, 10)}}));
        EXPECT_TRUE(Drags().BeginDrag(source));
        Drags().SetRunner(nullptr);
    };
    ASSERT_EQ(view->Root().toStdString(), shown.str());
    dragOf(row, dkFile);
    EXPECT_EQ(kelvo::test::ReadFile(shown / "note.txt"), "already there");
    // The bench file lands as (1)note.txt, and the existing note.txt keeps its content.
    EXPECT_EQ(kelvo::test::ReadFile(shown / "(1)note.txt"), "from the bench");
    dragOf(neRow, dkNE);  // not a file: nothing is copied
    // Counting the entries shows the NE drop added nothing: only the two note files are there.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(shown.path()))
        ++files;
    EXPECT_EQ(files, 2);
}

TEST_F(DesktopPages, APageWhoseFolderCannotBeMadeIsNotMade)
{
    // A file stands where the page's folder would go.
    WriteFile(platform::paths::Join(MyPagesFolder(Desk()), "Blocked"), "in the way");
    // The name passes the checks but making the folder fails, so the error is shown and no tab,
    // store row or page list entry is made.
    dialogs_.QueueInput(std::string("Blocked"));
    Find("MenuNewDesktop")->trigger();
    EXPECT_EQ(dialogs_.last().rfind("Unable to create the folder of the Desktop:", 0), 0u) << dialogs_.last();
    EXPECT_EQ(TabNames(), (std::vector<std::string>{"Default"}));
    EXPECT_EQ(Page().ShownPage(), "Default");
    EXPECT_FALSE(FindDeskPage(Desk(), "Blocked"));
    EXPECT_EQ(Find<QMenu>("Desktops2")->actions().size(), 1);

    // A cancelled name or folder dialog makes nothing either.
    dialogs_.QueueInput(std::nullopt);
    Page().NewDesktop->click();
    // The import's folder dialog is cancelled the same way, before any name is asked.
    dialogs_.QueueFile(std::nullopt);
    Find("ms_desktop")->trigger();
    EXPECT_EQ(TabNames(), (std::vector<std::string>{"Default"}));
}

TEST_F(DesktopPages, RenamingAPageToItsOwnNameOnlyRebuildsThePageList)
{
    NewPageFromMenu("Same");
    PutItem(dkNE, "3", QPoint(5, 5), "an NE", Qt::red);
    const int pageId = FindDeskPage(Desk(), "Same")->Id;
    dialogs_.clear();
    // The padded name trims to the page's own name, so no message is shown and the page keeps its
    // id and items.
    dialogs_.QueueInput(std::string(" Same "));
    Find("MenuRenameDesktop")->trigger();
    EXPECT_TRUE(dialogs_.texts().empty());
    EXPECT_EQ(TabNames(), (std::vector<std::string>{"Default", "Same"}));
    EXPECT_EQ(FindDeskPage(Desk(), "Same")->Id, pageId);
    EXPECT_EQ(Items().Count(), 1);
    // The page list is rebuilt with the same two entries.
    EXPECT_EQ(Find<QMenu>("Desktops2")->actions().size(), 2);

    // Renaming to another page's name is refused.
    dialogs_.QueueInput(std::string("Default"));
    Page().RenameDesktop->click();
    EXPECT_EQ(dialogs_.last(), "Duplicates not permitted");
    EXPECT_EQ(TabNames(), (std::vector<std::string>{"Default", "Same"}));
}

TEST_F(DesktopPages, TheTabsShowTheirPicturesAndThePageFolderOpens)
{
    NewPageFromMenu("Pictures");
    // The tab bar is the picture tab bar type, so it can be cast to read each tab's image index.
    auto& tabs = static_cast<views::TPictureTabBar&>(Tabs());
    // The shown tab gets one index and the other tab another; clicking tab 0 swaps them.
    EXPECT_EQ(tabs.TabImageIndex(1), 45);
    EXPECT_EQ(tabs.TabImageIndex(0), 44);
    ClickTab(0);
    EXPECT_EQ(tabs.TabImageIndex(0), 45);
    EXPECT_EQ(tabs.TabImageIndex(1), 44);

    // Opening this desktop's folder sends the page folder path as stored, with its trailing
    // separator.
    Find("OpenthisDesktopFolder")->trigger();
    ASSERT_FALSE(starter_.documents().empty());
    EXPECT_EQ(starter_.documents().back(), PageFolderOf(Desk(), "Default"));
}

TEST_F(DesktopPages, FoldersThatNothingOpensAreNamed)
{
    NewPageFromMenu("Items");
    const std::string file = PageFolderOf(Desk(), "Items") + "note.txt";
    WriteFile(file, "note");
    PutItem(dkFile, file, QPoint(5, 5), "note", Qt::red);
    ASSERT_NE(Control(1), nullptr);
    // While this object lives, opening a folder fails, so the page has to report it.
    kelvo::test::FailingOpener opener;

    Find("OpenthisDesktopFolder")->trigger();
    // The message arrives after the open attempt returns, so the test polls until a dialog text is
    // recorded.
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !dialogs_.texts().empty(); }));
    EXPECT_EQ(dialogs_.texts(),
              std::vector<std::string>{"The folder could not be opened:\r" + PageFolderOf(Desk(), "Items")});

    dialogs_.clear();
    // The popup's find target fails the same way and names the folder without its trailing
    // separator.
    Press(Control(1), QPoint(20, 20), Qt::RightButton);
    ASSERT_TRUE(Page().FindTarget1->isVisible());
    Page().MapFilePopup->hide();
    Page().FindTarget1->trigger();
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !dialogs_.texts().empty(); }));
    EXPECT_EQ(dialogs_.texts(), std::vector<std::string>{"The folder could not be opened:\r" +
                                                         platform::paths::WithoutSep(PageFolderOf(Desk(), "Items"))});
}

TEST_F(DesktopPages, TheDropModeListSetsTheSettingAtOnce)
{
    // From index 0 the Down key moves to index 1, and the setting changes at once, with no save
    // step.
    Page().CreateShortcuts->setCurrentIndex(0);
    QTest::keyClick(Page().CreateShortcuts, Qt::Key_Down);
    EXPECT_EQ(Page().CreateShortcuts->currentIndex(), 1);
    EXPECT_EQ(Desk().SettingVars.CreateShortcuts, 1);
    // End moves to the last entry, whose index 3 is stored as it is.
    QTest::keyClick(Page().CreateShortcuts, Qt::Key_End);
    EXPECT_EQ(Desk().SettingVars.CreateShortcuts, 3);
}

TEST_F(DesktopPages, LineDrawingFollowsTheLineButtonAndEndsWithThePage)
{
    NewPageFromMenu("Lines");
    // The second line style with the draw button down gives line mode 2.
    Page().ButtonLineSelector->setCurrentIndex(1);
    Page().ButtonDrawLine->setChecked(true);
    Page().UpdateLineDrawMode(true);
    EXPECT_EQ(Page().LineDrawMode, 2);
    // Clearing the selection does not end line drawing.
    Page().ClearDeskSelection(true);
    EXPECT_EQ(Page().LineDrawMode, 2);
    // Changing the page ends line drawing.
    ClickTab(0);
    EXPECT_EQ(Page().LineDrawMode, 0);
    // With the button released, the mode stays 0 after an update.
    Page().ButtonDrawLine->setChecked(false);
    Page().UpdateLineDrawMode(true);
    EXPECT_EQ(Page().LineDrawMode, 0);
}

TEST_F(DesktopPages, HintsShowWhenItemsLieBeyondThePagesEdges)
{
    NewPageFromMenu("Wide");
    PutItem(dkNE, "1", QPoint(5, 5), "seen", Qt::red);
    // Leaving and returning reloads the page, which lays out the controls and updates the edge
    // hints.
    ClickTab(0);
    ClickTab(1);
    // isVisibleTo the grid checks the hint's own visibility, whatever the state of the window
    // around it.
    EXPECT_FALSE(Page().MoreRight->isVisibleTo(Page().PanelGrid));
    EXPECT_FALSE(Page().MoreBottom->isVisibleTo(Page().PanelGrid));

    const QSize size = Page().PanelGrid->size();
    // An item 10 pixels past the grid's right edge.
    PutItem(dkNE, "2", QPoint(size.width() + 10, 5), "far right", Qt::green);
    // A one-pixel resize makes the page recheck its edges, and now the right hint shows while the
    // bottom one stays hidden.
    Page().PanelGrid->resize(size.width() + 1, size.height());
    EXPECT_TRUE(Page().MoreRight->isVisibleTo(Page().PanelGrid));
    EXPECT_FALSE(Page().MoreBottom->isVisibleTo(Page().PanelGrid));
    // The hints sit 24 pixels in from the grid's right and bottom edges, placed there even while
    // hidden.
    EXPECT_EQ(Page().MoreRight->x(), Page().PanelGrid->width() - 24);
    EXPECT_EQ(Page().MoreBottom->y(), Page().PanelGrid->height() - 24);
    // A page wide enough shows every item: the hint goes.
    Page().PanelGrid->resize(size.width() + 100, size.height());
    EXPECT_FALSE(Page().MoreRight->isVisibleTo(Page().PanelGrid));
}

TEST_F(DesktopPages, TheFolderViewsButtonsAndMenusWorkAsTheUserReachesThem)
{
    // A place of the shell menu switches to its folder view.
    QAction* place = nullptr;
    // Takes the first visible shell menu entry whose tag is 2 or more; the view shown afterwards
    // carries that tag as its id.
    for (QAction* item : Find<QMenu>("PopupMicrosoft")->actions())
        if (item->isVisible() && MenuItemTag(item) >= 2 && !place)
            place = item;
    ASSERT_NE(place, nullptr);
    place->trigger();
    EXPECT_EQ(Form().CurrentView(), MenuItemTag(place));

    TShellListView* view = ShellView().DesktopView;
    TempDir shown;
    fs::create_directories(shown / "Sub");
    view->SetRoot(QString::fromStdString((shown / "Sub").string()));
    // Up one level sets the root to the parent of Sub.
    Find<QToolButton>("ButtonUpOneLevel")->click();
    EXPECT_EQ(view->Root().toStdString(), shown.str());

    // A file made outside shows after Refresh.
    WriteFile(shown / "new.txt", "new");
    Find<QToolButton>("ButtonRefresh")->click();
    // The list fills in after the refresh returns, so the test polls for its two rows, Sub and
    // new.txt; focus then goes back to the list.
    EXPECT_TRUE(kelvo::test::WaitUntil([view] { return view->model()->rowCount(view->rootIndex()) == 2; }));
    EXPECT_EQ(QApplication::focusWidget(), view);

    // The view styles of the menu.
    Find("Win4")->trigger();
    EXPECT_EQ(view->ViewStyle(), TShellListView::vsReport);
    EXPECT_TRUE(Find("Win4")->isChecked());
    Find("Win1")->trigger();
    EXPECT_EQ(view->ViewStyle(), TShellListView::vsIcon);
}

}  // namespace
