#pragma once
// The cabinet view (notebook page 2, "Cabinets"): the cabinet tabs
// `TabControlCabinets`, the cabinet tree `CabTree` in `PanelCabTree`, the
// twelve configuration panels `CabConfigTreePanel1`..`12` (each with its tree
// `CabConfigTree1`..`12` and four 3-pixel border pictures) in
// `PanelCabConfigNEs`, laid out in a grid of 4 columns and 3 rows, and on the
// right `CabTileBackPanel` with the title `TileListTitle` over the tile list
// `CabGridTiles`. The trees, the tabs and the tile list are filled by the
// cabinet and tile procedures. Its command area is `MenuCabinets`.

#include <QWidget>

#include <array>

#include "desktop/ui/views/View.h"

class QBoxLayout;
class QLabel;
class QTabBar;
class QToolButton;

namespace desktop::components {
class TKelvoTreeView;
class TStringGrid;
class TStringGridEx;
}

namespace frame {
class TPanelSizer;
class TShellDropTarget;
}

namespace views {

class TCabinetPage : public QWidget, public TView {
    Q_OBJECT
public:
    explicit TCabinetPage(QWidget* parent = nullptr);

    // --- TView ---
    bool IsView(ViewId id) const override;
    int NotebookPage() const override;
    QWidget* CommandArea() const override;
    // The cabinet commands show with the shell folder views too.
    bool ShowsCommandArea(ViewId id) const override;
    void Activate(ViewId id) override;
    void Deactivate() override;
    // The frame's drop target for files on the tile list; this view's grid takes it while shown.
    frame::TShellDropTarget* TileListDropTarget = nullptr;

    QWidget* BuildCommandArea(QWidget* parent);
    void SetTabStyle(int location, int style);

    // The width of the tile list panel (the "Cabinet_Width" setting).
    int TilePanelWidth() const;
    void SetTilePanelWidth(int width);

    // Every panel to the uniform grid of the container: row r, column c at
    // ((c - 1) * b, (r - 1) * a), b wide and a high, with a = PH / 3 and b = PW / 4.
    void PanelCabConfigNEsResize();
    // The grid place (row, column, 1-based) of configuration panel 1..12.
    static int PanelRow(int panel) { return (panel - 1) / 4 + 1; }
    static int PanelColumn(int panel) { return (panel - 1) % 4 + 1; }

    QTabBar* TabControlCabinets = nullptr;
    QLabel* Current_CConfig = nullptr;
    QWidget* PanelCabTree = nullptr;
    desktop::components::TKelvoTreeView* CabTree = nullptr;
    QWidget* PanelCabConfigNEs = nullptr;
    std::array<QWidget*, 12> CabConfigTreePanel{};
    std::array<desktop::components::TKelvoTreeView*, 12> CabConfigTree{};
    // The border pictures CabConfigPanel<n>1..4 of panel n: left, top, right, bottom.
    std::array<std::array<QWidget*, 4>, 12> CabConfigPanelBorder{};
    QWidget* CabTileBackPanel = nullptr;
    QLabel* TileListTitle = nullptr;
    desktop::components::TStringGrid* CabGridTiles = nullptr;
    desktop::components::TStringGridEx* CabGridTiles555 = nullptr;
    frame::TPanelSizer* CabTileSizer = nullptr;
    frame::TShellDropTarget* WindowsDragnDropTree0 = nullptr;
    std::array<frame::TShellDropTarget*, 12> WindowsDragnDropTree{};  // trees 6..17

    // MenuCabinets
    QWidget* MenuCabinets = nullptr;
    QToolButton* NewCabinet = nullptr;
    QToolButton* NewCabinetConfiguration = nullptr;
    QToolButton* RenameCabinet = nullptr;
    QToolButton* DeleteCabinet = nullptr;
    QToolButton* SaveThisConfiguration = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QBoxLayout* layout_ = nullptr;
};

}  // namespace views
