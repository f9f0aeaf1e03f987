// The web recorder in the running main window: its panel in the Internet
// Manager view from the start-up, the saved sessions in the popup of the
// section picture, and a recorded address dragged onto the bench.
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>

#include "desktop/store/DeskItemModel.h"
#include "desktop/store/WebSessions.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/ui/tests/FrameFixture.h"
#include "desktop/ui/views/IOPage.h"
#include "desktop/ui/webrecorder/IO_form.h"
#include "desktop/ui/webrecorder/RecordGrid.h"

namespace {

// Builds the text of a session file from (title, address) pairs. Each pair becomes one row that
// starts from EmptyRecordRow, with "77" in the field column and the title and address filled in.
// The rows are then written by SessionFileText with an empty second argument and a fixed date
// text.
std::string SessionOf(const std::vector<std::pair<std::string, std::string>>& pages)
{
    std::vector<TRecordRow> rows;
    for (const auto& [title, address] : pages) {
        TRecordRow row = EmptyRecordRow();
        row[rcField] = "77";
        row[rcTitle] = title;
        row[rcAddress] = address;
        rows.push_back(row);
    }
    return SessionFileText(rows, "", "1/2/2024");
}

}  // namespace

class WebRecorderFrame : public FrameTest {
protected:
    void SetUp() override
    {
        // Sessions saved by an earlier run, in the start folder's "IO" folder.
        std::filesystem::create_directories(Folder() / "IO");
        // The files are written before FrameTest::SetUp because that call builds the window, and
        // the window lists the sessions while it starts. The first test checks them without any
        // refresh. Reading.htm holds two rows and Archive.htm holds one.
        kelvo::test::WriteFile(Folder() / "IO" / "Reading.htm",
                               SessionOf({{"Docs", "https://docs.test/guide"}, {"Plan", "http://plan.test/"}}));
        kelvo::test::WriteFile(Folder() / "IO" / "Archive.htm", SessionOf({{"Old", "http://old.test/"}}));
        FrameTest::SetUp();
    }

    views::TIOPage& Page() { return IO(); }
    TIO_form& Recorder() { return Page().Recorder(); }
};

// The recorder's panel sits in the page's splitter inside PanelIO, and its session folder is
// derived from the start folder. Both sessions are listed before the view is ever shown. The popup
// puts Reading before Archive, which is the reverse of their name order.
TEST_F(WebRecorderFrame, TheInternetManagerViewShowsTheRecorderAndItsSessionsFromTheStart)
{
    EXPECT_EQ(Recorder().BackPanel->parentWidget(), Page().IOSplitter);
    EXPECT_TRUE(Page().PanelIO->isAncestorOf(Recorder().BackPanel));
    EXPECT_EQ(Recorder().SessionFolderPath(), SessionFolder(Folder().string()));
    // Asserting the count guards the two index accesses that follow.
    ASSERT_EQ(Find<QMenu>("IO2")->actions().size(), 2);
    EXPECT_EQ(Find<QMenu>("IO2")->actions()[0]->text(), "Reading");
    EXPECT_EQ(Find<QMenu>("IO2")->actions()[1]->text(), "Archive");
    EXPECT_EQ(Recorder().ListBox->count(), 2);

    Form().SwitchView(ViewId::InternetManager);
    EXPECT_EQ(Find<QStackedWidget>("_Notebook")->currentWidget(), &Page());
    EXPECT_TRUE(Recorder().BackPanel->isVisible());
    EXPECT_TRUE(Page().MenuIO->isVisible());
    EXPECT_EQ(Find<QMenu>("PopupInternetManager"), Page().PopupInternetManager);
    // The program body gives the view its browser; this window has none.
    EXPECT_EQ(Page().Browser, nullptr);
}

// Triggering the first popup entry switches from the Desktop view to the Internet Manager view and
// loads Reading's rows onto the Work page. No message is shown.
TEST_F(WebRecorderFrame, ASessionOfTheSectionPopupOpensInTheInternetManagerView)
{
    ASSERT_EQ(Form().CurrentView(), static_cast<int>(ViewId::Desktop));
    EXPECT_EQ(Find<frame::TSectionTrigger>("SectionIOTrigger")->PopupMenu(), Find<QMenu>("IO2"));
    Find<QMenu>("IO2")->actions()[0]->trigger();
    EXPECT_EQ(Form().CurrentView(), static_cast<int>(ViewId::InternetManager));
    EXPECT_EQ(Recorder()._notebook->currentWidget(), Recorder().Work);
    ASSERT_EQ(Recorder().RecordedRowCount(), 2);
    // Rows are numbered from 1, so row 1 holds the first pair written to Reading.htm.
    EXPECT_EQ(Recorder().RecordGrid->Cells(rcAddress, 1).toStdString(), "https://docs.test/guide");
    EXPECT_EQ(Recorder().CurrentSessionName, "Reading");
    EXPECT_TRUE(dialogs_.texts().empty());
}

TEST_F(WebRecorderFrame, ARecordedAddressDraggedOntoTheBenchBecomesAWebAddressItem)
{
    Find<QMenu>("IO2")->actions()[0]->trigger();
    TRecordGrid& grid = *Recorder().RecordGrid;
    QWidget* bench = Find<frame::TFramePanel>("BenchMain");
    ASSERT_EQ(BenchItems().Count(), 0);
    // A window wider than the offscreen screen, so that the record grid shows its address column.
    Form().resize(1024, 768);
    // Lets the resize lay out the grid before any cell rectangles are taken.
    QApplication::processEvents();
    // Runs one drag from a grid cell. It first sets the drag service's runner so that the drag
    // ends over the bench at drop. It then sends a press at the cell's centre, a move 40 px down
    // with the left button still held, and a release, all straight to the grid's viewport.
    const auto dragRow = [&](int col, int row, QPoint drop) {
        Drags().SetRunner(DragAlong({{bench, drop}}));
        const QPoint press = grid.CellRect(col, row).center();
        QMouseEvent down(QEvent::MouseButtonPress, press, grid.viewport()->mapToGlobal(press), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &down);
        const QPoint away = press + QPoint(0, 40);
        QMouseEvent move(QEvent::MouseMove, away, grid.viewport()->mapToGlobal(away), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &move);
        QMouseEvent up(QEvent::MouseButtonRelease, away, grid.viewport()->mapToGlobal(away), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &up);
    };
    dragRow(rcAddress, 2, QPoint(140, 12));
    ASSERT_EQ(BenchItems().Count(), 1);
    // Bench items are numbered from 1, like the grid rows.
    const TDeskItem& item = BenchItems().Item(1);
    EXPECT_EQ(item.Bounds.topLeft(), QPoint(140, 12));
    EXPECT_EQ(item.Kind, dkTile);
    EXPECT_EQ(item.Caption, "plan.test");
    // After the drop, no item is left sliding on the bench.
    EXPECT_EQ(Bench().SlidingItem(), nullptr);

    // The label column drags too; a drop off the bench puts nothing there.
    dragRow(rcLabel, 1, QPoint(300, 12));
    ASSERT_EQ(BenchItems().Count(), 2);
    EXPECT_EQ(BenchItems().Item(2).Caption, "docs.test/guide");
    // This runner ends the drag over the section trigger instead of the bench. BeginDrag still
    // reports a drag, but the bench count stays at 2.
    Drags().SetRunner(DragAlong({{Find<frame::TSectionTrigger>("SectionIOTrigger"), QPoint(5, 5)}}));
    const QPoint press = grid.CellRect(rcAddress, 1).center();
    EXPECT_TRUE(Drags().BeginDrag(&grid, press));
    EXPECT_EQ(BenchItems().Count(), 2);
    EXPECT_TRUE(dialogs_.texts().empty());
}
