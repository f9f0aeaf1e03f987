/*
 * Sends each of the library's messages to the first of three places that can take it: a dialog
 * service exported by the host program, then the helper program, then console dialogs on standard
 * error.
 */
#include "pexolib/LibraryDialogs.h"

#include <dlfcn.h>

#include "pexolib/HelperClient.h"

namespace pexo {
namespace {

using platform::vcl::Answer;
using platform::vcl::DialogService;
using platform::vcl::MessageRequest;

using HostDialogsFunction = DialogService* (*)();
constexpr char kHostDialogsExport[] = "KelvoHostDialogs";

// dlsym with RTLD_DEFAULT searches the global symbols of every object loaded into the process;
// when none exports the name the result is null, so a host without a dialog service falls through
// to the helper.
DialogService* HostDialogs()
{
    const auto hostDialogs = reinterpret_cast<HostDialogsFunction>(::dlsym(RTLD_DEFAULT, kHostDialogsExport));
    return hostDialogs ? hostDialogs() : nullptr;
}

}  // namespace

Answer ShowLibraryMessage(const MessageRequest& request)
{
    if (DialogService* host = HostDialogs())
        return host->Message(request);
    // If the helper is missing or gives no answer, the console dialog asks instead, so every
    // request ends with some answer.
    if (const auto program = helper::HelperProgram()) {
        // A message box waits for its answer as long as the user takes.
        if (const auto answer = helper::AskThroughHelper(*program, request))
            return *answer;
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
