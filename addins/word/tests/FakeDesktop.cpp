// Plays the desktop program's DDE side for the Word add-in's tests: serves
// service "Kelvo", topic "KelvoServer", prints "ready" once it does, then one
// line per execute request received (a CR in it printed as "\r"). Ends when
// its standard input closes, so it never outlives the test that started it.
#include <QCoreApplication>
#include <QSocketNotifier>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/dde/DdeServer.h"
#include "platform/dde/DdeServerConv.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    platform::dde::DdeServer server("Kelvo");
    platform::dde::DdeServerConv conv("KelvoServer");
    conv.OnExecuteMacro = [](platform::dde::DdeServerConv&, const std::vector<std::string>&, const std::string& text) {
        std::string line;
        for (char c : text)
            line += c == '\r' ? std::string("\\r") : std::string(1, c);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    std::string error;
    if (!server.Register(conv, &error)) {
        std::fprintf(stderr, "cannot serve Kelvo: %s\n", error.c_str());
        return 1;
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            QCoreApplication::quit();
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
