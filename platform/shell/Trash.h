#pragma once
// The recycle bin: files and folders go to the freedesktop trash of the
// user (or of the volume they lie on), from where the user can restore them.

#include <string>

#include "platform/shell/ShellResult.h"

namespace platform::shell {

// `path` of the result is where the item now lies in the trash.
ShellResult MoveToTrash(const std::string& path);

}  // namespace platform::shell
