// TMainForm: the bench and the DDE server through which other programs hand
// link files to the desktop program.
#include <QDebug>
#include <QMenu>
#include <QPointer>

#include <utility>

#include "desktop/store/DeskItemModel.h"
#include "desktop/store/BenchIntake.h"
#include "desktop/store/TilePauses.h"
#include "desktop/ui/BenchView.h"
#include "desktop/ui/ItemPictureCommands.h"
#include "desktop/ui/KelvoServer.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/ui/views/DeskPageView.h"
#include "desktop/ui/ViewTiles.h"
#include "desktop/ui/views/DeskKeys.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/views/ShellPage.h"

void TMainForm::CreateBenchAndServer()
{
    BenchItems = new TDeskItemModel(BenchPageId, this);
    BenchView = new TBenchView(Desk, *BenchItems, BenchMain, findChild<QWidget*>("BenchTop"), this);
    BenchView->TileViews = &OwnViews();
    BenchView->AcceptDrags(*Drags);
    DesktopPage->BenchItems = BenchView;
    DeskKeys->Bench = BenchView;
    // Opening an NE item shows its tiles in the tile list window; the section
    // pictures SectionDesktop and SectionCabinets show 12 and 1.
    BenchView->ShowNETiles = [this](int neId) {
        SectionDesktop->SetImageIndex(12);
        SectionCabinets->SetImageIndex(1);
        if (view_tiles) {
            view_tiles->ShowNETiles(neId);
            view_tiles->ShowTileWindow();
            view_tiles->raise();
        }
    };
    DesktopPage->SetItemOpening(&OwnViews(), BenchView->ShowNETiles);
    // A plain press on a bench item or on the bench starts a new selection on the desktop too.
    BenchView->ClearDesktopSelection = [this] { DesktopPage->ClearDeskSelection(false); };
    BenchView->LineDrawOff = [this] { DesktopPage->UpdateLineDrawMode(false); };
    // Bench items share the desktop items' popup; its Tag 2 marks the bench.
    BenchView->ShowItemPopup = [this](int, QPoint global) {
        DesktopPage->MapFilePopup->setProperty("Tag", 2);
        DesktopPage->MapFilePopup->popup(global);
    };
    new TItemPictureCommands(Desk, *DesktopPage->MapFilePopup, *DesktopPage->ItemsView, *BenchView, *clipselection, this);
    WindowsPage->AcceptBenchDrops(*Drags, *BenchItems);

    KelvoServer = new TKelvoServer(this);
    KelvoServer->KelvoServer.OnExecuteMacro = [this](platform::dde::DdeServerConv& sender,
                                                     const std::vector<std::string>& lines,
                                                     const std::string&) { KelvoServerExecuteMacro(sender, lines); };
    // Requests that arrive before the start-up (with its intake of waiting
    // link files) is complete wait for it.
    startupHold_ = KelvoServer->HoldRequests();
    std::string error;
    if (!KelvoServer->Start(&error))
        qWarning("The DDE server %s|KelvoServer is not offered: %s", KelvoServer->Service().c_str(), error.c_str());
    // Tile creation holds the requests while it lets events run.
    Desk.Pauses.holdRequests = [server = QPointer<TKelvoServer>(KelvoServer)]() -> std::shared_ptr<void> {
        return server ? server->HoldRequests() : nullptr;
    };
    // A link file that a request waits for is taken in only while nothing holds the requests.
    Desk.Pauses.requestsHeld = [server = QPointer<TKelvoServer>(KelvoServer)] {
        return server && server->RequestsHeld();
    };
    // An activation that came while the requests were held refreshes once the hold has ended.
    connect(
        KelvoServer, &TKelvoServer::RequestsReleased, this,
        [this] {
            if (std::exchange(activationWaiting_, false))
                KelvoActivate();
        },
        Qt::QueuedConnection);
}

void TMainForm::KelvoServerExecuteMacro(platform::dde::DdeServerConv&, const std::vector<std::string>& lines)
{
    ExecuteKelvoMacro(Desk, *BenchItems, BenchView->BenchWidth(), lines);
}
