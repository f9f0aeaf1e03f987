#pragma once
// The spill view (notebook page 8, "SpillConfigurations"): the five spill
// lines stacked in `PanelSpillNEs` and, on the right beyond the splitter
// `Splitter2`, `SpillTileBackPanel` with the name of the current line's NE
// (`SpillNEName`) over the notebook `_SpillNotebook` (page "Tiles": the tile
// list `SpillGridTiles`; page "Stacks": the stack grid `SpillGridTiles6`;
// page "VideoFrame": the video-frame chooser `VideoFramePicker`).
// Line n (1..5) is the border panel `PanelSpill<n>Border` around the panel
// `PanelSpill<n>`, which holds the header `SpillListNEPanel<n>` (Tag n) with
// the NE picture `SpillNEImage<n>` and the title `SpillListTitle<n>`, the
// thumbnail grid `SpillGridTiles<n>` (Tag n), the hidden lists
// `SpillGridFileList<n>` and `SpillGridStackList<n>`, and the hidden tree
// `SpillTree<n>`. The button bar `SpillButtons` sits on the current line.
// Each line shows the tiles of one NE as thumbnails (rows computed by
// desktop/store/SpillLines.h); panels and buttons keep their Tag as the
// property "Tag". The handlers live in files named for what they hold:
//   SpillPage.cpp             construction, the TView side, the command area
//   SpillPage_Lines.cpp       filling, emptying, selecting the lines; stacks; saved configurations
//   SpillPage_Grids.cpp       drawing, pressing, dragging and dropping on the thumbnail grids
//   SpillPage_Layout.cpp      the lines' heights, the button bar, the borders and the size slider
//   SpillPage_VideoFrame.cpp  the video-frame chooser
// Its command area is `MenuSpill`.

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>
#include <string>

#include "desktop/ui/drag/SpillDragSide.h"
#include "desktop/store/StoreEvents.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "desktop/ui/views/View.h"
#include "platform/vcl/RowGrid.h"

class QAction;
class QLabel;
class QMenu;
class QSlider;
class QStackedWidget;
class QTimer;
class QToolButton;
class TDesktop;
class TDeskViews;
class TDragService;
class TMediaPreviewQueue;
class TTileViewers;
class TTileCommands;
class TVideoFramePicker;
struct TDrag;
struct TTextDragObject;

namespace desktop::components {
class TKelvoTreeView;
class TStringGrid;
}

namespace frame {
class TPanelSizer;
class TShellDropTarget;
}

namespace views {

struct TSpillLineWidgets {
    QWidget* BorderPanel = nullptr;
    QWidget* LinePanel = nullptr;
    QWidget* Header = nullptr;
    QLabel* NEImage = nullptr;
    QLabel* Title = nullptr;
    desktop::components::TStringGrid* ThumbGrid = nullptr;
    desktop::components::TStringGrid* FileList = nullptr;
    desktop::components::TStringGrid* StackList = nullptr;
    desktop::components::TKelvoTreeView* Tree = nullptr;
    bool Expanded = true;  // open, not minimized
    int NE = 0;            // the NE shown (the title's Tag); 0 for an empty line
};

// The spill state the end-drag dispatcher reads (TSpillDragSide: the drop
// target, the dragged row, the open stack) is this view's own; its hooks call
// this view's procedures. The tile grids fill its tile list (TileList).
class TSpillPage : public QWidget, public TView, public TSpillDragSide {
    Q_OBJECT
public:
    // `previews`: the media previews of the running copy (the video-frame
    // chooser's frames, the thumbnails of video tiles).
    // `views`: what the window's views share about NE trees and tile lists;
    // it outlives the view.
    TSpillPage(TDesktop& desk, TDeskViews& views, TMediaPreviewQueue& previews, QWidget* parent = nullptr);
    ~TSpillPage() override;

    // --- TView ---
    bool IsView(ViewId id) const override;
    int NotebookPage() const override;
    QWidget* CommandArea() const override;
    // The first showing with no spill NE named fills the lines of the last run.
    void Activate(ViewId id) override;
    // The frame's drop target for files on the tile list; this view's grid takes it while shown.
    frame::TShellDropTarget* TileListDropTarget = nullptr;

    QWidget* BuildCommandArea(QWidget* parent);
    // Registers the thumbnail grids and the stack grid with the drag service:
    // as sources of spill-tile drags (whose end `EndDrag` hears) and as drop targets.
    void AttachDrags(TDragService& drags);
    // The end of a drag started on a thumbnail grid or the stack grid (the
    // window's end-drag dispatcher, MapFileEndDrag); the insertion marker
    // stops in any case.
    std::function<void(const TDrag& drag, QWidget* target, QPoint at)> EndDrag;
    // "Show Tree": shows a line's tree, with the caption, in the window's
    // local tree window (which hosts the five spill trees).
    std::function<void(const QString& caption, desktop::components::TKelvoTreeView* tree)> ShowLocalTree;
    // The tile commands' spill popup ("Create new Tile(s)", "Rename this
    // Tile", "Delete this Tile") becomes the thumbnail grids' popup, with
    // "Change Video Frame" added.
    void UseTilePopup(QMenu* popup);
    // The views a tile opens in (a double-click on a thumbnail); none opens nothing.
    TTileViewers* TileViews = nullptr;

    int TilePanelWidth() const;
    void SetTilePanelWidth(int width);

    // --- Lines (SpillPage_Lines.cpp) ---
    // The NE line 1..5 shows (its title's Tag; 0 for an empty line).
    int SpillLineNE(int line) const;
    // Whether line 1..5's thumbnail grid is the current one.
    bool IsCurrentSpillLine(int line) const;
    // Shows an NE on line 1..5 (bulk: while a saved configuration loads).
    void FillSpillLine(int neId, int line, bool bulk);
    // Empties line 1..5.
    void ClearSpillLine(int line);
    // The new name of an NE in every line title and SpillNEName that shows it.
    void SetNETitles(int neId, const std::string& name);
    // The line becomes current: its colours, the button bar, CurrentTileGrid.
    void SetCurrentSpillGrid(int line);
    // A press on line 1..5: current, the others lose their selection; the
    // tile list shows the line's NE.
    void SelectSpillLine(int line);
    // Shows the stack of the tile on file-list row `row` of line 1..5 in the
    // stack grid ("Stacks"), or the tile list when the tile heads no stack.
    void OpenTileStack(int line, int row);
    // Enables the thumbnail popup's items for file-list row `row` of line 1..5.
    void EnableSpillTileMenu(int row, int line);
    // Loads a saved spill configuration (0: only re-lays the lines).
    void OpenSpillTile(int tileId);
    // The item of a saved spill configuration in the menus (Spills1Click).
    void Spills1Click(int tileId);
    // The line NEs read from the settings file at start-up, shown at the first showing.
    void SetSpillLineStartNEs(const std::array<int, 5>& nes);
    // The line NEs to save at the close: the lines shown, or the start NEs
    // while the view was never shown (so an unopened view keeps the last run's lines).
    std::array<int, 5> SpillLineNEsToSave() const;
    // The tile list SpillGridTiles under SpillNEName. Its NE (SpillNEName's
    // Tag) is -1 after "Clear this Line", 0 before the first showing; it
    // counts as filled from line 1 before its first fill. When it is filled
    // the tile list's page shows, and the title of line `treeIndex` (1 to 5)
    // shows the whole name, also as its hint, and keeps the NE.
    TTileList TileList{1};

signals:
    // The frame is asked to show a view.
    void SwitchViewRequested(ViewId view);

public:
    // The tile commands take SpillGridTiles as a tile grid; their spill popup
    // becomes the thumbnail grids' popup, and tiles open in their views.
    void AttachTileCommands(TTileCommands& commands);
    // Puts the five line trees into the NE tree table with their node
    // pictures and makes them sources of NE drags.
    void InstallTrees(TDragService& drags);

    // --- Thumbnail grids (SpillPage_Grids.cpp) ---
    void SpillGridTilesDrawCell(int line, int col, int row, const QRect& rect);
    void SpillGridTilesMouseDown(int line, Qt::MouseButton button, int x, int y);
    void SpillGridTiles6MouseDown(Qt::MouseButton button, int x, int y);
    void SpillGridTilesMouseMove(int line, Qt::MouseButtons buttons, int x, int y);
    void SpillGridTilesDblClick(int line);
    // The drag object of a spill tile (source kind 3) of the line or the stack grid (6).
    std::optional<TDrag> SpillGridTilesStartDrag(int line);
    bool SpillGridTilesLinesDragOver(int line, const TDrag& drag) const;
    bool SpillGridTiles6DragOver(const TDrag& drag) const;
    void SpillGridTilesDragDrop(int line, const TDrag& drag, QPoint at);
    void DragTimerTimer();
    // The drag picture of a spill tile (the dragged tile's thumbnail or kind picture).
    QImage PaintSpillDragImage(int width, int height) const;

    // --- Layout, buttons and borders (SpillPage_Layout.cpp) ---
    void ArrangeSpillLines();
    void LayoutSpillGrids(int firstLine, int lastLine);
    void SetSpillGridRows(int line);
    void AttachSpillButtons(int line);
    void SpillButton1Click();
    void SpillButton2Click();
    void SpillButton3Click();
    void SpillButton4Click();
    void ClearSpill1Click();
    void SpillTrackBarChange();
    void PanelSpillBorderMouseDown(int line, int y);
    void PanelSpillBorderMouseMove(int line, Qt::MouseButtons buttons, int y);
    void PanelSpillBorderMouseUp(int line);
    void LayoutSpillLines(int line);
    // The same after a drag of the given edge (2 top, 7 bottom).
    void LayoutSpillLines(int line, int edge);

    QWidget* PanelSpillNEs = nullptr;
    std::array<TSpillLineWidgets, 5> Lines{};  // line n is Lines[n - 1]
    QWidget* SpillButtons = nullptr;
    std::array<QToolButton*, 4> SpillButton{};  // SpillButton1..4
    frame::TPanelSizer* Splitter2 = nullptr;
    QWidget* SpillTileBackPanel = nullptr;
    QLabel* SpillNEName = nullptr;
    QStackedWidget* _SpillNotebook = nullptr;
    desktop::components::TStringGrid* SpillGridTiles = nullptr;
    desktop::components::TStringGrid* SpillGridTiles6 = nullptr;
    desktop::components::TStringGrid* SpillGridFileList6 = nullptr;
    QTimer* DragTimer = nullptr;  // 100 ms while a spill tile is dragged: the insertion marker

    // MenuSpill
    QWidget* MenuSpill = nullptr;
    QSlider* SpillTrackBar = nullptr;
    QToolButton* ClearSpillButton = nullptr;
    QToolButton* SaveSpill = nullptr;

    // Thumbnail geometry: picture side and the gap beside and below it.
    int SpillThumbSize = 60;
    int SpillThumbGap = 10;

    // --- Spill state of this view (the shared part is TSpillDragSide's) ---
    desktop::components::TStringGrid* CurrentSpillGrid = nullptr;
    bool SpillPressOnTile = false;
    bool SpillDragActive = false;
    QPoint SpillPressPoint;  // X, Y of the last press
    QPoint SpillPressCell;   // its column and row
    int PanelSizingEdge = 0;  // 2 top edge, 7 bottom edge
    QRect PanelDragStart;

    // The file list of line 1..5, or the stack's (6).
    desktop::components::TStringGrid* FileListOf(int line) const;
    // A file or stack list as a row grid for the store's order procedures.
    static platform::vcl::RowGrid RowsOf(const desktop::components::TStringGrid& list);

    // --- Video frames (SpillPage_VideoFrame.cpp) ---
    // "Change Video Frame" on the current row of a file list: the chooser
    // page with the first frames of the row's video tile ("Select a Tile
    // first" for a row without a tile).
    void ChangeVideoFrameClick(desktop::components::TStringGrid* fileList);
    // The frame was made the tile's thumbnail: the thumbnail grids are
    // repainted and the tile list is shown again.
    void VideoFrameSelected();
    // A tile's thumbnail was written (`size`: its width and height, invalid when
    // it cannot be read): the rows of the tile in the file and stack lists take
    // its size as their thumbnail size, and the thumbnail grids are repainted.
    void SpillThumbnailChanged(int tileId, QSize size);
    // The popup of the thumbnail grids; "Change Video Frame" acts on the current line's file list.
    QMenu* PopupTileGridSpill = nullptr;
    QAction* ChangeVideoFrame = nullptr;
    // The stack grid's popup; its "Change Video Frame" acts on `SpillGridFileList6`.
    QMenu* PopupStackGrid = nullptr;
    QAction* ChangeVideoFrame3 = nullptr;
    TVideoFramePicker* VideoFramePicker = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The view follows the store's events itself (SpillPage_Follow.cpp): its
    // trees (a TNETreesFollower), its lines, their titles and its tile list.
    void FollowStore();
    void ShowRenamedNE(int id, const std::string& name, TChangeOrigin origin);
    void ShowRemovedNEs(const std::vector<int>& ids);
    void ShowTilesOfNE(int neId, TChangeOrigin origin);
    void ShowRenamedTile(int tileId, const std::string& name, TChangeOrigin origin);
    // Fills the current line again while the current NE tree is a spill tree.
    void RefillCurrentLine();
    TSpillLineWidgets BuildLine(int n);
    void BuildVideoFramePage(TMediaPreviewQueue& previews);
    void ConnectGrids();
    // The hooks of TSpillDragSide, calling this view's procedures.
    void FillDragSideHooks();
    void ColourLines(int current);
    void ShowRows(desktop::components::TStringGrid& list, const platform::vcl::RowGrid& rows);
    void FillFirstTime();
    void HideTileList();
    // What the tile list shows besides SpillNEName (TileList.Shown).
    void ShowTileListNE(int treeIndex, const std::string& name, int neId);
    // The thumbnail of a tile, read once per file version.
    QImage Thumbnail(int tileId) const;
    int LineOfBorder(QObject* watched) const;

    TDesktop& desk_;
    TDeskViews& views_;
    // The shared tree state may go before this view when the window closes;
    // the destructor unhooks this view's tile list only while it is there.
    QPointer<TDeskViews> viewsAlive_;
    TMediaPreviewQueue& previews_;
    TDragService* drags_ = nullptr;
    std::array<int, 5> startNEs_{};
    bool firstFilled_ = false;
    struct CachedThumb {
        qint64 stamp = 0;
        QImage picture;
    };
    mutable std::unordered_map<int, CachedThumb> thumbs_;
};

}  // namespace views
