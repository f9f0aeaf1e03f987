// The link and its timer against fake Office applications on the real DDE
// layer: the macros each application receives, an application that answers
// late or never, a new request while the timer runs, texts the macros cannot
// carry, and the link's own timer ticking by itself.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/store/FileTypes.h"
#include "desktop/store/tests/OpeningFixture.h"
#include "platform/dde/DdeProtocol.h"
#include "platform/dde/LocalSocket.h"

using namespace opening_test;

namespace {

// Every "{doc}" is replaced. The search resumes after the inserted path, so a path that itself
// contains "{doc}" is not replaced again; 5 is the length of "{doc}".
std::vector<std::string> WithDocument(std::vector<std::string> macros, const std::string& doc)
{
    for (auto& macro : macros) {
        for (auto at = macro.find("{doc}"); at != std::string::npos; at = macro.find("{doc}", at + doc.size()))
            macro.replace(at, 5, doc);
    }
    return macros;
}

int CountLines(const fs::path& file)
{
    // A missing file counts as zero lines, since the record file appears only once the started
    // program has run.
    std::istringstream lines(fs::exists(file) ? kelvo::test::ReadFile(file) : "");
    int n = 0;
    for (std::string line; std::getline(lines, line);)
        ++n;
    return n;
}

}  // namespace

TEST_F(OpeningTest, ARunningApplicationGetsItsMacrosAtTheFirstTick)
{
    // Each case gives the service and topic the fake application offers, the tile's type code, its
    // linked place, and the macros expected with "{doc}" for the document path.
    const struct {
        const char* service;
        const char* topic;
        int code;
        const char* place;
        std::vector<std::string> macros;
    } cases[] = {
        {"winword", "System", ftWordLink, "", {"[AppRestore()]", "[AppShow()]", "[FileOpen(\"{doc}\")]"}},
        {"winword",
         "System",
         ftWordSelection,
         "Budget",
         {"[AppRestore()]", "[AppShow()]", "[FileOpen(\"{doc}\")]", "[EditBookmark(\"Budget\",0,.Goto)]"}},
        {"excel", "System", ftExcelLink, "", {"[App.Restore()]", "[AppShow()]", "[Open(\"{doc}\")]"}},
        {"excel",
         "System",
         ftExcelSelection,
         "Sheet1!R1C1:R4C2",
         {"[App.Restore()]", "[AppShow()]", "[Open(\"{doc}\")]", "[FORMULA.GOTO(\"Sheet1!R1C1:R4C2\")]"}},
        {"powerpnt",
         "System",
         ftPowerPointSelection,
         "slide reference: 256",
         {"[AppRestore()]", "[AppShow()]", "[FileOpen(\"{doc}\")]"}},
        {"visio", "System", ftVisioSelection, "Pexo_02Feb 3140509", {""}},
        {"acroview", "control", ftAcrobatLink, "", {"[FileOpenEx(\"{doc}\")]"}},
        {"acroview",
         "control",
         ftAcrobatSelection,
         "Manual-12",
         {"[FileOpenEx(\"{doc}\")]", "[DocOpen(\"{doc}\")]", "[DocGoTo(\"{doc}\",12)]"}},
        {"acroview",
         "control",
         ftAcrobatSelection,
         "  7  of 9",
         {"[FileOpenEx(\"{doc}\")]", "[DocOpen(\"{doc}\")]", "[DocGoTo(\"{doc}\",7)]"}},
    };
    // The fake application is made per case and destroyed at the end of the iteration, so each
    // case meets only its own service.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.service) + " " + std::to_string(c.code) + " " + c.place);
        const std::string doc = Document("Plan 2024.file");
        FakeApplication application(c.service, c.topic);

        // With the service already running, opening starts no program and only arms the timer; the
        // macros go out at the first tick.
        OpenTile(store.Desk(), link, AddTile(c.code, "Plan 2024.file", DocsFolder(), c.place));
        EXPECT_TRUE(link.TimerEnabled());
        EXPECT_TRUE(starter.programs().empty());
        EXPECT_TRUE(starter.documents().empty());

        link.AppTimerTimer();
        EXPECT_FALSE(link.TimerEnabled());
        // Macros arrive asynchronously over the socket, so the test waits for the expected count
        // before comparing.
        ASSERT_TRUE(application.WaitForMacros(c.macros.size()));
        EXPECT_EQ(application.macros, WithDocument(c.macros, doc));
        EXPECT_TRUE(dialogs.texts().empty());
    }
}

TEST_F(OpeningTest, WordThatAnswersAtTheThirdTickGetsTheRequest)
{
    const fs::path office = work / "office11";
    // No service answers, so opening starts this Word with the document, as the next line checks.
    const std::string word = PlaceProgram(office, "WinWord");
    SetOfficeFolder("11.0", office.string());
    const std::string doc = Document("report.doc");

    OpenTile(store.Desk(), link, AddTile(ftWordSelection, "report.doc", DocsFolder(), "Budget"));
    EXPECT_EQ(Starts(), std::vector<std::string>{word + " | " + doc});
    // Two ticks with no service each count one failed try while the timer stays on.
    link.AppTimerTimer();
    link.AppTimerTimer();
    EXPECT_TRUE(link.TimerEnabled());
    EXPECT_EQ(link.PendingOpen().failedTries, 2);

    // The service appears only now, before the third tick.
    FakeApplication application("winword", "System");
    link.AppTimerTimer();
    EXPECT_FALSE(link.TimerEnabled());
    const std::vector<std::string> expected{"[AppRestore()]", "[AppShow()]", "[FileOpen(\"" + doc + "\")]",
                                            "[EditBookmark(\"Budget\",0,.Goto)]"};
    ASSERT_TRUE(application.WaitForMacros(expected.size()));
    EXPECT_EQ(application.macros, expected);
    EXPECT_EQ(starter.programs().size(), 1u);  // Word was not started a second time
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(OpeningTest, TheLinksOwnTimerTicksUntilTheApplicationAnswers)
{
    {
        // The link as the program makes it: its timer ticks every second, and only once a request is recorded.
        const TAppLink made;
        // A link made with no interval gets a one-second timer named "AppTimer".
        EXPECT_EQ(made.AppTimer().objectName(), "AppTimer");
        EXPECT_EQ(made.AppTimer().interval(), 1000);
        EXPECT_FALSE(made.TimerEnabled());
    }
    const fs::path office = work / "office11";
    const std::string word = PlaceProgram(office, "WinWord");
    SetOfficeFolder("11.0", office.string());
    const std::string doc = Document("report.doc");
    // A quicker timer, so that its ticks pass quickly; no one ticks it by hand.
    TAppLink timed(std::chrono::milliseconds(20));

    OpenTile(store.Desk(), timed, AddTile(ftWordSelection, "report.doc", DocsFolder(), "Budget"));
    EXPECT_TRUE(timed.TimerEnabled());
    // Nothing ticks this link by hand, so reaching two failed tries shows that its timer fires by
    // itself.
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return timed.PendingOpen().failedTries >= 2; }));
    EXPECT_TRUE(timed.TimerEnabled());

    FakeApplication application("winword", "System");
    const std::vector<std::string> expected{"[AppRestore()]", "[AppShow()]", "[FileOpen(\"" + doc + "\")]",
                                            "[EditBookmark(\"Budget\",0,.Goto)]"};
    ASSERT_TRUE(application.WaitForMacros(expected.size()));
    EXPECT_EQ(application.macros, expected);
    EXPECT_FALSE(timed.TimerEnabled());
    // A delivered request is cleared as well as the timer stopped.
    EXPECT_EQ(timed.PendingOpen().kind, akNone);
    EXPECT_EQ(Starts(), std::vector<std::string>{word + " | " + doc});  // the ticks never start Word again
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(OpeningTest, AnApplicationThatNeverAnswersIsGivenUpAfterNineTries)
{
    // A program named as the service, on PATH, that never offers it: the
    // opening starts it once and the ticks never start it again.
    const fs::path record = work / "excel started";
    // Each run of this program adds one line to the record file, so the file's line count counts
    // its starts.
    PlaceProgram(bin, "excel", "echo started >> '" + record.string() + "'");
    const fs::path office = work / "office12";
    PlaceProgram(office, "Excel");
    SetOfficeFolder("12.0", office.string());

    const std::string first = Document("first.xls");
    OpenTile(store.Desk(), link, AddTile(ftExcelSelection, "first.xls", DocsFolder(), "A1"));
    // Five failed tries on the first request.
    for (int tick = 1; tick <= 5; ++tick)
        link.AppTimerTimer();
    // A second request while the timer runs replaces the first and counts its tries from 0.
    const std::string second = Document("second.xls");
    OpenTile(store.Desk(), link, AddTile(ftExcelLink, "second.xls", DocsFolder()));
    EXPECT_EQ(link.PendingOpen().document, second);
    EXPECT_EQ(link.PendingOpen().failedTries, 0);
    // Eight tries on the second request leave the timer on and no message, since the first
    // request's five no longer count.
    for (int tick = 1; tick <= 8; ++tick)
        link.AppTimerTimer();
    EXPECT_TRUE(link.TimerEnabled());
    EXPECT_TRUE(dialogs.texts().empty());

    // The ninth try of the second request gives up, stops the timer and shows one message.
    link.AppTimerTimer();
    EXPECT_FALSE(link.TimerEnabled());
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"unable to connect to the application"});
    link.AppTimerTimer();  // a stray tick after the request was dropped
    // The stray tick adds no second message.
    EXPECT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(link.PendingOpen().kind, akNone);

    // The Office program is started once per opening, each time with its own document.
    EXPECT_EQ(Starts(), (std::vector<std::string>{office.string() + "/Excel | " + first,
                                                  office.string() + "/Excel | " + second}));
    // Started programs run asynchronously, so the test waits for two lines and then checks there
    // are exactly two.
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return CountLines(record) >= 2; }));
    EXPECT_EQ(CountLines(record), 2);  // once per opening, not once per tick
}

TEST_F(OpeningTest, TextsTheMacrosCannotCarryAreRefused)
{
    const fs::path office = work / "office";
    for (const char* program : {"WinWord", "Excel", "PowerPnt"})
        PlaceProgram(office, program);
    SetOfficeFolder("12.0", office.string());
    // The place holds a caret, and the expected message names this whole place.
    const std::string slidePlace = std::string(18, 'x') + "12^4";
    const struct {
        const char* runningService;  // a fake application that takes the link, or ""
        const char* topic;
        int code;
        const char* name;
        std::string place;
        const char* refused;    // "{doc}" or the place
        const char* character;  // what the message names
    } cases[] = {
        {"", "", ftWordSelection, "report.doc", "Budget\"),[FileClose()", "Budget\"),[FileClose()", "a double quote"},
        {"winword", "System", ftWordSelection, "report.doc", "Budget]", "Budget]", "a bracket"},
        {"", "", ftWordLink, "odd[1].doc", "", "{doc}", "a bracket"},
        {"", "", ftWordLink, "line\nbreak.doc", "", "{doc}", "a control character"},
        {"", "", ftExcelSelection, "book.xls", "A1\r[Quit()]", "A1\r[Quit()]", "a control character"},
        {"acroview", "control", ftAcrobatSelection, "manual.pdf", "Manual-1,2", "Manual-1,2", "a comma"},
        {"acroview", "control", ftAcrobatSelection, "manual.pdf", "Manual-1)", "Manual-1)", "a bracket"},
        {"acroview", "control", ftAcrobatLink, "it\"s.pdf", "", "{doc}", "a double quote"},
        {"powerpnt", "System", ftPowerPointLink, "deck\".ppt", "", "{doc}", "a double quote"},
        {"", "", ftVisioLink, "a|b.vsd", "", "{doc}", "a vertical bar"},
        {"", "", ftPowerPointSelection, "deck.ppt", slidePlace, "{place}", "a caret"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.name + " " + c.place);
        std::unique_ptr<FakeApplication> application;
        // An empty service means no application runs, which covers refusals made before any
        // program would be started.
        if (*c.runningService)
            application = std::make_unique<FakeApplication>(c.runningService, c.topic);
        // The recorders are cleared per case, so each case compares only its own output.
        starter.clear();
        dialogs.clear();
        const std::string doc = Document(c.name);

        OpenTile(store.Desk(), link, AddTile(c.code, c.name, DocsFolder(), c.place));

        // "{doc}" stands for the document path and "{place}" for the case's place; anything else
        // is compared literally.
        const std::string refused = std::string(c.refused) == "{doc}"     ? doc
                                    : std::string(c.refused) == "{place}" ? c.place
                                                                          : c.refused;
        // The message's parts are separated by CR characters.
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"unable to open this File in its application\r"
                                                            "This path or linked place holds a character that "
                                                            "cannot be passed on (" +
                                                            std::string(c.character) + "):\r" + refused});
        EXPECT_TRUE(starter.programs().empty());
        EXPECT_TRUE(starter.documents().empty());
        // A refused opening arms no timer and keeps no pending request.
        EXPECT_FALSE(link.TimerEnabled());
        EXPECT_EQ(link.PendingOpen().kind, akNone);
        if (application) {
            EXPECT_TRUE(application->macros.empty());
        }
    }
}

TEST_F(OpeningTest, ASilentServiceNeverHoldsTheWindow)
{
    // A service that listens but never answers: every link attempt, the
    // opening's own and the timer's nine, meets it.
    std::string error;
    const auto folder = platform::dde::SocketFolder(&error);
    ASSERT_TRUE(folder) << error;
    const auto silent =
        platform::dde::Listen(*folder, platform::dde::ServerSocketName("excel", "System", 4242), &error);
    ASSERT_TRUE(silent) << error;
    const fs::path office = work / "office";
    PlaceProgram(office, "Excel");
    SetOfficeFolder("12.0", office.string());

    // The link's own timer, with a short interval so that the nine tries pass quickly.
    TAppLink timed(std::chrono::milliseconds(20));

    // A quick timer of the window notes the longest gap between its events.
    QElapsedTimer clock;
    qint64 last = -1;
    qint64 longest = 0;
    QTimer probe;
    probe.setInterval(5);
    // Records the largest gap between probe events; a blocked event loop delays them and raises
    // the gap.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (last >= 0)
            longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    probe.start();
    const std::string doc = Document("book.xls");
    // The opening is posted to the event loop, so it runs while the probe is already counting.
    QTimer::singleShot(0, [&] { OpenTile(store.Desk(), timed, AddTile(ftExcelSelection, "book.xls", DocsFolder(), "A1")); });
    // The long wait only bounds a slow machine; the test ends as soon as the message appears.
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !dialogs.texts().empty(); }, std::chrono::seconds(120)));
    probe.stop();

    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"unable to connect to the application"});
    EXPECT_FALSE(timed.TimerEnabled());
    // One attempt waits at most kLinkAttemptTimeout (150 ms); the rest is room for a busy machine.
    EXPECT_LE(longest, 300) << "the window's thread was held for " << longest << " ms";
    // Removes the listener's published name before the test ends.
    platform::dde::Unpublish(*silent);
}
