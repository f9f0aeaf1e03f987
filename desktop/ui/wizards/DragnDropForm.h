#pragma once
// TDragnDropForm ("Import Files and Folders as NEs and Tiles"): asks whether
// files dropped on an NE tree are copied into the store or linked where they
// lie. Its result: Cancel, Yes for "Copy", No for "Link". It also holds the
// off-screen lists with which a drop walks a folder: `DirectoryListBox1`
// (the sub-folders) and `FileListBox1` (the files, hidden ones included).

#include <QDialog>

#include <string>

#include "platform/vcl/Dialogs.h"

class QListWidget;
class QPushButton;

namespace wizards {

class TDragnDropForm : public QDialog {
    Q_OBJECT
public:
    explicit TDragnDropForm(QWidget* parent = nullptr);

    // Shows the dialog modally, centred on its parent: Cancel, Yes (Copy) or No (Link).
    platform::vcl::Answer Execute();
    platform::vcl::Answer Result() const { return result_; }

    // Fills the two hidden lists with the sub-folders and the files of a
    // folder, by name; both are empty for a folder that cannot be read.
    void ListFolder(const std::string& folder);

    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonCopy = nullptr;
    QPushButton* ButtonLink = nullptr;
    QListWidget* DirectoryListBox1 = nullptr;
    QListWidget* FileListBox1 = nullptr;

    void reject() override;

private:
    void Finish(platform::vcl::Answer answer);

    platform::vcl::Answer result_ = platform::vcl::Answer::Cancel;
};

}  // namespace wizards
