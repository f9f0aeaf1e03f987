/*
 * Tests Hive on its own, with no files: parsing text into a key tree, writing the tree back as
 * text, and the naming rules the registry layer relies on. Parse takes the text, the root name
 * that headers must start with, a string for the reason a file is refused and, optionally, a list
 * of the lines it skipped. A refused text yields no hive; a skipped line does not stop parsing.
 * Several tests parse what Serialize wrote and compare the result of a second Serialize with the
 * first, so any text written here must read back to exactly the same text.
 */
#include <gtest/gtest.h>

#include "platform/registry/Hive.h"

using namespace platform::registry;

namespace {

// Every header line in the texts below names this root; a header that names another root counts as
// a faulty line.
const std::string kRoot = "HKEY_CURRENT_USER";

// Parses text that must be accepted. A refusal fails the current test with Parse's message and
// returns an empty hive, so the test can go on to its later checks instead of dereferencing an
// empty optional.
Hive ParseOk(const std::string& text)
{
    std::string error;
    auto hive = Hive::Parse(text, kRoot, &error);
    EXPECT_TRUE(hive.has_value()) << error;
    return hive ? std::move(*hive) : Hive(kRoot);
}

}  // namespace

TEST(Hive, LfAndCrLfWithOrWithoutBomReadAlike)
{
    const std::string lines[] = {
        "Windows Registry Editor Version 5.00", "",
        "[HKEY_CURRENT_USER\\Software\\QUILLMAR Inc\\Kelvo Desktop]",
        "\"Path\"=\"C:\\\\Kelvo \\\"Desk\\\"\"", "\"Left\"=dword:0000007B", "@=\"default\"", "; a comment", ""};
    // Runs the same lines four times: with LF or CRLF line ends, each with and without a leading
    // byte-order mark. Every run must give the same values.
    for (const std::string eol : {"\n", "\r\n"}) {
        for (const std::string bom : {"", "\xEF\xBB\xBF"}) {
            std::string text = bom;
            for (const auto& line : lines)
                text += line + eol;
            const Hive hive = ParseOk(text);
            // The path segments and value names below use different cases from the text, so these
            // lookups also check that matching ignores case.
            const HiveKey* key = hive.Find({"software", "quillmar inc", "KELVO DESKTOP"});
            ASSERT_NE(key, nullptr);
            ASSERT_NE(key->FindValue("path"), nullptr);
            // The file holds doubled backslashes and escaped quotes; the parsed text holds single
            // ones.
            EXPECT_EQ(key->FindValue("path")->text, "C:\\Kelvo \"Desk\"");
            EXPECT_EQ(key->FindValue("LEFT")->kind, ValueKind::DWord);
            // dword digits are hex, so 0x7B reads as 123; upper-case digits are accepted when
            // reading.
            EXPECT_EQ(key->FindValue("LEFT")->number, 123u);
            // The empty name finds the default value, which the file writes as @.
            EXPECT_EQ(key->FindValue("")->text, "default");
        }
    }
}

TEST(Hive, SerializesInTreeOrderWithEscapes)
{
    Hive hive(kRoot);
    // Create also makes the two missing parent keys, and each appears in the output as its own
    // section with no values.
    HiveKey& key = hive.Create({"Software", "QUILLMAR Inc", "Kelvo Desktop"});
    key.SetValue({"InstallRoot", ValueKind::String, "/home/a \"b\"\\c", 0, {}});
    key.SetValue({"DesktopLeft", ValueKind::DWord, {}, 123, {}});
    // 0xFFFFFFFF is the largest dword. Output always uses eight lower-case hex digits, so 123
    // becomes 0000007b.
    key.SetValue({"DesktopTop", ValueKind::DWord, {}, 0xFFFFFFFFu, {}});
    hive.Create({"Software", "Other"}).SetValue({"", ValueKind::String, "x", 0, {}});
    // Each key is written before its subkeys, and each section ends with a blank line. Within a
    // key, values keep the order in which they were set.
    const std::string expected =
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_CURRENT_USER\\Software]\n\n"
        "[HKEY_CURRENT_USER\\Software\\QUILLMAR Inc]\n\n"
        "[HKEY_CURRENT_USER\\Software\\QUILLMAR Inc\\Kelvo Desktop]\n"
        "\"InstallRoot\"=\"/home/a \\\"b\\\"\\\\c\"\n"
        "\"DesktopLeft\"=dword:0000007b\n"
        "\"DesktopTop\"=dword:ffffffff\n\n"
        "[HKEY_CURRENT_USER\\Software\\Other]\n"
        "@=\"x\"\n\n";
    EXPECT_EQ(hive.Serialize(), expected);
    // Parsing the expected text and serializing it again gives the same bytes.
    EXPECT_EQ(ParseOk(expected).Serialize(), expected);
}

TEST(Hive, TextsWithLineBreaksAndForeignTypesSurviveARoundTrip)
{
    // Bin and Expand use types that Hive does not interpret. Bin also runs over two lines, joined
    // by a trailing backslash.
    const std::string text =
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_CURRENT_USER\\Software\\K]\n"
        "\"Bin\"=hex:01,02,\\\n  03,04\n"
        "\"Expand\"=hex(2):25,00,00,00\n";
    Hive hive = ParseOk(text);
    HiveKey* key = hive.Find({"Software", "K"});
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->FindValue("Bin")->kind, ValueKind::Other);
    EXPECT_EQ(key->FindValue("Expand")->kind, ValueKind::Other);
    // The new value holds a CRLF line break and non-ASCII bytes, which a quoted string cannot
    // carry on a single line.
    const std::string multi = "line one\r\nline two \xC3\xBC \xF0\x9F\x98\x80";
    key->SetValue({"Multi", ValueKind::String, multi, 0, {}});

    const std::string written = hive.Serialize();
    // The foreign value is written back with its continuation line exactly as it was read.
    EXPECT_NE(written.find("\"Bin\"=hex:01,02,\\\n  03,04\n"), std::string::npos) << written;
    // Such a string is written as hex(1) bytes instead of a quoted string; only the start of those
    // bytes is checked here.
    EXPECT_NE(written.find("\"Multi\"=hex(1):6c,00,69,00"), std::string::npos) << written;
    const Hive again = ParseOk(written);
    // Reading the hex(1) form back gives the original text byte for byte.
    EXPECT_EQ(again.Find({"Software", "K"})->FindValue("Multi")->text, multi);
    EXPECT_EQ(again.Serialize(), written);
}

TEST(Hive, TextWithoutTheHeaderIsRefused)
{
    for (const std::string& text : {std::string("REGEDIT4\n[HKEY_CURRENT_USER\\A]\n"), std::string("\0\0\0", 3)}) {
        std::string error;
        EXPECT_FALSE(Hive::Parse(text, kRoot, &error).has_value()) << text;
        EXPECT_EQ(error.rfind("line 1:", 0), 0u) << text << " -> " << error;
    }
    // An empty file is an empty hive, not a fault.
    std::string error;
    // Text made only of blank lines needs no header and gives a hive with no keys.
    auto empty = Hive::Parse("\n \n", kRoot, &error);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->root().subKeys().empty());
}

TEST(Hive, AMalformedLineIsSkippedWithItsLineAndKeptForWritingBack)
{
    const std::string head = "Windows Registry Editor Version 5.00\n";
    // After each fault a good key follows, whose value must still be read.
    const std::string tail = "[HKEY_CURRENT_USER\\Z]\n\"Keep\"=\"k\"\n";
    // Each case has one faulty line: a value before any key, a header for another root, an
    // unclosed bracket, a key deletion, an unterminated string, an unknown escape, text after the
    // string, an unquoted name, a nine-digit dword, a non-hex digit, an unknown type, a bad hex
    // byte, and a value deletion. where is the prefix its report must start with.
    const struct {
        std::string text;
        std::string where;
    } cases[] = {
        {head + "\"Orphan\"=\"x\"\n", "line 2:"},
        {head + "[HKEY_LOCAL_MACHINE\\Software]\n\"In\"=\"x\"\n", "line 2:"},
        {head + "[HKEY_CURRENT_USER\\A\n", "line 2:"},
        {head + "[-HKEY_CURRENT_USER\\A]\n", "line 2:"},
        {head + "[HKEY_CURRENT_USER\\A]\n\"Name\"=\"open\n", "line 3:"},
        {head + "[HKEY_CURRENT_USER\\A]\n\"Name\"=\"a\\tb\"\n", "line 3:"},
        {head + "[HKEY_CURRENT_USER\\A]\n\"Name\"=\"a\" x\n", "line 3:"},
        {head + "[HKEY_CURRENT_USER\\A]\nName=\"a\"\n", "line 3:"},
        {head + "[HKEY_CURRENT_USER\\A]\n\"Name\"=dword:123456789\n", "line 3:"},
        {head + "[HKEY_CURRENT_USER\\A]\n\"Name\"=dword:12g4\n", "line 3:"},
        {head + "[HKEY_CURRENT_USER\\A]\n\"Name\"=qword:1\n", "line 3:"},
        {head + "[HKEY_CURRENT_USER\\A]\n\"Name\"=hex:1,zz\n", "line 3:"},
        {head + "[HKEY_CURRENT_USER\\A]\n\"Name\"=-\n", "line 3:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        std::vector<std::string> skipped;
        // skipped gets one report per faulty line, starting with its line number, and the hive is
        // still accepted.
        const auto hive = Hive::Parse(c.text + tail, kRoot, &error, &skipped);
        ASSERT_TRUE(hive.has_value()) << error;
        ASSERT_EQ(skipped.size(), 1u);
        EXPECT_EQ(skipped[0].rfind(c.where, 0), 0u) << skipped[0];
        const HiveKey* z = hive->Find({"Z"});
        ASSERT_NE(z, nullptr);
        ASSERT_NE(z->FindValue("Keep"), nullptr);
        EXPECT_EQ(z->FindValue("Keep")->text, "k");
        // Key A may or may not exist, but it never holds the value from a faulty line.
        EXPECT_EQ(hive->Find({"A"}) ? hive->Find({"A"})->FindValue("Name") : nullptr, nullptr);

        // Written back, the skipped line stands as it stood and is skipped again.
        const std::string written = hive->Serialize();
        // For a case with a header line and a value line, badLine is the header and lastLine is
        // the value line with its newline. Starting at size() - 2 makes rfind skip the text's
        // closing newline. In one-line cases, both are the faulty line.
        const std::string badLine = c.text.substr(head.size(), c.text.find('\n', head.size()) - head.size());
        const std::string lastLine = c.text.substr(c.text.rfind('\n', c.text.size() - 2) + 1);
        EXPECT_NE(written.find(lastLine), std::string::npos) << written;
        EXPECT_NE(written.find(badLine), std::string::npos) << written;
        std::vector<std::string> again;
        const auto reread = Hive::Parse(written, kRoot, &error, &again);
        ASSERT_TRUE(reread.has_value());
        // Re-reading skips the same line once more and writes out the same text.
        EXPECT_EQ(again.size(), 1u);
        EXPECT_EQ(reread->Serialize(), written);
    }
}

TEST(Hive, NamesMatchWithoutCaseAndKeepTheirFirstSpelling)
{
    // The second header and value repeat the first in other cases, so they land in the same key
    // and the same value.
    const Hive hive = ParseOk("Windows Registry Editor Version 5.00\n"
                              "[HKEY_CURRENT_USER\\Software\\Quillmar Inc]\n\"FirstRun\"=\"a\"\n"
                              "[hkey_current_user\\SOFTWARE\\QUILLMAR INC]\n\"FIRSTRUN\"=\"b\"\n");
    ASSERT_EQ(hive.root().subKeys().size(), 1u);
    const HiveKey* key = hive.Find({"software", "quillmar inc"});
    ASSERT_NE(key, nullptr);
    // The key keeps the spelling that was read first. The value takes the later text but keeps its
    // first name.
    EXPECT_EQ(key->name(), "Quillmar Inc");
    ASSERT_EQ(key->values().size(), 1u);
    EXPECT_EQ(key->values()[0].name, "FirstRun");
    EXPECT_EQ(key->values()[0].text, "b");
    // Empty segments from leading, doubled and trailing backslashes are dropped.
    EXPECT_EQ(SplitKeyPath("\\Software\\\\QUILLMAR Inc\\"), (std::vector<std::string>{"Software", "QUILLMAR Inc"}));
}
