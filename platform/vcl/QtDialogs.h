#pragma once
// The Qt implementation of the dialog service (Dialogs.h): message boxes,
// input boxes and file dialogs. The desktop program installs it at start.

#include <QString>

#include "platform/vcl/Dialogs.h"

namespace platform::vcl {

// A text of the system as a dialog shows it: each CR (alone or before a LF)
// is a line break.
QString DialogText(const std::string& text);

// `text` with places to break (zero-width spaces) in each run of more than
// 30 characters without a space: after each path separator and after every
// 30 characters, so that a long path or name wraps inside a box's width.
QString WithBreaks(const QString& text);

class QtDialogs : public DialogService {
public:
    // A box with the request's buttons and icon, titled with the caption or,
    // without one, the application title; modal, the first button the default.
    Answer Message(const MessageRequest& request) override;
    // The same box with an OK button, not modal: shown, and left to the user.
    void Notify(const MessageRequest& request) override;
    std::optional<std::string> Input(const InputRequest& request) override;
    std::optional<std::string> ChooseFile(const FileRequest& request) override;
    std::optional<std::vector<std::string>> ChooseFiles(const FileRequest& request) override;
};

}  // namespace platform::vcl
