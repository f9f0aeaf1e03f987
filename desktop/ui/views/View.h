#pragma once
// TView: what the main window's frame knows of a view. A view shows one page
// of the notebook `_Notebook` (or none) and a command area on the frame's
// command bar; it is told when it is switched to and when another view is.
// The views are known by the original's view numbers, as ViewId.

class QWidget;

enum class ViewId : int {
    Desktop = 1,
    ShellFirst = 2,  // 2 to 8: the shell folder views
    ShellLast = 8,
    Cabinets = 9,
    NEMap = 10,
    Maps = 12,
    Spill = 13,
    InternetManager = 16,
    BenchCommands = 17,
};

inline bool IsShellView(ViewId id) { return id >= ViewId::ShellFirst && id <= ViewId::ShellLast; }

namespace views {

class TView {
public:
    virtual ~TView() = default;
    // Whether the id is this view.
    virtual bool IsView(ViewId id) const = 0;
    // The notebook page of the view.
    virtual int NotebookPage() const = 0;
    // The command area on the frame's command bar; none for a view without one.
    virtual QWidget* CommandArea() const { return nullptr; }
    // Whether the command area shows while the view of that id is shown.
    virtual bool ShowsCommandArea(ViewId id) const { return IsView(id); }
    // The view is switched to (with the id it was switched to by).
    virtual void Activate(ViewId id) = 0;
    // Another view is switched to.
    virtual void Deactivate() {}
};

}  // namespace views
