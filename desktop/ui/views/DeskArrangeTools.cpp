/*
 * Connects the desktop page's arrangement buttons to the store's align, distribute, resize and
 * undo operations, and shows their results on the page's items view. Each operation works on the
 * rows the items view reports as selected and returns the rows it placed. ShowPlaced reselects
 * those rows and lays out their captions again. The choice dialogs are fetched or made on first
 * use and then kept.
 */
#include "desktop/ui/views/DeskArrangeTools.h"

#include <QToolButton>

#include <optional>
#include <vector>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/store/DeskArrange.h"
#include "desktop/store/DeskLines.h"
#include "desktop/ui/views/DeskItemsView.h"
#include "desktop/ui/views/DeskPageView.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/wizards/ArrangeDialogs.h"

namespace views {

using desktop::components::TKelvoDeskImage;

TDeskArrangeTools::TDeskArrangeTools(TDesktop& desk, TDesktopPage& page) : QObject(&page), desk_(desk), page_(page)
{
    setObjectName("DeskArrangeTools");
    connect(page_.AlignShapes, &QToolButton::clicked, this, &TDeskArrangeTools::AlignObjectsClick);
    connect(page_.DistributeShapes, &QToolButton::clicked, this, &TDeskArrangeTools::DistributeShapesClick);
    for (QToolButton* size : {page_.ResetSize, page_.MakeLarger, page_.MakeSmaller})
        connect(size, &QToolButton::clicked, this, [this, size] { ReSizeClick(size->property("Tag").toInt()); });
    connect(page_.UndoDesktop, &QToolButton::clicked, this, &TDeskArrangeTools::UndoButtonClick);
}

void TDeskArrangeTools::SetDialogs(std::function<wizards::TAlignmentWizard&()> align,
                                   std::function<wizards::TDistributionWizard&()> distribute)
{
    alignDialog_ = std::move(align);
    distributeDialog_ = std::move(distribute);
}

void TDeskArrangeTools::ShowPlaced(const std::vector<int>& rows)
{
    for (int row : rows)
        if (TKelvoDeskImage* control = page_.ItemsView->Control(row)) {
            LayoutDeskItemCaption(control);
            page_.ItemsView->Select(control, 1);
        }
    page_.ItemsView->UpdateDesktopScrollHints();
}

void TDeskArrangeTools::AlignObjectsClick()
{
    // Made once: the provider's dialog belongs to the window, while a dialog made here is parented
    // to the page and freed with it.
    if (!align_)
        align_ = alignDialog_ ? &alignDialog_() : new wizards::TAlignmentWizard(&page_);
    // A mode of 0 returns before anything is changed.
    const int mode = align_->Execute();
    if (mode == 0)
        return;
    // No item selected (a stale enabled button): nothing to align.
    const std::vector<int> rows =
        AlignDeskItems(desk_, *page_.GridData, page_.GridConnLines, page_.ItemsView->SelectedRows(), mode);
    if (rows.empty())
        return;
    ShowPlaced(rows);
    // The second flag is set only when more than two rows were aligned.
    page_.EnableArrangeButtons(true, rows.size() > 2);
}

void TDeskArrangeTools::DistributeShapesClick()
{
    if (!distribute_)
        distribute_ = distributeDialog_ ? &distributeDialog_() : new wizards::TDistributionWizard(&page_);
    const int mode = distribute_->Execute();
    if (mode == 0)
        return;
    // Fewer than two items selected: there is no gap to share.
    const std::vector<int> rows =
        DistributeDeskItems(desk_, *page_.GridData, page_.GridConnLines, page_.ItemsView->SelectedRows(), mode);
    if (rows.empty())
        return;
    ShowPlaced(rows);
    page_.EnableArrangeButtons(true, true);
}

void TDeskArrangeTools::ReSizeClick(int tag)
{
    const std::vector<int> rows = page_.ItemsView->SelectedRows();
    // The frames are erased while the items change size, and drawn again at the new size.
    for (int row : rows)
        if (TKelvoDeskImage* control = page_.ItemsView->Control(row)) {
            control->SetSelected(false);
            control->update();
        }
    // An empty result still refreshes the scroll hints through ShowPlaced.
    ShowPlaced(ReSizeDeskItems(desk_, *page_.GridData, page_.GridConnLines, rows, tag));
    page_.EnableSizeButtons(true);
}

void TDeskArrangeTools::UndoButtonClick()
{
    // The step is read first: its end and start ids are used after UndoLastConnect to lay the two
    // items' captions out again.
    const std::optional<TConnectStep> step = LastConnectStep(page_.GridUndo);
    if (!step || !UndoLastConnect(desk_, *page_.GridData, *page_.GridConnLines, page_.GridUndo))
        return;
    for (int id : {step->EndId, step->StartId})
        if (TKelvoDeskImage* control = page_.ItemsView->ControlOf(id))
            LayoutDeskItemCaption(control);
    // Only one step back: the button is disabled once it has been used.
    page_.UndoDesktop->setEnabled(false);
}

}  // namespace views
