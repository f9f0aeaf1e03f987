/*
 * Tests that saving desktop settings writes two INI copies, one under the install root folder and
 * one at AppDataSettingsIni(), and how SettingsIniToRead chooses between them. The first test
 * saves cabinet sections and spill lines and reads both copies back. It then points the install
 * root at a folder that does not exist and checks that the second copy is still updated. The
 * second test removes the copies one at a time and watches the choice change.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "desktop/store/tests/DesktopFixture.h"
#include "desktop/store/SettingsFile.h"
#include "platform/ini/IniFile.h"
#include "platform/paths/Paths.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using kelvo::test::TempDir;

TEST(SettingsFile, BothCopiesAreWrittenEachOnItsOwn)
{
    TempDir root;
    TDesktopFixture context;
    TDesktop& desk = context.Desk();
    desk.InstallRootFolder = root.str();
    std::array<int, 12> panels{};
    // Only the first and twelfth panels are set, and they come back as Cabinet_Section_1 and
    // Cabinet_Section_12, so panel index i is stored as section i + 1.
    panels[0] = 39;
    panels[11] = 7;
    SaveCabinetSectionsIni(desk, panels);
    // The fifth value, 5757, is stored as Line_5, so spill lines are numbered from 1.
    SaveSpillLinesIni(desk, {301, 0, 0, 0, 5757});
    for (const std::string& file : {InstallRootSettingsIni(desk), AppDataSettingsIni()}) {
        platform::ini::TIniFile ini(file);
        EXPECT_EQ(ini.ReadInteger("Cabinet_Section_1", "ParentNE", -1), 39) << file;
        EXPECT_EQ(ini.ReadInteger("Cabinet_Section_12", "ParentNE", -1), 7) << file;
        EXPECT_EQ(ini.ReadInteger("Spills", "Line_5", -1), 5757) << file;
    }

    // An install root that cannot take the file does not stop the second copy.
    desk.InstallRootFolder = (root / "missing" / "folder").string();
    panels[0] = 40;
    SaveCabinetSectionsIni(desk, panels);
    EXPECT_FALSE(fs::exists(InstallRootSettingsIni(desk)));
    EXPECT_EQ(platform::ini::TIniFile(AppDataSettingsIni()).ReadInteger("Cabinet_Section_1", "ParentNE", -1), 40);
}

TEST(SettingsFile, TheApplicationDataCopyIsReadWhenTheInstallRootsIsMissing)
{
    TempDir root;
    TDesktopFixture context;
    TDesktop& desk = context.Desk();
    desk.InstallRootFolder = root.str();
    fs::remove(AppDataSettingsIni());
    EXPECT_EQ(SettingsIniToRead(desk), InstallRootSettingsIni(desk));  // neither exists: the install root's
    SaveSpillLinesIni(desk, {1, 2, 3, 4, 5});
    EXPECT_EQ(SettingsIniToRead(desk), InstallRootSettingsIni(desk));
    fs::remove(InstallRootSettingsIni(desk));
    // The application data copy is chosen only once the install root copy is gone, so the install
    // root copy wins whenever it exists.
    EXPECT_EQ(SettingsIniToRead(desk), AppDataSettingsIni());
}
