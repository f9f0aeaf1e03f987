// The desktop toolbar's arrangement tools on the view set without the main
// window, offscreen, on a real page of a real store: "Align Shapes" and
// "Distribute Shapes" through their dialogs' buttons, the size buttons, "Undo"
// of the last line, and the line button and style list.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/store/DeskArrange.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskLines.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/ui/tests/ViewSetFixture.h"
#include "desktop/ui/views/DeskPageView.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/wizards/ArrangeDialogs.h"

using desktop::components::TKelvoDeskImage;

namespace {

// Each test opens the desktop view and creates a fresh page named "Arrange" through New Desktop.
// The queued input answers that command's name prompt.
class ArrangeTools : public ViewSetFixture {
protected:
    void SetUp() override
    {
        ViewSetFixture::SetUp();
        StartViews();
        ShowView(ViewId::Desktop);
        // A new page, as the desktop menu's "New Desktop" makes it.
        dialogs_.QueueInput(std::string("Arrange"));
        Page().actNewExecute();
        ASSERT_EQ(Page().ShownPage(), "Arrange");
    }

    views::TDesktopPage& Page() { return DesktopView(); }
    TDeskItemModel& Items() { return *Page().GridData; }
    TDeskLineModel& Lines() { return *Page().GridConnLines; }
    TKelvoDeskImage* Control(int row) { return Page().ItemsView->Control(row); }
    int IdOf(int row) { return Items().Item(row).DeskId; }
    QRect Bounds(int row) { return Items().Item(row).Bounds; }

    // Appends an NE item with a solid picture the size of `bounds`, saves it to the store, and
    // returns its row.
    int PutItem(QRect bounds, const std::string& caption = "Item")
    {
        TDeskItem item;
        item.Kind = dkNE;
        item.Location = "1";
        item.Bounds = bounds;
        item.Caption = caption;
        QImage picture(bounds.size(), QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        const int row = Items().Append(item, picture);
        SaveDeskItem(Desk(), Items(), row, true);
        return row;
    }
    // Reads the item's saved bounds back from DeskItems by its Id. Tests compare this with the
    // bounds in the model to see when a change is written.
    QRect Stored(int row)
    {
        auto& table = Desk().Data().DeskItems;
        EXPECT_TRUE(table.Locate("Id", IdOf(row)));
        return QRect(table.FieldByName("Left").AsInteger(), table.FieldByName("Top").AsInteger(),
                     table.FieldByName("Width").AsInteger(), table.FieldByName("Height").AsInteger());
    }
    void Press(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mousePress(Control(row), Qt::LeftButton, modifiers, QPoint(20, 20));
        QTest::mouseRelease(Control(row), Qt::LeftButton, modifiers, QPoint(20, 20));
        // Stopping the double-click timer makes the next press count as a separate click, not half
        // of a double click.
        Page().ItemsView->TimerDblClick->stop();
    }
    // Selects the rows as the user does: a press, then Shift presses.
    void SelectRows(std::initializer_list<int> rows)
    {
        bool first = true;
        for (int row : rows) {
            Press(row, first ? Qt::NoModifier : Qt::ShiftModifier);
            first = false;
        }
    }
    // Clicks a tool button and, in the dialog it opens, the button of a Tag.
    void ChooseInDialog(QToolButton* tool, int tag)
    {
        // The handler is registered before the click, because the dialog is modal and blocks the
        // click until it closes.
        WhenModal([tag](QWidget* shown) {
            auto* dialog = qobject_cast<wizards::TArrangeDialog*>(shown);
            ASSERT_NE(dialog, nullptr);
            QTest::mouseClick(dialog->Button(tag), Qt::LeftButton);
        });
        ASSERT_TRUE(tool->isEnabled());
        QTest::mouseClick(tool, Qt::LeftButton);
    }
    bool AllSelected(std::initializer_list<int> rows)
    {
        for (int row : rows)
            if (!Control(row)->Selected() || Control(row)->SelectedStyle() != 1)
                return false;
        return true;
    }
};

// Align top takes the smallest top (a's 10). Align bottom takes the largest bottom edge: b at
// 40+48 = 88, above c's 25+60 = 85. Saving then stores c's top as 88-60 = 28.
TEST_F(ArrangeTools, AlignTopAndBottomThroughTheDialogKeepTheSelection)
{
    const int a = PutItem({0, 10, 48, 48});
    const int b = PutItem({100, 40, 48, 48});
    const int c = PutItem({200, 25, 48, 60});
    SelectRows({a, b, c});
    ChooseInDialog(Page().AlignShapes, amTop);
    for (int row : {a, b, c})
        EXPECT_EQ(Bounds(row).top(), 10);
    EXPECT_EQ(Control(b)->y(), 10);
    EXPECT_TRUE(AllSelected({a, b, c}));
    EXPECT_TRUE(Page().DistributeShapes->isEnabled());
    // Written by the page's save only.
    EXPECT_EQ(Stored(b).top(), 40);

    Items().SetBounds(b, QRect(100, 40, 48, 48));
    Items().SetBounds(c, QRect(200, 25, 48, 60));
    ChooseInDialog(Page().AlignShapes, amBottom);
    // QRect::bottom() is top+height-1, hence the +1.
    for (int row : {a, b, c})
        EXPECT_EQ(Bounds(row).bottom() + 1, 88);
    // The caption follows its item.
    ASSERT_NE(Control(c)->KelvoLabel(), nullptr);
    EXPECT_EQ(Control(c)->KelvoLabel()->y(), Control(c)->y() + Control(c)->height());

    Page().SaveDesktopPage();
    EXPECT_EQ(Stored(b).top(), 40);
    EXPECT_EQ(Stored(c).top(), 28);
}

// The centres are 24 and 124.5, and b's odd width puts its centre on a half pixel. Both left edges
// still land on 50.
TEST_F(ArrangeTools, MiddleAlignsTheCentresOfTwoItems)
{
    const int a = PutItem({0, 0, 48, 48});
    const int b = PutItem({100, 100, 49, 48});
    SelectRows({a, b});
    ChooseInDialog(Page().AlignShapes, amMiddle);
    EXPECT_EQ(Bounds(a).left(), 50);
    EXPECT_EQ(Bounds(b).left(), 50);
    // Two items: distributing them would move nothing.
    EXPECT_FALSE(Page().DistributeShapes->isEnabled());
}

TEST_F(ArrangeTools, CancelOrEscapeInTheDialogsMovesNothing)
{
    const int a = PutItem({0, 10, 48, 48});
    const int b = PutItem({100, 40, 48, 48});
    const int c = PutItem({300, 25, 48, 48});
    SelectRows({a, b, c});
    // Tag 0 and the Escape key both close the dialogs without moving anything.
    ChooseInDialog(Page().AlignShapes, 0);
    WhenModal([](QWidget* shown) { QTest::keyClick(shown, Qt::Key_Escape); });
    QTest::mouseClick(Page().DistributeShapes, Qt::LeftButton);
    EXPECT_EQ(Bounds(a), QRect(0, 10, 48, 48));
    EXPECT_EQ(Bounds(b), QRect(100, 40, 48, 48));
    EXPECT_EQ(Bounds(c), QRect(300, 25, 48, 48));
}

// Selection order does not matter: a (left 0) and c (left 300) stay put. The span is 348 wide, the
// three items take 144 of it, and 204 is left for two gaps of 102. So b's left is 48+102 = 150.
// The line a–b is redrawn with a new Id.
TEST_F(ArrangeTools, HorizontalSpaceSharesTheGapsAndLinesFollow)
{
    const int a = PutItem({0, 0, 48, 48});
    const int b = PutItem({60, 80, 48, 48});
    const int c = PutItem({300, 20, 48, 48});
    ConnectDeskItems(Desk(), Items(), Lines(), IdOf(a), IdOf(b), dlStraight);
    const int oldLine = Lines().Line(1).Id;
    SelectRows({c, a, b});
    ChooseInDialog(Page().DistributeShapes, dmHorizontalSpace);
    EXPECT_EQ(Bounds(a), QRect(0, 0, 48, 48));
    EXPECT_EQ(Bounds(b), QRect(150, 80, 48, 48));
    EXPECT_EQ(Bounds(c), QRect(300, 20, 48, 48));
    EXPECT_TRUE(AllSelected({a, b, c}));
    ASSERT_EQ(Lines().Count(), 1);
    EXPECT_NE(Lines().Line(1).Id, oldLine);
    EXPECT_TRUE(Page().AlignShapes->isEnabled());
    EXPECT_TRUE(Page().DistributeShapes->isEnabled());
}

// The buttons are forced on. Align with nothing selected, and distribute with one item, both leave
// the bounds alone.
TEST_F(ArrangeTools, AStaleEnabledButtonWithTooFewItemsDoesNothing)
{
    const int a = PutItem({0, 10, 48, 48});
    const int b = PutItem({100, 40, 48, 48});
    // Nothing selected, the buttons left enabled.
    Page().EnableArrangeButtons(true, true);
    ChooseInDialog(Page().AlignShapes, amTop);
    EXPECT_EQ(Bounds(b).top(), 40);
    SelectRows({a});
    Page().EnableArrangeButtons(true, true);
    ChooseInDialog(Page().DistributeShapes, dmLeft);
    EXPECT_EQ(Bounds(a), QRect(0, 10, 48, 48));
}

// Smaller takes a from 40 to 36, and b, already at 36, stays. The store changes at once. Larger
// then takes b from 36 to 40, and Reset gives 48.
TEST_F(ArrangeTools, SizeButtonsStoreAtOnceAndStopAt36)
{
    const int a = PutItem({10, 10, 40, 40});
    const int b = PutItem({100, 10, 36, 36});
    SelectRows({a, b});
    // The size buttons stay hidden; their enabled state follows the selection.
    EXPECT_FALSE(Page().MakeSmaller->isVisible());
    ASSERT_TRUE(Page().MakeSmaller->isEnabled());
    Page().MakeSmaller->click();
    EXPECT_EQ(Bounds(a), QRect(10, 10, 36, 36));
    EXPECT_EQ(Bounds(b), QRect(100, 10, 36, 36));
    EXPECT_EQ(Stored(a), QRect(10, 10, 36, 36));
    EXPECT_EQ(Control(a)->size(), QSize(36, 36));
    // Picture indices start at 0 and rows at 1.
    EXPECT_EQ(Items().Pictures().Bitmap(a - 1).size(), QSize(36, 36));
    EXPECT_TRUE(AllSelected({a, b}));

    Page().MakeLarger->click();
    EXPECT_EQ(Stored(b).size(), QSize(40, 40));
    Page().ResetSize->click();
    EXPECT_EQ(Stored(a).size(), QSize(48, 48));
    EXPECT_EQ(Control(b)->size(), QSize(48, 48));
    EXPECT_TRUE(Page().ResetSize->isEnabled());
}

// With drawing on, each pair of presses draws one line: p–q, q–r, then r–p. Undo removes only r–p,
// puts r and p back where they stood when it was drawn, and saves p.
TEST_F(ArrangeTools, UndoTakesBackTheLastOfThreeLinesAndPutsItsItemsBack)
{
    const int p = PutItem({20, 100, 48, 48}, "P");
    const int q = PutItem({120, 100, 48, 48}, "Q");
    const int r = PutItem({220, 100, 48, 48}, "R");
    Page().ButtonLineSelector->setCurrentIndex(1);
    QTest::mouseClick(Page().ButtonDrawLine, Qt::LeftButton);
    Press(p);
    Press(q);
    Press(q);
    Press(r);
    Press(r);
    Press(p);
    ASSERT_EQ(Lines().Count(), 3);
    // The last line's items moved since it was drawn.
    Items().SetBounds(r, QRect(400, 300, 48, 48));
    Items().SetBounds(p, QRect(0, 0, 48, 48));

    ASSERT_TRUE(Page().UndoDesktop->isEnabled());
    Page().UndoDesktop->click();
    EXPECT_EQ(Lines().Count(), 2);
    EXPECT_EQ(Lines().FindJoining(IdOf(r), IdOf(p)), 0);
    EXPECT_NE(Lines().FindJoining(IdOf(p), IdOf(q)), 0);
    EXPECT_NE(Lines().FindJoining(IdOf(q), IdOf(r)), 0);
    EXPECT_EQ(ReadDeskLines(Desk(), Items().PageId()).size(), 2u);
    EXPECT_EQ(Bounds(r), QRect(220, 100, 48, 48));
    EXPECT_EQ(Bounds(p), QRect(20, 100, 48, 48));
    EXPECT_EQ(Stored(p), QRect(20, 100, 48, 48));
    EXPECT_EQ(Control(r)->pos(), QPoint(220, 100));
    EXPECT_FALSE(Page().UndoDesktop->isEnabled());
    // The undo grid's row count is one more than the lines left, here 3, and 1 in the next test.
    EXPECT_EQ(Page().GridUndo.RowCount(), 3);
}

// The undo finds p deleted. It removes the line, puts q back at (120, 100), and the undo grid
// keeps only its one row.
TEST_F(ArrangeTools, UndoAfterAnItemOfTheLineWasDeletedSkipsIt)
{
    const int p = PutItem({20, 100, 48, 48}, "P");
    const int q = PutItem({120, 100, 48, 48}, "Q");
    QTest::mouseClick(Page().ButtonDrawLine, Qt::LeftButton);
    Press(p);
    Press(q);
    ASSERT_EQ(Lines().Count(), 1);
    QTest::mouseClick(Page().ButtonDrawLine, Qt::LeftButton);  // line drawing off
    Items().SetBounds(q, QRect(300, 300, 48, 48));
    Press(p);
    Page().ItemsView->DeleteSelectedItems();
    ASSERT_EQ(Items().Count(), 1);

    Page().UndoDesktop->click();
    EXPECT_EQ(Lines().Count(), 0);
    EXPECT_EQ(Bounds(1), QRect(120, 100, 48, 48));
    EXPECT_EQ(Page().GridUndo.RowCount(), 1);
}

// Choosing a style in the list turns drawing on in that style. The button turns drawing off, which
// sets the mode to 0. Choosing a style through setCurrentIndex turns nothing on, but the next
// button click draws in that style.
TEST_F(ArrangeTools, TheLineButtonAndStyleListSetTheLineMode)
{
    PutItem({20, 100, 48, 48});
    QComboBox* styles = Page().ButtonLineSelector;
    // Choosing a style from the list turns line drawing on with it.
    styles->showPopup();
    QAbstractItemView* list = styles->view();
    // The popup list must be on screen before one of its rows can be clicked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(list->model()->index(3, 0)).center());
    EXPECT_EQ(styles->currentIndex(), 3);
    EXPECT_TRUE(Page().ButtonDrawLine->isChecked());
    EXPECT_EQ(Page().LineDrawMode, dlDoubleHead);
    QTest::mouseClick(Page().ButtonDrawLine, Qt::LeftButton);
    EXPECT_FALSE(Page().ButtonDrawLine->isChecked());
    EXPECT_EQ(Page().LineDrawMode, 0);
    styles->setCurrentIndex(2);
    QTest::mouseClick(Page().ButtonDrawLine, Qt::LeftButton);
    EXPECT_EQ(Page().LineDrawMode, dlBeginHead);
}

}  // namespace
