/*
 * Makes NE tree nodes into drag sources and starts their drags. NETreeDrag builds a drag from the
 * tree's selected NE node using the first normal tile picture, and AddNETreeDragSource registers
 * it with the drag service and begins a drag when the tree signals its own start.
 * TNETreeDragStarter adds a second way in. It watches each added tree's viewport for presses, and
 * after a plain left press over an item of a tree that is not a spill tree, a half-second
 * single-shot timer begins the drag. A release, or any drag starting, stops that timer.
 */
#include "desktop/ui/drag/NETreeDrag.h"

#include <QMouseEvent>
#include <QTimer>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/DeskItems.h"
#include "desktop/ui/trees/NETrees.h"

using desktop::components::TKelvoTreeView;

std::optional<TDrag> NETreeDrag(TKelvoTreeView& tree)
{
    // The drag follows the selection, not the press point, so whatever node is selected is
    // dragged; with no NE node there is no drag.
    const TNENode* node = NodeNE(tree.Selected());
    if (!node)
        return std::nullopt;
    const QImage picture = desktop::pictures::NormalTileList().Bitmap(0);
    TDrag drag;
    TTextDragObject object;
    object.Control = &tree;
    object.DragText = node->name;
    object.ItemIndex = 0;
    object.SourceKind = TDragSourceKind::NETreeNode;
    // The size comes from the picture itself, matching what PaintDragImage stretches for tree
    // nodes.
    object.ImageWidth = picture.width();
    object.ImageHeight = picture.height();
    object.GridRow = 0;
    object.ItemKind = dkNE;
    drag.Object = object;
    drag.Picture = picture;
    drag.HotSpot = QPoint(0, 0);
    return drag;
}

void AddNETreeDragSource(TDragService& drags, TKelvoTreeView* tree, std::function<void(const TDrag&, QWidget*, QPoint)> endDrag)
{
    if (!tree)
        return;
    // StartDrag ignores the press point.
    drags.AddSource(tree, {[tree](QPoint) { return NETreeDrag(*tree); }, std::move(endDrag)});
    // &drags is the connection's context, so the connection ends with the service and the captured
    // reference is never used after it.
    QObject::connect(tree, &TKelvoTreeView::OnStartDrag, &drags,
                     [&drags](TKelvoTreeView* sender) { drags.BeginDrag(sender); });
}

TNETreeDragStarter::TNETreeDragStarter(TDragService& drags, QObject* parent) : QObject(parent), drags_(drags)
{
    TimerDragTree = new QTimer(this);
    TimerDragTree->setObjectName("TimerDragTree");
    TimerDragTree->setInterval(500);
    TimerDragTree->setSingleShot(true);
    connect(TimerDragTree, &QTimer::timeout, this, &TNETreeDragStarter::TimerDragTreeTimer);
    // A drag begun otherwise (the tree's own start) needs no timer any more.
    connect(&drags_, &TDragService::DragStarted, TimerDragTree, &QTimer::stop);
}

void TNETreeDragStarter::AddTree(TKelvoTreeView* tree, bool spillTree, std::function<void(const TDrag&, QWidget*, QPoint)> endDrag)
{
    if (!tree)
        return;
    // A tree that drags already keeps its start; its end is the one given.
    if (!drags_.SetEndDrag(tree, endDrag))
        AddNETreeDragSource(drags_, tree, std::move(endDrag));
    // Presses arrive on the viewport, so the tree is keyed by it. The destroyed hook removes dead
    // viewports, and adding a tree again overwrites its spill flag.
    QWidget* viewport = tree->viewport();
    trees_[viewport] = {tree, spillTree};
    connect(viewport, &QObject::destroyed, this, [this, viewport] { trees_.erase(viewport); });
    viewport->installEventFilter(this);
}

void TNETreeDragStarter::NETreeMouseDown(TKelvoTreeView* tree, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                                         QPoint at)
{
    CurrentNETree = tree;
    const auto found = trees_.find(tree->viewport());
    const bool spillTree = found != trees_.end() && found->second.second;
    // buttons is the set held at the press, so a press while another button is already down does
    // not start the timer.
    if (buttons == Qt::LeftButton && modifiers == Qt::NoModifier && !spillTree && tree->itemAt(at))
        TimerDragTree->start();
}

void TNETreeDragStarter::NETreeMouseUp() { TimerDragTree->stop(); }

void TNETreeDragStarter::TimerDragTreeTimer()
{
    TimerDragTree->stop();
    // BeginDrag reads the selection at this moment and returns false if a drag is already running.
    if (CurrentNETree)
        drags_.BeginDrag(CurrentNETree);
}

bool TNETreeDragStarter::eventFilter(QObject* watched, QEvent* event)
{
    const auto found = trees_.find(watched);
    if (found != trees_.end()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* press = static_cast<QMouseEvent*>(event);
            NETreeMouseDown(found->second.first, press->buttons(), press->modifiers(), press->position().toPoint());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            NETreeMouseUp();
        }
    }
    // Every event is passed on after being looked at, so the tree's own mouse handling still runs.
    return QObject::eventFilter(watched, event);
}
