/*
 * Builds a request text from a command number and an argument and executes it over a DDE
 * conversation with the desktop program. The first connect uses the short answer timeout. When
 * nobody answers, the installed program is started from the install root in its data folder, and
 * the connect is retried with the longer start timeout. The answer timeout is then restored for
 * the execute itself.
 */
#include "pexolib/KelvoMacro.h"

#include <unistd.h>

#include "pexolib/Fail.h"
#include "pexolib/InstallRoot.h"
#include "platform/dde/DdeClientConv.h"
#include "platform/paths/Paths.h"

namespace pexo {

std::string KelvoMacro(int command, std::string_view argument)
{
    // For example, command 7 with argument "x" gives "7\rx", and an empty argument gives "7\r".
    std::string macro = std::to_string(command);
    macro += '\r';
    macro += argument;
    return macro;
}

std::optional<std::string> InstalledDesktopProgram()
{
    const auto root = InstallRoot();
    if (!root)
        return std::nullopt;
    // On Linux the program has no ".exe"; it is started by this full path
    // only, never looked up on the search path.
    std::string program = platform::paths::Join(*root, "Kelvo");
    if (!platform::paths::FileExists(program) || ::access(program.c_str(), X_OK) != 0)
        return std::nullopt;
    return program;
}

std::string DesktopStartFolder()
{
    return platform::paths::Join(platform::paths::DataHome(), "Kelvo Desktop");
}

bool SendKelvoMacro(int command, std::string_view argument, std::string* error)
{
    // The length is checked before any connection, so an over-long argument never starts the
    // desktop program.
    if (argument.size() > kMaxMacroArgument)
        return Fail(error, "the request's argument is longer than " + std::to_string(kMaxMacroArgument) + " bytes");
    platform::dde::DdeClientConv conv;
    conv.SetTimeout(kAnswerTimeout);
    if (!conv.Connect(kKelvoService, kKelvoTopic)) {
        const auto program = InstalledDesktopProgram();
        if (!program)
            return Fail(error, conv.LastError() + "; no desktop program is installed under the install root");
        const std::string folder = DesktopStartFolder();
        platform::paths::CreateFolders(folder);
        conv.SetServiceApplication({*program}, folder);
        // The longer bound covers only the connect while the program starts up.
        conv.SetTimeout(kStartTimeout);
        if (!conv.Connect(kKelvoService, kKelvoTopic))
            return Fail(error, conv.LastError());
        conv.SetTimeout(kAnswerTimeout);
    }
    const bool sent = conv.ExecuteMacro(KelvoMacro(command, argument), true);
    // Fail's false result is discarded here; only the error text is wanted, so that Close still
    // runs before sent is returned.
    if (!sent)
        Fail(error, conv.LastError());
    conv.Close();
    return sent;
}

}  // namespace pexo
