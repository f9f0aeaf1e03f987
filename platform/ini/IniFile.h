#pragma once
// TIniFile: reads and writes Windows-style INI files with the profile rules
// the program relies on. Section and key names match without regard to case
// (ASCII), the first matching section and key win, keys and values are
// trimmed, "Key = Value" and "Key=Value" read alike, CR LF and LF read alike,
// a value enclosed in a pair of matching quotes loses them, and a missing
// file, section or key reads as the default. Lines that are neither a section
// header, a "key=value" line, a comment (";") nor blank are skipped.
//
// Every call reads the file afresh, so changes by other processes are seen.
// A write keeps the rest of the file as it stands (other sections, comments,
// blank lines, order, line endings, the spelling of existing keys) and
// replaces the file atomically (temporary file in the same folder, then
// rename). Writes never throw: they return false when the file cannot be
// written or when a name or value would break the file's line structure.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ini {

class TIniFile {
public:
    explicit TIniFile(std::string fileName);

    const std::string& FileName() const { return fileName_; }

    std::string ReadString(std::string_view section, std::string_view ident, std::string_view defaultValue) const;
    // Decimal, "$hex" or "0xhex" within 32 bits; anything else reads as the default.
    int ReadInteger(std::string_view section, std::string_view ident, int defaultValue) const;
    // An integer (0 = false, else true) or "true"/"false" in any case; anything else reads as the default.
    bool ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const;

    // The keys of the first matching section, in file order, each once.
    std::vector<std::string> ReadSection(std::string_view section) const;
    // The names of all sections, in file order, each once.
    std::vector<std::string> ReadSections() const;
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view ident) const;

    // Replaces the value of the first matching key of the first matching
    // section, or adds the key at the end of that section, or adds the section
    // at the end of the file. Names must be non-empty after trimming; no name
    // or value may hold a line break, a key may not hold "=" or start with
    // "[" or ";", a section name may not hold "]".
    bool WriteString(std::string_view section, std::string_view ident, std::string_view value);
    bool WriteInteger(std::string_view section, std::string_view ident, int value);
    bool WriteBool(std::string_view section, std::string_view ident, bool value);  // "1" or "0"

    // Removes the first matching key of the first matching section; true when
    // the key is absent afterwards (a missing file stays missing).
    bool DeleteKey(std::string_view section, std::string_view ident);
    // Removes the first matching section with all its lines up to the next
    // section header; true when it is absent afterwards.
    bool EraseSection(std::string_view section);

private:
    std::string fileName_;
};

// The reading side of TIniFile over a text in memory, parsed once, with the
// same rules: for a file that its reader has read (and checked) itself.
class TIniText {
public:
    explicit TIniText(std::string_view text);

    std::string ReadString(std::string_view section, std::string_view ident, std::string_view defaultValue) const;
    // True when any line, in whatever section, is a "key=value" line.
    bool HasKeys() const;

private:
    struct Lines;
    std::shared_ptr<const Lines> lines_;
};

}  // namespace platform::ini
