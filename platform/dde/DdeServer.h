#pragma once
// The DDE server of a program: publishes conversations (topics) of one service
// as sockets in the runtime folder and feeds the transactions that arrive to
// them on Qt's event loop, on the main thread, one at a time in arrival order
// (DdeTransactionQueue). Several running programs may offer the same service;
// each publishes its own sockets and a client takes the first live one.
//
// Peers that run as another user are refused. A frame over the size limit or
// malformed closes its connection; the server goes on serving the others. An
// execute is acknowledged as soon as it is queued and is handled even when its
// client has already closed the conversation. Misbehaving clients cannot use
// the server up (DdeServerLimits): the waiting transactions are bounded, the
// connections open at once are bounded, a connection that completes no frame
// within the time limit is closed (bytes that make no whole frame do not
// count), a new client still comes in at the connection limit (the
// connection idle longest makes room), and accepting pauses when it fails (no
// file handle left) instead of spinning. A client on the server's own
// thread is served while it waits (InProcessServers.h), so a program can talk
// to a service it offers itself, such as a test's fake of an outside program.

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/dde/DdeServerConv.h"
#include "platform/dde/DdeTransactionQueue.h"
#include "platform/dde/Frames.h"
#include "platform/dde/InProcessServers.h"

namespace platform::dde {

// What one server takes from its clients at most.
struct DdeServerLimits {
    // Transactions waiting for their turn; one more is refused (Nack).
    std::size_t maxPending = 256;
    // Connections open at once. A client that comes when all are taken is
    // still accepted: the connection idle longest is closed for it (one that
    // never said hello before one that did; never one owed an answer, nor
    // one that came or was last active less than the grace ago).
    std::size_t maxConnections = 64;
    // How long a new connection, or one that just completed a frame or was
    // answered, is safe from being closed to make room: a client has time to
    // say hello, and then to send its request, before other clients push it
    // out. When every connection is that fresh, newcomers wait to be accepted.
    std::chrono::milliseconds newcomerGrace{300};
    // A connection that completes no frame for this long, with no answer owed
    // to it, is closed: a trickle of bytes that makes no whole frame is not
    // activity.
    std::chrono::milliseconds idleTimeout{10000};
    // When accepting fails (as when the process has no file handle left),
    // accepting pauses this long, twice as long after each failure in a row
    // up to the maximum, so that the server never spins on its listener.
    std::chrono::milliseconds acceptPause{100};
    std::chrono::milliseconds maxAcceptPause{2000};
    // Waits for the user at a box that serve the waiting transactions (see
    // DdeTransactionQueue), nested in one another, at most.
    std::size_t maxServingUserWaits = 8;
};

class DdeServer : public QObject, private InProcessServer {
    Q_OBJECT
public:
    explicit DdeServer(std::string service, QObject* parent = nullptr);
    // `trustedUid`: the user whose clients are served (this process's
    // effective user with the other constructor).
    DdeServer(std::string service, uid_t trustedUid, QObject* parent = nullptr);
    ~DdeServer() override;

    const std::string& Service() const { return service_; }

    // The limits in force; set before clients connect.
    const DdeServerLimits& Limits() const { return limits_; }
    void SetLimits(const DdeServerLimits& limits)
    {
        limits_ = limits;
        queue_.SetMaxServingWaits(limits.maxServingUserWaits);
    }
    // Connections open now.
    std::size_t OpenConnections() const { return connections_.size(); }

    // Offers the conversation under this service; its name is the topic.
    // False, with `error` set, when its socket cannot be made. A conversation
    // is registered with one server at a time.
    bool Register(DdeServerConv& conv, std::string* error = nullptr);
    // Withdraws the conversation: its socket and connections close and its
    // waiting transactions are dropped. Also done by the conversation's destructor.
    void Unregister(DdeServerConv& conv);

    // Transactions waiting for their turn, and whether a handler runs now.
    std::size_t PendingTransactions() const { return queue_.Pending(); }
    bool HandlerRunning() const { return queue_.HandlerRunning(); }
    // True while a Hold of the current turn lives (see UserWait).
    bool Held() const { return queue_.Held(); }

    // The program waits for the user at a box, which runs an event loop of
    // its own: the waiting transactions are served meanwhile, one at a time,
    // whatever handler or hold the box lies in, unless `serve` is false.
    // Calls nest; each Begin has its End when the box has closed.
    void BeginUserWait(bool serve) { queue_.BeginUserWait(serve); }
    void EndUserWait() { queue_.EndUserWait(); }

    // While a Hold lives, arriving transactions wait in the queue: for
    // operations that let events run but must not be interleaved with a
    // request's handler.
    class Hold {
    public:
        explicit Hold(DdeServer& server) : server_(server), turn_(server_.queue_.Hold()) {}
        ~Hold() { server_.queue_.Release(turn_); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        DdeServer& server_;
        std::size_t turn_;
    };

private:
    struct Registration;
    struct Connection;

    void AcceptPending(Registration* registration);
    // Whether new connections are accepted now: not pausing after a failed
    // accept, and below the connection limit or with a connection that may
    // make room.
    bool Accepting() const;
    // The connection to close for a new client at the connection limit: of
    // those owed no answer and past their grace, one that never said hello
    // before one that did, each the one idle longest. None when there is
    // no such connection.
    std::optional<std::uint64_t> IdleLongest() const;
    // Whether a new client may come in, closing the connection idle longest
    // when the limit is reached.
    bool MakeRoom();
    void UpdateAccepting();
    void PauseAccepting();
    void RestartIdleTimer(std::uint64_t id);
    void IdleTimeout(std::uint64_t id);
    void ReadFrom(std::uint64_t id);
    void HandleFrame(std::uint64_t id, Connection& connection, Frame& frame);
    void Send(std::uint64_t id, const Frame& frame);
    void Flush(std::uint64_t id);
    void Drop(std::uint64_t id);
    void DropConnectionsOf(const DdeServerConv* conv);
    void CollectFds(std::vector<pollfd>& fds) override;
    void ServeReady(const std::vector<pollfd>& fds) override;

    std::string service_;
    uid_t trustedUid_;
    DdeTransactionQueue queue_;
    std::vector<std::unique_ptr<Registration>> registrations_;
    std::map<std::uint64_t, std::unique_ptr<Connection>> connections_;
    std::uint64_t nextConnection_ = 1;
    DdeServerLimits limits_;
    // The pause after failed accepts: running while the timer is active.
    QTimer acceptPauseTimer_;
    // Runs while every connection that could make room is in its grace.
    QTimer graceTimer_;
    std::chrono::milliseconds nextAcceptPause_{0};
};

}  // namespace platform::dde
