/*
 * Holds the one installed dialog service and the list of listeners told when a box waits for the
 * user. Dialogs() hands out the installed service or a console fallback; SetDialogs swaps it and
 * returns the old one, which RecordingDialogs uses to install itself for its lifetime and restore
 * the previous one. The convenience calls build a MessageRequest or InputRequest and pass it to
 * the current service. WaitingForUser notifies the listeners around a wait.
 */
#include "platform/vcl/Dialogs.h"

#include <algorithm>
#include <cstdio>

namespace platform::vcl {
namespace {

// A function-local static, created on first use; returned by reference so SetDialogs can assign to
// it.
DialogService*& Installed()
{
    static DialogService* service = nullptr;
    return service;
}

ConsoleDialogs& Fallback()
{
    static ConsoleDialogs console;
    return console;
}

std::vector<UserWaitListener*>& Listeners()
{
    static std::vector<UserWaitListener*> listeners;
    return listeners;
}

}  // namespace

void AddUserWaitListener(UserWaitListener* listener)
{
    // Null and already listed listeners are ignored, so each appears at most once.
    if (listener && std::find(Listeners().begin(), Listeners().end(), listener) == Listeners().end())
        Listeners().push_back(listener);
}

// Removes every entry equal to the listener; an absent one is no error.
void RemoveUserWaitListener(UserWaitListener* listener) { std::erase(Listeners(), listener); }

// The list is copied now, so a listener added during the wait hears neither the start nor the end.
WaitingForUser::WaitingForUser() : told_(Listeners())
{
    for (UserWaitListener* listener : told_)
        listener->UserWaitBegins();
}

WaitingForUser::~WaitingForUser()
{
    // Innermost first; a listener that has gone meanwhile hears nothing more.
    for (auto it = told_.rbegin(); it != told_.rend(); ++it) {
        // Only listeners still registered are called, so one removed during the wait is not
        // touched.
        if (std::find(Listeners().begin(), Listeners().end(), *it) != Listeners().end())
            (*it)->UserWaitEnds();
    }
}

DialogService& Dialogs()
{
    // A null installation falls back to the console service.
    return Installed() ? *Installed() : Fallback();
}

DialogService* SetDialogs(DialogService* service)
{
    // Returning the previous service lets the caller reinstall it later.
    DialogService* previous = Installed();
    Installed() = service;
    return previous;
}

Answer FirstButton(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
    case Buttons::YesCancel:
        return Answer::Yes;
    case Buttons::AbortRetryIgnore:
        return Answer::Abort;
    case Buttons::RetryCancel:
        return Answer::Retry;
    }
    // Reached only for a value outside the enumerators.
    return Answer::Ok;
}

void ShowMessage(const std::string& text)
{
    Dialogs().Message({text, {}, Buttons::Ok, Icon::None, false});
}

void ShowMessageWithoutWaiting(const std::string& text)
{
    Dialogs().Notify({text, {}, Buttons::Ok, Icon::None, false});
}

Answer MessageDlg(const std::string& text, Icon icon, Buttons buttons)
{
    return Dialogs().Message({text, {}, buttons, icon, false});
}

Answer MessageBox(const std::string& text, const std::string& caption, Buttons buttons, Icon icon)
{
    return Dialogs().Message({text, caption, buttons, icon, false});
}

std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt, const std::string& value)
{
    return Dialogs().Input({caption, prompt, value});
}

Answer ConsoleDialogs::Message(const MessageRequest& request)
{
    // The text is copied so the request stays unchanged; each CR becomes a newline, so "\r\n"
    // prints two.
    std::string text = request.text;
    for (char& c : text)
        if (c == '\r')
            c = '\n';
    // The caption and ": " are written only when a caption is given.
    std::fprintf(stderr, "%s%s%s\n", request.caption.c_str(), request.caption.empty() ? "" : ": ", text.c_str());
    return FirstButton(request.buttons);
}

// The default asks for one file and wraps it in a one-element list; cancelling gives nothing.
std::optional<std::vector<std::string>> DialogService::ChooseFiles(const FileRequest& request)
{
    auto one = ChooseFile(request);
    if (!one)
        return std::nullopt;
    return std::vector<std::string>{*one};
}

// The buttons are forced to OK and the call goes through Message, so this default waits as Message
// does.
void DialogService::Notify(const MessageRequest& request)
{
    MessageRequest shown = request;
    shown.buttons = Buttons::Ok;
    Message(shown);
}

// The console takes no input: each request is cancelled.
std::optional<std::string> ConsoleDialogs::Input(const InputRequest&) { return std::nullopt; }

std::optional<std::string> ConsoleDialogs::ChooseFile(const FileRequest&) { return std::nullopt; }

// previous_ is set by installing this object, and the destructor puts it back.
RecordingDialogs::RecordingDialogs() : previous_(SetDialogs(this)) {}

RecordingDialogs::~RecordingDialogs() { SetDialogs(previous_); }

// Each message is recorded, whether its answer comes from the queue or from its first button.
Answer RecordingDialogs::Message(const MessageRequest& request)
{
    messages_.push_back(request);
    if (answers_.empty())
        return FirstButton(request.buttons);
    const Answer answer = answers_.front();
    answers_.erase(answers_.begin());
    return answer;
}

std::optional<std::string> RecordingDialogs::Input(const InputRequest& request)
{
    inputRequests_.push_back(request);
    if (inputs_.empty())
        return std::nullopt;
    auto value = inputs_.front();
    inputs_.erase(inputs_.begin());
    return value;
}

std::optional<std::string> RecordingDialogs::ChooseFile(const FileRequest& request)
{
    fileRequests_.push_back(request);
    if (files_.empty())
        return std::nullopt;
    auto value = files_.front();
    files_.erase(files_.begin());
    return value;
}

// With no list queued, the base version calls ChooseFile, which records the request and takes from
// the single-file queue, so the request is recorded once either way.
std::optional<std::vector<std::string>> RecordingDialogs::ChooseFiles(const FileRequest& request)
{
    if (fileLists_.empty())
        return DialogService::ChooseFiles(request);
    fileRequests_.push_back(request);
    auto value = fileLists_.front();
    fileLists_.erase(fileLists_.begin());
    return value;
}

// Recorded among the messages with its buttons as OK and also among the notices; no queued answer
// is used.
void RecordingDialogs::Notify(const MessageRequest& request)
{
    messages_.push_back(request);
    messages_.back().buttons = Buttons::Ok;
    notices_.push_back(request.text);
}

std::vector<std::string> RecordingDialogs::texts() const
{
    std::vector<std::string> out;
    for (const auto& m : messages_)
        out.push_back(m.text);
    return out;
}

std::string RecordingDialogs::last() const { return messages_.empty() ? std::string() : messages_.back().text; }

// Empties the queues and the records; the installation is left as it is.
void RecordingDialogs::clear()
{
    answers_.clear();
    inputs_.clear();
    files_.clear();
    fileLists_.clear();
    messages_.clear();
    notices_.clear();
    inputRequests_.clear();
    fileRequests_.clear();
}

}  // namespace platform::vcl
