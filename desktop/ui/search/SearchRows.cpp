/*
 * Shows a search result in a grid without making a cell per text. The fill keeps the result by
 * shared pointer and gives the grid a TResultTexts that reads texts on demand. Rows a drop changed
 * are held by the grid as real cells (RowHeld). Continue copies these over a replacing result, and
 * Rows() merges them back in. GiveUpResult hands the result and cut cells out so they can be freed
 * elsewhere.
 */
#include "desktop/ui/search/SearchRows.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "desktop/components/StringGrid.h"
#include "desktop/ui/trees/TileGridViews.h"

using desktop::components::TStringGrid;

namespace {

// The grid's texts of a result's rows.
class TResultTexts final : public desktop::components::TGridRowTexts {
public:
    explicit TResultTexts(std::shared_ptr<const TSearchResult> result) : result_(std::move(result)) {}
    QString Text(size_t index, int col) const override { return result_->Text(index, col); }

private:
    std::shared_ptr<const TSearchResult> result_;
};

// All 13 columns of one grid row are copied, in column order.
TSearchGridRow GridRow(const TStringGrid& grid, int row)
{
    TSearchGridRow cells;
    for (int col = 0; col < kTileGridColumns; ++col)
        cells[static_cast<size_t>(col)] = grid.Cells(col, row);
    return cells;
}

}  // namespace

// The fill is parented to its grid, so it is deleted with it and never outlives grid_.
TSearchGridFill::TSearchGridFill(TStringGrid& grid) : QObject(&grid), grid_(grid) {}

void TSearchGridFill::Start(std::shared_ptr<const TSearchResult> rows)
{
    // A null or empty result is stored as null, so later calls can test result_ alone.
    result_ = rows && !rows->Empty() ? std::move(rows) : nullptr;
    grid_.SetRowTexts(nullptr, 0);
    PutTileRows(grid_, {});
    if (result_)
        grid_.SetRowTexts(std::make_shared<TResultTexts>(result_), static_cast<int>(result_->Size()));
    grid_.SetRow(1);
    grid_.SetTopRow(1);
    grid_.Invalidate();
    emit Filled();
}

void TSearchGridFill::Continue(std::shared_ptr<const TSearchResult> rows)
{
    if (!rows || rows->Empty() || !result_) {
        Start(std::move(rows));
        return;
    }
    // The rows the grid holds may have been changed by a drop: they are put back.
    std::vector<std::pair<int, TSearchGridRow>> held;
    // Only rows present both in the grid and in the new result are checked. For example, 999 data
    // rows against a 50 000-row result check rows 1 to 999.
    const int shown = std::min(grid_.RowCount() - 1, static_cast<int>(rows->Size()));
    for (int row = 1; row <= shown; ++row)
        if (grid_.RowHeld(row))
            held.emplace_back(row, GridRow(grid_, row));
    const int current = grid_.Row();
    const int top = grid_.TopRow();
    result_ = std::move(rows);
    grid_.SetRowTexts(std::make_shared<TResultTexts>(result_), static_cast<int>(result_->Size()));
    for (const auto& [row, cells] : held)
        grid_.SetRowCells(row, cells);
    grid_.SetRow(current);
    grid_.SetTopRow(top);
    grid_.Invalidate();
    emit Filled();
}

std::shared_ptr<const void> TSearchGridFill::GiveUpResult()
{
    struct THeld {
        std::shared_ptr<const TSearchResult> result;
        std::shared_ptr<const void> cells;
    };
    // Moving result_ into the holder leaves it null. The cut rows' cells go into the same holder.
    auto held = std::make_shared<THeld>(THeld{std::move(result_), grid_.CutRows(2)});
    grid_.SetRowTexts(nullptr, 0);
    PutTileRows(grid_, {});
    return held;
}

TSearchResult TSearchGridFill::Rows() const
{
    if (!result_)
        return {};
    // The stored result is copied, and each held grid row overwrites the entry at row - 1, since
    // grid row 0 is the header.
    TSearchResult rows = *result_;
    const int shown = std::min(grid_.RowCount() - 1, static_cast<int>(rows.Size()));
    for (int row = 1; row <= shown; ++row)
        if (grid_.RowHeld(row))
            rows.SetRow(static_cast<size_t>(row - 1), GridRow(grid_, row));
    return rows;
}
