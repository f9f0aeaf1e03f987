#include "desktop/ui/trees/NECommands.h"

#include <exception>
#include <functional>
#include <vector>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/NERows.h"
#include "desktop/ui/trees/NETrees.h"
#include "platform/db/Session.h"
#include "platform/vcl/Dialogs.h"
#include "desktop/ui/trees/DeskViews.h"

using desktop::components::TKelvoTreeView;
using desktop::components::TTreeNode;
using platform::vcl::ShowMessage;

namespace {

constexpr const char* kSelectFirst = "Select a Knowledge Element first";
constexpr const char* kNotFound = "Could not find Knowledge Element";

// The NE of the tree's selected node, located on NESearch; 0 (with the
// message shown) when nothing is selected or the NE is gone.
int LocateSelectedNE(TDesktop& desk, TKelvoTreeView* tree)
{
    TTreeNode* node = tree ? tree->Selected() : nullptr;
    if (!node) {
        ShowMessage(kSelectFirst);
        return 0;
    }
    const int id = NodeNEId(node);
    if (!LocateCurrentNE(desk, id)) {
        ShowMessage(kNotFound);
        return 0;
    }
    return id;
}

// The node of an NE in a tree after a pause (a dialog lets events run, which
// may have refilled the tree): the selected node when it still shows the NE,
// else the first node of it.
TTreeNode* NodeAfterPause(TKelvoTreeView* tree, int id)
{
    TTreeNode* selected = tree->Selected();
    return NodeNEId(selected) == id ? selected : FindNENode(tree, id);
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

void ReportFailedDeletion(const std::string& name, const std::exception& e)
{
    ShowMessage("The Knowledge Element " + name + " could not be deleted; nothing was changed.\r" + e.what());
}

// Choice 1: the NE goes, its descendants move up a level and its children
// hang below its parent. False when the store refused (nothing changed).
bool DeleteOnlyThisNE(TDesktop& desk, int id, int parentId, const std::string& name, const std::vector<int>& descendants)
{
    auto& ne = desk.Data().NESearch;
    try {
        platform::db::TTransaction transaction(desk.Data().Session());
        for (int child : descendants) {
            if (!LocateCurrentNE(desk, child))
                continue;
            const bool direct = ne.FieldByName("Parent_Id").AsInteger() == id;
            ne.Edit();
            ne.FieldByName("level").SetAsInteger(ne.FieldByName("level").AsInteger() - 1);
            if (direct)
                ne.FieldByName("Parent_Id").SetAsInteger(parentId);
            ne.Post();
        }
        if (LocateCurrentNE(desk, id))
            ne.Delete();
        transaction.Commit();
    } catch (const std::exception& e) {
        ne.Cancel();
        ReportFailedDeletion(name, e);
        return false;
    }
    return true;
}

// Choice 2 and an NE without children: every listed NE goes, each with its
// tiles. False when the store refused (nothing changed).
bool DeleteListedNEs(TDesktop& desk, const std::vector<int>& list, const std::string& name)
{
    auto& ne = desk.Data().NESearch;
    try {
        platform::db::TTransaction transaction(desk.Data().Session());
        for (int listed : list)
            if (LocateCurrentNE(desk, listed))
                ne.Delete();
        transaction.Commit();
    } catch (const std::exception& e) {
        ne.Cancel();
        ReportFailedDeletion(name, e);
        return false;
    }
    return true;
}

// The views after choice 1, for every tree but the one the command came from.
void ShowNELiftedOut(TDesktop& desk, int ownIndex, int id, int parentId)
{
    if (ownIndex != kCabTreeIndex)
        if (TTreeNode* node = FindNENode(NETree(desk, kCabTreeIndex), id, true))
            LiftChildren(node, parentId);
    for (int line = kFirstSpillTree; line <= kLastSpillTree; ++line) {
        if (line != ownIndex && NETree(desk, line) && NETree(desk, line)->NE_Id() == id) {
            DeskViews(desk).CabinetsHost().ClearSpillLine(line);
            break;
        }
    }
    for (int index = kFirstConfigTree; index <= kLastConfigTree; ++index) {
        if (index != ownIndex && NETree(desk, index) && NETree(desk, index)->NE_Id() == id) {
            ClearTree(desk, index);
            break;
        }
    }
    for (int index = kFirstConfigTree; index <= kLastConfigTree; ++index) {
        TKelvoTreeView* tree = NETree(desk, index);
        if (index == ownIndex || !tree || tree->NE_Id() == 0)
            continue;
        if (TTreeNode* node = FindNENode(tree, id, true))
            LiftChildren(node, parentId);
    }
}

}  // namespace

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

void NewNE(TDesktop& desk, TKelvoTreeView* tree)
{
    TTreeNode* node = tree ? tree->Selected() : nullptr;
    if (!node) {
        ShowMessage(kSelectFirst);
        return;
    }
    const int parentId = NodeNEId(node);
    const auto answer = platform::vcl::InputBox("New Knowledge Element Name", "Knowledge Element Name", "");
    if (!answer || IsBlank(*answer))
        return;
    if (!LocateCurrentNE(desk, parentId)) {
        ShowMessage(kNotFound);
        return;
    }
    const int level = desk.Data().NESearch.FieldByName("level").AsInteger();
    const int id = CreateNE(desk, *answer, level + 1, parentId);

    if (TTreeNode* parent = NodeAfterPause(tree, parentId)) {
        TTreeNode* child = tree->AddChild(parent, QString::fromStdString(*answer), TNENode{*answer, id, parentId});
        parent->Expand(false);
        tree->SetSelected(child);
    }
    DeskViews(desk).CabinetsHost().NETreeClick(tree);
    RefreshTreesShowingNE(desk, parentId, NETreeIndex(tree));
}

namespace {

// The selected NE of a tree that an NE command may change: a cabinet goes to
// the cabinet's own command, a locked NE is refused with "... cannot be " and
// the verb. 0 when the command ends here; else the NE, located.
int ChangeableSelectedNE(TDesktop& desk, TKelvoTreeView* tree, const std::function<void(int cabinetId)>& cabinetCommand,
                         const char* verb)
{
    const int id = LocateSelectedNE(desk, tree);
    if (id == 0)
        return 0;
    auto& ne = desk.Data().NESearch;
    if (ne.FieldByName("level").AsInteger() == 0) {
        cabinetCommand(id);
        return 0;
    }
    if (ne.FieldByName("Locked").AsBoolean()) {
        ShowMessage(std::string("Sorry, this Knowledge Element is locked and cannot be ") + verb);
        return 0;
    }
    return id;
}

}  // namespace

void RenameTreeNE(TDesktop& desk, TKelvoTreeView* tree, const std::string& name)
{
    const int id = ChangeableSelectedNE(desk, tree, [&desk](int cabinet) { RenameCabinet(desk, cabinet); }, "renamed");
    if (id == 0)
        return;
    auto& ne = desk.Data().NESearch;
    // A name edited in place (the node may already show it) is taken unless blank or unchanged.
    if (!name.empty()) {
        if (!IsBlank(name) && name != ne.FieldByName("ne_long_name").AsString())
            RenameNE(desk, id, name);
        return;
    }
    const std::string caption = tree->Selected()->Text().toStdString();
    const auto answer = platform::vcl::InputBox("New Knowledge Element Name", "Knowledge Element Name", caption);
    if (answer && !IsBlank(*answer) && *answer != caption)
        RenameNE(desk, id, *answer);
}

void RenameNE(TDesktop& desk, int id, const std::string& name)
{
    auto& ne = desk.Data().NESearch;
    if (!LocateCurrentNE(desk, id))
        return;
    const std::string idText = std::to_string(id);
    WriteActivityLog(desk, "Renamed NE Id: " + idText + " to " + name);
    ne.Edit();
    try {
        ne.FieldByName("ne_long_name").SetAsString(name);
        ne.Post();
    } catch (...) {
        ne.Cancel();
        throw;
    }

    const QString caption = QString::fromStdString(name);
    for (int index = kCabTreeIndex; index <= kLastConfigTree; ++index) {
        TKelvoTreeView* tree = NETree(desk, index);
        if (!tree || tree->NE_Id() == 0)
            continue;
        for (TTreeNode* node = tree->GetFirstNode(); node; node = node->GetNext()) {
            if (TNENode* record = NodeNE(node); record && record->ID == id) {
                node->SetText(caption);
                record->name = name;
            }
        }
    }
    TCabinetsHost& host = DeskViews(desk).CabinetsHost();
    const int row = desk.CabGrid.FindRow(1, idText, 0);
    if (row >= 0 && row < desk.CabGrid.RowCount() - 1) {
        desk.CabGrid.SetCells(0, row, name);
        host.SetCabinetTabCaption(row, name);
    }
    for (bool bench : {false, true}) {
        if (TDeskItemModel* items = host.DeskItems(bench))
            for (int row = items->FindRow(dkNE, idText); row > 0; row = items->FindRow(dkNE, idText, row + 1))
                items->SetCaption(row, name);
    }
    host.SetNETitles(id, name);
}

void DeleteTreeNE(TDesktop& desk, TKelvoTreeView* tree)
{
    const int id = ChangeableSelectedNE(desk, tree, [&desk](int cabinet) { DeleteCabinet(desk, cabinet); }, "deleted");
    if (id == 0)
        return;
    auto& ne = desk.Data().NESearch;
    const int parentId = ne.FieldByName("Parent_Id").AsInteger();
    const std::string name = ne.FieldByName("ne_long_name").AsString();
    TCabinetsHost& host = DeskViews(desk).CabinetsHost();
    const int ownIndex = NETreeIndex(tree);

    // Children: the user chooses.
    bool hasChildren = false;
    TNERows::Read(desk).ForEachChild(id, [&](const TNERow& row) { hasChildren = hasChildren || row.Live(); });
    int choice = 2;
    if (hasChildren) {
        choice = host.AskDependants();
        if (choice != 1 && choice != 2)
            return;
    }

    std::vector<int> descendants;
    CollectSubtreeIds(desk, id, descendants);
    ne.Refresh();

    // This NE only.
    if (choice == 1) {
        if (!DeleteOnlyThisNE(desk, id, parentId, name, descendants))
            return;
        // The tree keeps its own root unless the NE was that root.
        const int root = tree->NE_Id() == id || tree->NE_Id() == 0 ? parentId : tree->NE_Id();
        FillNETree(desk, desk.SettingVars.Cabinet_Last, ownIndex, root, parentId, false);
        ShowNELiftedOut(desk, ownIndex, id, parentId);
        return;
    }

    // This NE with all its children, or an NE without children.
    std::vector<int> list{id};
    list.insert(list.end(), descendants.begin(), descendants.end());
    if (!DeleteListedNEs(desk, list, name))
        return;

    TTreeNode* node = NodeAfterPause(tree, id);
    if (node && !node->Parent()) {
        ClearTree(desk, ownIndex);
    } else if (node) {
        if (TTreeNode* before = node->GetPrev())
            tree->SetSelected(before);
        node->Delete();
    }
    host.NETreeClick(tree);
    PurgeNEsFromViews(desk, tree, list);
}
