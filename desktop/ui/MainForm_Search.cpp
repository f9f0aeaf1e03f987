// TMainForm: the search window and the items of the search menu that open it.
#include <QAction>
#include <QMenu>

#include "desktop/ui/MainForm.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/ui/search/SearchResults.h"

void TMainForm::BuildSearchWindow()
{
    for (const char* name : {"SearchTiles1", "SearchNEs1", "OpenLastSearch1"})
        if (auto* item = PopupSearch->findChild<QAction*>(name))
            connect(item, &QAction::triggered, this, [this, item] { OpenSearchClick(item); });
}

TSearchResults& TMainForm::SearchWindow()
{
    // Made when it is first opened: the start-up does not build a window it does not show.
    if (SearchResults)
        return *SearchResults;
    SearchResults = new TSearchResults(Desk, views_->Trees(), views_->Drags(), this);
    // A double click on a tile row opens it through the store; views of the program hear it as an event.
    SearchResults->TileViews = &OwnViews();
    // The drag state that every drag object's start shows on the bench's animation ends with an NE drag of the window.
    connect(SearchResults, &TSearchResults::NEDragEnded, this, [this] {
        AniWizard->SetFrame(0);
        AniWizard->Start(0, 4);
    });
    // The view set stays the last of the window's children, so that it outlives the search window too.
    views_->setParent(nullptr);
    views_->setParent(this);
    return *SearchResults;
}

void TMainForm::OpenSearchClick(QAction* item)
{
    TSearchResults& window = SearchWindow();
    window.SetTag(item->data().toInt());
    window.hide();
    window.show();
    window.raise();
    window.activateWindow();
}
