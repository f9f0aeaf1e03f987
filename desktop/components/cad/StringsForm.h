#pragma once
// TfrmStrings: the String List Editor, a small dialog in which the user types
// the lines of a text shape drawn with the mouse. A label counts the lines
// as they change; Clear empties them; OK and Cancel close the dialog.

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace desktop::components::cad {

class TfrmStrings : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStrings(QWidget* parent = nullptr);

    // The editor's lines; a line break at the very end starts no new line.
    QStringList GetStrings() const;
    void SetStrings(const QStringList& lines);

    QLabel* lblCount;
    QPlainTextEdit* redStrings;
    QPushButton* btnClear;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // "1 line", else the count followed by "lines".
    static QString CountText(int count);

private slots:
    void redStringsChange();
    void btnClearClick();
};

}  // namespace desktop::components::cad
