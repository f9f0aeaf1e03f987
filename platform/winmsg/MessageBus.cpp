/*
 * Passes registered window messages between running copies of the program that belong to the same
 * user, over local sockets in a shared folder. Listen publishes a socket named after a new handle,
 * and a Qt notifier accepts its connections. Each accepted connection is read until one frame
 * arrives; that frame is mapped by message name to this process's id, handed to the window's
 * handler and then acknowledged. Broadcast writes the frame to every other copy's listener,
 * delivers it to this process's windows on all buses, and then polls for acknowledgements while
 * still serving its own sockets. Receivers that miss the deadline are kept as late and drained
 * before the next broadcast. A process-wide list of buses lets code check that a bus still exists
 * after handlers have run.
 */
#include "platform/winmsg/MessageBus.h"

#include <QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <vector>

#include <dirent.h>
#include <poll.h>
#include <unistd.h>

#include "platform/dde/Frames.h"
#include "platform/dde/LocalSocket.h"
#include "platform/paths/Paths.h"

namespace platform::winmsg {

using dde::ConnectStatus;
using dde::Fd;
using dde::Frame;
using dde::FrameReader;

namespace {

// A message travels as its name, so that the receiver maps it to its own id:
// (protocol name, message name, wParam, lParam as 8 bytes each), answered
// by an acknowledgement once handled.
constexpr std::uint8_t kMessage = 0x21;
// Kind of the acknowledgement frame; it carries the sequence number of the message it answers and
// no fields.
constexpr std::uint8_t kHandled = 0x22;
constexpr std::string_view kProtocolName = "KELVO-WINMSG/1";
constexpr std::size_t kMaxMessageFrame = 1024;
// Listener socket names are this prefix followed by the decimal handle: pid 3 with serial 1 gives
// handle (3 << 16) | 1 = 196609, so the socket is "win_196609".
constexpr std::string_view kSocketPrefix = "win_";

// Disables the notifier first so it raises no more activations, then leaves the deletion to the
// event loop, so a notifier can be released from inside a slot it set off.
struct NotifierDeleter {
    void operator()(QSocketNotifier* notifier) const
    {
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
};
using NotifierPtr = std::unique_ptr<QSocketNotifier, NotifierDeleter>;

// Writes the value as 8 little-endian two's-complement bytes: 258 becomes 02 01 followed by six
// zero bytes, and -1 becomes eight 0xFF bytes.
std::string Pack(std::int64_t v)
{
    std::string out(8, '\0');
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<char>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF);
    return out;
}

// Reverses Pack by reading the last byte first, so bytes[0] ends up lowest; the caller must pass
// at least 8 bytes, which ReadIncoming checks.
std::int64_t Unpack(const std::string& bytes)
{
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[i]);
    return static_cast<std::int64_t>(v);
}

// Handles are the process id and a serial number, so they are unique among
// the running copies.
pid_t PidOf(WindowHandle window)
{
    // Drops the 16-bit serial number, so 196609 gives pid 3.
    return static_cast<pid_t>(window >> 16);
}

// Keeps only names that are the prefix followed by one or more digits, so "win_" and "win_12a" are
// skipped; a folder that cannot be opened gives an empty list.
std::vector<std::pair<std::string, WindowHandle>> ListenerSockets(const std::string& folder)
{
    std::vector<std::pair<std::string, WindowHandle>> found;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            const std::string_view name = e->d_name;
            if (!name.starts_with(kSocketPrefix) || name.size() == kSocketPrefix.size())
                continue;
            const std::string digits(name.substr(kSocketPrefix.size()));
            if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            found.emplace_back(std::string(name), std::strtoll(digits.c_str(), nullptr, 10));
        }
        ::closedir(dir);
    }
    return found;
}

// Every MessageBus of this process, added by the constructor and removed by the destructor.
std::vector<MessageBus*>& Buses()
{
    static std::vector<MessageBus*> buses;
    return buses;
}

// Used before calling into a bus after handlers have run, since a handler may destroy any bus.
bool IsAlive(MessageBus* bus)
{
    return std::find(Buses().begin(), Buses().end(), bus) != Buses().end();
}

}  // namespace

// One listening window: its handler, the published listener socket and the notifier that accepts
// on it.
struct MessageBus::Window {
    MessageHandler handler;
    dde::Listener listener;
    NotifierPtr notifier;

    ~Window()
    {
        // The notifier is switched off before the listener is unpublished, so it is no longer
        // watching once the socket goes.
        notifier.reset();
        dde::Unpublish(listener);
    }
};

// A connection to a receiver that missed the deadline; it is read later only to learn whether it
// has answered.
struct MessageBus::Late {
    Fd fd;
    FrameReader frames{kMaxMessageFrame};
};

// An accepted connection waiting for its single message; window is the handle whose listener
// accepted it.
struct MessageBus::Incoming {
    Fd fd;
    FrameReader frames{kMaxMessageFrame};
    WindowHandle window = 0;
    NotifierPtr notifier;
};

MessageBus::MessageBus(QObject* parent) : MessageBus(::geteuid(), parent) {}

// Only peers running under trustedUid_ are served or sent to; the one-argument constructor uses
// the effective uid.
MessageBus::MessageBus(uid_t trustedUid, QObject* parent) : QObject(parent), trustedUid_(trustedUid)
{
    Buses().push_back(this);
}

MessageBus::~MessageBus()
{
    // Leaving Buses first means no broadcast loop or IsAlive check reaches this bus while its
    // members are torn down.
    std::erase(Buses(), this);
    incoming_.clear();
    windows_.clear();
    late_.clear();
}

// Reads each late receiver without blocking and drops it once it has closed, failed or produced
// anything other than an incomplete frame; the content of the answer is not checked.
void MessageBus::CheckLateListeners()
{
    for (auto it = late_.begin(); it != late_.end();) {
        Late& late = *it->second;
        bool answered = false;
        for (;;) {
            std::string chunk;
            const dde::ReadStatus status = dde::ReadSome(late.fd.Get(), chunk);
            if (status == dde::ReadStatus::WouldBlock)
                break;
            if (status != dde::ReadStatus::Data) {
                answered = true;  // gone: nothing to wait for
                break;
            }
            late.frames.Feed(chunk);
            Frame frame;
            if (late.frames.Next(frame) != FrameReader::Status::NeedMore) {
                answered = true;
                break;
            }
        }
        it = answered ? late_.erase(it) : std::next(it);
    }
}

// Builds the handle from the pid shifted left by 16 and a serial number that skips 0 when it wraps
// after 65535; it returns 0 when the socket folder or the listener cannot be set up.
WindowHandle MessageBus::Listen(MessageHandler handler, std::string* error)
{
    static std::atomic<std::uint16_t> serial{0};
    const auto folder = dde::SocketFolder(error);
    if (!folder)
        return 0;
    std::uint16_t n;
    do
        n = ++serial;
    while (n == 0);
    const WindowHandle handle = (static_cast<WindowHandle>(::getpid()) << 16) | n;
    auto listener = dde::Listen(*folder, std::string(kSocketPrefix) + std::to_string(handle), error);
    if (!listener)
        return 0;
    auto window = std::make_unique<Window>();
    window->handler = std::move(handler);
    window->listener = std::move(*listener);
    window->notifier.reset(new QSocketNotifier(window->listener.fd.Get(), QSocketNotifier::Read));
    // The slot captures the handle rather than the Window, so a window removed in the meantime is
    // simply not found.
    connect(window->notifier.get(), &QSocketNotifier::activated, this, [this, handle] { AcceptPending(handle); });
    windows_.emplace(handle, std::move(window));
    return handle;
}

// Destroying the Window stops its notifier and unpublishes its socket; connections it already
// accepted stay open, and Deliver drops their messages.
void MessageBus::Unlisten(WindowHandle window)
{
    windows_.erase(window);
}

// Accepts until no connection is pending, and looks the window up again on every turn because
// ReadIncoming may run a handler that calls Unlisten.
void MessageBus::AcceptPending(WindowHandle window)
{
    for (;;) {
        auto it = windows_.find(window);
        if (it == windows_.end())
            return;
        Fd fd = dde::AcceptOne(it->second->listener.fd.Get());
        if (!fd)
            return;
        const auto uid = dde::PeerUid(fd.Get());
        if (!uid || *uid != trustedUid_)
            continue;  // another user's copy: closed unanswered
        const std::uint64_t id = nextIncoming_++;
        auto incoming = std::make_unique<Incoming>();
        incoming->fd = std::move(fd);
        incoming->window = window;
        incoming->notifier.reset(new QSocketNotifier(incoming->fd.Get(), QSocketNotifier::Read));
        connect(incoming->notifier.get(), &QSocketNotifier::activated, this, [this, id] { ReadIncoming(id); });
        incoming_.emplace(id, std::move(incoming));
        // The message may already be waiting, so it is read now rather than left for the next
        // notifier activation.
        ReadIncoming(id);
    }
}

// Each connection carries exactly one message: bytes are read until a full frame arrives or the
// socket would block, then the connection is removed, checked, delivered and acknowledged.
void MessageBus::ReadIncoming(std::uint64_t id)
{
    for (;;) {
        auto it = incoming_.find(id);
        if (it == incoming_.end())
            return;
        std::string chunk;
        const dde::ReadStatus status = dde::ReadSome(it->second->fd.Get(), chunk);
        if (status == dde::ReadStatus::WouldBlock)
            return;
        // A connection closed or failed before a complete frame is dropped without an answer.
        if (status != dde::ReadStatus::Data) {
            incoming_.erase(it);
            return;
        }
        it->second->frames.Feed(chunk);
        Frame frame;
        const auto next = it->second->frames.Next(frame);
        if (next == FrameReader::Status::NeedMore)
            continue;
        // Taken out before its handler runs: nothing else touches it meanwhile.
        std::unique_ptr<Incoming> taken = std::move(it->second);
        incoming_.erase(it);
        // A wrong kind, field count, protocol name or parameter size ends the connection without
        // an acknowledgement, so the sender sees it close without handling the message.
        if (next != FrameReader::Status::Frame || frame.kind != kMessage || frame.fields.size() != 4
            || frame.fields[0] != kProtocolName || frame.fields[2].size() != 8 || frame.fields[3].size() != 8)
            return;
        // Maps the name to this process's id for the same message; 0 means it could not be mapped,
        // and nothing is delivered or acknowledged.
        const MessageId msg = RegisterWindowMessage(frame.fields[1]);
        if (msg == 0)
            return;
        Deliver(taken->window, msg, Unpack(frame.fields[2]), Unpack(frame.fields[3]));
        // The acknowledgement echoes the sequence number and gets one second to be written.
        dde::WriteAll(taken->fd.Get(), dde::EncodeFrame({kHandled, frame.seq, {}}),
                      dde::Clock::now() + std::chrono::seconds(1));
        return;
    }
}

// Does nothing when the window is gone or has an empty handler.
void MessageBus::Deliver(WindowHandle window, MessageId msg, WParam wParam, LParam lParam)
{
    auto it = windows_.find(window);
    if (it == windows_.end() || !it->second->handler)
        return;
    const MessageHandler handler = it->second->handler;  // the window may go away inside
    handler(msg, wParam, lParam);
}

namespace {

// Keeps the first thing that went wrong.
void NoteFailure(BroadcastResult& result, const std::string& error)
{
    if (result.error.empty())
        result.error = error;
}

}  // namespace

// One receiver of a broadcast: pending holds the bytes not yet written, and done is set once it
// has answered or been given up.
struct MessageBus::Outgoing {
    std::string socket;
    Fd fd;
    std::string pending;
    FrameReader frames{kMaxMessageFrame};
    bool done = false;
};

// Sends to the other copies first so they handle the message while this process delivers it
// locally, and only then waits. An unregistered id returns at once with an error such as "message
// 0x… is not registered" and nothing sent.
BroadcastResult MessageBus::Broadcast(MessageId msg, WParam wParam, LParam lParam)
{
    BroadcastResult result;
    const auto name = RegisteredMessageName(msg);
    if (!name) {
        char buf[64];
        std::snprintf(buf, sizeof(buf), "message 0x%X is not registered", msg);
        result.error = buf;
        return result;
    }
    const std::string bytes =
        dde::EncodeFrame({kMessage, 1, {std::string(kProtocolName), *name, Pack(wParam), Pack(lParam)}});
    std::vector<Outgoing> out = SendToOtherCopies(bytes, result);
    DeliverLocally(msg, wParam, lParam, result);
    AwaitAnswers(out, result);
    return result;
}

std::vector<MessageBus::Outgoing> MessageBus::SendToOtherCopies(const std::string& bytes, BroadcastResult& result)
{
    // Every listener of the other copies (and sockets of this process's
    // windows that no longer exist) gets the message at once; the answers
    // are awaited together.
    std::vector<Outgoing> out;
    std::string folderError;
    CheckLateListeners();
    // If the folder is unavailable, the error is kept and the message is still delivered locally.
    if (const auto folder = dde::SocketFolder(&folderError)) {
        for (const auto& [socket, handle] : ListenerSockets(*folder)) {
            // Sockets of this process's live windows on any bus are skipped because DeliverLocally
            // reaches those windows directly.
            const bool ownWindow = PidOf(handle) == ::getpid()
                                   && std::any_of(Buses().begin(), Buses().end(),
                                                  [h = handle](MessageBus* bus) { return bus->windows_.contains(h); });
            if (ownWindow)
                continue;
            dde::ConnectOutcome c = dde::ConnectTo(*folder, socket, true);
            switch (c.status) {
            case ConnectStatus::Connected: {
                const auto uid = dde::PeerUid(c.fd.Get());
                if (!uid || *uid != trustedUid_) {
                    ++result.failed;
                    NoteFailure(result, socket + " belongs to another user");
                    break;
                }
                Outgoing o;
                o.socket = socket;
                o.fd = std::move(c.fd);
                o.pending = bytes;
                // The first write happens at once; whatever is left over stays in pending and is
                // written when poll reports POLLOUT.
                const long n = dde::WriteSome(o.fd.Get(), o.pending);
                if (n < 0) {
                    ++result.failed;
                    NoteFailure(result, "cannot send to " + socket);
                    break;
                }
                o.pending.erase(0, static_cast<std::size_t>(n));
                // The message has been written, but a receiver still owing an earlier answer
                // counts as failed and is not waited for.
                if (late_.contains(socket)) {
                    // Still owes the answer to an earlier message: it gets this
                    // one to handle when it runs again, without a wait.
                    ++result.failed;
                    NoteFailure(result, socket + " has not answered an earlier message; not waited for");
                    break;
                }
                out.push_back(std::move(o));
                break;
            }
            // An unreachable socket counts as removed, not as failed.
            case ConnectStatus::Dead:
                ++result.removed;
                break;
            // A socket that vanished between listing and connecting is ignored.
            case ConnectStatus::Missing:
                break;
            case ConnectStatus::Busy:
            case ConnectStatus::Failed:
                ++result.failed;
                NoteFailure(result, c.error);
                break;
            }
        }
    } else {
        NoteFailure(result, folderError);
    }

    return out;
}

// Takes a snapshot of every bus and window first, because handlers may create or destroy buses and
// windows; each pair is checked again just before delivery.
void MessageBus::DeliverLocally(MessageId msg, WParam wParam, LParam lParam, BroadcastResult& result)
{
    std::vector<std::pair<MessageBus*, WindowHandle>> local;
    for (MessageBus* bus : Buses()) {
        for (const auto& entry : bus->windows_)
            local.emplace_back(bus, entry.first);
    }
    for (const auto& [bus, handle] : local) {
        if (IsAlive(bus) && bus->windows_.contains(handle)) {
            bus->Deliver(handle, msg, wParam, lParam);
            ++result.handled;
        }
    }

}

// Rebuilds the poll set on every round from the unfinished receivers and from every bus's
// listeners and incoming connections. One deadline covers the whole wait, and a timeout ends the
// loop.
void MessageBus::AwaitAnswers(std::vector<Outgoing>& out, BroadcastResult& result)
{
    // Wait for the answers, meanwhile handling what arrives for this
    // process's windows (another copy may be waiting for them right now).
    enum class Kind { Out, Listener, In };
    struct Watched {
        Kind kind;
        std::size_t index;
        MessageBus* bus;
        std::uint64_t id;
    };
    const dde::Deadline deadline = dde::Clock::now() + receiverTimeout_;
    auto open = [&out] { return std::any_of(out.begin(), out.end(), [](const Outgoing& o) { return !o.done; }); };
    while (open()) {
        std::vector<pollfd> fds;
        std::vector<Watched> watched;
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (out[i].done)
                continue;
            // POLLOUT is asked for only while bytes remain to be written.
            const short events = static_cast<short>(out[i].pending.empty() ? POLLIN : POLLIN | POLLOUT);
            fds.push_back({out[i].fd.Get(), events, 0});
            watched.push_back({Kind::Out, i, nullptr, 0});
        }
        for (MessageBus* bus : Buses()) {
            for (const auto& [handle, window] : bus->windows_) {
                fds.push_back({window->listener.fd.Get(), POLLIN, 0});
                watched.push_back({Kind::Listener, 0, bus, static_cast<std::uint64_t>(handle)});
            }
            for (const auto& [id, incoming] : bus->incoming_) {
                fds.push_back({incoming->fd.Get(), POLLIN, 0});
                watched.push_back({Kind::In, 0, bus, id});
            }
        }
        const int rc = ::poll(fds.data(), fds.size(), dde::MillisecondsLeft(deadline));
        if (rc == 0)
            break;
        if (rc < 0) {
            // An interrupted poll is retried with the time left before the same deadline.
            if (errno == EINTR)
                continue;
            NoteFailure(result, "cannot wait for the answers");
            break;
        }
        for (std::size_t k = 0; k < fds.size(); ++k) {
            if (fds[k].revents == 0)
                continue;
            const Watched& w = watched[k];
            // An earlier entry in this round may have run a handler that destroyed the bus, hence
            // the IsAlive check.
            if (w.kind == Kind::Listener) {
                if (IsAlive(w.bus))
                    w.bus->AcceptPending(static_cast<WindowHandle>(w.id));
                continue;
            }
            if (w.kind == Kind::In) {
                if (IsAlive(w.bus))
                    w.bus->ReadIncoming(w.id);
                continue;
            }
            Outgoing& o = out[w.index];
            auto give_up = [&](const std::string& why) {
                o.done = true;
                o.fd.Reset();
                ++result.failed;
                NoteFailure(result, why);
            };
            if ((fds[k].revents & POLLOUT) && !o.pending.empty()) {
                const long n = dde::WriteSome(o.fd.Get(), o.pending);
                if (n < 0) {
                    give_up("cannot send to " + o.socket);
                    continue;
                }
                o.pending.erase(0, static_cast<std::size_t>(n));
            }
            // POLLHUP and POLLERR also lead to a read, so that a closed receiver is noticed and
            // given up.
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            std::string chunk;
            const dde::ReadStatus status = dde::ReadSome(o.fd.Get(), chunk);
            if (status == dde::ReadStatus::WouldBlock)
                continue;
            if (status != dde::ReadStatus::Data) {
                give_up(o.socket + " closed without handling the message");
                continue;
            }
            o.frames.Feed(chunk);
            Frame frame;
            const auto next = o.frames.Next(frame);
            // Only an acknowledgement counts as handled; any other complete frame, or a reader
            // error, is treated as nonsense.
            if (next == FrameReader::Status::Frame && frame.kind == kHandled) {
                o.done = true;
                o.fd.Reset();
                ++result.handled;
            } else if (next != FrameReader::Status::NeedMore) {
                give_up(o.socket + " answered nonsense");
            }
        }
    }
    // Receivers that never answered count as failed; those that received the whole message and are
    // still open become late, replacing any earlier entry under the same socket name.
    for (auto& o : out) {
        if (!o.done) {
            ++result.failed;
            NoteFailure(result, o.socket + " did not answer in time");
            if (o.pending.empty() && o.fd) {
                auto late = std::make_unique<Late>();
                late->fd = std::move(o.fd);
                late_[o.socket] = std::move(late);
            }
        }
    }
}

}  // namespace platform::winmsg
