// Slidegate against the in-memory PowerPoint, the platform binding and as the
// built program.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

#include "links/slidegate/Slidegate.h"
#include "platform/office/MemoryPowerPoint.h"
#include "platform/office/OfficeBinding.h"
#include "platform/vcl/Dialogs.h"
#include "tests/support/TestSupport.h"

using namespace platform::office;
using links::RunSlidegate;
using links::SlidegateCommandLine;
using platform::vcl::RecordingDialogs;
using Calls = std::vector<std::string>;

namespace {

// The message for a line without both markers or a connector without an application. The tests
// compare dialog texts and standard error against it.
const char* const kCouldNotCreate = "Could not create Powerpoint Kelvo Link.";
// The presentation every automation case registers and asks for. Its exact case matters, since
// full names are compared exactly.
const char* const kPlan = "/home/ann/Decks/Plan.ppt";

}  // namespace

// Each case joins its arguments, then either checks the path and id or expects a refusal. "^" with
// nothing after it gives id 0.
TEST(SlidegateCommandLine, SplitsPathAndSlideId)
{
    const struct {
        std::vector<std::string> args;
        std::optional<std::string> path;  // nothing: refused
        int slideId;
    } cases[] = {
        {{"|/d/Plan.ppt^256"}, "/d/Plan.ppt", 256},
        {{"|/d/Plan.ppt^25 "}, "/d/Plan.ppt", 250},          // a blank counts as a zero place
        {{"|/d/Plan.ppt^1a2"}, "/d/Plan.ppt", 102},
        {{"|/d/Plan.ppt^000000000000000000256"}, "/d/Plan.ppt", 256},
        {{"|/d/Plan.ppt^2147483647"}, "/d/Plan.ppt", 2147483647},
        {{"|/d/Plan.ppt^"}, "/d/Plan.ppt", 0},
        {{"|/d/My  Deck.ppt^7"}, "/d/My  Deck.ppt", 7},     // blanks kept
        {{"|/d/My", "Deck.ppt^7"}, "/d/My Deck.ppt", 7},      // split by a shell
        {{"|/d/a^b.ppt^7"}, "/d/a^b.ppt", 7},                 // "^" inside the path
        {{"|/d/a|b.ppt^7"}, "/d/a|b.ppt", 7},
        {{"junk|/d/Plan.ppt^7"}, "/d/Plan.ppt", 7},
        {{}, std::nullopt, 0},
        {{"/d/Plan.ppt^256"}, std::nullopt, 0},
        {{"|/d/Plan.ppt"}, std::nullopt, 0},
        {{"^256|/d/Plan.ppt"}, std::nullopt, 0},
        {{"|/d/Plan.ppt^2147483648"}, std::nullopt, 0},
        {{"|/d/Plan.ppt^256", "00000000"}, std::nullopt, 0},  // 2560000000000 is no slide id
    };
    // Refused cases carry slideId 0, which is never read because parsed is empty.
    for (const auto& c : cases) {
        const auto parsed = SlidegateCommandLine::Parse(c.args);
        // The label shows only the first argument, or "(none)" when there are none.
        const std::string label = c.args.empty() ? "(none)" : c.args.front();
        // Presence is asserted first so *c.path is read only when a path is expected.
        ASSERT_EQ(parsed.has_value(), c.path.has_value()) << label;
        if (parsed) {
            EXPECT_EQ(parsed->presentationPath, *c.path) << label;
            EXPECT_EQ(parsed->slideId, c.slideId) << label;
        }
    }
}

// Checks the exact automation call sequence. The start and select parts are common to every case,
// and only the middle part differs.
TEST(Slidegate, OpensThePresentationUnlessItIsInFront)
{
    // Every run makes these calls before deciding whether to open the path.
    const Calls start{"InitializeAutomation", "CreateApplication(Powerpoint.Application)", "Application.Visible=1",
                      "Application.Presentations", "Presentations.Count"};
    // The Open call as the in-memory log writes it, with each flag as 0 or 1.
    const std::string open = std::string("Presentations.Open(") + kPlan + ",0,0,1)";
    const Calls select{"Presentation.Slides", "Slides.FindBySlideID(256)", "Slide.Select", "UninitializeAutomation"};
    // In "path differs in case" the lower-case name in front does not match, so the plan is opened
    // too, making 2. In the windowless case ActivePresentation fails, so FullName is never asked
    // and the path is opened.
    const struct {
        const char* name;
        std::vector<std::string> inFront;  // presentations opened before, the last one in front
        Calls middle;                      // calls between the count and the slide
        size_t presentations;
        bool withWindows = true;  // false: those presentations were opened without a window
    } cases[] = {
        {"none open", {}, {open}, 1},
        {"same path in front", {kPlan}, {"Application.ActivePresentation", "Presentation.FullName"}, 1},
        {"path differs in case", {"/home/ann/Decks/plan.ppt"},
         {"Application.ActivePresentation", "Presentation.FullName", open}, 2},
        {"open but not in front", {kPlan, "/home/ann/Decks/Other.ppt"},
         {"Application.ActivePresentation", "Presentation.FullName", open}, 3},
        {"open without a window, none in front", {kPlan}, {"Application.ActivePresentation", open}, 2, false},
    };
    // A new connector and dialog recorder per case keep the call logs and messages apart.
    for (const auto& c : cases) {
        RecordingDialogs dialogs;
        MemoryPowerPointConnector connector;
        auto& app = connector.application();
        app.AddPresentationFile(kPlan, {256, 257});
        for (const auto& path : c.inFront) {
            app.AddPresentationFile(path, {256});
            app.Presentations()->Open(path, false, false, c.withWindows);
        }
        app.log().clear();

        EXPECT_EQ(RunSlidegate({std::string("|") + kPlan + "^256"}, connector), 0) << c.name;

        Calls expected = start;
        expected.insert(expected.end(), c.middle.begin(), c.middle.end());
        expected.insert(expected.end(), select.begin(), select.end());
        EXPECT_EQ(connector.calls(), expected) << c.name;
        EXPECT_TRUE(dialogs.messages().empty()) << c.name;
        // After each case the plan is active, visible and shown at slide 256.
        EXPECT_TRUE(app.visible()) << c.name;
        EXPECT_EQ(app.presentations().size(), c.presentations) << c.name;
        ASSERT_NE(app.active(), nullptr) << c.name;
        EXPECT_EQ(app.active()->fullName(), kPlan) << c.name;
        EXPECT_EQ(app.active()->selectedSlideId(), 256) << c.name;
    }
}

// Each failure gives exactly one box captioned "Slidegate" and exit code 0. Only the tail of the
// call log is compared, since earlier calls differ by case.
TEST(Slidegate, FailuresAreShownAndEndWithZero)
{
    const std::string plan = std::string("|") + kPlan + "^256";
    const struct {
        const char* name;
        std::vector<std::string> args;
        bool failInitialize;
        bool failCreate;
        std::string message;
        Calls calls;  // the last calls made
    } cases[] = {
        {"no automation", {plan}, true, false, "Could not link to PowerPoint", {"InitializeAutomation"}},
        {"no PowerPoint", {plan}, false, true, kCouldNotCreate,
         {"CreateApplication(Powerpoint.Application)", "UninitializeAutomation"}},
        {"no markers", {kPlan}, false, false, kCouldNotCreate, {"InitializeAutomation", "UninitializeAutomation"}},
        {"no slide id", {std::string("|") + kPlan}, false, false, kCouldNotCreate,
         {"InitializeAutomation", "UninitializeAutomation"}},
        {"missing presentation", {"|/home/ann/Decks/Gone.ppt^256"}, false, false,
         "Presentations.Open : PowerPoint could not open the file.",
         {"Presentations.Open(/home/ann/Decks/Gone.ppt,0,0,1)", "UninitializeAutomation"}},
        {"unknown slide", {std::string("|") + kPlan + "^300"}, false, false,
         "Slides.FindBySlideID : Item 300 not found.", {"Slides.FindBySlideID(300)", "UninitializeAutomation"}},
    };
    for (const auto& c : cases) {
        RecordingDialogs dialogs;
        MemoryPowerPointConnector connector;
        connector.application().AddPresentationFile(kPlan, {256});
        connector.failInitialize = c.failInitialize;
        connector.failCreate = c.failCreate;

        EXPECT_EQ(RunSlidegate(c.args, connector), 0) << c.name;

        ASSERT_EQ(dialogs.messages().size(), 1u) << c.name;
        EXPECT_EQ(dialogs.last(), c.message) << c.name;
        EXPECT_EQ(dialogs.messages().front().caption, "Slidegate") << c.name;
        const auto& calls = connector.calls();
        // The size check keeps calls.end() - c.calls.size() from going before the start of the
        // log.
        ASSERT_GE(calls.size(), c.calls.size()) << c.name;
        EXPECT_EQ(Calls(calls.end() - c.calls.size(), calls.end()), c.calls) << c.name;
    }
}

// The message can only come from a null application here, since the line parses, so the platform
// binding gives none.
TEST(Slidegate, PlatformBindingHasNoPowerPoint)
{
    RecordingDialogs dialogs;
    PowerPointBinding binding;
    EXPECT_EQ(RunSlidegate({std::string("|") + kPlan + "^256"}, binding), 0);
    EXPECT_EQ(dialogs.texts(), (Calls{kCouldNotCreate}));
}

TEST(Slidegate, ProgramRefusesACommandLineWithoutMarkers)
{
    QProcess program;
    program.start(QString::fromStdString((kelvo::test::BinDir() / "Slidegate").string()), {kPlan, "256"});
    // The wait allows up to 60000 ms.
    ASSERT_TRUE(program.waitForFinished(60000)) << program.errorString().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    // The test expects the windowless dialog service to write the message to standard error.
    EXPECT_TRUE(program.readAllStandardError().contains(kCouldNotCreate));
}
