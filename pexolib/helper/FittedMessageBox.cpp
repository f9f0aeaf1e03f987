/*
 * Shows a message in the usual message box when its text is estimated to fit the screen, otherwise
 * in a dialog with a scrolling read-only text area sized to the screen. The estimate wraps each
 * line at a fixed width, counts the resulting lines and compares their height plus the box's
 * surroundings with the available height. The long box offers the same buttons and default as the
 * message box. It answers with the button pressed, or with what closing the box stands for.
 */
#include "pexolib/helper/FittedMessageBox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "platform/vcl/QtDialogs.h"

namespace pexo::helper {
namespace {

using platform::vcl::Answer;
using platform::vcl::Buttons;
using platform::vcl::Icon;
using B = QDialogButtonBox;

// The width a message box wraps its text at, and what it adds around the text.
constexpr int kWrapWidth = 500;
constexpr int kBoxChrome = 160;
// A text this long never fits: it is not measured.
constexpr qsizetype kNeverFits = 64 * 1024;
// Room kept for the window frame a window manager puts around the box.
constexpr int kFrameRoom = 48;

struct TButtonAnswer {
    B::StandardButton button;
    Answer answer;
};

// The buttons of a set, the first the default, and what closing the box answers.
std::vector<TButtonAnswer> ButtonsOf(Buttons buttons, Answer& escape)
{
    const TButtonAnswer ok{B::Ok, Answer::Ok}, cancel{B::Cancel, Answer::Cancel}, yes{B::Yes, Answer::Yes},
        no{B::No, Answer::No}, abort{B::Abort, Answer::Abort}, retry{B::Retry, Answer::Retry},
        ignore{B::Ignore, Answer::Ignore};
    switch (buttons) {
    case Buttons::OkCancel:
        escape = Answer::Cancel;
        return {ok, cancel};
    case Buttons::YesNo:
        escape = Answer::No;
        return {yes, no};
    case Buttons::YesNoCancel:
        escape = Answer::Cancel;
        return {yes, no, cancel};
    case Buttons::AbortRetryIgnore:
        escape = Answer::Abort;
        return {abort, retry, ignore};
    case Buttons::RetryCancel:
        escape = Answer::Cancel;
        return {retry, cancel};
    case Buttons::YesCancel:
        escape = Answer::Cancel;
        return {yes, cancel};
    case Buttons::Ok:
        break;
    }
    escape = Answer::Ok;
    return {ok};
}

QStyle::StandardPixmap PixmapOf(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QStyle::SP_MessageBoxInformation;
    case Icon::Warning:
        return QStyle::SP_MessageBoxWarning;
    case Icon::Error:
        return QStyle::SP_MessageBoxCritical;
    case Icon::Question:
        return QStyle::SP_MessageBoxQuestion;
    case Icon::None:
        break;
    }
    // SP_CustomBase means no icon; the constructor tests for it and then adds no icon label.
    return QStyle::SP_CustomBase;
}

QRect AvailableArea(const QWidget* widget)
{
    const QScreen* screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

}  // namespace

bool FitsInAMessageBox(const std::string& text, const QRect& available)
{
    // Texts over 65,536 bytes go to the long box without measuring each line.
    if (static_cast<qsizetype>(text.size()) > kNeverFits)
        return false;
    const QFontMetrics metrics(QApplication::font());
    // Wraps at half the available width, at most 500: 500 on a 1,920-wide area, 300 on a 600-wide
    // one; at least 1 so the division below is never by zero.
    const int wrap = std::max(1, std::min(kWrapWidth, available.width() / 2));
    qint64 lines = 0;
    for (const QString& line : platform::vcl::DialogText(text).split(QLatin1Char('\n')))
        lines += std::max<qint64>(1, (metrics.horizontalAdvance(line) + wrap - 1) / wrap);
    // At 20 pixels per line, 40 lines need 800 + 160 + 48 = 1,008, so a 1,040-high area fits and a
    // 1,000-high one does not.
    return lines * metrics.lineSpacing() + kBoxChrome + kFrameRoom <= available.height();
}

TLongMessageBox::TLongMessageBox(const platform::vcl::MessageRequest& request, QWidget* parent)
    : QDialog(parent), answer_(Answer::Ok)
{
    setObjectName("LongMessageBox");
    setWindowTitle(request.caption.empty() ? QGuiApplication::applicationDisplayName()
                                           : QString::fromStdString(request.caption));
    if (request.topmost)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    if (const QStyle::StandardPixmap pixmap = PixmapOf(request.icon); pixmap != QStyle::SP_CustomBase) {
        auto* icon = new QLabel(this);
        const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(style()->standardIcon(pixmap, nullptr, this).pixmap(side, side));
        icon->setAlignment(Qt::AlignTop);
        row->addWidget(icon);
    }
    text_ = new QPlainTextEdit(this);
    text_->setObjectName("MessageText");
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text_->setPlainText(platform::vcl::DialogText(request.text));
    row->addWidget(text_, 1);
    layout->addLayout(row, 1);
    buttons_ = new QDialogButtonBox(this);
    Answer escape = Answer::Ok;
    const std::vector<TButtonAnswer> set = ButtonsOf(request.buttons, escape);
    // Starts as the escape answer, so a box closed without a button reports that.
    answer_ = escape;
    for (const TButtonAnswer& each : set) {
        QPushButton* button = buttons_->addButton(each.button);
        const Answer answer = each.answer;
        // accept() does not emit rejected, so the answer set here is not overwritten by the close
        // handler.
        connect(button, &QPushButton::clicked, this, [this, answer] {
            answer_ = answer;
            accept();
        });
    }
    buttons_->button(set.front().button)->setDefault(true);
    buttons_->button(set.front().button)->setFocus();
    layout->addWidget(buttons_);
    // Closing the box (its title bar, Escape) answers what the message box's would.
    connect(this, &QDialog::rejected, this, [this, escape] { answer_ = escape; });
    FitToScreen();
}

void TLongMessageBox::showEvent(QShowEvent* event)
{
    // Fitted again on showing, because the box's screen may differ from the one used at
    // construction.
    FitToScreen();
    QDialog::showEvent(event);
}

void TLongMessageBox::FitToScreen()
{
    const QRect available = AvailableArea(this);
    const QFontMetrics metrics(text_->font());
    // 80 average characters wide, at least 500, no wider than the area: at 7 pixels per character,
    // 560.
    const int width = std::min(available.width(), std::max(kWrapWidth, metrics.averageCharWidth() * 80));
    // Three quarters of the area's height, keeping 48 pixels for the frame: 1,080 high gives 810,
    // and 100 high gives 52.
    const int height = std::max(1, std::min(available.height() - kFrameRoom, available.height() * 3 / 4));
    setMaximumSize(available.size());
    resize(width, height);
    move(available.left() + (available.width() - width) / 2, available.top() + (available.height() - height) / 2);
}

Answer ShowFittedMessage(platform::vcl::DialogService& usual, const platform::vcl::MessageRequest& request)
{
    // Measured against the active window's screen, or the primary screen when no window is active.
    if (FitsInAMessageBox(request.text, AvailableArea(QApplication::activeWindow())))
        return usual.Message(request);
    TLongMessageBox box(request, QApplication::activeWindow());
    box.exec();
    return box.Answered();
}

}  // namespace pexo::helper
