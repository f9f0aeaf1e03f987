/*
 * Checks the startup helpers against the registry and scratch files. It covers how the first-run
 * flag is parsed and stored, the order in which the install root is looked up, the stored product
 * values and window position, the tutorial page and its table, plug-in discovery, the panel and
 * spill lines of the settings file, and the crash report text. Registry values are seeded with the
 * local WriteValue and read back with ReadValue or a raw TRegistry.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "desktop/ui/Startup.h"
#include "platform/registry/Registry.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using kelvo::test::TempDir;
using kelvo::test::WriteFile;

namespace {

// Seeds one string value for a test. ASSERT_TRUE inside a void helper returns from this helper
// only, so a failed open is reported but the calling test goes on.
void WriteValue(const char* key, const char* name, const std::string& value)
{
    platform::registry::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.WriteString(name, value);
}

// Returns "<no key>" when the key cannot be opened, so a missing key can be told apart from a
// stored empty string.
std::string ReadValue(const char* key, const char* name)
{
    platform::registry::TRegistry reg;
    return reg.OpenKeyReadOnly(key) ? reg.ReadString(name) : "<no key>";
}

}  // namespace

TEST(Startup, FirstRunDecisions)
{
    // Each row gives a FirstRun text and the two expected decisions. Setup is skipped only for the
    // exact lowercase "false", so "False" still runs it. The installer runs only for an empty or
    // all-blank value or the exact text "True".
    const struct {
        const char* value;
        bool setup;
        bool installer;
    } cases[] = {{"", true, true},        {"   ", true, true},     {"True", true, true},
                 {"true", true, false},   {"TRUE", true, false},  {"false", false, false},
                 {"False", true, false},  {"no", true, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(startup::FirstRunSetupDue(c.value), c.setup) << '"' << c.value << '"';
        EXPECT_EQ(startup::InstallerDue(c.value), c.installer) << '"' << c.value << '"';
    }
}

TEST(Startup, FirstRunValueOfTheProductKey)
{
    EXPECT_EQ(startup::ReadFirstRun(), "");  // missing reads as empty
    WriteValue(startup::kProductKey, "FirstRun", "true");
    EXPECT_EQ(startup::ReadFirstRun(), "true");
    // WriteFirstRunDone stores "false", the one text that FirstRunSetupDue treats as done.
    startup::WriteFirstRunDone();
    EXPECT_EQ(startup::ReadFirstRun(), "false");
}

TEST(Startup, InstallRootReadOrderAndProductValues)
{
    // With no INSTALLROOT in either key, the given start folder is the answer. A product-key value
    // overrides it, and a non-blank maker-key value overrides both.
    EXPECT_EQ(startup::ReadInstallRoot("/start"), "/start");
    WriteValue(startup::kProductKey, "INSTALLROOT", "/product/root");
    EXPECT_EQ(startup::ReadInstallRoot("/start"), "/product/root");
    WriteValue(startup::kMakerKey, "INSTALLROOT", "   ");  // blank: the product key's value counts
    EXPECT_EQ(startup::ReadInstallRoot("/start"), "/product/root");
    WriteValue(startup::kMakerKey, "INSTALLROOT", "/maker/root");
    EXPECT_EQ(startup::ReadInstallRoot("/start"), "/maker/root");

    // The stored Version and Release match the parts of "2.0.38" checked at the end of this test.
    startup::WriteProductValues("/start");
    EXPECT_EQ(ReadValue(startup::kProductKey, "InstallRoot"), "/start");
    EXPECT_EQ(ReadValue(startup::kProductKey, "Version"), "2");
    EXPECT_EQ(ReadValue(startup::kProductKey, "Release"), "0.38");
    // A negative coordinate must survive the round trip through ReadInteger.
    startup::WriteWindowPosition(12, -3);
    platform::registry::TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(startup::kProductKey));
    EXPECT_EQ(reg.ReadInteger("DesktopLeft"), 12);
    EXPECT_EQ(reg.ReadInteger("DesktopTop"), -3);

    // VersionPart keeps the text before the first dot and ReleasePart what follows it. The last
    // case shows the release is capped at six characters: "3.1234567890" leaves "1234567890",
    // which is cut to "123456".
    EXPECT_EQ(startup::VersionPart("2.0.38"), "2");
    EXPECT_EQ(startup::ReleasePart("2.0.38"), "0.38");
    EXPECT_EQ(startup::ReleasePart("3.1234567890"), "123456");
}

TEST(Startup, TutorialPageIsWrittenLineByLine)
{
    // Every line of the page ends in CRLF, and the given movie name fills both the movie parameter
    // and the embed source.
    const std::string text = startup::TutorialPageText("desktopintro_controller.swf");
    const std::string expected =
        "<html>\r\n"
        "<head>\r\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\r\n"
        "<Title>Quillmar Kelvo Tutorials</Title>\r\n"
        "</head>\r\n"
        "<body id=\"cs_flashBody\" >\r\n"
        "<center>\r\n"
        "<object classid=\"clsid:d27cdb6e-ae6d-11cf-96b8-444553540000\" width=\"567\" height=\"480\" "
        "codebase=\"http://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab#version=7,0,0,0\" "
        "id=\"swf\" align=\"middle\">\r\n"
        "<param name=\"allowScriptAccess\" value=\"sameDomain\" />\r\n"
        "<param name=\"movie\" value=\"desktopintro_controller.swf\" />\r\n"
        "<param name=\"quality\" value=\"fhigh\" />\r\n"
        "<param name=\"bgcolor\" value=\"#ffffff\" />\r\n"
        " <PARAM NAME=wmode VALUE=transparent />\r\n"
        "<embed src=\"desktopintro_controller.swf\" width=\"567\" height=\"480\" quality=\"high\" "
        "wmode=\"transparent\" bgcolor=\"#ffffff\" name=\"swf\" align=\"middle\" allowScriptAccess=\"sameDomain\" "
        "type=\"application/x-shockwave-flash\" pluginspage=\"http://www.macromedia.com/go/getflashplayer\" />\r\n"
        "</object>\r\n"
        "</center>\r\n"
        "</body>\r\n"
        "</html>\r\n";
    EXPECT_EQ(text, expected);
    // The table has 14 entries; two spot checks pin the seventh entry's page file and the last
    // entry's desk item id.
    ASSERT_EQ(startup::TutorialTable().size(), 14u);
    EXPECT_STREQ(startup::TutorialTable()[6].pageFile, "NE.html");
    EXPECT_EQ(startup::TutorialTable()[13].deskItemId, 28);
}

TEST(Startup, PluginsAreFoldersHoldingTheirOwnProgram)
{
    // Only folders holding an executable file named like the folder count. NoProgram, the hidden
    // folder, the empty folder and the loose file are all left out, and the result is sorted by
    // name.
    TempDir dir;
    auto program = [&](const std::string& folder, const std::string& file) {
        WriteFile(dir / folder / file, "#!/bin/sh\n");
        fs::permissions(dir / folder / file, fs::perms::owner_all);
    };
    program("Zeta", "Zeta");
    program("Alpha", "Alpha");
    program("NoProgram", "Other");
    program(".hidden", ".hidden");
    fs::create_directories(dir / "Empty");
    WriteFile(dir / "Loose", "a file, not a folder");
    EXPECT_EQ(startup::FindPlugins(dir.str()), (std::vector<std::string>{"Alpha", "Zeta"}));
    // A folder that does not exist yields an empty list.
    EXPECT_TRUE(startup::FindPlugins((dir / "missing").string()).empty());

    // Thirty more plug-ins make 32 eligible in all; the list is cut to 25 and still starts with
    // Alpha.
    for (int i = 0; i < 30; ++i) {
        std::string name = "P";
        name += std::to_string(100 + i);
        program(name, name);
    }
    const auto listed = startup::FindPlugins(dir.str());
    EXPECT_EQ(listed.size(), 25u);  // one menu slot per plug-in, at most 25
    EXPECT_EQ(listed.front(), "Alpha");
}

TEST(Startup, PanelsAndSpillLinesOfTheSettingsFile)
{
    TempDir dir;
    const auto ini = dir / "KelvoSettings.ini";
    // A missing settings file gives all zeros. Cabinet_Section_3 fills index 2 and Line_5 fills
    // index 4, so numbering starts at 1; the unparsable Line_1 stays 0.
    EXPECT_EQ(startup::ReadPanelNEs(ini.string()), (std::array<int, 12>{}));
    WriteFile(ini, "[Cabinet_Section_3]\r\nParentNE=77\r\n[Spills]\r\nLine_5=9\r\nLine_1=bad\r\n");
    EXPECT_EQ(startup::ReadPanelNEs(ini.string())[2], 77);
    EXPECT_EQ(startup::ReadSpillLineNEs(ini.string()), (std::array<int, 5>{0, 0, 0, 0, 9}));
}

TEST(Startup, ErrorReportHasFiveLines)
{
    // The report is five parts joined by carriage returns, with none after the last.
    EXPECT_EQ(startup::ExceptionReportText("TTabBar", "List index out of bounds (3)"),
              "TTabBar\rList index out of bounds (3)\rCritical Error\rPlease restart the Kelvo Desktop\r"
              "If the error persists, please report it to www.quillmar.com");
}
