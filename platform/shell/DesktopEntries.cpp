/*
 * Reads freedesktop desktop entry files and turns their Exec lines into argument lists.
 * FindDesktopEntry walks DataFolders in order, tries each candidate file name and hands the first
 * existing file to ReadDesktopEntry, going on to the next name when that file gives no entry.
 * ReadDesktopEntry trims lines, keeps only keys of the [Desktop Entry] group and unescapes their
 * values. CommandAtPage splits the stored Exec text with SplitExec, picks the viewer from the
 * first word's file name through ViewerOf, and rebuilds the words with the document and page put
 * in. Nothing here keeps state between calls.
 */
#include "platform/shell/DesktopEntries.h"

#include <cstdlib>
#include <fstream>

#include "platform/paths/Paths.h"

namespace platform::shell {
namespace {

namespace paths = platform::paths;

// Removes spaces, tabs and carriage returns at both ends; the carriage return covers files with
// CRLF line ends. A line of only blanks gives an empty string, which ReadDesktopEntry skips.
std::string Trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return std::string(s.substr(first, last - first + 1));
}

// The escapes of a desktop entry's string values.
std::string UnescapeValue(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash as the last character has nothing to escape and is kept; an unknown escape
        // keeps both characters, so "\q" stays "\q" while "\s" becomes a space.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default:
            out += '\\';
            out += value[i];
        }
    }
    return out;
}

// The data home comes first, so the user's entries win over system ones with the same id. When
// XDG_DATA_DIRS is unset or empty the two default folders are used. Empty segments are skipped by
// the colon != 0 test: "a::b" gives "a" and "b", and "/opt/share:" gives only "/opt/share".
std::vector<std::string> DataFolders()
{
    std::vector<std::string> folders{paths::DataHome()};
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string_view rest = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        if (colon != 0)
            folders.emplace_back(rest.substr(0, colon));
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    return folders;
}

// The characters a backslash escapes inside a quoted Exec word.
bool IsQuotedEscape(char c) { return std::string_view("\"`$\\").find(c) != std::string_view::npos; }

// The codes that stand for the document; CommandAtPage puts the file where the first of them
// appears.
bool IsFileFieldCode(std::string_view word)
{
    return word == "%f" || word == "%F" || word == "%u" || word == "%U";
}

bool IsDroppedFieldCode(std::string_view word)
{
    return word == "%d" || word == "%D" || word == "%n" || word == "%N" || word == "%v" || word == "%m";
}

}  // namespace

// Lines before any group header and in other groups, such as desktop actions, are ignored because
// inMainGroup turns true only at "[Desktop Entry]" and false again at the next header. A key
// repeated in the group keeps its last value, and localized keys such as "Name[de]" do not match
// "Name".
std::optional<DesktopEntry> ReadDesktopEntry(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    DesktopEntry entry;
    entry.file = file;
    bool inMainGroup = false;
    bool hasExec = false;
    for (std::string line; std::getline(in, line);) {
        const std::string text = Trimmed(line);
        if (text.empty() || text[0] == '#')
            continue;
        if (text[0] == '[') {
            inMainGroup = text == "[Desktop Entry]";
            continue;
        }
        const auto equals = text.find('=');
        if (!inMainGroup || equals == std::string::npos)
            continue;
        const std::string key = Trimmed(std::string_view(text).substr(0, equals));
        const std::string value = UnescapeValue(Trimmed(std::string_view(text).substr(equals + 1)));
        if (key == "Exec") {
            entry.exec = value;
            hasExec = true;
        } else if (key == "Name") {
            entry.name = value;
        } else if (key == "Icon") {
            entry.icon = value;
        } else if (key == "Terminal") {
            // Only the exact text "true" makes the entry a terminal one; any other value leaves it
            // false.
            entry.terminal = value == "true";
        }
    }
    if (!hasExec)
        return std::nullopt;
    return entry;
}

std::optional<DesktopEntry> FindDesktopEntry(std::string_view desktopId)
{
    // An id names a file inside the applications folders, never a path.
    if (desktopId.empty() || desktopId.front() == '.' || desktopId.find('/') != std::string_view::npos)
        return std::nullopt;
    // Only the first dash becomes a slash: "kde-okular.desktop" is also looked for as
    // "kde/okular.desktop". Both names are tried in each folder before the next folder, and a file
    // that exists but cannot be read or has no Exec line does not end the search.
    std::string vendorForm(desktopId);
    if (const auto dash = vendorForm.find('-'); dash != std::string::npos)
        vendorForm[dash] = '/';
    for (const std::string& folder : DataFolders()) {
        const std::string applications = paths::Join(folder, "applications");
        for (const std::string& name : {std::string(desktopId), vendorForm}) {
            const std::string file = paths::Join(applications, name);
            if (!paths::FileExists(file))
                continue;
            if (auto entry = ReadDesktopEntry(file))
                return entry;
        }
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> SplitExec(std::string_view exec)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < exec.size() && IsQuotedEscape(exec[i + 1])) {
                word += exec[++i];
            } else {
                word += c;
            }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
            continue;
        }
        // Any character outside quotes, an opening quote included, starts a word, so an empty pair
        // of quotes gives an empty word. Inside quotes "%%" stays two characters; outside it
        // becomes one "%". Example: `a "b c"%% d` splits into "a", "b c%" and "d".
        inWord = true;
        if (c == '"') {
            quoted = true;
        } else if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
            word += '%';
            ++i;
        } else {
            word += c;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

// Only the program's file name is compared, exactly and with case, so "/usr/bin/okular" and
// "okular" give the same viewer, while a launcher wrapping the viewer gives None.
PageViewer ViewerOf(std::string_view program)
{
    const std::string name = paths::FileName(program);
    if (name == "evince")
        return PageViewer::Evince;
    if (name == "okular")
        return PageViewer::Okular;
    if (name == "zathura")
        return PageViewer::Zathura;
    if (name == "qpdfview")
        return PageViewer::Qpdfview;
    if (name == "mupdf" || name == "mupdf-x11" || name == "mupdf-gl")
        return PageViewer::Mupdf;
    return PageViewer::None;
}

std::optional<std::vector<std::string>> CommandAtPage(const DesktopEntry& entry, const std::string& file, int page)
{
    if (entry.terminal || page < 1 || file.empty())
        return std::nullopt;
    const auto words = SplitExec(entry.exec);
    if (!words || words->empty())
        return std::nullopt;
    const PageViewer viewer = ViewerOf(words->front());
    const std::string number = std::to_string(page);
    // qpdfview reads a page after a "#" of the name; a name with "#" of its own would be misread.
    if (viewer == PageViewer::None || (viewer == PageViewer::Qpdfview && file.find('#') != std::string::npos))
        return std::nullopt;

    std::vector<std::string> command{words->front()};
    // Puts the page option before the file for evince, okular and zathura, appends "#N" to the
    // file for qpdfview, and puts the number after the file for mupdf. For page 3 and an Exec of
    // "okular %U" the command is "okular", "--page", "3", file.
    const auto addFile = [&] {
        switch (viewer) {
        case PageViewer::Evince: command.push_back("--page-index=" + number); break;
        case PageViewer::Okular:
            command.push_back("--page");
            command.push_back(number);
            break;
        case PageViewer::Zathura: command.push_back("--page=" + number); break;
        default: break;
        }
        command.push_back(viewer == PageViewer::Qpdfview ? file + "#" + number : file);
        if (viewer == PageViewer::Mupdf)
            command.push_back(number);
    };
    bool placed = false;
    // Only the first file code takes the document; later ones add nothing, so "%F %U" still gives
    // one file. %i becomes two words only when the entry has an icon, %c and %k become its name
    // and path, and every other word, unknown field codes included, is copied as written.
    for (std::size_t i = 1; i < words->size(); ++i) {
        const std::string& word = (*words)[i];
        if (IsFileFieldCode(word)) {
            if (!placed)
                addFile();
            placed = true;
        } else if (word == "%i") {
            if (!entry.icon.empty()) {
                command.push_back("--icon");
                command.push_back(entry.icon);
            }
        } else if (word == "%c") {
            command.push_back(entry.name);
        } else if (word == "%k") {
            command.push_back(entry.file);
        } else if (!IsDroppedFieldCode(word)) {
            command.push_back(word);
        }
    }
    // With no file code in the Exec line the document goes after all other words.
    if (!placed)
        addFile();
    return command;
}

}  // namespace platform::shell
