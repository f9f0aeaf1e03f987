// Conversations through real sockets with a second process: the test process
// is either the server (its event loop runs while it waits) or the client of
// a peer server (dde_test_peer).

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/dde/DdeClientConv.h"
#include "platform/dde/DdeProtocol.h"
#include "platform/dde/DdeServer.h"
#include "platform/dde/DdeServerConv.h"
#include "platform/dde/LocalSocket.h"
#include "platform/dde/tests/PeerProcess.h"
#include "platform/paths/Paths.h"

using namespace platform::dde;
using kelvo::test::Hex;
using kelvo::test::PeerProcess;
using kelvo::test::WaitUntil;
using Lines = std::vector<std::string>;
using namespace std::chrono_literals;

namespace {

std::string Folder()
{
    // Called anew each time instead of cached, so the deep-folder test, which changes
    // XDG_RUNTIME_DIR, sees the new folder.
    return *SocketFolder();
}

// Starts a peer server and waits until it offers its topic; its pid as text.
std::string StartServer(PeerProcess& peer, const std::string& service, const std::string& topic)
{
    EXPECT_TRUE(peer.Start({"server", service, topic}));
    const auto ready = peer.WaitForLine("ready ");
    EXPECT_TRUE(ready.has_value());
    // Skips the six characters of "ready ": "ready 4242" yields "4242".
    return ready ? ready->substr(6) : std::string();
}

// Runs a peer client to its end (the test's own server keeps serving meanwhile).
Lines RunClient(const std::string& service, const std::string& topic, const Lines& commands)
{
    // DDE_TEST_PEER is the path of the peer program given to the build.
    PeerProcess peer(DDE_TEST_PEER);
    Lines args{"client", service, topic};
    args.insert(args.end(), commands.begin(), commands.end());
    EXPECT_TRUE(peer.Start(args));
    EXPECT_TRUE(peer.WaitForExit());
    return peer.Lines();
}

std::string Exec(const std::string& text, bool wait = false)
{
    // "X:" makes the peer wait for the server's acknowledgement, "x:" only sends; the text is
    // hex-encoded so that CR, LF and NUL survive the command line.
    return (wait ? "X:" : "x:") + Hex(text);
}

// A server of the test process that records what its handlers see.
struct LocalServer {
    DdeServer server;
    DdeServerConv conv;
    std::vector<Lines> macros;
    Lines raw;

    // By default the server trusts only this process's own effective user.
    explicit LocalServer(const std::string& service = "Kelvo", const std::string& topic = "KelvoServer",
                         uid_t trusted = ::geteuid())
        : server(service, trusted), conv(topic)
    {
        // Both the split lines and the text as received are kept, so tests can check how lines
        // were split.
        conv.OnExecuteMacro = [this](DdeServerConv&, const Lines& lines, const std::string& text) {
            macros.push_back(lines);
            raw.push_back(text);
        };
        std::string error;
        EXPECT_TRUE(server.Register(conv, &error)) << error;
    }
};

}  // namespace

TEST(DdeConversation, ExecuteFromAnotherProcessReachesTheHandler)
{
    LocalServer local;
    // The last two are sent without waiting and the client closes at once:
    // the server still receives and handles them.
    const Lines out = RunClient("Kelvo", "KelvoServer",
                                {Exec("1\r\nfirst", true), Exec("1\rPexo_0412"), Exec(std::string("2\r117\0junk", 10))});
    // The peer prints one line per command: "X ok" for the execute it waited on, "x ok" for each
    // one only sent.
    EXPECT_EQ(out, (Lines{"connect ok", "X ok", "x ok", "x ok"}));
    // The handler runs in this process, so the test waits while its event loop runs.
    ASSERT_TRUE(WaitUntil([&] { return local.macros.size() == 3; }));
    // CR LF and a lone CR both end a line, and text after a NUL is dropped: the ten-byte string
    // built with an explicit length carries "\0junk" on the wire, yet the handler gets "117".
    EXPECT_EQ(local.macros, (std::vector<Lines>{{"1", "first"}, {"1", "Pexo_0412"}, {"2", "117"}}));
    EXPECT_EQ(local.raw, (Lines{"1\r\nfirst", "1\rPexo_0412", "2\r117"}));
}

TEST(DdeConversation, RequestAndPokeRoundTrips)
{
    LocalServer local;
    DdeServerItem item("Kelvo", local.conv);
    item.SetText("Pexo ready");
    Lines poked;
    item.OnPokeData = [&](DdeServerItem& i) { poked.push_back(i.Text()); };

    // Items match without regard to case, so "kelvo" and "KELVO" both reach item "Kelvo"; an
    // unknown item answers "r none" and a poke of one answers "p fail".
    const Lines out = RunClient("Kelvo", "KelvoServer",
                                {"r:kelvo", "p:Kelvo=" + Hex("new text"), "r:KELVO", "r:missing", "p:missing=41"});
    EXPECT_EQ(out, (Lines{"connect ok", "r " + Hex("Pexo ready"), "p ok", "r " + Hex("new text"), "r none", "p fail"}));
    // The poke of the unknown item did not call the item's handler, so only one poke is seen.
    EXPECT_EQ(poked, (Lines{"new text"}));
}

TEST(DdeConversation, ConnectWithoutServerFailsAtOnce)
{
    // With an hour to wait, only a failure at once lets the test end.
    DdeClientConv client;
    client.SetTimeout(1h);
    EXPECT_FALSE(client.Connect("Kelvo", "KelvoServer"));
    EXPECT_FALSE(client.Connected());
    EXPECT_FALSE(client.LastError().empty());
    EXPECT_FALSE(client.ExecuteMacro("1\rx", false));

    // The service application cannot be found, and the error names the path that was tried.
    client.SetServiceApplication({"/nonexistent/Kelvo", "KelvoServer"});
    EXPECT_FALSE(client.Connect("Kelvo", "KelvoServer"));
    EXPECT_NE(client.LastError().find("/nonexistent/Kelvo"), std::string::npos);

    // A program that cannot enter its working folder is not started.
    client.SetServiceApplication({DDE_TEST_PEER, "server", "Kelvo", "KelvoServer", "--exit-after-execute"},
                                 "/nonexistent/folder");
    EXPECT_FALSE(client.Connect("Kelvo", "KelvoServer"));
    EXPECT_NE(client.LastError().find("No such file"), std::string::npos) << client.LastError();
}

TEST(DdeConversation, StaleSocketIsRemovedAndConnectStillFailsAtOnce)
{
    PeerProcess peer(DDE_TEST_PEER);
    StartServer(peer, "Kelvo", "KelvoServer");
    // Names are relative to the socket folder and are joined with it below.
    const Lines sockets = FindServerSockets(Folder(), "Kelvo", "KelvoServer");
    ASSERT_EQ(sockets.size(), 1u);
    peer.Kill();  // no chance to remove its socket
    const std::string path = platform::paths::Join(Folder(), sockets[0]);
    ASSERT_TRUE(platform::paths::PathExists(path));

    DdeClientConv client;
    client.SetTimeout(1h);
    // Lower-case names still find the socket; the failed connection removes the dead file, and
    // with an hour's timeout it must fail at once.
    EXPECT_FALSE(client.Connect("kelvo", "kelvoserver"));
    EXPECT_FALSE(platform::paths::PathExists(path));
}

TEST(DdeConversation, FirstLiveServerOfSeveralAnswers)
{
    PeerProcess first(DDE_TEST_PEER);
    PeerProcess second(DDE_TEST_PEER);
    const std::string firstPid = StartServer(first, "Kelvo", "KelvoServer");
    const std::string secondPid = StartServer(second, "Kelvo", "KelvoServer");
    ASSERT_EQ(FindServerSockets(Folder(), "Kelvo", "KelvoServer").size(), 2u);

    DdeClientConv client;
    ASSERT_TRUE(client.Connect("Kelvo", "KelvoServer"));
    // The peer answers "who" with its pid, which shows which server took the conversation: the one
    // that registered first.
    EXPECT_EQ(client.Request("who"), "who@" + firstPid);
    client.Close();

    // The killed server's socket remains; the next connection skips it, removes it and reaches the
    // second server, leaving one socket.
    first.Kill();
    ASSERT_TRUE(client.Connect("Kelvo", "KelvoServer"));
    EXPECT_EQ(client.Request("who"), "who@" + secondPid);
    EXPECT_EQ(FindServerSockets(Folder(), "Kelvo", "KelvoServer").size(), 1u);
}

TEST(DdeConversation, ServiceAndTopicMatchWithoutRegardToCase)
{
    // The service name is longer than a file name should be, yet it must still be found.
    const std::string longService = "Quillmar Kelvo Desktop: a service name far longer than a file name should be";
    PeerProcess shortPeer(DDE_TEST_PEER);
    PeerProcess longPeer(DDE_TEST_PEER);
    const std::string shortPid = StartServer(shortPeer, "Kelvo", "KelvoServer");
    const std::string longPid = StartServer(longPeer, longService, "Topic/With.Dots");

    std::string upperLong = longService;
    // The cast to unsigned char keeps std::toupper away from negative char values.
    for (char& ch : upperLong)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const struct {
        std::string service;
        std::string topic;
        std::string pid;  // empty: no conversation
    } cases[] = {
        {"Kelvo", "KelvoServer", shortPid},
        {"KELVO", "kelvoserver", shortPid},
        {"kelvo", "KelvoServer", shortPid},
        {"Kelvo", "KelvoServer2", ""},
        {"Kelv", "oKelvoServer", ""},
        {upperLong, "topic/with.DOTS", longPid},
        {longService, "Topic/With.Dot", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service + "|" + c.topic);
        DdeClientConv client;
        client.SetTimeout(1h);
        // Connect must succeed exactly when a pid is expected; the request then shows that the
        // right peer answered.
        ASSERT_EQ(client.Connect(c.service, c.topic), !c.pid.empty()) << client.LastError();
        if (!c.pid.empty()) {
            EXPECT_EQ(client.Request("who"), "who@" + c.pid);
        }
    }
}

TEST(DdeConversation, OversizeAndMalformedFramesCloseOnlyThatConnection)
{
    LocalServer local;
    // Four bytes, lowest first: u32(2) is "\x02\0\0\0".
    auto u32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v & 255), static_cast<char>((v >> 8) & 255),
                           static_cast<char>((v >> 16) & 255), static_cast<char>(v >> 24)};
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"over the size limit", u32(kMaxFrameBody + 1) + "\x02" + u32(2) + u32(70000) + "1\r"},
        {"field past the end", u32(12) + "\x02" + u32(2) + u32(40) + "1\rx"},
        {"unknown kind", EncodeFrame({0x7F, 2, {"1\rx"}})},
        {"execute without its text", EncodeFrame({kExecute, 2, {}})},
        {"a second hello", EncodeFrame({kHello, 2, {std::string(kProtocolName), "Kelvo", "KelvoServer"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // In "raw" mode the peer connects, writes the bytes and prints "closed" when the server
        // closes the connection.
        PeerProcess raw(DDE_TEST_PEER);
        ASSERT_TRUE(raw.Start({"raw", "Kelvo", "KelvoServer", Hex(c.bytes)}));
        ASSERT_TRUE(raw.WaitForExit());
        EXPECT_EQ(raw.Lines(), (Lines{"closed"}));
    }
    // None of the broken frames reached the handler, and the server still answers a new client.
    EXPECT_TRUE(local.macros.empty());
    // The server goes on serving.
    EXPECT_EQ(RunClient("Kelvo", "KelvoServer", {Exec("1\rafter", true)}), (Lines{"connect ok", "X ok"}));
    ASSERT_TRUE(WaitUntil([&] { return local.macros.size() == 1; }));
    EXPECT_EQ(local.macros[0], (Lines{"1", "after"}));
}

TEST(DdeConversation, LargestMacroPassesLargerIsRefusedBeforeSending)
{
    PeerProcess peer(DDE_TEST_PEER);
    StartServer(peer, "Kelvo", "KelvoServer");
    DdeClientConv client;
    ASSERT_TRUE(client.Connect("Kelvo", "KelvoServer"));
    // Exactly kMaxExecuteText bytes must pass; one byte more is refused by the client, which stays
    // connected.
    const std::string largest(kMaxExecuteText, 'k');
    EXPECT_TRUE(client.ExecuteMacro(largest, true));
    EXPECT_FALSE(client.ExecuteMacro(largest + "k", true));
    EXPECT_NE(client.LastError().find("64 KiB"), std::string::npos);
    EXPECT_TRUE(client.Connected());
    EXPECT_TRUE(client.ExecuteMacro("done", true));
    ASSERT_TRUE(peer.WaitForLine("exec " + Hex("done")));
    Lines execs;
    for (const auto& line : peer.Lines()) {
        if (line.starts_with("exec"))
            execs.push_back(line);
    }
    // The refused text never reached the peer: it logged only the largest execute and "done".
    EXPECT_EQ(execs, (Lines{"exec-large " + std::to_string(kMaxExecuteText) + " 6b", "exec " + Hex("done")}));
}

TEST(DdeConversation, RequestArrivingDuringAHandlerWaitsForIt)
{
    LocalServer local;
    Lines log;
    // Replaces the recording handler, so only this log is checked.
    local.conv.OnExecuteMacro = [&](DdeServerConv&, const Lines& lines, const std::string&) {
        log.push_back("begin " + lines[0]);
        // A long operation that lets events run, until the request is in.
        if (lines[0] == "slow") {
            // Lets the event loop run inside the handler until the request has arrived; the
            // request must not be handled before the handler returns.
            EXPECT_TRUE(WaitUntil([&] { return local.server.PendingTransactions() > 0; }));
        }
        log.push_back("end " + lines[0]);
    };
    local.conv.OnRequest = [&](DdeServerConv&, const std::string& item) {
        log.push_back("request " + item);
        return std::optional<std::string>("served");
    };
    // "slow" is only sent, the request follows it, and the last execute waits for its
    // acknowledgement.
    const Lines out = RunClient("Kelvo", "KelvoServer", {Exec("slow"), "r:item", Exec("next", true)});
    EXPECT_EQ(out, (Lines{"connect ok", "x ok", "r " + Hex("served"), "X ok"}));
    ASSERT_TRUE(WaitUntil([&] { return log.size() == 5; }));
    // The request was handled only after "slow" ended, and "next" only after the request.
    EXPECT_EQ(log, (Lines{"begin slow", "end slow", "request item", "begin next", "end next"}));
}

TEST(DdeConversation, HoldKeepsTransactionsWaiting)
{
    LocalServer local;
    {
        // The hold ends at the close of this block; the held execute is handled only after that.
        DdeServer::Hold hold(local.server);
        // Acknowledged on arrival, handled only after the hold.
        EXPECT_EQ(RunClient("Kelvo", "KelvoServer", {Exec("1\rheld", true)}), (Lines{"connect ok", "X ok"}));
        EXPECT_EQ(local.server.PendingTransactions(), 1u);
        EXPECT_TRUE(local.macros.empty());
    }
    ASSERT_TRUE(WaitUntil([&] { return local.macros.size() == 1; }));
    EXPECT_EQ(local.macros[0], (Lines{"1", "held"}));
}

TEST(DdeConversation, PeersOfAnotherUserAreRefused)
{
    {
        // A server that trusts only another user turns this user's client away.
        LocalServer strict("Kelvo", "KelvoServer", ::geteuid() + 1);
        const Lines out = RunClient("Kelvo", "KelvoServer", {Exec("1\rx", true)});
        ASSERT_EQ(out.size(), 1u);
        // The peer prints a single "connect fail" line and sends no execute.
        EXPECT_TRUE(out[0].starts_with("connect fail"));
        EXPECT_TRUE(strict.macros.empty());
    }
    // A client that trusts only another user does not talk to this user's
    // server, and leaves its socket alone.
    PeerProcess peer(DDE_TEST_PEER);
    StartServer(peer, "Kelvo", "KelvoServer");
    DdeClientConv wary;
    // This client trusts any user but this one.
    wary.SetTrustedUid(::geteuid() + 1);
    EXPECT_FALSE(wary.Connect("Kelvo", "KelvoServer"));
    EXPECT_NE(wary.LastError().find("another user"), std::string::npos);
    DdeClientConv client;
    // The server's socket is still in place, so a client that trusts this user connects.
    EXPECT_TRUE(client.Connect("Kelvo", "KelvoServer"));
}

TEST(DdeConversation, ServiceApplicationIsStartedWhenNoServerAnswers)
{
    DdeClientConv client;
    client.SetTimeout(60s);
    // The peer is started as a server of "winword" and ends after its first execute; Connect uses
    // "WinWord" and so also relies on matching without regard to case.
    client.SetServiceApplication({DDE_TEST_PEER, "server", "winword", "System", "--exit-after-execute"});
    ASSERT_TRUE(client.Connect("WinWord", "System")) << client.LastError();
    EXPECT_TRUE(client.ExecuteMacro("[AppShow()]", true)) << client.LastError();
    client.Close();
    // The started server ends after its execute and takes its socket along.
    EXPECT_TRUE(WaitUntil([] { return FindServerSockets(Folder(), "winword", "System").empty(); }));
}

TEST(DdeConversation, AwaitConnectWaitsForAServerThatIsStillStarting)
{
    DdeClientConv client;
    client.SetTimeout(60s);
    // Nobody offers the service: the wait ends at its bound and starts nothing.
    client.SetServiceApplication({DDE_TEST_PEER, "server", "excel", "System"});
    const auto before = std::chrono::steady_clock::now();
    // AwaitConnect does not start the service application, so its socket must stay missing.
    EXPECT_FALSE(client.AwaitConnect("excel", "System", 300ms));
    const auto waited = std::chrono::steady_clock::now() - before;
    EXPECT_GE(waited, 300ms);
    // The wait ends at its own bound of 300 ms, far below the client's 60 s timeout.
    EXPECT_LT(waited, 30s);
    EXPECT_FALSE(client.LastError().empty());
    EXPECT_TRUE(FindServerSockets(Folder(), "excel", "System").empty());

    // A server that registers while the client waits is taken.
    PeerProcess peer(DDE_TEST_PEER);
    // The peer may not have registered yet when AwaitConnect begins, so AwaitConnect must wait for
    // it.
    ASSERT_TRUE(peer.Start({"server", "excel", "System", "--exit-after-execute"}));
    ASSERT_TRUE(client.AwaitConnect("Excel", "System", 60s)) << client.LastError();
    EXPECT_TRUE(client.ExecuteMacro("[App.Restore()]", true)) << client.LastError();
    client.Close();
    EXPECT_TRUE(peer.WaitForExit());
}

TEST(DdeConversation, SocketsInADeepRuntimeFolderStillWork)
{
    // Socket addresses hold about 108 bytes; deeper folders are reached
    // through the folder's descriptor.
    const std::string saved = std::getenv("XDG_RUNTIME_DIR");
    std::string deep = saved;
    // Grows the path to at least 150 bytes, beyond what a socket address holds.
    while (deep.size() < 150)
        deep += "/a-rather-long-folder-name";
    ASSERT_TRUE(platform::paths::CreateFolders(deep));
    // The socket folder must have mode 0700 to be accepted.
    ASSERT_EQ(::chmod(deep.c_str(), 0700), 0);
    ::setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
    {
        LocalServer local;
        ASSERT_EQ(FindServerSockets(Folder(), "Kelvo", "KelvoServer").size(), 1u);
        EXPECT_EQ(RunClient("Kelvo", "KelvoServer", {Exec("1\rdeep", true)}), (Lines{"connect ok", "X ok"}));
        ASSERT_TRUE(WaitUntil([&] { return local.macros.size() == 1; }));
        EXPECT_EQ(local.macros[0], (Lines{"1", "deep"}));
    }
    ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}

TEST(DdeConversation, ServerOfTheSameThreadIsServedWhileItsClientWaits)
{
    // A fake of an outside program's service in the program itself.
    LocalServer word("WinWord", "System");
    // Answers every request with text built from the item's name.
    word.conv.OnRequest = [](DdeServerConv&, const std::string& item) {
        return std::optional<std::string>("topics of " + item);
    };
    DdeClientConv client;
    client.SetTimeout(1h);  // a client that waited for itself would never end
    ASSERT_TRUE(client.Connect("winword", "system")) << client.LastError();
    EXPECT_TRUE(client.ExecuteMacro("[AppRestore()]", true));
    // The waiting execute was handled in this process before ExecuteMacro returned; otherwise the
    // client would wait for itself.
    EXPECT_EQ(word.raw, (Lines{"[AppRestore()]"}));
    EXPECT_TRUE(client.ExecuteMacro("[AppShow()]", false));
    EXPECT_TRUE(client.ExecuteMacro("[FileOpen(\"/docs/Plan.doc\")]", false));
    // Sent without waiting: handled once the event loop runs.
    ASSERT_TRUE(WaitUntil([&] { return word.raw.size() == 3; }));
    EXPECT_EQ(word.raw, (Lines{"[AppRestore()]", "[AppShow()]", "[FileOpen(\"/docs/Plan.doc\")]"}));
    // The request is served in this process as well, while the client waits for the answer.
    EXPECT_EQ(client.Request("Topics"), "topics of Topics");
}
