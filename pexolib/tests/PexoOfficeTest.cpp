// CallApp through libPexo.so: the application names, the programs it starts
// (the recorder and a fake Office program stand in for them), the DDE macros
// a fake Word or Excel service of the test process receives, the refusals,
// and the bounded wait for an application that does not answer. No display
// here: no window is ever found, so Word and Excel are started.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pexolib/tests/HostDialogs.h"
#include "pexolib/tests/OfficeTestSupport.h"
#include "pexolib/tests/PexoLibrary.h"
#include "pexolib/tests/VirtualDisplay.h"
#include "platform/dde/DdeProtocol.h"
#include "platform/dde/LocalSocket.h"
#include "platform/dde/tests/PeerProcess.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Dialogs.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using namespace kelvo::test;
using namespace std::chrono_literals;
using platform::registry::HKEY_CURRENT_USER;
using platform::registry::HKEY_LOCAL_MACHINE;
using platform::registry::TRegistry;
using platform::vcl::RecordingDialogs;
using Texts = std::vector<std::string>;

namespace {

// The message shown when no DDE conversation with the started application could be opened within
// the wait.
const char* const kNoConnection = "unable to connect to the application";

// Members are built in declaration order, so record_ can use dir_. The temporary folder holds the
// installs, the record file and the working folders of each test.
class CallAppTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pexo_.Loaded());
        // Keys written by an earlier test are removed, so each test starts with no Office or
        // product install recorded.
        ClearOfficeRegistry();
        ::setenv("KELVO_RECORD_TO", record_.c_str(), 1);
        ::setenv("KELVO_PEXO_OFFICE_WAIT_MS", "30000", 1);
        ::unsetenv("PEXO_TEST_OFFICE_DELAY_MS");
        // Saved because some tests change the current folder to check that relative paths are not
        // used; TearDown puts it back.
        savedFolder_ = fs::current_path();
    }
    void TearDown() override
    {
        fs::current_path(savedFolder_);
        ::unsetenv("KELVO_RECORD_TO");
        ::unsetenv("KELVO_PEXO_OFFICE_WAIT_MS");
        ::unsetenv("PEXO_TEST_OFFICE_RECORD");
    }

    int CallApp(const char* app, const char* document, const char* locator)
    {
        // Runs off this thread so that the fake DDE services created on this thread can answer the
        // library's client.
        return OffThread([&] { return pexo_.CallApp(app, document, locator); });
    }
    // The folder Office records for Word, with the recorder as WinWord.
    void InstallWord(const std::string& program = SHELL_TEST_RECORDER)
    {
        // WinWord goes in the Office subfolder of the recorded folder, while Excel below sits
        // directly in it.
        WriteOfficeFolder(kWordKey, (dir_ / "Office97").string());
        PlaceProgram(dir_ / "Office97" / "Office" / "WinWord", program);
    }
    void InstallExcel(const std::string& program = SHELL_TEST_RECORDER)
    {
        WriteOfficeFolder(kExcelKey, (dir_ / "Office97").string());
        PlaceProgram(dir_ / "Office97" / "Excel", program);
    }
    // After a refusal nothing may start: give a wrongly started program a
    // moment to show itself.
    bool NothingStarted() { return !WaitForStart(record_, 300ms).has_value(); }

    PexoLibrary pexo_;
    RecordingDialogs dialogs_;
    TempDir dir_;
    ScopedDisplay noDisplay_{""};
    fs::path record_ = dir_ / "record";
    fs::path savedFolder_;
};

// Compares the texts in order, then checks that every shown box has caption "Error !", the error
// icon and the topmost flag.
void ExpectErrorBoxes(const RecordingDialogs& dialogs, const Texts& texts)
{
    EXPECT_EQ(dialogs.texts(), texts);
    for (const auto& message : dialogs.messages()) {
        EXPECT_EQ(message.caption, "Error !");
        EXPECT_EQ(message.icon, platform::vcl::Icon::Error);
        EXPECT_TRUE(message.topmost);
    }
}

}  // namespace

TEST_F(CallAppTest, OnlyTheFourLowerCaseNamesAreApplications)
{
    InstallWord();
    // Case and blanks matter: capitalized, upper-case, trailing-blank, empty and unknown names are
    // all refused with the same box.
    for (const char* name : {"Word", "WORD", "Visio", "winword", "word ", ""}) {
        dialogs_.clear();
        EXPECT_EQ(CallApp(name, "/d/Plan.doc", "none"), 0) << name;
        ExpectErrorBoxes(dialogs_, {"invalid application name"});
    }
    // Null arguments are refused as well; called on this thread because no DDE service needs to
    // answer.
    EXPECT_EQ(pexo_.CallApp(nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(NothingStarted());
}

TEST_F(CallAppTest, VisioStartsStencilgateFromTheInstallRootWithDocumentAndPlace)
{
    const struct {
        const char* locator;
        const char* argument;
        bool userRoot;  // the install root only under HKEY_CURRENT_USER
    } cases[] = {
        {"Pexo_02Feb 3140509", "/c/Charts/Flow.vsd|Pexo_02Feb 3140509", false},
        {"none", "/c/Charts/Flow.vsd|none", false},
        {"", "/c/Charts/Flow.vsd|none", true},
    };
    const fs::path root = dir_ / "Kelvo Desktop";
    PlaceProgram(root / "Programs" / "Stencilgate", SHELL_TEST_RECORDER);
    for (const auto& c : cases) {
        ClearOfficeRegistry();
        TRegistry registry(c.userRoot ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(registry.OpenKey(c.userRoot ? kProductKey : kMachineKey, true));
        registry.WriteString("InstallRoot", root.string());
        // Removed so that WaitForStart sees this case's start and not the previous one.
        fs::remove(record_);

        EXPECT_EQ(CallApp("visio", "/c/Charts/Flow.vsd", c.locator), 1) << c.locator;
        const auto started = WaitForStart(record_);
        ASSERT_TRUE(started) << c.locator;
        EXPECT_EQ(started->args, Texts{c.argument});
        // Stencilgate runs in the Programs folder of the install root, compared in canonical form.
        EXPECT_EQ(started->cwd, fs::canonical(root / "Programs").string());
    }
    EXPECT_TRUE(dialogs_.texts().empty());
}

TEST_F(CallAppTest, VisioWithoutItsProgramOrWithAnUnfitPathStartsNothing)
{
    // An install root that cannot be read must not lead to a program of the
    // current folder ("99/Programs/Stencilgate").
    PlaceProgram(dir_ / "99" / "Programs" / "Stencilgate", SHELL_TEST_RECORDER);
    fs::current_path(dir_.path());
    EXPECT_EQ(CallApp("visio", "/c/Flow.vsd", "none"), 0);
    ExpectErrorBoxes(dialogs_, {"unable to find Stencilgate"});

    // An install root without the program.
    TRegistry registry(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey(kMachineKey, true));
    registry.WriteString("InstallRoot", (dir_ / "empty root").string());
    dialogs_.clear();
    EXPECT_EQ(CallApp("visio", "/c/Flow.vsd", "none"), 0);
    ExpectErrorBoxes(dialogs_, {"unable to find Stencilgate"});

    // A path that Stencilgate would cut at its "|", and arguments over 255
    // characters, are refused before anything is looked up.
    registry.WriteString("InstallRoot", (dir_ / "99").string());
    // 3 + 250 + 4 = 257 characters, more than the 255 allowed.
    const std::string longPath = "/c/" + std::string(250, 'x') + ".vsd";
    for (const auto& [document, locator] : std::vector<std::pair<std::string, std::string>>{
             {"/c/A|B.vsd", "none"}, {"/c/Flow.vsd", "Shape\n1"}, {longPath, "none"}}) {
        dialogs_.clear();
        EXPECT_EQ(CallApp("visio", document.c_str(), locator.c_str()), 0) << document;
        ASSERT_EQ(dialogs_.texts().size(), 1u);
        EXPECT_NE(dialogs_.last().find("cannot be passed on"), std::string::npos) << dialogs_.last();
    }
    EXPECT_TRUE(NothingStarted());
}

TEST_F(CallAppTest, WordIsStartedAndGetsItsFiveMacrosInOrder)
{
    InstallWord();
    FakeOfficeService word("winword");
    // Word's service is the fake one, so the started recorder only shows that a program was
    // started.
    EXPECT_EQ(CallApp("word", "/home/ann/Plan.doc", "Pexo_0412"), 1);
    // Four fixed macros, then FileOpen with the document and EditBookmark with the locator as the
    // bookmark.
    EXPECT_EQ(word.WaitForMacros(5),
              (Texts{"[AppRestore()]", "[AppMaximize()]", "[AppShow()]", "[FileOpen(\"/home/ann/Plan.doc\")]",
                     "[EditBookmark(\"Pexo_0412\",0,.Goto)]"}));
    // No window titled "Microsoft Word": Word was started, by itself.
    const auto started = WaitForStart(record_);
    ASSERT_TRUE(started);
    // No arguments: the document reaches Word through the FileOpen macro, not its command line.
    EXPECT_TRUE(started->args.empty());
    // The searched title is shown first.
    ExpectErrorBoxes(dialogs_, {"Microsoft Word"});
}

TEST_F(CallAppTest, ExcelOpensTheDocumentOnItsCommandLineAndGoesToThePlace)
{
    const struct {
        const char* locator;
        Texts macros;
    } cases[] = {
        {"none", {"[App.Restore()]", "[App.Maximize()]", "[Open(\"/d/Sales.xls\")]"}},
        {"Sheet1!R2C3",
         {"[App.Restore()]", "[App.Maximize()]", "[Open(\"/d/Sales.xls\")]", "[FORMULA.GOTO(\"Sheet1!R2C3\")]"}},
    };
    InstallExcel();
    for (const auto& c : cases) {
        fs::remove(record_);
        FakeOfficeService excel("excel");
        EXPECT_EQ(CallApp("excel", "/d/Sales.xls", c.locator), 1);
        EXPECT_EQ(excel.WaitForMacros(c.macros.size()), c.macros) << c.locator;
        const auto started = WaitForStart(record_);
        ASSERT_TRUE(started);
        // Unlike Word, Excel gets "/e" and the document on its command line, and still receives
        // the Open macro.
        EXPECT_EQ(started->args, (Texts{"/e", "/d/Sales.xls"}));
    }
}

TEST_F(CallAppTest, PowerPointIsStartedWithTheDocumentAndNoDde)
{
    WriteOfficeFolder(kPowerPointKey, (dir_ / "Office97").string());
    PlaceProgram(dir_ / "Office97" / "POWERPNT", SHELL_TEST_RECORDER);  // found without regard to case
    // A service named powerpnt is registered only to show that PowerPoint gets no DDE: it must
    // stay without macros.
    FakeOfficeService unused("powerpnt");
    EXPECT_EQ(CallApp("powerpoint", "/d/Talk 1.ppt", "256"), 1);
    const auto started = WaitForStart(record_);
    ASSERT_TRUE(started);
    EXPECT_EQ(started->args, Texts{"/d/Talk 1.ppt"});
    EXPECT_EQ(started->cwd, fs::canonical(dir_ / "Office97").string());
    // With a count of 0 this only waits until the server is idle, then checks that nothing
    // arrived.
    EXPECT_TRUE(unused.WaitForMacros(0).empty());
    EXPECT_TRUE(dialogs_.texts().empty());
}

TEST_F(CallAppTest, AnApplicationWithoutItsProgramIsReportedAndNothingStarts)
{
    // Programs where an unreadable folder ("99") would put them, relative to
    // the current folder: never started.
    PlaceProgram(dir_ / "99" / "Office" / "WinWord", SHELL_TEST_RECORDER);
    PlaceProgram(dir_ / "99" / "Excel", SHELL_TEST_RECORDER);
    PlaceProgram(dir_ / "99" / "PowerPnt", SHELL_TEST_RECORDER);
    fs::current_path(dir_.path());
    const struct {
        const char* app;
        const char* key;  // written with a folder that holds no program; nullptr: none written
        Texts boxes;
    } cases[] = {
        {"word", nullptr, {"Microsoft Word", "unable to find Word"}},
        {"word", kWordKey, {"Microsoft Word", "unable to find Word"}},
        {"excel", nullptr, {"Microsoft Excel", "unable to find Excel"}},
        {"excel", kExcelKey, {"Microsoft Excel", "unable to find Excel"}},
        {"powerpoint", nullptr, {"unable to find PowerPoint"}},
        {"powerpoint", kPowerPointKey, {"unable to find PowerPoint"}},
    };
    for (const auto& c : cases) {
        ClearOfficeRegistry();
        if (c.key)
            WriteOfficeFolder(c.key, (dir_ / "no office").string());
        dialogs_.clear();
        EXPECT_EQ(CallApp(c.app, "/d/Plan.doc", "none"), 0) << c.app;
        ExpectErrorBoxes(dialogs_, c.boxes);
    }
    // A folder given relative to some current folder is not taken either.
    WriteOfficeFolder(kWordKey, "99");
    dialogs_.clear();
    EXPECT_EQ(CallApp("word", "/d/Plan.doc", "none"), 0);
    ExpectErrorBoxes(dialogs_, {"Microsoft Word", "unable to find Word"});
    EXPECT_TRUE(NothingStarted());
}

TEST_F(CallAppTest, TextsThatWouldBreakOutOfAMacroAreRefusedBeforeAnythingStarts)
{
    InstallWord();
    InstallExcel();
    FakeOfficeService word("winword");
    FakeOfficeService excel("excel");
    const struct {
        const char* app;
        std::string document;
        std::string locator;
    } cases[] = {
        {"word", "/d/Plan\").doc", "none"},
        {"word", "/d/Plan.doc", "Mark\",0,.Goto)][FileExit("},
        {"word", "/d/Plan[1].doc", "none"},
        {"excel", "/d/Sales.xls", "A1]"},
        {"excel", "/d/Sales\r.xls", "none"},
        {"word", "/d/Plan.doc", std::string("Mark\x01", 5)},
        {"excel", "/d/" + std::string(250, 's') + ".xls", "none"},  // too long for Excel's command line
    };
    for (const auto& c : cases) {
        dialogs_.clear();
        EXPECT_EQ(CallApp(c.app, c.document.c_str(), c.locator.c_str()), 0) << c.document << " " << c.locator;
        ASSERT_EQ(dialogs_.texts().size(), 1u) << c.document;
        EXPECT_NE(dialogs_.last().find("cannot be passed on"), std::string::npos);
    }
    EXPECT_TRUE(word.WaitForMacros(0).empty());
    // Excel's list is read directly, without waiting: word's wait above already gave any wrongly
    // sent macro time to arrive.
    EXPECT_TRUE(excel.macros.empty());
    EXPECT_TRUE(NothingStarted());
    // A quote in a place that is not used is no reason to refuse.
    EXPECT_EQ(CallApp("powerpoint", "/d/Talk.ppt", "\"]"), 0);
    EXPECT_EQ(dialogs_.last(), "unable to find PowerPoint");
}

TEST_F(CallAppTest, AWordThatNeverAnswersGivesZeroWithinTheBound)
{
    InstallWord();  // the recorder ends at once and never offers "winword"
    ::setenv("KELVO_PEXO_OFFICE_WAIT_MS", "400", 1);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(CallApp("word", "/d/Plan.doc", "none"), 0);
    // 10 s is far above the 400 ms bound, so this catches only a wait that ignores the setting.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 10s);
    ExpectErrorBoxes(dialogs_, {"Microsoft Word", kNoConnection});
    // Word was started, even though its service never answered.
    EXPECT_TRUE(WaitForStart(record_));
}

TEST_F(CallAppTest, AJustStartedWordThatAnswersLateIsWaitedFor)
{
    const fs::path officeRecord = dir_ / "office";
    ::setenv("PEXO_TEST_OFFICE_RECORD", officeRecord.c_str(), 1);
    ::setenv("PEXO_TEST_OFFICE_DELAY_MS", "500", 1);
    InstallWord(PEXO_TEST_OFFICE);
    EXPECT_EQ(CallApp("word", "/d/Plan.doc", "none"), 1);
    ExpectErrorBoxes(dialogs_, {"Microsoft Word"});
    // The started Word records its start and the four macros (no place).
    Texts lines;
    ASSERT_TRUE(WaitUntil(
        [&] {
            std::ifstream in(officeRecord);
            lines.clear();
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            return lines.size() >= 5;
        },
        30s));
    // "args=" shows an empty command line. The macros are recorded hex-encoded, and there is no
    // EditBookmark because the locator is "none".
    EXPECT_EQ(lines, (Texts{"args=", "macro=" + Hex("[AppRestore()]"), "macro=" + Hex("[AppMaximize()]"),
                            "macro=" + Hex("[AppShow()]"), "macro=" + Hex("[FileOpen(\"/d/Plan.doc\")]")}));
    // It ends by itself and takes its service along.
    EXPECT_TRUE(WaitUntil(
        [] { return platform::dde::FindServerSockets(*platform::dde::SocketFolder(), "winword", "System").empty(); },
        30s));
}

TEST_F(CallAppTest, TheTitleBoxCanBeSwitchedOffInTheProductKey)
{
    InstallWord();
    const struct {
        bool integer;
        std::string value;
        bool shown;
    } cases[] = {
        {true, "0", false}, {false, "off", false}, {false, " FALSE ", false}, {false, "0", false},
        {true, "1", true},  {false, "yes", true},
    };
    for (const auto& c : cases) {
        TRegistry registry(HKEY_CURRENT_USER);
        ASSERT_TRUE(registry.OpenKey(kProductKey, true));
        if (c.integer)
            registry.WriteInteger("RequestHandleTitleBox", std::stoi(c.value));
        else
            registry.WriteString("RequestHandleTitleBox", c.value);
        dialogs_.clear();
        FakeOfficeService word("winword");
        EXPECT_EQ(CallApp("word", "/d/Plan.doc", "none"), 1);
        // Four macros, because locator "none" adds no EditBookmark.
        EXPECT_EQ(word.WaitForMacros(4).size(), 4u);
        EXPECT_EQ(dialogs_.texts(), c.shown ? Texts{"Microsoft Word"} : Texts{}) << c.value;
        dialogs_.clear();
        // No window is titled "Kelvo", so RequestHandle returns 0; the same registry value decides
        // whether its title box appears.
        EXPECT_EQ(pexo_.RequestHandle("Kelvo"), 0u);
        EXPECT_EQ(dialogs_.texts(), c.shown ? Texts{"Kelvo"} : Texts{}) << c.value;
    }
}

TEST_F(CallAppTest, WithoutAHostServiceTheHelperProgramShowsTheMessage)
{
    // The helper logs the message instead of showing it, as programs do for
    // tests (KELVO_DIALOG_LOG).
    const fs::path log = dir_ / "dialogs.log";
    ::setenv("KELVO_DIALOG_LOG", log.c_str(), 1);
    {
        // While hostless lives, KelvoHostDialogs returns null. "Excel" is not a valid name, so its
        // message must go to the helper program's log and not to dialogs_.
        HostlessDialogs hostless;
        EXPECT_EQ(CallApp("Excel", "/d/Sales.xls", "none"), 0);
    }
    ::unsetenv("KELVO_DIALOG_LOG");
    EXPECT_TRUE(dialogs_.texts().empty());
    EXPECT_NE(ReadFile(log).find("invalid application name"), std::string::npos) << ReadFile(log);
}
