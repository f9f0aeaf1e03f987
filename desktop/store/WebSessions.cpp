/*
 * Builds, reads, lists, writes and deletes the web recorder's session files. A file is a text
 * head, one line per recorded row with every cell ended by "<ln>", a "//-->" end line, and an HTML
 * page that shows the session label. SessionFileText decides once for the whole file whether cells
 * are escaped and records that choice on the fifth line. ReadSessionFile reads that line back and
 * hands the same choice to SplitRow, so EscapeRecordCell and UnescapeRecordCell must stay exact
 * inverses. Lines that are valid UTF-8 are read as they stand, and all others as Latin-1.
 */
#include "desktop/store/WebSessions.h"

#include <QDate>
#include <QLocale>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/paths/LimitedRead.h"
#include "platform/paths/Paths.h"

namespace paths = platform::paths;

namespace {

// Ends every cell, the last of a row included, so a full row line has 100 of these.
constexpr const char* kCellEnd = "<ln>";
// Must be the file's second line; ReadSessionFile compares head[1] with it and refuses any file
// where it differs.
constexpr const char* kRecordingMarker = "webRec=True";
constexpr const char* kPlainInfo = "Kelvoinfo=None";
// The reader looks only for this text on the fifth line; any other fifth line, the plain marker
// included, makes it read the cells unescaped.
constexpr const char* kEscapedInfo = "Kelvoinfo=Escaped";
// The reader stops at the first line equal to this, so the page after it is never parsed.
constexpr const char* kRowsEnd = "//-->";

// The page after the rows, split at the session label on the button.
constexpr const char* kPageHead =
    "<html><title></title>\n"
    "<body topmargin=0 leftmargin=0><center>\n"
    "<table cellpadding=\"0\" cellspacing=\"0\" border=\"0\" width=\"800px\"><tr>\n"
    "<td align=\"center\"><input onclick=\"showPage(Page1,1);\" type=\"button\" name=\"button1\" value=\"";
// Follows the HTML-escaped label and closes the value attribute that kPageHead left open.
constexpr const char* kPageTail =
    "\"></td>\n"
    "</tr></table>\n"
    "<script type=\"text/javascript\">\n"
    "<!--\n"
    "function toggleBox(szDivID, iState)\n"
    "{\n"
    "  if(document.layers)\t   //NN4+ \n"
    "{\n"
    "\n"
    "   document.layers[szDivID].visibility = iState ? \"show\" : \"hide\";\n"
    "}\n"
    "  else if(document.getElementById)\t  //gecko(NN6) + IE 5+\n"
    "{\n"
    "\n"
    "\n"
    "   var obj = document.getElementById(szDivID);\n"
    "   obj.style.visibility = iState ? \"visible\" : \"hidden\";\n"
    "}\n"
    "  else if(document.all)\t// IE 4\n"
    "{\n"
    "\n"
    "\n"
    "   document.all[szDivID].style.visibility = iState ? \"visible\" : \"hidden\";\n"
    "}\n"
    "}\n"
    "// -->\n"
    "</script> \n"
    "</center></body>\n"
    "</html>\n";

// "<ln>" and line breaks would break a row; ">" could end the comment that
// holds the rows ("-->", "--!>"), so that a page title became live HTML when
// the file is opened in a browser.
bool NeedsEscape(const std::string& cell)
{
    // One such character in any cell of any row switches the whole file to the escaped form.
    return cell.find_first_of("<>\\\r\n") != std::string::npos;
}

bool IsUtf8(const std::string& text)
{
    const QByteArray bytes = QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()));
    // Decoding and re-encoding gives back the same bytes only for valid UTF-8; invalid bytes
    // become replacement characters, so the comparison fails.
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

// A line of the file as text: UTF-8 as it stands; the single-byte texts of
// files written elsewhere as Latin-1.
std::string LineText(std::string line)
{
    // Drops the CR that getline leaves on CR LF lines; without this, the comparisons with the
    // marker lines would fail.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (IsUtf8(line))
        return line;
    // Latin-1 maps each byte to one character, so this cannot fail. A lone byte 0xE9 comes back as
    // the two UTF-8 bytes C3 A9.
    return QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())).toStdString();
}

// A row line split into its cells: each cell is the text up to the next
// "<ln>"; text after the last "<ln>" is one more cell rather than lost.
TRecordRow SplitRow(const std::string& line, bool escaped)
{
    // Starts with kRecordColumns empty cells, so a short line still gives a full-width row.
    TRecordRow row = EmptyRecordRow();
    const std::string end = kCellEnd;
    std::size_t from = 0;
    // At most kRecordColumns cells are taken. For "a<ln>b<ln>", col 0 is "a" and col 1 is "b", and
    // then from equals the size and the loop ends; "a<ln>b" gives the same two cells through the
    // npos branch.
    for (int col = 0; col < kRecordColumns && from < line.size(); ++col) {
        const std::size_t at = line.find(end, from);
        const std::string cell = line.substr(from, at == std::string::npos ? std::string::npos : at - from);
        // Unescaping comes after splitting, since an escaped cell holds no "<" and so cannot
        // contain "<ln>".
        row[col] = escaped ? UnescapeRecordCell(cell) : cell;
        if (at == std::string::npos)
            break;
        from = at + end.size();
    }
    return row;
}

}  // namespace

TRecordRow EmptyRecordRow() { return TRecordRow(kRecordColumns); }

std::string SessionFolder(const std::string& startFolder) { return paths::WithSep(paths::Join(startFolder, "IO")); }

std::string SessionFile(const std::string& folder, const std::string& name)
{
    return paths::Join(folder, name + ".htm");
}

bool IsSessionName(const std::string& folder, const std::string& name)
{
    // The name must pass IsSafeName, and the file it makes must also lie inside the folder.
    return paths::IsSafeName(name) && paths::IsInside(folder, SessionFile(folder, name));
}

std::vector<std::string> ListSessions(const std::string& folder)
{
    std::vector<std::string> names;
    // The folder is created first. The error_code overload leaves the loop empty when the folder
    // cannot be opened.
    paths::CreateFolders(folder);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code kind;
        // An entry whose kind cannot be read counts as not regular and is skipped.
        if (!entry.is_regular_file(kind))
            continue;
        const std::string file = entry.path().filename().string();
        if (paths::Extension(file) == ".htm")
            names.push_back(paths::BaseName(file));
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = paths::LowerAscii(a);
        const std::string lb = paths::LowerAscii(b);
        // Names equal without case are ordered by their exact bytes, so "AB" comes before "ab"
        // because upper-case ASCII bytes sort first.
        return la != lb ? la < lb : a < b;
    });
    return names;
}

std::string TodayShortDate()
{
    // The text depends on the system locale, which is why SessionFileText flattens any line breaks
    // in it.
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

std::string SessionFileText(const std::vector<TRecordRow>& rows, const std::string& label, const std::string& date)
{
    // The reader has one flag per file, so either all cells are escaped or none are.
    const bool escaped = std::any_of(rows.begin(), rows.end(), [](const TRecordRow& row) {
        return std::any_of(row.begin(), row.end(), NeedsEscape);
    });
    // Head lines by index: 0 "<!--//", 1 the marker, 2 InKelvo, 3 the date, 4 the escape info.
    // ReadSessionFile relies on head[1] and head[4] sitting at these positions.
    std::string text = "<!--//\n";
    text += kRecordingMarker;
    text += "\nInKelvo=False\n";
    // The date comes from the system's settings; it must stay one line.
    std::string dateLine = date;
    // A line break in the date would push the escape info off the fifth line, and escaped cells
    // would then be read as plain text.
    std::replace_if(dateLine.begin(), dateLine.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    text += dateLine + "\n";
    text += escaped ? kEscapedInfo : kPlainInfo;
    text += "\n";
    const auto writeRow = [&](const TRecordRow& row) {
        for (int col = 0; col < kRecordColumns; ++col) {
            // Rows shorter than kRecordColumns are padded with empty cells; cells past index 99
            // are not written.
            const std::string cell = col < static_cast<int>(row.size()) ? row[col] : std::string();
            text += escaped ? EscapeRecordCell(cell) : cell;
            text += kCellEnd;
        }
        text += "\n";
    };
    // Row 0 becomes the sixth line, which the reader takes as part of the head.
    writeRow(EmptyRecordRow());
    for (const TRecordRow& row : rows)
        writeRow(row);
    text += kRowsEnd;
    text += "\n";
    text += kPageHead;
    // The label sits inside a double-quoted attribute, so quotes and angle brackets in it must
    // become entities.
    text += HtmlEscape(label);
    text += kPageTail;
    return text;
}

bool WriteSessionFile(const std::string& path, const std::string& text, std::string* error)
{
    QSaveFile file(QString::fromStdString(path));
    // Short-circuit order: a failed open skips the write, and a short write skips the commit, so
    // the temporary file is discarded and the old file is kept.
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(text.data(), static_cast<qint64>(text.size())) ==
                             static_cast<qint64>(text.size()) &&
                         file.commit();
    // The error text is filled in only when a pointer is given.
    if (!written && error)
        *error = file.errorString().toStdString();
    return written;
}

TSessionRead ReadSessionFile(const std::string& path)
{
    TSessionRead read;
    // A file larger than any session is refused unread, as one that is not a recording.
    const platform::paths::TLimitedRead file = platform::paths::ReadFileLimited(path, platform::paths::kMaxTextFileBytes);
    // An oversized file gets NotARecording rather than the CannotOpen default.
    if (file.Result == platform::paths::TLimitedRead::TResult::TooLarge) {
        read.Result = TSessionRead::TResult::NotARecording;
        return read;
    }
    // Any other read failure leaves Result at CannotOpen with no rows.
    if (!file.Ok())
        return read;
    std::istringstream in(file.Bytes);
    std::vector<std::string> head;
    std::string line;
    // Six lines are taken: the five head lines and the empty row 0, so row 0 never reaches Rows.
    for (int n = 1; n <= 6 && std::getline(in, line); ++n)
        head.push_back(LineText(line));
    if (head.size() < 2 || head[1] != kRecordingMarker) {
        read.Result = TSessionRead::TResult::NotARecording;
        return read;
    }
    read.Result = TSessionRead::TResult::Read;
    // A file with fewer than five lines is read unescaped.
    const bool escaped = head.size() >= 5 && head[4] == kEscapedInfo;
    while (std::getline(in, line)) {
        const std::string text = LineText(line);
        // A file without "//-->" is read to its end, and every remaining line becomes a row.
        if (text == kRowsEnd)
            break;
        read.Rows.push_back(SplitRow(text, escaped));
    }
    return read;
}

bool DeleteSessionFile(const std::string& path)
{
    std::error_code error;
    // The error from remove is ignored; success is judged by whether the path is gone, so a file
    // that was already missing counts as deleted.
    std::filesystem::remove(path, error);
    return !paths::PathExists(path);
}

std::string EscapeRecordCell(const std::string& cell)
{
    std::string out;
    out.reserve(cell.size());
    // The output holds no '<', '>', CR or LF, so neither "<ln>" nor a comment end can appear in
    // it. For example, "a<b" becomes "a\lb".
    for (const char c : cell) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '<': out += "\\l"; break;
        case '>': out += "\\g"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    return out;
}

std::string UnescapeRecordCell(const std::string& cell)
{
    std::string out;
    out.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        // A lone backslash at the end of a cell is kept as it is.
        if (cell[i] != '\\' || i + 1 == cell.size()) {
            out += cell[i];
            continue;
        }
        // The pre-increment consumes the escape letter, so the loop goes on after the pair.
        switch (cell[++i]) {
        case '\\': out += '\\'; break;
        case 'l': out += '<'; break;
        case 'g': out += '>'; break;
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        default:
            // An unknown pair such as "\x" is kept as both characters.
            out += '\\';
            out += cell[i];
        }
    }
    return out;
}

std::string HtmlEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        // Line breaks become numeric references, so the label stays on one line of the page.
        case '\r': out += "&#13;"; break;
        case '\n': out += "&#10;"; break;
        default: out += c;
        }
    }
    return out;
}
