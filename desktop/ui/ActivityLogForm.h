#pragma once
// TActivityLog: the stay-on-top window that shows the activity log in the
// read-only memo `Info`; it opens in the bottom-right corner of the main window.

#include <QWidget>

class QPlainTextEdit;

class TActivityLog : public QWidget {
    Q_OBJECT

public:
    explicit TActivityLog(QWidget* mainWindow);

    void FormCreate();
    void FormShow();
    void AppendLine(const QString& line);

    QPlainTextEdit* Info = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* mainWindow_;
};
