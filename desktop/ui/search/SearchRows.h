#pragma once
// TSearchGridFill, which puts a long search result into a grid a slice at a
// time so that the window never waits for a hundred thousand rows at once.

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>

#include "desktop/store/Search.h"

namespace desktop::components {
class TStringGrid;
}

class TSearchGridFill : public QObject {
    Q_OBJECT
public:
    explicit TSearchGridFill(desktop::components::TStringGrid& grid);

    // Empties the grid to its "none found" row and puts the rows in, the
    // first slice at once and the rest as the window's events allow. Row 1 is
    // current and shown at the top.
    void Start(std::shared_ptr<const TSearchGridRows> rows);
    // Goes on with a longer result that begins with the rows the fill was
    // started with (the first rows of a search shown while the rest was
    // being sorted): the rows already in the grid stay, the others follow.
    void Continue(std::shared_ptr<const TSearchGridRows> rows);
    // Stops putting rows in; the grid keeps those it has.
    void Stop();
    // Stops and empties the grid down to its first row without freeing the
    // result here: what holds its texts (the result and the grid's cells of
    // the rows cut) is handed back, to be let go on another thread (a new
    // search does that on its worker, sparing the window a hundred thousand
    // frees).
    std::shared_ptr<const void> GiveUpResult();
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
    std::shared_ptr<const TSearchGridRows> rows_;  // rows still to put in
    std::shared_ptr<const TSearchGridRows> result_;
    size_t next_ = 0;
    QTimer timer_;
};
