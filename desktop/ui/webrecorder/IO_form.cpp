/*
 * Records the pages a browser probe reports and keeps them as named browse sessions. A tab widget
 * holds a hint page, the Work grid of recorded rows and the Open list of session files. While
 * recording, a one-second timer polls the probe and appends a row whenever both the title and the
 * address differ from the last row's. Row 0 of the grid is a zero-height row of empty cells, so
 * recorded rows start at 1. The Work grid is also a drag source, can open an address on double
 * click and lets titles be edited; sessions are written to and read from `sessionFolder_`.
 */
#include "desktop/ui/webrecorder/IO_form.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/OpenTiles.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/webrecorder/BrowserProbe.h"
#include "desktop/ui/webrecorder/RecordGrid.h"
#include "platform/paths/Paths.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StrUtils.h"

namespace vcl = platform::vcl;
using vcl::Trim;

namespace {

constexpr int kPollMs = 1000;
// TitleOf keeps the text before the first separator: "Page A - Kelvo Web Browser" gives "Page A",
// and a window text without " - " gives "".
constexpr const char* kTitleSeparator = " - ";
// The record grid's columns: the label and the title are fixed; the address
// takes the grid's width less kAddressLess.
constexpr int kLabelWidth = 75;
constexpr int kTitleWidth = 200;
// For a grid 1024 wide, the address column gets 1024 - 301 = 723.
constexpr int kAddressLess = 301;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Only web pages are handed to the user's browser: a recorded address is
// text from outside and may name anything the desktop's opener would run.
bool IsOpenableWebAddress(const std::string& address)
{
    const QUrl url(Q(address), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

}  // namespace

// The tabs are added in the order Default, Work, Open, so their indexes 0, 1 and 2 are what
// ShowPage sets from a TPage value.
TIO_form::TIO_form(TDesktop& desk, QWidget* parent) : QWidget(parent), desk_(desk)
{
    setObjectName("IO_form");
    setWindowTitle("Web recorder 1.0");

    BackPanel = new QWidget(this);
    BackPanel->setObjectName("BackPanel");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(BackPanel);
    auto* back = new QVBoxLayout(BackPanel);
    back->setContentsMargins(0, 0, 0, 0);
    _notebook = new QTabWidget(BackPanel);
    _notebook->setObjectName("_notebook");
    _notebook->setDocumentMode(true);
    back->addWidget(_notebook);

    // The tab pages are made without a parent; addTab makes the tab widget their parent.
    Default = new QWidget;
    Default->setObjectName("Default");
    auto* defaultLayout = new QVBoxLayout(Default);
    auto* hint = new QLabel(
        "Browse the web in the browser beside this panel.\n\n"
        "Start Recording keeps the title and the address of every page you visit; "
        "Save Session keeps the recording as a browse session that you can open again.\n\n"
        "Drag a recorded address onto the bench to keep it as a tile.",
        Default);
    hint->setObjectName("DefaultText");
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    defaultLayout->addWidget(hint);
    _notebook->addTab(Default, "Default");

    Work = new QWidget;
    Work->setObjectName("Work");
    auto* workLayout = new QVBoxLayout(Work);
    workLayout->setContentsMargins(0, 0, 0, 0);
    RecordGrid = new TRecordGrid(Work);
    RecordGrid->setObjectName("RecordGrid");
    RecordGrid->SetColCount(kRecordColumns);
    // The single starting row is row 0, the one RecordedRowCount subtracts and IsRecordedRow
    // excludes.
    RecordGrid->SetRowCount(1);
    RecordGrid->SetFixedCols(0);
    RecordGrid->SetFixedRows(0);
    RecordGrid->SetDefaultRowHeight(18);
    RecordGrid->SetOptions(desktop::components::goVertLine | desktop::components::goHorzLine |
                           desktop::components::goRowSelect);
    workLayout->addWidget(RecordGrid);
    _notebook->addTab(Work, "Work");

    Open = new QWidget;
    Open->setObjectName("Open");
    auto* openLayout = new QVBoxLayout(Open);
    OpenGroup = new QGroupBox("Open a Web recording file:", Open);
    OpenGroup->setObjectName("OpenGroup");
    auto* groupLayout = new QVBoxLayout(OpenGroup);
    ListBox = new QListWidget(OpenGroup);
    ListBox->setObjectName("ListBox");
    groupLayout->addWidget(ListBox);
    openLayout->addWidget(OpenGroup);
    _notebook->addTab(Open, "Open");

    // The timer is made stopped; only SetRecording(true) and the restart at the end of a poll
    // start it.
    IO_record_Timer = new QTimer(this);
    IO_record_Timer->setObjectName("IO_record_Timer");
    IO_record_Timer->setInterval(kPollMs);
    connect(IO_record_Timer, &QTimer::timeout, this, &TIO_form::IO_record_TimerTimer);

    using desktop::components::TStringGrid;
    connect(RecordGrid, &TStringGrid::OnMouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) { RecordGridMouseDown(button, x, y); });
    // The move handler keeps pointerCol_ and the cursor current before the drag service sees the
    // held buttons.
    connect(RecordGrid, &TStringGrid::OnMouseMove, this,
            [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y) {
                RecordGridMouseMove(x, y);
                if (drags_)
                    drags_->MouseMove(RecordGrid, buttons, QPoint(x, y));
            });
    connect(RecordGrid, &TStringGrid::OnMouseUp, this, [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        if (drags_)
            drags_->Disarm(RecordGrid);
    });
    connect(RecordGrid, &TStringGrid::OnDblClick, this, &TIO_form::RecordGridDblClick);
    connect(RecordGrid, &TRecordGrid::CellEdited, this,
            [this](int col, int row, const QString& text) { RecordGridSetEditText(col, row, text.toStdString()); });
    connect(ListBox, &QListWidget::itemDoubleClicked, this, &TIO_form::ListBoxDblClick);
    connect(_notebook, &QTabWidget::currentChanged, this, &TIO_form::_notebookPageChanged);
    // Each resize of the grid recomputes the address column's width.
    connect(RecordGrid, &TRecordGrid::Resized, this, &TIO_form::BackPanelResize);

    // The grid is laid out, the timer is stopped and RecordingChanged(false) is emitted only once
    // every widget exists.
    ClearRecording();
}

TIO_form::~TIO_form() = default;

// With a null service no source is added, and the grid's mouse handlers skip their drag calls.
void TIO_form::SetDragService(TDragService* drags)
{
    drags_ = drags;
    if (!drags_)
        return;
    drags_->AddSource(RecordGrid, {[this](QPoint) -> std::optional<TDrag> {
                                       // The row pressed last (the grid's Tag) is the one dragged.
                                       const int row = RecordGrid->Tag();
                                       // No drag starts from row 0 or from a row whose address is
                                       // blank.
                                       if (!IsRecordedRow(row) || RecordGrid->Cells(rcAddress, row).trimmed().isEmpty())
                                           return std::nullopt;
                                       TDrag drag;
                                       drag.Picture = desktop::pictures::KindPicture16(ftWebPage).toImage();
                                       return drag;
                                   },
                                   {}});
}

// --- Rows ---

int TIO_form::RecordedRowCount() const { return RecordGrid->RowCount() - 1; }

bool TIO_form::IsRecordedRow(int row) const { return row >= 1 && row < RecordGrid->RowCount(); }

// Copies rows 1 to RowCount - 1 in order, one string for each column.
std::vector<TRecordRow> TIO_form::RecordedRows() const
{
    std::vector<TRecordRow> rows;
    for (int row = 1; row < RecordGrid->RowCount(); ++row) {
        TRecordRow cells = EmptyRecordRow();
        for (int col = 0; col < kRecordColumns; ++col)
            cells[col] = RecordGrid->Cells(col, row).toStdString();
        rows.push_back(std::move(cells));
    }
    return rows;
}

void TIO_form::AppendRow(const TRecordRow& cells)
{
    const int row = RecordGrid->RowCount();
    RecordGrid->SetRowCount(row + 1);
    // A row longer than kRecordColumns is cut to that count; a shorter one fills only its own
    // columns.
    for (int col = 0; col < kRecordColumns && col < static_cast<int>(cells.size()); ++col)
        RecordGrid->SetCells(col, row, Q(cells[col]));
}

// Only labels equal to `oldLabel` in full are replaced.
void TIO_form::RelabelRows(const std::string& oldLabel, const std::string& newLabel)
{
    for (int row = 1; row < RecordGrid->RowCount(); ++row)
        if (RecordGrid->Cells(rcLabel, row).toStdString() == oldLabel)
            RecordGrid->SetCells(rcLabel, row, Q(newLabel));
}

void TIO_form::ClearRecording()
{
    // Any open cell edit is ended before the rows it could belong to are removed.
    RecordGrid->EndEdit(false);
    RecordGrid->SetRowCount(1);
    for (int col = 0; col < kRecordColumns; ++col)
        RecordGrid->SetCells(col, 0, {});
    // With Tag 0, a drag or double click finds no recorded row until a row is pressed again.
    RecordGrid->SetTag(0);
    LayoutRecordGrid();
    SetRecording(false);
}

void TIO_form::SetRecording(bool on)
{
    recording_ = on;
    if (on)
        IO_record_Timer->start();
    else
        IO_record_Timer->stop();
    // RecordingChanged is emitted on every call, even when `on` is unchanged.
    emit RecordingChanged(on);
}

void TIO_form::LayoutRecordGrid()
{
    // Column 0 is hidden, and the address width is clamped at 0: a grid 250 wide gives -51, so 0.
    // Any column after the fourth gets width 0, and row 0 is given height 0.
    const int widths[] = {0, kLabelWidth, kTitleWidth, RecordGrid->width() - kAddressLess};
    for (int col = 0; col < kRecordColumns; ++col)
        RecordGrid->SetColWidths(col, col < 4 ? std::max(0, widths[col]) : 0);
    RecordGrid->SetRowHeights(0, 0);
}

void TIO_form::BackPanelResize() { LayoutRecordGrid(); }

int TIO_form::RoomForAddresses() const
{
    // With a 16-pixel scroll bar and a 1-pixel frame this is 301 + 200 + 16 + 2 = 519.
    const int scrollBar = RecordGrid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, RecordGrid);
    return kAddressLess + kTitleWidth + scrollBar + 2 * RecordGrid->frameWidth();
}

void TIO_form::ShowPage(TPage page) { _notebook->setCurrentIndex(static_cast<int>(page)); }

// --- Polling the browser ---

std::string TIO_form::TitleOf(const std::string& windowText)
{
    const std::size_t at = windowText.find(kTitleSeparator);
    return at == std::string::npos ? std::string() : windowText.substr(0, at);
}

// False without a probe, or while the probe reports field 0.
bool TIO_form::AddressFieldFound() const { return probe_ && probe_->AddressField() != 0; }

std::string TIO_form::WindowText() const { return probe_ ? probe_->WindowText() : std::string(); }

void TIO_form::IO_record_TimerTimer() { PollBrowser(); }

void TIO_form::PollBrowser()
{
    // The timer is stopped so that no timeout can start another poll while ProcessMessages runs at
    // the end of this one.
    IO_record_Timer->stop();
    // Whatever happens in the poll, the timer runs again unless recording was
    // stopped meanwhile (pending events run below).
    struct TRestart {
        TIO_form& form;
        ~TRestart()
        {
            form.LayoutRecordGrid();
            if (form.recording_)
                form.IO_record_Timer->start();
        }
    } restart{*this};

    if (!AddressFieldFound())
        return;
    const quint64 field = probe_->AddressField();
    const std::string address = Trim(probe_->Address());
    const std::string title = TitleOf(WindowText());
    // With nothing recorded, `last` is row 0, whose cells are empty, so a page with an empty title
    // or address adds no first row.
    const int last = RecordGrid->RowCount() - 1;
    // Only a change in both title and address adds a row: a new title with the address of the last
    // row adds nothing. A probe that keeps the last settled page while another loads gives equal
    // values, so no mixed row appears.
    if (title == RecordGrid->Cells(rcTitle, last).toStdString() ||
        address == RecordGrid->Cells(rcAddress, last).toStdString())
        return;
    TRecordRow row = EmptyRecordRow();
    // The field column holds the probe's field number in decimal.
    row[rcField] = std::to_string(field);
    row[rcLabel] = BrowseSessionLabel;
    row[rcTitle] = title;
    row[rcAddress] = address;
    AppendRow(row);
    // Pending events run here, so the new row is drawn before the poll returns; recording may be
    // stopped meanwhile.
    vcl::ProcessMessages();
}

// --- Sessions ---

void TIO_form::WriteSession()
{
    // The box is filled in with the name of the session opened last.
    const std::optional<std::string> answer =
        vcl::InputBox("Save Browse Session", "Please enter a name for your Browse Session", CurrentSessionName);
    // Cancel saves nothing (the box's Cancel is not an answer).
    if (!answer)
        return;
    // A blank name, once trimmed, saves nothing and shows nothing.
    const std::string name = Trim(*answer);
    if (name.empty())
        return;
    if (!IsSessionName(sessionFolder_, name)) {
        vcl::ShowMessage("\"" + name + "\" cannot be the name of a Browse Session.\r" +
                         "A name must not be \".\" or \"..\" or hold \"/\" or a control character.");
        return;
    }
    // The folder is made before the existence check, so the check and the write look at the same
    // folder.
    platform::paths::CreateFolders(sessionFolder_);
    const std::string file = SessionFile(sessionFolder_, name);
    // An existing file is overwritten only on Yes; No leaves it and the list as they are.
    if (platform::paths::PathExists(file) &&
        vcl::MessageDlg("Browser Session already exists, overwrite?", vcl::Icon::Question, vcl::Buttons::YesNo) !=
            vcl::Answer::Yes)
        return;
    std::string error;
    // On failure the message carries the file's path and the writer's error; only a success is
    // logged.
    if (!WriteSessionFile(file, SessionFileText(RecordedRows(), BrowseSessionLabel, TodayShortDate()), &error))
        vcl::ShowMessage("The Browse Session could not be saved in " + file + "\r" + error);
    else
        WriteActivityLog(desk_, "Saved Browse Session: " + name);
    // The list is refreshed whether or not the write succeeded.
    RefreshSessionList();
}

void TIO_form::OpenSession(const std::string& name)
{
    const std::string trimmed = Trim(name);
    // The name is kept even when the file cannot be read, so it is what the next save box shows.
    CurrentSessionName = trimmed;
    const std::string file = SessionFile(sessionFolder_, trimmed);
    const TSessionRead read = IsSessionName(sessionFolder_, trimmed) ? ReadSessionFile(file) : TSessionRead{};
    // On either failure the current recording is left untouched.
    if (read.Result == TSessionRead::TResult::CannotOpen) {
        vcl::ShowMessage("The Browse Session file " + file + " cannot be opened.");
        return;
    }
    if (read.Result == TSessionRead::TResult::NotARecording) {
        vcl::ShowMessage("This is not a valid web Recording file. Please select another file.");
        return;
    }
    // ClearRecording also stops recording, so the loaded rows are never extended by the poll until
    // recording starts again.
    ClearRecording();
    for (const TRecordRow& row : read.Rows)
        AppendRow(row);
    LayoutRecordGrid();
}

void TIO_form::RefreshSessionList()
{
    vcl::ProcessMessages();
    ListBox->clear();
    QStringList names;
    // With no folder set, the list is emptied and SessionsListed reports an empty list.
    if (!sessionFolder_.empty())
        for (const std::string& name : ListSessions(sessionFolder_))
            names << Q(name);
    ListBox->addItems(names);
    emit SessionsListed(names);
}

bool TIO_form::DeleteSelectedSession()
{
    QListWidgetItem* item = ListBox->currentItem();
    // False only when no item is current and selected; a failed deletion still returns true after
    // its message.
    if (!item || !item->isSelected())
        return false;
    const std::string name = item->text().toStdString();
    const std::string file = SessionFile(sessionFolder_, name);
    if (!IsSessionName(sessionFolder_, name) || !DeleteSessionFile(file))
        vcl::ShowMessage("The Browse Session " + name + " could not be deleted.");
    else
        WriteActivityLog(desk_, "Deleted Browse Session: " + name);
    RefreshSessionList();
    // Re-emits DeleteAllowed, which turns false once the last session is gone.
    _notebookPageChanged();
    return true;
}

// --- The grid and the list ---

bool TIO_form::HandAt(int col) const { return RecordedRowCount() > 0 && (col == rcLabel || col == rcAddress); }

void TIO_form::RecordGridMouseMove(int x, int y)
{
    int col = -1;
    int row = -1;
    // The cursor shows what a press would do: an I-beam over a title, a hand over a label or
    // address, and neither before a row is recorded.
    RecordGrid->MouseToCell(x, y, col, row);
    pointerCol_ = col;
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (RecordedRowCount() > 0 && col == rcTitle)
        shape = Qt::IBeamCursor;
    else if (HandAt(col))
        shape = Qt::PointingHandCursor;
    RecordGrid->viewport()->setCursor(shape);
}

void TIO_form::RecordGridMouseDown(Qt::MouseButton button, int x, int y)
{
    int col = -1;
    int row = -1;
    RecordGrid->MouseToCell(x, y, col, row);
    RecordGridMouseMove(x, y);
    // The pressed row is kept for every button, before the left-button check, because drags and
    // double clicks read it from the Tag.
    RecordGrid->SetTag(row);
    if (button != Qt::LeftButton)
        return;
    // A left press on a recorded title keeps the old title and opens the editor; a press elsewhere
    // arms a drag instead.
    if (col == rcTitle && IsRecordedRow(row)) {
        RecordGridGetEditText(col, row);
        RecordGrid->EditCell(col, row);
    } else if (drags_) {
        drags_->Arm(RecordGrid, QPoint(x, y));
    }
}

void TIO_form::RecordGridDblClick()
{
    const int row = RecordGrid->Tag();
    // The column comes from the last pointer move and the row from the last press; only label and
    // address cells open a page.
    if (!HandAt(pointerCol_) || !IsRecordedRow(row))
        return;
    const std::string address = Trim(RecordGrid->Cells(rcAddress, row).toStdString());
    // A recorded address that is not http or https is written to the activity log and never handed
    // to the user's program.
    if (!IsOpenableWebAddress(address)) {
        WriteActivityNote(desk_, "Not opened (not an http or https address): " + address);
        return;
    }
    OpenWebPageWithUsersProgram(address);
}

void TIO_form::RecordGridGetEditText(int col, int row) { titleBeforeEdit_ = RecordGrid->Cells(col, row).toStdString(); }

void TIO_form::RecordGridSetEditText(int col, int row, const std::string& value)
{
    if (col != rcTitle || !IsRecordedRow(row))
        return;
    // An edit left blank, once trimmed, puts back the title kept when editing began.
    RecordGrid->SetCells(col, row, Q(Trim(value).empty() ? titleBeforeEdit_ : value));
}

void TIO_form::ListBoxDblClick()
{
    QListWidgetItem* item = ListBox->currentItem();
    if (!item)
        return;
    // The opened session is shown on the Work tab, and the list is read again from the folder.
    OpenSession(item->text().toStdString());
    ShowPage(TPage::Work);
    RefreshSessionList();
}

void TIO_form::_notebookPageChanged()
{
    const bool open = _notebook->currentWidget() == Open;
    // Deleting is allowed only on the Open tab, and only while the list has at least one session.
    emit DeleteAllowed(open && ListBox->count() > 0);
    if (open)
        ListBox->setFocus();
}
