#include "desktop/ui/search/SearchRows.h"

#include <QElapsedTimer>

#include <algorithm>

#include "desktop/components/StringGrid.h"
#include "desktop/ui/trees/TileGridViews.h"

using desktop::components::TStringGrid;

namespace {

// A slice of the fill ends after this long, in ms, so that the window's
// events run between slices.
constexpr qint64 kSliceMs = 15;
// Rows put in between two looks at the clock.
constexpr size_t kRowsPerLook = 128;

}  // namespace

TSearchGridFill::TSearchGridFill(TStringGrid& grid) : QObject(&grid), grid_(grid)
{
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &TSearchGridFill::Slice);
}

void TSearchGridFill::Start(std::shared_ptr<const TSearchGridRows> rows)
{
    Stop();
    result_ = std::move(rows);
    PutTileRows(grid_, {});
    grid_.SetTopRow(1);
    grid_.Invalidate();
    next_ = 0;
    if (!result_ || result_->empty()) {
        emit Filled();
        return;
    }
    rows_ = result_;
    Slice();
}

void TSearchGridFill::Continue(std::shared_ptr<const TSearchGridRows> rows)
{
    timer_.stop();
    rows_ = std::move(rows);
    result_ = rows_;
    if (!rows_)
        return;
    next_ = std::min(next_, rows_->size());
    Slice();
}

std::shared_ptr<const void> TSearchGridFill::GiveUpResult()
{
    Stop();
    struct THeld {
        std::shared_ptr<const TSearchGridRows> result;
        std::shared_ptr<const void> cells;
    };
    return std::make_shared<THeld>(THeld{std::move(result_), grid_.CutRows(2)});
}

void TSearchGridFill::Stop()
{
    timer_.stop();
    rows_.reset();
}

void TSearchGridFill::Slice()
{
    if (!rows_)
        return;
    QElapsedTimer clock;
    clock.start();
    const TSearchGridRows& rows = *rows_;
    const size_t last = next_ + std::min(MaxRowsPerSlice, rows.size() - next_);
    // The first row replaces "none found"; later ones are added below.
    while (next_ < last && clock.elapsed() < kSliceMs) {
        const size_t end = std::min(last, next_ + kRowsPerLook);
        grid_.SetRowCount(static_cast<int>(end) + 1);
        for (; next_ < end; ++next_)
            grid_.SetRowCells(static_cast<int>(next_) + 1, rows[next_]);
    }
    if (next_ < rows.size()) {
        timer_.start();
        return;
    }
    rows_.reset();
    emit Filled();
}

TSearchGridRows TSearchGridFill::Rows() const
{
    TSearchGridRows rows;
    const int filled = grid_.RowCount();
    rows.reserve(static_cast<size_t>(filled) + (rows_ ? rows_->size() - next_ : 0));
    for (int row = 1; row < filled; ++row) {
        if (grid_.Cells(0, row).isEmpty())
            continue;  // "none found"
        TSearchGridRow& cells = rows.emplace_back();
        for (int col = 0; col < kTileGridColumns; ++col)
            cells[static_cast<size_t>(col)] = grid_.Cells(col, row);
    }
    if (rows_)
        rows.insert(rows.end(), rows_->begin() + static_cast<std::ptrdiff_t>(next_), rows_->end());
    return rows;
}
