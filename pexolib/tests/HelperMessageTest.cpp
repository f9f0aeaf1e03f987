// The message command of PexoHelper, as libPexo.so and the add-ins use it
// from hosts without a Qt application: questions with their buttons and the
// user's answer (given here by the scripted dialogs the helper honours, the
// message written to their log), and texts of any length, which reach the
// helper through its standard input.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "pexolib/HelperClient.h"
#include "pexolib/tests/HostDialogs.h"
#include "pexolib/tests/OfficeTestSupport.h"
#include "pexolib/tests/PexoLibrary.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Dialogs.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using namespace kelvo::test;
using platform::vcl::Answer;
using platform::vcl::Buttons;
using platform::vcl::Icon;

namespace {

// The helper answers from KELVO_DIALOG_ANSWERS and logs to KELVO_DIALOG_LOG
// while the object lives.
class ScriptedHelper {
public:
    ScriptedHelper(const fs::path& log, const std::string& answers)
    {
        ::setenv("KELVO_DIALOG_LOG", log.c_str(), 1);
        ::setenv("KELVO_DIALOG_ANSWERS", answers.c_str(), 1);
    }
    ~ScriptedHelper()
    {
        ::unsetenv("KELVO_DIALOG_LOG");
        ::unsetenv("KELVO_DIALOG_ANSWERS");
    }
    ScriptedHelper(const ScriptedHelper&) = delete;
    ScriptedHelper& operator=(const ScriptedHelper&) = delete;
};

class HelperMessage : public testing::Test {
protected:
    std::string Helper() const { return (BinDir() / "PexoHelper").string(); }

    TempDir dir_;
    fs::path log_ = dir_ / "dialogs.log";
};

}  // namespace

TEST_F(HelperMessage, AQuestionShowsItsButtonsAndGivesBackTheAnswer)
{
    const struct {
        Buttons buttons;
        const char* answers;
        Answer expected;
    } cases[] = {
        {Buttons::YesNoCancel, "no", Answer::No},
        {Buttons::YesNoCancel, "cancel", Answer::Cancel},
        {Buttons::YesNoCancel, "yes", Answer::Yes},
        {Buttons::YesNo, "no", Answer::No},
        {Buttons::OkCancel, "cancel", Answer::Cancel},
        // Without a scripted answer, the first button.
        {Buttons::YesNoCancel, "", Answer::Yes},
        {Buttons::Ok, "", Answer::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.answers) + " of buttons " + std::to_string(static_cast<int>(c.buttons)));
        fs::remove(log_);
        const ScriptedHelper scripted(log_, c.answers);
        const std::optional<Answer> answer = pexo::helper::AskThroughHelper(
            Helper(), {"Copy the document?\rIt is «Plan.doc»", "Plan.doc", c.buttons, Icon::Question, true});
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, c.expected);
        EXPECT_EQ(ReadFile(log_), "Copy the document?\\rIt is «Plan.doc»\n");
    }
}

TEST_F(HelperMessage, AHelperThatCannotRunGivesNoAnswer)
{
    const ScriptedHelper scripted(log_, "no");
    const platform::vcl::MessageRequest request{"Copy?", "Plan.doc", Buttons::YesNo, Icon::Question, false};
    EXPECT_FALSE(pexo::helper::AskThroughHelper((dir_ / "PexoHelper").string(), request).has_value());
    // A program that is no helper answers nothing the caller could take.
    EXPECT_FALSE(pexo::helper::AskThroughHelper("/bin/true", request).has_value());
    EXPECT_FALSE(fs::exists(log_));
}

TEST_F(HelperMessage, AMessageOfAMegabyteFromTheLibraryReachesTheBoxWhole)
{
    // RequestHandle shows the title it looks for; over 128 KiB would be
    // refused as one argument of a program.
    platform::registry::TRegistry registry(platform::registry::HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey(kProductKey, true));
    registry.WriteInteger("RequestHandleTitleBox", 1);
    std::string title;
    for (int line = 0; title.size() < 1024 * 1024; ++line)
        title += "window title " + std::to_string(line) + " ";
    PexoLibrary pexo;
    ASSERT_TRUE(pexo.Loaded());
    const ScriptedHelper scripted(log_, "");
    {
        HostlessDialogs hostless;
        EXPECT_EQ(pexo.RequestHandle(title.c_str()), 0u);
    }
    const std::string logged = ReadFile(log_);
    EXPECT_EQ(logged.size(), title.size() + 1);
    EXPECT_TRUE(logged == title + "\n");  // not printed: a megabyte
}
