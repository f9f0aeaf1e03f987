#pragma once
// The user's programs as the desktop knows them: desktop entries
// ("*.desktop" files of the XDG data folders) and their command lines, and
// the command that opens a document at a page in the common PDF viewers
// that take a page on their command line. Plain C++.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::shell {

// What a desktop entry says about starting its program.
struct DesktopEntry {
    std::string file;  // the entry's own path
    std::string name;
    std::string icon;
    std::string exec;  // the Exec line, as written
    bool terminal = false;
};

// Reads the [Desktop Entry] group of a desktop entry file; nothing when the
// file cannot be read or has no Exec line.
std::optional<DesktopEntry> ReadDesktopEntry(const std::string& file);

// Finds the entry of a desktop file id ("org.gnome.Evince.desktop") in the
// "applications" folders of $XDG_DATA_HOME and then $XDG_DATA_DIRS, also as
// a vendor sub-folder (the first "-" of the id standing for "/").
std::optional<DesktopEntry> FindDesktopEntry(std::string_view desktopId);

// Splits an Exec line into its words as the desktop entry rules do: blanks
// separate words, double quotes group them (with "\"", "\`", "\$" and "\\"
// inside), and "%%" stands for "%". Field codes stay as written. Nothing for
// a line with an unmatched quote.
std::optional<std::vector<std::string>> SplitExec(std::string_view exec);

// The PDF viewers that take a page on their command line, by their program's name.
enum class PageViewer { None, Evince, Okular, Zathura, Qpdfview, Mupdf };
PageViewer ViewerOf(std::string_view program);

// The command that opens `file` at `page` (1 = the first page) with the
// entry's program: its Exec words with the file in place of the field code
// (%f, %F, %u or %U; at the end when there is none) and the page the way
// that viewer takes it: evince "--page-index=N", okular "--page N", zathura
// "--page=N", qpdfview "file#N", mupdf "file N". Nothing when the program is
// none of these, the entry runs in a terminal, or the page cannot be passed.
std::optional<std::vector<std::string>> CommandAtPage(const DesktopEntry& entry, const std::string& file, int page);

}  // namespace platform::shell
