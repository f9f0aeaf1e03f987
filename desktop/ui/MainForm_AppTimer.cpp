// TMainForm: opening tiles. The link timer `AppTimer` that completes an open
// request over DDE, and the program's own views that tiles open in.
#include <QTimer>

#include "desktop/store/AppLink.h"
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/store/OpenTiles.h"
#include "desktop/ui/MainForm.h"

void TMainForm::BuildAppTimer()
{
    AppTimer = new QTimer(this);
    AppTimer->setObjectName("AppTimer");
    AppTimer->setInterval(1000);
    connect(AppTimer, &QTimer::timeout, this, [this] { AppTimerTimer(); });
    appLink_ = std::make_unique<TAppLink>([this](bool on) { on ? AppTimer->start() : AppTimer->stop(); });
}

void TMainForm::AppTimerTimer() { appLink_->AppTimerTimer(); }

void TMainForm::ViewScrapSheet(const std::string&)
{
    // The program has no scrap-sheet viewer yet: the sheet is not shown.
}

void TMainForm::ViewSpillSet(int)
{
    // The spill lines cannot load a saved spill set yet: nothing is shown.
}

void TMainForm::ViewCabinetConfiguration(int configurationId, int switchView)
{
    LoadCabinetConfiguration(Desk, configurationId, switchView != 0);
}

void TMainForm::ViewMap(const std::string&, bool)
{
    // The program has no map view yet: the map is not shown.
}

void TMainForm::ViewMediaClip(const std::string&, double, double)
{
    // The program has no media viewer yet: the clip is not played.
}
