/*
 * Builds modal choice dialogs from a table of groups. Each group becomes a box holding a row of
 * command buttons. A click on a command button stores that button's tag and accepts the dialog.
 * Cancel always stores 0 and rejects. Execute runs the dialog and returns the stored tag. The
 * subclasses only supply captions and tags.
 */
#include "desktop/ui/wizards/ArrangeDialogs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace wizards {

TArrangeDialog::TArrangeDialog(const char* name, const QString& caption, const std::vector<TGroup>& groups,
                               QWidget* parent)
    : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    for (const TGroup& group : groups) {
        auto* box = new QGroupBox(group.caption, this);
        auto* row = new QHBoxLayout(box);
        for (const TChoice& choice : group.choices) {
            auto* button = new QPushButton(choice.caption, box);
            // For example, tag 3 gives the object name "Button3".
            button->setObjectName(QString("Button%1").arg(choice.tag));
            // With auto-default off, focusing a button does not make it the default, so Enter does
            // not press it.
            button->setAutoDefault(false);
            // The tag is copied into the lambda by value, because `choice` refers into `groups`,
            // which the constructor does not keep.
            const int tag = choice.tag;
            connect(button, &QPushButton::clicked, this, [this, tag] { Choose(tag); });
            // A repeated tag replaces the earlier map entry, but both buttons still send their tag
            // when clicked.
            buttons_[tag] = button;
            row->addWidget(button);
        }
        layout->addWidget(box);
    }
    ButtonCancel = new QPushButton("Cancel", this);
    ButtonCancel->setObjectName("ButtonCancel");
    ButtonCancel->setAutoDefault(false);
    // Cancel is stored last, so Button(0) returns Cancel even if a choice also used tag 0.
    buttons_[0] = ButtonCancel;
    connect(ButtonCancel, &QPushButton::clicked, this, [this] {
        tag_ = 0;
        reject();
    });
    layout->addWidget(ButtonCancel, 0, Qt::AlignHCenter);
}

QPushButton* TArrangeDialog::Button(int tag) const
{
    const auto it = buttons_.find(tag);
    return it == buttons_.end() ? nullptr : it->second;
}

void TArrangeDialog::Choose(int tag)
{
    // The tag is set before accept(), so exec() has already returned with it in place.
    tag_ = tag;
    accept();
}

int TArrangeDialog::Execute()
{
    // Resetting first means a reused dialog never returns a tag left over from an earlier run.
    tag_ = 0;
    // Any close other than a command button (Escape, the close box) leaves Tag 0.
    if (exec() != QDialog::Accepted)
        tag_ = 0;
    return tag_;
}

// For example, clicking "Bottom" makes Execute return 3, and clicking "Middle" returns 5.
TAlignmentWizard::TAlignmentWizard(QWidget* parent)
    : TArrangeDialog("AlignmentWizard", "Align Shapes",
                     {{"Up/Down alignment", {{"Top", 1}, {"Center", 2}, {"Bottom", 3}}},
                      {"Left/Right alignment", {{"Left", 4}, {"Middle", 5}, {"Right", 6}}}},
                     parent)
{
}

// The numbering differs from the alignment dialog. "Center" here is 2 in the up/down group and 6
// in the left/right group.
TDistributionWizard::TDistributionWizard(QWidget* parent)
    : TArrangeDialog("DistributionWizard", "Distribute Shapes",
                     {{"Up/Down distribution", {{"Space", 1}, {"Center", 2}, {"Bottom", 3}, {"Top", 4}}},
                      {"Left/Right distribution", {{"Space", 5}, {"Center", 6}, {"Right", 7}, {"Left", 8}}}},
                     parent)
{
}

}  // namespace wizards
