// Stencilgate against the in-memory Visio, the platform binding and as the
// built program.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "links/stencilgate/Stencilgate.h"
#include "platform/office/MemoryVisio.h"
#include "platform/office/OfficeBinding.h"
#include "platform/vcl/Dialogs.h"
#include "tests/support/TestSupport.h"

using namespace platform::office;
using links::RunStencilgate;
using links::StencilgateCommandLine;
using platform::vcl::RecordingDialogs;
using Calls = std::vector<std::string>;
using Names = std::vector<std::string>;

namespace {

// The exact text Run shows whenever it does not reach the drawing's page and window; the tests
// compare dialog texts to it whole.
const char* const kPremature = "Premature termination of Stencilgate from the Pexo.";
// The drawing given to each in-memory Visio; the log records it as "Documents.Open(" + this path +
// ")".
const char* const kFlow = "/home/ann/Charts/Flow.vsd";
// The shape name holds a blank, so passing it in one argument checks that the name keeps its blank
// through parsing and selection.
const char* const kTileShape = "Pexo_02Feb 3140509";

// Joins expected call sequences in the order given, for example kStart, reach, the selection calls
// and kEnd.
Calls Concat(std::initializer_list<Calls> parts)
{
    Calls all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The first calls of every run that gets Visio: the two advised codes appear in decimal, 0x8040
// being 32832.
const Calls kStart{"InitializeAutomation",     "GetApplication",          "Application.EventList",
                   "EventList.AddAdvise(2)",   "EventList.AddAdvise(32832)", "Application.Documents"};
// One Delete for each advise that was accepted, then the end of automation; a refused advise
// leaves a single Delete.
const Calls kEnd{"Event.Delete", "Event.Delete", "UninitializeAutomation"};

}  // namespace

// Only the first "|" splits, so "A|B" stays the name and a trailing bar gives an empty name.
// Arguments split by a shell are rejoined with one blank, and any input without a bar is refused.
TEST(StencilgateCommandLine, SplitsPathAndShapeName)
{
    const struct {
        std::vector<std::string> args;
        std::optional<std::string> path;  // nothing: refused
        std::string shapeName;
    } cases[] = {
        {{"/c/Flow.vsd|Pexo_02Feb 3140509"}, "/c/Flow.vsd", "Pexo_02Feb 3140509"},
        {{"/c/Flow.vsd|Pexo_02Feb", "3140509"}, "/c/Flow.vsd", "Pexo_02Feb 3140509"},  // split by a shell
        {{"/c/My", "Flow.vsd|none"}, "/c/My Flow.vsd", "none"},
        {{"/c/Flow.vsd|A|B"}, "/c/Flow.vsd", "A|B"},
        {{"/c/Flow.vsd|"}, "/c/Flow.vsd", ""},
        {{}, std::nullopt, ""},
        {{"/c/Flow.vsd"}, std::nullopt, ""},
        {{"/c/Flow.vsd", "none"}, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const auto parsed = StencilgateCommandLine::Parse(c.args);
        // Identifies the failing case by its first argument, or "(none)" when there are none.
        const std::string label = c.args.empty() ? "(none)" : c.args.front();
        // ASSERT stops the case before *c.path could be read from an empty optional.
        ASSERT_EQ(parsed.has_value(), c.path.has_value()) << label;
        if (parsed) {
            EXPECT_EQ(parsed->path, *c.path) << label;
            EXPECT_EQ(parsed->shapeName, c.shapeName) << label;
        }
    }
}

TEST(Stencilgate, OpensTheDrawingAndSelectsTheShape)
{
    const std::string open = std::string("Documents.Open(") + kFlow + ")";
    const Calls reach{open, "Application.ActivePage", "Application.ActiveWindow"};
    const struct {
        const char* name;
        // With the drawing already open and "B" selected, the case shows that opening it again
        // still leaves one document and that DeselectAll drops B.
        bool alreadyOpen;  // open before, with shape "B" selected
        std::string shape;
        Calls select;      // calls after the active window
        // For "none" no selection calls are made and B stays selected. An unknown name fails at
        // Shapes.Item, leaves nothing selected and shows no message.
        Names selected;
    } cases[] = {
        {"named shape", false, kTileShape,
         {"Window.DeselectAll", "Page.Shapes", std::string("Shapes.Item(") + kTileShape + ")",
          std::string("Window.Select(") + kTileShape + ",2)"},
         {kTileShape}},
        {"already open", true, kTileShape,
         {"Window.DeselectAll", "Page.Shapes", std::string("Shapes.Item(") + kTileShape + ")",
          std::string("Window.Select(") + kTileShape + ",2)"},
         {kTileShape}},
        {"none", true, "none", {}, {"B"}},
        {"unknown shape", true, "Nope", {"Window.DeselectAll", "Page.Shapes", "Shapes.Item(Nope)"}, {}},
    };
    for (const auto& c : cases) {
        RecordingDialogs dialogs;
        MemoryVisioConnector connector;
        auto& app = connector.application();
        app.AddDrawingFile(kFlow, {"A", kTileShape, "B"});
        if (c.alreadyOpen) {
            app.Documents()->Open(kFlow);
            app.ActiveWindow()->Select(*app.ActivePage()->Shapes()->Item("B"), visio::visSelect);
        }
        // Clears the log so the setup's Open and Select are not counted among the run's calls.
        app.log().clear();

        EXPECT_EQ(RunStencilgate({std::string(kFlow) + "|" + c.shape}, connector), 1) << c.name;

        // The ",2" in the expected Select calls is visio::visSelect as the in-memory log records
        // it.
        EXPECT_EQ(connector.calls(), Concat({kStart, reach, c.select, kEnd})) << c.name;
        EXPECT_TRUE(dialogs.messages().empty()) << c.name;
        EXPECT_EQ(app.documents().size(), 1u) << c.name;
        ASSERT_NE(app.activeWindow(), nullptr) << c.name;
        EXPECT_EQ(app.activeWindow()->document()->fullName(), kFlow) << c.name;
        EXPECT_EQ(app.activeWindow()->selectedNames(), c.selected) << c.name;
        // Every advise has been taken back, even when no shape was selected.
        EXPECT_TRUE(app.advisedEventCodes().empty()) << c.name;
    }
}

TEST(Stencilgate, ReportsWhenItCannotReachTheDrawing)
{
    const std::string flowArgs = std::string(kFlow) + "|A";
    const struct {
        const char* name;
        std::vector<std::string> args;
        bool failInitialize = false;
        bool failGetApplication = false;
        bool openWithoutWindow = false;
        std::set<int> refusedEventCodes;
        int exitCode;
        Names messages;
        // Only the tail of the calls is compared. For example, "no bar" goes straight from
        // InitializeAutomation to UninitializeAutomation without asking Visio, and "no automation"
        // ends at InitializeAutomation with exit code 0 and no message.
        Calls calls;  // the last calls made
    } cases[] = {
        {"no automation", {flowArgs}, true, false, false, {}, 0, {}, {"InitializeAutomation"}},
        {"no Visio", {flowArgs}, false, true, false, {}, 1, {kPremature}, {"GetApplication", "UninitializeAutomation"}},
        {"no bar", {kFlow}, false, false, false, {}, 1, {kPremature}, {"InitializeAutomation", "UninitializeAutomation"}},
        {"missing drawing", {"/home/ann/Charts/Gone.vsd|A"}, false, false, false, {}, 1, {kPremature},
         Concat({{"Documents.Open(/home/ann/Charts/Gone.vsd)"}, kEnd})},
        {"no window", {flowArgs}, false, false, true, {}, 1, {kPremature},
         Concat({{"Application.ActivePage", "Application.ActiveWindow"}, kEnd})},
        {"refused advise", {flowArgs}, false, false, false, {2}, 1, {},
         {"EventList.AddAdvise(2)", "EventList.AddAdvise(32832)", "Application.Documents",
          std::string("Documents.Open(") + kFlow + ")", "Application.ActivePage", "Application.ActiveWindow",
          "Window.DeselectAll", "Page.Shapes", "Shapes.Item(A)", "Window.Select(A,2)", "Event.Delete",
          "UninitializeAutomation"}},
    };
    for (const auto& c : cases) {
        RecordingDialogs dialogs;
        MemoryVisioConnector connector;
        connector.failInitialize = c.failInitialize;
        connector.failGetApplication = c.failGetApplication;
        connector.application().openWithoutWindow = c.openWithoutWindow;
        connector.application().refusedEventCodes = c.refusedEventCodes;
        // Only this drawing exists, so opening Gone.vsd fails and yields the message.
        connector.application().AddDrawingFile(kFlow, {"A"});

        EXPECT_EQ(RunStencilgate(c.args, connector), c.exitCode) << c.name;

        EXPECT_EQ(dialogs.texts(), c.messages) << c.name;
        for (const auto& message : dialogs.messages()) {
            EXPECT_EQ(message.caption, "ERROR!") << c.name;
            EXPECT_EQ(message.buttons, platform::vcl::Buttons::Ok) << c.name;
        }
        const auto& calls = connector.calls();
        // Guarantees that the tail iterator below never goes before begin().
        ASSERT_GE(calls.size(), c.calls.size()) << c.name;
        EXPECT_EQ(Calls(calls.end() - c.calls.size(), calls.end()), c.calls) << c.name;
        // Even runs that fail part-way leave no advise behind.
        EXPECT_TRUE(connector.application().advisedEventCodes().empty()) << c.name;
    }
}

// With the real binding the run does not reach a drawing, so it reports with the message and still
// returns 1.
TEST(Stencilgate, PlatformBindingHasNoVisio)
{
    RecordingDialogs dialogs;
    VisioBinding binding;
    EXPECT_EQ(RunStencilgate({std::string(kFlow) + "|none"}, binding), 1);
    ASSERT_EQ(dialogs.texts(), (Names{kPremature}));
    EXPECT_EQ(dialogs.messages().front().caption, "ERROR!");
}

// Runs the built program with two arguments and no bar; the windowless dialogs print the caption,
// ": " and the text on standard error.
TEST(Stencilgate, ProgramRefusesACommandLineWithoutBar)
{
    QProcess program;
    program.start(QString::fromStdString((kelvo::test::BinDir() / "Stencilgate").string()), {kFlow, "none"});
    // The 60-second bound turns a hung program into a test failure instead of a stalled run.
    ASSERT_TRUE(program.waitForFinished(60000)) << program.errorString().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(program.readAllStandardError().contains(QByteArray("ERROR!: ") + kPremature));
}
