// Tying a results-chain node to the desktop program's current knowledge
// element, and asking the desktop program to open it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addins/visio/ResultsChain.h"
#include "addins/visio/tests/VisioAddonScene.h"

using namespace visio_test;
namespace vis = platform::office::visio;
using platform::office::MemoryPage;
using platform::office::MemoryShape;
using Lines = std::vector<std::string>;
using Shape = std::shared_ptr<MemoryShape>;

namespace {

// The expected dialog texts, in the "<caption>: <text>" form that Messages() reports, built from
// the add-on's own constants.
const std::string kSelectSingle = std::string("Selection Error: ") + addins::visio::kSelectSingleObject;
const std::string kNotValid = std::string("Selection Error: ") + addins::visio::kNotAKelvoObject;

}  // namespace

// Associates an Initiative placed between two Outcomes with element 4711, named "Water supply".
// The add-on groups the node with a picture and a label and stores the id and name on the group.
// It moves both Contributions' glue from the node to the group. Afterwards the group stands in for
// the node in traces and refuses a second association.
TEST(VisioAssociation, TheNodeIsGroupedWithTheKelvoMarkAndItsElementsName)
{
    VisioAddonScene scene;
    VisioAddonScene::SetDdeValue("Id", "4711");
    VisioAddonScene::SetDdeValue("Name", "Water supply");
    const Shape source = scene.PlaceNode(6, 1.5, 9.5);
    const Shape node = scene.PlaceNode(5, 4.5, 9.5);
    const Shape target = scene.PlaceNode(6, 7.5, 9.5);
    const Shape in = scene.Connect(source, node);
    const Shape out = scene.Connect(node, target);
    scene.SelectOnly({node});
    scene.host.Run(4);

    EXPECT_TRUE(scene.host.dialogs.messages().empty());
    // The group is the shape added last to the page.
    const Shape group = scene.Page()->shapes().back();
    EXPECT_EQ(group->state().type, vis::visTypeGroup);
    // Visio gives the group a name of its own, the node inside holding "Initiative".
    EXPECT_EQ(group->name(), "Initiative." + std::to_string(group->id()));
    EXPECT_EQ(group->state().data1, "4711");
    EXPECT_EQ(group->state().data2, "Water supply");
    EXPECT_EQ(group->formula("LockGroup"), "1");
    ASSERT_EQ(group->state().members.size(), 3u);
    const Shape member = scene.Page()->ById(group->state().members[0]);
    const Shape picture = scene.Page()->ById(group->state().members[1]);
    const Shape label = scene.Page()->ById(group->state().members[2]);
    EXPECT_EQ(member, node);
    EXPECT_EQ(picture->state().kind, "picture");
    EXPECT_EQ(picture->value("PinX"), 4.5);
    // With the node at (4.5, 9.5), the picture is centred at x 4.5 and its pin lies half its width
    // above y 9, which is also the label's centre line.
    EXPECT_NEAR(picture->value("PinY"), 9 + picture->value("Width") / 2, 1e-9);
    EXPECT_EQ(picture->formula("LockSelect"), "1");
    EXPECT_EQ(label->state().kind, "rectangle");
    // The label is a 1 by 0.2 text box with no line and no fill, and it cannot be selected or
    // edited on its own.
    EXPECT_NEAR(label->value("Width"), 1, 1e-9);
    EXPECT_NEAR(label->value("Height"), 0.2, 1e-9);
    EXPECT_NEAR(label->value("PinY"), 9, 1e-9);
    EXPECT_EQ(label->state().text, "Water supply");
    EXPECT_EQ(label->state().lineStyle, "None");
    EXPECT_EQ(label->state().fillStyle, "None");
    EXPECT_EQ(label->formula("LockTextEdit"), "1");
    EXPECT_EQ(label->formula("LockSelect"), "1");

    // The group is a node of its own, which also opens its element.
    EXPECT_EQ(group->state().help, scene.programs + "/Pexo_Visio.hlp!#1001");
    ASSERT_EQ(group->rows(vis::visSectionConnectionPts).size(), 1u);
    const auto& actions = group->rows(vis::visSectionAction);
    ASSERT_EQ(actions.size(), 3u);
    Lines menus;
    for (const auto& row : actions)
        menus.push_back(row.formulas.at(vis::visActionMenu) + " " + row.formulas.at(vis::visActionAction));
    EXPECT_EQ(menus, (Lines{"=\"Forward Analysis\" = RUNADDON(\"Trace Path Forward\")",
                            "=\"Open with the Kelvo\" = RUNADDON(\"Open with the Kelvo\")",
                            "=\"Backward Analysis\" = RUNADDON(\"Trace Path Backward\")"}));

    // The contributions are glued to the group now, at the end that lay on the node.
    EXPECT_EQ(in->gluedAt(vis::visEnd), group);
    EXPECT_EQ(in->gluedAt(vis::visBegin), source);
    EXPECT_EQ(out->gluedAt(vis::visBegin), group);
    EXPECT_EQ(out->gluedAt(vis::visEnd), target);
    // A forward trace from the source runs through the group, so all five shapes are selected in
    // path order.
    scene.host.visio->activeWindow()->SetSelection({source->id()});
    scene.host.Run(10);
    EXPECT_EQ(scene.host.visio->activeWindow()->selectedNames(),
              (Lines{source->name(), in->name(), group->name(), out->name(), target->name()}));

    // An associated node is a group: it cannot be associated again.
    scene.SelectOnly({group});
    scene.host.Run(4);
    EXPECT_EQ(scene.Messages(), Lines{kSelectSingle});
}

// Nothing selected, two nodes, and a plain rectangle each give the same informational message and
// add no shape. A single node with no DDE values stored gets element id "99".
TEST(VisioAssociation, OnlyASingleNodeCanBeAssociated)
{
    VisioAddonScene scene;
    const Shape a = scene.PlaceNode(6, 1.5, 9.5);
    const Shape b = scene.PlaceNode(7, 4.5, 9.5);
    const auto other = std::dynamic_pointer_cast<MemoryShape>(scene.Page()->DrawRectangle(5, 5, 6, 6));
    const struct {
        const char* name;
        std::vector<Shape> selected;
    } cases[] = {{"nothing", {}}, {"two nodes", {a, b}}, {"not a node", {other}}};
    for (const auto& c : cases) {
        scene.host.dialogs.clear();
        scene.SelectOnly(c.selected);
        // The shape count is taken before the run, so the check below shows that a failed
        // association adds nothing.
        const auto before = scene.Page()->shapes().size();
        scene.host.Run(4);
        EXPECT_EQ(scene.Messages(), Lines{kSelectSingle}) << c.name;
        EXPECT_EQ(scene.host.dialogs.messages().at(0).icon, platform::vcl::Icon::Information);
        EXPECT_EQ(scene.Page()->shapes().size(), before) << c.name;
    }
    // Without the machine hive's values the element reads as "99".
    scene.SelectOnly({b});
    scene.host.dialogs.clear();
    scene.host.Run(4);
    EXPECT_TRUE(scene.host.dialogs.messages().empty());
    EXPECT_EQ(scene.Page()->shapes().back()->state().data1, "99");
}

// Open (ordinal 13) sends "2\r<id>" over DDE for a single associated node. With no desktop program
// running, it says so. A bad selection, or a stored id that is too long or holds a CR, is refused
// and nothing is sent.
TEST(VisioAssociation, OpeningSendsTheStoredIdToTheDesktopProgram)
{
    VisioAddonScene scene;
    VisioAddonScene::SetDdeValue("Id", "4711");
    const Shape node = scene.PlaceNode(6, 1.5, 9.5);
    scene.SelectOnly({node});
    scene.host.Run(4);
    const Shape group = scene.Page()->shapes().back();
    const auto other = std::dynamic_pointer_cast<MemoryShape>(scene.Page()->DrawRectangle(5, 5, 6, 6));

    // No desktop program runs yet.
    scene.SelectOnly({group});
    // The desktop side has not started yet, so the request cannot be delivered.
    scene.host.Run(13);
    EXPECT_EQ(scene.Messages(), Lines{std::string("Selection Error: ") + addins::visio::kKelvoNotRunning});

    // Starts the desktop side in its own process. If ready() were false, the cases below would
    // prove nothing, so the ASSERT stops the test.
    DesktopRequests desktop;
    ASSERT_TRUE(desktop.ready());
    const struct {
        const char* name;
        std::vector<Shape> selected;
        std::string id;  // the id stored on the group first
        const char* says;  // null: sent
    } cases[] = {
        {"a single shape that is no node", {other}, "4711", kNotValid.c_str()},
        {"nothing", {}, "4711", kSelectSingle.c_str()},
        {"two shapes", {group, other}, "4711", kSelectSingle.c_str()},
        {"an id too long for a request", {group}, std::string(253, '7'), kNotValid.c_str()},
        {"an id with a line break", {group}, "47\r11", kNotValid.c_str()},
        {"the associated node", {group}, "4711", nullptr},
    };
    for (const auto& c : cases) {
        scene.host.dialogs.clear();
        // The id is rewritten on the group before every case, so the last case runs with 4711
        // again.
        group->mutableState().data1 = c.id;
        scene.SelectOnly(c.selected);
        scene.host.Run(13);
        EXPECT_EQ(scene.Messages(), c.says ? Lines{c.says} : Lines{}) << c.name;
    }
    // Only the one request that could be sent arrived.
    EXPECT_EQ(desktop.Wait(1), Lines{"2\\r4711"});
}
