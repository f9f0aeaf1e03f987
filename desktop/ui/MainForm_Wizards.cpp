// TMainForm: the wizards and the small dialogs, and the commands that open
// the wizards from the item popup.
#include <QMenu>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/DeskArrangeTools.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/wizards/ArrangeDialogs.h"
#include "desktop/ui/wizards/DragnDropForm.h"
#include "desktop/ui/views/SpillPage.h"
#include "desktop/ui/wizards/LocalTree.h"
#include "desktop/ui/wizards/NEWizard.h"
#include "desktop/ui/wizards/RenameForm.h"
#include "desktop/ui/wizards/TileWizard.h"

using desktop::components::TKelvoTreeView;

// Creates the wizards and small dialogs as children of the window. DesktopPage and its
// ArrangeTools must already exist, because the alignment and distribution dialogs are handed to
// them here. The host hooks below read CabinetsPage, SpillPage and LocalTree only when they are
// called, not while they are installed.
void TMainForm::BuildWizards()
{
    NEWizard = new wizards::TNEWizard(Desk, this);
    TileWizard = new wizards::TTileWizard(Desk, this);
    AlignmentWizard = new wizards::TAlignmentWizard(this);
    DistributionWizard = new wizards::TDistributionWizard(this);
    DesktopPage->ArrangeTools->SetDialogs(AlignmentWizard, DistributionWizard);
    LocalTree = new wizards::TLocalTree(this);
    RenameForm = new wizards::TRenameForm(this);
    DragnDropForm = new wizards::TDragnDropForm(this);

    // The wizards' trees use the cabinet view's NE menu.
    for (wizards::TWizardForm* wizard : std::initializer_list<wizards::TWizardForm*>{NEWizard, TileWizard}) {
        // A press in a wizard's tree makes that tree the cabinet view's current NE tree, so the
        // shared NE menu acts on it.
        wizard->Host.TreePressed = [this](TKelvoTreeView* tree) { CabinetsPage->CurrentNETree = tree; };
        wizard->Host.PopupNETree = [this](TKelvoTreeView* tree, const QPoint& global) {
            CabinetsPage->CurrentNETree = tree;
            // The clear entry of the shared NE menu is hidden for a wizard's tree before the menu
            // pops up at the global point.
            CabinetsPage->ClearthisNETree->setVisible(false);
            CabinetsPage->PopupNETree->popup(global);
        };
        wizard->Host.SwitchView = [this](int view) { SwitchView(view); };
    }

    // The spill lines' trees are shown in the local-tree window.
    for (TKelvoTreeView* tree : SpillTree)
        LocalTree->HostTree(tree);
    // The spill view asks for its trees to be shown through this hook, which forwards the caption
    // and tree to the local-tree window.
    SpillPage->ShowLocalTree = [this](const QString& caption, TKelvoTreeView* tree) { LocalTree->ShowTree(caption, tree); };

    // The item popup's folder and file commands end in ConvertFolderClick and ConvertFileClick
    // below.
    DesktopPage->OpenNEWizard = [this](int place, const TDeskItem& item) { ConvertFolderClick(place, item); };
    DesktopPage->OpenTileWizard = [this](const TDeskItem& item) { ConvertFileClick(item); };
}

// Dereferences NEWizard and TileWizard, so BuildWizards must run first.
void TMainForm::InstallWizardTrees()
{
    SetNETree(Desk, kNEWizardTree, NEWizard->NEWizardTree);
    SetNETree(Desk, kTileWizardTree, TileWizard->TileWizardTree);
}

void TMainForm::HideLocalTree()
{
    // LocalTree is null until BuildWizards has run.
    if (LocalTree)
        LocalTree->hide();
}

void TMainForm::ConvertFolderClick(int place, const TDeskItem& item)
{
    // Both wizards need the cabinet list, which is loaded on first use while Desk.CabinetsLoaded
    // is false.
    if (!Desk.CabinetsLoaded)
        LoadCabinetList(Desk, false);
    NEWizard->SetSourceItem(place, &item);
    NEWizard->Execute();
}

void TMainForm::ConvertFileClick(const TDeskItem& item)
{
    if (!Desk.CabinetsLoaded)
        LoadCabinetList(Desk, false);
    // Clearing first leaves exactly the clicked item's file in the list, with nothing left over
    // from an earlier run.
    TileWizard->PendingFiles.clear();
    TileWizard->PendingFiles.push_back(item.Location);
    TileWizard->Execute();
}
