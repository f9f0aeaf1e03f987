#pragma once
// TSearchGridFill, which shows a search result in a grid. The grid reads the
// texts of the rows it paints from the result (a result of a hundred
// thousand rows shows at once, without a cell made per text); the rows a drop
// has changed since keep their changes.

#include <QObject>

#include <memory>

#include "desktop/store/Search.h"

namespace desktop::components {
class TStringGrid;
}

class TSearchGridFill : public QObject {
    Q_OBJECT
public:
    explicit TSearchGridFill(desktop::components::TStringGrid& grid);

    // Shows the rows in the grid, or its "none found" row for none. Row 1 is
    // current and shown at the top.
    void Start(std::shared_ptr<const TSearchResult> rows);
    // Goes on with a longer result that begins with the rows shown (the
    // first rows of a search shown while the rest was being sorted): the
    // rows shown keep what drops changed in them and the current row stays.
    void Continue(std::shared_ptr<const TSearchResult> rows);
    // Empties the grid down to its "none found" row without freeing the
    // result here: what holds its texts (the result and the grid's cells of
    // the rows cut) is handed back, to be let go on another thread.
    std::shared_ptr<const void> GiveUpResult();
    // Every row of the result as the grid shows it (drops may have changed
    // rows since). None for "none found".
    TSearchResult Rows() const;

signals:
    // The rows are in the grid.
    void Filled();

private:
    desktop::components::TStringGrid& grid_;
    std::shared_ptr<const TSearchResult> result_;
};
