/*
 * Turns Qt drag-and-drop events on one widget into OnFMDragDrop signals that carry local file
 * paths. SetControl moves the event filter and drop acceptance to the new drop surface, which is
 * the viewport for a scroll area. The filter accepts a drag only while the target is enabled,
 * something is connected to the signal and the drag holds local files. Other drags are left to the
 * widget.
 */
#include "desktop/ui/frame/ShellDropTarget.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QMetaMethod>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace frame {

TShellDropTarget::TShellDropTarget(const QString& name, int tag, QWidget* control, QObject* parent)
    : QObject(parent), tag_(tag)
{
    setObjectName(name);
    SetControl(control);
}

TShellDropTarget::~TShellDropTarget()
{
    // surface_ is a QPointer, so it is null once its widget is destroyed, and no filter is removed
    // from a deleted widget.
    if (surface_)
        surface_->removeEventFilter(this);
}

QWidget* TShellDropTarget::Surface() const
{
    // Drops on a grid or list arrive at its viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control_.data()))
        return area->viewport();
    return control_;
}

void TShellDropTarget::SetControl(QWidget* control)
{
    if (surface_)
        surface_->removeEventFilter(this);
    control_ = control;
    // The surface is null when control is null, and then no widget reports drops for this target.
    surface_ = Surface();
    if (surface_) {
        surface_->setAcceptDrops(true);
        surface_->installEventFilter(this);
    }
}

QStringList TShellDropTarget::LocalFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    // Non-local URLs are left out, so a drag of web links alone gives an empty list and is
    // refused.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

bool TShellDropTarget::Listening() const
{
    return enabled_ && isSignalConnected(QMetaMethod::fromSignal(&TShellDropTarget::OnFMDragDrop));
}

bool TShellDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != surface_)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        // A drop is delivered only after DragEnter and DragMove are accepted, so the same test
        // decides whether a drop can happen.
        if (!Listening() || LocalFiles(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList files = LocalFiles(drop->mimeData());
        if (!Listening() || files.isEmpty())
            return false;
        drop->acceptProposedAction();
        // The point is in the surface's coordinates, which are the viewport's for a scroll area.
        emit OnFMDragDrop(this, files, drop->position().toPoint());
        return true;
    }
    default:
        return false;
    }
}

}  // namespace frame
