// The session's table locks: one lock file per table and database file in
// the engine's private folder, held with flock for as long as a table is
// open (shared, or exclusive for an exclusive open). flock locks end with
// the process that holds them, so a copy that crashed leaves only a file that
// nobody holds, which RemoveStaleLockFiles clears.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/db/DatabaseError.h"
#include "platform/db/Schema.h"
#include "platform/db/Session.h"
#include "platform/paths/Paths.h"

namespace platform::db {
namespace {

// Lock files of this layer: "kelvo-db-<alias>-<table>-<16 hex digits>.lck".
constexpr std::string_view kLockPrefix = "kelvo-db-";
constexpr std::string_view kLockSuffix = ".lck";

bool IsLockFileName(std::string_view name)
{
    return name.size() > kLockPrefix.size() + kLockSuffix.size() && name.substr(0, kLockPrefix.size()) == kLockPrefix
           && name.substr(name.size() - kLockSuffix.size()) == kLockSuffix;
}

uint64_t Fnv1a(std::string_view text)
{
    uint64_t h = 1469598103934665603ULL;
    for (const unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

// True when `fd` is still the file at `path` (it was not removed and
// replaced between our open and our lock).
bool SameFile(int fd, const std::string& path)
{
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A flock on the private folder, held for the scope: shared while a table's
// lock is taken, exclusive while lock files are tried and removed. Without
// the folder it holds nothing and the table locks work as before.
class TFolderGuard {
public:
    TFolderGuard(const std::string& folder, int operation)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (fd_ >= 0)
            while (::flock(fd_, operation) != 0 && errno == EINTR) {
            }
    }
    ~TFolderGuard()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TFolderGuard(const TFolderGuard&) = delete;
    TFolderGuard& operator=(const TFolderGuard&) = delete;

private:
    int fd_;
};

}  // namespace

std::string TSession::PrivateDir() const
{
    if (!privateDir_.empty()) {
        if (!platform::paths::CreateFolders(privateDir_))
            throw EDatabaseError("Cannot create the private folder " + privateDir_);
        return privateDir_;
    }
    std::string error;
    const auto folder = platform::paths::EnginePrivateFolder(&error);
    if (!folder)
        throw EDatabaseError("Cannot use the private folder: " + error);
    return *folder;
}

std::string TSession::LockFileName(const std::string& alias, const std::string& table) const
{
    // The database file's path is part of the name, so that copies working
    // on different folders never share a lock.
    const std::string canonical = CanonicalAlias(alias);
    if (canonical.empty())
        throw EDatabaseError("Unknown database alias: " + alias);
    const std::string& file = Place(canonical).canonicalFile;
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(file)));
    return std::string(kLockPrefix) + alias + "-" + table + "-" + hash + std::string(kLockSuffix);
}

void TSession::AcquireTableLock(const std::string& alias, const std::string& table, bool exclusive)
{
    const std::string conflict =
        "Table " + table + " of database " + alias + " is open in another running copy of the program";
    const std::string key = alias + '\n' + table;
    const std::string folder = PrivateDir();
    const TFolderGuard guard(folder, LOCK_SH);
    if (auto it = locks_.find(key); it != locks_.end()) {
        HeldLock& held = it->second;
        if (exclusive && !held.exclusive) {
            if (::flock(held.fd, LOCK_EX | LOCK_NB) != 0) {
                // A failed conversion may have dropped the shared lock; take it again.
                ::flock(held.fd, LOCK_SH | LOCK_NB);
                throw EDatabaseError(conflict);
            }
            held.exclusive = true;
        }
        ++held.users;
        return;
    }
    const std::string path = platform::paths::Join(folder, LockFileName(alias, table));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            throw EDatabaseError("Cannot create the lock file " + path + ": " + std::strerror(errno));
        if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                throw EDatabaseError(conflict);
            throw EDatabaseError("Cannot lock " + path + ": " + std::strerror(error));
        }
        if (SameFile(fd, path)) {
            locks_[key] = HeldLock{fd, exclusive, 1, path};
            return;
        }
        ::close(fd);  // removed as stale meanwhile: take the new file
    }
    throw EDatabaseError("Cannot lock " + path);
}

void TSession::ReleaseTableLock(const std::string& alias, const std::string& table, bool)
{
    const auto it = locks_.find(alias + '\n' + table);
    if (it == locks_.end() || --it->second.users > 0)
        return;
    const HeldLock held = it->second;
    locks_.erase(it);
    const TFolderGuard guard(std::filesystem::path(held.path).parent_path().string(), LOCK_EX);
    // Remove the file when no other process holds it; a process that opened
    // it meanwhile sees that it was removed and makes a new one.
    if (::flock(held.fd, LOCK_EX | LOCK_NB) == 0 && SameFile(held.fd, held.path))
        ::unlink(held.path.c_str());
    ::close(held.fd);
}

bool TSession::RemoveStaleLockFiles(std::string* error) const
{
    std::string folder;
    try {
        folder = PrivateDir();
    } catch (const EDatabaseError& e) {
        if (error)
            *error = e.what();
        return false;
    }
    const TFolderGuard guard(folder, LOCK_EX);
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        if (error)
            *error = "Cannot read the private folder " + folder + ": " + ec.message();
        return false;
    }
    bool ok = true;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (!IsLockFileName(name))
            continue;
        const std::string path = entry.path().string();
        const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;  // gone, or a link: not ours to touch
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && SameFile(fd, path) && ::unlink(path.c_str()) != 0) {
            ok = false;
            if (error)
                *error = "Cannot remove the stale lock file " + path + ": " + std::strerror(errno);
        }
        ::close(fd);
    }
    return ok;
}

}  // namespace platform::db
