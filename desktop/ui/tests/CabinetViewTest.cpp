// The cabinet view's commands as a user reaches them in the running window:
// the "Cabinets" menu and tool buttons, and the NE menu of a right-clicked
// tree node, on a real store.
#include <QFontMetrics>
#include <QScrollArea>
#include <QScrollBar>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/StringGrid.h"
#include "desktop/store/NERecords.h"
#include "desktop/store/NERows.h"
#include "desktop/store/SavedLists.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/ui/viewers/TileViewers.h"
#include "desktop/ui/tests/FrameFixture.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/SpillPage.h"
#include "desktop/ui/trees/tests/TreeGestures.h"

using desktop::components::TKelvoTreeView;
using desktop::components::TTreeNode;

namespace {

class CabinetViewTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        Form().SwitchView(ViewId::Cabinets);
    }

    views::TCabinetPage& Page() { return Cabinets(); }

    // The id of the live NE of that name; 0 for none.
    int NEOf(const std::string& name)
    {
        const TNERows rows = TNERows::Read(Desk());
        for (const TNERow& row : rows.Rows())
            if (row.name == name && row.Live())
                return row.ID;
        return 0;
    }

    std::optional<TNERow> Row(int id) { return LocateNERow(Desk(), id); }

    // The nodes of a tree as "Root(Child(Grandchild),Child)".
    static std::string TreesDump(TKelvoTreeView& tree)
    {
        const std::function<std::string(QTreeWidgetItem*)> dump = [&](QTreeWidgetItem* item) {
            std::string text = item->text(0).toStdString();
            if (item->childCount() > 0) {
                text += "(";
                for (int i = 0; i < item->childCount(); ++i)
                    text += (i ? "," : "") + dump(item->child(i));
                text += ")";
            }
            return text;
        };
        return tree.topLevelItemCount() > 0 ? dump(tree.topLevelItem(0)) : "";
    }

    // A right-click on the node of the NE in the tree, as the window system
    // delivers it: the press, then the context-menu request.
    void RightClick(TKelvoTreeView* tree, int neId)
    {
        TTreeNode* node = FindNENode(tree, neId);
        ASSERT_NE(node, nullptr) << "no node of NE " << neId;
        ASSERT_TRUE(kelvo::test::RightClickNode(tree, node, Page().PopupNETree));
    }

    // Right-clicks the node and picks the menu item.
    void Choose(TKelvoTreeView* tree, int neId, QAction* item)
    {
        RightClick(tree, neId);
        ASSERT_TRUE(item->isVisible()) << item->text().toStdString();
        Page().PopupNETree->hide();
        item->trigger();
    }

    // A left click on the node of the NE.
    void LeftClick(TKelvoTreeView* tree, int neId)
    {
        TTreeNode* node = FindNENode(tree, neId);
        ASSERT_NE(node, nullptr) << "no node of NE " << neId;
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(node).center());
    }

    // Renames a node in place: F2 on the selected node opens its editor, the
    // text is typed over the old one and Return ends the edit. False when no
    // editor opened.
    bool EditInPlace(TKelvoTreeView* tree, int neId, const QString& text)
    {
        TTreeNode* node = FindNENode(tree, neId);
        if (!node)
            return false;
        QLineEdit* editor = kelvo::test::StartEditingNode(tree, node);
        if (!editor)
            return false;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        return true;
    }

    // Saves a configuration row with NEs in its boxes ("Box" + row + column);
    // its id (given, or a new one when 0).
    int SaveConfiguration(const std::string& name, const std::vector<std::pair<std::string, int>>& boxes, int id = 0)
    {
        auto& config = Desk().Data().CabConfig;
        config.Append();
        if (id != 0)
            config.FieldByName("ID").SetAsInteger(id);
        config.FieldByName("ConfigName").SetAsString(name);
        for (const auto& [box, ne] : boxes)
            config.FieldByName(box).SetAsInteger(ne);
        config.Post();
        return config.FieldByName("ID").AsInteger();
    }

    // Appends a tile to an NE; its id.
    int AddTile(int neId, const std::string& name, int fileType)
    {
        auto& tiles = Desk().Data().TileSearch;
        tiles.Append();
        tiles.FieldByName("Parent_id").SetAsInteger(neId);
        tiles.FieldByName("file_long_name").SetAsString(name);
        tiles.FieldByName("Alias").SetAsString(name);
        tiles.FieldByName("file_type").SetAsInteger(fileType);
        tiles.FieldByName("Order").SetAsInteger(1);
        tiles.Post();
        return tiles.FieldByName("ID").AsInteger();
    }


    // Creates an NE below a node of the cabinet tree through the NE menu.
    int NewNEBelow(int parentId, const std::string& name)
    {
        dialogs_.QueueInput(name);
        Choose(Page().CabTree, parentId, Page().CreateanewKnowledgeElemeent1);
        return NEOf(name);
    }
};

TEST_F(CabinetViewTest, NewCabinetFromTheMenuAndTheButtonAddsARowAndATab)
{
    QTabBar* tabs = Page().TabControlCabinets;
    const int before = tabs->count();
    dialogs_.QueueInput(std::string("Alpha"));
    Find("MenuNewCabinet")->trigger();
    ASSERT_EQ(tabs->count(), before + 1);
    EXPECT_EQ(tabs->tabText(before), "Alpha");
    EXPECT_EQ(tabs->currentIndex(), before);
    const int alpha = NEOf("Alpha");
    ASSERT_NE(alpha, 0);
    EXPECT_EQ(Row(alpha)->level, 0);
    EXPECT_EQ(Page().CabTree->NE_Id(), alpha);  // the new cabinet shows in the cabinet tree
    ASSERT_FALSE(dialogs_.inputs().empty());
    EXPECT_EQ(dialogs_.inputs().back().caption, "New Cabinet Name");

    // A blank name or a cancelled question makes nothing.
    for (std::optional<std::string> answer : {std::optional<std::string>("   "), std::optional<std::string>()}) {
        dialogs_.QueueInput(answer);
        QTest::mouseClick(Page().NewCabinet, Qt::LeftButton);
        EXPECT_EQ(tabs->count(), before + 1);
    }
    EXPECT_EQ(NEOf("   "), 0);
}

TEST_F(CabinetViewTest, RenameAndDeleteCabinetActOnTheCurrentTab)
{
    QTabBar* tabs = Page().TabControlCabinets;
    const int before = tabs->count();
    dialogs_.QueueInput(std::string("Alpha"));
    QTest::mouseClick(Page().NewCabinet, Qt::LeftButton);
    const int alpha = NEOf("Alpha");
    ASSERT_NE(alpha, 0);

    dialogs_.QueueInput(std::string("Beta"));
    Find("MenuRenameCabinet")->trigger();
    EXPECT_EQ(Row(alpha)->name, "Beta");
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Beta");

    dialogs_.QueueAnswer(platform::vcl::Answer::Ok);
    QTest::mouseClick(Page().DeleteCabinet, Qt::LeftButton);
    EXPECT_FALSE(Row(alpha).has_value());
    EXPECT_EQ(tabs->count(), before);
}

TEST_F(CabinetViewTest, NEMenuCreatesAndRemovesNEsFromTheCabinetOnly)
{
    TKelvoTreeView* tree = Page().CabTree;
    const int cabinet = tree->NE_Id();
    ASSERT_NE(cabinet, 0);
    const int topic = NewNEBelow(cabinet, "Topic");
    ASSERT_NE(topic, 0);
    EXPECT_EQ(Row(topic)->Parent_Id, cabinet);
    EXPECT_EQ(Page().CurrentNETree, tree);
    const int detail = NewNEBelow(topic, "Detail");
    ASSERT_NE(detail, 0);

    // Removing keeps the row with level -1; its child keeps its level; no tree shows it.
    Choose(tree, topic, Page().RemovefromCabinetView1);
    ASSERT_TRUE(Row(topic).has_value());
    EXPECT_EQ(Row(topic)->level, -1);
    EXPECT_EQ(Row(detail)->level, 2);
    EXPECT_EQ(FindNENode(tree, topic), nullptr);
    Find("Refresh1")->trigger();
    for (int i = kCabTreeIndex; i <= kLastConfigTree; ++i) {
        if (TKelvoTreeView* shown = NETree(Trees(), i)) {
            EXPECT_EQ(FindNENode(shown, topic), nullptr) << "tree " << i;
        }
    }

    // A cabinet is refused before anything changes: its node stays.
    dialogs_.clear();
    Choose(tree, cabinet, Page().RemovefromCabinetView1);
    EXPECT_EQ(dialogs_.last(), "Cabinets cannot be removed, only deleted");
    EXPECT_EQ(Row(cabinet)->level, 0);
    EXPECT_NE(FindNENode(tree, cabinet), nullptr);
}

TEST_F(CabinetViewTest, NEMenuRenamesAndDeletes)
{
    TKelvoTreeView* tree = Page().CabTree;
    const int topic = NewNEBelow(tree->NE_Id(), "Topic");
    ASSERT_NE(topic, 0);
    dialogs_.QueueInput(std::string("Subject"));
    Choose(tree, topic, Page().RenamethisKnowledgeElement1);
    EXPECT_EQ(Row(topic)->name, "Subject");
    EXPECT_EQ(FindNENode(tree, topic)->text(0), "Subject");

    Choose(tree, topic, Page().DeletethisKnowledgeElement1);
    EXPECT_FALSE(Row(topic).has_value());
    EXPECT_EQ(FindNENode(tree, topic), nullptr);
}

TEST_F(CabinetViewTest, CutCopyAndPasteChangeNothingInTheStore)
{
    TKelvoTreeView* tree = Page().CabTree;
    Page().CopyNE->setVisible(true);  // the item is hidden in the menu; its handler is still the view's

    // A locked NE is neither cut nor copied.
    const int bench = NEOf("My Bench");
    ASSERT_NE(bench, 0);
    const struct {
        QAction* item;
        const char* message;
    } locked[] = {
        {Page().CutNE, "Sorry, this Knowledge Element is locked and cannot be Cut"},
        {Page().CopyNE, "Sorry, this Knowledge Element is locked and cannot be Copied"},
    };
    for (const auto& c : locked) {
        SCOPED_TRACE(c.message);
        dialogs_.clear();
        Choose(tree, bench, c.item);
        EXPECT_EQ(dialogs_.last(), c.message);
        EXPECT_FALSE(Page().PasteNE->isVisible());
    }

    // A cabinet of the user's own (the program's own cabinet is locked) is not cut.
    dialogs_.QueueInput(std::string("Alpha"));
    Find("MenuNewCabinet")->trigger();
    const int cabinet = NEOf("Alpha");
    ASSERT_EQ(tree->NE_Id(), cabinet);
    dialogs_.clear();
    Choose(tree, cabinet, Page().CutNE);
    EXPECT_EQ(dialogs_.last(), "Sorry, Cabinets cannot be Cut");
    EXPECT_FALSE(Page().PasteNE->isVisible());

    const int topic = NewNEBelow(cabinet, "Topic");
    ASSERT_NE(topic, 0);
    dialogs_.clear();
    Choose(tree, topic, Page().CopyNE);
    EXPECT_TRUE(dialogs_.texts().empty());
    Choose(tree, cabinet, Page().PasteNE);
    EXPECT_EQ(dialogs_.last(), "paste a copy of Topic\rCurrently in development");
    EXPECT_FALSE(Page().PasteNE->isVisible());
    EXPECT_EQ(Page().NEClipboardId, topic);  // the clipboard keeps its NE

    dialogs_.clear();
    Choose(tree, topic, Page().CutNE);
    Choose(tree, cabinet, Page().PasteNE);
    EXPECT_TRUE(dialogs_.texts().empty());
    EXPECT_FALSE(Page().PasteNE->isVisible());
    EXPECT_EQ(Row(topic)->Parent_Id, cabinet);
    EXPECT_EQ(Row(topic)->level, 1);
}

TEST_F(CabinetViewTest, ClearThisPanelIsOfferedOnConfigurationTreesOnly)
{
    TKelvoTreeView* panel = Page().CabConfigTree[0];
    const int cabinet = Page().CabTree->NE_Id();
    FillNETree(Trees(), Page().TabControlCabinets->currentIndex(), kFirstConfigTree, cabinet, cabinet, true);
    ASSERT_EQ(panel->NE_Id(), cabinet);

    RightClick(Page().CabTree, cabinet);
    EXPECT_FALSE(Page().ClearthisNETree->isVisible());
    Page().PopupNETree->hide();

    Choose(panel, cabinet, Page().ClearthisNETree);
    EXPECT_EQ(panel->NE_Id(), 0);
    EXPECT_EQ(panel->topLevelItemCount(), 0);
    EXPECT_EQ(Page().CurrentNETree, Page().CabTree);
    EXPECT_EQ(Row(cabinet)->level, 0);
}

TEST_F(CabinetViewTest, ClickListsTheNETilesOnceOnly)
{
    TKelvoTreeView* tree = Page().CabTree;
    const int topic = NewNEBelow(tree->NE_Id(), "Topic");
    const int other = NewNEBelow(tree->NE_Id(), "Other");
    ASSERT_NE(other, 0);
    LeftClick(tree, topic);
    EXPECT_EQ(Page().TileList.NE, topic);
    EXPECT_EQ(Page().CurrentNETree, tree);
    EXPECT_EQ(Trees().UpOneLevelTree, kCabTreeIndex);

    // The list of the NE already listed is not filled again.
    auto* grid = Page().CabGridTiles;
    ASSERT_GE(grid->RowCount(), 2);
    grid->SetCells(4, 1, "marker");
    LeftClick(tree, topic);
    EXPECT_EQ(grid->Cells(4, 1), "marker");
    LeftClick(tree, other);
    EXPECT_EQ(Page().TileList.NE, other);
    EXPECT_NE(grid->Cells(4, 1), "marker");
}

TEST_F(CabinetViewTest, InPlaceRenameTrimsAndKeepsTheOldNameWhenRefused)
{
    TKelvoTreeView* tree = Page().CabTree;
    const int cabinet = tree->NE_Id();
    const int topic = NewNEBelow(cabinet, "Topic");
    ASSERT_NE(topic, 0);

    ASSERT_TRUE(EditInPlace(tree, topic, "  X "));
    EXPECT_EQ(Row(topic)->name, "X");
    EXPECT_EQ(FindNENode(tree, topic)->text(0), "X");

    ASSERT_TRUE(EditInPlace(tree, topic, ""));
    EXPECT_EQ(Row(topic)->name, "X");
    EXPECT_EQ(FindNENode(tree, topic)->text(0), "X");

    // A locked NE refuses the new name and its node shows the old one.
    const int bench = NEOf("My Bench");
    ASSERT_NE(bench, 0);
    dialogs_.clear();
    ASSERT_TRUE(EditInPlace(tree, bench, "Y"));
    EXPECT_EQ(Row(bench)->name, "My Bench");
    EXPECT_EQ(FindNENode(tree, bench)->text(0), "My Bench");
    EXPECT_EQ(dialogs_.last(), "Sorry, this Knowledge Element is locked and cannot be renamed");

    // The first node of a tree opens no editor.
    EXPECT_FALSE(EditInPlace(tree, cabinet, "Z"));
    EXPECT_EQ(Row(cabinet)->name, FindNENode(tree, cabinet)->text(0).toStdString());
}

TEST_F(CabinetViewTest, PanelsResizeByTheirEdgesAndTheContainerResetsThem)
{
    // The panels' container fills the view's scroll area when it is larger than the panels need.
    QWidget* area = Page().PanelCabConfigNEs;
    Page().CabConfigScroll->resize(800, 300);
    ASSERT_EQ(area->size(), QSize(800, 300));
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(Page().CabConfigTreePanel[n - 1]->geometry(),
                  QRect((views::ConfigPanelColumn(n) - 1) * 200, (views::ConfigPanelRow(n) - 1) * 100, 200, 100));

    // The mouse over the right edge of the first panel shows the sizing cursor;
    // over its left edge (the grid's side) nothing.
    QWidget* first = Page().CabConfigTreePanel[0];
    const auto send = [](QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        Mouse(w, type, w->mapToGlobal(at), button, buttons);
    };
    send(first, QEvent::MouseMove, QPoint(1, 50), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(Page().PanelSizingEdge, views::PanelEdge::None);
    EXPECT_EQ(first->cursor().shape(), Qt::ArrowCursor);
    send(first, QEvent::MouseMove, QPoint(198, 50), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(Page().PanelSizingEdge, views::PanelEdge::Right);
    EXPECT_EQ(first->cursor().shape(), Qt::SizeHorCursor);

    // Dragged to 40 pixels it stops at 60; its column follows, the others share the rest.
    send(first, QEvent::MouseButtonPress, QPoint(198, 50), Qt::LeftButton, Qt::LeftButton);
    send(first, QEvent::MouseMove, QPoint(40, 50), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(first->geometry(), QRect(0, 0, 60, 100));
    EXPECT_EQ(Page().CabConfigTreePanel[4]->geometry(), QRect(0, 100, 60, 100));
    EXPECT_EQ(Page().CabConfigTreePanel[1]->geometry(), QRect(60, 0, 246, 100));
    EXPECT_EQ(Page().CabConfigTreePanel[3]->geometry().right() + 1, 800);
    // Beyond PW - 180 the drag is refused and the panel keeps its last bounds.
    send(first, QEvent::MouseMove, QPoint(700, 50), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(first->geometry(), QRect(0, 0, 60, 100));
    send(first, QEvent::MouseButtonRelease, QPoint(700, 50), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Page().PanelSizingEdge, views::PanelEdge::None);

    // The tile list keeps its picture column, measures its date column and gives the rest to the name.
    Page().CabGridTiles->resize(300, 200);
    const int date = Page().CabGridTiles->ColWidths(11);
    EXPECT_EQ(Page().CabGridTiles->ColWidths(3), 16);
    EXPECT_GE(date, std::max(60, QFontMetrics(Page().CabGridTiles->font()).horizontalAdvance("2026-12-28") + 4));
    EXPECT_EQ(Page().CabGridTiles->ColWidths(4), 300 - 16 - date - TileListSlack(*Page().CabGridTiles));

    // Resizing the container makes the grid uniform again.
    Page().CabConfigScroll->resize(600, 300);
    EXPECT_EQ(first->geometry(), QRect(0, 0, 150, 100));
    EXPECT_EQ(Page().CabConfigTreePanel[11]->geometry(), QRect(450, 200, 150, 100));

    // Narrower than its panels need, the container keeps its least size and scrolls.
    Page().CabConfigScroll->resize(300, 150);
    EXPECT_EQ(area->size(), area->minimumSize());
    EXPECT_GT(Page().CabConfigScroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(first->width(), area->minimumWidth() / 4);
}

TEST_F(CabinetViewTest, ClearPanelsAsksToSaveAndEmptiesEveryPanel)
{
    const int cabinet = Page().CabTree->NE_Id();
    int saves = 0;
    Page().SaveThisConfigurationList = [&saves] { ++saves; };
    // Three panels, each showing an NE of its own (one NE shows in one panel only).
    const std::array<int, 3> shown{cabinet, NewNEBelow(cabinet, "Topic"), NewNEBelow(cabinet, "Other")};
    const auto fillPanels = [&] {
        for (size_t i = 0; i < shown.size(); ++i) {
            const int index = kFirstConfigTree + static_cast<int>(i) * 5;
            FillNETree(Trees(), Page().TabControlCabinets->currentIndex(), index, shown[i], shown[i], true);
            ASSERT_EQ(NETree(Trees(), index)->NE_Id(), shown[i]);
        }
    };
    const struct {
        const char* what;
        std::function<void()> clear;
        platform::vcl::Answer answer;
        int saves;
    } cases[] = {
        {"menu, No", [&] { Find("NewCabinetConfiguration1")->trigger(); }, platform::vcl::Answer::No, 0},
        {"button, Yes", [&] { QTest::mouseClick(Page().NewCabinetConfiguration, Qt::LeftButton); },
         platform::vcl::Answer::Yes, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fillPanels();
        dialogs_.clear();
        dialogs_.QueueAnswer(c.answer);
        c.clear();
        EXPECT_EQ(dialogs_.last(), "Save current configuration?");
        EXPECT_EQ(saves, c.saves);
        for (TKelvoTreeView* tree : Page().CabConfigTree) {
            EXPECT_EQ(tree->NE_Id(), 0);
            EXPECT_EQ(tree->topLevelItemCount(), 0);
        }
        EXPECT_EQ(Page().CabTree->NE_Id(), cabinet);  // the cabinet tree stays
    }
}

TEST_F(CabinetViewTest, TileRowDroppedOnATreeMovesToItsSelectedNE)
{
    const int cabinet = Page().CabTree->NE_Id();
    const int from = NewNEBelow(cabinet, "From");
    const int to = NewNEBelow(cabinet, "To");
    auto& tiles = Desk().Data().TileSearch;
    tiles.Append();
    tiles.FieldByName("Parent_id").SetAsInteger(from);
    tiles.FieldByName("file_long_name").SetAsString("Report.doc");
    tiles.FieldByName("Alias").SetAsString("Report");
    tiles.FieldByName("file_type").SetAsInteger(1);
    tiles.FieldByName("Order").SetAsInteger(1);
    tiles.Post();
    const int tile = tiles.FieldByName("ID").AsInteger();
    const auto parentOf = [&] {
        EXPECT_TRUE(tiles.Locate("ID", tile));
        return tiles.FieldByName("Parent_id").AsInteger();
    };

    // A panel shows "To", the tile list "From"; the tile row is dragged onto the panel.
    TKelvoTreeView* panel = Page().CabConfigTree[1];
    FillNETree(Trees(), Page().TabControlCabinets->currentIndex(), kFirstConfigTree + 1, to, to, true);
    ASSERT_EQ(panel->NE_Id(), to);
    LeftClick(Page().CabTree, from);
    auto* grid = Page().CabGridTiles;
    ASSERT_EQ(grid->Cells(0, 1).toInt(), tile);
    const auto dragRow = [&] {
        Drags().SetRunner(DragAlong({{panel, QPoint(10, 5)}}));
        ASSERT_TRUE(Drags().BeginDrag(grid, grid->CellRect(4, 1).center()));
    };

    // Without a selected node the drop is refused and nothing moves.
    panel->SetSelected(nullptr);
    dragRow();
    EXPECT_EQ(parentOf(), from);

    // On the selected node's NE: the tile moves and the list of its old NE follows.
    panel->SetSelected(FindNENode(panel, to));
    dragRow();
    EXPECT_EQ(parentOf(), to);
    EXPECT_NE(grid->Cells(0, 1).toInt(), tile);
}

TEST_F(CabinetViewTest, SavedConfigurationItemsAreRebuiltAndLoadThePanels)
{
    const int cabinet = Page().CabTree->NE_Id();
    const int alpha = NewNEBelow(cabinet, "Alpha");
    const int beta = NewNEBelow(cabinet, "Beta");
    ASSERT_EQ(Captions(Find<QMenu>("Configurations1"), 3), std::vector<std::string>{});
    EXPECT_FALSE(Find("ManagemyConfigurations1")->isEnabled());

    // Each saved configuration rebuilds both menus: old items go, none is doubled.
    const int first = SaveConfiguration("First", {{"Box11", alpha}});
    const int second = SaveConfiguration("Second", {{"Box21", beta}, {"Box12", alpha}});
    EXPECT_EQ(Captions(Find<QMenu>("Configurations1"), 3), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(Captions(Find<QMenu>("Configurations2")), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(Captions(Find<QMenu>("Configurations1")).size(), 5u);
    EXPECT_TRUE(Find("ManagemyConfigurations1")->isEnabled());

    // Picking the second from the cabinet menu: Box21 feeds panel 5, Box12 panel 2.
    Find<QMenu>("Configurations1")->actions().at(4)->trigger();
    EXPECT_EQ(Desk().SettingVars.CurrentCabConfig, second);
    EXPECT_EQ(Page().Current_CConfig->text().toStdString(), "Current Cabinet Configuration: Second");
    EXPECT_TRUE(Page().Current_CConfig->isVisibleTo(&Page()));
    EXPECT_EQ(Page().CabConfigTree[4]->NE_Id(), beta);
    EXPECT_EQ(Page().CabConfigTree[1]->NE_Id(), alpha);
    EXPECT_EQ(Page().CabConfigTree[0]->NE_Id(), 0);

    // The same from the section picture's menu (Configurations2).
    Find<QMenu>("Configurations2")->actions().at(0)->trigger();
    EXPECT_EQ(Desk().SettingVars.CurrentCabConfig, first);
    EXPECT_EQ(Page().CabConfigTree[0]->NE_Id(), alpha);
    EXPECT_EQ(Page().CabConfigTree[4]->NE_Id(), 0);

    // A removed configuration leaves the menus.
    ASSERT_TRUE(Desk().Data().CabConfig.Locate("ID", first));
    Desk().Data().CabConfig.Delete();
    EXPECT_EQ(Captions(Find<QMenu>("Configurations1"), 3), std::vector<std::string>{"Second"});
    EXPECT_EQ(Captions(Find<QMenu>("Configurations2")), std::vector<std::string>{"Second"});
}

TEST_F(CabinetViewTest, TheAddressCacheHoldsTheNETableAndThePanelsReloadByTheirTrees)
{
    const int cabinet = Page().CabTree->NE_Id();
    const int alpha = NewNEBelow(cabinet, "Alpha");
    const int beta = NewNEBelow(cabinet, "Beta");
    NewNEBelow(beta, "Under beta");
    const int config = SaveConfiguration("Two", {{"Box21", beta}, {"Box12", alpha}});
    Find<QMenu>("Configurations1")->actions().at(3)->trigger();
    ASSERT_EQ(Desk().SettingVars.CurrentCabConfig, config);

    // The panels lose their nodes; the reload fills each from its own row:
    // Box21 (panel 5) was loaded before Box12 (panel 2).
    for (int tree : {kFirstConfigTree + 4, kFirstConfigTree + 1})
        ClearTree(Trees(), tree);
    Page().FillAddressCache();
    EXPECT_EQ(Page().CabConfigTree[4]->NE_Id(), beta);
    EXPECT_EQ(TreesDump(*Page().CabConfigTree[4]), "Beta(Under beta)");
    EXPECT_EQ(Page().CabConfigTree[1]->NE_Id(), alpha);
    for (int panel : {0, 2, 3, 5})
        EXPECT_EQ(Page().CabConfigTree[static_cast<size_t>(panel)]->NE_Id(), 0) << panel;
    EXPECT_TRUE(Find<frame::TSectionTrigger>("SectionCabinetsTrigger")->isEnabled());

    // One row per row of the NE table, in its order, with the record number.
    const TNERows rows = TNERows::Read(Desk());
    const platform::vcl::RowGrid& cache = Desk().DbGridAddress;
    ASSERT_EQ(cache.RowCount(), static_cast<int>(rows.Rows().size()));
    for (int r = 0; r < cache.RowCount(); ++r) {
        const TNERow& row = rows.Rows()[static_cast<size_t>(r)];
        EXPECT_EQ(cache.Cells(0, r), std::to_string(row.ID));
        EXPECT_EQ(cache.Cells(3, r), row.name);
        EXPECT_EQ(cache.Cells(7, r), std::to_string(row.Parent_Id));
        EXPECT_EQ(cache.Cells(11, r), std::to_string(r));
    }
}

TEST_F(CabinetViewTest, DoubleClickOnAConfigurationTileLoadsItIntoThePanels)
{
    const int cabinet = Page().CabTree->NE_Id();
    const int lists = NewNEBelow(cabinet, "Lists");
    const int alpha = NewNEBelow(cabinet, "Alpha");
    const int tile = AddTile(lists, "Saved panels", 43);
    SaveConfiguration("Saved panels", {{"Box11", alpha}}, tile);

    LeftClick(Page().CabTree, lists);
    auto* grid = Page().CabGridTiles;
    ASSERT_EQ(grid->Cells(0, 1).toInt(), tile);
    const QPointF at = grid->CellRect(4, 1).center();
    QMouseEvent click(QEvent::MouseButtonDblClick, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &click);
    EXPECT_EQ(Page().CabConfigTree[0]->NE_Id(), alpha);
    EXPECT_EQ(Desk().SettingVars.CurrentCabConfig, tile);
}

}  // namespace

// A saved configuration opened while another view shows brings its own view
// up first: the cabinet view asks the frame for itself, and so does the spill view.
TEST_F(CabinetViewTest, AConfigurationOpenedFromAnotherViewShowsItsView)
{
    const int cabinet = Page().CabTree->NE_Id();
    const int alpha = NewNEBelow(cabinet, "Alpha");
    const int panels = SaveConfiguration("Panels", {{"Box11", alpha}});
    std::array<int, kSavedSpillLines> lines{};
    lines[1] = alpha;
    const int spill = SaveSpillConfiguration(Desk(), "Lines", lines);
    const struct {
        const char* what;
        std::function<void()> open;
        ViewId shown;
        std::function<int()> showsAlpha;
    } cases[] = {
        {"cabinet configuration", [&] { Form().OwnViews().Show(TViewerRequest{TCabinetConfigurationRequest{panels, true}}); }, ViewId::Cabinets,
         [&] { return Page().CabConfigTree[0]->NE_Id(); }},
        {"spill configuration", [&] { Form().OwnViews().Show(TViewerRequest{TSpillSetRequest{spill}}); }, ViewId::Spill,
         [&] { return Spill().SpillLineNE(2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Form().SwitchView(ViewId::Desktop);
        c.open();
        EXPECT_EQ(Form().CurrentView(), static_cast<int>(c.shown));
        EXPECT_EQ(c.showsAlpha(), alpha);
    }
}

// The cabinet tree the start-up shows walks the NE rows the cabinet list was
// read from; when the list's repairs add "My Bench", the tree shows it too.
TEST_F(CabinetViewTest, TheCabinetTreeOfAStartShowsTheCabinetAsTheListsRepairsLeftIt)
{
    const int cabinet = Page().CabTree->NE_Id();
    const int plans = NewNEBelow(cabinet, "Plans");
    NewNEBelow(plans, "Budget");
    const int bench = Desk().MyBenchId;
    ASSERT_NE(bench, 0);
    const struct {
        const char* what;
        bool removeBench;
        std::string tree;
    } cases[] = {
        {"nothing to repair", false, "My Knowledge Elements(My Bench,Plans(Budget))"},
        {"the bench made again", true, "My Knowledge Elements(Plans(Budget),My Bench)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.removeBench) {
            ASSERT_TRUE(DeleteNEs(Desk(), {Desk().MyBenchId}, kMyBench));
        }
        Restart();
        TKelvoTreeView* tree = Cabinets().CabTree;
        EXPECT_EQ(tree->NE_Id(), cabinet);
        EXPECT_EQ(TreesDump(*tree), c.tree);
        EXPECT_EQ(Desk().MyBenchId != bench, c.removeBench);
        EXPECT_NE(FindNENode(tree, Desk().MyBenchId), nullptr);
        // The same as a fill that reads the rows for itself.
        FillNETree(Trees(), 0, kCabTreeIndex, cabinet, cabinet, false);
        EXPECT_EQ(TreesDump(*tree), c.tree);
    }
    EXPECT_EQ(dialogs_.last(), "Adding \rMy Bench\rto cabinet\rMy Knowledge Elements\r");
}
