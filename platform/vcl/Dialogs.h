#pragma once
// The dialog service: every message box, input box, question and file dialog
// of the system goes through it. Programs install the Qt implementation
// (QtDialogs); tests install RecordingDialogs to read the texts shown and to
// give answers. Libraries loaded into other programs use whatever service
// their host installed, else the console fallback.
//
// In texts, a CR ("\r") is a line break.

#include <optional>
#include <string>
#include <vector>

namespace platform::vcl {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, AbortRetryIgnore, RetryCancel, YesCancel };
enum class Icon { None, Information, Warning, Error, Question };
// Numbered as the original's message-box results.
enum class Answer { None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest {
    std::string text;
    std::string caption;  // empty: the application title
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    bool topmost = false;
};

struct InputRequest {
    std::string caption;
    std::string prompt;
    std::string value;  // the default text
};

enum class FileDialogKind { Open, Save, Folder };

struct FileRequest {
    FileDialogKind kind = FileDialogKind::Open;
    std::string caption;
    std::string folder;  // the folder to start in
    std::string filter;  // Qt filter text, e.g. "Maps (*.kelvopmap)"
    std::string name;    // suggested file name
};

class DialogService {
public:
    virtual ~DialogService() = default;
    virtual Answer Message(const MessageRequest& request) = 0;
    // The entered text, or nothing when cancelled.
    virtual std::optional<std::string> Input(const InputRequest& request) = 0;
    // The chosen path, or nothing when cancelled.
    virtual std::optional<std::string> ChooseFile(const FileRequest& request) = 0;
    // Several existing files chosen at once (an Open request), or nothing when
    // cancelled. The default asks for one file.
    virtual std::optional<std::vector<std::string>> ChooseFiles(const FileRequest& request);
    // Shows a message that asks nothing and returns at once, leaving it on
    // screen until the user closes it: for reports that must not hold up the
    // work that made them (the program goes on serving requests meanwhile).
    // The request's buttons are not used: the message has one OK button. The
    // default shows it as Message does.
    virtual void Notify(const MessageRequest& request);
};

// The installed service (the console fallback when none is installed).
DialogService& Dialogs();
// Installs a service; nullptr goes back to the fallback. Returns the previous one.
DialogService* SetDialogs(DialogService* service);

// Convenience forms of the original's calls.
void ShowMessage(const std::string& text);
// ShowMessage through Notify: returns at once.
void ShowMessageWithoutWaiting(const std::string& text);
Answer MessageDlg(const std::string& text, Icon icon, Buttons buttons);
Answer MessageBox(const std::string& text, const std::string& caption, Buttons buttons = Buttons::Ok,
                  Icon icon = Icon::None);
std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                    const std::string& value);

// Writes messages to standard error and answers with the first button.
class ConsoleDialogs : public DialogService {
public:
    Answer Message(const MessageRequest& request) override;
    std::optional<std::string> Input(const InputRequest& request) override;
    std::optional<std::string> ChooseFile(const FileRequest& request) override;
};

// Test double: records every request and answers from queues. With an empty
// queue a message gets the answer of its first button, an input or file
// request is cancelled; a message shown without waiting takes no answer.
// Installs itself for its lifetime.
class RecordingDialogs : public DialogService {
public:
    RecordingDialogs();
    ~RecordingDialogs() override;
    RecordingDialogs(const RecordingDialogs&) = delete;
    RecordingDialogs& operator=(const RecordingDialogs&) = delete;

    Answer Message(const MessageRequest& request) override;
    std::optional<std::string> Input(const InputRequest& request) override;
    std::optional<std::string> ChooseFile(const FileRequest& request) override;
    // Takes a queued list of files when there is one, else one queued file.
    std::optional<std::vector<std::string>> ChooseFiles(const FileRequest& request) override;
    void Notify(const MessageRequest& request) override;

    void QueueAnswer(Answer answer) { answers_.push_back(answer); }
    void QueueInput(std::optional<std::string> text) { inputs_.push_back(std::move(text)); }
    void QueueFile(std::optional<std::string> path) { files_.push_back(std::move(path)); }
    void QueueFiles(std::optional<std::vector<std::string>> paths) { fileLists_.push_back(std::move(paths)); }

    const std::vector<MessageRequest>& messages() const { return messages_; }
    const std::vector<InputRequest>& inputs() const { return inputRequests_; }
    const std::vector<FileRequest>& files() const { return fileRequests_; }
    // Texts of every message shown, in order.
    std::vector<std::string> texts() const;
    // The text of the last message, "" when none was shown.
    std::string last() const;
    // Texts of the messages shown without waiting (also among texts()), in order.
    const std::vector<std::string>& notices() const { return notices_; }
    void clear();

private:
    DialogService* previous_;
    std::vector<Answer> answers_;
    std::vector<std::optional<std::string>> inputs_;
    std::vector<std::optional<std::string>> files_;
    std::vector<std::optional<std::vector<std::string>>> fileLists_;
    std::vector<MessageRequest> messages_;
    std::vector<std::string> notices_;
    std::vector<InputRequest> inputRequests_;
    std::vector<FileRequest> fileRequests_;
};

// The answer of a request's first button.
Answer FirstButton(Buttons buttons);

// A box that waits for the user runs an event loop of its own, in which the
// program's other work goes on. What must know when that happens (the request
// server, which serves requests meanwhile) listens here; the services that
// wait mark each wait with a WaitingForUser.
class UserWaitListener {
public:
    virtual ~UserWaitListener() = default;
    virtual void UserWaitBegins() = 0;
    virtual void UserWaitEnds() = 0;
};
void AddUserWaitListener(UserWaitListener* listener);
void RemoveUserWaitListener(UserWaitListener* listener);

// Tells the listeners that the user is waited for, for its lifetime.
class WaitingForUser {
public:
    WaitingForUser();
    ~WaitingForUser();
    WaitingForUser(const WaitingForUser&) = delete;
    WaitingForUser& operator=(const WaitingForUser&) = delete;

private:
    // The listeners told at the start, so that each hears of the end as well.
    std::vector<UserWaitListener*> told_;
};

}  // namespace platform::vcl
