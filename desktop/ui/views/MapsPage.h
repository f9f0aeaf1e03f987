#pragma once
// The maps view (notebook page 7, "Maps"): the list of local maps
// `MapsinSystemGrid` under its caption "Local Maps" in the panel
// `BackgroundMapFileList` (width from the "Map_Width" setting), and the
// scroll box `MapScrollBox` that holds the drawing surface a map is shown
// on. Its command area `MenuMaps` holds the two zoom buttons.

#include <QWidget>

#include "desktop/ui/views/View.h"

class QLabel;
class QScrollArea;
class QToolButton;

namespace desktop::components {
class TStringGrid;
}

namespace frame {
class TPanelSizer;
}

namespace views {

class TMapsPage : public QWidget, public TView {
    Q_OBJECT
public:
    explicit TMapsPage(QWidget* parent = nullptr);

    // --- TView ---
    bool IsView(ViewId id) const override;
    int NotebookPage() const override;
    QWidget* CommandArea() const override;
    void Activate(ViewId id) override;

    QWidget* BuildCommandArea(QWidget* parent);

    int ListPanelWidth() const;
    void SetListPanelWidth(int width);
    // Column widths of the list: column 2 := 0, column 1 := 60, column 0 := grid width - 80.
    void BackgroundMapFileListResize();

    QWidget* BackgroundMapFileList = nullptr;
    QLabel* LabelMapsinSystem = nullptr;
    desktop::components::TStringGrid* MapsinSystemGrid = nullptr;
    frame::TPanelSizer* MapListSizer = nullptr;
    QScrollArea* MapScrollBox = nullptr;
    QLabel* WebLink = nullptr;

    QWidget* MenuMaps = nullptr;
    QToolButton* ButtonZoomin = nullptr;
    QToolButton* ButtonZoomout = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace views
