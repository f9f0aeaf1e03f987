#pragma once
// Starts a program detached from the caller (its own session, standard input
// from /dev/null, never a zombie of the caller), with an argument vector and
// without a shell. Used by a DDE client to start a service application.

#include <string>
#include <vector>

namespace platform::dde {

// True once the program has been started (its exec succeeded). The first
// element is a path, or a name looked up in PATH. The program runs in
// `workingFolder`, or in the caller's current folder when that is empty.
bool StartDetached(const std::vector<std::string>& commandLine, std::string* error = nullptr,
                   const std::string& workingFolder = {});

}  // namespace platform::dde
