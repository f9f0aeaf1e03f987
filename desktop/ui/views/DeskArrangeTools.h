#pragma once
// The desktop toolbar's arrangement tools on the selected desk items (style
// 1, in row order): "Align Shapes" and "Distribute Shapes" through their
// choice dialogs, the three size buttons ("Reset Size", "Make Larger",
// "Make Smaller", by their Tags 1 to 3) and "Undo" of the last line drawn.
// Alignment and distribution change the page's model until the page is
// saved; sizes and undo are stored at once. The items stay selected.

#include <QObject>

#include <functional>
#include <vector>

class TDesktop;

namespace wizards {
class TAlignmentWizard;
class TDistributionWizard;
}  // namespace wizards

namespace views {

class TDesktopPage;

class TDeskArrangeTools : public QObject {
    Q_OBJECT
public:
    // Wires the page's tool buttons (its command area must be built).
    TDeskArrangeTools(TDesktop& desk, TDesktopPage& page);

    // Where the choice dialogs come from (the window's, made when first
    // asked for); without them the tools make their own when first needed.
    void SetDialogs(std::function<wizards::TAlignmentWizard&()> align,
                    std::function<wizards::TDistributionWizard&()> distribute);

    void AlignObjectsClick();
    void DistributeShapesClick();
    // The size buttons: Tag 1 48 x 48, 2 four larger, 3 four smaller (never below 36).
    void ReSizeClick(int tag);
    void UndoButtonClick();

private:
    // The rows placed are shown selected with their captions laid out again.
    void ShowPlaced(const std::vector<int>& rows);

    TDesktop& desk_;
    TDesktopPage& page_;
    std::function<wizards::TAlignmentWizard&()> alignDialog_;
    std::function<wizards::TDistributionWizard&()> distributeDialog_;
    wizards::TAlignmentWizard* align_ = nullptr;
    wizards::TDistributionWizard* distribute_ = nullptr;
};

}  // namespace views
