/*
 * Path helpers that treat "/" as the only separator, plus case-insensitive lookup on the
 * filesystem, checks on names, and per-user folder paths taken from XDG environment variables. The
 * string helpers work purely on text. FindNoCase, ResolveNoCase and the existence checks query the
 * filesystem through error codes, so failures yield false or nothing instead of exceptions.
 * RuntimeFolder creates the private folder, then checks with lstat that it is a real folder owned
 * by this user with mode 0700, and EnginePrivateFolder creates its subfolder only after that check
 * passes.
 */
#include "platform/paths/Paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform::paths {

std::string FileName(std::string_view path)
{
    const auto pos = path.rfind('/');
    // A path ending in "/" gives "", and a path without "/" is returned whole.
    return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::string FolderOf(std::string_view path)
{
    const auto pos = path.rfind('/');
    if (pos == std::string_view::npos)
        return {};
    // "/x" gives "/" rather than "", so a file in the root still has a folder.
    if (pos == 0)
        return "/";
    return std::string(path.substr(0, pos));
}

std::string FolderWithSep(std::string_view path)
{
    const auto pos = path.rfind('/');
    return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos + 1));
}

std::string Extension(std::string_view path)
{
    const std::string name = FileName(path);
    const auto dot = name.rfind('.');
    // Only the name part is searched, so "a.b/c" has no extension; ".profile" yields ".profile" as
    // its extension and "" as its base name.
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string BaseName(std::string_view path)
{
    const std::string name = FileName(path);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string ChangeExtension(std::string_view path, std::string_view ext)
{
    const std::string folder = FolderWithSep(path);
    // Only the last dot counts: "d/report.old.doc" with ".txt" gives "d/report.old.txt".
    return folder + BaseName(path) + std::string(ext);
}

// Surplus slashes at the seam are trimmed: "a//" and "/b" give "a/b", while "/" and "b" give "/b"
// because the root keeps its own slash and no second one is added.
std::string Join(std::string_view folder, std::string_view name)
{
    if (folder.empty())
        return std::string(name);
    if (name.empty())
        return std::string(folder);
    std::string out(folder);
    // Stops at one character so that "//" collapses to "/" rather than "".
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    while (!name.empty() && name.front() == '/')
        name.remove_prefix(1);
    if (out != "/")
        out += '/';
    out += name;
    return out;
}

std::string WithSep(std::string_view folder)
{
    if (folder.empty())
        return {};
    std::string out(folder);
    if (out.back() != '/')
        out += '/';
    return out;
}

std::string WithoutSep(std::string_view folder)
{
    std::string out(folder);
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

std::string LowerAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string UpperAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::optional<std::string> FindNoCase(std::string_view folder, std::string_view name)
{
    const std::string exact = Join(folder.empty() ? std::string_view(".") : folder, name);
    std::error_code ec;
    // symlink_status does not follow links, so an exactly named dangling link still wins over
    // another spelling.
    if (fs::symlink_status(exact, ec).type() != fs::file_type::not_found && !ec)
        return exact;
    std::optional<std::string> found;
    // A missing or unreadable folder sets ec and ends the loop with nothing found; an error while
    // stepping ends it the same way.
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (EqualNoCase(entry, name)) {
            // Several spellings may exist side by side; take the first in name
            // order so that the choice does not depend on the directory order.
            std::string candidate = Join(folder, entry);
            if (!found || candidate < *found)
                found = candidate;
        }
    }
    return found;
}

// Rebuilds the path one component at a time, looking each up without regard to case in the folder
// resolved so far. After the first miss, the rest is appended as written. "." and ".." are
// appended unsearched without ending the lookup. Empty components from repeated slashes are
// dropped. For example, with a folder "Docs" holding "Plan.DOC", "docs/plan.doc" comes back as
// "Docs/Plan.DOC".
std::string ResolveNoCase(std::string_view path)
{
    if (path.empty() || PathExists(path))
        return std::string(path);
    std::string resolved = path.front() == '/' ? "/" : "";
    std::string_view rest = path;
    bool lost = false;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty())
            continue;
        if (!lost && part != "." && part != "..") {
            if (auto hit = FindNoCase(resolved.empty() ? "." : resolved, part)) {
                // A relative path was searched in ".", so only the entry name is kept; otherwise
                // the result would gain a leading "./".
                resolved = resolved.empty() ? FileName(*hit) : *hit;
                continue;
            }
            lost = true;
        }
        resolved = resolved.empty() ? std::string(part) : Join(resolved, part);
    }
    return resolved;
}

bool IsSafeName(std::string_view name)
{
    // Bytes above 0x7f pass, so UTF-8 names are accepted; DEL (0x7f) and bytes below 0x20 are
    // refused.
    if (name.empty() || name == "." || name == "..")
        return false;
    for (unsigned char c : name)
        if (c == '/' || c < 0x20 || c == 0x7f)
            return false;
    return true;
}

// Purely lexical, so symbolic links are not resolved. "/a/b/../c" against "/a/b" normalises to
// "../c" and is refused. One absolute and one relative argument give an empty relative path, which
// is refused too.
bool IsInside(std::string_view folder, std::string_view path)
{
    if (folder.empty() || path.empty())
        return false;
    const fs::path base = fs::path(folder).lexically_normal();
    const fs::path target = fs::path(path).lexically_normal();
    const fs::path rel = target.lexically_relative(base);
    if (rel.empty() || rel == ".")
        return false;
    const std::string first = rel.begin()->string();
    return first != ".." && !rel.is_absolute();
}

bool FileExists(std::string_view path)
{
    std::error_code ec;
    // The error-code form makes a permission error read as false instead of throwing.
    return !path.empty() && fs::is_regular_file(fs::path(path), ec);
}

bool DirectoryExists(std::string_view path)
{
    std::error_code ec;
    return !path.empty() && fs::is_directory(fs::path(path), ec);
}

bool PathExists(std::string_view path)
{
    std::error_code ec;
    // Any error other than the path's absence also reports false.
    return !path.empty() && fs::symlink_status(fs::path(path), ec).type() != fs::file_type::not_found && !ec;
}

bool CreateFolder(std::string_view path)
{
    if (DirectoryExists(path))
        return true;
    std::error_code ec;
    // The error is ignored: existence afterwards decides, so a folder made at the same moment by
    // another process also counts as success.
    fs::create_directory(fs::path(path), ec);
    return DirectoryExists(path);
}

bool CreateFolders(std::string_view path)
{
    if (DirectoryExists(path))
        return true;
    std::error_code ec;
    fs::create_directories(fs::path(path), ec);
    return DirectoryExists(path);
}

std::string CurrentFolder()
{
    std::error_code ec;
    return fs::current_path(ec).string();
}

std::string ExecutableFolder()
{
    std::error_code ec;
    // Reads the Linux /proc link to the running program; when that fails, the current folder is
    // returned instead.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? CurrentFolder() : exe.parent_path().string();
}

namespace {

std::string EnvOr(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    // An unset, empty or relative value falls back, so only an absolute path is accepted.
    return value && *value && value[0] == '/' ? std::string(value) : fallback;
}

}  // namespace

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    // An unset or empty HOME yields "/".
    return home && *home ? std::string(home) : std::string("/");
}

std::string ConfigHome() { return EnvOr("XDG_CONFIG_HOME", Join(HomeFolder(), ".config")); }

std::string DataHome() { return EnvOr("XDG_DATA_HOME", Join(HomeFolder(), ".local/share")); }

std::string FirstConfigDir()
{
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    if (dirs && *dirs) {
        std::string_view all(dirs);
        // Only the first entry is considered; when it is empty or relative the default is
        // returned, not the next entry.
        const std::string first(all.substr(0, all.find(':')));
        if (!first.empty() && first.front() == '/')
            return first;
    }
    return "/etc/xdg";
}

std::string AppDataFolder() { return ConfigHome(); }

std::string MakerConfigFolder() { return Join(ConfigHome(), "Quillmar Inc"); }

std::string RuntimeFolderPath()
{
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    // Without an absolute XDG_RUNTIME_DIR the folder goes under /tmp, named with the user id so
    // that users do not share one.
    return xdg && *xdg && xdg[0] == '/' ? Join(xdg, "kelvo") : "/tmp/kelvo-" + std::to_string(getuid());
}

std::string EnginePrivateFolderPath() { return Join(RuntimeFolderPath(), "Kelvo Desktop"); }

std::optional<std::string> RuntimeFolder(std::string* error)
{
    const std::string folder = RuntimeFolderPath();
    // EEXIST is tolerated because the checks below decide whether an existing entry is acceptable.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = "cannot create the private folder " + folder;
        return std::nullopt;
    }
    struct stat st {};
    // lstat does not follow links, so a symbolic link at this path is refused; the owner and the
    // exact permission bits must both match.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()
        || (st.st_mode & 0777) != 0700) {
        if (error)
            *error = "the private folder " + folder + " is not a folder of this user with mode 0700";
        return std::nullopt;
    }
    return folder;
}

std::optional<std::string> EnginePrivateFolder(std::string* error)
{
    auto runtime = RuntimeFolder(error);
    if (!runtime)
        return std::nullopt;
    const std::string folder = EnginePrivateFolderPath();
    // Runs only after the runtime folder passed its checks; the subfolder gets create_directory's
    // default permissions.
    if (!CreateFolder(folder)) {
        if (error)
            *error = "cannot create the private folder " + folder;
        return std::nullopt;
    }
    return folder;
}

}  // namespace platform::paths
