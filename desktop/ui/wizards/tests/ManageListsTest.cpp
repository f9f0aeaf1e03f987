// The list manager as the user works it: shown modally, rows chosen with the
// mouse, renamed with the input box, deleted, moved, and closed with
// "Accept" or "Cancel".
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

#include "desktop/components/StringGrid.h"
#include "desktop/ui/wizards/ManageLists.h"
#include "platform/vcl/Dialogs.h"

namespace {

using Row = wizards::TManageLists::TRow;
using Rows = std::vector<Row>;

// Each test gets a fresh TManageLists and a RecordingDialogs. The input box the form asks is
// answered from the answers queued with QueueInput, and each box asked is logged in inputs(), so a
// test can check both what was asked and what the grid did with the answer.
class ManageLists : public testing::Test {
protected:
    // Shows the manager, runs `steps` in it once it is up, and closes it with `close`.
    bool Run(int tag, const Rows& rows, const std::function<void()>& steps, QPushButton* close)
    {
        form.SetTag(tag);
        form.SetRows(rows);
        form.SetHeader("  Things");
        // A zero-delay timer fires only once Execute's modal loop is running, so `steps` work on
        // the form while it is shown. The final click on `close` is what ends Execute. A failed
        // ASSERT here returns only from this lambda, not from the test.
        QTimer::singleShot(0, &form, [this, steps, close] {
            ASSERT_TRUE(form.isVisible());
            steps();
            QTest::mouseClick(close, Qt::LeftButton);
        });
        // Execute's result is read as a bool. The tests expect true after "Accept" and false after
        // "Cancel".
        return form.Execute();
    }
    void ClickRow(int row)
    {
        // Column 1 holds the names and row 0 the header, so data rows start at 1. An empty
        // rectangle means the row is not laid out, and clicking its centre would miss the grid.
        const QRect cell = form.ListGrid->CellRect(1, row);
        ASSERT_FALSE(cell.isEmpty()) << row;
        QTest::mouseClick(form.ListGrid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    void DoubleClickRow(int row)
    {
        const QRect cell = form.ListGrid->CellRect(1, row);
        QTest::mouseDClick(form.ListGrid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        // Starts at row 1 to skip the header. The "none found" row counts as a name, which is how
        // the tests see it.
        for (int row = 1; row < form.ListGrid->RowCount(); ++row)
            names.push_back(form.ListGrid->Cells(1, row).toStdString());
        return names;
    }

    wizards::TManageLists form;
    platform::vcl::RecordingDialogs dialogs;
};

TEST_F(ManageLists, ReorderModeMovesRowsAndRenamesThem)
{
    // Each row pairs an id with a name. The ids stay in column 0 of the grid and travel with their
    // names.
    const Rows rows{{"1", "A"}, {"2", "B"}, {"3", "C"}};
    const bool accepted = Run(
        0, rows,
        [&] {
            EXPECT_EQ(form.ListGrid->Cells(1, 0), "  Things");
            // Column 0 has zero width: the ids are in the grid but never seen.
            EXPECT_EQ(form.ListGrid->ColWidths(0), 0);
            EXPECT_EQ(form.ListGrid->ColWidths(1), 380);
            EXPECT_TRUE(form.PanelReorder->isVisible());
            EXPECT_FALSE(form.DeleteButton->isVisible());
            EXPECT_TRUE(form.ModifyButton->isVisible());
            EXPECT_EQ(form.MoveUp->toolTip(), "Move Up");
            EXPECT_EQ(form.MoveDown->toolTip(), "Move Down");
            // The first data row is chosen on showing. Nothing is above it, so "Move Up" starts
            // disabled.
            EXPECT_EQ(form.ListGrid->Row(), 1);
            EXPECT_FALSE(form.MoveUp->isEnabled());
            EXPECT_TRUE(form.MoveDown->isEnabled());

            // "A" goes down one: the selection follows it.
            QTest::mouseClick(form.MoveDown, Qt::LeftButton);
            EXPECT_EQ(Names(), (std::vector<std::string>{"B", "A", "C"}));
            // The id "1" moved down with "A". This is how Rows() can report the new order with the
            // ids still attached.
            EXPECT_EQ(form.ListGrid->Cells(0, 2), "1");
            EXPECT_EQ(form.ListGrid->Row(), 2);
            EXPECT_TRUE(form.MoveUp->isEnabled());
            EXPECT_TRUE(form.MoveDown->isEnabled());

            // The arrow keys choose rows too, and the move buttons follow.
            QTest::keyClick(form.ListGrid, Qt::Key_Up);
            EXPECT_EQ(form.ListGrid->Row(), 1);
            EXPECT_FALSE(form.MoveUp->isEnabled());
            QTest::keyClick(form.ListGrid, Qt::Key_Down);
            EXPECT_EQ(form.ListGrid->Row(), 2);
            EXPECT_TRUE(form.MoveUp->isEnabled());

            // Choosing the last row: only up.
            ClickRow(3);
            EXPECT_EQ(form.ListGrid->Row(), 3);
            EXPECT_TRUE(form.MoveUp->isEnabled());
            EXPECT_FALSE(form.MoveDown->isEnabled());
            QTest::mouseClick(form.MoveUp, Qt::LeftButton);
            EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C", "A"}));
            QTest::mouseClick(form.MoveUp, Qt::LeftButton);
            EXPECT_EQ(Names(), (std::vector<std::string>{"C", "B", "A"}));
            EXPECT_FALSE(form.MoveUp->isEnabled());

            // "Rename" asks for the name; a double click does the same.
            dialogs.QueueInput(std::string("  Z "));
            QTest::mouseClick(form.ModifyButton, Qt::LeftButton);
            ASSERT_EQ(dialogs.inputs().size(), 1u);
            EXPECT_EQ(dialogs.inputs()[0].caption, "Enter the new name");
            EXPECT_EQ(dialogs.inputs()[0].prompt, "New Name");
            EXPECT_EQ(dialogs.inputs()[0].value, "C");
            EXPECT_EQ(Names(), (std::vector<std::string>{"Z", "B", "A"}));
            dialogs.QueueInput(std::string("Y"));
            // Grid row 2 holds "B" at this point, so the double click renames "B".
            DoubleClickRow(2);
            EXPECT_EQ(dialogs.inputs().back().value, "B");
            EXPECT_EQ(Names(), (std::vector<std::string>{"Z", "Y", "A"}));
            // A blank answer, a cancelled box or a refused name keep the old name.
            dialogs.QueueInput(std::string("   "));
            QTest::mouseClick(form.ModifyButton, Qt::LeftButton);
            dialogs.QueueInput(std::nullopt);
            QTest::mouseClick(form.ModifyButton, Qt::LeftButton);
            // With the names Z, Y, A and grid row 2 chosen, the refusal applies to index 1 ("Y")
            // being renamed to "No". The name therefore stays "Y".
            form.AcceptRename = [](int index, const std::string& name) { return !(index == 1 && name == "No"); };
            dialogs.QueueInput(std::string("No"));
            QTest::mouseClick(form.ModifyButton, Qt::LeftButton);
            EXPECT_EQ(Names(), (std::vector<std::string>{"Z", "Y", "A"}));
        },
        form.AcceptButton);
    EXPECT_TRUE(accepted);
    // Rows() gives the final order with each id kept beside its renamed name. RowsBefore() still
    // returns the rows handed to SetRows.
    EXPECT_EQ(form.Rows(), (Rows{{"3", "Z"}, {"2", "Y"}, {"1", "A"}}));
    EXPECT_EQ(form.RowsBefore(), rows);
}

// The tag picks the mode: tag 0 shows the move panel and "Rename", while tags 8 and 9 show
// "Delete" instead.
TEST_F(ManageLists, DeleteModeEndsWithTheNoneFoundRow)
{
    const Rows rows{{"10", "S1"}, {"20", "S2"}};
    const bool accepted = Run(
        8, rows,
        [&] {
            EXPECT_FALSE(form.PanelReorder->isVisible());
            EXPECT_TRUE(form.DeleteButton->isVisible());
            EXPECT_TRUE(form.DeleteButton->isEnabled());
            // Choosing "S2" first means the first delete removes "S2". The second delete then
            // removes the row left chosen, "S1".
            ClickRow(2);
            QTest::mouseClick(form.DeleteButton, Qt::LeftButton);
            EXPECT_EQ(Names(), (std::vector<std::string>{"S1"}));
            QTest::mouseClick(form.DeleteButton, Qt::LeftButton);
            EXPECT_EQ(Names(), (std::vector<std::string>{"none found"}));
            // The placeholder row has no id, and Rows() (checked below) does not report it.
            EXPECT_EQ(form.ListGrid->Cells(0, 1), "");
            EXPECT_FALSE(form.DeleteButton->isEnabled());
            EXPECT_FALSE(form.ModifyButton->isEnabled());
            // Nothing to rename on the "none found" row, not even by a double click.
            DoubleClickRow(1);
            EXPECT_TRUE(dialogs.inputs().empty());
        },
        form.AcceptButton);
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(form.Rows().empty());
    EXPECT_EQ(form.RowsBefore(), rows);

    // Deleting the first of three moves the rows below it up.
    EXPECT_FALSE(Run(
        9, {{"1", "a"}, {"2", "b"}, {"3", "c"}},
        [&] {
            // No row is clicked here, so "Delete" acts on the first row, which is chosen on
            // showing.
            QTest::mouseClick(form.DeleteButton, Qt::LeftButton);
            EXPECT_EQ(Names(), (std::vector<std::string>{"b", "c"}));
        },
        form.CancelButton));
}

TEST_F(ManageLists, AnEmptyListOffersNothingToChange)
{
    const bool accepted = Run(
        2, {},
        [&] {
            EXPECT_EQ(Names(), (std::vector<std::string>{"none found"}));
            EXPECT_FALSE(form.ModifyButton->isEnabled());
            EXPECT_FALSE(form.MoveUp->isEnabled());
            EXPECT_FALSE(form.MoveDown->isEnabled());
        },
        form.CancelButton);
    // An empty list still shows the placeholder row, and Rows() stays empty either way.
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(form.Rows().empty());
    EXPECT_TRUE(form.RowsBefore().empty());
}

}  // namespace
