/*
 * Text helpers that treat every byte up to the blank as blank. Trim cuts the right end first, then
 * the left.
 */
#include "platform/vcl/StrUtils.h"

namespace platform::vcl {
namespace {

// The cast to unsigned keeps bytes of 0x80 and above, such as UTF-8 parts, from counting as blank.
bool Blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::string TrimLeft(std::string_view text)
{
    size_t b = 0;
    while (b < text.size() && Blank(text[b]))
        ++b;
    return std::string(text.substr(b));
}

std::string TrimRight(std::string_view text)
{
    size_t e = text.size();
    while (e > 0 && Blank(text[e - 1]))
        --e;
    return std::string(text.substr(0, e));
}

std::string Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

std::string JoinWithBlanks(const std::vector<std::string>& parts)
{
    std::string line;
    for (size_t i = 0; i < parts.size(); ++i) {
        // {"a", "", "b"} gives "a  b"; an empty list gives "".
        if (i > 0)
            line += ' ';
        line += parts[i];
    }
    return line;
}

}  // namespace platform::vcl
