/*
 * Swaps the texts of two grid rows column by column, so the sorts can reorder a visible grid in
 * place.
 */
#include "desktop/ui/trees/StringGridFunctions.h"

namespace desktop::components {

void SwapRowTexts(TStringGrid& grid, int a, int b)
{
    for (int col = 0; col < grid.ColCount(); ++col) {
        const QString first = grid.Cells(col, a);
        grid.SetCells(col, a, grid.Cells(col, b));
        grid.SetCells(col, b, first);
    }
}

}  // namespace desktop::components
