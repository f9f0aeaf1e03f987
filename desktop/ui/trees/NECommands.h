#pragma once
// The NE commands on the selected node of an NE tree (new, rename, delete):
// they ask the user, have the store change the records
// (desktop/store/NERecords.h) and put their own tree right; the other views
// follow the store's events.

#include <string>

#include "desktop/store/NERecords.h"

class TDesktop;

namespace desktop::components {
class TKelvoTreeView;
}

// Asks for a name and creates an NE below the selected one.
void NewNE(TDesktop& desk, desktop::components::TKelvoTreeView* tree);
// Renames the selected NE (a cabinet through RenameCabinet); an empty name asks for one.
void RenameTreeNE(TDesktop& desk, desktop::components::TKelvoTreeView* tree, const std::string& name);
// Deletes the selected NE (a cabinet through DeleteCabinet); with children the
// user chooses between this NE only (its children move up a level) and this
// NE with all its children. All or nothing.
void DeleteTreeNE(TDesktop& desk, desktop::components::TKelvoTreeView* tree);

// True for a text that is empty once blanks are trimmed.
bool IsBlank(const std::string& text);
