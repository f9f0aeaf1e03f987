// TSpillPage: the thumbnail grids of the lines and the stack grid: drawing,
// pressing, double-clicking, dragging tiles out and dropping onto them.
#include <QAction>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

#include "desktop/components/StringGrid.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/JpegFile.h"
#include "desktop/store/OpenTiles.h"
#include "desktop/store/SpillLines.h"
#include "desktop/store/TileGrids.h"
#include "desktop/store/TileRecords.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "desktop/ui/viewers/TileViewers.h"
#include "desktop/ui/views/SpillLayout.h"
#include "desktop/ui/views/SpillPage.h"
#include "platform/vcl/Dialogs.h"

namespace views {

using desktop::components::TStringGrid;
using platform::vcl::RowGrid;

namespace {

const QColor kCurrentGround(242, 242, 242);
const QColor kOtherGround(196, 196, 196);
const QColor kSelectionFrame(0, 158, 255);
// The Tag of the search window's tile grid among the tile grids.
constexpr int kSearchTilesGridTag = 4;

// True only for a drag with no drag object whose source is a TStringGrid, that is, a plain row
// drag from a tile grid; such a drag is the only one that moves a tile in the drop handler.
bool IsStringGridSource(const TDrag& drag)
{
    return !drag.Object && qobject_cast<TStringGrid*>(drag.Source.data()) != nullptr;
}

}  // namespace

// Wires the five line grids (1..5) and the stack grid (6) to the shared handlers; each lambda
// captures its own `line`, so one handler serves all six grids.
void TSpillPage::ConnectGrids()
{
    for (int line = 1; line <= 6; ++line) {
        TStringGrid* grid = line == 6 ? SpillGridTiles6 : Lines[line - 1].ThumbGrid;
        // With default drawing off, SpillGridTilesDrawCell paints every cell itself, ground
        // included.
        grid->SetDefaultDrawing(false);
        // The stack grid's ground is the current line's colour (kCurrentGround), so its pictures
        // get the lighter shadow and its ground counts as ground in drop tests.
        if (line == 6) {
            grid->SetFixedCols(0);
            grid->SetFixedRows(0);
            grid->SetColCount(1);
            grid->SetRowCount(1);
            grid->SetOptions(0);
            grid->SetColor(platform::vcl::RgbToColor(242, 242, 242));
            grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            grid->setContextMenuPolicy(Qt::CustomContextMenu);
        }
        connect(grid, &TStringGrid::OnDrawCell, this,
                [this, line](int col, int row, const QRect& rect, unsigned) { SpillGridTilesDrawCell(line, col, row, rect); });
        connect(grid, &TStringGrid::OnMouseDown, this,
                [this, line](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                    if (line == 6)
                        SpillGridTiles6MouseDown(button, x, y);
                    else
                        SpillGridTilesMouseDown(line, button, x, y);
                });
        connect(grid, &TStringGrid::OnMouseMove, this,
                [this, line](Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y) {
                    SpillGridTilesMouseMove(line, buttons, x, y);
                });
        connect(grid, &TStringGrid::OnDblClick, this, [this, line] { SpillGridTilesDblClick(line); });
        // The stack grid opens PopupStackGrid and the lines open PopupTileGridSpill, which
        // UseTilePopup may have replaced; a popup not yet made opens nothing.
        connect(grid, &QWidget::customContextMenuRequested, this, [this, grid, line](const QPoint& pos) {
            QMenu* popup = line == 6 ? PopupStackGrid : PopupTileGridSpill;
            if (popup)
                popup->popup(grid->viewport()->mapToGlobal(pos));
        });
    }
}

// The service is kept for SpillGridTilesMouseMove, which begins drags through it and asks whether
// one is already running.
void TSpillPage::AttachDrags(TDragService& drags)
{
    drags_ = &drags;
    for (int line = 1; line <= 6; ++line) {
        TStringGrid* grid = line == 6 ? SpillGridTiles6 : Lines[line - 1].ThumbGrid;
        drags.AddSource(grid, {[this, line](QPoint) { return SpillGridTilesStartDrag(line); },
                               [this](const TDrag& drag, QWidget* target, QPoint at) {
                                   // The insertion marker's timer stops at every drag end, even
                                   // when no EndDrag is set.
                                   DragTimer->stop();
                                   if (EndDrag)
                                       EndDrag(drag, target, at);
                               }});
        // Acceptance differs between the lines and the stack grid, but every drop goes to
        // SpillGridTilesDragDrop with the grid's number.
        drags.AddTarget(grid, {[this, line](const TDrag& drag, QPoint) {
                                   return line == 6 ? SpillGridTiles6DragOver(drag)
                                                    : SpillGridTilesLinesDragOver(line, drag);
                               },
                               [this, line](const TDrag& drag, QPoint at) { SpillGridTilesDragDrop(line, drag, at); }});
    }
}

void TSpillPage::FillDragSideHooks()
{
    // The hooks share their names with this view's procedures, whose names they hide.
    TSpillDragSide& side = *this;
    // A line with no file list gets an empty grid of one row, so the drag side sees no tile rows,
    // since those start at row 1.
    side.FileList = [this](int line) {
        const TStringGrid* list = FileListOf(line);
        return list ? RowsOf(*list) : RowGrid(kSpillListColumns, 1);
    };
    side.StackList = [this](int line) {
        return line >= 1 && line <= 5 ? RowsOf(*Lines[line - 1].StackList) : RowGrid(kSpillListColumns, 1);
    };
    side.LineNE = [this](int line) { return SpillLineNE(line); };
    // Emitting the store's event lets every follower refill what shows the NE, this view's
    // ShowTilesOfNE among them, instead of refreshing one grid here.
    side.RefreshGridsShowingNE = [this](int neId) { emit desk_.Events().TilesOfNEChanged(neId); };
    side.SelectSpillLine = [this](int line) { SelectSpillLine(line); };
    side.OpenTileStack = [this](int line, int row) { OpenTileStack(line, row); };
    side.FillSpillLine = [this](int neId, int line) { FillSpillLine(neId, line, false); };
    side.StopDragTimer = [this] { DragTimer->stop(); };
    // Blanks the "L"/"R" marks that DragTimerTimer writes into the cells; the pictures do not
    // depend on cell text.
    side.ClearThumbCells = [this](int line) {
        TStringGrid* grid = line == 6 ? SpillGridTiles6 : (line >= 1 && line <= 5 ? Lines[line - 1].ThumbGrid : nullptr);
        if (!grid)
            return;
        for (int r = 0; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->ColCount(); ++c)
                grid->SetCells(c, r, QString());
    };
}

void TSpillPage::UseTilePopup(QMenu* popup)
{
    // A null popup, or the one already in use, is ignored, so "Change Video Frame" is never
    // appended twice and the live popup is not deleted.
    if (!popup || popup == PopupTileGridSpill)
        return;
    popup->addSeparator();
    popup->addAction(ChangeVideoFrame);
    delete PopupTileGridSpill;
    PopupTileGridSpill = popup;
}

// Reads `<ThumbnailsFolder><id>.jpg` through a per-tile cache. The stamp is the modification time
// in ms XORed with the file size, so a rewritten file gives a new stamp and is loaded again at the
// next draw. A load that fails leaves the picture null, so it is retried each time.
QImage TSpillPage::Thumbnail(int tileId) const
{
    const QFileInfo file(QString::fromStdString(desk_.ThumbnailsFolder + std::to_string(tileId) + ".jpg"));
    // A missing file drops the cache entry and returns a null image; callers then fall back to the
    // kind picture.
    if (!file.exists()) {
        thumbs_.erase(tileId);
        return {};
    }
    const qint64 stamp = file.lastModified().toMSecsSinceEpoch() ^ file.size();
    CachedThumb& cached = thumbs_[tileId];
    if (cached.picture.isNull() || cached.stamp != stamp) {
        cached.picture = LoadJpegFile(file.filePath().toStdString());
        cached.stamp = stamp;
    }
    return cached.picture;
}

void TSpillPage::SpillGridTilesDrawCell(int line, int col, int row, const QRect& rect)
{
    TStringGrid* grid = line == 6 ? SpillGridTiles6 : Lines[line - 1].ThumbGrid;
    const TStringGrid* list = FileListOf(line);
    QPainter& painter = grid->Canvas().Painter();
    const QColor ground = grid->ToQColor(grid->Color());
    painter.fillRect(rect, ground);
    // Maps the cell to a file-list row; row 0 is the header, and cells past the last tile keep
    // only the ground.
    const int k = spill::SpillCellTileIndex(col, row, grid->ColCount());
    if (k <= 0 || k >= list->RowCount())
        return;

    // The thumbnail, or the kind picture for a tile without one and for a stack's head.
    const int code = list->Cells(3, k).toInt();
    QImage picture;
    // A stack head always shows its kind picture; the kind list is indexed by the type code minus
    // one.
    if (code != ftStackHead)
        picture = Thumbnail(list->Cells(0, k).toInt());
    if (picture.isNull())
        picture = desktop::pictures::LargeTileList().DrawImage(code - 1);
    if (picture.isNull())
        return;
    const QRect d = spill::ThumbPictureRect(rect, picture.size(), SpillThumbSize, SpillThumbGap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(d, picture);

    // A shadow below and right of the picture, lighter on the current line.
    const bool current = ground == kCurrentGround;
    const int base = current ? 155 : 126;
    const int step = current ? 20 : 17;
    const int right = d.left() + d.width();
    const int bottom = d.top() + d.height();
    // Five one-pixel L-shaped lines, each one pixel further down and right. The greys run 155,
    // 175, 195, 215, 235 on the current line and 126, 143, 160, 177, 194 on the others.
    for (int i = 0; i < 5; ++i) {
        const int grey = base + i * step;
        painter.setPen(QColor(grey, grey, grey));
        painter.drawLine(d.left(), bottom + i, right + i, bottom + i);
        painter.drawLine(right + i, bottom + i, right + i, d.top() - 1);
    }

    // The selected cell's picture gets two blue frames with a white one inside.
    if (col == grid->Col() && row == grid->Row()) {
        painter.setPen(kSelectionFrame);
        painter.drawRect(d.adjusted(0, 0, -1, -1));
        painter.drawRect(d.adjusted(1, 1, -2, -2));
        painter.setPen(Qt::white);
        painter.drawRect(d.adjusted(2, 2, -3, -3));
    }
}

void TSpillPage::SpillGridTilesMouseDown(int line, Qt::MouseButton, int x, int y)
{
    // A line that shows no NE ignores presses.
    if (Lines[line - 1].NE <= 0)
        return;
    // The line becomes current first; the cell lookup below goes through CurrentSpillGrid.
    SelectSpillLine(line);
    SpillPressPoint = {x, y};
    int col = -1;
    int row = -1;
    CurrentSpillGrid->MouseToCell(x, y, col, row);
    // Column 0 or row 0 counts as a press beside the cells; the grid's selection then moves to
    // 0,0, so no picture is framed.
    if (col > 0 && row > 0) {
        CurrentSpillGrid->SetCol(col);
        CurrentSpillGrid->SetRow(row);
    } else {
        // A press beside every cell selects no picture.
        CurrentSpillGrid->SetCol(0);
        CurrentSpillGrid->SetRow(0);
    }
    SpillPressCell = {col, row};

    TStringGrid* list = Lines[line - 1].FileList;
    // A press outside every cell maps past the last row, and any index is at least 1. With a
    // header and three tiles (RowCount 4), such a press gives k = 4, so SpillPressOnTile is false
    // and no drag can start.
    int k = spill::SpillCellTileIndex(col, row, CurrentSpillGrid->ColCount());
    if (k < 0)
        k = list->RowCount();
    k = std::max(k, 1);
    CurrentSpillTile = k;
    SpillPressOnTile = k < list->RowCount();
    if (SpillPressOnTile)
        list->SetRow(k);

    SelectSpillLine(line);
    // The grid's Tag is its line number.
    EnableSpillTileMenu(k, CurrentSpillGrid->Tag());
    // The bound is the tile list's row count, not the file list's. Past it, the grid returns to
    // cell 1,1 and no stack opens.
    if (k >= SpillGridTiles->RowCount()) {
        CurrentSpillGrid->SetCol(1);
        CurrentSpillGrid->SetRow(1);
        SpillGridTiles->SetRow(1);
        return;
    }
    // The tile list selects the same tile by matching the id in column 0.
    const QString id = list->Cells(0, k);
    for (int r = 1; r < SpillGridTiles->RowCount(); ++r)
        if (SpillGridTiles->Cells(0, r) == id) {
            SpillGridTiles->SetRow(r);
            break;
        }
    OpenTileStack(line, k);
}

void TSpillPage::SpillGridTiles6MouseDown(Qt::MouseButton, int x, int y)
{
    SpillPressPoint = {x, y};
    int col = -1;
    int row = -1;
    SpillGridTiles6->MouseToCell(x, y, col, row);
    SpillPressCell = {col, row};
    const int k = std::max(spill::SpillCellTileIndex(col, row, SpillGridTiles6->ColCount()), 1);
    // The row and the line number 6 are what the drag start, the drag picture and the double-click
    // read.
    CurrentStackRow = k;
    CurrentSpillLine = 6;
    SpillPressOnTile = k < SpillGridFileList6->RowCount();
    if (SpillPressOnTile)
        SpillGridFileList6->SetRow(k);
    // The stack popup's "Change Video Frame" is enabled only for a pressed row whose type code is
    // a video type.
    if (ChangeVideoFrame3)
        ChangeVideoFrame3->setEnabled(SpillPressOnTile &&
                                      IsVideoType(SpillGridFileList6->Cells(3, k).toInt()));
}

void TSpillPage::SpillGridTilesMouseMove(int line, Qt::MouseButtons buttons, int x, int y)
{
    const bool shows = line == 6 ? SpillGridFileList6->RowCount() > 1 : Lines[line - 1].NE > 0;
    if (!shows || !(buttons & Qt::LeftButton) || !SpillPressOnTile)
        return;
    // A drag starts only after the mouse moves more than 5 px from the press on either axis. From
    // a press at (40,40), a move to (44,45) does nothing, while (46,40) starts one.
    if (std::abs(x - SpillPressPoint.x()) <= 5 && std::abs(y - SpillPressPoint.y()) <= 5)
        return;
    // Nothing starts without a drag service or while a drag is already running.
    if (!drags_ || drags_->Current())
        return;
    TStringGrid* grid = line == 6 ? SpillGridTiles6 : Lines[line - 1].ThumbGrid;
    SpillDragActive = true;
    // The timer's Tag tells DragTimerTimer which grid to mark.
    DragTimer->setProperty("Tag", line);
    DragTimer->start();
    // The press belongs to this drag alone: a later move starts no other.
    SpillPressOnTile = false;
    drags_->BeginDrag(grid, SpillPressPoint);
    // Once BeginDrag returns, the marker timer is stopped here as well.
    DragTimer->stop();
}

std::optional<TDrag> TSpillPage::SpillGridTilesStartDrag(int line)
{
    // The row is the one the last press stored; a row outside the file list's tiles yields no
    // drag.
    const int row = line == 6 ? CurrentStackRow : CurrentSpillTile;
    TStringGrid* list = FileListOf(line);
    if (!list || row < 1 || row >= list->RowCount())
        return std::nullopt;
    TTextDragObject object;
    object.Control = line == 6 ? SpillGridTiles6 : Lines[line - 1].ThumbGrid;
    object.DragText = "Howdy";
    object.ItemIndex = -1;
    object.SourceKind = TDragSourceKind::SpillTile;
    // Columns 14 and 15 hold the tile's thumbnail width and height, and column 3 its type code; a
    // stack head is dragged as a different item kind than a plain tile (3).
    object.ImageWidth = list->Cells(14, row).toInt();
    object.ImageHeight = list->Cells(15, row).toInt();
    object.GridRow = row;
    object.ItemKind = list->Cells(3, row).toInt() == ftStackHead ? kDragItemKindType23Tile : 3;
    TDrag drag;
    drag.Object = object;
    const QSize size = spill::SpillDragPictureSize({object.ImageWidth, object.ImageHeight}, SpillThumbSize);
    drag.Picture = PaintSpillDragImage(size.width(), size.height());
    drag.HotSpot = {0, 0};
    return drag;
}

QImage TSpillPage::PaintSpillDragImage(int width, int height) const
{
    // The picture is at least 1×1 and starts filled with magenta; it is returned that way when the
    // current row has no tile.
    QImage picture(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32);
    picture.fill(QColor(255, 0, 255));
    // The tile comes from CurrentSpillLine and that line's current row, not from the grid the drag
    // started on.
    const int line = CurrentSpillLine;
    const TStringGrid* list = FileListOf(line);
    const int row = line == 6 ? CurrentStackRow : CurrentSpillTile;
    if (!list || row < 1 || row >= list->RowCount())
        return picture;
    QImage tile = Thumbnail(list->Cells(0, row).toInt());
    if (tile.isNull())
        tile = desktop::pictures::LargeTileList().DrawImage(list->Cells(3, row).toInt() - 1);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The thumbnail is stretched over the whole picture, whatever its aspect ratio.
    painter.drawImage(picture.rect(), tile);
    return picture;
}

void TSpillPage::SpillGridTilesDblClick(int line)
{
    TStringGrid* list = FileListOf(line);
    const int row = line == 6 ? CurrentStackRow : CurrentSpillTile;
    // Without tile viewers, or on a row outside the list's tiles, a double-click opens nothing.
    if (!list || !TileViews || row < 1 || row >= list->RowCount())
        return;
    list->SetRow(row);
    TileViews->Show(OpenTileOfGridRow(desk_, TileViews->AppLink(), row, list->Cells(0, row).toStdString()));
}

bool TSpillPage::SpillGridTilesLinesDragOver(int line, const TDrag& drag) const
{
    // A plain row drag is taken only by a line that shows an NE. A drag object of kind 4 is taken
    // by any line; kinds 1 and 3 only by a line that shows an NE.
    const bool shows = Lines[line - 1].NE > 0;
    if (!drag.Object)
        return shows && IsStringGridSource(drag);
    const int kind = drag.Object->ItemKind;
    if (!shows)
        return kind == 4;
    return kind == 1 || kind == 3 || kind == 4;
}

bool TSpillPage::SpillGridTiles6DragOver(const TDrag& drag) const
{
    // The stack grid takes drag objects of kinds 1 and 3 only, never a plain row drag.
    return drag.Object && (drag.Object->ItemKind == 1 || drag.Object->ItemKind == 3);
}

void TSpillPage::SpillGridTilesDragDrop(int line, const TDrag& drag, QPoint at)
{
    TStringGrid* grid = line == 6 ? SpillGridTiles6 : Lines[line - 1].ThumbGrid;
    const int kind = TileGridKind(*grid);

    // An NE of the search window: the line shows it.
    if (drag.Object && drag.Object->SourceKind == TDragSourceKind::SearchNE) {
        auto* nes = qobject_cast<TStringGrid*>(drag.Object->Control.data());
        const int ne = nes ? nes->Cells(0, nes->Row()).toInt() : 0;
        if (ne > 0 && line <= 5) {
            FillTileGrid(views_, ne, kind);
            FillSpillLine(ne, line, false);
        }
        return;
    }

    // Where the drop landed, for the end of the drag: on a picture or on the
    // ground, and after which tile.
    const TStringGrid* list = FileListOf(line);
    // One pixel is sampled under the drop point; any colour other than the two grounds counts as a
    // tile. A drop on a shadow line of grey 155 therefore counts as on a tile.
    const QImage pixel = grid->viewport()->grab(QRect(at, QSize(1, 1))).toImage();
    const QColor colour = pixel.isNull() ? grid->ToQColor(grid->Color()) : pixel.pixelColor(0, 0);
    SpillDropOnTile = colour.rgb() != kCurrentGround.rgb() && colour.rgb() != kOtherGround.rgb();
    SpillDropLine = kind == 8 ? 6 : kind;
    // Shifting x left by the gap makes a drop in the gap before a picture count for that picture's
    // cell; x below 0 gives position 0, before the first tile.
    int x = at.x() - SpillThumbGap;
    bool beforeFirst = false;
    if (x < 0) {
        x = 0;
        beforeFirst = true;
    }
    int col = -1;
    int row = -1;
    grid->MouseToCell(x, at.y(), col, row);
    // A drop beside every cell counts as after the last tile. With three tiles (RowCount 4), the
    // position is 3.
    const int k = col == -1 || row == -1 ? list->RowCount() - 1 : spill::SpillCellTileIndex(col, row, grid->ColCount());
    SpillDropPosition = beforeFirst ? 0 : std::min(k, list->RowCount() - 1);

    // A tile row of a tile grid moves here at once.
    if (!IsStringGridSource(drag))
        return;
    auto* source = qobject_cast<TStringGrid*>(drag.Source.data());
    const int tileId = source->Cells(0, source->Row()).toInt();
    // A drop on the stack grid goes to the tile list's NE.
    const int ne = line == 6 ? TileList.NE : Lines[line - 1].NE;
    auto& tiles = desk_.Data().TileSearch;
    // The tile must be found by ID in the store's TileSearch data; a zero id or a missing NE
    // changes nothing.
    if (tileId == 0 || ne <= 0 || !tiles.Locate("ID", tileId))
        return;
    // A tile of the NE already changes nothing: asked before any order moves.
    if (tiles.FieldByName("Parent_id").AsInteger() == ne) {
        platform::vcl::ShowMessage("Already exists in this Knowledge Element");
        return;
    }
    // On a line, the later tiles' orders are shifted from the drop position, and the tile takes
    // the returned order; on the stack grid it takes order 0.
    const int order =
        line == 6 ? 0
                  : ShiftTileOrder(desk_, RowsOf(*Lines[line - 1].FileList), RowsOf(*Lines[line - 1].StackList),
                                   SpillDropPosition);
    // The lists that show the tile's old or new NE follow the store's event.
    if (RelocateTile(desk_, tileId, ne, order) == 0)
        return;
    // The search window's grid shows the tile's new NE name in its column 5 at once.
    if (source->Tag() == kSearchTilesGridTag)
        source->SetCells(5, source->Row(), "NE: " + QString::fromStdString(CurrentNEName(desk_, ne)));
}

// Marks the drag's source grid with "L" and "R" around the mouse. Every cell outside the mouse's
// row is blanked, and a mouse outside the grid (row -1) blanks them all.
void TSpillPage::DragTimerTimer()
{
    if (!SpillDragActive)
        return;
    const int line = DragTimer->property("Tag").toInt();
    TStringGrid* grid = line == 6 ? SpillGridTiles6 : (line >= 1 && line <= 5 ? Lines[line - 1].ThumbGrid : nullptr);
    if (!grid)
        return;
    const QPoint at = grid->viewport()->mapFromGlobal(QCursor::pos());
    int col = -1;
    int row = -1;
    grid->MouseToCell(at.x(), at.y(), col, row);
    // "L" left of the column under the mouse, "R" right of it; the cell under
    // the mouse by which half the mouse is in.
    for (int r = 0; r < grid->RowCount(); ++r) {
        for (int c = 0; c < grid->ColCount(); ++c) {
            QString mark;
            if (r == row) {
                if (c < col) {
                    mark = "L";
                } else if (c > col) {
                    mark = "R";
                } else {
                    const QRect cell = grid->CellRect(c, r);
                    // In a 60-pixel-wide cell with the mouse 40 px from its left edge, 40 > 30
                    // gives "L".
                    mark = at.x() - cell.left() > cell.width() / 2 ? "L" : "R";
                }
            }
            // Only cells whose mark changes are written.
            if (grid->Cells(c, r) != mark)
                grid->SetCells(c, r, mark);
        }
    }
}

}  // namespace views
