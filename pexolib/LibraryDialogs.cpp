#include "pexolib/LibraryDialogs.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "pexolib/HelperProtocol.h"
#include "platform/paths/Paths.h"
#include "platform/shell/Programs.h"

namespace pexo {
namespace {

using platform::vcl::Answer;
using platform::vcl::DialogService;
using platform::vcl::MessageRequest;

using HostDialogsFunction = DialogService* (*)();
constexpr char kHostDialogsExport[] = "KelvoHostDialogs";

DialogService* HostDialogs()
{
    const auto hostDialogs = reinterpret_cast<HostDialogsFunction>(::dlsym(RTLD_DEFAULT, kHostDialogsExport));
    return hostDialogs ? hostDialogs() : nullptr;
}

// The folder of the file this code was loaded from (libPexo.so), links resolved.
std::string OwnFolder()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&OwnFolder), &info) == 0 || !info.dli_fname)
        return {};
    char resolved[PATH_MAX];
    if (!::realpath(info.dli_fname, resolved))
        return {};
    return platform::paths::FolderOf(resolved);
}

}  // namespace

std::optional<std::string> HelperProgram()
{
    const std::string folder = OwnFolder();
    if (folder.empty())
        return std::nullopt;
    std::string program = platform::paths::Join(folder, helper::kProgramName);
    if (!platform::paths::FileExists(program) || ::access(program.c_str(), X_OK) != 0)
        return std::nullopt;
    return program;
}

Answer ShowLibraryMessage(const MessageRequest& request)
{
    if (DialogService* host = HostDialogs())
        return host->Message(request);
    if (const auto program = HelperProgram()) {
        // A message box waits for its answer as long as the user takes.
        const auto run = platform::shell::RunProgram(
            *program,
            {helper::kMessage, std::to_string(static_cast<int>(request.icon)), request.topmost ? "1" : "0",
             request.caption, request.text},
            "");
        if (run.started && run.exitCode >= static_cast<int>(Answer::Ok) && run.exitCode <= static_cast<int>(Answer::No))
            return static_cast<Answer>(run.exitCode);
    }
    platform::vcl::ConsoleDialogs console;
    return console.Message(request);
}

void ShowError(const std::string& text)
{
    MessageRequest request;
    request.text = text;
    request.caption = "Error !";
    request.icon = platform::vcl::Icon::Error;
    request.topmost = true;
    ShowLibraryMessage(request);
}

}  // namespace pexo
