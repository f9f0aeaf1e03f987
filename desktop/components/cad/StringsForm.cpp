/*
 * Builds the String List Editor dialog at fixed pixel positions and keeps its line-count label in
 * step with the text box. Every textChanged signal reruns GetStrings on the whole text and writes
 * the result through CountText. Clear empties the box, which fires textChanged again and so resets
 * the label. SetStrings joins the lines with newlines so that GetStrings reads the same list back.
 * OK and Cancel end the dialog through accept and reject, leaving the text for the caller to read.
 */
#include "desktop/components/cad/StringsForm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace desktop::components::cad {

TfrmStrings::TfrmStrings(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmStrings"));
    setWindowTitle(QStringLiteral("String List Editor"));
    // The size fits the children below: 8 + 397 + 8 = 413 wide, and the buttons end at 226 + 25 =
    // 251, inside 261.
    setFixedSize(413, 261);

    lblCount = new QLabel(QStringLiteral("0 lines"), this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblCount->setGeometry(8, 8, 397, 16);

    redStrings = new QPlainTextEdit(this);
    redStrings->setObjectName(QStringLiteral("redStrings"));
    redStrings->setGeometry(8, 28, 397, 189);
    redStrings->setLineWrapMode(QPlainTextEdit::NoWrap);
    redStrings->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    redStrings->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    redStrings->setFont(font);

    btnClear = new QPushButton(QStringLiteral("&Clear"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnClear->setGeometry(8, 226, 75, 25);
    btnClear->setAutoDefault(false);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(246, 226, 75, 25);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(330, 226, 75, 25);
    btnCancel->setAutoDefault(false);

    connect(redStrings, &QPlainTextEdit::textChanged, this, &TfrmStrings::redStringsChange);
    connect(btnClear, &QPushButton::clicked, this, &TfrmStrings::btnClearClick);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString TfrmStrings::CountText(int count)
{
    // Examples: 1 gives "1 line", while 0 gives "0 lines" and 3 gives "3 lines".
    return QStringLiteral("%1 line").arg(count) + (count == 1 ? QString() : QStringLiteral("s"));
}

QStringList TfrmStrings::GetStrings() const
{
    const QString text = redStrings->toPlainText();
    if (text.isEmpty())
        return {};
    // Example: "a\nb\n" splits into "a", "b" and "", and the trailing empty entry is dropped, so
    // two lines remain. A lone "\n" gives one empty line.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

// An empty list, or one holding a single empty line, becomes an empty box, which GetStrings reads
// back as no lines.
void TfrmStrings::SetStrings(const QStringList& lines) { redStrings->setPlainText(lines.join(QLatin1Char('\n'))); }

void TfrmStrings::redStringsChange() { lblCount->setText(CountText(static_cast<int>(GetStrings().size()))); }

void TfrmStrings::btnClearClick() { redStrings->clear(); }

}  // namespace desktop::components::cad
