#include "addins/word/AddinDialogs.h"

#include <QApplication>

#include <dlfcn.h>

#include "platform/office/WordAddinHost.h"
#include "platform/vcl/WindowlessDialogs.h"

namespace addins::word {

using namespace platform::vcl;

DialogService& AddinDialogs::Target()
{
    using platform::office::word::HostDialogsFunction;
    const auto hostDialogs =
        reinterpret_cast<HostDialogsFunction>(dlsym(RTLD_DEFAULT, platform::office::word::kHostDialogsExport));
    if (hostDialogs) {
        if (DialogService* service = hostDialogs())
            return *service;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && WindowlessDialogs::DisplayAvailable())
        return qt_;
    return console_;
}

Answer AddinDialogs::Message(const MessageRequest& request) { return Target().Message(request); }

std::optional<std::string> AddinDialogs::Input(const InputRequest& request) { return Target().Input(request); }

std::optional<std::string> AddinDialogs::ChooseFile(const FileRequest& request)
{
    return Target().ChooseFile(request);
}

}  // namespace addins::word
