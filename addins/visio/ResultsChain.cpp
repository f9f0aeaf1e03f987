/*
 * Draws the results-chain shapes through Visio automation and answers the add-on calls their cells
 * make. Each Add method gets the page and paper height from ActiveDrawing and places a shape about
 * an inch across, one inch in from the page's left and top edges. DecorateChainNode and
 * AddActionRow write cells whose RUNADDON formulas call back by add-on name. ContributionMoved
 * makes one CheckRun per delivery and passes it down to CheckContribution; undoEcho_ carries the
 * state left by the add-on's own undo into the next delivery. TracePath fills traced_, which
 * IsShapeSelected reads.
 */
#include "addins/visio/ResultsChain.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "addins/visio/AddonRoutines.h"
#include "addins/visio/AutomationCalls.h"
#include "addins/visio/VisioAddon.h"
#include "platform/paths/Paths.h"

namespace addins::visio {
namespace vis = platform::office::visio;
using platform::office::AutomationError;
using platform::vcl::Icon;

namespace {

// A text as a formula: an equals sign and the text in double quotation marks.
std::string TextFormula(const std::string& text)
{
    std::string formula = "=\"";
    for (char c : text) {
        // Each quotation mark is doubled so it stays text: say "hi" becomes the formula ="say
        // ""hi""".
        if (c == '"')
            formula += '"';
        formula += c;
    }
    return formula + "\"";
}

// The name goes in unescaped, so it must hold no quotation mark; each caller here passes a fixed
// add-on name.
std::string RunAddonFormula(const std::string& addon) { return "= RUNADDON(\"" + addon + "\")"; }

std::string NumberText(double value)
{
    char text[32];
    // %.17g keeps enough digits for a double to read back unchanged, so two StateOf texts match
    // only when their coordinates are equal.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

}  // namespace

bool ContributionAllowed(const std::string& source, const std::string& target)
{
    // Outcome to Initiative is allowed, Initiative to Initiative is not, nothing may reach an
    // Assumption, and any source may reach an Outcome.
    if (target == kAssumption)
        return false;
    return target != kInitiative || source == kOutcome;
}

double OutlineOffset(vis::Shape& connector, vis::Shape& node)
{
    // The angle is in radians and is folded into 0 to π/4: -120° becomes 30°, and so does 60°. A
    // node 1 wide then gives 0.5 / cos 30° ≈ 0.577.
    double angle = std::abs(Value(connector, "Angle"));
    if (angle > std::numbers::pi / 2)
        angle -= std::numbers::pi / 2;
    if (angle > std::numbers::pi / 4)
        angle = std::numbers::pi / 2 - angle;
    return Value(node, "Width") / 2 / std::cos(angle);
}

// --- Drawing nodes and the connector ---

std::optional<ResultsChain::Drawing> ResultsChain::ActiveDrawing(vis::Application* application)
{
    if (!application)
        return std::nullopt;
    Drawing drawing;
    Try([&] {
        drawing.page = application->ActivePage();
        drawing.document = application->ActiveDocument();
    });
    // A refusal in the Try above leaves page or document null, which ends here as no drawing.
    if (!drawing.page || !drawing.document)
        return std::nullopt;
    // When the paper height cannot be read, the default 11 of Drawing stays.
    Try([&] { drawing.height = drawing.document->PaperHeight(vis::visInches); });
    return drawing;
}

std::string ResultsChain::HelpReference() const
{
    const auto& folders = addon_.folders();
    // This is empty without an install root, and the callers then skip SetHelp.
    return folders.installRoot ? platform::paths::Join(folders.programs, "Pexo_Visio.hlp!#1001") : std::string();
}

void ResultsChain::AddActionRow(vis::Shape& shape, const char* menu, const char* prompt, const char* addon)
{
    Try([&] {
        // One Try covers adding the row and setting its three cells, so the first refusal skips
        // the cells after it.
        const int row = shape.AddRow(vis::visSectionAction, 1, vis::visTagDefault);
        shape.CellsSRC(vis::visSectionAction, row, vis::visActionMenu)->SetFormula(TextFormula(menu));
        shape.CellsSRC(vis::visSectionAction, row, vis::visActionPrompt)->SetFormula(TextFormula(prompt));
        shape.CellsSRC(vis::visSectionAction, row, vis::visActionAction)->SetFormula(RunAddonFormula(addon));
    });
}

void ResultsChain::DecorateChainNode(vis::Shape& shape)
{
    // Without an install root there is no help file to name.
    if (const std::string help = HelpReference(); !help.empty())
        Try([&] { shape.SetHelp(help); });
    Try([&] {
        // AssociateWithKelvo's glue formula refers to this named point as Connections.Center.
        const int row = shape.AddNamedRow(vis::visSectionConnectionPts, "Center", vis::visTagDefault);
        shape.CellsSRC(vis::visSectionConnectionPts, row, vis::visX)->SetFormula("=Width / 2");
        shape.CellsSRC(vis::visSectionConnectionPts, row, vis::visY)->SetFormula("=Height / 2");
    });
    SetFormula(shape, "EventDblClick", "=OPENTEXTWIN()");
    AddActionRow(shape, "Forward Analysis", "Selects all objects after the selected node", "Trace Path Forward");
    AddActionRow(shape, "Backward Analysis", "Selects all objects before the selected node", "Trace Path Backward");
}

void ResultsChain::DrawNode(vis::Application* application, const char* name,
                            const std::function<std::shared_ptr<vis::Shape>(vis::Page&, double)>& draw)
{
    const auto drawing = ActiveDrawing(application);
    if (!drawing)
        return;
    std::shared_ptr<vis::Shape> shape;
    // When Visio refuses the drawing, nothing is named or decorated.
    Try([&] { shape = draw(*drawing->page, drawing->height); });
    if (!shape)
        return;
    Try([&] { shape->SetName(name); });
    DecorateChainNode(*shape);
}

void ResultsChain::AddInitiative(vis::Application* application)
{
    DrawNode(application, kInitiative,
             [](vis::Page& page, double h) { return page.DrawRectangle(1, h - 1, 2, h - 2); });
}

void ResultsChain::AddOutcome(vis::Application* application)
{
    DrawNode(application, kOutcome, [](vis::Page& page, double h) { return page.DrawOval(1, h - 1, 2, h - 2); });
}

void ResultsChain::AddAssumption(vis::Application* application)
{
    DrawNode(application, kAssumption, [](vis::Page& page, double h) {
        // There are seven points, and the last repeats the first to close the outline. The shape
        // is one inch wide and 1.15 inches high, pointed at x 1.5 at top and bottom.
        const std::vector<double> hexagon = {
            1, h - 1.3, 1.5, h - 1, 2, h - 1.3, 2, h - 1.85, 1.5, h - 2.15, 1, h - 1.85, 1, h - 1.3};
        return page.DrawPolyline(hexagon, 0);
    });
}

void ResultsChain::AddContribution(vis::Application* application)
{
    const auto drawing = ActiveDrawing(application);
    if (!drawing)
        return;
    std::shared_ptr<vis::Shape> shape;
    const double h = drawing->height;
    // A horizontal one-inch line, one inch below the page's top.
    Try([&] { shape = drawing->page->DrawLine(1, h - 1, 2, h - 1); });
    if (!shape)
        return;
    vis::Shape& line = *shape;
    Try([&] { line.SetName(kContribution); });
    if (const std::string help = HelpReference(); !help.empty())
        Try([&] { line.SetHelp(help); });
    Try([&] {
        const int row = line.AddNamedRow(vis::visSectionConnectionPts, "Center", vis::visTagDefault);
        line.CellsSRC(vis::visSectionConnectionPts, row, vis::visX)->SetFormula("=Width / 2");
        // On the line, the centre point lies at half its width and at Y 0.
        line.CellsSRC(vis::visSectionConnectionPts, row, vis::visY)->SetResultIU(0);
    });
    SetFormula(line, "LineWeight", "= 1.2 pt.");
    SetValue(line, "EndArrow", 4);
    for (const char* cell : {"BeginArrowSize", "EndArrowSize", "ArrowSize"})
        SetValue(line, cell, 5);
    SetValue(line, "LockHeight", 1);
    SetFormula(line, "EventDblClick", "=OPENTEXTWIN()");
    // Moving or dropping the connector runs the add-on named Contribution Moved.
    SetFormula(line, "EventXFMod", RunAddonFormula("Contribution Moved"));
    SetFormula(line, "EventDrop", RunAddonFormula("Contribution Moved"));
    SetValue(line, "GlueType", 3);
    SetValue(line, "WalkPreference", 2);
    // Both triggers refer to EventXFMod of the shape named Contribution, the name set above.
    SetFormula(line, "BegTrigger", "=_XFTRIGGER(Contribution!EventXFMod)");
    SetFormula(line, "EndTrigger", "=_XFTRIGGER(Contribution!EventXFMod)");
}

// --- Checking contributions ---

std::string ResultsChain::StateOf(vis::Shape& connector)
{
    // Ends at (1, 10) and (2, 10), glued to shapes 3 and 7, give "1,10,2,10,3,7,"; a refusal
    // partway leaves the text built so far.
    std::string state;
    Try([&] {
        for (const char* cell : {"BeginX", "BeginY", "EndX", "EndY"})
            state += NumberText(Value(connector, cell)) + ",";
        const auto connects = connector.Connects();
        for (int i = 1; i <= connects->Count(); ++i)
            state += std::to_string(connects->Item(i)->ToSheet()->ID()) + ",";
    });
    return state;
}

void ResultsChain::CheckContribution(vis::Shape& connector, CheckRun& run)
{
    int id = 0;
    // Once this run has undone a move, nothing more is checked. A connector whose ID cannot be
    // read, or one already in run.checked, is skipped.
    if (run.undone || !Try([&] { id = connector.ID(); }) || !run.checked.insert(id).second)
        return;
    const double now = addon_.services().seconds();
    // The move Visio delivers for the add-on's own undo is not a user's move:
    // the connector stands exactly where the undo left it.
    if (undoEcho_ && undoEcho_->connector == id) {
        // The echo is dropped whether or not it matched, so it suppresses at most one delivery.
        const bool echo = now - undoEcho_->at <= kUndoEchoSeconds && StateOf(connector) == undoEcho_->state;
        undoEcho_.reset();
        if (echo)
            return;
    }
    try {
        const auto connects = connector.Connects();
        // With fewer than two glued ends there is nothing to trim to, so the geometry spans the
        // connector's full width.
        if (connects->Count() < 2) {
            SetValue(connector, "Geometry1.X1", 0);
            SetValue(connector, "Geometry1.X2", Value(connector, "Width"));
            return;
        }
        // The first connect is taken as the source and the second as the target.
        const auto source = connects->Item(1)->ToSheet();
        const auto target = connects->Item(2)->ToSheet();
        const std::string from = BaseShapeName(source->Name());
        const std::string to = BaseShapeName(target->Name());
        if (!ContributionAllowed(from, to)) {
            // undone is set even when Undo fails, so no other connector in this delivery is
            // checked or undone.
            const bool undone = Try([&] { run.application.Undo(); });
            run.undone = true;
            addon_.Message(kCannotContribute + from + " to " + to, kResultsChainCaption, Icon::Error);
            // Only a successful undo records an echo to ignore.
            if (!undone) {
                addon_.Message(kCouldNotUndo, kSelectionErrorCaption, Icon::Information);
                return;
            }
            // The state is read after the undo, so the move Visio then delivers within
            // kUndoEchoSeconds is recognised by it.
            undoEcho_ = UndoEcho{id, StateOf(connector), addon_.services().seconds()};
            return;
        }
        // Trims the ends to the nodes' outlines, in the connector's own coordinates.
        const auto startOf = [&](vis::Shape& node, const std::string& kind) {
            // An Outcome is trimmed by half its width, an Initiative by OutlineOffset, and any
            // other node not at all. A connector 3 wide from an Outcome 1 wide to an Initiative 1
            // wide at angle 0 gets X1 0.5 and X2 2.5.
            if (kind == kOutcome)
                return Value(node, "Width") / 2;
            return kind == kInitiative ? OutlineOffset(connector, node) : 0.0;
        };
        SetValue(connector, "Geometry1.X1", startOf(*source, from));
        SetValue(connector, "Geometry1.X2", Value(connector, "Width") - startOf(*target, to));
    } catch (const AutomationError&) {
    }
}

void ResultsChain::CheckConnectorOrNode(vis::Shape& shape, CheckRun& run)
{
    try {
        // A moved Contribution is checked itself; for any other shape, each Contribution glued to
        // it is checked.
        if (BaseShapeName(shape.Name()) == kContribution) {
            CheckContribution(shape, run);
            return;
        }
        const auto glued = shape.FromConnects();
        for (int i = 1; i <= glued->Count(); ++i) {
            const auto connector = glued->Item(i)->FromSheet();
            if (BaseShapeName(connector->Name()) == kContribution)
                CheckContribution(*connector, run);
        }
    } catch (const AutomationError&) {
    }
}

void ResultsChain::ContributionMoved(vis::Application* application)
{
    // The kinds of node whose contributions a move is followed to (the
    // drawings' add-on names "Association" among them, which no node is).
    const auto followed = [](const std::string& base) {
        return base == kInitiative || base == "Association" || base == kOutcome;
    };
    try {
        std::shared_ptr<vis::Window> window;
        const auto moved = FirstSelected(application, window);
        if (!moved)
            return;
        // With one run per delivery, the moved connector and those reached through its nodes share
        // one checked set and one undo.
        CheckRun run{*application, {}, false};
        CheckConnectorOrNode(*moved, run);
        // A moved node of a followed kind already had its Contributions checked just above.
        if (followed(BaseShapeName(moved->Name())))
            return;
        // For any other moved shape, the followed nodes it is glued to are checked, which reaches
        // their other Contributions; the checked set skips the moved one.
        const auto connects = moved->Connects();
        for (int i = 1; i <= connects->Count(); ++i) {
            const auto node = connects->Item(i)->ToSheet();
            if (followed(BaseShapeName(node->Name())))
                CheckConnectorOrNode(*node, run);
        }
    } catch (const AutomationError&) {
    }
}

std::shared_ptr<vis::Shape> ResultsChain::FirstSelected(vis::Application* application,
                                                        std::shared_ptr<vis::Window>& window)
{
    if (!application)
        return nullptr;
    // The window is set even when the selection turns out empty.
    window = application->ActiveWindow();
    if (!window)
        return nullptr;
    const auto selection = window->Selection();
    return selection->Count() < 1 ? nullptr : selection->Item(1);
}

// --- Traces ---

bool ResultsChain::IsShapeSelected(vis::Shape& shape) const
{
    int id = 0;
    // A shape whose ID cannot be read counts as untraced; this reads traced_, not Visio's
    // selection.
    return Try([&] { id = shape.ID(); }) && traced_.count(id) > 0;
}

void ResultsChain::TracePath(vis::Application* application, const std::string& direction)
{
    // Any direction but "Forward" traces backward.
    const bool forward = direction == "Forward";
    // Cleared first so each trace starts fresh; after a refusal, traced_ keeps what was found so
    // far.
    traced_.clear();
    try {
        std::shared_ptr<vis::Window> window;
        const auto start = FirstSelected(application, window);
        if (!start)
            return;
        window->DeselectAll();
        window->Select(*start, vis::visSelect);
        traced_.insert(start->ID());

        // The nodes still to visit grow as the chain is found: any length is traced whole.
        std::vector<std::shared_ptr<vis::Shape>> nodes{start};
        std::vector<std::shared_ptr<vis::Shape>> connectors;
        const auto select = [&](vis::Shape& shape) {
            window->Select(shape, vis::visSelect);
            traced_.insert(shape.ID());
        };
        // The loop indexes because nodes grows inside it. node refers to the Shape itself, so
        // push_back leaves it valid. Forward from A in A→B→C selects A, the A–B connector, B, the
        // B–C connector and C.
        for (std::size_t n = 0; n < nodes.size(); ++n) {
            vis::Shape& node = *nodes[n];
            const double pinX = Value(node, "PinX");
            const double pinY = Value(node, "PinY");
            // Only the connectors this node added are followed to their shapes.
            const std::size_t firstNew = connectors.size();
            const auto glued = node.FromConnects();
            for (int i = 1; i <= glued->Count(); ++i) {
                const auto connector = glued->Item(i)->FromSheet();
                // A connector starts (forward) or ends (backward) at the node
                // when that end lies exactly on the node's pin.
                const double x = Value(*connector, forward ? "BeginX" : "EndX");
                const double y = Value(*connector, forward ? "BeginY" : "EndY");
                if (x == pinX && y == pinY && !IsShapeSelected(*connector)) {
                    select(*connector);
                    connectors.push_back(connector);
                }
            }
            for (std::size_t c = firstNew; c < connectors.size(); ++c) {
                const auto connects = connectors[c]->Connects();
                // A connector glued at one end at most leads to no further node.
                if (connects->Count() <= 1)
                    continue;
                for (int i = 1; i <= connects->Count(); ++i) {
                    // The shapes at both ends are visited; one already traced, such as the node
                    // just left, is skipped.
                    const auto next = connects->Item(i)->ToSheet();
                    if (!IsShapeSelected(*next)) {
                        select(*next);
                        nodes.push_back(next);
                    }
                }
            }
        }
    } catch (const AutomationError&) {
    }
}

void ResultsChain::TracePathForward(vis::Application* application) { TracePath(application, "Forward"); }

void ResultsChain::TracePathBackward(vis::Application* application) { TracePath(application, "Backward"); }

}  // namespace addins::visio
