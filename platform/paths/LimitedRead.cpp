/*
 * Reads a local file under a byte limit, refusing an oversize file by its fstat size before any
 * byte is read, and again if more than the limit arrives while reading. ReadFileLimited and
 * ReadFileStart share two helpers: Open, which sorts open failures into missing or unreadable and
 * records the size, and ReadUpTo, which loops over read in 64 KiB chunks. Oversize refusals also
 * go to one process-wide reporter guarded by a mutex. SetOversizeReporter replaces that reporter,
 * and TellOversize copies it under the lock and calls the copy outside it.
 */
#include "platform/paths/LimitedRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace platform::paths {
namespace {

// Function-local statics give one mutex and one reporter per process, built on first use.
std::mutex& ReporterMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<void(const std::string&)>& Reporter()
{
    static std::function<void(const std::string&)> reporter;
    return reporter;
}

void TellOversize(const std::string& why)
{
    // The copy lets the reporter run without the lock held, so a reporter that itself calls
    // SetOversizeReporter does not deadlock on this non-recursive mutex.
    std::function<void(const std::string&)> reporter;
    {
        const std::lock_guard lock(ReporterMutex());
        reporter = Reporter();
    }
    if (reporter)
        reporter(why);
}

// Owns a descriptor and closes it on every return path; a negative value from a failed open is
// kept so Open can test it, and is never closed.
class TFd {
public:
    explicit TFd(int fd) : fd_(fd) {}
    ~TFd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// Must run right after the failing call, before anything else can change errno.
std::string SystemWhy(const std::string& file)
{
    return "cannot read " + file + ": " + std::strerror(errno);
}

// Opens the file and learns its size; false with the result filled in when it cannot.
bool Open(const std::string& file, TFd& fd, TLimitedRead& read)
{
    // errno here still comes from the caller's open, since constructing TFd sets nothing; ENOENT
    // or ENOTDIR mean missing, any other error cannot read. The later failures leave the default
    // CannotRead result.
    if (fd.Get() < 0) {
        read.Result = errno == ENOENT || errno == ENOTDIR ? TLimitedRead::TResult::Missing
                                                          : TLimitedRead::TResult::CannotRead;
        read.Why = SystemWhy(file);
        return false;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        read.Why = SystemWhy(file);
        return false;
    }
    // Directories, devices and pipes are refused here; the test that reads a folder expects
    // CannotRead from this branch.
    if (!S_ISREG(info.st_mode)) {
        read.Why = "cannot read " + file + ": it is not a file";
        return false;
    }
    read.Size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

// Reads up to `most` bytes into `out`; false on a read error.
bool ReadUpTo(int fd, std::uint64_t most, std::string& out)
{
    // Appends to out, so bytes already there count toward most; it stops at end of file, at most
    // bytes, or on an error other than EINTR, which simply retries.
    char buffer[65536];
    while (out.size() < most) {
        // want never exceeds the buffer or what remains, so out never grows past most.
        const std::uint64_t want = std::min<std::uint64_t>(sizeof buffer, most - out.size());
        const ssize_t n = ::read(fd, buffer, static_cast<size_t>(want));
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

void Oversize(const std::string& file, std::uint64_t size, std::uint64_t limit, TLimitedRead& read)
{
    read.Result = TLimitedRead::TResult::TooLarge;
    read.Bytes.clear();
    read.Why = file + " is refused: it holds " + std::to_string(size) + " bytes, more than the " +
               std::to_string(limit) + " a file of its kind can hold";
    TellOversize(read.Why);
}

}  // namespace

TLimitedRead ReadFileLimited(const std::string& file, std::uint64_t limit)
{
    TLimitedRead read;
    TFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!Open(file, fd, read))
        return read;
    if (read.Size > limit) {
        Oversize(file, read.Size, limit, read);
        return read;
    }
    // The reservation is bounded by the limit checked just above.
    read.Bytes.reserve(static_cast<size_t>(read.Size));
    // The file may grow while it is read: one byte past the limit tells.
    if (!ReadUpTo(fd.Get(), limit + 1, read.Bytes)) {
        read.Bytes.clear();
        read.Why = SystemWhy(file);
        return read;
    }
    // For example, with limit 100 and a file that grew to 150 bytes, ReadUpTo stops at 101, so the
    // message reports 101 rather than the real size.
    if (read.Bytes.size() > limit) {
        Oversize(file, read.Bytes.size(), limit, read);
        return read;
    }
    read.Result = TLimitedRead::TResult::Read;
    return read;
}

TLimitedRead ReadFileStart(const std::string& file, std::size_t count)
{
    TLimitedRead read;
    TFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!Open(file, fd, read))
        return read;
    // No limit check here: count alone bounds the read, while Size still reports the whole file.
    if (!ReadUpTo(fd.Get(), count, read.Bytes)) {
        read.Bytes.clear();
        read.Why = SystemWhy(file);
        return read;
    }
    read.Result = TLimitedRead::TResult::Read;
    return read;
}

// An empty function clears the reporter, so refusals are told to nobody but the caller.
void SetOversizeReporter(std::function<void(const std::string& why)> reporter)
{
    const std::lock_guard lock(ReporterMutex());
    Reporter() = std::move(reporter);
}

}  // namespace platform::paths
