#include "desktop/ui/viewers/TileViewers.h"

#include "desktop/ui/viewers/OurViewer.h"
#include "desktop/ui/viewers/ScrapSheetViewer.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/MapsPage.h"
#include "desktop/ui/views/SpillPage.h"

TTileViewers::TTileViewers(TDesktop& desk, const TViews& views) : desk_(desk), views_(views) {}

void TTileViewers::ViewScrapSheet(const std::string& fileName) { views_.scrapSheets->OpenScrapSheet(fileName); }

void TTileViewers::ViewSpillSet(int tileId) { views_.spill->OpenSpillTile(tileId); }

void TTileViewers::ViewCabinetConfiguration(int configurationId, int switchView)
{
    views_.cabinets->LoadCabinetConfiguration(configurationId, switchView != 0);
}

void TTileViewers::ViewMap(const std::string& fileName, bool fromList) { views_.maps->OpenMapFile(fileName, fromList); }

void TTileViewers::ViewMediaClip(const std::string& fileName, double startSeconds, double endSeconds)
{
    // Shown anew, the viewer opens the clip again and plays it from its start.
    TOurViewer& viewer = *views_.media;
    if (viewer.isVisible())
        viewer.close();
    viewer.SetClip(fileName, startSeconds, endSeconds);
    viewer.show();
    viewer.raise();
}
