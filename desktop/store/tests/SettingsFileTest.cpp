#include <gtest/gtest.h>

#include <filesystem>

#include "desktop/store/Globals.h"
#include "desktop/store/SettingsFile.h"
#include "platform/ini/IniFile.h"
#include "platform/paths/Paths.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using kelvo::test::TempDir;

TEST(SettingsFile, BothCopiesAreWrittenEachOnItsOwn)
{
    TempDir root;
    InstallRootFolder = root.str();
    std::array<int, 12> panels{};
    panels[0] = 39;
    panels[11] = 7;
    SaveCabinetSectionsIni(panels);
    SaveSpillLinesIni({301, 0, 0, 0, 5757});
    for (const std::string& file : {InstallRootSettingsIni(), AppDataSettingsIni()}) {
        platform::ini::TIniFile ini(file);
        EXPECT_EQ(ini.ReadInteger("Cabinet_Section_1", "ParentNE", -1), 39) << file;
        EXPECT_EQ(ini.ReadInteger("Cabinet_Section_12", "ParentNE", -1), 7) << file;
        EXPECT_EQ(ini.ReadInteger("Spills", "Line_5", -1), 5757) << file;
    }

    // An install root that cannot take the file does not stop the second copy.
    InstallRootFolder = (root / "missing" / "folder").string();
    panels[0] = 40;
    SaveCabinetSectionsIni(panels);
    EXPECT_FALSE(fs::exists(InstallRootSettingsIni()));
    EXPECT_EQ(platform::ini::TIniFile(AppDataSettingsIni()).ReadInteger("Cabinet_Section_1", "ParentNE", -1), 40);
}

TEST(SettingsFile, TheApplicationDataCopyIsReadWhenTheInstallRootsIsMissing)
{
    TempDir root;
    InstallRootFolder = root.str();
    fs::remove(AppDataSettingsIni());
    EXPECT_EQ(SettingsIniToRead(), InstallRootSettingsIni());  // neither exists: the install root's
    SaveSpillLinesIni({1, 2, 3, 4, 5});
    EXPECT_EQ(SettingsIniToRead(), InstallRootSettingsIni());
    fs::remove(InstallRootSettingsIni());
    EXPECT_EQ(SettingsIniToRead(), AppDataSettingsIni());
}
