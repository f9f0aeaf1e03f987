// Filling the NE trees from a real store into real tree widgets.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTimer>

#include <map>
#include <utility>

#include "desktop/store/Desktop.h"
#include "desktop/store/NERecords.h"
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/frame/ShellDropTarget.h"
#include "desktop/ui/trees/tests/TreesFixture.h"

using desktop::components::TTreeNode;

namespace {

// Work(Alpha(Deep(Deeper)),Beta) plus rows no tree shows: a past version, an
// NE taken out of the cabinet view (level -1) and its child.
struct WorkCabinet {
    explicit WorkCabinet(TreesFixture& f)
    {
        work = f.AddNE("Work", 0, 0);
        alpha = f.AddNE("Alpha", 1, work);
        beta = f.AddNE("Beta", 1, work);
        const int past = f.AddNE("Past", 1, work);
        f.SetNEField(past, "stop_time", 45000.5);
        removed = f.AddNE("Removed", -1, work);
        f.AddNE("Under removed", 2, removed);
        deep = f.AddNE("Deep", 2, alpha);
        deeper = f.AddNE("Deeper", 3, deep);
    }
    int work, alpha, beta, removed, deep, deeper;
};

}  // namespace

TEST(NETrees, CabinetTreeShowsTheWholeCabinetOfADeepNEAndSelectsIt)
{
    TreesFixture f;
    const WorkCabinet c(f);
    FillNETree(f.Views(), 3, kCabTreeIndex, c.deeper, c.deeper, true);

    auto& tree = f.Tree(0);
    EXPECT_EQ(TreesFixture::Dump(tree), "Work(Alpha(Deep(Deeper)),Beta)");
    EXPECT_EQ(tree.NE_Id(), c.work);
    EXPECT_EQ(TreesFixture::SelectedText(tree), "Deeper");
    TTreeNode* deeper = FindNENode(&tree, c.deeper);
    ASSERT_NE(deeper, nullptr);
    EXPECT_TRUE(deeper->Parent()->Expanded() && deeper->Parent()->Parent()->Expanded());
    EXPECT_EQ(tree.GetFirstNode()->ImageIndex(), kCabinetImage);
    EXPECT_EQ(NodeNE(deeper)->Parent_Id, c.deep);
    // The cabinet tree always fills the tile list, for the NE asked for, and keeps the tab.
    EXPECT_EQ(f.tileListFills, std::vector<int>{c.deeper});
    EXPECT_EQ(f.CabinetTileList(), std::make_pair(c.deeper, kCabTreeIndex));
    EXPECT_EQ(f.Cabinets().TileListTitle->text(), "Deeper");
    EXPECT_EQ(f.Desk().SettingVars.Cabinet_Last, 3);
    EXPECT_EQ(f.Views().UpOneLevelTree, kCabTreeIndex);
    EXPECT_EQ(tree.contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST(NETrees, ConfigurationPanelsShowAnNEInOnePanelOnly)
{
    TreesFixture f;
    const WorkCabinet c(f);
    FillNETree(f.Views(), 0, 6, c.alpha, c.deep, false);
    EXPECT_EQ(TreesFixture::Dump(f.Tree(6)), "Alpha(Deep(Deeper))");
    EXPECT_EQ(TreesFixture::SelectedText(f.Tree(6)), "Deep");
    EXPECT_TRUE(f.Cabinets().WindowsDragnDropTree[0]->Enabled());

    // The same NE in panel 2 empties panel 1; a fill told to skip the tile grid leaves it.
    FillNETree(f.Views(), 0, 7, c.alpha, c.alpha, true);
    EXPECT_EQ(TreesFixture::Dump(f.Tree(7)), "Alpha(Deep(Deeper))");
    EXPECT_EQ(TreesFixture::Dump(f.Tree(6)), "");
    EXPECT_EQ(f.Tree(6).NE_Id(), 0);
    EXPECT_FALSE(f.Cabinets().WindowsDragnDropTree[0]->Enabled());
    EXPECT_TRUE(f.Cabinets().WindowsDragnDropTree[1]->Enabled());
    EXPECT_EQ(f.tileListFills, std::vector<int>{c.alpha});
    // A fill that skips the tile list leaves it without an NE.
    EXPECT_EQ(f.CabinetTileList(), std::make_pair(-1, 6));

    // A spill tree fills no tile list, and its line keeps the NE it shows.
    f.Spill().FillSpillLine(c.beta, 2, false);
    FillNETree(f.Views(), 0, 2, c.beta, c.beta, false);
    EXPECT_EQ(TreesFixture::Dump(f.Tree(2)), "Beta");
    EXPECT_EQ(f.Spill().Lines[1].NE, c.beta);
    EXPECT_EQ(f.Spill().Lines[1].Title->property("Tag").toInt(), c.beta);
    EXPECT_EQ(f.tileListFills.size(), 1u);
}

TEST(NETrees, AnNETheTreeCannotShowLeavesItEmpty)
{
    TreesFixture f;
    const WorkCabinet c(f);
    const int past = f.AddNE("Earlier", 1, c.work);
    f.SetNEField(past, "stop_time", 44000.0);
    for (int root : {999999, c.removed, past}) {
        SCOPED_TRACE(root);
        FillNETree(f.Views(), 0, 8, c.alpha, c.alpha, true);
        FillNETree(f.Views(), 0, 8, root, root, false);
        EXPECT_EQ(TreesFixture::Dump(f.Tree(8)), "");
        EXPECT_EQ(f.Tree(8).NE_Id(), 0);
        EXPECT_FALSE(f.Cabinets().WindowsDragnDropTree[2]->Enabled());
        EXPECT_EQ(f.Tree(8).contextMenuPolicy(), Qt::NoContextMenu);
    }
    EXPECT_TRUE(f.tileListFills.empty());
}

TEST(NETrees, ParentCyclesAndMissingParentsEndTheWalk)
{
    TreesFixture f;
    const int cabinet = f.AddNE("Cabinet", 0, 0);
    const int x = f.AddNE("X", 1, cabinet);
    const int y = f.AddNE("Y", 2, x);
    f.SetNEField(x, "Parent_Id", y);  // X and Y now hang below each other
    const int orphan = f.AddNE("Orphan", 2, 987654);
    const int z = f.AddNE("Z", 3, orphan);

    const struct {
        int tree;
        int root;
        const char* dump;
    } cases[] = {
        {0, y, "X(Y)"},             // the climb stops where it would come round again
        {6, x, "X(Y)"},             // the walk down skips X below Y
        {0, z, "Orphan(Z)"},        // the climb stops below a parent that is not there
        {0, cabinet, "Cabinet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dump);
        FillNETree(f.Views(), 0, c.tree, c.root, c.root, true);
        EXPECT_EQ(TreesFixture::Dump(f.Tree(c.tree)), c.dump);
    }
    std::vector<int> ids;
    CollectSubtreeIds(f.Desk(), x, ids);
    EXPECT_EQ(ids, std::vector<int>{y});
}

TEST(NETrees, SubtreeFillStopsAtTheDepthLimit)
{
    TreesFixture f;
    const int cabinet = f.AddNE("C", 0, 0);
    const int a = f.AddNE("A", 1, cabinet);
    const int b = f.AddNE("B", 2, a);
    f.AddNE("D", 3, b);
    const struct {
        int limit;
        const char* dump;
    } cases[] = {{1, "C(A)"}, {2, "C(A(B))"}, {kNETreeDepthLimit, "C(A(B(D)))"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        auto& tree = f.Tree(9);
        tree.ClearItems();
        TTreeNode* root = tree.AddChild(nullptr, "C", TNENode{"C", cabinet, 0});
        FillNESubtree(f.Views(), root, cabinet, 9, c.limit);
        EXPECT_EQ(TreesFixture::Dump(tree), c.dump);
    }
}

TEST(NETrees, AFillThatRanWhileEventsWereHandledGivesWayToTheOuterOne)
{
    TreesFixture f;
    const WorkCabinet c(f);
    // A fill of the same tree waits in the event queue and runs during the pause.
    bool nested = false;
    QTimer::singleShot(0, &f.Cabinets(), [&] {
        nested = true;
        FillNETree(f.Views(), 0, 10, c.beta, c.beta, true);
    });
    FillNETree(f.Views(), 0, 10, c.alpha, c.deeper, true);
    EXPECT_TRUE(nested);
    EXPECT_EQ(TreesFixture::Dump(f.Tree(10)), "Alpha(Deep(Deeper))");
    EXPECT_EQ(f.Tree(10).NE_Id(), c.alpha);
    EXPECT_EQ(TreesFixture::SelectedText(f.Tree(10)), "Deeper");
}

TEST(NETrees, RefreshRefillsTheOtherTreesThatHoldTheNE)
{
    TreesFixture f;
    const WorkCabinet c(f);
    FillNETree(f.Views(), 0, 0, c.work, c.work, false);
    FillNETree(f.Views(), 0, 6, c.alpha, c.alpha, true);
    FillNETree(f.Views(), 0, 7, c.beta, c.beta, true);
    FillNETree(f.Views(), 0, 3, c.deep, c.deep, true);
    f.AddNE("New", 3, c.deep);
    f.tileListFills.clear();

    RefreshTreesShowingNE(f.Views(), c.deep, 6);
    EXPECT_EQ(TreesFixture::Dump(f.Tree(0)), "Work(Alpha(Deep(Deeper,New)),Beta)");
    EXPECT_EQ(TreesFixture::SelectedText(f.Tree(0)), "Deep");
    EXPECT_EQ(TreesFixture::Dump(f.Tree(3)), "Deep(Deeper,New)");
    EXPECT_EQ(TreesFixture::Dump(f.Tree(6)), "Alpha(Deep(Deeper))");  // the tree left out
    EXPECT_EQ(TreesFixture::Dump(f.Tree(7)), "Beta");
    EXPECT_EQ(f.tileListFills, std::vector<int>{c.work});  // for its root
    EXPECT_EQ(f.CabinetTileList(), std::make_pair(c.work, kCabTreeIndex));
}

TEST(NETrees, PurgeTakesListedNEsOutOfTheOtherViews)
{
    TreesFixture f;
    const WorkCabinet c(f);
    FillNETree(f.Views(), 0, 0, c.work, c.work, false);
    FillNETree(f.Views(), 0, 6, c.alpha, c.alpha, true);
    FillNETree(f.Views(), 0, 7, c.deep, c.deep, true);
    FillNETree(f.Views(), 0, 1, c.deep, c.deep, true);
    FillNETree(f.Views(), 0, 2, c.beta, c.beta, true);

    {
        const TActingTree acting(f.Views(), 6);
        emit f.Desk().Events().NEsRemoved({c.deep, c.deeper});
    }
    EXPECT_EQ(TreesFixture::Dump(f.Tree(0)), "Work(Alpha,Beta)");
    EXPECT_EQ(TreesFixture::Dump(f.Tree(6)), "Alpha(Deep(Deeper))");  // the command's own tree
    EXPECT_EQ(TreesFixture::Dump(f.Tree(7)), "");
    EXPECT_EQ(f.Tree(7).NE_Id(), 0);
    EXPECT_EQ(f.Tree(1).NE_Id(), 0);  // the spill line of Deep
    EXPECT_EQ(TreesFixture::Dump(f.Tree(2)), "Beta");
}

TEST(NETrees, TheTreesFollowTheStoresEvents)
{
    TreesFixture f;
    const WorkCabinet c(f);
    f.Cabinets().LoadCabinetList(true);
    FillNETree(f.Views(), 0, 6, c.alpha, c.alpha, true);
    FillNETree(f.Views(), 0, 7, c.deep, c.deep, true);
    FillNETree(f.Views(), 0, 8, c.beta, c.beta, true);

    // Changes made by the store's procedures alone, as another part of the
    // program makes them: every tree that shows the NEs follows.
    const int fresh = CreateNE(f.Desk(), "Fresh", 3, c.deep);
    EXPECT_EQ(TreesFixture::Dump(f.Tree(0)), "Work(Alpha(Deep(Deeper,Fresh)),Beta)");
    EXPECT_EQ(TreesFixture::Dump(f.Tree(6)), "Alpha(Deep(Deeper,Fresh))");
    EXPECT_EQ(TreesFixture::Dump(f.Tree(7)), "Deep(Deeper,Fresh)");

    RenameNE(f.Desk(), c.deep, "Shallow");
    RenameNE(f.Desk(), c.work, "Office");
    EXPECT_EQ(TreesFixture::Dump(f.Tree(6)), "Alpha(Shallow(Deeper,Fresh))");
    EXPECT_EQ(NodeNE(FindNENode(&f.Tree(7), c.deep))->name, "Shallow");
    EXPECT_EQ(f.Tabs(), std::vector<std::string>{"Office"});

    ASSERT_TRUE(DeleteNEs(f.Desk(), {fresh}, "Fresh"));
    EXPECT_EQ(TreesFixture::Dump(f.Tree(0)), "Office(Alpha(Shallow(Deeper)),Beta)");
    EXPECT_EQ(TreesFixture::Dump(f.Tree(7)), "Shallow(Deeper)");

    // Deep deleted alone: Deeper takes its place; the panel it rooted is emptied.
    ASSERT_TRUE(DeleteNEAlone(f.Desk(), c.deep, c.alpha, "Shallow", {c.deeper}));
    EXPECT_EQ(TreesFixture::Dump(f.Tree(0)), "Office(Alpha(Deeper),Beta)");
    EXPECT_EQ(TreesFixture::Dump(f.Tree(6)), "Alpha(Deeper)");
    EXPECT_EQ(f.Tree(7).NE_Id(), 0);

    // Beta taken out of the cabinet view.
    ASSERT_EQ(RemoveNEFromCabinetView(f.Desk(), c.beta), TRemoveFromCabinet::Removed);
    EXPECT_EQ(TreesFixture::Dump(f.Tree(0)), "Office(Alpha(Deeper))");
    EXPECT_EQ(f.Tree(8).NE_Id(), 0);

    // A new cabinet gets its tab.
    CreateNE(f.Desk(), "Archive", 0, 0);
    EXPECT_EQ(f.Tabs(), (std::vector<std::string>{"Office", "Archive"}));
}

namespace {

// Each node's caption, its NE's id and parent as "caption:parentCaption", in
// the tree's order, after checking that the node's record names the node's
// own parent.
std::vector<std::string> NodesWithParents(desktop::components::TKelvoTreeView& tree, const std::map<int, std::string>& names)
{
    std::vector<std::string> out;
    for (TTreeNode* node = tree.GetFirstNode(); node; node = node->GetNext()) {
        const TNENode* ne = NodeNE(node);
        if (!ne)
            return {"a node without its NE"};
        const auto name = names.find(ne->ID);
        if (name == names.end() || node->Text().toStdString() != name->second || ne->name != name->second)
            return {"a node whose caption is not its NE's: " + node->Text().toStdString()};
        if (node->Parent() && NodeNEId(node->Parent()) != ne->Parent_Id)
            return {"a node under another parent than its NE's: " + name->second};
        out.push_back(name->second + ":" + (node->Parent() ? node->Parent()->Text().toStdString() : std::string()));
    }
    return out;
}

}  // namespace

TEST(NETrees, AFillListsEveryNEUnderItsParentInTheOrderTheyWereMade)
{
    // NEs in the order they are made: name, level, parent's name ("" for a cabinet).
    struct TNE {
        const char* name;
        int level;
        const char* parent;
    };
    const struct {
        const char* what;
        std::vector<TNE> nes;
        const char* root;
        std::vector<std::string> expected;
    } cases[] = {
        {"siblings keep the order they were made in, not their names' order",
         {{"Cab", 0, ""}, {"Zeta", 1, "Cab"}, {"Alpha", 1, "Cab"}, {"Mid", 1, "Cab"}},
         "Cab",
         {"Cab:", "Zeta:Cab", "Alpha:Cab", "Mid:Cab"}},
        {"children made between other NEs still come under their own parents",
         {{"Cab", 0, ""}, {"A", 1, "Cab"}, {"B", 1, "Cab"}, {"A1", 2, "A"}, {"B1", 2, "B"}, {"A2", 2, "A"},
          {"A1x", 3, "A1"}, {"C", 1, "Cab"}},
         "Cab",
         {"Cab:", "A:Cab", "A1:A", "A1x:A1", "A2:A", "B:Cab", "B1:B", "C:Cab"}},
        {"a deep NE asked for fills the whole cabinet that holds it",
         {{"Top", 0, ""}, {"L1", 1, "Top"}, {"L2", 2, "L1"}, {"L3", 3, "L2"}, {"Side", 1, "Top"}, {"Side2", 2, "Side"}},
         "L3",
         {"Top:", "L1:Top", "L2:L1", "L3:L2", "Side:Top", "Side2:Side"}},
    };
    for (const auto& c : cases) {
        TreesFixture f;
        std::map<std::string, int> ids;
        std::map<int, std::string> names;
        for (const TNE& ne : c.nes) {
            const int id = f.AddNE(ne.name, ne.level, *ne.parent ? ids.at(ne.parent) : 0);
            ids[ne.name] = id;
            names[id] = ne.name;
        }
        FillNETree(f.Views(), 0, kCabTreeIndex, ids.at(c.root), ids.at(c.root), true);
        auto& tree = f.Tree(kCabTreeIndex);
        EXPECT_EQ(NodesWithParents(tree, names), c.expected) << c.what;
        EXPECT_EQ(tree.ItemCount(), static_cast<int>(c.expected.size())) << c.what;
        EXPECT_EQ(TreesFixture::SelectedText(tree), c.root) << c.what;
        // A second fill of the same tree gives the same nodes.
        FillNETree(f.Views(), 0, kCabTreeIndex, ids.at(c.root), ids.at(c.root), true);
        EXPECT_EQ(NodesWithParents(tree, names), c.expected) << c.what << " (filled again)";
    }
}
