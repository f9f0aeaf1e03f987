#include "desktop/store/Bench.h"

#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/PageImageList.h"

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
        if (!items.Locate("Id", item.DeskId)) {
            WriteActivityLog(desk, "Desk Id " + std::to_string(item.DeskId) + " is not stored: the item was not saved");
            return 0;
        }
        // A row that already holds what the item shows is not written again
        // (a page saved at a change of tab mostly holds rows nobody moved).
        const auto holds = [&items](const char* field, const std::string& text) {
            return items.FieldByName(field).AsString() == text;
        };
        const auto holdsNumber = [&](const char* field, int value) { return holds(field, std::to_string(value)); };
        if (holdsNumber("Obj_Type", item.Kind) && holds("Location", item.Location) &&
            holdsNumber("Left", item.Bounds.left()) && holdsNumber("Top", item.Bounds.top()) &&
            holdsNumber("Width", item.Bounds.width()) && holdsNumber("Height", item.Bounds.height()) &&
            holds("Alias", item.Caption) && holdsNumber("Image_Ref", row - 1))
            return item.DeskId;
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

int SaveBenchItem(TDesktop& desk, TDeskItemModel& bench, int row, bool append) { return SaveDeskItem(desk, bench, row, append); }

void DeleteBenchItem(TDesktop& desk, TDeskItemModel& bench, int row, bool deleteTarget, TItemTile tile)
{
    DeleteDeskItem(desk, bench, row, deleteTarget, nullptr, tile);
}

void LoadBench(TDesktop& desk, TDeskItemModel& bench)
{
    auto& pages = desk.Data().DeskPages;
    // The bench's page row, made when it is missing.
    if (!pages.Locate("Page_Name", std::string("Bench"))) {
        pages.Append();
        pages.FieldByName("Id").SetAsInteger(BenchPageId);
        pages.FieldByName("Page_Name").SetAsString("Bench");
        pages.FieldByName("Order").SetAsInteger(0);
        pages.Post();
    }
    ShowDeskItems(desk, bench, ReadDeskItems(desk, BenchPageId, false), BenchImagesFile(desk));
}
