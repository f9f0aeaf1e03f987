// The in-memory Visio's drawing: formulas kept as texts and worked out when
// read, glue and connections, groups, names, undo with the event add-ons it
// queues, saving, and toolbars.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/office/MemoryVisio.h"
#include "platform/office/VisioFormula.h"
#include "tests/support/TestSupport.h"

using namespace platform::office;
namespace formula = platform::office::visio_formula;

namespace {

// A page with three nodes 1 inch square and connectors between them.
struct Drawing {
    // Each Drawing starts with a fresh application holding one document and its page.
    Drawing()
    {
        document = app->AddDocument("Drawing1");
        page = document->page();
    }
    // DrawRectangle takes left, top, right, bottom, so x±0.5 and y±0.5 give a 1-inch square
    // centred on (x, y). Its "Center" connection row sits at Width / 2, Height / 2 in the shape's
    // own coordinates, which is its centre, and that row is what glue formulas name.
    std::shared_ptr<MemoryShape> Node(const std::string& name, double x, double y)
    {
        auto shape = std::dynamic_pointer_cast<MemoryShape>(page->DrawRectangle(x - 0.5, y + 0.5, x + 0.5, y - 0.5));
        shape->SetName(name);
        const int row = shape->AddNamedRow(visio::visSectionConnectionPts, "Center", visio::visTagDefault);
        shape->CellsSRC(visio::visSectionConnectionPts, row, visio::visX)->SetFormula("=Width / 2");
        shape->CellsSRC(visio::visSectionConnectionPts, row, visio::visY)->SetFormula("=Height / 2");
        return shape;
    }
    std::shared_ptr<MemoryShape> Line(double x1, double y1, double x2, double y2)
    {
        return std::dynamic_pointer_cast<MemoryShape>(page->DrawLine(x1, y1, x2, y2));
    }

    std::shared_ptr<MemoryVisio> app = std::make_shared<MemoryVisio>();
    std::shared_ptr<MemoryDocument> document;
    std::shared_ptr<MemoryPage> page;
};

// Reads no cell: every reference is 2, in the shape's own frame 7.
struct Twos : formula::Resolver {
    std::optional<double> Read(std::string_view shape, std::string_view cell, int* frame) override
    {
        if (shape == "Gone" || cell == "Missing")
            return std::nullopt;
        *frame = 7;
        return 2;
    }
    void ToPage(int, double& x, double& y) override
    {
        x += 10;
        y += 20;
    }
};

}  // namespace

// Worked values: "=(Width + 1) * 3 - 1" is (2 + 1) * 3 - 1 = 8. Points are 1/72 inch and degrees
// become radians, so 45 deg. is atan(1). "'Pexo 1'!Width * 2" is 2 * 2 = 4. An unreadable
// reference counts 0, so "=Missing + 1" is 1. Division by zero, empty text and ill-formed text all
// evaluate to 0.
TEST(VisioFormula, ValuesUnitsAndReferences)
{
    const struct {
        const char* formula;
        double value;
        bool wellFormed;
    } cases[] = {
        {"", 0, true},
        {"=1.5", 1.5, true},
        {"= 1.2 pt.", 1.2 / 72, true},
        {"=Width / 2", 1, true},
        {"=(Width + 1) * 3 - 1", 8, true},
        {"=-Width", -2, true},
        {"=45 deg.", std::atan(1.0), true},
        {"=\"Forward Analysis\"", 0, true},
        {"= RUNADDON(\"Trace Path Forward\")", 0, true},
        {"=_XFTRIGGER(Contribution!EventXFMod)", 0, true},
        {"=OPENTEXTWIN()", 0, true},
        {"=PAR(PNT(S!Connections.Center.X,S!Connections.Center.Y))", 12, true},
        {"='Pexo 1'!Width * 2", 4, true},
        {"=Gone!Width", 0, true},
        {"=Missing + 1", 1, true},
        {"=1 / 0", 0, true},
        {"=(1", 0, false},
        {"=\"open", 0, false},
        {"=1 $ 2", 0, false},
        {"=Width Width", 0, false},
    };
    for (const auto& c : cases) {
        Twos resolver;
        EXPECT_EQ(formula::IsWellFormed(c.formula), c.wellFormed) << c.formula;
        EXPECT_NEAR(formula::Evaluate(c.formula, resolver), c.value, 1e-12) << c.formula;
    }
    Twos resolver;
    // With wantY the glue point's y is used: 2 + 20 = 22.
    EXPECT_EQ(formula::Evaluate("=PAR(PNT(S!Connections.Center.X,S!Connections.Center.Y))", resolver, true), 22);
}

TEST(VisioFormula, GlueAddonsAndRenames)
{
    const auto glue =
        formula::GlueTargetOf("=PAR(PNT(Initiative.7!Connections.Center.X,Initiative.7!Connections.Center.Y))");
    ASSERT_TRUE(glue);
    EXPECT_EQ(glue->shape, "Initiative.7");
    EXPECT_EQ(glue->row, "Center");
    // An unnamed row written X2/Y2 is reported as row "2", with no leading letter.
    const auto numbered = formula::GlueTargetOf("PAR(PNT(Sheet.1!Connections.X2,Sheet.1!Connections.Y2))");
    ASSERT_TRUE(numbered);
    EXPECT_EQ(numbered->row, "2");
    // Glue is refused when the two PNT arguments name different shapes or different rows, or when
    // PAR is missing.
    for (const char* other : {"=PAR(PNT(A!Connections.Center.X,B!Connections.Center.Y))", "=1.5",
                              "=PAR(PNT(A!Connections.Center.X,A!Connections.Left.Y))", "=PNT(A!Width,A!Height)"})
        EXPECT_FALSE(formula::GlueTargetOf(other)) << other;

    EXPECT_EQ(formula::AddonsRunBy("= RUNADDON(\"Contribution Moved\")"),
              std::vector<std::string>{"Contribution Moved"});
    EXPECT_TRUE(formula::AddonsRunBy("=OPENTEXTWIN()").empty());

    EXPECT_EQ(formula::RenameShapeReferences("=PAR(PNT(Sheet.3!Connections.Center.X,Sheet.3!Connections.Center.Y))",
                                             "Sheet.3", "Outcome"),
              "=PAR(PNT(Outcome!Connections.Center.X,Outcome!Connections.Center.Y))");
    // Only whole names match, so Sheet.30 is left alone. The new name contains a space and is
    // written in quotes.
    EXPECT_EQ(formula::RenameShapeReferences("=Sheet.30!Width+Sheet.3!Width", "Sheet.3", "My Node"),
              "=Sheet.30!Width+'My Node'!Width");
}

TEST(MemoryVisio, DrawnShapesHaveTheirCellsAndUniqueNames)
{
    Drawing d;
    // The rectangle spans x 1 to 2 and y 9 to 10. Its pin is the centre (1.5, 9.5), and LocPinY is
    // half its height, 0.5.
    auto rect = d.page->DrawRectangle(1, 10, 2, 9);
    EXPECT_EQ(rect->Cells("PinX")->ResultIU(), 1.5);
    EXPECT_EQ(rect->Cells("PinY")->ResultIU(), 9.5);
    EXPECT_EQ(rect->Cells("Width")->ResultIU(), 1);
    EXPECT_EQ(rect->Cells("LocPinY")->ResultIU(), 0.5);
    // A rectangle has no BeginX cell; looking it up throws, as does a formula that is not well
    // formed.
    EXPECT_THROW(rect->Cells("BeginX"), AutomationError);
    EXPECT_THROW(rect->Cells("ArrowSize"), AutomationError);
    EXPECT_THROW(rect->Cells("Width")->SetFormula("=(Height"), AutomationError);

    rect->SetName("Initiative");
    auto second = d.page->DrawOval(3, 10, 4, 9);
    second->SetName("Initiative");
    // The name "Initiative" is taken, so the second shape gets its ID appended.
    EXPECT_EQ(second->Name(), "Initiative." + std::to_string(second->ID()));

    // From (1, 10) to (2, 11), so Width is sqrt(2) and Angle is atan(1).
    auto line = d.Line(1, 10, 2, 11);
    EXPECT_NEAR(line->Cells("Width")->ResultIU(), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(line->Cells("Angle")->ResultIU(), std::atan(1.0), 1e-12);
    EXPECT_EQ(line->Cells("Geometry1.X2")->Formula(), "Width*1");
    // A line's Width is derived from its ends and refuses a new result. A geometry cell takes one,
    // and its formula becomes the number's text.
    EXPECT_THROW(line->Cells("Width")->SetResultIU(3), AutomationError);
    line->Cells("Geometry1.X1")->SetResultIU(0.25);
    EXPECT_EQ(line->Cells("Geometry1.X1")->Formula(), "0.25");

    // In an empty section, asking for row 1 gives row 0, and the next request for 1 gives row 1.
    // The third request for 1 also gives 1. With rows 0 to 2, row 3 does not exist.
    const int first = rect->AddRow(visio::visSectionAction, 1, visio::visTagDefault);
    const int next = rect->AddRow(visio::visSectionAction, 1, visio::visTagDefault);
    const int between = rect->AddRow(visio::visSectionAction, 1, visio::visTagDefault);
    EXPECT_EQ((std::vector<int>{first, next, between}), (std::vector<int>{0, 1, 1}));
    EXPECT_THROW(rect->CellsSRC(visio::visSectionAction, 3, 0), AutomationError);
}

TEST(MemoryVisio, GlueFollowsNodesAndConnectsListBothEnds)
{
    Drawing d;
    auto a = d.Node("A", 1.5, 9.5);
    auto b = d.Node("B", 3.5, 9.5);
    auto line = d.Line(1, 1, 2, 2);
    d.page->GlueEnd(*line, visio::visBegin, *a);
    d.page->GlueEnd(*line, visio::visEnd, *b);

    // Each glued end sits on the node's centre, since Center is half the width and height of a
    // 1-inch node.
    EXPECT_EQ(line->Cells("BeginX")->ResultIU(), a->Cells("PinX")->ResultIU());
    EXPECT_EQ(line->Cells("EndY")->ResultIU(), 9.5);
    const auto connects = line->Connects();
    // Connects lists the glued ends from 1, with the begin end first.
    ASSERT_EQ(connects->Count(), 2);
    EXPECT_EQ(connects->Item(1)->ToSheet()->Name(), "A");
    EXPECT_EQ(connects->Item(1)->FromPart(), visio::visBegin);
    EXPECT_EQ(connects->Item(2)->ToSheet()->Name(), "B");
    EXPECT_EQ(b->FromConnects()->Count(), 1);
    EXPECT_EQ(b->FromConnects()->Item(1)->FromSheet()->ID(), line->ID());

    // Renaming a glued node keeps the glue; moving it drags the connector's end.
    b->SetName("Outcome");
    EXPECT_EQ(line->Connects()->Item(2)->ToSheet()->Name(), "Outcome");
    // Moving B's pin drags the glued end to (5.5, 7.5).
    d.page->MoveShape(*b, 5.5, 7.5);
    EXPECT_EQ(line->Cells("EndX")->ResultIU(), 5.5);
    EXPECT_EQ(line->Cells("EndY")->ResultIU(), 7.5);

    // Moving an end to a free point unglues it, which drops that connect on both shapes.
    d.page->MoveEnd(*line, visio::visEnd, 8, 8);
    EXPECT_EQ(line->Connects()->Count(), 1);
    EXPECT_EQ(b->FromConnects()->Count(), 0);
}

TEST(MemoryVisio, UndoPutsBackTheLastUserActionAndMovedConnectorsQueueTheirAddons)
{
    Drawing d;
    auto a = d.Node("A", 1.5, 9.5);
    auto b = d.Node("B", 3.5, 9.5);
    auto line = d.Line(1, 1, 2.5, 9.5);
    line->Cells("EventXFMod")->SetFormula("= RUNADDON(\"Contribution Moved\")");
    d.page->GlueEnd(*line, visio::visBegin, *a);
    // Each glue that moves the connector queues its EventXFMod add-on. TakePendingAddonRuns hands
    // the queue back and empties it.
    EXPECT_EQ(d.app->TakePendingAddonRuns(), std::vector<std::string>{"Contribution Moved"});
    d.page->GlueEnd(*line, visio::visEnd, *b);
    EXPECT_EQ(d.app->TakePendingAddonRuns(), std::vector<std::string>{"Contribution Moved"});

    // Undo takes back the end glue: the end returns to its drawn x of 2.5, and because it moved,
    // the add-on is queued again.
    d.app->Undo();
    EXPECT_EQ(line->Connects()->Count(), 1);
    EXPECT_EQ(line->Cells("EndX")->ResultIU(), 2.5);
    EXPECT_EQ(d.app->TakePendingAddonRuns(), std::vector<std::string>{"Contribution Moved"});
    EXPECT_EQ(d.app->undos(), 1);
    d.app->Undo();
    EXPECT_EQ(line->Connects()->Count(), 0);
    // Both glues are undone, so nothing is left to undo and Undo throws. With failUndo set, Undo
    // throws even when there is something to undo.
    EXPECT_THROW(d.app->Undo(), AutomationError);
    d.app->failUndo = true;
    d.page->GlueEnd(*line, visio::visBegin, *a);
    EXPECT_THROW(d.app->Undo(), AutomationError);
    // A change that moves nothing queues nothing.
    d.app->TakePendingAddonRuns();
    // Changing X1 moves neither end, so NoteChanges queues no add-on.
    line->Cells("Geometry1.X1")->SetResultIU(0.5);
    d.app->NoteChanges();
    EXPECT_TRUE(d.app->TakePendingAddonRuns().empty());
}

TEST(MemoryVisio, GroupsAndUngroupsTheSelection)
{
    Drawing d;
    auto a = d.Node("A", 1.5, 9.5);
    auto b = d.Node("B", 3.5, 8.5);
    auto window = d.app->ActiveWindow();
    // Grouping needs a selection.
    EXPECT_THROW(window->Group(), AutomationError);
    window->Select(*a, visio::visSelect);
    window->Select(*b, visio::visSelect);
    window->Group();
    auto shapes = d.page->Shapes();
    ASSERT_EQ(shapes->Count(), 1);
    auto group = shapes->Item(1);
    EXPECT_EQ(group->Type(), visio::visTypeGroup);
    // A spans x 1 to 2 and y 9 to 10, and B spans x 3 to 4 and y 8 to 9. The group therefore spans
    // x 1 to 4 (Width 3) and y 8 to 10, with PinY 9.
    EXPECT_EQ(group->Cells("Width")->ResultIU(), 3);
    EXPECT_EQ(group->Cells("PinY")->ResultIU(), 9);
    EXPECT_EQ(d.app->activeWindow()->selectedNames(), std::vector<std::string>{group->Name()});
    // Names stay unique with the members inside the group.
    group->SetName("A");
    // "A" is still used by the member inside the group, so the group's ID is appended to its name.
    EXPECT_EQ(group->Name(), "A." + std::to_string(group->ID()));

    auto selection = window->Selection();
    // Ungrouping puts the members back on the page and selects them. A second Ungroup finds no
    // group in the selection and throws.
    selection->Ungroup();
    EXPECT_EQ(d.app->activeWindow()->selectedNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(shapes->Count(), 2);
    EXPECT_THROW(window->Selection()->Ungroup(), AutomationError);
}

TEST(MemoryVisio, SavingWritesTheDrawingAndClearsItsChanges)
{
    kelvo::test::TempDir dir;
    Drawing d;
    d.Node("A", 1, 1);
    EXPECT_FALSE(d.document->Saved());
    EXPECT_THROW(d.document->Save(), AutomationError);  // Save As cancelled
    d.document->saveAsPath = (dir / "Flow.vsd").string();
    d.document->Save();
    EXPECT_TRUE(d.document->Saved());
    EXPECT_EQ(d.document->FullName(), d.document->saveAsPath);
    // The written file holds one "shape <name>" line for the drawing's only shape.
    EXPECT_EQ(kelvo::test::ReadFile(d.document->saveAsPath), "shape A\n");
    d.page->DrawRectangle(0, 0, 1, 1);
    EXPECT_FALSE(d.document->Saved());
    // The page is 11 inches high until failPaperHeight makes the read throw.
    EXPECT_EQ(d.document->PaperHeight(visio::visInches), 11);
    d.document->failPaperHeight = true;
    EXPECT_THROW(d.document->PaperHeight(visio::visInches), AutomationError);
}

TEST(MemoryVisio, ToolbarsAreCopiedChangedAndInstalled)
{
    kelvo::test::TempDir dir;
    const std::string icon = (dir / "b.ico").string();
    kelvo::test::WriteFile(icon, std::string("\0\0\1\0\1\0", 6));
    kelvo::test::WriteFile(dir / "b.bmp", "BM");
    Drawing d;
    auto ui = d.app->BuiltInToolbars(visio::visToolBarBuiltIn);
    EXPECT_THROW(ui->ToolbarSets()->ItemAtID(99), AutomationError);
    auto toolbar = ui->ToolbarSets()->ItemAtID(visio::visUIObjSetDrawing)->Toolbars()->Add();
    toolbar->SetName("Kelvo");
    auto item = toolbar->ToolbarItems()->AddAt(0);
    item->SetAddOnName("Create Kelvo Tile");
    item->IconFileName(icon);
    // The toolbar has one item, so position 5 is out of range. A .bmp file is refused as an icon.
    EXPECT_THROW(toolbar->ToolbarItems()->AddAt(5), AutomationError);
    EXPECT_THROW(item->IconFileName((dir / "b.bmp").string()), AutomationError);
    // No custom toolbars are installed until SetCustomToolbars. After that, the toolbar is found
    // by its set ID and name, together with its item's add-on and icon.
    EXPECT_EQ(d.app->customToolbars(), nullptr);
    d.app->SetCustomToolbars(ui);
    const auto installed = d.app->customToolbars()->Find(visio::visUIObjSetDrawing, "Kelvo");
    ASSERT_NE(installed, nullptr);
    ASSERT_EQ(installed->items.size(), 1u);
    EXPECT_EQ(installed->items[0]->addOnName, "Create Kelvo Tile");
    EXPECT_EQ(installed->items[0]->iconFile, icon);
    // Each copy of the built-in toolbars is new.
    EXPECT_EQ(std::dynamic_pointer_cast<MemoryUIObject>(d.app->BuiltInToolbars(0))->Find(2, "Kelvo"), nullptr);
}
