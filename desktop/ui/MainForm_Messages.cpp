// TMainForm: change notes from other running copies that share the tables,
// and the refresh they lead to when this copy is next activated.
#include "desktop/store/ActivityLog.h"
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop_Constants.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/trees/RefreshAfterChanges.h"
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
        FieldsChangedAt = now;
        WriteActivityLog(Desk, "Change to Fields");
        break;
    case ChangeTile:
        TilesChangedAt = now;
        WriteActivityLog(Desk, "Change to a Tile");
        break;
    case ChangeNE:
        NEsChangedAt = now;
        WriteActivityLog(Desk, "Change to an NE");
        break;
    case ChangeContribution:
        ContributionChangedAt = now;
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
    if (TilesChangedAt != 0) {
        TilesChangedAt = 0;
        WriteActivityLog(Desk, "Refreshing Tiles");
        Desk.Data().TileSearch.Refresh();
        Desk.Data().StriptoFile_Ref.Refresh();
        RefreshAfterTileChange(Desk);
    }
    if (NEsChangedAt != 0) {
        NEsChangedAt = 0;
        WriteActivityLog(Desk, "Refreshing NEs");
        Desk.Data().NESearch.Refresh();
        RefreshAfterNEChange(Desk);
        CabinetsPage->ApplyRemoteCabinetChanges();
    }
}
