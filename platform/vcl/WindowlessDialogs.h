#pragma once
// The dialog service of programs without a window of their own (the link
// programs): the first request creates the Qt application object when none
// exists and shows a Qt dialog. Where no display can show one (no DISPLAY or
// WAYLAND_DISPLAY, or the offscreen platform), requests go to the console
// service instead, so the program never blocks on a box nobody can see.

#include <memory>

#include "platform/vcl/Dialogs.h"

class QApplication;

namespace platform::vcl {

class WindowlessDialogs : public DialogService {
public:
    WindowlessDialogs(int argc, char** argv);
    ~WindowlessDialogs() override;

    Answer Message(const MessageRequest& request) override;
    std::optional<std::string> Input(const InputRequest& request) override;
    std::optional<std::string> ChooseFile(const FileRequest& request) override;
    std::optional<std::vector<std::string>> ChooseFiles(const FileRequest& request) override;

    // True when a display is there to show dialogs on.
    static bool DisplayAvailable();

private:
    DialogService& Service();

    int argc_;
    char** argv_;
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<DialogService> qt_;
    ConsoleDialogs console_;
};

}  // namespace platform::vcl
