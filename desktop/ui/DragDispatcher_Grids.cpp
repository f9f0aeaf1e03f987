// The dispatcher's drops on tile grids, spill lines and NE trees: spill tiles
// moved between lines and within a stack, bench files and tiles stored under
// the NE a grid or tree shows.
#include "desktop/components/KelvoTreeView.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/Thumbnails.h"
#include "desktop/store/TileGrids.h"
#include "desktop/store/TileRecords.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/ui/DragDispatcher.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "platform/paths/Paths.h"
#include "platform/shell/FileOps.h"
#include "platform/shell/Shortcuts.h"
#include "platform/vcl/Dialogs.h"

using desktop::components::TKelvoTreeView;
using desktop::components::TTreeNode;
namespace paths = platform::paths;

namespace {

// Tile grid kinds (TileGridKind).
constexpr int kSpillTileList = 6;  // SpillGridTiles
constexpr int kCabinetGrid = 7;    // CabGridTiles
constexpr int kStackGrid = 8;      // SpillGridTiles6
// The spill side's number of the stack grid's file list.
constexpr int kStackLine = 6;
// The longest side of a tile thumbnail made from a bench item's picture.
constexpr int kThumbnailSide = 200;

bool IsSpillLine(int grid) { return grid >= 1 && grid <= 5; }

int CellNumber(const platform::vcl::RowGrid& list, int col, int row)
{
    if (row < 0 || row >= list.RowCount() || col >= list.ColCount())
        return 0;
    return std::atoi(list.Cells(col, row).c_str());
}

// The Order of the tile of a file-list row, 0 (with the message) when it is gone.
int OrderOfDropTile(TDesktop& desk, const platform::vcl::RowGrid& list, int row)
{
    auto& tiles = desk.Data().TileSearch;
    const int tileId = CellNumber(list, 0, row);
    if (tileId <= 0 || !tiles.Locate("ID", tileId)) {
        platform::vcl::ShowMessage("could not find destination to drop");
        return 0;
    }
    return tiles.FieldByName("Order").AsInteger();
}

}  // namespace

void TDragDispatcher::ShowNEOnSpillLine(int neId, int grid)
{
    if (!IsSpillLine(grid) || neId <= 0)
        return;
    FillTileGrid(views_, neId, grid);
    if (Spill && Spill->FillSpillLine)
        Spill->FillSpillLine(neId, grid);
}

void TDragDispatcher::RefreshGridsShowingNE(int neId)
{
    if (Spill && Spill->RefreshGridsShowingNE)
        Spill->RefreshGridsShowingNE(neId);
    else
        emit desk_.Events().TilesOfNEChanged(neId);
}

bool TDragDispatcher::SpillTileMove(int grid)
{
    if (!Spill || !Spill->FileList)
        return false;
    TSpillDragSide& spill = *Spill;
    const int sourceRow = spill.CurrentSpillLine == kStackLine ? spill.CurrentStackRow : spill.CurrentSpillTile;
    auto& tiles = desk_.Data().TileSearch;

    if (grid == kStackGrid) {
        // A move inside the stack: the tile of the dragged row of the stack's file list.
        const platform::vcl::RowGrid stack = spill.FileList(kStackLine);
        const int tileId = CellNumber(stack, 0, sourceRow);
        if (tileId <= 0 || !tiles.Locate("ID", tileId)) {
            platform::vcl::ShowMessage("could not find source tile");
            return false;
        }
        const int neId = tiles.FieldByName("Parent_id").AsInteger();
        if (!MoveTileInStack(desk_, stack, tileId, spill.SpillDropPosition))
            return false;
        RefreshGridsShowingNE(neId);
        if (spill.SelectSpillLine)
            spill.SelectSpillLine(spill.StackLine);
        if (spill.OpenTileStack)
            spill.OpenTileStack(spill.StackLine, spill.CurrentSpillTile);
        return true;
    }
    if (!IsSpillLine(grid) || !spill.LineNE)
        return true;
    const platform::vcl::RowGrid drop = spill.FileList(spill.SpillDropLine);
    const platform::vcl::RowGrid source = spill.FileList(spill.CurrentSpillLine);
    const int neId = spill.LineNE(grid);
    if (neId <= 0)
        return false;  // a line that shows no NE takes no tile
    const int tileId = CellNumber(source, 0, sourceRow);
    // Dropped on its own place: nothing moves.
    if (!spill.SpillDropOnTile && tileId != 0 && CellNumber(drop, 0, spill.SpillDropPosition) == tileId)
        return true;
    int order = 0;
    if (spill.SpillDropOnTile) {
        order = OrderOfDropTile(desk_, drop, spill.SpillDropPosition);
        if (order == 0)
            return false;
    } else if (spill.SpillDropPosition >= 0) {
        const platform::vcl::RowGrid stacked = spill.StackList ? spill.StackList(spill.SpillDropLine) : platform::vcl::RowGrid();
        order = ShiftTileOrder(desk_, drop, stacked, spill.SpillDropPosition);
    }
    if (tileId <= 0 || !tiles.Locate("ID", tileId)) {
        platform::vcl::ShowMessage("could not find source tile");
        return false;
    }
    // The lists that show the tile's old or new NE follow the store's event.
    RelocateTile(desk_, tileId, neId, order);
    return true;
}

std::string TDragDispatcher::CopyBenchFileIntoStore(const std::string& location)
{
    if (!paths::PathExists(location)) {
        platform::vcl::ShowMessage("Could not find file:\r" + location);
        return {};
    }
    std::string file = location;
    if (paths::UpperAscii(paths::Extension(file)) == ".LNK")
        file = platform::shell::ResolveShortcut(file);
    // Into the store under its own name, or the first free "~N" name: never
    // over another tile's document.
    paths::CreateFolders(desk_.FilesInSystemFolder);
    const platform::shell::ShellResult copied = platform::shell::CopyFile(
        file, paths::Join(desk_.FilesInSystemFolder, paths::FileName(file)), platform::shell::FreeNameRule{});
    if (!copied) {
        WriteActivityLog(desk_, "Unable to copy: " + file + " (" + copied.message + ")");
        platform::vcl::ShowMessage("File: " + paths::FileName(file) + "\rCould not be copied\rThe Tile will not be created.\r"
                                   "If the file is in use, close it and try again");
        return {};
    }
    return copied.path;
}

void TDragDispatcher::CarryBenchPicture(int benchDeskId, int newTileId)
{
    const std::string picture = desk_.DeskThumbnailsFolder + "D" + std::to_string(benchDeskId) + ".bmp";
    if (newTileId <= 0 || !paths::FileExists(picture))
        return;
    const QImage bitmap = LoadPictureFile(picture);
    if (!bitmap.isNull())
        MakeJpegThumbnail(desk_, bitmap, desk_.ThumbnailsFolder + std::to_string(newTileId) + ".jpg", kThumbnailSide);
}

bool TDragDispatcher::BenchToGrid(int row, int kind, int grid)
{
    if (!bench_ || !bench_->Model().IsRow(row))
        return false;
    const TDeskItem item = bench_->Model().Item(row);
    // An NE item shows its NE on the spill line.
    if (kind == dkNE && item.Kind == dkNE) {
        ShowNEOnSpillLine(std::atoi(item.Location.c_str()), grid);
        return false;
    }

    // The NE the grid shows and the Order the new tile takes there.
    int neId = 0;
    int order = 0;
    platform::vcl::RowGrid stack;
    if (IsSpillLine(grid) && Spill && Spill->FileList && Spill->LineNE) {
        const platform::vcl::RowGrid drop = Spill->FileList(Spill->SpillDropLine);
        neId = Spill->LineNE(grid);
        if (neId > 0 && Spill->SpillDropOnTile) {
            order = OrderOfDropTile(desk_, drop, Spill->SpillDropPosition);
            if (order == 0)
                return false;
        } else if (neId > 0 && Spill->SpillDropPosition >= 1) {
            const platform::vcl::RowGrid stacked = Spill->StackList ? Spill->StackList(Spill->SpillDropLine) : platform::vcl::RowGrid();
            order = ShiftTileOrder(desk_, drop, stacked, Spill->SpillDropPosition);
        }
    } else if (grid == kSpillTileList) {
        neId = SpillTileListNE(views_);
    } else if (grid == kCabinetGrid) {
        neId = CabinetTileListNE(views_);
    } else if (grid == kStackGrid && Spill && Spill->FileList) {
        stack = Spill->FileList(kStackLine);
        neId = Spill->StackNE;
        order = Spill->StackOrder;
    }
    // A grid that lists no NE takes nothing: no file is copied, no tile made.
    if (neId <= 0)
        return false;

    const int stackPosition = grid == kStackGrid ? Spill->SpillDropPosition : 0;
    int newTileId = 0;
    if (kind == dkFile) {
        const std::string copy = CopyBenchFileIntoStore(item.Location);
        if (copy.empty())
            return false;
        if (grid == kStackGrid && !MoveTileInStack(desk_, stack, 0, stackPosition))
            return false;
        NewTile tile;
        CreateTileForFile(desk_, copy, neId, order, stackPosition, item.Caption, tile);
        newTileId = tile.Created ? tile.TileId : 0;
    } else if (kind == dkTile) {
        if (grid == kStackGrid && !MoveTileInStack(desk_, stack, 0, stackPosition))
            return false;
        std::string newId;
        ReplicateTile(desk_, std::atoi(item.Location.c_str()), neId, order, stackPosition, newId);
        if (newId.empty())
            return false;  // no tile was made: nothing may point at one
        newTileId = std::atoi(newId.c_str());
    }
    CarryBenchPicture(item.DeskId, newTileId);
    RefreshGridsShowingNE(neId);
    if (grid == kStackGrid) {
        if (Spill->SelectSpillLine)
            Spill->SelectSpillLine(Spill->StackLine);
        if (Spill->OpenTileStack)
            Spill->OpenTileStack(Spill->StackLine, Spill->CurrentSpillTile);
    }
    return true;
}

void TDragDispatcher::BenchToTree(int row, int kind, TKelvoTreeView* tree, QPoint at)
{
    if (!bench_ || !bench_->Model().IsRow(row))
        return;
    const TDeskItem item = bench_->Model().Item(row);
    if (item.Kind == dkNE) {
        const int neId = std::atoi(item.Location.c_str());
        FillNETree(views_, desk_.SettingVars.Cabinet_Last, NETreeIndex(tree), neId, neId, false);
        return;
    }
    if (item.Kind != dkTile && item.Kind != dkFile)
        return;
    if (tree->NE_Id() == 0) {
        platform::vcl::ShowMessage("There is no NE here");
        return;
    }
    // The node the item was dropped on, else the tree's selected node.
    TTreeNode* node = static_cast<TTreeNode*>(tree->itemAt(at));
    if (!node)
        node = tree->Selected();
    const int neId = node ? NodeNEId(node) : 0;
    if (neId == 0)
        return;
    if (kind == dkFile) {
        const std::string copy = CopyBenchFileIntoStore(item.Location);
        if (copy.empty())
            return;
        NewTile tile;
        CreateTileForFile(desk_, copy, neId, 0, 0, item.Caption, tile);
    } else if (kind == dkTile) {
        std::string newId;
        ReplicateTile(desk_, std::atoi(item.Location.c_str()), neId, 0, 0, newId);
        if (newId.empty())
            return;
    }
    RefreshGridsShowingNE(neId);
}
