#pragma once
// A dialog service that lets a test drive a whole running program: every
// message is appended to a log file as one line (a CR in the text is written
// as the two characters "\r"), message answers are taken in turn from a list,
// input boxes and file dialogs are cancelled. A program installs it only when
// the environment asks for it (KELVO_DIALOG_LOG names the log file,
// KELVO_DIALOG_ANSWERS the answers: "yes,no,ok,cancel,..."), so a test can
// start the real program without a person at its message boxes. A test that
// needs a box left open sets KELVO_DIALOG_HOLD to its number (the first
// message is 1): that message is logged, then shown as the program shows it
// (SetShownBy) and waits there for an answer.

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Dialogs.h"

namespace platform::vcl {

class ScriptedDialogs : public DialogService {
public:
    ScriptedDialogs(std::string logFile, std::vector<Answer> answers);

    Answer Message(const MessageRequest& request) override;
    std::optional<std::string> Input(const InputRequest& request) override;
    std::optional<std::string> ChooseFile(const FileRequest& request) override;
    // Logged as a message; it takes no answer from the list.
    void Notify(const MessageRequest& request) override;

    // The service that shows the held message; none: it is answered as the others.
    void SetShownBy(DialogService* service) { shownBy_ = service; }
    // The number of the message to hold open (0: none).
    void HoldMessage(int number) { hold_ = number; }

    // The service the environment asks for, or nothing.
    static std::unique_ptr<ScriptedDialogs> FromEnvironment();
    // "yes,No,OK" -> the answers; unknown words are skipped.
    static std::vector<Answer> ParseAnswers(const std::string& text);

private:
    void Log(const std::string& line);

    std::string logFile_;
    std::vector<Answer> answers_;
    size_t next_ = 0;
    DialogService* shownBy_ = nullptr;
    int hold_ = 0;
    int messages_ = 0;
};

}  // namespace platform::vcl
