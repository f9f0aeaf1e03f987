// TMainForm: the search window and the items of the search menu that open it.
#include <QAction>
#include <QMenu>

#include "desktop/components/pictures/Pictures.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/ui/search/SearchResults.h"

void TMainForm::BuildSearchWindow()
{
    SearchResults = new TSearchResults(Desk, *Drags, this);
    SearchResults->TileViews = this;
    // While an NE is dragged from the search window the bench's animation shows its drag state.
    connect(SearchResults, &TSearchResults::NEDragStarted, this, [this] {
        AniWizard->Stop();
        AniWizard->SetFrame(desktop::pictures::AniWizardDragFrame);
    });
    connect(SearchResults, &TSearchResults::NEDragEnded, this, [this] { AniWizard->Start(0, 4); });
    for (const char* name : {"SearchTiles1", "SearchNEs1", "OpenLastSearch1"})
        if (auto* item = PopupSearch->findChild<QAction*>(name))
            connect(item, &QAction::triggered, this, [this, item] { OpenSearchClick(item); });
}

void TMainForm::OpenSearchClick(QAction* item)
{
    SearchResults->SetTag(item->data().toInt());
    SearchResults->hide();
    SearchResults->show();
    SearchResults->raise();
    SearchResults->activateWindow();
}
