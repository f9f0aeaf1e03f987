#include "desktop/store/Bench.h"

#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/PageImageList.h"
#include "platform/db/Table.h"

#include <string>
#include <unordered_map>
#include <vector>

std::string BenchImagesFile(TDesktop& desk) { return PageImageListFile(desk, "Bench"); }

bool SaveBenchImages(TDesktop& desk, const TDeskItemModel& bench) { return SaveItemPictures(bench, BenchImagesFile(desk)); }

namespace {

// The fields of a DeskItems row that an item's place in its page fills, and
// their values for row `row` (its picture is row - 1).
constexpr const char* kItemFields = "Obj_Type;Location;Left;Top;Width;Height;Alias;Image_Ref";

std::vector<platform::db::TValue> ItemValues(const TDeskItem& item, int row)
{
    return {item.Kind,           item.Location,        item.Bounds.left(), item.Bounds.top(),
            item.Bounds.width(), item.Bounds.height(), item.Caption,       row - 1};
}

// The values as the row's fields read them back as texts, as the original's
// grid cells compared them.
std::vector<std::string> ItemTexts(const TDeskItem& item, int row)
{
    return {std::to_string(item.Kind),           item.Location,
            std::to_string(item.Bounds.left()),  std::to_string(item.Bounds.top()),
            std::to_string(item.Bounds.width()), std::to_string(item.Bounds.height()),
            item.Caption,                        std::to_string(row - 1)};
}

// The texts of the item fields of the row the table's fields read.
std::vector<std::string> StoredTexts(platform::db::TTable& items)
{
    std::vector<std::string> texts;
    for (const char* field : {"Obj_Type", "Location", "Left", "Top", "Width", "Height", "Alias", "Image_Ref"})
        texts.push_back(items.FieldByName(field).AsString());
    return texts;
}

void LogNotStored(TDesktop& desk, int deskId)
{
    WriteActivityLog(desk, "Desk Id " + std::to_string(deskId) + " is not stored: the item was not saved");
}

}  // namespace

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
            LogNotStored(desk, item.DeskId);
            return 0;
        }
        // A row that already holds what the item shows is not written again
        // (a page saved at a change of tab mostly holds rows nobody moved).
        if (StoredTexts(items) == ItemTexts(item, row))
            return item.DeskId;
        items.Edit();
    }
    const std::vector<platform::db::TValue> values = ItemValues(item, row);
    int i = 0;
    for (const char* field : {"Obj_Type", "Location", "Left", "Top", "Width", "Height", "Alias", "Image_Ref"})
        items.FieldByName(field).SetValue(values[static_cast<size_t>(i++)]);
    items.Post();
    return items.FieldByName("Id").AsInteger();
}

void StoreDeskItems(TDesktop& desk, const TDeskItemModel& page)
{
    auto& items = desk.Data().DeskItems;
    // What the page's rows hold, read in one query: a row that already holds
    // what its item shows is not written again.
    std::unordered_map<int, std::vector<std::string>> stored;
    auto& id = items.FieldByName("Id");
    items.ForEachRow(std::string("Id;") + kItemFields, "Parent_Page", {page.PageId()},
                     [&] { stored.try_emplace(id.AsInteger(), StoredTexts(items)); });
    // The others are written by one statement, found by their Id as a
    // search of the table finds them (on this page or on another).
    for (int row = 1; row <= page.Count(); ++row) {
        const TDeskItem& item = page.Item(row);
        if (const auto it = stored.find(item.DeskId); it != stored.end() && it->second == ItemTexts(item, row))
            continue;
        if (!items.UpdateRow("Id", {item.DeskId}, kItemFields, ItemValues(item, row)))
            LogNotStored(desk, item.DeskId);
    }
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
