#pragma once
// The rows of the search window's grids as the grids hold them (QStrings), and
// TSearchGridFill, which puts a long result into a grid a slice at a time so
// that the window never waits for a hundred thousand rows at once.

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <vector>

#include "desktop/store/TileGrids.h"

namespace desktop::components {
class TStringGrid;
}

using TSearchGridRow = std::array<QString, kTileGridColumns>;
using TSearchGridRows = std::vector<TSearchGridRow>;

// The store's rows as grid texts (the rows are used up on the way); stops
// early, with what it has, when asked.
TSearchGridRows ToSearchGridRows(std::vector<TTileGridRow> rows, std::stop_token stop = {});
// Rows ascending by the text of a column in the order of the characters (as
// SortSearchRows orders UTF-8); rows with equal texts keep their order.
void SortSearchGridRows(TSearchGridRows& rows, int column);

class TSearchGridFill : public QObject {
    Q_OBJECT
public:
    explicit TSearchGridFill(desktop::components::TStringGrid& grid);

    // Empties the grid to its "none found" row and puts the rows in, the
    // first slice at once and the rest as the window's events allow. Row 1 is
    // current and shown at the top.
    void Start(std::shared_ptr<const TSearchGridRows> rows);
    // Stops putting rows in; the grid keeps those it has.
    void Stop();
    bool Busy() const { return rows_ != nullptr; }
    // Every row of the result: those in the grid (as drops may have changed
    // them since) and those still to come. None for "none found".
    TSearchGridRows Rows() const;

    // The most rows one slice puts in (tests make it small to see a fill in
    // several slices); the time a slice may take limits it too.
    size_t MaxRowsPerSlice = SIZE_MAX;

signals:
    // The last row is in the grid.
    void Filled();

private:
    void Slice();

    desktop::components::TStringGrid& grid_;
    std::shared_ptr<const TSearchGridRows> rows_;
    size_t next_ = 0;
    QTimer timer_;
};
