#include "desktop/ui/trees/NECommands.h"

#include <exception>
#include <functional>
#include <vector>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/NERecords.h"
#include "desktop/store/NERows.h"
#include "desktop/ui/trees/NETrees.h"
#include "platform/db/Session.h"
#include "platform/vcl/Dialogs.h"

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

}  // namespace

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

bool NewNE(TDeskViews& views, TKelvoTreeView* tree)
{
    TDesktop& desk = views.Desk();
    TTreeNode* node = tree ? tree->Selected() : nullptr;
    if (!node) {
        ShowMessage(kSelectFirst);
        return false;
    }
    const int parentId = NodeNEId(node);
    const auto answer = platform::vcl::InputBox("New Knowledge Element Name", "Knowledge Element Name", "");
    if (!answer || IsBlank(*answer))
        return false;
    if (!LocateCurrentNE(desk, parentId)) {
        ShowMessage(kNotFound);
        return false;
    }
    const int level = desk.Data().NESearch.FieldByName("level").AsInteger();
    const int ownIndex = NETreeIndex(tree);
    int id = 0;
    {
        // The other trees that show the parent follow the store's event.
        const TActingTree acting(views, ownIndex);
        id = CreateNE(desk, *answer, level + 1, parentId);
    }

    if (TTreeNode* parent = NodeAfterPause(tree, parentId)) {
        TTreeNode* child = tree->AddChild(parent, QString::fromStdString(*answer), TNENode{*answer, id, parentId});
        parent->Expand(false);
        tree->SetSelected(child);
    }
    return true;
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

TNEDeletion DeleteTreeNE(TDeskViews& views, TKelvoTreeView* tree, const std::function<int()>& askDependants)
{
    TDesktop& desk = views.Desk();
    bool cabinetDeleted = false;
    const int id = ChangeableSelectedNE(
        desk, tree, [&](int cabinet) { cabinetDeleted = DeleteCabinet(views, cabinet); }, "deleted");
    if (cabinetDeleted)
        return TNEDeletion::CabinetDeleted;
    if (id == 0)
        return TNEDeletion::None;
    auto& ne = desk.Data().NESearch;
    const int parentId = ne.FieldByName("Parent_Id").AsInteger();
    const std::string name = ne.FieldByName("ne_long_name").AsString();
    const int ownIndex = NETreeIndex(tree);

    // Children: the user chooses.
    bool hasChildren = false;
    TNERows::Read(desk).ForEachChild(id, [&](const TNERow& row) { hasChildren = hasChildren || row.Live(); });
    int choice = 2;
    if (hasChildren) {
        choice = askDependants ? askDependants() : 0;
        if (choice != 1 && choice != 2)
            return TNEDeletion::None;
    }

    std::vector<int> descendants;
    CollectSubtreeIds(desk, id, descendants);
    ne.Refresh();

    // This NE only.
    if (choice == 1) {
        {
            const TActingTree acting(views, ownIndex);
            if (!DeleteNEAlone(desk, id, parentId, name, descendants))
                return TNEDeletion::None;
        }
        // The tree keeps its own root unless the NE was that root.
        const int root = tree->NE_Id() == id || tree->NE_Id() == 0 ? parentId : tree->NE_Id();
        FillNETree(views, desk.SettingVars.Cabinet_Last, ownIndex, root, parentId, false);
        return TNEDeletion::TreeRefilled;
    }

    // This NE with all its children, or an NE without children. The node
    // before it is selected once it has gone.
    std::vector<int> list{id};
    list.insert(list.end(), descendants.begin(), descendants.end());
    TTreeNode* node = NodeAfterPause(tree, id);
    const bool wasRoot = node && !node->Parent();
    const int before = node && !wasRoot ? NodeNEId(node->GetPrev()) : 0;
    {
        const TActingTree acting(views, ownIndex);
        if (!DeleteNEs(desk, list, name))
            return TNEDeletion::None;
    }
    if (wasRoot) {
        ClearTree(views, ownIndex);
    } else if ((node = NodeAfterPause(tree, id))) {
        if (TTreeNode* previous = FindNENode(tree, before))
            tree->SetSelected(previous);
        node->Delete();
    }
    return TNEDeletion::NodeRemoved;
}
