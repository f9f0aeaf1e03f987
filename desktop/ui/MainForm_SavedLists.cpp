// TMainForm: saving spill and cabinet configurations under a name, and the
// list manager of the pages, cabinets and saved configurations (TSavedLists).
#include <QToolButton>

#include "desktop/ui/MainForm.h"
#include "desktop/ui/SavedLists.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/SpillPage.h"
#include "desktop/ui/wizards/ManageLists.h"

void TMainForm::BuildSavedLists()
{
    ManageLists = new wizards::TManageLists(this);
    TSavedLists::TWindowParts parts;
    parts.Window = this;
    parts.RenameForm = RenameForm;
    parts.ManageLists = ManageLists;
    parts.DesktopPage = DesktopPage;
    parts.CabinetsPage = CabinetsPage;
    parts.SpillPage = SpillPage;
    parts.Spills1 = Spills1;
    parts.Spills2 = Spills2;
    parts.ManagemySpills1 = ManagemySpills1;
    parts.ManagemyConfigurations1 = ManagemyConfigurations1;
    SavedLists = new TSavedLists(Desk, parts, this);

    // The views' save buttons, and "Clear Panels" saving the panels first when asked.
    connect(SpillPage->SaveSpill, &QToolButton::clicked, this, [this] { SaveLists(SpillPage->SaveSpill); });
    connect(CabinetsPage->SaveThisConfiguration, &QToolButton::clicked, this,
            [this] { SaveLists(CabinetsPage->SaveThisConfiguration); });
    CabinetsPage->SaveThisConfigurationList = [this] { SaveThisList(9); };
}

void TMainForm::SaveLists(QObject* sender) { SavedLists->SaveLists(sender); }

void TMainForm::SaveThisList(int kind) { SavedLists->SaveThisList(kind); }

void TMainForm::ManageList(QObject* sender) { SavedLists->ManageList(sender); }
