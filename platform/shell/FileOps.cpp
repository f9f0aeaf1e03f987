/*
 * Copies and moves files and folders without overwriting an existing path. CopyFile and MoveFile
 * check the source, then hand a create callback to CreateAtFreeName, which calls it on the target
 * and, on EEXIST with a rule, on NumberedName candidates until one succeeds. The callbacks make
 * their target with an exclusive open, mkdir, symlink or a no-replace rename, each of which fails
 * with EEXIST rather than replacing. CopyAny dispatches on the file type and recurses through
 * CopyFolder and CopyEntries, and a partly made target is removed on failure. Errors travel as
 * errno values until CreateAtFreeName turns them into a ShellResult message.
 */
#include "platform/shell/FileOps.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/paths/Paths.h"

namespace platform::shell {
namespace {

namespace fs = std::filesystem;
namespace paths = platform::paths;

// The name must be longer than the four characters of ".lnk", so a file named just ".lnk" does not
// count; the extension's case is ignored.
bool IsShortcutName(const std::string& path)
{
    const std::string name = paths::FileName(path);
    return name.size() > 4 && paths::EqualNoCase(name.substr(name.size() - 4), ".lnk");
}

// Returns 0 or an errno value. O_EXCL makes an existing target give EEXIST, which CreateAtFreeName
// reads as a taken name. The file starts as 0600 and gets the source's permission bits (setuid,
// setgid and sticky kept by the 07777 mask) and access and modification times only after all data
// is written, since the writes would change the modification time again.
int CopyRegularFile(const std::string& source, const std::string& target)
{
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat st {};
    if (::fstat(in, &st) != 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        // write may take fewer bytes than asked, so the loop goes on from `done` until the whole
        // block is out; an interrupted read or write is retried.
        for (ssize_t done = 0; done < n && !error;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno != EINTR)
                error = errno;
            else if (w > 0)
                done += w;
        }
        if (error)
            break;
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (!error && (::fchmod(out, st.st_mode & 07777) != 0 || ::futimens(out, times) != 0))
        error = errno;
    // A failing close can report a delayed write error, so it counts when nothing failed before.
    if (::close(out) != 0 && !error)
        error = errno;
    ::close(in);
    if (error)
        ::unlink(target.c_str());  // the half copy is ours: it was created exclusively above
    return error;
}

// The link text is copied unchanged, so a relative link resolves relative to its new place;
// symlink fails with EEXIST when the target is taken.
int CopyLink(const std::string& source, const std::string& target)
{
    std::error_code ec;
    const fs::path to = fs::read_symlink(source, ec);
    if (ec)
        return ec.value();
    return ::symlink(to.c_str(), target.c_str()) == 0 ? 0 : errno;
}

// Links are copied as links when `linksAsLinks` (else only shortcuts are);
// devices, pipes and sockets are skipped inside folders and refused at the top.
int CopyAny(const std::string& source, const std::string& target, bool linksAsLinks, bool insideFolder);

// Copies the entries of one folder into a new, empty one.
int CopyEntries(const std::string& source, const std::string& target)
{
    std::error_code ec;
    for (fs::directory_iterator it(source, ec), end; it != end; it.increment(ec)) {
        // An error while listing ends the loop and is returned after it; CopyFolder then removes
        // what was copied so far.
        if (ec)
            break;
        const std::string name = it->path().filename().string();
        const int error = CopyAny(paths::Join(source, name), paths::Join(target, name), true, true);
        // Turning EEXIST into EIO keeps CreateAtFreeName from taking this failure for a taken
        // top-level name and retrying the whole folder under the next number.
        if (error)
            return error == EEXIST ? EIO : error;  // a clash inside a fresh folder is no free-name case
    }
    return ec ? ec.value() : 0;
}

// mkdir fails with EEXIST on a taken path. The source's mode and times are set only after the
// entries are in: a read-only mode set first could block adding them, and adding them changes the
// folder's modification time.
int CopyFolder(const std::string& source, const std::string& target)
{
    struct stat st {};
    if (::stat(source.c_str(), &st) != 0)
        return errno;
    if (::mkdir(target.c_str(), 0700) != 0)
        return errno;
    int error = CopyEntries(source, target);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (!error && (::chmod(target.c_str(), st.st_mode & 07777) != 0
                   || ::utimensat(AT_FDCWD, target.c_str(), times, 0) != 0))
        error = errno;
    if (error) {
        std::error_code ec;
        fs::remove_all(target, ec);  // created above, so ours to remove
    }
    return error;
}

// lstat looks at the path itself so a link can be recognised; when it is not copied as a link,
// stat follows it and what it points to is copied, and a dangling link fails with the errno of
// stat. At the top level a link "notes" to a folder copies the folder, while "notes.lnk" is remade
// as a link.
int CopyAny(const std::string& source, const std::string& target, bool linksAsLinks, bool insideFolder)
{
    struct stat st {};
    if (::lstat(source.c_str(), &st) != 0)
        return errno;
    if (S_ISLNK(st.st_mode) && (linksAsLinks || IsShortcutName(source)))
        return CopyLink(source, target);
    if (::stat(source.c_str(), &st) != 0)
        return errno;
    if (S_ISDIR(st.st_mode))
        return CopyFolder(source, target);
    if (S_ISREG(st.st_mode))
        return CopyRegularFile(source, target);
    return insideFolder ? 0 : ENOTSUP;
}

// lstat does not follow links, so a link to a folder is not a folder here.
bool IsFolder(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// Example with n = 2: "/docs/Plan.doc" becomes "/docs/Plan~2.doc" in Tilde style and
// "/docs/(2)Plan.doc" in Parens style.
std::string NumberedName(const std::string& path, NumberStyle style, int n)
{
    const std::string clean = paths::WithoutSep(path);
    const std::string number = std::to_string(n);
    if (style == NumberStyle::Parens)
        return paths::FolderWithSep(clean) + "(" + number + ")" + paths::FileName(clean);
    return paths::FolderWithSep(clean) + paths::BaseName(clean) + "~" + number + paths::Extension(clean);
}

// The unnumbered target is always tried first, and any error other than EEXIST stops at once with
// that path in the message. With the default last of 1000 at most 1001 names are tried; a last
// below 1 tries only the target.
ShellResult CreateAtFreeName(const std::string& target, const std::optional<FreeNameRule>& rule,
                             const std::function<int(const std::string&)>& create)
{
    int error = create(target);
    if (error == 0)
        return ShellResult::Done(target);
    if (error != EEXIST)
        return ShellResult::Failed(target + ": " + std::strerror(error));
    if (!rule)
        return ShellResult::Failed(target + " already exists");
    for (int n = 1; n <= rule->last; ++n) {
        const std::string candidate = NumberedName(target, rule->style, n);
        error = create(candidate);
        if (error == 0)
            return ShellResult::Done(candidate);
        if (error != EEXIST)
            return ShellResult::Failed(candidate + ": " + std::strerror(error));
    }
    return ShellResult::Failed("no free name for " + target);
}

// Top-level links are followed unless they are shortcuts (linksAsLinks false), while links inside
// a copied folder stay links. The into-itself check is needed because copying a folder below
// itself would descend into the copy being made.
ShellResult CopyFile(const std::string& source, const std::string& target, const std::optional<FreeNameRule>& freeName)
{
    if (!paths::PathExists(source))
        return ShellResult::Failed("cannot copy " + source + ": it does not exist");
    if (paths::DirectoryExists(source) && paths::IsInside(source, target))
        return ShellResult::Failed("cannot copy the folder " + source + " into itself");
    ShellResult result = CreateAtFreeName(target, freeName,
                                          [&](const std::string& path) { return CopyAny(source, path, false, false); });
    if (!result)
        result.message = "cannot copy " + source + ": " + result.message;
    return result;
}

ShellResult MoveFile(const std::string& source, const std::string& target, const std::optional<FreeNameRule>& freeName)
{
    if (!paths::PathExists(source))
        return ShellResult::Failed("cannot move " + source + ": it does not exist");
    if (IsFolder(source) && paths::IsInside(source, target))
        return ShellResult::Failed("cannot move the folder " + source + " into itself");
    bool copied = false;
    ShellResult result = CreateAtFreeName(target, freeName, [&](const std::string& path) {
        // RENAME_NOREPLACE makes the rename fail with EEXIST instead of replacing the taken path,
        // which lets CreateAtFreeName move on to the next number.
        if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
            return 0;
        const int error = errno;
        if (error == EINVAL || error == ENOSYS) {
            // A file system without no-replace renames: check, then rename.
            if (paths::PathExists(path))
                return EEXIST;
            return ::rename(source.c_str(), path.c_str()) == 0 ? 0 : errno;
        }
        // EXDEV means source and target are on different file systems; the move becomes a copy
        // that keeps links as links, and `copied` records that the source still has to be removed.
        if (error != EXDEV)
            return error;
        const int copyError = CopyAny(source, path, true, false);
        copied = copyError == 0;
        return copyError;
    });
    if (!result) {
        result.message = "cannot move " + source + ": " + result.message;
        return result;
    }
    // The source is removed only after the copy has fully succeeded; a failed removal still leaves
    // the move counted as done, with the message saying what remains.
    if (copied) {
        std::error_code ec;
        fs::remove_all(source, ec);
        if (ec)
            result.message = "moved by copying, but " + source + " could not be removed: " + ec.message();
    }
    return result;
}

}  // namespace platform::shell
