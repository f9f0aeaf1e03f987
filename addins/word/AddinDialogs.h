#pragma once
// The dialog service of the Word add-in, which lives in its host's process:
// the host's own service when the host exports one (KelvoHostDialogs, see
// platform/office/WordAddinHost.h), else Qt boxes where the host has a Qt
// application and a display. In any other host a message goes to the helper
// program PexoHelper beside the add-in, which shows it with its buttons (or
// answers it as the scripted dialogs of a test say, see
// platform/vcl/ScriptedDialogs.h); without the helper, and for input boxes
// and file dialogs, to the console. Chosen afresh for every request.

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/QtDialogs.h"

namespace addins::word {

class AddinDialogs : public platform::vcl::DialogService {
public:
    platform::vcl::Answer Message(const platform::vcl::MessageRequest& request) override;
    std::optional<std::string> Input(const platform::vcl::InputRequest& request) override;
    std::optional<std::string> ChooseFile(const platform::vcl::FileRequest& request) override;

private:
    platform::vcl::DialogService& Target();

    platform::vcl::QtDialogs qt_;
    platform::vcl::ConsoleDialogs console_;
};

}  // namespace addins::word
