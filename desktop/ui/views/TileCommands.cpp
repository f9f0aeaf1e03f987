/*
 * Turns string grids into tile grids and carries out their popup commands. AttachTileGrid sets a
 * grid's Tag by its name (1 for "SpillGridTiles", 0 for "CabGridTiles..."), then hands it to
 * AttachSharedHandlers for columns, painting, press, move, release, drag source and double-click.
 * It then adds the popup menu and an event filter on the viewport for drops from outside the
 * program. The popup commands act on views_.CurrentTileGrid and its current row, so the grid and
 * row a command sees are whatever was made current before the menu opened. New tiles, from the
 * file dialog or a drop, are followed by TilesOfNEChanged for their NE.
 */
#include "desktop/ui/views/TileCommands.h"

#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QDir>
#include <QStandardPaths>
#include <QPainter>
#include <QUrl>
#include <QWidget>

#include <optional>

#include "desktop/components/StringGrid.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/OpenTiles.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "desktop/store/TileRecords.h"
#include "desktop/store/TileText.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/viewers/TileViewers.h"
#include "platform/paths/Paths.h"
#include "platform/vcl/Dialogs.h"
#include "desktop/ui/trees/DeskViews.h"

using desktop::components::TStringGrid;
namespace vcl = platform::vcl;

namespace {

// Used only when painting the grid that TileListGrid(views_, 0) returns: the fill behind its icon
// column and header row, and the header text colour.
const QColor kHeaderBack(255, 213, 194);
const QColor kHeaderText(86, 0, 0);

// The tile row the commands act on: the current row of CurrentTileGrid, or
// none (after "Select a Tile first") when that row holds no tile.
TStringGrid* GridWithTileRow(const TDeskViews& views)
{
    // Column 3 holds the tile's kind number and column 0 its id, so an empty column 3 marks a row
    // with no tile. A missing grid returns null with no message.
    TStringGrid* grid = views.CurrentTileGrid;
    if (!grid)
        return nullptr;
    if (grid->Cells(3, grid->Row()).isEmpty()) {
        vcl::ShowMessage("Select a Tile first");
        return nullptr;
    }
    return grid;
}

// Tiles need an NE to belong to: a grid that lists no NE (none yet, or the
// -1 of a tree fill whose NE was not there) takes none.
bool HasNE(int neId)
{
    // A zero or negative id is refused with a message, e.g. an empty header cell, whose toInt()
    // gives 0.
    if (neId > 0)
        return true;
    vcl::ShowMessage("Select a Knowledge Element first");
    return false;
}

// Copies each row below `row` up by one, cell by cell, then drops the last row. Example: with
// RowCount 5 and row 2, rows 3 and 4 move into 2 and 3, and RowCount becomes 4.
void RemoveGridRow(TStringGrid& grid, int row)
{
    for (int r = row; r < grid.RowCount() - 1; ++r)
        for (int col = 0; col < grid.ColCount(); ++col)
            grid.SetCells(col, r, grid.Cells(col, r + 1));
    grid.SetRowCount(grid.RowCount() - 1);
}

}  // namespace

std::optional<TDrag> TileGridDrag(TStringGrid& grid, QPoint press)
{
    // Both start at -1, so a press that MouseToCell maps to no cell fails the row check below.
    int col = -1;
    int row = -1;
    grid.MouseToCell(press.x(), press.y(), col, row);
    // Row 0 is the header; a row with an empty kind cell holds no tile.
    if (row <= 0 || grid.Cells(3, row).isEmpty())
        return std::nullopt;
    // The dragged row is made current because drop targets read the grid's current row, not a drag
    // object.
    grid.SetRow(row);
    TDrag drag;
    drag.Picture = desktop::pictures::KindPicture16(grid.Cells(3, row).toInt()).toImage();
    return drag;
}

void TileGridPress(TDeskViews& views, TDragService& drags, TStringGrid& grid, Qt::MouseButton button,
                   Qt::KeyboardModifiers shift, int x, int y)
{
    // Disarms first, so a drag armed by an earlier press does not outlive a press that does not
    // qualify.
    drags.Disarm(&grid);
    // Whatever TileGridMouseDown throws is swallowed; the grid then stays disarmed and the press
    // goes no further.
    try {
        const int row = TileGridMouseDown(views, grid, x, y);
        if (row > 0 && !grid.Cells(3, row).isEmpty() && button == Qt::LeftButton && shift == Qt::NoModifier)
            drags.Arm(&grid, QPoint(x, y));
    } catch (...) {
    }
}

TTileCommands::TTileCommands(TDesktop& desk, TDeskViews& views, QWidget* owner, TDragService& drags)
    : QObject(owner), desk_(desk), views_(views), drags_(drags)
{
    setObjectName("TileCommands");
    // Both menus carry the same three commands and differ only in their actions' object names.
    PopupTileGrid = new QMenu(owner);
    PopupTileGrid->setObjectName("PopupTileGrid");
    BuildMenu(PopupTileGrid, "CreatenewTile", "RenamethisTile", "DeletethisTile");
    PopupTileGridSpill = new QMenu(owner);
    PopupTileGridSpill->setObjectName("PopupTileGridSpill");
    BuildMenu(PopupTileGridSpill, "MenuItem1", "MenuItem2", "MenuItem5");
}

TTileCommands::~TTileCommands() = default;

void TTileCommands::BuildMenu(QMenu* menu, const char* create, const char* rename, const char* remove)
{
    menu->addAction("Create new Tile(s)", this, &TTileCommands::CreatenewTileClick)->setObjectName(create);
    menu->addAction("Rename this Tile", this, &TTileCommands::RenamethisTileClick)->setObjectName(rename);
    menu->addSeparator();
    menu->addAction("Delete this Tile", this, &TTileCommands::DeletethisTileClick)->setObjectName(remove);
}

void TTileCommands::AttachTileGrid(TStringGrid* grid)
{
    if (!grid)
        return;
    // The Tag decides, at drop time, which NE the dropped files join. A grid with any other name
    // keeps the Tag it had.
    if (grid->objectName() == "SpillGridTiles")
        grid->SetTag(1);
    else if (grid->objectName().startsWith("CabGridTiles"))
        grid->SetTag(0);
    AttachSharedHandlers(grid);

    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Every attached grid pops up PopupTileGrid; the position comes in viewport coordinates and is
    // mapped to the screen.
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint& pos) { PopupTileGrid->popup(grid->viewport()->mapToGlobal(pos)); });

    // Drops land on the viewport, so the filter is installed there, and eventFilter reaches the
    // grid as the viewport's parent.
    grid->setAcceptDrops(true);
    grid->viewport()->setAcceptDrops(true);
    grid->viewport()->installEventFilter(this);
}

void TTileCommands::AttachSharedHandlers(TStringGrid* grid)
{
    if (!grid)
        return;
    SetupTileGridColumns(*grid);
    grid->SetDefaultRowHeight(16);
    grid->SetOptions(desktop::components::goRowSelect);

    connect(grid, &TStringGrid::OnDrawCell, this, [this, grid](int col, int row, const QRect& rect, unsigned) {
        CabGridTilesDrawCell(grid, col, row, rect);
    });
    connect(grid, &TStringGrid::OnMouseDown, this,
            [this, grid](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
                CabGridTilesMouseDown(grid, button, shift, x, y);
            });
    connect(grid, &TStringGrid::OnMouseMove, this,
            [this, grid](Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y) {
                drags_.MouseMove(grid, buttons, QPoint(x, y));
            });
    connect(grid, &TStringGrid::OnMouseUp, this,
            [this, grid](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { drags_.Disarm(grid); });
    // The source callback gets the press point when the drag starts and returns no drag when no
    // tile row was pressed.
    drags_.AddSource(grid, {[grid](QPoint press) { return TileGridDrag(*grid, press); }, {}});
    connect(grid, &TStringGrid::OnDblClick, this, [this, grid] { CabGridTilesDblClick(grid); });
}

bool TTileCommands::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    // Every other event type passes through unchanged.
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    auto* grid = qobject_cast<TStringGrid*>(watched->parent());
    auto* drop = static_cast<QDropEvent*>(event);
    // Only names dropped from outside the program; drags inside it are the drag dispatcher's.
    if (!grid || drop->source() || !drop->mimeData()->hasUrls())
        return QObject::eventFilter(watched, event);
    // Enter and move are accepted too, so the cursor shows that the drop is allowed; returning
    // true keeps these events from the grid.
    drop->acceptProposedAction();
    if (type == QEvent::Drop) {
        std::vector<std::string> names;
        for (const QUrl& url : drop->mimeData()->urls())
            names.push_back(url.isLocalFile() ? url.toLocalFile().toStdString() : url.toString().toStdString());
        WindowsDragnDropTileListFMDragDrop(grid, names);
    }
    return true;
}

void TTileCommands::CreatenewTileClick()
{
    TStringGrid* grid = views_.CurrentTileGrid;
    // The NE id is read from header cell (0, 0) of the current grid.
    if (!grid || !HasNE(grid->Cells(0, 0).toInt()))
        return;
    vcl::FileRequest request;
    request.kind = vcl::FileDialogKind::Open;
    request.caption = "Create new Tile(s)";
    request.folder = NewTilesFolder();
    const auto names = vcl::Dialogs().ChooseFiles(request);
    // An empty optional means the dialog was cancelled: no tiles are made and no event is sent.
    if (!names)
        return;
    // The folder of the first chosen name becomes the start folder next time.
    if (!names->empty())
        newTilesFolder_ = platform::paths::FolderOf(names->front());
    const int neId = grid->Cells(0, 0).toInt();
    bool folder = false;
    // Each name that is not an existing file counts as a folder; the message is shown once after
    // the loop.
    for (const std::string& name : *names) {
        if (platform::paths::FileExists(name)) {
            NewTile tile;
            CreateTileForFile(desk_, name, neId, 0, 0, "", tile);
        } else {
            folder = true;
        }
    }
    if (folder)
        vcl::ShowMessage("Folders cannot be imported as Tiles");
    // Sent even when no tile was created.
    emit desk_.Events().TilesOfNEChanged(neId);
}

std::string TTileCommands::NewTilesFolder() const
{
    // The remembered folder is used only while it still exists; otherwise the documents folder,
    // and failing that the home folder.
    if (!newTilesFolder_.empty() && platform::paths::DirectoryExists(newTilesFolder_))
        return newTilesFolder_;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists())
        return documents.toStdString();
    return QDir::homePath().toStdString();
}

void TTileCommands::RenamethisTileClick()
{
    TStringGrid* grid = GridWithTileRow(views_);
    if (!grid)
        return;
    const int tileId = grid->Cells(0, grid->Row()).toInt();
    // A tile that can no longer be found ends the command silently; TileCaption is called while
    // TileSearch stands on that tile.
    if (!desk_.Data().TileSearch.Locate("ID", tileId))
        return;
    const std::string caption = TileCaption(desk_);
    const auto answer = vcl::InputBox("New Tile Name", "Tile Name", caption);
    // Renames only when the box was not cancelled, the answer is not blank after trimming, and it
    // differs from the current caption.
    if (answer && !TrimBlanks(*answer).empty() && *answer != caption)
        RenameTile(desk_, tileId, *answer);
}

void TTileCommands::DeletethisTileClick()
{
    TStringGrid* grid = GridWithTileRow(views_);
    if (!grid)
        return;
    const int row = grid->Row();
    const int tileId = grid->Cells(0, row).toInt();
    auto& tiles = desk_.Data().TileSearch;
    if (!tiles.Locate("ID", tileId))
        return;
    // Column 4 of the row is shown under the question, after a carriage return.
    const std::string text = "Press OK to Delete Tile\r" + grid->Cells(4, row).toStdString();
    if (vcl::MessageDlg(text, vcl::Icon::Question, vcl::Buttons::OkCancel) != vcl::Answer::Ok)
        return;
    // The delete runs on TileSearch where Locate left it. The log entry, the row's removal and
    // TileRowDeleted follow, in that order.
    desk_.Data().DeleteWithCascade(tiles);
    WriteActivityLog(desk_, "Deleted Tile Id: " + std::to_string(tileId));
    RemoveGridRow(*grid, row);
    if (TileRowDeleted)
        TileRowDeleted();
}

void TTileCommands::WindowsDragnDropTileListFMDragDrop(TStringGrid* target, const std::vector<std::string>& files)
{
    if (!target)
        return;
    // Tag 1 takes the NE of the spill tile list; any other Tag takes the cabinet tile list's.
    const int neId = target->Tag() == 1 ? SpillTileListNE(views_) : CabinetTileListNE(views_);
    if (!HasNE(neId))
        return;
    bool other = false;
    for (const std::string& name : files) {
        if (platform::paths::FileExists(name)) {
            NewTile tile;
            CreateTileForFile(desk_, name, neId, 0, 0, "", tile);
        } else {
            other = true;
        }
    }
    // The tile list, and the spill lines that show the NE, show the new tiles.
    emit desk_.Events().TilesOfNEChanged(neId);
    // The message comes after the event, so the files that were imported already show.
    if (other)
        vcl::ShowMessage("Only files can be imported");
}

void TTileCommands::CabGridTilesDrawCell(TStringGrid* sender, int col, int row, const QRect& rect)
{
    // The default painting always runs; only the grid TileListGrid(views_, 0) is painted over.
    DrawTileGridCell(*sender, col, row, rect);
    if (sender != TileListGrid(views_, 0))
        return;
    // CabGridTiles shows its icons on the header colour in every row and its header without the sort marker.
    auto& canvas = sender->Canvas();
    // In the kind column the cell is filled and the kind picture is drawn from the cell's number
    // at the cell's top left.
    if (col == 3) {
        canvas.BrushColor = kHeaderBack;
        canvas.FillRect(rect);
        canvas.Painter().drawPixmap(rect.topLeft(), desktop::pictures::KindPicture16(sender->Cells(col, row).toInt()));
    }
    // The header row is redrawn in non-bold text, 2 pixels in from the cell's top left.
    if (row == 0) {
        QFont font = canvas.Painter().font();
        font.setBold(false);
        canvas.Painter().setFont(font);
        canvas.BrushColor = kHeaderBack;
        canvas.FontColor = kHeaderText;
        canvas.TextRect(rect, rect.left() + 2, rect.top() + 2, sender->Cells(col, row));
    }
}

void TTileCommands::CabGridTilesMouseDown(TStringGrid* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                          int x, int y)
{
    TileGridPress(views_, drags_, *sender, button, shift, x, y);
}

void OpenGridTile(TDesktop& desk, const TStringGrid& grid, TTileViewers& viewers)
{
    // The tile id is passed as the text of column 0 of the current row.
    viewers.Show(OpenTileOfGridRow(desk, viewers.AppLink(), grid.Row(), grid.Cells(0, grid.Row()).toStdString()));
}

void TTileCommands::CabGridTilesDblClick(TStringGrid* sender)
{
    // With no viewers set, a double-click opens nothing.
    if (TileViews)
        OpenGridTile(desk_, *sender, *TileViews);
}
