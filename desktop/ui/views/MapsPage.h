#pragma once
// The maps view (notebook page 7, "Maps"): the list of local maps
// `MapsinSystemGrid` under its caption "Local Maps" in the panel
// `BackgroundMapFileList` (width from the "Map_Width" setting), and the
// drawing surface `MapCad` in the scroll box `MapScrollBox` that shows the
// chosen map, read-only. Its command area `MenuMaps` holds the two zoom
// buttons. The list is read from the install root's "Backups" folder once a
// run, on the first switch to the view; a map opens from the list or from a
// tile of a map (OpenMapFile, called by the tile viewers).

#include <QWidget>

#include <functional>
#include <string>

#include "desktop/ui/views/View.h"

class QLabel;
class QRect;
class QScrollArea;
class QToolButton;
class TDesktop;

namespace desktop::components {
class TStringGrid;
namespace cad {
class TMyCAD;
}
}  // namespace desktop::components

namespace frame {
class TPanelSizer;
}

namespace views {

class TMapsPage : public QWidget, public TView {
    Q_OBJECT
public:
    explicit TMapsPage(TDesktop& desk, QWidget* parent = nullptr);

    // --- TView ---
    bool IsView(ViewId id) const override;
    int NotebookPage() const override;
    QWidget* CommandArea() const override;
    // The list is filled on the first switch to the view.
    void Activate(ViewId id) override;

    QWidget* BuildCommandArea(QWidget* parent);

    int ListPanelWidth() const;
    void SetListPanelWidth(int width);
    // Column widths of the list: column 2 := 0, column 1 := 60, column 0 := grid width - 80.
    void BackgroundMapFileListResize();

    // Fills the list once a run (the Tag of MapCad becomes 1): the header
    // "Map" and "Date", the row that points to the maker's web site, then
    // one row per map file (name, date, full path in the hidden column 2).
    void LoadMapList();
    // Shows the map on MapCad at zoom 1 in the maps view. A file that cannot
    // be read as a map is named in a message and changes nothing. Opened
    // from a tile (not fromList), the map's row of the list becomes current,
    // the web row when the map is not listed.
    void OpenMapFile(const std::string& fileName, bool fromList);
    // Locks every shape of the map; map pictures ("Type" "MapNE" or "Tile")
    // draw transparently by the shapes' transparent colour.
    void MapShapesByType();
    // A row became current: the web row opens the maker's web site (only
    // when the user chose it), a map row opens its map.
    void MapsinSystemGridSelectCell(int row, bool byUser);
    void MapsinSystemGridDrawCell(int col, int row, const QRect& rect);
    // "Zoom in" halves the zoom, "Zoom out" doubles it, within the surface's bounds.
    void ButtonZoominClick();
    void ButtonZoomoutClick();

    // The main window's switch to the maps view (set by the main window).
    std::function<void()> ShowMapsView;
    // The address the web row opens.
    static std::string WebAddress();

    QWidget* BackgroundMapFileList = nullptr;
    QLabel* LabelMapsinSystem = nullptr;
    desktop::components::TStringGrid* MapsinSystemGrid = nullptr;
    frame::TPanelSizer* MapListSizer = nullptr;
    QScrollArea* MapScrollBox = nullptr;
    desktop::components::cad::TMyCAD* MapCad = nullptr;
    QLabel* WebLink = nullptr;

    QWidget* MenuMaps = nullptr;
    QToolButton* ButtonZoomin = nullptr;
    QToolButton* ButtonZoomout = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The current row after a click or key: its action runs when it changed.
    void GridRowMaybeChanged();
    void WebLinkClick();

    TDesktop& desk_;
    int handledRow_ = 1;  // the row whose action ran last
};

}  // namespace views
