/*
 * Runs the search window: two pages, "Tiles" and "NEs", each with an edit box, a search button and
 * a result grid, tied together by a TPage. Each page owns a TSearchRunner that finds rows on a
 * worker and a TSearchGridFill that puts them in its grid. A search goes RunSearch, then the
 * runner, then SearchFirstFound for long results, then SearchFound; each step checks the rows
 * against the page's current sort column, which a header press can change at any time. Both pages
 * share one progress bar. tag_ decides, on each showing, which page is cleared and focused.
 */
#include "desktop/ui/search/SearchResults.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "desktop/components/StringGrid.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/Search.h"
#include "desktop/ui/views/TileCommands.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/search/SearchRunner.h"
#include "desktop/ui/drag/NETreeDrag.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Numbers.h"

using desktop::components::TStringGrid;
namespace pictures = desktop::pictures;

namespace {

// The grids' colour, 0x00E7F7FF.
constexpr platform::vcl::TColor kGridColor = platform::vcl::RgbToColor(255, 247, 231);
// Header cells.
const QColor kResultsHeaderBack(255, 213, 194);
const QColor kResultsHeaderText(86, 0, 0);

// The columns whose header sorts the grid.
bool IsSortColumn(int col) { return col == 4 || col == 5 || col == 11; }

}  // namespace

// Qt::Window with a parent makes this a separate top-level window that the main window owns and
// that stays above it.
TSearchResults::TSearchResults(TDesktop& desk, TDeskViews& views, TDragService& drags, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window | Qt::WindowStaysOnTopHint), desk_(desk), views_(views), drags_(drags)
{
    setObjectName("SearchResults");
    setWindowTitle("Search Results");
    resize(500, 532);

    SearchPage = new QTabWidget(this);
    SearchPage->setObjectName("SearchPage");
    SearchPage->setIconSize(QSize(48, 48));
    SearchPage->setStyleSheet("QTabBar::tab { min-width: 200px; }");
    // BuildPage fills EditTile, SearchTile and SearchTilesGrid through its reference parameters,
    // so the connects below may use them only after this call.
    TabSheet1 = BuildPage(EditTile, SearchTile, SearchTilesGrid, "EditTile", "SearchTile", "SearchTilesGrid", kSearchTilesGridTag,
                          " Tile Name");
    TabSheet1->setObjectName("TabSheet1");
    TabSheet2 = BuildPage(EditNE, SearchNE, SearchNEsGrid, "EditNE", "SearchNE", "SearchNEsGrid", kSearchNEsGridTag,
                          " NE Name");
    TabSheet2->setObjectName("TabSheet2");
    SearchPage->addTab(TabSheet1, pictures::SearchPageIcon(0), "Tiles");
    SearchPage->addTab(TabSheet2, pictures::SearchPageIcon(1), "NEs");

    // The label stays hidden. Only its pixmap is used, which DrawCell paints into column 3 of NE
    // rows.
    ImageNE = new QLabel(this);
    ImageNE->setObjectName("ImageNE");
    ImageNE->setPixmap(pictures::ImageNE());
    ImageNE->setFixedSize(16, 16);
    ImageNE->hide();

    // Both pages share this bar. ShowProgress resets its maximum for each search, and
    // HideProgressWhenIdle hides it.
    PBarTile = new QProgressBar(this);
    PBarTile->setObjectName("PBarTile");
    PBarTile->setRange(0, 100);
    PBarTile->setTextVisible(false);
    PBarTile->setFixedHeight(10);
    PBarTile->hide();

    PanelBottom = new QWidget(this);
    PanelBottom->setObjectName("PanelBottom");
    PanelBottom->setFixedHeight(40);
    CloseButton = new QPushButton("&Close", PanelBottom);
    CloseButton->setObjectName("CloseButton");
    CloseButton->resize(75, 25);
    // Only the y is final here. FormResize centres the button across the panel on every resize.
    CloseButton->move(0, 8);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(SearchPage, 1);
    layout->addWidget(PBarTile);
    layout->addWidget(PanelBottom);

    // This single-shot 100 ms timer is the hold a press on an NE row needs before its drag begins.
    TimerDragTree = new QTimer(this);
    TimerDragTree->setObjectName("TimerDragTree");
    TimerDragTree->setInterval(100);
    TimerDragTree->setSingleShot(true);

    connect(SearchTile, &QToolButton::clicked, this, &TSearchResults::SearchTileClick);
    connect(SearchNE, &QToolButton::clicked, this, &TSearchResults::SearchNEClick);
    connect(CloseButton, &QPushButton::clicked, this, &TSearchResults::CloseButtonClick);
    connect(TimerDragTree, &QTimer::timeout, this, &TSearchResults::TimerDragTreeTimer);

    // The cell-state argument is ignored. DrawCell works out the current row itself through
    // DrawTileGridCell.
    connect(SearchTilesGrid, &TStringGrid::OnDrawCell, this,
            [this](int col, int row, const QRect& rect, unsigned) { SearchTilesGridDrawCell(col, row, rect); });
    connect(SearchTilesGrid, &TStringGrid::OnMouseDown, this, &TSearchResults::SearchTilesGridMouseDown);
    connect(SearchTilesGrid, &TStringGrid::OnMouseMove, this,
            [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y) {
                drags_.MouseMove(SearchTilesGrid, buttons, QPoint(x, y));
            });
    // Presses go through TileGridPress, while moves and releases go straight to the drag service
    // for this grid.
    connect(SearchTilesGrid, &TStringGrid::OnMouseUp, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { drags_.Disarm(SearchTilesGrid); });
    connect(SearchTilesGrid, &TStringGrid::OnDblClick, this, &TSearchResults::SearchTilesGridDblClick);
    // A tile row drags out as the grid itself: its targets read the current row.
    drags_.AddSource(SearchTilesGrid, {[this](QPoint press) { return TileGridDrag(*SearchTilesGrid, press); }, {}});

    connect(SearchNEsGrid, &TStringGrid::OnDrawCell, this,
            [this](int col, int row, const QRect& rect, unsigned) { SearchNEsGridDrawCell(col, row, rect); });
    connect(SearchNEsGrid, &TStringGrid::OnMouseDown, this, &TSearchResults::SearchNEsGridMouseDown);
    connect(SearchNEsGrid, &TStringGrid::OnMouseUp, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { SearchNEsGridMouseUp(); });
    // An NE row drags out as a drag object of source kind 5 (SearchNEsGridStartDrag).
    drags_.AddSource(SearchNEsGrid, {[this](QPoint) -> std::optional<TDrag> {
                                         // A drag needs a data row whose column 0 is not empty.
                                         // The header (row 0) and the row left when nothing was
                                         // found start no drag.
                                         const int row = SearchNEsGrid->Row();
                                         if (row < 1 || SearchNEsGrid->Cells(0, row).isEmpty())
                                             return std::nullopt;
                                         // Column 4 of the current row is the text handed to the
                                         // drag object.
                                         return NEDrag(SearchNEsGrid, SearchNEsGrid->Cells(4, row).toStdString(),
                                                       TDragSourceKind::SearchNE);
                                     },
                                     [this](const TDrag&, QWidget*, QPoint) { SearchNEsGridEndDrag(); }});
    // The NE grid is shared with views_ so that drop targets elsewhere can read its current row.
    views_.SearchNEsGrid = SearchNEsGrid;

    // The pages point at the public sort-column fields. HeaderPress writes them through the
    // pointer, and DrawCell and the search checks read the same int. The tiles flag picks the kind
    // of search.
    tilesPage_ = {SearchTilesGrid, EditTile, &SearchTilesSortColumn, true};
    nesPage_ = {SearchNEsGrid, EditNE, &SearchNEsSortColumn, false};
    // ConnectPage captures &page in its lambdas. This works only because tilesPage_ and nesPage_
    // are members that never move for the window's lifetime.
    ConnectPage(tilesPage_);
    ConnectPage(nesPage_);
}

void TSearchResults::ConnectPage(TPage& page)
{
    // The runner is a child of the window and the fill a child of the grid, so Qt deletes both
    // with their parents.
    page.runner = new TSearchRunner(this);
    page.fill = new TSearchGridFill(*page.grid);
    connect(page.runner, &TSearchRunner::Progress, this, &TSearchResults::ShowProgress);
    // The sortColumn delivered here is the one the search started with. SearchFirstFound and
    // SearchFound compare it with the page's current one.
    connect(page.runner, &TSearchRunner::FirstFound, this,
            [this, &page](std::shared_ptr<const TSearchResult> rows, int sortColumn) {
                SearchFirstFound(page, std::move(rows), sortColumn);
            });
    connect(page.runner, &TSearchRunner::Found, this,
            [this, &page](std::shared_ptr<const TSearchResult> rows, int sortColumn) {
                SearchFound(page, std::move(rows), sortColumn);
            });
    // Either page's failure hides the bar only if neither runner still runs.
    connect(page.runner, &TSearchRunner::Failed, this, [this](const QString& message) {
        HideProgressWhenIdle();
        platform::vcl::ShowMessage(message.toStdString());
    });
}


// Qt deletes the child runners. The runner's destructor requests a stop of its workers and joins
// them before it returns.
TSearchResults::~TSearchResults() = default;

// The created edit, button and grid are handed back through the reference parameters. The returned
// page has no parent until addTab takes it.
QWidget* TSearchResults::BuildPage(QLineEdit*& edit, QToolButton*& button, TStringGrid*& grid, const char* editName,
                                   const char* buttonName, const char* gridName, int gridTag, const char* nameHeader)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    edit = new QLineEdit(page);
    edit->setObjectName(editName);
    // The window filters the edit's keys so that Return or Enter can start the search (see
    // eventFilter).
    edit->installEventFilter(this);
    row->addWidget(edit, 1);
    button = new QToolButton(page);
    button->setObjectName(buttonName);
    button->setText("Search");
    button->setIcon(QIcon(QPixmap::fromImage(pictures::ImagesButtons().DrawImage(pictures::biSearch))));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    row->addWidget(button);
    column->addLayout(row);

    grid = new TStringGrid(page);
    grid->setObjectName(gridName);
    grid->SetTag(gridTag);
    grid->SetColCount(kTileGridColumns);
    // Row 0 is the fixed header and row 1 the single data row an empty result keeps.
    grid->SetRowCount(2);
    grid->SetFixedCols(0);
    grid->SetFixedRows(1);
    grid->SetDefaultRowHeight(16);
    grid->SetGridLineWidth(0);
    grid->SetOptions(desktop::components::goRowSelect);
    grid->SetColor(kGridColor);
    // With default drawing off, every cell is painted by DrawCell.
    grid->SetDefaultDrawing(false);
    grid->viewport()->setCursor(Qt::PointingHandCursor);
    grid->SetCells(4, 0, nameHeader);
    grid->SetCells(5, 0, " Location");
    grid->SetCells(11, 0, " Date");
    // An empty list leaves the grid holding only the "none found" row.
    PutTileRows(*grid, {});
    column->addWidget(grid, 1);
    return page;
}

void TSearchResults::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TSearchResults::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // A closed window searches no more; rows already found still go into their grid.
    for (TPage* page : {&tilesPage_, &nesPage_})
        page->runner->Stop();
    // The bar is hidden at once, without waiting for HideProgressWhenIdle, since both runners were
    // just stopped.
    PBarTile->hide();
}

void TSearchResults::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

bool TSearchResults::eventFilter(QObject* watched, QEvent* event)
{
    // Only Return and Enter on the two edit boxes are taken. Every other key and object passes on
    // unchanged.
    if (event->type() == QEvent::KeyPress && (watched == EditTile || watched == EditNE)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            (watched == EditTile ? SearchTile : SearchNE)->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TSearchResults::FormShow()
{
    // The window is centred only on its first showing with a parent. Later showings keep wherever
    // the user moved it.
    if (!centred_ && parentWidget()) {
        centred_ = true;
        const QRect owner = parentWidget()->frameGeometry();
        // For example, an owner frame centred at (800, 450) and a 500 by 532 window give a
        // top-left of (550, 184).
        move(owner.center() - QPoint(width() / 2, height() / 2));
    }
    LayoutGrids();
    // Any other tag, such as 0, leaves the current page and both results as they were.
    if (tag_ == 1) {
        SearchPage->setCurrentWidget(TabSheet1);
        ClearResult(tilesPage_);
        EditTile->setFocus();
    } else if (tag_ == 2) {
        SearchPage->setCurrentWidget(TabSheet2);
        ClearResult(nesPage_);
        EditNE->setFocus();
    }
}

void TSearchResults::FormResize()
{
    LayoutGrids();
    // For example, a 501-pixel panel and a 75-pixel button put the button at x = 213.
    CloseButton->move(platform::vcl::Round((PanelBottom->width() - CloseButton->width()) / 2.0), CloseButton->y());
}

// Columns given 0 are hidden, column 3 is a 16-pixel icon column and column 4 (the name) is 200
// pixels wide.
void TSearchResults::LayoutGrids()
{
    // -1: the location, which takes the grid's width less 300 pixels, the
    // 300 counting a 60-pixel date column; -2: the date column, measured.
    static constexpr int kWidths[kTileGridColumns] = {0, 0, 0, 16, 200, -1, 0, 0, 0, 0, 0, -2, 0};
    for (TStringGrid* grid : {SearchTilesGrid, SearchNEsGrid}) {
        const int dateWidth = TileGridDateWidth(*grid);
        // Both grids take the location width from SearchTilesGrid's width. For example, a
        // 500-pixel grid and a 70-pixel date column give 500 - (240 + 70) = 190. std::max keeps a
        // narrow grid at 0 instead of a negative width.
        const int locationWidth = std::max(0, SearchTilesGrid->width() - (300 - 60 + dateWidth));
        for (int col = 0; col < kTileGridColumns; ++col)
            grid->SetColWidths(col, kWidths[col] == -1 ? locationWidth : kWidths[col] == -2 ? dateWidth : kWidths[col]);
    }
}

void TSearchResults::ShowProgress(int position, int maximum)
{
    // A maximum of at least 1 keeps the bar from a 0..0 range, which QProgressBar shows as busy.
    // The value is clamped so that a position past the maximum shows as full instead of being
    // ignored.
    PBarTile->setMaximum(std::max(1, maximum));
    PBarTile->setValue(std::min(position, PBarTile->maximum()));
}

void TSearchResults::HideProgressWhenIdle()
{
    // The bar is shared, so it stays visible while the other page's search still runs.
    if (!tilesPage_.runner->Running() && !nesPage_.runner->Running())
        PBarTile->hide();
}

bool TSearchResults::Searching() const
{
    for (const TPage* page : {&tilesPage_, &nesPage_})
        if (page->runner->Running())
            return true;
    return false;
}

void TSearchResults::ClearResult(TPage& page)
{
    // Stopping first moves the runner to a new generation, so rows of the old search can no longer
    // reach this fill.
    page.runner->Stop();
    page.firstRowsShown = false;
    // An empty pointer leaves result_ null, and the grid shows its "none found" row.
    page.fill->Start({});
    HideProgressWhenIdle();
}

void TSearchResults::SearchTileClick() { RunSearch(tilesPage_); }

void TSearchResults::SearchNEClick() { RunSearch(nesPage_); }

void TSearchResults::RunSearch(TPage& page)
{
    // The result is cleared at once; the search runs on a worker and its rows
    // arrive later (SearchFound). A search of the page still running stops.
    // The worker lets go of the result shown before.
    std::shared_ptr<const void> shown = page.fill->GiveUpResult();
    ClearResult(page);
    // The bar is set to zero before it shows so that the last search's position never appears.
    PBarTile->setValue(0);
    PBarTile->show();
    const std::string text = page.edit->text().toStdString();
    // The sort column at start time goes to the worker so that it sorts there. It comes back with
    // the rows for the checks in SearchFirstFound and SearchFound.
    page.runner->Start(SearchRequest(desk_, page.tiles ? TSearchKind::Tiles : TSearchKind::NEs, text),
                       *page.sortColumn, std::move(shown));
}

void TSearchResults::SearchFirstFound(TPage& page, std::shared_ptr<const TSearchResult> rows, int sortColumn)
{
    // Rows sorted by a column no longer chosen wait for the whole result.
    if (sortColumn != *page.sortColumn)
        return;
    // RunSearch already emptied the grid, so the first rows start it afresh. SearchFound later
    // continues from them.
    page.fill->Start(std::move(rows));
    page.firstRowsShown = true;
}

void TSearchResults::SearchFound(TPage& page, std::shared_ptr<const TSearchResult> rows, int sortColumn)
{
    HideProgressWhenIdle();
    // std::exchange reads the flag and resets it in one step, so a stale true cannot carry into
    // the next search.
    const bool continues = std::exchange(page.firstRowsShown, false);
    // The sort column was changed while the search ran.
    if (sortColumn != *page.sortColumn) {
        // The result is copied and re-sorted here on the window's thread. For example, a search
        // started by column 4 whose date header (11) was pressed meanwhile shows by date. Start is
        // used because the order no longer matches any first rows shown.
        auto sorted = std::make_shared<TSearchResult>(*rows);
        sorted->Sort(*page.sortColumn);
        page.fill->Start(std::move(sorted));
        return;
    }
    // Continue keeps the position and any drop-changed rows of the first rows shown. Without first
    // rows, the grid is filled afresh.
    if (continues)
        page.fill->Continue(std::move(rows));
    else
        page.fill->Start(std::move(rows));
}

bool TSearchResults::HeaderPress(TPage& page, int x, int y)
{
    int col = -1;
    int row = -1;
    page.grid->MouseToCell(x, y, col, row);
    if (row != 0 || !IsSortColumn(col))
        return false;
    *page.sortColumn = col;
    // The grid no longer holds the search's first rows as they came.
    page.firstRowsShown = false;
    const int current = page.grid->Row();
    // Rows() includes what drops changed, so re-sorting keeps those changes. The current row keeps
    // its index, not its item.
    auto rows = std::make_shared<TSearchResult>(page.fill->Rows());
    rows->Sort(col);
    page.fill->Start(std::move(rows));
    // Start makes row 1 current, so the earlier index is restored, clamped to the last row.
    page.grid->SetRow(std::min(current, page.grid->RowCount() - 1));
    page.grid->Invalidate();
    return true;
}

void TSearchResults::SearchTilesGridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (HeaderPress(tilesPage_, x, y))
        return;
    // Presses below the header take the path shared by every tile grid.
    TileGridPress(views_, drags_, *SearchTilesGrid, button, shift, x, y);
}

void TSearchResults::SearchTilesGridDblClick()
{
    // With no TileViews set, a double click opens nothing.
    if (TileViews)
        OpenGridTile(desk_, *SearchTilesGrid, *TileViews);
}

void TSearchResults::SearchNEsGridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    // Any new press cancels a pending NE drag before anything else is decided.
    TimerDragTree->stop();
    if (HeaderPress(nesPage_, x, y))
        return;
    // A press held on an NE row for the timer's 100 ms starts its drag.
    int col = -1;
    int row = -1;
    SearchNEsGrid->MouseToCell(x, y, col, row);
    // Only a left press on a data row that is already current, and not empty in column 0, arms the
    // 100 ms hold.
    if (button == Qt::LeftButton && row >= 1 && row == SearchNEsGrid->Row() && !SearchNEsGrid->Cells(0, row).isEmpty())
        TimerDragTree->start();
}

// A release within the 100 ms cancels the drag.
void TSearchResults::SearchNEsGridMouseUp() { TimerDragTree->stop(); }

void TSearchResults::TimerDragTreeTimer()
{
    TimerDragTree->stop();
    // BeginDrag uses the source function registered in the constructor, which builds the drag from
    // the grid's current row.
    drags_.BeginDrag(SearchNEsGrid);
}

// The drag service reaches this through the end callback registered in the constructor.
void TSearchResults::SearchNEsGridEndDrag() { emit NEDragEnded(); }

void TSearchResults::CloseButtonClick() { close(); }

void TSearchResults::SearchTilesGridDrawCell(int col, int row, const QRect& rect)
{
    DrawCell(*SearchTilesGrid, SearchTilesSortColumn, false, col, row, rect);
}

void TSearchResults::SearchNEsGridDrawCell(int col, int row, const QRect& rect)
{
    DrawCell(*SearchNEsGrid, SearchNEsSortColumn, true, col, row, rect);
}

void TSearchResults::DrawCell(TStringGrid& grid, int sortColumn, bool neIcons, int col, int row, const QRect& rect)
{
    // Columns 0 and 1 have zero width (LayoutGrids) and are never painted.
    if (col == 0 || col == 1)
        return;
    auto& canvas = grid.Canvas();
    if (row == 0) {
        QFont font = canvas.Painter().font();
        // The header of the column the grid is sorted by is drawn bold.
        font.setBold(col == sortColumn);
        canvas.Painter().setFont(font);
        canvas.BrushColor = kResultsHeaderBack;
        canvas.FontColor = kResultsHeaderText;
        canvas.TextRect(rect, rect.left() + 2, rect.top() + 2, grid.Cells(col, row));
        return;
    }
    // Data rows as in every tile grid: the current row's colours, the kind
    // icon, the name, the location and the date.
    DrawTileGridCell(grid, col, row, rect);
    // In the NE grid, column 3 is repainted over what DrawTileGridCell drew: it is cleared, then
    // the ImageNE pixmap is drawn wherever the cell has text.
    if (neIcons && col == 3) {
        canvas.FillRect(rect);
        if (!grid.Cells(col, row).isEmpty())
            canvas.Painter().drawPixmap(rect.topLeft(), ImageNE->pixmap());
    }
}
