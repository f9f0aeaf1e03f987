#pragma once
// What a user does to a node of an NE tree, for the tests of every view that
// shows one: a right-click as the window system delivers it, and F2 to edit
// the node's text in place.

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "desktop/components/KelvoTreeView.h"

namespace kelvo::test {

// Presses and releases the right button on the node, then sends the
// context-menu request when the press alone did not open the popup.
// Whether the popup is shown.
inline bool RightClickNode(desktop::components::TKelvoTreeView* tree, desktop::components::TTreeNode* node,
                           QMenu* popup)
{
    tree->scrollToItem(node);
    const QPoint at = tree->visualItemRect(node).center();
    QTest::mousePress(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    if (!popup->isVisible()) {
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree->viewport(), &request);
    }
    return popup->isVisible();
}

// Selects the node and presses F2; the editor that opened, or none.
inline QLineEdit* StartEditingNode(desktop::components::TKelvoTreeView* tree, desktop::components::TTreeNode* node)
{
    tree->SetSelected(node);
    tree->setCurrentItem(node);
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    for (QLineEdit* line : tree->viewport()->findChildren<QLineEdit*>())
        if (line->isVisible())
            editor = line;
    return editor;
}

}  // namespace kelvo::test
