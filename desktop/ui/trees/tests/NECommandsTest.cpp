// The NE commands on the selected node of a tree: new, rename and delete.
#include <gtest/gtest.h>

#include <utility>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/trees/NECommands.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/tests/TreesFixture.h"
#include "platform/db/DatabaseError.h"

using desktop::components::TKelvoTreeView;

namespace {

// The one message every command shows when no node is selected; it must be the only dialog text
// and must appear before any name is asked for.
constexpr const char* kSelectFirst = "Select a Knowledge Element first";

// Work(Alpha(X(C1(G1),C2)),Beta), X and G1 with a tile each; tree 0 shows
// the cabinet, tree 6 Alpha, tree 7 C1 and spill line 1 X.
struct Cabinet {
    // AddNE takes name, level and parent id, and each level here is one more than its parent's,
    // with the cabinet at level 0 under parent 0. All rows and tiles exist before any tree is
    // filled, so each fill shows the whole shape without a refresh.
    explicit Cabinet(TreesFixture& f)
    {
        work = f.AddNE("Work", 0, 0);
        alpha = f.AddNE("Alpha", 1, work);
        x = f.AddNE("X", 2, alpha);
        c1 = f.AddNE("C1", 3, x);
        g1 = f.AddNE("G1", 4, c1);
        c2 = f.AddNE("C2", 3, x);
        beta = f.AddNE("Beta", 1, work);
        xTile = f.store.AddTile(x, "x.doc");
        g1Tile = f.store.AddTile(g1, "g1.doc");
        f.Cabinets().LoadCabinetList(true);
        FillNETree(f.Views(), 0, 6, alpha, x, true);
        FillNETree(f.Views(), 0, 7, c1, c1, true);
        FillNETree(f.Views(), 0, 1, x, x, true);
        // The fills above can record tile-list fills, so the list is cleared and a test sees only
        // the fills its own command causes.
        f.tileListFills.clear();
    }
    // Ids handed out by the store. xTile and g1Tile let the deletion tests count which tiles
    // survive.
    int work, alpha, x, c1, g1, c2, beta, xTile, g1Tile;
};

// The text NERow gives for an unlocked row. For example, Row("Fresh", 4, 12) is "Fresh|4|12|open".
// Locked rows end in "locked" instead.
std::string Row(const std::string& name, int level, int parent)
{
    return name + "|" + std::to_string(level) + "|" + std::to_string(parent) + "|open";
}

}  // namespace

TEST(NECommands, CommandsNeedASelectedNE)
{
    // Pointers to members let one loop body check all three actions, each in a fresh fixture.
    QAction* views::TCabinetPage::* const commands[] = {&views::TCabinetPage::CreateanewKnowledgeElemeent1,
                                                        &views::TCabinetPage::RenamethisKnowledgeElement1,
                                                        &views::TCabinetPage::DeletethisKnowledgeElement1};
    for (QAction* views::TCabinetPage::* const command : commands) {
        TreesFixture f;
        const Cabinet c(f);
        f.Tree(6).SetSelected(nullptr);
        // A name is queued so that a command that wrongly asked for one would consume it; inputs()
        // staying empty proves no prompt opened.
        f.dialogs.QueueInput("Typed");
        f.TriggerOn(f.Cabinets().*command, f.Tree(6));
        EXPECT_EQ(f.dialogs.texts(), std::vector<std::string>{kSelectFirst});
        EXPECT_TRUE(f.dialogs.inputs().empty());
        // Alpha still has its single child X, so nothing was created, renamed or deleted.
        EXPECT_EQ(f.CountRows(f.Data().NESearch, "Parent_Id", c.alpha), 1);
        EXPECT_EQ(TreesFixture::Dump(f.Tree(6)), "Alpha(X(C1(G1),C2))");
    }
}

TEST(NECommands, ANewNEGoesOneLevelBelowTheSelectedNE)
{
    TreesFixture f;
    const Cabinet c(f);
    // C1 is at level 3, so a child made below it must get level 4 and parent C1.
    f.Tree(6).SetSelected(FindNENode(&f.Tree(6), c.c1));
    // This blank answer is recorded as the first prompt, which is why the checks below read
    // inputs()[1].
    f.dialogs.QueueInput("   ");
    f.TriggerOn(f.Cabinets().CreateanewKnowledgeElemeent1, f.Tree(6));
    EXPECT_EQ(f.CountRows(f.Data().NESearch, "Parent_Id", c.c1), 1);  // a blank name makes nothing

    f.dialogs.QueueInput("Fresh");
    f.TriggerOn(f.Cabinets().CreateanewKnowledgeElemeent1, f.Tree(6));
    ASSERT_EQ(f.dialogs.inputs().size(), 2u);
    EXPECT_EQ(f.dialogs.inputs()[1].caption, "New Knowledge Element Name");
    EXPECT_EQ(f.dialogs.inputs()[1].prompt, "Knowledge Element Name");
    // A new name's prompt opens empty, unlike rename, which opens with the current name.
    EXPECT_EQ(f.dialogs.inputs()[1].value, "");
    // The command selects the node it adds, so the new id is read from tree 6's selection.
    const int fresh = NodeNEId(f.Tree(6).Selected());
    EXPECT_EQ(f.NERow(fresh), Row("Fresh", 4, c.c1));
    EXPECT_EQ(TreesFixture::Dump(f.Tree(6)), "Alpha(X(C1(G1,Fresh),C2))");
    // The new node is clicked: the tile list shows it.
    EXPECT_EQ(f.CabinetTileList(), std::make_pair(fresh, 6));
    // The other trees that show C1 are filled again, with it selected.
    EXPECT_EQ(TreesFixture::Dump(f.Tree(0)), "Work(Alpha(X(C1(G1,Fresh),C2)),Beta)");
    EXPECT_EQ(TreesFixture::Dump(f.Tree(7)), "C1(G1,Fresh)");
    EXPECT_EQ(TreesFixture::SelectedText(f.Tree(0)), "C1");
    EXPECT_TRUE(f.dialogs.texts().empty());
}

TEST(NECommands, LockedNEsAreNeitherRenamedNorDeleted)
{
    // cabinet chooses whether the cabinet itself or only Fixed is locked; rename chooses the
    // command. Deleting a locked cabinet still uses the Knowledge Element wording.
    const struct {
        bool cabinet;
        bool rename;
        const char* message;
    } cases[] = {
        {false, true, "Sorry, this Knowledge Element is locked and cannot be renamed"},
        {false, false, "Sorry, this Knowledge Element is locked and cannot be deleted"},
        {true, true, "Sorry, this Cabinet is locked and cannot be renamed"},
        {true, false, "Sorry, this Knowledge Element is locked and cannot be deleted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        TreesFixture f;
        // The fourth argument marks the row locked: Fixed always is, the cabinet only in the
        // cabinet cases.
        const int cabinet = f.AddNE("Cabinet", 0, 0, c.cabinet);
        const int fixed = f.AddNE("Fixed", 1, cabinet, true);
        f.AddNE("Inside", 2, fixed);
        f.Cabinets().LoadCabinetList(true);
        f.Tree(0).SetSelected(FindNENode(&f.Tree(0), c.cabinet ? cabinet : fixed));
        // An input, an Ok answer and a dependants choice are all queued so that any prompt would
        // go ahead; the checks below show none was used.
        f.dialogs.QueueInput("Other name");
        f.dialogs.QueueAnswer(platform::vcl::Answer::Ok);
        f.dependantsAnswers.push_back(2);
        if (c.rename)
            f.TriggerOn(f.Cabinets().RenamethisKnowledgeElement1, f.Tree(0));
        else
            f.TriggerOn(f.Cabinets().DeletethisKnowledgeElement1, f.Tree(0));
        EXPECT_EQ(f.dialogs.texts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(f.dialogs.inputs().empty());
        EXPECT_EQ(f.dependantsAsked, 0);
        // The locked row keeps its name, level and parent.
        EXPECT_EQ(f.NERow(fixed), "Fixed|1|" + std::to_string(cabinet) + "|locked");
        EXPECT_EQ(TreesFixture::Dump(f.Tree(0)), "Cabinet(Fixed(Inside))");
    }
}

TEST(NECommands, ARenamedNETakesItsNameEverywhere)
{
    TreesFixture f;
    const Cabinet c(f);
    const std::string alphaId = std::to_string(c.alpha);
    // Desk and bench items with the NE kind and Alpha's id must follow the rename; the tile item
    // with the same id must keep its caption.
    TreesFixture::AddItem(f.deskItems, dkNE, alphaId, "Alpha");
    TreesFixture::AddItem(f.deskItems, dkTile, alphaId, "A tile");  // a tile, not the NE
    TreesFixture::AddItem(f.benchItems, dkNE, alphaId, "Alpha");
    // The first node of tree 6 is Alpha, the root of that panel.
    f.Tree(6).SetSelected(f.Tree(6).GetFirstNode());

    f.dialogs.QueueInput("Alpha 2");
    f.TriggerOn(f.Cabinets().RenamethisKnowledgeElement1, f.Tree(6));
    ASSERT_EQ(f.dialogs.inputs().size(), 1u);
    EXPECT_EQ(f.dialogs.inputs()[0].value, "Alpha");
    EXPECT_EQ(f.NERow(c.alpha), Row("Alpha 2", 1, c.work));
    EXPECT_EQ(TreesFixture::Dump(f.Tree(6)), "Alpha 2(X(C1(G1),C2))");
    EXPECT_EQ(TreesFixture::Dump(f.Tree(0)), "Work(Alpha 2(X(C1(G1),C2)),Beta)");
    EXPECT_EQ(NodeNE(FindNENode(&f.Tree(0), c.alpha))->name, "Alpha 2");
    EXPECT_EQ(f.deskItems.Item(1).Caption, "Alpha 2");
    EXPECT_EQ(f.deskItems.Item(2).Caption, "A tile");
    EXPECT_EQ(f.benchItems.Item(1).Caption, "Alpha 2");
    EXPECT_EQ(f.captionChanges, (std::vector<std::pair<bool, int>>{{false, 1}, {true, 1}}));
    EXPECT_EQ(f.renamedNEs, (std::vector<std::pair<int, std::string>>{{c.alpha, "Alpha 2"}}));
    // substr(11) skips the first 11 characters of the log line, so only the message is compared.
    EXPECT_EQ(f.Desk().ActivityLogLines.back().substr(11), "Renamed NE Id: " + alphaId + " to Alpha 2");

    // The same name again renames nothing; a name edited in place needs no question.
    f.dialogs.QueueInput("Alpha 2");
    // Only one rename is recorded after the same name is given again.
    f.TriggerOn(f.Cabinets().RenamethisKnowledgeElement1, f.Tree(6));
    EXPECT_EQ(f.renamedNEs.size(), 1u);
    // RenameTreeNE renames the selected node directly. With an unchanged name it is a no-op, and
    // with a new one it renames without asking, so the input count stays at two.
    RenameTreeNE(f.Desk(), &f.Tree(6), "Alpha 2");
    EXPECT_EQ(f.renamedNEs.size(), 1u);
    RenameTreeNE(f.Desk(), &f.Tree(6), "Alpha 3");
    EXPECT_EQ(f.dialogs.inputs().size(), 2u);
    EXPECT_EQ(f.NERow(c.alpha), Row("Alpha 3", 1, c.work));

    // A cabinet is renamed as a cabinet: its tab and grid row follow, its list entry does not.
    f.Tree(0).SetSelected(f.Tree(0).GetFirstNode());
    f.dialogs.QueueInput("Office");
    f.TriggerOn(f.Cabinets().RenamethisKnowledgeElement1, f.Tree(0));
    EXPECT_EQ(f.dialogs.inputs().back().caption, "New Cabinet Name");
    EXPECT_EQ(f.dialogs.inputs().back().prompt, "Cabinet Name");
    EXPECT_EQ(f.dialogs.inputs().back().value, "Work");
    EXPECT_EQ(f.Tabs(), std::vector<std::string>{"Office"});
    EXPECT_EQ(f.Cabinets().CabGrid.Cells(0, 0), "Office");
    EXPECT_EQ(f.Desk().CabinetNames, std::vector<std::string>{"Work"});
    EXPECT_TRUE(f.dialogs.texts().empty());
}

TEST(NECommands, DeletingAnNEWithChildrenOffersThreeChoices)
{
    const struct {
        int choice;
        // The choice is fed through dependantsAnswers: 0 keeps everything, 1 deletes X alone and
        // lifts its descendants, 2 deletes X with its whole subtree.
        const char* tree6;
        const char* tree0;
        const char* tree7;
        const char* spillTree1;  // spill line 1 shows X
    } cases[] = {
        {0, "Alpha(X(C1(G1),C2))", "Work(Alpha(X(C1(G1),C2)),Beta)", "C1(G1)", "X(C1(G1),C2)"},
        {1, "Alpha(C1(G1),C2)", "Work(Alpha(C1(G1),C2),Beta)", "C1(G1)", ""},
        {2, "Alpha", "Work(Alpha,Beta)", "", ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.choice);
        TreesFixture f;
        const Cabinet c(f);
        f.dependantsAnswers.push_back(k.choice);
        // No node is selected here; the command acts on X, which the fixture's fill of tree 6
        // selected.
        f.TriggerOn(f.Cabinets().DeletethisKnowledgeElement1, f.Tree(6));
        EXPECT_EQ(f.dependantsAsked, 1);
        EXPECT_EQ(TreesFixture::Dump(f.Tree(6)), k.tree6);
        EXPECT_EQ(TreesFixture::Dump(f.Tree(0)), k.tree0);
        EXPECT_EQ(TreesFixture::Dump(f.Tree(7)), k.tree7);
        EXPECT_EQ(TreesFixture::Dump(f.Tree(1)), k.spillTree1);
        EXPECT_TRUE(f.dialogs.texts().empty());
        // X's tile plus G1's tile: 2 when kept, 1 when only X goes, 0 when the subtree goes.
        const int tiles = f.CountRows(f.Data().TileSearch, "Parent_id", c.x)
                          + f.CountRows(f.Data().TileSearch, "Parent_id", c.g1);
        switch (k.choice) {
        case 0:
            EXPECT_EQ(f.NERow(c.x), Row("X", 2, c.alpha));
            EXPECT_EQ(tiles, 2);
            break;
        case 1:
            // X and its tile go; its descendants rise a level, its children hang below Alpha.
            EXPECT_EQ(f.NERow(c.x), "");
            EXPECT_EQ(f.NERow(c.c1), Row("C1", 2, c.alpha));
            EXPECT_EQ(f.NERow(c.c2), Row("C2", 2, c.alpha));
            EXPECT_EQ(f.NERow(c.g1), Row("G1", 3, c.c1));
            EXPECT_EQ(tiles, 1);
            EXPECT_EQ(NodeNE(FindNENode(&f.Tree(0), c.c1))->Parent_Id, c.alpha);
            EXPECT_EQ(TreesFixture::SelectedText(f.Tree(6)), "Alpha");
            break;
        case 2:
            for (int id : {c.x, c.c1, c.g1, c.c2})
                EXPECT_EQ(f.NERow(id), "") << id;
            EXPECT_EQ(tiles, 0);
            // The node before X is selected and clicked: the tile list shows it.
            EXPECT_EQ(f.CabinetTileList(), std::make_pair(c.alpha, 6));
            break;
        }
    }
}

TEST(NECommands, AnNEWithoutChildrenGoesWithoutAQuestion)
{
    TreesFixture f;
    const Cabinet c(f);
    // C2 has no children, so the dependants question is skipped, and dependantsAsked stays 0.
    f.Tree(6).SetSelected(FindNENode(&f.Tree(6), c.c2));
    f.TriggerOn(f.Cabinets().DeletethisKnowledgeElement1, f.Tree(6));
    EXPECT_EQ(f.dependantsAsked, 0);
    EXPECT_EQ(f.NERow(c.c2), "");
    EXPECT_EQ(TreesFixture::Dump(f.Tree(6)), "Alpha(X(C1(G1)))");
    EXPECT_EQ(TreesFixture::SelectedText(f.Tree(6)), "G1");  // the node before the deleted one
    EXPECT_EQ(TreesFixture::Dump(f.Tree(0)), "Work(Alpha(X(C1(G1))),Beta)");

    // The root of a panel: the panel is emptied.
    f.Tree(7).SetSelected(FindNENode(&f.Tree(7), c.g1));
    f.TriggerOn(f.Cabinets().DeletethisKnowledgeElement1, f.Tree(7));
    f.Tree(7).SetSelected(f.Tree(7).GetFirstNode());
    f.TriggerOn(f.Cabinets().DeletethisKnowledgeElement1, f.Tree(7));
    EXPECT_EQ(f.NERow(c.c1), "");
    EXPECT_EQ(TreesFixture::Dump(f.Tree(7)), "");
    // An emptied panel resets its NE id to 0.
    EXPECT_EQ(f.Tree(7).NE_Id(), 0);
    EXPECT_EQ(TreesFixture::Dump(f.Tree(6)), "Alpha(X)");
}

TEST(NECommands, ADeletionTheStoreRefusesChangesNothing)
{
    for (int choice : {1, 2}) {
        SCOPED_TRACE(choice);
        TreesFixture f;
        const Cabinet c(f);
        // The last row each choice deletes is refused.
        const int refused = choice == 1 ? c.x : c.c2;
        {
            // The refusal lasts only for the command, inside this block; the reads below run after
            // it is lifted.
            const RefuseNEDeletion refuse(f.Data(), refused, "database is locked");
            f.dependantsAnswers.push_back(choice);
            f.TriggerOn(f.Cabinets().DeletethisKnowledgeElement1, f.Tree(6));
        }

        // The message names the NE the command acted on, even when the refused row was C2; "\r"
        // joins the two lines of one dialog text.
        EXPECT_EQ(f.dialogs.texts(), std::vector<std::string>{
                                         "The Knowledge Element X could not be deleted; nothing was changed.\r"
                                         "Cannot delete from table Address: database is locked"});
        // Every row, parent link and tile is as before, so a refused deletion changes nothing,
        // even for rows deleted before the refused one.
        EXPECT_EQ(f.NERow(c.x), Row("X", 2, c.alpha));
        EXPECT_EQ(f.NERow(c.c1), Row("C1", 3, c.x));
        EXPECT_EQ(f.NERow(c.g1), Row("G1", 4, c.c1));
        EXPECT_EQ(f.CountRows(f.Data().TileSearch, "ID", c.g1Tile), 1);
        EXPECT_EQ(f.CountRows(f.Data().TileSearch, "ID", c.xTile), 1);
        EXPECT_EQ(TreesFixture::Dump(f.Tree(6)), "Alpha(X(C1(G1),C2))");
    }
}
