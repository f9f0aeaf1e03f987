#pragma once
// The user's own programs for document types, as the desktop's opener
// (xdg-open, xdg-mime) finds them, for tests of opening documents: stand-in
// programs registered in the process's own XDG folders. A stand-in is a
// script that records the arguments it was started with. While an object
// lives, the opener runs as on a plain desktop (no desktop session to ask,
// a display present, no browser and no mailcap to fall back on), so that a
// type without a registered program cannot be opened at all.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace kelvo::test {

class UserPrograms {
public:
    UserPrograms();
    ~UserPrograms();
    UserPrograms(const UserPrograms&) = delete;
    UserPrograms& operator=(const UserPrograms&) = delete;

    // Registers a stand-in named `program` as the default program of the
    // MIME type, through a desktop entry whose Exec line is the stand-in's
    // path followed by `arguments` (forgetting a run recorded before). A stand-in given `exitCode` records its
    // arguments and then ends with that code.
    void Register(const std::string& mimeType, const std::string& program, const std::string& arguments = "%U",
                  int exitCode = 0);

    // Whether the stand-in has run. Tests wait for it with their event loop
    // running, since the opener is watched from it.
    bool Ran(const std::string& program) const;
    // The arguments the stand-in was last started with; nothing when it has not run.
    std::optional<std::vector<std::string>> Arguments(const std::string& program) const;

private:
    std::filesystem::path Record(const std::string& program) const;
    void WriteDefaults();

    TempDir folder_;
    std::map<std::string, std::string> defaults_;  // MIME type -> desktop file id
    std::vector<std::filesystem::path> entries_;
    std::map<std::string, std::optional<std::string>> savedEnvironment_;
};

}  // namespace kelvo::test
