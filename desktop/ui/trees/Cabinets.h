#pragma once
// Cabinets: the NEs of level 0, shown as the tabs of the main window's
// TabControlCabinets and listed in the hidden grid CabGrid; the twelve
// cabinet-configuration panels and their grid CabinetGrid; the repairs of the
// cabinet "My Knowledge Elements" and its NE "My Bench"; creating NEs and
// cabinets, renaming and deleting cabinets, loading a saved configuration and
// taking in the cabinet changes of another running copy.
//
// The records are written by the store (desktop/store/NERecords.h); the
// procedures here put the cabinet list on screen and ask the user. They reach
// the cabinet view through TCabinetsHost, which it installs once its trees
// are in NETreeTable.

#include <array>
#include <string>
#include <vector>

#include "desktop/store/NERecords.h"
#include "platform/vcl/RowGrid.h"

namespace desktop::components {
class TKelvoTreeView;
}
class TDeskItemModel;
class TDesktop;

// What the cabinet and NE-tree procedures need of the main window.
class TCabinetsHost {
public:
    virtual ~TCabinetsHost() = default;

    // TabControlCabinets. Changing the tabs from here never runs the
    // window's own tab-change handling.
    virtual int CabinetTabCount() = 0;
    virtual int CabinetTabIndex() = 0;  // -1 without tabs
    virtual void SetCabinetTabIndex(int index) = 0;
    virtual void AddCabinetTab(const std::string& caption) = 0;
    virtual void SetCabinetTabCaption(int index, const std::string& caption) = 0;
    virtual void ClearCabinetTabs() = 0;

    // The Tag of TileListTitle (the NE whose tiles the cabinet tile list shows).
    virtual void SetTileListTitleTag(int tag) = 0;
    // The Tag of spill line 1..5's title (the NE of the line).
    virtual void SetSpillTitleTag(int line, int tag) = 0;
    // The Tag of ButtonUpOneLevel (the tree last used).
    virtual void SetButtonUpOneLevelTag(int tag) = 0;
    // Empties the memo CabMemo.
    virtual void ClearCabMemo() = 0;
    // Gives a tree the popup menu PopupNETree, or none.
    virtual void SetTreePopup(desktop::components::TKelvoTreeView* tree, bool popup) = 0;
    // Enables or disables the Explorer drop target of configuration tree 6..17.
    virtual void EnableTreeDropTarget(int treeIndex, bool enabled) = 0;

    // The page of the notebook _Notebook; SwitchView shows a view (9: the cabinets).
    virtual int NotebookPage() = 0;
    virtual void SwitchView(int view) = 0;
    // The tree-click handling of the cabinet view (NETreeClick).
    virtual void NETreeClick(desktop::components::TKelvoTreeView* tree) = 0;
    // The tile grids: FillTileGrid (NE, tree index) and the flag TileGridsReady.
    virtual void FillTileGrid(int neId, int treeIndex) = 0;
    virtual void SetTileGridsReady(bool ready) = 0;
    // Asks with the dialog TDependants what to do with an NE that has
    // children: 0 cancel, 1 this NE only, 2 this NE and all its children.
    virtual int AskDependants() = 0;

    // Lets pending events run.
    virtual void ProcessMessages() = 0;
};


// Appends a row to CabinetGrid (before its empty last row).
void AppendCabinetGridRow(TDesktop& desk, int treeIndex, int neId, bool atStartup);

// Loads the cabinet tabs when there are none (with the repairs of "My
// Knowledge Elements" and "My Bench" unless restoreOnly) and shows the
// current cabinet in tree 0.
void LoadCabinetList(TDesktop& desk, bool restoreOnly);

// Asks for a cabinet's new name and renames it.
void RenameCabinet(TDesktop& desk, int id);
// Deletes a cabinet with every NE in it, after a confirmation; all or nothing.
void DeleteCabinet(TDesktop& desk, int id);

// Loads a saved configuration (CabConfig row) into the twelve panels.
void LoadCabinetConfiguration(TDesktop& desk, int configId, bool switchView);

// Takes in cabinets renamed or deleted by another running copy.
void ApplyRemoteCabinetChanges(TDesktop& desk);
