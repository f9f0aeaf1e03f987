/*
 * Saves and manages the user's named lists: spill and cabinet configurations, the order and names
 * of desktop pages, and the cabinets. A save asks for a name through the rename form, stores it
 * and then refreshes the menus or the configuration label. A manage command looks up its use in
 * kUses and fills the list manager, from the cabinet grid or from the store. It runs the manager
 * modally and, on accept, applies the edited list to the store and refreshes the affected view.
 * Clicks pick their kind from the sender's tag.
 */
#include "desktop/ui/SavedLists.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/store/DeskMenus.h"
#include "desktop/store/DeskPages.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/SavedLists.h"
#include "desktop/store/TileText.h"
#include "desktop/ui/views/DeskMenus.h"
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/views/SpillPage.h"
#include "desktop/ui/wizards/ManageLists.h"
#include "desktop/ui/wizards/RenameForm.h"

namespace {

// What the list manager shows for each use: its caption and its name column's header.
struct TManagerUse {
    int tag;
    const char* caption;
    const char* header;
};
// ManageList ignores any tag that is not in this table.
constexpr TManagerUse kUses[] = {
    {lkDesktopPages, "Reorder Desktop Pages", "  Desktop Pages"},
    {lkCabinets, "Reorder Cabinets", "  Cabinets"},
    {lkSpillConfigurations, "Manage my Spills", "  Spill Configuration"},
    {lkCabinetConfigurations, "Manage my Cabinet Configurations", "  Office Configuration"},
    // Saved benches are not kept: their manager lists nothing and applies nothing.
    {lkBenches, "Manage my Benches", ""},
};

const TManagerUse* UseOf(int tag)
{
    const auto found = std::find_if(std::begin(kUses), std::end(kUses), [tag](const TManagerUse& u) { return u.tag == tag; });
    // Null when no use has the tag.
    return found == std::end(kUses) ? nullptr : found;
}

std::vector<TListEntry> EntriesOf(const std::vector<wizards::TManageLists::TRow>& rows)
{
    std::vector<TListEntry> entries;
    for (const auto& row : rows)
        entries.push_back({std::atoi(row.Id.c_str()), row.Name});
    return entries;
}

std::vector<std::string> Captions(const std::vector<TMenuEntry>& entries)
{
    std::vector<std::string> captions;
    for (const TMenuEntry& entry : entries)
        captions.push_back(entry.Caption);
    return captions;
}

// The Tag of the sender of a click: a menu item's data, a button's "Tag" property.
int SenderTag(const QObject* sender)
{
    if (const auto* item = qobject_cast<const QAction*>(sender))
        return MenuItemTag(item);
    // A menu item's tag takes precedence. A null sender gives 0.
    return sender ? sender->property("Tag").toInt() : 0;
}

}  // namespace

TSavedLists::TSavedLists(TDesktop& desk, const TWindowParts& parts, QObject* parent)
    : QObject(parent), desk_(desk), parts_(parts)
{
}

void TSavedLists::SaveLists(QObject* sender) { SaveThisList(SenderTag(sender)); }

void TSavedLists::SaveThisList(int kind)
{
    // Only these two kinds are saved. Any other tag does nothing.
    if (kind == lkSpillConfigurations)
        SaveSpill();
    else if (kind == lkCabinetConfigurations)
        SaveCabinetConfiguration();
}

// Shows the rename form with the saved names and the current name. It returns an empty string on
// cancel, and trimming also empties an all-blank entry. Callers treat an empty result as no save.
std::string TSavedLists::AskName(const std::string& current, const std::vector<std::string>& saved)
{
    wizards::TRenameForm& form = parts_.RenameForm();
    QStringList names;
    for (const std::string& name : saved)
        names << QString::fromStdString(name);
    form.SetNames(names);
    form.EditName->setText(QString::fromStdString(current));
    if (!form.Execute())
        return {};
    return TrimBlanks(form.Name().toStdString());
}

void TSavedLists::SaveSpill()
{
    // The saved entries are read before the save, so the returned id can be checked against them.
    const std::vector<TMenuEntry> saved = SpillConfigurationEntries(desk_);
    const std::string name =
        AskName(SpillConfigurationName(desk_, desk_.SettingVars.CurrentSpillConfig), Captions(saved));
    if (name.empty())
        return;
    const int id = SaveSpillConfiguration(desk_, name, parts_.SpillPage().SpillLineNEsToSave());
    // An id of 0 means the store saved nothing.
    if (id == 0)
        return;
    // A new configuration heads the saved items of both menus.
    const bool known = std::any_of(saved.begin(), saved.end(), [id](const TMenuEntry& e) { return e.Tag == id; });
    // An id that is already listed, such as a save over an existing name, adds no second menu
    // item.
    if (!known)
        AddSavedItemFirst(*parts_.Spills1, *parts_.Spills2,
                          {SpillConfigurationName(desk_, id), id, kSpillConfigurationPicture},
                          [this](QAction* item) { parts_.SpillPage().Spills1Click(MenuItemTag(item)); });
    // At least one configuration now exists, so the manage command is enabled.
    parts_.ManagemySpills1->setEnabled(true);
}

void TSavedLists::SaveCabinetConfiguration()
{
    const std::string name = AskName(CabinetConfigurationName(desk_, desk_.SettingVars.CurrentCabConfig),
                                      Captions(ConfigurationEntries(desk_)));
    if (name.empty())
        return;
    // Zero-initialised, so a panel without a tree is saved as 0.
    std::array<int, kSavedConfigurationPanels> panels{};
    // The panels' trees, in the cabinet view's panel order.
    for (int k = 0; k < kSavedConfigurationPanels; ++k)
        if (const auto* tree = parts_.CabinetsPage().CabConfigTree[static_cast<size_t>(k)])
            panels[static_cast<size_t>(k)] = tree->NE_Id();
    // The configuration menus follow the saved row (the store announces it).
    if (::SaveCabinetConfiguration(desk_, name, panels) == 0)
        return;
    ShowCurrentConfiguration();
    parts_.CabinetsPage().Current_CConfig->show();
    parts_.ManagemyConfigurations1->setEnabled(true);
}

void TSavedLists::RebuildSpillsMenus()
{
    // The saved items are removed and rebuilt from the store, so deleted or renamed configurations
    // disappear.
    RemoveSavedItems(*parts_.Spills1, *parts_.Spills2);
    BuildSpillsMenus(desk_, *parts_.Spills1, *parts_.Spills2, *parts_.ManagemySpills1,
                     [this](QAction* item) { parts_.SpillPage().Spills1Click(MenuItemTag(item)); });
}

void TSavedLists::ManageList(QObject* sender) { ManageList(SenderTag(sender)); }

void TSavedLists::PlaceManager()
{
    QWidget& manager = *parts_.ManageLists;
    const QRect window = parts_.Window->frameGeometry();
    // The manager is never narrower than its size hint.
    const int width = std::max(manager.width(), manager.sizeHint().width());
    // Centred over the window with the window's top and height. Example: a window at left 100 and
    // width 1000 with a manager 400 wide places the manager at left 100 + 300 = 400.
    manager.setGeometry(window.left() + (window.width() - width) / 2, window.top(), width, window.height());
}

std::vector<TListEntry> TSavedLists::ListShown() const { return EntriesOf(parts_.ManageLists->Rows()); }

void TSavedLists::ManageList(int tag)
{
    const TManagerUse* use = UseOf(tag);
    if (!use)
        return;
    wizards::TManageLists& manager = *parts_.ManageLists;
    PlaceManager();
    std::vector<wizards::TManageLists::TRow> rows;
    if (tag == lkCabinets) {
        // The cabinets as the tabs show them (CabGrid keeps an empty last row).
        const platform::vcl::RowGrid& cabinets = parts_.CabinetsPage().CabGrid;
        // Stops before the grid's empty last row. Each row becomes Id from column 1 and Name from
        // column 0.
        for (int row = 0; row < cabinets.RowCount() - 1; ++row)
            rows.push_back({cabinets.Cells(1, row), cabinets.Cells(0, row)});
    } else {
        for (const TListEntry& entry : ManagedListEntries(desk_, tag))
            rows.push_back({std::to_string(entry.Id), entry.Name});
    }
    manager.SetRows(rows);
    manager.SetTag(tag);
    manager.setWindowTitle(use->caption);
    manager.SetHeader(use->header);
    // Each rename is judged against the rows as they stand at that moment, since ListShown reads
    // the manager again on every call.
    manager.AcceptRename = [this, tag](int index, const std::string& name) {
        return AcceptListRename(desk_, tag, ListShown(), index, name);
    };
    // Cancel changes nothing.
    if (!manager.Execute())
        return;
    // lkBenches falls to the default, so nothing is applied.
    switch (tag) {
    case lkDesktopPages:
        ApplyPages();
        break;
    case lkCabinets:
        ApplyCabinets();
        break;
    case lkSpillConfigurations:
    case lkCabinetConfigurations:
        ApplyConfigurations(tag);
        break;
    default:
        break;
    }
}

void TSavedLists::ApplyPages()
{
    views::TDesktopPage& page = *parts_.DesktopPage;
    // The page shown is stored first: it is renamed or moved with its latest items and pictures.
    page.SaveDesktopPage();
    // The shown page is looked up before the list is applied, so its id survives a rename or a
    // move. Afterwards that page is shown again, or 0 if it was not found.
    const std::optional<TDeskPage> shown = FindDeskPage(desk_, page.ShownPage());
    ApplyDesktopPageList(desk_, ListShown());
    page.ShowPagesFromStore(shown ? shown->Id : 0);
}

void TSavedLists::ApplyCabinets()
{
    views::TCabinetPage& cabinets = parts_.CabinetsPage();
    const int tab = cabinets.CabinetTabIndex();
    // The cabinet id of the current tab is read before the reorder. A tab out of range gives an
    // empty id.
    const std::string current =
        tab >= 0 && tab < cabinets.CabGrid.RowCount() - 1 ? cabinets.CabGrid.Cells(1, tab) : "";
    ApplyCabinetList(desk_, ListShown());
    cabinets.TakeCabinetOrder();
    int newTab = tab;
    // Follows the same cabinet to its new tab. Example: tab 2 holding id "7", moved to the front,
    // gives newTab 0. If the id is no longer found, the old index is kept.
    for (int i = 0; i < static_cast<int>(desk_.CabinetIds.size()) && i < cabinets.CabinetTabCount(); ++i)
        if (desk_.CabinetIds[static_cast<size_t>(i)] == current)
            newTab = i;
    cabinets.SetCabinetTabIndex(newTab);
    cabinets.LoadCabinetList(false);
}

void TSavedLists::ApplyConfigurations(int tag)
{
    // The store receives both the rows as the manager opened them and the rows as they were left.
    ApplySavedConfigurations(desk_, tag, EntriesOf(parts_.ManageLists->RowsBefore()), ListShown());
    if (tag == lkSpillConfigurations) {
        RebuildSpillsMenus();
        // Reopens the current spill configuration, as the store left it, after the menus are
        // rebuilt.
        parts_.SpillPage().OpenSpillTile(desk_.SettingVars.CurrentSpillConfig);
        return;
    }
    parts_.CabinetsPage().RebuildConfigurationsMenus();
    ShowCurrentConfiguration();
}

void TSavedLists::ShowCurrentConfiguration()
{
    const std::string name = CabinetConfigurationName(desk_, desk_.SettingVars.CurrentCabConfig);
    // "None" is shown when the current configuration has no name.
    parts_.CabinetsPage().Current_CConfig->setText(
        QString::fromStdString("Current Cabinet Configuration: " + (name.empty() ? std::string("None") : name)));
}
