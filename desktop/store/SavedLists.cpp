#include "desktop/store/SavedLists.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskMenus.h"
#include "desktop/store/DeskPages.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/NERecords.h"
#include "desktop/store/NERows.h"
#include "desktop/store/TileRecords.h"
#include "desktop/store/TileText.h"
#include "platform/db/Session.h"
#include "platform/vcl/Dialogs.h"

namespace {

// Orders written while the pages are renumbered lie above this.
constexpr int kOrderShift = 1000;
// The characters a saved name keeps (the width of Alias and ConfigName).
constexpr size_t kSavedNameLength = 50;

// The name as the store keeps it: trimmed, cut to the field's width in
// UTF-8 characters, so that saving again by the same name finds it.
std::string StoredName(const std::string& name)
{
    std::string text = TrimBlanks(name);
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        if (chars++ == kSavedNameLength) {
            text.resize(i);
            break;
        }
    }
    return TrimBlanks(text);
}

std::vector<TListEntry> EntriesOf(const std::vector<TMenuEntry>& menu)
{
    std::vector<TListEntry> entries;
    for (const TMenuEntry& entry : menu)
        entries.push_back({entry.Tag, entry.Caption});
    return entries;
}

// The saved entry of that caption, exactly as written.
std::optional<int> SavedIdByName(const std::vector<TMenuEntry>& saved, const std::string& name)
{
    const auto found =
        std::find_if(saved.begin(), saved.end(), [&name](const TMenuEntry& e) { return e.Caption == name; });
    return found == saved.end() ? std::nullopt : std::optional<int>(found->Tag);
}

// Whether another entry of the list than `index` has that name.
bool NameOfAnother(const std::vector<TListEntry>& list, int index, const std::string& name)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (static_cast<int>(i) != index && list[i].Name == name)
            return true;
    return false;
}

const TListEntry* EntryById(const std::vector<TListEntry>& list, int id)
{
    const auto found = std::find_if(list.begin(), list.end(), [id](const TListEntry& e) { return e.Id == id; });
    return found == list.end() ? nullptr : &*found;
}

std::string BoxField(int row, int column) { return "Box" + std::to_string(row) + std::to_string(column); }

void DeleteSpillLines(TDesktop& desk, int tileId)
{
    auto& lines = desk.Data().StriptoFile_Ref;
    while (lines.Locate("Parent_Id", tileId))
        lines.Delete();
}

// A name for a page on its way to a name another page gives up in the same list.
std::string FreePageName(TDesktop& desk, const std::string& name)
{
    for (int n = 1;; ++n) {
        const std::string candidate = name + " ~" + std::to_string(n);
        if (!PageNameTaken(desk, candidate) && DesktopNameAllowed(desk, candidate))
            return candidate;
    }
}

}  // namespace

std::string SpillConfigurationName(TDesktop& desk, int tileId)
{
    auto& tiles = desk.Data().TileSearch;
    if (tileId == 0 || !tiles.Locate("ID", tileId))
        return {};
    return TileCaption(desk);
}

std::string CabinetConfigurationName(TDesktop& desk, int configId)
{
    auto& configs = desk.Data().CabConfig;
    if (configId == 0 || !configs.Locate("ID", configId))
        return {};
    return configs.FieldByName("ConfigName").AsString();
}

int SaveSpillConfiguration(TDesktop& desk, const std::string& name, const std::array<int, kSavedSpillLines>& lineNEs)
{
    const std::string trimmed = StoredName(name);
    if (trimmed.empty())
        return 0;
    auto& tiles = desk.Data().TileSearch;
    auto& lines = desk.Data().StriptoFile_Ref;
    const std::optional<int> existing = SavedIdByName(SpillConfigurationEntries(desk), trimmed);

    // The tile and its lines are written together: a failure leaves the
    // configuration as it was.
    platform::db::TTransaction transaction(desk.Data().Session());
    int tileId = 0;
    if (existing) {
        tileId = *existing;
    } else {
        tiles.Append();
        tiles.FieldByName("file_long_name").SetAsString(trimmed);
        tiles.FieldByName("Alias").SetAsString(trimmed);
        tiles.FieldByName("file_type").SetAsInteger(ftSpillSet);
        tiles.FieldByName("Order").SetAsInteger(0);
        tiles.FieldByName("Parent_id").SetAsInteger(-1);
        tiles.Post();
        tileId = tiles.FieldByName("ID").AsInteger();
    }
    DeleteSpillLines(desk, tileId);
    for (int line = 1; line <= kSavedSpillLines; ++line) {
        const int ne = lineNEs[static_cast<size_t>(line - 1)];
        if (ne == 0)
            continue;
        lines.Append();
        lines.FieldByName("val1").SetAsInteger(line);
        lines.FieldByName("val2").SetAsInteger(ne);
        lines.FieldByName("val3").SetAsInteger(0);
        lines.FieldByName("val4").SetAsInteger(0);
        lines.FieldByName("Parent_Id").SetAsInteger(tileId);
        lines.Post();
    }
    transaction.Commit();
    desk.SettingVars.CurrentSpillConfig = tileId;
    WriteActivityLog(desk, "Saved Spill Configuration: " + trimmed);
    return tileId;
}

int SaveCabinetConfiguration(TDesktop& desk, const std::string& name,
                             const std::array<int, kSavedConfigurationPanels>& panelNEs)
{
    const std::string trimmed = StoredName(name);
    if (trimmed.empty())
        return 0;
    auto& configs = desk.Data().CabConfig;
    const std::optional<int> existing = SavedIdByName(ConfigurationEntries(desk), trimmed);
    if (existing && configs.Locate("ID", *existing)) {
        configs.Edit();
    } else {
        configs.Append();
        configs.FieldByName("ConfigName").SetAsString(trimmed);
    }
    // Panel k shows tree k + 6: row k / 4 + 1, column k % 4 + 1.
    for (int k = 0; k < kSavedConfigurationPanels; ++k)
        configs.FieldByName(BoxField(k / 4 + 1, k % 4 + 1)).SetAsInteger(panelNEs[static_cast<size_t>(k)]);
    configs.Post();
    const int id = configs.FieldByName("ID").AsInteger();
    desk.SettingVars.CurrentCabConfig = id;
    WriteActivityLog(desk, "Saved Cabinet Configuration: " + trimmed);
    return id;
}

std::vector<TListEntry> ManagedListEntries(TDesktop& desk, int kind)
{
    switch (kind) {
    case lkDesktopPages:
        return EntriesOf(DesktopPageEntries(desk));
    case lkCabinets: {
        std::vector<TListEntry> entries;
        for (size_t i = 0; i < desk.CabinetIds.size() && i < desk.CabinetNames.size(); ++i)
            entries.push_back({std::atoi(desk.CabinetIds[i].c_str()), desk.CabinetNames[i]});
        return entries;
    }
    case lkSpillConfigurations:
        return EntriesOf(SpillConfigurationEntries(desk));
    case lkCabinetConfigurations:
        return EntriesOf(ConfigurationEntries(desk));
    default:
        return {};
    }
}

bool AcceptListRename(TDesktop& desk, int kind, const std::vector<TListEntry>& list, int index, const std::string& name)
{
    if (index < 0 || index >= static_cast<int>(list.size()))
        return false;
    const TListEntry& entry = list[static_cast<size_t>(index)];
    switch (kind) {
    case lkDesktopPages: {
        // Every page but the bench is listed: a name is taken when another row has it.
        const auto taken = [&list, index](const std::string& n) { return NameOfAnother(list, index, n); };
        return CheckPageName(desk, name, entry.Name, taken) != TPageNameCheck::Refused;
    }
    case lkCabinets: {
        const std::optional<TNERow> cabinet = LocateNERow(desk, entry.Id);
        if (cabinet && cabinet->Locked && name != entry.Name) {
            platform::vcl::ShowMessage("Sorry, this Cabinet is locked and cannot be renamed");
            return false;
        }
        return true;
    }
    case lkSpillConfigurations:
    case lkCabinetConfigurations:
        if (NameOfAnother(list, index, name)) {
            platform::vcl::ShowMessage("Duplicates not permitted");
            return false;
        }
        return true;
    default:
        return true;
    }
}

void ApplyDesktopPageList(TDesktop& desk, const std::vector<TListEntry>& rows)
{
    // The renames first, each the whole rename of a page. A name still held
    // by another page waits until that page has let it go; names that only
    // change hands among the pages (a swap) pass through a free name.
    struct TPending {
        std::string from;
        std::string to;
    };
    std::vector<TPending> pending;
    for (const TListEntry& row : rows)
        if (const std::optional<TDeskPage> page = FindDeskPageById(desk, row.Id); page && page->Name != row.Name)
            pending.push_back({page->Name, row.Name});
    while (!pending.empty()) {
        bool progress = false;
        for (auto it = pending.begin(); it != pending.end();) {
            if (PageNameTaken(desk, it->to)) {
                ++it;
                continue;
            }
            RenameDeskPage(desk, it->from, it->to);
            it = pending.erase(it);
            progress = true;
        }
        if (progress)
            continue;
        // Every name wanted is held. One held by a page that is to give it up
        // (a swap) is freed by moving that page aside; one held by any other
        // page cannot be had, and that page keeps its name.
        const std::string wanted = pending.front().to;
        const auto holder =
            std::find_if(pending.begin(), pending.end(), [&wanted](const TPending& p) { return p.from == wanted; });
        if (holder == pending.end()) {
            pending.erase(pending.begin());
            continue;
        }
        const std::string aside = FreePageName(desk, holder->from);
        if (RenameDeskPage(desk, holder->from, aside))
            holder->from = aside;
        else
            pending.erase(pending.begin());
    }

    // Then the order: a page out of place first goes above 1000, then every
    // such page takes its row number.
    auto& pages = desk.Data().DeskPages;
    platform::db::TTransaction transaction(desk.Data().Session());
    for (size_t i = 0; i < rows.size(); ++i) {
        const int order = static_cast<int>(i) + 1;
        if (!pages.Locate("Id", rows[i].Id) || pages.FieldByName("Order").AsInteger() == order)
            continue;
        pages.Edit();
        pages.FieldByName("Order").SetAsInteger(order + kOrderShift);
        pages.Post();
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!pages.Locate("Id", rows[i].Id) || pages.FieldByName("Order").AsInteger() <= kOrderShift)
            continue;
        pages.Edit();
        pages.FieldByName("Order").SetAsInteger(static_cast<int>(i) + 1);
        pages.Post();
    }
    transaction.Commit();
}

void ApplyCabinetList(TDesktop& desk, const std::vector<TListEntry>& rows)
{
    desk.CabinetNames.clear();
    desk.CabinetIds.clear();
    for (const TListEntry& row : rows) {
        desk.CabinetNames.push_back(row.Name);
        desk.CabinetIds.push_back(std::to_string(row.Id));
    }

    auto& ne = desk.Data().NESearch;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int position = static_cast<int>(i) + 1;
        const std::optional<TNERow> cabinet = LocateNERow(desk, rows[i].Id);
        if (!cabinet)
            continue;
        if (cabinet->name != rows[i].Name)
            RenameNE(desk, rows[i].Id, rows[i].Name);
        if (cabinet->CabPosition == position || !LocateCurrentNE(desk, rows[i].Id))
            continue;
        ne.Edit();
        ne.FieldByName("CabPosition").SetAsInteger(position);
        ne.Post();
    }
}

void ApplySavedConfigurations(TDesktop& desk, int kind, const std::vector<TListEntry>& before,
                              const std::vector<TListEntry>& after)
{
    if (kind != lkSpillConfigurations && kind != lkCabinetConfigurations)
        return;
    const bool spill = kind == lkSpillConfigurations;
    auto& table = spill ? desk.Data().TileSearch : desk.Data().CabConfig;
    int& current = spill ? desk.SettingVars.CurrentSpillConfig : desk.SettingVars.CurrentCabConfig;

    platform::db::TTransaction transaction(desk.Data().Session());
    for (const TListEntry& shown : before) {
        const TListEntry* kept = EntryById(after, shown.Id);
        if (!table.Locate("ID", shown.Id))
            continue;
        if (kept) {
            if (kept->Name == shown.Name)
                continue;
            if (spill) {
                // Only the Alias: the tile's file_long_name keeps the name it was saved by.
                RenameTile(desk, shown.Id, kept->Name);
                continue;
            }
            table.Edit();
            table.FieldByName("ConfigName").SetAsString(kept->Name);
            table.Post();
            continue;
        }
        if (spill) {
            DeleteSpillLines(desk, shown.Id);
            table.Locate("ID", shown.Id);
        }
        table.Delete();
        if (current == shown.Id)
            current = 0;
    }
    transaction.Commit();
}
