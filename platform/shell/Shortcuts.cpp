/*
 * Shortcuts are symbolic links that hold an absolute, normalized target path. `CreateShortcut`
 * makes the link through `CreateAtFreeName` and then reads it back to confirm where it points.
 * `ResolveShortcut` follows one level of link.
 */
#include "platform/shell/Shortcuts.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/paths/Paths.h"

namespace platform::shell {

namespace fs = std::filesystem;
namespace paths = platform::paths;

std::string ShortcutPath(const std::string& folder, const std::string& target)
{
    // For example, folder /d and target /x/report.pdf give /d/report.pdf.lnk.
    return paths::Join(folder, paths::FileName(paths::WithoutSep(target)) + ".lnk");
}

ShellResult CreateShortcut(const std::string& target, const std::string& shortcut,
                           const std::optional<FreeNameRule>& freeName)
{
    if (target.empty())
        return ShellResult::Failed("a shortcut needs a target");
    std::error_code ec;
    // A relative target is taken from the current folder and "." and ".." are removed;
    // "docs/../a.txt" from /home/u becomes /home/u/a.txt. The target need not exist.
    const std::string to = paths::WithoutSep(fs::absolute(target, ec).lexically_normal().string());
    if (ec)
        return ShellResult::Failed("cannot make a shortcut to " + target + ": " + ec.message());
    ShellResult result = CreateAtFreeName(shortcut, freeName, [&](const std::string& path) {
        // Returns 0 on success or the errno from symlink, for `CreateAtFreeName` to act on.
        return ::symlink(to.c_str(), path.c_str()) == 0 ? 0 : errno;
    });
    if (!result) {
        result.message = "cannot make the shortcut: " + result.message;
        return result;
    }
    // The link must be there and point where it was told to.
    const fs::path made = fs::read_symlink(result.path, ec);
    // The stored text must equal `to` exactly.
    if (ec || made.string() != to)
        return ShellResult::Failed("the shortcut " + result.path + " was not made");
    return result;
}

bool IsShortcut(const std::string& path)
{
    struct stat st {};
    // lstat does not follow the link, so a link whose target is missing still counts.
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string ResolveShortcut(const std::string& path)
{
    if (!IsShortcut(path))
        return path;
    std::error_code ec;
    const fs::path to = fs::read_symlink(path, ec);
    if (ec)
        return path;
    if (to.is_absolute())
        return to.string();
    // A relative link is taken from the link's folder, or "." when the path has none; /d/s/a.lnk
    // holding "../b" gives /d/b.
    return (fs::path(paths::FolderOf(path).empty() ? "." : paths::FolderOf(path)) / to).lexically_normal().string();
}

}  // namespace platform::shell
