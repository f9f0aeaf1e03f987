// Desk items handled as a user handles them: presses, corner drags, double
// clicks, line drawing, the rubber band, the keys and the item popup, on the
// main window started in-process with a real store; the connecting lines on
// the page follow their items and come back with the page.
#include <QAbstractSpinBox>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/components/KelvoTreeView.h"
#include "desktop/store/Bench.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskLines.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/DeskPages.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/tests/FrameFixture.h"
#include "desktop/ui/views/DeskLinesView.h"
#include "desktop/ui/tests/CaptionCheck.h"
#include "desktop/ui/views/DeskPageView.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/views/ItemProperties.h"
#include "platform/paths/Paths.h"
#include "tests/support/Wait.h"

namespace fs = std::filesystem;
using desktop::components::TKelvoDeskImage;
using kelvo::test::WriteFile;

namespace {

class DeskItemMouse : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        if (HasFatalFailure())
            return;
        Form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
        dialogs_.QueueInput(std::string("Mouse"));
        Find("MenuNewDesktop")->trigger();
        ASSERT_EQ(Page().ShownPage(), "Mouse");
    }

    views::TDesktopPage& Page() { return DesktopView(); }
    QTabBar& Tabs() { return *Page().TabControlKelvo; }
    TDeskItemModel& Items() { return *Page().GridData; }
    TDeskLineModel& Lines() { return *Page().GridConnLines; }
    TKelvoDeskImage* Control(int row) { return Page().ItemsView->Control(row); }
    int IdOf(int row) { return Items().Item(row).DeskId; }

    // An item put on the page shown and stored, as drops put them there.
    int PutItem(QPoint at, const std::string& caption, int kind = dkNE, const std::string& location = "1",
                QSize size = QSize(48, 48))
    {
        TDeskItem item;
        item.Kind = kind;
        item.Location = location;
        item.Bounds = QRect(at, size);
        item.Caption = caption;
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        const int row = Items().Append(item, picture);
        SaveDeskItem(Desk(), Items(), row, true);
        return row;
    }

    // An NE item put on the bench, drawn selected as a new bench item is; its row.
    int PutBenchItem()
    {
        TDeskItem item;
        item.Kind = dkNE;
        item.Location = "7";
        item.Bounds = QRect(10, 10, 48, 48);
        const int row = BenchItems().Append(item, QImage(), TItemArrival::Selected);
        SaveBenchItem(Desk(), BenchItems(), row, true);
        return row;
    }

    // A press and release at a point of the item; the double-click window is
    // closed again, so that the next press counts on its own.
    void Press(int row, QPoint at = QPoint(20, 20), Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mousePress(Control(row), button, modifiers, at);
        QTest::mouseRelease(Control(row), button, modifiers, at);
        Page().ItemsView->TimerDblClick->stop();
    }

    // The mouse moved over a widget with these buttons held.
    static void MoveOver(QWidget* widget, QPoint at, Qt::MouseButtons buttons)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton, buttons,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }

    // A drag of a mouse button on the page's background from one point to another.
    void Band(QPoint from, QPoint to)
    {
        QWidget* background = Page().PanelGridBackground;
        QTest::mousePress(background, Qt::LeftButton, Qt::NoModifier, from);
        MoveOver(background, to, Qt::LeftButton);
        QTest::mouseRelease(background, Qt::LeftButton, Qt::NoModifier, to);
    }

    // Line drawing on with a line style, through the tool bar.
    void LineDrawingOn(int style)
    {
        Page().ButtonLineSelector->setCurrentIndex(style - 1);
        QTest::mouseClick(Page().ButtonDrawLine, Qt::LeftButton);
        ASSERT_TRUE(Page().ButtonDrawLine->isChecked());
        ASSERT_EQ(Page().LineDrawMode, style);
    }

    int StoredLines()
    {
        return static_cast<int>(ReadDeskLines(Desk(), Items().PageId()).size());
    }

    // The line pictures on the page.
    QList<TDeskLinePicture*> LinePictures()
    {
        QList<TDeskLinePicture*> shown;
        for (TDeskLinePicture* picture : Page().PanelGrid->findChildren<TDeskLinePicture*>())
            if (picture->isVisible())
                shown.push_back(picture);
        return shown;
    }

    std::vector<std::pair<int, int>> Joined()
    {
        std::vector<std::pair<int, int>> pairs;
        for (const TDeskLine& line : Lines().Lines())
            pairs.emplace_back(line.FromId, line.ToId);
        return pairs;
    }

    bool Logged(const std::string& text)
    {
        const auto& log = Desk().ActivityLogLines;
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    void ReloadPage()
    {
        Page().SaveDesktopPage();
        Page().LoadDesktopPage();
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
    }
};

TEST_F(DeskItemMouse, TheCursorShowsTheCornerZonesOfAnItem)
{
    PutItem(QPoint(100, 100), "a");
    const struct {
        QPoint at;
        Qt::CursorShape cursor;
    } cases[] = {{{3, 3}, Qt::SizeFDiagCursor},    {{44, 3}, Qt::SizeBDiagCursor},
                 {{3, 44}, Qt::SizeBDiagCursor},   {{44, 44}, Qt::SizeFDiagCursor},
                 {{6, 6}, Qt::PointingHandCursor}, {{24, 44}, Qt::PointingHandCursor}};
    for (const auto& c : cases) {
        MoveOver(Control(1), c.at, Qt::NoButton);
        EXPECT_EQ(Control(1)->cursor().shape(), c.cursor) << c.at.x() << "," << c.at.y();
    }
}

TEST_F(DeskItemMouse, ACornerDragShowsASquareOutlineAndResizesTheSelectedItemsAtOnce)
{
    PutItem(QPoint(100, 100), "a");
    PutItem(QPoint(300, 100), "b", dkNE, "2", QSize(60, 50));
    PutItem(QPoint(500, 100), "not selected");
    Press(1);
    Press(2, QPoint(20, 20), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(Page().ItemsView->SelectedRows(), (std::vector<int>{1, 2}));

    // The bottom-right corner dragged 30 right and 10 down.
    QTest::mousePress(Control(1), Qt::LeftButton, Qt::NoModifier, QPoint(44, 44));
    ASSERT_TRUE(Page().BoundingBoxResize->isVisible());
    EXPECT_EQ(Page().BoundingBoxResize->geometry(), QRect(100, 100, 48, 48));
    MoveOver(Control(1), QPoint(74, 54), Qt::LeftButton);
    EXPECT_EQ(Page().BoundingBoxResize->geometry(), QRect(100, 100, 78, 78));
    QTest::mouseRelease(Control(1), Qt::LeftButton, Qt::NoModifier, QPoint(74, 54));

    EXPECT_FALSE(Page().BoundingBoxResize->isVisible());
    EXPECT_EQ(Items().Item(1).Bounds, QRect(100, 100, 78, 78));
    EXPECT_EQ(Items().Item(2).Bounds, QRect(300, 100, 90, 80));
    EXPECT_EQ(Items().Item(3).Bounds, QRect(500, 100, 48, 48));
    EXPECT_EQ(Control(1)->geometry(), QRect(100, 100, 78, 78));
    // The caption sits below the new size.
    EXPECT_EQ(Control(1)->KelvoLabel()->y(), 178);
    // Stored at once, not by the next page save.
    ASSERT_TRUE(Desk().Data().DeskItems.Locate("Id", IdOf(2)));
    EXPECT_EQ(Desk().Data().DeskItems.FieldByName("Width").AsInteger(), 90);
    EXPECT_EQ(Desk().Data().DeskItems.FieldByName("Height").AsInteger(), 80);
    EXPECT_TRUE(Control(1)->Selected());
    EXPECT_EQ(Control(1)->SelectedStyle(), 1);

    // Shrinking the top-left corner stops at 36 by 36, the bottom-right corner kept.
    QTest::mousePress(Control(1), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    MoveOver(Control(1), QPoint(70, 70), Qt::LeftButton);
    EXPECT_EQ(Page().BoundingBoxResize->geometry(), QRect(142, 142, 36, 36));
    QTest::mouseRelease(Control(1), Qt::LeftButton, Qt::NoModifier, QPoint(70, 70));
    EXPECT_EQ(Items().Item(1).Bounds, QRect(142, 142, 36, 36));
    EXPECT_EQ(Items().Item(2).Bounds, QRect(342, 142, 48, 38));
}

TEST_F(DeskItemMouse, TwoPressesWithinTheDoubleClickWindowOpenTheItemAndLaterOnesDoNot)
{
    const std::string file = Page().PageFolder + "doc.txt";
    WriteFile(file, "doc");
    PutItem(QPoint(5, 5), "doc", dkFile, file);
    QTimer* timer = Page().ItemsView->TimerDblClick;
    EXPECT_EQ(timer->interval(), 200);

    // The second press comes once the window has closed: no opening.
    QTest::mouseClick(Control(1), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    ASSERT_TRUE(timer->isActive());
    ASSERT_TRUE(kelvo::test::WaitUntil([timer] { return !timer->isActive(); }));
    QTest::mouseClick(Control(1), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_TRUE(starter_.documents().empty());
    EXPECT_TRUE(Control(1)->Selected());

    // Within the window: it opens.
    QTest::mouseClick(Control(1), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    ASSERT_EQ(starter_.documents().size(), 1u);
    EXPECT_EQ(starter_.documents().back(), file);
    EXPECT_FALSE(timer->isActive());
}

TEST_F(DeskItemMouse, LineDrawingJoinsItemsByPairsOfPressesWithOneUndoRowEach)
{
    for (int i = 0; i < 4; ++i)
        PutItem(QPoint(20 + 100 * i, 100), std::string(1, static_cast<char>('P' + i)), dkNE, std::to_string(i + 1));
    LineDrawingOn(dlEndHead);
    Press(1);
    Press(2);
    Press(3);
    Press(4);
    EXPECT_EQ(Joined(), (std::vector<std::pair<int, int>>{{IdOf(1), IdOf(2)}, {IdOf(3), IdOf(4)}}));
    // Pressing Q again and then R joins them.
    Press(2);
    Press(3);
    EXPECT_EQ(Joined().back(), std::make_pair(IdOf(2), IdOf(3)));
    EXPECT_EQ(Lines().Count(), 3);
    EXPECT_EQ(StoredLines(), 3);
    EXPECT_EQ(LinePictures().size(), 3);

    ASSERT_EQ(Page().GridUndo.RowCount(), 4);
    EXPECT_EQ(Page().GridUndo.Cells(0, 1), "Connect");
    EXPECT_EQ(Page().GridUndo.Cells(1, 1), "120,100");  // Q, the line's end
    EXPECT_EQ(Page().GridUndo.Cells(2, 1), "20,100");   // P, its start
    EXPECT_TRUE(Page().UndoDesktop->isEnabled());
    EXPECT_EQ(Page().UndoDesktop->toolTip(), "Undo this line");
    // Connecting clears the selection; the line stays on for the next pair.
    EXPECT_FALSE(Control(3)->Selected());
    EXPECT_EQ(Page().ItemsView->CurrentDeskItem, nullptr);

    // A line between items at the same height runs from the right middle of one to the left middle of the next.
    const TDeskLine& line = Lines().Line(1);
    EXPECT_EQ(line.FromAnchor, 5);
    EXPECT_EQ(line.ToAnchor, 4);
    EXPECT_EQ(line.Style, dlEndHead);
    EXPECT_EQ(line.Hint, "No hint assigned");
}

TEST_F(DeskItemMouse, ConnectingTwoItemsAgainTheOtherWayKeepsOneLine)
{
    PutItem(QPoint(0, 0), "A");
    PutItem(QPoint(100, 0), "B", dkNE, "2");
    LineDrawingOn(dlDoubleHead);
    Press(1);
    Press(2);
    const int first = Lines().Line(1).Id;
    Press(2);
    Press(1);
    ASSERT_EQ(Lines().Count(), 1);
    EXPECT_EQ(StoredLines(), 1);
    EXPECT_EQ(Joined().front(), std::make_pair(IdOf(2), IdOf(1)));
    EXPECT_NE(Lines().Line(1).Id, first);

    // A double-headed line between items at (0, 0) and (100, 0): its picture
    // lies at (40, 16), 68 by 16, blue with a head at each end.
    ASSERT_EQ(LinePictures().size(), 1);
    TDeskLinePicture* picture = LinePictures().front();
    EXPECT_EQ(picture->geometry(), QRect(40, 16, 68, 16));
    EXPECT_TRUE(picture->testAttribute(Qt::WA_TransparentForMouseEvents));
    const QImage shown = picture->grab().toImage();
    const QColor blue(0, 0, 255);
    EXPECT_EQ(shown.pixelColor(30, 8), blue);  // the line
    EXPECT_EQ(shown.pixelColor(12, 6), blue);  // a head's side, off the line
    EXPECT_EQ(shown.pixelColor(56, 10), blue);
    // The line lies below the items.
    const QObjectList& children = Page().PanelGrid->children();
    EXPECT_LT(children.indexOf(picture), children.indexOf(Control(1)));
    EXPECT_GT(children.indexOf(picture), children.indexOf(Page().PanelGridBackground));
}

TEST_F(DeskItemMouse, LinesFollowTheirItemsWithNewIdsAndComeBackWithThePage)
{
    PutItem(QPoint(100, 100), "A");
    PutItem(QPoint(300, 100), "B", dkNE, "2");
    PutItem(QPoint(100, 300), "C", dkNE, "3");
    LineDrawingOn(dlStraight);
    Press(1);
    Press(2);
    Press(1);
    Press(3);
    QTest::mouseClick(Page().ButtonDrawLine, Qt::LeftButton);
    ASSERT_EQ(Page().LineDrawMode, 0);
    const int oldId = Lines().Line(1).Id;

    // Dragged: the item's lines are made again from its new place.
    Press(1);
    Drags().SetRunner(DragAlong({{Page().PanelGridBackground, QPoint(430, 130)}}));
    QTest::mousePress(Control(1), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    MoveOver(Control(1), QPoint(40, 40), Qt::LeftButton);
    Drags().SetRunner(nullptr);
    ASSERT_EQ(Items().Item(1).Bounds.topLeft(), QPoint(420, 120));
    // One item was selected.
    EXPECT_FALSE(Page().ItemsView->MultiItemDrag);
    ASSERT_EQ(Lines().Count(), 2);
    for (const TDeskLine& line : Lines().Lines())
        EXPECT_NE(line.Id, oldId);
    EXPECT_TRUE(Logged("Deleted Line Id: " + std::to_string(oldId)));
    EXPECT_FALSE(Desk().Data().DeskLines.Locate("Id", oldId));
    // A is now right of B: its line to B starts at A's left middle.
    const int toB = Lines().FindJoining(IdOf(1), IdOf(2));
    ASSERT_GT(toB, 0);
    EXPECT_EQ(Lines().Line(toB).FromAnchor, 4);
    EXPECT_EQ(Page().LinesView->Picture(toB)->geometry().left(), 348 - 8);

    // The arrow keys move the lines along too.
    Desk().SettingVars.SnapStep = 12;
    Key(Qt::Key_Down);
    ASSERT_EQ(Items().Item(1).Bounds.topLeft(), QPoint(420, 132));
    EXPECT_EQ(StoredLines(), 2);

    // The page shown again: its lines come back from the store and are drawn.
    const std::vector<std::pair<int, int>> before = Joined();
    Tabs().setCurrentIndex(0);
    EXPECT_EQ(Lines().Count(), 0);
    EXPECT_TRUE(LinePictures().isEmpty());
    Tabs().setCurrentIndex(1);
    EXPECT_EQ(Joined(), before);
    EXPECT_EQ(LinePictures().size(), 2);
    EXPECT_TRUE(Logged("Draw Line Id: " + std::to_string(Lines().Line(1).Id)));
}

TEST_F(DeskItemMouse, PressingAnItemShowsItsConnectedItemsAndThePopupOffersItsLines)
{
    PutItem(QPoint(100, 100), "A");
    PutItem(QPoint(300, 100), "B", dkNE, "2");
    PutItem(QPoint(100, 300), "C", dkNE, "3");
    PutItem(QPoint(300, 300), "D", dkNE, "4");
    PutItem(QPoint(500, 300), "alone", dkNE, "5");
    ConnectDeskItems(Desk(), Items(), Lines(), IdOf(1), IdOf(2), dlStraight);
    ConnectDeskItems(Desk(), Items(), Lines(), IdOf(3), IdOf(1), dlStraight);
    ConnectDeskItems(Desk(), Items(), Lines(), IdOf(3), IdOf(4), dlStraight);

    Press(1, QPoint(20, 20), Qt::RightButton);
    ASSERT_TRUE(Page().MapFilePopup->isVisible());
    Page().MapFilePopup->hide();
    EXPECT_EQ(Control(1)->SelectedStyle(), 1);
    for (int row : {2, 3, 4}) {
        EXPECT_TRUE(Control(row)->Selected()) << row;
        EXPECT_EQ(Control(row)->SelectedStyle(), 2) << row;
    }
    EXPECT_FALSE(Control(5)->Selected());
    // Only the current item is acted on.
    EXPECT_EQ(Page().ItemsView->SelectedRows(), (std::vector<int>{1}));

    // Two lines: the submenu lists the other items, the last line's first.
    EXPECT_FALSE(Page().Disconnect1->isVisible());
    EXPECT_TRUE(Page().DisconnectFrom1->menuAction()->isVisible());
    EXPECT_TRUE(Page().SelectallConnectedShapes1->isVisible());
    const QList<QAction*> entries = Page().DisconnectFrom1->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), "C");
    EXPECT_EQ(entries[1]->text(), "B");

    // "Select all Connected Shapes": the whole group is acted on.
    Page().SelectallConnectedShapes1->trigger();
    EXPECT_EQ(Page().ItemsView->SelectedRows(), (std::vector<int>{1, 2, 3, 4}));

    // "Disconnect From..." C: only that line goes.
    Press(1, QPoint(20, 20), Qt::RightButton);
    Page().MapFilePopup->hide();
    Page().DisconnectFrom1->actions()[0]->trigger();
    EXPECT_EQ(Joined(), (std::vector<std::pair<int, int>>{{IdOf(1), IdOf(2)}, {IdOf(3), IdOf(4)}}));
    EXPECT_EQ(StoredLines(), 2);
    EXPECT_FALSE(Control(1)->Selected());

    // One line left: "Disconnect" removes it.
    Press(1, QPoint(20, 20), Qt::RightButton);
    Page().MapFilePopup->hide();
    EXPECT_TRUE(Page().Disconnect1->isVisible());
    EXPECT_FALSE(Page().DisconnectFrom1->menuAction()->isVisible());
    Page().Disconnect1->trigger();
    EXPECT_EQ(Joined(), (std::vector<std::pair<int, int>>{{IdOf(3), IdOf(4)}}));
    EXPECT_EQ(LinePictures().size(), 1);

    // An item without lines offers none of the line entries.
    Press(5, QPoint(20, 20), Qt::RightButton);
    Page().MapFilePopup->hide();
    EXPECT_FALSE(Page().Disconnect1->isVisible());
    EXPECT_FALSE(Page().DisconnectFrom1->menuAction()->isVisible());
    EXPECT_FALSE(Page().SelectallConnectedShapes1->isVisible());

    // Pressing a caption only makes its item's row the selected row.
    QTest::mouseClick(Control(2)->KelvoLabel(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(Page().ItemsView->SelectedDeskRow, 2);
    EXPECT_FALSE(Control(2)->Selected());
}

TEST_F(DeskItemMouse, DeletingAnItemTakesAllItsLinesAndRemoveAllLinesEmptiesThePage)
{
    PutItem(QPoint(100, 100), "hub");
    for (int i = 0; i < 3; ++i)
        PutItem(QPoint(300, 20 + 100 * i), "spoke", dkNE, std::to_string(i + 2));
    PutItem(QPoint(500, 500), "other", dkNE, "9");
    for (int row = 2; row <= 4; ++row)
        ConnectDeskItems(Desk(), Items(), Lines(), IdOf(1), IdOf(row), dlStraight);
    ConnectDeskItems(Desk(), Items(), Lines(), IdOf(4), IdOf(5), dlStraight);
    ASSERT_EQ(LinePictures().size(), 4);

    Press(1);
    Key(Qt::Key_Delete);
    ASSERT_EQ(Items().Count(), 4);
    EXPECT_EQ(Lines().Count(), 1);
    EXPECT_EQ(StoredLines(), 1);
    EXPECT_EQ(LinePictures().size(), 1);

    Find("FileClearAllConnectingLines")->trigger();
    EXPECT_EQ(Lines().Count(), 0);
    EXPECT_EQ(StoredLines(), 0);
    EXPECT_TRUE(LinePictures().isEmpty());
}

TEST_F(DeskItemMouse, CaptionsWiderThanTheirItemsAreBrokenIntoLinesAndDrawnWhole)
{
    const struct {
        const char* name;
        QSize size;
    } items[] = {{"Report.pdf", {48, 48}}, {"Letter.docx", {48, 48}}, {"Quarterly_report_2024", {48, 48}},
                 {"Quarterly_report_2024 of the Northern region", {96, 64}}, {"Plan", {48, 48}}};
    for (const auto& item : items) {
        const int row = PutItem(QPoint(20 + 110 * (Items().Count() % 5), 40), item.name, dkNE, "1", item.size);
        SCOPED_TRACE(item.name);
        ASSERT_NE(Control(row), nullptr);
        kelvo::test::ExpectCaptionDrawnWhole(*Control(row));
        // On the page: the whole label is on the page's surface, below its item.
        QLabel* label = Control(row)->KelvoLabel();
        EXPECT_TRUE(label->isVisible());
        EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry()));
        EXPECT_EQ(label->y(), Control(row)->geometry().bottom() + 1);
    }
    // Renamed to a long word: laid out again in the lines it now needs.
    const int row = 5;
    ASSERT_EQ(Control(row)->KelvoLabel()->height(), 16);
    Items().SetCaption(row, "Extraordinarily_long_name");
    kelvo::test::ExpectCaptionDrawnWhole(*Control(row));
    EXPECT_GT(Control(row)->KelvoLabel()->height(), 16);
}

TEST_F(DeskItemMouse, DeletingAConnectedItemLeavesNoFrameOnTheItemsItWasJoinedTo)
{
    // The aqua corners and dashes of an item shown as connected, as drawn on screen.
    const auto aquaPixels = [](QWidget* control) {
        const QImage shown = control->grab().toImage();
        int count = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                count += shown.pixelColor(x, y) == QColor(0, 255, 255);
        return count;
    };
    const struct {
        const char* way;
        bool popup;
    } ways[] = {{"the Delete key", false}, {"the popup's Delete", true}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        const int hub = PutItem(QPoint(100, 100), "hub");
        const int spoke = PutItem(QPoint(300, 100), "spoke", dkNE, "2");
        const int spokeId = IdOf(spoke);
        ConnectDeskItems(Desk(), Items(), Lines(), IdOf(hub), spokeId, dlStraight);
        Press(hub, QPoint(20, 20), way.popup ? Qt::RightButton : Qt::LeftButton);
        ASSERT_EQ(Control(spoke)->SelectedStyle(), 2);
        ASSERT_GT(aquaPixels(Control(spoke)), 0);
        if (way.popup) {
            Page().MapFilePopup->hide();
            Page().Delete1->trigger();
        } else {
            Key(Qt::Key_Delete);
        }
        // The hub's row went: the spoke has its row now.
        ASSERT_EQ(Items().Item(hub).DeskId, spokeId);
        EXPECT_FALSE(Control(hub)->Selected());
        EXPECT_EQ(aquaPixels(Control(hub)), 0);
    }
}

TEST_F(DeskItemMouse, ShiftAddsAnItemToTheSelectionAndEndsLineDrawing)
{
    PutItem(QPoint(100, 100), "a");
    PutItem(QPoint(300, 100), "b", dkNE, "2");
    PutItem(QPoint(500, 100), "c", dkNE, "3");
    LineDrawingOn(dlStraight);
    QTest::mouseClick(Control(1), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // A press within the double-click window on another item is no double click.
    Page().ItemsView->TimerDblClick->stop();
    Page().LineDrawMode = 0;
    Press(2, QPoint(20, 20), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Page().ItemsView->SelectedRows(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Page().LineDrawMode, 0);
    EXPECT_TRUE(Page().AlignShapes->isEnabled());
    EXPECT_TRUE(Page().DistributeShapes->isEnabled());
    // A plain press on another item starts a new selection.
    Press(3);
    EXPECT_EQ(Page().ItemsView->SelectedRows(), (std::vector<int>{3}));
}

TEST_F(DeskItemMouse, TheRubberBandSelectsOnlyTheItemsStrictlyInsideItInAnyDirection)
{
    PutItem(QPoint(30, 30), "inside", dkNE, "1", QSize(40, 40));
    PutItem(QPoint(20, 40), "on the left edge", dkNE, "2", QSize(20, 20));
    PutItem(QPoint(60, 60), "sticking out", dkNE, "3");
    PutItem(QPoint(50, 21), "just inside", dkNE, "4", QSize(20, 20));
    Press(3);

    // Drawn from (100, 100) up and left to (20, 20).
    QWidget* background = Page().PanelGridBackground;
    QTest::mousePress(background, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_FALSE(Control(3)->Selected());
    MoveOver(background, QPoint(20, 20), Qt::LeftButton);
    ASSERT_TRUE(Page().BoundingBox->isVisible());
    EXPECT_EQ(Page().BandRect(), QRect(QPoint(100, 100), QSize(-80, -80)));
    EXPECT_EQ(Page().BoundingBox->geometry(), QRect(20, 20, 80, 80));
    QTest::mouseRelease(background, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_FALSE(Page().BoundingBox->isVisible());
    EXPECT_EQ(Page().ItemsView->SelectedRows(), (std::vector<int>{1, 4}));
    EXPECT_TRUE(Page().AlignShapes->isEnabled());
    EXPECT_FALSE(Page().DistributeShapes->isEnabled());

    // A press and release on the background alone selects nothing.
    Band(QPoint(300, 300), QPoint(300, 300));
    EXPECT_TRUE(Page().ItemsView->SelectedRows().empty());
}

TEST_F(DeskItemMouse, WithARectangleOrEllipseButtonDownTheBackgroundDrawsTheShapesOutline)
{
    std::vector<std::pair<int, QRect>> made;
    Page().CreateShapeItem = [&made](int kind, const QRect& outline) {
        made.emplace_back(kind, outline);
        return true;
    };
    for (QToolButton* button : {Page().DrawaSquare, Page().DrawaCircle}) {
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(button->isChecked());
        QWidget* background = Page().PanelGridBackground;
        QTest::mousePress(background, Qt::LeftButton, Qt::NoModifier, QPoint(50, 60));
        MoveOver(background, QPoint(150, 100), Qt::LeftButton);
        ASSERT_TRUE(Page().BoundingBoxShape->isVisible());
        EXPECT_FALSE(Page().BoundingBox->isVisible());
        EXPECT_EQ(Page().BoundingBoxShape->Ellipse, button == Page().DrawaCircle);
        QTest::mouseRelease(background, Qt::LeftButton, Qt::NoModifier, QPoint(150, 100));
        EXPECT_FALSE(Page().BoundingBoxShape->isVisible());
        EXPECT_FALSE(Page().DrawaSquare->isChecked());
        EXPECT_FALSE(Page().DrawaCircle->isChecked());
    }
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0], std::make_pair(0, QRect(50, 60, 100, 40)));
    EXPECT_EQ(made[1].first, 4);
}

TEST_F(DeskItemMouse, ArrowsMoveTheSelectionBySnapStepAndLogEachMove)
{
    PutItem(QPoint(10, 10), "a");
    PutItem(QPoint(8, 200), "b", dkNE, "2");
    PutItem(QPoint(300, 300), "not selected", dkNE, "3");
    Desk().SettingVars.SnapStep = 12;
    Press(1);
    Press(2, QPoint(20, 20), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), Page().test);

    Key(Qt::Key_Right);
    EXPECT_EQ(Items().Item(1).Bounds.topLeft(), QPoint(22, 10));
    EXPECT_EQ(Items().Item(2).Bounds.topLeft(), QPoint(20, 200));
    EXPECT_EQ(Items().Item(3).Bounds.topLeft(), QPoint(300, 300));
    const std::string id = std::to_string(IdOf(1));
    EXPECT_TRUE(Logged("Moved Desk Id: " + id + " from 10:10"));
    EXPECT_TRUE(Logged("Moved Desk Id: " + id + " to 22:10"));
    EXPECT_EQ(Control(1)->pos(), QPoint(22, 10));

    // Left: an item not further than the step from the edge goes to 0.
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    EXPECT_EQ(Items().Item(1).Bounds.topLeft(), QPoint(0, 10));
    EXPECT_EQ(Items().Item(2).Bounds.topLeft(), QPoint(0, 200));
    Key(Qt::Key_Up);
    EXPECT_EQ(Items().Item(1).Bounds.topLeft(), QPoint(0, 0));
    EXPECT_EQ(Items().Item(2).Bounds.topLeft(), QPoint(0, 188));
    // Arrow moves reach the store with the page's save.
    ASSERT_TRUE(Desk().Data().DeskItems.Locate("Id", IdOf(2)));
    EXPECT_EQ(Desk().Data().DeskItems.FieldByName("Top").AsInteger(), 200);
    Page().SaveDesktopPage();
    ASSERT_TRUE(Desk().Data().DeskItems.Locate("Id", IdOf(2)));
    EXPECT_EQ(Desk().Data().DeskItems.FieldByName("Top").AsInteger(), 188);

    // Without a snap step the arrows move nothing.
    Desk().SettingVars.SnapStep = 0;
    Key(Qt::Key_Down);
    EXPECT_EQ(Items().Item(2).Bounds.topLeft(), QPoint(0, 188));
}

TEST_F(DeskItemMouse, KeysTypedIntoAnEditableControlNeverActOnItems)
{
    const std::string file = Page().PageFolder + "keep.txt";
    WriteFile(file, "keep");
    PutItem(QPoint(100, 100), "keep", dkFile, file);
    Desk().SettingVars.SnapStep = 12;
    TKelvoDeskImage* bench = Bench().Control(PutBenchItem());

    auto* line = new QLineEdit(Page().PanelGrid);
    auto* spin = new QSpinBox(Page().PanelGrid);
    auto* text = new QPlainTextEdit(Page().PanelGrid);
    auto* combo = new QComboBox(Page().PanelGrid);
    combo->setEditable(true);
    for (QWidget* editor : std::initializer_list<QWidget*>{line, spin, text, combo}) {
        SCOPED_TRACE(editor->metaObject()->className());
        editor->show();
        Press(1);
        bench->SetSelected(true);
        editor->setFocus();
        ASSERT_TRUE(editor->hasFocus() || editor->isAncestorOf(QApplication::focusWidget()));
        for (int key : {Qt::Key_Delete, Qt::Key_Right, Qt::Key_Down})
            Key(key);
        Key(Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(Items().Count(), 1);
        EXPECT_EQ(Items().Item(1).Bounds.topLeft(), QPoint(100, 100));
        EXPECT_EQ(BenchItems().Count(), 1);
        EXPECT_TRUE(fs::exists(file));
        editor->hide();
    }

    // With the focus back on the page, Delete takes the selected desktop and bench items.
    Press(1);
    bench->SetSelected(true);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Items().Count(), 0);
    EXPECT_EQ(BenchItems().Count(), 0);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(DeskItemMouse, DeleteTakesTheSelectedBenchItemsOnEveryViewAndTheDeskItemsOnlyOnTheDesktop)
{
    PutItem(QPoint(100, 100), "desk");
    Press(1);
    const int row = PutBenchItem();
    ASSERT_TRUE(Control(1)->Selected());

    Form().SwitchView(9);  // the cabinets
    ASSERT_NE(Find<QStackedWidget>("_Notebook")->currentIndex(), 0);
    // Switching views deselects the items: both are selected again, as a press does.
    Bench().Control(row)->SetSelected(true);
    Page().ItemsView->Select(Control(1), 1);
    Cabinets().CabTree->setFocus();
    Key(Qt::Key_Delete);
    EXPECT_EQ(BenchItems().Count(), 0);
    EXPECT_EQ(Items().Count(), 1);
}

TEST_F(DeskItemMouse, CopyPutsTheItemsFileOnTheClipboardAndPropertiesShowsIt)
{
    const std::string file = Page().PageFolder + "report.txt";
    WriteFile(file, "twelve bytes");
    PutItem(QPoint(100, 100), "report", dkFile, file);
    PutItem(QPoint(300, 100), "an NE", dkNE, "4");

    Press(1, QPoint(20, 20), Qt::RightButton);
    Page().MapFilePopup->hide();
    ASSERT_TRUE(Page().Properties1->isVisible());
    Page().Copy1->trigger();
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    ASSERT_TRUE(copied->hasFormat("text/uri-list"));
    ASSERT_EQ(copied->urls().size(), 1);
    EXPECT_EQ(copied->urls().front().toLocalFile().toStdString(), file);

    Page().Properties1->trigger();
    auto* properties = Page().findChild<TItemProperties*>("ItemProperties");
    ASSERT_NE(properties, nullptr);
    EXPECT_TRUE(properties->isVisible());
    EXPECT_EQ(properties->Value("Name"), "report.txt");
    EXPECT_EQ(properties->Value("Folder").toStdString(), platform::paths::WithoutSep(Page().PageFolder));
    EXPECT_EQ(properties->Value("Size"), "12 bytes");
    EXPECT_EQ(properties->Value("Kind"), "TXT File");
    properties->close();

    // An NE item has no file: no properties, and Copy leaves the clipboard alone.
    Press(2, QPoint(20, 20), Qt::RightButton);
    Page().MapFilePopup->hide();
    EXPECT_FALSE(Page().Properties1->isVisible());
    EXPECT_FALSE(Page().FindTarget1->isVisible());
    Page().Copy1->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->urls().front().toLocalFile().toStdString(), file);
}

TEST_F(DeskItemMouse, LinesToItemsLeftOutAtLoadAndBadAnchorsAreSkippedEverywhere)
{
    // A folder page whose file c.txt goes away outside the program.
    kelvo::test::TempDir folder;
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        WriteFile(folder / name, name);
    dialogs_.QueueFile((folder.path()).string());
    dialogs_.QueueInput(std::string("Folder"));
    Find("ms_desktop")->trigger();
    ASSERT_EQ(Items().Count(), 3);
    const auto rowOf = [this](const std::string& caption) {
        for (int r = 1; r <= Items().Count(); ++r)
            if (Items().Item(r).Caption == caption)
                return r;
        return 0;
    };
    const int a = IdOf(rowOf("a")), b = IdOf(rowOf("b")), c = IdOf(rowOf("c"));
    ConnectDeskItems(Desk(), Items(), Lines(), a, b, dlStraight);
    ConnectDeskItems(Desk(), Items(), Lines(), b, c, dlStraight);
    ConnectDeskItems(Desk(), Items(), Lines(), c, a, dlStraight);
    // A stored line whose anchor is 0 comes first: only it is left undrawn.
    auto& table = Desk().Data().DeskLines;
    ASSERT_TRUE(table.Locate("Id", Lines().Line(1).Id));
    table.Edit();
    table.FieldByName("FromAnchor").SetAsInteger(0);
    table.Post();
    fs::remove(folder / "c.txt");
    ReloadPage();

    ASSERT_EQ(Items().Count(), 2);
    ASSERT_EQ(Lines().Count(), 3);
    // The a-b line (anchor 0) and the lines to c are not drawn; nothing crashes.
    EXPECT_TRUE(LinePictures().isEmpty());
    const int rowB = rowOf("b");
    Press(rowB, QPoint(20, 20), Qt::RightButton);
    Page().MapFilePopup->hide();
    EXPECT_EQ(Control(rowOf("a"))->SelectedStyle(), 2);
    ASSERT_EQ(Page().DisconnectFrom1->actions().size(), 1);
    EXPECT_EQ(Page().DisconnectFrom1->actions()[0]->text(), "a");
    EXPECT_TRUE(Page().Disconnect1->isVisible());  // only a is there to disconnect from
    // Moving b re-creates its line to a; the line to c stays as it is.
    Desk().SettingVars.SnapStep = 12;
    Press(rowB);
    Key(Qt::Key_Right);
    EXPECT_EQ(Lines().Count(), 3);
    EXPECT_EQ(LinePictures().size(), 1);
    EXPECT_EQ(StoredLines(), 3);
    Page().SaveDesktopPage();
}

}  // namespace
