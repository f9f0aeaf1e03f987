#include "platform/vcl/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace platform::vcl {
namespace {

QString Title(const std::string& caption)
{
    return caption.empty() ? QGuiApplication::applicationDisplayName() : QString::fromStdString(caption);
}

struct ButtonSet {
    std::vector<QMessageBox::StandardButton> buttons;  // the first is the default
    QMessageBox::StandardButton escape;                // what closing the box answers
};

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

QString DialogText(const std::string& text)
{
    QString out = QString::fromStdString(text);
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

namespace {

// Fills a box with the request's caption, text, icon and buttons.
void SetUpBox(QMessageBox& box, const MessageRequest& request)
{
    box.setTextFormat(Qt::PlainText);  // the system's texts are never markup
    box.setWindowTitle(Title(request.caption));
    box.setText(DialogText(request.text));
    box.setIcon(IconOf(request.icon));
    const ButtonSet set = ButtonsOf(request.buttons);
    for (const auto button : set.buttons)
        box.addButton(button);
    box.setDefaultButton(set.buttons.front());
    box.setEscapeButton(set.escape);
    if (request.topmost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

}  // namespace

Answer QtDialogs::Message(const MessageRequest& request)
{
    QMessageBox box(QApplication::activeWindow());
    SetUpBox(box, request);
    const ButtonSet set = ButtonsOf(request.buttons);
    WaitingForUser waiting;
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    return AnswerOf(clicked ? box.standardButton(clicked) : set.escape);
}

void QtDialogs::Notify(const MessageRequest& request)
{
    MessageRequest shown = request;
    shown.buttons = Buttons::Ok;
    auto* box = new QMessageBox(QApplication::activeWindow());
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
    WaitingForUser waiting;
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
    if (!request.name.empty())
        dialog.selectFile(QString::fromStdString(request.name));
    WaitingForUser waiting;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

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
