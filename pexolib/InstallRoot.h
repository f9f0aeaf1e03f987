#pragma once
// Registry values the library reads: string values trimmed as the library
// hands them out, and the desktop program's install root.

#include <optional>
#include <string>

#include "platform/registry/Registry.h"

namespace pexo {

// The string value `name` of the existing key `subKey` under `root`, without
// leading and trailing blanks and control characters; nothing when the key
// cannot be opened or the value is missing or not a string.
std::optional<std::string> ReadStringValue(platform::registry::HKEY root, const std::string& subKey,
                                           const std::string& name);

// The install root: "InstallRoot" of HKEY_LOCAL_MACHINE "SOFTWARE\Quillmar
// Inc\Kelvo", else (missing or empty) of HKEY_CURRENT_USER "SOFTWARE\Quillmar
// Inc\Kelvo Desktop". Nothing when neither names an absolute folder: a
// relative one would depend on the calling program's current folder.
std::optional<std::string> InstallRoot();

}  // namespace pexo
