#pragma once
// TDependants ("Knowledge Element Dependencies"): asks what to do with an NE
// that has children before it is deleted: cancel, delete this NE only (its
// children move up a level) or delete it with all its children.

#include <QDialog>

class QButtonGroup;
class QPushButton;
class QRadioButton;

class TDependants : public QDialog {
    Q_OBJECT

public:
    explicit TDependants(QWidget* parent = nullptr);

    // Shows the dialog modally, centred on its parent; returns the choice:
    // 0 cancel, 1 this NE only, 2 this NE and all its children. Any way of
    // closing it other than OK cancels.
    int Execute();
    // The result of the last showing.
    int Choice() const { return choice_; }

    QButtonGroup* Options = nullptr;
    QRadioButton* Option(int index) const;
    QPushButton* OKButton = nullptr;

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int choice_ = 0;
};
