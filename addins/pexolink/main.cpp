// PexoLink: puts the Word add-in's folders, registry values, pictures and
// library in place for the install root (see PexoLink.h), and says in a box
// of its own what it did or what failed: the desktop program that starts it
// neither waits for it nor hears back.
#include <iostream>
#include <memory>
#include <sstream>

#include "addins/pexolink/PexoLink.h"
#include "platform/paths/Paths.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/vcl/WindowlessDialogs.h"

int main(int argc, char** argv)
{
    const std::string working = platform::paths::CurrentFolder();
    std::ostringstream errors;
    std::vector<std::string> done;
    const int status =
        addins::pexolink::RunPexoLink(working, platform::paths::ExecutableFolder(), errors, &done);
    std::cerr << errors.str();

    platform::vcl::MessageRequest request;
    request.caption = "Kelvo Add-Ins";
    request.text = addins::pexolink::ReportText(addins::pexolink::InstallRoot(working), status, done, errors.str());
    request.icon = status == 0 ? platform::vcl::Icon::Information : platform::vcl::Icon::Error;
    // A test that drives a program without a person gets the message in its log.
    std::unique_ptr<platform::vcl::ScriptedDialogs> scripted = platform::vcl::ScriptedDialogs::FromEnvironment();
    platform::vcl::WindowlessDialogs windowless(argc, argv);
    if (scripted)
        scripted->Message(request);
    else
        windowless.Message(request);
    return status;
}
