// TMyCAD: a new surface, its property setters, shapes by class name and by
// tool, adding, deleting, layers, the selection and hit tests.
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/CanvasStyles.h"
#include "desktop/components/cad/LineShapes.h"
#include "desktop/components/cad/LinkShapes.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/tests/ProbeShapes.h"
#include "platform/vcl/Dialogs.h"

namespace desktop::components::cad {
namespace {

using test::AddBox;
using test::AddToSurface;
using test::BoxNodes;
using test::TProbeBox;

// Each test gets a fresh surface at 96 pixels per inch; the helpers set the shapes' index fields
// directly, so groups and links are built without mouse work.
class SurfaceTest : public ::testing::Test {
protected:
    TMyCAD cad{nullptr, 96};

    // The line is added first so it has an ArrayIndex; only then are its ends set to the two
    // shapes and its index listed on both, the wiring the delete tests expect to be renumbered.
    TMyLinkLine* AddLink(TMyShape* from, int fromRef, TMyShape* to, int toRef)
    {
        auto line = std::make_unique<TMyLinkLine>(cad);
        line->SetNodes({from->RefPoint(fromRef), to->RefPoint(toRef)});
        TMyLinkLine* link = AddToSurface(cad, std::move(line));
        link->SetStartShapeIndex(from->ArrayIndex());
        link->SetStartRefIndex(fromRef);
        link->SetEndShapeIndex(to->ArrayIndex());
        link->SetEndRefIndex(toRef);
        from->AddLinkLine(link->ArrayIndex());
        to->AddLinkLine(link->ArrayIndex());
        return link;
    }

    // Grouping here only fills the two index fields, the group's Members and each member's
    // ParentIndex; nothing else on the surface changes.
    void Group(TMyShape* group, std::initializer_list<TMyShape*> members)
    {
        for (TMyShape* member : members) {
            group->Members().push_back(member->ArrayIndex());
            member->SetParentIndex(group->ArrayIndex());
        }
    }

    // Every shape's ArrayIndex equals its place in the array.
    void ExpectIndexesConsistent()
    {
        for (int i = 0; i < cad.ShapeCount(); ++i)
            EXPECT_EQ(cad.GetShape(i)->ArrayIndex(), i);
    }
};

TEST_F(SurfaceTest, NewSurfaceHasOneLayerAndItsDefaults)
{
    ASSERT_EQ(cad.LayerCount(), 1);
    EXPECT_EQ(cad.Layers()[0].Name, QStringLiteral("Layer0"));
    EXPECT_EQ(cad.Layers()[0].Id, 0);
    EXPECT_TRUE(cad.Layers()[0].Visible);
    EXPECT_EQ(cad.CurrentLayerId(), 0);
    EXPECT_EQ(cad.NextLayerId(), 1);
    EXPECT_EQ(cad.NextShapeId(), 0);
    EXPECT_EQ(cad.ShapeCount(), 0);
    EXPECT_EQ(cad.Version(), QStringLiteral("XP.a"));
    EXPECT_EQ(cad.FileVersion(), QStringLiteral("XP.4"));
    EXPECT_EQ(cad.ShapeTool(), TDrawTool::SpSelecting);
    // The tool is stored without its mouse state: presses do nothing yet.
    EXPECT_EQ(cad.MouseState(), TMouseState::Idle);
    EXPECT_FALSE(cad.Loading());
    EXPECT_EQ(cad.HotRefPoint().Shape, nullptr);
    EXPECT_EQ(cad.HotRefPoint().Index, -1);

    EXPECT_EQ(cad.ArrowAngle(), 10);
    EXPECT_EQ(cad.ArrowLength(), 30);
    EXPECT_EQ(cad.ArrowOffset(), 0);
    EXPECT_EQ(cad.ArrowStyle(), TArrowStyle::ANone);
    EXPECT_TRUE(cad.BkBitmap().Empty());
    EXPECT_EQ(cad.BkBitmapMode(), TBkBitmapMode::Center);
    EXPECT_EQ(cad.ColorOfBackGround(), 0xFAFAFA);
    EXPECT_EQ(cad.ColorOfHot(), clGray);
    EXPECT_TRUE(cad.CrossLine());
    EXPECT_EQ(cad.DragMode(), TDragMode::dgBoth);
    EXPECT_TRUE(cad.HotShow());
    EXPECT_EQ(cad.HotSize(), 4);
    EXPECT_TRUE(cad.LinklineAroundShape());
    EXPECT_EQ(cad.LinkLineDrawStyle(), TLinkLineDrawStyle::lldsHV);
    EXPECT_TRUE(cad.OperateAllLayer());
    EXPECT_EQ(cad.PageStyle(), TPageStyle::A4);
    EXPECT_EQ(cad.PageOrientation(), TPrinterOrientation::poPortrait);
    EXPECT_EQ(cad.PageWidth(), 210u);
    EXPECT_EQ(cad.PageHeight(), 297u);
    EXPECT_EQ(cad.PageHeadAlignment(), TAlignment::taCenter);
    EXPECT_EQ(cad.PageFootAlignment(), TAlignment::taRightJustify);
    EXPECT_EQ(cad.PageHeadToTop(), 15);
    EXPECT_EQ(cad.PageFootToBottom(), 15);
    EXPECT_TRUE(cad.PrintABorder());
    EXPECT_EQ(cad.PrintABordertoLeft(), 20);
    EXPECT_EQ(cad.PrintABordertoBottom(), 20);
    EXPECT_FALSE(cad.PrintBackground());
    EXPECT_EQ(cad.Ratio(), 1.0);
    EXPECT_TRUE(cad.ResizeEnable());
    EXPECT_TRUE(cad.ReturnToSelecting());
    EXPECT_EQ(cad.RotateConstraintDegree(), 0);
    EXPECT_TRUE(cad.RotateEnable());
    EXPECT_TRUE(cad.ShowHotLink());
    EXPECT_TRUE(cad.Snap());
    EXPECT_EQ(cad.SnapPixels(), 4);
    EXPECT_FALSE(cad.SnapShape());
    EXPECT_EQ(cad.TheUNIT(), TUnits::mm);
    EXPECT_EQ(cad.UndoRedoSize(), 10);
    EXPECT_EQ(cad.XYMode(), TXYMode::Mode0);
    EXPECT_EQ(cad.Zoom(), 1.0);
    EXPECT_FALSE(cad.ShowHint());
    EXPECT_EQ(cad.Font().Size(), 8);
    EXPECT_EQ(cad.Pen().Color(), platform::vcl::clBlack);
    EXPECT_EQ(cad.Brush().Color(), platform::vcl::clWhite);
    const TGridObject& grid = cad.GridOperation();
    EXPECT_EQ(grid.GridColor(), clSilver);
    EXPECT_EQ(grid.GridWidth(), 20.0);
    EXPECT_EQ(grid.GridHeight(), 20.0);
    EXPECT_EQ(grid.GridPenSize(), 1);
    EXPECT_TRUE(grid.GridShow());
    EXPECT_EQ(grid.GridType(), TGridType::gLine);
    // An A4 page at zoom 1 and 96 pixels per inch.
    EXPECT_EQ(cad.size(), QSize(794, 1123));
}

TEST_F(SurfaceTest, ValidatedSettersIgnoreValuesOutOfRange)
{
    // The arrow length takes 10 to 80, so 9 and 81 leave the default 30; a value out of range is
    // ignored, not clamped.
    cad.SetArrowLength(9);
    cad.SetArrowLength(81);
    EXPECT_EQ(cad.ArrowLength(), 30);
    cad.SetArrowLength(10);
    EXPECT_EQ(cad.ArrowLength(), 10);
    cad.SetArrowLength(80);
    EXPECT_EQ(cad.ArrowLength(), 80);
    // The angle takes 0 to 359.
    cad.SetArrowAngle(360);
    cad.SetArrowAngle(-1);
    EXPECT_EQ(cad.ArrowAngle(), 10);
    cad.SetArrowAngle(359);
    EXPECT_EQ(cad.ArrowAngle(), 359);
    cad.SetSnapPixels(20);  // not smaller than the 20 x 20 grid
    EXPECT_EQ(cad.SnapPixels(), 4);
    cad.SetSnapPixels(19);
    EXPECT_EQ(cad.SnapPixels(), 19);
    // A negative constraint is ignored; 45 is taken.
    cad.SetRotateConstraintDegree(-5);
    EXPECT_EQ(cad.RotateConstraintDegree(), 0);
    cad.SetRotateConstraintDegree(45);
    EXPECT_EQ(cad.RotateConstraintDegree(), 45);

    TGridObject grid;
    grid.SetGridType(TGridType::gPixel);
    grid.SetGridWidth(12.5);
    // The grid is passed as a whole object and read back with its new type and width.
    cad.SetGridOperation(grid);
    EXPECT_EQ(cad.GridOperation().GridType(), TGridType::gPixel);
    EXPECT_EQ(cad.GridOperation().GridWidth(), 12.5);
}

TEST_F(SurfaceTest, ShapeToolSetsTheMouseState)
{
    const struct {
        TDrawTool tool;
        TMouseState state;
    } cases[] = {
        {TDrawTool::SpSelecting, TMouseState::Selecting},
        {TDrawTool::SpRotateSelecting, TMouseState::RotateSelecting},
        {TDrawTool::SpClose, TMouseState::Idle},
        {TDrawTool::SpPolylinePolygonPointRemoving, TMouseState::NodeRemoving},
        {TDrawTool::SpPolylinePolygonPointAdding, TMouseState::NodeAdding},
        {TDrawTool::SpLinkLine, TMouseState::Creating},
        {TDrawTool::SpRectangle, TMouseState::Creating},
        {TDrawTool::SpElliArc, TMouseState::Creating},
    };
    // Each tool sets its mouse state: the two selecting tools and the node tools have their own,
    // SpClose gives Idle, and the drawing tools in the table give Creating.
    for (const auto& c : cases) {
        cad.SetShapeTool(c.tool);
        EXPECT_EQ(cad.ShapeTool(), c.tool);
        EXPECT_EQ(cad.MouseState(), c.state) << static_cast<int>(c.tool);
    }
    TProbeBox* box = AddBox(cad, 0, 0, 10, 10);
    // A hot ref point stays when the selecting tool is chosen again but is cleared by a drawing
    // tool.
    cad.SetHotRefPoint(box, 0);
    cad.SetShapeTool(TDrawTool::SpSelecting);
    EXPECT_EQ(cad.HotRefPoint().Shape, box);
    cad.SetShapeTool(TDrawTool::SpLine);
    EXPECT_EQ(cad.HotRefPoint().Shape, nullptr);
}

TEST_F(SurfaceTest, ZoomSizesTheControlToThePage)
{
    cad.SetZoom(2);
    // 793.7 by 1122.5 pixels doubled are 1587.4 by 2245.0 and round to 1587 by 2245, so the size
    // is rounded after zooming rather than doubled from 794 by 1123.
    EXPECT_EQ(cad.size(), QSize(1587, 2245));
    EXPECT_EQ(cad.OldZoom(), 1.0);
    cad.SetZoom(2);
    // Setting the zoom it already has leaves OldZoom as it was.
    EXPECT_EQ(cad.OldZoom(), 1.0);
    cad.SetZoom(0);
    cad.SetZoom(-1);
    cad.SetZoom(std::numeric_limits<double>::quiet_NaN());
    // Zero, negative and NaN zooms are ignored and 2 stays.
    EXPECT_EQ(cad.Zoom(), 2.0);
    cad.SetZoom(0.5);
    EXPECT_EQ(cad.OldZoom(), 2.0);
    // At zoom 0.5 the page is 396.9 by 561.3 pixels, which round to 397 by 561; OldZoom now holds
    // 2.
    EXPECT_EQ(cad.size(), QSize(397, 561));

    // Another screen resolution sizes the same page differently.
    TMyCAD wide(nullptr, 120);
    // At 120 pixels per inch 210 mm is 992.1 and 297 mm 1403.1 pixels; the 8-point font's height
    // is -(8 × 120 / 72) = -13.3, kept as -13.
    EXPECT_EQ(wide.size(), QSize(992, 1403));
    EXPECT_EQ(wide.Font().Size(), 8);
    EXPECT_EQ(wide.Font().Height(), -13);
}

TEST_F(SurfaceTest, ColorOfHotSetsTheSharedHandleColour)
{
    // The colour is shared; saving it here and restoring it at the end keeps the change from
    // reaching later tests.
    const TColor before = HotColor();
    TMyCAD other(nullptr, 96);
    cad.SetColorOfHot(clRed);
    // SetColorOfHot writes the shared colour, while the other surface keeps its own ColorOfHot
    // value.
    EXPECT_EQ(HotColor(), clRed);
    EXPECT_EQ(other.ColorOfHot(), clGray);  // construction leaves the shared colour alone
    SetHotColor(before);
}

TEST_F(SurfaceTest, OperateAllLayerEmptiesTheSelection)
{
    TProbeBox* box = AddBox(cad, 0, 0, 10, 10);
    cad.AddToSelection(box);
    // Switching it on keeps the selection; switching it off empties it.
    cad.SetOperateAllLayer(true);
    EXPECT_EQ(cad.SelectionCount(), 1);
    cad.SetOperateAllLayer(false);
    EXPECT_EQ(cad.SelectionCount(), 0);
}

TEST_F(SurfaceTest, ExactClassNamesGiveShapesOfThatClass)
{
    const char* names[] = {"TMyRectangle", "TMyLinkPoint", "TMyLineLinkLine", "TMyEllipse", "TMyLine",
                           "TMyRuleLine",  "TMyPolyLine",  "TMyPolygon",      "TMyPolyBezier", "TMyText",
                           "TMyImage",     "TMyElliArc",   "TMyLinkLine",     "TMyCombine", "TMyGroup"};
    for (const char* name : names) {
        // Each name gives a new shape of exactly that class, bound to this surface.
        const auto shape = cad.CreateShapeByClassName(QString::fromLatin1(name));
        ASSERT_NE(shape, nullptr) << name;
        EXPECT_EQ(shape->ClassName(), QString::fromLatin1(name));
        EXPECT_EQ(&shape->SurfaceOf(), &cad);
    }
    EXPECT_EQ(cad.ShapeCount(), 0);  // none is added

    const auto combine = cad.CreateShapeByClassName(QStringLiteral("TMyCombine"), nullptr);
    // As the casts show, TMyCombine derives from TMyGroup, TMyPolygon from TMyLine and
    // TMyLineLinkLine from TMyRectangle.
    EXPECT_NE(dynamic_cast<TMyCombine*>(combine.get()), nullptr);
    EXPECT_NE(dynamic_cast<TMyGroup*>(combine.get()), nullptr);
    EXPECT_NE(dynamic_cast<TMyLine*>(cad.CreateShapeByClassName(QStringLiteral("TMyPolygon")).get()), nullptr);
    EXPECT_NE(dynamic_cast<TMyRectangle*>(cad.CreateShapeByClassName(QStringLiteral("TMyLineLinkLine")).get()),
              nullptr);
    // Names must match exactly: TMyShape itself, a lowercase name, a trailing space and an empty
    // name all give null.
    for (const char* other : {"TMyShape", "tmyrectangle", "TMyRectangle ", ""})
        EXPECT_EQ(cad.CreateShapeByClassName(QString::fromLatin1(other)), nullptr) << other;

    TMyCAD owner(nullptr, 96);
    owner.Pen().SetColor(clRed);
    // Given another surface, the shape belongs to it and takes that surface's pen.
    const auto foreign = cad.CreateShapeByClassName(QStringLiteral("TMyText"), &owner);
    EXPECT_EQ(&foreign->SurfaceOf(), &owner);
    EXPECT_EQ(foreign->Pen().Color(), clRed);
}

TEST_F(SurfaceTest, DrawingToolsMakeTheirShapes)
{
    const struct {
        TDrawTool tool;
        const char* className;
    } cases[] = {
        {TDrawTool::SpLinkLine, "TMyLinkLine"},         {TDrawTool::SpLine, "TMyLine"},
        {TDrawTool::SpRuleLine, "TMyRuleLine"},         {TDrawTool::SpPolyLine, "TMyPolyLine"},
        {TDrawTool::SpRectangle, "TMyRectangle"},       {TDrawTool::SpLinkPoint, "TMyLinkPoint"},
        {TDrawTool::SpLineLinkLine, "TMyLineLinkLine"}, {TDrawTool::SpEllipse, "TMyEllipse"},
        {TDrawTool::SpText, "TMyText"},                 {TDrawTool::SpImage, "TMyImage"},
        {TDrawTool::SpPolygon, "TMyPolygon"},           {TDrawTool::SpPolyBezier, "TMyPolyBezier"},
        {TDrawTool::SpElliArc, "TMyElliArc"},           {TDrawTool::SpSelecting, nullptr},
        {TDrawTool::SpRotateSelecting, nullptr},        {TDrawTool::SpClose, nullptr},
        {TDrawTool::SpPolylinePolygonPointRemoving, nullptr},
        {TDrawTool::SpPolylinePolygonPointAdding, nullptr},
    };
    for (const auto& c : cases) {
        // Tools that draw nothing give null rather than a shape.
        const auto shape = cad.CreateShapeForTool(c.tool);
        if (!c.className) {
            EXPECT_EQ(shape, nullptr) << static_cast<int>(c.tool);
            continue;
        }
        ASSERT_NE(shape, nullptr) << c.className;
        EXPECT_EQ(shape->ClassName(), QString::fromLatin1(c.className));
    }
    cad.SetLinkLineDrawStyle(TLinkLineDrawStyle::lldsFree);
    // A new link line takes the surface's current draw style.
    const auto line = cad.CreateShapeForTool(TDrawTool::SpLinkLine);
    EXPECT_EQ(static_cast<TMyLinkLine*>(line.get())->LinkLineDrawStyle(), TLinkLineDrawStyle::lldsFree);
}

// Counts the shapes of this class that are alive.
class CountedShape : public TProbeBox {
public:
    explicit CountedShape(TMyCAD& cad) : TProbeBox(cad) { ++alive; }
    ~CountedShape() override { --alive; }
    static inline int alive = 0;
};

TEST_F(SurfaceTest, AddingAndStoringShapes)
{
    EXPECT_FALSE(cad.AddShape(nullptr));
    // A new layer becomes the current one and its id, 1, is returned.
    EXPECT_EQ(cad.AddLayer(QStringLiteral("Top"), true), 1);
    auto first = std::make_unique<TProbeBox>(cad);
    first->SetLayerId(0);
    TProbeBox* a = first.get();
    ASSERT_TRUE(cad.AddShape(std::move(first)));
    // Without flags AddShape moves the shape to the current layer, gives it the next array slot
    // and advances NextShapeId.
    EXPECT_EQ(a->LayerId(), 1);  // the current layer
    EXPECT_EQ(a->ArrayIndex(), 0);
    EXPECT_EQ(cad.NextShapeId(), 1);

    auto second = std::make_unique<TProbeBox>(cad);
    second->SetLayerId(0);
    TProbeBox* b = second.get();
    // With both flags set the shape keeps its own layer 0 and NextShapeId stays 1.
    ASSERT_TRUE(cad.AddShape(std::move(second), true, true));
    EXPECT_EQ(b->LayerId(), 0);
    EXPECT_EQ(cad.NextShapeId(), 1);
    EXPECT_EQ(cad.GetShape(1), b);
    // GetShape gives null for an index past the end or a negative one.
    EXPECT_EQ(cad.GetShape(2), nullptr);
    EXPECT_EQ(cad.GetShape(-1), nullptr);

    // A stored shape takes an existing slot or the one past the last.
    CountedShape::alive = 0;
    // Slot 0 already holds a shape, which is replaced; the new one takes index 0.
    ASSERT_TRUE(cad.PutShape(0, std::make_unique<CountedShape>(cad), true));
    EXPECT_EQ(CountedShape::alive, 1);
    EXPECT_EQ(cad.GetShape(0)->ArrayIndex(), 0);
    // Slot 2 equals the count, so the shape is appended.
    ASSERT_TRUE(cad.PutShape(2, std::make_unique<CountedShape>(cad)));
    EXPECT_EQ(cad.ShapeCount(), 3);
    EXPECT_EQ(cad.NextShapeId(), 2);
    // Slots 5 and -1 are refused and their shapes freed: only the two stored shapes are alive.
    EXPECT_FALSE(cad.PutShape(5, std::make_unique<CountedShape>(cad)));
    EXPECT_FALSE(cad.PutShape(-1, std::make_unique<CountedShape>(cad)));
    EXPECT_EQ(CountedShape::alive, 2);
    ExpectIndexesConsistent();
}

TEST_F(SurfaceTest, ShapeWithoutALayerIsRefusedWithAMessage)
{
    // Records the texts of the message boxes shown while it exists.
    platform::vcl::RecordingDialogs dialogs;
    // With no layer left the current layer id is -1, which makes AddShape and PutShape refuse.
    ASSERT_TRUE(cad.DeleteAllLayers());
    EXPECT_EQ(cad.CurrentLayerId(), -1);
    CountedShape::alive = 0;
    EXPECT_FALSE(cad.AddShape(std::make_unique<CountedShape>(cad)));
    EXPECT_FALSE(cad.PutShape(0, std::make_unique<CountedShape>(cad), true));
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Error!There is no Layer!", "Error!There is no Layer!"}));
    EXPECT_EQ(CountedShape::alive, 0);  // the refused shapes are freed
    EXPECT_EQ(cad.ShapeCount(), 0);
    EXPECT_EQ(cad.NextShapeId(), 0);
    // The surface goes on working: with a layer again shapes are taken.
    EXPECT_EQ(cad.AddLayer(QStringLiteral("Again"), true), 0);
    EXPECT_NE(AddBox(cad, 0, 0, 5, 5), nullptr);
}

TEST_F(SurfaceTest, ShapesAreFoundByIdAndTopGroup)
{
    TProbeBox* a = AddBox(cad, 0, 0, 50, 50);
    TProbeBox* b = AddBox(cad, 5, 5, 10, 10);
    TProbeBox* c = AddBox(cad, 6, 6, 2, 2);
    Group(a, {b});
    Group(b, {c});
    // A new shape is named and captioned 'Shape' plus its shape id, here 1.
    EXPECT_EQ(b->Name(), QStringLiteral("Shape1"));
    EXPECT_EQ(b->Caption(), QStringLiteral("Shape1"));
    EXPECT_EQ(cad.IndexOfShapeId(b->ShapeId()), 1);
    EXPECT_EQ(cad.IndexOfShapeId(99), -1);
    // TopGroupOf follows ParentIndex up, c to b to a, and gives back a shape that has no parent.
    EXPECT_EQ(cad.TopGroupOf(c), a);
    EXPECT_EQ(cad.TopGroupOf(a), a);
    EXPECT_EQ(cad.TopGroupOf(nullptr), nullptr);
    // A parent chain that loops ends instead of hanging.
    a->SetParentIndex(c->ArrayIndex());
    EXPECT_NE(cad.TopGroupOf(c), nullptr);
}

TEST_F(SurfaceTest, LayersAreAddedByNewNamesOnly)
{
    QSignalSpy added(&cad, &TMyCAD::OnNewLayer);
    // A name already in use, even the first layer's, is refused with -1 and no signal.
    EXPECT_EQ(cad.AddLayer(QStringLiteral("Layer0"), false), -1);
    EXPECT_EQ(added.count(), 0);
    EXPECT_EQ(cad.AddLayer(QStringLiteral("Walls"), false), 1);
    // The new layer becomes current whatever its visibility.
    EXPECT_EQ(cad.CurrentLayerId(), 1);
    ASSERT_EQ(added.count(), 1);
    // The signal carries id, name and visibility, the last false as passed.
    EXPECT_EQ(added[0][0].toInt(), 1);
    EXPECT_EQ(added[0][1].toString(), QStringLiteral("Walls"));
    EXPECT_FALSE(added[0][2].toBool());
    // LayerIndexOf gives the layer's place in the list, -1 for an unknown or negative id;
    // LayerVisible is false for an unknown id.
    EXPECT_EQ(cad.LayerIndexOf(1), 1);
    EXPECT_EQ(cad.LayerIndexOf(7), -1);
    EXPECT_EQ(cad.LayerIndexOf(-1), -1);
    EXPECT_FALSE(cad.LayerVisible(1));
    EXPECT_TRUE(cad.LayerVisible(0));
    EXPECT_FALSE(cad.LayerVisible(5));

    // Ids stay below 256: the 256th layer is refused.
    for (int i = 2; i < TMyCAD::kMaxLayers; ++i)
        ASSERT_EQ(cad.AddLayer(QStringLiteral("L%1").arg(i), true), i);
    EXPECT_EQ(cad.AddLayer(QStringLiteral("One too many"), true), -1);
    EXPECT_EQ(cad.LayerCount(), TMyCAD::kMaxLayers);
}

TEST_F(SurfaceTest, DeletingTheLayerThatHoldsEveryShape)
{
    const int walls = cad.AddLayer(QStringLiteral("Walls"), true);
    TProbeBox* group = AddBox(cad, 0, 0, 100, 100);
    TProbeBox* member = AddBox(cad, 10, 10, 10, 10);
    AddBox(cad, 200, 0, 50, 50);
    Group(group, {member});
    cad.AddToSelection(group);
    QSignalSpy deleted(&cad, &TMyCAD::OnShapeDeleted);
    QSignalSpy layerGone(&cad, &TMyCAD::OnDeleteLayer);
    // All three shapes are on Walls, the current layer when they were added, so deleting it
    // removes every shape, empties the selection and makes the first layer current again.
    EXPECT_TRUE(cad.DeleteLayer(walls));
    EXPECT_EQ(cad.ShapeCount(), 0);
    EXPECT_EQ(deleted.count(), 2);  // the top-level shapes only
    ASSERT_EQ(layerGone.count(), 1);
    EXPECT_EQ(layerGone[0][0].toInt(), walls);
    EXPECT_EQ(layerGone[0][1].toString(), QStringLiteral("Walls"));
    EXPECT_EQ(cad.LayerCount(), 1);
    EXPECT_EQ(cad.CurrentLayerId(), 0);
    EXPECT_EQ(cad.SelectionCount(), 0);

    // An unknown id deletes nothing and sends no signal.
    EXPECT_FALSE(cad.DeleteLayer(42));
    EXPECT_EQ(layerGone.count(), 1);
}

TEST_F(SurfaceTest, DeleteLayerKeepsALayerWithASurvivingLockedShape)
{
    const int walls = cad.AddLayer(QStringLiteral("Walls"), true);
    TProbeBox* locked = AddBox(cad, 0, 0, 10, 10);
    AddBox(cad, 20, 0, 10, 10);
    locked->SetLocked(true);
    QSignalSpy layerGone(&cad, &TMyCAD::OnDeleteLayer);
    // The unlocked box goes and the locked one stays; since its layer still holds a shape the
    // layer is kept and false returned.
    EXPECT_FALSE(cad.DeleteLayer(walls));
    EXPECT_EQ(cad.ShapeCount(), 1);
    EXPECT_EQ(cad.GetShape(0), locked);
    EXPECT_EQ(cad.LayerIndexOf(walls), 1);
    EXPECT_EQ(layerGone.count(), 0);

    // The same for a locked member left behind by its deleted group.
    const int roofs = cad.AddLayer(QStringLiteral("Roofs"), true);
    TProbeBox* group = AddBox(cad, 0, 50, 40, 40);
    TProbeBox* lockedMember = AddBox(cad, 5, 55, 5, 5);
    Group(group, {lockedMember});
    lockedMember->SetLocked(true);
    EXPECT_FALSE(cad.DeleteLayer(roofs));
    EXPECT_EQ(cad.LayerIndexOf(roofs), 2);
    // The deleted group's locked member is left with no parent.
    EXPECT_EQ(lockedMember->ParentIndex(), -1);

    // With every layer still holding a locked shape, no layer goes and the
    // id counter is kept, so a new layer cannot take a used id.
    EXPECT_FALSE(cad.DeleteAllLayers());
    EXPECT_EQ(cad.NextLayerId(), 3);
}

TEST_F(SurfaceTest, DestroyingASurfaceReportsEveryLayer)
{
    auto surface = std::make_unique<TMyCAD>(nullptr, 96);
    surface->AddLayer(QStringLiteral("Second"), true);
    AddBox(*surface, 0, 0, 10, 10)->SetLocked(true);
    QSignalSpy layerGone(surface.get(), &TMyCAD::OnDeleteLayer);
    surface.reset();
    // Both layers are reported on destruction, including one that still holds a locked shape.
    EXPECT_EQ(layerGone.count(), 2);
}

TEST_F(SurfaceTest, DeletingTheFirstOfThreeShapesLowersEveryIndex)
{
    TProbeBox* first = AddBox(cad, 0, 0, 40, 40);
    TProbeBox* group = AddBox(cad, 100, 0, 40, 40);
    TProbeBox* member = AddBox(cad, 105, 5, 10, 10);
    first->SetRefPoints({{40, 20}});
    group->SetRefPoints({{100, 20}});
    member->SetRefPoints({{110, 10}});
    Group(group, {member});
    TMyLinkLine* toFirst = AddLink(group, 0, first, 0);
    TMyLinkLine* fromFirst = AddLink(first, 0, member, 0);
    // Before the delete: first 0, group 1, member 2, toFirst 3, fromFirst 4; every stored index
    // above 0 must drop by one.
    ASSERT_EQ(cad.ShapeCount(), 5);

    ASSERT_TRUE(cad.DeleteShapeById(first->ShapeId()));
    ASSERT_EQ(cad.ShapeCount(), 4);
    ExpectIndexesConsistent();
    EXPECT_EQ(cad.GetShape(0), group);
    EXPECT_EQ(cad.GetShape(1), member);
    EXPECT_EQ(group->Members(), (TMyShapeNo{1}));
    EXPECT_EQ(member->ParentIndex(), 0);
    EXPECT_EQ(group->LinkLines(), (TMyShapeNo{2}));
    EXPECT_EQ(member->LinkLines(), (TMyShapeNo{3}));
    // The line that ended at the deleted shape has a free end now.
    EXPECT_EQ(toFirst->StartShapeIndex(), 0);
    EXPECT_EQ(toFirst->StartRefIndex(), 0);
    EXPECT_EQ(toFirst->EndShapeIndex(), -1);
    EXPECT_EQ(toFirst->EndRefIndex(), -1);
    EXPECT_EQ(fromFirst->StartShapeIndex(), -1);
    EXPECT_EQ(fromFirst->StartRefIndex(), -1);
    EXPECT_EQ(fromFirst->EndShapeIndex(), 1);
    EXPECT_EQ(fromFirst->EndRefIndex(), 0);
}

TEST_F(SurfaceTest, DeletingALinkLineTakesItFromBothShapes)
{
    TProbeBox* a = AddBox(cad, 0, 0, 40, 40);
    TProbeBox* b = AddBox(cad, 100, 0, 40, 40);
    a->SetRefPoints({{40, 20}});
    b->SetRefPoints({{100, 20}});
    TMyLinkLine* line = AddLink(a, 0, b, 0);
    TProbeBox* after = AddBox(cad, 0, 100, 10, 10);
    a->AddLinkLine(after->ArrayIndex());  // an unrelated later index drops by one
    // a lists links 2 and 3; after the line at 2 goes, 3 drops to 2 and b's list is empty.
    ASSERT_TRUE(cad.DeleteShapeById(line->ShapeId()));
    EXPECT_EQ(a->LinkLines(), (TMyShapeNo{2}));
    EXPECT_TRUE(b->LinkLines().empty());
}

TEST_F(SurfaceTest, DeletingAGroupTakesItsUnlockedMembers)
{
    AddBox(cad, 500, 500, 10, 10);
    TProbeBox* group = AddBox(cad, 0, 0, 100, 100);
    TProbeBox* a = AddBox(cad, 10, 10, 10, 10);
    TProbeBox* sub = AddBox(cad, 30, 30, 30, 30);
    TProbeBox* b = AddBox(cad, 35, 35, 5, 5);
    Group(group, {a, sub});
    Group(sub, {b});
    QSignalSpy deleted(&cad, &TMyCAD::OnShapeDeleted);
    // The nested group and both members go with the group, leaving only the first box; only the
    // group itself is reported.
    ASSERT_TRUE(cad.DeleteShapeById(group->ShapeId()));
    EXPECT_EQ(cad.ShapeCount(), 1);
    EXPECT_EQ(deleted.count(), 1);
}

TEST_F(SurfaceTest, LockedMemberOfADeletedGroupBecomesTopLevel)
{
    TProbeBox* group = AddBox(cad, 0, 0, 100, 100);
    TProbeBox* free = AddBox(cad, 10, 10, 10, 10);
    TProbeBox* locked = AddBox(cad, 50, 50, 10, 10);
    TProbeBox* other = AddBox(cad, 300, 300, 10, 10);
    Group(group, {free, locked});
    locked->SetLocked(true);
    // free goes with the group and locked stays; the survivors, locked and other, move down to
    // indexes 0 and 1.
    ASSERT_TRUE(cad.DeleteShapeById(group->ShapeId()));
    ASSERT_EQ(cad.ShapeCount(), 2);
    ExpectIndexesConsistent();
    EXPECT_EQ(cad.GetShape(0), locked);
    EXPECT_EQ(cad.GetShape(1), other);
    // Never an index that now names another shape.
    EXPECT_EQ(locked->ParentIndex(), -1);
    EXPECT_FALSE(locked->IsMember());
    EXPECT_EQ(cad.TopGroupOf(locked), locked);
}

TEST_F(SurfaceTest, DeletingAMemberTakesItFromItsGroup)
{
    TProbeBox* group = AddBox(cad, 0, 0, 100, 100);
    TProbeBox* a = AddBox(cad, 10, 10, 10, 10);
    TProbeBox* b = AddBox(cad, 50, 50, 10, 10);
    Group(group, {a, b});
    ASSERT_TRUE(cad.DeleteShapeById(a->ShapeId()));
    // b moves from index 2 to 1, and both the group's member list and b's parent follow.
    EXPECT_EQ(group->Members(), (TMyShapeNo{1}));
    EXPECT_EQ(b->ParentIndex(), 0);
}

TEST_F(SurfaceTest, LockedShapesAndUnknownIdsAreNotDeleted)
{
    TProbeBox* box = AddBox(cad, 0, 0, 10, 10);
    QSignalSpy deleted(&cad, &TMyCAD::OnShapeDeleted);
    box->SetLocked(true);
    // A locked shape and an unknown id are both refused without a signal.
    EXPECT_FALSE(cad.DeleteShapeById(box->ShapeId()));
    EXPECT_FALSE(cad.DeleteShapeById(77));
    EXPECT_EQ(cad.ShapeCount(), 1);
    EXPECT_EQ(deleted.count(), 0);
}

TEST_F(SurfaceTest, ClearFreesEveryShape)
{
    AddBox(cad, 0, 0, 10, 10);
    cad.AddToSelection(AddBox(cad, 20, 0, 10, 10));
    // Clear removes the shapes and the selection and resets shape ids but keeps the layer.
    cad.Clear();
    EXPECT_EQ(cad.ShapeCount(), 0);
    EXPECT_EQ(cad.SelectionCount(), 0);
    EXPECT_EQ(cad.NextShapeId(), 0);
    EXPECT_EQ(cad.LayerCount(), 1);
}

TEST_F(SurfaceTest, SelectionHoldsTopGroupsOnce)
{
    TProbeBox* group = AddBox(cad, 0, 0, 100, 100);
    TProbeBox* member = AddBox(cad, 10, 10, 10, 10);
    TProbeBox* other = AddBox(cad, 200, 0, 10, 10);
    Group(group, {member});
    // Selecting a member selects its top group; selecting that group again adds nothing, so each
    // top group appears once, in the order first selected.
    cad.AddToSelection(member);
    cad.AddToSelection(group);
    cad.AddToSelection(other);
    EXPECT_EQ(cad.Selection(), (std::vector<TMyShape*>{group, other}));
    EXPECT_EQ(cad.SelectionIndexOf(other), 1);
    EXPECT_EQ(cad.SelectionIndexOf(member), -1);
    cad.DeselectAll();
    EXPECT_EQ(cad.SelectionCount(), 0);
}

TEST_F(SurfaceTest, HitTestsCountMembersAndSkipInvisibleShapes)
{
    TProbeBox* group = AddBox(cad, 0, 0, 20, 20);
    TProbeBox* member = AddBox(cad, 100, 100, 20, 20);
    Group(group, {member});
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas(scratch, 96);
    // Points are screen points: the group covers 0 to 20, so (10, 10) hits and (60, 60) misses.
    EXPECT_TRUE(cad.ShapeHit(canvas, group, {10, 10}));
    EXPECT_TRUE(cad.ShapeHit(canvas, group, {110, 110}));  // through its member
    EXPECT_FALSE(cad.ShapeHit(canvas, group, {60, 60}));
    // A member is not hit at a point covered only by its group.
    EXPECT_FALSE(cad.ShapeHit(canvas, member, {10, 10}));
    group->SetVisible(false);
    EXPECT_FALSE(cad.ShapeHit(canvas, group, {10, 10}));
    EXPECT_FALSE(cad.ShapeHit(canvas, nullptr, {10, 10}));
    cad.SetZoom(2);
    // At zoom 2 the member's 100 to 120 becomes 200 to 240 on screen, so (230, 230) hits.
    EXPECT_TRUE(cad.ShapeHit(canvas, member, {230, 230}));
}

TEST_F(SurfaceTest, ShapesNearAPointFollowEveryChange)
{
    TProbeBox* low = AddBox(cad, 0, 0, 100, 100);
    TProbeBox* high = AddBox(cad, 50, 50, 100, 100);
    auto near = [&](QPoint p) {
        std::vector<TMyShape*> found;
        cad.ForEachShapeNear(p, [&](TMyShape* shape) {
            found.push_back(shape);
            return true;
        });
        return found;
    };
    // From the top of the stacking order down.
    EXPECT_EQ(near({75, 75}), (std::vector<TMyShape*>{high, low}));
    int visits = 0;
    // A callback that returns false stops the walk: only one shape is visited.
    cad.ForEachShapeNear({75, 75}, [&](TMyShape*) { return ++visits < 1; });
    EXPECT_EQ(visits, 1);
    EXPECT_TRUE(near({400, 400}).empty());

    // A move is seen at once: high is found at its new place and no longer at (75, 75).
    high->MoveBy(300, 300);
    EXPECT_EQ(near({400, 400}), (std::vector<TMyShape*>{high}));
    EXPECT_EQ(near({75, 75}), (std::vector<TMyShape*>{low}));

    // A member far from its group is found through the group.
    TProbeBox* member = AddBox(cad, 600, 600, 10, 10);
    EXPECT_EQ(near({605, 605}), (std::vector<TMyShape*>{member}));
    low->Members().push_back(member->ArrayIndex());
    member->SetParentIndex(low->ArrayIndex());
    // Once grouped, the member is reported as its group low.
    EXPECT_EQ(near({605, 605}), (std::vector<TMyShape*>{low}));

    cad.SetZoom(2);
    // At zoom 2 the member's 600 to 610 covers 1200 to 1220 on screen; 1250 is outside.
    EXPECT_EQ(near({1210, 1210}), (std::vector<TMyShape*>{low}));
    EXPECT_TRUE(near({1250, 1250}).empty());

    member->SetNodes(BoxNodes(0, 1000, 10, 10));
    // New nodes 0 to 10 by 1000 to 1010 cover 0 to 20 by 2000 to 2020 at zoom 2.
    EXPECT_EQ(near({10, 2010}), (std::vector<TMyShape*>{low}));
    // Deleting low takes its member too, so nothing is found there; high, now at 350 to 450,
    // covers 700 to 900 on screen.
    ASSERT_TRUE(cad.DeleteShapeById(low->ShapeId()));
    EXPECT_TRUE(near({10, 2010}).empty());
    EXPECT_EQ(near({800, 800}), (std::vector<TMyShape*>{high}));
}

TEST_F(SurfaceTest, InsideRectAndBoundsUseTheTopGroup)
{
    TProbeBox* group = AddBox(cad, 10, 10, 100, 50);
    TProbeBox* member = AddBox(cad, 20, 20, 10, 10);
    Group(group, {member});
    // Corners may come in either order; a member is tested as its group, 10 to 110 by 10 to 60,
    // which must lie strictly inside.
    EXPECT_TRUE(cad.ShapeInsideRect({5, 5}, {111, 61}, member));
    EXPECT_TRUE(cad.ShapeInsideRect({111, 61}, {5, 5}, group));
    EXPECT_FALSE(cad.ShapeInsideRect({10, 5}, {111, 61}, member));  // on the edge is not inside
    cad.SetZoom(2);
    // At zoom 2 the group covers 20 to 220 by 20 to 120 on screen.
    EXPECT_FALSE(cad.ShapeInsideRect({5, 5}, {111, 61}, group));
    EXPECT_TRUE(cad.ShapeInsideRect({19, 19}, {221, 121}, group));

    // BoundsOfShapes gives drawing coordinates, here the group's box.
    const TMyRect b = cad.BoundsOfShapes({member, group});
    EXPECT_EQ(b.Left, 10);
    EXPECT_EQ(b.Top, 10);
    EXPECT_EQ(b.Right, 110);
    EXPECT_EQ(b.Bottom, 60);
    // ScreenBoundsOfShapes of the member alone: its 20 and 30 doubled give left 40 and bottom 60.
    const TMyRect s = cad.ScreenBoundsOfShapes({member});
    EXPECT_EQ(s.Left, 40);
    EXPECT_EQ(s.Bottom, 60);
    const TMyRect none = cad.BoundsOfShapes({});
    EXPECT_EQ(none.Right, 0);
}

TEST_F(SurfaceTest, ReportedPointsFollowTheXYMode)
{
    const QSize size = cad.size();
    const struct {
        TXYMode mode;
        QPoint point;
    } cases[] = {
        {TXYMode::Mode0, {10, 7}},
        {TXYMode::Mode1, {10, size.height() - 7}},
        {TXYMode::Mode2, {size.width() - 10, size.height() - 7}},
        {TXYMode::Mode3, {size.width() - 10, 7}},
    };
    for (const auto& c : cases) {
        cad.SetXYMode(c.mode);
        // Each mode mirrors the point across the control's height, its width, or both, with Mode0
        // leaving it as it is.
        EXPECT_EQ(cad.ToReportedPoint({10, 7}), c.point) << static_cast<int>(c.mode);
    }
}

TEST_F(SurfaceTest, ControlEventsReachTheirSignals)
{
    cad.resize(200, 200);
    QSignalSpy clicks(&cad, &TMyCAD::OnClick);
    QSignalSpy downs(&cad, &TMyCAD::OnMouseDown);
    QSignalSpy ups(&cad, &TMyCAD::OnMouseUp);
    QTest::mouseClick(&cad, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(downs.count(), 1);
    EXPECT_EQ(ups.count(), 1);
    // Only the left button counts as a click.
    QTest::mouseClick(&cad, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1);
    // Pressed here and released outside the control is no click.
    QTest::mousePress(&cad, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&cad, Qt::LeftButton, {}, QPoint(500, 500));
    EXPECT_EQ(clicks.count(), 1);

    QSignalSpy entered(&cad, &TMyCAD::OnMouseEnter);
    QSignalSpy left(&cad, &TMyCAD::OnMouseLeave);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&cad, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&cad, &leave);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(left.count(), 1);

    QMimeData data;
    data.setText(QStringLiteral("tile"));
    // No OnDragOver handler is connected yet, so the drag is refused.
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&cad, &refused);
    EXPECT_FALSE(refused.isAccepted());
    // The handler decides through its bool reference; here any text is accepted.
    QObject::connect(&cad, &TMyCAD::OnDragOver,
                     [](TMyCAD*, QDragMoveEvent* event, bool& accept) { accept = event->mimeData()->hasText(); });
    QDragEnterEvent taken(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&cad, &taken);
    EXPECT_TRUE(taken.isAccepted());
}

}  // namespace
}  // namespace desktop::components::cad
