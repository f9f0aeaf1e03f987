#include "desktop/ui/DeskViewSet.h"

#include <QCheckBox>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include "desktop/components/KelvoShape.h"
#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/StringGrid.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/store/DeskCopies.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/JpegFile.h"
#include "desktop/store/MediaPreviewQueue.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/ui/views/ItemPictureCommands.h"
#include "desktop/ui/SavedLists.h"
#include "desktop/ui/views/TileCommands.h"
#include "desktop/ui/views/TilePictureCommands.h"
#include "desktop/ui/DragDispatcher.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/ShellDrops.h"
#include "desktop/ui/frame/BenchPanel.h"
#include "desktop/ui/frame/HintCenter.h"
#include "desktop/ui/frame/ShellDropTarget.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/DeskArrangeTools.h"
#include "desktop/ui/views/DeskPageView.h"
#include "desktop/ui/views/DeskShapes.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/views/HelpPage.h"
#include "desktop/ui/views/IOPage.h"
#include "desktop/ui/views/MapsPage.h"
#include "desktop/ui/views/NEMapPage.h"
#include "desktop/ui/views/ShellPage.h"
#include "desktop/ui/views/SpillPage.h"
#include "desktop/ui/wizards/ArrangeDialogs.h"
#include "desktop/ui/wizards/DragnDropForm.h"
#include "desktop/ui/wizards/LocalTree.h"
#include "desktop/ui/wizards/ManageLists.h"
#include "desktop/ui/wizards/NEWizard.h"
#include "desktop/ui/wizards/RenameForm.h"
#include "desktop/ui/wizards/TileWizard.h"

using desktop::components::TKelvoTreeView;

TDeskViewSet::TDeskViewSet(TDesktop& desk, QWidget* window) : QObject(window), desk_(desk), window_(window)
{
    drags_ = new TDragService(window);
    // What the views share about the NE trees and the tile lists: made before them.
    trees_ = new TDeskViews(desk, this);
    // The folder is known once the start-up has set it; each job asks for it.
    mediaPreviews_ = new TMediaPreviewQueue(
        [this] { return desk_.ThumbnailsFolder; },
        [this](const std::string& message) { WriteActivityLog(desk_, message, true); }, window);

    desktop_ = new views::TDesktopPage(desk, nullptr, drags_);
    neMap_ = new views::TNEMapPage;
    io_ = new views::TIOPage(desk, drags_);

    // The views that show another view ask the frame for it.
    auto show = [this](ViewId view) { emit SwitchViewRequested(view); };
    desktop_->ShowDesktopView = [show] { show(ViewId::Desktop); };
    connect(io_, &views::TIOPage::SwitchViewRequested, this, show);
}

void TDeskViewSet::BuildLateViews()
{
    if (cabinets_)
        return;
    auto show = [this](ViewId view) { emit SwitchViewRequested(view); };
    shell_ = new views::TShellPage;
    maps_ = new views::TMapsPage(desk_);
    maps_->ShowMapsView = [show] { show(ViewId::Maps); };
    if (benchItems_)
        shell_->AcceptBenchDrops(*drags_, *benchItems_);
    cabinets_ = new views::TCabinetPage(desk_, *trees_);
    spill_ = new views::TSpillPage(desk_, *trees_, *mediaPreviews_);
    cabinets_->Dependants = cabinetDependants_;
    connect(cabinets_, &views::TCabinetPage::SwitchViewRequested, this, show);
    connect(spill_, &views::TSpillPage::SwitchViewRequested, this, show);

    // The drop target of the tile lists follows the view (cabinet or spill tile list).
    tileListDropTarget_ = new frame::TShellDropTarget("WindowsDragnDropTileList", 1, cabinets_->CabGridTiles, window_);
    cabinets_->TileListDropTarget = tileListDropTarget_;
    spill_->TileListDropTarget = tileListDropTarget_;
    emit LateViewsMade();

    // The stages the start-up has run so far, for these views.
    if (frameAttached_)
        AttachFrameToLateViews();
    if (tileGridsSetUp_)
        SetupLateTileGrids();
    if (netreesInstalled_)
        InstallLateTrees();
    if (dragsAttached_)
        AttachLateDrags();
    emit LateViewsBuilt();
}

views::THelpPage& TDeskViewSet::Help() const
{
    if (!help_) {
        help_ = new views::THelpPage;
        emit const_cast<TDeskViewSet*>(this)->HelpPageMade();
    }
    return *help_;
}

template <class TPart>
TPart& TDeskViewSet::Late(TPart* const& part) const
{
    const_cast<TDeskViewSet*>(this)->BuildLateViews();
    return *part;
}

views::TShellPage& TDeskViewSet::Shell() const { return Late(shell_); }
views::TMapsPage& TDeskViewSet::Maps() const { return Late(maps_); }
views::TCabinetPage& TDeskViewSet::Cabinets() const { return Late(cabinets_); }
views::TSpillPage& TDeskViewSet::Spill() const { return Late(spill_); }
frame::TShellDropTarget& TDeskViewSet::TileListDropTarget() const { return Late(tileListDropTarget_); }

void TDeskViewSet::SetCabinetDependants(TDependants* dependants)
{
    cabinetDependants_ = dependants;
    if (cabinets_)
        cabinets_->Dependants = dependants;
}

TDeskViewSet::~TDeskViewSet()
{
    // The wizards made when first opened come after the set among the window's
    // children; their handlers reach the set, so they go with it.
    delete tileWizard_;
    delete neWizard_;
}

std::vector<views::TView*> TDeskViewSet::Views() const
{
    if (!cabinets_)
        return {desktop_, neMap_, io_};
    return {desktop_, shell_, cabinets_, neMap_, maps_, spill_, io_};
}

void TDeskViewSet::AttachFrame(const TFramePlaces& places)
{
    places_ = places;
    BuildWizards();
    frameAttached_ = true;
    if (cabinets_)
        AttachFrameToLateViews();
}

void TDeskViewSet::AttachFrameToLateViews()
{
    cabinets_->SectionCabinetsTrigger = places_.SectionCabinetsTrigger;
    // The spill lines' trees are shown in the local-tree window.
    for (const views::TSpillLineWidgets& line : spill_->Lines)
        localTree_->HostTree(line.Tree);
    spill_->ShowLocalTree = [this](const QString& caption, TKelvoTreeView* tree) { localTree_->ShowTree(caption, tree); };
    // The views' save buttons, and "Clear Panels" saving the panels first when asked.
    connect(spill_->SaveSpill, &QToolButton::clicked, this, [this] { savedLists_->SaveLists(spill_->SaveSpill); });
    connect(cabinets_->SaveThisConfiguration, &QToolButton::clicked, this,
            [this] { savedLists_->SaveLists(cabinets_->SaveThisConfiguration); });
    cabinets_->SaveThisConfigurationList = [this] { savedLists_->SaveThisList(9); };
}

void TDeskViewSet::BuildWizards()
{
    // The dialogs are made when first opened, as children of the window.
    desktop_->ArrangeTools->SetDialogs([this]() -> wizards::TAlignmentWizard& { return AlignmentWizard(); },
                                       [this]() -> wizards::TDistributionWizard& { return DistributionWizard(); });
    localTree_ = new wizards::TLocalTree(window_);

    // The item popup's "Add this Folder as a Knowledge Element" and "Add this File as a Tile in a Knowledge Element".
    desktop_->OpenNEWizard = [this](int place, const TDeskItem& item) { NEWizard().ConvertFolderClick(place, item); };
    desktop_->OpenTileWizard = [this](const TDeskItem& item) { TileWizard().ConvertFileClick(item.Location); };
    BuildSavedLists();
}

template <class TDialog>
TDialog& TDeskViewSet::MadeOnce(QPointer<TDialog>& dialog) const
{
    if (!dialog)
        dialog = new TDialog(window_);
    return *dialog;
}

wizards::TAlignmentWizard& TDeskViewSet::AlignmentWizard() const { return MadeOnce(alignmentWizard_); }
wizards::TDistributionWizard& TDeskViewSet::DistributionWizard() const { return MadeOnce(distributionWizard_); }
wizards::TRenameForm& TDeskViewSet::RenameForm() const { return MadeOnce(renameForm_); }
wizards::TDragnDropForm& TDeskViewSet::DragnDropForm() const { return MadeOnce(dragnDropForm_); }

wizards::TNEWizard& TDeskViewSet::NEWizard() const
{
    if (!neWizard_) {
        neWizard_ = new wizards::TNEWizard(desk_, *trees_, window_);
        AttachWizard(*neWizard_, kNEWizardTree, neWizard_->NEWizardTree);
    }
    return *neWizard_;
}

wizards::TTileWizard& TDeskViewSet::TileWizard() const
{
    if (!tileWizard_) {
        tileWizard_ = new wizards::TTileWizard(desk_, *trees_, window_);
        AttachWizard(*tileWizard_, kTileWizardTree, tileWizard_->TileWizardTree);
    }
    return *tileWizard_;
}

void TDeskViewSet::AttachWizard(wizards::TWizardForm& wizard, int treeIndex, TKelvoTreeView* tree) const
{
    // The wizards' trees use the cabinet view's NE menu.
    wizard.Calls.TreePressed = [this](TKelvoTreeView* pressed) { Cabinets().CurrentNETree = pressed; };
    wizard.Calls.PopupNETree = [this](TKelvoTreeView* pressed, const QPoint& global) {
        views::TCabinetPage& cabinets = Cabinets();
        cabinets.CurrentNETree = pressed;
        cabinets.ClearthisNETree->setVisible(false);
        cabinets.PopupNETree->popup(global);
    };
    // The set is changed only through its signal; the wizard is made on a const access.
    wizard.Calls.SwitchView = [set = const_cast<TDeskViewSet*>(this)](int view) {
        emit set->SwitchViewRequested(static_cast<ViewId>(view));
    };
    wizard.Calls.LoadCabinetList = [this] { Cabinets().LoadCabinetList(false); };
    tree->SetImages(&desktop::pictures::ImagesButtons());
    // The tree joins the NE tree table with the others, once the views have put theirs there.
    if (netreesInstalled_)
        SetNETree(*trees_, treeIndex, tree);
}

void TDeskViewSet::BuildSavedLists()
{
    manageLists_ = new wizards::TManageLists(window_);
    TSavedLists::TWindowParts parts;
    parts.Window = window_;
    parts.RenameForm = [this]() -> wizards::TRenameForm& { return RenameForm(); };
    parts.ManageLists = manageLists_;
    parts.DesktopPage = desktop_;
    parts.CabinetsPage = [this]() -> views::TCabinetPage& { return Cabinets(); };
    parts.SpillPage = [this]() -> views::TSpillPage& { return Spill(); };
    parts.Spills1 = places_.Spills1;
    parts.Spills2 = places_.Spills2;
    parts.ManagemySpills1 = places_.ManagemySpills1;
    parts.ManagemyConfigurations1 = places_.ManagemyConfigurations1;
    savedLists_ = new TSavedLists(desk_, parts, window_);
}

void TDeskViewSet::BuildBench()
{
    benchItems_ = new TDeskItemModel(BenchPageId, window_);
    frame::TBenchPanel* panel = places_.BenchPanel;
    bench_ = new TBenchView(desk_, *benchItems_, panel->BenchMain, panel->BenchTop, window_);
    bench_->TileViews = places_.TileViews;
    bench_->AcceptDrags(*drags_);
    desktop_->BenchItems = bench_;
    bench_->ShowNETiles = places_.ShowNETiles;
    desktop_->SetItemOpening(places_.TileViews, bench_->ShowNETiles);
    // A plain press on a bench item or on the bench starts a new selection on the desktop too.
    bench_->ClearDesktopSelection = [this] { desktop_->ClearDeskSelection(false); };
    bench_->LineDrawOff = [this] { desktop_->UpdateLineDrawMode(false); };
    // Bench items share the desktop items' popup; its Tag 2 marks the bench.
    bench_->ShowItemPopup = [this](int, QPoint global) {
        desktop_->MapFilePopup->setProperty("Tag", 2);
        desktop_->MapFilePopup->popup(global);
    };
    new TItemPictureCommands(desk_, *desktop_->MapFilePopup, *desktop_->ItemsView, *bench_, *places_.ClipSelection,
                             window_);
    if (shell_)
        shell_->AcceptBenchDrops(*drags_, *benchItems_);
}

void TDeskViewSet::SetupTileGrids()
{
    tileCommands_ = new TTileCommands(desk_, *trees_, window_, *drags_);
    tileCommands_->TileViews = places_.TileViews;
    tileGridsSetUp_ = true;
    if (cabinets_)
        SetupLateTileGrids();
}

void TDeskViewSet::SetupLateTileGrids()
{
    cabinets_->AttachTileCommands(*tileCommands_);
    // The spill lines' thumbnails share the tile commands and open tiles as the grids do.
    spill_->AttachTileCommands(*tileCommands_);
    // The tile popups' "Change Preview Image"; the spill lines show a tile's new thumbnail.
    auto* pictures =
        new TTilePictureCommands(desk_, *trees_, *tileCommands_->PopupTileGrid, *spill_->PopupTileGridSpill,
                                 *places_.ClipSelection, spill_->ChangeVideoFrame, window_);
    connect(pictures, &TTilePictureCommands::TileThumbnailChanged, spill_, [this](int tileId) {
        spill_->SpillThumbnailChanged(tileId, JpegFileSize(desk_.ThumbnailsFolder + std::to_string(tileId) + ".jpg"));
    });
}

void TDeskViewSet::InstallNETrees()
{
    InstallWizardTrees();
    if (cabinets_)
        InstallLateTrees();
}

void TDeskViewSet::InstallLateTrees()
{
    cabinets_->InstallTrees(*drags_);
    spill_->InstallTrees(*drags_);
    // The spill trees share the cabinet view's tree handlers and NE menu.
    for (const views::TSpillLineWidgets& line : spill_->Lines)
        cabinets_->AttachTree(line.Tree);
    cabinets_->SpillLineNE = [this](int line) { return spill_->SpillLineNE(line); };
    cabinets_->FillSpillLine = [this](int ne, int line) { spill_->FillSpillLine(ne, line, false); };
    cabinets_->AttachDrops(*drags_);
    spill_->AttachDrags(*drags_);
}

void TDeskViewSet::InstallWizardTrees()
{
    // The wizards are made when first opened; those made already put their trees in now.
    netreesInstalled_ = true;
    if (neWizard_)
        SetNETree(*trees_, kNEWizardTree, neWizard_->NEWizardTree);
    if (tileWizard_)
        SetNETree(*trees_, kTileWizardTree, tileWizard_->TileWizardTree);
}

void TDeskViewSet::AttachDragDispatcher()
{
    frame::TBenchPanel* panel = places_.BenchPanel;
    dispatcher_ = new TDragDispatcher(desk_, *trees_, *drags_, window_);
    dispatcher_->AniWizard = panel->AniWizard;
    dispatcher_->AttachDesktop(desktop_);
    dispatcher_->AttachBench(bench_, panel->BenchTop);
    // An NE of the search window dropped on the bench goes there after the drop's pause.
    bench_->DropSearchNE = [this](QPoint at) {
        if (dispatcher_->SearchCurrentNE)
            if (const int neId = dispatcher_->SearchCurrentNE(); neId > 0)
                ReplicateNEOntoBench(desk_, *benchItems_, at, neId);
    };
    dispatcher_->AttachFileToTile(panel->PanelFiletoTile);
    // NE rows of the search window dropped on the desktop background.
    dispatcher_->SearchCurrentNE = [this] { return trees_->SearchNEId(); };

    // Files and folders from the file manager.
    shellDrops_ = new TShellDrops(desk_, *trees_, window_);
    shellDrops_->DragnDropForm = [this]() -> wizards::TDragnDropForm& { return DragnDropForm(); };
    shellDrops_->CreateShortcuts = desktop_->CreateShortcuts;
    shellDrops_->DesktopShown = [this] { return places_.CurrentView() == static_cast<int>(ViewId::Desktop); };
    shellDrops_->AttachDesktop(desktop_);
    shellDrops_->AttachBench(bench_, panel);

    // Desktop shapes take NE items dropped on them.
    shapes_ = new views::TDeskShapes(desk_, *desktop_, *drags_, window_);
    shapes_->Bench = benchItems_;
    dispatcher_->IsDeskShape = [this](QWidget* control) { return shapes_->IsDeskShape(control); };
    dispatcher_->DropNEOnShape = [this](QWidget* target, int neId, int source, int row, QPoint at) {
        shapes_->DropNEOnShape(qobject_cast<desktop::components::TKelvoShape*>(target), neId, source, row, at.x(),
                               at.y());
    };
    // The one-time hint about the shape tool window, on the hint window's shape page.
    shapes_->ShowShapeHint = [this] {
        frame::THintCenter& hint = *shellDrops_->HintCenter();
        hint.DontShow->setChecked(false);
        hint.ShowPage(frame::THintCenter::ShowShapeProperties);
        return hint.DontShow->isChecked();
    };
    dragsAttached_ = true;
    if (cabinets_)
        AttachLateDrags();
}

void TDeskViewSet::AttachLateDrags()
{
    dispatcher_->AttachTileGrid(cabinets_->CabGridTiles);
    dispatcher_->AttachTileGrid(spill_->SpillGridTiles);
    // Spill tiles dragged from the lines and the stack grid end here, reading the spill view's state.
    dispatcher_->Spill = spill_;
    spill_->EndDrag = dispatcher_->EndDragHook();
    for (int i = kCabTreeIndex; i <= kLastConfigTree; ++i)
        dispatcher_->AddNETree(NETree(*trees_, i), i >= kFirstSpillTree && i < kFirstSpillTree + 5);
    shellDrops_->AttachCabinet(cabinets_);
}
