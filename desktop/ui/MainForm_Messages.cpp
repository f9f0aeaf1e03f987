// TMainForm: change notes from other running copies that share the tables,
// and the refresh they lead to when this copy is next activated.
#include "desktop/store/ActivityLog.h"
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop_Constants.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/trees/RefreshAfterChanges.h"
#include "desktop/ui/KelvoServer.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/DesktopPage.h"
#include "platform/vcl/DateTime.h"

void TMainForm::DefaultHandler(unsigned message, std::intptr_t wParam, std::intptr_t lParam)
{
    if (message != Desk.ChangeNotifyMessage)
        return;
    // A note this copy broadcast itself is dropped.
    if (wParam != static_cast<std::intptr_t>(handle_))
        WMMYMessage(lParam);
}

void TMainForm::WMMYMessage(std::intptr_t lParam)
{
    const double now = platform::vcl::Now();
    switch (lParam) {
    case ChangeFields:
        pending_.Fields = now;
        WriteActivityLog(Desk, "Change to Fields");
        break;
    case ChangeTile:
        pending_.Tiles = now;
        WriteActivityLog(Desk, "Change to a Tile");
        break;
    case ChangeNE:
        pending_.NEs = now;
        WriteActivityLog(Desk, "Change to an NE");
        break;
    case ChangeContribution:
        pending_.Contribution = now;
        WriteActivityLog(Desk, "Change to Contribution");
        break;
    default:
        break;
    }
}

void TMainForm::KelvoActivate()
{
    if (Desk.StartingUp || startupFailed_)
        return;
    // An operation that lets events run while its transaction is open (a tile
    // creation, the deleting part of a long deletion) holds the requests from
    // outside. The refresh reads the store and may repair it, which inside
    // that transaction would see half of the operation and become part of
    // it: it waits for its end, and for the end of a whole deletion, whose
    // NEs the views still show while it reads them.
    if ((KelvoServer && KelvoServer->RequestsHeld()) || Desk.LongDeletions > 0) {
        activationWaiting_ = true;
        return;
    }
    if (pending_.Tiles != 0) {
        pending_.Tiles = 0;
        WriteActivityLog(Desk, "Refreshing Tiles");
        Desk.Data().TileSearch.Refresh();
        Desk.Data().StriptoFile_Ref.Refresh();
        RefreshAfterTileChange(Desk);
    }
    if (pending_.NEs != 0) {
        pending_.NEs = 0;
        WriteActivityLog(Desk, "Refreshing NEs");
        Desk.Data().NESearch.Refresh();
        RefreshAfterNEChange(Desk);
        // A cabinet view built later reads the cabinets as they are then.
        if (views_->LateViewsReady())
            views_->Cabinets().ApplyRemoteCabinetChanges();
    }
}
