/*
 * Shows the dialog service's requests with Qt widgets. Message and Notify both fill a
 * TitledMessageBox through SetUpBox, mapping the button set, answer and icon enumerations to Qt's;
 * Message runs it modally, Notify leaves a non-modal box that deletes itself. Input and the file
 * choosers run QInputDialog and QFileDialog. Each call that waits holds a WaitingForUser while its
 * event loop runs, so the registered listeners know of the wait.
 */
#include "platform/vcl/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>

#include "platform/vcl/WindowFit.h"

namespace platform::vcl {
namespace {

// Runs of text without a space longer than this get places to break at.
constexpr int kLongRun = 30;

// An empty caption shows the application's display name.
QString Title(const std::string& caption)
{
    return caption.empty() ? QGuiApplication::applicationDisplayName() : QString::fromStdString(caption);
}

struct ButtonSet {
    std::vector<QMessageBox::StandardButton> buttons;  // the first is the default
    QMessageBox::StandardButton escape;                // what closing the box answers
};

// The escape button is the answer when the box is closed without a click; for AbortRetryIgnore
// that is Abort.
ButtonSet ButtonsOf(Buttons buttons)
{
    using B = QMessageBox;
    switch (buttons) {
    case Buttons::Ok:
        return {{B::Ok}, B::Ok};
    case Buttons::OkCancel:
        return {{B::Ok, B::Cancel}, B::Cancel};
    case Buttons::YesNo:
        return {{B::Yes, B::No}, B::No};
    case Buttons::YesNoCancel:
        return {{B::Yes, B::No, B::Cancel}, B::Cancel};
    case Buttons::AbortRetryIgnore:
        return {{B::Abort, B::Retry, B::Ignore}, B::Abort};
    case Buttons::RetryCancel:
        return {{B::Retry, B::Cancel}, B::Cancel};
    case Buttons::YesCancel:
        return {{B::Yes, B::Cancel}, B::Cancel};
    }
    return {{B::Ok}, B::Ok};
}

// Buttons outside the mapped set answer None.
Answer AnswerOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Abort:
        return Answer::Abort;
    case QMessageBox::Retry:
        return Answer::Retry;
    case QMessageBox::Ignore:
        return Answer::Ignore;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::None;
    }
}

QMessageBox::Icon IconOf(Icon icon)
{
    switch (icon) {
    case Icon::None:
        return QMessageBox::NoIcon;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

// Whitespace is copied as it is, and runs of up to 30 other characters are copied whole. Longer
// runs get a zero-width space after each 30 characters since the last break and after each slash
// or backslash. A 70-character run without slashes breaks after characters 30 and 60.
QString WithBreaks(const QString& text)
{
    static const QChar kBreak(0x200B);  // a zero-width space: a place to break, not shown
    QString out;
    out.reserve(text.size() + text.size() / kLongRun + 8);
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i].isSpace()) {
            out.append(text[i++]);
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        if (end - i <= kLongRun) {
            out.append(QStringView(text).mid(i, end - i));
        } else {
            int run = 0;  // characters since the last place to break
            for (; i < end; ++i) {
                const QChar c = text[i];
                out.append(c);
                // A slash resets the count, so a long path breaks after each separator.
                if (++run >= kLongRun || c == QLatin1Char('/') || c == QLatin1Char('\\')) {
                    out.append(kBreak);
                    run = 0;
                }
            }
        }
        i = end;
    }
    return out;
}

// "\r\n" is replaced first so that it becomes one line break, not two; a lone CR then becomes a
// newline.
QString DialogText(const std::string& text)
{
    QString out = QString::fromStdString(text);
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

namespace {

// The width of the available area of the screen `box` opens on.
int ScreenWidth(const QWidget* box)
{
    const QScreen* screen = box->screen();
    // Without a screen the width is unbounded, so callers that take the minimum get the title's
    // width.
    return screen ? screen->availableGeometry().width() : QWIDGETSIZE_MAX;
}

// A message box at least as wide as its title bar needs, so that the window
// manager shows the title whole, yet never wider than the screen. Qt sizes
// the box to its text (and fixes that size) whenever it lays it out; the
// width is then raised to the title's, keeping the box's centre.
class TitledMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    // After Qt has sized the box, it is widened and moved left by half the growth: from 300 to 400
    // pixels it moves 50 left.
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        const int before = width();
        Widen();
        move(x() - (width() - before) / 2, y());
    }

    // A layout pass sizes the box back to its text, so it is widened again while shown.
    bool event(QEvent* event) override
    {
        const bool done = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest && isVisible())
            Widen();
        return done;
    }

private:
    // The width is the title bar's, capped at the screen; a box already that wide is left alone.
    void Widen()
    {
        const int width = std::min(TitleBarWidth(windowTitle()), ScreenWidth(this));
        if (width <= this->width())
            return;
        layout()->activate();
        // With height-for-width the height follows the new width, so wrapped text gets fewer
        // lines; otherwise the current height is kept, and at least 1.
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : this->height();
        setFixedSize(width, std::max(height, 1));
        // Drops a pending layout request, so the fixed size just set is not recomputed from the
        // text.
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
    }
};

// Fills a box with the request's caption, text, icon and buttons.
void SetUpBox(QMessageBox& box, const MessageRequest& request)
{
    box.setTextFormat(Qt::PlainText);  // the system's texts are never markup
    box.setWindowTitle(Title(request.caption));
    box.setText(WithBreaks(DialogText(request.text)));
    box.setIcon(IconOf(request.icon));
    const ButtonSet set = ButtonsOf(request.buttons);
    for (const auto button : set.buttons)
        box.addButton(button);
    // The first button is the default, as FirstButton assumes for the console and test services.
    box.setDefaultButton(set.buttons.front());
    box.setEscapeButton(set.escape);
    if (request.topmost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

}  // namespace

Answer QtDialogs::Message(const MessageRequest& request)
{
    TitledMessageBox box(QApplication::activeWindow());
    SetUpBox(box, request);
    const ButtonSet set = ButtonsOf(request.buttons);
    // Created before exec so the listeners hear of the wait for the whole event loop, and of its
    // end when it goes out of scope.
    WaitingForUser waiting;
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // No clicked button, as when the box is closed by its window frame, counts as the escape
    // button.
    return AnswerOf(clicked ? box.standardButton(clicked) : set.escape);
}

void QtDialogs::Notify(const MessageRequest& request)
{
    MessageRequest shown = request;
    shown.buttons = Buttons::Ok;
    // Allocated on the heap and deleted by Qt when closed, since this call returns before the user
    // answers; no WaitingForUser is held.
    auto* box = new TitledMessageBox(QApplication::activeWindow());
    box->setWindowModality(Qt::NonModal);  // first: it resets the window flags
    SetUpBox(*box, shown);
    box->setObjectName("NoticeBox");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

std::optional<std::string> QtDialogs::Input(const InputRequest& request)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(Title(request.caption));
    dialog.setLabelText(DialogText(request.prompt));
    dialog.setTextValue(QString::fromStdString(request.value));
    // As wide as its title and its prompt need, within the screen; a prompt
    // wider than the screen wraps. The dialog's layout sets its least size
    // from its parts, so the prompt's label carries the width.
    const int screenWidth = ScreenWidth(&dialog);
    // The title's width, capped at the screen.
    const int titleWidth = std::min(TitleBarWidth(dialog.windowTitle()), screenWidth);
    // The dialog's label holds the prompt; its least width sets the dialog's.
    if (auto* label = dialog.findChild<QLabel*>()) {
        // Without a layout the margins are taken as 11 pixels on each side.
        const QMargins margins = dialog.layout() ? dialog.layout()->contentsMargins() : QMargins(11, 11, 11, 11);
        const int sides = margins.left() + margins.right();
        // A prompt wider than the screen gets break places and wraps.
        if (label->sizeHint().width() + sides > screenWidth) {
            label->setText(WithBreaks(label->text()));
            label->setWordWrap(true);
        }
        // Least label width is the larger of the title's width and the prompt's, capped at the
        // screen, minus the margins. Title 500, prompt 200, margins 22, screen 1920: max(500, 222)
        // - 22 = 478.
        label->setMinimumWidth(std::max(titleWidth, std::min(label->sizeHint().width() + sides, screenWidth)) - sides);
    } else {
        dialog.setMinimumWidth(titleWidth);
    }
    WaitingForUser waiting;
    // OK returns the text even when unchanged; any other close gives nothing.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue().toStdString();
}

std::optional<std::string> QtDialogs::ChooseFile(const FileRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), Title(request.caption), QString::fromStdString(request.folder),
                       QString::fromStdString(request.filter));
    switch (request.kind) {
    case FileDialogKind::Open:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogKind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    case FileDialogKind::Folder:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }
    // A suggested name is preselected.
    if (!request.name.empty())
        dialog.selectFile(QString::fromStdString(request.name));
    WaitingForUser waiting;
    // An accepted dialog with no selection counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

// The request's kind and name are not used here: the dialog always opens existing files.
std::optional<std::vector<std::string>> QtDialogs::ChooseFiles(const FileRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), Title(request.caption), QString::fromStdString(request.folder),
                       QString::fromStdString(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    WaitingForUser waiting;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    std::vector<std::string> paths;
    for (const QString& path : dialog.selectedFiles())
        paths.push_back(path.toStdString());
    return paths;
}

}  // namespace platform::vcl
