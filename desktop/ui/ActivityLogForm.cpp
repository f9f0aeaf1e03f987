/*
 * Builds the activity log window around a read-only, non-wrapping memo and batches the lines added
 * to it. AppendLine queues a line and starts the single-shot 100 ms timer only when it is not
 * already running, so the first line of a burst sets the deadline. Either the timeout or showing
 * the window flushes the whole queue as one appendPlainText call. Showing the window also moves it
 * to the main window's bottom-right corner.
 */
#include "desktop/ui/ActivityLogForm.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>


TActivityLog::TActivityLog(QWidget* mainWindow)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), mainWindow_(mainWindow)
{
    setObjectName("ActivityLog");
    setWindowTitle("Activity Log");
    resize(257, 244);
    Info = new QPlainTextEdit(this);
    Info->setObjectName("Info");
    Info->setReadOnly(true);
    Info->setLineWrapMode(QPlainTextEdit::NoWrap);
    Info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Info);
    gatherTimer_.setSingleShot(true);
    gatherTimer_.setInterval(100);
    // Each timeout runs the flush; since the timer is single-shot, it only ticks again after the
    // next AppendLine.
    connect(&gatherTimer_, &QTimer::timeout, this, &TActivityLog::ShowGatheredLines);
    FormCreate();
}

void TActivityLog::FormCreate()
{
    gathered_.clear();
    gatherTimer_.stop();
    Info->clear();
}

void TActivityLog::FormShow()
{
    if (!mainWindow_)
        return;
    const QRect main = mainWindow_->frameGeometry();
    // Aligns the right and bottom edges with the main frame. For example, a main frame at left 100
    // and 800 wide gives x = 100 + 800 - 257 = 643 for the 257-pixel-wide log.
    move(main.left() + main.width() - width(), main.top() + main.height() - height());
}

void TActivityLog::AppendLine(const QString& line)
{
    gathered_.append(line);
    if (!gatherTimer_.isActive())
        gatherTimer_.start();
}

void TActivityLog::ShowGatheredLines()
{
    // Stopping here keeps a flush started by showEvent from leaving a pending tick behind.
    gatherTimer_.stop();
    if (gathered_.isEmpty())
        return;
    Info->appendPlainText(gathered_.join(QLatin1Char('\n')));
    gathered_.clear();
}

void TActivityLog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ShowGatheredLines();
    FormShow();
}
