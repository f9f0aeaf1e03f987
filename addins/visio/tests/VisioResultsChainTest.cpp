// The results-chain add-ons run by the Visio test host: the nodes and the
// connector they draw, the check of each connection a user makes (delivered
// by the connector's event cell, as Visio delivers it), the undo of a move the
// rules refuse, and the traces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "addins/visio/ResultsChain.h"
#include "addins/visio/tests/VisioAddonScene.h"

using namespace visio_test;
namespace vis = platform::office::visio;
using platform::office::MemoryPage;
using platform::office::MemoryShape;
using platform::vcl::Icon;
using Lines = std::vector<std::string>;
using Shape = std::shared_ptr<MemoryShape>;

namespace {

// Builds the text of the refusal dialog for a Contribution between two node kinds.
// Refusal("Outcome", "Assumption") gives "Results Chain: " + kCannotContribute + "Outcome to
// Assumption".
std::string Refusal(const std::string& from, const std::string& to)
{
    return std::string("Results Chain: ") + addins::visio::kCannotContribute + from + " to " + to;
}

// Counts exact matches of one call in the log, for calls that may appear more than once.
int Count(const Lines& calls, const std::string& call) { return int(std::count(calls.begin(), calls.end(), call)); }

}  // namespace

// Each node add-on draws a shape one inch wide near the page's top-left and names it after its
// kind. The shape gets the help reference, one centre connection point, a double-click that opens
// the text window, and the two trace actions. The pin follows the paper height: paper 11 gives y
// 9.5 and paper 8.5 gives y 7, 1.5 below the top. When the height cannot be read, the result
// matches paper 11.
TEST(VisioResultsChain, NodesAreDrawnNamedAndDecorated)
{
    const struct {
        int ordinal;
        const char* name;
        const char* kind;
        double paper;  // 0: the paper height cannot be read
        double pinX, pinY;
    } cases[] = {
        {5, "Initiative", "rectangle", 11, 1.5, 9.5},
        {6, "Outcome", "ellipse", 11, 1.5, 9.5},
        {7, "Assumption", "polyline", 11, 1.5, 9.425},
        {5, "Initiative", "rectangle", 8.5, 1.5, 7},
        {6, "Outcome", "ellipse", 0, 1.5, 9.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(c.paper));
        VisioAddonScene scene;
        // Paper 0 also makes reading the height fail, which covers the fallback case.
        scene.drawing->paperHeight = c.paper;
        scene.drawing->failPaperHeight = c.paper == 0;
        const Shape node = scene.Draw(c.ordinal);
        EXPECT_EQ(node->name(), c.name);
        EXPECT_EQ(node->state().kind, c.kind);
        EXPECT_NEAR(node->value("PinX"), c.pinX, 1e-9);
        EXPECT_NEAR(node->value("PinY"), c.pinY, 1e-9);
        EXPECT_NEAR(node->value("Width"), 1, 1e-9);
        EXPECT_EQ(node->state().help, scene.programs + "/Pexo_Visio.hlp!#1001");
        const auto& points = node->rows(vis::visSectionConnectionPts);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0].name, "Center");
        EXPECT_EQ(points[0].formulas.at(vis::visX), "=Width / 2");
        EXPECT_EQ(points[0].formulas.at(vis::visY), "=Height / 2");
        EXPECT_EQ(node->formula("EventDblClick"), "=OPENTEXTWIN()");
        const auto& actions = node->rows(vis::visSectionAction);
        ASSERT_EQ(actions.size(), 2u);
        EXPECT_EQ(actions[0].formulas.at(vis::visActionMenu), "=\"Forward Analysis\"");
        EXPECT_EQ(actions[0].formulas.at(vis::visActionPrompt), "=\"Selects all objects after the selected node\"");
        EXPECT_EQ(actions[0].formulas.at(vis::visActionAction), "= RUNADDON(\"Trace Path Forward\")");
        EXPECT_EQ(actions[1].formulas.at(vis::visActionMenu), "=\"Backward Analysis\"");
        EXPECT_EQ(actions[1].formulas.at(vis::visActionPrompt), "=\"Selects all objects before the selected node\"");
        EXPECT_EQ(actions[1].formulas.at(vis::visActionAction), "= RUNADDON(\"Trace Path Backward\")");
    }

    // The Assumption is a closed hexagon from (1, 9.7) back to (1, 9.7). It spans x 1 to 2 and y
    // 8.85 to 10, so its pin y of 9.425 is the middle of that span.
    VisioAddonScene scene;
    EXPECT_EQ(scene.Draw(7)->state().points,
              (std::vector<double>{1, 9.7, 1.5, 10, 2, 9.7, 2, 9.15, 1.5, 8.85, 1, 9.15, 1, 9.7}));
    EXPECT_EQ(scene.Draw(5)->name(), "Initiative");
    // A second one is named by Visio, which adds its ID; it still counts as an Initiative.
    const Shape second = scene.Draw(5);
    EXPECT_EQ(second->name(), "Initiative." + std::to_string(second->id()));
}

// The Contribution add-on draws a line one inch long from (1, 10) to (2, 10). Its centre
// connection point lies on the line itself (y 0). It gets fixed arrow cells, event cells that run
// "Contribution Moved" on a move or a drop, and triggers on both ends that fire that event.
TEST(VisioResultsChain, TheContributionCarriesItsCells)
{
    VisioAddonScene scene;
    const Shape line = scene.Draw(8);
    EXPECT_EQ(line->name(), "Contribution");
    EXPECT_EQ(line->state().kind, "line");
    EXPECT_EQ(line->value("BeginX"), 1);
    EXPECT_EQ(line->value("BeginY"), 10);
    EXPECT_EQ(line->value("EndX"), 2);
    EXPECT_EQ(line->value("EndY"), 10);
    EXPECT_EQ(line->state().help, scene.programs + "/Pexo_Visio.hlp!#1001");
    const auto& points = line->rows(vis::visSectionConnectionPts);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].name, "Center");
    EXPECT_EQ(points[0].formulas.at(vis::visX), "=Width / 2");
    EXPECT_EQ(points[0].formulas.at(vis::visY), "0");
    const struct {
        const char* cell;
        const char* formula;
    } cells[] = {
        {"LineWeight", "= 1.2 pt."},
        {"EndArrow", "4"},
        {"BeginArrowSize", "5"},
        {"EndArrowSize", "5"},
        {"LockHeight", "1"},
        {"EventDblClick", "=OPENTEXTWIN()"},
        {"EventXFMod", "= RUNADDON(\"Contribution Moved\")"},
        {"EventDrop", "= RUNADDON(\"Contribution Moved\")"},
        {"GlueType", "3"},
        {"WalkPreference", "2"},
        {"BegTrigger", "=_XFTRIGGER(Contribution!EventXFMod)"},
        {"EndTrigger", "=_XFTRIGGER(Contribution!EventXFMod)"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(line->formula(c.cell), c.formula) << c.cell;
    // The weight formula is given in points, while the cell's value is in inches: 1.2 / 72.
    EXPECT_NEAR(line->value("LineWeight"), 1.2 / 72, 1e-12);
    // Visio has no cell "ArrowSize": that one call fails, and the add-on goes on.
    EXPECT_EQ(Count(scene.host.calls(), "Shape(Contribution).Cells(ArrowSize)"), 1);
    EXPECT_TRUE(scene.host.dialogs.messages().empty());
}

// After an accepted connection, the connector is trimmed to run between the nodes' outlines
// instead of their centres. With the centres level and 3 inches apart, a rectangle or ellipse one
// inch wide cuts 0.5 from its end. At 45 degrees the rectangle's corner lies sqrt(0.5) from its
// centre, while the ellipse still cuts 0.5. An Assumption as the source leaves the begin untrimmed
// (0).
TEST(VisioResultsChain, AcceptedContributionsAreTrimmedToTheNodes)
{
    const struct {
        const char* name;
        int from, to;                // node add-ons
        double toX, toY;             // where the target node stands (the source at 1.5, 9.5)
        double x1, x2FromEnd;        // the trimmed ends
    } cases[] = {
        {"Outcome to Initiative", 6, 5, 4.5, 9.5, 0.5, 0.5},
        {"Outcome to Outcome", 6, 6, 4.5, 9.5, 0.5, 0.5},
        {"Initiative to Outcome at 45 degrees", 5, 6, 2.5, 10.5, std::sqrt(0.5), 0.5},
        {"Initiative to Outcome downwards", 5, 6, 1.5, 6.5, 0.5, 0.5},
        {"Assumption to Outcome", 7, 6, 4.5, 9.5, 0, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VisioAddonScene scene;
        const Shape source = scene.PlaceNode(c.from, 1.5, 9.5);
        const Shape target = scene.PlaceNode(c.to, c.toX, c.toY);
        const Shape line = scene.Connect(source, target);
        EXPECT_TRUE(scene.host.dialogs.messages().empty());
        EXPECT_EQ(scene.host.visio->undos(), 0);
        // X1 is the distance trimmed at the begin; Width minus X2 is the distance trimmed at the
        // end.
        EXPECT_NEAR(line->value("Geometry1.X1"), c.x1, 1e-9);
        EXPECT_NEAR(line->value("Width") - line->value("Geometry1.X2"), c.x2FromEnd, 1e-9);
    }
}

// Each refused pair is glued begin first, which leaves the line untouched, and then end. The end
// glue must be undone, exactly once, before the error shows, leaving the end free and back at its
// old x.
TEST(VisioResultsChain, RefusedContributionsAreUndone)
{
    const struct {
        int from, to;
        const char* fromName;
        const char* toName;
    } cases[] = {
        {5, 5, "Initiative", "Initiative"},
        {6, 7, "Outcome", "Assumption"},
        {5, 7, "Initiative", "Assumption"},
        {7, 7, "Assumption", "Assumption"},
        {7, 5, "Assumption", "Initiative"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fromName) + " to " + c.toName);
        VisioAddonScene scene;
        const Shape source = scene.PlaceNode(c.from, 1.5, 9.5);
        const Shape target = scene.PlaceNode(c.to, 4.5, 9.5);
        const Shape line = scene.Draw(8);
        scene.host.GlueAsUser(*line, vis::visBegin, *source);
        // One connection only: the connector keeps its full length.
        EXPECT_EQ(line->value("Geometry1.X1"), 0);
        EXPECT_EQ(line->value("Geometry1.X2"), line->value("Width"));
        const double endX = line->value("EndX");
        // Clearing the log here limits the order and count checks below to the second glue.
        scene.host.visio->log().clear();

        scene.host.GlueAsUser(*line, vis::visEnd, *target);

        EXPECT_EQ(scene.Messages(), Lines{Refusal(c.fromName, c.toName)});
        EXPECT_EQ(scene.host.dialogs.messages().at(0).icon, Icon::Error);
        EXPECT_TRUE(scene.host.dialogs.messages().at(0).topmost);
        // The move is undone before the message, and the end is back where it was.
        const Lines& calls = scene.host.calls();
        const auto undo = std::find(calls.begin(), calls.end(), "Application.Undo");
        EXPECT_LT(undo, std::find(calls.begin(), calls.end(), "message " + Refusal(c.fromName, c.toName)));
        EXPECT_EQ(scene.host.visio->undos(), 1);
        EXPECT_EQ(line->gluedAt(vis::visEnd), nullptr);
        EXPECT_EQ(line->value("EndX"), endX);
        // Visio delivered the undo's own move too, which was not checked again.
        EXPECT_EQ(Count(calls, "run 12"), 2);
    }
}

// When Application.Undo fails, the refusal is still shown first, followed by an informational
// message asking the user to undo by hand.
TEST(VisioResultsChain, AFailedUndoAsksTheUserToUndo)
{
    VisioAddonScene scene;
    const Shape a = scene.PlaceNode(5, 1.5, 9.5);
    const Shape b = scene.PlaceNode(5, 4.5, 9.5);
    scene.host.visio->failUndo = true;
    scene.Connect(a, b);
    EXPECT_EQ(scene.Messages(),
              (Lines{Refusal("Initiative", "Initiative"),
                     "Selection Error: Could not undo your move, please select Edit|Undo"}));
    EXPECT_EQ(scene.host.dialogs.messages().at(1).icon, Icon::Information);
}

// With the clock held at 100 seconds, every event falls within three seconds of the one before.
// The undo's own move goes unchecked, yet a new user glue to another Initiative is refused and
// undone again. After that, an Outcome is accepted and trimmed, and moving that Outcome trims the
// glued connector anew.
TEST(VisioResultsChain, ASecondUserMoveWithinThreeSecondsIsCheckedLikeTheFirst)
{
    VisioAddonScene scene;
    scene.host.seconds = 100;  // the clock stands still: every move within three seconds
    const Shape start = scene.PlaceNode(5, 1.5, 9.5);
    const Shape second = scene.PlaceNode(5, 4.5, 9.5);
    const Shape third = scene.PlaceNode(5, 4.5, 6.5);
    const Shape outcome = scene.PlaceNode(6, 1.5, 6.5);
    const Shape line = scene.Draw(8);
    scene.host.GlueAsUser(*line, vis::visBegin, *start);

    scene.host.GlueAsUser(*line, vis::visEnd, *second);
    EXPECT_EQ(scene.host.dialogs.messages().size(), 1u);  // the undo's own move passed unchecked
    scene.host.GlueAsUser(*line, vis::visEnd, *third);
    EXPECT_EQ(scene.Messages(), (Lines{Refusal("Initiative", "Initiative"), Refusal("Initiative", "Initiative")}));
    EXPECT_EQ(scene.host.visio->undos(), 2);
    EXPECT_EQ(line->gluedAt(vis::visEnd), nullptr);

    // A move the rules allow, still within the three seconds, is trimmed.
    scene.host.GlueAsUser(*line, vis::visEnd, *outcome);
    EXPECT_EQ(scene.host.dialogs.messages().size(), 2u);
    EXPECT_EQ(line->gluedAt(vis::visEnd), outcome);
    EXPECT_NEAR(line->value("Geometry1.X1"), 0.5, 1e-9);

    // Moving a node checks the contributions glued to it.
    scene.host.visio->activeWindow()->DeselectAll();
    scene.host.visio->activeWindow()->Select(*outcome, vis::visSelect);
    // Moving the Outcome from y 6.5 to 3.5 stretches the line from the start at (1.5, 9.5) to
    // length 6, and its end is trimmed by 0.5 again.
    scene.host.UserAction([&](MemoryPage& page) { page.MoveShape(*outcome, 1.5, 3.5); });
    EXPECT_NEAR(line->value("Width") - line->value("Geometry1.X2"), 0.5, 1e-9);
    EXPECT_NEAR(line->value("Width"), 6, 1e-9);
    EXPECT_EQ(scene.host.dialogs.messages().size(), 2u);
}

// A forward trace (10) selects the start and everything reachable from begin to end along
// Contributions, and a backward trace (11) does the reverse, both in path order. A start with
// nothing beyond it ends up selected alone.
TEST(VisioResultsChain, TracesSelectWhatLiesDownstreamOrUpstream)
{
    VisioAddonScene scene;
    const Shape a = scene.PlaceNode(6, 1.5, 9.5);
    const Shape b = scene.PlaceNode(6, 3.5, 9.5);
    const Shape c = scene.PlaceNode(6, 5.5, 9.5);
    const Shape ab = scene.Connect(a, b);
    const Shape bc = scene.Connect(b, c);
    const auto window = scene.host.visio->activeWindow();
    const struct {
        Shape start;
        int ordinal;
        Lines selected;
    } cases[] = {
        {a, 10, {a->name(), ab->name(), b->name(), bc->name(), c->name()}},
        {c, 10, {c->name()}},
        {b, 10, {b->name(), bc->name(), c->name()}},
        {c, 11, {c->name(), bc->name(), b->name(), ab->name(), a->name()}},
        {a, 11, {a->name()}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.start->name() + (t.ordinal == 10 ? " forward" : " backward"));
        // The first selected shape is the start; whatever else was selected goes.
        window->SetSelection({t.start->id(), ab->id()});
        scene.host.Run(t.ordinal);
        EXPECT_EQ(window->selectedNames(), t.selected);
    }
    // The node's action rows run the traces by name.
    window->SetSelection({a->id()});
    // RunByName reaches the add-on through its registered name, the same name the node's RUNADDON
    // action uses.
    EXPECT_TRUE(scene.host.RunByName("Trace Path Forward"));
    EXPECT_EQ(window->selectedNames().size(), 5u);
}

// Builds 300 rectangles named as Outcomes on a 20-column grid and glues 299 lines between
// neighbours through PAR(PNT(...)) formulas, without running the add-ons. It then traces from the
// first node, the last node and the middle.
TEST(VisioResultsChain, AChainOfThreeHundredIsTracedWhole)
{
    VisioAddonScene scene;
    const auto page = scene.Page();
    std::vector<Shape> nodes;
    for (int i = 0; i < 300; ++i) {
        // For i 25: x = 1 + 5·2 = 11 and y = 2 + 1·2 = 4. Centres stand 2 inches apart, so the
        // one-inch squares never touch.
        const double x = 1 + (i % 20) * 2;
        const double y = 2 + (i / 20) * 2;
        const auto node =
            std::dynamic_pointer_cast<MemoryShape>(page->DrawRectangle(x - 0.5, y + 0.5, x + 0.5, y - 0.5));
        node->SetName("Outcome." + std::to_string(i));
        const int row = node->AddNamedRow(vis::visSectionConnectionPts, "Center", vis::visTagDefault);
        node->CellsSRC(vis::visSectionConnectionPts, row, vis::visX)->SetFormula("=Width / 2");
        node->CellsSRC(vis::visSectionConnectionPts, row, vis::visY)->SetFormula("=Height / 2");
        nodes.push_back(node);
    }
    for (int i = 0; i + 1 < 300; ++i) {
        const auto line = page->DrawLine(0, 0, 1, 1);
        line->SetName("Contribution." + std::to_string(i));
        for (const auto& [x, y, node] :
             {std::tuple{"BeginX", "BeginY", nodes[i]}, std::tuple{"EndX", "EndY", nodes[i + 1]}}) {
            const std::string glue = "=PAR(PNT(" + node->name() + "!Connections.Center.X," + node->name() +
                                     "!Connections.Center.Y))";
            line->Cells(x)->SetFormula(glue);
            line->Cells(y)->SetFormula(glue);
        }
    }
    // Settles the formulas written above before any trace reads the connections.
    page->SettleChanges();
    const auto window = scene.host.visio->activeWindow();
    window->SetSelection({nodes.front()->id()});
    scene.host.Run(10);
    // 300 nodes plus 299 lines make 599. Going forward from node 150, nodes 150 to 299 (150 of
    // them) plus 149 lines give 299.
    EXPECT_EQ(window->selectedIds().size(), 599u);
    window->SetSelection({nodes.back()->id()});
    scene.host.Run(11);
    EXPECT_EQ(window->selectedIds().size(), 599u);
    window->SetSelection({nodes[150]->id()});
    scene.host.Run(10);
    EXPECT_EQ(window->selectedIds().size(), 299u);
}
