// The tile and NE wizards driven as a user drives them, on a real store:
// clicks on their buttons, list items and tree nodes, ticks in the file list,
// answers to the input box through the dialog service.
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/NERows.h"
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/tests/TreesFixture.h"
#include "desktop/ui/wizards/NEWizard.h"
#include "desktop/ui/wizards/TileWizard.h"
#include "tests/support/TestSupport.h"
#include "desktop/ui/trees/tests/TreeGestures.h"

namespace fs = std::filesystem;
using desktop::components::TKelvoTreeView;
using desktop::components::TTreeNode;
using wizards::kStepAhead;
using wizards::kStepCurrent;
using wizards::kStepDone;

namespace {

// Members used here without qualification, such as Desk(), Views(), Cabinets(), Data(), store,
// dialogs, AddNE, FindNENode and Dump, come from TreesFixture. Each test gets two fresh wizards
// over the fixture's desk and views. Their outward calls are routed into the recording vectors
// below.
class WizardsTest : public ::testing::Test, public TreesFixture {
protected:
    void SetUp() override
    {
        // The wizards are built before SetNETree, because SetNETree reads their tree members to
        // register them with the views under their keys.
        neWizard = std::make_unique<wizards::TNEWizard>(Desk(), Views());
        tileWizard = std::make_unique<wizards::TTileWizard>(Desk(), Views());
        SetNETree(Views(), kNEWizardTree, neWizard->NEWizardTree);
        SetNETree(Views(), kTileWizardTree, tileWizard->TileWizardTree);
        // The casts give the initializer list a single element type, TWizardForm*, so both wizards
        // get the same four callbacks in one loop.
        for (wizards::TWizardForm* wizard : {static_cast<wizards::TWizardForm*>(neWizard.get()),
                                             static_cast<wizards::TWizardForm*>(tileWizard.get())}) {
            // Each view number the wizard asks for is appended to views. The tile test expects
            // exactly {10} after BitBtn5.
            wizard->Calls.SwitchView = [this](int view) { views.push_back(view); };
            wizard->Calls.TreePressed = [this](TKelvoTreeView* tree) { pressedTrees.push_back(tree); };
            wizard->Calls.PopupNETree = [this](TKelvoTreeView* tree, const QPoint&) { popups.push_back(tree); };
            // Reloading the cabinet list is passed to the fixture's cabinets with false, unlike
            // the true that the tests use.
            wizard->Calls.LoadCabinetList = [this] { Cabinets().LoadCabinetList(false); };
        }
    }

    // Both wizards are hidden so no window outlives the test. The objects themselves go with the
    // fixture.
    void TearDown() override
    {
        neWizard->hide();
        tileWizard->hide();
    }

    // The cabinet "My Knowledge Elements" with "My Bench" and "Projects" below it.
    void MakeStandardCabinet()
    {
        // MKE is a cabinet at level 0 with no parent. My Bench and Projects sit at level 1 under
        // it. Only the ids of MKE and Projects are kept.
        mke = AddNE(kMyKnowledgeElements, 0, 0, true);
        AddNE(kMyBench, 1, mke, true);
        projects = AddNE("Projects", 1, mke);
        // The list is loaded after the rows exist, so the wizards' cabinet lists and trees see
        // them.
        Cabinets().LoadCabinetList(true);
    }

    static void Click(QPushButton* button)
    {
        // An ASSERT in a void helper only returns from the helper, so a hidden button skips its
        // click and fails the test without stopping it. Requiring visibility keeps clicks on the
        // page that is actually shown.
        ASSERT_TRUE(button->isVisible()) << button->text().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // A click on the item of a list.
    static void ClickItem(QListWidget* list, QListWidgetItem* item)
    {
        ASSERT_NE(item, nullptr);
        // Scrolling first keeps visualItemRect inside the viewport. The click point is in viewport
        // coordinates, as mouseClick needs.
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
    }

    // Ticks (or unticks) a file as a user does: a click on its name, then Space.
    static void Tick(QListWidget* list, const QString& name)
    {
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        // Exactly one match is required, so a duplicate or missing file name fails here rather
        // than ticking the wrong row.
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        ClickItem(list, found.front());
        // The click makes the item current, and Space then toggles that item's check state. A
        // second Tick on the same name unticks it.
        QTest::keyClick(list, Qt::Key_Space);
    }

    // A click on the node of an NE in a tree.
    static void ClickNode(TKelvoTreeView* tree, int neId)
    {
        // The node is looked up by NE id, not by text, so nodes that share a name are told apart.
        TTreeNode* node = FindNENode(tree, neId);
        ASSERT_NE(node, nullptr) << "no node of NE " << neId;
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(node).center());
    }

    static std::vector<std::string> Lines(QPlainTextEdit* memo)
    {
        std::vector<std::string> lines;
        // Splitting on '\n' yields an empty last entry if the text ends with a newline, so the
        // memo comparisons also check that there is no trailing newline.
        for (const QString& line : memo->toPlainText().split('\n'))
            lines.push_back(line.toStdString());
        return lines;
    }

    static std::vector<std::string> Items(QListWidget* list)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < list->count(); ++row)
            texts.push_back(list->item(row)->text().toStdString());
        return texts;
    }

    // The live NEs of a name.
    std::vector<TNERow> NEsNamed(const std::string& name)
    {
        std::vector<TNERow> found;
        // The rows are read from the desk anew on each call, so the test sees what the wizard has
        // just written. Stopped rows are left out by Live().
        const TNERows rows = TNERows::Read(Desk());
        for (const TNERow& row : rows.Rows())
            if (row.name == name && row.Live())
                found.push_back(row);
        return found;
    }

    // The live tiles of an NE as "path+name", in Order.
    std::vector<std::string> TilesOf(int neId)
    {
        auto& tiles = Data().TileSearch;
        // Refresh comes before iterating so tiles written since the last read are included. Only
        // rows of this parent with stop_time 0 are kept.
        tiles.Refresh();
        std::vector<std::pair<int, std::string>> found;
        for (tiles.First(); !tiles.Eof(); tiles.Next())
            if (tiles.FieldByName("Parent_id").AsInteger() == neId && tiles.FieldByName("stop_time").AsFloat() == 0)
                found.emplace_back(tiles.FieldByName("Order").AsInteger(),
                                   tiles.FieldByName("file_path").AsString()
                                       + tiles.FieldByName("file_long_name").AsString());
        // Pairs sort by Order first, so the result follows the stored tile order and not the file
        // names.
        std::sort(found.begin(), found.end());
        std::vector<std::string> paths;
        for (const auto& [order, path] : found)
            paths.push_back(path);
        return paths;
    }

    // Every tile row is counted, live or stopped, so any write at all shows up.
    int TileCount()
    {
        auto& tiles = Data().TileSearch;
        tiles.Refresh();
        int n = 0;
        for (tiles.First(); !tiles.Eof(); tiles.Next())
            ++n;
        return n;
    }

    // Every NE row is counted, live or not, so a rolled-back create must leave the number exactly
    // unchanged.
    int NECount() { return static_cast<int>(TNERows::Read(Desk()).Rows().size()); }

    // A folder with three plain files, a hidden file and a sub-folder.
    fs::path MakeFolder(const std::string& name, const std::vector<std::string>& files)
    {
        // The folder lives under the store root. Sub is always created and each named file is
        // written with the text "x", so the wizard's listing must leave out the sub-folder.
        const fs::path folder = fs::path(store.Root()) / name;
        fs::create_directories(folder / "Sub");
        for (const std::string& file : files)
            kelvo::test::WriteFile(folder / file, "x");
        return folder;
    }

    // Opens the NE wizard for a folder item of the desktop and walks it to the "Convert" page under an NE.
    void NEWizardToConvert(const fs::path& folder, const std::string& caption, int parentNE)
    {
        TDeskItem item;
        item.Kind = dkFolder;
        item.Location = folder.string();
        item.Caption = caption;
        // The item is a folder whose caption becomes the proposed NE name on the Convert page.
        neWizard->SetSourceItem(1, &item);
        neWizard->show();
        Click(neWizard->ButtonNext);
        // Page 1 shows the chosen cabinet's tree. The click picks the parent under which the new
        // NE goes.
        ClickNode(neWizard->NEWizardTree, parentNE);
        Click(neWizard->ButtonNext);
        // If the walk did not reach page 2, the ASSERT ends only this helper. The caller's later
        // checks then fail on the wrong page.
        ASSERT_EQ(neWizard->PageIndex(), 2);
    }

    std::unique_ptr<wizards::TNEWizard> neWizard;
    std::unique_ptr<wizards::TTileWizard> tileWizard;
    // Filled by the callbacks set in SetUp: view numbers, trees pressed, and trees for which the
    // NE menu was asked.
    std::vector<int> views;
    std::vector<TKelvoTreeView*> pressedTrees;
    std::vector<TKelvoTreeView*> popups;
    // Both stay 0 until MakeStandardCabinet sets them to the new rows' ids.
    int mke = 0;
    int projects = 0;
};

TEST_F(WizardsTest, NEWizardMakesTheNEOneLevelBelowWithTheTickedFiles)
{
    MakeStandardCabinet();
    const fs::path folder = MakeFolder("Reports", {"b.doc", "A.txt", "c.pdf", ".hidden"});
    TDeskItem item;
    item.Kind = dkFolder;
    item.Location = folder.string();
    item.Caption = "Quarterly Reports";
    neWizard->SetSourceItem(1, &item);
    neWizard->show();

    // Page 0: "My Knowledge Elements" is chosen, the first step current.
    EXPECT_EQ(neWizard->windowTitle(), "Creating Knowledge Elements");
    // With "My Knowledge Elements" present it is the cabinet chosen when the wizard opens.
    EXPECT_EQ(neWizard->ChosenCabinet(), mke);
    EXPECT_EQ(neWizard->StepState(0), kStepCurrent);
    EXPECT_EQ(neWizard->StepState(1), kStepAhead);
    EXPECT_FALSE(neWizard->ButtonPrevious->isEnabled());
    Click(neWizard->ButtonNext);

    // Page 1: the cabinet's tree; the NE under which the new one goes is clicked.
    EXPECT_EQ(neWizard->PageIndex(), 1);
    // Dump writes a node as its name followed by its children in parentheses, separated by commas.
    EXPECT_EQ(Dump(*neWizard->NEWizardTree), "My Knowledge Elements(My Bench,Projects)");
    EXPECT_EQ(neWizard->StepState(0), kStepDone);
    EXPECT_EQ(neWizard->StepState(1), kStepCurrent);
    ClickNode(neWizard->NEWizardTree, projects);
    EXPECT_EQ(pressedTrees.back(), neWizard->NEWizardTree);
    Click(neWizard->ButtonNext);

    // Page 2: the item's caption as the name, the folder's plain files, none ticked.
    EXPECT_EQ(neWizard->ButtonNext->text(), "Create");
    EXPECT_EQ(neWizard->EditNEName->text(), "Quarterly Reports");
    // The hidden ".hidden" and the Sub folder are not listed. The order ignores case, so "A.txt"
    // comes before "b.doc".
    EXPECT_EQ(Items(neWizard->FileListBox), (std::vector<std::string>{"A.txt", "b.doc", "c.pdf"}));
    for (int row = 0; row < neWizard->FileListBox->count(); ++row)
        EXPECT_EQ(neWizard->FileListBox->item(row)->checkState(), Qt::Unchecked);
    Tick(neWizard->FileListBox, "A.txt");
    Tick(neWizard->FileListBox, "c.pdf");
    // TileCount counts every tile in the store, so zero proves ticking writes nothing.
    EXPECT_EQ(TileCount(), 0);  // nothing is made before "Create"
    Click(neWizard->ButtonNext);

    // The NE at the parent's level + 1, with one tile per ticked file.
    const std::vector<TNERow> made = NEsNamed("Quarterly Reports");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].Parent_Id, projects);
    // Projects is at level 1, so the child gets 1 + 1 = 2.
    EXPECT_EQ(made[0].level, 2);
    // Only the ticked A.txt and c.pdf become tiles, each stored as the folder path plus the file
    // name, in list order.
    EXPECT_EQ(TilesOf(made[0].ID), (std::vector<std::string>{(folder / "A.txt").string(), (folder / "c.pdf").string()}));
    // The memo names the cabinet, not the parent NE, and counts the tiles made.
    EXPECT_EQ(Lines(neWizard->Memo1), (std::vector<std::string>{"Created Knowledge Element: Quarterly Reports",
                                                                 "in Cabinet: My Knowledge Elements",
                                                                 "2 Tiles generated from Files"}));
    // Its node under the parent's, and the last page's buttons.
    TTreeNode* node = FindNENode(neWizard->NEWizardTree, made[0].ID);
    ASSERT_NE(node, nullptr);
    // The new node is inserted under the Projects node, and the row it carries records the same
    // parent.
    EXPECT_EQ(NodeNEId(node->Parent()), projects);
    EXPECT_EQ(NodeNE(node)->Parent_Id, projects);
    EXPECT_EQ(neWizard->PageIndex(), 3);
    EXPECT_EQ(neWizard->StepState(2), kStepDone);
    EXPECT_EQ(neWizard->StepState(3), kStepCurrent);
    // On the last page all three navigation buttons are off, so BitBtn7 is the only way out.
    EXPECT_FALSE(neWizard->ButtonNext->isEnabled());
    EXPECT_FALSE(neWizard->ButtonPrevious->isEnabled());
    EXPECT_FALSE(neWizard->ButtonCancel->isEnabled());

    // Close ends the wizard.
    Click(neWizard->BitBtn7);
    EXPECT_FALSE(neWizard->isVisible());
}

TEST_F(WizardsTest, AnEmptyFolderMakesTheNEWithNoTiles)
{
    MakeStandardCabinet();
    // Only the Sub folder is inside, so the file list is empty. The NE is still made, with no
    // tiles.
    const fs::path folder = MakeFolder("Empty", {});
    NEWizardToConvert(folder, "Empty", projects);
    EXPECT_EQ(neWizard->FileListBox->count(), 0);
    Click(neWizard->ButtonNext);
    const std::vector<TNERow> made = NEsNamed("Empty");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(TilesOf(made[0].ID).empty());
    EXPECT_EQ(Lines(neWizard->Memo1).back(), "0 Tiles generated from Files");
}

TEST_F(WizardsTest, AllAndNoneTickEveryFileOrNone)
{
    MakeStandardCabinet();
    NEWizardToConvert(MakeFolder("Three", {"1.txt", "2.txt", "3.txt"}), "Three", mke);
    auto ticked = [this] {
        int n = 0;
        for (int row = 0; row < neWizard->FileListBox->count(); ++row)
            n += neWizard->FileListBox->item(row)->checkState() == Qt::Checked;
        return n;
    };
    // One file is ticked first so that All is shown to tick every file rather than toggle each,
    // which would give 2, not 3.
    Tick(neWizard->FileListBox, "2.txt");
    EXPECT_EQ(ticked(), 1);
    Click(neWizard->BitBtn3);
    EXPECT_EQ(neWizard->BitBtn3->text(), "&All");
    EXPECT_EQ(ticked(), 3);
    Click(neWizard->BitBtn4);
    EXPECT_EQ(neWizard->BitBtn4->text(), "&None");
    EXPECT_EQ(ticked(), 0);
    Click(neWizard->BitBtn3);
    Click(neWizard->ButtonNext);
    EXPECT_EQ(TilesOf(NEsNamed("Three").at(0).ID).size(), 3u);
    // MKE is at level 0, so the new NE is at level 1.
    EXPECT_EQ(NEsNamed("Three").at(0).level, 1);
}

TEST_F(WizardsTest, CreateIsOffWhileTheNameIsBlankAndAWizardWithoutAnItemNamesItUndefined)
{
    MakeStandardCabinet();
    // Without a source item the proposed name is "undefined" and there are no files to list.
    neWizard->SetSourceItem(0, nullptr);
    neWizard->show();
    Click(neWizard->ButtonNext);
    ClickNode(neWizard->NEWizardTree, projects);
    Click(neWizard->ButtonNext);
    EXPECT_EQ(neWizard->EditNEName->text(), "undefined");
    EXPECT_EQ(neWizard->FileListBox->count(), 0);
    EXPECT_TRUE(neWizard->ButtonNext->isEnabled());
    neWizard->EditNEName->selectAll();
    // selectAll makes the typed blanks replace the name, and a name of blanks alone turns Create
    // off.
    QTest::keyClicks(neWizard->EditNEName, "   ");
    EXPECT_FALSE(neWizard->ButtonNext->isEnabled());
    // The text is now "   Plans", which is not blank, so Create is on again.
    QTest::keyClicks(neWizard->EditNEName, "Plans");
    EXPECT_TRUE(neWizard->ButtonNext->isEnabled());

    // Back to the tree: "Next" again; forward: "Create", off again for a blank name.
    Click(neWizard->ButtonPrevious);
    EXPECT_EQ(neWizard->ButtonNext->text(), "Next");
    EXPECT_EQ(neWizard->StepState(2), kStepAhead);
    EXPECT_EQ(neWizard->StepState(1), kStepCurrent);
    EXPECT_TRUE(neWizard->ButtonPrevious->isEnabled());
    // The name is cleared while page 1 is shown. Create is found off on arrival at page 2, so its
    // state is worked out on entering the page and not only on edits.
    neWizard->EditNEName->clear();
    Click(neWizard->ButtonNext);
    EXPECT_EQ(neWizard->ButtonNext->text(), "Create");
    EXPECT_FALSE(neWizard->ButtonNext->isEnabled());
}

TEST_F(WizardsTest, WithoutMyKnowledgeElementsTheFirstSortedCabinetIsChosen)
{
    AddNE("Zeta", 0, 0);
    const int alpha = AddNE("alpha", 0, 0);
    AddNE("Beta", 0, 0);
    Cabinets().LoadCabinetList(true);
    tileWizard->show();
    // With no MKE the list is sorted ignoring case: "alpha", "Beta", "Zeta".
    EXPECT_EQ(Items(tileWizard->CabCheckList), (std::vector<std::string>{"alpha", "Beta", "Zeta"}));
    EXPECT_EQ(tileWizard->ChosenCabinet(), alpha);
    EXPECT_EQ(tileWizard->ChosenCabinetName(), "alpha");

    // With it, that one is chosen wherever it sorts.
    tileWizard->hide();
    // The new cabinet's name is kMyKnowledgeElements with a leading blank.
    const int mine = AddNE(std::string(" ") + kMyKnowledgeElements, 0, 0);
    // The tabs are cleared before the list is loaded again. The wizard is shown anew so its chosen
    // cabinet is taken from the reloaded list.
    Cabinets().ClearCabinetTabs();
    Cabinets().LoadCabinetList(true);
    tileWizard->show();
    EXPECT_EQ(tileWizard->ChosenCabinet(), mine);
}

TEST_F(WizardsTest, NewAsksForACabinetNameAndIgnoresABlankOne)
{
    MakeStandardCabinet();
    neWizard->show();
    const int nes = NECount();
    const std::vector<std::string> before = Items(neWizard->CabCheckList);

    // An empty answer and a blank answer each pop the input box and create nothing.
    for (const char* blank : {"", "   "}) {
        dialogs.QueueInput(std::string(blank));
        Click(neWizard->BitBtn1);
    }
    // A cancelled box is modelled as no value at all, rather than an empty string.
    dialogs.QueueInput(std::nullopt);  // the input box cancelled
    Click(neWizard->BitBtn1);
    EXPECT_EQ(NECount(), nes);
    EXPECT_EQ(Items(neWizard->CabCheckList), before);
    ASSERT_EQ(dialogs.inputs().size(), 3u);
    // Each box is recorded with its caption, its prompt and the value it starts with, which is
    // empty.
    EXPECT_EQ(dialogs.inputs()[0].caption, "New Cabinet Name");
    EXPECT_EQ(dialogs.inputs()[0].prompt, "Cabinet Name");
    EXPECT_EQ(dialogs.inputs()[0].value, "");
    EXPECT_EQ(neWizard->BitBtn1->toolTip(), "Create a new Category (Cabinet)");

    dialogs.QueueInput(std::string("Foo"));
    Click(neWizard->BitBtn1);
    const std::vector<TNERow> foo = NEsNamed("Foo");
    ASSERT_EQ(foo.size(), 1u);
    EXPECT_EQ(foo[0].level, 0);
    EXPECT_EQ(foo[0].Parent_Id, 0);
    // The new cabinet joins the list in sorted place, before MKE, and becomes the chosen and only
    // selected item.
    EXPECT_EQ(Items(neWizard->CabCheckList),
              (std::vector<std::string>{"Foo", "My Knowledge Elements"}));
    EXPECT_EQ(neWizard->ChosenCabinet(), foo[0].ID);
    EXPECT_EQ(neWizard->CabCheckList->selectedItems().size(), 1);
    // It is also added as the last cabinet tab and the last cabinet name of the desk.
    EXPECT_EQ(Tabs().back(), "Foo");
    EXPECT_EQ(Desk().CabinetNames.back(), "Foo");

    // The new cabinet's tree is the one the wizard goes on with.
    Click(neWizard->ButtonNext);
    // The new cabinet has no children, so its tree is the single root node.
    EXPECT_EQ(Dump(*neWizard->NEWizardTree), "Foo");
}

TEST_F(WizardsTest, TwoCabinetsOfOneNameAreToldApartByTheirIds)
{
    const int first = AddNE("Projects", 0, 0);
    AddNE("First child", 1, first);
    const int second = AddNE("Projects", 0, 0);
    const int secondChild = AddNE("Second child", 1, second);
    Cabinets().LoadCabinetList(true);
    // note.txt is never written to disk, yet one tile is made from it below.
    tileWizard->PendingFiles = {(fs::path(store.Root()) / "note.txt").string()};
    tileWizard->show();
    ASSERT_EQ(Items(tileWizard->CabCheckList), (std::vector<std::string>{"Projects", "Projects"}));

    // The second item is the second cabinet, whatever its name.
    QListWidgetItem* secondItem = tileWizard->CabinetItem(second);
    ASSERT_NE(secondItem, nullptr);
    ClickItem(tileWizard->CabCheckList, secondItem);
    EXPECT_EQ(tileWizard->ChosenCabinet(), second);
    Click(tileWizard->ButtonNext);
    // The tree page loads the cabinet by the chosen id, so only the second cabinet's child
    // appears.
    EXPECT_EQ(tileWizard->TileWizardTree->NE_Id(), second);
    EXPECT_EQ(Dump(*tileWizard->TileWizardTree), "Projects(Second child)");
    ClickNode(tileWizard->TileWizardTree, secondChild);
    Click(tileWizard->ButtonNext);
    EXPECT_EQ(TilesOf(secondChild).size(), 1u);

    // "New" with a name that is taken chooses the new cabinet, not the first of that name.
    tileWizard->hide();
    tileWizard->show();
    dialogs.QueueInput(std::string("Projects"));
    Click(tileWizard->BitBtn1);
    const std::vector<TNERow> named = NEsNamed("Projects");
    ASSERT_EQ(named.size(), 3u);
    // The largest of the three ids is taken as the newest cabinet.
    const int newest = std::max({named[0].ID, named[1].ID, named[2].ID});
    EXPECT_EQ(tileWizard->ChosenCabinet(), newest);
    Click(tileWizard->ButtonNext);
    EXPECT_EQ(tileWizard->TileWizardTree->NE_Id(), newest);
}

TEST_F(WizardsTest, CancelBeforeTheLastPageMakesNothing)
{
    MakeStandardCabinet();
    const fs::path folder = MakeFolder("Kept", {"a.txt"});
    const int nes = NECount();
    const int tiles = TileCount();

    // The tile wizard cancelled on its tree page.
    tileWizard->PendingFiles = {(folder / "a.txt").string()};
    tileWizard->show();
    Click(tileWizard->ButtonNext);
    ClickNode(tileWizard->TileWizardTree, projects);
    Click(tileWizard->ButtonCancel);
    EXPECT_FALSE(tileWizard->isVisible());

    // The NE wizard cancelled on its tree page and on its "Convert" page, all files ticked.
    neWizard->show();
    Click(neWizard->ButtonNext);
    // Cancel on the NE wizard's first tree page; nothing has been made yet.
    Click(neWizard->ButtonCancel);
    EXPECT_FALSE(neWizard->isVisible());
    NEWizardToConvert(folder, "Kept", projects);
    Click(neWizard->BitBtn3);
    Click(neWizard->ButtonCancel);
    EXPECT_FALSE(neWizard->isVisible());

    // The counts taken before the three cancels are unchanged, so no NE and no tile was written.
    EXPECT_EQ(NECount(), nes);
    EXPECT_EQ(TileCount(), tiles);

    // Shown again, a wizard starts over at its first page.
    neWizard->show();
    EXPECT_EQ(neWizard->PageIndex(), 0);
    // Showing the wizard again resets the page, the step marks and Cancel.
    EXPECT_EQ(neWizard->StepState(2), kStepAhead);
    EXPECT_TRUE(neWizard->ButtonCancel->isEnabled());
}

TEST_F(WizardsTest, TileWizardMakesATilePerPendingFileAndOpensTheNEMap)
{
    MakeStandardCabinet();
    const fs::path folder = MakeFolder("Docs", {"Plan.doc", "Budget.xls"});
    tileWizard->PendingFiles = {(folder / "Plan.doc").string(), (folder / "Budget.xls").string()};
    tileWizard->show();
    EXPECT_EQ(tileWizard->windowTitle(), "Creating Tiles");
    // The tile wizard has four steps, yet its last page is index 2.
    EXPECT_EQ(tileWizard->StepCount(), 4);
    Click(tileWizard->ButtonNext);
    ClickNode(tileWizard->TileWizardTree, projects);
    Click(tileWizard->ButtonNext);

    // Tiles follow the PendingFiles order, Plan before Budget, not alphabetical order.
    EXPECT_EQ(TilesOf(projects), (std::vector<std::string>{(folder / "Plan.doc").string(), (folder / "Budget.xls").string()}));
    // The memo names the parent NE, then each file without its extension.
    EXPECT_EQ(Lines(tileWizard->Memo1),
              (std::vector<std::string>{"Created Tile(s) in Knowledge Element: Projects", "Plan", "Budget"}));
    EXPECT_EQ(tileWizard->PageIndex(), 2);
    EXPECT_FALSE(tileWizard->ButtonCancel->isEnabled());
    EXPECT_FALSE(tileWizard->ButtonPrevious->isEnabled());
    EXPECT_FALSE(tileWizard->ButtonNext->isEnabled());

    // "Open the NE and Close": the NE map view, its notice, and the wizard gone.
    Click(tileWizard->BitBtn5);
    // BitBtn5 asks for a single view switch, to 10, then shows the notice and hides the wizard.
    EXPECT_EQ(views, std::vector<int>{10});
    EXPECT_EQ(dialogs.last(), "not yet implemented");
    EXPECT_FALSE(tileWizard->isVisible());
}

TEST_F(WizardsTest, NextOnTheTreeWithoutANodeAsksForOne)
{
    MakeStandardCabinet();
    // The path needs no real file here, since no tile is expected.
    tileWizard->PendingFiles = {"/tmp/x.txt"};
    tileWizard->show();
    Click(tileWizard->ButtonNext);
    // Clearing the selection leaves Next with no parent NE to use.
    tileWizard->TileWizardTree->SetSelected(nullptr);
    Click(tileWizard->ButtonNext);
    // The wizard stays on the tree page, and no tile is written.
    EXPECT_EQ(dialogs.last(), "Select a Knowledge Element first");
    EXPECT_EQ(tileWizard->PageIndex(), 1);
    EXPECT_EQ(TileCount(), 0);
}

TEST_F(WizardsTest, ACreationThatFailsPartWayLeavesNothingAndStaysOnItsPage)
{
    MakeStandardCabinet();
    const fs::path folder = MakeFolder("Mixed", {"good.txt", "refused.txt"});
    // The store refuses the tile of one file.
    sqlite3* db = nullptr;
    // The store file is opened directly, beside the desk's own connection.
    ASSERT_EQ(sqlite3_open((store.Root() + "/Data/Tables/KelvoCabinets.db").c_str(), &db), SQLITE_OK);
    // The trigger aborts any insert of a tile row for refused.txt. It stays in place for the rest
    // of the test, which the tile wizard part also relies on.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON Address_File_Association "
                           "WHEN NEW.file_long_name = 'refused.txt' BEGIN SELECT RAISE(ABORT, 'tile refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    // Closed before the wizards write, so only the trigger remains in effect.
    sqlite3_close(db);
    const int nes = NECount();

    NEWizardToConvert(folder, "Mixed", projects);
    Click(neWizard->BitBtn3);
    Click(neWizard->ButtonNext);
    // The NE row and the good file's tile were both undone with the refused tile.
    EXPECT_EQ(NECount(), nes);
    EXPECT_EQ(TileCount(), 0);
    EXPECT_TRUE(NEsNamed("Mixed").empty());
    EXPECT_EQ(neWizard->PageIndex(), 2);
    EXPECT_TRUE(neWizard->ButtonCancel->isEnabled());
    // rfind(text, 0) == 0 tests that the message starts with the text, which ends in "\r".
    // Whatever follows is not checked.
    EXPECT_EQ(dialogs.last().rfind("The Knowledge Element Mixed could not be created; nothing was changed.\r", 0), 0u)
        << dialogs.last();
    // The tree was not given a node for the NE that failed.
    EXPECT_EQ(Dump(*neWizard->NEWizardTree), "My Knowledge Elements(My Bench,Projects)");

    // The tile wizard likewise: the good file's tile goes with the refused one.
    tileWizard->PendingFiles = {(folder / "good.txt").string(), (folder / "refused.txt").string()};
    tileWizard->show();
    Click(tileWizard->ButtonNext);
    ClickNode(tileWizard->TileWizardTree, projects);
    Click(tileWizard->ButtonNext);
    EXPECT_EQ(TileCount(), 0);
    // The tile wizard also stays on its tree page, with no tile written.
    EXPECT_EQ(tileWizard->PageIndex(), 1);
    EXPECT_EQ(dialogs.last().rfind("The Tiles could not be created in Projects; nothing was changed.\r", 0), 0u)
        << dialogs.last();
}

TEST_F(WizardsTest, TreeNodesButTheCabinetAreRenamedInPlace)
{
    MakeStandardCabinet();
    tileWizard->show();
    Click(tileWizard->ButtonNext);
    TKelvoTreeView* tree = tileWizard->TileWizardTree;
    // The cabinet root is refused for editing, while a node below it is allowed.
    EXPECT_FALSE(tileWizard->WizardTreeEditing(FindNENode(tree, mke)));
    EXPECT_TRUE(tileWizard->WizardTreeEditing(FindNENode(tree, projects)));

    auto editInPlace = [tree](int neId, const QString& text) {
        QLineEdit* editor = kelvo::test::StartEditingNode(tree, FindNENode(tree, neId));
        // No editor means the edit was refused, and the helper reports false.
        if (!editor)
            return false;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Events are processed so the commit that Return starts is handled before the checks.
        QApplication::processEvents();
        return true;
    };
    EXPECT_FALSE(editInPlace(mke, "Renamed cabinet"));
    // The surrounding blanks are trimmed before the name is stored.
    ASSERT_TRUE(editInPlace(projects, "  Plans  "));
    EXPECT_EQ(LocateNERow(Desk(), projects)->name, "Plans");
    EXPECT_EQ(FindNENode(tree, projects)->Text(), "Plans");
    // The store, the node text and the row carried by the node all show the new name.
    EXPECT_EQ(NodeNE(FindNENode(tree, projects))->name, "Plans");
    // A blank name is accepted by the editor but changes nothing.
    ASSERT_TRUE(editInPlace(projects, "   "));
    EXPECT_EQ(LocateNERow(Desk(), projects)->name, "Plans");
    EXPECT_EQ(FindNENode(tree, projects)->Text(), "Plans");
}

TEST_F(WizardsTest, ARightClickOnTheTreeOpensTheNEMenuForIt)
{
    MakeStandardCabinet();
    neWizard->show();
    Click(neWizard->ButtonNext);
    TKelvoTreeView* tree = neWizard->NEWizardTree;
    TTreeNode* node = FindNENode(tree, projects);
    const QPoint at = tree->visualItemRect(node).center();
    // Pressing and releasing the right button selects the node under the pointer.
    QTest::mousePress(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    // QTest mouse functions do not produce a context menu event, so one is sent to the viewport
    // directly.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &request);
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(popups.back(), tree);
    // The menu request is made for the node the right click selected.
    EXPECT_EQ(NodeNEId(tree->Selected()), projects);
    EXPECT_EQ(neWizard->TreeHint->text(), "Right click to Add / Modify or Delete");
}

}  // namespace
