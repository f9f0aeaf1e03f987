/*
 * Implements the client side of a conversation over local sockets. Connect and AwaitConnect choose
 * a socket folder, then try each server socket for the service and topic. A server must run as the
 * same effective user and must accept a hello frame. If no server answers and a service
 * application is set, Connect starts that application detached and waits for its socket. Once the
 * conversation is open, ExecuteMacro, Request and Poke each take the next sequence number, send a
 * frame and wait for the reply with that number; errors are kept in error_, and a lost socket
 * closes the conversation.
 */
#include "platform/dde/DdeClientConv.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "platform/dde/DdeProtocol.h"
#include "platform/dde/StartDetached.h"

namespace platform::dde {

// Servers are accepted only if they run as the effective user id read here, at construction.
DdeClientConv::DdeClientConv() : trustedUid_(::geteuid()) {}

DdeClientConv::~DdeClientConv() = default;

// Always returns false, so callers can write return Fail(...).
bool DdeClientConv::Fail(std::string message)
{
    error_ = std::move(message);
    return false;
}

// The reader is reset with the socket so that leftover bytes of one conversation never feed the
// next.
void DdeClientConv::Close()
{
    fd_.Reset();
    peerInProcess_ = false;
    reader_ = FrameReader();
}

// Common start of a connect: the socket folder to look in, or nothing.
std::optional<std::string> DdeClientConv::Begin(std::string_view service, std::string_view topic)
{
    // Closing first makes a reconnect drop any earlier socket; service_ and topic_ are stored
    // before the empty check so later messages can name them.
    Close();
    service_ = service;
    topic_ = topic;
    error_.clear();
    if (service.empty() || topic.empty()) {
        Fail("a conversation needs a service and a topic");
        return std::nullopt;
    }
    std::string folderError;
    auto folder = SocketFolder(&folderError);
    if (!folder)
        Fail(folderError);
    return folder;
}

bool DdeClientConv::Connect(std::string_view service, std::string_view topic)
{
    const auto folder = Begin(service, topic);
    if (!folder)
        return false;
    if (TryServers(*folder))
        return true;
    if (serviceApplication_.empty())
        return false;
    return StartServiceAndConnect(*folder);
}

bool DdeClientConv::AwaitConnect(std::string_view service, std::string_view topic, std::chrono::milliseconds wait)
{
    const auto folder = Begin(service, topic);
    if (!folder)
        return false;
    // Unlike Connect, this never starts the application; if the watch cannot be set up it is
    // reset, and WaitForServer falls back to polling.
    Fd watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (watch && ::inotify_add_watch(watch.Get(), folder->c_str(), IN_MOVED_TO | IN_CREATE) < 0)
        watch.Reset();
    return WaitForServer(*folder, watch, Clock::now() + wait);
}

bool DdeClientConv::TryServers(const std::string& folder)
{
    // Each failed TryServer overwrites error_, so the last server's reason is the one kept.
    for (const auto& name : FindServerSockets(folder, service_, topic_)) {
        if (TryServer(folder, name))
            return true;
    }
    // Only when nothing was tried, for example because no socket was found, does the generic
    // message fill in.
    if (error_.empty())
        error_ = "no server of " + service_ + "|" + topic_ + " runs";
    return false;
}

bool DdeClientConv::TryServer(const std::string& folder, const std::string& name)
{
    ConnectOutcome outcome = ConnectTo(folder, name, true);
    if (outcome.status != ConnectStatus::Connected)
        return Fail(outcome.error);
    const auto uid = PeerUid(outcome.fd.Get());
    // A peer whose user id cannot be read counts as another user.
    if (!uid || *uid != trustedUid_)
        return Fail("the server of " + name + " runs as another user");
    fd_ = std::move(outcome.fd);
    reader_ = FrameReader();
    // Records whether the server is this very process; the flag is handed to every write and read
    // of the conversation.
    peerInProcess_ = PeerPid(fd_.Get()) == ::getpid();
    const std::uint32_t seq = ++seq_;
    if (!Send({kHello, seq, {std::string(kProtocolName), service_, topic_}}))
        return false;
    const auto reply = AwaitReply(seq);
    if (reply && reply->kind == kAccept) {
        error_.clear();
        return true;
    }
    // A refusal carries its reason in its first field; with no reply at all, the error set by
    // AwaitReply is kept.
    if (reply)
        error_ = reply->kind == kRefuse && !reply->fields.empty() ? reply->fields[0] : "the server refused";
    Close();
    return false;
}

bool DdeClientConv::StartServiceAndConnect(const std::string& folder)
{
    // Watch the folder before starting, so that the server's socket cannot
    // appear unnoticed between the start and the wait.
    Fd watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (watch && ::inotify_add_watch(watch.Get(), folder.c_str(), IN_MOVED_TO | IN_CREATE) < 0)
        watch.Reset();
    std::string startError;
    if (!StartDetached(serviceApplication_, &startError, serviceFolder_))
        return Fail(startError);
    if (WaitForServer(folder, watch, NextDeadline()))
        return true;
    return Fail("the service application did not offer " + service_ + "|" + topic_);
}

// Tries the servers each time the socket folder changes, until one answers
// or the deadline passes (without a watch: every 50 ms).
bool DdeClientConv::WaitForServer(const std::string& folder, Fd& watch, Deadline deadline)
{
    for (;;) {
        if (TryServers(folder))
            return true;
        if (Clock::now() >= deadline)
            return Fail("no server of " + service_ + "|" + topic_ + " appeared in time");
        // With no watch, poll gets descriptor -1 and only sleeps; for example, with 120 ms left it
        // waits 50 ms and then tries again.
        const int wait = watch ? MillisecondsLeft(deadline) : std::min(MillisecondsLeft(deadline), 50);
        pollfd p{watch ? watch.Get() : -1, POLLIN, 0};
        if (::poll(&p, 1, wait) > 0) {
            char events[4096];
            // The pending events are drained so that the next poll does not return at once for
            // events already seen.
            while (::read(watch.Get(), events, sizeof(events)) > 0) {
            }
        }
    }
}

bool DdeClientConv::Send(const Frame& frame)
{
    if (!fd_)
        return Fail("the conversation is not open");
    if (BodySize(frame) > kMaxFrameBody)
        return Fail("the message is larger than the limit of 64 KiB");
    DiscardStaleReplies();
    // DiscardStaleReplies closes the socket if the server hung up or sent a malformed frame.
    if (!fd_)
        return false;
    std::string error;
    if (!WriteAll(fd_.Get(), EncodeFrame(frame), NextDeadline(), &error, peerInProcess_)) {
        Close();
        return Fail(error);
    }
    return true;
}

// Acknowledgements of executes sent without waiting pile up unread; they are
// dropped before each send so that the server never blocks on a full socket.
void DdeClientConv::DiscardStaleReplies()
{
    for (;;) {
        std::string chunk;
        // Reads until nothing more is waiting; Closed and Error both end the conversation.
        const ReadStatus status = ReadSome(fd_.Get(), chunk);
        if (status == ReadStatus::Data) {
            reader_.Feed(chunk);
            continue;
        }
        if (status == ReadStatus::Closed || status == ReadStatus::Error) {
            Close();
            Fail("the server closed the conversation");
        }
        break;
    }
    Frame frame;
    // Complete frames are dropped unread; a malformed one closes the socket, which also ends this
    // loop.
    while (fd_) {
        const auto status = reader_.Next(frame);
        if (status == FrameReader::Status::NeedMore)
            break;
        if (status == FrameReader::Status::Malformed) {
            Fail(reader_.Error());
            Close();
        }
    }
}

std::optional<Frame> DdeClientConv::AwaitReply(std::uint32_t seq)
{
    const Deadline deadline = NextDeadline();
    for (;;) {
        Frame frame;
        std::string error;
        const WaitStatus status = ReadFrame(fd_.Get(), reader_, frame, deadline, &error, peerInProcess_);
        // A timeout leaves the socket open; every other failure closes it.
        if (status == WaitStatus::Timeout) {
            Fail(error);
            return std::nullopt;
        }
        if (status != WaitStatus::Frame) {
            Close();
            Fail(error);
            return std::nullopt;
        }
        // Frames with another sequence number are skipped, so the wait lasts until the matching
        // reply or the deadline.
        if (frame.seq == seq)
            return frame;
        // An answer to an earlier transaction that nobody waited for.
    }
}

bool DdeClientConv::ExecuteMacro(std::string_view text, bool waitForAck)
{
    // The size is checked before a sequence number is taken, so a refused macro spends none.
    if (text.size() > kMaxExecuteText)
        return Fail("the macro is larger than the limit of 64 KiB");
    const std::uint32_t seq = ++seq_;
    if (!Send({kExecute, seq, {std::string(text)}}))
        return false;
    // The acknowledgement is left unread, to be dropped by DiscardStaleReplies on the next send.
    if (!waitForAck)
        return true;
    const auto reply = AwaitReply(seq);
    if (!reply)
        return false;
    // Since Fail returns false, any reply other than an acknowledgement yields false with the
    // message set.
    return reply->kind == kAck || Fail("the server did not take the macro");
}

std::optional<std::string> DdeClientConv::Request(std::string_view item)
{
    const std::uint32_t seq = ++seq_;
    if (!Send({kRequest, seq, {std::string(item)}}))
        return std::nullopt;
    const auto reply = AwaitReply(seq);
    if (!reply)
        return std::nullopt;
    if (reply->kind != kData || reply->fields.size() != 1) {
        Fail("the server has no item " + std::string(item));
        return std::nullopt;
    }
    // The item text is cut at its first NUL character.
    return std::string(CutAtNul(reply->fields[0]));
}

bool DdeClientConv::Poke(std::string_view item, std::string_view text)
{
    const std::uint32_t seq = ++seq_;
    if (!Send({kPoke, seq, {std::string(item), std::string(text)}}))
        return false;
    const auto reply = AwaitReply(seq);
    if (!reply)
        return false;
    return reply->kind == kAck || Fail("the server did not take the data for " + std::string(item));
}

}  // namespace platform::dde
