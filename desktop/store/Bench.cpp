#include "desktop/store/Bench.h"

#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/PageImageList.h"
#include "platform/db/RowUpdate.h"
#include "platform/db/Table.h"

#include <algorithm>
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

// The item fields of the DeskItems table, in the order of kItemFields.
std::vector<platform::db::TField*> ItemFieldsOf(platform::db::TTable& items)
{
    std::vector<platform::db::TField*> fields;
    for (const char* field : {"Obj_Type", "Location", "Left", "Top", "Width", "Height", "Alias", "Image_Ref"})
        fields.push_back(&items.FieldByName(field));
    return fields;
}

// What the row the fields read holds.
std::vector<platform::db::TValue> HeldValues(const std::vector<platform::db::TField*>& fields)
{
    std::vector<platform::db::TValue> values;
    values.reserve(fields.size());
    for (const platform::db::TField* field : fields)
        values.push_back(field->Value());
    return values;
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
    }
    const std::vector<platform::db::TField*> fields = ItemFieldsOf(items);
    const std::vector<platform::db::TValue> values = ItemValues(item, row);
    if (!append) {
        // A row that already holds what the item shows (its values as the
        // fields store them) is not written again.
        std::vector<platform::db::TValue> converted;
        for (size_t i = 0; i < fields.size(); ++i)
            converted.push_back(fields[i]->Convert(values[i]));
        if (converted == HeldValues(fields))
            return item.DeskId;
        items.Edit();
    }
    for (size_t i = 0; i < fields.size(); ++i)
        fields[i]->SetValue(values[i]);
    items.Post();
    return items.FieldByName("Id").AsInteger();
}

void StoreDeskItems(TDesktop& desk, const TDeskItemModel& page, int firstRow)
{
    auto& items = desk.Data().DeskItems;
    // The page's rows, read in one query: where each item's row lies and what
    // it holds. Of two rows of the page with one Id the first in the table's
    // order stands for the item, as a search finds it.
    struct TStoredRow {
        int64_t rowid = 0;
        std::vector<platform::db::TValue> values;
    };
    std::unordered_map<int, TStoredRow> stored;
    stored.reserve(static_cast<size_t>(page.Count()));
    const std::vector<platform::db::TField*> fields = ItemFieldsOf(items);
    auto& id = items.FieldByName("Id");
    items.ForEachRow(std::string("Id;") + kItemFields, "Parent_Page", {page.PageId()}, [&] {
        const auto [it, fresh] = stored.try_emplace(id.AsInteger());
        if (!fresh)
            return;
        it->second.rowid = items.RowId();
        it->second.values = HeldValues(fields);
    });
    // Only rows that differ from their items are written (a page saved at a
    // change of tab mostly holds rows nobody moved), by one statement made
    // for this save, each found by its rowid.
    platform::db::TRowUpdate update(items, kItemFields);
    for (int row = std::max(1, firstRow); row <= page.Count(); ++row) {
        const TDeskItem& item = page.Item(row);
        const auto it = stored.find(item.DeskId);
        if (it == stored.end()) {
            // Not on this page: written where a search of the table finds it, if anywhere.
            if (!items.UpdateRow("Id", {item.DeskId}, kItemFields, ItemValues(item, row)))
                LogNotStored(desk, item.DeskId);
            continue;
        }
        std::vector<platform::db::TValue> values = update.Converted(ItemValues(item, row));
        if (values == it->second.values)
            continue;
        if (!update.WriteConverted(it->second.rowid, values)) {
            LogNotStored(desk, item.DeskId);
            continue;
        }
        // A later item with the same Id compares with what this one wrote.
        it->second.values = std::move(values);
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
