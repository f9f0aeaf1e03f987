/*
 * Keeps one process-wide installed starter, with a lazily made `SystemStarter` used while none is
 * installed; the free functions forward to whichever is current. The pointer is read and written
 * without locking. `RecordingStarter` installs itself on construction and puts back the previous
 * starter on destruction, so nested recorders must end in reverse order.
 */
#include "platform/shell/Starter.h"

#include "platform/shell/Programs.h"

namespace platform::shell {
namespace {

Starter*& Installed()
{
    // A function-local static is set up on first use, whatever order the translation units
    // initialize in.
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
    // The caller keeps the returned pointer to put it back later.
    Installed() = starter;
    return previous;
}

ShellResult StartProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingFolder)
{
    return CurrentStarter().StartProgram(program, args, workingFolder);
}

ShellResult OpenDocument(const std::string& target, OpenReports reports)
{
    return CurrentStarter().OpenDocument(target, std::move(reports));
}

ShellResult OpenDocumentAtPage(const std::string& target, int page, OpenReports reports)
{
    return CurrentStarter().OpenDocumentAtPage(target, page, std::move(reports));
}

ShellResult SystemStarter::StartProgram(const std::string& program, const std::vector<std::string>& args,
                                        const std::string& workingFolder)
{
    return StartDetached(program, args, workingFolder);
}

ShellResult SystemStarter::OpenDocument(const std::string& target, OpenReports)
{
    if (target.empty())
        return ShellResult::Failed("nothing to open");
    // No working folder is given, so the current one is kept; only a failure to start xdg-open is
    // seen, and `reports` is not used.
    ShellResult result = StartDetached("xdg-open", {target}, "");
    if (!result)
        result.message = "cannot open " + target + ": " + result.message;
    return result;
}

ShellResult SystemStarter::OpenDocumentAtPage(const std::string& target, int, OpenReports reports)
{
    ShellResult result = OpenDocument(target, reports);
    // Pages are not supported, so a successful opening is always reported as at its start.
    if (result && reports.handedOver)
        reports.handedOver(false);
    return result;
}

// `previous_` is filled by installing this object, so the recorder is current from the end of
// construction.
RecordingStarter::RecordingStarter() : previous_(SetStarter(this)) {}

// Restores the starter that was current at construction, not necessarily the system starter.
RecordingStarter::~RecordingStarter() { SetStarter(previous_); }

ShellResult RecordingStarter::Answer(const std::string& path)
{
    // Queued results are used first in, first out; with none queued, every request succeeds with
    // the given path.
    if (results_.empty())
        return ShellResult::Done(path);
    ShellResult result = std::move(results_.front());
    results_.erase(results_.begin());
    return result;
}

ShellResult RecordingStarter::StartProgram(const std::string& program, const std::vector<std::string>& args,
                                           const std::string& workingFolder)
{
    // The mapped name is recorded, so "tool.exe" is stored as "tool".
    programs_.push_back({ProgramFile(program), args, workingFolder});
    return Answer(programs_.back().program);
}

ShellResult RecordingStarter::OpenDocument(const std::string& target, OpenReports reports)
{
    // `atPage` false means `handedOver` is never called for a plain opening, and page 0 is
    // recorded.
    return Open(target, 0, false, reports);
}

ShellResult RecordingStarter::OpenDocumentAtPage(const std::string& target, int page, OpenReports reports)
{
    return Open(target, page, true, reports);
}

ShellResult RecordingStarter::Open(const std::string& target, int page, bool atPage, const OpenReports& reports)
{
    documents_.push_back(target);
    pages_.push_back(page);
    ShellResult result = Answer(target);
    // A queued failure returns before any report, and the late-failure queue is left untouched.
    if (!result)
        return result;
    if (atPage && reports.handedOver)
        reports.handedOver(page > 0 && viewerTakesPages_);
    // A queued late failure is used up even when `reports.failed` is empty.
    if (!lateFailures_.empty()) {
        const std::string why = std::move(lateFailures_.front());
        lateFailures_.erase(lateFailures_.begin());
        if (reports.failed)
            reports.failed(why);
    }
    return result;
}

void RecordingStarter::clear()
{
    results_.clear();
    lateFailures_.clear();
    // Back to the default, as for a new recorder; the installation is kept.
    viewerTakesPages_ = true;
    programs_.clear();
    documents_.clear();
    pages_.clear();
}

}  // namespace platform::shell
