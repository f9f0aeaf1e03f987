// TSpillPage: filling, emptying and selecting the lines, stacks and saved
// spill configurations.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/StringGrid.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/MediaPreviewQueue.h"
#include "desktop/store/Settings.h"
#include "desktop/store/SpillLines.h"
#include "desktop/store/TileGrids.h"
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "desktop/ui/views/SpillPage.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/QtConvert.h"

namespace views {

using desktop::components::TStringGrid;
using platform::vcl::RgbToColor;
using platform::vcl::RowGrid;

namespace {

// Page indexes of _SpillNotebook: the tile list and the opened stack.
constexpr int kTilesPage = 0;
constexpr int kStacksPage = 1;

// The current line's tree and panel are lighter than those of the other lines.
constexpr platform::vcl::TColor kCurrentTreeColor = RgbToColor(239, 244, 235);
constexpr platform::vcl::TColor kCurrentPanelColor = RgbToColor(242, 242, 242);
constexpr platform::vcl::TColor kOtherTreeColor = RgbToColor(222, 227, 218);
constexpr platform::vcl::TColor kOtherPanelColor = RgbToColor(196, 196, 196);

void SetGround(QWidget* panel, platform::vcl::TColor color)
{
    QPalette ground = panel->palette();
    // Only the Window role changes, and the panel's other palette colours stay.
    ground.setColor(QPalette::Window, platform::vcl::ToQColor(color));
    panel->setPalette(ground);
}

bool ValidLine(int line) { return line >= 1 && line <= 5; }

}  // namespace

// Gives null for any line outside 1..6.
TStringGrid* TSpillPage::FileListOf(int line) const
{
    if (line == 6)
        return SpillGridFileList6;
    return ValidLine(line) ? Lines[line - 1].FileList : nullptr;
}

RowGrid TSpillPage::RowsOf(const TStringGrid& list)
{
    // The copy is at least kSpillListColumns wide, so code that reads the full column set also
    // works on a narrower grid.
    RowGrid rows(std::max(list.ColCount(), kSpillListColumns), list.RowCount());
    for (int row = 0; row < list.RowCount(); ++row)
        for (int col = 0; col < list.ColCount(); ++col)
            rows.SetCells(col, row, list.Cells(col, row).toStdString());
    return rows;
}

void TSpillPage::ShowRows(TStringGrid& list, const RowGrid& rows)
{
    // Row 0 is left as it stands, and rows from 1 on take the first kSpillListColumns cells.
    list.SetRowCount(rows.RowCount());
    // A row at a time: the grid repaints once a row, not once a cell.
    std::array<QString, kSpillListColumns> texts;
    for (int row = 1; row < rows.RowCount(); ++row) {
        for (int col = 0; col < kSpillListColumns; ++col)
            texts[static_cast<size_t>(col)] = QString::fromStdString(rows.Cells(col, row));
        list.SetRowCells(row, texts);
    }
}

int TSpillPage::SpillLineNE(int line) const { return ValidLine(line) ? Lines[line - 1].NE : 0; }

bool TSpillPage::IsCurrentSpillLine(int line) const
{
    return ValidLine(line) && CurrentSpillGrid == Lines[line - 1].ThumbGrid;
}

// Passing a line outside 1..5 colours all five lines as not current.
void TSpillPage::ColourLines(int current)
{
    for (int n = 1; n <= 5; ++n) {
        const bool on = n == current;
        TSpillLineWidgets& line = Lines[n - 1];
        line.Tree->SetColor(on ? kCurrentTreeColor : kOtherTreeColor);
        SetGround(line.LinePanel, on ? kCurrentPanelColor : kOtherPanelColor);
        // The thumbnail grid shows its line panel's colour (a drop reads it to tell a picture from the ground).
        line.ThumbGrid->SetColor(on ? kCurrentPanelColor : kOtherPanelColor);
    }
}

void TSpillPage::SetCurrentSpillGrid(int line)
{
    if (!ValidLine(line))
        return;
    CurrentSpillLine = line;
    CurrentSpillGrid = Lines[line - 1].ThumbGrid;
    // The tile commands work on the tile list, whichever line is current.
    views_.CurrentTileGrid = SpillGridTiles;
    ColourLines(line);
    AttachSpillButtons(line);
}

// Shows an NE in a line and makes that line current. The file and stack lists are read from the
// store, and the thumbnail grid's rows are sized to them.
void TSpillPage::FillSpillLine(int neId, int line, bool bulk)
{
    if (!ValidLine(line))
        return;
    TSpillLineWidgets& l = Lines[line - 1];
    const std::string name = CurrentNEName(desk_, neId);
    SetCurrentSpillGrid(line);

    // The thumbnails' popup belongs to a line that shows an NE.
    l.ThumbGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    const QString caption = QString::fromStdString(name);
    l.Title->setText(caption);
    l.Title->setToolTip(caption);
    l.NEImage->setToolTip(caption);
    l.NE = neId;
    l.Title->setProperty("Tag", neId);

    // A single fill arranges the lines at once. A bulk fill only sets the flag, because its caller
    // arranges once at the end.
    if (!l.Expanded && !bulk) {
        l.Expanded = true;
        ArrangeSpillLines();
    }
    l.Expanded = true;

    // Lets the store queue a thumbnail for each video tile it reads.
    TVideoThumbnailRequest video = [this](int tileId, const std::string& file) {
        previews_.MakeVideoThumbnail(tileId, file);
    };
    const TSpillLineRows rows = ReadSpillLineRows(desk_, neId, name, video);
    ShowRows(*l.FileList, rows.FileList);
    ShowRows(*l.StackList, rows.StackList);
    // The first data row is selected when the list has any rows.
    if (l.FileList->RowCount() > 1)
        l.FileList->SetRow(1);
    SetSpillGridRows(line);
}

void TSpillPage::ClearSpillLine(int line)
{
    if (!ValidLine(line))
        return;
    TSpillLineWidgets& l = Lines[line - 1];
    l.Tree->ClearItems();
    l.Tree->SetNE_Id(0);
    l.Tree->setContextMenuPolicy(Qt::NoContextMenu);
    l.Tree->hide();
    l.ThumbGrid->setContextMenuPolicy(Qt::NoContextMenu);
    l.Title->setText(QString());
    l.Title->setToolTip(QString::fromUtf8("Drag n Drop an NE here!"));
    l.NEImage->setToolTip(QString::fromUtf8("Drag n Drop an NE here!"));
    l.NE = 0;
    l.Title->setProperty("Tag", 0);
    l.Expanded = false;
    // A row count of 1 leaves only the header row, so the grid gets no picture rows.
    l.FileList->SetRowCount(1);
    l.StackList->SetRowCount(1);
    SetSpillGridRows(line);
}

// Every line that shows the NE is renamed, and so is the tile list when it shows the NE.
void TSpillPage::SetNETitles(int neId, const std::string& name)
{
    const QString caption = QString::fromStdString(name);
    for (TSpillLineWidgets& line : Lines) {
        if (line.NE != neId)
            continue;
        line.Title->setText(caption);
        line.Title->setToolTip(caption);
    }
    if (TileList.NE == neId)
        SpillNEName->setText(caption);
}

// An empty line cannot be selected. The tile grid is refilled only when it shows a different NE.
void TSpillPage::SelectSpillLine(int line)
{
    if (!ValidLine(line) || Lines[line - 1].NE == 0)
        return;
    SetCurrentSpillGrid(line);
    for (int n = 1; n <= 5; ++n) {
        if (n == line)
            continue;
        // Cell (0, 0) is a gap: no picture shows a selection frame.
        Lines[n - 1].ThumbGrid->SetCol(0);
        Lines[n - 1].ThumbGrid->SetRow(0);
    }
    const int ne = Lines[line - 1].NE;
    if (ne != TileList.NE)
        FillTileGrid(views_, ne, line);
}

void TSpillPage::OpenTileStack(int line, int row)
{
    // The stack grids are emptied first, so they are also empty after an early return.
    SpillGridFileList6->SetRowCount(1);
    SpillGridTiles6->SetRowCount(1);
    TStringGrid* list = FileListOf(line);
    if (!list || !ValidLine(line))
        return;
    // The stack key is the first 10 characters of column 12. A key with no rows in the stack list
    // leaves the tiles page showing.
    const std::string key = list->Cells(12, row).left(10).toStdString();
    const RowGrid stackList = RowsOf(*Lines[line - 1].StackList);
    const auto [first, last] = FindStackRows(stackList, key);
    if (first == last) {
        _SpillNotebook->setCurrentIndex(kTilesPage);
        return;
    }
    _SpillNotebook->setCurrentIndex(kStacksPage);
    StackOrder = std::atoi(key.c_str());
    StackNE = TileList.NE;
    StackLine = line;
    ShowRows(*SpillGridFileList6, OpenStackRows(desk_, stackList, first, last));
    LayoutSpillGrids(6, 6);
}

void TSpillPage::EnableSpillTileMenu(int row, int line)
{
    TStringGrid* list = FileListOf(line);
    const bool tile = list && row < list->RowCount();
    for (QAction* item : PopupTileGridSpill->actions())
        if (item->objectName() == "MenuItem2" || item->objectName() == "MenuItem5" ||
            item->objectName() == "ChangePreviewImage")
            item->setEnabled(tile);
    // When tile is false the && stops before list is used, so a null list is never read.
    ChangeVideoFrame->setEnabled(tile && IsVideoType(list->Cells(3, row).toInt()));
}

void TSpillPage::HideTileList()
{
    _SpillNotebook->hide();
    SpillNEName->setText(QString());
    // -1 matches no line's NE, so the next SelectSpillLine refills the tile grid.
    TileList.NE = -1;
}

void TSpillPage::SetSpillLineStartNEs(const std::array<int, 5>& nes) { startNEs_ = nes; }

// Before the first fill, the start NEs are returned unchanged, so saving early keeps the stored
// lines.
std::array<int, 5> TSpillPage::SpillLineNEsToSave() const
{
    if (!firstFilled_)
        return startNEs_;
    std::array<int, 5> nes{};
    for (int n = 0; n < 5; ++n)
        nes[n] = Lines[n].NE;
    return nes;
}

void TSpillPage::FillFirstTime()
{
    firstFilled_ = true;
    for (int line = 5; line >= 1; --line)
        ClearSpillLine(line);
    int lowest = 0;
    for (int line = 5; line >= 1; --line) {
        // A deleted NE, or one that is gone, leaves its line empty.
        const int ne = startNEs_[line - 1];
        if (SpillLineNEExists(desk_, ne)) {
            FillSpillLine(ne, line, false);
            lowest = line;
        }
    }
    views_.TileGridsReady = true;
    if (lowest)
        FillTileGrid(views_, Lines[lowest - 1].NE, lowest);
    ArrangeSpillLines();
}

void TSpillPage::OpenSpillTile(int tileId)
{
    _SpillNotebook->show();
    // Id 0 only shows the notebook and arranges the lines.
    if (tileId == 0) {
        ArrangeSpillLines();
        return;
    }
    desk_.SettingVars.CurrentSpillConfig = tileId;
    // A configuration chosen while another view shows opens the spill view
    // first and is then loaded there, as the user asked for it.
    if (!TileList.OnScreen())
        emit SwitchViewRequested(ViewId::Spill);
    // The tile grids are marked not ready during the bulk fill and ready once every line is
    // filled.
    views_.TileGridsReady = false;
    firstFilled_ = true;
    for (int line = 5; line >= 1; --line)
        ClearSpillLine(line);
    int lowest = 0;
    for (const auto& [line, ne] : ReadSpillConfiguration(desk_, tileId)) {
        FillSpillLine(ne, line, true);
        // Keeps the smallest line of the configuration, whatever order the configuration gives its
        // lines in.
        lowest = lowest == 0 ? line : std::min(lowest, line);
    }
    views_.TileGridsReady = true;
    if (lowest)
        FillTileGrid(views_, Lines[lowest - 1].NE, lowest);
    ArrangeSpillLines();
}

void TSpillPage::Spills1Click(int tileId)
{
    desk_.SettingVars.CurrentSpillConfig = tileId;
    OpenSpillTile(tileId);
}

}  // namespace views
