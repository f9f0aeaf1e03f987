/*
 * Reads text values from the add-in's user settings key and screens folder values before anything
 * is written there.
 */
#include "addins/word/AddinSettings.h"

#include "platform/paths/Paths.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/StrUtils.h"

namespace addins::word {

std::string ReadSetting(const std::string& name)
{
    try {
        platform::registry::TRegistry registry(platform::registry::HKEY_CURRENT_USER);
        if (!registry.OpenKeyReadOnly(kSettingsKey))
            return {};
        return platform::vcl::Trim(registry.ReadString(name));
    } catch (const std::exception&) {
        // Any exception from opening or reading yields "", the same as a missing key.
        return {};  // a value of another type counts as missing
    }
}

std::optional<std::string> UsableFolder(const std::string& value)
{
    if (value.empty() || value.front() != '/')
        return std::nullopt;
    std::string folder = platform::paths::WithoutSep(value);
    // A value such as "/" that reduces to the root is refused, as is text not starting with "/".
    if (folder == "/")
        return std::nullopt;
    return folder;
}

}  // namespace addins::word
