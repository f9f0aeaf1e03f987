/*
 * Builds the Save dialog: a label, a line edit with a completer over names_, and the Accept and
 * Cancel buttons. SetNames replaces the completer's list, Execute runs the dialog modally, and
 * Name reads the edit afterwards.
 */
#include "desktop/ui/wizards/RenameForm.h"

#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTimer>
#include <QVBoxLayout>

namespace wizards {

TRenameForm::TRenameForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("RenameForm");
    setWindowTitle("Save");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel("Enter new name (type an existing name to update)", this);
    label->setObjectName("Label1");
    layout->addWidget(label);
    EditName = new QLineEdit(this);
    EditName->setObjectName("EditName");
    // The completer reads this model, so SetNames changes what is offered without building a new
    // completer.
    names_ = new QStringListModel(this);
    auto* completer = new QCompleter(names_, this);
    // Inline completion fills in the rest of a matching name as selected text, ignoring case, so
    // typing the start of an existing name offers that name.
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    EditName->setCompleter(completer);
    layout->addWidget(EditName);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ButtonAccept = new QPushButton("Accept", this);
    ButtonAccept->setObjectName("ButtonAccept");
    // As the default button, Accept is pressed by Return in the edit.
    ButtonAccept->setDefault(true);
    ButtonCancel = new QPushButton("Cancel", this);
    ButtonCancel->setObjectName("ButtonCancel");
    ButtonCancel->setAutoDefault(false);
    buttons->addWidget(ButtonAccept);
    buttons->addWidget(ButtonCancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(ButtonAccept, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TRenameForm::SetNames(const QStringList& names) { names_->setStringList(names); }

QStringList TRenameForm::Names() const { return names_->stringList(); }

bool TRenameForm::Execute() { return exec() == QDialog::Accepted; }

QString TRenameForm::Name() const { return EditName->text(); }

void TRenameForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The edit takes the focus once the window is up.
    EditName->setFocus();
    // Asked again from the event loop once the show has been handled, since a focus set during the
    // show event itself may not hold.
    QTimer::singleShot(0, EditName, [this] { EditName->setFocus(); });
}

}  // namespace wizards
