// Requests to the desktop program through libPexo.so's CallThePexo and
// PexoFromVisio: against a DDE server of the test process (the calls run on a
// thread of their own, as in a host program, while the test's event loop
// serves), without any server, and with a stand-in desktop program that the
// library starts from the install root.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pexolib/tests/OfficeTestSupport.h"
#include "pexolib/tests/PexoLibrary.h"
#include "platform/dde/DdeServer.h"
#include "platform/dde/DdeServerConv.h"
#include "platform/dde/tests/PeerProcess.h"
#include "platform/registry/Registry.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using kelvo::test::Hex;
using kelvo::test::OffThread;
using kelvo::test::PexoLibrary;
using kelvo::test::ReadFile;
using kelvo::test::TempDir;
using kelvo::test::WaitUntil;
using platform::registry::HKEY;
using platform::registry::HKEY_CURRENT_USER;
using platform::registry::HKEY_LOCAL_MACHINE;
using platform::registry::TRegistry;

namespace {

using kelvo::test::kMachineKey;
// The user-hive key that holds the user's install root. The machine's key, kMachineKey, comes from
// the kelvo::test namespace.
const char* kUserKey = "SOFTWARE\\Quillmar Inc\\Kelvo Desktop";

// The desktop program's DDE server, recording the execute texts it receives.
struct DesktopServer {
    // Service and topic names under which the library's requests are expected to arrive.
    // Registration happens in the constructor.
    platform::dde::DdeServer server{"Kelvo"};
    platform::dde::DdeServerConv conv{"KelvoServer"};
    std::vector<std::string> received;

    DesktopServer()
    {
        // Each execute text is appended in the order the server handles it. The tests compare this
        // whole vector with what they expect.
        conv.OnExecuteMacro = [this](platform::dde::DdeServerConv&, const std::vector<std::string>&,
                                     const std::string& text) { received.push_back(text); };
        std::string error;
        EXPECT_TRUE(server.Register(conv, &error)) << error;
    }
};

// Opens the key with its second argument true and stores the folder as its InstallRoot string.
// ASSERT_TRUE returns only from this helper, so the caller carries on after a failure.
void WriteInstallRoot(HKEY root, const char* key, const std::string& folder)
{
    TRegistry registry(root);
    ASSERT_TRUE(registry.OpenKey(key, true));
    registry.WriteString("InstallRoot", folder);
}

// A folder holding the stand-in desktop program as "Kelvo".
void PlaceDesktopProgram(const fs::path& folder)
{
    fs::create_directories(folder);
    // A symbolic link named Kelvo, so the path the program is started by lies under the given
    // folder. That path is what argv0 in the record is checked against.
    fs::create_symlink(PEXO_TEST_DESKTOP, folder / "Kelvo");
}

// What the stand-in desktop program wrote when it was asked, by key.
std::map<std::string, std::string> ReadRecord(const fs::path& file)
{
    std::map<std::string, std::string> record;
    std::istringstream lines(ReadFile(file));
    // Each line is split at its first '=', so a value may itself hold '='. Lines without one are
    // skipped, and a repeated key keeps its last value.
    for (std::string line; std::getline(lines, line);) {
        const auto eq = line.find('=');
        if (eq != std::string::npos)
            record[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return record;
}

class PexoRequest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pexo_.Loaded());
        TRegistry(HKEY_LOCAL_MACHINE).DeleteKey(kMachineKey);
        TRegistry(HKEY_CURRENT_USER).DeleteKey(kUserKey);
        // PATH may be unset. It is then saved as empty, and TearDown sets PATH to that empty
        // string.
        savedPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        savedFolder_ = fs::current_path();
        // The test desktop program learns the record file's path through PEXO_TEST_RECORD. The
        // tests remove or check this file to tell whether a program ran.
        record_ = work_ / "record";
        ::setenv("PEXO_TEST_RECORD", record_.c_str(), 1);
    }
    void TearDown() override
    {
        ::setenv("PATH", savedPath_.c_str(), 1);
        // Undoes the change of current folder made by the relative-root case, so later tests
        // resolve relative paths as before.
        fs::current_path(savedFolder_);
        ::unsetenv("PEXO_TEST_RECORD");
    }

    int CallThePexo(const char* tileName)
    {
        // The request waits for its answer, so it runs on another thread while this thread lets
        // the DDE server respond.
        return OffThread([&] { return pexo_.CallThePexo(tileName); });
    }

    PexoLibrary pexo_;
    TempDir work_;
    fs::path record_;
    std::string savedPath_;
    fs::path savedFolder_;
};

TEST_F(PexoRequest, RequestsReachTheDesktopProgramsServer)
{
    DesktopServer desktop;
    // 252 characters are delivered and 253 are refused by both calls. With the "1\r" prefix, the
    // longest text sent is 254 characters.
    const std::string longest(252, 'n');
    const std::string tooLong(253, 'n');
    const struct {
        bool visio;  // PexoFromVisio, else CallThePexo
        const char* argument;
        int result;
        // Empty when the call must send nothing at all.
        std::optional<std::string> delivered;
    } cases[] = {
        {false, "Pexo_0412", 1, "1\rPexo_0412"},
        {true, "5720", 1, "2\r5720"},
        {false, nullptr, 1, "1\r"},
        {true, nullptr, 1, "2\r"},
        {false, "Bücher", 1, "1\rBücher"},
        {false, longest.c_str(), 1, "1\r" + longest},
        {false, tooLong.c_str(), 0, std::nullopt},
        {true, tooLong.c_str(), 0, std::nullopt},
        {false, "last", 1, "1\rlast"},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument ? c.argument : "(null)");
        const int result = OffThread([&] {
            // The second argument of PexoFromVisio never appears in the delivered text, which
            // holds only "2\r" and the first argument.
            return c.visio ? pexo_.PexoFromVisio(c.argument, "not used") : pexo_.CallThePexo(c.argument);
        });
        EXPECT_EQ(result, c.result);
        if (c.delivered)
            expected.push_back(*c.delivered);
    }
    // Served one at a time in arrival order: a refused request that had been
    // sent would show up before the last one.
    ASSERT_TRUE(WaitUntil([&] { return desktop.received.size() >= expected.size(); }));
    // The whole vector must match. An extra entry from a refused request, or a change of order,
    // fails here.
    EXPECT_EQ(desktop.received, expected);
}

TEST_F(PexoRequest, WithoutADesktopProgramTheResultIsZeroAndTheLinkFileStays)
{
    const fs::path dragIn = work_ / "Data" / "Files To Drag In";
    fs::create_directories(dragIn);
    // Writes Pexo_0412.PEXO into the drag-in folder. Its bytes are kept to show that the failing
    // requests below leave it untouched.
    ASSERT_EQ(pexo_.CreateTheDotPexo("/d/", dragIn.c_str(), "/d/Plan.doc", "Pexo_0412", 0, 1, 1), 1);
    const std::string written = ReadFile(dragIn / "Pexo_0412.PEXO");

    // No DDE server is registered and no install root is set, so both calls return 0.
    EXPECT_EQ(CallThePexo("Pexo_0412"), 0);
    EXPECT_EQ(OffThread([&] { return pexo_.PexoFromVisio("5720", nullptr); }), 0);
    EXPECT_EQ(ReadFile(dragIn / "Pexo_0412.PEXO"), written);
}

TEST_F(PexoRequest, NothingIsStartedButTheInstalledDesktopProgram)
{
    // A "Kelvo" on the search path would answer if it were started.
    const fs::path onPath = work_ / "bin";
    // A working test desktop program goes first on PATH. Because the record must stay absent, any
    // search of PATH for Kelvo would fail this test.
    PlaceDesktopProgram(onPath);
    ::setenv("PATH", (onPath.string() + ":" + savedPath_).c_str(), 1);

    const fs::path empty = work_ / "empty-root";
    fs::create_directories(empty);
    const fs::path plain = work_ / "plain-root";
    kelvo::test::WriteFile(plain / "Kelvo", "not a program");
    // Only read and write for the owner are left, so the file named Kelvo cannot be executed.
    fs::permissions(plain / "Kelvo", fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    PlaceDesktopProgram(work_ / "relative-root");
    // With the current folder at work_, "relative-root" would name a folder holding a working
    // program. The case shows that such a root is still not used.
    fs::current_path(work_.path());

    const struct {
        const char* what;
        std::optional<std::string> machineRoot;
        std::optional<std::string> userRoot;
    } cases[] = {
        {"no install root", std::nullopt, std::nullopt},
        {"no Kelvo under the install root", empty.string(), std::nullopt},
        {"Kelvo under the install root is no program", std::nullopt, plain.string()},
        {"a relative install root", "relative-root", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both keys are cleared for each case, so one case's install root cannot serve the next.
        TRegistry(HKEY_LOCAL_MACHINE).DeleteKey(kMachineKey);
        TRegistry(HKEY_CURRENT_USER).DeleteKey(kUserKey);
        if (c.machineRoot)
            WriteInstallRoot(HKEY_LOCAL_MACHINE, kMachineKey, *c.machineRoot);
        if (c.userRoot)
            WriteInstallRoot(HKEY_CURRENT_USER, kUserKey, *c.userRoot);
        EXPECT_EQ(CallThePexo("Pexo_0412"), 0);
    }
    // One check covers every case: the record file appears only if some program was started.
    EXPECT_FALSE(fs::exists(record_));
}

TEST_F(PexoRequest, TheInstalledDesktopProgramIsStartedWhenNoneRuns)
{
    const fs::path machine = work_ / "machine-root";
    const fs::path user = work_ / "user-root";
    PlaceDesktopProgram(machine);
    PlaceDesktopProgram(user);
    // The started program must run in this folder under XDG_DATA_HOME. It is compared after
    // resolving links.
    const std::string startFolder = (fs::path(std::getenv("XDG_DATA_HOME")) / "Kelvo Desktop").string();

    const struct {
        const char* what;
        std::optional<std::string> machineRoot;
        fs::path started;
    } cases[] = {
        {"the machine's install root comes first", machine.string(), machine},
        {"else the user's", std::nullopt, user},
        {"an empty machine value counts as none", " \t", user},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TRegistry(HKEY_LOCAL_MACHINE).DeleteKey(kMachineKey);
        if (c.machineRoot)
            WriteInstallRoot(HKEY_LOCAL_MACHINE, kMachineKey, *c.machineRoot);
        // The user root is written in every case, so only the machine value decides. A folder
        // there wins; no value, or the blank " \t", falls back to the user's root.
        WriteInstallRoot(HKEY_CURRENT_USER, kUserKey, user.string());
        // The record is removed first, so the wait below can only see the record of this case's
        // start.
        fs::remove(record_);

        EXPECT_EQ(CallThePexo("Pexo_0412"), 1);
        // The record is written by the started program, not by the call, so the test waits for the
        // file to appear.
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(record_); }));
        const auto record = ReadRecord(record_);
        // argv0 must be the link under the chosen root, and an argc of 1 means no arguments were
        // passed.
        EXPECT_EQ(record.at("argv0"), (c.started / "Kelvo").string());
        EXPECT_EQ(record.at("argc"), "1");
        EXPECT_EQ(record.at("cwd"), fs::canonical(startFolder).string());
        // The record holds the received macro in hex. It must be "1\r" plus the tile name, the
        // same text the server test receives over DDE.
        EXPECT_EQ(record.at("macro"), Hex("1\rPexo_0412"));
    }
}

}  // namespace
