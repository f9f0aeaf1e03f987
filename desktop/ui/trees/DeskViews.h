#pragma once
// TDeskViews: what the views of one window share about the NE trees and the
// tile lists: the twenty NE trees by index (NETreeTable), the tree and the
// tile grid the commands act on, the tree whose command is changing the
// store, the two tile lists (each owned by its view) and the state of the
// fills. The window makes one, beside its views, and hands it to every view
// and procedure that needs it; the store knows none of it. None of it
// follows the store: each view follows the store's events itself.

#include <QObject>
#include <QPointer>

#include <array>

#include "desktop/store/Desktop.h"

namespace desktop::components {
class TKelvoTreeView;
class TStringGrid;
}  // namespace desktop::components
class TTileList;

// The Tags of the search window's grids, by which drop handlers tell them apart.
inline constexpr int kSearchTilesGridTag = 4;
inline constexpr int kSearchNEsGridTag = 5;

class TDeskViews : public QObject {
    Q_OBJECT
public:
    explicit TDeskViews(TDesktop& desk, QObject* parent = nullptr);

    TDesktop& Desk() const { return desk_; }

    // The NE trees by index (NETrees.h); an empty place holds none.
    std::array<desktop::components::TKelvoTreeView*, kNETreeCount> NETreeTable{};
    // The tile grid in which the mouse was last pressed; the tile commands act on its current row.
    QPointer<desktop::components::TStringGrid> CurrentTileGrid;
    // The NE tree last pressed or filled from; the NE menu acts on its selected node.
    QPointer<desktop::components::TKelvoTreeView> CurrentNETree;
    // The tile lists under a title of the cabinet view and the spill view,
    // each owned by its view; none without the view.
    TTileList* CabinetTileList = nullptr;
    TTileList* SpillTileList = nullptr;
    // The search window's NE grid (SearchNEsGrid); none before the window is made.
    QPointer<desktop::components::TStringGrid> SearchNEsGrid;
    // The NE id in column 0 of the current row of SearchNEsGrid: the NE that
    // a drag from the search window carries. 0 when there is none.
    int SearchNEId() const;
    // The tree whose NE command is changing the store (-1 for none): that
    // command puts its own tree right, the others follow the store's events.
    int ActingTree = -1;
    // The tree filled last (the Tag of ButtonUpOneLevel): "Up One Level" refills it.
    int UpOneLevelTree = 0;
    // The root NE asked for by the last tree fill; its node is made visible.
    int LastFillRoot = 0;
    // While clear, FillTileGrid and the tile list window do nothing.
    bool TileGridsReady = false;

signals:
    // A tree is about to be filled from an NE, or has been emptied: the view
    // that owns the tree puts what goes with it right (a title's NE, a drop target).
    void TreeFilling(int treeIndex);
    void TreeCleared(int treeIndex);
    // A tile grid was filled with the NE's tiles: the tile list window follows.
    void TileListFilled(int neId);
    // Whether going up one level makes sense for the tree a tile grid was filled from.
    void UpOneLevelEnabled(bool enabled);

private:
    TDesktop& desk_;
};

// Marks a tree as the acting one while an NE command changes the store.
class TActingTree {
public:
    TActingTree(TDeskViews& views, int treeIndex);
    ~TActingTree();
    TActingTree(const TActingTree&) = delete;
    TActingTree& operator=(const TActingTree&) = delete;

private:
    TDeskViews& views_;
    int before_;
};
