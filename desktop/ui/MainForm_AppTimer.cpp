// TMainForm: opening tiles. The link timer `AppTimer` that completes an open
// request over DDE; the program's own viewers listen to the store's events
// of tiles opened in them.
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
    ownViews_ = std::make_unique<TTileViewEvents>(Desk, *appLink_);
}

void TMainForm::AppTimerTimer() { appLink_->AppTimerTimer(); }

void TMainForm::BuildViewers()
{
    OurViewer = new TOurViewer(this);
    OurViewer->hide();
    ScrapSheetViewer = new TScrapSheetViewer([this](int tileId) { OpenTile(Desk, OwnViews(), tileId); }, this);
    ScrapSheetViewer->hide();
    clipselection = new Tclipselection(this);
    clipselection->hide();

    TStoreEvents& events = Desk.Events();
    connect(&events, &TStoreEvents::ScrapSheetOpened, ScrapSheetViewer,
            [this](const std::string& fileName) { ScrapSheetViewer->OpenScrapSheet(fileName); });
    connect(&events, &TStoreEvents::MediaClipOpened, OurViewer,
            [this](const std::string& fileName, double startSeconds, double endSeconds) {
                // Shown anew, the viewer opens the clip again and plays it from its start.
                if (OurViewer->isVisible())
                    OurViewer->close();
                OurViewer->SetClip(fileName, startSeconds, endSeconds);
                OurViewer->show();
                OurViewer->raise();
            });
    connect(&events, &TStoreEvents::SpillSetOpened, SpillPage, [this](int tileId) { SpillPage->OpenSpillTile(tileId); });
}
