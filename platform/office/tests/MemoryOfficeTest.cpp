// The in-memory Office applications behave as the programs' tests rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/office/MemoryPowerPoint.h"
#include "platform/office/MemoryVisio.h"

using namespace platform::office;
using Calls = std::vector<std::string>;

// Files open only by their exact registered path, so "/d/plan.ppt" fails where "/d/Plan.ppt"
// succeeds. A presentation opened with the last argument false does not become active, and its
// slides cannot be selected. Opening the same file again adds a second presentation.
TEST(MemoryPowerPoint, OpensKnownFilesAndRefusesOthers)
{
    auto app = std::make_shared<MemoryPowerPoint>();
    app->AddPresentationFile("/d/Plan.ppt", {256, 257});
    EXPECT_THROW(app->ActivePresentation(), AutomationError);
    auto presentations = app->Presentations();
    EXPECT_THROW(presentations->Open("/d/plan.ppt", false, false, true), AutomationError);
    auto hidden = presentations->Open("/d/Plan.ppt", true, false, false);
    EXPECT_EQ(app->active(), nullptr) << "a presentation without a window is not in front";
    EXPECT_THROW(hidden->Slides()->FindBySlideID(257)->Select(), AutomationError);
    auto shown = presentations->Open("/d/Plan.ppt", false, false, true);
    EXPECT_EQ(presentations->Count(), 2);
    EXPECT_EQ(app->ActivePresentation(), shown);
    EXPECT_THROW(shown->Slides()->FindBySlideID(300), AutomationError);
    shown->Slides()->FindBySlideID(257)->Select();
    EXPECT_EQ(app->active()->selectedSlideId(), 257);
    // The log keeps every call in order, including those that threw (the first ActivePresentation,
    // the lowercase Open, FindBySlideID(300)). Boolean arguments are written as 0 and 1.
    EXPECT_EQ(app->log().calls(),
              (Calls{"Application.ActivePresentation", "Application.Presentations",
                     "Presentations.Open(/d/plan.ppt,0,0,1)", "Presentations.Open(/d/Plan.ppt,1,0,0)",
                     "Presentation.Slides", "Slides.FindBySlideID(257)", "Slide.Select",
                     "Presentations.Open(/d/Plan.ppt,0,0,1)", "Presentations.Count",
                     "Application.ActivePresentation", "Presentation.Slides", "Slides.FindBySlideID(300)",
                     "Presentation.Slides", "Slides.FindBySlideID(257)", "Slide.Select"}));
}

// Item looks shapes up by exact name, so "a" does not find "A".
TEST(MemoryVisio, WindowSelectionFollowsTheSelectActions)
{
    auto app = std::make_shared<MemoryVisio>();
    app->AddDrawingFile("/c/Flow.vsd", {"A", "B"});
    app->AddDrawingFile("/c/Other.vsd", {"A"});
    app->Documents()->Open("/c/Flow.vsd");
    auto window = app->ActiveWindow();
    auto shapes = app->ActivePage()->Shapes();
    auto a = shapes->Item("A");
    auto b = shapes->Item("B");
    EXPECT_THROW(shapes->Item("a"), AutomationError);

    // Each step applies one action to one shape and gives the window's expected selection
    // afterwards. Selecting an already selected shape adds no duplicate, and visDeselectAll clears
    // everything whichever shape it is called with.
    const struct {
        std::shared_ptr<visio::Shape> shape;
        int action;
        std::vector<std::string> selected;
    } steps[] = {
        {a, visio::visSelect, {"A"}},      {b, visio::visSelect, {"A", "B"}}, {a, visio::visSelect, {"A", "B"}},
        {a, visio::visDeselect, {"B"}},    {b, visio::visDeselectAll, {}},    {b, visio::visSelect, {"B"}},
    };
    for (const auto& step : steps) {
        window->Select(*step.shape, step.action);
        EXPECT_EQ(app->activeWindow()->selectedNames(), step.selected) << step.shape->Name() << " " << step.action;
    }
    // 3 is none of the three actions the table uses, and it is refused.
    EXPECT_THROW(window->Select(*a, 3), AutomationError);
    window->DeselectAll();
    EXPECT_TRUE(app->activeWindow()->selectedNames().empty());

    // A shape of another drawing cannot be selected here; reopening brings the first window back.
    app->Documents()->Open("/c/Other.vsd");
    // The window object taken earlier still belongs to Flow.vsd, so it refuses a shape of
    // Other.vsd. Reopening Flow.vsd adds no document and brings that same window back to the
    // front.
    auto other = app->ActivePage()->Shapes()->Item("A");
    EXPECT_THROW(window->Select(*other, visio::visSelect), AutomationError);
    app->Documents()->Open("/c/Flow.vsd");
    EXPECT_EQ(app->documents().size(), 2u);
    EXPECT_EQ(app->ActiveWindow(), window);
    EXPECT_THROW(app->Documents()->Open("/c/Missing.vsd"), AutomationError);
}

TEST(MemoryVisio, AdvisesAreKeptUntilDeleted)
{
    // Does nothing with events; only the advise bookkeeping is checked.
    struct Sink : visio::EventSink {
        void VisEventProc(int, int) override {}
    };
    auto app = std::make_shared<MemoryVisio>();
    // Codes listed here make AddAdvise throw and record nothing.
    app->refusedEventCodes = {7};
    auto list = app->EventList();
    auto first = list->AddAdvise(2, std::make_shared<Sink>());
    EXPECT_THROW(list->AddAdvise(7, std::make_shared<Sink>()), AutomationError);
    auto second = list->AddAdvise(0x8040, std::make_shared<Sink>());
    // Advised codes are kept in the order they were added, and each Delete removes only its own
    // entry.
    EXPECT_EQ(app->advisedEventCodes(), (std::vector<int>{2, 0x8040}));
    first->Delete();
    EXPECT_EQ(app->advisedEventCodes(), (std::vector<int>{0x8040}));
    second->Delete();
    EXPECT_TRUE(app->advisedEventCodes().empty());
}
