/*
 * Hands a viewer request returned by a tile opening to the viewer or view for its kind: std::visit
 * picks the private Show overload matching the request's alternative. Each overload does nothing
 * when its viewer or view function was not supplied.
 */
#include "desktop/ui/viewers/TileViewers.h"

#include "desktop/ui/viewers/OurViewer.h"
#include "desktop/ui/viewers/ScrapSheetViewer.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/MapsPage.h"
#include "desktop/ui/views/SpillPage.h"

TTileViewers::TTileViewers(TDesktop& desk, const TViews& views) : desk_(desk), views_(views) {}

void TTileViewers::Show(const std::optional<TViewerRequest>& request)
{
    // An empty optional shows nothing.
    if (request)
        std::visit([this](const auto& shown) { Show(shown); }, *request);
}

void TTileViewers::Show(const TScrapSheetRequest& request)
{
    if (views_.scrapSheets)
        views_.scrapSheets->OpenScrapSheet(request.file);
}

void TTileViewers::Show(const TSpillSetRequest& request)
{
    // The spill view comes from its function, which may build it; a null result is skipped.
    if (views::TSpillPage* spill = views_.spill ? views_.spill() : nullptr)
        spill->OpenSpillTile(request.tileId);
}

void TTileViewers::Show(const TCabinetConfigurationRequest& request)
{
    if (views::TCabinetPage* cabinets = views_.cabinets ? views_.cabinets() : nullptr)
        cabinets->LoadCabinetConfiguration(request.id, request.switchView);
}

void TTileViewers::Show(const TMapRequest& request)
{
    if (views_.maps)
        views_.maps()->OpenMapFile(request.file, request.fromList);
}

void TTileViewers::Show(const TMediaClipRequest& request)
{
    if (!views_.media)
        return;
    // Shown anew, the viewer opens the clip again and plays it from its start.
    TOurViewer& viewer = *views_.media;
    // Closing a visible viewer runs its close handling and stops the old clip, so showing it again
    // reopens the new clip from its start through FormShow's timer.
    if (viewer.isVisible())
        viewer.close();
    viewer.SetClip(request.file, request.start, request.end);
    viewer.show();
    viewer.raise();
}
