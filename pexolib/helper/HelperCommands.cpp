#include "pexolib/helper/HelperCommands.h"

#include <cstdio>
#include <memory>
#include <string>

#include "pexolib/HelperProtocol.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/vcl/WindowlessDialogs.h"

namespace pexo::helper {
namespace {

using platform::vcl::Icon;

bool ParseInt(const char* text, int& value)
{
    try {
        std::size_t used = 0;
        value = std::stoi(text, &used);
        return used == std::string(text).size();
    } catch (...) {
        return false;
    }
}

// message <icon> <topmost> <caption> <text>
int ShowMessage(int argc, char** argv)
{
    int icon = 0;
    if (argc != 6 || !ParseInt(argv[2], icon) || icon < static_cast<int>(Icon::None)
        || icon > static_cast<int>(Icon::Question))
        return kUsage;
    platform::vcl::MessageRequest request;
    request.icon = static_cast<Icon>(icon);
    request.topmost = std::string(argv[3]) == "1";
    request.caption = argv[4];
    request.text = argv[5];
    // A test that drives a program without a person gets the message in its log.
    std::unique_ptr<platform::vcl::ScriptedDialogs> scripted = platform::vcl::ScriptedDialogs::FromEnvironment();
    // Qt sees the program name only: a text such as "-style" is no option.
    platform::vcl::WindowlessDialogs windowless(1, argv);
    platform::vcl::DialogService& dialogs = scripted ? static_cast<platform::vcl::DialogService&>(*scripted)
                                                     : static_cast<platform::vcl::DialogService&>(windowless);
    return static_cast<int>(dialogs.Message(request));
}

}  // namespace

int RunHelperCommand(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == kMessage)
        return ShowMessage(argc, argv);
    std::fprintf(stderr, "PexoHelper: unknown command \"%s\"\n", command.c_str());
    return kUsage;
}

}  // namespace pexo::helper
