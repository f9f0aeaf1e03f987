// TMainForm: the tile grids of the frame, the tile commands and the tile list window.
#include <QLabel>
#include <QStackedWidget>
#include <QVariant>
#include <QToolButton>
#include <QWidget>

#include <cstdlib>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/StringGrid.h"
#include "desktop/components/StringGridEx.h"
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/TileCommands.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/SpillPage.h"
#include "desktop/ui/ViewTiles.h"
#include "desktop/ui/trees/DeskViews.h"

using desktop::components::TStringGrid;

void TMainForm::SetupTileGrids()
{
    TileCommands = new TTileCommands(Desk, this, *Drags);
    TileCommands->TileViews = &OwnViews();
    for (TStringGrid* grid : {CabinetsPage->CabGridTiles, static_cast<TStringGrid*>(CabinetsPage->CabGridTiles555),
                              SpillPage->SpillGridTiles})
        AttachTileGrid(grid);
    // Going up one level makes sense for the tree a tile grid was last filled from.
    connect(&DeskViews(Desk), &TDeskViews::UpOneLevelEnabled, ButtonUpOneLevel, &QWidget::setEnabled);
    // The spill lines' thumbnails share the tile commands and open tiles as the grids do.
    SpillPage->UseTilePopup(TileCommands->PopupTileGridSpill);
    SpillPage->TileViews = &OwnViews();
}

void TMainForm::AttachTileGrid(TStringGrid* grid)
{
    if (TileCommands)
        TileCommands->AttachTileGrid(grid);
}

void TMainForm::FillTileGridOfLastPanel()
{
    // The last row of CabinetGrid before its empty last row is the last panel loaded at start-up.
    const int row = Desk.CabinetGrid.RowCount() - 2;
    if (row < 0 || Desk.CabinetGrid.Cells(3, row) != "1")
        return;
    ::FillTileGrid(Desk, std::atoi(Desk.CabinetGrid.Cells(2, row).c_str()), std::atoi(Desk.CabinetGrid.Cells(1, row).c_str()));
}

void TMainForm::CreatenewTileClick() { TileCommands->CreatenewTileClick(); }

void TMainForm::RenamethisTileClick() { TileCommands->RenamethisTileClick(); }

void TMainForm::DeletethisTileClick() { TileCommands->DeletethisTileClick(); }

void TMainForm::WindowsDragnDropTileListFMDragDrop(TStringGrid* target, const std::vector<std::string>& files)
{
    TileCommands->WindowsDragnDropTileListFMDragDrop(target, files);
}

