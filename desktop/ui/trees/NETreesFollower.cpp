#include "desktop/ui/trees/NETreesFollower.h"

#include <algorithm>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/trees/NETrees.h"

using desktop::components::TKelvoTreeView;
using desktop::components::TTreeNode;

namespace {

bool IsSpillTree(int index) { return index >= kFirstSpillTree && index <= kLastSpillTree; }

// Removes the first node after the top whose NE is the id.
void RemoveNENode(TKelvoTreeView* tree, int id)
{
    if (TTreeNode* node = FindNENode(tree, id, true))
        node->Delete();
}

// Takes a node out of a tree and puts its children in its place, as deleting
// one NE alone moves its children up a level.
void LiftChildren(TTreeNode* node, int newParentId)
{
    TTreeNode* parent = node->Parent();
    if (!parent)
        return;
    const QList<QTreeWidgetItem*> children = node->takeChildren();
    for (QTreeWidgetItem* child : children)
        if (TNENode* ne = NodeNE(static_cast<TTreeNode*>(child)))
            ne->Parent_Id = newParentId;
    parent->insertChildren(parent->indexOfChild(node) + 1, children);
    node->Delete();
}

}  // namespace

TNETreesFollower::TNETreesFollower(TDeskViews& views, std::vector<int> treeIndexes, QObject* parent)
    : QObject(parent), views_(views), trees_(std::move(treeIndexes))
{
    TStoreEvents& events = views.Desk().Events();
    connect(&events, &TStoreEvents::NECreated, this,
            [this](int, int parentId, int, const std::string&) { ShowCreated(parentId); });
    connect(&events, &TStoreEvents::NERenamed, this, [this](int id, const std::string& name, TChangeOrigin origin) {
        if (origin == TChangeOrigin::ThisCopy)
            ShowRenamed(id, name);
    });
    connect(&events, &TStoreEvents::NEsRemoved, this, [this](const std::vector<int>& ids, TChangeOrigin origin) {
        if (origin == TChangeOrigin::ThisCopy)
            ShowRemoved(ids);
    });
    connect(&events, &TStoreEvents::NELiftedOut, this, [this](int id, int parentId) { ShowLiftedOut(id, parentId); });
}

bool TNETreesFollower::Follows(int index) const
{
    return index != views_.ActingTree && std::find(trees_.begin(), trees_.end(), index) != trees_.end()
           && NETree(views_, index);
}

void TNETreesFollower::ShowCreated(int parentId)
{
    // The new NE shows in every other tree that shows its parent.
    if (parentId == 0)
        return;
    for (int index : trees_) {
        if (index > kLastConfigTree || !Follows(index))
            continue;
        TKelvoTreeView* tree = NETree(views_, index);
        if (tree->NE_Id() != 0 && FindNENode(tree, parentId))
            FillNETree(views_, views_.Desk().SettingVars.Cabinet_Last, index, tree->NE_Id(), parentId, false);
    }
}

void TNETreesFollower::ShowRenamed(int id, const std::string& name)
{
    // Every node of the NE takes the name, in the tree that renamed it too.
    const QString caption = QString::fromStdString(name);
    for (int index : trees_) {
        TKelvoTreeView* tree = NETree(views_, index);
        if (!tree || tree->NE_Id() == 0 || index > kLastConfigTree)
            continue;
        for (TTreeNode* node = tree->GetFirstNode(); node; node = node->GetNext()) {
            if (TNENode* record = NodeNE(node); record && record->ID == id) {
                node->SetText(caption);
                record->name = name;
            }
        }
    }
}

void TNETreesFollower::ShowRemoved(const std::vector<int>& ids)
{
    auto listed = [&](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    // The cabinet tree loses the nodes; a spill or configuration tree rooted
    // at a removed NE is emptied, the other configuration trees lose the nodes.
    if (Follows(kCabTreeIndex))
        for (int id : ids)
            RemoveNENode(NETree(views_, kCabTreeIndex), id);
    for (int index : trees_)
        if ((IsSpillTree(index) || IsConfigTree(index)) && Follows(index) && listed(NETree(views_, index)->NE_Id()))
            ClearTree(views_, index);
    for (int index : trees_) {
        if (!IsConfigTree(index) || !Follows(index) || NETree(views_, index)->NE_Id() == 0)
            continue;
        for (int id : ids)
            RemoveNENode(NETree(views_, index), id);
    }
}

void TNETreesFollower::ShowLiftedOut(int id, int parentId)
{
    if (Follows(kCabTreeIndex))
        if (TTreeNode* node = FindNENode(NETree(views_, kCabTreeIndex), id, true))
            LiftChildren(node, parentId);
    // The first spill tree and the first configuration tree rooted at the NE are emptied.
    bool spillCleared = false;
    bool configCleared = false;
    for (int index : trees_) {
        if (!Follows(index) || NETree(views_, index)->NE_Id() != id)
            continue;
        if (IsSpillTree(index) && !spillCleared) {
            ClearTree(views_, index);
            spillCleared = true;
        } else if (IsConfigTree(index) && !configCleared) {
            ClearTree(views_, index);
            configCleared = true;
        }
    }
    for (int index : trees_) {
        if (!IsConfigTree(index) || !Follows(index) || NETree(views_, index)->NE_Id() == 0)
            continue;
        if (TTreeNode* node = FindNENode(NETree(views_, index), id, true))
            LiftChildren(node, parentId);
    }
}
