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
    FormCreate();
}

void TActivityLog::FormCreate() { Info->clear(); }

void TActivityLog::FormShow()
{
    if (!mainWindow_)
        return;
    const QRect main = mainWindow_->frameGeometry();
    move(main.left() + main.width() - width(), main.top() + main.height() - height());
}

void TActivityLog::AppendLine(const QString& line) { Info->appendPlainText(line); }

void TActivityLog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}
