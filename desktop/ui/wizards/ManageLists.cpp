/*
 * Builds and runs the list-manager dialog around a grid. Row 0 is the header and rows 1 on are
 * data rows, with the id in a zero-width column 0 and the name in column 1. SetRows fills the
 * grid. FormShow, run from showEvent, copies the grid into TempGrid as the before-state and picks
 * reorder or delete mode by the tag. The rename, delete and move handlers then edit the grid in
 * place. Rows and RowsBefore read the two grids back through DataRows, which drops the header and
 * the none-found placeholder. Each handler that changes the current row ends in
 * ListGridSelectCell, so the move buttons match that row.
 */
#include "desktop/ui/wizards/ManageLists.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "desktop/components/StringGrid.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StrUtils.h"

namespace wizards {

using desktop::components::TStringGrid;

namespace {

constexpr platform::vcl::TColor kBlack = 0x000000;
constexpr platform::vcl::TColor kGreen = 0x008000;

// A flat arrow tool button for the reorder panel; name becomes the object name and hint the
// tooltip.
QToolButton* MoveButton(QWidget* parent, const char* name, const char* hint, Qt::ArrowType arrow)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    return button;
}

// A push button with autoDefault off, so taking the focus does not make it the dialog's default
// button.
QPushButton* Button(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TManageLists::TManageLists(QWidget* parent) : QDialog(parent)
{
    setObjectName("ManageLists");
    // A sizable tool window without border icons.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);

    PanelReorder = new QWidget(this);
    PanelReorder->setObjectName("PanelReorder");
    auto* reorder = new QHBoxLayout(PanelReorder);
    reorder->setContentsMargins(0, 0, 0, 0);
    MoveUp = MoveButton(PanelReorder, "MoveUp", "Move Up", Qt::UpArrow);
    MoveDown = MoveButton(PanelReorder, "MoveDown", "Move Down", Qt::DownArrow);
    reorder->addWidget(MoveUp);
    reorder->addWidget(MoveDown);
    reorder->addStretch();
    layout->addWidget(PanelReorder);

    ListGrid = new TStringGrid(this);
    ListGrid->setObjectName("ListGrid");
    // Two columns and one fixed header row; the row count of 2 (header plus one data row) holds
    // until SetRows sets the real count.
    ListGrid->SetColCount(2);
    ListGrid->SetFixedCols(0);
    ListGrid->SetFixedRows(1);
    ListGrid->SetRowCount(2);
    ListGrid->SetColor(kBlack);
    ListGrid->SetFixedColor(kGreen);
    // Row select makes a click highlight the whole row rather than one cell.
    ListGrid->SetOptions(ListGrid->Options() | desktop::components::goRowSelect);
    // White text, so names stay readable on the black cells set above.
    QPalette palette = ListGrid->palette();
    palette.setColor(QPalette::Text, Qt::white);
    ListGrid->setPalette(palette);
    layout->addWidget(ListGrid, 1);

    auto* buttons = new QHBoxLayout;
    AcceptButton = Button(this, "AcceptButton", "Accept");
    CancelButton = Button(this, "CancelButton", "Cancel");
    ModifyButton = Button(this, "ModifyButton", "Rename");
    DeleteButton = Button(this, "DeleteButton", "Delete");
    for (QPushButton* button : {AcceptButton, CancelButton, ModifyButton, DeleteButton})
        buttons->addWidget(button);
    layout->addLayout(buttons);

    connect(AcceptButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ModifyButton, &QPushButton::clicked, this, &TManageLists::ModifyButtonClick);
    connect(DeleteButton, &QPushButton::clicked, this, &TManageLists::DeleteButtonClick);
    connect(MoveUp, &QToolButton::clicked, this, &TManageLists::MoveUpClick);
    connect(MoveDown, &QToolButton::clicked, this, &TManageLists::MoveDownClick);
    // A double click renames the current row, the same as pressing Rename.
    connect(ListGrid, &TStringGrid::OnDblClick, this, &TManageLists::ModifyButtonClick);
    // A press or a navigation key makes a row current: the move buttons follow.
    connect(ListGrid, &TStringGrid::OnMouseDown, this, [this] { ListGridSelectCell(ListGrid->Row()); });
    connect(ListGrid, &TStringGrid::OnKeyUp, this, [this] { ListGridSelectCell(ListGrid->Row()); });
    // Column widths first, then the empty list, so a new dialog shows the none-found row until the
    // caller calls SetRows.
    FormCreate();
    SetRows({});
}

void TManageLists::FormCreate()
{
    // Column 0 keeps the id at zero width, so the id moves with its row on swaps and deletes while
    // the user sees only names.
    ListGrid->SetColWidths(0, 0);
    ListGrid->SetColWidths(1, 380);
}

void TManageLists::SetRows(const std::vector<TRow>& rows)
{
    // An empty list still keeps one data row, with an empty id and the text none found;
    // IsNoneFound and DataRows recognise it by that pair.
    if (rows.empty()) {
        ListGrid->SetRowCount(2);
        ListGrid->SetCells(0, 1, QString());
        ListGrid->SetCells(1, 1, kNoneFound);
        return;
    }
    // One row more than the data for the header: three rows give a RowCount of 4, with the data on
    // rows 1 to 3.
    ListGrid->SetRowCount(static_cast<int>(rows.size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        ListGrid->SetCells(0, row, QString::fromStdString(rows[i].Id));
        ListGrid->SetCells(1, row, QString::fromStdString(rows[i].Name));
    }
}

// Walks rows 1 to rowCount - 1 through rowAt, skipping the header and any row whose id is empty
// and whose name is none found. Rows and RowsBefore differ only in which grid rowAt reads.
std::vector<TManageLists::TRow> TManageLists::DataRows(int rowCount, const std::function<TRow(int)>& rowAt) const
{
    std::vector<TRow> rows;
    for (int row = 1; row < rowCount; ++row) {
        TRow r = rowAt(row);
        if (r.Id.empty() && r.Name == kNoneFound)
            continue;
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<TManageLists::TRow> TManageLists::Rows() const
{
    return DataRows(ListGrid->RowCount(), [this](int row) {
        return TRow{ListGrid->Cells(0, row).toStdString(), ListGrid->Cells(1, row).toStdString()};
    });
}

std::vector<TManageLists::TRow> TManageLists::RowsBefore() const
{
    // Reads TempGrid, the copy FormShow took, so these are the rows as shown before any rename,
    // delete or move.
    return DataRows(TempGrid.RowCount(), [this](int row) { return TRow{TempGrid.Cells(0, row), TempGrid.Cells(1, row)}; });
}

void TManageLists::SetHeader(const QString& header)
{
    ListGrid->SetCells(0, 0, QString());
    ListGrid->SetCells(1, 0, header);
}

// exec runs the dialog's own event loop until accept or reject; Accept maps to true, while Cancel
// or closing the window maps to false.
bool TManageLists::Execute() { return exec() == QDialog::Accepted; }

void TManageLists::showEvent(QShowEvent* event)
{
    // The base event first, then FormShow, so the snapshot and button states are set again on
    // every show.
    QDialog::showEvent(event);
    FormShow();
}

// The list counts as empty while row 1 is the placeholder: the name is none found and the id is
// empty.
bool TManageLists::IsNoneFound() const { return ListGrid->Cells(1, 1) == kNoneFound && ListGrid->Cells(0, 1).isEmpty(); }

void TManageLists::EnableRowButtons()
{
    // Rename and Delete are enabled only while there is a data row to act on.
    const bool data = !IsNoneFound();
    ModifyButton->setEnabled(data);
    DeleteButton->setEnabled(data);
}

void TManageLists::FormShow()
{
    // The list before any change, for the caller to compare with.
    TempGrid.SetRowCount(ListGrid->RowCount());
    // Row 0, the header, is copied too; RowsBefore skips it.
    for (int row = 0; row < ListGrid->RowCount(); ++row)
        TempGrid.SetRows(row, {ListGrid->Cells(0, row).toStdString(), ListGrid->Cells(1, row).toStdString()});
    // Row 1, the first data row, starts current, which is why MoveUp starts disabled below.
    ListGrid->SetRow(1);
    EnableRowButtons();
    // Tags 0 and 2 show the move panel and hide Delete; any other tag does the reverse.
    const bool reorder = tag_ == 0 || tag_ == 2;
    DeleteButton->setVisible(!reorder);
    PanelReorder->setVisible(reorder);
    MoveUp->setEnabled(false);
    // MoveDown needs a second data row: a RowCount of 3 (header plus two rows) enables it, a
    // RowCount of 2 does not.
    MoveDown->setEnabled(ListGrid->RowCount() > 2);
}

void TManageLists::ModifyButtonClick()
{
    const int row = ListGrid->Row();
    // Nothing to rename on the header or on the placeholder row.
    if (row < 1 || IsNoneFound())
        return;
    const std::string old = ListGrid->Cells(1, row).toStdString();
    // An empty optional, when the box is cancelled, leaves the name as it was.
    const std::optional<std::string> answer = platform::vcl::InputBox("Enter the new name", "New Name", old);
    if (!answer)
        return;
    // A blank answer keeps the old name.
    const std::string name = platform::vcl::Trim(*answer);
    // An unchanged name also does nothing, so AcceptRename is only asked about real changes.
    if (name.empty() || name == old)
        return;
    // The callback gets the index among the data rows, row - 1, so grid row 1 is index 0. With no
    // callback set, the name is taken.
    if (AcceptRename && !AcceptRename(row - 1, name))
        return;
    ListGrid->SetCells(1, row, QString::fromStdString(name));
}

void TManageLists::DeleteButtonClick()
{
    const int row = ListGrid->Row();
    if (row < 1 || IsNoneFound())
        return;
    // Deleting the last data row falls back to the placeholder row rather than leaving only the
    // header.
    if (ListGrid->RowCount() <= 2) {
        SetRows({});
    } else {
        // Shifts each later row up over the deleted one, then drops the last row, which is now a
        // duplicate. Deleting row 2 at RowCount 4 copies row 3 onto row 2 and leaves RowCount 3.
        for (int r = row; r < ListGrid->RowCount() - 1; ++r) {
            ListGrid->SetCells(0, r, ListGrid->Cells(0, r + 1));
            ListGrid->SetCells(1, r, ListGrid->Cells(1, r + 1));
        }
        ListGrid->SetRowCount(ListGrid->RowCount() - 1);
    }
    // Rename and Delete turn off once only the placeholder remains.
    EnableRowButtons();
    ListGridSelectCell(ListGrid->Row());
}

void TManageLists::SwapRows(int a, int b)
{
    // Swaps every column, the hidden id included, so each id stays with its name.
    for (int col = 0; col < ListGrid->ColCount(); ++col) {
        const QString text = ListGrid->Cells(col, a);
        ListGrid->SetCells(col, a, ListGrid->Cells(col, b));
        ListGrid->SetCells(col, b, text);
    }
    // The moved row stays current, so repeated clicks keep moving the same entry.
    ListGrid->SetRow(b);
    ListGridSelectCell(b);
}

void TManageLists::MoveUpClick()
{
    const int row = ListGrid->Row();
    // Row 1 is the top data row and cannot go above the header.
    if (row > 1)
        SwapRows(row, row - 1);
}

void TManageLists::MoveDownClick()
{
    const int row = ListGrid->Row();
    // The last data row, RowCount - 1, cannot move down, and neither can the header.
    if (row >= 1 && row < ListGrid->RowCount() - 1)
        SwapRows(row, row + 1);
}

void TManageLists::ListGridSelectCell(int row)
{
    // Each move button is enabled only where a data row lies on that side. With RowCount 4, row 1
    // gets only MoveDown and row 3 only MoveUp.
    MoveUp->setEnabled(row > 1);
    MoveDown->setEnabled(row >= 1 && row < ListGrid->RowCount() - 1);
}

}  // namespace wizards
