// TMainForm: the views wired to one another and to the window's services.
// The handlers are the views' own; here the window only introduces them:
// the NE trees of the views, the tile commands on the views' tile grids, the
// end-drag dispatcher over the views, and the wizards and small dialogs.
#include <QCheckBox>
#include <QMenu>

#include "desktop/components/KelvoShape.h"
#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/DeskCopies.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/JpegFile.h"
#include "desktop/ui/BenchView.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/TileCommands.h"
#include "desktop/ui/TilePictureCommands.h"
#include "desktop/ui/drag/DragDispatcher.h"
#include "desktop/ui/drag/ShellDrops.h"
#include "desktop/ui/frame/BenchPanel.h"
#include "desktop/ui/frame/HintCenter.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/DeskArrangeTools.h"

#include "desktop/ui/views/DeskShapes.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/views/SpillPage.h"
#include "desktop/ui/wizards/ArrangeDialogs.h"
#include "desktop/ui/wizards/DragnDropForm.h"
#include "desktop/ui/wizards/LocalTree.h"
#include "desktop/ui/wizards/NEWizard.h"
#include "desktop/ui/wizards/RenameForm.h"
#include "desktop/ui/wizards/TileWizard.h"

using desktop::components::TKelvoTreeView;

void TMainForm::InstallNETrees()
{
    CabinetsPage->InstallTrees(*Drags);
    SpillPage->InstallTrees(*Drags);
    InstallWizardTrees();
    // The spill trees share the cabinet view's tree handlers and NE menu.
    for (TKelvoTreeView* tree : SpillTree)
        CabinetsPage->AttachTree(tree);
    CabinetsPage->SpillLineNE = [this](int line) { return SpillPage->SpillLineNE(line); };
    CabinetsPage->FillSpillLine = [this](int ne, int line) { SpillPage->FillSpillLine(ne, line, false); };
    CabinetsPage->AttachDrops(*Drags);
    SpillPage->AttachDrags(*Drags);
}

void TMainForm::SetupTileGrids()
{
    TileCommands = new TTileCommands(Desk, *DeskViews, this, *Drags);
    TileCommands->TileViews = &OwnViews();
    CabinetsPage->AttachTileCommands(*TileCommands);
    // The spill lines' thumbnails share the tile commands and open tiles as the grids do.
    SpillPage->AttachTileCommands(*TileCommands);
    // The tile popups' "Change Preview Image"; the spill lines show a tile's new thumbnail.
    auto* pictures =
        new TTilePictureCommands(Desk, *DeskViews, *TileCommands->PopupTileGrid, *SpillPage->PopupTileGridSpill,
                                 *clipselection, SpillPage->ChangeVideoFrame, this);
    connect(pictures, &TTilePictureCommands::TileThumbnailChanged, SpillPage, [this](int tileId) {
        SpillPage->SpillThumbnailChanged(tileId, JpegFileSize(Desk.ThumbnailsFolder + std::to_string(tileId) + ".jpg"));
    });
    // Going up one level makes sense for the tree a tile grid was last filled from.
    connect(DeskViews, &TDeskViews::UpOneLevelEnabled, ButtonUpOneLevel, &QWidget::setEnabled);
}

void TMainForm::AttachDragDispatcher()
{
    Dispatcher = new TDragDispatcher(Desk, *DeskViews, *Drags, this);
    Dispatcher->AniWizard = AniWizard;
    Dispatcher->AttachDesktop(DesktopPage);
    Dispatcher->AttachBench(BenchView, BenchPanel ? BenchPanel->BenchTop : nullptr);
    // An NE of the search window dropped on the bench goes there after the drop's pause.
    BenchView->DropSearchNE = [this](QPoint at) {
        if (Dispatcher->SearchCurrentNE)
            if (const int neId = Dispatcher->SearchCurrentNE(); neId > 0)
                ReplicateNEOntoBench(Desk, *BenchItems, at, neId);
    };
    Dispatcher->AttachFileToTile(BenchPanel ? BenchPanel->PanelFiletoTile : nullptr);
    Dispatcher->AttachTileGrid(CabinetsPage->CabGridTiles);
    Dispatcher->AttachTileGrid(SpillPage->SpillGridTiles);
    // NE rows of the search window dropped on the desktop background.
    Dispatcher->SearchCurrentNE = [this] { return DeskViews->SearchNEId(); };
    // Spill tiles dragged from the lines and the stack grid end here, reading the spill view's state.
    Dispatcher->Spill = SpillPage;
    SpillPage->EndDrag = Dispatcher->EndDragHook();
    for (int i = kCabTreeIndex; i <= kLastConfigTree; ++i)
        Dispatcher->AddNETree(NETree(*DeskViews, i), i >= kFirstSpillTree && i < kFirstSpillTree + 5);

    // Files and folders from the file manager.
    ShellDrops = new TShellDrops(Desk, *DeskViews, this);
    ShellDrops->DragnDropForm = DragnDropForm;
    ShellDrops->CreateShortcuts = CreateShortcuts;
    ShellDrops->DesktopShown = [this] { return CurrentView() == static_cast<int>(ViewId::Desktop); };
    ShellDrops->AttachDesktop(DesktopPage);
    ShellDrops->AttachBench(BenchView, BenchPanel);
    ShellDrops->AttachCabinet(CabinetsPage);

    // Desktop shapes take NE items dropped on them.
    DeskShapes = new views::TDeskShapes(Desk, *DesktopPage, *Drags, this);
    DeskShapes->Bench = BenchItems;
    Dispatcher->IsDeskShape = [this](QWidget* control) { return DeskShapes->IsDeskShape(control); };
    Dispatcher->DropNEOnShape = [this](QWidget* target, int neId, int source, int row, QPoint at) {
        DeskShapes->DropNEOnShape(qobject_cast<desktop::components::TKelvoShape*>(target), neId, source, row, at.x(),
                                  at.y());
    };
    // The one-time hint about the shape tool window, on the hint window's shape page.
    DeskShapes->ShowShapeHint = [this] {
        frame::THintCenter& hint = *ShellDrops->HintCenter();
        hint.DontShow->setChecked(false);
        hint.ShowPage(frame::THintCenter::ShowShapeProperties);
        return hint.DontShow->isChecked();
    };
}

void TMainForm::BuildWizards()
{
    NEWizard = new wizards::TNEWizard(Desk, *DeskViews, this);
    TileWizard = new wizards::TTileWizard(Desk, *DeskViews, this);
    AlignmentWizard = new wizards::TAlignmentWizard(this);
    DistributionWizard = new wizards::TDistributionWizard(this);
    DesktopPage->ArrangeTools->SetDialogs(AlignmentWizard, DistributionWizard);
    LocalTree = new wizards::TLocalTree(this);
    RenameForm = new wizards::TRenameForm(this);
    DragnDropForm = new wizards::TDragnDropForm(this);

    // The wizards' trees use the cabinet view's NE menu.
    for (wizards::TWizardForm* wizard : std::initializer_list<wizards::TWizardForm*>{NEWizard, TileWizard}) {
        wizard->Host.TreePressed = [this](TKelvoTreeView* tree) { CabinetsPage->CurrentNETree = tree; };
        wizard->Host.PopupNETree = [this](TKelvoTreeView* tree, const QPoint& global) {
            CabinetsPage->CurrentNETree = tree;
            CabinetsPage->ClearthisNETree->setVisible(false);
            CabinetsPage->PopupNETree->popup(global);
        };
        wizard->Host.SwitchView = [this](int view) { SwitchView(view); };
        wizard->Host.LoadCabinetList = [this] { CabinetsPage->LoadCabinetList(false); };
    }

    // The spill lines' trees are shown in the local-tree window.
    for (TKelvoTreeView* tree : SpillTree)
        LocalTree->HostTree(tree);
    SpillPage->ShowLocalTree = [this](const QString& caption, TKelvoTreeView* tree) { LocalTree->ShowTree(caption, tree); };

    // The item popup's "Add this Folder as a Knowledge Element" and "Add this File as a Tile in a Knowledge Element".
    DesktopPage->OpenNEWizard = [this](int place, const TDeskItem& item) { NEWizard->ConvertFolderClick(place, item); };
    DesktopPage->OpenTileWizard = [this](const TDeskItem& item) { TileWizard->ConvertFileClick(item.Location); };
    BuildSavedLists();
}

void TMainForm::InstallWizardTrees()
{
    for (TKelvoTreeView* tree : {NEWizard->NEWizardTree, TileWizard->TileWizardTree})
        tree->SetImages(&desktop::pictures::ImagesButtons());
    SetNETree(*DeskViews, kNEWizardTree, NEWizard->NEWizardTree);
    SetNETree(*DeskViews, kTileWizardTree, TileWizard->TileWizardTree);
}
