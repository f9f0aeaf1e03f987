/*
 * Treats QTreeWidget items of NodeType as TTreeNode, so nodes can be walked by parent, sibling and
 * listing order. The tree adds shared node icons, in-place editing governed by OnEditing and
 * OnEdited, and drags that show its DragImage. NodeIcon keeps one icon per pair of picture numbers
 * until Images or its pictures change; RefreshIcons then empties that cache and gives every node
 * its icon again.
 */
#include "desktop/components/KelvoTreeView.h"

#include <QApplication>
#include <QDrag>
#include <QMetaMethod>
#include <QHeaderView>
#include <QIcon>
#include <QMimeData>
#include <QPixmap>
#include <QTreeWidgetItemIterator>

#include "desktop/components/DeferredIcon.h"
#include "desktop/components/SystemColors.h"

namespace desktop::components {

namespace {

TTreeNode* AsNode(QTreeWidgetItem* item)
{
    // Items of any other type read as no node, so the walks treat them as absent neighbours.
    return item && item->type() == TTreeNode::NodeType ? static_cast<TTreeNode*>(item) : nullptr;
}

enum class Reach { Node, Subtree };

void SetExpandedTree(QTreeWidgetItem* item, bool expanded, Reach reach)
{
    item->setExpanded(expanded);
    if (reach == Reach::Subtree)
        for (int i = 0; i < item->childCount(); ++i)
            SetExpandedTree(item->child(i), expanded, reach);
}

Reach ReachOf(bool recurse) { return recurse ? Reach::Subtree : Reach::Node; }

}  // namespace

// ---- TTreeNode

TTreeNode::TTreeNode() : QTreeWidgetItem(NodeType) {}

void TTreeNode::SetImageIndex(int index)
{
    imageIndex_ = index;
    UpdateIcon();
}

void TTreeNode::SetSelectedIndex(int index)
{
    selectedIndex_ = index;
    UpdateIcon();
}

void TTreeNode::UpdateIcon()
{
    const TKelvoTreeView* tree = TreeView();
    // A node outside a TKelvoTreeView gets an empty icon; it gets its real one when an index is
    // set again or when the tree's RefreshIcons runs.
    setIcon(0, tree ? tree->NodeIcon(imageIndex_, selectedIndex_) : QIcon());
}

TKelvoTreeView* TTreeNode::TreeView() const { return qobject_cast<TKelvoTreeView*>(treeWidget()); }

TTreeNode* TTreeNode::Parent() const { return AsNode(parent()); }

TTreeNode* TTreeNode::Item(int index) const
{
    return index >= 0 && index < childCount() ? AsNode(child(index)) : nullptr;
}

int TTreeNode::Index() const
{
    if (parent())
        return parent()->indexOfChild(const_cast<TTreeNode*>(this));
    return treeWidget() ? treeWidget()->indexOfTopLevelItem(const_cast<TTreeNode*>(this)) : -1;
}

int TTreeNode::Level() const
{
    int level = 0;
    for (const QTreeWidgetItem* p = parent(); p; p = p->parent())
        ++level;
    return level;
}

int TTreeNode::AbsoluteIndex() const
{
    int index = 0;
    // Counts the nodes before this one by stepping GetPrev, one step per earlier node: the third
    // child of a first top node whose children have no children of their own has index 3.
    for (const TTreeNode* n = GetPrev(); n; n = n->GetPrev())
        ++index;
    return index;
}

TTreeNode* TTreeNode::GetNextSibling() const
{
    const int i = Index();
    // child() and topLevelItem() return null past the end, which is how the last sibling reports
    // none.
    if (parent())
        return AsNode(parent()->child(i + 1));
    return treeWidget() ? AsNode(treeWidget()->topLevelItem(i + 1)) : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const
{
    const int i = Index();
    if (i <= 0)
        return nullptr;
    if (parent())
        return AsNode(parent()->child(i - 1));
    return treeWidget() ? AsNode(treeWidget()->topLevelItem(i - 1)) : nullptr;
}

TTreeNode* TTreeNode::GetNext() const
{
    // Depth first: the first child comes next; otherwise climb until some ancestor has a next
    // sibling. For a last leaf whose ancestors are all last siblings, the loop runs off the top
    // and returns none.
    if (TTreeNode* child = GetFirstChild())
        return child;
    for (const TTreeNode* n = this; n; n = n->Parent())
        if (TTreeNode* sibling = n->GetNextSibling())
            return sibling;
    return nullptr;
}

TTreeNode* TTreeNode::GetPrev() const
{
    TTreeNode* node = GetPrevSibling();
    if (!node)
        return Parent();
    // The deepest last descendant of the previous sibling comes just before this node in listing
    // order; with no previous sibling, the parent comes before it.
    while (node->HasChildren())
        node = node->Item(node->Count() - 1);
    return node;
}

void TTreeNode::Expand(bool recurse) { SetExpandedTree(this, true, ReachOf(recurse)); }

void TTreeNode::Collapse(bool recurse) { SetExpandedTree(this, false, ReachOf(recurse)); }

void TTreeNode::MakeVisible()
{
    for (QTreeWidgetItem* p = parent(); p; p = p->parent())
        p->setExpanded(true);
    if (treeWidget())
        treeWidget()->scrollToItem(this);
}

// Deleting a QTreeWidgetItem takes it out of its parent or tree and deletes its children, so the
// subtree and the std::any values it holds are freed with it.
void TTreeNode::Delete() { delete this; }

// ---- TKelvoTreeView

TKelvoTreeView::TKelvoTreeView(QWidget* parent) : QTreeWidget(parent), color_(clWindow)
{
    setColumnCount(1);
    header()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void TKelvoTreeView::SetImages(const TBitmapList* images)
{
    // Drops the old list's connection first, so its Changed stops refreshing this tree;
    // RefreshIcons runs even for none, which clears every node's icon.
    disconnect(imagesChanged_);
    images_ = images;
    if (images)
        imagesChanged_ = connect(images, &TBitmapList::Changed, this, &TKelvoTreeView::RefreshIcons);
    RefreshIcons();
}

QIcon TKelvoTreeView::NodeIcon(int imageIndex, int selectedIndex) const
{
    if (!images_)
        return {};
    // operator[] adds an empty entry on the first lookup, and the icon is built only while the
    // entry is null. A pair where neither index is valid gets a null icon and is built again on
    // each call.
    QIcon& icon = nodeIcons_[{imageIndex, selectedIndex}];
    if (icon.isNull())
        icon = ListIcon(*images_, imageIndex, selectedIndex);
    return icon;
}

void TKelvoTreeView::RefreshIcons()
{
    // Icons made before the pictures changed would show the old ones once drawn.
    nodeIcons_.clear();
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (TTreeNode* node = AsNode(*it))
            node->UpdateIcon();
}

void TKelvoTreeView::SetColor(TColor color)
{
    color_ = color;
    QPalette p = palette();
    // The TColor is turned into a QColor against the application palette for this widget; only
    // Base, the background behind the items, changes.
    p.setColor(QPalette::Base, ResolveColor(color, QApplication::palette(this)));
    setPalette(p);
}

void TKelvoTreeView::ClearItems() { clear(); }

TTreeNode* TKelvoTreeView::AddChild(TTreeNode* parent, const QString& text, std::any data)
{
    auto* node = new TTreeNode();
    node->SetText(text);
    node->SetData(std::move(data));
    // Whether a node can be edited is set when it is added; SetReadOnly later rewrites the flag on
    // every item.
    if (!readOnly_)
        node->setFlags(node->flags() | Qt::ItemIsEditable);
    if (parent)
        parent->addChild(node);
    else
        addTopLevelItem(node);
    return node;
}

void TKelvoTreeView::SetReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        (*it)->setFlags(readOnly ? (*it)->flags() & ~Qt::ItemIsEditable : (*it)->flags() | Qt::ItemIsEditable);
}

bool TKelvoTreeView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Only a request to open an editor is asked about; the view also calls
    // edit() for events while no editor opens.
    if (trigger != QAbstractItemView::NoEditTriggers && (editTriggers() & trigger) && OnEditing && index.isValid()) {
        auto* node = static_cast<TTreeNode*>(itemFromIndex(index));
        if (node && !OnEditing(node))
            return false;
    }
    return QTreeWidget::edit(index, trigger, event);
}

void TKelvoTreeView::commitData(QWidget* editor)
{
    auto* node = static_cast<TTreeNode*>(currentItem());
    // Without a node or an OnEdited listener, the base class writes the editor's text into the
    // item as usual.
    if (!node || !isSignalConnected(QMetaMethod::fromSignal(&TKelvoTreeView::OnEdited))) {
        QTreeWidget::commitData(editor);
        return;
    }
    // The item is left unchanged here; the listener sets the text if it accepts it.
    const QVariant text = editor->property("text");
    emit OnEdited(node, text.toString());
}

int TKelvoTreeView::ItemCount() const
{
    int count = 0;
    for (QTreeWidgetItemIterator it(const_cast<TKelvoTreeView*>(this)); *it; ++it)
        ++count;
    return count;
}

TTreeNode* TKelvoTreeView::Item(int absoluteIndex) const
{
    if (absoluteIndex < 0)
        return nullptr;
    TTreeNode* node = GetFirstNode();
    // Walks GetNext from the first top node: Item(0) is the first top node, and an index past the
    // last node gives none.
    for (int i = 0; node && i < absoluteIndex; ++i)
        node = node->GetNext();
    return node;
}

TTreeNode* TKelvoTreeView::GetFirstNode() const { return AsNode(topLevelItem(0)); }

TTreeNode* TKelvoTreeView::GetNodeAt(int x, int y) const { return AsNode(itemAt(x, y)); }

TTreeNode* TKelvoTreeView::Selected() const
{
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? nullptr : AsNode(items.first());
}

void TKelvoTreeView::SetSelected(TTreeNode* node)
{
    if (node) {
        setCurrentItem(node);
        node->setSelected(true);
    } else {
        clearSelection();
        setCurrentItem(nullptr);
    }
}

void TKelvoTreeView::FullExpand()
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        SetExpandedTree(topLevelItem(i), true, Reach::Subtree);
}

void TKelvoTreeView::FullCollapse()
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        SetExpandedTree(topLevelItem(i), false, Reach::Subtree);
}

void TKelvoTreeView::startDrag(Qt::DropActions supportedActions)
{
    // A listener takes over the whole drag, so no mime data, QDrag or drag picture is made here.
    if (isSignalConnected(QMetaMethod::fromSignal(&TKelvoTreeView::OnStartDrag))) {
        emit OnStartDrag(this);
        return;
    }
    // A drag shows the tree's DragImage, never a picture of the dragged node.
    const QModelIndexList indexes = selectedIndexes();
    if (indexes.isEmpty())
        return;
    QMimeData* data = model()->mimeData(indexes);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // Without a DragImage, or when its chosen picture draws null, the drag gets no pixmap from the
    // tree.
    if (TDragImageList* images = GetDragImages())
        images->ApplyTo(*drag);
    drag->exec(supportedActions, defaultDropAction());
}

}  // namespace desktop::components
