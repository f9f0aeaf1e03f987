#include "pexolib/tests/OfficeTestSupport.h"

#include "platform/dde/tests/PeerProcess.h"
#include "platform/registry/Registry.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using platform::registry::HKEY_CURRENT_USER;
using platform::registry::HKEY_LOCAL_MACHINE;
using platform::registry::TRegistry;

namespace kelvo::test {

void ClearOfficeRegistry()
{
    // Deleting the whole Microsoft branch removes every Office key at once, whatever application
    // or version folder an earlier test wrote.
    TRegistry(HKEY_LOCAL_MACHINE).DeleteKey("SOFTWARE\\Microsoft");
    TRegistry(HKEY_LOCAL_MACHINE).DeleteKey(kMachineKey);
    TRegistry(HKEY_CURRENT_USER).DeleteKey(kProductKey);
}

void WriteOfficeFolder(const char* key, const std::string& folder)
{
    TRegistry registry(HKEY_LOCAL_MACHINE);
    // OpenKey with true creates a missing key. ASSERT_TRUE returns only from this void helper, so
    // the calling test goes on after a failure.
    ASSERT_TRUE(registry.OpenKey(key, true));
    registry.WriteString("Path", folder);
}

void PlaceProgram(const fs::path& path, const std::string& program)
{
    fs::create_directories(path.parent_path());
    // create_symlink throws if something already exists at path, so each program path can be
    // placed once per temporary folder.
    fs::create_symlink(program, path);
}

std::optional<Started> WaitForStart(const fs::path& file, std::chrono::milliseconds wait)
{
    if (!WaitUntil([&] { return fs::exists(file); }, wait))
        return std::nullopt;
    // The recorder writes its fields separated by NUL bytes: working folder,
    // parent, inherited descriptors, then the arguments.
    const std::string text = ReadFile(file);
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Each NUL ends a field, and the text after the last NUL becomes the final field: "a\0b" gives
    // {"a", "b"}, and a trailing NUL gives an empty last field.
    for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
        fields.push_back(text.substr(start, end - start));
    fields.push_back(text.substr(start));
    // With exactly three fields the argument list is empty. Fields 1 and 2 (parent and
    // descriptors) are skipped, and only fields from index 3 on become arguments.
    if (fields.size() < 3)
        return std::nullopt;
    return Started{fields[0], {fields.begin() + 3, fields.end()}};
}

FakeOfficeService::FakeOfficeService(const std::string& service) : server(service)
{
    // Runs for each execute on the "System" conversation and only appends the macro text; the
    // other arguments are ignored.
    conv.OnExecuteMacro = [this](platform::dde::DdeServerConv&, const std::vector<std::string>&,
                                 const std::string& text) { macros.push_back(text); };
    std::string error;
    EXPECT_TRUE(server.Register(conv, &error)) << error;
}

std::vector<std::string> FakeOfficeService::WaitForMacros(std::size_t count)
{
    // Once every client has closed its conversation and the server has handled
    // what they sent, no further macro can come.
    EXPECT_TRUE(WaitUntil(
        [&] {
            // Reaching count alone is not enough, because further macros may still be in flight;
            // idle connections, transactions and handler together mean nothing more can arrive.
            return macros.size() >= count && server.OpenConnections() == 0 && server.PendingTransactions() == 0
                   && !server.HandlerRunning();
        },
        std::chrono::seconds(30)));
    // Returns whatever was recorded even when the wait ran out; the EXPECT only marks the test
    // failed.
    return macros;
}

}  // namespace kelvo::test
