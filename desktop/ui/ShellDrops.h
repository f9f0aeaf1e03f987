#pragma once
// TShellDrops: what files and folders dropped from the file manager become.
// On the desktop page and the bench (WindowsDragnDropDesktopFMDragDrop) they
// become desk items after being moved, copied or linked as the drop mode says,
// which the hint window asks for until the user turns the hint off; on the
// drag-in panel the drop is not built. On the cabinet tree and the
// configuration panels (WindowsDragnDropTreeFMDragDrop) they become NEs and
// tiles under the NE of the tree's selected node, copied into the store or
// linked where they lie as TDragnDropForm asks. A bench folder dropped on an
// NE tree is imported the same way.
//
// A drop is handled once the drop event is over, so the file manager is not
// held while the questions are up. The folders are listed and the copies made
// away from the window's thread; only the rows are made on it.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QThread;
class TBenchView;
class TDesktop;
class TDeskViews;

namespace frame {
class TBenchPanel;
class THintCenter;
class TShellDropTarget;
}  // namespace frame
namespace views {
class TCabinetPage;
class TDesktopPage;
}  // namespace views
namespace wizards {
class TDragnDropForm;
}

class TShellDrops : public QObject {
    Q_OBJECT
public:
    TShellDrops(TDesktop& desk, TDeskViews& views, QObject* parent = nullptr);
    ~TShellDrops() override;

    // The drop targets and the places their drops land in.
    void AttachDesktop(views::TDesktopPage* page);
    void AttachBench(TBenchView* bench, frame::TBenchPanel* panel);
    void AttachCabinet(views::TCabinetPage* page);

    // Files and folders dropped on the desktop page (Tag 1), the bench (2) or
    // the drag-in panel (3), at a point of the target's control.
    void WindowsDragnDropDesktopFMDragDrop(frame::TShellDropTarget* sender, const QStringList& files, QPoint at);
    // Files and folders dropped on the NE tree of the target's Tag.
    void WindowsDragnDropTreeFMDragDrop(frame::TShellDropTarget* sender, const QStringList& files);
    // A folder item of the bench dropped on an NE tree: its folder is imported
    // under the cabinet tree's selected node.
    void BenchFolderDropped(int benchRow);

    // Set while a drop is being handled; another drop meanwhile is not taken.
    bool Busy() const { return busy_; }

    // The question of the tree drop (Copy, Link or Cancel), owned by the window.
    // The question how dropped files are taken in; made when first asked.
    std::function<wizards::TDragnDropForm&()> DragnDropForm;
    // The hint window, owned here; made when it is first asked for.
    frame::THintCenter* HintCenter() const;
    // Whether the desktop page is the view shown.
    std::function<bool()> DesktopShown;
    // The window's drop-mode list, which follows a mode chosen in the hint window.
    QComboBox* CreateShortcuts = nullptr;

signals:
    // A tree import was made (or refused): for tests and the status bar.
    void TreeImportFinished(int nesMade, int tilesMade);

private:
    // Runs the listing or copying away from the window's thread and lets the
    // window's events run until it ends; false when the drops were ended meanwhile.
    bool RunAway(const std::function<void()>& work);
    // The mode of this drop after the hint window: 0 move, 1 shortcut, 2 copy.
    int AskDropMode(int tag, bool picture, int count);
    void ImportIntoTree(int treeIndex, const std::vector<std::string>& paths);

    TDesktop& desk_;
    TDeskViews& views_;
    mutable std::unique_ptr<frame::THintCenter> hintCenter_;  // made when a hint is first shown
    QPointer<views::TDesktopPage> desktop_;
    QPointer<views::TCabinetPage> cabinet_;
    TBenchView* bench_ = nullptr;
    QPointer<frame::TBenchPanel> benchPanel_;
    bool busy_ = false;
    std::atomic<bool> cancel_{false};
    QThread* worker_ = nullptr;
};
