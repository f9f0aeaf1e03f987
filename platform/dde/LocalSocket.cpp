/*
 * Unix stream sockets in a folder. A server binds a uniquely named temporary socket, listens, then
 * renames it onto the published name, remembering the file's device and inode so that it removes
 * only its own file. Clients check the file's type and owner before connecting. Every socket is
 * non-blocking and close-on-exec. The blocking helpers poll until a Deadline, optionally serving
 * this thread's in-process servers meanwhile.
 */
#include "platform/dde/LocalSocket.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/dde/InProcessServers.h"
#include "platform/paths/Paths.h"

namespace platform::dde {
namespace {

std::string Errno(const std::string& what)
{
    // Reads errno at the moment of the call, so it must come before any other call that may change
    // it.
    return what + ": " + std::strerror(errno);
}

int WaitFor(int fd, short events, Deadline deadline, bool serveInProcess)
{
    if (serveInProcess)
        return PollServingInProcess(fd, events, MillisecondsLeft(deadline));
    pollfd p{fd, events, 0};
    return ::poll(&p, 1, MillisecondsLeft(deadline));
}

// A socket address for `folder`/`name`. Paths too long for sun_path go
// through the folder's descriptor ("/proc/self/fd/N/name"), which Linux
// resolves like the folder itself.
struct Address {
    sockaddr_un addr{};
    socklen_t length = 0;
    // Kept open inside the Address, so the /proc path stays valid until bind or connect has used
    // it.
    Fd folderFd;

    bool Make(const std::string& folder, const std::string& name, std::string* error)
    {
        std::string path = paths::Join(folder, name);
        if (path.size() >= sizeof(addr.sun_path)) {
            folderFd.Reset(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!folderFd) {
                if (error)
                    *error = Errno("cannot open " + folder);
                return false;
            }
            path = "/proc/self/fd/" + std::to_string(folderFd.Get()) + "/" + name;
            if (path.size() >= sizeof(addr.sun_path)) {
                if (error)
                    *error = "socket name too long: " + name;
                return false;
            }
        }
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        // The length counts the terminating NUL, which the copy above includes.
        length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
        return true;
    }
    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&addr); }
};

Fd NewSocket()
{
    return Fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

bool SameFile(const std::string& path, dev_t device, ino_t inode)
{
    // Uses lstat, not stat, so the socket file itself is compared, never what a link points to.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && st.st_dev == device && st.st_ino == inode;
}

}  // namespace

void Fd::Reset(int fd)
{
    // A negative descriptor means empty; the old descriptor is closed before the new one is taken
    // over.
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
}

std::optional<std::string> SocketFolder(std::string* error)
{
    return paths::RuntimeFolder(error);
}

std::optional<Listener> Listen(const std::string& folder, const std::string& name, std::string* error)
{
    static std::atomic<unsigned> counter{0};
    // The pid and a process-wide counter keep the temporary name apart across programs and
    // concurrent Listen calls.
    const std::string temp = ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const std::string tempPath = paths::Join(folder, temp);
    Address address;
    if (!address.Make(folder, temp, error))
        return std::nullopt;
    Listener listener;
    listener.fd = NewSocket();
    if (!listener.fd) {
        if (error)
            *error = Errno("cannot create a socket");
        return std::nullopt;
    }
    ::unlink(tempPath.c_str());
    // Any leftover file of the temporary name was removed just before this, since bind fails on an
    // existing path.
    if (::bind(listener.fd.Get(), address.Get(), address.length) != 0) {
        if (error)
            *error = Errno("cannot bind " + tempPath);
        return std::nullopt;
    }
    listener.path = paths::Join(folder, name);
    struct stat st {};
    // Listening starts before the rename, so a client that finds the published name never meets an
    // unlistening socket. rename also replaces an older file of that name in one step.
    if (::listen(listener.fd.Get(), SOMAXCONN) != 0 || ::lstat(tempPath.c_str(), &st) != 0
        || ::rename(tempPath.c_str(), listener.path.c_str()) != 0) {
        if (error)
            *error = Errno("cannot publish " + listener.path);
        ::unlink(tempPath.c_str());
        return std::nullopt;
    }
    // The identity of the renamed file, which Unpublish compares against.
    listener.device = st.st_dev;
    listener.inode = st.st_ino;
    return listener;
}

void Unpublish(const Listener& listener)
{
    // Another server may since have renamed its own socket onto the name; its file then has
    // another inode and is left alone.
    if (!listener.path.empty() && SameFile(listener.path, listener.device, listener.inode))
        ::unlink(listener.path.c_str());
}

ConnectOutcome ConnectTo(const std::string& folder, const std::string& name, bool removeDead)
{
    ConnectOutcome out;
    const std::string path = paths::Join(folder, name);
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        out.status = errno == ENOENT ? ConnectStatus::Missing : ConnectStatus::Failed;
        out.error = Errno("cannot look at " + path);
        return out;
    }
    // A file that is not a socket, or belongs to another user, is never connected to; status is
    // not changed and only error is set.
    if (!S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid()) {
        out.error = path + " is not a socket of this user";
        return out;
    }
    Address address;
    if (!address.Make(folder, name, &out.error))
        return out;
    Fd fd = NewSocket();
    if (!fd) {
        out.error = Errno("cannot create a socket");
        return out;
    }
    int rc;
    do
        rc = ::connect(fd.Get(), address.Get(), address.length);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        out.status = ConnectStatus::Connected;
        out.fd = std::move(fd);
        return out;
    }
    switch (errno) {
    // Refused means the file exists but nothing listens on it, as with a file left after its
    // server ended.
    case ECONNREFUSED:
        out.status = ConnectStatus::Dead;
        out.error = "no server listens on " + path;
        // Removed only while it is still the file found dead, so that a new
        // server that took the name meanwhile keeps its socket.
        if (removeDead && SameFile(path, st.st_dev, st.st_ino))
            ::unlink(path.c_str());
        break;
    case ENOENT:
        out.status = ConnectStatus::Missing;
        out.error = path + " has gone";
        break;
    // A non-blocking connect to a Unix socket whose backlog is full fails with EAGAIN instead of
    // waiting.
    case EAGAIN:
        out.status = ConnectStatus::Busy;
        out.error = "the server of " + path + " is busy";
        break;
    default:
        out.error = Errno("cannot connect to " + path);
    }
    return out;
}

std::optional<uid_t> PeerUid(int fd)
{
    ucred cred{};
    socklen_t len = sizeof(cred);
    // SO_PEERCRED gives the credentials the peer had when the connection was made; a short result
    // counts as failure.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred))
        return std::nullopt;
    return cred.uid;
}

std::optional<pid_t> PeerPid(int fd)
{
    ucred cred{};
    socklen_t len = sizeof(cred);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred))
        return std::nullopt;
    return cred.pid;
}

Fd AcceptOne(int listenFd, int* error)
{
    int fd;
    do
        fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    // error receives 0 on success; otherwise it gets the accept errno and the returned Fd holds
    // -1.
    if (error)
        *error = fd < 0 ? errno : 0;
    return Fd(fd);
}

int MillisecondsLeft(Deadline deadline)
{
    // Rounded up, so 0.3 ms left waits 1 ms instead of timing out early. A passed deadline gives
    // 0, and huge spans are capped to fit poll's int.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0)
        return 0;
    return left > 1'000'000'000 ? 1'000'000'000 : static_cast<int>(left);
}

long WriteSome(int fd, std::string_view data)
{
    if (data.empty())
        return 0;
    for (;;) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of SIGPIPE, and
        // MSG_DONTWAIT keeps even a blocking descriptor from stalling.
        const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0)
            return static_cast<long>(n);
        if (errno == EINTR)
            continue;
        // A full send buffer reports 0 bytes, which WriteAll answers by waiting for POLLOUT.
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return 0;
        return -1;
    }
}

bool WriteAll(int fd, std::string_view data, Deadline deadline, std::string* error, bool serveInProcess)
{
    while (!data.empty()) {
        const long n = WriteSome(fd, data);
        if (n < 0) {
            if (error)
                *error = Errno("cannot send");
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
        if (data.empty())
            break;
        // Waits only after a partial send, so a write that fits goes out without a poll.
        const int rc = WaitFor(fd, POLLOUT, deadline, serveInProcess);
        if (rc == 0) {
            if (error)
                *error = "timed out while sending";
            return false;
        }
        if (rc < 0 && errno != EINTR) {
            if (error)
                *error = Errno("cannot wait to send");
            return false;
        }
    }
    return true;
}

ReadStatus ReadSome(int fd, std::string& out)
{
    // Reads at most 16 KiB and returns after one recv that yields data, so ReadFrame loops for
    // more.
    char buf[16384];
    for (;;) {
        const ssize_t n = ::recv(fd, buf, sizeof(buf), MSG_DONTWAIT);
        if (n > 0) {
            out.append(buf, static_cast<std::size_t>(n));
            return ReadStatus::Data;
        }
        if (n == 0)
            return ReadStatus::Closed;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return ReadStatus::WouldBlock;
        // A peer that closed with data of ours unread resets the connection.
        return errno == ECONNRESET ? ReadStatus::Closed : ReadStatus::Error;
    }
}

WaitStatus ReadFrame(int fd, FrameReader& reader, Frame& frame, Deadline deadline, std::string* error,
                     bool serveInProcess)
{
    for (;;) {
        // Frames already buffered by an earlier read are taken before the socket is touched, since
        // one read may carry several frames.
        switch (reader.Next(frame)) {
        case FrameReader::Status::Frame:
            return WaitStatus::Frame;
        case FrameReader::Status::Malformed:
            if (error)
                *error = reader.Error();
            return WaitStatus::Malformed;
        case FrameReader::Status::NeedMore:
            break;
        }
        std::string chunk;
        switch (ReadSome(fd, chunk)) {
        case ReadStatus::Data:
            reader.Feed(chunk);
            continue;
        case ReadStatus::Closed:
            if (error)
                *error = "the connection was closed";
            return WaitStatus::Closed;
        case ReadStatus::Error:
            if (error)
                *error = Errno("cannot receive");
            return WaitStatus::Error;
        case ReadStatus::WouldBlock:
            break;
        }
        // Reached only after the socket reported WouldBlock; with serveInProcess, this thread's
        // servers run during the wait.
        const int rc = WaitFor(fd, POLLIN, deadline, serveInProcess);
        if (rc == 0) {
            if (error)
                *error = "timed out waiting for the answer";
            return WaitStatus::Timeout;
        }
        if (rc < 0 && errno != EINTR) {
            if (error)
                *error = Errno("cannot wait for the answer");
            return WaitStatus::Error;
        }
    }
}

}  // namespace platform::dde
