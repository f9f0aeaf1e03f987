// TMyCAD: the undo history. The editing operations record a step before they
// change shapes: a snapshot (a copy made by class name) of each shape the
// action concerns, all under one step number. The history keeps at most
// UndoRedoSize steps, dropping the oldest, and hands every step to the
// listener as well.
#include <algorithm>
#include <iterator>

#include "desktop/components/cad/MyCAD.h"

namespace desktop::components::cad {

void TMyCAD::Snapshot(TMyShape* shape, int step, const QString& action)
{
    if (!shape)
        return;
    std::unique_ptr<TMyShape> clone = CreateShapeByClassName(shape->ClassName(), this);
    if (!clone)
        return;
    clone->Assign(*shape);
    // A snapshot is attached to no link line: indexes in it would go stale.
    clone->LinkLines().clear();
    undo_.push_back({step, shape->Name().left(255), std::move(clone), action});
}

void TMyCAD::RecordUndo(const std::vector<TMyShape*>& shapes, const QString& action)
{
    if (undoRedoSize_ == 0)
        return;
    // The shapes the step keeps, in the order of their snapshots.
    std::vector<TMyShape*> kept;
    if (action == QLatin1String("ACT_DELETE") || action == QLatin1String("ACT_CHANGE")) {
        for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
            // The shape, then its members depth first.
            if (*it)
                std::ranges::copy(Tree(*it, false), std::back_inserter(kept));
        }
    } else if (action == QLatin1String("ACT_ADD")) {
        for (auto it = shapes.rbegin(); it != shapes.rend(); ++it)
            kept.push_back(*it);
    } else if (action == QLatin1String("ACT_GROUP") || action == QLatin1String("ACT_BRINGTOFRONT") ||
               action == QLatin1String("ACT_BRINGTOFRONTBYSTEP") || action == QLatin1String("ACT_SENDTOBACK") ||
               action == QLatin1String("ACT_SENDTOBACKBYSTEP")) {
        if (!shapes.empty())
            kept.push_back(shapes.front());
    } else if (action == QLatin1String("ACT_UNGROUP")) {
        if (!shapes.empty() && shapes.front()) {
            for (int index : std::as_const(*shapes.front()).Members()) {
                TMyShape* member = GetShape(index);
                if (member != shapes.front())
                    kept.push_back(member);
            }
        }
    } else {
        // An action the history does not know records nothing and keeps
        // every step it holds.
        if (undoListener_)
            undoListener_(shapes, action);
        return;
    }

    int last = undo_.empty() ? -1 : undo_.back().Step;
    // A full history drops its oldest step (more than one only when
    // UndoRedoSize was lowered below the number of steps held).
    while (last >= undoRedoSize_ - 1 && !undo_.empty()) {
        const int oldest = undo_.front().Step;
        std::erase_if(undo_, [oldest](const TSavedShape& record) { return record.Step == oldest; });
        for (TSavedShape& record : undo_)
            record.Step -= 1;
        last -= 1;
    }
    for (TMyShape* shape : kept)
        Snapshot(shape, last + 1, action);
    if (undoListener_)
        undoListener_(shapes, action);
}

void TMyCAD::ClearUndo() { undo_.clear(); }

}  // namespace desktop::components::cad
