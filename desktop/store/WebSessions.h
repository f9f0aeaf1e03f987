#pragma once
// Browse sessions of the web recorder: the pages recorded (rows of 100 cells:
// the browser's address-field handle, the session label, the page title, the
// page address, then empty cells) kept as "<name>.htm" files in the start
// folder's "IO" folder.
//
// A session file is text: a comment head ("<!--//", "webRec=True",
// "InKelvo=False", the date, "Kelvoinfo=None"), one line per row with every
// cell followed by "<ln>" (the hidden empty row 0 first), "//-->", and a
// small HTML page that shows the session label and is never read back.
// Cells holding "<", ">", a backslash or a line break are written escaped
// (so that no text can break a row or end the comment around the rows), and
// such a file says so on its fifth line ("Kelvoinfo=Escaped"); files with the
// plain marker are read cell by cell as they stand, so that files written
// before the escaping keep their texts.

#include <string>
#include <vector>

inline constexpr int kRecordColumns = 100;
// The cells of a recorded row by column.
enum TRecordColumn { rcField = 0, rcLabel = 1, rcTitle = 2, rcAddress = 3 };
// One recorded row: kRecordColumns cells.
using TRecordRow = std::vector<std::string>;

// A row of empty cells.
TRecordRow EmptyRecordRow();

// startFolder + "/IO/".
std::string SessionFolder(const std::string& startFolder);
// The file of a session: folder + name + ".htm".
std::string SessionFile(const std::string& folder, const std::string& name);
// Whether a typed name may name a session file inside the folder: not empty,
// ".", "..", and without "/" or control characters.
bool IsSessionName(const std::string& folder, const std::string& name);

// The sessions of the folder: the names of its files whose extension is
// exactly ".htm" (".HTM" is not one), sorted without regard to case. The
// folder is created when missing.
std::vector<std::string> ListSessions(const std::string& folder);

// Today in the system's short date format.
std::string TodayShortDate();

// The whole text of a session file with the recorded rows (row 0 is written
// empty before them), the session label shown on the page, and the date line.
std::string SessionFileText(const std::vector<TRecordRow>& rows, const std::string& label, const std::string& date);

// Writes the text as the session file, whole or not at all (an existing file
// is replaced only once the new text is complete). False with `error` set
// when it cannot be written.
bool WriteSessionFile(const std::string& path, const std::string& text, std::string* error = nullptr);

struct TSessionRead {
    enum class TResult { Read, NotARecording, CannotOpen };
    TResult Result = TResult::CannotOpen;
    // The recorded rows (row 0 left out), each with kRecordColumns cells.
    std::vector<TRecordRow> Rows;
};
// Reads a session file: its second line must be "webRec=True"; lines 3 to 6
// are skipped; every following line up to "//-->" or the end is a row.
// Lines may end with CR LF; lines that are not UTF-8 are read as Latin-1.
// A file larger than kMaxTextFileBytes is refused unread as not a recording.
TSessionRead ReadSessionFile(const std::string& path);

// Deletes a session file; false when it is still there.
bool DeleteSessionFile(const std::string& path);

// The escaping of a cell in files that carry the escaped marker.
std::string EscapeRecordCell(const std::string& cell);
std::string UnescapeRecordCell(const std::string& cell);
// Text made safe for the HTML page: & < > " ' and line breaks as entities.
std::string HtmlEscape(const std::string& text);
