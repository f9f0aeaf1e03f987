// TMyCAD: the control's own events as the class library raises them: the
// mouse entering and leaving, a click (a left press and release on the
// control, before the release's OnMouseUp), drags moving over it and drops.
// The presses, moves and releases also drive the editing (MyCAD_Mouse.cpp).
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QMouseEvent>

#include "desktop/components/cad/MyCAD.h"

namespace desktop::components::cad {

void TMyCAD::enterEvent(QEnterEvent* event)
{
    TGraphicControl::enterEvent(event);
    emit OnMouseEnter(this);
}

void TMyCAD::leaveEvent(QEvent* event)
{
    TGraphicControl::leaveEvent(event);
    emit OnMouseLeave(this);
}

void TMyCAD::mousePressEvent(QMouseEvent* event)
{
    clicked_ = event->button() == Qt::LeftButton;
    TGraphicControl::mousePressEvent(event);
    const QPoint p = event->position().toPoint();
    MouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void TMyCAD::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click makes no click of its own.
    clicked_ = false;
    TGraphicControl::mouseDoubleClickEvent(event);
    // It is a press all the same: a polyline ends with a double click.
    const QPoint p = event->position().toPoint();
    MouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void TMyCAD::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = clicked_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        clicked_ = false;
    if (click)
        emit OnClick(this);
    const QPoint p = event->position().toPoint();
    // A release that selected a group member or an inner shape ends there.
    if (MouseUp(event->button(), event->modifiers(), p.x(), p.y()))
        TGraphicControl::mouseReleaseEvent(event);
}

void TMyCAD::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void TMyCAD::dragMoveEvent(QDragMoveEvent* event)
{
    bool accept = false;
    emit OnDragOver(this, event, accept);
    if (accept)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TMyCAD::dropEvent(QDropEvent* event)
{
    emit OnDragDrop(this, event);
    event->acceptProposedAction();
}

}  // namespace desktop::components::cad
