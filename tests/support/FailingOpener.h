#pragma once
// For its lifetime, documents, folders and web addresses open through the
// desktop's opener as in the program (the Qt starter), and the opener found
// in PATH is one that fails the way xdg-open does when no program on the
// system can open what it is given. Header only: the test links the starter.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/shell/QtStarter.h"
#include "tests/support/TestSupport.h"

namespace kelvo::test {

class FailingOpener {
public:
    FailingOpener() : previous_(platform::shell::SetStarter(&starter_))
    {
        const std::filesystem::path opener = folder_ / "xdg-open";
        WriteFile(opener, "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        ::setenv("PATH", (folder_.str() + ":" + savedPath_).c_str(), 1);
    }
    ~FailingOpener()
    {
        ::setenv("PATH", savedPath_.c_str(), 1);
        platform::shell::SetStarter(previous_);
    }
    FailingOpener(const FailingOpener&) = delete;
    FailingOpener& operator=(const FailingOpener&) = delete;

private:
    TempDir folder_;
    platform::shell::QtStarter starter_;
    platform::shell::Starter* previous_;
    std::string savedPath_;
};

}  // namespace kelvo::test
