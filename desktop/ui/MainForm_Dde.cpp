// TMainForm: the bench (built by the view set) and the DDE server through
// which other programs hand link files to the desktop program.
#include <QDebug>
#include <QPointer>

#include <utility>

#include "desktop/store/DeskItemModel.h"
#include "desktop/store/BenchIntake.h"
#include "desktop/store/TilePauses.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/ui/KelvoServer.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/views/DeskKeys.h"

void TMainForm::CreateBenchAndServer()
{
    views_->BuildBench();
    DeskKeys->Bench = &views_->Bench();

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
    // A box that waits for the user lets requests be served meanwhile, but
    // not before the start-up's intake is done (the store may not be open
    // yet) nor inside an open store transaction, which they would become part of.
    KelvoServer->ServesDuringUserWait = [this] { return !startupHold_ && !Desk.Session().InTransaction(); };
    // An activation that came while the requests were held, or during a
    // deletion, refreshes once the hold or the deletion has ended.
    const auto activateWaiting = [this] {
        if (std::exchange(activationWaiting_, false))
            KelvoActivate();
    };
    connect(KelvoServer, &TKelvoServer::RequestsReleased, this, activateWaiting, Qt::QueuedConnection);
    connect(&Desk.Events(), &TStoreEvents::LongDeletionEnded, this, activateWaiting, Qt::QueuedConnection);
}

void TMainForm::KelvoServerExecuteMacro(platform::dde::DdeServerConv&, const std::vector<std::string>& lines)
{
    ExecuteKelvoMacro(Desk, views_->BenchItems(), views_->Bench().BenchWidth(), lines);
}
