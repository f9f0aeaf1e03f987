/*
 * Splits a memo's text into lines, looks keys up in those lines and writes values back, with
 * TryStrToInt converting numbers. A get searches from the first line and stops at the first blank
 * one. A put searches every line, replacing the matching line in place or appending a new one, so
 * the other lines keep their order. Text joins the lines again for storage.
 */
#include "desktop/store/SettingsText.h"

#include <cctype>
#include <cstdint>

#include "platform/paths/Paths.h"
#include "platform/vcl/StrUtils.h"

namespace {

using platform::vcl::Trim;


// For a key of " left " the prefix is "LEFT=", and lines are matched against this prefix.
std::string Prefix(const std::string& key) { return platform::paths::UpperAscii(Trim(key)) + "="; }

}  // namespace

void TSettingsText::SetText(const std::string& text)
{
    lines_.clear();
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines_.push_back(line);
            line.clear();
            // CR LF counts as one break, so "A=1\r\n\r\nB=2" gives the lines "A=1", "" and "B=2".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    // A last line without a break is kept only when it is not empty.
    if (!line.empty())
        lines_.push_back(line);
}

std::string TSettingsText::Text() const
{
    std::string out;
    for (const auto& line : lines_) {
        out += line;
        // Every line, the last one included, gets CR LF, so text that was read without a final
        // break gains one on save.
        out += "\r\n";
    }
    return out;
}

std::string GetSettingStr(const TSettingsText& settings, const std::string& key, const std::string& def)
{
    const std::string prefix = Prefix(key);
    for (const auto& line : settings.Lines()) {
        if (Trim(line).empty())
            return def;
        // The value is taken from the raw line, so any blanks after "=" stay part of it.
        if (line.compare(0, prefix.size(), prefix) == 0)
            return line.substr(prefix.size());
    }
    return def;
}

bool TryStrToInt(const std::string& text, int& value)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Nothing left after the blanks, sign or hex prefix means there are no digits, which fails; a
    // blank after the digits fails too.
    if (i >= text.size())
        return false;
    int64_t result = 0;
    for (; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int digit;
        if (std::isdigit(c))
            digit = c - '0';
        else if (base == 16 && std::isxdigit(c))
            digit = std::tolower(c) - 'a' + 10;
        else
            return false;
        result = result * base + digit;
        // The decimal limit is 2147483648 so that "-2147483648" can pass; "2147483648" without a
        // sign is refused by the range check below.
        if (result > (base == 16 ? INT64_C(0xFFFFFFFF) : INT64_C(2147483648)))
            return false;
    }
    if (base == 16 && !negative && result > INT32_MAX)
        result -= INT64_C(0x100000000);  // hexadecimal texts name the bit pattern
    if (negative)
        result = -result;
    if (result < INT32_MIN || result > INT32_MAX)
        return false;
    value = static_cast<int>(result);
    return true;
}

int GetSettingInt(const TSettingsText& settings, const std::string& key, int def)
{
    // With an empty default, a missing key fails the conversion and gives def.
    const std::string text = GetSettingStr(settings, key, std::string());
    int value = def;
    if (!TryStrToInt(text, value))
        return def;
    return value;
}

void PutSettingStr(TSettingsText& settings, const std::string& key, const std::string& value)
{
    const std::string prefix = Prefix(key);
    for (auto& line : settings.Lines()) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            line = prefix + value;
            return;
        }
    }
    // A new key goes after all existing lines.
    settings.Lines().push_back(prefix + value);
}

void PutSettingInt(TSettingsText& settings, const std::string& key, int value)
{
    PutSettingStr(settings, key, std::to_string(value));
}
