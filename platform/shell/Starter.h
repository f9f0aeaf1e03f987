#pragma once
// The one way the system starts programs and opens documents and web
// addresses. Programs install the Qt starter (QtStarter, which opens
// documents through the desktop's opener and hears how it ended); tests install RecordingStarter
// to check what would have been started without starting it. Libraries use
// whatever their host installed, else the system starter.

#include <functional>
#include <string>
#include <vector>

#include "platform/shell/ShellResult.h"

namespace platform::shell {

// What becomes of an opening after the call has returned; either may be
// empty. Starters that know at once call them before returning.
struct OpenReports {
    // The opener, or the program that took the document, ended with an
    // error: nothing could open it. `why` is for logs.
    std::function<void(const std::string& why)> failed;
    // OpenDocumentAtPage: the document went to a program, at its page (true)
    // or at its start (false).
    std::function<void(bool atPage)> handedOver;
};

class Starter {
public:
    virtual ~Starter() = default;
    // Starts a program by argument vector in a working folder without waiting
    // for it; "X.exe" names start the executable X (see Programs.h).
    virtual ShellResult StartProgram(const std::string& program, const std::vector<std::string>& args,
                                     const std::string& workingFolder) = 0;
    // Opens a document (a path) or a web address ("scheme://...") with the
    // user's program for it. A failure known at once is the result; one that
    // comes later (the opener ends with an error) goes to `reports.failed`.
    virtual ShellResult OpenDocument(const std::string& target, OpenReports reports) = 0;
    // Opens a document at a page (1 = the first) in the user's program for
    // its type when that program takes a page on its command line, else at
    // its start as OpenDocument does; `reports.handedOver` says which.
    virtual ShellResult OpenDocumentAtPage(const std::string& target, int page, OpenReports reports) = 0;
};

// The installed starter (the system starter when none is installed).
Starter& CurrentStarter();
// Installs a starter; nullptr goes back to the system starter. Returns the previous one.
Starter* SetStarter(Starter* starter);

// Shorthands for the installed starter.
ShellResult StartProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingFolder);
ShellResult OpenDocument(const std::string& target, OpenReports reports = {});
ShellResult OpenDocumentAtPage(const std::string& target, int page, OpenReports reports = {});

// Starts programs with StartDetached and opens documents with xdg-open,
// without looking at how the opener ends (it has no event loop to hear it
// in) and without pages.
class SystemStarter : public Starter {
public:
    ShellResult StartProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::string& workingFolder) override;
    ShellResult OpenDocument(const std::string& target, OpenReports reports) override;
    ShellResult OpenDocumentAtPage(const std::string& target, int page, OpenReports reports) override;
};

// Test double: records every request and starts nothing. Answers success
// unless a result was queued; an opening reports at once how it went on
// (handed over at its page unless told otherwise; failed when a late
// failure was queued). Installs itself for its lifetime.
class RecordingStarter : public Starter {
public:
    struct ProgramStart {
        std::string program;  // as it would be started: "X.exe" already mapped to X
        std::vector<std::string> args;
        std::string workingFolder;
    };

    RecordingStarter();
    ~RecordingStarter() override;
    RecordingStarter(const RecordingStarter&) = delete;
    RecordingStarter& operator=(const RecordingStarter&) = delete;

    ShellResult StartProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::string& workingFolder) override;
    ShellResult OpenDocument(const std::string& target, OpenReports reports) override;
    ShellResult OpenDocumentAtPage(const std::string& target, int page, OpenReports reports) override;

    // The answer to the next request (of either kind).
    void QueueResult(ShellResult result) { results_.push_back(std::move(result)); }
    // The next opening starts, then reports that it failed for this reason.
    void QueueLateFailure(std::string why) { lateFailures_.push_back(std::move(why)); }
    // Whether the user's viewer takes a page (true unless set).
    void SetViewerTakesPages(bool takes) { viewerTakesPages_ = takes; }

    const std::vector<ProgramStart>& programs() const { return programs_; }
    // Every document and web address opened, in order, and the page asked
    // for with each (0 for an opening without a page).
    const std::vector<std::string>& documents() const { return documents_; }
    const std::vector<int>& pages() const { return pages_; }
    void clear();

private:
    ShellResult Answer(const std::string& path);
    ShellResult Open(const std::string& target, int page, bool atPage, const OpenReports& reports);

    Starter* previous_;
    std::vector<ShellResult> results_;
    std::vector<std::string> lateFailures_;
    bool viewerTakesPages_ = true;
    std::vector<ProgramStart> programs_;
    std::vector<std::string> documents_;
    std::vector<int> pages_;
};

}  // namespace platform::shell
