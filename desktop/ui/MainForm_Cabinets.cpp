// TMainForm: putting the NE trees of the views into NETreeTable; the cabinet
// view is the host of the cabinet procedures.
#include <QLabel>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/NERecords.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "desktop/ui/BenchView.h"
#include "desktop/ui/Dependants.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/views/SpillPage.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/frame/ShellDropTarget.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/drag/NETreeDrag.h"
#include "desktop/ui/trees/DeskViews.h"

using desktop::components::TKelvoTreeView;

void TMainForm::InstallNETrees()
{
    SetNETree(Desk, kCabTreeIndex, CabTree);
    for (int i = 0; i < 5; ++i)
        SetNETree(Desk, kFirstSpillTree + i, SpillTree[static_cast<size_t>(i)]);
    for (int i = 0; i < 12; ++i)
        SetNETree(Desk, kFirstConfigTree + i, CabConfigTree[static_cast<size_t>(i)]);
    InstallWizardTrees();
    // The node pictures (a cabinet at a cabinet's root) come from the window's button pictures.
    for (TKelvoTreeView* tree : DeskViews(Desk).NETreeTable)
        if (tree)
            tree->SetImages(&desktop::pictures::ImagesButtons());
    for (int i = kCabTreeIndex; i <= kLastConfigTree; ++i)
        AddNETreeDragSource(*Drags, NETree(Desk, i));
    // The spill trees share the cabinet view's tree handlers.
    for (TKelvoTreeView* tree : SpillTree)
        CabinetsPage->AttachTree(tree);
    CabinetsPage->SpillLineNE = [this](int line) { return SpillPage->SpillLineNE(line); };
    CabinetsPage->SetSpillLineNE = [this](int line, int ne) {
        if (line < 1 || line > 5)
            return;
        views::TSpillLineWidgets& spillLine = SpillPage->Lines[static_cast<size_t>(line - 1)];
        spillLine.NE = ne;
        spillLine.Title->setProperty("Tag", ne);
    };
    CabinetsPage->AttachDrops(*Drags);
    SpillPage->AttachDrags(*Drags);
    DeskViews(Desk).CabinetsHostOfWindow = CabinetsPage;
    // The desk and bench items follow renamed tiles and NEs; a new "My Bench" takes the bench's tiles.
    CaptionsFollowRenames(Desk, *DesktopPage->GridData);
    CaptionsFollowRenames(Desk, *BenchItems);
    connect(&Desk.Events(), &TStoreEvents::MyBenchCreated, this,
            [this](int id) { MoveBenchTilesToMyBench(Desk, *BenchItems, id); });
}
