// The String List Editor: its caption and controls, the line count that
// follows the text, Clear, and the lines it gives back.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "desktop/components/cad/StringsForm.h"

namespace desktop::components::cad {
namespace {

TEST(StringsFormTest, StartsEmptyWithItsCaptionAndButtons)
{
    TfrmStrings form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("String List Editor"));
    EXPECT_EQ(form.size(), QSize(413, 261));
    EXPECT_EQ(form.lblCount->text(), QStringLiteral("0 lines"));
    EXPECT_TRUE(form.GetStrings().isEmpty());
    EXPECT_EQ(form.btnClear->text(), QStringLiteral("&Clear"));
    EXPECT_EQ(form.btnOK->text(), QStringLiteral("OK"));
    EXPECT_TRUE(form.btnOK->isDefault());
    EXPECT_EQ(form.btnCancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(form.redStrings->lineWrapMode(), QPlainTextEdit::NoWrap);
}

TEST(StringsFormTest, CountLabelFollowsTheTypedLines)
{
    TfrmStrings form;
    form.show();
    // Key events need the window on screen, so the test waits until it is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.redStrings->setFocus();
    QTest::keyClicks(form.redStrings, QStringLiteral("one"));
    // The label changes as keys are typed, with no other call; one line is singular.
    EXPECT_EQ(form.lblCount->text(), QStringLiteral("1 line"));
    QTest::keyClick(form.redStrings, Qt::Key_Return);
    QTest::keyClicks(form.redStrings, QStringLiteral("two"));
    EXPECT_EQ(form.lblCount->text(), QStringLiteral("2 lines"));
    // GetStrings splits the text at line breaks into one string per line.
    EXPECT_EQ(form.GetStrings(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));

    QTest::mouseClick(form.btnClear, Qt::LeftButton);
    EXPECT_TRUE(form.redStrings->toPlainText().isEmpty());
    EXPECT_EQ(form.lblCount->text(), QStringLiteral("0 lines"));
}

TEST(StringsFormTest, CountTexts)
{
    // CountText uses the singular only for 1; 0, 2 and 11 take 'lines'.
    const std::pair<int, const char*> cases[] = {{0, "0 lines"}, {1, "1 line"}, {2, "2 lines"}, {11, "11 lines"}};
    for (const auto& [count, text] : cases)
        EXPECT_EQ(TfrmStrings::CountText(count), QString::fromLatin1(text));
}

TEST(StringsFormTest, OkAndCancelCloseWithTheirResults)
{
    TfrmStrings form;
    form.show();
    QTest::mouseClick(form.btnOK, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The form is shown again so Cancel has an open dialog to close; result() then holds Rejected
    // in place of Accepted.
    form.show();
    QTest::mouseClick(form.btnCancel, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace desktop::components::cad
