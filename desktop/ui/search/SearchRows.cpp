#include "desktop/ui/search/SearchRows.h"

#include <QElapsedTimer>

#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_map>

#include "desktop/components/StringGrid.h"
#include "desktop/ui/trees/TileGridViews.h"

using desktop::components::TStringGrid;

namespace {

// A slice of the fill ends after this long, in ms, so that the window's
// events run between slices.
constexpr qint64 kSliceMs = 15;
// Rows put in between two looks at the clock.
constexpr size_t kRowsPerLook = 128;

// UTF-16 units compared in the order of the characters they encode: a
// surrogate (a character above U+FFFF) comes after every unit from U+E000 on.
int CharacterOrder(char16_t unit)
{
    if (unit >= 0xE000)
        return unit - 0x800;
    if (unit >= 0xD800)
        return unit + 0x2000;
    return unit;
}

bool TextBefore(const QString& a, const QString& b)
{
    const qsizetype common = std::min(a.size(), b.size());
    const QChar* pa = a.constData();
    const QChar* pb = b.constData();
    for (qsizetype i = 0; i < common; ++i) {
        if (pa[i] != pb[i])
            return CharacterOrder(pa[i].unicode()) < CharacterOrder(pb[i].unicode());
    }
    return a.size() < b.size();
}

}  // namespace

TSearchGridRows ToSearchGridRows(std::vector<TTileGridRow> rows, std::stop_token stop)
{
    // The ids of NEs, the kinds, the "0" and the locations repeat from row to
    // row: each text is made once and shared (QStrings share their data).
    constexpr size_t kShared[] = {1, 2, 3, 5};
    constexpr size_t kMostShared = 20000;
    std::unordered_map<std::string, QString> shared[std::size(kShared)];
    TSearchGridRows out;
    out.reserve(rows.size());
    for (TTileGridRow& row : rows) {
        if (out.size() % 1024 == 0 && stop.stop_requested())
            break;
        TSearchGridRow& cells = out.emplace_back();
        for (size_t col = 0; col < cells.size() && col < row.size(); ++col) {
            if (row[col].empty())
                continue;
            const auto kind = std::find(std::begin(kShared), std::end(kShared), col);
            if (kind == std::end(kShared)) {
                cells[col] = QString::fromStdString(row[col]);
                continue;
            }
            auto& texts = shared[kind - std::begin(kShared)];
            if (texts.size() >= kMostShared)
                texts.clear();
            auto [it, added] = texts.try_emplace(row[col]);
            if (added)
                it->second = QString::fromStdString(row[col]);
            cells[col] = it->second;
        }
        // The row's memory serves the next rows' texts.
        TTileGridRow().swap(row);
    }
    return out;
}

void SortSearchGridRows(TSearchGridRows& rows, int column)
{
    const auto col = static_cast<size_t>(column);
    std::stable_sort(rows.begin(), rows.end(),
                     [col](const TSearchGridRow& a, const TSearchGridRow& b) { return TextBefore(a[col], b[col]); });
}

TSearchGridFill::TSearchGridFill(TStringGrid& grid) : QObject(&grid), grid_(grid)
{
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &TSearchGridFill::Slice);
}

void TSearchGridFill::Start(std::shared_ptr<const TSearchGridRows> rows)
{
    Stop();
    PutTileRows(grid_, {});
    grid_.SetTopRow(1);
    grid_.Invalidate();
    if (!rows || rows->empty()) {
        emit Filled();
        return;
    }
    rows_ = std::move(rows);
    next_ = 0;
    Slice();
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
