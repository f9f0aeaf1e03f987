#pragma once
// The result of a shell operation: whether it was done, the path it made or
// used, and, when it failed, a message saying why (for logs; the program shows
// its own texts to the user).

#include <string>

namespace platform::shell {

struct ShellResult {
    bool ok = false;
    std::string path;
    std::string message;

    explicit operator bool() const { return ok; }

    static ShellResult Done(std::string path) { return {true, std::move(path), {}}; }
    static ShellResult Failed(std::string message) { return {false, {}, std::move(message)}; }
};

}  // namespace platform::shell
