/*
 * Checks TIniFile and TIniText against files written into a temporary folder: reads under the
 * profile rules, number and flag parsing, writes that keep the rest of a file, refused writes and
 * the size limit. Each case writes its file first and then reads through a TIniFile, which works
 * because every call loads the file again. Files written by the class are compared byte for byte
 * through ReadFile.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/ini/IniFile.h"
#include "platform/paths/LimitedRead.h"
#include "tests/support/SparseFile.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using platform::ini::TIniFile;
using platform::ini::TIniText;
using kelvo::test::ReadFile;
using kelvo::test::TempDir;
using kelvo::test::WriteFile;

namespace {

// Names of the files in a folder, to see that no temporary file is left over.
std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // Sorted so the list compares equal whatever order directory_iterator gives.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// A CR LF file with blanks around '='; section and key match without case, a missing key gives the
// default, and ReadSection keeps file order and spelling.
TEST(IniFile, ReadsTheLinkFileOfAWordDocument)
{
    TempDir dir;
    const fs::path file = dir / "Pexo_0412.PEXO";
    WriteFile(file,
              "[General]\r\nType = Word_Link\r\nDocumentName = Plan.doc\r\nDocumentFolder = C:\\Docs\r\n"
              "IsASelection = False\r\nIsImport = False\r\n");
    const TIniFile ini(file.string());
    EXPECT_EQ(ini.ReadString("General", "Type", "ERROR"), "Word_Link");
    EXPECT_EQ(ini.ReadString("General", "DocumentName", "ERROR"), "Plan.doc");
    // The backslash comes back as written; values have no escapes.
    EXPECT_EQ(ini.ReadString("General", "DocumentFolder", "ERROR"), "C:\\Docs");
    EXPECT_EQ(ini.ReadString("General", "FPath", "ERROR"), "ERROR");
    EXPECT_EQ(ini.ReadString("General", "IsASelection", "False"), "False");
    EXPECT_EQ(ini.ReadString("General", "Selection", ""), "");
    EXPECT_EQ(ini.ReadString("general", "ISIMPORT", "True"), "False");
    EXPECT_EQ(ini.ReadSection("GENERAL"),
              (std::vector<std::string>{"Type", "DocumentName", "DocumentFolder", "IsASelection", "IsImport"}));
    EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"General"});
}

struct ReadCase {
    const char* what;
    const char* content;
    const char* section;
    const char* key;
    const char* expected;  // nullptr: the default ("<def>") is read
};

TEST(IniFile, FollowsTheProfileRulesWhenReading)
{
    // In "first section wins" the first [S] lacks Key and the later [s] is never searched; in
    // "malformed lines skipped" "[unclosed" has no ']' so it does not end [S], and "=novalue" has
    // an empty key.
    const ReadCase cases[] = {
        {"no blanks", "[S]\nKey=Value\n", "S", "Key", "Value"},
        {"blanks around =", "[S]\n  Key \t=   Value  \n", "s", "KEY", "Value"},
        {"CR LF", "[S]\r\nKey=Value\r\nNext=2\r\n", "S", "Key", "Value"},
        {"no final line break", "[S]\nKey=Value", "S", "Key", "Value"},
        {"byte-order mark", "\xEF\xBB\xBF[S]\nKey=Value\n", "S", "Key", "Value"},
        {"first key wins", "[S]\nKey=one\nkey=two\n", "S", "KEY", "one"},
        {"first section wins", "[S]\nA=1\n[s]\nKey=two\n", "S", "Key", nullptr},
        {"value holds =", "[S]\nKey=a=b\n", "S", "Key", "a=b"},
        {"quotes removed", "[S]\nKey=\"  padded \"\n", "S", "Key", "  padded "},
        {"lone quote kept", "[S]\nKey=\"open\n", "S", "Key", "\"open"},
        {"empty value", "[S]\nKey=\n", "S", "Key", ""},
        {"key before any section", "Key=x\n[S]\nOther=1\n", "S", "Key", nullptr},
        {"malformed lines skipped", "[S]\ngarbage line\n[unclosed\n=novalue\nKey=ok\n", "S", "Key", "ok"},
        {"comment is no key", "[S]\n;Key=no\n", "S", "Key", nullptr},
        {"section name trimmed", "[ S ] trailing\nKey=v\n", "S", "Key", "v"},
        {"other section", "[T]\nKey=v\n", "S", "Key", nullptr},
        {"binary garbage", "\x01\x02\xff\xfe[\x05]]\n\x7f=\x80\n", "S", "Key", nullptr},
    };
    TempDir dir;
    // Each case runs through ReadString, ValueExists and TIniText on the same content, so the file
    // and in-memory readers must agree.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / "case.ini";
        WriteFile(file, c.content);
        const TIniFile ini(file.string());
        EXPECT_EQ(ini.ReadString(c.section, c.key, "<def>"), c.expected ? c.expected : "<def>");
        EXPECT_EQ(ini.ValueExists(c.section, c.key), c.expected != nullptr);
        // A text read once follows the same rules.
        EXPECT_EQ(TIniText(c.content).ReadString(c.section, c.key, "<def>"), c.expected ? c.expected : "<def>");
    }
    // Reading a missing file gives defaults and no sections.
    const TIniFile missing((dir / "missing.ini").string());
    EXPECT_EQ(missing.ReadString("S", "Key", "<def>"), "<def>");
    EXPECT_FALSE(missing.SectionExists("S"));
    EXPECT_TRUE(missing.ReadSections().empty());
}

TEST(IniFile, ATextHasKeysWhenAnyLineIsAKeyLine)
{
    // Lines cut off part way: "Ty" has no '=' and is no key, while "Type = Wo" is a key line; a
    // commented key or an empty key does not count, a key before any section does.
    const struct {
        const char* content;
        bool keys;
    } cases[] = {
        {"", false},
        {"[General]\r\n", false},
        {"[General]\r\nTy", false},
        {";Type=Word_Link\n[General]\n\n", false},
        {"=no key\n", false},
        {"[General]\r\nType = Wo", true},
        {"[Other]\nKey=\n", true},
        {"Key=before any section", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(TIniText(c.content).HasKeys(), c.keys);
    }
}

TEST(IniFile, ReadsNumbersAndFlagsOrTheDefault)
{
    // "$FFFFFFFF" wraps to -1, "2147483648" exceeds INT_MAX, and "True" and "FALSE" are flags
    // only, so ReadInteger gives -5 for them.
    const struct {
        const char* value;
        int integer;  // read with the default -5
        int flag;     // ReadBool with default true: 1, 0; -1 means the default (true) is read
    } cases[] = {
        {"12", 12, 1},          {" -7 ", -7, 1},       {"0", 0, 0},          {"$1F", 31, 1},
        {"0x10", 16, 1},        {"$FFFFFFFF", -1, 1},  {"2147483647", 2147483647, 1},
        {"2147483648", -5, -1}, {"12abc", -5, -1},     {"", -5, -1},         {"True", -5, 1},
        {"FALSE", -5, 0},       {"yes", -5, -1},       {"1.5", -5, -1},
    };
    TempDir dir;
    const fs::path file = dir / "n.ini";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        WriteFile(file, std::string("[N]\nv=") + c.value + "\n");
        const TIniFile ini(file.string());
        EXPECT_EQ(ini.ReadInteger("N", "v", -5), c.integer);
        // Reading with both defaults shows whether a flag was parsed or the default came back.
        EXPECT_EQ(ini.ReadBool("N", "v", true), c.flag == -1 ? true : c.flag == 1);
        EXPECT_EQ(ini.ReadBool("N", "v", false), c.flag == -1 ? false : c.flag == 1);
    }
}

TEST(IniFile, WritesKeepTheRestOfTheFile)
{
    TempDir dir;
    const fs::path file = dir / "KelvoSettings.ini";
    WriteFile(file,
              "; written by hand\r\n"
              "[Cabinet_Section_1]\r\n"
              "ParentNE = 12\r\n"
              "Other=keep\r\n"
              "\r\n"
              "[Spills]\r\n"
              "Line_1=3\r\n"
              "\r\n"
              "[Last]\r\n"
              "x=1");
    TIniFile ini(file.string());
    ASSERT_TRUE(ini.WriteInteger("cabinet_section_1", "PARENTNE", 40));  // keeps spelling and blanks
    ASSERT_TRUE(ini.WriteString("Spills", "Line_2", "7"));              // before the blank line
    ASSERT_TRUE(ini.WriteString("Last", "y", "2"));                     // after a last line without CR LF
    ASSERT_TRUE(ini.WriteBool("Cabinet_Section_2", "Flag", true));      // new section at the end
    // CR LF is copied from the first line; "x=1" gains an ending before "y=2", and a blank line is
    // added before the new section.
    EXPECT_EQ(ReadFile(file),
              "; written by hand\r\n"
              "[Cabinet_Section_1]\r\n"
              "ParentNE = 40\r\n"
              "Other=keep\r\n"
              "\r\n"
              "[Spills]\r\n"
              "Line_1=3\r\n"
              "Line_2=7\r\n"
              "\r\n"
              "[Last]\r\n"
              "x=1\r\n"
              "y=2\r\n"
              "\r\n"
              "[Cabinet_Section_2]\r\n"
              "Flag=1\r\n");
    EXPECT_EQ(ini.ReadInteger("Cabinet_Section_1", "ParentNE", 0), 40);

    // "line_1" matches Line_1 without case; erasing [Last] also removes the blank line in its
    // body, and absent keys and sections still return true.
    ASSERT_TRUE(ini.DeleteKey("Spills", "line_1"));
    ASSERT_TRUE(ini.EraseSection("LAST"));
    ASSERT_TRUE(ini.DeleteKey("Spills", "absent"));
    ASSERT_TRUE(ini.EraseSection("absent"));
    EXPECT_EQ(ReadFile(file),
              "; written by hand\r\n"
              "[Cabinet_Section_1]\r\n"
              "ParentNE = 40\r\n"
              "Other=keep\r\n"
              "\r\n"
              "[Spills]\r\n"
              "Line_2=7\r\n"
              "\r\n"
              "[Cabinet_Section_2]\r\n"
              "Flag=1\r\n");
    // Only the settings file is left, so each temporary file was renamed into place.
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"KelvoSettings.ini"});
}

TEST(IniFile, CreatesAMissingFileWithLineFeeds)
{
    TempDir dir;
    const fs::path file = dir / "new.ini";
    TIniFile ini(file.string());
    ASSERT_TRUE(ini.WriteString("Spills", "Line_1", "0"));
    ASSERT_TRUE(ini.WriteString("Spills", "Line_2", "5"));
    // No line had an ending to copy, so the created file uses LF.
    EXPECT_EQ(ReadFile(file), "[Spills]\nLine_1=0\nLine_2=5\n");
    // An absent section counts as deleted and is not written.
    EXPECT_TRUE(ini.DeleteKey("Other", "Key"));
}

TEST(IniFile, RefusesWritesThatCannotBeMadeAndChangesNothing)
{
    TempDir dir;
    const fs::path file = dir / "a.ini";
    const std::string before = "[S]\nKey=1\n";
    WriteFile(file, before);
    TIniFile ini(file.string());
    // A line break in the value would add a section of its own; each refused call returns before
    // the file is loaded.
    EXPECT_FALSE(ini.WriteString("S", "Key", "1\n[Injected]\nx=1"));
    EXPECT_FALSE(ini.WriteString("S", "K=ey", "v"));
    EXPECT_FALSE(ini.WriteString("S", " ", "v"));
    EXPECT_FALSE(ini.WriteString("S]", "Key", "v"));
    EXPECT_FALSE(ini.WriteString("", "Key", "v"));
    EXPECT_FALSE(ini.WriteString("S", ";Key", "v"));
    EXPECT_EQ(ReadFile(file), before);

    // A folder that cannot exist: its parent is a file.
    TIniFile unwritable((dir / "a.ini" / "sub.ini").string());
    // The path's parent is a regular file, so the write fails and no temporary file appears in the
    // folder.
    EXPECT_FALSE(unwritable.WriteString("S", "Key", "v"));
    EXPECT_EQ(unwritable.ReadString("S", "Key", "def"), "def");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"a.ini"});
}

TEST(IniFile, ASettingsFileLargerThanAnyIsRefusedUnreadAndNeverWritten)
{
    TempDir dir;
    const fs::path file = dir / "KelvoSettings.ini";
    // A real section at its start, then a gigabyte of holes.
    const std::uint64_t size = std::uint64_t{1} << 30;
    // A sparse file reaches the gigabyte without using that much disk; only its start holds text.
    kelvo::test::WriteSparseFile(file, "[Spills]\nLine_1=301\n", size);
    std::vector<std::string> told;
    // The reporter collects the message for the refused file, which must name its path.
    platform::paths::SetOversizeReporter([&told](const std::string& why) { told.push_back(why); });
    TIniFile ini(file.string());
    // The oversize file acts like an unreadable one: defaults, no section, and a failed write that
    // leaves its size as it was.
    EXPECT_EQ(ini.ReadInteger("Spills", "Line_1", -1), -1);
    EXPECT_FALSE(ini.SectionExists("Spills"));
    EXPECT_FALSE(ini.WriteInteger("Spills", "Line_1", 5));
    platform::paths::SetOversizeReporter({});
    EXPECT_EQ(fs::file_size(file), size);
    ASSERT_FALSE(told.empty());
    EXPECT_NE(told[0].find(file.string()), std::string::npos) << told[0];

    // At the limit it is still a settings file.
    std::string text = "[Spills]\nLine_1=301\n";
    // Padded with spaces to exactly kMaxTextFileBytes, the last line is blank and the file reads
    // normally, so the limit itself is allowed.
    text.resize(platform::paths::kMaxTextFileBytes, ' ');  // a blank last line
    WriteFile(file, text);
    EXPECT_EQ(ini.ReadInteger("Spills", "Line_1", -1), 301);
}
