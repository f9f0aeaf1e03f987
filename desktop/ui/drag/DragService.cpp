/*
 * Routes in-app drags between registered controls. Sources and targets are kept in maps keyed by
 * widget, and each target and its scroll-area viewport are watched through an event filter. A drag
 * starts either from Arm and MouseMove once the threshold is passed, or directly from BeginDrag.
 * BeginDrag asks the source for a TDrag, stores it as current_, tags a fresh QMimeData with a drag
 * number and hands it to the runner, which returns only when the drag is over. Meanwhile
 * eventFilter handles only data carrying the current number, asking the target's DragOver and, on
 * a drop, calling DragDrop. Afterwards BeginDrag clears current_, then reports to the source's
 * EndDrag and DragEnded.
 */
#include "desktop/ui/drag/DragService.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPixmap>
#include <QWidget>

#include <utility>

namespace {

// The widget that receives a control's drag events.
QWidget* DropSurface(QWidget* control)
{
    // Scroll areas receive drag events on their viewport, so the viewport stands in for them; any
    // other widget is its own surface.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control))
        return area->viewport();
    return control;
}

}  // namespace

TDragService::TDragService(QObject* parent) : QObject(parent) { setObjectName("DragService"); }

TDragService::~TDragService()
{
    // Destroyed objects have already been erased from watched_ by their destroyed hook, so only
    // live objects are reached here.
    for (const auto& [watched, control] : watched_)
        const_cast<QObject*>(watched)->removeEventFilter(this);
}

void TDragService::AddSource(QWidget* control, TSource source)
{
    if (!control)
        return;
    // The destroyed hook is connected once per control, on its first registration as source or
    // target, and it clears both maps; re-registering does not add a second hook.
    if (!sources_.count(control) && !targets_.count(control))
        connect(control, &QObject::destroyed, this, [this, control] {
            sources_.erase(control);
            targets_.erase(control);
        });
    // Registering again replaces the earlier callbacks.
    sources_[control] = std::move(source);
}

void TDragService::AddTarget(QWidget* control, TTarget target)
{
    if (!control)
        return;
    if (!sources_.count(control) && !targets_.count(control))
        connect(control, &QObject::destroyed, this, [this, control] {
            sources_.erase(control);
            targets_.erase(control);
        });
    targets_[control] = std::move(target);
    // A scroll area's drops go to its viewport; a view that switches its
    // viewport's drops off (a list view changing its mode) passes them to
    // the scroll area itself, so both are watched.
    QWidget* surface = DropSurface(control);
    for (QWidget* watched : {surface, control}) {
        // An object that is already watched keeps its first control mapping, and the filter is
        // installed only once per object.
        if (watched_.count(watched))
            continue;
        watched_[watched] = control;
        connect(watched, &QObject::destroyed, this, [this, watched] { watched_.erase(watched); });
        watched->installEventFilter(this);
    }
    surface->setAcceptDrops(true);
    control->setAcceptDrops(true);
}

bool TDragService::SetEndDrag(QWidget* control, std::function<void(const TDrag&, QWidget*, QPoint)> endDrag)
{
    const auto found = sources_.find(control);
    if (found == sources_.end())
        return false;
    // StartDrag stays; only the end callback changes, and the next drag end uses it.
    found->second.EndDrag = std::move(endDrag);
    return true;
}

void TDragService::Arm(QWidget* source, QPoint press)
{
    armed_ = source;
    press_ = press;
}

void TDragService::MouseMove(QWidget* source, Qt::MouseButtons buttons, QPoint at)
{
    // Only the armed source counts, and releasing the left button before the threshold disarms it.
    if (!armed_ || armed_ != source)
        return;
    if (!(buttons & Qt::LeftButton)) {
        armed_ = nullptr;
        return;
    }
    // With a threshold of 10, a press at (0,0) and a move to (4,3) gives a Manhattan length of 7,
    // so it keeps waiting.
    if ((at - press_).manhattanLength() < QApplication::startDragDistance())
        return;
    // armed_ is cleared before BeginDrag, so one press starts at most one drag.
    armed_ = nullptr;
    BeginDrag(source, press_);
}

void TDragService::Disarm(QWidget* source)
{
    if (armed_ == source)
        armed_ = nullptr;
}

bool TDragService::IsArmed(const QWidget* source) const { return armed_ && armed_ == source; }

void TDragService::SetRunner(TRunner runner) { runner_ = std::move(runner); }

bool TDragService::BeginDrag(QWidget* source, QPoint press)
{
    const auto found = sources_.find(source);
    // A running drag blocks any new one, so drags never nest.
    if (current_ || found == sources_.end() || !found->second.StartDrag)
        return false;
    std::optional<TDrag> drag = found->second.StartDrag(press);
    if (!drag)
        return false;
    // Whatever Source StartDrag filled in is replaced by the control actually dragged from.
    drag->Source = source;
    current_ = std::move(*drag);
    dropTarget_ = nullptr;
    dropPoint_ = {};
    emit DragStarted(*current_);

    auto* data = new QMimeData;
    // Each drag gets a new number. IsOurs compares the data against dragNumber_, so data left over
    // from an earlier drag is not taken for the current one.
    data->setData(kKelvoDragMimeType, QByteArray::number(++dragNumber_));
    if (runner_) {
        runner_(source, data, *current_);
        // A custom runner is only lent the data, which is deleted once it returns.
        delete data;
    } else {
        RunWithQDrag(source, data, *current_);  // the drag owns the data
    }

    // The target's drop has run; the source hears where the drag ended.
    const TDrag ended = std::move(*current_);
    current_.reset();
    QWidget* target = dropTarget_;
    // The source is looked up again because it may have been destroyed, and its entry erased,
    // during the drag. dropTarget_ is a QPointer, so a target destroyed meanwhile reports none,
    // and the point then goes out as (0,0).
    const auto still = sources_.find(source);
    if (still != sources_.end() && still->second.EndDrag)
        still->second.EndDrag(ended, target, target ? dropPoint_ : QPoint());
    emit DragEnded(ended, target);
    return true;
}

void TDragService::RunWithQDrag(QWidget* source, QMimeData* data, const TDrag& drag)
{
    auto* qdrag = new QDrag(source);
    qdrag->setMimeData(data);
    if (!drag.Picture.isNull()) {
        qdrag->setPixmap(QPixmap::fromImage(drag.Picture));
        qdrag->setHotSpot(drag.HotSpot);
    }
    // exec runs a local event loop until the drop or cancel, with Move as the default action;
    // without a picture, no pixmap or hot spot is set.
    qdrag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

QWidget* TDragService::TargetOf(QObject* watched) const
{
    const auto found = watched_.find(watched);
    return found == watched_.end() ? nullptr : found->second;
}

bool TDragService::IsOurs(const QMimeData* data) const
{
    // A drag must be running, and the data must carry this type with the current drag's number.
    return current_ && data && data->hasFormat(kKelvoDragMimeType) &&
           data->data(kKelvoDragMimeType) == QByteArray::number(dragNumber_);
}

bool TDragService::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Other event types pass through untouched. For our drags, every path below returns true, so
    // the watched widget's own drag handlers never see them.
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    auto* drop = static_cast<QDropEvent*>(event);
    // Files from outside and drags of other programs go on to their own handlers.
    if (!IsOurs(drop->mimeData()))
        return QObject::eventFilter(watched, event);
    QWidget* control = TargetOf(watched);
    // A watched object whose control is no longer a target ignores our drag.
    const auto found = control ? targets_.find(control) : targets_.end();
    if (found == targets_.end()) {
        drop->ignore();
        return true;
    }
    const QPoint at = drop->position().toPoint();
    const TTarget& target = found->second;
    // DragOver is asked on enter as well, although enter is accepted regardless; a target without
    // DragOver never takes the drag.
    const bool takes = target.DragOver && target.DragOver(*current_, at);
    if (type == QEvent::DragEnter) {
        // Entered always, so that DragOver is asked again at every move.
        drop->acceptProposedAction();
        return true;
    }
    if (!takes) {
        drop->ignore();
        return true;
    }
    drop->acceptProposedAction();
    if (type == QEvent::Drop) {
        // These are set before DragDrop runs and are what BeginDrag later passes to EndDrag, so
        // the point is in the watched object's coordinates, which for a scroll area is its
        // viewport's.
        dropTarget_ = control;
        dropPoint_ = at;
        if (target.DragDrop)
            target.DragDrop(*current_, at);
    }
    return true;
}

// Replays the stops synchronously through sendEvent, and accepted reflects only the last move. For
// example, stops over A, A and B send enter A, move, move, leave A, enter B and move, then a drop
// on B if that final move was accepted. With no stops, nothing is sent.
TDragService::TRunner DragAlong(std::vector<TDragStop> stops, bool drop)
{
    return [stops = std::move(stops), drop](QWidget*, QMimeData* data, const TDrag&) {
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QWidget* inside = nullptr;
        bool accepted = false;
        for (const TDragStop& stop : stops) {
            QWidget* surface = DropSurface(stop.over);
            if (surface != inside) {
                if (inside) {
                    QDragLeaveEvent leave;
                    QCoreApplication::sendEvent(inside, &leave);
                }
                QDragEnterEvent enter(stop.at, actions, data, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(surface, &enter);
                inside = surface;
            }
            QDragMoveEvent move(stop.at, actions, data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(surface, &move);
            accepted = move.isAccepted();
        }
        if (!inside)
            return;
        // As Qt does: a drop only where the last move was taken.
        if (drop && accepted) {
            QDropEvent dropEvent(stops.back().at, actions, data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(inside, &dropEvent);
        } else {
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(inside, &leave);
        }
    };
}
