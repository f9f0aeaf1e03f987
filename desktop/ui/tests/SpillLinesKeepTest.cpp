// Spill lines in the running window keep the NE they show: through "Show
// Tree" and its Close, through drops of bench items, "Show Full Screen", the
// close of the program and the next start; a delete made in a line's own tree
// moves that line to the node selected after it and empties only the other
// lines; a deleted NE never shows on a line.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <string>
#include <vector>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/components/KelvoTreeView.h"
#include "desktop/store/Bench.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/NERows.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/tests/FrameFixture.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/tests/TreeGestures.h"
#include "desktop/ui/views/Dependants.h"
#include "desktop/ui/wizards/LocalTree.h"
#include "desktop/ui/wizards/RenameForm.h"
#include "platform/ini/IniFile.h"

using desktop::components::TKelvoTreeView;
using desktop::components::TStringGrid;
using desktop::components::TTreeNode;

namespace {

class SpillLinesKeep : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        cabinet = AddNERow(Desk().Data(), "Spill cabinet", 0, 0);
    }
    void TearDown() override
    {
        Drags().SetRunner(nullptr);
        FrameTest::TearDown();
    }

    int AddNE(const std::string& name, int parent = 0)
    {
        return AddNERow(Desk().Data(), name, parent ? 2 : 1, parent ? parent : cabinet);
    }
    int AddTile(int ne, const std::string& name, int order)
    {
        auto& t = Desk().Data().TileSearch;
        t.Append();
        t.FieldByName("Parent_id").SetAsInteger(ne);
        t.FieldByName("file_long_name").SetAsString(name + ".txt");
        t.FieldByName("file_path").SetAsString("/nowhere/");
        t.FieldByName("file_type").SetAsInteger(1);
        t.FieldByName("Order").SetAsInteger(order);
        t.Post();
        return t.FieldByName("ID").AsInteger();
    }
    // The live tiles of an NE as its spill line lists them.
    std::vector<int> LineTiles(int line)
    {
        std::vector<int> ids;
        TStringGrid* list = Spill().Lines[line - 1].FileList;
        for (int row = 1; row < list->RowCount(); ++row)
            ids.push_back(list->Cells(0, row).toInt());
        return ids;
    }
    int PutOnBench(int kind, int location, const std::string& caption, QPoint at)
    {
        TDeskItem item;
        item.Kind = kind;
        item.Location = std::to_string(location);
        item.Bounds = QRect(at, QSize(48, 48));
        item.Caption = caption;
        const int row = BenchItems().Append(item, QImage(), TItemArrival::Plain);
        SaveBenchItem(Desk(), BenchItems(), row, true);
        return row;
    }
    // A bench item pressed, moved past the drag threshold with the left
    // button held, and dropped at a point of a line's thumbnail grid.
    void DragBenchItem(int row, int line, QPoint at)
    {
        desktop::components::TKelvoDeskImage* control = Bench().Control(row);
        ASSERT_NE(control, nullptr);
        TStringGrid* grid = Spill().Lines[line - 1].ThumbGrid;
        // A user's next press on the item comes after the bench's double-click time.
        ASSERT_TRUE(kelvo::test::WaitUntil([this] { return !Bench().TimerDblClick->isActive(); }));
        Drags().SetRunner(DragAlong({{grid->viewport(), at}}));
        // Sent as the window system sends them: two drags in a row are no double-click.
        Mouse(control, QEvent::MouseButtonPress, control->mapToGlobal(QPoint(10, 10)), Qt::LeftButton, Qt::LeftButton);
        Mouse(control, QEvent::MouseMove, control->mapToGlobal(QPoint(40, 40)), Qt::NoButton, Qt::LeftButton);
        Mouse(control, QEvent::MouseButtonRelease, control->mapToGlobal(QPoint(40, 40)), Qt::LeftButton, Qt::NoButton);
        Drags().SetRunner(nullptr);
        QApplication::processEvents();
    }
    // A point on the ground right of picture k of a line, inside its cell: the gap after tile k.
    QPoint GapAfter(int line, int k)
    {
        TStringGrid* grid = Spill().Lines[line - 1].ThumbGrid;
        const int perRow = grid->ColCount() / 2;
        const QRect cell = grid->CellRect(2 * ((k - 1) % perRow) + 1, 2 * ((k - 1) / perRow) + 1);
        return {cell.right() - 1, cell.top() + 10};
    }
    // A press on the line's title (it becomes current and takes the buttons), then a click on a button.
    void ClickLineButton(int line, int button)
    {
        QLabel* title = Spill().Lines[line - 1].Title;
        QTest::mouseClick(title, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        ASSERT_EQ(Spill().SpillButton[button]->property("Tag").toInt(), line);
        QTest::mouseClick(Spill().SpillButton[button], Qt::LeftButton);
        QApplication::processEvents();
    }
    void ShowSpillView(const std::array<int, 5>& nes)
    {
        Spill().SetSpillLineStartNEs(nes);
        Form().SwitchView(ViewId::Spill);
        QApplication::processEvents();
    }
    int SavedLine(int line)
    {
        platform::ini::TIniFile ini((Folder() / "KelvoSettings.ini").string());
        return ini.ReadInteger("Spills", "Line_" + std::to_string(line), -1);
    }
    // A right-click on the NE's node of a tree, then the NE menu's "Delete this Knowledge Element".
    void DeleteFromTree(TKelvoTreeView* tree, int ne)
    {
        TTreeNode* node = FindNENode(tree, ne);
        ASSERT_NE(node, nullptr) << "no node of NE " << ne;
        ASSERT_TRUE(kelvo::test::RightClickNode(tree, node, Cabinets().PopupNETree));
        Cabinets().PopupNETree->hide();
        Cabinets().DeletethisKnowledgeElement1->trigger();
        QApplication::processEvents();
    }

    int cabinet = 0;
};

TEST_F(SpillLinesKeep, ShowTreeKeepsTheLineThroughDropsFullScreenAndARestart)
{
    const int travel = AddNE("Travel");
    const int first = AddTile(travel, "first", 1);
    const int second = AddTile(travel, "second", 2);
    const int papers = AddNE("Papers");
    const int ticket = AddTile(papers, "ticket", 1);
    const int tileRow = PutOnBench(dkTile, ticket, "ticket", QPoint(10, 8));
    const int neRow = PutOnBench(dkNE, travel, "Travel", QPoint(80, 8));
    const int papersRow = PutOnBench(dkNE, papers, "Papers", QPoint(150, 8));
    ShowSpillView({travel, 0, 0, 0, 0});
    ASSERT_EQ(Spill().SpillLineNE(1), travel);
    ASSERT_EQ(LineTiles(1), (std::vector<int>{first, second}));

    // The bench tile dropped into the gap after the first tile: a copy lands there.
    DragBenchItem(tileRow, 1, GapAfter(1, 1));
    std::vector<int> tiles = LineTiles(1);
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0], first);
    EXPECT_EQ(tiles[2], second);

    // "Show Tree": the local tree window shows the line's tree with its NE
    // selected, and the line still shows the NE.
    ClickLineButton(1, 0);
    wizards::TLocalTree& window = Views().LocalTree();
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Travel");
    TKelvoTreeView* tree = Spill().Lines[0].Tree;
    EXPECT_TRUE(tree->isVisible());
    ASSERT_NE(tree->Selected(), nullptr);
    EXPECT_EQ(NodeNEId(tree->Selected()), travel);
    EXPECT_EQ(Spill().SpillLineNE(1), travel);
    EXPECT_EQ(Spill().Lines[0].Title->property("Tag").toInt(), travel);
    EXPECT_EQ(Spill().Lines[0].Title->text(), "Travel");
    QTest::mouseClick(window.ButtonClose, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());

    // The same drop again makes a second copy in the same gap.
    DragBenchItem(tileRow, 1, GapAfter(1, 1));
    tiles = LineTiles(1);
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(tiles[0], first);
    EXPECT_EQ(tiles[3], second);

    // "Show Full Screen": line 1 alone is open and takes what the other four leave.
    ClickLineButton(1, 2);
    const int panel = Spill().PanelSpillNEs->height();
    EXPECT_EQ(Spill().Lines[0].BorderPanel->height(), panel - 4 * 36);
    for (int line = 2; line <= 5; ++line)
        EXPECT_EQ(Spill().Lines[line - 1].BorderPanel->height(), 36) << line;

    // A bench NE dropped on the line shows it there; the line's own NE dropped back shows it again.
    DragBenchItem(papersRow, 1, GapAfter(1, 1));
    EXPECT_EQ(Spill().SpillLineNE(1), papers);
    EXPECT_EQ(Spill().Lines[0].Title->text(), "Papers");
    EXPECT_EQ(LineTiles(1), std::vector<int>{ticket});
    DragBenchItem(neRow, 1, GapAfter(1, 1));
    EXPECT_EQ(Spill().SpillLineNE(1), travel);
    EXPECT_EQ(Spill().Lines[0].Title->text(), "Travel");
    EXPECT_EQ(LineTiles(1).size(), 4u);

    // The close saves the lines; the next start shows them again.
    StopWindow();
    EXPECT_EQ(SavedLine(1), travel);
    for (int line = 2; line <= 5; ++line)
        EXPECT_EQ(SavedLine(line), 0) << line;
    StartWindow();
    Form().SwitchView(ViewId::Spill);
    QApplication::processEvents();
    EXPECT_EQ(Spill().SpillLineNE(1), travel);
    EXPECT_EQ(Spill().Lines[0].Title->text(), "Travel");
    EXPECT_EQ(LineTiles(1).size(), 4u);
    EXPECT_GT(Spill().Lines[0].BorderPanel->height(), 36);
}

TEST_F(SpillLinesKeep, ADeleteInALinesOwnTreeShowsTheNodeSelectedAfterItAndEmptiesTheOtherLines)
{
    const int alpha = AddNE("Alpha");
    const int beta = AddNE("Beta");
    const int gamma = AddNE("Gamma");
    const int gammaChild = AddNE("Gamma child", gamma);
    AddTile(alpha, "alpha tile", 1);
    AddTile(beta, "beta tile", 1);
    ShowSpillView({beta, alpha, beta, 0, gamma});

    // Beta deleted from line 1's own tree: the node before it (Alpha) is
    // selected and the line shows it; line 3, which showed Beta, is empty.
    ClickLineButton(1, 0);
    TKelvoTreeView* tree = Spill().Lines[0].Tree;
    ASSERT_TRUE(tree->isVisible());
    DeleteFromTree(tree, beta);
    ASSERT_FALSE(LocateNERow(Desk(), beta).has_value());
    EXPECT_EQ(FindNENode(tree, beta), nullptr);
    ASSERT_NE(tree->Selected(), nullptr);
    EXPECT_EQ(NodeNEId(tree->Selected()), alpha);
    EXPECT_EQ(Spill().SpillLineNE(1), alpha);
    EXPECT_EQ(Spill().Lines[0].Title->text(), "Alpha");
    EXPECT_EQ(LineTiles(1).size(), 1u);
    EXPECT_EQ(Spill().SpillLineNE(2), alpha);
    EXPECT_EQ(Spill().SpillLineNE(3), 0);
    EXPECT_EQ(Spill().Lines[2].Title->text(), "");
    EXPECT_EQ(Spill().SpillLineNE(5), gamma);
    EXPECT_TRUE(Views().LocalTree().isVisible());

    // Gamma deleted alone from line 5's own tree (its child moves up): the
    // tree selects the cabinet, and the line shows it.
    ClickLineButton(5, 0);
    tree = Spill().Lines[4].Tree;
    WhenModal([](QWidget* dialog) {
        auto* dependants = qobject_cast<TDependants*>(dialog);
        ASSERT_NE(dependants, nullptr);
        dependants->Option(1)->setChecked(true);
        dependants->OKButton->click();
    });
    DeleteFromTree(tree, gamma);
    ASSERT_FALSE(LocateNERow(Desk(), gamma).has_value());
    ASSERT_TRUE(LocateNERow(Desk(), gammaChild).has_value());
    EXPECT_EQ(Spill().SpillLineNE(5), cabinet);
    EXPECT_EQ(Spill().Lines[4].Title->text(), "Spill cabinet");
    EXPECT_NE(FindNENode(tree, gammaChild), nullptr);
    for (int line = 1; line <= 5; ++line) {
        EXPECT_NE(Spill().SpillLineNE(line), beta) << line;
        EXPECT_NE(Spill().SpillLineNE(line), gamma) << line;
    }
}

// A deleted NE (its row's stop_time set) named as a first-run line and as a
// settings-file line leaves the line empty, and a saved spill configuration
// does not name it.
TEST_F(SpillLinesKeep, ADeletedNEShowsOnNoLineAndIsNotSaved)
{
    const int live = AddNE("Live NE");
    auto& nes = Desk().Data().NESearch;
    nes.Append();
    nes.FieldByName("ID").SetAsInteger(301);
    nes.FieldByName("ne_long_name").SetAsString("Deleted Alpha NE");
    nes.FieldByName("level").SetAsInteger(1);
    nes.FieldByName("Parent_Id").SetAsInteger(cabinet);
    nes.FieldByName("stop_time").SetAsFloat(46000.5);
    nes.Post();
    AddTile(301, "left behind", 1);

    struct Case {
        const char* what;
        std::array<int, 5> nes;
    } cases[] = {
        {"the first run's lines", {301, 306, 311, 5748, 5757}},
        {"the settings file's lines", {301, live, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        ShowSpillView(c.nes);
        EXPECT_EQ(Spill().SpillLineNE(1), 0);
        EXPECT_EQ(Spill().Lines[0].Title->text(), "");
        EXPECT_EQ(LineTiles(1).size(), 0u);
        for (int line = 1; line <= 5; ++line)
            EXPECT_EQ(Spill().SpillLineNE(line), c.nes[line - 1] == live ? live : 0) << line;
        EXPECT_NE(Spill().SpillNEName->text(), "Deleted Alpha NE");

        // "Save this Spill Configuration" names only the live lines.
        const std::string name = c.what;
        WhenModal([name](QWidget* dialog) {
            auto* form = qobject_cast<wizards::TRenameForm*>(dialog);
            ASSERT_NE(form, nullptr);
            form->EditName->setText(QString::fromStdString(name));
            QTest::mouseClick(form->ButtonAccept, Qt::LeftButton);
        });
        QTest::mouseClick(Spill().SaveSpill, Qt::LeftButton);
        QApplication::processEvents();
        auto& tiles = Desk().Data().TileSearch;
        int config = 0;
        for (tiles.First(); !tiles.Eof(); tiles.Next())
            if (tiles.FieldByName("file_long_name").AsString() == c.what)
                config = tiles.FieldByName("ID").AsInteger();
        ASSERT_GT(config, 0) << "no saved configuration";
        std::vector<std::pair<int, int>> named;
        auto& refs = Desk().Data().StriptoFile_Ref;
        refs.Refresh();
        for (refs.First(); !refs.Eof(); refs.Next())
            if (refs.FieldByName("Parent_Id").AsInteger() == config && refs.FieldByName("val2").AsInteger() != 0)
                named.emplace_back(refs.FieldByName("val1").AsInteger(), refs.FieldByName("val2").AsInteger());
        if (c.nes[1] == live)
            EXPECT_EQ(named, (std::vector<std::pair<int, int>>{{2, live}}));
        else
            EXPECT_TRUE(named.empty());
    }
}

}  // namespace
