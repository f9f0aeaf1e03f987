/*
 * Carries out the cabinet actions that involve the user: appending a row to the desk's
 * CabinetGrid, renaming a cabinet and deleting one. Renaming and deleting both locate the NE by id
 * with LocateCurrentNE, then read it from the NESearch dataset. A locked record is refused with a
 * message. The writing is left to the store calls RenameNE and DeleteCabinetNEs.
 */
#include "desktop/ui/trees/Cabinets.h"

#include <vector>

#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/trees/NECommands.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/DeskViews.h"
#include "platform/vcl/Dialogs.h"

using platform::vcl::ShowMessage;

void AppendCabinetGridRow(TDesktop& desk, int treeIndex, int neId, bool atStartup)
{
    // The grid keeps an empty last row: it is filled and a new one added below it.
    platform::vcl::RowGrid& grid = desk.CabinetGrid;
    // With RowCount 3, the blank row is index 2. It receives the values, and the count becomes 4,
    // which leaves index 3 as the new blank row.
    const int row = grid.RowCount() - 1;
    grid.SetRows(row, {"0", std::to_string(treeIndex), std::to_string(neId), atStartup ? "1" : "0"});
    grid.SetRowCount(row + 2);
}

void RenameCabinet(TDesktop& desk, int id)
{
    auto& ne = desk.Data().NESearch;
    if (!LocateCurrentNE(desk, id))
        return;
    if (ne.FieldByName("Locked").AsBoolean()) {
        ShowMessage("Sorry, this Cabinet is locked and cannot be renamed");
        return;
    }
    const std::string name = ne.FieldByName("ne_long_name").AsString();
    const auto answer = platform::vcl::InputBox("New Cabinet Name", "Cabinet Name", name);
    // Cancelling, entering only blanks or keeping the same name leaves the store untouched.
    if (answer && !IsBlank(*answer) && *answer != name)
        RenameNE(desk, id, *answer);
}

bool DeleteCabinet(TDeskViews& views, int id)
{
    TDesktop& desk = views.Desk();
    auto& ne = desk.Data().NESearch;
    if (!LocateCurrentNE(desk, id))
        return false;
    if (ne.FieldByName("Locked").AsBoolean()) {
        ShowMessage("Sorry, this Knowledge Element is locked and cannot be deleted");
        return false;
    }
    const std::string name = ne.FieldByName("ne_long_name").AsString();
    using platform::vcl::Answer;
    if (platform::vcl::MessageDlg("Press OK to delete this cabinet\r" + name, platform::vcl::Icon::Question,
                                  platform::vcl::Buttons::OkCancel)
        != Answer::Ok)
        return false;

    std::vector<int> list;
    {
        // The cabinet tree stays the acting one only while the store deletes, so that tree is put
        // right by this command while other views follow the store's events. Leaving the block
        // restores the previous acting tree, on failure too.
        const TActingTree acting(views, kCabTreeIndex);
        if (!DeleteCabinetNEs(desk, id, name, list))
            return false;
    }
    desk.CabinetsLoaded = false;
    return true;
}
