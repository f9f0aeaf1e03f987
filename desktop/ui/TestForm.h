#pragma once
// TTestForm: a borderless window with a memo and a close button that the
// program makes at start-up and never shows; it serves nothing else.

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

class TTestForm : public QWidget {
    Q_OBJECT
public:
    explicit TTestForm(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;
};
