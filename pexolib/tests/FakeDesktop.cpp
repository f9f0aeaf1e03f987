// Stands in for the desktop program when the library starts one: offers the
// DDE service "Kelvo", topic "KelvoServer", and on its first execute writes
// what it saw to the file named by PEXO_TEST_RECORD, then ends:
//
//   argv0=<the path it was started by>
//   argc=<number of arguments, itself included>
//   cwd=<its working folder>
//   macro=<hex of the execute text>
//
// The record appears at once complete (temp file, rename). Without a request
// it ends after two minutes.

#include <QCoreApplication>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dde/DdeServer.h"
#include "platform/dde/DdeServerConv.h"
#include "platform/dde/tests/PeerProcess.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const char* record = std::getenv("PEXO_TEST_RECORD");
    if (!record)
        return 2;
    const std::string argv0 = argv[0];
    platform::dde::DdeServer server("Kelvo");
    platform::dde::DdeServerConv conv("KelvoServer");
    conv.OnExecuteMacro = [&](platform::dde::DdeServerConv&, const std::vector<std::string>&, const std::string& text) {
        const std::string temp = std::string(record) + ".tmp";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out << "argv0=" << argv0 << "\nargc=" << argc << "\ncwd=" << std::filesystem::current_path().string()
                << "\nmacro=" << kelvo::test::Hex(text) << "\n";
        }
        std::filesystem::rename(temp, record);
        QCoreApplication::quit();
    };
    if (!server.Register(conv))
        return 1;
    QTimer::singleShot(120000, &app, &QCoreApplication::quit);
    return app.exec();
}
