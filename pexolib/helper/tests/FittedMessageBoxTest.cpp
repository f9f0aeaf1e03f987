// PexoHelper's message boxes on Qt's offscreen platform (a screen of 800 x
// 600): a long text scrolls inside a box within the screen's available area
// whose buttons a click reaches; a short one shows in the usual message box.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "pexolib/helper/FittedMessageBox.h"
#include "platform/vcl/QtDialogs.h"

using platform::vcl::Answer;
using platform::vcl::Buttons;
using platform::vcl::Icon;
using platform::vcl::MessageRequest;
using pexo::helper::FitsInAMessageBox;
using pexo::helper::ShowFittedMessage;
using pexo::helper::TLongMessageBox;

namespace {

// What RequestHandle shows for the title it looks for: a megabyte.
std::string TitleOf(std::size_t size)
{
    std::string title;
    // Appends numbered lines until the text reaches `size`, so it can overrun by part of one line:
    // for a size of 20, "window title 0 " gives 15 characters and "window title 1 " brings it to
    // 30, where the loop stops.
    for (int line = 0; title.size() < size; ++line)
        title += "window title " + std::to_string(line) + " ";
    return title;
}

std::string MegabyteTitle() { return TitleOf(1024 * 1024); }

// The primary screen's available area, the bounds that every box and button in these tests must
// stay within.
QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Runs `look` on the box once it is shown (the box is modal and blocks).
void WhenShown(std::function<void(QWidget* box)> look)
{
    // A timer without a parent, polled every 20 ms from the modal box's own event loop, because
    // ShowFittedMessage blocks until the box is answered.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, look] {
        QWidget* box = QApplication::activeModalWidget();
        // The box may be active before it is shown; waiting for visibility lets `look` read its
        // final geometry.
        if (!box || !box->isVisible())
            return;
        // Stopping before `look` runs makes it run once, and deleteLater defers the deletion
        // because the timer is still inside its own timeout.
        timer->stop();
        timer->deleteLater();
        look(box);
    });
    timer->start();
}

}  // namespace

TEST(FittedMessageBox, AMegabyteOfTextScrollsInABoxWithinTheScreen)
{
    // The megabyte once; other button sets with a shorter text that does not fit either.
    const struct {
        std::string title;
        Buttons buttons;
        QDialogButtonBox::StandardButton click;
        Answer expected;
    } cases[] = {
        {MegabyteTitle(), Buttons::Ok, QDialogButtonBox::Ok, Answer::Ok},
        {TitleOf(100000), Buttons::YesNo, QDialogButtonBox::No, Answer::No},
        {TitleOf(100000), Buttons::YesNoCancel, QDialogButtonBox::Yes, Answer::Yes},
    };
    // The box for each case is shown and answered before the next case is set up, since WhenShown
    // arms a new timer per call.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.buttons));
        const std::string& title = c.title;
        QRect shown, buttonShown;
        bool scrolls = false;
        QString textShown;
        WhenShown([&](QWidget* box) {
            auto* longBox = qobject_cast<TLongMessageBox*>(box);
            // A failed ASSERT here only leaves the lambda; the expectations after
            // ShowFittedMessage still report the case.
            ASSERT_NE(longBox, nullptr) << box->metaObject()->className();
            shown = box->geometry();
            textShown = longBox->Text()->toPlainText();
            scrolls = longBox->Text()->verticalScrollBar()->maximum() > 0;
            QPushButton* button = longBox->ButtonBox()->button(c.click);
            ASSERT_NE(button, nullptr);
            // The button's rectangle in global coordinates, so it can be compared with the
            // screen's available area.
            buttonShown = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        });
        const Answer answer = ShowFittedMessage(*std::make_unique<platform::vcl::QtDialogs>(),
                                                {title, "RequestHandle", c.buttons, Icon::Information, false});
        EXPECT_EQ(answer, c.expected);
        EXPECT_TRUE(Available().contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                                                 << shown.height();
        EXPECT_TRUE(Available().contains(buttonShown));
        // The box must use the screen's height rather than shrink to a small scrolling field.
        EXPECT_GT(shown.height(), Available().height() / 2);
        EXPECT_TRUE(scrolls);
        // The title is ASCII, so its UTF-16 length equals its byte count, and equal lengths show
        // that no text was cut.
        EXPECT_EQ(textShown.size(), static_cast<qsizetype>(title.size()));
    }
}

TEST(FittedMessageBox, ClosingTheLongBoxAnswersAsTheMessageBoxWould)
{
    // Escape closes a Yes/No box, and the answer must be No, as for a message box.
    WhenShown([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(ShowFittedMessage(*std::make_unique<platform::vcl::QtDialogs>(),
                                {TitleOf(100000), "", Buttons::YesNo, Icon::Question, false}),
              Answer::No);
}

TEST(FittedMessageBox, AShortTextShowsInTheUsualMessageBox)
{
    QString boxClass, textShown;
    WhenShown([&](QWidget* box) {
        boxClass = box->metaObject()->className();
        if (auto* message = qobject_cast<QMessageBox*>(box)) {
            textShown = message->text();
            QAbstractButton* no = message->button(QMessageBox::No);
            ASSERT_NE(no, nullptr);
            QTest::mouseClick(no, Qt::LeftButton, {}, no->rect().center());
        } else {
            box->close();
        }
    });
    EXPECT_EQ(ShowFittedMessage(*std::make_unique<platform::vcl::QtDialogs>(),
                                {"The Kelvo cannot find Plan.doc", "Kelvo", Buttons::YesNo, Icon::Question, false}),
              Answer::No);
    EXPECT_EQ(boxClass, "QMessageBox");
    EXPECT_EQ(textShown, "The Kelvo cannot find Plan.doc");
}

TEST(FittedMessageBox, ATextFitsWhileItsLinesLeaveRoomForTheButtons)
{
    const QRect screen(0, 0, 800, 600);
    EXPECT_TRUE(FitsInAMessageBox("The Kelvo cannot find Plan.doc", screen));
    EXPECT_TRUE(FitsInAMessageBox(std::string(600, 'x'), screen));  // wraps to a few lines
    std::string lines;
    for (int i = 0; i < 10; ++i)
        lines += "line\r";
    EXPECT_TRUE(FitsInAMessageBox(lines, screen));
    for (int i = 0; i < 100; ++i)
        lines += "line\r";
    // After 110 lines the text no longer leaves room for the buttons, yet it fits a screen of 1600
    // x 4000.
    EXPECT_FALSE(FitsInAMessageBox(lines, screen));
    EXPECT_TRUE(FitsInAMessageBox(lines, QRect(0, 0, 1600, 4000)));
    // A caller's path quoted whole: a long word wraps anywhere.
    EXPECT_FALSE(FitsInAMessageBox("/home/" + std::string(60000, 'p'), screen));
    // A megabyte does not fit even a screen that is 100000 pixels tall.
    EXPECT_FALSE(FitsInAMessageBox(MegabyteTitle(), QRect(0, 0, 1600, 100000)));
}
