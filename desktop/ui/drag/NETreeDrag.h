#pragma once
// The NE trees as drag sources: a drag of a tree carries its selected NE as a
// drag object of the kind NETreeNode (the node's name, item kind 4) with the
// first normal tile picture. What a drop of it does is decided where it ends.

#include <optional>
#include <string>

#include "desktop/ui/drag/DragService.h"

namespace desktop::components {
class TKelvoTreeView;
}

// The drag of an NE by its name from a control: a drag object of the kind
// (item kind 4) with the first normal tile picture, the hot spot at its corner.
TDrag NEDrag(QWidget* control, const std::string& name, TDragSourceKind kind);

// The drag of the tree's selected node; none when no node is selected.
std::optional<TDrag> NETreeDrag(desktop::components::TKelvoTreeView& tree);

// Makes the tree a drag source of the service: its drags (a drag the tree
// itself begins included) go through the service.
void AddNETreeDragSource(TDragService& drags, desktop::components::TKelvoTreeView* tree);
