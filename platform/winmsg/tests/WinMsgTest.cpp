// Registered messages and broadcasts between running copies, through real
// sockets with second processes (winmsg_test_peer).

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <set>
#include <string>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

#include "platform/dde/LocalSocket.h"
#include "platform/dde/tests/PeerProcess.h"
#include "platform/paths/Paths.h"
#include "platform/winmsg/MessageBus.h"
#include "platform/winmsg/WindowMessages.h"
#include "tests/support/TestSupport.h"

using namespace platform::winmsg;
using kelvo::test::PeerProcess;
using kelvo::test::ReadFile;
using kelvo::test::TempDir;
using kelvo::test::WaitUntil;
using Lines = std::vector<std::string>;
using namespace std::chrono_literals;

namespace {

struct Received {
    MessageId msg;
    WParam wParam;
    LParam lParam;
    bool operator==(const Received&) const = default;
};

std::string HexId(MessageId id)
{
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%X", id);
    return buf;
}

// Starts a listening peer; its window handle.
WindowHandle StartListener(PeerProcess& peer, const std::string& log)
{
    EXPECT_TRUE(peer.Start({"listen", log}));
    const auto ready = peer.WaitForLine("ready ");
    EXPECT_TRUE(ready.has_value());
    return ready ? std::stoll(ready->substr(6)) : 0;
}

std::string SocketOf(WindowHandle window)
{
    return platform::paths::Join(*platform::dde::SocketFolder(), "win_" + std::to_string(window));
}

}  // namespace

TEST(WindowMessages, SameNameGivesSameIdInEveryCopy)
{
    Lines names{"Quillmar Kelvo"};
    for (int i = 0; i < 300; ++i)
        names.push_back("Kelvo message " + std::to_string(i));
    std::vector<MessageId> ids;
    std::set<MessageId> distinct;
    for (const auto& name : names) {
        const MessageId id = RegisterWindowMessage(name);
        EXPECT_GE(id, kFirstRegisteredMessage);
        EXPECT_LE(id, kLastRegisteredMessage);
        ids.push_back(id);
        distinct.insert(id);
    }
    // So many names share hash slots; still no two share an id.
    EXPECT_EQ(distinct.size(), names.size());
    EXPECT_EQ(RegisterWindowMessage("QUILLMAR KELVO"), ids[0]);
    EXPECT_EQ(RegisteredMessageName(ids[0]), "Quillmar Kelvo");
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
    EXPECT_EQ(RegisterWindowMessage(std::string(256, 'k')), 0u);
    EXPECT_NE(RegisterWindowMessage(std::string(255, 'k')), 0u);

    // Another copy, registering in the opposite order and another case,
    // gets the same ids.
    PeerProcess peer(WINMSG_TEST_PEER);
    Lines args{"ids"};
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        args.push_back(platform::paths::UpperAscii(*it));
    ASSERT_TRUE(peer.Start(args));
    ASSERT_TRUE(peer.WaitForExit());
    Lines expected;
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        expected.push_back(HexId(*it));
    EXPECT_EQ(peer.Lines(), expected);
}

TEST(MessageBus, BroadcastIsHandledByEveryCopyBeforeItReturns)
{
    const MessageId change = RegisterWindowMessage("Quillmar Kelvo");
    TempDir dir;
    const std::string log = (dir / "received.log").string();
    PeerProcess peer(WINMSG_TEST_PEER);
    const WindowHandle peerWindow = StartListener(peer, log);

    MessageBus bus;
    std::vector<Received> received;
    const WindowHandle own = bus.Listen([&](MessageId m, WParam w, LParam l) { received.push_back({m, w, l}); });
    ASSERT_NE(own, 0);
    EXPECT_NE(own, peerWindow);

    BroadcastResult result = bus.Broadcast(change, own, 2);
    EXPECT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.handled, 2);
    // Sent, not posted: the other copy has handled it by now.
    EXPECT_EQ(ReadFile(log), "Quillmar Kelvo " + HexId(change) + " " + std::to_string(own) + " 2\n");
    EXPECT_EQ(received, (std::vector<Received>{{change, own, 2}}));  // own window, by a direct call

    // The other way round: a copy's broadcast reaches this window on the event loop.
    PeerProcess sender(WINMSG_TEST_PEER);
    ASSERT_TRUE(sender.Start({"send", "QUILLMAR KELVO", "77", "-3"}));
    ASSERT_TRUE(sender.WaitForExit());
    EXPECT_EQ(sender.Lines(), (Lines{"result 2 0 0"}));
    EXPECT_EQ(received, (std::vector<Received>{{change, own, 2}, {change, 77, -3}}));

    // A message that was never registered is not sent.
    result = bus.Broadcast(0x0400, own, 1);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(result.handled, 0);
    EXPECT_EQ(received.size(), 2u);
}

TEST(MessageBus, DeadAndHungCopiesDoNotHoldUpTheSender)
{
    const MessageId change = RegisterWindowMessage("Quillmar Kelvo");
    TempDir dir;
    PeerProcess dead(WINMSG_TEST_PEER);
    PeerProcess hung(WINMSG_TEST_PEER);
    const WindowHandle deadWindow = StartListener(dead, (dir / "dead.log").string());
    const WindowHandle hungWindow = StartListener(hung, (dir / "hung.log").string());
    dead.Kill();  // leaves its socket behind
    ASSERT_TRUE(platform::paths::PathExists(SocketOf(deadWindow)));
    ASSERT_EQ(::kill(static_cast<pid_t>(hung.Pid()), SIGSTOP), 0);

    MessageBus bus;
    int ownCalls = 0;
    const WindowHandle own = bus.Listen([&](MessageId, WParam, LParam) { ++ownCalls; });
    bus.SetReceiverTimeout(300ms);
    const BroadcastResult result = bus.Broadcast(change, own, 3);
    ::kill(static_cast<pid_t>(hung.Pid()), SIGCONT);

    EXPECT_EQ(result.handled, 1);
    EXPECT_EQ(ownCalls, 1);
    EXPECT_EQ(result.removed, 1);
    EXPECT_FALSE(platform::paths::PathExists(SocketOf(deadWindow)));
    EXPECT_EQ(result.failed, 1);  // the hung copy, given up
    EXPECT_NE(result.error.find("win_" + std::to_string(hungWindow)), std::string::npos) << result.error;
    EXPECT_TRUE(platform::paths::PathExists(SocketOf(hungWindow)));
}

TEST(MessageBus, AStoppedCopyIsWaitedForOnceUntilItAnswers)
{
    const MessageId change = RegisterWindowMessage("Quillmar Kelvo");
    TempDir dir;
    const std::string log = (dir / "stopped.log").string();
    PeerProcess stopped(WINMSG_TEST_PEER);
    StartListener(stopped, log);
    ASSERT_EQ(::kill(static_cast<pid_t>(stopped.Pid()), SIGSTOP), 0);

    MessageBus bus;
    const WindowHandle own = bus.Listen([](MessageId, WParam, LParam) {});
    constexpr auto kTimeout = 1500ms;
    bus.SetReceiverTimeout(kTimeout);
    auto timed = [&](LParam tag) {
        const auto start = std::chrono::steady_clock::now();
        const BroadcastResult result = bus.Broadcast(change, own, tag);
        return std::make_pair(result, std::chrono::steady_clock::now() - start);
    };
    // The first broadcast waits out the time-out; the next ones do not wait at all.
    const auto [first, firstTook] = timed(1);
    EXPECT_EQ(first.failed, 1);
    EXPECT_GE(firstTook, kTimeout);
    for (LParam tag : {2, 3}) {
        const auto [later, took] = timed(tag);
        EXPECT_EQ(later.handled, 1);  // this process's window
        EXPECT_EQ(later.failed, 1);
        EXPECT_LT(took, kTimeout / 2) << "broadcast " << tag << " waited for the stopped copy";
    }

    // Running again, the copy handles every message it was sent, in order,
    // and is waited for again from then on.
    ::kill(static_cast<pid_t>(stopped.Pid()), SIGCONT);
    const std::string prefix = "Quillmar Kelvo " + HexId(change) + " " + std::to_string(own) + " ";
    const std::string all = prefix + "1\n" + prefix + "2\n" + prefix + "3\n";
    ASSERT_TRUE(WaitUntil([&] { return ReadFile(log) == all; }, 20s)) << ReadFile(log);
    const auto [again, againTook] = timed(4);
    EXPECT_TRUE(again.Ok()) << again.error;
    EXPECT_EQ(again.handled, 2);
    EXPECT_EQ(ReadFile(log), all + prefix + "4\n");
}

TEST(MessageBus, TwoCopiesBroadcastingAtOnceBothFinish)
{
    PeerProcess first(WINMSG_TEST_PEER);
    PeerProcess second(WINMSG_TEST_PEER);
    for (PeerProcess* peer : {&first, &second}) {
        ASSERT_TRUE(peer->Start({"storm", "Quillmar Kelvo", "40"}));
        ASSERT_TRUE(peer->WaitForLine("ready "));
    }
    first.Write("go\n");
    second.Write("go\n");
    EXPECT_EQ(first.WaitForLine("done "), "done 40");
    EXPECT_EQ(second.WaitForLine("done "), "done 40");
    first.CloseInput();
    second.CloseInput();
    EXPECT_TRUE(first.WaitForExit());
    EXPECT_TRUE(second.WaitForExit());
}

TEST(MessageBus, PeersOfAnotherUserAreRefused)
{
    const MessageId change = RegisterWindowMessage("Quillmar Kelvo");
    TempDir dir;
    const std::string log = (dir / "received.log").string();
    PeerProcess peer(WINMSG_TEST_PEER);
    StartListener(peer, log);

    // A bus that trusts only another user neither sends to this user's copy...
    MessageBus strict(::geteuid() + 1);
    std::vector<Received> received;
    strict.Listen([&](MessageId m, WParam w, LParam l) { received.push_back({m, w, l}); });
    const BroadcastResult result = strict.Broadcast(change, 1, 2);
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(result.handled, 1);  // its own window only
    EXPECT_FALSE(platform::paths::FileExists(log) && !ReadFile(log).empty());

    // ...nor takes messages from it.
    received.clear();
    PeerProcess sender(WINMSG_TEST_PEER);
    ASSERT_TRUE(sender.Start({"send", "Quillmar Kelvo", "5", "6"}));
    ASSERT_TRUE(sender.WaitForExit());
    EXPECT_EQ(sender.Lines(), (Lines{"result 1 1 0"}));  // the peer listener handled it, this one refused
    EXPECT_TRUE(received.empty());
}
