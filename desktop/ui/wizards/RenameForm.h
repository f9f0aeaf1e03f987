#pragma once
// TRenameForm ("Save"): asks for the name under which something is saved;
// the edit `EditName` completes from the names that exist already (typing one
// of them updates that one). The caller reads the name after "Accept".

#include <QDialog>

class QCompleter;
class QLineEdit;
class QPushButton;
class QStringListModel;

namespace wizards {

class TRenameForm : public QDialog {
    Q_OBJECT
public:
    explicit TRenameForm(QWidget* parent = nullptr);

    // The names the edit completes from.
    void SetNames(const QStringList& names);
    QStringList Names() const;
    // Shows the dialog modally; true when closed with "Accept".
    bool Execute();
    QString Name() const;

    QLineEdit* EditName = nullptr;
    QPushButton* ButtonAccept = nullptr;
    QPushButton* ButtonCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QStringListModel* names_ = nullptr;
};

}  // namespace wizards
