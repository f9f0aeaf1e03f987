/*
 * Drives real Qt dialogs through QtDialogs and checks what each showed and returned. WhenShown
 * acts on the modal dialog from a timer while the service's call blocks in that dialog, and
 * Measure records a box's size, screen area and text label. The tests cover message boxes, the box
 * shown without waiting, input boxes, box widths and wrapping, file dialogs and user-wait
 * listeners, then colour and time conversions.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QScreen>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <functional>

#include "platform/vcl/Application.h"
#include "platform/vcl/QtConvert.h"
#include "platform/vcl/QtDialogs.h"
#include "platform/vcl/WindowFit.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TitleBar.h"

using namespace platform::vcl;

namespace {

// Acts on the modal dialog of type T once it is shown: a timer checks from
// inside the dialog's own event loop. A dialog of another kind is closed
// after a generous wait, failing the test instead of hanging it.
template <class T>
void WhenShown(std::function<void(T*)> act)
{
    // Heap-made and freed with deleteLater, as it outlives this call and is stopped from its own
    // slot.
    auto* timer = new QTimer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // WhenShown must be called before the blocking call, which returns only when the dialog
    // closes; the timer fires inside the dialog's own event loop.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, deadline, act] {
        // Only a modal widget of type T is acted on; anything else waits until the deadline.
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<T*>(modal)) {
            timer->stop();
            // Stopped before act runs, so act runs once even if it opens another dialog.
            timer->deleteLater();
            act(dialog);
        } else if (std::chrono::steady_clock::now() > deadline) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "the dialog was not shown";
            // Closing whatever modal dialog is open lets the blocked call return, so the test
            // fails instead of waiting forever.
            if (modal)
                modal->close();
        }
    });
    // Polls every 5 ms.
    timer->start(5);
}

// The box of a message shown without waiting that is on screen, if any.
QMessageBox* ShownNotice()
{
    // Found by its object name, the one these tests expect on the box Notify shows; a hidden box,
    // such as one closed but not yet freed, is skipped.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "NoticeBox" && widget->isVisible())
            return qobject_cast<QMessageBox*>(widget);
    return nullptr;
}

// A copy of what the box showed, taken in WhenShown's action before the box closes and checked
// after Message returns.
struct Shown {
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    bool topmost = false;
    bool plain = false;
};

}  // namespace

TEST(QtDialogs, MessageBoxesShowTheRequestAndReturnTheButtonPressed)
{
    // Cases with an empty caption expect this title.
    Application::SetTitle("Kelvo Desktop");  // the caption of boxes that name none
    using B = QMessageBox;
    const struct {
        MessageRequest request;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton press;  // NoButton: the box is closed
        Answer answer;
        QString title;
    } cases[] = {
        {{"File: a.doc\rCould not be copied\r\nThe Tile will not be created.", "", Buttons::Ok, Icon::None, false},
         B::NoIcon, B::Ok, B::Ok, Answer::Ok, "Kelvo Desktop"},
        {{"Press Yes to clear all objects from the Bench", "", Buttons::YesNoCancel, Icon::Question, false},
         B::Question, B::Yes | B::No | B::Cancel, B::No, Answer::No, "Kelvo Desktop"},
        {{"invalid application name", "Error !", Buttons::Ok, Icon::Error, true}, B::Critical, B::Ok, B::Ok,
         Answer::Ok, "Error !"},
        {{"<b>not markup</b>", "Save", Buttons::OkCancel, Icon::Warning, false}, B::Warning, B::Ok | B::Cancel,
         B::Cancel, Answer::Cancel, "Save"},
        {{"Delete?", "", Buttons::YesNo, Icon::Information, false}, B::Information, B::Yes | B::No, B::NoButton,
         Answer::No, "Kelvo Desktop"},
        {{"Retry?", "", Buttons::AbortRetryIgnore, Icon::Error, false}, B::Critical, B::Abort | B::Retry | B::Ignore,
         B::Ignore, Answer::Ignore, "Kelvo Desktop"},
        {{"Again?", "", Buttons::RetryCancel, Icon::None, false}, B::NoIcon, B::Retry | B::Cancel, B::Retry,
         Answer::Retry, "Kelvo Desktop"},
    };
    QtDialogs dialogs;
    // "Delete?" closes its Yes/No box without a button and expects No; "<b>not markup</b>" must
    // show as plain text; the first case's CR and CR LF each become one line break.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request.text);
        Shown shown;
        const QMessageBox::StandardButton press = c.press;
        // press is captured by value and shown by reference; the action fills shown, then answers
        // the box.
        WhenShown<QMessageBox>([&shown, press](QMessageBox* box) {
            shown = {box->text(),          box->windowTitle(),
                     box->icon(),          box->standardButtons(),
                     box->standardButton(box->defaultButton()),
                     box->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                     box->textFormat() == Qt::PlainText};
            // NoButton closes the box the way its title-bar button would.
            if (press == QMessageBox::NoButton)
                box->close();
            else
                box->button(press)->click();
        });
        // Blocks until the action has answered the box.
        EXPECT_EQ(dialogs.Message(c.request), c.answer);
        EXPECT_EQ(shown.text, DialogText(c.request.text));
        EXPECT_EQ(shown.title, c.title);
        EXPECT_EQ(shown.icon, c.icon);
        EXPECT_EQ(shown.buttons, c.buttons);
        // The default button need only be one of the case's buttons.
        EXPECT_TRUE(c.buttons.testFlag(shown.defaultButton));
        EXPECT_EQ(shown.topmost, c.request.topmost);
        EXPECT_TRUE(shown.plain);
    }
    EXPECT_EQ(DialogText("File: a.doc\rCould not be copied\r\nThe Tile will not be created."),
              "File: a.doc\nCould not be copied\nThe Tile will not be created.");
}

TEST(QtDialogs, AMessageShownWithoutWaitingStaysOnScreenUntilClosed)
{
    QtDialogs dialogs;
    // The request asks for Yes and No and for topmost, but the box shows only OK, stays on top,
    // and Notify returns while it is still open.
    dialogs.Notify({"File: a.doc\rCould not put this Tile on the Bench", "", Buttons::YesNo, Icon::Information, true});
    // Returned at once, with the box shown and nothing modal.
    QMessageBox* box = ShownNotice();
    ASSERT_NE(box, nullptr);
    // Nothing modal: the box does not block the program.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(box->text(), "File: a.doc\nCould not put this Tile on the Bench");
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    EXPECT_EQ(box->icon(), QMessageBox::Information);
    EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // Its OK button closes and frees it.
    QPointer<QMessageBox> watched(box);
    box->button(QMessageBox::Ok)->click();
    // The OK click frees the box with deleteLater; delivering the deferred deletes now lets the
    // QPointer see it gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

TEST(QtDialogs, InputBoxesReturnTheTextOrNothingWhenCancelled)
{
    QtDialogs dialogs;
    QString title, label, initial;
    // The action records title, prompt and initial text, then accepts with a new text, which Input
    // must return.
    WhenShown<QInputDialog>([&](QInputDialog* box) {
        title = box->windowTitle();
        label = box->labelText();
        initial = box->textValue();
        box->setTextValue("Plan for 2024");
        box->accept();
    });
    EXPECT_EQ(dialogs.Input({"Rename Tile", "Tile name", "Plan"}), "Plan for 2024");
    EXPECT_EQ(title, "Rename Tile");
    EXPECT_EQ(label, "Tile name");
    EXPECT_EQ(initial, "Plan");

    // A rejected box makes Input return no value.
    WhenShown<QInputDialog>([](QInputDialog* box) { box->reject(); });
    EXPECT_FALSE(dialogs.Input({"Rename Tile", "Tile name", "Plan"}).has_value());
}

namespace {

using kelvo::test::TitleNeed;

// What a box showed of its size and text.
struct Measured {
    QString title, text;
    int width = 0;
    QRect frame, available, label;
    int labelLeast = 0;  // the least width the label's text needs
};

Measured Measure(QWidget* box)
{
    // Pending events are delivered first, so the box's layout and its fitting to the screen are
    // done before it is measured.
    QApplication::processEvents();
    Measured m;
    m.title = box->windowTitle();
    m.width = box->width();
    m.frame = box->frameGeometry();
    m.available = box->screen()->availableGeometry();
    if (auto* message = qobject_cast<QMessageBox*>(box)) {
        m.text = message->text();
        // The label is found by Qt's object name for a message box's text label; without it, label
        // and labelLeast stay empty and zero.
        if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
            // The label's bounds in the box's own coordinates, so its right edge can be compared
            // with the box width.
            m.label = QRect(label->mapTo(box, QPoint(0, 0)), label->size());
            // The width of the minimum size hint is that of the widest part of the text that
            // cannot wrap.
            m.labelLeast = label->minimumSizeHint().width();
        }
    }
    return m;
}

}  // namespace

TEST(QtDialogs, BoxesAreAsWideAsTheirTitleAndALongNameWrapsInsideTheScreen)
{
    Application::SetTitle("Kelvo Desktop");
    // Installs the window watcher, so the boxes are fitted to the screen that the available-area
    // checks below test.
    KeepWindowsOnScreen();
    QtDialogs dialogs;
    // 300 letters with no blank: without break places, such a name could not wrap and would widen
    // the box beyond the screen.
    const std::string longName = "Pages/" + std::string(300, 'n');
    const MessageRequest messages[] = {
        {"Done.", "", Buttons::Ok, Icon::None, false},
        {"Saved.", "Save Browse History", Buttons::Ok, Icon::Information, false},
        {"The page " + longName + " could not be found.", "", Buttons::Ok, Icon::Warning, false},
    };
    for (const auto& request : messages) {
        SCOPED_TRACE(request.text.substr(0, 40));
        Measured m;
        WhenShown<QMessageBox>([&m](QMessageBox* box) {
            m = Measure(box);
            box->button(QMessageBox::Ok)->click();
        });
        dialogs.Message(request);
        // The box must be at least as wide as TitleNeed gives for its title.
        EXPECT_GE(m.width, TitleNeed(m.title)) << m.title.toStdString();
        EXPECT_TRUE(m.available.contains(m.frame));
        // The text wraps inside the box: no part of it is wider than its label,
        // and the label ends inside the box.
        EXPECT_LE(m.labelLeast, m.label.width());
        EXPECT_LE(m.label.right(), m.width);
        // The break places are zero-width spaces (U+200B); with them removed, the text must equal
        // DialogText of the request.
        EXPECT_EQ(m.text.remove(QChar(0x200B)), DialogText(request.text));
    }

    // A box shown without waiting is as wide as its title too.
    dialogs.Notify({"Done.", "", Buttons::Ok, Icon::None, false});
    QMessageBox* notice = ShownNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_GE(Measure(notice).width, TitleNeed("Kelvo Desktop"));
    notice->button(QMessageBox::Ok)->click();
    // Frees the notice box, so the input-box step below sees no leftover window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // An input box: its title and its prompt whole.
    Measured input;
    WhenShown<QInputDialog>([&input](QInputDialog* box) {
        input = Measure(box);
        box->reject();
    });
    // Caption and prompt are the same text here, so the box's width rests on both.
    dialogs.Input({"New Cabinet Name", "New Cabinet Name", ""});
    EXPECT_EQ(input.title, "New Cabinet Name");
    EXPECT_GE(input.width, TitleNeed("New Cabinet Name"));
    EXPECT_TRUE(input.available.contains(input.frame));
}

TEST(QtDialogs, FileDialogsOfEachKind)
{
    // A temporary folder with one map file, which the Open case picks.
    kelvo::test::TempDir dir;
    kelvo::test::WriteFile(dir / "Map.kelvopmap", "map");
    const QString folder = QString::fromStdString(dir.str());
    QtDialogs dialogs;
    const struct {
        FileRequest request;
        QFileDialog::AcceptMode accept;
        QFileDialog::FileMode mode;
        std::string choose;  // a name in the folder; "" cancels
    } cases[] = {
        {{FileDialogKind::Open, "Open Map", dir.str(), "Maps (*.kelvopmap)", ""}, QFileDialog::AcceptOpen,
         QFileDialog::ExistingFile, "Map.kelvopmap"},
        {{FileDialogKind::Save, "Save Map", dir.str(), "Maps (*.kelvopmap)", "New.kelvopmap"},
         QFileDialog::AcceptSave, QFileDialog::AnyFile, "New.kelvopmap"},
        {{FileDialogKind::Folder, "Choose a folder", dir.str(), "", ""}, QFileDialog::AcceptOpen,
         QFileDialog::Directory, ""},
    };
    // Open expects an existing file and Save accepts any name, one not yet in the folder included.
    // The Folder case is cancelled and must give no value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request.caption);
        QFileDialog::AcceptMode accept{};
        QFileDialog::FileMode mode{};
        QString title, shownFolder;
        const QString choose = QString::fromStdString(c.choose);
        // WhenShown can act only on a dialog that is a QFileDialog widget, so each case also needs
        // ChooseFile to show one.
        WhenShown<QFileDialog>([&, choose](QFileDialog* box) {
            accept = box->acceptMode();
            mode = box->fileMode();
            title = box->windowTitle();
            shownFolder = box->directory().absolutePath();
            if (choose.isEmpty()) {
                box->reject();
                return;
            }
            // The name is relative to the shown folder, so the expected result is the folder
            // joined with it.
            box->selectFile(choose);
            static_cast<QDialog*>(box)->accept();  // QFileDialog's own accept is protected
        });
        const auto chosen = dialogs.ChooseFile(c.request);
        EXPECT_EQ(accept, c.accept);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(title.toStdString(), c.request.caption);
        // The dialog must open in the request's folder, compared as absolute paths.
        EXPECT_EQ(shownFolder, QDir(folder).absolutePath());
        if (c.choose.empty())
            EXPECT_FALSE(chosen.has_value());
        else
            EXPECT_EQ(chosen, (dir / c.choose).string());
    }
}

TEST(QtDialogs, ListenersHearWhileEachBoxWaitsForTheUser)
{
    // Counts the waits begun and ended, and whether the box was on screen meanwhile.
    struct Listener : UserWaitListener {
        int begun = 0, ended = 0;
        void UserWaitBegins() override { ++begun; }
        void UserWaitEnds() override { ++ended; }
    } listener, gone;
    AddUserWaitListener(&listener);
    AddUserWaitListener(&gone);
    // gone is removed right after being added, so it must hear nothing.
    RemoveUserWaitListener(&gone);
    QtDialogs dialogs;
    int waitingWhileShown = -1;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        // begun minus ended while the box is up counts the waits still open; 1 means the wait
        // began before the box showed and has not ended.
        waitingWhileShown = listener.begun - listener.ended;
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(dialogs.Message({"text", "", Buttons::Ok, Icon::None, false}), Answer::Ok);
    EXPECT_EQ(waitingWhileShown, 1);
    WhenShown<QInputDialog>([&](QInputDialog* box) {
        waitingWhileShown = listener.begun - listener.ended;
        box->reject();
    });
    EXPECT_FALSE(dialogs.Input({"Rename Tile", "Tile name", "Plan"}).has_value());
    EXPECT_EQ(waitingWhileShown, 1);
    // A message shown without waiting is no wait.
    dialogs.Notify({"notice", "", Buttons::Ok, Icon::None, false});
    // After Notify the counts are 2 each: one wait for the message and one for the input box.
    RemoveUserWaitListener(&listener);
    EXPECT_EQ(listener.begun, 2);
    EXPECT_EQ(listener.ended, 2);
    EXPECT_EQ(gone.begun + gone.ended, 0);
    // Closes the box Notify left open, so later tests do not find it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "NoticeBox")
            w->close();
}

TEST(QtConvert, ColoursAndTimes)
{
    // The value's low byte is red and its third byte blue: 0x00332211 gives red 0x11, green 0x22,
    // blue 0x33.
    EXPECT_EQ(ToQColor(0x00332211), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(FromQColor(QColor(0x11, 0x22, 0x33)), 0x00332211);
    EXPECT_EQ(FromQColor(ToQColor(clFuchsia)), clFuchsia);
    EXPECT_EQ(FromQColor(ToQColor(0x080842)), 0x080842);
    // clNone becomes an invalid colour, and an invalid colour converts back to clNone.
    EXPECT_FALSE(ToQColor(clNone).isValid());
    EXPECT_EQ(FromQColor(QColor()), clNone);

    const TDateTime value = EncodeDateTime(2003, 4, 5, 6, 7, 8, 9);
    const QDateTime dt = ToQDateTime(value);
    // The value is read as local time.
    EXPECT_EQ(dt, QDateTime(QDate(2003, 4, 5), QTime(6, 7, 8, 9), Qt::LocalTime));
    EXPECT_DOUBLE_EQ(FromQDateTime(dt), value);
    // The value must not change when the same moment is given as UTC.
    EXPECT_DOUBLE_EQ(FromQDateTime(dt.toUTC()), value);
    // An invalid QDateTime gives 0.
    EXPECT_EQ(FromQDateTime(QDateTime()), 0.0);
}
