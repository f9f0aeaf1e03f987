// The desktop program started as a whole, as a user starts it.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <filesystem>

#include "desktop/store/SettingsText.h"
#include "desktop/ui/Startup.h"
#include "desktop/ui/tests/KelvoProcess.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "platform/registry/Registry.h"
#include "platform/shell/Shortcuts.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using kelvo::test::ReadFile;
using kelvo::test::TempDir;
using kelvo::test::WriteFile;

namespace {

// A string value of the product key ("<missing>" when absent, "<integer>" for an integer).
std::string ProductValue(const KelvoProcess& kelvo, const char* name)
{
    const std::string saved = std::getenv("XDG_CONFIG_HOME");
    setenv("XDG_CONFIG_HOME", kelvo.ConfigHome().c_str(), 1);
    platform::registry::TRegistry reg;
    std::string value = "<no key>";
    if (reg.OpenKeyReadOnly(startup::kProductKey))
    {
        if (!reg.ValueExists(name))
            value = "<missing>";
        else
            try {
                value = reg.ReadString(name);
            } catch (const platform::registry::ERegistryException&) {
                value = "<integer>";
            }
    }
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    return value;
}

std::string SettingsTextOf(const KelvoProcess& kelvo)
{
    platform::db::TSession session;
    session.SetInstallRoot(kelvo.StartFolder().string());
    session.SetPrivateDir((kelvo.StartFolder().parent_path() / "reader-private").string());
    platform::db::TTable misc(session);
    misc.SetDatabaseName("KelvoDesktop");
    misc.SetTableName("DeskMisc");
    misc.Open();
    misc.First();
    return misc.FieldByName("Settings").AsString();
}

// A stand-in add-ins installer that notes the folder it was started in.
void PlaceInstaller(const KelvoProcess& kelvo)
{
    const fs::path installer = kelvo.StartFolder() / "Programs" / "PexoLink";
    WriteFile(installer, "#!/bin/sh\npwd > \"$PWD/installer-ran\"\n");
    fs::permissions(installer, fs::perms::owner_all);
}

bool WaitForFile(const fs::path& file, int timeoutMs = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!fs::exists(file) && timer.elapsed() < timeoutMs)
        QThread::msleep(20);
    return fs::exists(file);
}

bool Contains(const std::vector<std::string>& lines, const std::string& text)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

}  // namespace

TEST(Program, FirstRunWritesTutorialsStartsTheInstallerAndSavesAtClose)
{
    TempDir dir;
    KelvoProcess kelvo(dir.path());
    PlaceInstaller(kelvo);
    WriteFile(kelvo.StartFolder() / "Tutorials" / "desktopintro_controller.swf", "swf");
    WriteFile(kelvo.StartFolder() / "Tutorials" / "desktopbench_controller.swf", "swf");
    ASSERT_TRUE(kelvo.Start()) << kelvo.Output();

    const fs::path tutorials = kelvo.StartFolder() / "Tutorials";
    EXPECT_EQ(ReadFile(tutorials / "intro.html"), startup::TutorialPageText("desktopintro_controller.swf"));
    EXPECT_EQ(ReadFile(tutorials / "bench.html"), startup::TutorialPageText("desktopbench_controller.swf"));
    EXPECT_FALSE(fs::exists(tutorials / "NE.html"));  // its player file is missing
    const std::string shortcut = (kelvo.StartFolder() / "My Pages" / "Kelvo Desktop Tutorial" / "intro.html.lnk").string();
    EXPECT_EQ(platform::shell::ResolveShortcut(shortcut), (tutorials / "intro.html").string());

    // The installer runs in the start folder's "Programs" folder, and FirstRun becomes "false".
    ASSERT_TRUE(WaitForFile(kelvo.StartFolder() / "Programs" / "installer-ran"));
    EXPECT_EQ(ReadFile(kelvo.StartFolder() / "Programs" / "installer-ran"),
              (kelvo.StartFolder() / "Programs").string() + "\n");
    EXPECT_EQ(ProductValue(kelvo, "FirstRun"), "false");
    EXPECT_EQ(ProductValue(kelvo, "InstallRoot"), kelvo.StartFolder().string());
    EXPECT_EQ(ProductValue(kelvo, "Version"), "2");
    EXPECT_EQ(ProductValue(kelvo, "Release"), "0.38");
    for (const char* folder : {"My Pages/Default", "My Bench", "Thumbnails", "Shapes", "Data/Files in System"})
        EXPECT_TRUE(fs::is_directory(kelvo.StartFolder() / folder)) << folder;

    EXPECT_EQ(kelvo.Terminate(), 0) << kelvo.Output();
    EXPECT_TRUE(kelvo.Dialogs().empty());
    const TSettingsText settings(SettingsTextOf(kelvo));
    EXPECT_EQ(GetSettingStr(settings, "First_Use", ""), "False");
    EXPECT_EQ(GetSettingInt(settings, "Width", 0), 1024);
    EXPECT_EQ(ProductValue(kelvo, "DesktopLeft"), "<integer>");
    // The settings file in both places.
    for (const fs::path& ini : {kelvo.StartFolder() / "KelvoSettings.ini",
                                kelvo.ConfigHome() / "Quillmar Inc" / "Kelvo Desktop" / "KelvoSettings.ini"}) {
        platform::ini::TIniFile file(ini.string());
        EXPECT_TRUE(file.SectionExists("Cabinet_Section_12")) << ini;
        EXPECT_TRUE(file.ValueExists("Spills", "Line_5")) << ini;
    }
}

TEST(Program, FirstRunValueDecidesTheSetUpAndTheInstaller)
{
    const struct {
        const char* firstRun;
        bool tutorials;
        const char* afterwards;
    } cases[] = {{"true", true, "true"}, {"false", false, "false"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstRun);
        TempDir dir;
        KelvoProcess kelvo(dir.path());
        PlaceInstaller(kelvo);
        WriteFile(kelvo.StartFolder() / "Tutorials" / "desktopintro_controller.swf", "swf");
        WriteUserRegistryString(kelvo.ConfigHome(), startup::kProductKey, "FirstRun", c.firstRun);
        ASSERT_TRUE(kelvo.Start()) << kelvo.Output();
        EXPECT_EQ(kelvo.Terminate(), 0);
        EXPECT_EQ(fs::exists(kelvo.StartFolder() / "Tutorials" / "intro.html"), c.tutorials);
        EXPECT_FALSE(fs::exists(kelvo.StartFolder() / "Programs" / "installer-ran"));
        EXPECT_EQ(ProductValue(kelvo, "FirstRun"), c.afterwards);
    }
}

TEST(Program, MissingInstallerIsReportedAndTriedAgainNextTime)
{
    TempDir dir;
    KelvoProcess kelvo(dir.path());
    ASSERT_TRUE(kelvo.Start()) << kelvo.Output();
    EXPECT_EQ(kelvo.Terminate(), 0);
    EXPECT_EQ(kelvo.Dialogs(), std::vector<std::string>{"Could not locate Addins installation file"});
    EXPECT_EQ(ProductValue(kelvo, "FirstRun"), "<missing>");
}

TEST(Program, SecondCopyOnTheSameDeskTablesEndsWithAMessage)
{
    TempDir dir;
    KelvoProcess first(dir.path());
    WriteUserRegistryString(first.ConfigHome(), startup::kProductKey, "FirstRun", "false");
    ASSERT_TRUE(first.Start()) << first.Output();

    KelvoProcess second(dir.path(), "config");
    EXPECT_FALSE(second.Start());
    EXPECT_EQ(second.WaitForExit(), 1);
    const auto dialogs = second.Dialogs();
    EXPECT_TRUE(Contains(dialogs, "another running copy")) << (dialogs.empty() ? "" : dialogs.front());
    EXPECT_TRUE(Contains(dialogs, "Terminating the Kelvo Desktop"));

    // The first copy is unharmed and saves at its close.
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(first.Terminate(), 0);
    EXPECT_EQ(GetSettingStr(TSettingsText(SettingsTextOf(first)), "First_Use", ""), "False");
}

TEST(Program, AFailedStartUpEndsWithItsMessageAndLeavesTheSettingsAlone)
{
    const std::string goodIni = "[Cabinet_Section_1]\r\nParentNE=39\r\n[Spills]\r\nLine_1=301\r\n";
    const struct {
        const char* what;
        bool brokenStore;  // else the engine's private folder cannot be made
    } cases[] = {{"store", true}, {"private folder", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        KelvoProcess kelvo(dir.path());
        WriteUserRegistryString(kelvo.ConfigHome(), startup::kProductKey, "FirstRun", "false");
        WriteFile(kelvo.StartFolder() / "KelvoSettings.ini", goodIni);
        std::string expected;
        if (c.brokenStore) {
            WriteFile(kelvo.StartFolder() / "Data" / "Tables" / "KelvoDesktop.db", std::string(4096, 'x'));
        } else {
            // A file where the private folder belongs.
            const fs::path runtime = dir.path() / "run";
            fs::create_directories(runtime / "kelvo");
            fs::permissions(runtime / "kelvo", fs::perms::owner_all, fs::perm_options::replace);
            WriteFile(runtime / "kelvo" / "Kelvo Desktop", "not a folder");
            kelvo.Environment().insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
            expected = "unable to create private directory " + (runtime / "kelvo" / "Kelvo Desktop").string() +
                       ".\\rTerminating the Kelvo Desktop";
        }
        EXPECT_FALSE(kelvo.Start());
        EXPECT_EQ(kelvo.WaitForExit(), 1) << kelvo.Output();
        const auto dialogs = kelvo.Dialogs();
        ASSERT_EQ(dialogs.size(), 1u);
        const std::string ending = "\\rTerminating the Kelvo Desktop";
        EXPECT_EQ(dialogs[0].substr(dialogs[0].size() - std::min(dialogs[0].size(), ending.size())), ending);
        if (!expected.empty()) {
            EXPECT_EQ(dialogs[0], expected);
        }
        // Nothing of the close handler ran: the settings file and the window position are untouched.
        EXPECT_EQ(ReadFile(kelvo.StartFolder() / "KelvoSettings.ini"), goodIni);
        EXPECT_EQ(ProductValue(kelvo, "DesktopLeft"), "<missing>");
    }
}
