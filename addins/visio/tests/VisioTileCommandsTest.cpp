// The add-on's tile commands for the whole drawing and for a selection, run
// by the Visio test host: what they save and group in the drawing, the
// questions they ask, the link files they leave in the drag-in folder and
// the requests that reach the desktop program's DDE side.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "addins/visio/VisioAddon.h"
#include "addins/visio/tests/VisioAddonScene.h"

namespace fs = std::filesystem;
using namespace visio_test;
namespace vis = platform::office::visio;
using platform::vcl::Answer;
using platform::vcl::Buttons;
using platform::vcl::Icon;
using Lines = std::vector<std::string>;

namespace {

// This is the tile name of LocalTime(2002, 2, 3, 14, 5, 9), which the tests below set as the
// host's time.
const char* const kName = "Pexo_02Feb 3140509";

// Messages are logged as "caption: text", and the caption of the copy-or-link question is the
// drawing's file name.
std::string Question(const char* text) { return std::string("Flow.vsd: ") + text; }

// Rectangles on the drawing's page, selected in the window in this order.
std::vector<std::shared_ptr<platform::office::MemoryShape>> SelectShapes(VisioAddonScene& scene,
                                                                          const std::vector<std::string>& names)
{
    std::vector<std::shared_ptr<platform::office::MemoryShape>> shapes;
    // The rectangles are half a unit square and laid out one unit apart. Touch follows each rename
    // so the page records the change.
    double x = 1;
    for (const auto& name : names) {
        auto shape = std::dynamic_pointer_cast<platform::office::MemoryShape>(
            scene.Page()->DrawRectangle(x, 10, x + 0.5, 9.5));
        shape->mutableState().name = name;
        scene.Page()->Touch();
        scene.host.visio->activeWindow()->Select(*shape, vis::visSelect);
        shapes.push_back(shape);
        x += 1;
    }
    // The file is written and the drawing marked saved after selecting, so the command starts from
    // an unchanged drawing and counts its own saves from zero.
    scene.drawing->WriteFile();
    scene.drawing->MarkSaved();
    return shapes;
}

Lines SelectionLinkFile(const VisioAddonScene& scene, const std::string& name, const char* isImport)
{
    // These are the expected lines of a selection's link file. Unlike a chart's file, it has a
    // Selection line with the tile name.
    return {"[General]",
            "Type = Visio_Selection",
            "DocumentName = Flow.vsd",
            "DocumentFolder = " + scene.charts,
            "IsASelection = True",
            "Selection = " + name,
            std::string("IsImport = ") + isImport};
}

}  // namespace

TEST(VisioTileCommands, ChartTileIsCopiedOrLinkedAsAnswered)
{
    DesktopRequests desktop;
    ASSERT_TRUE(desktop.ready());
    const struct {
        Answer answer;
        const char* isImport;  // null: cancelled
    } cases[] = {{Answer::Cancel, nullptr}, {Answer::Yes, "True"}, {Answer::No, "False"}};
    Lines requests;
    for (const auto& c : cases) {
        VisioAddonScene scene;
        scene.host.localTime = LocalTime(2002, 2, 3, 14, 5, 9);
        scene.host.dialogs.QueueAnswer(c.answer);
        // Ordinal 1 is the chart tile command. The queued answer goes to its copy-or-link
        // question.
        scene.host.Run(1);

        EXPECT_EQ(scene.Messages(), Lines{Question(addins::visio::kChartQuestion)});
        const auto& question = scene.host.dialogs.messages().at(0);
        EXPECT_EQ(question.buttons, Buttons::YesNoCancel);
        EXPECT_EQ(question.icon, Icon::Question);
        // The question is Yes/No/Cancel, uses the question icon, and stays on top.
        EXPECT_TRUE(question.topmost);
        if (!c.isImport) {
            EXPECT_TRUE(scene.LinkFiles().empty());
            continue;
        }
        EXPECT_EQ(scene.LinkFiles(), Lines{std::string(kName) + ".PEXO"});
        EXPECT_EQ(scene.LinkFileLines(kName),
                  (Lines{"[General]", "Type = Visio_Link", "DocumentName = Flow.vsd",
                         "DocumentFolder = " + scene.charts, "IsASelection = False",
                         std::string("IsImport = ") + c.isImport}));
        requests.push_back(std::string("1\\r") + kName);
    }
    // The runs are sequential, so the two requests from the Yes and No cases arrive in that order.
    EXPECT_EQ(desktop.Wait(requests.size()), requests);
}

TEST(VisioTileCommands, ChartIsSavedFirstAndMustHaveAFile)
{
    const struct {
        const char* name;
        // A fullName that starts with '/' is placed under the charts folder. Any other fullName is
        // a name that was never saved to a file.
        const char* fullName;  // relative to the charts folder, or a bare name never saved
        bool changed;
        const char* saveAs;    // where the Save As puts it; "" cancels
        int saves;
        const char* asked;     // the file name in the question; null: told to save first
    } cases[] = {
        {"saved", "/Flow.vsd", false, "", 0, "Flow.vsd"},
        {"changed", "/Flow.vsd", true, "", 1, "Flow.vsd"},
        {"never saved", "Drawing1", true, "/New Flow.vsd", 1, "New Flow.vsd"},
        {"never saved, Save As cancelled", "Drawing1", true, "", 0, nullptr},
        {"saved file gone", "/Gone.vsd", false, "", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VisioAddonScene scene;
        const bool named = c.fullName[0] == '/';
        auto drawing = scene.host.visio->AddDocument(named ? scene.charts + c.fullName : c.fullName);
        // Only Flow.vsd gets a file on disk. Gone.vsd has a full name but no file, which is the
        // "saved file gone" case.
        if (std::string(c.fullName) == "/Flow.vsd")
            drawing->WriteFile();
        drawing->page()->DrawRectangle(1, 1, 2, 2);
        if (!c.changed)
            drawing->MarkSaved();
        // An empty saveAsPath makes the Save As cancel.
        drawing->saveAsPath = *c.saveAs ? scene.charts + c.saveAs : "";
        // Cancel answers the question if it comes, so no case may leave a link file.
        scene.host.dialogs.QueueAnswer(Answer::Cancel);
        scene.host.Run(1);

        // Only a changed drawing, or a never-saved one whose Save As succeeds, is saved, and only
        // once. A clean drawing is not saved again.
        EXPECT_EQ(drawing->saves(), c.saves);
        if (c.asked) {
            EXPECT_EQ(scene.Messages(), Lines{std::string(c.asked) + ": " + addins::visio::kChartQuestion});
        } else {
            // Without a file to name, the command asks the user to save first under the caption
            // "Chart Name", with the information icon.
            EXPECT_EQ(scene.Messages(), Lines{"Chart Name: Please save your chart first"});
            EXPECT_EQ(scene.host.dialogs.messages().at(0).icon, Icon::Information);
        }
        EXPECT_TRUE(scene.LinkFiles().empty());
    }
}

TEST(VisioTileCommands, SeveralShapesAreGroupedNamedAndSavedBeforeTheQuestion)
{
    DesktopRequests desktop;
    ASSERT_TRUE(desktop.ready());
    const struct {
        Answer answer;
        const char* isImport;  // null: cancelled
    } cases[] = {{Answer::Cancel, nullptr}, {Answer::Yes, "True"}};
    Lines requests;
    for (const auto& c : cases) {
        VisioAddonScene scene;
        scene.host.localTime = LocalTime(2002, 2, 3, 14, 5, 9);
        SelectShapes(scene, {"Pump", "Valve", "Tank"});
        // Ordinal 3 is the selection command. Ok answers the grouping question, and the case's
        // answer then goes to the copy-or-link question.
        scene.host.dialogs.QueueAnswer(Answer::Ok);
        scene.host.dialogs.QueueAnswer(c.answer);
        scene.host.Run(3);

        EXPECT_EQ(scene.Messages(), (Lines{std::string("Kelvo Selection: ") + addins::visio::kGroupQuestion,
                                           Question(addins::visio::kSnapshotQuestion)}));
        // The grouping question offers only OK and Cancel.
        EXPECT_EQ(scene.host.dialogs.messages().at(0).buttons, Buttons::OkCancel);
        // The three shapes are one group named with the tile name, saved
        // before the copy-or-link question, whatever its answer.
        const auto shapes = scene.Page()->shapes();
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0]->name(), kName);
        EXPECT_EQ(shapes[0]->state().type, vis::visTypeGroup);
        EXPECT_EQ(shapes[0]->state().members.size(), 3u);
        // The group is saved exactly once, before the second question, so even the cancelled case
        // leaves a saved drawing.
        EXPECT_EQ(scene.drawing->saves(), 1);
        EXPECT_TRUE(scene.drawing->saved());
        // The file on disk holds the group under the tile name, which shows the save happened
        // after the rename.
        EXPECT_NE(kelvo::test::ReadFile(scene.charts + "/Flow.vsd").find(std::string("shape ") + kName),
                  std::string::npos);
        if (!c.isImport) {
            EXPECT_TRUE(scene.LinkFiles().empty());
            continue;
        }
        EXPECT_EQ(scene.LinkFileLines(kName), SelectionLinkFile(scene, kName, c.isImport));
        requests.push_back(std::string("1\\r") + kName);
    }
    EXPECT_EQ(desktop.Wait(requests.size()), requests);
}

TEST(VisioTileCommands, CancelledGroupingLeavesTheDrawingAlone)
{
    VisioAddonScene scene;
    SelectShapes(scene, {"Pump", "Valve"});
    scene.host.dialogs.QueueAnswer(Answer::Cancel);
    scene.host.Run(3);
    // After a cancelled grouping, both shapes stay apart. The drawing is not saved, and no second
    // question follows.
    EXPECT_EQ(scene.Page()->shapes().size(), 2u);
    EXPECT_EQ(scene.drawing->saves(), 0);
    EXPECT_EQ(scene.host.dialogs.messages().size(), 1u);
    EXPECT_TRUE(scene.LinkFiles().empty());

    // Nothing selected: nothing can be grouped, and no shape is renamed.
    scene.host.visio->activeWindow()->DeselectAll();
    scene.host.dialogs.clear();
    // Ok to grouping with nothing selected leads to the kNothingToGroup message and not to the
    // copy-or-link question.
    scene.host.dialogs.QueueAnswer(Answer::Ok);
    scene.host.Run(3);
    EXPECT_EQ(scene.Messages(), (Lines{std::string("Kelvo Selection: ") + addins::visio::kGroupQuestion,
                                       std::string("Kelvo Selection: ") + addins::visio::kNothingToGroup}));
    // The second shape keeps its own name, so nothing was renamed.
    EXPECT_EQ(scene.Page()->shapes().at(1)->name(), "Valve");
    EXPECT_EQ(scene.drawing->saves(), 0);
    EXPECT_TRUE(scene.LinkFiles().empty());
}

TEST(VisioTileCommands, OneSelectedShapeGivesItsNameOrItsGroupTheTileName)
{
    // 300 characters is longer than the 252 a request may carry, so such a name cannot be sent as
    // it is.
    const std::string longName(300, 'x');
    const struct {
        const char* name;
        std::string shape;   // the selected shape's name
        bool group;          // the selected shape is a group of two
        std::string tile;    // the tile's name
    } cases[] = {
        {"plain shape", "Pump", false, "Pump"},
        {"plain shape with a blank", "Pump 2", false, "Pump 2"},
        {"group", "Sheet.9", true, kName},
        {"name with a slash", "In/Out", false, kName},
        {"name with a line break", "Pump\rTank", false, kName},
        {"name too long for a request", longName, false, kName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VisioAddonScene scene;
        scene.host.localTime = LocalTime(2002, 2, 3, 14, 5, 9);
        if (c.group) {
            SelectShapes(scene, {"A", "B"});
            // Grouping two selected shapes makes one group. Marking the drawing saved afterwards
            // means the later save count starts from the command.
            scene.host.visio->activeWindow()->Group();
            scene.drawing->MarkSaved();
        } else {
            SelectShapes(scene, {c.shape});
        }
        scene.host.dialogs.QueueAnswer(Answer::No);
        scene.host.Run(3);

        // No grouping question for one shape.
        EXPECT_EQ(scene.Messages(), Lines{Question(addins::visio::kSnapshotQuestion)});
        const auto shapes = scene.Page()->shapes();
        ASSERT_EQ(shapes.size(), 1u);
        // Plain names, with or without a blank, stay as the tile name. A group, a slash, a line
        // break or an over-long name is replaced by the time-based tile name.
        EXPECT_EQ(shapes[0]->name(), c.tile);
        EXPECT_EQ(shapes[0]->state().type, c.group ? vis::visTypeGroup : vis::visTypeShape);
        // The drawing is saved once in every case, including when the name is kept.
        EXPECT_EQ(scene.drawing->saves(), 1);
        EXPECT_EQ(scene.LinkFiles(), Lines{c.tile + ".PEXO"});
        EXPECT_EQ(scene.LinkFileLines(c.tile), SelectionLinkFile(scene, c.tile, "False"));
    }
}

TEST(VisioTileCommands, TilesMadeWithinOneSecondHaveTheirOwnNames)
{
    VisioAddonScene scene;
    // The time is fixed, so all three runs produce the same base name. Hour 9 appears as "09" and
    // day 3 as " 3", giving "Pexo_02Feb 3090509".
    scene.host.localTime = LocalTime(2002, 2, 3, 9, 5, 9);
    for (int i = 0; i < 3; ++i) {
        scene.host.dialogs.QueueAnswer(Answer::No);
        scene.host.Run(1);
    }
    // The first file keeps the plain name, and later ones get "_2" and "_3", so no link file is
    // overwritten.
    EXPECT_EQ(scene.LinkFiles(),
              (Lines{"Pexo_02Feb 3090509.PEXO", "Pexo_02Feb 3090509_2.PEXO", "Pexo_02Feb 3090509_3.PEXO"}));
}
