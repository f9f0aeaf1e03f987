#pragma once
// Copying and moving the user's files and folders. A copy or move never
// replaces anything: when the target exists it is refused, or, when the
// caller gives a numbering rule, the first free numbered name is taken. Each
// attempt creates its target atomically (exclusive create, no-replace rename),
// so two running copies cannot take the same name. Plain C++.

#include <functional>
#include <optional>
#include <string>

#include "platform/shell/ShellResult.h"

namespace platform::shell {

enum class NumberStyle {
    Tilde,   // "Plan.doc" -> "Plan~1.doc" (the store's numbering)
    Parens,  // "Plan.doc" -> "(1)Plan.doc" (the pages' numbering)
};

// Numbers 1..last are tried in turn after the name itself.
struct FreeNameRule {
    NumberStyle style = NumberStyle::Tilde;
    int last = 1000;
};

// The path with number n put into its file name in the given style.
std::string NumberedName(const std::string& path, NumberStyle style, int n);

// Copies a file, or a folder with everything in it, to `target` (the full
// new path). A shortcut (a ".lnk" symbolic link) is copied as a shortcut;
// links inside a copied folder stay links. The copy keeps the permissions
// and modification times. `path` of the result is the path made.
ShellResult CopyFile(const std::string& source, const std::string& target,
                     const std::optional<FreeNameRule>& freeName = std::nullopt);

// Moves (renames) a file or folder to `target`; across file systems it is
// copied and the source removed after the copy succeeded.
ShellResult MoveFile(const std::string& source, const std::string& target,
                     const std::optional<FreeNameRule>& freeName = std::nullopt);

// Creates something at `target`, or with a rule at the first free numbered
// name. `create(path)` must create atomically and return 0, EEXIST when the
// path is taken, or another errno value. `path` of the result is the path made.
ShellResult CreateAtFreeName(const std::string& target, const std::optional<FreeNameRule>& rule,
                             const std::function<int(const std::string&)>& create);

}  // namespace platform::shell
