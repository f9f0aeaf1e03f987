#pragma once
// The page of the in-memory Visio and the shapes on it: drawn shapes with
// their ShapeSheet cells (formulas kept as texts, values worked out when read,
// VisioFormula.h), rows of the connection-point and action sections, names
// unique on the page, groups, glue (a connector's end whose formula is
// =PAR(PNT(S!Connections.R.X, S!Connections.R.Y)) is glued to S), the undo
// of user actions, and the add-ons that shapes' event cells run when they
// are moved (EventXFMod), queued as Visio queues them for after the add-on
// that is running.
//
// Simplifications: every shape's cells are in page coordinates (members of a
// group too) and shapes are never rotated; a connector is a straight line.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/office/CallLog.h"
#include "platform/office/Visio.h"

namespace platform::office {

class MemoryPage;

// One row of a ShapeSheet section: its name ("" when unnamed) and the
// formulas of its columns.
struct MemoryRow {
    std::string name;
    std::map<int, std::string> formulas;
};

// Everything a shape is; a value, so that undo can put it back.
struct MemoryShapeState {
    std::string name;
    int type = visio::visTypeShape;
    bool oneD = false;
    // What was drawn: "rectangle", "ellipse", "polyline", "line", "picture", "group".
    std::string kind;
    std::vector<double> points;  // a polyline's points, x1, y1, x2, y2, …
    std::map<std::string, std::string> cells;  // formulas by cell name
    std::map<int, std::vector<MemoryRow>> sections;
    std::string text;
    std::string help;
    std::string data1;
    std::string data2;
    std::string lineStyle;
    std::string fillStyle;
    std::vector<int> members;  // a group's members, by ID
    int parent = 0;            // the group holding the shape, 0 at the top level
};

// Whether the shape has a cell of that name.
bool HasCell(const MemoryShapeState& state, const std::string& name);

class MemoryShape final : public visio::Shape, public std::enable_shared_from_this<MemoryShape> {
public:
    MemoryShape(std::weak_ptr<MemoryPage> page, int id, MemoryShapeState state)
        : page_(std::move(page)), id_(id), state_(std::move(state))
    {
    }

    std::string Name() override;
    void SetName(const std::string& name) override;
    int ID() override;
    int Type() override;
    std::shared_ptr<visio::Cell> Cells(const std::string& name) override;
    std::shared_ptr<visio::Cell> CellsSRC(int section, int row, int column) override;
    int AddRow(int section, int row, int tag) override;
    int AddNamedRow(int section, const std::string& rowName, int tag) override;
    std::shared_ptr<visio::Connects> Connects() override;
    std::shared_ptr<visio::Connects> FromConnects() override;
    std::string Text() override;
    void SetText(const std::string& text) override;
    std::string Help() override;
    void SetHelp(const std::string& help) override;
    std::string Data1() override;
    void SetData1(const std::string& text) override;
    std::string Data2() override;
    void SetData2(const std::string& text) override;
    void SetLineStyle(const std::string& style) override;
    void SetFillStyle(const std::string& style) override;

    // For tests and the page; reading them is not logged.
    int id() const { return id_; }
    const std::string& name() const { return state_.name; }
    const MemoryShapeState& state() const { return state_; }
    MemoryShapeState& mutableState() { return state_; }
    // A cell's formula ("" when it has none) and value, by name.
    std::string formula(const std::string& cell) const;
    double value(const std::string& cell) const;
    // Names of the section's rows and a row's column formula.
    const std::vector<MemoryRow>& rows(int section) const;
    // The shapes the connector's begin and end are glued to (null: not glued).
    std::shared_ptr<MemoryShape> gluedAt(int part) const;

private:
    std::shared_ptr<MemoryPage> Page() const;
    void Log(const std::string& call) const;

    std::weak_ptr<MemoryPage> page_;
    int id_;
    MemoryShapeState state_;
};

class MemoryPage final : public visio::Page, public std::enable_shared_from_this<MemoryPage> {
public:
    explicit MemoryPage(std::shared_ptr<CallLog> log);
    // Adds plain shapes of these names, one inch apart along the top.
    void AddNamedShapes(const std::vector<std::string>& shapeNames);

    std::shared_ptr<visio::Shapes> Shapes() override;
    std::shared_ptr<visio::Shape> DrawRectangle(double x1, double y1, double x2, double y2) override;
    std::shared_ptr<visio::Shape> DrawOval(double x1, double y1, double x2, double y2) override;
    std::shared_ptr<visio::Shape> DrawLine(double x1, double y1, double x2, double y2) override;
    std::shared_ptr<visio::Shape> DrawPolyline(const std::vector<double>& xy, int flags) override;
    std::shared_ptr<visio::Shape> Import(const std::string& fileName) override;

    const std::shared_ptr<CallLog>& sharedLog() const { return log_; }
    // The top-level shapes, in the page's order.
    std::vector<std::shared_ptr<MemoryShape>> shapes() const;
    // Every shape on the page, members of groups included, in drawing order.
    std::vector<std::shared_ptr<MemoryShape>> allShapes() const;
    // The shape of that name anywhere on the page, null when none.
    std::shared_ptr<MemoryShape> Find(const std::string& name) const;
    std::shared_ptr<MemoryShape> ById(int id) const;
    bool Holds(const visio::Shape& shape) const;
    // The shape a connector's end (visBegin or visEnd) is glued to, null when none.
    std::shared_ptr<MemoryShape> GluedTo(const MemoryShape& connector, int part) const;
    // The connectors glued to a shape, as (connector ID, end), in page order.
    std::vector<std::pair<int, int>> GluesTo(int id) const;

    // Groups the shapes (removed from the top level); returns the group.
    std::shared_ptr<MemoryShape> GroupShapes(const std::vector<int>& ids);
    // Breaks a group into its members (back at the group's place); returns them.
    std::vector<int> UngroupShape(int groupId);

    // --- What a user does (tests), each one undoable action ---

    // Runs a change as one user action: undoable, and the shapes it moves
    // queue their event add-ons.
    void UserAction(const std::function<void()>& change);
    // Glues a connector's end (visBegin or visEnd) to a shape's connection row.
    void GlueEnd(MemoryShape& connector, int part, MemoryShape& target, const std::string& row = "Center");
    // Drags a connector's end to a point, away from any glue.
    void MoveEnd(MemoryShape& connector, int part, double x, double y);
    // Moves a two-dimensional shape; connectors glued to it follow.
    void MoveShape(MemoryShape& shape, double pinX, double pinY);

    // Undoes the last user action; false when there is none.
    bool UndoLast();
    int undoDepth() const { return static_cast<int>(undo_.size()); }
    // Shapes moved since the last call queue the add-ons their EventXFMod cell runs.
    void NoteChanges();
    // The add-ons queued by moved shapes, in order; the queue is emptied.
    std::vector<std::string> TakePendingAddonRuns();
    // Forgets what NoteChanges would report and what is queued (after setting a page up).
    void SettleChanges();

    // Counts every change, so that a document knows whether it is saved and
    // the page's indexes are made anew; a test that changes a shape's state
    // directly calls it too.
    void Touch() { ++changes_; }
    long changes() const { return changes_; }

    // Used by the shapes.
    void RenameReferences(const std::string& from, const std::string& to);
    std::string UniqueName(const std::string& wanted, int id) const;

private:
    struct Snapshot {
        std::vector<int> top;
        std::map<int, MemoryShapeState> states;
    };
    std::shared_ptr<MemoryShape> Add(MemoryShapeState state);
    std::shared_ptr<MemoryShape> AddBox(const char* kind, double x1, double y1, double x2, double y2);
    Snapshot Take() const;
    void Restore(const Snapshot& snapshot);
    std::string Signature(MemoryShape& shape) const;
    // Where the shapes made since the last note stand, so that a move of them is seen.
    void KnowNewShapes();
    // Every shape on the page, by name, and the glues to each, made anew after a change.
    struct Index {
        std::vector<int> all;
        std::unordered_map<std::string, int> byName;
        std::unordered_map<int, std::vector<std::pair<int, int>>> gluesTo;
    };
    const Index& Indexed() const;

    std::shared_ptr<CallLog> log_;
    std::map<int, std::shared_ptr<MemoryShape>> byId_;  // every shape ever made
    std::vector<int> top_;
    int nextId_ = 1;
    long changes_ = 0;
    std::vector<Snapshot> undo_;
    std::map<int, std::string> signatures_;
    std::vector<std::string> pending_;
    mutable Index index_;
    mutable long indexedAt_ = -1;
};

}  // namespace platform::office
