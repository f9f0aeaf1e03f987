#include "platform/dde/DdeServer.h"

#include <QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include <unistd.h>

#include "platform/dde/DdeProtocol.h"
#include "platform/dde/LocalSocket.h"
#include "platform/paths/Paths.h"

namespace platform::dde {
namespace {

// Deletes a notifier safely even from within its own signal.
struct NotifierDeleter {
    void operator()(QSocketNotifier* notifier) const
    {
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
};
using NotifierPtr = std::unique_ptr<QSocketNotifier, NotifierDeleter>;

// Deletes a timer safely even from within its own signal.
struct TimerDeleter {
    void operator()(QTimer* timer) const
    {
        timer->stop();
        timer->deleteLater();
    }
};
using TimerPtr = std::unique_ptr<QTimer, TimerDeleter>;

}  // namespace

struct DdeServer::Registration {
    DdeServerConv* conv = nullptr;
    Listener listener;
    NotifierPtr notifier;

    ~Registration()
    {
        notifier.reset();
        Unpublish(listener);
    }
};

struct DdeServer::Connection {
    Fd fd;
    NotifierPtr reader;
    NotifierPtr writer;
    FrameReader frames;
    std::string out;
    DdeServerConv* conv = nullptr;  // the topic the connection came to
    bool open = false;              // Hello accepted
    TimerPtr idle;                  // closes the connection when it completes no frame in time
    int owed = 0;                   // requests and pokes not answered yet
    // When the connection last came in, completed a frame or was answered.
    std::chrono::steady_clock::time_point active;
    // When it came in.
    std::chrono::steady_clock::time_point arrived;
    // Until the grace after this is over, it is not closed to make room.
    std::chrono::steady_clock::time_point Fresh() const { return std::max(arrived, active); }
};

DdeServer::DdeServer(std::string service, QObject* parent) : DdeServer(std::move(service), ::geteuid(), parent) {}

DdeServer::DdeServer(std::string service, uid_t trustedUid, QObject* parent)
    : QObject(parent),
      service_(std::move(service)),
      trustedUid_(trustedUid),
      queue_([this] { QMetaObject::invokeMethod(this, [this] { queue_.Run(); }, Qt::QueuedConnection); })
{
    acceptPauseTimer_.setSingleShot(true);
    connect(&acceptPauseTimer_, &QTimer::timeout, this, [this] { UpdateAccepting(); });
    graceTimer_.setSingleShot(true);
    connect(&graceTimer_, &QTimer::timeout, this, [this] { UpdateAccepting(); });
    RegisterInProcessServer(this);
}

DdeServer::~DdeServer()
{
    UnregisterInProcessServer(this);
    connections_.clear();
    for (auto& registration : registrations_)
        registration->conv->server_ = nullptr;
    registrations_.clear();
}

bool DdeServer::Register(DdeServerConv& conv, std::string* error)
{
    if (conv.server_) {
        if (error)
            *error = "the conversation " + conv.Name() + " is registered already";
        return false;
    }
    if (service_.empty() || conv.Name().empty()) {
        if (error)
            *error = "a DDE server needs a service and a topic";
        return false;
    }
    const auto folder = SocketFolder(error);
    if (!folder)
        return false;
    static std::atomic<unsigned> serial{0};
    auto listener = Listen(*folder, ServerSocketName(service_, conv.Name(), serial++), error);
    if (!listener)
        return false;
    auto registration = std::make_unique<Registration>();
    registration->conv = &conv;
    registration->listener = std::move(*listener);
    registration->notifier.reset(new QSocketNotifier(registration->listener.fd.Get(), QSocketNotifier::Read));
    Registration* raw = registration.get();
    connect(raw->notifier.get(), &QSocketNotifier::activated, this, [this, raw] { AcceptPending(raw); });
    raw->notifier->setEnabled(Accepting());
    registrations_.push_back(std::move(registration));
    conv.server_ = this;
    return true;
}

void DdeServer::Unregister(DdeServerConv& conv)
{
    if (conv.server_ != this)
        return;
    DropConnectionsOf(&conv);
    queue_.Forget(&conv);
    std::erase_if(registrations_, [&](const auto& r) { return r->conv == &conv; });
    conv.server_ = nullptr;
}

void DdeServer::DropConnectionsOf(const DdeServerConv* conv)
{
    std::vector<std::uint64_t> ids;
    for (const auto& [id, connection] : connections_) {
        if (connection->conv == conv)
            ids.push_back(id);
    }
    for (auto id : ids)
        Drop(id);
}

bool DdeServer::Accepting() const
{
    if (acceptPauseTimer_.isActive())
        return false;
    return connections_.size() < limits_.maxConnections || IdleLongest().has_value();
}

std::optional<std::uint64_t> DdeServer::IdleLongest() const
{
    std::optional<std::uint64_t> chosen;
    const Connection* best = nullptr;
    const auto now = std::chrono::steady_clock::now();
    for (const auto& [id, connection] : connections_) {
        if (connection->owed > 0 || now - connection->Fresh() < limits_.newcomerGrace)
            continue;
        const bool before = !best || (!connection->open && best->open)
                            || (connection->open == best->open && connection->active < best->active);
        if (before) {
            best = connection.get();
            chosen = id;
        }
    }
    return chosen;
}

bool DdeServer::MakeRoom()
{
    while (connections_.size() >= limits_.maxConnections) {
        const auto idle = IdleLongest();
        if (!idle)
            return false;
        connections_.erase(*idle);
    }
    return true;
}

void DdeServer::UpdateAccepting()
{
    const bool accepting = Accepting();
    for (const auto& registration : registrations_)
        registration->notifier->setEnabled(accepting);
    // At the limit with only fresh connections to make room, accepting
    // resumes once the first of them is past its grace.
    graceTimer_.stop();
    if (accepting || acceptPauseTimer_.isActive())
        return;
    std::optional<std::chrono::steady_clock::time_point> first;
    for (const auto& [id, connection] : connections_) {
        if (connection->owed == 0 && (!first || connection->Fresh() < *first))
            first = connection->Fresh();
    }
    if (first) {
        const auto left = *first + limits_.newcomerGrace - std::chrono::steady_clock::now();
        graceTimer_.start(std::max(std::chrono::milliseconds(1), std::chrono::ceil<std::chrono::milliseconds>(left)));
    }
}

void DdeServer::PauseAccepting()
{
    const auto pause = nextAcceptPause_.count() > 0 ? nextAcceptPause_ : limits_.acceptPause;
    nextAcceptPause_ = std::min(pause * 2, limits_.maxAcceptPause);
    acceptPauseTimer_.start(pause);
    UpdateAccepting();
}

void DdeServer::AcceptPending(Registration* registration)
{
    // A burst of clients is taken in turns of half the connection limit, so
    // that those accepted are read from before later ones may push them out.
    std::size_t turn = std::max<std::size_t>(1, limits_.maxConnections / 2);
    while (turn-- > 0 && Accepting()) {
        int error = 0;
        Fd fd = AcceptOne(registration->listener.fd.Get(), &error);
        if (!fd) {
            if (error == ECONNABORTED)
                continue;  // a client that gave up while waiting
            // Anything but "none pending" (no file handle left, no memory):
            // the connection stays pending and the listener stays readable,
            // so accepting pauses rather than trying again at once.
            if (error != EAGAIN && error != EWOULDBLOCK)
                PauseAccepting();
            return;
        }
        nextAcceptPause_ = std::chrono::milliseconds{0};
        const auto uid = PeerUid(fd.Get());
        if (!uid || *uid != trustedUid_)
            continue;  // another user's client: closed unanswered
        if (!MakeRoom())
            break;  // every connection is owed an answer: this client is closed
        const std::uint64_t id = nextConnection_++;
        auto connection = std::make_unique<Connection>();
        connection->conv = registration->conv;
        connection->fd = std::move(fd);
        connection->arrived = std::chrono::steady_clock::now();
        connection->reader.reset(new QSocketNotifier(connection->fd.Get(), QSocketNotifier::Read));
        connect(connection->reader.get(), &QSocketNotifier::activated, this, [this, id] { ReadFrom(id); });
        connections_.emplace(id, std::move(connection));
        RestartIdleTimer(id);
        // Data may have arrived before the notifier existed.
        ReadFrom(id);
    }
    // When every connection is owed an answer, the listeners rest until one
    // closes or is answered.
    UpdateAccepting();
}

void DdeServer::RestartIdleTimer(std::uint64_t id)
{
    auto it = connections_.find(id);
    if (it == connections_.end())
        return;
    Connection& connection = *it->second;
    connection.active = std::chrono::steady_clock::now();
    if (!connection.idle) {
        connection.idle.reset(new QTimer);
        connection.idle->setSingleShot(true);
        connect(connection.idle.get(), &QTimer::timeout, this, [this, id] { IdleTimeout(id); });
    }
    connection.idle->start(limits_.idleTimeout);
}

void DdeServer::IdleTimeout(std::uint64_t id)
{
    auto it = connections_.find(id);
    if (it == connections_.end())
        return;
    // A client waiting for the answer to its request is not idle.
    if (it->second->owed > 0)
        RestartIdleTimer(id);
    else
        Drop(id);
}

void DdeServer::ReadFrom(std::uint64_t id)
{
    for (;;) {
        auto it = connections_.find(id);
        if (it == connections_.end())
            return;
        Connection& connection = *it->second;
        std::string chunk;
        const ReadStatus status = ReadSome(connection.fd.Get(), chunk);
        if (status == ReadStatus::WouldBlock)
            return;
        if (status != ReadStatus::Data) {
            Drop(id);
            return;
        }
        // Only whole frames count as activity: a client that trickles bytes
        // without completing a frame is closed when its time is up.
        connection.frames.Feed(chunk);
        Frame frame;
        for (;;) {
            const auto next = connection.frames.Next(frame);
            if (next == FrameReader::Status::NeedMore)
                break;
            if (next == FrameReader::Status::Malformed || !HasFieldsOf(frame)) {
                Drop(id);
                return;
            }
            RestartIdleTimer(id);
            HandleFrame(id, connection, frame);
            if (!connections_.contains(id))
                return;
        }
    }
}

void DdeServer::HandleFrame(std::uint64_t id, Connection& connection, Frame& frame)
{
    if (!connection.open) {
        const bool welcome = frame.kind == kHello && frame.fields[0] == kProtocolName
                             && paths::EqualNoCase(frame.fields[1], service_)
                             && paths::EqualNoCase(frame.fields[2], connection.conv->Name());
        if (frame.kind != kHello) {
            Drop(id);
            return;
        }
        Send(id, {welcome ? kAccept : kRefuse, frame.seq, {}});
        if (welcome)
            connection.open = true;
        else
            Drop(id);
        return;
    }
    if (frame.kind != kExecute && frame.kind != kRequest && frame.kind != kPoke) {
        Drop(id);  // a second Hello
        return;
    }
    const std::uint32_t seq = frame.seq;
    // A full queue takes nothing more: the client is told at once.
    if (queue_.Pending() >= limits_.maxPending) {
        Send(id, {kNack, seq, {}});
        return;
    }
    DdeTransaction t;
    t.conv = connection.conv;
    // The answer of a request or poke, once handled; until then the client is owed one.
    const auto answer = [this, id](const Frame& reply) {
        if (auto it = connections_.find(id); it != connections_.end()) {
            --it->second->owed;
            RestartIdleTimer(id);
            if (it->second->owed == 0)
                UpdateAccepting();  // it may make room for a new client again
        }
        Send(id, reply);
    };
    switch (frame.kind) {
    case kExecute:
        t.kind = DdeTransaction::Kind::Execute;
        t.text = std::move(frame.fields[0]);
        Send(id, {kAck, seq, {}});
        break;
    case kRequest:
        t.kind = DdeTransaction::Kind::Request;
        t.item = std::move(frame.fields[0]);
        ++connection.owed;
        t.done = [answer, seq](bool ok, const std::string& data) {
            answer(ok ? Frame{kData, seq, {data}} : Frame{kNack, seq, {}});
        };
        break;
    default:
        t.kind = DdeTransaction::Kind::Poke;
        t.item = std::move(frame.fields[0]);
        t.text = std::move(frame.fields[1]);
        ++connection.owed;
        t.done = [answer, seq](bool ok, const std::string&) { answer({ok ? kAck : kNack, seq, {}}); };
        break;
    }
    queue_.Submit(std::move(t));
}

void DdeServer::Send(std::uint64_t id, const Frame& frame)
{
    auto it = connections_.find(id);
    if (it == connections_.end())
        return;  // the client has gone; its answer goes nowhere
    if (BodySize(frame) > kMaxFrameBody) {
        it->second->out += EncodeFrame({kNack, frame.seq, {}});
    } else {
        it->second->out += EncodeFrame(frame);
    }
    Flush(id);
}

void DdeServer::Flush(std::uint64_t id)
{
    auto it = connections_.find(id);
    if (it == connections_.end())
        return;
    Connection& connection = *it->second;
    const long n = WriteSome(connection.fd.Get(), connection.out);
    if (n < 0) {
        // The client has stopped listening (it may send and close at once);
        // what it sent before is still read and handled, so the connection
        // stays until its end is read.
        connection.out.clear();
        connection.writer.reset();
        return;
    }
    connection.out.erase(0, static_cast<std::size_t>(n));
    if (connection.out.empty()) {
        connection.writer.reset();
        return;
    }
    if (!connection.writer) {
        connection.writer.reset(new QSocketNotifier(connection.fd.Get(), QSocketNotifier::Write));
        connect(connection.writer.get(), &QSocketNotifier::activated, this, [this, id] { Flush(id); });
    }
}

void DdeServer::Drop(std::uint64_t id)
{
    if (connections_.erase(id) > 0)
        UpdateAccepting();  // below the connection limit again
}

void DdeServer::CollectFds(std::vector<pollfd>& fds)
{
    if (Accepting()) {
        for (const auto& registration : registrations_)
            fds.push_back({registration->listener.fd.Get(), POLLIN, 0});
    }
    for (const auto& [id, connection] : connections_) {
        const short events = static_cast<short>(connection->out.empty() ? POLLIN : POLLIN | POLLOUT);
        fds.push_back({connection->fd.Get(), events, 0});
    }
}

void DdeServer::ServeReady(const std::vector<pollfd>& fds)
{
    std::vector<Registration*> listeners;
    std::vector<std::pair<std::uint64_t, short>> ready;
    for (const pollfd& p : fds) {
        if (p.revents == 0)
            continue;
        for (const auto& registration : registrations_) {
            if (registration->listener.fd.Get() == p.fd)
                listeners.push_back(registration.get());
        }
        for (const auto& [id, connection] : connections_) {
            if (connection->fd.Get() == p.fd)
                ready.emplace_back(id, p.revents);
        }
    }
    for (const auto& [id, revents] : ready) {
        if (revents & POLLOUT)
            Flush(id);
        if (revents & (POLLIN | POLLHUP | POLLERR))
            ReadFrom(id);
    }
    for (Registration* registration : listeners) {
        if (std::any_of(registrations_.begin(), registrations_.end(),
                        [&](const auto& r) { return r.get() == registration; }))
            AcceptPending(registration);
    }
    queue_.Run();
}

}  // namespace platform::dde
