#pragma once
// The choice dialogs of the desktop's arrangement tools: TAlignmentWizard
// ("Align Shapes") and TDistributionWizard ("Distribute Shapes"). Each
// command button copies its own Tag into the dialog's Tag and closes it with
// OK; "Cancel" closes it with Tag 0. The desktop's align and distribute
// commands read the Tag.

#include <QDialog>

#include <map>
#include <vector>

class QPushButton;

namespace wizards {

class TArrangeDialog : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog modally with Tag 0; returns the Tag it closed with.
    int Execute();
    int Tag() const { return tag_; }

    // The command button of a Tag (0 is "Cancel"); none for another Tag.
    QPushButton* Button(int tag) const;
    QPushButton* ButtonCancel = nullptr;

protected:
    struct TChoice {
        const char* caption;
        int tag;
    };
    struct TGroup {
        const char* caption;
        std::vector<TChoice> choices;
    };
    TArrangeDialog(const char* name, const QString& caption, const std::vector<TGroup>& groups, QWidget* parent);

private:
    void Choose(int tag);

    int tag_ = 0;
    std::map<int, QPushButton*> buttons_;
};

class TAlignmentWizard : public TArrangeDialog {
    Q_OBJECT
public:
    // The Tags: 0 Cancel; up/down Top 1, Center 2, Bottom 3; left/right Left 4, Middle 5, Right 6.
    explicit TAlignmentWizard(QWidget* parent = nullptr);
};

class TDistributionWizard : public TArrangeDialog {
    Q_OBJECT
public:
    // The Tags: 0 Cancel; up/down Space 1, Center 2, Bottom 3, Top 4;
    // left/right Space 5, Center 6, Right 7, Left 8.
    explicit TDistributionWizard(QWidget* parent = nullptr);
};

}  // namespace wizards
