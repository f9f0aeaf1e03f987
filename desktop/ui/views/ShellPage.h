#pragma once
// The shell view (notebook page 1, "Windows"): the folder view `DesktopView`
// over the shell folder component `KelvoShell`. Views 2 to 8 show a special
// place of the original's system at its nearest place here:
//   2 "sfDesktop"      the user's Desktop folder, else the home folder
//   3 "sfMyComputer"   the file-system root
//   5 "sfMyDocuments"  the user's Documents folder, else the home folder
//   7 "sfRecycleBin"   the trash's files folder ($XDG_DATA_HOME/Trash/files)
//   6 "sfPrinters", 8 "sfControlPanel": no such place; the view keeps the
//     folder it showed (their menu items are not offered)
//   4 keeps the folder shown before.
// The command area `MenuWindows` shows the folder and offers the view styles.

#include <QWidget>

#include "desktop/ui/views/View.h"

class QFileSystemModel;
class TDeskItemModel;
class TDragService;
struct TDrag;
class QLabel;
class QMenu;
class QToolButton;
class TShellListView;

namespace frame {
class TElidedLabel;
}

namespace views {

class TShellPage : public QWidget, public TView {
    Q_OBJECT
public:
    explicit TShellPage(QWidget* parent = nullptr);

    // --- TView ---
    bool IsView(ViewId id) const override;
    int NotebookPage() const override;
    QWidget* CommandArea() const override;
    void Activate(ViewId id) override;

    // The folder a view shows; "" when the view names no place here.
    static QString SpecialFolder(int view);
    // Shows the folder of a view 2..8 (the previous one for 4 and the views without a place).
    void ShowView(int view);

    // The folder view takes bench items dragged onto it (DesktopViewDragOver, DesktopViewDragDrop).
    void AcceptBenchDrops(TDragService& drags, TDeskItemModel& bench);
    // A bench item dropped on the folder view: a file item's file is copied
    // into the folder shown under its own name, or under a free "(N)" name
    // when that is taken; anything else copies nothing.
    void DesktopViewDragDrop(const TDrag& drag);

    // Builds `MenuWindows` into `parent`; `styles` is the view-style menu.
    QWidget* BuildCommandArea(QWidget* parent, QMenu* styles);

    QFileSystemModel* KelvoShell = nullptr;
    TShellListView* DesktopView = nullptr;

    QWidget* MenuWindows = nullptr;
    TDeskItemModel* BenchItems = nullptr;
    frame::TElidedLabel* FolderPath = nullptr;  // the folder shown, shortened in the middle to fit
    QToolButton* ButtonViews = nullptr;
};

}  // namespace views
