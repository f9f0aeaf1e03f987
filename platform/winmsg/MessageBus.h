#pragma once
// The per-user message bus that stands in for registered window messages
// broadcast to all top-level windows. Every window that listens gets a handle
// number unique among the running copies and its own socket in the runtime
// folder ("win_<handle>"). A broadcast sends the message (its name, wParam and
// lParam) to every listening window of every running copy and waits until
// each has handled it, as a sent (not posted) message; a copy that does not
// answer within the receiver time-out is given up, so a hung copy never hangs
// the sender, and sockets of copies that are gone are removed. A copy that
// missed its time-out is not waited for again until it has answered that
// message: later broadcasts still send to it, without waiting, so a stopped
// copy slows at most one broadcast. The sender's
// own windows receive the message by a direct call. While a broadcast waits,
// messages that arrive for this process's windows are handled, so two copies
// broadcasting at the same moment never wait for each other.
//
// Handlers run on the main thread, from Qt's event loop or from inside a
// broadcast. Peers that run as another user are refused on both sides.

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/winmsg/WindowMessages.h"

namespace platform::winmsg {

using WindowHandle = std::int64_t;
using WParam = std::intptr_t;
using LParam = std::intptr_t;
using MessageHandler = std::function<void(MessageId msg, WParam wParam, LParam lParam)>;

struct BroadcastResult {
    int handled = 0;  // windows that handled the message, this process's included
    int failed = 0;   // listeners that did not acknowledge it in time or were refused
    int removed = 0;  // sockets of listeners that are gone, removed on the way
    std::string error;  // what went wrong first
    bool Ok() const { return failed == 0 && error.empty(); }
};

class MessageBus : public QObject {
    Q_OBJECT
public:
    explicit MessageBus(QObject* parent = nullptr);
    // `trustedUid`: the user whose copies are served and sent to (this
    // process's effective user with the other constructor).
    MessageBus(uid_t trustedUid, QObject* parent = nullptr);
    ~MessageBus() override;

    // Starts listening for a window: its handle, or 0 (with `error` set) when
    // its socket cannot be made.
    WindowHandle Listen(MessageHandler handler, std::string* error = nullptr);
    void Unlisten(WindowHandle window);

    // Sends a registered message to every listening window and waits for each
    // (see above). Failures are reported in the result only.
    BroadcastResult Broadcast(MessageId msg, WParam wParam, LParam lParam);

    // How long a broadcast waits for the other copies' answers (2 s unless set).
    void SetReceiverTimeout(std::chrono::milliseconds timeout) { receiverTimeout_ = timeout; }

private:
    struct Window;
    struct Incoming;
    struct Late;
    struct Outgoing;

    // The three jobs of a broadcast: the message goes to every listener of the
    // other copies at once (gone listeners' sockets removed on the way), to
    // this process's windows by a direct call, and then the other copies'
    // answers are awaited together, meanwhile serving what arrives for this
    // process's windows (another copy may be waiting for them right now).
    std::vector<Outgoing> SendToOtherCopies(const std::string& bytes, BroadcastResult& result);
    void DeliverLocally(MessageId msg, WParam wParam, LParam lParam, BroadcastResult& result);
    void AwaitAnswers(std::vector<Outgoing>& out, BroadcastResult& result);

    void AcceptPending(WindowHandle window);
    void ReadIncoming(std::uint64_t id);
    void Deliver(WindowHandle window, MessageId msg, WParam wParam, LParam lParam);
    // Forgets the late listeners that have answered (or are gone) since.
    void CheckLateListeners();

    uid_t trustedUid_;
    std::chrono::milliseconds receiverTimeout_{2000};
    std::map<WindowHandle, std::unique_ptr<Window>> windows_;
    std::map<std::uint64_t, std::unique_ptr<Incoming>> incoming_;
    // Listeners (by socket name) that missed a time-out, with the connection
    // of the message they have not answered yet.
    std::map<std::string, std::unique_ptr<Late>> late_;
    std::uint64_t nextIncoming_ = 1;
};

}  // namespace platform::winmsg
