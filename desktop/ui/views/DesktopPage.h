#pragma once
// The desktop view (notebook page 0, "Desktop"): the desktop page tabs
// `TabControlKelvo` over the desktop surface `PanelGrid`, whose background
// `PanelGridBackground` is the graph paper of the snap-to-grid steps; the
// desk items and their lines are placed on `PanelGrid` by the desktop
// procedures. Its command area `MenuDesktop` holds the page and arrangement
// tools, the line style and the drop mode.

#include <QList>
#include <QWidget>

#include <functional>
#include <string>

#include "desktop/ui/views/View.h"

class QAction;
class QBoxLayout;
class QComboBox;
class QMenu;
class QTabBar;
class QToolButton;
class TDeskItemModel;
class TDesktop;
class TDeskPageView;
class TDragService;
class TOpenTilesHost;

namespace frame {
class TShellDropTarget;
}

namespace desktop::components {
class TKelvoDeskImage;
}

namespace views {

// The desktop page's background: BackgroundImages picture 0 (black
// transparent) tiled over white.
class TDesktopBackground : public QWidget {
    Q_OBJECT
public:
    explicit TDesktopBackground(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The page commands (DesktopPageCommands.cpp): the tabs, one per page, switch
// pages (the page left is saved first, then the new one loaded); new,
// rename, delete, clear, import a folder as a page, pick a page from the
// page list, open the page's folder; the item popup's commands.
class TDesktopPage : public QWidget, public TView {
    Q_OBJECT
public:
    // `drags`: the window's drag service (none: the items are not dragged).
    explicit TDesktopPage(TDesktop& desk, QWidget* parent = nullptr, TDragService* drags = nullptr);
    ~TDesktopPage() override;

    // --- TView ---
    bool IsView(ViewId id) const override;
    int NotebookPage() const override;
    QWidget* CommandArea() const override;
    void Activate(ViewId id) override;
    void Deactivate() override;

    // Builds the command area `MenuDesktop` into `parent` (the frame's command bar).
    QWidget* BuildCommandArea(QWidget* parent);
    // Places the tabs: location 0 top, 1 left, 2 bottom, 3 right; style 1 buttons.
    void SetTabStyle(int location, int style);

    // --- Pages ---
    // Shows the page of a tab once the tabs are filled at start-up; from
    // then on a change of tab saves the page left and loads the new one.
    void StartShowing(int tabIndex);
    // The name of the page shown ("" before the first).
    const std::string& ShownPage() const { return shownPage_; }
    // Stores the page shown (its items, their pictures; a new page's row).
    void SaveDesktopPage();
    // The published save of the page shown (no menu item runs it).
    void SaveCurrent1Click() { SaveDesktopPage(); }
    // Shows the page of the current tab.
    void LoadDesktopPage();
    void TabControlKelvoChanging();
    void TabControlKelvoChange();
    void actNewExecute();
    void ActRenameExecute();
    void FileDeleteItemClick();
    void FileClearAllItemClick();
    void ms_desktopClick();
    void Desktops2Click(QAction* item);
    void OpenthisDesktopFolderClick();
    // Lists the pages in `Desktops2` and marks the one shown.
    void BuildDesktopsMenu();
    // The item popup's command of a menu Tag (0 open, 1 rename, 2 delete, 3 find target).
    void FileOptionsClick(int tag);
    // The folder of the page shown: StartFolder + "/My Pages/" + page + "/".
    std::string PageFolder;

    // The page's items (the original's GridData) and the view that draws them.
    TDeskItemModel* GridData = nullptr;
    TDeskPageView* ItemsView = nullptr;
    // Set by the main window: the page list menu, the view switch to the
    // desktop, the views a tile item opens in and what opening an NE item does.
    QMenu* Desktops2 = nullptr;
    std::function<void()> ShowDesktopView;
    void SetItemOpening(TOpenTilesHost* tileViews, std::function<void(int neId)> showNETiles);
    // The item popup (`MapFilePopup`) and its items.
    QMenu* MapFilePopup = nullptr;
    QAction* Open1 = nullptr;
    QAction* Rename1 = nullptr;
    QAction* Delete1 = nullptr;
    QAction* FindTarget1 = nullptr;
    // Bench items share the popup (its Tag 2): their commands and their kind.
    std::function<void(int tag)> BenchOptionsClick;
    std::function<int()> BenchItemKind;

    // The desk items lying on the page (the controls of GridData's rows).
    QList<desktop::components::TKelvoDeskImage*> DeskItems() const;
    // Every desk item Selected with style 1, the keyboard focus on `test`,
    // the arrangement buttons for one item or more and for two or more, the
    // size buttons for one or more. Returns how many were selected.
    int SelectAllDeskItems();
    // Every desk item of the page deselected, none current, the size buttons
    // off; line drawing stays on only with keepLineMode.
    void ClearDeskSelection(bool keepLineMode);
    void EnableArrangeButtons(bool align, bool distribute);
    void EnableSizeButtons(bool enabled);
    // Line drawing: LineDrawMode becomes the style chosen in
    // ButtonLineSelector (1 to 4) when `on` and ButtonDrawLine is down, else 0.
    void UpdateLineDrawMode(bool on);
    // Line drawing off and the size buttons off.
    void ResetDesktopTools();
    // The drop mode chosen in CreateShortcuts becomes the CreateShortcuts setting.
    void CreateShortcutsChange();
    // 0 off, or the line style 1 to 4 while line drawing is on.
    int LineDrawMode = 0;

    QTabBar* TabControlKelvo = nullptr;
    QWidget* PanelGrid = nullptr;
    TDesktopBackground* PanelGridBackground = nullptr;
    QToolButton* MoreRight = nullptr;
    QToolButton* MoreBottom = nullptr;
    QComboBox* test = nullptr;  // takes the keyboard focus when an item is pressed
    frame::TShellDropTarget* WindowsDragnDropDesktop = nullptr;

    // MenuDesktop
    QWidget* MenuDesktop = nullptr;
    QToolButton* NewDesktop = nullptr;
    QToolButton* RenameDesktop = nullptr;
    QToolButton* DeleteDesktop = nullptr;
    QToolButton* AlignShapes = nullptr;
    QToolButton* DistributeShapes = nullptr;
    QToolButton* ButtonDrawLine = nullptr;
    QComboBox* ButtonLineSelector = nullptr;
    QToolButton* ResetSize = nullptr;
    QToolButton* MakeLarger = nullptr;
    QToolButton* MakeSmaller = nullptr;
    QToolButton* UndoDesktop = nullptr;
    QToolButton* DrawaSquare = nullptr;
    QToolButton* DrawaCircle = nullptr;
    QComboBox* CreateShortcuts = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildItemPopup();
    // Makes a tab current without the tab change's work.
    void SetTabQuietly(int index);
    // Asks for a new page's name; "" when none is to be made.
    std::string AskNewPageName();
    // The page shown is saved and emptied, and a new page of that name gets a
    // tab, its folder and its row (a folder page with its folder).
    bool AddPage(const std::string& name, const std::string& folderImportPath);
    int TabOf(const std::string& name) const;

    TDesktop& desk_;
    QBoxLayout* layout_ = nullptr;
    std::string shownPage_;
    bool showing_ = false;     // the tabs' changes load pages
    bool quietTabs_ = false;   // a change of tab made by a command
};

}  // namespace views
