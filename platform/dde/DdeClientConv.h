#pragma once
// A DDE client conversation (the original's TDdeClientConv): connects to a
// server of a service and topic that runs as this user and sends it execute,
// request and poke transactions over a local socket. Plain C++ without Qt,
// because the library and the add-ins that use it are loaded into other
// programs. One conversation belongs to one thread at a time. A server of
// the same program and thread is served while the client waits for it.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "platform/dde/Frames.h"
#include "platform/dde/LocalSocket.h"

namespace platform::dde {

class DdeClientConv {
public:
    DdeClientConv();
    ~DdeClientConv();
    DdeClientConv(const DdeClientConv&) = delete;
    DdeClientConv& operator=(const DdeClientConv&) = delete;

    // How long to wait for a server's answer (accept, acknowledgement, data)
    // and, after starting the service application, for the service to appear.
    // Ten seconds unless set.
    void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    // The program Connect starts once when no server answers (the original's
    // automatic connect with a service application): the program path (or a
    // name looked up in PATH) and its arguments, started detached without a
    // shell, in `workingFolder` (empty: the caller's current folder). Empty,
    // the default: none, and Connect fails at once.
    void SetServiceApplication(std::vector<std::string> commandLine, std::string workingFolder = {})
    {
        serviceApplication_ = std::move(commandLine);
        serviceFolder_ = std::move(workingFolder);
    }
    // The user whose servers are trusted: this process's effective user unless set.
    void SetTrustedUid(uid_t uid) { trustedUid_ = uid; }

    // Opens the conversation with the first live server of the service and
    // topic (names compared without regard to case), closing an open one
    // first. Without a server it fails at once (unless a service application
    // is set); socket files of servers that are gone are removed on the way.
    bool Connect(std::string_view service, std::string_view topic);
    // As Connect without starting anything, but when no server answers it
    // waits up to `wait` for one to appear: for a program that was just
    // started and does not offer its service yet.
    bool AwaitConnect(std::string_view service, std::string_view topic, std::chrono::milliseconds wait);
    bool Connected() const { return static_cast<bool>(fd_); }

    // Sends an execute transaction. Without waiting, true once the text has
    // been handed to the connection (the server receives and handles it even
    // when the conversation is closed at once); with `waitForAck`, true once
    // the server has confirmed receipt within the time-out.
    bool ExecuteMacro(std::string_view text, bool waitForAck);
    // The text of an item, once the server has handled the request; nothing
    // when it has no such item or does not answer within the time-out.
    std::optional<std::string> Request(std::string_view item);
    // Sends a text to an item; true once the server has accepted it.
    bool Poke(std::string_view item, std::string_view text);
    void Close();

    const std::string& Service() const { return service_; }
    const std::string& Topic() const { return topic_; }
    // What went wrong in the last call that failed.
    const std::string& LastError() const { return error_; }

private:
    bool TryServers(const std::string& folder);
    bool TryServer(const std::string& folder, const std::string& name);
    bool StartServiceAndConnect(const std::string& folder);
    bool WaitForServer(const std::string& folder, Fd& watch, Deadline deadline);
    std::optional<std::string> Begin(std::string_view service, std::string_view topic);
    bool Fail(std::string message);
    bool Send(const Frame& frame);
    std::optional<Frame> AwaitReply(std::uint32_t seq);
    void DiscardStaleReplies();
    Deadline NextDeadline() const { return Clock::now() + timeout_; }

    std::chrono::milliseconds timeout_{10000};
    std::vector<std::string> serviceApplication_;
    std::string serviceFolder_;
    uid_t trustedUid_;
    Fd fd_;
    bool peerInProcess_ = false;  // the server runs in this process
    FrameReader reader_;
    std::uint32_t seq_ = 0;
    std::string service_;
    std::string topic_;
    std::string error_;
};

}  // namespace platform::dde
