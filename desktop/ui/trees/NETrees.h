#pragma once
// The twenty NE tree views of the program, by index: 0 the cabinet tree,
// 1 to 5 the spill-line trees, 6 to 17 the cabinet-configuration panels
// (panel n = index n + 5), 18 and 19 the trees of the NE and tile wizards;
// the node record behind every tree node, and the procedures that fill,
// refill and empty the trees. Trees show live NEs only.

#include <array>
#include <string>
#include <vector>

#include "desktop/store/Desktop.h"
#include "desktop/store/NERows.h"

namespace desktop::components {
class TKelvoTreeView;
class TTreeNode;
}  // namespace desktop::components
class TDeskViews;


inline constexpr int kCabTreeIndex = 0;
inline constexpr int kFirstSpillTree = 1;
inline constexpr int kLastSpillTree = 5;
inline constexpr int kFirstConfigTree = 6;
inline constexpr int kLastConfigTree = 17;
inline constexpr int kNEWizardTree = 18;
inline constexpr int kTileWizardTree = 19;

// True for the index of a configuration tree.
inline bool IsConfigTree(int index) { return index >= kFirstConfigTree && index <= kLastConfigTree; }

// The depth to which a fill walks below its root.
inline constexpr int kNETreeDepthLimit = 99;
// The picture of a cabinet at the root of a tree.
inline constexpr int kCabinetImage = 49;

// The data of every tree node.
struct TNENode {
    std::string name;  // the NE's ne_long_name
    int ID = 0;
    int Parent_Id = 0;
};

// Puts a tree into NETreeTable; its Tag becomes its index (both wizard trees hold 18).
void SetNETree(TDeskViews& views, int index, desktop::components::TKelvoTreeView* tree);
// The tree of an index; none outside 0..19 or while the place is empty.
desktop::components::TKelvoTreeView* NETree(const TDeskViews& views, int index);
// The index a tree holds in its Tag.
int NETreeIndex(const desktop::components::TKelvoTreeView* tree);

// The node record of a node; none for a node without one.
TNENode* NodeNE(desktop::components::TTreeNode* node);
// The NE id of a node; 0 for none.
int NodeNEId(desktop::components::TTreeNode* node);
// The first node, in the order the tree lists them, whose NE is the id;
// afterTop skips the first node of the tree.
desktop::components::TTreeNode* FindNENode(desktop::components::TKelvoTreeView* tree, int id, bool afterTop = false);

// Fills tree treeIndex with the NE rootNE and its live descendants, selects
// the node of selectNE and fills the tile grid (tree 0 always, trees 6..17
// unless skipTileGrid). Tree 0 shows the whole cabinet that holds rootNE. An
// NE that is not there (or not live) leaves the tree empty. The view that
// owns the tree hears of the fill first (TDeskViews::TreeFilling); a
// configuration tree's NE leaves the other configuration trees. Pending
// events run (the context's pause, TDesktop::Pauses) while the root is put in place.
// With `rows`, the NE rows come from there (fills in a row share one read).
void FillNETree(TDeskViews& views, int cabinetTab, int treeIndex, int rootNE, int selectNE, bool skipTileGrid,
                TSharedNERows* rows = nullptr);
// Adds the live children of an NE below a node, down to the depth limit.
void FillNESubtree(TDeskViews& views, desktop::components::TTreeNode* node, int parentId, int treeIndex,
                   int depthLimit);
// Refills every tree 0..17 but `except` that shows an NE and holds a node of the id.
void RefreshTreesShowingNE(TDeskViews& views, int id, int except);
// Empties a tree: no nodes, NE_Id 0, no popup; the view that owns it hears
// of it (TDeskViews::TreeCleared: trees 6..17 lose their Explorer drop target).
void ClearTree(TDeskViews& views, int index);
