#pragma once
// Mouse events sent straight to a widget at a screen position, as the window
// system delivers them; shared by the view and the window fixtures.

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

namespace kelvo::test {

inline void SendMouse(QWidget* target, QEvent::Type type, QPoint global, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

// A left double-click: press, release, the double-click press, release.
inline void SendDoubleClick(QWidget* target, QPoint global)
{
    SendMouse(target, QEvent::MouseButtonPress, global, Qt::LeftButton, Qt::LeftButton);
    SendMouse(target, QEvent::MouseButtonRelease, global, Qt::LeftButton, Qt::NoButton);
    SendMouse(target, QEvent::MouseButtonDblClick, global, Qt::LeftButton, Qt::LeftButton);
    SendMouse(target, QEvent::MouseButtonRelease, global, Qt::LeftButton, Qt::NoButton);
}

}  // namespace kelvo::test
