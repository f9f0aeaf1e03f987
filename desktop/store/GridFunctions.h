#pragma once
// Small shared operations on the string grids that serve as in-memory tables,
// and two helpers many commands use: the shell shortcut writer and the
// "not yet implemented" notice.
//
// The sorts serve both kinds of grid the program keeps: the hidden row grids
// (platform::vcl::RowGrid, std::string cells) and the visible grids
// (desktop::components::TStringGrid, QString cells, whose accessors are in
// desktop/ui/trees/StringGridFunctions.h). There is one algorithm,
// a selection sort written against the small accessors below; it moves cell
// texts only, so the objects of the rows stay where they are (grids whose
// rows own controls are sorted before the controls are attached).

#include <QString>

#include <stdexcept>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/RowGrid.h"

// A grid cell that should hold an integer does not.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The cell as an integer, as the original's StrToInt read it (blanks before,
// a sign, decimal or "$"/"0x" hexadecimal digits). Throws EConvertError.
int GridStrToInt(const std::string& text);
int GridStrToInt(const QString& text);

// --- What the sorts need of a grid ---

inline int GridRowCount(const platform::vcl::RowGrid& grid) { return grid.RowCount(); }
inline const std::string& GridText(const platform::vcl::RowGrid& grid, int col, int row)
{
    return grid.Cells(col, row);
}
// Exchanges the texts of two rows in every column; their objects stay.
void SwapRowTexts(platform::vcl::RowGrid& grid, int a, int b);

namespace gridsort {

// Rows first..last by the key of a column: for each row i, the first of the
// later rows whose key is the smallest and strictly smaller than row i's
// changes places with row i. Keys are read as the rows are compared, so a
// key that cannot be read raises in the middle of the sort, as it did.
// The same exchanges for keys held in the grid, found in n log n: a tree over
// the rows' places keeps the smallest key below each node (the first place
// of it on a tie), so each step finds its row without reading every later
// key. The texts are exchanged at the end, in the order the sort makes them.
template <class Grid, class KeyOf>
void SelectionSortHeldKeys(Grid& grid, int first, int last, KeyOf keyOf)
{
    using Key = std::remove_cv_t<std::remove_reference_t<decltype(keyOf(first))>>;
    const int n = last - first + 1;
    std::vector<const Key*> keys(static_cast<size_t>(n));
    for (int p = 0; p < n; ++p)
        keys[static_cast<size_t>(p)] = &keyOf(first + p);
    // at[p]: the row whose key lies at place p as the rows are exchanged.
    std::vector<int> at(static_cast<size_t>(n));
    for (int p = 0; p < n; ++p)
        at[static_cast<size_t>(p)] = p;
    int leaves = 1;
    while (leaves < n)
        leaves *= 2;
    // tree[node]: the place of the smallest key below the node, -1 for none.
    std::vector<int> tree(static_cast<size_t>(2 * leaves), -1);
    const auto better = [&](int a, int b) {
        if (a < 0 || b < 0)
            return a >= 0;
        const Key& ka = *keys[static_cast<size_t>(at[static_cast<size_t>(a)])];
        const Key& kb = *keys[static_cast<size_t>(at[static_cast<size_t>(b)])];
        return ka < kb || (!(kb < ka) && a < b);
    };
    const auto pull = [&](int node) {
        const int l = tree[static_cast<size_t>(2 * node)];
        const int r = tree[static_cast<size_t>(2 * node + 1)];
        tree[static_cast<size_t>(node)] = better(r, l) ? r : l;
    };
    for (int p = 0; p < n; ++p)
        tree[static_cast<size_t>(leaves + p)] = p;
    for (int node = leaves - 1; node >= 1; --node)
        pull(node);
    const auto update = [&](int p) {
        for (int node = (leaves + p) / 2; node >= 1; node /= 2)
            pull(node);
    };
    std::vector<std::pair<int, int>> exchanges;
    for (int i = 0; i < n; ++i) {
        // The smallest key from place i on, at its first place.
        int best = -1;
        for (int lo = leaves + i, hi = leaves + n; lo < hi; lo /= 2, hi /= 2) {
            if (lo & 1) {
                const int c = tree[static_cast<size_t>(lo++)];
                if (better(c, best))
                    best = c;
            }
            if (hi & 1) {
                const int c = tree[static_cast<size_t>(--hi)];
                if (better(c, best))
                    best = c;
            }
        }
        if (best > i) {
            exchanges.emplace_back(first + i, first + best);
            std::swap(at[static_cast<size_t>(i)], at[static_cast<size_t>(best)]);
            update(best);
        }
        // Place i is settled: it leaves the tree.
        tree[static_cast<size_t>(leaves + i)] = -1;
        update(i);
    }
    for (const auto& [a, b] : exchanges)
        SwapRowTexts(grid, a, b);
}

template <class Grid, class KeyOf>
void SelectionSort(Grid& grid, int first, int last, KeyOf keyOf)
{
    if constexpr (std::is_lvalue_reference_v<decltype(keyOf(first))>) {
        if (last - first >= 64) {
            SelectionSortHeldKeys(grid, first, last, keyOf);
            return;
        }
    }
    for (int i = first; i <= last; ++i) {
        int bestRow = -1;
        if constexpr (std::is_lvalue_reference_v<decltype(keyOf(i))>) {
            // Keys held in the grid are compared where they lie: no row moves
            // until the smallest is found.
            const auto* best = &keyOf(i);
            for (int j = i + 1; j <= last; ++j) {
                const auto& key = keyOf(j);
                if (key < *best) {
                    best = &key;
                    bestRow = j;
                }
            }
        } else {
            auto best = keyOf(i);
            for (int j = i + 1; j <= last; ++j) {
                auto key = keyOf(j);
                if (key < best) {
                    best = std::move(key);
                    bestRow = j;
                }
            }
        }
        if (bestRow >= 0)
            SwapRowTexts(grid, i, bestRow);
    }
}

}  // namespace gridsort

// Rows 1..RowCount-1 ascending by the text of the column (ordinal, case-sensitive).
template <class Grid>
void SortGridByText(Grid& grid, int column)
{
    gridsort::SelectionSort(grid, 1, GridRowCount(grid) - 1,
                            [&](int row) -> decltype(auto) { return GridText(grid, column, row); });
}

// Rows 1..RowCount-1 ascending by the column as integers; a cell that is not
// a number raises EConvertError.
template <class Grid>
void SortGridByNumber(Grid& grid, int column)
{
    gridsort::SelectionSort(grid, 1, GridRowCount(grid) - 1,
                            [&](int row) { return GridStrToInt(GridText(grid, column, row)); });
}

// Rows 0..RowCount-2 ascending by the column as integers: row 0 takes part,
// and the last row (the spare empty row some lists keep) is neither compared
// nor moved.
template <class Grid>
void SortRowsByNumber(Grid& grid, int column)
{
    gridsort::SelectionSort(grid, 0, GridRowCount(grid) - 2,
                            [&](int row) { return GridStrToInt(GridText(grid, column, row)); });
}

// The text trimmed, then "0" put in front until it is `width` long; a longer
// text comes back unchanged.
std::string PadNumber(const std::string& text, int width);

// Writes a shortcut to the target into the folder (given with its trailing
// "/"): folder + the target's file name + ".lnk", or, when that name is
// taken, the first free numbered name ("(1)plan.doc.lnk" ...); an existing
// file is never replaced. True when the shortcut was made; `linkPath`
// receives its path ("" when it was not made).
bool CreateShortcut(const std::string& target, const std::string& folder, std::string& linkPath);

// Shows "not yet implemented".
void ShowNotImplemented();
