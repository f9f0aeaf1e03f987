#pragma once
// Cabinets: the NEs of level 0. What of them needs no cabinet view: the rows
// of the configuration panels' grid CabinetGrid, renaming a cabinet and
// deleting one. The cabinet tabs, the configuration panels and loading a
// saved configuration are the cabinet view's own (views::TCabinetPage).
//
// The records are written by the store (desktop/store/NERecords.h); the
// procedures here ask the user.

#include "desktop/store/NERecords.h"

class TDesktop;
class TDeskViews;

// Appends a row to CabinetGrid (before its empty last row).
void AppendCabinetGridRow(TDesktop& desk, int treeIndex, int neId, bool atStartup);

// Asks for a cabinet's new name and renames it.
void RenameCabinet(TDesktop& desk, int id);
// Deletes a cabinet with every NE in it, after a confirmation; all or
// nothing. True when it went: the cabinet list is then to be read again
// (CabinetsLoaded is cleared).
bool DeleteCabinet(TDeskViews& views, int id);
