#include "addins/word/AddinSettings.h"

#include "platform/paths/Paths.h"
#include "platform/registry/Registry.h"

namespace addins::word {

std::string TrimBlanks(const std::string& text)
{
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7F'; };
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string ReadSetting(const std::string& name)
{
    try {
        platform::registry::TRegistry registry(platform::registry::HKEY_CURRENT_USER);
        if (!registry.OpenKeyReadOnly(kSettingsKey))
            return {};
        return TrimBlanks(registry.ReadString(name));
    } catch (const std::exception&) {
        return {};  // a value of another type counts as missing
    }
}

std::optional<std::string> UsableFolder(const std::string& value)
{
    if (value.empty() || value.front() != '/')
        return std::nullopt;
    std::string folder = platform::paths::WithoutSep(value);
    if (folder == "/")
        return std::nullopt;
    return folder;
}

}  // namespace addins::word
