#pragma once
// TDeskViewSet: the views of the main window and the parts between them,
// wired to one another in one place. It builds the views (desktop, shell
// folder, cabinets, help, NE map, maps, spill, Internet Manager), the drag
// service and the end-drag dispatcher, the bench's items and strip, the tile
// commands on the views' tile grids, the drops from the file manager, the
// desktop shapes, the wizards and the saved lists, and makes every
// connection from one view to another. The frame (TMainForm) places the
// views' widgets, lends the few frame parts the views use (TFramePlaces) and
// follows SwitchViewRequested; it keeps no copies of the views' widgets.
//
// The parts are built in the stages the program's start-up runs: the views
// with the set, the wizards once the frame's menus exist (AttachFrame), the
// bench and the tile commands as the window is created (BuildBench,
// SetupTileGrids), the NE trees and the drag ends as it is first shown
// (InstallNETrees, AttachDragDispatcher).
//
// The shell folder, cabinet, maps and spill views, which the first screen
// never shows, are the late views: they are built by BuildLateViews, which
// the frame calls once the window is ready, or earlier by the first call that
// reaches one of them (Shell(), Cabinets(), Maps(), Spill(),
// TileListDropTarget()). Each stage that has run by
// then is done for them as they are built, and each stage run after does
// its part for them at once. LateViewsMade lets the frame place them first,
// LateViewsBuilt lets it fill them from the store at the end.

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

#include "desktop/ui/views/View.h"

class QAction;
class QMenu;
class QWidget;
class TBenchView;
class TDesktop;
class TDeskItemModel;
class TDependants;
class TDragDispatcher;
class TDragService;
class TMediaPreviewQueue;
class TTileViewers;
class TDeskViews;
class TSavedLists;
class TShellDrops;
class TTileCommands;
class Tclipselection;

namespace frame {
class TAnimation;
class TBenchPanel;
class TShellDropTarget;
}  // namespace frame

namespace views {
class TCabinetPage;
class TDesktopPage;
class TDeskShapes;
class THelpPage;
class TIOPage;
class TMapsPage;
class TNEMapPage;
class TShellPage;
class TSpillPage;
}  // namespace views

namespace wizards {
class TAlignmentWizard;
class TDistributionWizard;
class TDragnDropForm;
class TLocalTree;
class TManageLists;
class TNEWizard;
class TRenameForm;
class TTileWizard;
class TWizardForm;
}  // namespace wizards

namespace desktop::components {
class TKelvoTreeView;
}

class TDeskViewSet : public QObject {
    Q_OBJECT
public:
    // What the frame lends the views: its bench panel, the section picture
    // that the cabinet view disables while it asks, the saved-list menus, the
    // viewers tiles open in, and the view shown.
    struct TFramePlaces {
        frame::TBenchPanel* BenchPanel = nullptr;
        QWidget* SectionCabinetsTrigger = nullptr;
        QMenu* Spills1 = nullptr;
        QMenu* Spills2 = nullptr;
        QAction* ManagemySpills1 = nullptr;
        QAction* ManagemyConfigurations1 = nullptr;
        TTileViewers* TileViews = nullptr;
        Tclipselection* ClipSelection = nullptr;
        // The view shown (ViewId's number; 0 before the first switch).
        std::function<int()> CurrentView;
        // Opening an NE item of the bench or the desktop: its tiles in the tile list window.
        std::function<void(int neId)> ShowNETiles;
    };

    // Builds the views; `window` is the main window, the parent of the views'
    // dialogs and of the parts that live as long as it does.
    TDeskViewSet(TDesktop& desk, QWidget* window);
    ~TDeskViewSet() override;

    // The wizards, the small dialogs and the saved lists, on the frame's parts;
    // the views' command areas (BuildCommandArea) must be built before.
    void AttachFrame(const TFramePlaces& places);
    // The bench's items and strip, shared with the desktop page's popup and keys.
    void BuildBench();
    // The tile commands, popups and drops on the views' tile grids and spill lines.
    void SetupTileGrids();
    // The views put their NE trees into the NE tree table; the spill trees
    // share the cabinet view's tree handlers.
    void InstallNETrees();
    // The end-drag dispatcher over the desktop, the bench, the drag-in panel
    // and the NE trees; the drops from the file manager; the desktop shapes.
    void AttachDragDispatcher();

    // The views of the notebook that are built, as the frame switches them.
    std::vector<views::TView*> Views() const;

    // Builds the late views, once; see above.
    void BuildLateViews();
    bool LateViewsReady() const { return cabinets_ != nullptr; }
    // The cabinet view's dependants window, given to it when it is built.
    void SetCabinetDependants(TDependants* dependants);

    views::TDesktopPage& Desktop() const { return *desktop_; }
    // A late view: built by the first call.
    views::TShellPage& Shell() const;
    // A late view: built by the first call.
    views::TCabinetPage& Cabinets() const;
    // Made by the first call (the help is opened).
    views::THelpPage& Help() const;
    views::TNEMapPage& NEMap() const { return *neMap_; }
    // A late view: built by the first call.
    views::TMapsPage& Maps() const;
    // A late view: built by the first call.
    views::TSpillPage& Spill() const;
    views::TIOPage& IO() const { return *io_; }

    TDragService& Drags() const { return *drags_; }
    // What the views share about the NE trees and the tile lists.
    TDeskViews& Trees() const { return *trees_; }
    TMediaPreviewQueue& MediaPreviews() const { return *mediaPreviews_; }
    // The drop target of the tile lists; it follows the view (cabinet or spill tile list).
    // It is built with the late views.
    frame::TShellDropTarget& TileListDropTarget() const;
    // Built by BuildBench.
    TDeskItemModel& BenchItems() const { return *benchItems_; }
    TBenchView& Bench() const { return *bench_; }
    // Built by SetupTileGrids.
    TTileCommands& TileCommands() const { return *tileCommands_; }
    // Built by AttachDragDispatcher.
    TDragDispatcher& Dispatcher() const { return *dispatcher_; }
    TShellDrops& ShellDrops() const { return *shellDrops_; }
    views::TDeskShapes& Shapes() const { return *shapes_; }

    // Built by AttachFrame.
    // The NE and tile wizards, made when they are first opened.
    wizards::TNEWizard& NEWizard() const;
    wizards::TTileWizard& TileWizard() const;
    // The small dialogs, made when first opened.
    wizards::TAlignmentWizard& AlignmentWizard() const;
    wizards::TDistributionWizard& DistributionWizard() const;
    wizards::TLocalTree& LocalTree() const { return *localTree_; }
    wizards::TRenameForm& RenameForm() const;
    wizards::TDragnDropForm& DragnDropForm() const;
    wizards::TManageLists& ManageLists() const { return *manageLists_; }
    TSavedLists& SavedLists() const { return *savedLists_; }

signals:
    // A view, wizard or command asks the frame to show a view.
    void SwitchViewRequested(ViewId view);
    // The late views are made: the frame places them and builds their command
    // areas, before the stages run so far are done for them.
    void LateViewsMade();
    // The late views are built and wired to every stage run so far.
    void LateViewsBuilt();
    // The help page is made; the frame places it.
    void HelpPageMade();

private:
    // What each stage does for the late views; run when both the stage has
    // run and the late views are built.
    void AttachFrameToLateViews();
    void SetupLateTileGrids();
    void InstallLateTrees();
    void AttachLateDrags();

    // A part built with the late views, built first when it is not yet.
    template <class TPart>
    TPart& Late(TPart* const& part) const;
    void BuildWizards();
    void BuildSavedLists();
    void InstallWizardTrees();
    void AttachWizard(wizards::TWizardForm& wizard, int treeIndex, desktop::components::TKelvoTreeView* tree) const;

    TDesktop& desk_;
    QWidget* window_;
    TFramePlaces places_;
    TDeskViews* trees_ = nullptr;

    TDragService* drags_ = nullptr;
    TMediaPreviewQueue* mediaPreviews_ = nullptr;
    views::TDesktopPage* desktop_ = nullptr;
    views::TShellPage* shell_ = nullptr;
    views::TCabinetPage* cabinets_ = nullptr;
    mutable views::THelpPage* help_ = nullptr;
    views::TNEMapPage* neMap_ = nullptr;
    views::TMapsPage* maps_ = nullptr;
    views::TSpillPage* spill_ = nullptr;
    views::TIOPage* io_ = nullptr;
    frame::TShellDropTarget* tileListDropTarget_ = nullptr;

    TDeskItemModel* benchItems_ = nullptr;
    TBenchView* bench_ = nullptr;
    TTileCommands* tileCommands_ = nullptr;
    TDragDispatcher* dispatcher_ = nullptr;
    TShellDrops* shellDrops_ = nullptr;
    views::TDeskShapes* shapes_ = nullptr;

    mutable QPointer<wizards::TNEWizard> neWizard_;
    mutable QPointer<wizards::TTileWizard> tileWizard_;
    bool frameAttached_ = false;
    bool tileGridsSetUp_ = false;
    bool netreesInstalled_ = false;
    bool dragsAttached_ = false;
    TDependants* cabinetDependants_ = nullptr;
    template <class TDialog>
    TDialog& MadeOnce(QPointer<TDialog>& dialog) const;
    mutable QPointer<wizards::TAlignmentWizard> alignmentWizard_;
    mutable QPointer<wizards::TDistributionWizard> distributionWizard_;
    wizards::TLocalTree* localTree_ = nullptr;
    mutable QPointer<wizards::TRenameForm> renameForm_;
    mutable QPointer<wizards::TDragnDropForm> dragnDropForm_;
    wizards::TManageLists* manageLists_ = nullptr;
    TSavedLists* savedLists_ = nullptr;
};
