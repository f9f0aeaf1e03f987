#pragma once
// The NE commands on the selected node of an NE tree (new, rename, delete):
// they ask the user, have the store change the records
// (desktop/store/NERecords.h) and put their own tree right; the other views
// follow the store's events.

#include <functional>
#include <string>

#include "desktop/store/NERecords.h"

class TDesktop;
class TDeskViews;

namespace desktop::components {
class TKelvoTreeView;
}

// Asks for a name and creates an NE below the selected one, which the tree
// then shows selected. True when one was made.
bool NewNE(TDeskViews& views, desktop::components::TKelvoTreeView* tree);
// Renames the selected NE (a cabinet through RenameCabinet); an empty name asks for one.
void RenameTreeNE(TDesktop& desk, desktop::components::TKelvoTreeView* tree, const std::string& name);
// What deleting an NE from a tree came to.
enum class TNEDeletion {
    None,            // refused, cancelled or failed: nothing changed
    TreeRefilled,    // the NE alone went: the tree was filled again
    NodeRemoved,     // the NE went (with its children): its node left the tree
    CabinetDeleted,  // a cabinet went: the cabinet list is to be read again
};
// Deletes the selected NE (a cabinet through DeleteCabinet); with children
// the user chooses (`askDependants`: 0 cancel, 1 this NE only, its children
// moving up a level, 2 this NE with all its children). All or nothing.
TNEDeletion DeleteTreeNE(TDeskViews& views, desktop::components::TKelvoTreeView* tree,
                         const std::function<int()>& askDependants);

// True for a text that is empty once blanks are trimmed.
bool IsBlank(const std::string& text);
