/*
 * Builds the hidden test window, with a memo above a Close button in a vertical layout.
 */
#include "desktop/ui/TestForm.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTestForm::TTestForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName("TestForm");
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Button1 = new QPushButton("Close", this);
    Button1->setObjectName("Button1");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addWidget(Button1);
    // The button closes this window only; no other handler is connected.
    connect(Button1, &QPushButton::clicked, this, &QWidget::close);
}
