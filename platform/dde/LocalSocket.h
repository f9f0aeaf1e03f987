#pragma once
// Unix-domain stream sockets in the per-user runtime folder, shared by the DDE
// layer and the window-message bus: publishing a listening socket under a
// name, connecting to one, telling a dead socket file from a live one, and
// checking that the peer runs as this user. Every socket is non-blocking and
// close-on-exec; waits are bounded by deadlines. Plain C++.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "platform/dde/Frames.h"

namespace platform::dde {

using Clock = std::chrono::steady_clock;
using Deadline = Clock::time_point;

// Owns one file descriptor.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(Fd&& other) noexcept : fd_(other.Release()) {}
    Fd& operator=(Fd&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int Get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int Release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset(int fd = -1);

private:
    int fd_ = -1;
};

// The folder the sockets live in: the per-user runtime folder (mode 0700;
// refused, with `error` set, when it is not the user's own).
std::optional<std::string> SocketFolder(std::string* error = nullptr);

// A listening socket published under a name in a folder.
struct Listener {
    Fd fd;
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
};

// Creates a listening socket and publishes it as `folder`/`name`. It is bound
// under a hidden temporary name and renamed once it listens, so that a client
// never meets a file that nobody listens on yet and takes it for dead. An
// existing file of that name is replaced.
std::optional<Listener> Listen(const std::string& folder, const std::string& name, std::string* error = nullptr);
// Removes the listener's file when it still names this listener's socket.
void Unpublish(const Listener& listener);

enum class ConnectStatus {
    Connected,  // fd holds the connection
    Dead,       // a socket file without a listener (removed when asked to)
    Missing,    // no such file
    Busy,       // a listener whose queue is full
    Failed,     // anything else (error says what)
};

struct ConnectOutcome {
    ConnectStatus status = ConnectStatus::Failed;
    Fd fd;
    std::string error;
};

// Connects to the socket `folder`/`name` without blocking. A file that is no
// socket of this user is refused. With `removeDead`, a socket file that
// nobody listens on any more is removed.
ConnectOutcome ConnectTo(const std::string& folder, const std::string& name, bool removeDead);

// The effective user id and the process id of the process at the other end
// of a connected socket.
std::optional<uid_t> PeerUid(int fd);
std::optional<pid_t> PeerPid(int fd);

// Accepts one pending connection (non-blocking, close-on-exec); an invalid Fd
// when none is pending (`error` EAGAIN) or accepting failed (`error` says
// why, as EMFILE when the process has no file handle left).
Fd AcceptOne(int listenFd, int* error = nullptr);

// Writes every byte before the deadline. With `serveInProcess`, the calling
// thread's in-process servers are served while it waits (InProcessServers.h).
bool WriteAll(int fd, std::string_view data, Deadline deadline, std::string* error = nullptr,
              bool serveInProcess = false);
// Writes what the socket takes without waiting: the count written, or -1 on error.
long WriteSome(int fd, std::string_view data);

enum class ReadStatus { Data, Closed, WouldBlock, Error };
// Appends what is readable now to `out`.
ReadStatus ReadSome(int fd, std::string& out);

enum class WaitStatus { Frame, Timeout, Closed, Malformed, Error };
// Reads until `reader` yields a whole frame or the deadline passes;
// `serveInProcess` as for WriteAll.
WaitStatus ReadFrame(int fd, FrameReader& reader, Frame& frame, Deadline deadline, std::string* error = nullptr,
                     bool serveInProcess = false);

// Milliseconds left until the deadline, for poll(): 0 when it has passed.
int MillisecondsLeft(Deadline deadline);

}  // namespace platform::dde
