/*
 * Keeps one temp root per process, made by mkdtemp and removed at exit unless
 * KELVO_KEEP_TEST_FILES is set. HOME and the XDG variables point into that root, and a GoogleTest
 * listener repoints them into a numbered subfolder for each test, then back to the root when the
 * test ends, also restoring the current folder. IsolateEachTest, ProcessRoot and TempDir each call
 * SetUpProcessEnvironment first, so the root exists whichever of them runs first. The file helpers
 * read and write whole files in binary mode.
 */
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace kelvo::test {
namespace {

// A function-local static, so it is built on first use; it stays empty until
// SetUpProcessEnvironment fills it, and that emptiness is how other functions tell whether the
// root exists.
fs::path& Root()
{
    static fs::path root;
    return root;
}

// Runs at exit; it does nothing when no root was made or files are to be kept, and the error_code
// keeps a failed removal from throwing during exit.
void RemoveRoot()
{
    std::error_code ec;
    if (!Root().empty() && !std::getenv("KELVO_KEEP_TEST_FILES"))
        fs::remove_all(Root(), ec);
}

// Points the XDG variables and HOME into folders under `base`.
void PointEnvironmentInto(const fs::path& base)
{
    const struct {
        const char* name;
        const char* sub;
    } vars[] = {{"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},
                {"XDG_CACHE_HOME", "cache"},   {"XDG_CONFIG_DIRS", "etc-xdg"},
                {"XDG_RUNTIME_DIR", "run"},    {"HOME", "home"}};
    for (const auto& v : vars) {
        fs::path p = base / v.sub;
        fs::create_directories(p);
        // replace sets exactly owner read, write and execute, even when the folder already existed
        // with other bits.
        fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace);
        setenv(v.name, p.c_str(), 1);
    }
}

class TestIsolation : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        std::error_code ec;
        // Remembered so that a test that changes folder does not leave the next test there; on
        // error it is cleared and OnTestEnd leaves the current folder alone.
        folder_ = fs::current_path(ec);
        if (ec)
            folder_.clear();
        static int serial = 0;
        // The static counter gives test-1, test-2 and so on, so each test gets a folder no earlier
        // test used.
        own_ = Root() / ("test-" + std::to_string(++serial));
        PointEnvironmentInto(own_);
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        std::error_code ec;
        if (!folder_.empty())
            fs::current_path(folder_, ec);
        // Back to the root, so code running between tests does not use the folder about to be
        // removed.
        PointEnvironmentInto(Root());
        if (!std::getenv("KELVO_KEEP_TEST_FILES"))
            fs::remove_all(own_, ec);
    }

    fs::path folder_;
    fs::path own_;
};

}  // namespace

void SetUpProcessEnvironment()
{
    // A second call returns here, so every caller shares one root.
    if (!Root().empty())
        return;
    std::string tmpl = (fs::temp_directory_path() / "kelvo-test-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, which is why it gets the string's own writable buffer.
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("cannot create the test folder " + tmpl);
    Root() = tmpl;
    PointEnvironmentInto(Root());
    std::atexit(RemoveRoot);
}

void IsolateEachTest()
{
    SetUpProcessEnvironment();
    // GoogleTest takes ownership of the appended listener.
    testing::UnitTest::GetInstance()->listeners().Append(new TestIsolation);
}

fs::path ProcessRoot()
{
    SetUpProcessEnvironment();
    return Root();
}

TempDir::TempDir()
{
    // Names such as t4321-0, t4321-1: the pid plus an atomic counter keep every TempDir of the
    // process distinct.
    static std::atomic<int> counter{0};
    std::string name = "t";
    name += std::to_string(getpid());
    name += '-';
    name += std::to_string(counter++);
    path_ = ProcessRoot() / name;
    // Empties any leftover folder of the same name, so the folder starts empty.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir()
{
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::vector<std::string> FilesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    // With the error_code, an unreadable folder ends the loop at once and yields an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, const std::string& bytes)
{
    if (file.has_parent_path())
        fs::create_directories(file.parent_path());
    // trunc replaces any earlier content instead of overwriting its start.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
    out << bytes;
}

std::tm LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so month 1 becomes 0; fields not set stay
    // zero.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

fs::path BinDir()
{
    // The environment variable wins over the compile-time default.
    if (const char* dir = std::getenv("KELVO_BIN_DIR"))
        return dir;
    return fs::path(KELVO_DEFAULT_BIN_DIR);
}

}  // namespace kelvo::test
