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
// client has already closed the conversation. A client on the server's own
// thread is served while it waits (InProcessServers.h), so a program can talk
// to a service it offers itself, such as a test's fake of an outside program.

#include <QObject>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/dde/DdeServerConv.h"
#include "platform/dde/DdeTransactionQueue.h"
#include "platform/dde/Frames.h"
#include "platform/dde/InProcessServers.h"

namespace platform::dde {

class DdeServer : public QObject, private InProcessServer {
    Q_OBJECT
public:
    explicit DdeServer(std::string service, QObject* parent = nullptr);
    // `trustedUid`: the user whose clients are served (this process's
    // effective user with the other constructor).
    DdeServer(std::string service, uid_t trustedUid, QObject* parent = nullptr);
    ~DdeServer() override;

    const std::string& Service() const { return service_; }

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

    // While a Hold lives, arriving transactions wait in the queue: for
    // operations that let events run but must not be interleaved with a
    // request's handler.
    class Hold {
    public:
        explicit Hold(DdeServer& server) : server_(server) { server_.queue_.Hold(); }
        ~Hold() { server_.queue_.Release(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        DdeServer& server_;
    };

private:
    struct Registration;
    struct Connection;

    void AcceptPending(Registration* registration);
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
};

}  // namespace platform::dde
