/*
 * Shows the tiles of one NE in the 13-column string grids and keeps the trees, titles and buttons
 * around them in step. The store's rows are turned into a QString table once, and every grid
 * filled from it shares that table through TSharedTileTexts instead of holding its own cells.
 * FillTileGrid marks the current tree, colours the trees, fills the title and grid, and then emits
 * TileListFilled. While that signal runs, fillUnderWay points at the rows just read, so
 * FillTileRows for the same desk and NE reuses them. TKeepShownTileLists saves the state a fill
 * moves and puts it back, and the rest lays out, paints and classifies the grids.
 */
#include "desktop/ui/trees/TileGridViews.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QStyle>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/StringGrid.h"
#include "desktop/components/TextWidths.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/TileRecords.h"
#include "desktop/ui/trees/DeskViews.h"

using desktop::components::TGridRowTexts;
using desktop::components::TStringGrid;
using platform::vcl::RgbToColor;

namespace {


// Tree colours while a grid is filled.
constexpr platform::vcl::TColor kFilledTreeColor = RgbToColor(239, 244, 235);
// Only trees 0 to 17 take this colour; higher indices keep theirs unless they are the tree being
// filled.
constexpr platform::vcl::TColor kOtherTreeColor = RgbToColor(222, 227, 218);

// Cell colours.
const QColor kHeaderBack(255, 213, 194);
const QColor kHeaderText(86, 0, 0);
const QColor kCurrentBack(0, 67, 33);
const QColor kCurrentText(253, 255, 234);

// The first `count` characters of a UTF-8 text.
std::string LeftChars(const std::string& text, int count)
{
    // Cuts by QString units rather than by bytes of the UTF-8 text, then converts back to UTF-8.
    return QString::fromStdString(text).left(count).toStdString();
}

// Null entries of NETreeTable are skipped. The filled tree gets the filled colour, and every other
// tree up to index 17 gets the other colour.
void ColourTrees(TDeskViews& views, int treeIndex)
{
    for (int i = 0; i < kNETreeCount; ++i) {
        if (!views.NETreeTable[i])
            continue;
        if (i == treeIndex)
            views.NETreeTable[i]->SetColor(kFilledTreeColor);
        else if (i <= 17)
            views.NETreeTable[i]->SetColor(kOtherTreeColor);
    }
}

// The rows of a fill under way while it tells the tile list window: the
// window shows the same NE's rows, read a moment ago, and takes them from
// here instead of reading them again.
// The texts of tile rows as the grids hold them.
using TTileTexts = std::vector<TTileGridTexts>;

// Copies only the columns that both the store row and the fixed-size text row have. Columns a
// short store row lacks stay empty QStrings, and extra store columns are dropped.
TTileTexts TileTexts(const std::vector<TTileGridRow>& rows)
{
    TTileTexts texts(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t col = 0; col < texts[i].size() && col < rows[i].size(); ++col)
            texts[i][col] = QString::fromStdString(rows[i][col]);
    return texts;
}

// The rows' texts as the grids read them: grids filled from the same rows
// share one table instead of a cell each.
class TSharedTileTexts final : public TGridRowTexts {
public:
    explicit TSharedTileTexts(std::shared_ptr<const TTileTexts> rows) : rows_(std::move(rows)) {}
    // An index past the table or a column outside 0..kTileGridColumns-1 gives an empty text rather
    // than reading out of range.
    QString Text(size_t index, int col) const override
    {
        return index < rows_->size() && col >= 0 && col < kTileGridColumns ? (*rows_)[index][static_cast<size_t>(col)]
                                                                            : QString();
    }

private:
    // Shared with every other grid filled from the same rows and with fillUnderWay, so the table
    // lives as long as the last of them.
    std::shared_ptr<const TTileTexts> rows_;
};

// Two rows, the header and "none found" in row 1, then the rows' texts from
// row 1 on, read from the shared table.
void PutTileTexts(TStringGrid& grid, const std::shared_ptr<const TTileTexts>& rows)
{
    if (grid.ColCount() < kTileGridColumns)
        grid.SetColCount(kTileGridColumns);
    // The previous shared table is dropped before the row count is reset, so the grid never pairs
    // the new count with old rows.
    grid.SetRowTexts(nullptr, 0);
    grid.SetRowCount(2);
    grid.SetFixedRows(1);
    for (int col = 0; col < grid.ColCount(); ++col)
        grid.SetCells(col, 1, QString());
    // Column 4 is the tile name column, so "none found" shows where a name would. It stays visible
    // only when no table is installed after it.
    grid.SetCells(4, 1, kNoTilesFound);
    if (!rows->empty())
        grid.SetRowTexts(std::make_shared<TSharedTileTexts>(rows), static_cast<int>(rows->size()));
    // Row 1, the first row below the header, becomes current whether it holds a tile or "none
    // found".
    grid.SetRow(1);
}

// The rows of the fill whose TileListFilled signal is being emitted, with the desk and NE they
// belong to.
struct TFillUnderWay {
    const TDesktop* desk = nullptr;
    int neId = 0;
    std::shared_ptr<const TTileTexts> rows;
};
// Non-null only while FillTileGrid emits TileListFilled, and then it points at that call's stack
// object. A nested fill stacks over it and gives the outer one back.
const TFillUnderWay* fillUnderWay = nullptr;

}  // namespace

// Unlike FillTileRows, this leaves cell (0, 0) alone, so the grid's NE id is not set.
void PutTileRows(TStringGrid& grid, const std::vector<TTileGridRow>& rows)
{
    PutTileTexts(grid, std::make_shared<const TTileTexts>(TileTexts(rows)));
}

// The reuse needs both the same desk and the same NE, so a handler for another NE still reads its
// own rows.
void FillTileRows(TDesktop& desk, TStringGrid& grid, int neId)
{
    if (fillUnderWay && fillUnderWay->desk == &desk && fillUnderWay->neId == neId)
        PutTileTexts(grid, fillUnderWay->rows);
    else
        PutTileTexts(grid, std::make_shared<const TTileTexts>(ReadTileGridTexts(desk, neId, CurrentNEName(desk, neId))));
    // Column 0 of the header row keeps the NE id, and it is written after the rows because
    // PutTileTexts leaves it unset.
    grid.SetCells(0, 0, QString::number(neId));
}

void TTileList::Attach(TStringGrid* grid, QLabel* title, QWidget* page)
{
    grid_ = grid;
    title_ = title;
    // page_ is a QPointer, so OnScreen answers false once the page has been destroyed.
    page_ = page;
}

void TTileList::Show(int treeIndex, const std::string& caption, const std::string& name, int neId)
{
    // NE is set even when there is no title label, so CabinetTileListNE and SpillTileListNE still
    // report it.
    NE = neId;
    if (title_)
        title_->setText(QString::fromStdString(caption));
    if (Shown)
        Shown(treeIndex, name, neId);
}

bool TTileList::OnScreen() const
{
    // The page counts as on screen only when its direct parent is a QStackedWidget showing it. A
    // page placed anywhere else is never on screen.
    const auto* notebook = page_ ? qobject_cast<QStackedWidget*>(page_->parentWidget()) : nullptr;
    return notebook && notebook->currentWidget() == page_;
}

int CabinetTileListNE(const TDeskViews& views) { return views.CabinetTileList ? views.CabinetTileList->NE : 0; }

int SpillTileListNE(const TDeskViews& views) { return views.SpillTileList ? views.SpillTileList->NE : 0; }

TStringGrid* TileListGrid(const TDeskViews& views, int tag)
{
    // Any tag other than 1 picks the cabinet list.
    const TTileList* list = tag == 1 ? views.SpillTileList : views.CabinetTileList;
    return list ? list->Grid() : nullptr;
}

void SetCurrentNETree(TDeskViews& views, int treeIndex)
{
    // An index in range whose table entry is null also leaves no tree current.
    views.CurrentNETree = treeIndex >= 0 && treeIndex < kNETreeCount ? views.NETreeTable[treeIndex] : nullptr;
}

int CurrentNETreeIndex(const TDeskViews& views)
{
    // A tree's index in NETreeTable is its Tag.
    if (!views.CurrentNETree)
        return -1;
    // The search runs linearly, and a current tree that is not in the table gives -1.
    for (int i = 0; i < kNETreeCount; ++i)
        if (views.NETreeTable[i] == views.CurrentNETree)
            return i;
    return -1;
}

void FillTileGrid(TDeskViews& views, int neId, int treeIndex)
{
    // Before the tile grids are ready, nothing changes: not the current tree, the colours, the
    // title nor the button.
    if (!views.TileGridsReady)
        return;
    TDesktop& desk = views.Desk();
    const std::string name = CurrentNEName(desk, neId);
    SetCurrentNETree(views, treeIndex);
    ColourTrees(views, treeIndex);
    // The spill trees enable the up-one-level button. Among the cabinet view's trees, only the
    // cabinet tree itself disables it.
    const bool spill = treeIndex >= kFirstSpillTree && treeIndex <= kLastSpillTree;
    TTileList* list = nullptr;
    if (spill) {
        list = views.SpillTileList;
        emit views.UpOneLevelEnabled(true);
    } else if (treeIndex == kCabTreeIndex || (treeIndex >= kFirstConfigTree && treeIndex <= kLastConfigTree)) {
        list = views.CabinetTileList;
        emit views.UpOneLevelEnabled(treeIndex != kCabTreeIndex);
    } else {
        // Indices outside both ranges get no title or Tree change, but the grid below is still
        // chosen by tag 0 and so fills the cabinet grid.
        emit views.UpOneLevelEnabled(false);
    }
    if (list) {
        list->Tree = treeIndex;
        // The title's caption is the name cut to 20 characters, while Shown gets the whole name.
        list->Show(treeIndex, LeftChars(name, 20), name, neId);
    }
    // The rows are read once and shared by this grid and by any grid a TileListFilled handler
    // fills for the same NE.
    const auto rows = std::make_shared<const TTileTexts>(ReadTileGridTexts(desk, neId, name));
    if (TStringGrid* grid = TileListGrid(views, spill ? 1 : 0)) {
        PutTileTexts(*grid, rows);
        grid->SetCells(0, 0, QString::number(neId));
    }
    // The opening of a desk or bench NE item shows the tile list window itself; every fill hands it the NE.
    const TFillUnderWay underWay{&desk, neId, rows};
    // The destructor puts the outer pointer back even when a handler throws, so fillUnderWay never
    // outlives `underWay`.
    struct TRestore {
        const TFillUnderWay* outer;
        ~TRestore() { fillUnderWay = outer; }
    } restore{std::exchange(fillUnderWay, &underWay)};
    emit views.TileListFilled(neId);
}

// Ids of 0 or less do nothing. A live NE is one found in NESearch with stop_time 0, and Locate
// leaves NESearch's cursor on that row.
void RefillTileList(TDeskViews& views, int neId, int treeIndex, int gridTag)
{
    if (neId <= 0)
        return;
    auto& nes = views.Desk().Data().NESearch;
    if (nes.Locate("ID", neId) && nes.FieldByName("stop_time").AsFloat() == 0) {
        FillTileGrid(views, neId, treeIndex);
        return;
    }
    // A gone or stopped NE only has its rows read again into the grid picked by gridTag. Its
    // title, Tag, tree colours and button stay as they were.
    if (!views.TileGridsReady)
        return;
    if (TStringGrid* grid = TileListGrid(views, gridTag))
        FillTileRows(views.Desk(), *grid, neId);
}

namespace {

// The colour of the tree whose NE a tile list shows.
constexpr platform::vcl::TColor kHighlightedTree = platform::vcl::RgbToColor(239, 244, 235);

}  // namespace

// Without a list, the saved trees fall back to the cabinet tree and the first spill tree. The
// current tree is saved as its index.
TKeepShownTileLists::TKeepShownTileLists(TDeskViews& views)
    : views_(views),
      cabinetTree_(views.CabinetTileList ? views.CabinetTileList->Tree : kCabTreeIndex),
      spillTree_(views.SpillTileList ? views.SpillTileList->Tree : kFirstSpillTree),
      currentTree_(CurrentNETreeIndex(views)),
      currentTileGrid_(views.CurrentTileGrid)
{
}

// The saved grid is held in a QPointer, so a grid destroyed meanwhile comes back as none.
TKeepShownTileLists::~TKeepShownTileLists()
{
    if (views_.CabinetTileList)
        views_.CabinetTileList->Tree = cabinetTree_;
    if (views_.SpillTileList)
        views_.SpillTileList->Tree = spillTree_;
    SetCurrentNETree(views_, currentTree_);
    views_.CurrentTileGrid = currentTileGrid_;
    // The tree of the tile list on screen is highlighted again.
    const int tree = views_.CabinetTileList && views_.CabinetTileList->OnScreen() ? cabinetTree_
                     : views_.SpillTileList && views_.SpillTileList->OnScreen() ? spillTree_
                                                                                 : -1;
    // Only that tree is recoloured, and the other trees keep the colours the refills gave them.
    if (tree >= 0 && views_.NETreeTable[static_cast<size_t>(tree)])
        views_.NETreeTable[static_cast<size_t>(tree)]->SetColor(kHighlightedTree);
}

void SetupTileGridColumns(TStringGrid& grid)
{
    // A width of 0 hides a column. Column 3 holds the kind picture, 4 the tile name and 11 the
    // date, whose 60 is replaced by the measured width.
    static constexpr int kWidths[kTileGridColumns] = {0, 0, 0, 16, 268, 0, 0, 0, 0, 0, 0, 60, 0};
    grid.SetColCount(kTileGridColumns);
    // At least two rows are kept so that row 1 below the fixed header exists.
    if (grid.RowCount() < 2)
        grid.SetRowCount(2);
    grid.SetFixedCols(0);
    grid.SetFixedRows(1);
    grid.SetCells(2, 0, QString());
    grid.SetCells(3, 0, QString());
    grid.SetCells(4, 0, "  Tile Name");
    grid.SetCells(5, 0, "  NE Name");
    grid.SetCells(11, 0, " Date");
    for (int col = 0; col < kTileGridColumns; ++col)
        grid.SetColWidths(col, col == 11 ? TileGridDateWidth(grid) : kWidths[col]);
    // With default drawing off, every cell is painted by DrawTileGridCell from OnDrawCell.
    grid.SetDefaultDrawing(false);
}

int TileGridDateWidth(const TStringGrid& grid)
{
    // Measures a date and the header text of column 11 in the grid's font, 2 pixels in, with 60
    // pixels as the floor.
    return desktop::components::DateColumnWidth(grid.font(), grid.Cells(11, 0), 2, 60);
}

int TileListSlack(const TStringGrid& grid)
{
    // The list's frame, its vertical scroll bar and the lines after the three shown columns.
    const int scrollBar = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
    // For example, a frame of 1, a scroll bar of 16 and grid lines of 1 give 2 + 16 + 3 = 21
    // pixels. Any sum below 20 gives 20.
    return std::max(20, 2 * grid.frameWidth() + scrollBar + 3 * grid.GridLineWidth());
}

void FitTileListColumns(TStringGrid& grid)
{
    const int dateWidth = TileGridDateWidth(grid);
    grid.SetColWidths(3, 16);
    grid.SetColWidths(11, dateWidth);
    // For example, a 400-pixel grid with a 70-pixel date column and a slack of 21 gives the name
    // column 400 − 16 − 70 − 21 = 293. A grid narrower than that clamps it to 0.
    grid.SetColWidths(4, std::max(0, grid.width() - 16 - dateWidth - TileListSlack(grid)));
}

void DrawTileGridCell(TStringGrid& grid, int col, int row, const QRect& rect)
{
    // Columns 0 and 1 are not painted at all.
    if (col == 0 || col == 1)
        return;
    auto& canvas = grid.Canvas();
    QFont font = canvas.Painter().font();
    // The painter's font carries over between cells, so the bold of the header's sort column is
    // reset for each one.
    font.setBold(false);
    canvas.Painter().setFont(font);
    const int x = rect.left() + 2;
    const int y = rect.top() + 2;
    if (row == 0) {
        canvas.BrushColor = kHeaderBack;
        canvas.FontColor = kHeaderText;
        // The tile name header is drawn bold with "> " before its text.
        if (col == 4) {
            // The sort column of every grid.
            font.setBold(true);
            canvas.Painter().setFont(font);
            canvas.TextRect(rect, x, y, "> " + grid.Cells(col, row));
        } else {
            canvas.TextRect(rect, x, y, grid.Cells(col, row));
        }
        return;
    }
    // Only the grid's current row gets the current colours. All other body rows use the grid's own
    // colour with black text.
    if (row == grid.Row()) {
        canvas.BrushColor = kCurrentBack;
        canvas.FontColor = kCurrentText;
    } else {
        canvas.BrushColor = grid.ToQColor(grid.Color());
        canvas.FontColor = Qt::black;
    }
    switch (col) {
    case 3:
        canvas.FillRect(rect);
        // An empty cell is a row without a tile ("none found", the spare rows
        // of a grid not filled yet): no picture. Text that is not a number
        // draws the icon of code 0.
        if (!grid.Cells(col, row).isEmpty())
            canvas.Painter().drawPixmap(rect.topLeft(),
                                        desktop::pictures::KindPicture16(grid.Cells(col, row).toInt()));
        // Column 3 has no text drawn, only the fill and the picture of the kind code it holds.
        break;
    case 4:
    case 5:
        canvas.TextRect(rect, x, y, grid.Cells(col, row));
        break;
    case 11:
        // Only the first 10 characters of the date text are drawn.
        canvas.TextRect(rect, x, y, grid.Cells(col, row).left(10));
        break;
    default:
        // Every other column is filled blank, so its text never shows.
        canvas.FillRect(rect);
        break;
    }
}

int TileGridMouseDown(TDeskViews& views, TStringGrid& grid, int x, int y)
{
    // The grid becomes CurrentTileGrid even when the press lands on the header or outside the
    // cells.
    views.CurrentTileGrid = &grid;
    int col = -1;
    int row = -1;
    grid.MouseToCell(x, y, col, row);
    // A press on the header (row 0) or off the cells (-1) leaves the current row as it was.
    if (row > 0)
        grid.SetRow(row);
    return row;
}

int TileGridKind(const TStringGrid& grid)
{
    const QString name = grid.objectName();
    // Any name with this prefix other than the two exact ones returns the grid's Tag. For example,
    // "SpillGridTiles3" with Tag 3 gives 3.
    if (name.left(14) == "SpillGridTiles") {
        if (name == "SpillGridTiles")
            return 6;
        if (name == "SpillGridTiles6")
            return 8;
        return grid.Tag();
    }
    if (name.left(12) == "CabGridTiles")
        return 7;
    return 0;
}
