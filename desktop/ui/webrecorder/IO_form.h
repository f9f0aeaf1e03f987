#pragma once
// TIO_form ("Web recorder 1.0"): records the pages the user visits in the
// browser as rows of `RecordGrid` (page title, address), saves a recording as
// a named browse session in the session folder and opens it again. Its panel
// `BackPanel` is shown inside the Internet Manager view; the view's buttons
// and menus drive it. Recording polls the browser once a second through a
// probe and adds a row when both the title and the address have changed.

#include <QWidget>

class TDesktop;

#include <string>
#include <vector>

#include "desktop/store/WebSessions.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QTabWidget;
class QTimer;
class TBrowserProbe;
class TDragService;
class TRecordGrid;

class TIO_form : public QWidget {
    Q_OBJECT
public:
    explicit TIO_form(TDesktop& desk, QWidget* parent = nullptr);
    ~TIO_form() override;

    // The folder of the session files (the start folder's "IO" folder).
    void SetSessionFolder(std::string folder) { sessionFolder_ = std::move(folder); }
    const std::string& SessionFolderPath() const { return sessionFolder_; }
    // The browser the recorder reads; none: no browser is found.
    void SetProbe(TBrowserProbe* probe) { probe_ = probe; }
    TBrowserProbe* Probe() const { return probe_; }
    // Makes `RecordGrid` a drag source of the service: a press off the title
    // column drags the pressed row's address.
    void SetDragService(TDragService* drags);

    // --- The recorder's procedures ---
    // Every cell emptied, one hidden row left, recording stopped.
    void ClearRecording();
    // Opens the session of that name in place of the recording.
    void OpenSession(const std::string& name);
    // One poll of the browser; the timer runs again afterwards while recording.
    void PollBrowser();
    // The browser window's text; "" without a browser.
    std::string WindowText() const;
    bool AddressFieldFound() const;
    void LayoutRecordGrid();
    // The width of the recorder's panel at which the record grid gives the
    // address column as much room as the title column.
    int RoomForAddresses() const;
    // Asks for a name and writes the recording as that session.
    void WriteSession();
    // Lists the sessions of the folder in `ListBox` and tells the view (SessionsListed).
    void RefreshSessionList();

    // Starts or stops the poll timer.
    void SetRecording(bool on);
    bool Recording() const { return recording_; }
    // The number of recorded rows (the rows after the hidden row 0).
    int RecordedRowCount() const;
    std::vector<TRecordRow> RecordedRows() const;
    // Puts the label into column 1 of every row that carries the old one.
    void RelabelRows(const std::string& oldLabel, const std::string& newLabel);
    // Deletes the session selected in `ListBox`; false when none is selected.
    bool DeleteSelectedSession();

    enum class TPage { Default = 0, Work = 1, Open = 2 };
    void ShowPage(TPage page);

    // The page title within a browser window's text: the text before the
    // first " - ", empty when there is none.
    static std::string TitleOf(const std::string& windowText);

    // --- Handlers ---
    void IO_record_TimerTimer();
    void BackPanelResize();
    void RecordGridMouseMove(int x, int y);
    void RecordGridMouseDown(Qt::MouseButton button, int x, int y);
    void RecordGridDblClick();
    void RecordGridGetEditText(int col, int row);
    void RecordGridSetEditText(int col, int row, const std::string& value);
    void ListBoxDblClick();
    void _notebookPageChanged();

    // --- Components (object names as in the original) ---
    QWidget* BackPanel = nullptr;
    QTabWidget* _notebook = nullptr;
    QWidget* Default = nullptr;
    QWidget* Work = nullptr;
    QWidget* Open = nullptr;
    TRecordGrid* RecordGrid = nullptr;
    QGroupBox* OpenGroup = nullptr;
    QListWidget* ListBox = nullptr;
    QTimer* IO_record_Timer = nullptr;

    // The session last opened (offered as the name when saving).
    std::string CurrentSessionName;
    // The label of new rows and of the saved page's button.
    std::string BrowseSessionLabel;

signals:
    // The sessions of the folder, in list order.
    void SessionsListed(const QStringList& names);
    // Whether "Delete Session" may act (the page "Open" shows a session).
    void DeleteAllowed(bool allowed);
    // Recording started or stopped.
    void RecordingChanged(bool on);

private:
    bool IsRecordedRow(int row) const;
    void AppendRow(const TRecordRow& row);
    // Whether the pointer over a column shows the hand (columns 1 and 3 of a recording).
    bool HandAt(int col) const;

    TDesktop& desk_;
    std::string sessionFolder_;
    TBrowserProbe* probe_ = nullptr;
    TDragService* drags_ = nullptr;
    bool recording_ = false;
    int pointerCol_ = -1;  // the column under the pointer at its last move
    std::string titleBeforeEdit_;
};
