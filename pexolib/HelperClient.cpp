#include "pexolib/HelperClient.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>

#include "pexolib/HelperProtocol.h"
#include "platform/paths/Paths.h"
#include "platform/shell/Programs.h"

extern char** environ;

namespace pexo::helper {
namespace {

using platform::vcl::Answer;

// Long enough for a busy machine to start a Qt program and grab or convert a
// large picture; short enough that a hung display never hangs the caller.
constexpr std::chrono::seconds kHelperLimit{20};

// The folder of the file this code was loaded from, links resolved.
std::string OwnFolder()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&OwnFolder), &info) == 0 || !info.dli_fname)
        return {};
    char resolved[PATH_MAX];
    if (!::realpath(info.dli_fname, resolved))
        return {};
    return platform::paths::FolderOf(resolved);
}

// Closes a descriptor when it goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A file of the caller's only, in memory and in no folder, holding the
// bytes and read from its start: what the helper reads as its input. Gone
// once the last descriptor of it is closed.
int PrivateInput(const std::string& bytes)
{
    const int fd = ::memfd_create("pexo-message", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    if (!WriteAll(fd, bytes) || ::lseek(fd, 0, SEEK_SET) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Runs the program with `input` as its standard input and waits for its end;
// its exit code, or nothing when it could not be started or did not exit.
std::optional<int> RunWithInput(const std::string& program, const std::vector<std::string>& args, int input)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return std::nullopt;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return std::nullopt;
    }
    if (!WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}

}  // namespace

std::optional<std::string> HelperProgram()
{
    const std::string folder = OwnFolder();
    if (folder.empty())
        return std::nullopt;
    std::string program = platform::paths::Join(folder, kProgramName);
    if (!platform::paths::FileExists(program) || ::access(program.c_str(), X_OK) != 0)
        return std::nullopt;
    return program;
}

std::optional<Answer> AskThroughHelper(const std::string& program, const platform::vcl::MessageRequest& request)
{
    // The caption, a NUL, the text: neither holds a NUL of its own in a C text.
    std::string input = request.caption;
    input += '\0';
    input += request.text;
    const FileDescriptor file(PrivateInput(input));
    if (file.get() < 0)
        return std::nullopt;
    const auto code = RunWithInput(program,
                                   {kMessage, std::to_string(static_cast<int>(request.icon)),
                                    std::to_string(static_cast<int>(request.buttons)), request.topmost ? "1" : "0"},
                                   file.get());
    if (!code || *code < kAnswerBase + static_cast<int>(Answer::None) || *code > kAnswerBase + static_cast<int>(Answer::No))
        return std::nullopt;
    return static_cast<Answer>(*code - kAnswerBase);
}

bool RunThroughHelper(const std::string& program, const std::vector<std::string>& args)
{
    const auto run = platform::shell::RunProgramWithin(program, args, "", kHelperLimit);
    return run.started && !run.timedOut && run.exitCode == kDone;
}

bool SnapshotThroughHelper(const std::string& program, const std::string& target)
{
    return !target.empty() && RunThroughHelper(program, {kSnapshot, target});
}

}  // namespace pexo::helper
