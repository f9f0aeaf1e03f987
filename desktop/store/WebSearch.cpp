/*
 * Turns a query into a search address, reads document paths out of a saved result page, and finds
 * the live tiles at those paths. ReadResultPage yields the paths, and ShownPaths marks the first
 * of each repeat. MatchResultTiles takes both and walks the shared TileSearch cursor once, moving
 * it. It returns grid rows in path order.
 */
#include "desktop/store/WebSearch.h"

#include <QString>
#include <QUrl>

#include <map>
#include <set>
#include <sstream>

#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/TileText.h"
#include "platform/paths/Paths.h"

namespace {

constexpr std::string_view kPageEnd = "</body></html>";
constexpr std::string_view kNothingFound = "Suggestions:";
// A path is the text between this marker and the next kPathEnd on the same line.
constexpr std::string_view kPathStart = "<span title=\"";
constexpr std::string_view kPathEnd = "\">";

// The text with its character references ("&amp;", "&#39;", "&#x2F;")
// decoded, as the browser reads an attribute's value; an unknown one stays.
std::string DecodeReferences(const std::string& text)
{
    static const std::map<std::string, std::string> kNamed = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xC2\xA0"}};
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t amp = text.find('&', at);
        if (amp == std::string::npos) {
            out += text.substr(at);
            break;
        }
        out += text.substr(at, amp - at);
        const size_t semi = text.find(';', amp);
        // With no ";" within ten characters, this "&" starts no reference, so it is copied and
        // scanning resumes right after it; "a & b" stays as it is.
        if (semi == std::string::npos || semi - amp > 10) {
            out += '&';
            at = amp + 1;
            continue;
        }
        const std::string name = text.substr(amp + 1, semi - amp - 1);
        std::string decoded;
        // "&#39;" reads 39 in decimal and "&#x2F;" reads 0x2F in hex; zero, values above 0x10FFFF
        // and surrogates are left undecoded.
        if (name.size() > 1 && name[0] == '#') {
            bool ok = false;
            const uint code = name[1] == 'x' || name[1] == 'X' ? QString::fromStdString(name.substr(2)).toUInt(&ok, 16)
                                                                : QString::fromStdString(name.substr(1)).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                const char32_t c = code;
                decoded = QString::fromUcs4(&c, 1).toStdString();
            }
        } else if (const auto it = kNamed.find(name); it != kNamed.end()) {
            decoded = it->second;
        }
        // An undecoded reference, "&" through ";" (such as "&foo;"), is copied unchanged.
        out += decoded.empty() ? text.substr(amp, semi - amp + 1) : decoded;
        at = semi + 1;
    }
    return out;
}

// Paths are compared trimmed and without regard to case (also beyond ASCII).
QString Key(const std::string& text) { return QString::fromStdString(TrimBlanks(text)).toUpper(); }

}  // namespace

std::string WebSearchAddress(const std::string& searchAddress, const std::string& query)
{
    const QUrl address(QString::fromStdString(searchAddress).trimmed(), QUrl::StrictMode);
    if (!address.isValid() || address.scheme().toLower() != "https" || address.host().isEmpty())
        return {};
    // The trimmed original text is used rather than the parsed address, so the search address
    // keeps its own encoding. The query has every reserved character encoded: "a b&c" becomes
    // "a%20b%26c".
    return TrimBlanks(searchAddress) + QUrl::toPercentEncoding(QString::fromStdString(query)).toStdString();
}

TResultPage ReadResultPage(const std::string& pageText)
{
    TResultPage page;
    std::istringstream in(pageText);
    std::string line;
    while (std::getline(in, line)) {
        ++page.lines;
        if (line.find(kNothingFound) != std::string::npos)
            page.suggestions = true;
        // at moves past each kPathEnd, so several spans on one line are all read; an unclosed span
        // ends the search on that line.
        for (size_t at = line.find(kPathStart); at != std::string::npos; at = line.find(kPathStart, at)) {
            at += kPathStart.size();
            const size_t end = line.find(kPathEnd, at);
            if (end == std::string::npos)
                break;
            page.paths.push_back(DecodeReferences(line.substr(at, end - at)));
            at = end + kPathEnd.size();
        }
        // The end-of-page line is searched for paths before the loop stops.
        if (line.find(kPageEnd) != std::string::npos)
            break;
    }
    // "Suggestions:" anywhere in the lines read means the page yields no paths at all.
    if (page.suggestions)
        page.paths.clear();
    return page;
}

std::vector<bool> ShownPaths(const std::vector<std::string>& paths)
{
    std::vector<bool> shown;
    std::set<std::string> seen;
    // insert reports false for a repeat, so {"a","b","a"} gives {true, true, false}; the
    // comparison is exact, with no trimming or case folding.
    for (const std::string& path : paths)
        shown.push_back(seen.insert(path).second);
    return shown;
}

std::vector<TTileGridRow> MatchResultTiles(TDesktop& desk, const std::vector<std::string>& paths, const std::vector<bool>& shown,
                                           const std::function<void()>& step)
{
    // One walk over the tiles collects the live ones whose file name is wanted.
    std::set<QString> names;
    // Only file names are gathered here, as a quick filter during the walk; the full-path match
    // happens later through byPath.
    for (size_t i = 0; i < paths.size(); ++i)
        if (shown[i])
            names.insert(Key(platform::paths::FileName(TrimBlanks(paths[i]))));
    std::multimap<QString, TTileGridRow> byPath;
    std::map<int, std::string> neNames;
    auto& t = desk.Data().TileSearch;
    for (t.First(); !t.Eof(); t.Next()) {
        // Tiles with a nonzero stop_time are skipped, as are those whose file name matches no
        // wanted name.
        if (t.FieldByName("stop_time").AsFloat() != 0 || !names.count(Key(t.FieldByName("file_long_name").AsString())))
            continue;
        const int ne = t.FieldByName("Parent_id").AsInteger();
        auto name = neNames.find(ne);
        // Each NE is entered once, so its name is looked up once however many of its tiles match.
        if (name == neNames.end())
            name = neNames.emplace(ne, std::string()).first;
        const std::string path = t.FieldByName("file_path").AsString() + t.FieldByName("file_long_name").AsString();
        // Keying on the full path means a result matches only when folder and file name both
        // agree; tiles sharing a path all stay.
        byPath.emplace(Key(path), TileGridRowOf(desk, std::string()));
    }
    // The NE names, read once the walk over the tiles is done.
    for (auto& [ne, name] : neNames)
        name = CurrentNEName(desk, ne);

    std::vector<TTileGridRow> rows;
    std::set<std::string> listed;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (!shown[i])
            continue;
        const auto [first, last] = byPath.equal_range(Key(paths[i]));
        for (auto it = first; it != last; ++it) {
            TTileGridRow row = it->second;
            // A row whose first cell is already listed is dropped, so a tile matched by two shown
            // paths (differing only in case, say) appears once.
            if (!listed.insert(row[0]).second)
                continue;
            // The sixth cell gets the NE name found under the number in the second cell.
            row[5] = neNames[std::stoi(row[1])];
            rows.push_back(std::move(row));
        }
        // step runs once for each shown path, after that path's rows are added.
        if (step)
            step();
    }
    return rows;
}
