#include "desktop/store/Bench.h"

#include <QLabel>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "desktop/components/BitmapList.h"
#include "desktop/components/KelvoDeskImage.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/GridFunctions.h"
#include "desktop/store/PageImageList.h"
#include "platform/paths/Paths.h"
#include "platform/vcl/RowGrid.h"

using desktop::components::TKelvoDeskImage;
using platform::vcl::RowGrid;

namespace {

TBenchHost* host = nullptr;

}  // namespace

void SetBenchHost(TBenchHost* benchHost) { host = benchHost; }

TBenchHost* BenchHost() { return host; }

std::string BenchImagesFile() { return PageImageListFile("Bench"); }

bool SaveBenchImages() { return host && SavePageImageList(host->BenchImages(), BenchImagesFile()); }

int SaveBenchItem(int row, bool append)
{
    RowGrid& grid = host->GridBench();
    auto& items = Cab_Data->DeskItems;
    // The values first: a cell that is not a number fails before anything is written.
    const int kind = CellInt(grid.Cells(dicKind, row));
    const int left = CellInt(grid.Cells(dicLeft, row));
    const int top = CellInt(grid.Cells(dicTop, row));
    const int width = CellInt(grid.Cells(dicWidth, row));
    const int height = CellInt(grid.Cells(dicHeight, row));
    if (append) {
        const int id = Cab_Data->NextDesktopId();
        items.Append();
        items.FieldByName("Id").SetAsInteger(id);
        items.FieldByName("Parent_Page").SetAsInteger(BenchPageId);
    } else {
        // Another row must never be overwritten when this one is gone.
        if (!items.Locate("Id", CellInt(grid.Cells(dicDeskId, row))))
            return 0;
        items.Edit();
    }
    items.FieldByName("Obj_Type").SetAsInteger(kind);
    items.FieldByName("Location").SetAsString(grid.Cells(dicLocation, row));
    items.FieldByName("Left").SetAsInteger(left);
    items.FieldByName("Top").SetAsInteger(top);
    items.FieldByName("Width").SetAsInteger(width);
    items.FieldByName("Height").SetAsInteger(height);
    items.FieldByName("Alias").SetAsString(grid.Cells(dicCaption, row));
    items.FieldByName("Image_Ref").SetAsInteger(row - 1);
    items.Post();
    if (!append) {
        if (auto* control = grid.ObjectAs<TKelvoDeskImage>(dicKind, row)) {
            control->SetListIndex(row - 1);
            control->SetTag(row);
            if (QLabel* label = control->KelvoLabel())
                label->setProperty("Tag", row);
        }
    }
    return items.FieldByName("Id").AsInteger();
}

void DeleteBenchItem(int row, bool deleteTarget)
{
    RowGrid& grid = host->GridBench();
    if (row < 1 || row >= grid.RowCount())
        return;
    auto& items = Cab_Data->DeskItems;
    auto& tiles = Cab_Data->TileSearch;
    const int kind = CellInt(grid.Cells(dicKind, row));
    const std::string location = grid.Cells(dicLocation, row);
    if (items.Locate("Id", CellInt(grid.Cells(dicDeskId, row)))) {
        if (kind == dkTile && tiles.Locate("ID", CellInt(location)))
            Cab_Data->DeleteWithCascade(tiles);
        items.Locate("Id", CellInt(grid.Cells(dicDeskId, row)));
        if (deleteTarget)
            DeleteDeskItemTarget();
        items.Delete();
    }
    if (auto* control = grid.ObjectAs<TKelvoDeskImage>(dicKind, row)) {
        // Freed once the event that led here is done: it may be the control's own.
        if (QLabel* label = control->KelvoLabel()) {
            label->hide();
            label->deleteLater();
        }
        control->hide();
        control->deleteLater();
    }
    grid.DeleteRow(row);
    host->BenchImages().Delete(row - 1);
    SaveBenchImages();
    for (int r = std::max(1, row - 1); r < grid.RowCount(); ++r)
        SaveBenchItem(r, false);
    host->SetSelectedBenchRow(-1);
}

void LoadBench()
{
    auto& pages = Cab_Data->DeskPages;
    auto& items = Cab_Data->DeskItems;
    // 1. The bench's page row.
    if (!pages.Locate("Page_Name", std::string("Bench"))) {
        pages.Append();
        pages.FieldByName("Id").SetAsInteger(BenchPageId);
        pages.FieldByName("Page_Name").SetAsString("Bench");
        pages.FieldByName("Order").SetAsInteger(0);
        pages.Post();
        pages.Locate("Page_Name", std::string("Bench"));
    }
    const int pageId = pages.FieldByName("Id").AsInteger();

    // 2. The pictures.
    desktop::components::TBitmapList& images = host->BenchImages();
    images.Clear();
    if (platform::paths::FileExists(BenchImagesFile()))
        LoadPageImageList(images, BenchImagesFile());

    // 3. A row for every stored bench item.
    RowGrid& grid = host->GridBench();
    grid.SetColCount(DeskItemColumnCount);
    grid.SetRowCount(1);
    for (items.First(); !items.Eof(); items.Next()) {
        if (items.FieldByName("Parent_Page").AsInteger() != pageId)
            continue;
        std::vector<std::string> cells;
        for (const char* field : {"Obj_Type", "Location", "Left", "Top", "Width", "Height", "Alias", "Id", "Image_Ref"})
            cells.push_back(items.FieldByName(field).AsString());
        // A row whose numbers cannot be read is left out (its record stays):
        // one damaged row must not stop the start-up.
        try {
            for (int col : {dicKind, dicLeft, dicTop, dicWidth, dicHeight, dicDeskId, dicImageRef})
                CellInt(cells[static_cast<size_t>(col)]);
        } catch (const std::invalid_argument& e) {
            WriteActivityLog("Skipped a bench item that cannot be read (Desk Id " + cells[dicDeskId] + "): " + e.what());
            continue;
        }
        grid.SetRows(grid.AppendRow(), cells);
    }
    // 4. In the order of their pictures (Image_Ref), so that row r owns picture r - 1.
    SortGridByNumber(grid, dicImageRef);
    items.SetFiltered(false);
    host->DrawBenchItems(1, grid.RowCount() - 1, false);
    host->SetSelectedBenchRow(-1);
    host->UpdateBenchScrollHints();
}
