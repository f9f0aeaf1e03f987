#pragma once
// What the tests of CallApp share: the registry places the library reads,
// the recorder program that stands in for started programs, and a fake
// Office DDE service in the test process.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dde/DdeServer.h"
#include "platform/dde/DdeServerConv.h"

namespace kelvo::test {

inline constexpr char kWordKey[] = "SOFTWARE\\Microsoft\\Office\\8.0\\Word\\InstallRootSR1";
inline constexpr char kExcelKey[] = "SOFTWARE\\Microsoft\\Office\\8.0\\Excel\\InstallRoot";
inline constexpr char kPowerPointKey[] = "SOFTWARE\\Microsoft\\Office\\8.0\\PowerPoint\\InstallRoot";
inline constexpr char kMachineKey[] = "SOFTWARE\\Quillmar Inc\\Kelvo";
inline constexpr char kProductKey[] = "SOFTWARE\\Quillmar Inc\\Kelvo Desktop";

// Removes every key the library reads, in both hives.
void ClearOfficeRegistry();
// Writes the folder Office records for an application (value "Path").
void WriteOfficeFolder(const char* key, const std::string& folder);
// Places `program` at `path` (a link), creating its folders.
void PlaceProgram(const std::filesystem::path& path, const std::string& program);

// How a program that the recorder stood in for was started.
struct Started {
    std::string cwd;
    std::vector<std::string> args;
};
// The recorder's record in `file`, once it is there (nothing after `wait`).
std::optional<Started> WaitForStart(const std::filesystem::path& file,
                                    std::chrono::milliseconds wait = std::chrono::seconds(30));

// A DDE service of the test process that records the texts of its executes.
struct FakeOfficeService {
    explicit FakeOfficeService(const std::string& service);
    // Waits until `count` macros arrived and every client that sent them has
    // closed its conversation, so that no more can follow.
    std::vector<std::string> WaitForMacros(std::size_t count);

    platform::dde::DdeServer server;
    platform::dde::DdeServerConv conv{"System"};
    std::vector<std::string> macros;
};

}  // namespace kelvo::test
