// TMainForm: the tile grids of the frame, the tile commands and the tile list window.
#include <QLabel>
#include <QStackedWidget>
#include <QVariant>
#include <QWidget>

#include <cstdlib>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/StringGrid.h"
#include "desktop/store/JpegFile.h"
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/TileCommands.h"
#include "desktop/ui/TilePictureCommands.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/SpillPage.h"
#include "desktop/ui/ViewTiles.h"
#include "desktop/ui/trees/DeskViews.h"

using desktop::components::TStringGrid;

namespace {

// A widget of the main window itself by name: the tile list window, also
// owned by the main window, has a grid of the same name. Titles are set
// through their "text" property, whatever kind of widget the frame made them.
template <class T>
T* FrameChild(QWidget* form, const QString& name)
{
    for (T* child : form->findChildren<T*>(name))
        if (child->window() == form)
            return child;
    return nullptr;
}

}  // namespace

void TMainForm::SetupTileGrids()
{
    TileCommands = new TTileCommands(Desk, this, this, *Drags);
    TileCommands->TileViews = &OwnViews();
    for (const char* name : {"CabGridTiles", "CabGridTiles555", "SpillGridTiles"})
        AttachTileGrid(FrameChild<TStringGrid>(this, name));
    // The spill lines' thumbnails share the tile commands and open tiles as the grids do.
    SpillPage->UseTilePopup(TileCommands->PopupTileGridSpill);
    // The tile popups' "Change Preview Image"; the spill lines show a tile's new thumbnail.
    auto* pictures = new TTilePictureCommands(Desk, *TileCommands->PopupTileGrid, *SpillPage->PopupTileGridSpill,
                                              *clipselection, SpillPage->ChangeVideoFrame, this);
    connect(pictures, &TTilePictureCommands::TileThumbnailChanged, SpillPage, [this](int tileId) {
        SpillPage->SpillThumbnailChanged(tileId, JpegFileSize(Desk.ThumbnailsFolder + std::to_string(tileId) + ".jpg"));
    });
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

TStringGrid* TMainForm::TileGrid(int tag)
{
    return FrameChild<TStringGrid>(this, tag == 1 ? "SpillGridTiles" : "CabGridTiles");
}

void TMainForm::SetTileListTitle(const std::string& caption, int neId)
{
    CabinetsPage->TileListTitleTag = neId;
    if (auto* title = FrameChild<QWidget>(this, "TileListTitle"))
        title->setProperty("text", QString::fromStdString(caption));
}

void TMainForm::ShowSpillNE(int line, const std::string& caption, const std::string& name, int neId)
{
    SpillPage->SpillNENameTag = neId;
    SpillPage->SpillNEName->setText(QString::fromStdString(caption));
    SpillPage->_SpillNotebook->show();
    if (line >= 1 && line <= 5) {
        views::TSpillLineWidgets& spillLine = SpillPage->Lines[static_cast<size_t>(line - 1)];
        spillLine.NE = neId;
        spillLine.Title->setProperty("Tag", neId);
        spillLine.Title->setText(QString::fromStdString(name));
        spillLine.Title->setToolTip(QString::fromStdString(name));
    }
}

int TMainForm::SpillNE() { return SpillPage->SpillNENameTag; }

void TMainForm::EnableUpOneLevel(bool enabled)
{
    if (auto* button = FrameChild<QWidget>(this, "ButtonUpOneLevel"))
        button->setEnabled(enabled);
}

void TMainForm::SetCurrentNETree(int treeIndex)
{
    CabinetsPage->CurrentNETree =
        treeIndex >= 0 && treeIndex < kNETreeCount ? DeskViews(Desk).NETreeTable[treeIndex] : nullptr;
}

int TMainForm::CurrentNETreeTag()
{
    // A tree's index in NETreeTable is its Tag.
    for (int i = 0; i < kNETreeCount; ++i)
        if (CabinetsPage->CurrentNETree && DeskViews(Desk).NETreeTable[i] == CabinetsPage->CurrentNETree)
            return i;
    return -1;
}

void TMainForm::ShowNETiles(int neId)
{
    if (view_tiles)
        view_tiles->ShowNETiles(neId);
}
