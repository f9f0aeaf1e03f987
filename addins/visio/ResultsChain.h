#pragma once
// The results-chain kit of the Visio add-on: nodes (Initiative, Outcome,
// Assumption) and the Contribution connector drawn with their ShapeSheet
// settings; the check of every connection a Contribution makes, which trims
// its ends to the node outlines or undoes a move the rules refuse; traces
// that select everything downstream or upstream of a node; and the tie of a
// node to the desktop program's current knowledge element.
//
// Shapes are told apart by their base name (BaseShapeName): a shape named
// Initiative.12 counts as an Initiative. The shapes' cells run add-ons by
// name, so those names are part of the drawings.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/office/Visio.h"

namespace addins::visio {

class VisioAddon;

inline constexpr char kInitiative[] = "Initiative";
inline constexpr char kOutcome[] = "Outcome";
inline constexpr char kAssumption[] = "Assumption";
inline constexpr char kContribution[] = "Contribution";

inline constexpr char kResultsChainCaption[] = "Results Chain";
inline constexpr char kSelectionErrorCaption[] = "Selection Error";
inline constexpr char kCannotContribute[] = "Can not contribute from ";
inline constexpr char kCouldNotUndo[] = "Could not undo your move, please select Edit|Undo";
inline constexpr char kSelectSingleObject[] = "Select a single Kelvo object first!";
inline constexpr char kNotAKelvoObject[] = "Not a valid Kelvo object!";
inline constexpr char kKelvoNotRunning[] = "Could not find the Kelvo, open the Kelvo first!";

// The time after a refused move within which Visio delivers the move that
// the add-on's own undo makes.
inline constexpr double kUndoEchoSeconds = 3;

// Whether a Contribution may run from a node of the first base name to one of
// the second: never into an Assumption, and into an Initiative only from an Outcome.
bool ContributionAllowed(const std::string& source, const std::string& target);

// The distance from a node's centre to its outline along the connector: half
// the node's width over the cosine of the connector's angle folded into 0 to 45°.
double OutlineOffset(platform::office::visio::Shape& connector, platform::office::visio::Shape& node);

class ResultsChain {
public:
    explicit ResultsChain(VisioAddon& addon) : addon_(addon) {}

    void AddInitiative(platform::office::visio::Application* application);
    void AddOutcome(platform::office::visio::Application* application);
    void AddAssumption(platform::office::visio::Application* application);
    void AddContribution(platform::office::visio::Application* application);
    void TracePathForward(platform::office::visio::Application* application);
    void TracePathBackward(platform::office::visio::Application* application);
    void ContributionMoved(platform::office::visio::Application* application);
    void AssociateWithKelvo(platform::office::visio::Application* application);
    void OpenWithKelvo(platform::office::visio::Application* application);

    // The settings every node gets: help, centre connection point, double
    // click, and the two trace actions.
    void DecorateChainNode(platform::office::visio::Shape& shape);

private:
    // What one delivery of a move has done: each Contribution is checked once,
    // and one refused move is undone at most.
    struct CheckRun {
        platform::office::visio::Application& application;
        std::set<int> checked;
        bool undone = false;
    };
    // The state a Contribution was left in by the add-on's own undo.
    struct UndoEcho {
        int connector;
        std::string state;
        double at;
    };

    // The active page and document; nothing when there is none.
    struct Drawing {
        std::shared_ptr<platform::office::visio::Page> page;
        std::shared_ptr<platform::office::visio::Document> document;
        double height = 11;
    };
    std::optional<Drawing> ActiveDrawing(platform::office::visio::Application* application);
    // Draws a node with `draw` (given the page and its height), names and decorates it.
    void DrawNode(platform::office::visio::Application* application, const char* name,
                  const std::function<std::shared_ptr<platform::office::visio::Shape>(platform::office::visio::Page&,
                                                                                      double)>& draw);
    void AddActionRow(platform::office::visio::Shape& shape, const char* menu, const char* prompt,
                      const char* addon);
    std::string HelpReference() const;

    void CheckContribution(platform::office::visio::Shape& connector, CheckRun& run);
    void CheckConnectorOrNode(platform::office::visio::Shape& shape, CheckRun& run);
    // Where a connector stands: its ends and what they are glued to.
    static std::string StateOf(platform::office::visio::Shape& connector);

    // The first selected shape of the active window (null when none) and that window.
    static std::shared_ptr<platform::office::visio::Shape> FirstSelected(
        platform::office::visio::Application* application, std::shared_ptr<platform::office::visio::Window>& window);
    void TracePath(platform::office::visio::Application* application, const std::string& direction);
    bool IsShapeSelected(platform::office::visio::Shape& shape) const;

    // The one shape of the active window's selection when it is a node: for
    // an association a plain shape, for opening a node or an associated
    // group; nothing after saying why not.
    std::shared_ptr<platform::office::visio::Shape> SingleNode(platform::office::visio::Application* application,
                                                               bool forOpening);

    VisioAddon& addon_;
    std::optional<UndoEcho> undoEcho_;
    std::set<int> traced_;
};

}  // namespace addins::visio
