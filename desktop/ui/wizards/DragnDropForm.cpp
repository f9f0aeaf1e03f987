/*
 * Implements a modal three-way question. Cancel, Copy and Link map to the answers Cancel, Yes and
 * No. Finish records the answer and closes the dialog. Execute resets the answer, centres the
 * dialog on its parent, runs it and returns the recorded answer. The reject override makes Escape
 * and the close box give Cancel. ListFolder refills the two hidden lists from ListFolderEntries,
 * one list entry per folder or file name.
 */
#include "desktop/ui/wizards/DragnDropForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/store/FolderTreeImport.h"

using platform::vcl::Answer;

namespace wizards {

TDragnDropForm::TDragnDropForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName("DragnDropForm");
    setWindowTitle("Import Files and Folders as NEs and Tiles");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    // Each text line gets its own label, stacked above the buttons.
    for (const char* line : {"Do you wish to make a COPY of the document in the Kelvo or",
                             "leave the document where it is and create a LINK?"})
        layout->addWidget(new QLabel(line, this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ButtonCancel = new QPushButton("Cancel", this);
    ButtonCancel->setObjectName("ButtonCancel");
    ButtonCopy = new QPushButton("Copy", this);
    ButtonCopy->setObjectName("ButtonCopy");
    ButtonLink = new QPushButton("Link", this);
    ButtonLink->setObjectName("ButtonLink");
    for (QPushButton* button : {ButtonCancel, ButtonCopy, ButtonLink}) {
        // No button becomes the default, so Enter presses none of them.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { Finish(Answer::Cancel); });
    connect(ButtonCopy, &QPushButton::clicked, this, [this] { Finish(Answer::Yes); });
    connect(ButtonLink, &QPushButton::clicked, this, [this] { Finish(Answer::No); });

    // The off-screen lists: never shown.
    DirectoryListBox1 = new QListWidget(this);
    DirectoryListBox1->setObjectName("DirectoryListBox1");
    DirectoryListBox1->hide();
    FileListBox1 = new QListWidget(this);
    FileListBox1->setObjectName("FileListBox1");
    FileListBox1->hide();
}

Answer TDragnDropForm::Execute()
{
    // The answer is reset so a reused form returns nothing from an earlier run.
    result_ = Answer::Cancel;
    if (QWidget* owner = parentWidget())
        move(owner->geometry().center() - rect().center());
    // The return value of exec() is not used; the answer comes only from result_.
    exec();
    return result_;
}

void TDragnDropForm::Finish(Answer answer)
{
    result_ = answer;
    // QDialog::reject is called directly, so the override does not overwrite the answer recorded
    // here.
    if (answer == Answer::Cancel)
        QDialog::reject();
    else
        accept();
}

void TDragnDropForm::reject()
{
    // Escape and the close box cancel.
    result_ = Answer::Cancel;
    QDialog::reject();
}

void TDragnDropForm::ListFolder(const std::string& folder)
{
    // Both lists are cleared first, so a folder that cannot be read leaves nothing from the
    // previous listing.
    DirectoryListBox1->clear();
    FileListBox1->clear();
    const TFolderListing listing = ListFolderEntries(folder);
    for (const std::string& name : listing.Folders)
        DirectoryListBox1->addItem(QString::fromStdString(name));
    for (const std::string& name : listing.Files)
        FileListBox1->addItem(QString::fromStdString(name));
}

}  // namespace wizards
