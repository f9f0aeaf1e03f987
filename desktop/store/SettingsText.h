#pragma once
// The settings text: lines of KEY=value kept in the Settings memo of the one
// DeskMisc row, and its working copy `DesktopSettings`. Keys are upper-cased
// and trimmed; a lookup reads from the first line and stops at the first line
// that is empty after trimming, so lines after an empty line are invisible.

#include <string>
#include <vector>

class TSettingsText {
public:
    TSettingsText() = default;
    explicit TSettingsText(const std::string& text) { SetText(text); }

    // Splits at CR LF, CR or LF as a memo does; a final line break adds no line.
    void SetText(const std::string& text);
    // The lines joined with CR LF after each line, as a memo's text.
    std::string Text() const;

    const std::vector<std::string>& Lines() const { return lines_; }
    std::vector<std::string>& Lines() { return lines_; }

private:
    std::vector<std::string> lines_;
};

// The value of a key, or the default when a line before it is empty or the key is missing.
std::string GetSettingStr(const TSettingsText& settings, const std::string& key, const std::string& def);
// As GetSettingStr, converted as a decimal integer. A value that is not a
// valid integer gives the default: one bad line must not stop every later start.
int GetSettingInt(const TSettingsText& settings, const std::string& key, int def);
// Replaces the first line of the key (empty lines included in the search) or appends one.
void PutSettingStr(TSettingsText& settings, const std::string& key, const std::string& value);
void PutSettingInt(TSettingsText& settings, const std::string& key, int value);

// The original's StrToInt for settings values: optional blanks before, a sign,
// decimal digits or "$"/"0x" hexadecimal, in 32-bit range; false otherwise.
bool TryStrToInt(const std::string& text, int& value);
