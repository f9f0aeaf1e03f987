#pragma once
// The one way the system starts programs and opens documents and web
// addresses. Programs install the Qt starter (QtStarter, which opens
// documents through the desktop's handlers); tests install RecordingStarter
// to check what would have been started without starting it. Libraries use
// whatever their host installed, else the system starter.

#include <string>
#include <vector>

#include "platform/shell/ShellResult.h"

namespace platform::shell {

class Starter {
public:
    virtual ~Starter() = default;
    // Starts a program by argument vector in a working folder without waiting
    // for it; "X.exe" names start the executable X (see Programs.h).
    virtual ShellResult StartProgram(const std::string& program, const std::vector<std::string>& args,
                                     const std::string& workingFolder) = 0;
    // Opens a document (a path) or a web address ("scheme://...") with the
    // user's program for it.
    virtual ShellResult OpenDocument(const std::string& target) = 0;
};

// The installed starter (the system starter when none is installed).
Starter& CurrentStarter();
// Installs a starter; nullptr goes back to the system starter. Returns the previous one.
Starter* SetStarter(Starter* starter);

// Shorthands for the installed starter.
ShellResult StartProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingFolder);
ShellResult OpenDocument(const std::string& target);

// Starts programs with StartDetached and opens documents with xdg-open.
class SystemStarter : public Starter {
public:
    ShellResult StartProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::string& workingFolder) override;
    ShellResult OpenDocument(const std::string& target) override;
};

// Test double: records every request and starts nothing. Answers success
// unless a result was queued. Installs itself for its lifetime.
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
    ShellResult OpenDocument(const std::string& target) override;

    // The answer to the next request (of either kind).
    void QueueResult(ShellResult result) { results_.push_back(std::move(result)); }

    const std::vector<ProgramStart>& programs() const { return programs_; }
    const std::vector<std::string>& documents() const { return documents_; }
    void clear();

private:
    ShellResult Answer(const std::string& path);

    Starter* previous_;
    std::vector<ShellResult> results_;
    std::vector<ProgramStart> programs_;
    std::vector<std::string> documents_;
};

}  // namespace platform::shell
