/*
 * A modal dialog that asks, before an element with children is deleted, which of three options to
 * take. The radio buttons' ids 0, 1 and 2 in the button group are the values Execute returns. Each
 * showing starts at option 0, OK stores the checked id, and every other way out stores 0.
 */
#include "desktop/ui/views/Dependants.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TDependants::TDependants(QWidget* parent) : QDialog(parent)
{
    setObjectName("Dependants");
    setWindowTitle("Knowledge Element Dependencies");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QString("This Knowledge Element contains dependent \n")
                                + "Knowledge Elements (children). \n" + "What would you like to do?",
                            this);
    text->setObjectName("Label1");
    layout->addWidget(text);

    auto* box = new QGroupBox("Options", this);
    box->setObjectName("RadioGroup1");
    auto* boxLayout = new QVBoxLayout(box);
    Options = new QButtonGroup(this);
    const char* captions[] = {"Cancel the deletion", "Delete this Knowledge Element only",
                              "Delete this Knowledge Element and all its children"};
    // The loop index becomes the button's id, so the caption order fixes what each choice value
    // means.
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(captions[i], box);
        Options->addButton(option, i);
        boxLayout->addWidget(option);
    }
    layout->addWidget(box);

    auto* buttons = new QHBoxLayout;
    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    // As the default button, OK is also triggered by Enter.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TDependants::accept);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addStretch();
    layout->addLayout(buttons);
}

QRadioButton* TDependants::Option(int index) const { return qobject_cast<QRadioButton*>(Options->button(index)); }

void TDependants::showEvent(QShowEvent* event)
{
    // Reset on every showing, so the option marked last time is not offered again as the default.
    Option(0)->setChecked(true);
    choice_ = 0;
    QDialog::showEvent(event);
}

void TDependants::accept()
{
    // checkedId is -1 when no button is checked; that counts as 0, cancel.
    choice_ = Options->checkedId() < 0 ? 0 : Options->checkedId();
    QDialog::accept();
}

void TDependants::reject()
{
    // The close box and Escape cancel the deletion, whatever option is marked.
    choice_ = 0;
    QDialog::reject();
}

int TDependants::Execute()
{
    // The result of exec is not used: accept and reject have already stored the choice.
    exec();
    return choice_;
}
