// The search window in the running main window, as a user reaches it: the
// search menu's items, typing into the search boxes, header clicks, double
// clicks on result rows, and result rows dragged out onto the trees, on a
// real store.
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/StringGrid.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/ui/search/SearchResults.h"
#include "desktop/ui/search/SearchRunner.h"
#include "platform/db/DatabaseError.h"
#include "desktop/ui/tests/FrameFixture.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/components/pictures/Pictures.h"
#include "platform/vcl/DateTime.h"

using desktop::components::TKelvoTreeView;
using desktop::components::TStringGrid;

namespace {

// Each test starts from three NE rows added in a chain, each passing the id of the one before:
// Archive, then Letters under it, then Drafts under Letters. Tiles are placed under Letters or
// Drafts, so the location column has a known NE name to show.
class SearchResultsTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        cabinet = AddNERow(Desk().Data(), "Archive", 0, 0);
        letters = AddNERow(Desk().Data(), "Letters", 1, cabinet);
        drafts = AddNERow(Desk().Data(), "Drafts", 2, letters);
    }

    TSearchResults& Window() { return Form().SearchWindow(); }
    TStringGrid& Tiles() { return *Window().SearchTilesGrid; }
    TStringGrid& NEs() { return *Window().SearchNEsGrid; }

    // Appends one row to the TileSearch table under NE `neId`, in the fixture's folder, and posts
    // it. `start` is written as-is to start_time, which the date column shows and sorts by. The ID
    // is read only after Post, so it is the ID of the posted row.
    int AddTile(int neId, const std::string& name, double start)
    {
        auto& t = Desk().Data().TileSearch;
        t.Append();
        t.FieldByName("Parent_id").SetAsInteger(neId);
        t.FieldByName("file_long_name").SetAsString(name);
        t.FieldByName("file_path").SetAsString(Folder().string() + "/");
        t.FieldByName("file_type").SetAsInteger(1);
        t.FieldByName("Order").SetAsInteger(1);
        t.FieldByName("start_time").SetAsFloat(start);
        t.Post();
        return t.FieldByName("ID").AsInteger();
    }

    // Types the text and Enter, and waits until the rows are in the grid.
    void Search(QLineEdit* edit, const QString& text)
    {
        // Clearing first matters: keyClicks would otherwise append to the text left by the
        // previous search.
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        // EXPECT rather than ASSERT: a search that never ends is recorded as a failure, but the
        // caller's checks still run on whatever the grid shows.
        EXPECT_TRUE(kelvo::test::WaitUntil([&] { return !Window().Searching(); }));
    }

    // Row 0 is the header, so cells start at row 1. An empty result still has one row, so the
    // column reads {"none found"} and is never empty.
    static std::vector<QString> Column(const TStringGrid& grid, int col)
    {
        std::vector<QString> cells;
        for (int row = 1; row < grid.RowCount(); ++row)
            cells.push_back(grid.Cells(col, row));
        return cells;
    }

    static void Click(TStringGrid& grid, int col, int row)
    {
        // Clicks the centre of the cell in viewport coordinates. Row 0 is the header, so
        // Click(grid, col, 0) is a header click.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.CellRect(col, row).center());
    }

    // Types the text and Enter without waiting for the search.
    void StartSearch(QLineEdit* edit, const QString& text)
    {
        // Unlike Search, this returns at once, so a search held in BeforeScan is still running
        // when the caller goes on.
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Holds the first search of the runner on its worker until `release` is
    // set or the search is stopped; later searches pass at once.
    struct Gate {
        // Counts BeforeScan calls. Only the call that reads 0 holds; every later one returns at
        // once.
        std::atomic<int> scans{0};
        std::atomic<bool> release{false};
        std::atomic<bool> sawStop{false};
        // The runner keeps one copy of the hold and each of its workers one
        // more, which goes only when that worker's thread has run to its end.
        std::weak_ptr<int> copies;

        // Replaces any BeforeScan set before. The lambda keeps a pointer to this Gate and one
        // shared copy of the hold.
        void HoldFirstSearchOf(TSearchRunner& runner)
        {
            // The int's value is never read; only the number of owners counts. `copies` is weak,
            // so it adds none.
            auto copy = std::make_shared<int>(0);
            copies = copy;
            runner.BeforeScan = [this, copy](std::stop_token stop) {
                // Post-increment: the first call sees 0, falls through and holds, and leaves scans
                // at 1 for the test to wait on.
                if (scans++ > 0)
                    return;
                // Polls every millisecond until the test sets `release` or the runner requests a
                // stop.
                while (!release && !stop.stop_requested())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                // True only when the hold ended through a stop rather than through `release`.
                sawStop = stop.stop_requested();
            };
        }

        // Waits, without letting events run, until every worker that ran the
        // hold has ended: whatever it had to post is posted, none of it served.
        bool WaitForWorkersToEnd() const
        {
            // A 60-second limit makes a worker that never ends fail the wait instead of hanging
            // the test.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            // The count includes the runner's own copy, so a count above 1 means some worker's
            // copy is still alive.
            while (copies.use_count() > 1) {
                if (std::chrono::steady_clock::now() >= deadline)
                    return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return true;
        }
    };

    int cabinet = 0;
    int letters = 0;
    int drafts = 0;
};

// The tile menu item opens TabSheet1 with an empty grid. "PLAN" finds "plan.doc", so the match
// ignores case. The last search ("plan") is the one Open Last Search must bring back after the
// window closes.
TEST_F(SearchResultsTest, TheMenuItemsOpenTheirPagesAndOpenLastSearchKeepsTheResults)
{
    AddTile(letters, "plan.doc", 45000);
    AddTile(drafts, "other.doc", 45000);

    Find("SearchTiles1")->trigger();
    ASSERT_TRUE(Window().isVisible());
    EXPECT_EQ(Window().windowTitle(), "Search Results");
    EXPECT_EQ(Window().SearchPage->currentWidget(), Window().TabSheet1);
    EXPECT_EQ(Column(Tiles(), 4), std::vector<QString>{"none found"});

    Search(Window().EditTile, "PLAN");
    EXPECT_EQ(Column(Tiles(), 4), std::vector<QString>{"plan.doc"});
    EXPECT_EQ(Column(Tiles(), 5), std::vector<QString>{"NE: Letters"});
    EXPECT_TRUE(Window().PBarTile->isHidden());

    // A search with no match puts the "none found" row back. It does not keep the earlier rows.
    Search(Window().EditTile, "no such tile");
    EXPECT_EQ(Column(Tiles(), 4), std::vector<QString>{"none found"});
    Search(Window().EditTile, "plan");

    Window().close();
    Find("OpenLastSearch1")->trigger();
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(Column(Tiles(), 4), std::vector<QString>{"plan.doc"});

    // The NE page's results are separate from the tile page's. Drafts lies under Letters but shows
    // its cabinet, Archive, as its location.
    Find("SearchNEs1")->trigger();
    EXPECT_EQ(Window().SearchPage->currentWidget(), Window().TabSheet2);
    Search(Window().EditNE, "dra");
    EXPECT_EQ(Column(NEs(), 4), std::vector<QString>{"Drafts"});
    EXPECT_EQ(Column(NEs(), 5), std::vector<QString>{"Cabinet: Archive"});

    // "Tiles" starts afresh; the NE results stay.
    Find("SearchTiles1")->trigger();
    EXPECT_EQ(Column(Tiles(), 4), std::vector<QString>{"none found"});
    EXPECT_EQ(Column(NEs(), 4), std::vector<QString>{"Drafts"});

    // The Close button hides the window and clears no grid.
    Window().CloseButton->click();
    EXPECT_FALSE(Window().isVisible());
}

// Without a header click, rows come sorted by name (column 4). Sorting by date goes by time: c
// (2001-06-30 09:00) comes before a (12:00), which comes before b (2003).
TEST_F(SearchResultsTest, HeaderClicksSortByNameLocationAndDate)
{
    using platform::vcl::EncodeDateTime;
    AddTile(letters, "b report.doc", EncodeDateTime(2003, 1, 1));
    AddTile(drafts, "a report.doc", EncodeDateTime(2001, 6, 30, 12));
    AddTile(drafts, "c report.doc", EncodeDateTime(2001, 6, 30, 9));
    Find("SearchTiles1")->trigger();
    Search(Window().EditTile, "report");
    EXPECT_EQ(Column(Tiles(), 4), (std::vector<QString>{"a report.doc", "b report.doc", "c report.doc"}));

    Click(Tiles(), 11, 0);
    EXPECT_EQ(Window().SearchTilesSortColumn, 11);
    EXPECT_EQ(Column(Tiles(), 4), (std::vector<QString>{"c report.doc", "a report.doc", "b report.doc"}));
    // The date cell is year first, "yyyy-MM-dd hh:mm:ss".
    EXPECT_EQ(Tiles().Cells(11, 1), "2001-06-30 09:00:00");

    // Sorting by location puts both "NE: Drafts" rows before "NE: Letters".
    Click(Tiles(), 5, 0);
    EXPECT_EQ(Window().SearchTilesSortColumn, 5);
    EXPECT_EQ(Column(Tiles(), 5), (std::vector<QString>{"NE: Drafts", "NE: Drafts", "NE: Letters"}));

    // The next search keeps the sort column.
    Search(Window().EditTile, "report");
    EXPECT_EQ(Column(Tiles(), 5).back(), "NE: Letters");

    Find("SearchNEs1")->trigger();
    // An empty text lists every NE. Clicking column 4 then sorts their names.
    Search(Window().EditNE, "");
    Click(NEs(), 4, 0);
    const auto names = Column(NEs(), 4);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(Window().SearchNEsSortColumn, 4);
}

// A double click on the "none found" row opens nothing. On a real row, it opens the file named by
// the row's path and name. starter_ records the opened paths instead of running anything.
TEST_F(SearchResultsTest, ADoubleClickOpensTheTileOfTheRowAndNoneFoundOpensNothing)
{
    const std::string file = (Folder() / "minutes.txt").string();
    // The temporary stream writes the file and closes it at the end of this statement, before the
    // tile refers to it.
    std::ofstream(file) << "minutes";
    AddTile(letters, "minutes.txt", 45000);
    Find("SearchTiles1")->trigger();

    QTest::mouseDClick(Tiles().viewport(), Qt::LeftButton, Qt::NoModifier, Tiles().CellRect(4, 1).center());
    EXPECT_TRUE(starter_.documents().empty());

    Search(Window().EditTile, "minutes");
    QTest::mouseDClick(Tiles().viewport(), Qt::LeftButton, Qt::NoModifier, Tiles().CellRect(4, 1).center());
    ASSERT_EQ(starter_.documents().size(), 1u);
    EXPECT_EQ(starter_.documents().back(), file);
}

TEST_F(SearchResultsTest, AnNERowHeldAndDraggedOntoATreeShowsThatNE)
{
    Form().SwitchView(ViewId::Cabinets);
    TKelvoTreeView* panel = Cabinets().CabConfigTree[0];
    Find("SearchNEs1")->trigger();
    Search(Window().EditNE, "drafts");
    // Column 0 holds the row's id. It is checked before dragging, so the drop can be compared with
    // `drafts`.
    ASSERT_EQ(NEs().Cells(0, 1).toInt(), drafts);
    EXPECT_EQ(Trees().SearchNEId(), drafts);

    // A press released at once starts no drag.
    bool dragged = false;
    int frameWhileDragged = -1;
    // The runner stands in for the drag loop. It checks the dragged object, notes the animation
    // frame shown during the drag, and drops at (10, 5) on the first cabinet tree.
    Drags().SetRunner([&](QWidget* source, QMimeData* data, const TDrag& drag) {
        dragged = true;
        frameWhileDragged = Find<frame::TAnimation>("AniWizard")->Frame();
        ASSERT_TRUE(drag.Object);
        EXPECT_EQ(drag.Object->SourceKind, TDragSourceKind::SearchNE);
        EXPECT_EQ(drag.Object->DragText, "Drafts");
        EXPECT_EQ(drag.Object->ItemKind, dkNE);
        DragAlong({{panel, QPoint(10, 5)}})(source, data, drag);
    });
    const QPoint row = NEs().CellRect(4, 1).center();
    QTest::mousePress(NEs().viewport(), Qt::LeftButton, Qt::NoModifier, row);
    QTest::mouseRelease(NEs().viewport(), Qt::LeftButton, Qt::NoModifier, row);
    // The release stopped the hold timer before it fired.
    EXPECT_FALSE(Window().TimerDragTree->isActive());
    // With its timer stopped nothing can start the drag: once the waiting
    // events have run, there was none.
    QCoreApplication::processEvents();
    EXPECT_FALSE(dragged);

    // Held for the timer's 100 ms: the NE goes onto the panel's tree.
    QTest::mousePress(NEs().viewport(), Qt::LeftButton, Qt::NoModifier, row);
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return dragged; }));
    QTest::mouseRelease(NEs().viewport(), Qt::LeftButton, Qt::NoModifier, row);
    // Clearing the runner lets later drags use the service's own loop.
    Drags().SetRunner(nullptr);
    EXPECT_EQ(frameWhileDragged, desktop::pictures::AniWizardDragFrame);
    // The drop made the panel show the dragged NE, and no drag is left current.
    EXPECT_EQ(panel->NE_Id(), drafts);
    EXPECT_EQ(Drags().Current(), nullptr);
}

TEST_F(SearchResultsTest, ATileRowDraggedOntoATreeMovesThereAndSaysWhereItLies)
{
    Form().SwitchView(ViewId::Cabinets);
    const int tile = AddTile(letters, "memo.doc", 45000);
    TKelvoTreeView* panel = Cabinets().CabConfigTree[1];
    // Fills panel 1 with Drafts and selects that node, so dropping the tile there gives it Drafts
    // as its new parent.
    FillNETree(Trees(), Cabinets().TabControlCabinets->currentIndex(), kFirstConfigTree + 1, drafts, drafts,
               true);
    panel->SetSelected(FindNENode(panel, drafts));
    Find("SearchTiles1")->trigger();
    Search(Window().EditTile, "memo");
    ASSERT_EQ(Tiles().Cells(0, 1).toInt(), tile);

    // Pressed and moved past the drag threshold with the button held.
    bool dragged = false;
    Drags().SetRunner([&](QWidget* source, QMimeData* data, const TDrag& drag) {
        dragged = true;
        EXPECT_FALSE(drag.Object);  // a tile row travels as its grid
        DragAlong({{panel, QPoint(10, 5)}})(source, data, drag);
    });
    const QPoint row = Tiles().CellRect(4, 1).center();
    QTest::mousePress(Tiles().viewport(), Qt::LeftButton, Qt::NoModifier, row);
    // Moves 5 px beyond the platform's drag distance, so the move counts as the start of a drag.
    const QPoint away = row + QPoint(QApplication::startDragDistance() + 5, 0);
    // The event's own button is NoButton, but its buttons include LeftButton. This is a move with
    // the button held down.
    QMouseEvent move(QEvent::MouseMove, QPointF(away), Tiles().viewport()->mapToGlobal(QPointF(away)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Tiles().viewport(), &move);
    QTest::mouseRelease(Tiles().viewport(), Qt::LeftButton, Qt::NoModifier, away);
    Drags().SetRunner(nullptr);
    EXPECT_TRUE(dragged);
    // The drop rewrote Parent_id in the store and the location cell of the shown row.
    auto& tiles = Desk().Data().TileSearch;
    ASSERT_TRUE(tiles.Locate("ID", tile));
    EXPECT_EQ(tiles.FieldByName("Parent_id").AsInteger(), drafts);
    EXPECT_EQ(Tiles().Cells(5, 1), "NE: Drafts");
}

TEST_F(SearchResultsTest, AnNERowDroppedOnTheBenchOrThePageBecomesAnNEItemThere)
{
    std::vector<int> pauses;
    // The one-second pause is recorded instead of waited out.
    Desk().Pauses.wait = [&](int milliseconds) { pauses.push_back(milliseconds); };
    Find("SearchNEs1")->trigger();
    Search(Window().EditNE, "Drafts");
    ASSERT_EQ(Trees().SearchNEId(), drafts);
    // Counts the NE items that point at Drafts. Location holds the NE id as text. Rows are counted
    // from 1.
    const auto countNEItems = [&](const TDeskItemModel& items) {
        int count = 0;
        for (int row = 1; row <= items.Count(); ++row)
            if (items.Item(row).Kind == dkNE && items.Item(row).Location == std::to_string(drafts))
                ++count;
        return count;
    };

    // Onto the bench: after a one-second pause, an NE item captioned with the NE's name.
    QWidget* bench = Bench().BenchMain();
    const int benchBefore = countNEItems(BenchItems());
    Drags().SetRunner(DragAlong({{bench, QPoint(100, 30)}}));
    // BeginDrag runs the installed runner before it returns, so the drop is done when the next
    // lines check it.
    ASSERT_TRUE(Drags().BeginDrag(&NEs()));
    EXPECT_EQ(pauses, std::vector<int>{1000});
    EXPECT_EQ(countNEItems(BenchItems()), benchBefore + 1);

    // Onto the desktop background.
    Form().SwitchView(ViewId::Desktop);
    QWidget* page = DesktopView().PanelGridBackground;
    const int pageBefore = countNEItems(*DesktopView().GridData);
    Drags().SetRunner(DragAlong({{page, QPoint(120, 80)}}));
    ASSERT_TRUE(Drags().BeginDrag(&NEs()));
    Drags().SetRunner(nullptr);
    EXPECT_EQ(countNEItems(*DesktopView().GridData), pageBefore + 1);
    EXPECT_TRUE(Find<frame::TAnimation>("AniWizard")->Animate());
}

// The first search is held in BeforeScan, then a second search starts. The stopped search must
// deliver nothing. `delivered` counts the Found signals the window's thread receives.
TEST_F(SearchResultsTest, ANewSearchStopsTheRunningOneWhoseRowsNeverReachTheGrid)
{
    AddTile(letters, "plan.doc", 45000);
    AddTile(letters, "other.doc", 45000);
    Find("SearchTiles1")->trigger();
    int delivered = 0;
    QObject::connect(&Window().TilesRunner(), &TSearchRunner::Found, &Window(), [&] { ++delivered; });

    // The first search is held on its worker while the window stays live.
    Gate gate;
    gate.HoldFirstSearchOf(Window().TilesRunner());
    StartSearch(Window().EditTile, "plan");
    // Waits until the worker is inside the hold, so the checks below see a running search.
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return gate.scans == 1; }));
    EXPECT_TRUE(Window().Searching());
    EXPECT_TRUE(Window().EditTile->isEnabled());
    EXPECT_FALSE(Window().PBarTile->isHidden());
    EXPECT_EQ(Column(Tiles(), 4), std::vector<QString>{"none found"});

    // A second text and Enter while it runs: the first one is stopped.
    Search(Window().EditTile, "other");
    EXPECT_EQ(Column(Tiles(), 4), std::vector<QString>{"other.doc"});
    // Waits until the stopped worker has also ended. processEvents then serves anything it posted.
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return Window().TilesRunner().Idle(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(gate.sawStop);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(Column(Tiles(), 4), std::vector<QString>{"other.doc"});
    EXPECT_TRUE(Window().PBarTile->isHidden());

    // A search that has already posted its rows when the next one starts: the rows are dropped.
    Gate late;
    late.HoldFirstSearchOf(Window().TilesRunner());
    StartSearch(Window().EditTile, "plan");
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return late.scans == 1; }));
    late.release = true;
    // No events run while waiting, so the posted rows stay in the queue.
    ASSERT_TRUE(late.WaitForWorkersToEnd());  // its rows are posted, not yet served
    StartSearch(Window().EditTile, "other");
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !Window().Searching() && Window().TilesRunner().Idle(); }));
    QCoreApplication::processEvents();
    // One Found from "other" in the first case and one from "other" here. The released "plan"
    // search added none.
    EXPECT_EQ(delivered, 2);
    EXPECT_EQ(Column(Tiles(), 4), std::vector<QString>{"other.doc"});
}

// Reopening the window does not stop its search, but closing it does. Afterwards, no rows or
// progress of the stopped search are shown, and a new search still works.
TEST_F(SearchResultsTest, ClosingTheWindowStopsItsSearchAndLeavesNoStaleRows)
{
    AddTile(letters, "plan.doc", 45000);
    Find("SearchTiles1")->trigger();
    Gate gate;
    gate.HoldFirstSearchOf(Window().TilesRunner());
    StartSearch(Window().EditTile, "plan");
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return gate.scans == 1; }));
    // Showing the window again ("Open Last Search") lets the search run on.
    Find("OpenLastSearch1")->trigger();
    EXPECT_TRUE(Window().TilesRunner().Running());

    Window().CloseButton->click();
    EXPECT_FALSE(Window().isVisible());
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return Window().TilesRunner().Idle(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(gate.sawStop);
    EXPECT_FALSE(Window().Searching());

    Find("OpenLastSearch1")->trigger();
    EXPECT_TRUE(Window().PBarTile->isHidden());
    EXPECT_EQ(Column(Tiles(), 4), std::vector<QString>{"none found"});
    // This second search passes BeforeScan at once, because scans is already 1.
    Search(Window().EditTile, "plan");
    EXPECT_EQ(Column(Tiles(), 4), std::vector<QString>{"plan.doc"});
}

// The window is made without a parent and with a drag service of its own. Its NE search is held
// until a stop is requested, and it can end no other way.
TEST_F(SearchResultsTest, AWindowDestroyedWhileASearchRunsStopsItAndWaitsForIt)
{
    AddTile(letters, "plan.doc", 45000);
    TDragService drags;
    auto* window = new TSearchResults(Desk(), Trees(), drags, nullptr);
    std::atomic<bool> entered{false};
    std::atomic<bool> sawStop{false};
    window->NEsRunner().BeforeScan = [&](std::stop_token stop) {
        entered = true;
        while (!stop.stop_requested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sawStop = true;
    };
    window->show();
    window->EditNE->setText("Drafts");
    QTest::mouseClick(window->SearchNE, Qt::LeftButton);
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return entered.load(); }));
    // The runner's destructor waits for its workers, so by the time delete returns, the worker has
    // seen its stop.
    delete window;
    EXPECT_TRUE(sawStop);
    QCoreApplication::processEvents();  // nothing left to deliver to the window
}

// The exception thrown before the scan reaches the user as a dialog with its message unchanged.
// The grid stays at "none found" and the progress bar is hidden.
TEST_F(SearchResultsTest, AFailedSearchSaysWhyAndListsNothing)
{
    AddTile(letters, "plan.doc", 45000);
    Find("SearchTiles1")->trigger();
    Window().TilesRunner().BeforeScan = [](std::stop_token) {
        throw platform::db::EDatabaseError("Cannot read KelvoCabinets.db: disk I/O error");
    };
    Search(Window().EditTile, "plan");
    EXPECT_EQ(dialogs_.last(), "Cannot read KelvoCabinets.db: disk I/O error");
    EXPECT_EQ(Column(Tiles(), 4), std::vector<QString>{"none found"});
    EXPECT_TRUE(Window().PBarTile->isHidden());
}

// 30 rows, fewer than FirstRows (500), so the whole result comes in one Found without a
// FirstFound. The header is clicked inside that first delivery.
TEST_F(SearchResultsTest, AResultShowsEveryRowWhenItArrivesAndAHeaderClickThenSortsEveryRow)
{
    // Names ascending, dates descending.
    for (int i = 0; i < 30; ++i)
        AddTile(letters, "report " + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".doc", 45000 + 29 - i);
    Find("SearchTiles1")->trigger();
    // Right after the rows arrive the header is clicked.
    int shown = -1;
    QObject::connect(&Window().TilesRunner(), &TSearchRunner::Found, &Window(), [&] {
        // Only the first Found is checked and clicked. Any later Found returns at once.
        if (shown >= 0)
            return;
        // Subtracts the header row.
        shown = Tiles().RowCount() - 1;
        EXPECT_EQ(Tiles().Cells(4, 1), "report 00.doc");
        EXPECT_EQ(Tiles().Cells(4, 30), "report 29.doc");
        EXPECT_EQ(Tiles().Row(), 1);
        Click(Tiles(), 11, 0);
    });
    StartSearch(Window().EditTile, "report");
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return shown >= 0 && !Window().Searching(); }));
    // All 30 rows were in the grid on first delivery.
    EXPECT_EQ(shown, 30);
    EXPECT_EQ(Window().SearchTilesSortColumn, 11);
    const auto names = Column(Tiles(), 4);
    ASSERT_EQ(names.size(), 30u);
    // The dates fall as the numbers rise, so "report 29.doc" has the smallest date and comes
    // first.
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(names[static_cast<size_t>(i)],
                  "report " + QString(29 - i < 10 ? "0" : "") + QString::number(29 - i) + ".doc");
    const auto dates = Column(Tiles(), 11);
    // Comparing the strings works because the dates are written year first.
    EXPECT_TRUE(std::is_sorted(dates.begin(), dates.end()));
}

// With FirstRows at 5, the first five rows come ahead. The loop runs once without a header click
// and once with a click inside FirstFound. In both passes, every row is sorted in the end: by
// name, or by date once clicked.
TEST_F(SearchResultsTest, ALongResultShowsItsFirstRowsAheadAndAHeaderClickThenStillSortsEveryRow)
{
    // Stored with names descending and dates ascending.
    const auto name = [](int n) { return QString("report %1.doc").arg(n, 2, 10, QChar('0')); };
    for (int i = 0; i < 30; ++i)
        AddTile(letters, name(29 - i).toStdString(), 45000 + i);
    Find("SearchTiles1")->trigger();
    // Set before any search, so every search in the loop uses it.
    Window().TilesRunner().FirstRows = 5;
    std::vector<QString> byName;
    for (int n = 0; n < 30; ++n)
        byName.push_back(name(n));

    for (const bool headerClickedMeanwhile : {false, true}) {
        std::vector<QString> firstShown;
        // The handle is kept so the handler can be removed before the next pass connects its own.
        const auto connection = QObject::connect(&Window().TilesRunner(), &TSearchRunner::FirstFound, &Window(), [&] {
            firstShown = Column(Tiles(), 4);
            if (headerClickedMeanwhile)
                Click(Tiles(), 11, 0);
        });
        Search(Window().EditTile, "report");
        QObject::disconnect(connection);
        // The first rows shown are the first five by name, not the first five stored. `<<` names
        // the failing pass.
        EXPECT_EQ(firstShown, std::vector<QString>(byName.begin(), byName.begin() + 5)) << headerClickedMeanwhile;
        if (!headerClickedMeanwhile) {
            EXPECT_EQ(Column(Tiles(), 4), byName);
        } else {
            // Every row, sorted by date: the names come descending.
            EXPECT_EQ(Window().SearchTilesSortColumn, 11);
            EXPECT_EQ(Column(Tiles(), 4), std::vector<QString>(byName.rbegin(), byName.rend()));
        }
    }
}

}  // namespace
