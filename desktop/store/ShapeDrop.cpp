/*
 * Places an NE dropped on a desktop page and lays out its descendants beside it, joined by lines.
 * NESubtree walks the NE rows depth-first into a list of id, parent and depth. DropNEOnShape first
 * moves or copies the dropped item. It then reads the rows again and replicates each descendant
 * onto the page in a grid, connecting each one to its parent's item.
 */
#include "desktop/store/ShapeDrop.h"

#include <unordered_set>

#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskLines.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/NERows.h"

namespace {

constexpr int kLayoutStep = 48;
constexpr int kEndHeadLine = 2;

void AddChildren(const TNERows& rows, int parentId, int depth, std::vector<TSubtreeNode>& nodes,
                 std::unordered_set<int>& seen)
{
    rows.ForEachChild(parentId, [&](const TNERow& row) {
        // A row that is not live, or an id already seen, is skipped together with its whole
        // branch; the set stops a cyclic parent chain from recursing forever.
        if (!row.Live() || !seen.insert(row.ID).second)
            return;
        nodes.push_back({row.ID, parentId, depth});
        AddChildren(rows, row.ID, depth + 1, nodes, seen);
    });
}

}  // namespace

std::vector<TSubtreeNode> NESubtree(TDesktop& desk, int neId)
{
    const TNERows rows = TNERows::Read(desk);
    // The root is recorded as its own parent at depth 0, and the nodes after it follow in
    // pre-order.
    std::vector<TSubtreeNode> nodes{{neId, neId, 0}};
    std::unordered_set<int> seen{neId};
    AddChildren(rows, neId, 1, nodes, seen);
    return nodes;
}

TShapeDropResult DropNEOnShape(TDesktop& desk, TDeskPageRef page, const TDeskItemModel* bench, TDeskLineModel& lines,
                               const TShapeDrop& drop)
{
    TShapeDropResult result;
    LocateCurrentNE(desk, drop.NEId);
    // Source 1 moves an item already on the page, snapped by the SnapStep setting; Source 2 copies
    // the bench item; any other source leaves NERow at its initial value.
    if (drop.Source == 1 && page.Items.IsRow(drop.Row)) {
        TDeskItemMove move;
        move.Row = drop.Row;
        move.Drop = drop.At;
        move.HotSpot = drop.HotSpot;
        move.SnapStep = desk.SettingVars.SnapStep;
        move.Lines = &lines;
        MoveDeskItem(desk, page.Items, move);
        result.NERow = drop.Row;
    } else if (drop.Source == 2 && bench) {
        result.NERow = CopyBenchItemToDesktop(desk, *bench, page, drop.Row, drop.At);
    }

    const TNERows rows = TNERows::Read(desk);
    if (!rows.HasChildren(drop.NEId))
        return result;
    const std::vector<TSubtreeNode> nodes = NESubtree(desk, drop.NEId);
    const int count = static_cast<int>(nodes.size());
    int deepest = 0;
    for (const TSubtreeNode& node : nodes)
        deepest = std::max(deepest, node.Depth);

    // Each node's item, column by column from the first level down and row
    // by row in tree order; row 0 is the dropped NE's own item.
    std::vector<int> itemRow(nodes.size(), 0);
    itemRow[0] = result.NERow;
    for (int depth = 1; depth <= deepest; ++depth)
        for (int i = 1; i < count; ++i)
            if (nodes[i].Depth == depth)
                itemRow[i] = ReplicateNEOntoDesktop(
                    desk, page, QPoint(drop.At.x() + kLayoutStep * depth, drop.At.y() + kLayoutStep * i), nodes[i].Id);

    // Every item joined to the first item of its parent one column to the left.
    for (int depth = 1; depth <= deepest; ++depth)
        for (int i = 1; i < count; ++i) {
            if (nodes[i].Depth != depth)
                continue;
            int parentIndex = -1;
            // The seen set keeps ids unique in nodes, so the first match is the parent.
            for (int j = 0; j < count && parentIndex < 0; ++j)
                if (nodes[j].Depth == depth - 1 && nodes[j].Id == nodes[i].ParentId)
                    parentIndex = j;
            // A row of 0 means no item, so a node is left unjoined when its own item or its
            // parent's item was not placed.
            if (parentIndex < 0 || !itemRow[parentIndex] || !itemRow[i])
                continue;
            const int fromId = page.Items.Item(itemRow[parentIndex]).DeskId;
            const int toId = page.Items.Item(itemRow[i]).DeskId;
            if (ConnectDeskItems(desk, page.Items, lines, fromId, toId, kEndHeadLine))
                ++result.Lines;
        }
    // NodeRows holds one row for each descendant in tree order, without the dropped NE's own row.
    result.NodeRows.assign(itemRow.begin() + 1, itemRow.end());
    return result;
}
