#pragma once
// TDeskViews: the window's side of a context: the twenty NE trees by index
// (NETreeTable), the tile grid the tile commands act on, and the hosts
// through which the tree, cabinet and tile-grid procedures reach the views.
// The store knows none of it, and none of it follows the store: each view
// follows the store's events itself. There is one per TDesktop, made when
// first asked for and gone with the context, so a test's context starts
// with none of the window's state.

#include <QObject>
#include <QPointer>

#include <array>

#include "desktop/store/Desktop.h"

namespace desktop::components {
class TKelvoTreeView;
class TStringGrid;
}  // namespace desktop::components
class TCabinetsHost;

// The Tags of the search window's grids, by which drop handlers tell them apart.
inline constexpr int kSearchTilesGridTag = 4;
inline constexpr int kSearchNEsGridTag = 5;
class TTileListHost;

class TDeskViews : public QObject {
    Q_OBJECT
public:
    explicit TDeskViews(TDesktop& desk);

    // The NE trees by index (NETrees.h); an empty place holds none.
    std::array<desktop::components::TKelvoTreeView*, kNETreeCount> NETreeTable{};
    // The tile grid in which the mouse was last pressed; the tile commands act on its current row.
    QPointer<desktop::components::TStringGrid> CurrentTileGrid;
    // The NE tree last pressed or filled from; the NE menu acts on its selected node.
    QPointer<desktop::components::TKelvoTreeView> CurrentNETree;
    // The main window's side of the cabinet and tile-grid procedures; none
    // without a window (CabinetsHost() then throws std::logic_error).
    TCabinetsHost* CabinetsHostOfWindow = nullptr;
    TCabinetsHost& CabinetsHost();
    // The tile lists under a title of the cabinet view and the spill view; none without the view.
    TTileListHost* CabinetTileList = nullptr;
    TTileListHost* SpillTileList = nullptr;
    // The search window's NE grid (SearchNEsGrid); none before the window is made.
    QPointer<desktop::components::TStringGrid> SearchNEsGrid;
    // The NE id in column 0 of the current row of SearchNEsGrid: the NE that
    // a drag from the search window carries. 0 when there is none.
    int SearchNEId() const;
    // The tree whose NE command is changing the store (-1 for none): that
    // command puts its own tree right, the others follow the store's events.
    int ActingTree = -1;
    // The trees whose NEs the two tile lists show, kept as the tile lists are
    // filled (FillTileGrid): the cabinet tile list's tree (0, the cabinet
    // tree, or a configuration tree 6..17) and the spill tile list's line
    // (1..5). Kept as state because the trees' colours change with every fill.
    int CabinetTileListTree = 0;
    int SpillTileListTree = 1;
    void NoteTileListTree(int treeIndex);

signals:
    // A tile grid was filled with the NE's tiles: the tile list window follows.
    void TileListFilled(int neId);
    // Whether going up one level makes sense for the tree a tile grid was filled from.
    void UpOneLevelEnabled(bool enabled);
};

// Marks a tree as the acting one while an NE command changes the store.
class TActingTree {
public:
    TActingTree(TDesktop& desk, int treeIndex);
    ~TActingTree();
    TActingTree(const TActingTree&) = delete;
    TActingTree& operator=(const TActingTree&) = delete;

private:
    TDeskViews& views_;
    int before_;
};

// The window's side of the context.
TDeskViews& DeskViews(TDesktop& desk);
