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
// The spill procedures fill and lay out the lines; panels and buttons keep
// their Tag as the property "Tag" (the NE ids the titles stand for are kept
// by the main window: SpillNENameTag, SpillLineNE). Its command area is `MenuSpill`.

#include <QWidget>

#include <array>

#include "desktop/ui/views/View.h"

class QAction;
class QLabel;
class QMenu;
class QSlider;
class QStackedWidget;
class QToolButton;
class TDesktop;
class TMediaPreviewQueue;
class TVideoFramePicker;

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
};

class TSpillPage : public QWidget, public TView {
    Q_OBJECT
public:
    // `previews`: the media previews of the running copy (the video-frame chooser's frames).
    TSpillPage(TDesktop& desk, TMediaPreviewQueue& previews, QWidget* parent = nullptr);

    // --- TView ---
    bool IsView(ViewId id) const override;
    int NotebookPage() const override;
    QWidget* CommandArea() const override;
    void Activate(ViewId id) override;
    // The frame's drop target for files on the tile list; this view's grid takes it while shown.
    frame::TShellDropTarget* TileListDropTarget = nullptr;

    QWidget* BuildCommandArea(QWidget* parent);

    int TilePanelWidth() const;
    void SetTilePanelWidth(int width);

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

    // MenuSpill
    QWidget* MenuSpill = nullptr;
    QSlider* SpillTrackBar = nullptr;
    QToolButton* ClearSpillButton = nullptr;
    QToolButton* SaveSpill = nullptr;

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
    // The line whose file list the thumbnail grids' "Change Video Frame" acts on (1..5).
    int CurrentSpillLine = 1;
    // The popup of the thumbnail grids; the stack grid's item acts on `SpillGridFileList6`.
    QMenu* PopupTileGridSpill = nullptr;
    QAction* ChangeVideoFrame = nullptr;
    QAction* ChangeVideoFrame3 = nullptr;
    TVideoFramePicker* VideoFramePicker = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TSpillLineWidgets BuildLine(int n);
    void BuildVideoFramePage(TMediaPreviewQueue& previews);

    TDesktop& desk_;
};

}  // namespace views
