#pragma once
// Shortcuts (the original's ".lnk" files) are symbolic links named as the
// original names the shortcut: the target's file name followed by ".lnk".
// A new shortcut never replaces an existing file. Plain C++.

#include <optional>
#include <string>

#include "platform/shell/FileOps.h"
#include "platform/shell/ShellResult.h"

namespace platform::shell {

// folder + the target's file name (with its extension) + ".lnk".
std::string ShortcutPath(const std::string& folder, const std::string& target);

// Makes a link at `shortcut` pointing at the target's absolute path. An
// existing file at `shortcut` refuses the shortcut, or with a rule the first
// free numbered name is taken. `path` of the result is the shortcut made.
ShellResult CreateShortcut(const std::string& target, const std::string& shortcut,
                           const std::optional<FreeNameRule>& freeName = std::nullopt);

// True for a symbolic link.
bool IsShortcut(const std::string& path);
// The path a shortcut points at (a relative link is taken from the link's
// folder); any other path, or a path that does not exist, is itself.
std::string ResolveShortcut(const std::string& path);

}  // namespace platform::shell
