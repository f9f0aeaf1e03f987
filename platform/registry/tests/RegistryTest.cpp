/*
 * Tests TRegistry against real hive files: where the files lie, how values and keys round-trip,
 * case-insensitive matching, the rules for opening and deleting, and how unreadable, oversized or
 * partly faulty hives are handled. Each test starts with both hive files removed. It then drives
 * one or more TRegistry objects and checks both the file text and what a fresh TRegistry reads
 * back. Because every call re-reads the hive, a second object sees the first one's writes at once,
 * which the stale-key and two-process tests depend on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/paths/LimitedRead.h"
#include "platform/paths/Paths.h"
#include "platform/registry/Registry.h"
#include "tests/support/SparseFile.h"
#include "tests/support/TestSupport.h"

using namespace platform::registry;
using kelvo::test::ReadFile;
using kelvo::test::WriteFile;
namespace fs = std::filesystem;

// The current environment, passed to the spawned writer processes so they use the same hive
// folders.
extern char** environ;

namespace {

// The leading backslash makes this path start at the root, whatever key is open.
const std::string kProductKey = "\\Software\\QUILLMAR Inc\\Kelvo Desktop";

// Each test starts from hives that do not exist.
class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // fs::remove does not treat a missing file as an error, so this also works before any hive
        // has been written.
        fs::remove(TRegistry::HiveFile(HKEY_CURRENT_USER));
        fs::remove(TRegistry::HiveFile(HKEY_LOCAL_MACHINE));
    }
    static std::string UserHive() { return ReadFile(TRegistry::HiveFile(HKEY_CURRENT_USER)); }
};

}  // namespace

TEST_F(Registry, HiveFilesLieInTheXdgConfigFolders)
{
    // The expected paths use the environment variables whole, so here XDG_CONFIG_DIRS must hold a
    // single folder.
    EXPECT_EQ(TRegistry::HiveFile(HKEY_CURRENT_USER),
              std::string(getenv("XDG_CONFIG_HOME")) + "/Quillmar Inc/registry/HKEY_CURRENT_USER.reg");
    EXPECT_EQ(TRegistry::HiveFile(HKEY_LOCAL_MACHINE),
              std::string(getenv("XDG_CONFIG_DIRS")) + "/Quillmar Inc/registry/HKEY_LOCAL_MACHINE.reg");
    // A root without a hive has an empty path, and opening under it fails even with create.
    EXPECT_EQ(TRegistry::HiveFile(HKEY_USERS), "");

    TRegistry machine(HKEY_LOCAL_MACHINE);
    // The key is created with the spelling given, and the value goes into the machine hive only.
    ASSERT_TRUE(machine.OpenKey("SOFTWARE\\Quillmar Inc\\Kelvo", true));
    machine.WriteString("InstallRoot", "/opt/kelvo");
    EXPECT_NE(ReadFile(TRegistry::HiveFile(HKEY_LOCAL_MACHINE))
                  .find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillmar Inc\\Kelvo]\n\"InstallRoot\"=\"/opt/kelvo\"\n"),
              std::string::npos);
    // The machine write leaves the user hive without this key.
    EXPECT_FALSE(TRegistry(HKEY_CURRENT_USER).KeyExists("SOFTWARE\\Quillmar Inc\\Kelvo"));

    TRegistry users(HKEY_USERS);
    EXPECT_FALSE(users.OpenKey("Software", true));
    EXPECT_FALSE(users.KeyExists(""));
}

TEST_F(Registry, ValuesRoundTripThroughTheFile)
{
    // The strings cover escaped quotes and backslashes, non-ASCII bytes, an empty value, bare line
    // breaks, and the default value named by the empty string.
    const struct {
        std::string name, text;
    } strings[] = {{"InstallRoot", "/home/user/Kelvo Desktop"},
                   {"Quotes", "say \"hi\" \\ C:\\Temp\\"},
                   {"Unicode", "Gr\xC3\xBC\xC3\x9F" "e"},
                   {"Empty", ""},
                   {"Lines", "one\rtwo\nthree"},
                   {"", "the default value"}};
    const struct {
        std::string name;
        int value;
    } numbers[] = {{"DesktopLeft", 123}, {"DesktopTop", -8}, {"Max", 2147483647}};
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kProductKey, true));
        for (const auto& s : strings)
            reg.WriteString(s.name, s.text);
        for (const auto& n : numbers)
            reg.WriteInteger(n.name, n.value);
        // Twelve characters with a NUL at index six, so only "before" is stored.
        reg.WriteString("Cut", std::string("before\0after", 12));
    }
    const std::string file = UserHive();
    // The file starts with the header that Hive requires when reading.
    EXPECT_EQ(file.rfind("Windows Registry Editor Version 5.00\n", 0), 0u);
    EXPECT_NE(file.find("\"Quotes\"=\"say \\\"hi\\\" \\\\ C:\\\\Temp\\\\\"\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\"DesktopLeft\"=dword:0000007b\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\"DesktopTop\"=dword:fffffff8\n"), std::string::npos) << file;

    TRegistry reg;
    // A fresh object, opened read-only, must see every value, so nothing depends on state held by
    // the writer.
    ASSERT_TRUE(reg.OpenKeyReadOnly(kProductKey));
    for (const auto& s : strings)
        EXPECT_EQ(reg.ReadString(s.name), s.text) << s.name;
    for (const auto& n : numbers)
        EXPECT_EQ(reg.ReadInteger(n.name), n.value) << n.name;
    EXPECT_EQ(reg.ReadString("Cut"), "before");
}

TEST_F(Registry, KeysAndValuesMatchWithoutCaseAndKeepTheirFirstSpelling)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kProductKey, true));
    reg.WriteString("FirstRun", "True");
    reg.CloseKey();

    // Opening in other cases with canCreate finds the existing key instead of creating a second
    // one.
    ASSERT_TRUE(reg.OpenKey("software\\quillmar inc\\KELVO DESKTOP", true));
    EXPECT_TRUE(reg.ValueExists("FIRSTRUN"));
    EXPECT_EQ(reg.ReadString("firstrun"), "True");
    // Writing under another spelling replaces the text but keeps the name's first spelling.
    reg.WriteString("FIRSTRUN", "false");
    EXPECT_EQ(reg.GetValueNames(), std::vector<std::string>{"FirstRun"});

    const std::string file = UserHive();
    EXPECT_NE(file.find("[HKEY_CURRENT_USER\\Software\\QUILLMAR Inc\\Kelvo Desktop]\n\"FirstRun\"=\"false\"\n"),
              std::string::npos)
        << file;
    // No section or value line in the other spellings reaches the file.
    EXPECT_EQ(file.find("quillmar inc"), std::string::npos);
    EXPECT_EQ(file.find("FIRSTRUN"), std::string::npos);

    // An absolute path replaces the open key, and GetKeyNames gives the subkey in its stored
    // spelling.
    ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\QUILLMAR INC", false));
    EXPECT_EQ(reg.GetKeyNames(), std::vector<std::string>{"Kelvo Desktop"});
}

TEST_F(Registry, MissingValuesAndWrongTypes)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kProductKey, true));
    reg.WriteString("Text", "12");
    reg.WriteInteger("Number", 12);

    EXPECT_FALSE(reg.ValueExists("Missing"));
    EXPECT_EQ(reg.ReadString("Missing"), "");  // a missing string reads as empty, as the original's
    // ReadInteger has no default: it raises on a missing value and on a string even when the
    // string holds digits. ReadString raises on a dword.
    EXPECT_THROW(reg.ReadInteger("Missing"), ERegistryException);
    EXPECT_THROW(reg.ReadInteger("Text"), ERegistryException);
    EXPECT_THROW(reg.ReadString("Number"), ERegistryException);
    EXPECT_EQ(reg.ReadInteger("Number"), 12);

    // Overwriting a value with another type changes its type.
    reg.WriteInteger("Text", 5);
    EXPECT_EQ(reg.ReadInteger("Text"), 5);

    // Without an open key there are no values and nothing can be written.
    reg.CloseKey();
    EXPECT_FALSE(reg.ValueExists("Number"));
    EXPECT_EQ(reg.ReadString("Number"), "");
    EXPECT_THROW(reg.ReadInteger("Number"), ERegistryException);
    EXPECT_THROW(reg.WriteString("Number", "x"), ERegistryException);
}

TEST_F(Registry, OpeningKeys)
{
    TRegistry reg;
    // Opening without creating touches nothing.
    EXPECT_FALSE(reg.OpenKey(kProductKey, false));
    EXPECT_FALSE(reg.OpenKeyReadOnly(kProductKey));
    // Neither failed open created the hive file.
    EXPECT_FALSE(fs::exists(TRegistry::HiveFile(HKEY_CURRENT_USER)));
    EXPECT_FALSE(reg.HasCurrentKey());

    ASSERT_TRUE(reg.OpenKey("Software\\QUILLMAR Inc", true));
    // A path without a leading backslash continues from the open key.
    ASSERT_TRUE(reg.OpenKey("Kelvo Desktop", true));
    // CurrentPath has no leading backslash and keeps the spellings used when each key was created.
    EXPECT_EQ(reg.CurrentPath(), "Software\\QUILLMAR Inc\\Kelvo Desktop");
    // A failed open leaves the current key as it was.
    EXPECT_FALSE(reg.OpenKey("\\Software\\Nowhere", false));
    EXPECT_EQ(reg.CurrentPath(), "Software\\QUILLMAR Inc\\Kelvo Desktop");
    // KeyExists ignores case in an absolute path.
    EXPECT_TRUE(reg.KeyExists("\\software\\QUILLMAR INC"));
    EXPECT_FALSE(reg.KeyExists("Kelvo Desktop"));  // relative: below the open key

    // A key opened for reading refuses writes.
    ASSERT_TRUE(reg.OpenKeyReadOnly(kProductKey));
    EXPECT_THROW(reg.WriteString("FirstRun", "false"), ERegistryException);
    // DeleteValue reports the refusal through its result instead of raising.
    EXPECT_FALSE(reg.DeleteValue("FirstRun"));

    // A key deleted by someone else cannot be written through a stale open.
    TRegistry other;
    // reg opens the key for writing, then a second object deletes it. Since each write re-reads
    // the hive, reg's next write finds the key gone and raises.
    ASSERT_TRUE(reg.OpenKey(kProductKey, false));
    ASSERT_TRUE(other.DeleteKey(kProductKey));
    EXPECT_THROW(reg.WriteString("FirstRun", "false"), ERegistryException);
    EXPECT_FALSE(TRegistry().KeyExists(kProductKey));
}

TEST_F(Registry, DeletingValuesAndKeys)
{
    TRegistry reg;
    // Creating the deep path also creates Sub below the product key.
    ASSERT_TRUE(reg.OpenKey(kProductKey + "\\Sub\\Deeper", true));
    reg.WriteInteger("A", 1);
    // Opening without create succeeds because the product key was made as a parent.
    ASSERT_TRUE(reg.OpenKey(kProductKey, false));
    reg.WriteString("Keep", "k");
    reg.WriteString("Drop", "d");

    // Deletion ignores case, and a second delete of the same value finds nothing.
    EXPECT_TRUE(reg.DeleteValue("DROP"));
    EXPECT_FALSE(reg.DeleteValue("Drop"));
    EXPECT_EQ(reg.GetValueNames(), std::vector<std::string>{"Keep"});

    EXPECT_TRUE(reg.DeleteKey("sub"));  // relative, with everything below it
    EXPECT_FALSE(reg.KeyExists("Sub\\Deeper"));
    // Deleting a key that is already gone returns false.
    EXPECT_FALSE(reg.DeleteKey("Sub"));
    EXPECT_FALSE(reg.DeleteKey("\\"));  // the root stays
    EXPECT_EQ(reg.ReadString("Keep"), "k");
    // The word Sub no longer appears anywhere in the file, so the deeper key and its value went
    // with it.
    EXPECT_EQ(UserHive().find("Sub"), std::string::npos);
}

TEST_F(Registry, AFileThatIsNoHiveReadsAsEmptyAndIsNeverWritten)
{
    const std::string hive = TRegistry::HiveFile(HKEY_CURRENT_USER);
    // The first line is not the header, so the whole file is refused, even though a later line
    // looks like the product key.
    const std::string text = "not a registry file\n[HKEY_CURRENT_USER\\Software\\QUILLMAR Inc\\Kelvo Desktop]\n";
    WriteFile(hive, text);
    TRegistry reg;
    EXPECT_FALSE(reg.KeyExists(kProductKey));
    EXPECT_FALSE(reg.OpenKey(kProductKey, false));
    // The parse error, which names a line, is kept in LastError.
    EXPECT_NE(reg.LastError().find("line "), std::string::npos) << reg.LastError();
    // Even creating is refused, and the file stays byte for byte as it was written.
    EXPECT_FALSE(reg.OpenKey(kProductKey, true));
    EXPECT_FALSE(reg.DeleteKey("Software"));
    EXPECT_EQ(ReadFile(hive), text);

    // A well-formed file written by hand is read; CRLF and LF alike.
    WriteFile(hive, "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\QUILLMAR Inc\\"
                    "Kelvo Desktop]\r\n\"FirstRun\"=\"false\"\r\n");
    TRegistry good;
    ASSERT_TRUE(good.OpenKey(kProductKey, false));
    EXPECT_EQ(good.ReadString("FirstRun"), "false");
    // A successful read clears LastError.
    EXPECT_EQ(good.LastError(), "");
}

TEST_F(Registry, AHiveLargerThanAnyIsRefusedUnreadLikeADamagedOne)
{
    const std::string hive = TRegistry::HiveFile(HKEY_CURRENT_USER);
    // 2^30 is 1073741824 bytes. The file is sparse, with a valid hive at its start, so only its
    // size makes it unreadable.
    const std::uint64_t size = std::uint64_t{1} << 30;
    kelvo::test::WriteSparseFile(hive, "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\QUILLMAR Inc\\"
                                       "Kelvo Desktop]\n\"FirstRun\"=\"false\"\n",
                                 size);
    std::vector<std::string> told;
    // The reporter collects the oversize message. It is reset below so that no later call reaches
    // this lambda, which captures a local vector by reference.
    platform::paths::SetOversizeReporter([&told](const std::string& why) { told.push_back(why); });
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey(kProductKey, false));
    // LastError names the file and its size in bytes.
    EXPECT_NE(reg.LastError().find(hive), std::string::npos) << reg.LastError();
    EXPECT_NE(reg.LastError().find("1073741824 bytes"), std::string::npos) << reg.LastError();
    // A refused read also refuses the create.
    EXPECT_FALSE(reg.OpenKey(kProductKey, true));
    platform::paths::SetOversizeReporter({});
    // The file keeps its size, so it was not rewritten.
    EXPECT_EQ(fs::file_size(hive), size);
    ASSERT_FALSE(told.empty());
    // The reporter received the same message that LastError holds.
    EXPECT_EQ(told[0], reg.LastError());
}

TEST_F(Registry, AMalformedLineIsSkippedAndTheOtherValuesStay)
{
    const std::string hive = TRegistry::HiveFile(HKEY_CURRENT_USER);
    const std::string bad = "\"Broken\"=\"no closing quote";
    WriteFile(hive, "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\QUILLMAR Inc\\Kelvo Desktop]\n"
                    "\"FirstRun\"=\"false\"\n" + bad + "\n\"Version\"=\"2\"\n");
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kProductKey, false));
    // A skipped line does not set LastError; it is only reported on stderr.
    EXPECT_EQ(reg.LastError(), "");
    EXPECT_EQ(reg.ReadString("FirstRun"), "false");
    EXPECT_EQ(reg.ReadString("Version"), "2");
    // The faulty line yields no value.
    EXPECT_FALSE(reg.ValueExists("Broken"));
    // Writing keeps the skipped line as it stood.
    reg.WriteString("Release", "0.38");
    // The write keeps the faulty line as it stood, and a fresh reader sees both the new value and
    // the old ones.
    EXPECT_NE(ReadFile(hive).find(bad + "\n"), std::string::npos) << ReadFile(hive);
    TRegistry again;
    ASSERT_TRUE(again.OpenKeyReadOnly(kProductKey));
    EXPECT_EQ(again.ReadString("Release"), "0.38");
    EXPECT_EQ(again.ReadString("FirstRun"), "false");
}

TEST_F(Registry, TwoProcessesWritingAtOnceKeepEveryValue)
{
    // The writer program is expected beside this test's executable. Each copy gets a prefix and a
    // count as arguments.
    const std::string writer = platform::paths::Join(platform::paths::ExecutableFolder(), "registry_test_writer");
    const int count = 60;
    std::vector<pid_t> pids;
    // Two copies run at once, one with prefix A and one with B, each asked for 60 values.
    for (const char* prefix : {"A", "B"}) {
        const std::string n = std::to_string(count);
        char* argv[] = {const_cast<char*>(writer.c_str()), const_cast<char*>(prefix), const_cast<char*>(n.c_str()),
                        nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, writer.c_str(), nullptr, nullptr, argv, environ), 0) << writer;
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Both copies must exit normally with status 0.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(kProductKey));
    // 2 * 60 = 120 names, so no write from either copy was lost to the other's.
    EXPECT_EQ(reg.GetValueNames().size(), 2u * count);
    for (const char* prefix : {"A", "B"})
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(reg.ReadString(prefix + std::to_string(i)), std::to_string(i));
    // No temp file is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(fs::path(TRegistry::HiveFile(HKEY_CURRENT_USER)).parent_path()))
        ++entries;
    EXPECT_EQ(entries, 2);  // the hive and its lock file
}
