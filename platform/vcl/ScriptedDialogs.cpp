/*
 * Stands in for the dialogs in a test run: every request is appended to the log file as one line,
 * message answers come in order from a list, and the other requests are cancelled. FromEnvironment
 * builds the service from environment variables, with ParseAnswers turning the answer text into
 * the list. A message whose number matches the held one goes to the service set by SetShownBy and
 * takes no answer from the list.
 */
#include "platform/vcl/ScriptedDialogs.h"

#include <cstdlib>
#include <fstream>

namespace platform::vcl {
namespace {

std::string Lower(std::string s)
{
    // Only ASCII letters are lowered; other bytes pass unchanged.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string OneLine(const std::string& text)
{
    std::string out;
    // A CR becomes a backslash and "r", a LF a backslash and "n", so a text with line breaks stays
    // on one log line.
    for (char c : text) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

}  // namespace

ScriptedDialogs::ScriptedDialogs(std::string logFile, std::vector<Answer> answers)
    : logFile_(std::move(logFile)), answers_(std::move(answers))
{
}

void ScriptedDialogs::Log(const std::string& line)
{
    // Opened for appending and closed for each line, so the line is in the file when the call
    // returns; binary mode writes the '\n' untranslated.
    std::ofstream out(logFile_, std::ios::app | std::ios::binary);
    out << line << '\n';
}

Answer ScriptedDialogs::Message(const MessageRequest& request)
{
    Log(OneLine(request.text));
    // The counter rises on every message, so a hold_ of 0 never matches.
    if (++messages_ == hold_ && shownBy_)
        return shownBy_->Message(request);
    // Once the list is used up, each message gets what FirstButton gives for its buttons.
    return next_ < answers_.size() ? answers_[next_++] : FirstButton(request.buttons);
}

void ScriptedDialogs::Notify(const MessageRequest& request)
{
    // Logged but not counted, so the held number counts only messages that ask for an answer.
    Log(OneLine(request.text));
}

std::optional<std::string> ScriptedDialogs::Input(const InputRequest& request)
{
    Log("input: " + OneLine(request.caption) + ": " + OneLine(request.prompt));
    return std::nullopt;
}

std::optional<std::string> ScriptedDialogs::ChooseFile(const FileRequest& request)
{
    Log("file: " + OneLine(request.caption));
    return std::nullopt;
}

std::vector<Answer> ScriptedDialogs::ParseAnswers(const std::string& text)
{
    std::vector<Answer> answers;
    size_t start = 0;
    // "<=" lets a trailing comma give one more, empty word, which is skipped: "yes," gives just
    // Yes, and an empty text gives no answers.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        // Words are not trimmed, so " no" with a leading blank is skipped as unknown.
        const std::string word = Lower(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (word == "ok")
            answers.push_back(Answer::Ok);
        else if (word == "cancel")
            answers.push_back(Answer::Cancel);
        else if (word == "yes")
            answers.push_back(Answer::Yes);
        else if (word == "no")
            answers.push_back(Answer::No);
        else if (word == "abort")
            answers.push_back(Answer::Abort);
        else if (word == "retry")
            answers.push_back(Answer::Retry);
        else if (word == "ignore")
            answers.push_back(Answer::Ignore);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return answers;
}

std::unique_ptr<ScriptedDialogs> ScriptedDialogs::FromEnvironment()
{
    const char* log = std::getenv("KELVO_DIALOG_LOG");
    // Without a non-empty log path this returns null and no scripted service is made.
    if (!log || !*log)
        return nullptr;
    const char* answers = std::getenv("KELVO_DIALOG_ANSWERS");
    auto dialogs = std::make_unique<ScriptedDialogs>(log, ParseAnswers(answers ? answers : ""));
    // atoi gives 0 for text that is not a number, which holds no message.
    if (const char* hold = std::getenv("KELVO_DIALOG_HOLD"); hold && *hold)
        dialogs->HoldMessage(std::atoi(hold));
    return dialogs;
}

}  // namespace platform::vcl
