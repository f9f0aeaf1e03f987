// TCabinetPage: its trees in the NE tree table, its tile list under
// TileListTitle, and the up-one-level command on its trees.
#include <QLabel>

#include <cstdlib>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/StringGrid.h"
#include "desktop/components/StringGridEx.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/NERows.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/views/TileCommands.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/drag/NETreeDrag.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/views/CabinetPage.h"

namespace views {

using desktop::components::TKelvoTreeView;

void TCabinetPage::InstallTrees(TDragService& drags)
{
    SetNETree(views_, kCabTreeIndex, CabTree);
    for (int i = 0; i < 12; ++i)
        SetNETree(views_, kFirstConfigTree + i, CabConfigTree[static_cast<size_t>(i)]);
    for (TKelvoTreeView* tree : CabConfigTree)
        tree->SetImages(&desktop::pictures::ImagesButtons());
    CabTree->SetImages(&desktop::pictures::ImagesButtons());
    AddNETreeDragSource(drags, CabTree);
    for (TKelvoTreeView* tree : CabConfigTree)
        AddNETreeDragSource(drags, tree);
    // An NE drag begun on a configuration panel's tree ends any panel sizing.
    connect(&drags, &TDragService::DragStarted, this, [this](const TDrag& drag) {
        if (drag.Object && drag.Object->SourceKind == TDragSourceKind::NETreeNode)
            PanelSizingEdge = PanelEdge::None;
    });
}

void TCabinetPage::AttachTileCommands(TTileCommands& commands)
{
    commands.AttachTileGrid(CabGridTiles);
    commands.AttachTileGrid(CabGridTiles555);
    // The commands set the grid's columns up; the names then take what the
    // list's width leaves, as at every resize.
    CabTileBackPanelResize(*CabGridTiles);
}

void TCabinetPage::FillTileGridOfLastPanel()
{
    // The last row of CabinetGrid before its empty last row is the last panel loaded at start-up.
    const platform::vcl::RowGrid& panels = desk_.CabinetGrid;
    const int row = panels.RowCount() - 2;
    if (row < 0 || panels.Cells(3, row) != "1")
        return;
    FillTileGrid(views_, std::atoi(panels.Cells(2, row).c_str()), std::atoi(panels.Cells(1, row).c_str()));
}

void TCabinetPage::UpOneLevelClick()
{
    // The tree clicked last is refilled from its root's parent, the former root selected.
    const int index = views_.UpOneLevelTree;
    TKelvoTreeView* tree = NETree(views_, index);
    if (!tree)
        return;
    const int root = tree->NE_Id();
    if (root == 0 || !LocateCurrentNE(desk_, root))
        return;
    auto& ne = desk_.Data().NESearch;
    const int top = ne.FieldByName("level").AsInteger() > 0 ? ne.FieldByName("Parent_Id").AsInteger() : root;
    FillNETree(views_, 0, index, top, root, false);
}

}  // namespace views
