// The main window's end-drag dispatcher: where the drags of desk items, bench
// items, spill tiles and NE trees end.
#include "desktop/ui/MainForm.h"

#include "desktop/store/DeskCopies.h"
#include "desktop/ui/BenchView.h"
#include "desktop/ui/drag/DragDispatcher.h"
#include "desktop/ui/frame/BenchPanel.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/components/KelvoShape.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/DeskShapes.h"
#include "desktop/ui/views/SpillPage.h"

void TMainForm::AttachDragDispatcher()
{
    Dispatcher = new TDragDispatcher(Desk, *Drags, this);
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
    Dispatcher->SearchCurrentNE = [this] { return DeskViews(Desk).SearchNEId(); };
    // Spill tiles dragged from the lines and the stack grid end here, reading the spill view's state.
    Dispatcher->Spill = SpillPage;
    SpillPage->EndDrag = Dispatcher->EndDragHook();
    // An NE drag begun on a configuration panel's tree ends any panel sizing.
    connect(Drags, &TDragService::DragStarted, this, [this](const TDrag& drag) {
        if (drag.Object && drag.Object->SourceKind == TDragSourceKind::NETreeNode)
            CabinetsPage->PanelSizingEdge = views::PanelEdge::None;
    });
    for (int i = kCabTreeIndex; i <= kLastConfigTree; ++i)
        Dispatcher->AddNETree(NETree(Desk, i), i >= kFirstSpillTree && i < kFirstSpillTree + 5);
    // Desktop shapes take NE items dropped on them.
    DeskShapes = new views::TDeskShapes(Desk, *DesktopPage, *Drags, this);
    DeskShapes->Bench = BenchItems;
    Dispatcher->IsDeskShape = [this](QWidget* control) { return DeskShapes->IsDeskShape(control); };
    Dispatcher->DropNEOnShape = [this](QWidget* target, int neId, int source, int row, QPoint at) {
        DeskShapes->DropNEOnShape(qobject_cast<desktop::components::TKelvoShape*>(target), neId, source, row, at.x(),
                                  at.y());
    };
}
