/*
 * Implements TIniFile and TIniText by holding a file as a Document: its byte-order mark plus a
 * list of Lines, each keeping its own ending. Parse classifies a line each time it is needed, and
 * nothing is stored. A read runs Load, then FindSection and FindKey, then Lookup, which trims the
 * value and strips one pair of quotes; nothing is cached, so every TIniFile call loads the file
 * again. A write loads, edits the line list in place and passes the whole list to Save, which
 * rebuilds the bytes from bom, text and eol, so untouched lines come back byte for byte.
 */
#include "platform/ini/IniFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/paths/LimitedRead.h"
#include "platform/paths/Paths.h"

namespace platform::ini {
namespace {

using platform::paths::EqualNoCase;

// One line of the file with its own line ending ("\r\n", "\n" or "" for a
// last line without one), so that a rewrite gives back what it read.
struct Line {
    std::string text;
    std::string eol;
};

// Malformed covers lines Parse cannot place, such as "[unclosed" or "=value" with an empty key;
// lookups skip them, and they do not end a section.
enum class Kind { Blank, Comment, Section, Key, Malformed };

// The views point into the text given to Parse, so a Parsed must not be used after that Line's
// text changes.
struct Parsed {
    Kind kind = Kind::Malformed;
    std::string_view name;   // section name or key
    std::string_view value;  // raw value after "=" (keys only)
    size_t valueStart = 0;   // offset of the value in the line (keys only)
};

struct Document {
    bool exists = false;
    std::string bom;
    std::vector<Line> lines;
};

std::string_view Trim(std::string_view s)
{
    // Only space and tab count as blanks; a stray '\r' or other whitespace stays part of the text.
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

Parsed Parse(std::string_view text)
{
    Parsed p;
    // The kind is decided in this order, so ";Key=x" is a comment and "[a=b" without ']' is
    // Malformed rather than a key.
    const std::string_view t = Trim(text);
    if (t.empty()) {
        p.kind = Kind::Blank;
    } else if (t.front() == ';') {
        p.kind = Kind::Comment;
    } else if (t.front() == '[') {
        // Text after ']' is ignored, so "[ S ] trailing" names section "S"; without ']' the kind
        // stays Malformed.
        const size_t close = t.find(']');
        if (close != std::string_view::npos) {
            p.kind = Kind::Section;
            p.name = Trim(t.substr(1, close - 1));
        }
    } else if (const size_t eq = text.find('='); eq != std::string_view::npos) {
        const std::string_view key = Trim(text.substr(0, eq));
        if (!key.empty()) {
            p.kind = Kind::Key;
            p.name = key;
            // valueStart skips the blanks after '=' while value keeps them: for "  Key \t=   Value
            // " eq is 7, valueStart 11 and value "   Value  ", which Lookup trims to "Value".
            size_t start = eq + 1;
            while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
                ++start;
            p.valueStart = start;
            p.value = text.substr(eq + 1);
        }
    }
    return p;
}

// Splits a text into lines, its byte-order mark apart.
Document ParseText(std::string_view rest)
{
    Document doc;
    doc.exists = true;
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") {
        doc.bom = rest.substr(0, 3);
        rest.remove_prefix(3);
    }
    // A final '\n' ends the last line rather than opening an empty one: "a\n" gives one Line with
    // eol "\n", "a" gives one with eol "", and empty text gives no lines.
    while (!rest.empty()) {
        const size_t nl = rest.find('\n');
        std::string_view text = rest.substr(0, nl);
        std::string_view eol;
        if (nl == std::string_view::npos) {
            rest = {};
        } else {
            rest.remove_prefix(nl + 1);
            eol = "\n";
            // A '\r' joins the ending only right before '\n'; a '\r' anywhere else stays in the
            // text.
            if (!text.empty() && text.back() == '\r') {
                text.remove_suffix(1);
                eol = "\r\n";
            }
        }
        doc.lines.push_back(Line{std::string(text), std::string(eol)});
    }
    return doc;
}

// Reads the file into lines; nothing (not an error) when it does not exist.
// A file larger than any settings file (kMaxTextFileBytes) is refused
// unread, like one that cannot be read: its values read as the defaults and
// it is never written over.
std::optional<Document> Load(const std::string& fileName)
{
    const platform::paths::TLimitedRead read = platform::paths::ReadFileLimited(fileName, platform::paths::kMaxTextFileBytes);
    // A missing file reads as an empty Document, so reads fall back to defaults and a write
    // creates the file; any other failure gives nothing, and writers then return false without
    // saving.
    if (read.Result == platform::paths::TLimitedRead::TResult::Missing)
        return Document{};
    if (!read.Ok())
        return std::nullopt;
    return ParseText(read.Bytes);
}

// The line range [begin, end) of the body of the first matching section
// (begin is the line after its header); nothing when there is none.
struct SectionRange {
    size_t header, begin, end;
};

std::optional<SectionRange> FindSection(const Document& doc, std::string_view section)
{
    const std::string_view wanted = Trim(section);
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const Parsed p = Parse(doc.lines[i].text);
        if (p.kind != Kind::Section || !EqualNoCase(p.name, wanted))
            continue;
        // The body runs to the next well-formed header or the end of the file, so trailing blank
        // lines belong to it; later sections with the same name are never searched.
        size_t end = i + 1;
        while (end < doc.lines.size() && Parse(doc.lines[end].text).kind != Kind::Section)
            ++end;
        return SectionRange{i, i + 1, end};
    }
    return std::nullopt;
}

// Only the body is searched, so a key written before any section header is never found.
std::optional<size_t> FindKey(const Document& doc, const SectionRange& range, std::string_view ident)
{
    const std::string_view wanted = Trim(ident);
    for (size_t i = range.begin; i < range.end; ++i) {
        const Parsed p = Parse(doc.lines[i].text);
        if (p.kind == Kind::Key && EqualNoCase(p.name, wanted))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> Lookup(const Document& doc, std::string_view section, std::string_view ident)
{
    const auto range = FindSection(doc, section);
    if (!range)
        return std::nullopt;
    const auto key = FindKey(doc, *range, ident);
    if (!key)
        return std::nullopt;
    std::string_view value = Trim(Parse(doc.lines[*key].text).value);
    // One pair of matching quotes goes after trimming, inner blanks stay: "\"  padded \"" gives "
    // padded "; a lone or mismatched quote is kept.
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\''))
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::optional<std::string> Lookup(const std::string& fileName, std::string_view section, std::string_view ident)
{
    const auto doc = Load(fileName);
    if (!doc)
        return std::nullopt;
    return Lookup(*doc, section, ident);
}

std::optional<long long> ParseInteger(std::string_view text)
{
    bool negative = false;
    std::string_view digits = text;
    // One sign, then "$" or "0x"; "0x" needs a digit after it, so "0x" alone falls to decimal and
    // fails on 'x'.
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    int base = 10;
    if (!digits.empty() && digits.front() == '$') {
        base = 16;
        digits.remove_prefix(1);
    } else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    // At most 20 digits; the check after each step keeps value at or below 0xFFFFFFFF*16+15, far
    // from the long long limit.
    if (digits.empty() || digits.size() > 20)
        return std::nullopt;
    long long value = 0;
    for (const char c : digits) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * base + d;
        if (value > 0xFFFFFFFFLL)
            return std::nullopt;
    }
    // Hexadecimal texts may name the full 32-bit pattern ($FFFFFFFF is -1).
    if (base == 16 && !negative && value > INT_MAX)
        value -= 0x100000000LL;
    // "-2147483648" gives 2147483648 from the loop and INT_MIN after negation, which passes;
    // "2147483648" and "-$FFFFFFFF" (no wrap when negative) fall outside and are refused.
    if (negative)
        value = -value;
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return value;
}

// Joins texts; also avoids a false GCC 12 warning on `"literal" + std::string`.
std::string Cat(std::initializer_list<std::string_view> parts)
{
    std::string out;
    for (const auto part : parts)
        out += part;
    return out;
}

// CR is refused as well as LF, since a value ending in CR would read back as part of a CR LF
// ending.
bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

bool ValidSection(std::string_view s)
{
    // A ']' in the name would end the header early, so the section could not be found again under
    // its full name.
    return !Trim(s).empty() && !HasLineBreak(s) && s.find(']') == std::string_view::npos;
}

bool ValidKey(std::string_view s)
{
    const std::string_view t = Trim(s);
    // Each refused form reads back as something else: '=' splits key from value, a leading '['
    // makes a header and a leading ';' a comment.
    return !t.empty() && !HasLineBreak(s) && s.find('=') == std::string_view::npos && t.front() != '['
           && t.front() != ';';
}

// Takes the ending of the first line that has one, without counting; an empty file or one without
// endings gets "\n".
std::string DominantEol(const Document& doc)
{
    for (const Line& line : doc.lines)
        if (!line.eol.empty())
            return line.eol;
    return "\n";
}

// Writes the document to a temporary file beside the target and renames it
// over the target, keeping the target's permissions. A symbolic link is
// followed, so the file it points at is the one replaced.
bool Save(const std::string& fileName, const Document& doc)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target = fileName;
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (ec)
            return false;
        target = resolved;
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // The temporary file sits beside the target so the rename stays on one file system; mkstemp
    // replaces XXXXXX with a unique suffix and opens the file.
    std::string tmpl = (folder / Cat({".", target.filename().string(), ".XXXXXX"})).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return false;

    std::string bytes = doc.bom;
    for (const Line& line : doc.lines) {
        bytes += line.text;
        bytes += line.eol;
    }
    bool ok = true;
    const char* p = bytes.data();
    size_t left = bytes.size();
    // write may take fewer bytes than asked, so the loop advances by n; EINTR retries, and a zero
    // or negative return ends the loop as a failure.
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok) {
            p += n;
            left -= static_cast<size_t>(n);
        }
    }
    struct stat st {};
    mode_t mode;
    // The replacement keeps the old file's permission bits; a new file gets 0666 less the umask.
    // umask can only be read by setting it, so the second call restores it.
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // fchmod is needed because mkstemp creates the file for its owner only; fsync puts the bytes
    // on disk before the rename shows them under the target's name.
    ok = ok && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    // close comes first in the expression, so the descriptor is released even after a failure, and
    // a failed close still fails the save.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(tmpl.c_str(), target.c_str()) == 0;
    // On any failure the temporary file is removed and the target keeps its old contents.
    if (!ok)
        ::unlink(tmpl.c_str());
    return ok;
}

// Gives a line lacking an ending the file's ending, so a line added after it does not join it: a
// final "x=1" becomes "x=1\r\n" before "y=2\r\n" follows.
void EnsureEol(Document& doc, size_t index, const std::string& eol)
{
    if (index < doc.lines.size() && doc.lines[index].eol.empty())
        doc.lines[index].eol = eol;
}

}  // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

struct TIniText::Lines {
    Document doc;
};

// Parsed once here; copies of a TIniText share the same parsed lines.
TIniText::TIniText(std::string_view text) : lines_(std::make_shared<Lines>(Lines{ParseText(text)})) {}

std::string TIniText::ReadString(std::string_view section, std::string_view ident,
                                 std::string_view defaultValue) const
{
    if (auto value = Lookup(lines_->doc, section, ident))
        return *value;
    return std::string(defaultValue);
}

bool TIniText::HasKeys() const
{
    // Any key line counts, even one before the first header, which ReadString never finds.
    for (const Line& line : lines_->doc.lines)
        if (Parse(line.text).kind == Kind::Key)
            return true;
    return false;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view ident,
                                 std::string_view defaultValue) const
{
    if (auto value = Lookup(fileName_, section, ident))
        return *value;
    return std::string(defaultValue);
}

int TIniFile::ReadInteger(std::string_view section, std::string_view ident, int defaultValue) const
{
    // Lookup has already trimmed and unquoted the text, so " -7 " reads -7; a value ParseInteger
    // refuses gives the default, not 0.
    const auto text = Lookup(fileName_, section, ident);
    if (!text)
        return defaultValue;
    const auto value = ParseInteger(*text);
    return value ? static_cast<int>(*value) : defaultValue;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const
{
    const auto text = Lookup(fileName_, section, ident);
    if (!text)
        return defaultValue;
    // The words are tried first, so "True" reads true here though ReadInteger gives the default
    // for it.
    if (EqualNoCase(*text, "true"))
        return true;
    if (EqualNoCase(*text, "false"))
        return false;
    const auto value = ParseInteger(*text);
    return value ? *value != 0 : defaultValue;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const
{
    std::vector<std::string> keys;
    const auto doc = Load(fileName_);
    if (!doc)
        return keys;
    const auto range = FindSection(*doc, section);
    if (!range)
        return keys;
    for (size_t i = range->begin; i < range->end; ++i) {
        const Parsed p = Parse(doc->lines[i].text);
        if (p.kind != Kind::Key)
            continue;
        // Duplicates are compared without case, and the first spelling is kept.
        bool seen = false;
        for (const auto& k : keys)
            seen = seen || EqualNoCase(k, p.name);
        if (!seen)
            keys.emplace_back(p.name);
    }
    return keys;
}

std::vector<std::string> TIniFile::ReadSections() const
{
    std::vector<std::string> names;
    const auto doc = Load(fileName_);
    if (!doc)
        return names;
    for (const Line& line : doc->lines) {
        const Parsed p = Parse(line.text);
        if (p.kind != Kind::Section)
            continue;
        // A name repeated in several sections is listed once, though reads only ever use the first
        // of those sections.
        bool seen = false;
        for (const auto& n : names)
            seen = seen || EqualNoCase(n, p.name);
        if (!seen)
            names.emplace_back(p.name);
    }
    return names;
}

bool TIniFile::SectionExists(std::string_view section) const
{
    const auto doc = Load(fileName_);
    return doc && FindSection(*doc, section).has_value();
}

bool TIniFile::ValueExists(std::string_view section, std::string_view ident) const
{
    return Lookup(fileName_, section, ident).has_value();
}

bool TIniFile::WriteString(std::string_view section, std::string_view ident, std::string_view value)
{
    // Checked before loading, so a refused write leaves the file untouched.
    if (!ValidSection(section) || !ValidKey(ident) || HasLineBreak(value))
        return false;
    auto doc = Load(fileName_);
    if (!doc)
        return false;
    // Taken before any edit, so new lines use the ending the file already has.
    const std::string eol = DominantEol(*doc);
    const auto range = FindSection(*doc, section);
    if (range) {
        if (const auto key = FindKey(*doc, *range, ident)) {
            Line& line = doc->lines[*key];
            const Parsed p = Parse(line.text);
            // The text up to valueStart stays, so the key's spelling and the blanks around '='
            // survive: "ParentNE = 12" becomes "ParentNE = 40"; old quotes and trailing blanks go.
            line.text = Cat({std::string_view(line.text).substr(0, p.valueStart), value});
        } else {
            // After the last non-blank line of the section, so that a blank
            // line that separates it from the next section stays in place.
            size_t at = range->end;
            while (at > range->begin && Parse(doc->lines[at - 1].text).kind == Kind::Blank)
                --at;
            // When the body is empty or all blank, at equals begin and at - 1 is the header, which
            // then gets an ending if it had none.
            EnsureEol(*doc, at - 1, eol);
            doc->lines.insert(doc->lines.begin() + static_cast<std::ptrdiff_t>(at),
                              Line{Cat({Trim(ident), "=", value}), eol});
        }
    } else {
        // A missing file has no lines, so it becomes only the header and key with "\n" endings;
        // otherwise a blank line separates the new section from the one before it.
        if (!doc->lines.empty()) {
            EnsureEol(*doc, doc->lines.size() - 1, eol);
            if (Parse(doc->lines.back().text).kind != Kind::Blank)
                doc->lines.push_back(Line{"", eol});
        }
        doc->lines.push_back(Line{Cat({"[", Trim(section), "]"}), eol});
        doc->lines.push_back(Line{Cat({Trim(ident), "=", value}), eol});
    }
    return Save(fileName_, *doc);
}

bool TIniFile::WriteInteger(std::string_view section, std::string_view ident, int value)
{
    return WriteString(section, ident, std::to_string(value));
}

bool TIniFile::WriteBool(std::string_view section, std::string_view ident, bool value)
{
    return WriteString(section, ident, value ? "1" : "0");
}

// Only the first matching key goes, so a later duplicate in the section becomes the one that
// reads; a missing file or section needs no save, so nothing is created.
bool TIniFile::DeleteKey(std::string_view section, std::string_view ident)
{
    auto doc = Load(fileName_);
    if (!doc)
        return false;
    const auto range = FindSection(*doc, section);
    if (!range)
        return true;
    const auto key = FindKey(*doc, *range, ident);
    if (!key)
        return true;
    doc->lines.erase(doc->lines.begin() + static_cast<std::ptrdiff_t>(*key));
    return Save(fileName_, *doc);
}

bool TIniFile::EraseSection(std::string_view section)
{
    auto doc = Load(fileName_);
    if (!doc)
        return false;
    const auto range = FindSection(*doc, section);
    if (!range)
        return true;
    // The header goes with its whole body, including blank lines before the next header, since
    // they belong to the body.
    doc->lines.erase(doc->lines.begin() + static_cast<std::ptrdiff_t>(range->header),
                     doc->lines.begin() + static_cast<std::ptrdiff_t>(range->end));
    return Save(fileName_, *doc);
}

}  // namespace platform::ini
