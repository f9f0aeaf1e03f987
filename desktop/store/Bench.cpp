#include "desktop/store/Bench.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/GridFunctions.h"
#include "desktop/store/PageImageList.h"
#include "platform/paths/Paths.h"
#include "platform/vcl/RowGrid.h"

std::string BenchImagesFile(TDesktop& desk) { return PageImageListFile(desk, "Bench"); }

bool SaveBenchImages(TDesktop& desk, const TDeskItemModel& bench) { return SavePageImageList(bench.Pictures(), BenchImagesFile(desk)); }

int StoreDeskItem(TDesktop& desk, int pageId, const TDeskItem& item, int row, bool append)
{
    auto& items = desk.Data().DeskItems;
    if (append) {
        const int id = desk.Data().NextDesktopId();
        items.Append();
        items.FieldByName("Id").SetAsInteger(id);
        items.FieldByName("Parent_Page").SetAsInteger(pageId);
    } else {
        // Another row must never be overwritten when this one is gone.
        if (!items.Locate("Id", item.DeskId))
            return 0;
        items.Edit();
    }
    items.FieldByName("Obj_Type").SetAsInteger(item.Kind);
    items.FieldByName("Location").SetAsString(item.Location);
    items.FieldByName("Left").SetAsInteger(item.Bounds.left());
    items.FieldByName("Top").SetAsInteger(item.Bounds.top());
    items.FieldByName("Width").SetAsInteger(item.Bounds.width());
    items.FieldByName("Height").SetAsInteger(item.Bounds.height());
    items.FieldByName("Alias").SetAsString(item.Caption);
    items.FieldByName("Image_Ref").SetAsInteger(row - 1);
    items.Post();
    return items.FieldByName("Id").AsInteger();
}

int SaveBenchItem(TDesktop& desk, TDeskItemModel& bench, int row, bool append)
{
    const int id = StoreDeskItem(desk, BenchPageId, bench.Item(row), row, append);
    if (append)
        bench.SetDeskId(row, id);
    return id;
}

void DeleteBenchItem(TDesktop& desk, TDeskItemModel& bench, int row, bool deleteTarget)
{
    if (!bench.IsRow(row))
        return;
    auto& items = desk.Data().DeskItems;
    auto& tiles = desk.Data().TileSearch;
    const TDeskItem item = bench.Item(row);
    if (items.Locate("Id", item.DeskId)) {
        if (item.Kind == dkTile && tiles.Locate("ID", item.LocationId()))
            desk.Data().DeleteWithCascade(tiles);
        items.Locate("Id", item.DeskId);
        if (deleteTarget)
            DeleteDeskItemTarget(desk);
        items.Delete();
    }
    bench.Remove(row);
    SaveBenchImages(desk, bench);
    for (int r = std::max(1, row - 1); r <= bench.Count(); ++r)
        SaveBenchItem(desk, bench, r, false);
}

void LoadBench(TDesktop& desk, TDeskItemModel& bench)
{
    auto& pages = desk.Data().DeskPages;
    auto& items = desk.Data().DeskItems;
    // The bench's page row, made when it is missing.
    if (!pages.Locate("Page_Name", std::string("Bench"))) {
        pages.Append();
        pages.FieldByName("Id").SetAsInteger(BenchPageId);
        pages.FieldByName("Page_Name").SetAsString("Bench");
        pages.FieldByName("Order").SetAsInteger(0);
        pages.Post();
        pages.Locate("Page_Name", std::string("Bench"));
    }
    const int pageId = pages.FieldByName("Id").AsInteger();

    desktop::components::TBitmapList& images = bench.Pictures();
    images.Clear();
    if (platform::paths::FileExists(BenchImagesFile(desk)))
        LoadPageImageList(images, BenchImagesFile(desk));

    // The stored rows, put in the order of their pictures (Image_Ref), so
    // that row r owns picture r - 1.
    platform::vcl::RowGrid rows(DeskItemColumnCount, 1);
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
            WriteActivityLog(desk, "Skipped a bench item that cannot be read (Desk Id " + cells[dicDeskId] + "): " + e.what());
            continue;
        }
        rows.SetRows(rows.AppendRow(), cells);
    }
    SortGridByNumber(rows, dicImageRef);
    items.SetFiltered(false);

    std::vector<TDeskItem> loaded;
    for (int row = 1; row < rows.RowCount(); ++row) {
        TDeskItem item;
        item.Kind = CellInt(rows.Cells(dicKind, row));
        item.Location = rows.Cells(dicLocation, row);
        item.Bounds = QRect(CellInt(rows.Cells(dicLeft, row)), CellInt(rows.Cells(dicTop, row)),
                            CellInt(rows.Cells(dicWidth, row)), CellInt(rows.Cells(dicHeight, row)));
        item.Caption = rows.Cells(dicCaption, row);
        item.DeskId = CellInt(rows.Cells(dicDeskId, row));
        item.ImageRef = CellInt(rows.Cells(dicImageRef, row));
        loaded.push_back(std::move(item));
    }
    bench.Reset(std::move(loaded));
}
