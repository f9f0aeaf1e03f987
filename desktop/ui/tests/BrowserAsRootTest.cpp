// The real program started as root without the variable that turns
// Chromium's sandbox off: its Internet Manager view shows why there is no
// browser in place of one, and the program goes on. Driven and read over the
// program's test-control conversation on the real DDE layer.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "desktop/ui/Startup.h"
#include "desktop/ui/TestControl.h"
#include "desktop/ui/tests/KelvoProcess.h"
#include "platform/dde/DdeClientConv.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Wait.h"

namespace {

constexpr const char* kTopic = "BrowserAsRoot";

bool Execute(const std::string& macro)
{
    platform::dde::DdeClientConv conv;
    return conv.AwaitConnect(TTestControl::kService, kTopic, std::chrono::seconds(10)) &&
           conv.ExecuteMacro(macro, true);
}

std::optional<std::string> Request(const std::string& item)
{
    platform::dde::DdeClientConv conv;
    if (!conv.AwaitConnect(TTestControl::kService, kTopic, std::chrono::seconds(10)))
        return std::nullopt;
    return conv.Request(item);
}

}  // namespace

TEST(BrowserAsRoot, InternetManagerViewSaysWhyThereIsNoBrowserAndTheProgramGoesOn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the tests do not run as root here";
    kelvo::test::TempDir root;
    KelvoProcess kelvo(root.path());
    WriteUserRegistryString(kelvo.ConfigHome(), startup::kProductKey, "FirstRun", "false");
    kelvo.Environment().remove("QTWEBENGINE_DISABLE_SANDBOX");
    kelvo.Environment().remove("QTWEBENGINE_CHROMIUM_FLAGS");
    kelvo.Environment().insert(TTestControl::kEnvironmentVariable, kTopic);
    ASSERT_TRUE(kelvo.Start()) << kelvo.Output();

    ASSERT_TRUE(Execute("view\r16"));
    std::optional<std::string> shown;
    ASSERT_TRUE(kelvo::test::WaitUntil(
        [&] {
            if (!kelvo.Running())
                return true;
            shown = Request("label BrowserUnavailableText");
            return shown && !shown->empty();
        },
        std::chrono::seconds(30)));
    ASSERT_TRUE(kelvo.Running()) << "the program ended:\n" << kelvo.Output();
    ASSERT_TRUE(shown.has_value());
    EXPECT_NE(shown->find("runs as root"), std::string::npos) << *shown;
    EXPECT_NE(shown->find("QTWEBENGINE_DISABLE_SANDBOX"), std::string::npos) << *shown;
    EXPECT_NE(shown->find("sandbox"), std::string::npos) << *shown;

    // Everything else goes on: another view, and back, and the program answers still.
    ASSERT_TRUE(Execute("view\r1"));
    ASSERT_TRUE(Execute("view\r16"));
    EXPECT_EQ(Request("label BrowserUnavailableText"), shown);
    EXPECT_TRUE(kelvo.Running());
    EXPECT_TRUE(kelvo.Dialogs().empty());

    // "Start Recording" gives the reason the view shows, not a browser of another system.
    ASSERT_TRUE(Execute("menu\rRecord1"));
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !kelvo.Dialogs().empty(); }, std::chrono::seconds(10)));
    const std::vector<std::string> said = kelvo.Dialogs();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("runs as root"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("QTWEBENGINE_DISABLE_SANDBOX"), std::string::npos) << said[0];
    EXPECT_EQ(said[0].find("Internet Explorer"), std::string::npos) << said[0];
    EXPECT_TRUE(kelvo.Running());
    EXPECT_EQ(kelvo.Terminate(), 0) << kelvo.Output();
}
