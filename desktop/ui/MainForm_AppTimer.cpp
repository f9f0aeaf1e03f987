// TMainForm: opening tiles. The link timer `AppTimer` that completes an open
// request over DDE, and the program's own views and viewers that tiles open in.
#include <QTimer>

#include "desktop/store/AppLink.h"
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/store/OpenTiles.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/views/SpillPage.h"
#include "desktop/ui/viewers/ClipSelection.h"
#include "desktop/ui/viewers/OurViewer.h"
#include "desktop/ui/viewers/ScrapSheetViewer.h"

void TMainForm::BuildAppTimer()
{
    AppTimer = new QTimer(this);
    AppTimer->setObjectName("AppTimer");
    AppTimer->setInterval(1000);
    connect(AppTimer, &QTimer::timeout, this, [this] { AppTimerTimer(); });
    appLink_ = std::make_unique<TAppLink>([this](bool on) { on ? AppTimer->start() : AppTimer->stop(); });
}

void TMainForm::AppTimerTimer() { appLink_->AppTimerTimer(); }

void TMainForm::BuildViewers()
{
    OurViewer = new TOurViewer(this);
    OurViewer->hide();
    ScrapSheetViewer = new TScrapSheetViewer([this](int tileId) { OpenTile(Desk, *this, tileId); }, this);
    ScrapSheetViewer->hide();
    clipselection = new Tclipselection(this);
    clipselection->hide();
}

void TMainForm::ViewScrapSheet(const std::string& fileName) { ScrapSheetViewer->OpenScrapSheet(fileName); }

void TMainForm::ViewSpillSet(int tileId) { SpillPage->OpenSpillTile(tileId); }

void TMainForm::ViewCabinetConfiguration(int configurationId, int switchView)
{
    LoadCabinetConfiguration(Desk, configurationId, switchView != 0);
}

void TMainForm::ViewMap(const std::string&, bool)
{
    // The program has no map view yet: the map is not shown.
}

void TMainForm::ViewMediaClip(const std::string& fileName, double startSeconds, double endSeconds)
{
    // Shown anew, the viewer opens the clip again and plays it from its start.
    if (OurViewer->isVisible())
        OurViewer->close();
    OurViewer->SetClip(fileName, startSeconds, endSeconds);
    OurViewer->show();
    OurViewer->raise();
}
