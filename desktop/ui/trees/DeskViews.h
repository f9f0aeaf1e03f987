#pragma once
// TDeskViews: the window's side of a context: the twenty NE trees by index
// (NETreeTable), the tile grid the tile commands act on, and the hosts
// through which the tree, cabinet and tile-grid procedures reach the main
// window. The store knows none of it. There is one per TDesktop, made when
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
class TTileGridsHost;
class TSpillLinesHost;

class TDeskViews : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The NE trees by index (NETrees.h); an empty place holds none.
    std::array<desktop::components::TKelvoTreeView*, kNETreeCount> NETreeTable{};
    // The tile grid in which the mouse was last pressed; the tile commands act on its current row.
    QPointer<desktop::components::TStringGrid> CurrentTileGrid;
    // The main window's side of the cabinet and tile-grid procedures; none
    // without a window (CabinetsHost() then throws std::logic_error).
    TCabinetsHost* CabinetsHostOfWindow = nullptr;
    TCabinetsHost& CabinetsHost();
    TTileGridsHost* TileGridsHost = nullptr;
    // The spill view's lines; none without a spill view.
    TSpillLinesHost* SpillLines = nullptr;
};

// The window's side of the context.
TDeskViews& DeskViews(TDesktop& desk);
