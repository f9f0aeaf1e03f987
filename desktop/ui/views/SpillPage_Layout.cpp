// TSpillPage: the heights of the lines, the thumbnail grids' cells, the
// button bar of the current line, the line borders and the size slider.
#include <QLabel>
#include <QLayout>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/StringGrid.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/NERows.h"
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/views/SpillLayout.h"
#include "desktop/ui/views/SpillPage.h"

namespace views {

using desktop::components::TStringGrid;

namespace {

// Holds the start-up flag while the lines' bounds change, so that the resize
// events they cause do not arrange the lines again.
class HoldStartingUp {
public:
    // Saves the flag and then sets it, and the destructor puts the saved value back. A nested hold
    // therefore leaves an outer true flag true.
    explicit HoldStartingUp(TDesktop& desk) : desk_(desk), was_(desk.StartingUp) { desk_.StartingUp = true; }
    ~HoldStartingUp() { desk_.StartingUp = was_; }
    HoldStartingUp(const HoldStartingUp&) = delete;
    HoldStartingUp& operator=(const HoldStartingUp&) = delete;

private:
    TDesktop& desk_;
    bool was_;
};

}  // namespace

// Sizes every line's border panel from the page height and the lines' expanded flags, then sizes
// the thumbnail grids to fit. It does nothing during start-up, and does nothing while every border
// panel is hidden.
void TSpillPage::ArrangeSpillLines()
{
    if (desk_.StartingUp)
        return;
    const bool anyShown = std::any_of(Lines.begin(), Lines.end(), [](const TSpillLineWidgets& l) {
        return !l.BorderPanel->isHidden();
    });
    if (!anyShown)
        return;
    std::array<bool, spill::kLines> expanded{};
    for (int n = 0; n < spill::kLines; ++n)
        expanded[n] = Lines[n].Expanded;
    // ArrangeLines gives a top and a height for each line inside the spill panel's height. Each
    // panel then takes the full panel width.
    const spill::TLineBoxes boxes = spill::ArrangeLines(PanelSpillNEs->height(), expanded);
    {
        // Each setGeometry sends resize events, and without the hold those events could arrange
        // the lines again in the middle of this loop.
        const HoldStartingUp hold(desk_);
        for (int n = 0; n < spill::kLines; ++n)
            Lines[n].BorderPanel->setGeometry(0, boxes[n].Top, PanelSpillNEs->width(), boxes[n].Height);
    }
    // The grids are laid out only after all the bounds are set, because each grid's column count
    // follows its new width.
    LayoutSpillGrids(1, 5);
}

void TSpillPage::LayoutSpillGrids(int firstLine, int lastLine)
{
    for (int line = firstLine; line <= lastLine; ++line) {
        TStringGrid* grid = line == 6 ? SpillGridTiles6 : Lines[line - 1].ThumbGrid;
        if (line != 6) {
            // The line's panels take their new size now, so the grid's width is known.
            Lines[line - 1].BorderPanel->layout()->activate();
            Lines[line - 1].LinePanel->layout()->activate();
        }
        const int cols =
            spill::SpillGridColumnCount(grid->contentsRect().width(), SpillThumbSize, SpillThumbGap);
        // A grid too narrow for even one thumbnail still keeps one column.
        grid->SetColCount(std::max(cols, 1));
        // Column 0 and the even columns get zero width, and odd columns hold one thumbnail plus a
        // gap on each side. With size 100 and gap 4, for example, each odd column is 108 wide.
        grid->SetColWidths(0, 0);
        for (int col = 1; col < cols; ++col)
            grid->SetColWidths(col, col % 2 ? SpillThumbSize + 2 * SpillThumbGap : 0);
        // The row count follows the column count, so it has to be set after the columns.
        SetSpillGridRows(line);
    }
}

// The row count comes from the grid's columns and the file list's rows. Even rows are gap-high and
// odd rows are thumbnail-high, so each odd row with an odd column is one picture cell.
void TSpillPage::SetSpillGridRows(int line)
{
    TStringGrid* grid = line == 6 ? SpillGridTiles6 : Lines[line - 1].ThumbGrid;
    const TStringGrid* list = FileListOf(line);
    grid->SetRowCount(spill::SpillGridRowCount(grid->ColCount(), list->RowCount()));
    for (int row = 0; row < grid->RowCount(); ++row)
        grid->SetRowHeights(row, row % 2 ? SpillThumbSize : SpillThumbGap);
    grid->Invalidate();
}

// Moves the shared button bar into the line's header the first time it is needed there. Every
// button is tagged with the line so its click handler knows which line to act on.
void TSpillPage::AttachSpillButtons(int line)
{
    QWidget* header = Lines[line - 1].Header;
    if (SpillButtons->parentWidget() != header) {
        SpillButtons->setParent(header);
        header->layout()->addWidget(SpillButtons);
        SpillButtons->show();
    }
    SpillButton[1]->setCheckable(true);
    // Checked means the line is collapsed.
    SpillButton[1]->setChecked(!Lines[line - 1].Expanded);
    for (QToolButton* button : SpillButton)
        button->setProperty("Tag", line);
}

void TSpillPage::SpillButton1Click()
{
    const int line = SpillButton[0]->property("Tag").toInt();
    const int ne = SpillLineNE(line);
    if (ne <= 0)
        return;
    TSpillLineWidgets& l = Lines[line - 1];
    views_.UpOneLevelTree = line;
    const auto row = LocateNERow(desk_, ne);
    // The tree is rooted at the NE's parent when its row is found at a non-zero level. Otherwise
    // it is rooted at the NE itself.
    const int root = row && row->level != 0 ? row->Parent_Id : ne;
    FillNETree(views_, 0, line, root, ne, true);
    // The local tree window holds the five spill trees; only this line's shows.
    if (ShowLocalTree)
        ShowLocalTree(l.Title->text(), l.Tree);
}

void TSpillPage::SpillButton2Click()
{
    const int line = SpillButton[1]->property("Tag").toInt();
    Lines[line - 1].Expanded = !Lines[line - 1].Expanded;
    ArrangeSpillLines();
    // Attaching again refreshes the toggle's checked state after the flag has flipped.
    AttachSpillButtons(line);
}

void TSpillPage::SpillButton3Click()
{
    const int line = SpillButton[2]->property("Tag").toInt();
    const int open = static_cast<int>(
        std::count_if(Lines.begin(), Lines.end(), [](const TSpillLineWidgets& l) { return l.Expanded; }));
    if (open == 1 && Lines[line - 1].Expanded) {
        for (TSpillLineWidgets& l : Lines)
            l.Expanded = l.NE > 0;
    } else {
        for (int n = 1; n <= 5; ++n)
            Lines[n - 1].Expanded = n == line;
    }
    ArrangeSpillLines();
    AttachSpillButtons(line);
}

void TSpillPage::SpillButton4Click()
{
    ClearSpillLine(SpillButton[3]->property("Tag").toInt());
    HideTileList();
    ArrangeSpillLines();
}

void TSpillPage::ClearSpill1Click()
{
    for (int line = 5; line >= 1; --line)
        ClearSpillLine(line);
    HideTileList();
    ArrangeSpillLines();
}

void TSpillPage::SpillTrackBarChange()
{
    const int size = spill::ThumbSizeOfPosition(SpillTrackBar->value());
    // An unchanged size skips the costly relayout of all six grids.
    if (size == SpillThumbSize)
        return;
    SpillThumbSize = size;
    SpillThumbGap = spill::ThumbGapOfSize(size);
    LayoutSpillGrids(1, 6);
}

// ---- Resizing a line by its border

void TSpillPage::PanelSpillBorderMouseDown(int line, int y)
{
    QWidget* panel = Lines[line - 1].BorderPanel;
    // A press below the top 4-pixel zone records the panel top plus the press offset, and a press
    // inside that zone records the panel top. The later drag arithmetic compares the mouse against
    // this recorded start.
    PanelDragStart = QRect(panel->x(), panel->y() + (y > 3 ? y : 0), panel->width(), panel->height());
    // Raised so the panel paints above its neighbours while it is dragged.
    panel->raise();
}

void TSpillPage::PanelSpillBorderMouseMove(int line, Qt::MouseButtons buttons, int y)
{
    QWidget* panel = Lines[line - 1].BorderPanel;
    // With no button held, a move only shows which edge would be dragged. Code 2 stands for the
    // top edge and code 7 for the bottom edge.
    if (buttons == Qt::NoButton) {
        // The zone under the mouse: the top edge of lines 2..5, the bottom edge of lines 1..4.
        PanelSizingEdge = 0;
        if (line >= 2 && y <= 3)
            PanelSizingEdge = 2;
        else if (line <= 4 && y >= panel->height() - 3)
            PanelSizingEdge = 7;
        panel->setCursor(PanelSizingEdge ? Qt::SizeVerCursor : Qt::ArrowCursor);
        return;
    }
    if (buttons != Qt::LeftButton || PanelSizingEdge == 0)
        return;
    // The mouse position in the spill panel's coordinates, never above its top.
    int at = std::max(0, y + panel->y());
    const int y0 = PanelDragStart.y();
    const int h0 = PanelDragStart.height();
    int top = panel->y();
    int height = panel->height();
    if (PanelSizingEdge == 2) {
        // The bottom edge stays fixed at y0 + h0, and the top is kept at least kMinimizedHeight
        // above it. For example, y0 100, h0 200 and the mouse at 150 give top 150 and height 150.
        at = std::min(at, h0 + y0 - spill::kMinimizedHeight);
        top = at;
        height = h0 + y0 - at;
    } else {
        // The top stays fixed and the height grows by the drag distance at - y0, but never drops
        // below kMinimizedHeight. For example, a press at offset 195 on a panel at 100 that is 200
        // high gives y0 295, and the mouse at 305 gives height 210.
        at = std::max(at, y0 - h0 + spill::kMinimizedHeight);
        height = h0 + at - y0;
    }
    // A size the page cannot hold leaves the panel as it was.
    if (!spill::LineResizeAllowed(line, top, height, PanelSpillNEs->height()))
        return;
    if (top == panel->y() && height == panel->height())
        return;
    {
        const HoldStartingUp hold(desk_);
        panel->setGeometry(PanelDragStart.x(), top, PanelDragStart.width(), height);
    }
    // The other lines are laid around the dragged one, using the edge being dragged.
    LayoutSpillLines(line);
}

void TSpillPage::PanelSpillBorderMouseUp(int line)
{
    // The edge is read before it is cleared, because the final layout needs the edge that the
    // finished drag used.
    const int edge = PanelSizingEdge;
    PanelSizingEdge = 0;
    LayoutSpillLines(line, edge);
}

void TSpillPage::LayoutSpillLines(int line) { LayoutSpillLines(line, PanelSizingEdge); }

// Passes every line's current box, together with the given line's box, edge and the page height,
// to LayoutLinesAround. It then sets all the panels under the hold and sizes the grids again.
void TSpillPage::LayoutSpillLines(int line, int edge)
{
    spill::TLineBoxes boxes;
    for (int n = 0; n < spill::kLines; ++n)
        boxes[n] = {Lines[n].BorderPanel->y(), Lines[n].BorderPanel->height()};
    QWidget* panel = Lines[line - 1].BorderPanel;
    boxes = spill::LayoutLinesAround(boxes, line, {panel->y(), panel->height()}, edge, PanelSpillNEs->height());
    {
        const HoldStartingUp hold(desk_);
        for (int n = 0; n < spill::kLines; ++n)
            Lines[n].BorderPanel->setGeometry(0, boxes[n].Top, PanelSpillNEs->width(), boxes[n].Height);
    }
    LayoutSpillGrids(1, 5);
}

}  // namespace views
