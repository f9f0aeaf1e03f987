#pragma once
// TDragService: every drag between the controls of the main window goes
// through here. A control registers as a drag source (its StartDrag makes the
// drag, its EndDrag hears where the drag ended) or as a drop target (its
// DragOver says whether it takes the drag at a point, its DragDrop takes it).
// A drag starts once the mouse has moved beyond the system's drag threshold
// after a press (Arm, MouseMove) or at once (BeginDrag); it carries a
// TTextDragObject, or none when the source is a tile grid, and shows its
// picture with the hot spot under the mouse. At the drop the target's
// DragDrop(Source, X, Y) runs first, then the source's EndDrag(Target, X, Y);
// a drag that no target took ends with EndDrag without a target.
//
// Internal drags travel as the private MIME type kKelvoDragMimeType, so the
// drop targets of files from the file manager ("text/uri-list") never see
// them, and this service never sees those. How a started drag is carried to
// its end is the runner's: by default Qt's QDrag; a test sets one that sends
// the drag events itself (DragAlong), so a whole drag runs without a window
// system.

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <map>
#include <optional>

#include "desktop/ui/drag/TextDragObject.h"

class QMimeData;
class QWidget;

inline constexpr const char* kKelvoDragMimeType = "application/x-kelvo-drag";

// One drag, from its start to its end.
struct TDrag {
    QPointer<QWidget> Source;               // the control dragged from
    std::optional<TTextDragObject> Object;  // none when the source is a tile grid
    QImage Picture;                         // what follows the mouse; none for a null picture
    QPoint HotSpot;                         // the point of the picture under the mouse
};

class TDragService : public QObject {
    Q_OBJECT
public:
    struct TSource {
        // Makes the drag from the press point (in the source's coordinates);
        // nothing: no drag starts.
        std::function<std::optional<TDrag>(QPoint press)> StartDrag;
        // The drag ended: on the target that took it at a point in the
        // target's coordinates, or without a target. May be empty.
        std::function<void(const TDrag& drag, QWidget* target, QPoint at)> EndDrag;
    };
    struct TTarget {
        // Whether the target takes the drag at a point in its coordinates.
        std::function<bool(const TDrag& drag, QPoint at)> DragOver;
        // The drop at a point in the target's coordinates.
        std::function<void(const TDrag& drag, QPoint at)> DragDrop;
    };
    // Carries a started drag (its data of kKelvoDragMimeType) until it is
    // dropped or given up; returns then.
    using TRunner = std::function<void(QWidget* source, QMimeData* data, const TDrag& drag)>;

    explicit TDragService(QObject* parent = nullptr);
    ~TDragService() override;

    // Registers a control; a scroll area's drops are taken from its viewport.
    // A control is forgotten when it is destroyed.
    void AddSource(QWidget* control, TSource source);
    void AddTarget(QWidget* control, TTarget target);
    // Whether a control is registered as a drag source.
    bool IsSource(const QWidget* control) const { return sources_.count(control) != 0; }
    // The registration of a drop target; none for a control that is no target.
    const TTarget* Target(const QWidget* control) const
    {
        const auto found = targets_.find(control);
        return found == targets_.end() ? nullptr : &found->second;
    }
    // Gives a registered source another EndDrag (false when it is no source).
    bool SetEndDrag(QWidget* control, std::function<void(const TDrag&, QWidget*, QPoint)> endDrag);

    // A press that may become a drag: it starts once the mouse, still holding
    // the left button, has moved beyond the drag threshold from the press.
    void Arm(QWidget* source, QPoint press);
    void MouseMove(QWidget* source, Qt::MouseButtons buttons, QPoint at);
    // A release before the threshold: no drag.
    void Disarm(QWidget* source);
    bool IsArmed(const QWidget* source) const;

    // Starts a drag of a source at once; false when it makes none (or a drag
    // already runs). Returns once the drag has ended.
    bool BeginDrag(QWidget* source, QPoint press = {});
    // The drag running now; none between drags.
    const TDrag* Current() const { return current_ ? &*current_ : nullptr; }

    // Null: Qt's QDrag.
    void SetRunner(TRunner runner);

signals:
    void DragStarted(const TDrag& drag);
    void DragEnded(const TDrag& drag, QWidget* target);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The registered target a watched object stands for (a viewport: its scroll area).
    QWidget* TargetOf(QObject* watched) const;
    bool IsOurs(const QMimeData* data) const;
    static void RunWithQDrag(QWidget* source, QMimeData* data, const TDrag& drag);

    std::map<const QWidget*, TSource> sources_;
    std::map<const QWidget*, TTarget> targets_;
    std::map<const QObject*, QWidget*> watched_;
    QPointer<QWidget> armed_;
    QPoint press_;
    TRunner runner_;
    std::optional<TDrag> current_;
    quint64 dragNumber_ = 0;
    QPointer<QWidget> dropTarget_;
    QPoint dropPoint_;
};

// A runner for tests: the drag goes over each stop in turn (a drag enter, a
// move, a leave when it goes on to another control) and is dropped at the
// last one, or given up there when drop is false. Each stop's point is in
// its control's coordinates (a scroll area's: its viewport's).
struct TDragStop {
    QWidget* over = nullptr;
    QPoint at;
};
TDragService::TRunner DragAlong(std::vector<TDragStop> stops, bool drop = true);
