#pragma once
// TSearchResults: the search window ("Search Results"). Its two pages,
// "Tiles" and "NEs", each have an edit box, a search button and a result
// grid in the 13-column tile-grid layout whose rows the store's searches
// compute (desktop/store/Search.h). A tile found opens on a double click and
// drags out as a tile-grid row (the grid is the drag's source, Tag 4); an NE
// found drags out as a drag object of source kind 5 onto the desktop, the
// bench, a tree or a spill line, whose drop reads the NE id from the current
// row of the NE grid (TDeskViews::SearchNEId, in the window's TDeskViews). The results stay between
// showings: "Open Last Search" shows them again.
//
// A search runs on a worker thread (TSearchRunner) and the grid reads the
// texts of the rows it paints from the result (TSearchGridFill), so the
// window stays live however long the result. A new search of a page stops the one it still runs;
// closing the window stops both, and the rows of a stopped search never
// reach a grid.

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "desktop/store/TileGrids.h"
#include "desktop/ui/search/SearchRows.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class TDesktop;
class TDeskViews;
class TDragService;
class TTileViewers;
class TSearchGridFill;
class TSearchRunner;
struct TDrag;

namespace desktop::components {
class TStringGrid;
}

class TSearchResults : public QWidget {
    Q_OBJECT
public:
    // The window belongs to the main window, on which it is centred; its
    // drags go through `drags`.
    TSearchResults(TDesktop& desk, TDeskViews& views, TDragService& drags, QWidget* mainWindow);
    ~TSearchResults() override;

    // What the next showing shows: 1 the "Tiles" page with an empty result,
    // 2 the "NEs" page with an empty result, 0 the last results.
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    // The views a tile opens in (none: a double click opens nothing).
    TTileViewers* TileViews = nullptr;

    // --- Handlers ---
    void FormShow();
    void FormResize();
    void SearchTileClick();
    void SearchNEClick();
    void SearchTilesGridDrawCell(int col, int row, const QRect& rect);
    void SearchNEsGridDrawCell(int col, int row, const QRect& rect);
    void SearchTilesGridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void SearchTilesGridDblClick();
    void SearchNEsGridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void SearchNEsGridMouseUp();
    void TimerDragTreeTimer();
    void SearchNEsGridEndDrag();
    void CloseButtonClick();

    // A search runs.
    bool Searching() const;
    // The searches and fills of the two pages.
    TSearchRunner& TilesRunner() const { return *tilesPage_.runner; }
    TSearchRunner& NEsRunner() const { return *nesPage_.runner; }
    TSearchGridFill& TilesFill() const { return *tilesPage_.fill; }

    // The sort column of each grid (4, 5 or 11; 4 at first).
    int SearchTilesSortColumn = 4;
    int SearchNEsSortColumn = 4;

    // --- Components (object names as in the original) ---
    QTabWidget* SearchPage = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QLineEdit* EditTile = nullptr;
    QLineEdit* EditNE = nullptr;
    QToolButton* SearchTile = nullptr;
    QToolButton* SearchNE = nullptr;
    desktop::components::TStringGrid* SearchTilesGrid = nullptr;
    desktop::components::TStringGrid* SearchNEsGrid = nullptr;
    QLabel* ImageNE = nullptr;
    QProgressBar* PBarTile = nullptr;
    QWidget* PanelBottom = nullptr;
    QPushButton* CloseButton = nullptr;
    QTimer* TimerDragTree = nullptr;

signals:
    // An NE drag of the window ended (the main window shows its idle state again).
    void NEDragEnded();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildPage(QLineEdit*& edit, QToolButton*& button, desktop::components::TStringGrid*& grid,
                       const char* editName, const char* buttonName, const char* gridName, int gridTag,
                       const char* nameHeader);
    void LayoutGrids();
    // What each page searches with.
    struct TPage {
        desktop::components::TStringGrid* grid = nullptr;
        QLineEdit* edit = nullptr;
        int* sortColumn = nullptr;
        bool tiles = true;
        TSearchRunner* runner = nullptr;
        TSearchGridFill* fill = nullptr;
        // The grid was started with the first rows of the running search.
        bool firstRowsShown = false;
    };
    void ConnectPage(TPage& page);
    // Stops the page's search and fill and leaves the "none found" row.
    void ClearResult(TPage& page);
    // A press on a sortable header cell (columns 4, 5 and 11) makes that
    // column the grid's sort column and sorts; false for any other press.
    bool HeaderPress(TPage& page, int x, int y);
    void DrawCell(desktop::components::TStringGrid& grid, int sortColumn, bool neIcons, int col, int row,
                  const QRect& rect);
    // Starts the tile or NE search of the edit box's text.
    void RunSearch(TPage& page);
    // The first rows of a long result arrived: they go into the grid ahead
    // of the rest.
    void SearchFirstFound(TPage& page, std::shared_ptr<const TSearchResult> rows, int sortColumn);
    // A search's sorted rows arrived: they go into the grid.
    void SearchFound(TPage& page, std::shared_ptr<const TSearchResult> rows, int sortColumn);
    // The progress bar shows while a search runs.
    void ShowProgress(int position, int maximum);
    void HideProgressWhenIdle();

    TDesktop& desk_;
    TDeskViews& views_;
    TDragService& drags_;
    int tag_ = 0;
    bool centred_ = false;
    TPage tilesPage_;
    TPage nesPage_;
};
