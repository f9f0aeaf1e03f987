#pragma once
// What the desk tables and the saved lists put in the main window's menus:
// the desktop pages, the cabinet configurations and the saved spill
// configurations, each entry with its caption, its Tag (the row's id) and its
// picture number of ImagesButtons. The window's menus are built from these
// entries (desktop/ui/DeskMenus.h).

#include <optional>
#include <string>
#include <vector>

class TDesktop;

// The pictures of the entries.
inline constexpr int kDesktopPagePicture = 44;
inline constexpr int kCurrentDesktopPagePicture = 45;
inline constexpr int kConfigurationPicture = 12;
inline constexpr int kSpillConfigurationPicture = 29;

struct TMenuEntry {
    std::string Caption;
    int Tag = 0;
    int ImageIndex = -1;
    bool operator==(const TMenuEntry&) const = default;
};

// Every DeskPages row but the bench's (Id -1), in Order: caption Page_Name,
// Tag Id, picture 44. The table is left standing where it stood.
std::vector<TMenuEntry> DesktopPageEntries(TDesktop& desk);
// The Id of the DeskPages row the table stands on (the page shown); none
// for an empty table.
std::optional<int> CurrentDeskPageId(TDesktop& desk);

// One entry per CabConfig row, in index order: caption ConfigName, Tag ID, picture 12.
std::vector<TMenuEntry> ConfigurationEntries(TDesktop& desk);

// One entry per saved spill configuration (a live tile of file type 40) in the
// tile table's order: caption the tile's display name, Tag its ID, picture 29.
// Only the tiles of that type are read; the table is left standing where it stood.
std::vector<TMenuEntry> SpillConfigurationEntries(TDesktop& desk);
// Whether the tile table holds any row (the spill lists can then be managed).
bool HasTileRows(TDesktop& desk);
