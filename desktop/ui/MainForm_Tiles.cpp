// TMainForm: the tile grids of the frame, the tile commands and the tile list window.
#include <QLabel>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/StringGrid.h"
#include "desktop/store/NETrees.h"
#include "desktop/store/TileGrids.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/TileCommands.h"
#include "desktop/ui/ViewTiles.h"

using desktop::components::TStringGrid;

void TMainForm::SetupTileGrids()
{
    TileCommands = new TTileCommands(this, this);
    for (const char* name : {"CabGridTiles", "CabGridTiles555", "SpillGridTiles"})
        AttachTileGrid(findChild<TStringGrid*>(name));
}

void TMainForm::AttachTileGrid(TStringGrid* grid)
{
    if (TileCommands)
        TileCommands->AttachTileGrid(grid);
}

void TMainForm::FillTileGridOfLastPanel()
{
    // The configuration panels are loaded from 1 to 12; the last one that shows an NE is filled.
    for (int tree = 17; tree >= 6; --tree) {
        if (NETreeTable[tree] && NETreeTable[tree]->NE_Id() != 0) {
            FillTileGrid(NETreeTable[tree]->NE_Id(), tree);
            return;
        }
    }
}

void TMainForm::CreatenewTileClick() { TileCommands->CreatenewTileClick(); }

void TMainForm::RenamethisTileClick() { TileCommands->RenamethisTileClick(); }

void TMainForm::DeletethisTileClick() { TileCommands->DeletethisTileClick(); }

void TMainForm::WindowsDragnDropTileListFMDragDrop(TStringGrid* target, const std::vector<std::string>& files)
{
    TileCommands->WindowsDragnDropTileListFMDragDrop(target, files);
}

TStringGrid* TMainForm::TileGrid(int tag)
{
    return findChild<TStringGrid*>(tag == 1 ? "SpillGridTiles" : "CabGridTiles");
}

void TMainForm::SetTileListTitle(const std::string& caption, int neId)
{
    TileListTitleTag = neId;
    if (auto* title = findChild<QLabel*>("TileListTitle"))
        title->setText(QString::fromStdString(caption));
}

void TMainForm::ShowSpillNE(int line, const std::string& caption, const std::string& name, int neId)
{
    SpillNENameTag = neId;
    if (auto* label = findChild<QLabel*>("SpillNEName"))
        label->setText(QString::fromStdString(caption));
    if (line >= 1 && line <= 5) {
        SpillLineNE[line - 1] = neId;
        if (auto* title = findChild<QLabel*>(QString("SpillListTitle%1").arg(line))) {
            title->setText(QString::fromStdString(name));
            title->setToolTip(QString::fromStdString(name));
        }
    }
    // The spill view shows its first page here once the spill view lands.
}

void TMainForm::EnableUpOneLevel(bool enabled)
{
    if (auto* button = findChild<QWidget*>("ButtonUpOneLevel"))
        button->setEnabled(enabled);
}

void TMainForm::SetCurrentNETree(int treeIndex)
{
    CurrentNETree = treeIndex >= 0 && treeIndex < kNETreeCount ? NETreeTable[treeIndex] : nullptr;
}

int TMainForm::CurrentNETreeTag()
{
    // A tree's index in NETreeTable is its Tag.
    for (int i = 0; i < kNETreeCount; ++i)
        if (CurrentNETree && NETreeTable[i] == CurrentNETree)
            return i;
    return -1;
}

void TMainForm::ShowNETiles(int neId)
{
    if (view_tiles)
        view_tiles->ShowNETiles(neId);
}
