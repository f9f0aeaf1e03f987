#pragma once
// Small text helpers of the tile procedures.

#include <string>
#include <string_view>

// The text without leading and trailing blanks and control characters (the
// original's Trim: every character up to " ").
inline std::string TrimBlanks(std::string_view text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    return std::string(text.substr(first, last - first));
}

// TrimBlanks without a copy.
inline void TrimBlanksInPlace(std::string& text)
{
    size_t last = text.size();
    while (last > 0 && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    text.erase(last);
    size_t first = 0;
    while (first < text.size() && static_cast<unsigned char>(text[first]) <= ' ')
        ++first;
    text.erase(0, first);
}
