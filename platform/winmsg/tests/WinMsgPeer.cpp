// The second process of the window-message tests.
//
//   winmsg_test_peer listen <log file>
//       listens with one window; prints "ready <handle>"; each message it
//       handles is appended to the log file as "<name> <id> <wParam> <lParam>"
//       before it is acknowledged. Ends when its standard input closes.
//   winmsg_test_peer ids <name>...
//       registers the names in the order given; prints "<id in hex>" for each.
//   winmsg_test_peer send <name> <wParam> <lParam>
//       broadcasts once without a window of its own; prints
//       "result <handled> <failed> <removed>".
//   winmsg_test_peer storm <name> <count>
//       listens; prints "ready <handle>"; on the input line "go" broadcasts
//       the message <count> times and prints "done <n>", n being the number
//       of broadcasts in a row that both windows handled. Ends when its
//       standard input closes.

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "platform/winmsg/MessageBus.h"
#include "platform/winmsg/WindowMessages.h"

using namespace platform::winmsg;

namespace {

void Say(const std::string& line)
{
    std::cout << line << std::endl;
}

std::string HexId(MessageId id)
{
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%X", id);
    return buf;
}

// Quits when standard input closes; hands each whole line to `onLine`.
void WatchInput(QSocketNotifier& input, std::function<void(const std::string&)> onLine)
{
    static std::string buffer;
    QObject::connect(&input, &QSocketNotifier::activated, [onLine = std::move(onLine)] {
        char buf[256];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof(buf));
        if (n <= 0) {
            QCoreApplication::quit();
            return;
        }
        buffer.append(buf, static_cast<std::size_t>(n));
        std::size_t nl;
        while ((nl = buffer.find('\n')) != std::string::npos) {
            const std::string line = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            onLine(line);
        }
    });
}

int Listen(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int log = ::open(argv[2], O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    MessageBus bus;
    std::string error;
    const WindowHandle window = bus.Listen(
        [log](MessageId msg, WParam wParam, LParam lParam) {
            const std::string line = RegisteredMessageName(msg).value_or("?") + " " + HexId(msg) + " "
                                     + std::to_string(wParam) + " " + std::to_string(lParam) + "\n";
            [[maybe_unused]] const ssize_t n = ::write(log, line.data(), line.size());
        },
        &error);
    if (window == 0) {
        Say("fail " + error);
        return 1;
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    WatchInput(input, [](const std::string&) {});
    Say("ready " + std::to_string(window));
    return app.exec();
}

int Storm(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const MessageId msg = RegisterWindowMessage(argv[2]);
    const int count = std::stoi(argv[3]);
    MessageBus bus;
    // Long enough that two copies waiting for each other would show as failures.
    bus.SetReceiverTimeout(std::chrono::seconds(20));
    const WindowHandle window = bus.Listen([](MessageId, WParam, LParam) {});
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    WatchInput(input, [&](const std::string& line) {
        if (line != "go")
            return;
        int inRow = 0;
        for (int i = 0; i < count; ++i) {
            const BroadcastResult result = bus.Broadcast(msg, window, i);
            if (!result.Ok() || result.handled != 2)
                break;
            ++inRow;
        }
        Say("done " + std::to_string(inRow));
    });
    Say("ready " + std::to_string(window));
    return app.exec();
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "listen" && argc == 3)
        return Listen(argc, argv);
    if (mode == "ids") {
        for (int i = 2; i < argc; ++i)
            Say(HexId(RegisterWindowMessage(argv[i])));
        return 0;
    }
    if (mode == "send" && argc == 5) {
        QCoreApplication app(argc, argv);
        MessageBus bus;
        const BroadcastResult result =
            bus.Broadcast(RegisterWindowMessage(argv[2]), std::stoll(argv[3]), std::stoll(argv[4]));
        Say("result " + std::to_string(result.handled) + " " + std::to_string(result.failed) + " "
            + std::to_string(result.removed));
        return 0;
    }
    if (mode == "storm" && argc == 4)
        return Storm(argc, argv);
    std::cerr << "usage: winmsg_test_peer listen|ids|send|storm ...\n";
    return 2;
}
