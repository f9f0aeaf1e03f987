#pragma once
// The NE trees as drag sources: a drag of a tree carries its selected NE as a
// drag object of the kind NETreeNode (the node's name, item kind 4) with the
// first normal tile picture. A left press held on a node for 500 ms
// (TimerDragTree) begins the drag; a release before that does not. What a
// drop of it does is decided where it ends (NETreeEndDrag).

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <optional>

#include "desktop/ui/drag/DragService.h"

class QTimer;

namespace desktop::components {
class TKelvoTreeView;
}

// The drag of the tree's selected node; none when no node is selected.
std::optional<TDrag> NETreeDrag(desktop::components::TKelvoTreeView& tree);

// Makes the tree a drag source of the service: its drags (a drag the tree
// itself begins included) go through the service and end in `endDrag`.
void AddNETreeDragSource(TDragService& drags, desktop::components::TKelvoTreeView* tree,
                         std::function<void(const TDrag&, QWidget*, QPoint)> endDrag = {});

// The held press that starts an NE drag.
class TNETreeDragStarter : public QObject {
    Q_OBJECT
public:
    explicit TNETreeDragStarter(TDragService& drags, QObject* parent = nullptr);

    // The tree's drags go through the service and end in `endDrag`; a press
    // held on one of its nodes starts one, except on a spill tree.
    void AddTree(desktop::components::TKelvoTreeView* tree, bool spillTree,
                 std::function<void(const TDrag&, QWidget*, QPoint)> endDrag);

    // A press: the left button alone on a node of a tree that is not a spill
    // tree starts TimerDragTree.
    void NETreeMouseDown(desktop::components::TKelvoTreeView* tree, Qt::MouseButtons buttons,
                         Qt::KeyboardModifiers modifiers, QPoint at);
    // The release: no drag.
    void NETreeMouseUp();
    // The press was held long enough: the drag of the pressed tree begins.
    void TimerDragTreeTimer();

    QTimer* TimerDragTree = nullptr;
    // The tree last pressed.
    QPointer<desktop::components::TKelvoTreeView> CurrentNETree;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    TDragService& drags_;
    std::map<const QObject*, std::pair<desktop::components::TKelvoTreeView*, bool>> trees_;
};
