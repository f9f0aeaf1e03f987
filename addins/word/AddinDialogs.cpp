#include "addins/word/AddinDialogs.h"

#include <QApplication>

#include <dlfcn.h>

#include "pexolib/HelperClient.h"
#include "platform/office/WordAddinHost.h"
#include "platform/vcl/WindowlessDialogs.h"

namespace addins::word {

using namespace platform::vcl;

namespace {

DialogService* HostService()
{
    using platform::office::word::HostDialogsFunction;
    const auto hostDialogs =
        reinterpret_cast<HostDialogsFunction>(dlsym(RTLD_DEFAULT, platform::office::word::kHostDialogsExport));
    return hostDialogs ? hostDialogs() : nullptr;
}

// Qt boxes can be shown in the host's own process.
bool HostShowsQtBoxes()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) && WindowlessDialogs::DisplayAvailable();
}

}  // namespace

DialogService& AddinDialogs::Target()
{
    if (DialogService* service = HostService())
        return *service;
    if (HostShowsQtBoxes())
        return qt_;
    return console_;
}

Answer AddinDialogs::Message(const MessageRequest& request)
{
    if (DialogService* service = HostService())
        return service->Message(request);
    if (HostShowsQtBoxes())
        return qt_.Message(request);
    // Any other host: the library's helper program, beside the add-in, shows
    // the box with its buttons and gives the user's answer back.
    if (const auto program = pexo::helper::HelperProgram()) {
        if (const auto answer = pexo::helper::AskThroughHelper(*program, request))
            return *answer;
    }
    return console_.Message(request);
}

std::optional<std::string> AddinDialogs::Input(const InputRequest& request) { return Target().Input(request); }

std::optional<std::string> AddinDialogs::ChooseFile(const FileRequest& request)
{
    return Target().ChooseFile(request);
}

}  // namespace addins::word
