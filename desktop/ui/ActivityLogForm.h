#pragma once
// TActivityLog: the stay-on-top window that shows the activity log in the
// read-only memo `Info`; it opens in the bottom-right corner of the main window.
// Lines are gathered and added to the memo together, at most every 100 ms
// and at once when the window is shown: laying out the memo's text once a
// line cost a deletion of thousands of NEs (one line an NE) far more than
// the deletion itself.

#include <QStringList>
#include <QTimer>
#include <QWidget>

class QPlainTextEdit;

class TActivityLog : public QWidget {
    Q_OBJECT

public:
    explicit TActivityLog(QWidget* mainWindow);

    void FormCreate();
    void FormShow();
    // Gathers the line; the memo shows it within 100 ms.
    void AppendLine(const QString& line);
    // Adds the gathered lines to the memo now.
    void ShowGatheredLines();

    QPlainTextEdit* Info = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* mainWindow_;
    QStringList gathered_;
    QTimer gatherTimer_;
};
