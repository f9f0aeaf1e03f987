#pragma once
// An NE desk item dropped on a desktop shape: the item goes to the drop
// point and the NE's live sub-NEs are laid out beside it, one 48-pixel
// column to the right per level and one 48-pixel row down per node in tree
// order, each joined to its parent's item by an "End Head" line.

#include <QPoint>

#include <string>
#include <vector>

#include "desktop/store/DeskCopies.h"

class TDesktop;
class TDeskItemModel;
class TDeskLineModel;

// One node of an NE's subtree in tree order (pre-order, children in the
// order of the NE table's parent index); the NE itself is node 0 at depth 0.
struct TSubtreeNode {
    int Id = 0;
    int ParentId = 0;
    int Depth = 0;
};
// The NE and its live descendants; a Parent_Id cycle ends where it meets an
// NE already listed.
std::vector<TSubtreeNode> NESubtree(TDesktop& desk, int neId);

struct TShapeDrop {
    int NEId = 0;
    int Source = 0;     // 1 a desktop item, 2 a bench item
    int Row = 0;        // its row in the page's or the bench's items
    QPoint At;          // the drop point on the page
    QPoint HotSpot;     // where a desktop item was pressed, in the item
};

// What the drop made: the NE's own item (0 when none was placed) and, per
// node of the subtree after the first, its new item's row (0 when none).
struct TShapeDropResult {
    int NERow = 0;
    std::vector<int> NodeRows;
    int Lines = 0;
};

// Places the dropped NE's item (a desktop item is moved there, a bench item
// copied onto the page) and lays out its sub-NEs as new items with their lines.
TShapeDropResult DropNEOnShape(TDesktop& desk, TDeskPageRef page, const TDeskItemModel* bench, TDeskLineModel& lines,
                               const TShapeDrop& drop);
