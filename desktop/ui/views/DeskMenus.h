#pragma once
// The menus of the main window that list what the desk tables and the saved
// lists hold (their entries come from desktop/store/DeskMenus.h): the desktop pages (`Desktops2`), the cabinet configurations
// (`Configurations1`, `Configurations2`) and the saved spill configurations
// (`Spills1`, `Spills2`), and the marking of the current desktop page. The
// menus are handed in; each item carries its Tag (the row's id) as the
// action's data and its picture number of ImagesButtons as the property
// "ImageIndex", and runs the given handler when chosen.

#include <functional>

class TDesktop;
struct TMenuEntry;

class QAction;
class QMenu;
class QTabBar;

// The handler of an item built here; the item's Tag is MenuItemTag(item).
using TMenuItemClick = std::function<void(QAction* item)>;

// The Tag of a menu item (its data; 0 when it has none).
int MenuItemTag(const QAction* item);
// The picture number of ImagesButtons a menu item shows; -1 for none.
int MenuItemImageIndex(const QAction* item);
void SetMenuItemImageIndex(QAction* item, int imageIndex);

// Gives every tab the picture `currentImage` (the current tab) or `otherImage`.
void SetTabPictures(QTabBar& tabs, int currentImage, int otherImage);

// Empties `desktops2` and lists every DeskPages row but the bench's (Id -1),
// in Order: caption Page_Name, Tag Id, picture 44.
void BuildDesktopsMenu(TDesktop& desk, QMenu& desktops2, const TMenuItemClick& onClick);

// The desktop tabs get their pictures again (45 the current tab, 44 the
// others) and each item of `desktops2` gets 45 when its Tag is the Id of the
// DeskPages row the table stands on (the page shown), else 44.
void MarkCurrentDesktopMenu(TDesktop& desk, QTabBar& tabControlKelvo, QMenu& desktops2);

// Adds one item per CabConfig row, in index order: the k-th at position
// k + 3 of `configurations1` (after its three fixed items) and at position k
// of `configurations2`; caption ConfigName, Tag ID, picture 12. Enables
// `manageConfigurations` when there is a row. Only adds: callers remove the
// old items first.
void BuildConfigurationsMenus(TDesktop& desk, QMenu& configurations1, QMenu& configurations2, QAction& manageConfigurations,
                              const TMenuItemClick& onClick);

// Adds one item per saved spill configuration (a live tile of file type 40)
// in the tile table's order: the k-th at position k + 3 of `spills1` and at
// position k of `spills2`; caption the tile's display name, Tag its ID,
// picture 29. Enables `manageSpills` when the tile table holds any row. Only
// adds: callers remove the old items first.
void BuildSpillsMenus(TDesktop& desk, QMenu& spills1, QMenu& spills2, QAction& manageSpills, const TMenuItemClick& onClick);

// Removes the saved items of a pair of saved-list menus: every item of
// `first` after its three fixed items, and every item of `second`.
void RemoveSavedItems(QMenu& first, QMenu& second);

// Puts one saved item first among the saved items of a pair of saved-list
// menus: at position 3 of `first` and position 0 of `second`.
void AddSavedItemFirst(QMenu& first, QMenu& second, const TMenuEntry& entry, const TMenuItemClick& onClick);
