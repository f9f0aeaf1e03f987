// Stands in for Word or Excel when the library starts one: offers the DDE
// service named by its own file name ("WinWord" -> "winword", "Excel" ->
// "excel"), topic "System", after PEXO_TEST_OFFICE_DELAY_MS milliseconds,
// and appends to the file named by PEXO_TEST_OFFICE_RECORD one line for its
// start and one for each execute:
//
//   args=<hex of each argument, separated by blanks>
//   macro=<hex of the execute text>
//
// It ends a second after the last execute, or after thirty seconds without
// one. Its standard streams go to /dev/null, so that it never keeps a test
// runner waiting for them.

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/dde/DdeServer.h"
#include "platform/dde/DdeServerConv.h"
#include "platform/dde/tests/PeerProcess.h"
#include "platform/paths/Paths.h"

namespace {

void Append(const char* record, const std::string& line)
{
    std::ofstream out(record, std::ios::binary | std::ios::app);
    out << line << "\n";
}

}  // namespace

int main(int argc, char** argv)
{
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    QCoreApplication app(argc, argv);
    const char* record = std::getenv("PEXO_TEST_OFFICE_RECORD");
    if (!record)
        return 2;
    std::string args;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            args += ' ';
        args += kelvo::test::Hex(argv[i]);
    }
    Append(record, "args=" + args);

    const std::string service = platform::paths::LowerAscii(platform::paths::FileName(argv[0]));
    platform::dde::DdeServer server(service);
    platform::dde::DdeServerConv conv("System");
    QTimer end;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, &app, &QCoreApplication::quit);
    conv.OnExecuteMacro = [&](platform::dde::DdeServerConv&, const std::vector<std::string>&, const std::string& text) {
        Append(record, "macro=" + kelvo::test::Hex(text));
        end.start(1000);
    };
    const char* delay = std::getenv("PEXO_TEST_OFFICE_DELAY_MS");
    QTimer::singleShot(delay ? std::atoi(delay) : 0, &app, [&] {
        if (!server.Register(conv))
            QCoreApplication::exit(1);
    });
    end.start(30000);
    return app.exec();
}
