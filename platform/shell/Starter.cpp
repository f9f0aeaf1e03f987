#include "platform/shell/Starter.h"

#include "platform/shell/Programs.h"

namespace platform::shell {
namespace {

Starter*& Installed()
{
    static Starter* starter = nullptr;
    return starter;
}

SystemStarter& Fallback()
{
    static SystemStarter system;
    return system;
}

}  // namespace

Starter& CurrentStarter() { return Installed() ? *Installed() : Fallback(); }

Starter* SetStarter(Starter* starter)
{
    Starter* previous = Installed();
    Installed() = starter;
    return previous;
}

ShellResult StartProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingFolder)
{
    return CurrentStarter().StartProgram(program, args, workingFolder);
}

ShellResult OpenDocument(const std::string& target) { return CurrentStarter().OpenDocument(target); }

ShellResult SystemStarter::StartProgram(const std::string& program, const std::vector<std::string>& args,
                                        const std::string& workingFolder)
{
    return StartDetached(program, args, workingFolder);
}

ShellResult SystemStarter::OpenDocument(const std::string& target)
{
    if (target.empty())
        return ShellResult::Failed("nothing to open");
    ShellResult result = StartDetached("xdg-open", {target}, "");
    if (!result)
        result.message = "cannot open " + target + ": " + result.message;
    return result;
}

RecordingStarter::RecordingStarter() : previous_(SetStarter(this)) {}

RecordingStarter::~RecordingStarter() { SetStarter(previous_); }

ShellResult RecordingStarter::Answer(const std::string& path)
{
    if (results_.empty())
        return ShellResult::Done(path);
    ShellResult result = std::move(results_.front());
    results_.erase(results_.begin());
    return result;
}

ShellResult RecordingStarter::StartProgram(const std::string& program, const std::vector<std::string>& args,
                                           const std::string& workingFolder)
{
    programs_.push_back({ProgramFile(program), args, workingFolder});
    return Answer(programs_.back().program);
}

ShellResult RecordingStarter::OpenDocument(const std::string& target)
{
    documents_.push_back(target);
    return Answer(target);
}

void RecordingStarter::clear()
{
    results_.clear();
    programs_.clear();
    documents_.clear();
}

}  // namespace platform::shell
