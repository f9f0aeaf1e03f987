/*
 * Keeps a registry hive in memory as a tree of keys, and converts it to and from the text form of
 * Windows registry exports. Each key owns its sub-keys and an ordered list of values. Parse splits
 * the text into lines, checks the header and walks the lines with a current key: key lines create
 * their path below the root through Create, and value lines go through ParseQuoted and ParseData
 * into SetValue. Lines it cannot read are stored with KeepLine so that Serialize can write them
 * back, and Serialize walks the tree depth-first through WriteKey. Every name comparison uses
 * EqualNoCase, so the first spelling of a key or value survives later writes.
 */
#include "platform/registry/Hive.h"

#include <algorithm>
#include <cstdio>

#include "platform/paths/Paths.h"

namespace platform::registry {

using platform::paths::EqualNoCase;

// --- Keys ---

HiveKey* HiveKey::FindSubKey(std::string_view name) const
{
    // Linear search in insertion order; the first key whose name matches without regard to case
    // wins.
    for (const auto& key : subKeys_)
        if (EqualNoCase(key->name(), name))
            return key.get();
    return nullptr;
}

HiveKey& HiveKey::AddSubKey(std::string_view name)
{
    // An existing key of any spelling is returned unchanged, so AddSubKey("software") after
    // "Software" keeps "Software" and adds no duplicate.
    if (HiveKey* key = FindSubKey(name))
        return *key;
    // Keys are held by unique_ptr, so a reference handed out stays valid when subKeys_ grows.
    subKeys_.push_back(std::make_unique<HiveKey>(std::string(name)));
    return *subKeys_.back();
}

bool HiveKey::RemoveSubKey(std::string_view name)
{
    const auto it = std::find_if(subKeys_.begin(), subKeys_.end(),
                                 [&](const auto& key) { return EqualNoCase(key->name(), name); });
    if (it == subKeys_.end())
        return false;
    // Erasing destroys the key together with its whole subtree and any lines kept under it.
    subKeys_.erase(it);
    return true;
}

const HiveValue* HiveKey::FindValue(std::string_view name) const
{
    for (const auto& value : values_)
        if (EqualNoCase(value.name, name))
            return &value;
    return nullptr;
}

void HiveKey::SetValue(HiveValue value)
{
    for (auto& existing : values_) {
        // The stored spelling is copied into the new value before it replaces the old one, so
        // writing "VOLUME" over "Volume" keeps "Volume" and the value's place in the list.
        if (EqualNoCase(existing.name, value.name)) {
            value.name = existing.name;
            existing = std::move(value);
            return;
        }
    }
    values_.push_back(std::move(value));
}

bool HiveKey::RemoveValue(std::string_view name)
{
    const auto it = std::find_if(values_.begin(), values_.end(),
                                 [&](const HiveValue& value) { return EqualNoCase(value.name, name); });
    if (it == values_.end())
        return false;
    values_.erase(it);
    return true;
}

std::vector<std::string> SplitKeyPath(std::string_view path)
{
    std::vector<std::string> parts;
    while (!path.empty()) {
        const auto slash = path.find('\\');
        // substr with npos takes the rest of the text, which covers the last component.
        const std::string_view part = path.substr(0, slash);
        if (!part.empty())
            parts.emplace_back(part);
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

// --- Hive ---

Hive::Hive(std::string rootName) : root_(std::make_unique<HiveKey>(std::move(rootName))) {}

// An empty path leaves `key` at the root, so the root itself is returned.
HiveKey* Hive::Find(const std::vector<std::string>& path) const
{
    HiveKey* key = root_.get();
    for (const auto& part : path) {
        key = key->FindSubKey(part);
        if (!key)
            return nullptr;
    }
    return key;
}

// Missing keys are created with the caller's spelling; existing ones, matched without regard to
// case, keep theirs.
HiveKey& Hive::Create(const std::vector<std::string>& path)
{
    HiveKey* key = root_.get();
    for (const auto& part : path)
        key = &key->AddSubKey(part);
    return *key;
}

bool Hive::Remove(const std::vector<std::string>& path)
{
    if (path.empty())
        return false;
    // The parent is found from all but the last component; a missing parent and a missing last key
    // both give false, and the empty path was refused above, so the root is never removed.
    HiveKey* parent = Find({path.begin(), path.end() - 1});
    return parent && parent->RemoveSubKey(path.back());
}

namespace {

// --- UTF-8 <-> UTF-16LE, for string values written as hex(1) bytes ---

std::string Utf16LeToUtf8(const std::vector<uint8_t>& bytes)
{
    std::string out;
    // Reads 16-bit little-endian units; a trailing odd byte is ignored.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        uint32_t c = bytes[i] | (bytes[i + 1] << 8);
        if (c == 0)
            break;  // the terminating NUL
        // A high surrogate followed by a low one is combined: D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600, and the low unit is skipped.
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            const uint32_t low = bytes[i + 2] | (bytes[i + 3] << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        // UTF-8 encoding in 1 to 4 bytes by code point range; 0x1F600 takes the 4-byte branch and
        // becomes F0 9F 98 80.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Bytes that are not valid UTF-8 become U+FFFD.
std::vector<uint8_t> Utf8ToUtf16Le(std::string_view text)
{
    std::vector<uint8_t> out;
    // Appends one UTF-16 unit, low byte first.
    auto put = [&](uint32_t unit) {
        out.push_back(static_cast<uint8_t>(unit & 0xFF));
        out.push_back(static_cast<uint8_t>(unit >> 8));
    };
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<uint8_t>(text[i]);
        uint32_t c = 0xFFFD;
        size_t len = 1;
        if (b < 0x80) {
            c = b;
        } else {
            // The lead byte picks the sequence length; continuation bytes and the lead bytes 0xC0
            // and 0xC1 give need 0, so they become U+FFFD and consume one byte.
            const size_t need = b >= 0xF0 && b < 0xF5 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
            if (need && i + need <= text.size()) {
                // 0x7F >> need keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F
                // for three, 0x07 for four; "é" (C3 A9) gives (0x03 << 6) | 0x29 = 0xE9.
                uint32_t v = b & (0x7F >> need);
                bool ok = true;
                for (size_t k = 1; k < need; ++k) {
                    const auto cont = static_cast<uint8_t>(text[i + k]);
                    ok = ok && (cont & 0xC0) == 0x80;
                    v = (v << 6) | (cont & 0x3F);
                }
                // Overlong forms, code points above 0x10FFFF and encoded surrogates are refused;
                // then only the lead byte is replaced and the next byte is examined afresh.
                const bool minimal = (need == 2 && v >= 0x80) || (need == 3 && v >= 0x800) || (need == 4 && v >= 0x10000);
                if (ok && minimal && v <= 0x10FFFF && !(v >= 0xD800 && v < 0xE000)) {
                    c = v;
                    len = need;
                }
            }
        }
        // Code points beyond 0xFFFF become a surrogate pair: 0x1F600 gives 0xD83D, then 0xDE00.
        if (c >= 0x10000) {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
        i += len;
    }
    // A terminating NUL unit, at which Utf16LeToUtf8 stops when reading back.
    put(0);
    return out;
}

// --- Reading ---

std::string_view Trim(std::string_view s)
{
    // Only spaces and tabs are stripped; a "\r" has already been cut when the lines were split.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix)
{
    // A text shorter than the prefix never matches.
    return s.size() >= prefix.size() && EqualNoCase(s.substr(0, prefix.size()), prefix);
}

// A quoted text starting at s[pos] == '"' with "\\" and "\"" escaped; pos
// ends after the closing quote.
bool ParseQuoted(std::string_view s, size_t& pos, std::string& out, std::string& fault)
{
    out.clear();
    // Example: the text "a\"b" yields a"b.
    for (size_t i = pos + 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            pos = i + 1;
            return true;
        }
        if (c == '\\') {
            // A backslash as the last character fails as well.
            if (i + 1 >= s.size() || (s[i + 1] != '\\' && s[i + 1] != '"')) {
                fault = "a backslash in a quoted text must be followed by \\ or \"";
                return false;
            }
            ++i;
        }
        out += s[i];
    }
    // Reached only when the text ends before a closing quote.
    fault = "a quoted text has no closing quotation mark";
    return false;
}

bool ParseHexBytes(std::string_view s, std::vector<uint8_t>& bytes)
{
    // The value of one hex digit, or -1.
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    size_t i = 0;
    // Spaces, tabs, backslashes and newlines are skipped around bytes, which is how continuation
    // lines joined by Parse read as one list.
    auto skipSpace = [&] {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\\' || s[i] == '\n'))
            ++i;
    };
    skipSpace();
    while (i < s.size()) {
        // Each byte is exactly two digits; a single digit, a stray character or a missing comma
        // fails. Example: "61,00, 0a" gives 0x61 0x00 0x0A. A trailing comma and an empty list are
        // accepted.
        if (i + 1 >= s.size() || digit(s[i]) < 0 || digit(s[i + 1]) < 0)
            return false;
        bytes.push_back(static_cast<uint8_t>(digit(s[i]) * 16 + digit(s[i + 1])));
        i += 2;
        skipSpace();
        if (i < s.size()) {
            if (s[i] != ',')
                return false;
            ++i;
            skipSpace();
        }
    }
    return true;
}

// The data part of a value line (after "="), with continuation lines joined by "\n".
bool ParseData(std::string_view data, HiveValue& value, std::string& fault)
{
    // The quoted text must end exactly at its closing quote; anything after it is refused.
    if (!data.empty() && data.front() == '"') {
        size_t pos = 0;
        if (!ParseQuoted(data, pos, value.text, fault))
            return false;
        if (pos != data.size()) {
            fault = "text after the closing quotation mark";
            return false;
        }
        value.kind = ValueKind::String;
        return true;
    }
    if (StartsWithNoCase(data, "dword:")) {
        // At most 8 digits keeps the value within 32 bits, and the digits are checked before
        // stoul; "dword:0000007b" gives 123.
        const std::string_view digits = data.substr(6);
        if (digits.empty() || digits.size() > 8
            || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) {
            fault = "a dword needs 1 to 8 hexadecimal digits";
            return false;
        }
        value.kind = ValueKind::DWord;
        value.number = static_cast<uint32_t>(std::stoul(std::string(digits), nullptr, 16));
        return true;
    }
    if (StartsWithNoCase(data, "hex")) {
        const auto colon = data.find(':');
        // The type is what lies between "hex" and the colon: "" for "hex:", "(1)" for "hex(1):"; a
        // non-empty type must be hex digits in parentheses.
        const std::string_view type = data.substr(3, colon == std::string_view::npos ? 0 : colon - 3);
        const bool plain = type.empty();
        const bool typed = type.size() >= 3 && type.front() == '(' && type.back() == ')'
                           && type.substr(1, type.size() - 2).find_first_not_of("0123456789abcdefABCDEF")
                                  == std::string_view::npos;
        std::vector<uint8_t> bytes;
        // The bytes are checked even for kinds that are kept as raw text, so malformed data is
        // reported rather than stored.
        if (colon == std::string_view::npos || !(plain || typed) || !ParseHexBytes(data.substr(colon + 1), bytes)) {
            fault = "malformed hexadecimal value";
            return false;
        }
        // The comparison is exact, so "(01)" passes the check above and is kept as Other.
        if (type == "(1)") {  // a string value written as UTF-16 bytes
            value.kind = ValueKind::String;
            value.text = Utf16LeToUtf8(bytes);
        } else {
            value.kind = ValueKind::Other;
            // The whole data, with its "hex...:" prefix and any joined continuation lines, so
            // Serialize writes it back in the same shape.
            value.raw = std::string(data);
        }
        return true;
    }
    // A "Name"=- line asks for deletion in the export format; it and anything unrecognised are
    // refused.
    if (data == "-")
        fault = "value deletion lines are not supported";
    else
        fault = "unknown value type";
    return false;
}

// Reverses ParseQuoted: backslashes and quotes get a backslash, and every other byte, non-ASCII
// included, is copied as it is.
std::string Quote(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

void WriteKey(const HiveKey& key, const std::string& path, bool isRoot, std::string& out)
{
    // A key line is written for every key below the root, even one with no values, so empty keys
    // survive; the root gets one only when it holds values.
    if (!isRoot || !key.values().empty()) {
        out += "[" + path + "]\n";
        for (const auto& value : key.values()) {
            // The empty name is the default value.
            out += value.name.empty() ? std::string("@") : Quote(value.name);
            out += '=';
            switch (value.kind) {
            case ValueKind::String:
                // Example of the other branch: "a\nb" becomes hex(1):61,00,0a,00,62,00,00,00.
                if (value.text.find_first_of("\r\n") == std::string::npos) {
                    out += Quote(value.text);
                } else {
                    // The text form cannot hold a line break inside quotes;
                    // regedit's form for such a string is its UTF-16 bytes.
                    out += "hex(1):";
                    const auto bytes = Utf8ToUtf16Le(value.text);
                    for (size_t i = 0; i < bytes.size(); ++i) {
                        char hex[4];
                        // Four bytes hold ",xx" and its NUL; the first byte gets no comma.
                        std::snprintf(hex, sizeof hex, "%s%02x", i ? "," : "", bytes[i]);
                        out += hex;
                    }
                }
                break;
            case ValueKind::DWord: {
                char hex[16];
                // Always 8 lowercase digits, so 123 becomes dword:0000007b, which ParseData reads
                // back.
                std::snprintf(hex, sizeof hex, "dword:%08x", value.number);
                out += hex;
                break;
            }
            case ValueKind::Other:
                out += value.raw;
                break;
            }
            out += '\n';
        }
        // The root's kept lines are written by Serialize before the first key line, so they are
        // left out here.
        if (!isRoot)
            for (const auto& line : key.keptLines())
                out += line + '\n';
        out += '\n';
    }
    // Depth-first, with children in insertion order, each under its parent's path plus a
    // backslash.
    for (const auto& sub : key.subKeys())
        WriteKey(*sub, path + "\\" + sub->name(), false, out);
}

}  // namespace

std::optional<Hive> Hive::Parse(std::string_view text, const std::string& rootName, std::string* error,
                                std::vector<std::string>* skipped)
{
    // A leading UTF-8 byte order mark is dropped before the header is checked.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);

    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // CRLF line ends are accepted by dropping the "\r".
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (nl == std::string_view::npos)
            break;
        text.remove_prefix(nl + 1);
    }

    Hive hive(rootName);
    size_t i = 0;
    // Blank lines before the header are allowed.
    while (i < lines.size() && Trim(lines[i]).empty())
        ++i;
    if (i == lines.size())
        return hive;  // an empty file is an empty hive
    // Compared after trimming spaces and tabs; the 1-based line number in the error counts the
    // blank lines before it.
    if (Trim(lines[i]) != kRegistryHeader) {
        if (error)
            *error = "line " + std::to_string(i + 1) + ": the first line is not \"" + std::string(kRegistryHeader)
                     + "\"";
        return std::nullopt;
    }

    // Where the lines go: the current key, or, after a key line that could
    // not be read, the key before it keeps them (values of an unknown key).
    HiveKey* current = nullptr;
    // Lines that fail before any key line go to the root, which Serialize writes before the first
    // key line.
    HiveKey* keeper = &hive.root();
    bool inBadKey = false;
    // Records one message for the span first..last and keeps each of those lines unchanged with
    // the keeper key.
    auto skip = [&](size_t first, size_t last, const std::string& fault) {
        if (skipped)
            skipped->push_back("line " + std::to_string(first + 1) + ": " + fault);
        for (size_t k = first; k <= last; ++k)
            keeper->KeepLine(std::string(lines[k]));
    };
    // Starts after the header; `i` may advance inside the loop when hexadecimal data goes on over
    // several lines.
    for (++i; i < lines.size(); ++i) {
        const size_t first = i;
        const std::string_view line = Trim(lines[i]);
        // Blank lines and ";" comments are dropped and are not written back.
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            std::string fault;
            std::vector<std::string> parts;
            // For "[HKEY_CURRENT_USER\Software]", inner is HKEY_CURRENT_USER\Software.
            const std::string_view inner = line.back() == ']' ? line.substr(1, line.size() - 2) : std::string_view();
            if (line.back() != ']') {
                fault = "a key line must end with ]";
            } else if (!inner.empty() && inner.front() == '-') {
                fault = "key deletion lines are not supported";
            } else {
                parts = SplitKeyPath(inner);
                // A key under another root, or "[]", is refused; the root name is matched without
                // regard to case.
                if (parts.empty() || !EqualNoCase(parts.front(), rootName))
                    fault = "the key does not belong to " + rootName;
            }
            if (!fault.empty()) {
                // The bad key line is kept with the last good key, and the values that follow go
                // there too while inBadKey holds.
                skip(first, first, fault);
                current = nullptr;
                inBadKey = true;
                continue;
            }
            // Drops the root name, so "[HKEY_CURRENT_USER]" gives an empty path and selects the
            // root itself.
            parts.erase(parts.begin());
            // A valid key line becomes both the target of values and the keeper of later
            // unreadable lines; repeating a key line continues the same key.
            current = keeper = &hive.Create(parts);
            inBadKey = false;
            continue;
        }

        HiveValue value;
        size_t pos = 0;
        std::string fault;
        // "@" names the default value, whose name stays "".
        if (line.front() == '@') {
            pos = 1;
        } else if (line.front() != '"' || !ParseQuoted(line, pos, value.name, fault)) {
            if (fault.empty())
                fault = "a value name must be quoted or @";
        }
        std::string data;
        if (fault.empty()) {
            const std::string_view rest = Trim(line.substr(pos));
            // Spaces and tabs between the name and "=", and after "=", are allowed.
            if (rest.empty() || rest.front() != '=')
                fault = "= expected after the value name";
            else
                data = std::string(Trim(rest.substr(1)));
        }
        // Hexadecimal data may go on over lines that end in a backslash.
        if (fault.empty() && StartsWithNoCase(data, "hex")) {
            // Each trailing backslash pulls in the next raw line, joined by "\n", with trailing
            // blanks cut so the next backslash test sees the line's real end; "hex:61,\" followed
            // by "  00" gives one data text holding both lines.
            while (!data.empty() && data.back() == '\\' && i + 1 < lines.size()) {
                ++i;
                data += '\n';
                data += lines[i];
                while (!data.empty() && (data.back() == ' ' || data.back() == '\t'))
                    data.pop_back();
            }
        }
        // Sets a generic message in case ParseData failed without naming one.
        if (fault.empty() && !ParseData(data, value, fault) && fault.empty())
            fault = "malformed value";
        // Inside a bad key nothing is reported or set; every line of the value, readable or not,
        // is kept as it stood.
        if (inBadKey) {
            // A value of a key line that could not be read: kept with that line.
            for (size_t k = first; k <= i; ++k)
                keeper->KeepLine(std::string(lines[k]));
            continue;
        }
        // A readable value before any key line has no key to go to, so it is reported and kept
        // with the root.
        if (fault.empty() && !current)
            fault = "a value before the first key";
        if (!fault.empty()) {
            skip(first, i, fault);
            continue;
        }
        // A later value of the same name replaces an earlier one and keeps the first spelling.
        current->SetValue(std::move(value));
    }
    return hive;
}

std::string Hive::Serialize() const
{
    // The header, then a blank line.
    std::string out(kRegistryHeader);
    out += "\n\n";
    // Lines kept from before the first key stay before it.
    if (!root_->keptLines().empty()) {
        for (const auto& line : root_->keptLines())
            out += line + '\n';
        out += '\n';
    }
    // The root's name heads every key path written.
    WriteKey(*root_, root_->name(), true, out);
    return out;
}

}  // namespace platform::registry
