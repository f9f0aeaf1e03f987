#pragma once
// The desktop view (notebook page 0, "Desktop"): the desktop page tabs
// `TabControlKelvo` over the desktop surface `PanelGrid`, whose background
// `PanelGridBackground` is the graph paper of the snap-to-grid steps; the
// desk items and their lines are placed on `PanelGrid` by the desktop
// procedures. Its command area `MenuDesktop` holds the page and arrangement
// tools, the line style and the drop mode.

#include <QList>
#include <QWidget>

#include <QPoint>
#include <QPointer>
#include <QRect>

#include <functional>
#include <string>
#include <utility>

#include "desktop/store/DeskItemMoves.h"
#include "desktop/ui/views/View.h"
#include "platform/vcl/RowGrid.h"

class QAction;
class QBoxLayout;
class QComboBox;
class QLabel;
class QMenu;
class QTabBar;
class QToolButton;
class TDeskItemModel;
struct TDeskItem;
class TDeskItemsView;
class TDeskLineModel;
class TDeskLinesView;
class TDesktop;
class TDeskPageView;
class TDragService;
class TTileViewers;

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

// An outline drawn over the page: the rubber band, the shape being drawn
// (a rectangle or an ellipse) or the square of an item's corner drag. It
// takes no mouse input; its geometry is the outline's rectangle.
class TPageOutline : public QWidget {
    Q_OBJECT
public:
    TPageOutline(const char* name, int penWidth, QWidget* parent);
    bool Ellipse = false;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int penWidth_;
};

// The page commands (DesktopPageCommands.cpp): the tabs, one per page, switch
// pages (the page left is saved first, then the new one loaded); new,
// rename, delete, clear, import a folder as a page, pick a page from the
// page list, open the page's folder; the item popup's commands.
class TDeskArrangeTools;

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
    // After the pages changed in the store (renamed, reordered): the tabs take
    // the page names in Order, the tab of page `pageId` becomes current and
    // its page is loaded (the page shown must have been saved first), and the
    // page list is rebuilt.
    void ShowPagesFromStore(int pageId);
    // The item popup's command of a menu Tag (0 open, 1 rename, 2 delete,
    // 3 find target, 4 properties, 5 disconnect, 9 select the connected group,
    // 10 the NE wizard, 11 the tile wizard),
    // on the desktop item pressed last, or the bench's while the popup's Tag is 2.
    void FileOptionsClick(int tag);
    // "Disconnect From...": removes the lines between the item pressed last and the item `otherId`.
    void DisconnectOptionsClick(int otherId);
    // "Copy": the item's file or folder on the clipboard as a file list (text/uri-list).
    void Copy1Click();
    // "Remove All Connecting Lines": every line of the page, from the screen and the store.
    void FileClearAllConnectingLinesClick();
    // The line button and the line style list.
    void ButtonDrawLineClick();
    void ButtonLineSelectorChange();

    // --- The mouse on items and on the page (DesktopPageMouse.cpp) ---
    // Pressing an item, in this order: a corner grab starts resizing; a
    // second press within the double-click window opens it; with line
    // drawing on, a press on another item connects the item current to it;
    // otherwise the press selects (Shift or Ctrl add to the selection), with
    // the items connected to it shown as such, and may begin a drag.
    void MapFileMouseDown(desktop::components::TKelvoDeskImage* item, Qt::MouseButton button,
                          Qt::KeyboardModifiers shift, QPoint point);
    // The cursor shows the corner zones; a corner drag shows its square outline.
    void MapFileMouseMove(desktop::components::TKelvoDeskImage* item, Qt::MouseButtons buttons,
                          Qt::KeyboardModifiers shift, QPoint point);
    // Releasing a corner drag resizes the selected items and stores them at once.
    void MapFileMouseUp(desktop::components::TKelvoDeskImage* item, Qt::MouseButton button);
    // The first tick of TimerDblClick closes the double-click window.
    void TimerDblClickTimer();
    // The page's background: the rubber band, or the outline of a shape drawn.
    void PanelGridMouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPoint at);
    void PanelGridMouseMove(QPoint at);
    void PanelGridMouseUp();
    // Selects the item and, through the lines, every item connected to it:
    // with primary all of them as acted on (style 1), else the current item
    // as acted on and the others as connected (style 2).
    void SelectConnectedItems(desktop::components::TKelvoDeskImage* item, bool primary);
    // The rubber band as drawn: left and top at the press point, width and
    // height negative while the mouse is left of or above it.
    QRect BandRect() const { return band_; }
    // Makes a desktop shape of the outline drawn (kind 0 rectangle, 4
    // ellipse); true when one was made. Set by the maps view.
    std::function<bool(int shapeKind, const QRect& outline)> CreateShapeItem;
    // Hides the shape tool window when it shows; true when it did, and the
    // press does nothing else. Set by the desktop shapes.
    std::function<bool()> HideShapeProperties;

    // --- Keys (DeskKeys.cpp, through the window's key preview) ---
    // Moves the selected desktop items (style 1) one arrow step of the
    // Snaptogrid setting; their lines follow. The moves are stored by the page's save.
    void ArrowMoveDeskItems(TArrowKey key);
    // Deletes the selected desktop items (style 1) with their files and folders.
    void DeleteSelectedDeskItems();
    // The folder of the page shown: StartFolder + "/My Pages/" + page + "/".
    std::string PageFolder;

    // The page's items (the original's GridData) and the view that draws them.
    TDeskItemModel* GridData = nullptr;
    TDeskPageView* ItemsView = nullptr;
    // The page's lines (the original's GridConnLines) and the view that draws them.
    TDeskLineModel* GridConnLines = nullptr;
    TDeskLinesView* LinesView = nullptr;
    // The undo steps of the page: "Connect" rows, one per line drawn. Column 1
    // holds the end item's place ("left,top") when the line was drawn, column 2
    // the start item's; columns 3 and 4 their desk ids.
    platform::vcl::RowGrid GridUndo{9, 1};
    // The bench's items, which share the selection and the popup (set by the main window).
    TDeskItemsView* BenchItems = nullptr;
    // The rubber band, the shape outline and the corner-drag outline.
    TPageOutline* BoundingBox = nullptr;
    TPageOutline* BoundingBoxShape = nullptr;
    TPageOutline* BoundingBoxResize = nullptr;
    // Set by the main window: the page list menu, the view switch to the
    // desktop, the views a tile item opens in and what opening an NE item does.
    QMenu* Desktops2 = nullptr;
    std::function<void()> ShowDesktopView;
    void SetItemOpening(TTileViewers* tileViews, std::function<void(int neId)> showNETiles);
    // The item popup (`MapFilePopup`) and its items.
    QMenu* MapFilePopup = nullptr;
    QAction* Open1 = nullptr;
    QAction* Rename1 = nullptr;
    QAction* Delete1 = nullptr;
    QAction* FindTarget1 = nullptr;
    QAction* Properties1 = nullptr;
    QAction* Disconnect1 = nullptr;
    QMenu* DisconnectFrom1 = nullptr;
    QAction* SelectallConnectedShapes1 = nullptr;
    QAction* Copy1 = nullptr;
    // "Add this Folder as a Knowledge Element" (folder items) and "Add this
    // File as a Tile in a Knowledge Element" (file items): they hand the item
    // to the wizards the main window sets here (place 1 the desktop, 2 the bench).
    QAction* ConvertFolder1 = nullptr;
    QAction* ConvertFile1 = nullptr;
    std::function<void(int place, const TDeskItem& item)> OpenNEWizard;
    std::function<void(const TDeskItem& item)> OpenTileWizard;

    // The desk items lying on the page (the controls of GridData's rows).
    QList<desktop::components::TKelvoDeskImage*> DeskItems() const;
    // Every desk item Selected with style 1, the keyboard focus on `test`,
    // the arrangement buttons for one item or more and for two or more, the
    // size buttons for one or more. Returns how many were selected.
    int SelectAllDeskItems();
    // Every desk item of the page deselected, none current, the size buttons
    // off; line drawing stays on only with keepLineMode.
    void ClearDeskSelection(bool keepLineMode);
    // "Refresh": every picture of the page's and the bench's items is built
    // anew from its file; nothing stays selected.
    void RedrawAllDeskItems();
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
    QLabel* DropModeLabel = nullptr;  // "Files dropped in:"
    QComboBox* CreateShortcuts = nullptr;
    // Align, distribute, the size buttons and undo (made with the command area).
    TDeskArrangeTools* ArrangeTools = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The "Files dropped in:" label shows while the command bar has room for
    // it beside the whole drop-mode box.
    void FitDropModeLabel();
    void BuildItemPopup();
    // The popup's entries for the item pressed: what its kind offers and its lines.
    void PreparePopup(desktop::components::TKelvoDeskImage* item);
    // Line drawing: a "Connect" undo row, the line, the selection cleared.
    void ConnectByLine(desktop::components::TKelvoDeskImage* from, desktop::components::TKelvoDeskImage* to);
    // How many desktop items are selected (style 1).
    int SelectedCount() const;
    // The desk item kind and location of the popup's item; kind 0 for none.
    std::pair<int, std::string> PopupItem() const;
    // Empties the page's lines shown; with deleteRecords also their rows.
    void ClearPageLines(bool deleteRecords);
    // Shows the file or folder of an item in a small properties window.
    void ShowProperties(const std::string& location);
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
    // The press state: the corner dragged, its press point on the screen, the background press point.
    TItemCorner corner_ = TItemCorner::None;
    QPoint cornerPress_;
    QPoint backgroundPress_;
    QRect band_;
};

}  // namespace views
