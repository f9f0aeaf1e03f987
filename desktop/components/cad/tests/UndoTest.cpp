// The undo history: what each action keeps, how a full history drops its
// oldest step, and when the history is emptied.
#include <gtest/gtest.h>

#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/LinkShapes.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/tests/MouseFixture.h"

namespace desktop::components::cad {
namespace {

using test::AddFigure;
using test::BoxNodes;

class UndoTest : public test::MouseFixture {};

// (step, name, action) of every record.
std::vector<std::tuple<int, QString, QString>> Records(const TMyCAD& cad)
{
    // Flattens every record into a tuple, so the whole history can be checked with one comparison.
    std::vector<std::tuple<int, QString, QString>> out;
    for (const auto& record : cad.UndoHistory())
        out.emplace_back(record.Step, record.Name, record.Action);
    return out;
}

TEST_F(UndoTest, FullHistoryKeepsTheLastStepsRenumbered)
{
    TMyRectangle* box = AddRect(100, 100, 40, 40);
    // With room for three steps, the five moves below overflow the history by two.
    cad.SetUndoRedoSize(3);
    cad.SetShapeTool(TDrawTool::SpSelecting);
    // Five moves of 10 to the right, each one step.
    for (int i = 0; i < 5; ++i)
        Drag({120 + 10 * i, 120}, {130 + 10 * i, 120});
    // The box starts at X 100, and five moves of 10 bring it to 150.
    EXPECT_FLOAT_EQ(box->Node(0).X, 150);
    ASSERT_EQ(cad.UndoHistory().size(), 3u);
    EXPECT_EQ(cad.UndoStepCount(), 3);
    // The snapshots of the last three moves, taken before each.
    for (int step = 0; step < 3; ++step) {
        const auto& record = cad.UndoHistory()[static_cast<size_t>(step)];
        EXPECT_EQ(record.Step, step);
        EXPECT_EQ(record.Action, QStringLiteral("ACT_CHANGE"));
        EXPECT_FLOAT_EQ(record.Clone->Node(0).X, 120 + 10 * step);
    }
}

TEST_F(UndoTest, EachActionKeepsItsShapes)
{
    TMyRectangle* a = AddRect(0, 0, 10, 10);
    TMyRectangle* b = AddRect(20, 0, 10, 10);
    TMyGroup* group = AddGroup({a, b});
    TMyRectangle* c = AddRect(50, 0, 10, 10);
    struct Case {
        QString action;
        std::vector<TMyShape*> shapes;
        std::vector<QString> names;
    };
    // The expected names give both which shapes each action records and their order: for a delete,
    // the group and its members come first and c comes last, even though c is passed first.
    const std::vector<Case> cases = {
        {"ACT_CHANGE", {group}, {group->Name(), a->Name(), b->Name()}},
        {"ACT_DELETE", {c, group}, {group->Name(), a->Name(), b->Name(), c->Name()}},
        {"ACT_ADD", {c, group}, {group->Name(), c->Name()}},
        {"ACT_GROUP", {group, c}, {group->Name()}},
        {"ACT_BRINGTOFRONT", {c, group}, {c->Name()}},
        {"ACT_BRINGTOFRONTBYSTEP", {c}, {c->Name()}},
        {"ACT_SENDTOBACK", {c}, {c->Name()}},
        {"ACT_SENDTOBACKBYSTEP", {c}, {c->Name()}},
        {"ACT_UNGROUP", {group}, {a->Name(), b->Name()}},
    };
    for (const Case& c : cases) {
        // Clearing before each case makes every case start at step 0.
        cad.ClearUndo();
        cad.RecordUndo(c.shapes, c.action);
        std::vector<QString> names;
        for (const auto& record : cad.UndoHistory()) {
            names.push_back(record.Name);
            // Every record made by one call shares a single step number.
            EXPECT_EQ(record.Step, 0);
            EXPECT_EQ(record.Action, c.action);
        }
        EXPECT_EQ(names, c.names) << c.action.toStdString();
    }
}

TEST_F(UndoTest, SnapshotIsACopyWithoutLinkLines)
{
    TMyRectangle* box = AddRect(10, 20, 30, 40);
    box->SetCaption(QStringLiteral("Boiler"));
    box->AddLinkLine(5);
    cad.RecordUndo({box}, QStringLiteral("ACT_CHANGE"));
    ASSERT_EQ(cad.UndoHistory().size(), 1u);
    const TMyShape& clone = *cad.UndoHistory()[0].Clone;
    // The snapshot is a separate object, not the shape itself.
    EXPECT_NE(&clone, box);
    EXPECT_EQ(clone.ClassName(), QStringLiteral("TMyRectangle"));
    EXPECT_EQ(clone.Caption(), QStringLiteral("Boiler"));
    EXPECT_EQ(clone.Nodes().size(), 4u);
    // Node 2 lies at Y 60, which is the top of 20 plus the height of 40.
    EXPECT_FLOAT_EQ(clone.Node(2).Y, 60);
    EXPECT_FALSE(clone.HasLinkLines());
    // Later changes of the shape leave the snapshot as it was.
    box->MoveBy(100, 0);
    // Moving the box by 100 leaves the snapshot at its old X of 10.
    EXPECT_FLOAT_EQ(clone.Node(0).X, 10);
}

TEST_F(UndoTest, UnknownActionRecordsNothingAndDropsNothing)
{
    TMyRectangle* box = AddRect(0, 0, 10, 10);
    cad.SetUndoRedoSize(2);
    cad.RecordUndo({box}, QStringLiteral("ACT_CHANGE"));
    cad.RecordUndo({box}, QStringLiteral("ACT_ADD"));
    // The history is full at two records here, so if the unknown action were recorded it would
    // push out the first record.
    cad.RecordUndo({box}, QStringLiteral("ACT_SOMETHING"));
    EXPECT_EQ(Records(cad), (std::vector<std::tuple<int, QString, QString>>{
                                {0, box->Name(), "ACT_CHANGE"}, {1, box->Name(), "ACT_ADD"}}));
}

TEST_F(UndoTest, SizeZeroStopsRecordingAndEmptiesTheHistory)
{
    TMyRectangle* box = AddRect(0, 0, 10, 10);
    cad.RecordUndo({box}, QStringLiteral("ACT_CHANGE"));
    cad.RecordUndo({box}, QStringLiteral("ACT_CHANGE"));
    ASSERT_EQ(cad.UndoStepCount(), 2);
    // Setting the size to 0 empties the history at once, not on the next step.
    cad.SetUndoRedoSize(0);
    EXPECT_TRUE(cad.UndoHistory().empty());
    // Once the size is 0, later records are not kept.
    cad.RecordUndo({box}, QStringLiteral("ACT_CHANGE"));
    EXPECT_TRUE(cad.UndoHistory().empty());
}

TEST_F(UndoTest, LoweredSizeDropsTheExcessOnTheNextStep)
{
    TMyRectangle* box = AddRect(0, 0, 10, 10);
    for (int i = 0; i < 6; ++i) {
        // The tag marks each snapshot, so the check can tell which ones survive.
        box->SetTag(i);
        cad.RecordUndo({box}, QStringLiteral("ACT_CHANGE"));
    }
    cad.SetUndoRedoSize(2);
    box->SetTag(6);
    // The next step trims the history to two entries: the snapshot tagged 5 and the new one tagged
    // 6, numbered 0 and 1.
    cad.RecordUndo({box}, QStringLiteral("ACT_CHANGE"));
    ASSERT_EQ(cad.UndoHistory().size(), 2u);
    EXPECT_EQ(cad.UndoHistory()[0].Step, 0);
    EXPECT_EQ(cad.UndoHistory()[0].Clone->Tag(), 5);
    EXPECT_EQ(cad.UndoHistory()[1].Step, 1);
    EXPECT_EQ(cad.UndoHistory()[1].Clone->Tag(), 6);
}

TEST_F(UndoTest, DeletingWithRecordingKeepsTheShapeAndItsMembers)
{
    TMyRectangle* a = AddRect(0, 0, 10, 10);
    TMyRectangle* b = AddRect(20, 0, 10, 10);
    TMyGroup* group = AddGroup({a, b});
    const QString groupName = group->Name();
    // With the second argument true, the delete records the group and both of its members as one
    // step.
    ASSERT_TRUE(cad.DeleteShapeById(group->ShapeId(), true));
    EXPECT_EQ(cad.ShapeCount(), 0);
    ASSERT_EQ(cad.UndoHistory().size(), 3u);
    EXPECT_EQ(cad.UndoHistory()[0].Name, groupName);
    EXPECT_EQ(cad.UndoHistory()[0].Action, QStringLiteral("ACT_DELETE"));
    // The undo step count counts steps, not records, so the three records above make one step;
    // deleting c without the flag adds no step and the count stays at 1.
    TMyRectangle* c = AddRect(0, 0, 10, 10);
    ASSERT_TRUE(cad.DeleteShapeById(c->ShapeId()));
    EXPECT_EQ(cad.UndoStepCount(), 1);
}

// ---- Node removal and insertion with the mouse

TEST_F(UndoTest, RemovingNodeZeroOfASixNodePolygonKeepsItClosed)
{
    // The last node repeats the first, which closes the polygon.
    TMyPolygon* polygon = AddFigure<TMyPolygon>(
        cad, {{100, 100}, {200, 100}, {250, 150}, {200, 200}, {100, 200}, {100, 100}});
    Select(polygon);
    cad.SetShapeTool(TDrawTool::SpPolylinePolygonPointRemoving);
    QSignalSpy deleted(&cad, &TMyCAD::OnNodeDeleted);
    Click({100, 100});
    ASSERT_EQ(polygon->NodeCount(), 5);
    // Removing node 0 moves the old node 1 to the front, and the closing node follows it, so the
    // polygon goes from 6 nodes to 5.
    EXPECT_EQ(polygon->Node(0), (TMyPoint{200, 100}));
    EXPECT_EQ(polygon->Node(4), polygon->Node(0));
    ASSERT_EQ(deleted.count(), 1);
    // Argument 1 of the signal is the code; here it is 0, the index that was removed.
    EXPECT_EQ(deleted[0][1].toInt(), 0);
    EXPECT_EQ(cad.UndoStepCount(), 1);
    EXPECT_EQ(cad.MouseState(), TMouseState::NodeRemoving);
}

TEST_F(UndoTest, NodeRemovalCodes)
{
    struct Case {
        const char* name;
        bool polygon;
        TArrMyPoint nodes;
        QPoint click;
        // In every case the code is the value carried by argument 1 of the node-deleted signal.
        int code;  // -9: no event
        int nodesAfter;
    };
    // The four-node closed polygon and the two-node polyline give code -8 and keep their nodes;
    // clicking the last node of the polygon that does not close gives -7. Middle and last nodes
    // report their index and lose one node, and a click away from any node sends no signal.
    const Case cases[] = {
        {"polygon of four nodes", true, {{100, 100}, {200, 100}, {150, 200}, {100, 100}}, {200, 100}, -8, 4},
        {"open polygon's closing node",
         true,
         {{100, 100}, {200, 100}, {250, 150}, {200, 200}, {100, 210}},
         {100, 210},
         -7,
         5},
        {"polygon's middle node",
         true,
         {{100, 100}, {200, 100}, {250, 150}, {200, 200}, {100, 100}},
         {250, 150},
         2,
         4},
        {"two-node polyline", false, {{100, 100}, {200, 100}}, {200, 100}, -8, 2},
        {"polyline's last node", false, {{100, 100}, {200, 100}, {200, 200}}, {200, 200}, 2, 2},
        {"no node there", false, {{100, 100}, {200, 100}, {200, 200}}, {150, 100}, -9, 3},
    };
    for (const Case& c : cases) {
        cad.Clear();
        cad.ClearUndo();
        // The cast gives both branches of the conditional the type TMyShape*.
        TMyShape* shape = c.polygon ? static_cast<TMyShape*>(AddFigure<TMyPolygon>(cad, c.nodes))
                                    : AddFigure<TMyPolyLine>(cad, c.nodes);
        Select(shape);
        cad.SetShapeTool(TDrawTool::SpPolylinePolygonPointRemoving);
        QSignalSpy deleted(&cad, &TMyCAD::OnNodeDeleted);
        Click(c.click);
        EXPECT_EQ(shape->NodeCount(), c.nodesAfter) << c.name;
        if (c.code == -9) {
            EXPECT_EQ(deleted.count(), 0) << c.name;
        } else {
            ASSERT_EQ(deleted.count(), 1) << c.name;
            EXPECT_EQ(deleted[0][1].toInt(), c.code) << c.name;
        }
        // Only a removal is an undo step.
        EXPECT_EQ(cad.UndoStepCount(), c.code >= 0 ? 1 : 0) << c.name;
    }
}

TEST_F(UndoTest, ClickOnASegmentInsertsANode)
{
    TMyPolyLine* line = AddFigure<TMyPolyLine>(cad, {{100, 100}, {200, 100}, {200, 200}});
    Select(line);
    cad.SetShapeTool(TDrawTool::SpPolylinePolygonPointAdding);
    QSignalSpy added(&cad, &TMyCAD::OnNodeAdded);
    // The point 200, 150 lies on the segment between nodes 1 and 2, so the new node goes in at
    // index 2.
    Click({200, 150});
    ASSERT_EQ(line->NodeCount(), 4);
    EXPECT_EQ(line->Node(2), (TMyPoint{200, 150}));
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added[0][1].toInt(), 2);
    EXPECT_EQ(cad.UndoStepCount(), 1);
    // A click far from the line inserts nothing and sends no signal.
    Click({400, 400});
    EXPECT_EQ(line->NodeCount(), 4);
    EXPECT_EQ(added.count(), 1);
}

}  // namespace
}  // namespace desktop::components::cad
