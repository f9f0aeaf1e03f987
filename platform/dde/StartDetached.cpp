/*
 * Starts a program through a double fork: the caller's child calls setsid, forks the grandchild
 * that runs the program and exits at once, so the caller reaps it straight away and the program
 * never becomes the caller's child. FindProgram resolves the name before any fork. A close-on-exec
 * pipe reports the outcome: it reaches end of file when exec succeeds, and otherwise carries the
 * errno of the failed second fork, chdir or exec.
 */
#include "platform/dde/StartDetached.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to execve, so the program inherits the caller's environment.
extern char** environ;

namespace platform::dde {
namespace {

// A directory fails S_ISREG even when its execute bit lets access() pass.
bool IsExecutableFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string FindProgram(const std::string& name)
{
    // A name with a slash is used as a path and never searched for; an empty result means not
    // found.
    if (name.find('/') != std::string::npos)
        return IsExecutableFile(name) ? name : std::string();
    const char* path = std::getenv("PATH");
    // An unset or empty PATH falls back to this fixed list.
    std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // The bound includes size() so that a trailing colon yields one more, empty entry: "/bin:"
    // gives "/bin", then "" which is tried as "./name".
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = dirs.substr(start, end - start);
        const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        if (IsExecutableFile(candidate))
            return candidate;
        start = end + 1;
    }
    return {};
}

// Only async-signal-safe calls between fork and exec: the caller may be a
// multi-threaded host program.
[[noreturn]] void RunGrandchild(const char* program, char* const* argv, const char* folder, int reportFd)
{
    // exec keeps the signal mask, so the mask inherited from the forking thread is cleared.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Descriptors of the caller (its sockets among them) stay with the caller.
    if (reportFd > 3)
        ::close_range(3, static_cast<unsigned>(reportFd) - 1, 0);
    ::close_range(static_cast<unsigned>(reportFd) + 1, ~0U, 0);
    // When standard input was closed, open returns 0 and the descriptor is already in place, so it
    // is not closed.
    const int null = ::open("/dev/null", O_RDONLY);
    if (null >= 0) {
        ::dup2(null, STDIN_FILENO);
        if (null != STDIN_FILENO)
            ::close(null);
    }
    // An empty folder keeps the caller's folder; a chdir failure reaches the caller as errno, for
    // example ENOENT shown as "No such file".
    if (*folder && ::chdir(folder) != 0) {
        const int err = errno;
        [[maybe_unused]] const ssize_t n = ::write(reportFd, &err, sizeof(err));
        ::_exit(127);
    }
    ::execve(program, argv, environ);
    // execve returns only on failure.
    const int err = errno;
    [[maybe_unused]] const ssize_t n = ::write(reportFd, &err, sizeof(err));
    ::_exit(127);
}

}  // namespace

bool StartDetached(const std::vector<std::string>& commandLine, std::string* error, const std::string& workingFolder)
{
    if (commandLine.empty() || commandLine[0].empty()) {
        if (error)
            *error = "no program to start";
        return false;
    }
    const std::string program = FindProgram(commandLine[0]);
    if (program.empty()) {
        if (error)
            *error = "cannot find the program " + commandLine[0];
        return false;
    }
    // The pointers refer to the strings in commandLine; the forked processes see the same
    // addresses in their copies of memory.
    std::vector<char*> argv;
    for (const auto& arg : commandLine)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    int report[2];
    // With O_CLOEXEC the grandchild's write end closes on a successful exec, which the caller
    // reads as end of file.
    if (::pipe2(report, O_CLOEXEC) != 0) {
        if (error)
            *error = std::string("cannot start ") + program + ": " + std::strerror(errno);
        return false;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        ::setsid();
        // The child exits right after this fork; the grandchild is left running in the new
        // session.
        const pid_t grandchild = ::fork();
        if (grandchild == 0)
            RunGrandchild(program.c_str(), argv.data(), workingFolder.c_str(), report[1]);
        if (grandchild < 0) {
            const int err = errno;
            [[maybe_unused]] const ssize_t n = ::write(report[1], &err, sizeof(err));
        }
        ::_exit(0);
    }
    ::close(report[1]);
    int err = child < 0 ? errno : 0;
    if (child > 0) {
        // Retried on EINTR so that the short-lived child is always reaped.
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        // The report pipe closes on a successful exec; otherwise it carries errno.
        ssize_t n;
        // Blocks until every write end is closed: the caller's at once, the child's on _exit and
        // the grandchild's on exec or _exit.
        do
            n = ::read(report[0], &err, sizeof(err));
        while (n < 0 && errno == EINTR);
        // Anything but a whole int, including end of file, counts as a successful exec.
        if (n != static_cast<ssize_t>(sizeof(err)))
            err = 0;
    }
    ::close(report[0]);
    if (err != 0) {
        if (error)
            *error = "cannot start " + program + ": " + std::strerror(err);
        return false;
    }
    return true;
}

}  // namespace platform::dde
