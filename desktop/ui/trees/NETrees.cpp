#include "desktop/ui/trees/NETrees.h"

#include <memory>
#include <unordered_set>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/NERows.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/trees/TileGridViews.h"

using desktop::components::TKelvoTreeView;
using desktop::components::TTreeNode;

namespace {

// One walk down the NE rows below a node.
struct TSubtreeFill {
    TKelvoTreeView* tree;
    const TNERows& rows;
    int depthLimit;
    int requestedId;
    TTreeNode* requested = nullptr;
    // The NEs on the way down from the root: a Parent_Id cycle meets one of
    // them again and ends there.
    std::unordered_set<int> shown;

    void AddChildren(TTreeNode* node, int parentId, int depth)
    {
        rows.ForEachChild(parentId, [&](const TNERow& row) {
            if (!row.Live() || !shown.insert(row.ID).second)
                return;
            TTreeNode* child =
                tree->AddChild(node, QString::fromStdString(row.name), TNENode{row.name, row.ID, row.Parent_Id});
            if (row.ID == requestedId)
                requested = child;
            const TNERow* first = rows.FirstChild(row.ID);
            if (first && first->level <= depthLimit && depth < depthLimit)
                AddChildren(child, row.ID, depth + 1);
        });
    }
};

void ClearNodes(TKelvoTreeView* tree)
{
    tree->ClearItems();
    tree->SetNE_Id(0);
}

// A tree pops the NE menu up on a context-menu request only while it has the menu.
void SetTreePopup(TKelvoTreeView* tree, bool popup)
{
    tree->setContextMenuPolicy(popup ? Qt::CustomContextMenu : Qt::NoContextMenu);
}

}  // namespace

void SetNETree(TDeskViews& views, int index, TKelvoTreeView* tree)
{
    if (index < 0 || index >= kNETreeCount)
        return;
    views.NETreeTable[static_cast<size_t>(index)] = tree;
    if (tree)
        tree->SetTag(index == kTileWizardTree ? kNEWizardTree : index);
}

TKelvoTreeView* NETree(const TDeskViews& views, int index)
{
    return index >= 0 && index < kNETreeCount ? views.NETreeTable[static_cast<size_t>(index)] : nullptr;
}

int NETreeIndex(const TKelvoTreeView* tree) { return tree ? tree->Tag() : -1; }

TNENode* NodeNE(TTreeNode* node) { return node ? std::any_cast<TNENode>(&node->Data()) : nullptr; }

int NodeNEId(TTreeNode* node)
{
    const TNENode* ne = NodeNE(node);
    return ne ? ne->ID : 0;
}

TTreeNode* FindNENode(TKelvoTreeView* tree, int id, bool afterTop)
{
    if (!tree)
        return nullptr;
    TTreeNode* node = tree->GetFirstNode();
    if (afterTop && node)
        node = node->GetNext();
    for (; node; node = node->GetNext())
        if (NodeNEId(node) == id)
            return node;
    return nullptr;
}

void FillNETree(TDeskViews& views, int cabinetTab, int treeIndex, int rootNE, int selectNE, bool skipTileGrid,
                TSharedNERows* sharedRows)
{
    TKelvoTreeView* tree = NETree(views, treeIndex);
    if (!tree)
        return;
    TDesktop& desk = views.Desk();

    // What the kind of tree asks for; the owning view puts its part right.
    if (treeIndex == kCabTreeIndex)
        desk.SettingVars.Cabinet_Last = cabinetTab;
    if (IsConfigTree(treeIndex)) {
        // One NE shows in one configuration panel at a time.
        for (int other = kFirstConfigTree; other <= kLastConfigTree; ++other)
            if (other != treeIndex && NETree(views, other) && NETree(views, other)->NE_Id() == rootNE)
                ClearTree(views, other);
    }
    emit views.TreeFilling(treeIndex);
    views.LastFillRoot = rootNE;

    // An empty tree with its popup.
    views.UpOneLevelTree = treeIndex;
    ClearNodes(tree);
    SetTreePopup(tree, true);

    // The root; the cabinet tree climbs to the cabinet that holds it. A
    // missing or removed parent, or a Parent_Id cycle, ends the climb.
    const std::shared_ptr<const TNERows> read =
        sharedRows ? sharedRows->Rows() : std::make_shared<const TNERows>(TNERows::Read(desk));
    const TNERows& rows = *read;
    const TNERow* root = rows.Live(rootNE);
    if (!root) {
        ClearTree(views, treeIndex);
        return;
    }
    if (treeIndex == kCabTreeIndex) {
        std::unordered_set<int> climbed{root->ID};
        while (root->level != 0) {
            const TNERow* parent = rows.Live(root->Parent_Id);
            if (!parent || !climbed.insert(parent->ID).second)
                break;
            root = parent;
        }
    }

    // The root node. Pending events may run a fill of this same tree
    // meanwhile: its nodes give way to this one.
    const TNENode rootRecord{root->name, root->ID, root->Parent_Id};
    tree->SetNE_Id(rootRecord.ID);
    if (desk.Pauses.processMessages)
        desk.Pauses.processMessages();
    tree->SetNE_Id(rootRecord.ID);
    views.LastFillRoot = rootNE;
    tree->setUpdatesEnabled(false);
    TTreeNode* rootNode = tree->AddChild(nullptr, QString::fromStdString(rootRecord.name), rootRecord);
    if (tree->ItemCount() > 1) {
        ClearNodes(tree);
        tree->SetNE_Id(rootRecord.ID);
        rootNode = tree->AddChild(nullptr, QString::fromStdString(rootRecord.name), rootRecord);
    }

    // The children, built while the root is out of the view (one insert
    // into the view instead of one per node).
    TSubtreeFill fill{tree, rows, kNETreeDepthLimit, rootNE, nullptr, {rootRecord.ID}};
    if (rows.HasChildren(rootRecord.ID)) {
        const int at = tree->indexOfTopLevelItem(rootNode);
        tree->takeTopLevelItem(at);
        fill.AddChildren(rootNode, rootRecord.ID, 1);
        tree->insertTopLevelItem(at, rootNode);
    }
    if (root->level == 0) {
        rootNode->SetImageIndex(kCabinetImage);
        rootNode->SetSelectedIndex(kCabinetImage);
    }

    // Show the requested NE and select the one asked for.
    tree->setUpdatesEnabled(true);
    if (fill.requested)
        fill.requested->MakeVisible();
    rootNode->Expand(false);
    tree->SetSelected(rootNode);
    if (TTreeNode* selected = FindNENode(tree, selectNE))
        tree->SetSelected(selected);

    // The tile grid of the NE asked for.
    if (treeIndex == kCabTreeIndex || (IsConfigTree(treeIndex) && !skipTileGrid))
        FillTileGrid(views, rootNE, treeIndex);
}

void FillNESubtree(TDeskViews& views, TTreeNode* node, int parentId, int treeIndex, int depthLimit)
{
    TKelvoTreeView* tree = NETree(views, treeIndex);
    if (!tree || !node)
        return;
    const TNERows rows = TNERows::Read(views.Desk());
    TSubtreeFill fill{tree, rows, depthLimit, views.LastFillRoot, nullptr, {}};
    for (TTreeNode* n = node; n; n = n->Parent())
        fill.shown.insert(NodeNEId(n));
    fill.shown.insert(parentId);
    fill.AddChildren(node, parentId, node->Level() + 1);
}

void RefreshTreesShowingNE(TDeskViews& views, int id, int except)
{
    for (int index = kCabTreeIndex; index <= kLastConfigTree; ++index) {
        TKelvoTreeView* tree = NETree(views, index);
        if (index == except || !tree || tree->NE_Id() == 0 || !FindNENode(tree, id))
            continue;
        FillNETree(views, views.Desk().SettingVars.Cabinet_Last, index, tree->NE_Id(), id, false);
    }
}

void ClearTree(TDeskViews& views, int index)
{
    TKelvoTreeView* tree = NETree(views, index);
    if (!tree)
        return;
    ClearNodes(tree);
    SetTreePopup(tree, false);
    emit views.TreeCleared(index);
}
