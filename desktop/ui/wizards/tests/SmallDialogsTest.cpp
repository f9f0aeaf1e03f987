// The small dialogs as their callers use them: shown modally and closed by a
// click on one of their buttons, or by Escape.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCompleter>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/ui/wizards/ArrangeDialogs.h"
#include "desktop/ui/wizards/DragnDropForm.h"
#include "desktop/ui/wizards/LocalTree.h"
#include "desktop/ui/wizards/RenameForm.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using platform::vcl::Answer;

namespace {

// Runs `action` on the dialog once it is up and modal.
void WhenShown(QWidget* dialog, std::function<void()> action)
{
    // Passing `dialog` as the timer's context ties the call to the dialog's lifetime. The zero
    // delay lets Execute's modal loop start before `action` runs. A failed ASSERT leaves only this
    // lambda.
    QTimer::singleShot(0, dialog, [dialog, action] {
        ASSERT_TRUE(dialog->isVisible());
        action();
    });
}

// Collects every label's text in the order findChildren returns them, so the expected vectors
// depend on that order.
std::vector<std::string> Texts(QWidget* dialog)
{
    std::vector<std::string> texts;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        texts.push_back(label->text().toStdString());
    return texts;
}

TEST(ArrangeDialogs, EveryButtonClosesWithItsTag)
{
    wizards::TAlignmentWizard align;
    wizards::TDistributionWizard distribute;
    // Each dialog's buttons are listed with the Tag that Execute should return for them. Some
    // captions repeat ("Space", "Center"), so buttons are found by tag and not by text.
    const struct {
        wizards::TArrangeDialog* dialog;
        const char* caption;
        std::vector<std::pair<int, const char*>> buttons;  // Tag, caption
    } dialogs[] = {
        {&align, "Align Shapes", {{1, "Top"}, {2, "Center"}, {3, "Bottom"}, {4, "Left"}, {5, "Middle"}, {6, "Right"}}},
        {&distribute,
         "Distribute Shapes",
         {{1, "Space"}, {2, "Center"}, {3, "Bottom"}, {4, "Top"}, {5, "Space"}, {6, "Center"}, {7, "Right"}, {8, "Left"}}},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.caption);
        EXPECT_EQ(d.dialog->windowTitle(), d.caption);
        for (const auto& [tag, caption] : d.buttons) {
            SCOPED_TRACE(caption);
            QPushButton* button = d.dialog->Button(tag);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), caption);
            WhenShown(d.dialog, [button] { QTest::mouseClick(button, Qt::LeftButton); });
            // The click closes with Accepted, and Execute hands back the clicked button's tag. The
            // same dialog is shown again for each button.
            EXPECT_EQ(d.dialog->Execute(), tag);
            EXPECT_EQ(d.dialog->result(), QDialog::Accepted);
            EXPECT_FALSE(d.dialog->isVisible());
        }
        // Cancel and Escape close with Tag 0, whatever the last showing chose.
        WhenShown(d.dialog, [&] { QTest::mouseClick(d.dialog->ButtonCancel, Qt::LeftButton); });
        EXPECT_EQ(d.dialog->Execute(), 0);
        WhenShown(d.dialog, [&] { QTest::keyClick(d.dialog, Qt::Key_Escape); });
        EXPECT_EQ(d.dialog->Execute(), 0);
        // Tag() is back to 0 even though the showings before it set a nonzero tag.
        EXPECT_EQ(d.dialog->Tag(), 0);
    }
}

TEST(ArrangeDialogs, TheGroupsAreCaptioned)
{
    wizards::TAlignmentWizard align;
    wizards::TDistributionWizard distribute;
    auto groups = [](QWidget* dialog) {
        std::vector<std::string> titles;
        for (QGroupBox* box : dialog->findChildren<QGroupBox*>())
            titles.push_back(box->title().toStdString());
        return titles;
    };
    // The titles come in findChildren order: the up/down group first, then the left/right group.
    EXPECT_EQ(groups(&align), (std::vector<std::string>{"Up/Down alignment", "Left/Right alignment"}));
    EXPECT_EQ(groups(&distribute), (std::vector<std::string>{"Up/Down distribution", "Left/Right distribution"}));
}

TEST(LocalTree, HostsTreesShowsOneAndKeepsCloseCentred)
{
    wizards::TLocalTree window;
    EXPECT_EQ(window.windowTitle(), "Local Tree");
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    desktop::components::TKelvoTreeView first;
    desktop::components::TKelvoTreeView second;
    // Hosting a tree reparents it into MainPanel and leaves it hidden until ShowTree picks it.
    window.HostTree(&first);
    window.HostTree(&second);
    EXPECT_EQ(first.parentWidget(), window.MainPanel);
    EXPECT_TRUE(first.isHidden());

    // ShowTree titles the window with the given text and shows only that tree among those hosted.
    window.ShowTree("Line two", &second);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Line two");
    EXPECT_TRUE(second.isVisible());
    EXPECT_FALSE(first.isVisible());
    window.ShowTree("Line one", &first);
    EXPECT_TRUE(first.isVisible());
    EXPECT_FALSE(second.isVisible());

    // 301 gives an odd width, so centring falls on a half pixel. With a half-pixel result such as
    // 112.5, std::nearbyint under the default rounding mode gives 112, and the button's x must
    // match that exactly.
    for (int width : {260, 301, 500}) {
        window.resize(width, 300);
        QApplication::processEvents();
        const int buttonWidth = window.ButtonClose->width();
        EXPECT_EQ(window.ButtonClose->x(), static_cast<int>(std::nearbyint((window.width() - buttonWidth) / 2.0)))
            << width;
        // The button must stay inside the window for every width tried.
        EXPECT_LE(window.ButtonClose->geometry().bottom(), window.height());
    }
    EXPECT_EQ(window.ButtonClose->text(), "&Close");
    QTest::mouseClick(window.ButtonClose, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    // Whoever hosted the trees still has them.
    window.ShowTree("Again", &second);
    EXPECT_TRUE(second.isVisible());
    // Detaches both stack trees from the window before the test's locals are destroyed.
    first.setParent(nullptr);
    second.setParent(nullptr);
}

TEST(RenameForm, TheNameIsTypedWithCompletionAndAccepted)
{
    wizards::TRenameForm form;
    EXPECT_EQ(form.windowTitle(), "Save");
    EXPECT_EQ(Texts(&form), std::vector<std::string>{"Enter new name (type an existing name to update)"});
    form.SetNames({"Projects 2025", "Travel"});
    EXPECT_EQ(form.EditName->completer()->model()->rowCount(), 2);

    bool focused = false;
    WhenShown(&form, [&] {
        // Lets pending events run so the focus given on showing has settled before it is read.
        QApplication::processEvents();
        focused = form.EditName->hasFocus();
        // Typing "Tra" is enough: "Travel" is the only offered name starting that way, and Name()
        // returns the completed text.
        QTest::keyClicks(form.EditName, "Tra");
        QTest::mouseClick(form.ButtonAccept, Qt::LeftButton);
    });
    EXPECT_TRUE(form.Execute());
    EXPECT_TRUE(focused);
    EXPECT_EQ(form.Name(), "Travel");

    WhenShown(&form, [&] { QTest::mouseClick(form.ButtonCancel, Qt::LeftButton); });
    EXPECT_FALSE(form.Execute());
}

TEST(DragnDropForm, CopyLinkOrCancel)
{
    wizards::TDragnDropForm form;
    EXPECT_EQ(form.windowTitle(), "Import Files and Folders as NEs and Tiles");
    EXPECT_EQ(Texts(&form), (std::vector<std::string>{"Do you wish to make a COPY of the document in the Kelvo or",
                                                      "leave the document where it is and create a LINK?"}));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    const struct {
        const char* what;
        std::function<void()> close;
        Answer answer;
    } cases[] = {
        {"Copy", [&] { QTest::mouseClick(form.ButtonCopy, Qt::LeftButton); }, Answer::Yes},
        {"Link", [&] { QTest::mouseClick(form.ButtonLink, Qt::LeftButton); }, Answer::No},
        {"Cancel", [&] { QTest::mouseClick(form.ButtonCancel, Qt::LeftButton); }, Answer::Cancel},
        {"Escape", [&] { QTest::keyClick(&form, Qt::Key_Escape); }, Answer::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WhenShown(&form, c.close);
        // The three buttons map to Yes, No and Cancel. Escape counts as Cancel, and Result() keeps
        // the same answer after the form closes.
        EXPECT_EQ(form.Execute(), c.answer);
        EXPECT_EQ(form.Result(), c.answer);
        EXPECT_FALSE(form.isVisible());
    }
    // The two lists take part only in ListFolder and stay hidden throughout.
    EXPECT_TRUE(form.DirectoryListBox1->isHidden());
    EXPECT_TRUE(form.FileListBox1->isHidden());
}

TEST(DragnDropForm, ListsTheFoldersAndEveryFileOfAFolder)
{
    kelvo::test::TempDir dir;
    // The folders are created in reverse order, so the expected "a sub", "b sub" shows that the
    // list is sorted.
    fs::create_directories(dir.path() / "b sub");
    fs::create_directories(dir.path() / "a sub");
    kelvo::test::WriteFile(dir.path() / "plain.txt", "x");
    // A dot file is still listed: every file of the folder appears, not only visible ones.
    kelvo::test::WriteFile(dir.path() / ".hidden", "x");
    wizards::TDragnDropForm form;
    form.ListFolder(dir.path().string());
    auto items = [](QListWidget* list) {
        std::vector<std::string> texts;
        for (int row = 0; row < list->count(); ++row)
            texts.push_back(list->item(row)->text().toStdString());
        return texts;
    };
    EXPECT_EQ(items(form.DirectoryListBox1), (std::vector<std::string>{"a sub", "b sub"}));
    EXPECT_EQ(items(form.FileListBox1), (std::vector<std::string>{".hidden", "plain.txt"}));
    // A folder that does not exist leaves both lists empty rather than keeping the last listing.
    form.ListFolder((dir.path() / "missing").string());
    EXPECT_EQ(form.DirectoryListBox1->count(), 0);
    EXPECT_EQ(form.FileListBox1->count(), 0);
}

}  // namespace
