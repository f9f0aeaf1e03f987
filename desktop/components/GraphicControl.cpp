/*
 * Turns Qt mouse events into the control's signals, with positions rounded to whole pixels in the
 * control's coordinates, and swallows tooltip events while ShowHint is off, so the hint text stays
 * set but is not shown.
 */
#include "desktop/components/GraphicControl.h"

#include <QMouseEvent>

namespace desktop::components {

TGraphicControl::TGraphicControl(QWidget* parent) : QWidget(parent) {}

bool TGraphicControl::event(QEvent* event)
{
    // Accepting the event and returning true ends it here, so QWidget never shows the tooltip; the
    // text is kept for when ShowHint is turned on.
    if (event->type() == QEvent::ToolTip && !showHint_) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void TGraphicControl::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit OnMouseDown(this, event->button(), event->modifiers(), p.x(), p.y());
}

void TGraphicControl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit OnMouseMove(this, event->buttons(), event->modifiers(), p.x(), p.y());
}

void TGraphicControl::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit OnMouseUp(this, event->button(), event->modifiers(), p.x(), p.y());
}

void TGraphicControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit OnMouseDown(this, event->button(), event->modifiers(), p.x(), p.y());
    emit OnDblClick(this);
}

}  // namespace desktop::components
