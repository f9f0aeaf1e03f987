/*
 * Checks how programs are started: ProgramFile and LibraryFile name mapping, StartDetached,
 * RunProgram, RunProgramWithin, and the Starter that other tests swap in. Most programs started
 * here are symlinks to a recorder built next to the test executable. The Programs fixture sets
 * KELVO_RECORD_TO to a file in its own folder, and WaitForRecord reads the record back from there.
 * A test that sets KELVO_RECORD_HOLD expects no record until the hold file appears.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "platform/paths/Paths.h"
#include "platform/shell/Programs.h"
#include "platform/shell/Starter.h"
#include "tests/support/TestSupport.h"

using namespace platform::shell;
using kelvo::test::ReadFile;
using kelvo::test::TempDir;
using kelvo::test::WriteFile;
namespace fs = std::filesystem;

namespace {

// The fields of one record, in the order they are read from the file.
struct Record {
    std::string cwd;
    pid_t parent = 0;
    int inherited = -1;
    std::vector<std::string> args;
};

// The recorder is looked up in the folder of the running executable, so it is found wherever the
// build puts the tests.
fs::path Recorder() { return fs::path(platform::paths::ExecutableFolder()) / "shell_test_recorder"; }

// Waits for the recorder's file; a started program may take a while on a loaded machine.
std::optional<Record> WaitForRecord(const fs::path& file)
{
    // Polls every 5 ms for up to 60 seconds. If no file appears by then the result is nullopt, so
    // the caller's assertion reports it instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(file)) {
        if (std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::string text = ReadFile(file);
    std::vector<std::string> fields;
    size_t start = 0;
    // Each NUL ends a field and the text after the last NUL is the final field, so "a\0" gives "a"
    // and an empty last field.
    for (size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
        fields.push_back(text.substr(start, end - start));
    fields.push_back(text.substr(start));
    Record record;
    // at() throws when there are fewer than three fields and stoi throws on a non-number, so a
    // malformed record fails the test rather than coming back half-filled.
    record.cwd = fields.at(0);
    record.parent = std::stoi(fields.at(1));
    record.inherited = std::stoi(fields.at(2));
    record.args.assign(fields.begin() + 3, fields.end());
    return record;
}

// Each test records into its own folder.
class Programs : public ::testing::Test {
protected:
    // dir is new for each test, so records never mix. Clearing the hold variable keeps one set
    // elsewhere from making a start wait.
    void SetUp() override
    {
        setenv("KELVO_RECORD_TO", (dir / "record").c_str(), 1);
        unsetenv("KELVO_RECORD_HOLD");
    }
    TempDir dir;
};

}  // namespace

// ProgramFile drops a ".exe" ending in any case. LibraryFile turns a ".dll" name in any case into
// "lib" plus the stem plus ".so" in the same folder. Both leave other names alone, including
// ".exe" inside a name and a file called just ".exe".
TEST(ProgramNames, OriginalNamesMapToLinuxNames)
{
    const struct {
        std::string in, program, library;
    } cases[] = {
        {"/opt/Kelvo/Programs/Slidegate.exe", "/opt/Kelvo/Programs/Slidegate", "/opt/Kelvo/Programs/Slidegate.exe"},
        {"PexoLink.EXE", "PexoLink", "PexoLink.EXE"},
        {"/opt/Kelvo/Pexo.dll", "/opt/Kelvo/Pexo.dll", "/opt/Kelvo/libPexo.so"},
        {"Auto_Pexo.DLL", "Auto_Pexo.DLL", "libAuto_Pexo.so"},
        {"/usr/bin/xdg-open", "/usr/bin/xdg-open", "/usr/bin/xdg-open"},
        {"/x/notes.exe.txt", "/x/notes.exe.txt", "/x/notes.exe.txt"},
        {"/x.exe/.exe", "/x.exe/.exe", "/x.exe/.exe"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgramFile(c.in), c.program) << c.in;
        EXPECT_EQ(LibraryFile(c.in), c.library) << c.in;
    }
    // The original's names ignore case: an existing spelling is found.
    TempDir dir;
    WriteFile(dir / "PowerPnt", "");
    EXPECT_EQ(ProgramFile(dir.str() + "/POWERPNT.exe"), dir.str() + "/PowerPnt");
}

TEST_F(Programs, StartsDetachedByArgumentVectorInTheWorkingFolder)
{
    const fs::path programs = dir / "Programs";
    const fs::path work = dir / "work folder";
    fs::create_directories(programs);
    fs::create_directories(work);
    // The link has no ".exe", so the start must drop it to find the file, and started.path reports
    // the name without it.
    fs::create_symlink(Recorder(), programs / "Slidegate");
    setenv("KELVO_RECORD_HOLD", (dir / "hold").c_str(), 1);
    const int stray = ::open("/dev/null", O_RDONLY);  // inheritable: the program must not get it
    ASSERT_GE(stray, 0);

    // Texts a shell would take apart stay whole arguments.
    const std::vector<std::string> args = {"|/docs/Plan A.ppt^  12", "a \"quoted\" word", "", "$HOME; rm -rf ~",
                                           "\xC3\xBCn\xC3\xAF"};
    // The stray descriptor is closed only after the start, so it is open at the moment the program
    // is created.
    const ShellResult started = StartDetached((programs / "Slidegate.exe").string(), args, work.string());
    ::close(stray);
    ASSERT_TRUE(started.ok) << started.message;
    EXPECT_EQ(started.path, (programs / "Slidegate").string());
    // The start returned while the program still waits for its hold file.
    EXPECT_FALSE(fs::exists(dir / "record"));

    WriteFile(dir / "hold", "");
    const auto record = WaitForRecord(dir / "record");
    ASSERT_TRUE(record.has_value());
    // Compared with the canonical path because the reported working folder has symlinks in the
    // temporary path resolved.
    EXPECT_EQ(record->cwd, fs::canonical(work).string());
    EXPECT_EQ(record->args, args);
    EXPECT_NE(record->parent, getpid());  // not our child: nothing has to collect it
    EXPECT_EQ(record->inherited, 0);
}

TEST_F(Programs, ABareNameIsFoundInTheWorkingFolder)
{
    const fs::path programs = dir / "Programs";
    fs::create_directories(programs);
    fs::create_symlink(Recorder(), programs / "PexoLink");

    // A name without a folder is looked up in the working folder, with ".exe" dropped and case
    // ignored.
    const ShellResult started = StartDetached("pexolink.exe", {}, programs.string());
    ASSERT_TRUE(started.ok) << started.message;
    EXPECT_EQ(started.path, (programs / "PexoLink").string());
    const auto record = WaitForRecord(dir / "record");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->cwd, fs::canonical(programs).string());
    EXPECT_TRUE(record->args.empty());
}

// Every case must give a failed ShellResult and an unstarted RunResult, each with a message. The
// checked texts include the name after ".exe" is dropped, the system error for a file that cannot
// be executed, and a missing working folder.
TEST_F(Programs, FailuresAreReportedWithAMessage)
{
    WriteFile(dir / "plain.txt", "not a program");
    WriteFile(dir / "broken", "\x01\x02 not a program either");
    // Making the junk file executable gets it past the permission check, so it fails in exec
    // itself with "Exec format error".
    fs::permissions(dir / "broken", fs::perms::owner_all);
    const struct {
        std::string program, folder, says;
    } cases[] = {
        {(dir / "Missing.exe").string(), "", "cannot find the program " + (dir / "Missing").string()},
        {"no-such-program-anywhere", dir.str(), "cannot find the program"},
        {(dir / "plain.txt").string(), "", "is not an executable program"},
        {(dir / "broken").string(), "", "cannot start " + (dir / "broken").string() + ": Exec format error"},
        {Recorder().string(), (dir / "no folder").string(), "the working folder"},
        {"", "", "no program"},
    };
    for (const auto& c : cases) {
        const ShellResult started = StartDetached(c.program, {}, c.folder);
        EXPECT_FALSE(started.ok) << c.program;
        EXPECT_NE(started.message.find(c.says), std::string::npos) << started.message;
        const RunResult run = RunProgram(c.program, {}, c.folder);
        EXPECT_FALSE(run.started) << c.program;
        EXPECT_FALSE(run.message.empty());
    }
    // No case reached the recorder: the one that names it fails on its missing working folder
    // first.
    EXPECT_FALSE(fs::exists(dir / "record"));
}

TEST_F(Programs, RunProgramWaitsForTheExitCode)
{
    // The test expects the "exit7" argument to make the recorder end with code 7, which RunProgram
    // hands back after waiting.
    const RunResult run = RunProgram(Recorder().string(), {"exit7", "x y"}, dir.str());
    ASSERT_TRUE(run.started) << run.message;
    EXPECT_EQ(run.exitCode, 7);
    // Finished before RunProgram returned: the record is there already.
    ASSERT_TRUE(fs::exists(dir / "record"));
    const auto record = WaitForRecord(dir / "record");
    EXPECT_EQ(record->cwd, fs::canonical(dir.path()).string());
    EXPECT_EQ(record->args, (std::vector<std::string>{"exit7", "x y"}));
}

// RunProgramWithin collects standard output. Once the time limit passes it kills the program and
// reports 128 + SIGKILL as the exit code, the shell's convention.
TEST_F(Programs, RunProgramWithinReadsTheOutputAndKillsAProgramThatDoesNotEnd)
{
    const auto start = std::chrono::steady_clock::now();
    const BoundedRunResult echo = RunProgramWithin("/bin/sh", {"-c", "printf 'a b\\n'; exit 3"}, "", std::chrono::seconds(60));
    ASSERT_TRUE(echo.started) << echo.message;
    EXPECT_FALSE(echo.timedOut);
    EXPECT_EQ(echo.exitCode, 3);
    EXPECT_EQ(echo.output, "a b\n");

    // A program that keeps its output open, one that closed it, and what they
    // started are ended.
    for (const char* script : {"sleep 60", "exec >&-; sleep 60", "sleep 60 & sleep 61"}) {
        const BoundedRunResult slow = RunProgramWithin("/bin/sh", {"-c", script}, "", std::chrono::milliseconds(300));
        ASSERT_TRUE(slow.started) << script;
        EXPECT_TRUE(slow.timedOut) << script;
        EXPECT_EQ(slow.exitCode, 128 + SIGKILL) << script;
        EXPECT_FALSE(slow.message.empty());
    }
    // Under 30 seconds in all shows that none of the 60-second sleeps was waited out, not even the
    // background one that still holds the output.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));

    // A missing program is reported as not started rather than as a run with an exit code.
    const BoundedRunResult missing = RunProgramWithin((dir / "none").string(), {}, "", std::chrono::seconds(5));
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.message.empty());
}

// For its lifetime a RecordingStarter is what CurrentStarter returns, and the previous one is back
// once it is destroyed. StartProgram and OpenDocument then only record their calls.
TEST(Starter, RecordingDoubleRecordsInsteadOfStarting)
{
    Starter* before = &CurrentStarter();
    {
        RecordingStarter recording;
        EXPECT_EQ(&CurrentStarter(), &recording);
        const ShellResult started =
            StartProgram("/opt/Kelvo/Programs/Stencilgate.exe", {"/d/Flow.vsd|none"}, "/opt/Kelvo/Programs");
        EXPECT_TRUE(started.ok);
        // The queued result is returned by the next call only; the following OpenDocument succeeds
        // again.
        recording.QueueResult(ShellResult::Failed("no browser"));
        const ShellResult opened = OpenDocument("https://example.com:8443/a?b=c");
        EXPECT_FALSE(opened.ok);
        EXPECT_EQ(opened.message, "no browser");
        EXPECT_TRUE(OpenDocument("/d/Plan.doc").ok);

        // The failed opening is still recorded, so both documents appear in order.
        ASSERT_EQ(recording.programs().size(), 1u);
        EXPECT_EQ(recording.programs()[0].program, "/opt/Kelvo/Programs/Stencilgate");
        EXPECT_EQ(recording.programs()[0].args, std::vector<std::string>{"/d/Flow.vsd|none"});
        EXPECT_EQ(recording.programs()[0].workingFolder, "/opt/Kelvo/Programs");
        EXPECT_EQ(recording.documents(), (std::vector<std::string>{"https://example.com:8443/a?b=c", "/d/Plan.doc"}));
    }
    EXPECT_EQ(&CurrentStarter(), before);
}
