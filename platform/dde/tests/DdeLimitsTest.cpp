// What a server takes from misbehaving clients at most, over real sockets:
// silent or trickling connections are closed, a full queue refuses more, a
// new client is served at the connection limit, and a failing accept pauses
// instead of spinning. The test process is the server; its event loop runs while it waits.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>

#include <sys/resource.h>
#include <unistd.h>

#include "platform/dde/DdeClientConv.h"
#include "platform/dde/DdeProtocol.h"
#include "platform/dde/DdeServer.h"
#include "platform/dde/DdeServerConv.h"
#include "platform/dde/LocalSocket.h"
#include "platform/dde/tests/PeerProcess.h"

using namespace platform::dde;
using namespace std::chrono_literals;
using kelvo::test::Hex;
using kelvo::test::PeerProcess;
using kelvo::test::WaitUntil;
using Lines = std::vector<std::string>;

namespace {

// A server of the test process with the limits given, recording the macros it handles.
struct LimitedServer {
    DdeServer server{"Kelvo"};
    DdeServerConv conv{"KelvoServer"};
    std::vector<Lines> macros;

    explicit LimitedServer(const DdeServerLimits& limits)
    {
        server.SetLimits(limits);
        conv.OnExecuteMacro = [this](DdeServerConv&, const Lines& lines, const std::string&) { macros.push_back(lines); };
        conv.OnRequest = [](DdeServerConv&, const std::string& item) { return std::optional<std::string>(item + "!"); };
        std::string error;
        EXPECT_TRUE(server.Register(conv, &error)) << error;
    }
};

DdeServerLimits WithIdleTimeout(std::chrono::milliseconds timeout)
{
    DdeServerLimits limits;
    limits.idleTimeout = timeout;
    return limits;
}

// A connection to the server's socket that says nothing: not even hello.
Fd SilentConnection()
{
    const auto folder = SocketFolder();
    for (const auto& name : FindServerSockets(*folder, "Kelvo", "KelvoServer")) {
        ConnectOutcome outcome = ConnectTo(*folder, name, false);
        if (outcome.status == ConnectStatus::Connected)
            return std::move(outcome.fd);
    }
    return Fd();
}

bool ClosedByTheServer(const Fd& fd)
{
    std::string chunk;
    const ReadStatus status = ReadSome(fd.Get(), chunk);
    return status == ReadStatus::Closed || status == ReadStatus::Error;
}

// Lets the event loop run for the given time.
void RunFor(std::chrono::milliseconds time)
{
    const auto until = std::chrono::steady_clock::now() + time;
    WaitUntil([&] { return std::chrono::steady_clock::now() >= until; });
}

std::chrono::microseconds ProcessCpuTime()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto time = [](const timeval& t) { return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec); };
    return time(usage.ru_utime) + time(usage.ru_stime);
}

// The highest file descriptor the process has open.
int HighestOpenFd()
{
    int highest = -1;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        highest = std::max(highest, std::stoi(entry.path().filename().string()));
    return highest;
}

// Lowers the process's soft limit of file handles for its lifetime.
class FileHandleLimit {
public:
    explicit FileHandleLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = limit;
        ok_ = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~FileHandleLimit() { Restore(); }
    FileHandleLimit(const FileHandleLimit&) = delete;
    FileHandleLimit& operator=(const FileHandleLimit&) = delete;

    bool Ok() const { return ok_; }
    void Restore()
    {
        if (ok_)
            ::setrlimit(RLIMIT_NOFILE, &saved_);
        ok_ = false;
    }

private:
    rlimit saved_{};
    bool ok_ = false;
};

}  // namespace

TEST(DdeLimits, TheProgramsLimitsAreTheDefaults)
{
    const DdeServerLimits limits;
    EXPECT_EQ(limits.maxPending, 256u);
    EXPECT_EQ(limits.maxConnections, 64u);
    EXPECT_EQ(limits.idleTimeout, 10s);
    EXPECT_EQ(DdeServer("Kelvo").Limits().idleTimeout, 10s);
}

TEST(DdeLimits, AConnectionThatSendsNothingIsClosedUnlessAnAnswerIsOwedToIt)
{
    LimitedServer local(WithIdleTimeout(100ms));
    // A connection that never says hello, and a conversation that says no more.
    Fd silent = SilentConnection();
    ASSERT_TRUE(silent);
    DdeClientConv quiet;
    ASSERT_TRUE(quiet.Connect("Kelvo", "KelvoServer")) << quiet.LastError();
    ASSERT_TRUE(WaitUntil([&] { return ClosedByTheServer(silent); }, 30s));
    ASSERT_TRUE(WaitUntil([&] { return local.server.OpenConnections() == 0; }, 30s));
    EXPECT_FALSE(quiet.ExecuteMacro("1\rlate", true));
    EXPECT_TRUE(local.macros.empty());

    // A client that waits for the answer to its request, held up far longer
    // than the idle time, is owed that answer and keeps its connection.
    auto hold = std::make_unique<DdeServer::Hold>(local.server);
    PeerProcess peer(DDE_TEST_PEER);
    ASSERT_TRUE(peer.Start({"client", "Kelvo", "KelvoServer", "r:item"}));
    ASSERT_TRUE(WaitUntil([&] { return local.server.PendingTransactions() == 1; }));
    RunFor(500ms);
    EXPECT_EQ(local.server.OpenConnections(), 1u);
    hold.reset();
    ASSERT_TRUE(peer.WaitForExit());
    EXPECT_EQ(peer.Lines(), (Lines{"connect ok", "r " + Hex("item!")}));
}

TEST(DdeLimits, AFullQueueRefusesWhatComesOnTopAndServesTheRest)
{
    DdeServerLimits limits;
    limits.maxPending = 4;
    LimitedServer local(limits);
    DdeClientConv client;
    client.SetTimeout(5s);
    ASSERT_TRUE(client.Connect("Kelvo", "KelvoServer")) << client.LastError();
    {
        DdeServer::Hold hold(local.server);
        std::vector<bool> taken;
        for (int i = 0; i < 6; ++i)
            taken.push_back(client.ExecuteMacro("1\rPexo_" + std::to_string(i), true));
        EXPECT_EQ(taken, (std::vector<bool>{true, true, true, true, false, false}));
        // A request on top is refused at once too, and the conversation stays open.
        EXPECT_FALSE(client.Request("item").has_value());
        EXPECT_TRUE(client.Connected());
        EXPECT_EQ(local.server.PendingTransactions(), 4u);
    }
    ASSERT_TRUE(WaitUntil([&] { return local.macros.size() == 4; }));
    EXPECT_EQ(local.macros, (std::vector<Lines>{{"1", "Pexo_0"}, {"1", "Pexo_1"}, {"1", "Pexo_2"}, {"1", "Pexo_3"}}));
    // With room again, requests are taken.
    EXPECT_TRUE(client.ExecuteMacro("1\rPexo_again", true));
    EXPECT_EQ(client.Request("item"), std::optional<std::string>("item!"));
}

TEST(DdeLimits, OnlyWholeFramesKeepAConnectionOpen)
{
    LimitedServer local(WithIdleTimeout(300ms));
    // A client that trickles the bytes of a hello far too long to ever end,
    // a byte every 20 ms, and a client that sends a whole frame every 100 ms.
    Fd trickler = SilentConnection();
    ASSERT_TRUE(trickler);
    const std::string endless = EncodeFrame({kHello, 1, {std::string(kProtocolName), std::string(60000, 'x'), "KelvoServer"}});
    DdeClientConv busy;
    ASSERT_TRUE(busy.Connect("Kelvo", "KelvoServer")) << busy.LastError();

    const auto start = std::chrono::steady_clock::now();
    auto lastByte = start - 1s;
    auto lastFrame = start;
    std::size_t sent = 0;
    int executes = 0;
    bool busyServed = true;
    const bool closed = WaitUntil(
        [&] {
            const auto now = std::chrono::steady_clock::now();
            if (now - lastByte >= 20ms && sent < endless.size()) {
                if (WriteAll(trickler.Get(), endless.substr(sent, 1), Clock::now() + 1s))
                    ++sent;
                lastByte = now;
            }
            if (now - lastFrame >= 100ms) {
                busyServed = busyServed && busy.ExecuteMacro("1\rPexo_" + std::to_string(executes++), true);
                lastFrame = now;
            }
            return ClosedByTheServer(trickler);
        },
        10s);
    ASSERT_TRUE(closed);
    // Closed about when its time was up, though its bytes kept coming.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_GT(sent, 3u);
    // The client with whole frames outlives it by far, served throughout.
    const auto until = std::chrono::steady_clock::now() + 1s;
    while (std::chrono::steady_clock::now() < until) {
        RunFor(100ms);
        busyServed = busyServed && busy.ExecuteMacro("1\rPexo_" + std::to_string(executes++), true);
    }
    EXPECT_TRUE(busyServed);
    EXPECT_EQ(local.server.OpenConnections(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return local.macros.size() == static_cast<std::size_t>(executes); }));
}

TEST(DdeLimits, AtTheConnectionLimitANewClientIsStillServed)
{
    const Frame hello{kHello, 1, {std::string(kProtocolName), "Kelvo", "KelvoServer"}};
    const std::string partialHello = EncodeFrame(hello).substr(0, 6);
    const struct {
        const char* name;
        std::size_t clients;
        std::string says;  // what each sends once connected
    } cases[] = {
        {"silent", 200, ""},
        {"trickling", 70, partialHello},
        {"idle after hello", 70, EncodeFrame(hello)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LimitedServer local(DdeServerLimits{});  // the program's own limits
        std::vector<Fd> holders;
        for (std::size_t i = 0; i < c.clients; ++i) {
            holders.push_back(SilentConnection());
            ASSERT_TRUE(holders.back());
            if (!c.says.empty()) {
                ASSERT_TRUE(WriteAll(holders.back().Get(), c.says, Clock::now() + 10s));
            }
        }
        QCoreApplication::processEvents();

        const auto start = std::chrono::steady_clock::now();
        DdeClientConv client;
        client.SetTimeout(5s);
        ASSERT_TRUE(client.Connect("Kelvo", "KelvoServer")) << client.LastError();
        EXPECT_TRUE(client.ExecuteMacro("1\rserved", true));
        EXPECT_EQ(client.Request("item"), std::optional<std::string>("item!"));
        ASSERT_TRUE(WaitUntil([&] { return local.macros.size() == 1; }, 5s));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
        EXPECT_LE(local.server.OpenConnections(), DdeServerLimits{}.maxConnections);
    }
}

// Local clients that keep the server at its connection limit: each
// connects again as soon as the server closes it. A third of them say
// nothing, a third send the start of a hello and no more, a third say hello
// and then nothing. Runs on a thread of its own until stopped.
class ReconnectingFlood {
public:
    explicit ReconnectingFlood(std::size_t clients) : clients_(clients)
    {
        thread_ = std::thread([this] { Run(); });
    }
    ~ReconnectingFlood()
    {
        stop_ = true;
        thread_.join();
    }
    std::size_t Reconnects() const { return reconnects_; }

private:
    void Connect(std::size_t i)
    {
        static const Frame hello{kHello, 1, {std::string(kProtocolName), "Kelvo", "KelvoServer"}};
        clients_[i] = SilentConnection();
        const std::string says = i % 3 == 0 ? "" : i % 3 == 1 ? EncodeFrame(hello).substr(0, 6) : EncodeFrame(hello);
        if (clients_[i] && !says.empty())
            WriteAll(clients_[i].Get(), says, Clock::now() + 1s);
    }
    void Run()
    {
        for (std::size_t i = 0; i < clients_.size(); ++i)
            Connect(i);
        while (!stop_) {
            std::vector<pollfd> fds;
            for (const Fd& fd : clients_)
                fds.push_back({fd.Get(), POLLIN, 0});
            ::poll(fds.data(), fds.size(), 5);
            for (std::size_t i = 0; i < clients_.size(); ++i) {
                // What the server says (its accept) is read and dropped; its close is answered by a new connection.
                std::string chunk;
                const bool closed = !clients_[i] || ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && [&] {
                    const ReadStatus status = ReadSome(clients_[i].Get(), chunk);
                    return status == ReadStatus::Closed || status == ReadStatus::Error;
                }());
                if (closed) {
                    Connect(i);
                    ++reconnects_;
                }
            }
        }
    }

    std::vector<Fd> clients_;
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> reconnects_{0};
    std::thread thread_;
};

// A client that tries once: connects, says hello (after `pause`, as a
// client busy elsewhere does), executes one macro. True when it was served.
bool TryOnce(const std::string& macro, std::chrono::milliseconds pause)
{
    Fd fd = SilentConnection();
    if (!fd)
        return false;
    std::this_thread::sleep_for(pause);
    const Deadline deadline = Clock::now() + 5s;
    FrameReader reader;
    Frame reply;
    if (!WriteAll(fd.Get(), EncodeFrame({kHello, 1, {std::string(kProtocolName), "Kelvo", "KelvoServer"}}), deadline)
        || ReadFrame(fd.Get(), reader, reply, deadline) != WaitStatus::Frame || reply.kind != kAccept)
        return false;
    return WriteAll(fd.Get(), EncodeFrame({kExecute, 2, {macro}}), deadline)
           && ReadFrame(fd.Get(), reader, reply, deadline) == WaitStatus::Frame && reply.kind == kAck;
}

TEST(DdeLimits, UnderAReconnectingFloodAtTheLimitEveryClientThatTriesOnceIsServed)
{
    LimitedServer local(DdeServerLimits{});  // the program's own limits
    ReconnectingFlood flood(DdeServerLimits{}.maxConnections + 16);
    ASSERT_TRUE(WaitUntil([&] { return local.server.OpenConnections() == DdeServerLimits{}.maxConnections; }, 10s));

    // Twenty clients, four at a time, some slow to say hello.
    std::atomic<int> served{0};
    std::atomic<int> done{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < 4; ++t) {
        clients.emplace_back([&, t] {
            for (int i = 0; i < 5; ++i) {
                const int n = t * 5 + i;
                if (TryOnce("1\rclient_" + std::to_string(n), std::chrono::milliseconds(25 * (n % 4))))
                    ++served;
                ++done;
            }
        });
    }
    const bool finished = WaitUntil([&] { return done == 20; }, 30s);
    for (auto& client : clients)
        client.join();
    ASSERT_TRUE(finished);
    EXPECT_EQ(served.load(), 20);
    // The flood went on meanwhile: the server kept closing its clients to make room.
    EXPECT_GT(flood.Reconnects(), 20u);
    // An execute is acknowledged when it is queued: the last ones are handled on the server's next turns.
    std::size_t fromClients = 0;
    WaitUntil(
        [&] {
            fromClients = 0;
            for (const Lines& macro : local.macros)
                fromClients += macro.size() == 2 && macro[1].starts_with("client_") ? 1 : 0;
            return fromClients == 20;
        },
        5s);
    EXPECT_EQ(fromClients, 20u);
}

TEST(DdeLimits, ANewConnectionIsNotClosedToMakeRoomWithinItsGrace)
{
    DdeServerLimits limits;
    limits.maxConnections = 2;
    limits.newcomerGrace = 300ms;
    LimitedServer local(limits);
    Fd first = SilentConnection();
    Fd second = SilentConnection();
    ASSERT_TRUE(WaitUntil([&] { return local.server.OpenConnections() == 2; }));
    const auto full = std::chrono::steady_clock::now();
    // A third waits unaccepted while both are new, then one of them makes room.
    Fd third = SilentConnection();
    ASSERT_TRUE(third);
    RunFor(100ms);
    EXPECT_FALSE(ClosedByTheServer(first));
    EXPECT_FALSE(ClosedByTheServer(second));
    ASSERT_TRUE(WaitUntil([&] { return ClosedByTheServer(first) || ClosedByTheServer(second); }, 5s));
    EXPECT_GE(std::chrono::steady_clock::now() - full, 200ms);
    EXPECT_EQ(local.server.OpenConnections(), 2u);
}

TEST(DdeLimits, AConnectionOwedAnAnswerIsNotClosedToMakeRoom)
{
    DdeServerLimits limits;
    limits.maxConnections = 2;
    LimitedServer local(limits);
    // Two clients wait for the answers to their requests while the server holds them back.
    auto hold = std::make_unique<DdeServer::Hold>(local.server);
    PeerProcess first(DDE_TEST_PEER);
    PeerProcess second(DDE_TEST_PEER);
    ASSERT_TRUE(first.Start({"client", "Kelvo", "KelvoServer", "r:one"}));
    ASSERT_TRUE(second.Start({"client", "Kelvo", "KelvoServer", "r:two"}));
    ASSERT_TRUE(WaitUntil([&] { return local.server.PendingTransactions() == 2; }));
    // A third client waits unaccepted: no connection may make room for it.
    Fd waiting = SilentConnection();
    ASSERT_TRUE(waiting);
    RunFor(200ms);
    EXPECT_EQ(local.server.OpenConnections(), 2u);

    hold.reset();
    ASSERT_TRUE(first.WaitForExit());
    ASSERT_TRUE(second.WaitForExit());
    EXPECT_EQ(first.Lines(), (Lines{"connect ok", "r " + Hex("one!")}));
    EXPECT_EQ(second.Lines(), (Lines{"connect ok", "r " + Hex("two!")}));
    // Answered, they may go: the waiting client comes in.
    const Frame hello{kHello, 1, {std::string(kProtocolName), "Kelvo", "KelvoServer"}};
    ASSERT_TRUE(WriteAll(waiting.Get(), EncodeFrame(hello), Clock::now() + 10s));
    FrameReader reader;
    ASSERT_TRUE(WaitUntil([&] {
        std::string chunk;
        if (ReadSome(waiting.Get(), chunk) == ReadStatus::Data)
            reader.Feed(chunk);
        Frame reply;
        return reader.Next(reply) == FrameReader::Status::Frame && reply.kind == kAccept;
    }));
}

TEST(DdeLimits, AcceptingPausesWhenItFailsInsteadOfSpinning)
{
    LimitedServer local(DdeServerLimits{});
    // Clients first, while file handles are there; then none is left for the server.
    std::vector<Fd> clients;
    for (int i = 0; i < 16; ++i) {
        clients.push_back(SilentConnection());
        ASSERT_TRUE(clients.back());
    }
    FileHandleLimit limit(static_cast<rlim_t>(HighestOpenFd() + 1));
    ASSERT_TRUE(limit.Ok());
    // Handles closed by earlier work leave gaps below the limit: taken too.
    std::vector<Fd> fillers;
    for (int fd; (fd = ::dup(STDIN_FILENO)) >= 0;)
        fillers.emplace_back(fd);
    const auto cpuBefore = ProcessCpuTime();
    const auto wallBefore = std::chrono::steady_clock::now();
    RunFor(1s);
    const auto cpu = ProcessCpuTime() - cpuBefore;
    const auto wall = std::chrono::steady_clock::now() - wallBefore;
    limit.Restore();
    fillers.clear();
    // A server that tried again at once would have kept a processor busy.
    EXPECT_LT(cpu * 4, wall) << "CPU time " << cpu.count() << " us";
    EXPECT_LT(local.server.OpenConnections(), clients.size());

    // With file handles again, the waiting clients are accepted.
    ASSERT_TRUE(WaitUntil([&] { return local.server.OpenConnections() == clients.size(); }, 30s));
}
