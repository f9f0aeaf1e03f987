#pragma once
// Helpers shared by every test executable: a private temp folder per test
// process with the XDG variables pointing into it, and small file helpers.

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace kelvo::test {

// Creates the process's temp root and points XDG_CONFIG_HOME, XDG_DATA_HOME,
// XDG_CACHE_HOME, XDG_CONFIG_DIRS and XDG_RUNTIME_DIR into it. Called by the
// test mains before any test runs; the root is removed at exit.
void SetUpProcessEnvironment();

// Gives every test of the process its own XDG and HOME folders (so a
// registry hive, alias file or socket of one test is never seen by the
// next) and puts the current folder back after each test. Called by the
// test mains once GoogleTest is initialised.
void IsolateEachTest();

// The process's temp root.
std::filesystem::path ProcessRoot();

// A fresh, empty folder under the process root that is removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& bytes);
// The names of the entries of a folder, sorted; empty when it cannot be read.
std::vector<std::string> FilesIn(const std::filesystem::path& folder);

// A local time of the calendar (month 1 to 12), as a clock would give it.
std::tm LocalTime(int year, int month, int day, int hour, int minute, int second);

// Folder of the project's built programs and libraries (KELVO_BIN_DIR, set by CTest).
std::filesystem::path BinDir();

}  // namespace kelvo::test
