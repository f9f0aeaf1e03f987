#pragma once
// Saved lists: the spill and cabinet configurations the user saves under a
// name, and the store's side of the list manager, which renames, deletes and
// reorders what was saved, the desktop pages and the cabinets.
//
// A saved spill configuration is a tile of code 40 (no NE, Parent_id -1)
// whose media-setting rows (StriptoFile_Ref) name the NE of each spill line:
// val1 the line 1..5, val2 the NE. A saved cabinet configuration is a
// CabConfig row whose Box<r><c> fields hold the NE of panel (row r, column c),
// the panel of tree index 4 * r + c + 1.

#include <array>
#include <string>
#include <vector>

class TDesktop;

// What the list manager is opened for: the Tag of the menu item that opens it.
enum TListKind : int {
    lkDesktopPages = 0,
    lkCabinets = 2,
    lkSpillConfigurations = 8,
    lkCabinetConfigurations = 9,
    lkBenches = 12,
};

// One row of a managed list: the row's id and the name shown.
struct TListEntry {
    int Id = 0;
    std::string Name;
    bool operator==(const TListEntry&) const = default;
};

inline constexpr int kSavedSpillLines = 5;
inline constexpr int kSavedConfigurationPanels = 12;

// --- Saving ---

// The name a spill configuration is shown by (its tile's caption); "" for 0
// or a configuration that is gone.
std::string SpillConfigurationName(TDesktop& desk, int tileId);
// The ConfigName of a cabinet configuration; "" for 0 or one that is gone.
std::string CabinetConfigurationName(TDesktop& desk, int configId);

// Saves the spill lines under `name` (trimmed and cut to the 50 characters
// the store keeps; nothing is saved for a blank name, and 0 is returned). A saved spill configuration of that caption
// (exact comparison) takes the lines and keeps its tile; otherwise a new tile
// is made. The configuration's old lines are replaced by one row per line
// that shows an NE (`lineNEs[n]` the NE of line n + 1, 0 for none), all in
// one transaction. CurrentSpillConfig becomes the configuration's tile id,
// which is returned.
int SaveSpillConfiguration(TDesktop& desk, const std::string& name, const std::array<int, kSavedSpillLines>& lineNEs);

// Saves the configuration panels under `name` (trimmed and cut to 50
// characters; nothing for a blank name, 0 returned). The CabConfig row of that ConfigName (exact comparison)
// is written, else a new one: Box11..Box34 from `panelNEs` (panel k, 0..11,
// is tree index k + 6; 0 for an empty panel). CurrentCabConfig becomes the
// row's ID, which is returned.
int SaveCabinetConfiguration(TDesktop& desk, const std::string& name,
                             const std::array<int, kSavedConfigurationPanels>& panelNEs);

// --- The list manager ---

// The rows the list manager starts with: the desktop pages in Order (the
// bench left out), the cabinets in the order of the list last read
// (CabinetNames, CabinetIds; the window lists the cabinet view's tabs
// instead), the saved spill configurations and the saved cabinet
// configurations as their menus list them. Benches list nothing.
std::vector<TListEntry> ManagedListEntries(TDesktop& desk, int kind);

// Whether entry `index` of the list as it stands may take `name` (trimmed and
// not blank); a refusal is said in its message and changes nothing:
// - a page: the checks of renaming a page on its tab (the bench's name is
//   reserved, a name of another listed page exactly as written is a
//   duplicate, the name must be able to name its folder);
// - a cabinet: a locked cabinet keeps its name;
// - a saved configuration: the name of another listed configuration of the
//   same kind is a duplicate (a later save by that name would find only one).
bool AcceptListRename(TDesktop& desk, int kind, const std::vector<TListEntry>& list, int index, const std::string& name);

// Applies the accepted page list: each page whose name changed is renamed as
// on its tab (its folder, picture file and item locations move with it; a
// rename that fails leaves that page as it was); names handed round among the
// pages pass through a free name. Then the pages take the Orders 1.. in list
// order, through Orders above 1000, so that no two share one meanwhile.
void ApplyDesktopPageList(TDesktop& desk, const std::vector<TListEntry>& rows);

// Applies the accepted cabinet list: row i becomes the cabinet of tab i
// (position i + 1 in CabinetNames and CabinetIds); a cabinet
// whose name changed is renamed, and each takes CabPosition i + 1.
void ApplyCabinetList(TDesktop& desk, const std::vector<TListEntry>& rows);

// Applies the accepted list of saved spill (8) or cabinet (9)
// configurations: `before` is the list as it was shown. A configuration still
// listed under a new name takes it (a spill configuration's Alias, a cabinet
// configuration's ConfigName); one no longer listed is deleted (a spill
// configuration with its lines and its tile's form record). A current
// configuration that is deleted is current no more (0).
void ApplySavedConfigurations(TDesktop& desk, int kind, const std::vector<TListEntry>& before,
                              const std::vector<TListEntry>& after);
