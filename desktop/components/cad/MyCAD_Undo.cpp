// TMyCAD: recording undo steps. The editing operations record a step before
// they change shapes; the history that keeps the snapshots and restores
// them comes with the mouse editing, and until then a recorded step is only
// handed to the listener.
#include "desktop/components/cad/MyCAD.h"

namespace desktop::components::cad {

void TMyCAD::RecordUndo(const std::vector<TMyShape*>& shapes, const QString& action)
{
    if (undoRedoSize_ == 0)
        return;
    if (undoListener_)
        undoListener_(shapes, action);
}

}  // namespace desktop::components::cad
