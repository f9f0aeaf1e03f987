#pragma once
// The tree view of the NE trees (the cabinet tree, the spill trees, the
// configuration panels and the wizards): a tree whose nodes carry a value of
// the caller's choice, plus the NE shown at the root, the panel that holds the
// tree and the image a drag from it shows. (Qt draws a drag's picture over
// every widget, so the tree needs nothing more to show drag images.)

#include <QPointer>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <any>
#include <functional>
#include <map>
#include <utility>

#include "desktop/components/DragImageList.h"

namespace desktop::components {

class TKelvoTreeView;

// One node of a TKelvoTreeView. Nodes are made by the tree (AddChild) and
// freed with it, or by Delete, together with their value and subtree.
class TTreeNode : public QTreeWidgetItem {
public:
    static constexpr int NodeType = QTreeWidgetItem::UserType + 1;

    QString Text() const { return text(0); }
    void SetText(const QString& text) { setText(0, text); }

    // The node's value (for the NE trees the store's node record); std::any_cast
    // reads it back: std::any_cast<T>(&node->Data()).
    std::any& Data() { return data_; }
    const std::any& Data() const { return data_; }
    void SetData(std::any data) { data_ = std::move(data); }

    // Picture numbers in the tree's Images; -1 shows none.
    int ImageIndex() const { return imageIndex_; }
    int SelectedIndex() const { return selectedIndex_; }
    void SetImageIndex(int index);
    void SetSelectedIndex(int index);

    TKelvoTreeView* TreeView() const;
    TTreeNode* Parent() const;
    int Count() const { return childCount(); }
    TTreeNode* Item(int index) const;
    bool HasChildren() const { return childCount() > 0; }
    int Index() const;  // position among its siblings
    int Level() const;  // 0 for a top node
    int AbsoluteIndex() const;

    TTreeNode* GetFirstChild() const { return Item(0); }
    TTreeNode* GetNextSibling() const;
    TTreeNode* GetPrevSibling() const;
    // The next and previous node in the order the tree lists its nodes, all
    // levels included; none past either end.
    TTreeNode* GetNext() const;
    TTreeNode* GetPrev() const;

    bool Expanded() const { return isExpanded(); }
    void Expand(bool recurse);
    void Collapse(bool recurse);
    // Expands every ancestor and scrolls the node into view.
    void MakeVisible();
    bool Selected() const { return isSelected(); }

    // Removes the node with its subtree; the node is freed.
    void Delete();

private:
    friend class TKelvoTreeView;
    TTreeNode();
    void UpdateIcon();

    std::any data_;
    int imageIndex_ = -1;
    int selectedIndex_ = -1;
};

class TKelvoTreeView : public QTreeWidget, public TDragImageSource {
    Q_OBJECT
public:
    explicit TKelvoTreeView(QWidget* parent = nullptr);

    // Plain stores: no repaint, no other effect.
    TDragImageList* DragImage() const { return dragImage_; }
    void SetDragImage(TDragImageList* images) { dragImage_ = images; }
    QWidget* Panel() const { return panel_; }
    void SetPanel(QWidget* panel) { panel_ = panel; }
    int NE_Id() const { return neId_; }
    void SetNE_Id(int id) { neId_ = id; }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    TDragImageList* GetDragImages() const override { return dragImage_; }

    // The pictures node image indexes refer to.
    const TBitmapList* Images() const { return images_; }
    void SetImages(const TBitmapList* images);

    // Background colour (0x00BBGGRR or a system colour).
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    // Nodes.
    void ClearItems();
    // Adds a node as the last child of parent, or as the last top node when
    // parent is none.
    TTreeNode* AddChild(TTreeNode* parent, const QString& text, std::any data = {});
    int ItemCount() const;              // every node, all levels
    TTreeNode* Item(int absoluteIndex) const;
    TTreeNode* GetFirstNode() const;    // the first top node
    TTreeNode* GetNodeAt(int x, int y) const;
    TTreeNode* Selected() const;
    void SetSelected(TTreeNode* node);  // none clears the selection
    void FullExpand();
    void FullCollapse();

    // Editing node names in place (F2 or a click on the selected node). A
    // read-only tree (the default) edits nothing; nodes added while it is not
    // read-only can be edited.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    // Asked before a node's editor opens: false keeps the node from editing.
    std::function<bool(TTreeNode* node)> OnEditing;

signals:
    // The editor of a node closed with a text. While something listens, the
    // listener decides the node's text; else the node takes the text.
    void OnEdited(desktop::components::TTreeNode* node, const QString& text);
    // A drag of the tree begins; while something listens, the listener
    // carries it out instead of the tree.
    void OnStartDrag(TKelvoTreeView* sender);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;

private:
    friend class TTreeNode;
    void RefreshIcons();
    // The icon of nodes with these picture numbers, shared by all of them and
    // drawn when first painted; a null icon without Images.
    QIcon NodeIcon(int imageIndex, int selectedIndex) const;

    QPointer<TDragImageList> dragImage_;
    QPointer<QWidget> panel_;
    QPointer<const TBitmapList> images_;
    QMetaObject::Connection imagesChanged_;
    mutable std::map<std::pair<int, int>, QIcon> nodeIcons_;
    int neId_ = 0;
    int tag_ = 0;
    bool readOnly_ = true;
    TColor color_;
};

}  // namespace desktop::components
