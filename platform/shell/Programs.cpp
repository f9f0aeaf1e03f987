/*
 * Finds programs and starts them in three ways. FindProgram maps a name through ProgramFile, which
 * drops ".exe" and resolves a missing path without regard to case, then searches the working
 * folder and PATH. StartDetached forks twice so the program runs in its own session under init,
 * and learns of a failed chdir, fork or exec through a close-on-exec pipe. RunProgram and
 * RunProgramWithin start a child through SpawnChild (posix_spawn) and wait for it; the bounded
 * form also collects its standard output and kills its process group when the time limit passes.
 */
#include "platform/shell/Programs.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/paths/Paths.h"

extern char** environ;

namespace platform::shell {
namespace {

namespace paths = platform::paths;

// The string must be longer than the suffix, so a name that is only ".exe" is left as it is.
bool EndsWithNoCase(std::string_view s, std::string_view suffix)
{
    return s.size() > suffix.size() && paths::EqualNoCase(s.substr(s.size() - suffix.size()), suffix);
}

bool IsExecutableFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string ErrorText(int error) { return std::strerror(error); }

// What the grandchild reports through the pipe when it cannot run the program.
struct ChildFailure {
    int stage;  // 1 entering the working folder, 2 exec, 3 fork
    int error;
};

// Only write and _exit are used, as they may be called after fork; _exit also skips the atexit
// handlers and stdio buffers the child inherited. When the intermediate child reports a failed
// fork, the 127 makes its exit status nonzero as well.
[[noreturn]] void ReportAndExit(int fd, int stage, int error)
{
    const ChildFailure failure{stage, error};
    [[maybe_unused]] const ssize_t n = ::write(fd, &failure, sizeof failure);
    ::_exit(127);
}

}  // namespace

// Example: "tools/Viewer.EXE" becomes "tools/Viewer", and if that path does not exist
// ResolveNoCase is asked for a matching one. A bare name is only stripped, since FindProgram
// searches PATH for it.
std::string ProgramFile(std::string_view name)
{
    std::string mapped(name);
    if (EndsWithNoCase(paths::FileName(name), ".exe"))
        mapped.resize(mapped.size() - 4);
    if (mapped.find('/') != std::string::npos && !paths::PathExists(mapped))
        mapped = paths::ResolveNoCase(mapped);
    return mapped;
}

// Example: "plugins/Render.dll" becomes "plugins/libRender.so"; a name without a ".dll" ending
// comes back unchanged.
std::string LibraryFile(std::string_view name)
{
    const std::string file = paths::FileName(name);
    if (!EndsWithNoCase(file, ".dll"))
        return std::string(name);
    return paths::FolderWithSep(name) + "lib" + file.substr(0, file.size() - 4) + ".so";
}

ShellResult FindProgram(std::string_view program, std::string_view workingFolder)
{
    if (program.empty())
        return ShellResult::Failed("no program was named");
    std::string candidate;
    // A bare name is looked for in the working folder first, then in each PATH folder in order;
    // the first regular file with execute permission wins. Empty PATH entries are skipped, and a
    // PATH that is set but empty searches nothing.
    if (program.find('/') == std::string_view::npos) {
        if (!workingFolder.empty()) {
            const std::string local = ProgramFile(paths::Join(workingFolder, program));
            if (IsExecutableFile(local))
                return ShellResult::Done(local);
        }
        const std::string name = ProgramFile(program);
        const char* pathVar = std::getenv("PATH");
        std::string_view dirs = pathVar ? pathVar : "/usr/local/bin:/usr/bin:/bin";
        while (!dirs.empty()) {
            const auto colon = dirs.find(':');
            const std::string_view dir = dirs.substr(0, colon);
            if (!dir.empty() && IsExecutableFile(paths::Join(dir, name)))
                return ShellResult::Done(paths::Join(dir, name));
            if (colon == std::string_view::npos)
                break;
            dirs.remove_prefix(colon + 1);
        }
        return ShellResult::Failed("cannot find the program " + std::string(program));
    }
    // A path starting with "/", or any path when no working folder is given, is used as it stands;
    // other paths with a slash are joined to the working folder. A missing file and one that is
    // not executable get different messages.
    candidate = program.front() == '/' || workingFolder.empty() ? ProgramFile(program)
                                                                 : ProgramFile(paths::Join(workingFolder, program));
    if (!paths::PathExists(candidate))
        return ShellResult::Failed("cannot find the program " + candidate);
    if (!IsExecutableFile(candidate))
        return ShellResult::Failed(candidate + " is not an executable program");
    return ShellResult::Done(candidate);
}

ShellResult StartDetached(std::string_view program, const std::vector<std::string>& args,
                          std::string_view workingFolder)
{
    if (!workingFolder.empty() && !paths::DirectoryExists(workingFolder))
        return ShellResult::Failed("the working folder " + std::string(workingFolder) + " does not exist");
    ShellResult found = FindProgram(program, workingFolder);
    if (!found)
        return found;

    // Everything the children need is prepared here: between fork and exec
    // only async-signal-safe calls are allowed.
    const std::string path = found.path;
    const std::string folder(workingFolder);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // An empty mask made before fork; the grandchild installs it so that no signal the caller had
    // blocked stays blocked in the program.
    sigset_t noSignals;
    sigemptyset(&noSignals);

    int pipeFds[2];
    // Both ends are close-on-exec: a successful execve closes the grandchild's write end, so the
    // parent's read sees end of file with no data.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return ShellResult::Failed("cannot start " + path + ": " + ErrorText(errno));

    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return ShellResult::Failed("cannot start " + path + ": " + ErrorText(error));
    }
    if (child == 0) {
        // The intermediate child starts the program in a new session and
        // leaves at once, so the program is adopted by init and never
        // becomes a zombie of this process.
        ::close(pipeFds[0]);
        ::setsid();
        // The grandchild is in the new session made by setsid, so the program has no controlling
        // terminal from this process and is outside its process group.
        const pid_t grandchild = ::fork();
        if (grandchild < 0)
            ReportAndExit(pipeFds[1], 3, errno);
        if (grandchild > 0)
            ::_exit(0);
        // Signal dispositions and the blocked mask survive fork; the program starts with default
        // handling and nothing blocked.
        for (int sig = 1; sig < NSIG; ++sig)
            if (sig != SIGKILL && sig != SIGSTOP)
                ::signal(sig, SIG_DFL);
        ::sigprocmask(SIG_SETMASK, &noSignals, nullptr);
        // A failed chdir is reported as stage 1 so the parent's message can name the folder.
        if (!folder.empty() && ::chdir(folder.c_str()) != 0)
            ReportAndExit(pipeFds[1], 1, errno);
        // Descriptors of this process (sockets, databases) stay out of the program.
        ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        ::execve(path.c_str(), argv.data(), environ);
        // close_range only marks descriptors close-on-exec, so the pipe still works here when
        // execve fails and its errno is sent as stage 2.
        ReportAndExit(pipeFds[1], 2, errno);
    }

    ::close(pipeFds[1]);
    int status = 0;
    // Reaps the intermediate child, which exits right after its fork; an interrupted wait is
    // retried.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes without data when exec succeeded (close-on-exec).
    ChildFailure failure{};
    ssize_t n;
    // read returns once every write end is closed: the intermediate child's by its exit, the
    // grandchild's by a successful exec or by its exit after a report. A full ChildFailure means
    // failure; no data means the program was started.
    while ((n = ::read(pipeFds[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    ::close(pipeFds[0]);
    if (n == static_cast<ssize_t>(sizeof failure)) {
        if (failure.stage == 1)
            return ShellResult::Failed("cannot enter the working folder " + folder + ": " + ErrorText(failure.error));
        return ShellResult::Failed("cannot start " + path + ": " + ErrorText(failure.error));
    }
    // Without a report, a nonzero exit or a signal death of the intermediate child still counts as
    // a failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return ShellResult::Failed("cannot start " + path);
    return ShellResult::Done(path);
}

namespace {

// Starts the program as a child of this process; with `outputFd` >= 0 its
// standard output goes there, its standard input comes from /dev/null and it
// leads a process group of its own (so that it can be ended with whatever it
// started). 0 with `message` set when it cannot be started.
pid_t SpawnChild(std::string_view program, const std::vector<std::string>& args, std::string_view workingFolder,
                 int outputFd, std::string& message)
{
    if (!workingFolder.empty() && !paths::DirectoryExists(workingFolder)) {
        message = "the working folder " + std::string(workingFolder) + " does not exist";
        return 0;
    }
    const ShellResult found = FindProgram(program, workingFolder);
    if (!found) {
        message = found.message;
        return 0;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(found.path.c_str()));
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string folder(workingFolder);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    if (outputFd >= 0) {
        // The dup2 copy of the close-on-exec pipe end on descriptor 1 does not carry the flag, so
        // the program's standard output reaches the pipe.
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (outputFd >= 0) {
        // Process group 0 means the child's own pid, so kill(-pid) in RunProgramWithin reaches the
        // program and what it started in that group. Without an outputFd the child stays in this
        // process's group and shares its standard input and output.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    // A started child never has pid 0, so 0 marks failure to callers.
    pid_t pid = 0;
    const int error = posix_spawn(&pid, found.path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        message = "cannot start " + found.path + ": " + ErrorText(error);
        return 0;
    }
    return pid;
}

// A normal exit gives its own code; a death by signal gives 128 plus the signal number, so SIGKILL
// gives 137.
int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

// Waits with no time limit. When the program cannot be started, `started` stays false and
// `message` says why.
RunResult RunProgram(std::string_view program, const std::vector<std::string>& args, std::string_view workingFolder)
{
    RunResult result;
    const pid_t pid = SpawnChild(program, args, workingFolder, -1, result.message);
    if (pid == 0)
        return result;
    result.started = true;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitCode = ExitCodeOf(status);
    return result;
}

BoundedRunResult RunProgramWithin(std::string_view program, const std::vector<std::string>& args,
                                  std::string_view workingFolder, std::chrono::milliseconds limit)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limit;
    BoundedRunResult result;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        result.message = "cannot start " + std::string(program) + ": " + ErrorText(errno);
        return result;
    }
    // The parent's write end is closed right after spawning, so the read loop sees end of file
    // once the program and whatever inherited the descriptor have closed it.
    const pid_t pid = SpawnChild(program, args, workingFolder, pipeFds[1], result.message);
    ::close(pipeFds[1]);
    if (pid == 0) {
        ::close(pipeFds[0]);
        return result;
    }
    result.started = true;

    // Read until the program closes its output (normally by ending) or time is up.
    bool open = true;
    while (open) {
        // The time left is computed anew on each pass, so all reads together end at the deadline.
        // With a 500 ms limit and a program that writes once after 100 ms and keeps its output
        // open, the next poll waits about 400 ms and the loop stops.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd p{pipeFds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        // read returning 0 is end of file; an error other than EINTR also stops the reading.
        if (n > 0)
            result.output.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            open = false;
    }
    ::close(pipeFds[0]);

    // A program may also end after closing its output, or leave a child
    // holding it; wait for its own end within the same time.
    int status = 0;
    // WNOHANG is polled every 2 ms so the deadline can be checked; at the deadline the whole group
    // is killed with SIGKILL and reaped with a blocking wait, and exitCode becomes 137.
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            break;
        if (Clock::now() >= deadline) {
            ::kill(-pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            result.timedOut = true;
            result.message = std::string(program) + " did not end within " + std::to_string(limit.count()) + " ms";
            break;
        }
        ::usleep(2000);
    }
    result.exitCode = ExitCodeOf(status);
    return result;
}

}  // namespace platform::shell
