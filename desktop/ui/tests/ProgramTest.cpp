// The desktop program started as a whole, as a user starts it.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

#include <signal.h>
#include <unistd.h>
#include <sqlite3.h>

#include "desktop/store/SettingsText.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/Startup.h"
#include "desktop/ui/tests/KelvoProcess.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "platform/registry/Registry.h"
#include "platform/shell/Shortcuts.h"
#include "tests/support/SparseFile.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Wait.h"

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
    const fs::path ran = kelvo.StartFolder() / "Programs" / "installer-ran";
    // The installer makes its file before it writes the folder into it: the test waits for the line.
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return fs::exists(ran) && !ReadFile(ran).empty(); },
                                       std::chrono::seconds(30)));
    EXPECT_EQ(ReadFile(kelvo.StartFolder() / "Programs" / "installer-ran"),
              (kelvo.StartFolder() / "Programs").string() + "\n");
    // The program records the first run once the installer has started, which may be after the installer's file.
    EXPECT_TRUE(kelvo::test::WaitUntil([&] { return ProductValue(kelvo, "FirstRun") == "false"; }))
        << ProductValue(kelvo, "FirstRun");
    EXPECT_EQ(ProductValue(kelvo, "InstallRoot"), kelvo.StartFolder().string());
    EXPECT_EQ(ProductValue(kelvo, "Version"), "2");
    EXPECT_EQ(ProductValue(kelvo, "Release"), "0.38");
    for (const char* folder : {"My Pages/Default", "My Bench", "Thumbnails", "Shapes", "Data/Files in System"})
        EXPECT_TRUE(fs::is_directory(kelvo.StartFolder() / folder)) << folder;

    EXPECT_EQ(kelvo.Terminate(), 0) << kelvo.Output();
    EXPECT_TRUE(kelvo.Dialogs().empty());
    const TSettingsText settings(SettingsTextOf(kelvo));
    EXPECT_EQ(GetSettingStr(settings, "First_Use", ""), "False");
    // The default width of 1024, reduced to the 800 pixels of the offscreen screen.
    EXPECT_EQ(GetSettingInt(settings, "Width", 0), 800);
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
    // The message comes once the window is drawn, after it is ready.
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !kelvo.Dialogs().empty(); }, std::chrono::seconds(60)))
        << kelvo.Output();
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

TEST(Program, AFailedStartUpEndsWithItsMessageAndWritesNothing)
{
    const std::string goodIni = "[Cabinet_Section_1]\r\nParentNE=39\r\n[Spills]\r\nLine_1=301\r\n";
    enum class Fault { Store, PrivateFolderIsAFile, RuntimeFolderOfWrongMode };
    const struct {
        const char* what;
        Fault fault;
    } cases[] = {{"store", Fault::Store},
                 {"a file where the private folder belongs", Fault::PrivateFolderIsAFile},
                 {"a runtime folder others may enter", Fault::RuntimeFolderOfWrongMode}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        KelvoProcess kelvo(dir.path());
        WriteUserRegistryString(kelvo.ConfigHome(), startup::kProductKey, "FirstRun", "false");
        WriteFile(kelvo.StartFolder() / "KelvoSettings.ini", goodIni);
        std::string expected;
        if (c.fault == Fault::Store) {
            WriteFile(kelvo.StartFolder() / "Data" / "Tables" / "KelvoDesktop.db", std::string(4096, 'x'));
        } else {
            const fs::path runtime = dir.path() / "run";
            fs::create_directories(runtime / "kelvo");
            if (c.fault == Fault::PrivateFolderIsAFile) {
                fs::permissions(runtime / "kelvo", fs::perms::owner_all, fs::perm_options::replace);
                WriteFile(runtime / "kelvo" / "Kelvo Desktop", "not a folder");
            } else {
                fs::permissions(runtime / "kelvo", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec,
                                fs::perm_options::replace);
            }
            kelvo.Environment().insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
            // The message names the folder, never the reason in its place.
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
        // Nothing was written: the settings file, the window position and the install root are untouched.
        EXPECT_EQ(ReadFile(kelvo.StartFolder() / "KelvoSettings.ini"), goodIni);
        EXPECT_EQ(ProductValue(kelvo, "DesktopLeft"), "<missing>");
        EXPECT_EQ(ProductValue(kelvo, "InstallRoot"), "<missing>");
        EXPECT_EQ(ProductValue(kelvo, "Version"), "<missing>");
    }
}

TEST(Program, ADamagedUserHiveIsNoFirstRun)
{
    const std::string header = "Windows Registry Editor Version 5.00\n\n";
    const std::string key = "[HKEY_CURRENT_USER\\Software\\QUILLMAR Inc\\Kelvo Desktop]\n";
    const struct {
        const char* what;
        std::string hive;
    } cases[] = {
        {"a malformed line beside FirstRun", header + key + "\"FirstRun\"=\"false\"\n\"Broken\"=\"no closing quote\n"},
        {"a hive that cannot be read at all", "not a registry file\n" + key + "\"FirstRun\"=\"false\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        KelvoProcess kelvo(dir.path());
        PlaceInstaller(kelvo);
        WriteFile(kelvo.StartFolder() / "Tutorials" / "desktopintro_controller.swf", "swf");
        WriteFile(kelvo.ConfigHome() / "Quillmar Inc" / "registry" / "HKEY_CURRENT_USER.reg", c.hive);
        WriteFile(kelvo.StartFolder() / "KelvoSettings.ini", "[Spills]\r\nLine_1=2\r\n");
        ASSERT_TRUE(kelvo.Start()) << kelvo.Output();
        EXPECT_EQ(kelvo.Terminate(), 0) << kelvo.Output();

        EXPECT_FALSE(fs::exists(kelvo.StartFolder() / "Tutorials" / "intro.html"));
        EXPECT_FALSE(fs::exists(kelvo.StartFolder() / "Programs" / "installer-ran"));
        EXPECT_TRUE(kelvo.Dialogs().empty());
        // The spill lines of the settings file are this user's, not the first-run defaults.
        platform::ini::TIniFile ini((kelvo.StartFolder() / "KelvoSettings.ini").string());
        EXPECT_EQ(ini.ReadInteger("Spills", "Line_1", -1), 2);
        EXPECT_EQ(ini.ReadInteger("Cabinet_Section_1", "ParentNE", -1), 0);
    }
}

namespace {

// The ne_long_name of every NE in the store of an install root.
std::vector<std::string> NENamesIn(const fs::path& root)
{
    platform::db::TSession session;
    session.SetInstallRoot(root.string());
    session.SetPrivateDir((root.parent_path() / "reader-private").string());
    platform::db::TTable nes(session);
    nes.SetDatabaseName("KelvoCabinets");
    nes.SetTableName("Address");
    nes.Open();
    std::vector<std::string> names;
    for (nes.First(); !nes.Eof(); nes.Next())
        names.push_back(nes.FieldByName("ne_long_name").AsString());
    return names;
}

}  // namespace

TEST(Program, TheRecordedInstallRootIsKeptWhereverTheProgramStarts)
{
    TempDir dir;
    KelvoProcess first(dir.path() / "a");
    WriteUserRegistryString(first.ConfigHome(), startup::kProductKey, "FirstRun", "false");
    ASSERT_TRUE(first.Start()) << first.Output();
    EXPECT_EQ(first.Terminate(), 0);
    EXPECT_EQ(ProductValue(first, "InstallRoot"), first.StartFolder().string());
    const auto firstStore = NENamesIn(first.StartFolder());
    ASSERT_FALSE(firstStore.empty());  // "My Knowledge Elements" and "My Bench"

    // Started from another folder with the same registry: the recorded store
    // opens (and says so), twice in a row; no store is made in the new folder.
    KelvoProcess elsewhere(dir.path() / "b");
    elsewhere.Environment().insert("XDG_CONFIG_HOME", QString::fromStdString(first.ConfigHome().string()));
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(elsewhere.Start()) << elsewhere.Output();
        EXPECT_EQ(elsewhere.Terminate(), 0);
        EXPECT_TRUE(Contains(elsewhere.ActivityLog(), "Opening the store of the install root "
                                                          + first.StartFolder().string()));
        EXPECT_FALSE(fs::exists(elsewhere.StartFolder() / "Data" / "Tables"));
        EXPECT_EQ(ProductValue(first, "InstallRoot"), first.StartFolder().string());
    }

    // A second copy that cannot start (the desk tables are the first's) writes nothing.
    ASSERT_TRUE(first.Start()) << first.Output();
    KelvoProcess second(dir.path() / "c");
    second.Environment().insert("XDG_CONFIG_HOME", QString::fromStdString(first.ConfigHome().string()));
    EXPECT_FALSE(second.Start());
    EXPECT_EQ(second.WaitForExit(), 1);
    EXPECT_TRUE(Contains(second.Dialogs(), "another running copy"));
    EXPECT_EQ(ProductValue(first, "InstallRoot"), first.StartFolder().string());
    EXPECT_EQ(first.Terminate(), 0);

    // The recorded root is gone: the user is asked, and "No" ends the start
    // without making it again or recording anything.
    fs::remove_all(first.StartFolder());
    elsewhere.SetAnswers("no");
    EXPECT_FALSE(elsewhere.Start());
    EXPECT_EQ(elsewhere.WaitForExit(), 1);
    ASSERT_FALSE(elsewhere.Dialogs().empty());
    EXPECT_NE(elsewhere.Dialogs().back().find(first.StartFolder().string() + ", whose store"), std::string::npos)
        << elsewhere.Dialogs().back();
    EXPECT_FALSE(fs::exists(first.StartFolder()));
    EXPECT_EQ(ProductValue(first, "InstallRoot"), first.StartFolder().string());
    // "Yes" starts on a new store in the start folder, which is recorded from then on.
    elsewhere.SetAnswers("yes");
    ASSERT_TRUE(elsewhere.Start()) << elsewhere.Output();
    EXPECT_EQ(elsewhere.Terminate(), 0);
    EXPECT_FALSE(fs::exists(first.StartFolder()));
    EXPECT_TRUE(fs::exists(elsewhere.StartFolder() / "Data" / "Tables" / "KelvoCabinets.db"));
    EXPECT_EQ(ProductValue(first, "InstallRoot"), elsewhere.StartFolder().string());
}

namespace {

// Every file and folder under a folder with its bytes ("<folder>" for a folder).
std::map<std::string, std::string> TreeOf(const fs::path& folder)
{
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        tree[fs::relative(entry.path(), folder).string()] =
            entry.is_directory() ? std::string("<folder>") : ReadFile(entry.path());
    return tree;
}

}  // namespace

TEST(Program, AStartEndedAtTheMissingInstallRootQuestionWritesNoFolders)
{
    TempDir dir;
    KelvoProcess first(dir.path() / "a");
    WriteUserRegistryString(first.ConfigHome(), startup::kProductKey, "FirstRun", "false");
    ASSERT_TRUE(first.Start()) << first.Output();
    EXPECT_EQ(first.Terminate(), 0);
    // The store's folder is renamed away; the program starts from a new folder.
    fs::rename(first.StartFolder(), dir.path() / "a" / "renamed");
    KelvoProcess elsewhere(dir.path() / "b");
    elsewhere.Environment().insert("XDG_CONFIG_HOME", QString::fromStdString(first.ConfigHome().string()));
    WriteFile(elsewhere.StartFolder() / "notes.txt", "the user's own file");
    const auto startBefore = TreeOf(elsewhere.StartFolder());
    const auto registryBefore = TreeOf(first.ConfigHome());

    elsewhere.SetAnswers("no");
    EXPECT_FALSE(elsewhere.Start());
    EXPECT_EQ(elsewhere.WaitForExit(), 1) << elsewhere.Output();
    ASSERT_EQ(elsewhere.Dialogs().size(), 1u);
    EXPECT_NE(elsewhere.Dialogs()[0].find("no longer exists"), std::string::npos) << elsewhere.Dialogs()[0];
    // Neither the new start folder nor the registry holds anything new.
    EXPECT_EQ(TreeOf(elsewhere.StartFolder()), startBefore);
    EXPECT_EQ(TreeOf(first.ConfigHome()), registryBefore);

    // "Yes" goes on: the start folder gets its shapes and thumbnails folders.
    elsewhere.SetAnswers("yes");
    ASSERT_TRUE(elsewhere.Start()) << elsewhere.Output();
    EXPECT_EQ(elsewhere.Terminate(), 0);
    for (const char* folder : {"Shapes", "Thumbnails", "Thumbnails/Desk"})
        EXPECT_TRUE(fs::is_directory(elsewhere.StartFolder() / folder)) << folder;
}

TEST(Program, ClosedAndStartedAgainAtOnceTenTimesEveryStartGoesOn)
{
    TempDir dir;
    KelvoProcess kelvo(dir.path());
    WriteUserRegistryString(kelvo.ConfigHome(), startup::kProductKey, "FirstRun", "false");
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE(run);
        // Started the moment the last copy has ended: never refused as another running copy.
        ASSERT_TRUE(kelvo.Start()) << kelvo.Output();
        EXPECT_TRUE(fs::exists(kelvo.ReadyFile()));
        EXPECT_EQ(kelvo.Terminate(), 0) << kelvo.Output();
        EXPECT_TRUE(kelvo.Dialogs().empty()) << kelvo.Dialogs().front();
        // The program said its window had closed before it ended.
        EXPECT_FALSE(fs::exists(kelvo.ReadyFile()));
    }
    // Each close saved as usual.
    EXPECT_NE(ProductValue(kelvo, "DesktopLeft"), "<missing>");
    EXPECT_EQ(GetSettingStr(TSettingsText(SettingsTextOf(kelvo)), "Main_Height", "<missing>"), "400");
}

TEST(Program, KilledDuringCascadesTheStoreIsWholeAfterEachRestart)
{
    TempDir dir;
    KelvoProcess kelvo(dir.path());
    WriteUserRegistryString(kelvo.ConfigHome(), startup::kProductKey, "FirstRun", "false");
    ASSERT_TRUE(kelvo.Start()) << kelvo.Output();
    EXPECT_EQ(kelvo.Terminate(), 0);

    // A running copy deletes NEs with their tiles and forms, over and over,
    // and is killed (kill -9) at a moment that differs from round to round;
    // the program then starts on that store and ends again.
    const QString child = QString::fromStdString((kelvo::test::BinDir().parent_path() / "tests" / "store_test_child").string());
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        QProcess cascades;
        cascades.start(child, {QString::fromStdString(kelvo.StartFolder().string()), "cascades", "0"});
        ASSERT_TRUE(cascades.waitForStarted());
        std::string out;
        QElapsedTimer timer;
        timer.start();
        while (out.find("cascade " + std::to_string(2 + round) + "\n") == std::string::npos && timer.elapsed() < 60000
               && cascades.state() == QProcess::Running) {
            cascades.waitForReadyRead(50);
            out += cascades.readAllStandardOutput().toStdString();
        }
        ASSERT_NE(out.find("cascade "), std::string::npos) << out << cascades.readAllStandardError().toStdString();
        QThread::msleep(static_cast<unsigned long>(7 * round));
        ::kill(static_cast<pid_t>(cascades.processId()), SIGKILL);
        cascades.waitForFinished();

        ASSERT_TRUE(kelvo.Start()) << kelvo.Output();
        EXPECT_EQ(kelvo.Terminate(), 0);
        EXPECT_EQ(StoreFaults(kelvo.StartFolder().string()), std::vector<std::string>{});
    }
}

namespace {

// Runs SQL on one store file as another program would, beside a running copy.
void RunSql(const fs::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(db, 30000);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The rows of a table of one store file that meet a condition.
int CountOf(const fs::path& file, const std::string& table, const std::string& condition)
{
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 30000);
        sqlite3_exec(
            db, ("SELECT count(*) FROM \"" + table + "\" WHERE " + condition).c_str(),
            [](void* out, int, char** values, char**) {
                *static_cast<int*>(out) = std::atoi(values[0]);
                return 0;
            },
            &count, nullptr);
    }
    sqlite3_close(db);
    return count;
}

fs::path TablesOf(const KelvoProcess& kelvo) { return kelvo.StartFolder() / "Data" / "Tables"; }

// A store made by a first start and close of the program.
void MakeStore(KelvoProcess& kelvo)
{
    WriteUserRegistryString(kelvo.ConfigHome(), startup::kProductKey, "FirstRun", "false");
    ASSERT_TRUE(kelvo.Start()) << kelvo.Output();
    ASSERT_EQ(kelvo.Terminate(), 0);
}

}  // namespace

TEST(Program, ABenchItemThatCannotBeReadIsSkippedAndTheStartGoesOn)
{
    TempDir dir;
    KelvoProcess kelvo(dir.path());
    MakeStore(kelvo);
    // A bench item with empty numbers between two good ones.
    RunSql(TablesOf(kelvo) / "KelvoDesktop.db",
           "INSERT INTO DeskItems (Id, Left, Top, Width, Height, Parent_Page, Obj_Type, Alias, Location, Image_Ref) "
           "VALUES (901, 8, 8, 60, 60, -1, 1, 'good', '/tmp/a.txt', 0), "
           "(902, NULL, NULL, NULL, NULL, -1, NULL, 'broken', NULL, NULL), "
           "(903, 80, 8, 60, 60, -1, 2, 'also good', '/tmp', 1)");
    ASSERT_TRUE(kelvo.Start()) << kelvo.Output();
    EXPECT_EQ(kelvo.Terminate(), 0) << kelvo.Output();
    EXPECT_TRUE(kelvo.Dialogs().empty()) << kelvo.Dialogs().front();
    EXPECT_TRUE(Contains(kelvo.ActivityLog(), "Skipped a bench item that cannot be read (Desk Id 902)"));
}

// The most memory the process has held (VmHWM), in KiB; 0 when it cannot be read.
long PeakMemoryKiB(qint64 pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

TEST(Program, AGigabyteBenchPictureListIsRefusedUnreadAndTheStartGoesOn)
{
    TempDir dir;
    KelvoProcess kelvo(dir.path());
    MakeStore(kelvo);
    RunSql(TablesOf(kelvo) / "KelvoDesktop.db",
           "INSERT INTO DeskItems (Id, Left, Top, Width, Height, Parent_Page, Obj_Type, Alias, Location, Image_Ref) "
           "VALUES (901, 8, 8, 60, 60, -1, 1, 'good', '/tmp/a.txt', 0)");
    // The bench's picture list: its header says no pictures, and a gigabyte of holes follows.
    const fs::path pictures = kelvo.StartFolder() / "Bench.deskimages1028";
    std::string header("KelvoPageImages", 16);
    header += std::string("\x01\x00\x00\x00", 4) + std::string(4, '\0');
    kelvo::test::WriteSparseFile(pictures, header, std::uint64_t{1} << 30);

    ASSERT_TRUE(kelvo.Start()) << kelvo.Output();
    const long peak = PeakMemoryKiB(kelvo.Pid());
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 512 * 1024) << "KiB";  // far below the file's gigabyte
    EXPECT_EQ(kelvo.Terminate(), 0) << kelvo.Output();
    EXPECT_TRUE(kelvo.Dialogs().empty()) << kelvo.Dialogs().front();
    // The log file takes the lines of a burst together, at the latest at the close.
    EXPECT_TRUE(Contains(kelvo.ActivityLog(), pictures.string() + " is refused: it holds 1073741824 bytes"));
    EXPECT_TRUE(Contains(kelvo.ActivityLog(), "The pictures in " + pictures.string() + " cannot be read"));
}

TEST(Program, SettingsThatCannotBeSavedAtTheCloseAreSaidPlainly)
{
    TempDir dir;
    KelvoProcess kelvo(dir.path());
    MakeStore(kelvo);
    ASSERT_TRUE(kelvo.Start()) << kelvo.Output();
    // The desk database refuses the settings from now on.
    RunSql(TablesOf(kelvo) / "KelvoDesktop.db",
           "CREATE TRIGGER refuse BEFORE UPDATE ON DeskMisc BEGIN "
           "SELECT RAISE(ABORT, 'attempt to write a readonly database'); END");
    EXPECT_EQ(kelvo.Terminate(), 1) << kelvo.Output();
    const auto dialogs = kelvo.Dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].rfind("The settings could not be saved in " + (TablesOf(kelvo) / "KelvoDesktop.db").string()
                                   + ".\\r",
                               0),
              0u)
        << dialogs[0];
    EXPECT_NE(dialogs[0].find("attempt to write a readonly database"), std::string::npos) << dialogs[0];
    EXPECT_FALSE(Contains(dialogs, "Critical Error"));
}

TEST(Program, DamageFoundInAnExistingStoreIsSaidAtTheStart)
{
    TempDir dir;
    KelvoProcess kelvo(dir.path());
    MakeStore(kelvo);
    RunSql(TablesOf(kelvo) / "KelvoCabinets.db",
           "DROP TABLE Address_File_Association; UPDATE Address SET ID = 'b' || ID WHERE ne_long_name = 'My Bench'");
    ASSERT_TRUE(kelvo.Start()) << kelvo.Output();
    EXPECT_EQ(kelvo.Terminate(), 0) << kelvo.Output();
    const auto dialogs = kelvo.Dialogs();
    ASSERT_FALSE(dialogs.empty());
    const std::string& text = dialogs.front();
    EXPECT_EQ(text.rfind("The store was not found whole:", 0), 0u) << text;
    EXPECT_NE(text.find("Table Address_File_Association was missing from "
                        + (TablesOf(kelvo) / "KelvoCabinets.db").string() + " and was made anew, empty"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Table Address of " + (TablesOf(kelvo) / "KelvoCabinets.db").string()
                        + " holds 1 row whose ID is not a number"),
              std::string::npos)
        << text;

    // A new store is made in silence.
    TempDir fresh;
    KelvoProcess other(fresh.path());
    MakeStore(other);
    EXPECT_TRUE(other.Dialogs().empty());
}

TEST(Program, CopiesStartingTogetherOnANewSharedStoreMakeItOnce)
{
    // Each copy has its own desk tables (they are exclusive) and shares the
    // NE, tile, form and counter files with the others.
    constexpr int kCopies = 5;
    for (int trial = 0; trial < 3; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        TempDir dir;
        const fs::path shared = dir.path() / "shared";
        std::vector<std::unique_ptr<KelvoProcess>> copies;
        for (int n = 0; n < kCopies; ++n) {
            auto kelvo = std::make_unique<KelvoProcess>(dir.path() / ("copy" + std::to_string(n)));
            WriteUserRegistryString(kelvo->ConfigHome(), startup::kProductKey, "FirstRun", "false");
            WriteFile(kelvo->ConfigHome() / "Quillmar Inc" / "aliases.ini",
                      "[KelvoCabinets]\nPath=" + shared.string() + "\n[KelvoFields]\nPath=" + shared.string()
                          + "\n[KelvoMisc]\nPath=" + shared.string() + "\n");
            copies.push_back(std::move(kelvo));
        }
        std::vector<std::thread> starts;
        std::vector<char> started(kCopies, 0);
        for (int n = 0; n < kCopies; ++n)
            starts.emplace_back([&, n] {
                // QProcess belongs to the thread that made it: each start runs in its own thread
                // and is ended there.
                started[static_cast<size_t>(n)] = copies[static_cast<size_t>(n)]->Start(120000);
                copies[static_cast<size_t>(n)]->Terminate();
            });
        for (auto& t : starts)
            t.join();
        for (int n = 0; n < kCopies; ++n) {
            EXPECT_TRUE(started[static_cast<size_t>(n)]) << n << ": " << copies[static_cast<size_t>(n)]->Output();
            EXPECT_TRUE(copies[static_cast<size_t>(n)]->Dialogs().empty())
                << n << ": " << copies[static_cast<size_t>(n)]->Dialogs().front();
        }
        EXPECT_EQ(CountOf(shared / "KelvoCabinets.db", "Address", "ne_long_name = 'My Knowledge Elements'"), 1);
        EXPECT_EQ(CountOf(shared / "KelvoCabinets.db", "Address", "ne_long_name = 'My Bench'"), 1);
        copies.clear();
    }
}

TEST(Program, AStoreThatCanOnlyBeReadIsSaidAtTheStartAndItsSaveFailsPlainly)
{
    TempDir dir;
    KelvoProcess kelvo(dir.path());
    MakeStore(kelvo);
    const fs::path desk = TablesOf(kelvo) / "KelvoDesktop.db";
    // Made unwritable even for root (the immutable flag), else by its mode.
    const bool immutable = std::system(("chattr +i '" + desk.string() + "' 2>/dev/null").c_str()) == 0;
    struct Writable {
        bool immutable;
        std::string file;
        ~Writable()
        {
            if (immutable && std::system(("chattr -i '" + file + "'").c_str()) != 0)
                ADD_FAILURE() << "cannot clear the immutable flag of " << file;
        }
    } writableAgain{immutable, desk.string()};
    if (!immutable)
        fs::permissions(desk, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    if (::access(desk.c_str(), W_OK) == 0)
        GTEST_SKIP() << "the store file cannot be made read-only here";
    ASSERT_TRUE(kelvo.Start()) << kelvo.Output();
    EXPECT_EQ(kelvo.Terminate(), 1);
    const auto dialogs = kelvo.Dialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0], "The store " + desk.string() + " could be opened for reading only: no change can be saved in it");
    EXPECT_EQ(dialogs[1].rfind("The settings could not be saved in " + desk.string() + ".\\r", 0), 0u) << dialogs[1];
}

TEST(Program, APageWithItemsSurvivesARestart)
{
    TempDir dir;
    KelvoProcess kelvo(dir.path());
    MakeStore(kelvo);
    const fs::path file = kelvo.StartFolder() / "My Pages" / "Default" / "plan.txt";
    WriteFile(file, "plan");
    // Two items on the page the program shows first.
    RunSql(TablesOf(kelvo) / "KelvoDesktop.db",
           "INSERT INTO DeskItems (Id, Left, Top, Width, Height, Parent_Page, Obj_Type, Alias, Location, Image_Ref) "
           "SELECT 701, 20, 30, 48, 48, Id, 1, 'plan', '" + file.string() + "', 0 FROM DeskPages "
           "WHERE Page_Name = 'Default'; "
           "INSERT INTO DeskItems (Id, Left, Top, Width, Height, Parent_Page, Obj_Type, Alias, Location, Image_Ref) "
           "SELECT 702, 120, 30, 64, 64, Id, 4, 'an NE', '12', 1 FROM DeskPages WHERE Page_Name = 'Default'");
    const fs::path pictures = kelvo.StartFolder() / "Default.deskimages1028";
    ASSERT_FALSE(fs::exists(pictures));

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(kelvo.Start()) << kelvo.Output();
        EXPECT_EQ(kelvo.Terminate(), 0) << kelvo.Output();
        EXPECT_TRUE(kelvo.Dialogs().empty()) << kelvo.Dialogs().front();
        const std::vector<std::string> log = kelvo.ActivityLog();
        EXPECT_TRUE(Contains(log, "Draw Desk Id: 701"));
        EXPECT_TRUE(Contains(log, "Draw Desk Id: 702"));
        // The page was saved at the close, with its pictures.
        EXPECT_TRUE(fs::exists(pictures));
    }
    platform::db::TSession session;
    session.SetInstallRoot(kelvo.StartFolder().string());
    session.SetPrivateDir((dir.path() / "reader-private").string());
    platform::db::TTable items(session);
    items.SetDatabaseName("KelvoDesktop");
    items.SetTableName("DeskItems");
    items.Open();
    ASSERT_TRUE(items.Locate("Id", 702));
    EXPECT_EQ(items.FieldByName("Left").AsInteger(), 120);
    EXPECT_EQ(items.FieldByName("Width").AsInteger(), 64);
    EXPECT_EQ(items.FieldByName("Alias").AsString(), "an NE");
    EXPECT_EQ(items.FieldByName("Image_Ref").AsInteger(), 1);
    EXPECT_TRUE(fs::exists(file));
}

namespace {

// Every file of a folder with its bytes.
std::map<std::string, std::string> FilesOf(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadFile(entry.path());
    return files;
}

}  // namespace

TEST(Program, AStoreFileEmptiedOrMissingBesideOthersIsSaidAndTheStartChangesNothing)
{
    TempDir dir;
    KelvoProcess kelvo(dir.path());
    MakeStore(kelvo);
    const fs::path tables = TablesOf(kelvo);
    const struct {
        const char* file;
        bool emptied;  // else removed
    } cases[] = {{"KelvoCabinets.db", true}, {"KelvoFields.db", true}, {"KelvoMisc.db", true},
                 {"KelvoDesktop.db", true},  {"KelvoMisc.db", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.emptied ? " emptied" : " removed"));
        const fs::path file = tables / c.file;
        const std::string saved = ReadFile(file);
        ASSERT_FALSE(saved.empty());
        fs::remove(tables / (std::string(c.file) + "-wal"));
        fs::remove(tables / (std::string(c.file) + "-shm"));
        if (c.emptied)
            fs::resize_file(file, 0);
        else
            fs::remove(file);
        const auto before = FilesOf(tables);

        fs::remove(kelvo.DialogLog());
        EXPECT_FALSE(kelvo.Start());
        EXPECT_EQ(kelvo.WaitForExit(), 1) << kelvo.Output();
        const auto dialogs = kelvo.Dialogs();
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].rfind("The store file " + file.string() + (c.emptied ? " is empty" : " is missing"), 0), 0u)
            << dialogs[0];
        EXPECT_NE(dialogs[0].find("\\rTerminating the Kelvo Desktop"), std::string::npos) << dialogs[0];
        // Nothing was made or written: the other files are as they were, the emptied one still empty.
        EXPECT_EQ(FilesOf(tables), before);
        EXPECT_EQ(fs::exists(file), c.emptied);
        if (c.emptied) {
            EXPECT_EQ(fs::file_size(file), 0u);
        }

        WriteFile(file, saved);
    }
    // With every file back, the store opens as before, without a word.
    fs::remove(kelvo.DialogLog());
    ASSERT_TRUE(kelvo.Start()) << kelvo.Output();
    EXPECT_EQ(kelvo.Terminate(), 0);
    EXPECT_TRUE(kelvo.Dialogs().empty()) << kelvo.Dialogs().front();
}

TEST(Program, ATerminationSignalWhileAMessageBoxIsOpenEndsTheProgramAsExitDoes)
{
    // The first run's message that the add-ins installer is missing is left
    // open, as a user away from the screen leaves it.
    TempDir dir;
    KelvoProcess kelvo(dir.path());
    kelvo.Environment().insert("KELVO_DIALOG_HOLD", "1");
    kelvo.Start();
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !kelvo.Dialogs().empty(); }, std::chrono::seconds(60)))
        << kelvo.Output();
    ASSERT_EQ(kelvo.Dialogs(), std::vector<std::string>{"Could not locate Addins installation file"});
    ASSERT_TRUE(kelvo.Running());

    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(kelvo.Terminate(10000), 0) << kelvo.Output();
    EXPECT_LT(timer.elapsed(), 10000);
    // Its close saved as Exit saves.
    EXPECT_NE(ProductValue(kelvo, "DesktopLeft"), "<missing>");
    EXPECT_EQ(GetSettingStr(TSettingsText(SettingsTextOf(kelvo)), "First_Use", ""), "False");
}

TEST(Program, ATerminationSignalWhileTheStartUpAsksAQuestionEndsTheProgram)
{
    // The recorded install root is gone: the start-up asks whether to start
    // on a new store, and nobody answers. The close waits for the start-up,
    // which waits for the answer.
    TempDir dir;
    KelvoProcess kelvo(dir.path());
    const fs::path gone = dir.path() / "gone";
    WriteUserRegistryString(kelvo.ConfigHome(), startup::kProductKey, "FirstRun", "false");
    WriteUserRegistryString(kelvo.ConfigHome(), startup::kProductKey, "InstallRoot", gone.string());
    kelvo.Environment().insert("KELVO_DIALOG_HOLD", "1");
    EXPECT_FALSE(kelvo.Start(5000));
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !kelvo.Dialogs().empty(); })) << kelvo.Output();
    EXPECT_NE(kelvo.Dialogs().front().find(gone.string() + ", whose store"), std::string::npos);
    ASSERT_TRUE(kelvo.Running());

    // The question goes as its Escape would take it: no new store is made and nothing is recorded.
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(kelvo.Terminate(10000), 1) << kelvo.Output();
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_FALSE(fs::exists(kelvo.StartFolder() / "Data" / "Tables"));
    EXPECT_EQ(ProductValue(kelvo, "InstallRoot"), gone.string());
}

TEST(Program, ATerminationSignalWhileTheCloseWaitsOnAMessageEndsTheProgram)
{
    TempDir dir;
    KelvoProcess kelvo(dir.path());
    MakeStore(kelvo);
    fs::remove(kelvo.DialogLog());
    // The close's message that the settings could not be saved is left open.
    kelvo.Environment().insert("KELVO_DIALOG_HOLD", "1");
    ASSERT_TRUE(kelvo.Start()) << kelvo.Output();
    RunSql(TablesOf(kelvo) / "KelvoDesktop.db",
           "CREATE TRIGGER refuse BEFORE UPDATE ON DeskMisc BEGIN "
           "SELECT RAISE(ABORT, 'attempt to write a readonly database'); END");
    ::kill(static_cast<pid_t>(kelvo.Pid()), SIGTERM);
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !kelvo.Dialogs().empty(); })) << kelvo.Output();
    EXPECT_EQ(kelvo.Dialogs().front().rfind("The settings could not be saved", 0), 0u) << kelvo.Dialogs().front();
    ASSERT_TRUE(kelvo.Running());

    // A second signal, while the close is under way, ends it: the message goes
    // and the close goes on to its end.
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(kelvo.Terminate(10000), 1) << kelvo.Output();
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_EQ(kelvo.Dialogs().size(), 1u);
}
