// TMainForm: change notes from other running copies that share the tables,
// and the refresh they lead to when this copy is next activated.
#include "desktop/store/ActivityLog.h"
#include "desktop/store/Cabinets.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop_Constants.h"
#include "desktop/store/Globals.h"
#include "desktop/store/RefreshAfterChanges.h"
#include "desktop/ui/MainForm.h"
#include "platform/vcl/DateTime.h"

void TMainForm::DefaultHandler(unsigned message, std::intptr_t wParam, std::intptr_t lParam)
{
    if (message != ChangeNotifyMessage)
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
        WriteActivityLog("Change to Fields");
        break;
    case ChangeTile:
        TilesChangedAt = now;
        WriteActivityLog("Change to a Tile");
        break;
    case ChangeNE:
        NEsChangedAt = now;
        WriteActivityLog("Change to an NE");
        break;
    case ChangeContribution:
        ContributionChangedAt = now;
        WriteActivityLog("Change to Contribution");
        break;
    default:
        break;
    }
}

void TMainForm::KelvoActivate()
{
    if (!Cab_Data || StartingUp || startupFailed_)
        return;
    if (TilesChangedAt != 0) {
        TilesChangedAt = 0;
        WriteActivityLog("Refreshing Tiles");
        Cab_Data->TileSearch.Refresh();
        Cab_Data->StriptoFile_Ref.Refresh();
        RefreshAfterTileChange(BenchItems);
    }
    if (NEsChangedAt != 0) {
        NEsChangedAt = 0;
        WriteActivityLog("Refreshing NEs");
        Cab_Data->NESearch.Refresh();
        // RefreshAfterNEChange (refresh after changes) redraws the titles and items here.
        ApplyRemoteCabinetChanges();
    }
}
