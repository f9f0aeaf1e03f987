// The second process of the DDE tests.
//
//   dde_test_peer server <service> <topic> [--exit-after-execute]
//       offers the topic; prints "ready <pid>", then one line per transaction
//       handled: "exec <hex text>", "request <item>" (answered "<item>@<pid>"),
//       "poke <item> <hex text>" (refused for the item "refuse"); a text over
//       1 KiB as "exec-large <size> <hex of its distinct bytes>". Ends when
//       its standard input closes, or after one execute when asked to.
//   dde_test_peer client <service> <topic> <command>...
//       prints "connect ok" or "connect fail", then per command:
//       x:<hex> execute without waiting ("x ok|fail"), X:<hex> execute and wait
//       for the acknowledgement ("X ok|fail"), r:<item> request ("r <hex>" or
//       "r none"), p:<item>=<hex> poke ("p ok|fail"). Closes at once at the end.
//   dde_test_peer raw <service> <topic> <hex>
//       opens a conversation properly, then writes the raw bytes and prints
//       "closed" when the server closes the connection, "open" when it does
//       not within a minute.

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/dde/DdeClientConv.h"
#include "platform/dde/DdeProtocol.h"
#include "platform/dde/DdeServer.h"
#include "platform/dde/DdeServerConv.h"
#include "platform/dde/LocalSocket.h"
#include "platform/dde/tests/PeerProcess.h"

using namespace platform::dde;
using kelvo::test::Hex;
using kelvo::test::Unhex;

namespace {

void Say(const std::string& line)
{
    std::cout << line << std::endl;
}

int RunServer(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool exitAfterExecute = argc > 4 && std::string(argv[4]) == "--exit-after-execute";
    const std::string pid = std::to_string(::getpid());
    DdeServer server(argv[2]);
    DdeServerConv conv(argv[3]);
    conv.OnExecuteMacro = [&](DdeServerConv&, const std::vector<std::string>&, const std::string& text) {
        if (text.size() <= 1024) {
            Say("exec " + Hex(text));
        } else {
            // A large text as its size and its distinct bytes, so that the
            // output never fills the pipe of a test that is not reading.
            std::string distinct;
            for (char ch : text) {
                if (distinct.find(ch) == std::string::npos)
                    distinct.push_back(ch);
            }
            Say("exec-large " + std::to_string(text.size()) + " " + Hex(distinct));
        }
        if (exitAfterExecute)
            QCoreApplication::quit();
    };
    conv.OnRequest = [&](DdeServerConv&, const std::string& item) -> std::optional<std::string> {
        Say("request " + item);
        return item + "@" + pid;
    };
    conv.OnPoke = [&](DdeServerConv&, const std::string& item, const std::string& text) {
        Say("poke " + item + " " + Hex(text));
        return item != "refuse";
    };
    std::string error;
    if (!server.Register(conv, &error)) {
        Say("fail " + error);
        return 1;
    }
    // A started service application has no input to watch (it reads
    // /dev/null); it ends after its execute, or at the latest after a while.
    std::unique_ptr<QSocketNotifier> input;
    if (exitAfterExecute) {
        QTimer::singleShot(120000, &app, &QCoreApplication::quit);
    } else {
        input = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(input.get(), &QSocketNotifier::activated, [] {
            char buf[256];
            if (::read(STDIN_FILENO, buf, sizeof(buf)) <= 0)
                QCoreApplication::quit();
        });
    }
    Say("ready " + pid);
    return app.exec();
}

int RunClient(int argc, char** argv)
{
    DdeClientConv conv;
    const bool connected = conv.Connect(argv[2], argv[3]);
    Say(connected ? "connect ok" : "connect fail " + conv.LastError());
    for (int i = 4; i < argc && connected; ++i) {
        const std::string command = argv[i];
        const std::string arg = command.substr(2);
        switch (command[0]) {
        case 'x':
        case 'X': {
            const bool ok = conv.ExecuteMacro(Unhex(arg), command[0] == 'X');
            Say(std::string(1, command[0]) + (ok ? " ok" : " fail"));
            break;
        }
        case 'r': {
            const auto data = conv.Request(arg);
            Say(data ? "r " + Hex(*data) : "r none");
            break;
        }
        case 'p': {
            const auto eq = arg.find('=');
            Say(conv.Poke(arg.substr(0, eq), Unhex(arg.substr(eq + 1))) ? "p ok" : "p fail");
            break;
        }
        }
    }
    return 0;
}

int RunRaw(char** argv)
{
    const auto folder = SocketFolder();
    ConnectOutcome outcome;
    for (const auto& name : FindServerSockets(*folder, argv[2], argv[3])) {
        outcome = ConnectTo(*folder, name, true);
        if (outcome.status == ConnectStatus::Connected)
            break;
    }
    const auto deadline = Clock::now() + std::chrono::minutes(1);
    FrameReader reader;
    Frame reply;
    if (outcome.status != ConnectStatus::Connected
        || !WriteAll(outcome.fd.Get(), EncodeFrame({kHello, 1, {std::string(kProtocolName), argv[2], argv[3]}}),
                     deadline)
        || ReadFrame(outcome.fd.Get(), reader, reply, deadline) != WaitStatus::Frame || reply.kind != kAccept) {
        Say("no conversation");
        return 1;
    }
    WriteAll(outcome.fd.Get(), Unhex(argv[4]), deadline);
    // Whatever the server still says, the question is whether it hangs up.
    for (;;) {
        const WaitStatus status = ReadFrame(outcome.fd.Get(), reader, reply, deadline);
        if (status == WaitStatus::Frame)
            continue;
        Say(status == WaitStatus::Timeout ? "open" : "closed");
        return 0;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "server" && argc >= 4)
        return RunServer(argc, argv);
    if (mode == "client" && argc >= 4)
        return RunClient(argc, argv);
    if (mode == "raw" && argc == 5)
        return RunRaw(argv);
    std::cerr << "usage: dde_test_peer server|client|raw <service> <topic> ...\n";
    return 2;
}
