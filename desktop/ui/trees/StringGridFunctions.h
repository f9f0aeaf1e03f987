#pragma once
// What the sorts of desktop/store/GridFunctions.h need of a visible string
// grid (QString cells). They sit in the grid's namespace, so the sorts find
// them by argument-dependent lookup.

#include <QString>

#include "desktop/components/StringGrid.h"
#include "desktop/store/GridFunctions.h"

namespace desktop::components {

inline int GridRowCount(const TStringGrid& grid) { return grid.RowCount(); }
inline QString GridText(const TStringGrid& grid, int col, int row) { return grid.Cells(col, row); }
// Exchanges the texts of two rows in every column; their objects stay.
void SwapRowTexts(TStringGrid& grid, int a, int b);

}  // namespace desktop::components
