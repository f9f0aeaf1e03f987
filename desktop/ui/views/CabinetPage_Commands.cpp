// TCabinetPage: the NE menu of every NE tree and the cabinet commands.
#include <QAction>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabBar>

#include <cstdlib>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/NERecords.h"
#include "desktop/store/NERows.h"
#include "desktop/store/TileRecords.h"
#include "desktop/components/StringGrid.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/drag/TextDragObject.h"
#include "desktop/ui/views/DeskMenus.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/trees/NECommands.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "desktop/ui/views/CabinetPage.h"
#include "platform/vcl/Dialogs.h"

namespace views {

namespace pictures = desktop::pictures;
using desktop::components::TKelvoTreeView;
using desktop::components::TTreeNode;
using platform::vcl::ShowMessage;

namespace {

QAction* MenuItem(QMenu* menu, const char* name, const char* caption, int image = -1)
{
    auto* item = menu->addAction(caption);
    item->setObjectName(name);
    if (image >= 0)
        item->setIcon(frame::ButtonIcon(image));
    return item;
}

}  // namespace

// Builds the one NE menu that every attached tree shares. Copy starts hidden. Paste starts hidden:
// ClipSelectedNE shows it after a successful Cut or Copy, and PasteNEClick hides it again. The
// menu is popped up by PopupTree, and its actions act on CurrentNETree.
void TCabinetPage::BuildNEMenu()
{
    PopupNETree = new QMenu(this);
    PopupNETree->setObjectName("PopupNETree");
    RenamethisKnowledgeElement1 = MenuItem(PopupNETree, "RenamethisKnowledgeElement1", "Rename", pictures::biRename);
    CreateanewKnowledgeElemeent1 = MenuItem(PopupNETree, "CreateanewKnowledgeElemeent1", "New");
    ClearthisNETree = MenuItem(PopupNETree, "ClearthisNETree", "Clear this panel", pictures::biClear);
    PopupNETree->addSeparator();
    CutNE = MenuItem(PopupNETree, "CutNE", "Cut");
    CopyNE = MenuItem(PopupNETree, "CopyNE", "Copy");
    CopyNE->setVisible(false);
    PasteNE = MenuItem(PopupNETree, "PasteNE", "Paste");
    PasteNE->setVisible(false);
    PopupNETree->addSeparator();
    DeletethisKnowledgeElement1 =
        MenuItem(PopupNETree, "DeletethisKnowledgeElement1", "Delete this NE from Kelvo Desktop", pictures::biDelete);
    RemovefromCabinetView1 = MenuItem(PopupNETree, "RemovefromCabinetView1", "Remove this NE from Cabinet only");

    const std::pair<QAction*, void (TCabinetPage::*)()> handlers[] = {
        {RenamethisKnowledgeElement1, &TCabinetPage::RenamethisKnowledgeElement1Click},
        {CreateanewKnowledgeElemeent1, &TCabinetPage::CreateanewKnowledgeElemeent1Click},
        {ClearthisNETree, &TCabinetPage::ClearthisNETreeClick},
        {CutNE, &TCabinetPage::CutNEClick},
        {CopyNE, &TCabinetPage::CopyNEClick},
        {PasteNE, &TCabinetPage::PasteNEClick},
        {DeletethisKnowledgeElement1, &TCabinetPage::DeletethisKnowledgeElement1Click},
        {RemovefromCabinetView1, &TCabinetPage::RemovefromCabinetView1Click},
    };
    // The init-capture copies the member-function pointer into the lambda, because a C++17 lambda
    // cannot capture a structured binding directly.
    for (const auto& [item, handler] : handlers)
        connect(item, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
}

// Each tree goes into trees_, which TreeOfViewport and AttachDrops walk. The filter on the
// viewport routes the tree's mouse events to this view's eventFilter. In-place editing is switched
// on, but NETreeEditing refuses the first node.
void TCabinetPage::AttachTree(TKelvoTreeView* tree)
{
    trees_.push_back(tree);
    tree->viewport()->installEventFilter(this);
    connect(tree, &QWidget::customContextMenuRequested, this,
            [this, tree](const QPoint& pos) { PopupTree(tree, pos); });
    tree->SetReadOnly(false);
    tree->OnEditing = [this, tree](TTreeNode* node) { return NETreeEditing(tree, node); };
    connect(tree, &TKelvoTreeView::OnEdited, this,
            [this, tree](TTreeNode* node, const QString& text) { NETreeEdited(tree, node, text); });
}

// A linear search over the attached trees; any other object, a tree itself included, gives
// nullptr.
TKelvoTreeView* TCabinetPage::TreeOfViewport(QObject* object) const
{
    for (TKelvoTreeView* tree : trees_)
        if (tree->viewport() == object)
            return tree;
    return nullptr;
}

// ---- The shared tree handlers

void TCabinetPage::NETreeClick(TKelvoTreeView* tree)
{
    if (!tree)
        return;
    // UpOneLevelTree is set before the selection is checked, so a click with nothing selected
    // still picks the tree for "Up One Level".
    const int index = NETreeIndex(tree);
    views_.UpOneLevelTree = index;
    TTreeNode* node = tree->Selected();
    if (!node)
        return;
    // An NE already listed is not listed again.
    const int id = NodeNEId(node);
    // A spill tree is compared with the NE its spill line shows, and any other tree with
    // TileList.NE. For example, a node of NE 42 in a configuration tree while TileList.NE is 42
    // returns without refilling the list.
    const bool spill = index >= kFirstSpillTree && index <= kLastSpillTree;
    const int shown = spill ? (SpillLineNE ? SpillLineNE(index) : 0) : TileList.NE;
    if (id == shown)
        return;
    FillTileGrid(views_, id, index);
    if (spill && FillSpillLine)
        FillSpillLine(id, index);
}

void TCabinetPage::NETreeMouseDown(TKelvoTreeView* tree, const QPoint& at, Qt::MouseButtons buttons,
                                   Qt::KeyboardModifiers modifiers)
{
    // A tree that shows no NE (NE_Id 0) ignores the press and does not become CurrentNETree.
    if (tree->NE_Id() == 0)
        return;
    CurrentNETree = tree;
    // "Clear this panel" is offered only for the twelve configuration trees.
    ClearthisNETree->setVisible(IsConfigTree(NETreeIndex(tree)));
    auto* node = static_cast<TTreeNode*>(tree->itemAt(at));
    // A press on empty space still makes the tree current but keeps its old selection.
    if (!node)
        return;
    tree->SetSelected(node);
    // The tests are exact: Shift+left, or left together with right, selects the node but does not
    // list its tiles.
    if (buttons == Qt::LeftButton && modifiers == Qt::NoModifier)
        NETreeClick(tree);
}

// Only trees already attached get a target, so this must run after every AttachTree call.
void TCabinetPage::AttachDrops(TDragService& drags)
{
    for (TKelvoTreeView* tree : trees_)
        drags.AddTarget(tree, {[this, tree](const TDrag& drag, QPoint) { return NETreeDragOver(tree, drag); },
                               [this, tree](const TDrag& drag, QPoint) { NETreeDragDrop(tree, drag); }});
}

// Worked case: a configuration tree dragged onto itself with item kind 2 skips the configuration
// branch (fromOther is false). NE_Id is not negative, and both fromOther and fileOrTile are false,
// so the drag is refused. From another control, a configuration tree takes kind 4 always, and
// kinds 1 and 3 only while it shows an NE.
bool TCabinetPage::NETreeDragOver(TKelvoTreeView* tree, const TDrag& drag) const
{
    // A tile-grid drag carries no drag object.
    if (!drag.Object)
        return qobject_cast<desktop::components::TStringGrid*>(drag.Source.data()) && tree->NE_Id() != 0;
    const TTextDragObject& object = *drag.Object;
    const bool fromOther = object.Control != tree;
    const bool fileOrTile = object.ItemKind == 1 || object.ItemKind == 3;
    if (IsConfigTree(NETreeIndex(tree)) && fromOther)
        return object.ItemKind == 4 || (tree->NE_Id() != 0 && fileOrTile);
    if (tree->NE_Id() < 0)
        return false;
    return fromOther || fileOrTile;
}

void TCabinetPage::NETreeDragDrop(TKelvoTreeView* tree, const TDrag& drag)
{
    const int index = NETreeIndex(tree);
    if (drag.Object) {
        // A folder of the bench becomes NEs and tiles, as a folder from the file manager does.
        if (drag.Object->SourceKind == TDragSourceKind::BenchItem && drag.Object->ItemKind == dkFolder) {
            if (BenchFolderDropped)
                BenchFolderDropped(drag.Object->GridRow);
            return;
        }
        // An NE from a tree: the tree shows it with its subtree.
        if (drag.Object->SourceKind == TDragSourceKind::NETreeNode) {
            // The NE comes from SelectedNE, the current tree's selection, not from the drag
            // object. The tree is filled with that NE as both root and selection.
            if (const int ne = SelectedNE())
                FillNETree(views_, TabControlCabinets->currentIndex(), index, ne, ne, false);
        }
        // An NE from the search window: the one in the current row of its NE grid.
        if (drag.Object->SourceKind == TDragSourceKind::SearchNE) {
            if (const int ne = views_.SearchNEId())
                FillNETree(views_, TabControlCabinets->currentIndex(), index, ne, ne, false);
        }
        // A drag object of any other source kind is dropped without effect.
        return;
    }
    // A tile row goes to the NE of the tree's selected node; without one nothing moves.
    auto* grid = qobject_cast<desktop::components::TStringGrid*>(drag.Source.data());
    TTreeNode* node = tree->Selected();
    if (!grid || tree->NE_Id() == 0 || !node)
        return;
    // The tile id is column 0 of the grid's current row; text that is not a number gives 0 and
    // stops the move.
    const int tileId = grid->Cells(0, grid->Row()).toInt();
    const int neId = NodeNEId(node);
    if (tileId == 0 || neId == 0)
        return;
    // The lists that show the tile's old or new NE follow the store's event.
    if (RelocateTile(desk_, tileId, neId, 0) == 0)
        return;
    // The search window's row says where the tile lies now.
    if (grid->Tag() == kSearchTilesGridTag)
        grid->SetCells(5, grid->Row(), QString::fromStdString("NE: " + CurrentNEName(desk_, neId)));
}

bool TCabinetPage::NETreeEditing(TKelvoTreeView* tree, TTreeNode* node) const
{
    // Item(0) is the tree's first node, so only nodes below it can be renamed in place.
    return node != tree->Item(0);
}

void TCabinetPage::NETreeEdited(TKelvoTreeView* tree, TTreeNode* node, const QString& text)
{
    // The node keeps its caption until the NE is renamed: a refused rename
    // (an empty name, a locked NE) leaves the old one.
    const std::string name = text.trimmed().toStdString();
    if (name.empty())
        return;
    // The edited node is made the selection of the current tree before RenameTreeNE is called with
    // that tree.
    CurrentNETree = tree;
    tree->SetSelected(node);
    RenameTreeNE(desk_, tree, name);
}

// Unlike NETreeMouseDown, a right-click on empty space still opens the menu; the menu then acts on
// the previous selection.
void TCabinetPage::PopupTree(TKelvoTreeView* tree, const QPoint& pos)
{
    if (tree->NE_Id() == 0)
        return;
    CurrentNETree = tree;
    ClearthisNETree->setVisible(IsConfigTree(NETreeIndex(tree)));
    if (auto* node = static_cast<TTreeNode*>(tree->itemAt(pos)))
        tree->SetSelected(node);
    PopupNETree->popup(tree->viewport()->mapToGlobal(pos));
}

int TCabinetPage::SelectedNE() const
{
    // The result is 0 when CurrentNETree is null (a QPointer clears itself when its tree is
    // destroyed) or when the tree has no selection.
    TTreeNode* node = CurrentNETree ? CurrentNETree->Selected() : nullptr;
    return node ? NodeNEId(node) : 0;
}

// ---- The NE menu

void TCabinetPage::CreateanewKnowledgeElemeent1Click()
{
    // The new NE's node is selected: its tiles go to the tile list.
    TKelvoTreeView* tree = CurrentNETree;
    if (NewNE(views_, tree))
        NETreeClick(tree);
}

void TCabinetPage::RenamethisKnowledgeElement1Click() { RenameTreeNE(desk_, CurrentNETree, ""); }

void TCabinetPage::DeletethisKnowledgeElement1Click()
{
    TKelvoTreeView* tree = CurrentNETree;
    // AskDependants is passed as a callback, so the dialog is created and shown only if
    // DeleteTreeNE asks.
    switch (DeleteTreeNE(views_, tree, [this] { return AskDependants(); })) {
    case TNEDeletion::CabinetDeleted:
        // LoadCabinetList rebuilds the tabs only when there are none, so they are cleared first.
        // Passing true skips the repairs.
        ClearCabinetTabs();
        LoadCabinetList(true);
        break;
    case TNEDeletion::NodeRemoved:
        // The node is gone, and the click lists the tiles of whatever node the tree now has
        // selected.
        NETreeClick(tree);
        break;
    case TNEDeletion::TreeRefilled:
        // A spill line's own tree selects the deleted NE's parent: the line shows it.
        if (const int index = NETreeIndex(tree); index >= kFirstSpillTree && index <= kLastSpillTree)
            NETreeClick(tree);
        break;
    case TNEDeletion::None:
        break;
    }
}

void TCabinetPage::ClearthisNETreeClick()
{
    if (CurrentNETree)
        ClearTree(views_, NETreeIndex(CurrentNETree));
    // After the panel is emptied, the cabinet tree becomes current and its selected NE fills the
    // tile list.
    CurrentNETree = CabTree;
    NETreeClick(CabTree);
}

void TCabinetPage::RemovefromCabinetView1Click()
{
    TTreeNode* node = CurrentNETree ? CurrentNETree->Selected() : nullptr;
    if (!node) {
        ShowMessage("Select a Knowledge Element first");
        return;
    }
    // A cabinet is refused before anything changes, its node included. The
    // other trees follow the store's event; this one loses the node here.
    TKelvoTreeView* tree = CurrentNETree;
    const int id = NodeNEId(node);
    TRemoveFromCabinet removed = TRemoveFromCabinet::NotFound;
    {
        // The braces end the TActingTree right after RemoveNEFromCabinetView, before any message
        // or node change.
        const TActingTree acting(views_, NETreeIndex(tree));
        removed = RemoveNEFromCabinetView(desk_, id);
    }
    switch (removed) {
    case TRemoveFromCabinet::NotFound:
        ShowMessage("Could not find Knowledge Element");
        return;
    case TRemoveFromCabinet::Cabinet:
        ShowMessage("Cabinets cannot be removed, only deleted");
        return;
    case TRemoveFromCabinet::Removed:
        break;
    }
    // Only after a successful removal is the node deleted here. The click then lists the tiles of
    // the new selection.
    node->Delete();
    NETreeClick(tree);
}

// Cut, copy and paste keep the NE in the clipboard; they change nothing in the store.
void TCabinetPage::ClipSelectedNE(int mode)
{
    const int id = SelectedNE();
    if (id == 0) {
        ShowMessage("can not find NE");
        return;
    }
    NEClipboardId = id;
    NEClipboardTree = CurrentNETree;
    const std::optional<TNERow> row = LocateNERow(desk_, id);
    if (!row) {
        ShowMessage("Could not find Knowledge Element");
        return;
    }
    const bool cut = mode == kClipCut;
    // A locked NE can be neither cut nor copied.
    if (row->Locked) {
        ShowMessage(std::string("Sorry, this Knowledge Element is locked and cannot be ") + (cut ? "Cut" : "Copied"));
        return;
    }
    // Level 0 marks a cabinet: a cabinet can be copied but not cut.
    if (cut && row->level == 0) {
        ShowMessage("Sorry, Cabinets cannot be Cut");
        return;
    }
    NEClipboardMode = mode;
    PasteNE->setVisible(true);
}

void TCabinetPage::CutNEClick() { ClipSelectedNE(kClipCut); }

void TCabinetPage::CopyNEClick() { ClipSelectedNE(kClipCopy); }

void TCabinetPage::PasteNEClick()
{
    // NEClipboardId stays set after a paste, so the same NE can be pasted again once Paste is
    // shown again.
    if (NEClipboardId == 0) {
        ShowMessage("nothing to paste");
        return;
    }
    const std::optional<TNERow> row = LocateNERow(desk_, NEClipboardId);
    if (!row) {
        ShowMessage("Could not find Knowledge Element");
        return;
    }
    // Pasting an NE elsewhere is not offered yet: a copy says so, a cut does nothing.
    if (NEClipboardMode == kClipCopy)
        ShowMessage("paste a copy of " + row->name + "\rCurrently in development");
    PasteNE->setVisible(false);
}

// ---- The cabinet commands

void TCabinetPage::WireCabinetMenu(QAction* newCabinet, QAction* renameCabinet, QAction* deleteCabinet,
                                   QAction* clearPanels)
{
    // Each frame menu item runs the same handler as its tool button.
    connect(clearPanels, &QAction::triggered, this, [this] { NewCabinetConfigurationClick(); });
    connect(newCabinet, &QAction::triggered, this, [this] { MenuNewCabinetClick(); });
    connect(renameCabinet, &QAction::triggered, this, [this] { MenuRenameCabinetClick(); });
    connect(deleteCabinet, &QAction::triggered, this, [this] { MenuDeleteCabinetClick(); });
}

int TCabinetPage::CurrentCabinet() const
{
    const int tab = TabControlCabinets->currentIndex();
    // The range includes CabGrid's empty last row, whose column 1 is blank, and atoi turns that
    // into 0. For example, with 3 cabinets the rows run 0..3, and row 3 gives 0.
    if (tab < 0 || tab >= CabGrid.RowCount())
        return 0;
    return std::atoi(CabGrid.Cells(1, tab).c_str());
}

void TCabinetPage::MenuNewCabinetClick()
{
    const std::optional<std::string> answer = platform::vcl::InputBox("New Cabinet Name", "Cabinet Name", "");
    // A cancelled dialog or a blank name creates nothing.
    if (!answer || IsBlank(*answer))
        return;
    // The new cabinet's tab follows the store's event.
    CreateNE(desk_, *answer, 0, 0);
    // The last tab is selected quietly, and LoadCabinetList(true) then shows its cabinet in tree
    // 0. Since tabs exist, the list is not rebuilt.
    const QSignalBlocker quiet(TabControlCabinets);
    TabControlCabinets->setCurrentIndex(TabControlCabinets->count() - 1);
    LoadCabinetList(true);
}

void TCabinetPage::MenuRenameCabinetClick()
{
    if (const int id = CurrentCabinet())
        ::RenameCabinet(desk_, id);
}

void TCabinetPage::MenuDeleteCabinetClick()
{
    const int id = CurrentCabinet();
    // The tabs are rebuilt only when a cabinet was chosen and DeleteCabinet reports that it was
    // deleted.
    if (id == 0 || !::DeleteCabinet(views_, id))
        return;
    ClearCabinetTabs();
    LoadCabinetList(true);
}

// This runs only on a user's tab change, because changes made in code block the tab bar's signals.
// Tabs already exist, so only tree 0 is refilled.
void TCabinetPage::TabControlCabinetsChange() { LoadCabinetList(false); }

void TCabinetPage::NewCabinetConfigurationClick()
{
    using platform::vcl::Answer;
    const Answer answer =
        platform::vcl::MessageDlg("Save current configuration?", platform::vcl::Icon::Question, platform::vcl::Buttons::YesNo);
    if (answer == Answer::Yes && SaveThisConfigurationList)
        SaveThisConfigurationList();
    // The twelve panels are emptied whatever the answer, and whether or not a save handler is set.
    for (int index = kFirstConfigTree; index <= kLastConfigTree; ++index)
        ClearTree(views_, index);
}

void TCabinetPage::Configurations1Click(QAction* item)
{
    // The item's tag is the saved configuration's id; LoadCabinetConfiguration does nothing when
    // it is 0.
    desk_.SettingVars.CurrentCabConfig = MenuItemTag(item);
    Current_CConfig->setText("Current Cabinet Configuration: " + item->text());
    Current_CConfig->show();
    LoadCabinetConfiguration(desk_.SettingVars.CurrentCabConfig, true);
}

}  // namespace views
