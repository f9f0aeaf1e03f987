// The wizards and small dialogs in the running window: the item popup's two
// wizard entries driven to the end, the wizards' trees in the NE tree table,
// the local-tree window and the drag-in animation.
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/NERows.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/tests/FrameFixture.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/views/DeskPageView.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/wizards/LocalTree.h"
#include "desktop/ui/wizards/NEWizard.h"
#include "desktop/ui/wizards/TileWizard.h"

namespace fs = std::filesystem;
using desktop::components::TKelvoDeskImage;
using desktop::components::TKelvoTreeView;
using desktop::components::TTreeNode;
using kelvo::test::WriteFile;

namespace {

class WizardsUi : public FrameTest {
protected:
    views::TDesktopPage& Page() { return DesktopView(); }

    // An item on the page shown; its row.
    int PutItem(int kind, const std::string& location, QPoint at, const std::string& caption)
    {
        TDeskItem item;
        item.Kind = kind;
        item.Location = location;
        item.Bounds = QRect(at, QSize(48, 48));
        item.Caption = caption;
        return AddSavedDeskItem(Desk(), *Page().GridData, item);
    }

    // A right-click on an item: its popup comes up; the test then hides it.
    void RightClick(int row)
    {
        TKelvoDeskImage* control = Page().ItemsView->Control(row);
        ASSERT_NE(control, nullptr);
        QTest::mousePress(control, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
        QTest::mouseRelease(control, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
        ASSERT_TRUE(Page().MapFilePopup->isVisible());
    }

    int NEOf(const std::string& name)
    {
        const TNERows rows = TNERows::Read(Desk());
        for (const TNERow& row : rows.Rows())
            if (row.name == name && row.Live())
                return row.ID;
        return 0;
    }

    static void ClickNode(TKelvoTreeView* tree, int neId)
    {
        TTreeNode* node = FindNENode(tree, neId);
        ASSERT_NE(node, nullptr) << "no node of NE " << neId;
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(node).center());
    }

    std::vector<std::string> TileNamesOf(int neId)
    {
        auto& tiles = Desk().Data().TileSearch;
        tiles.Refresh();
        std::vector<std::string> names;
        for (tiles.First(); !tiles.Eof(); tiles.Next())
            if (tiles.FieldByName("Parent_id").AsInteger() == neId)
                names.push_back(tiles.FieldByName("file_long_name").AsString());
        return names;
    }
};

TEST_F(WizardsUi, TheFolderEntryTurnsAFolderItemIntoAnNE)
{
    const fs::path folder = Folder() / "Trip";
    WriteFile(folder / "map.pdf", "m");
    WriteFile(folder / "notes.txt", "n");
    const int row = PutItem(dkFolder, folder.string(), QPoint(5, 5), "Trip");

    RightClick(row);
    EXPECT_TRUE(Page().ConvertFolder1->isVisible());
    EXPECT_FALSE(Page().ConvertFile1->isVisible());
    EXPECT_EQ(Page().ConvertFolder1->text(), "Add this Folder as a Knowledge Element");
    Page().MapFilePopup->hide();

    wizards::TNEWizard* wizard = &Views().NEWizard();
    bool modal = false;
    int mke = 0;
    std::vector<std::string> report;
    QTimer::singleShot(0, [&] {
        modal = QApplication::activeModalWidget() == wizard;
        // The cabinet list is loaded (with its repairs) before the wizard shows.
        mke = NEOf("My Knowledge Elements");
        QTest::mouseClick(wizard->ButtonNext, Qt::LeftButton);
        ClickNode(wizard->NEWizardTree, mke);
        QTest::mouseClick(wizard->ButtonNext, Qt::LeftButton);
        QTest::mouseClick(wizard->BitBtn3, Qt::LeftButton);
        QTest::mouseClick(wizard->ButtonNext, Qt::LeftButton);
        for (const QString& line : wizard->Memo1->toPlainText().split('\n'))
            report.push_back(line.toStdString());
        QTest::mouseClick(wizard->BitBtn7, Qt::LeftButton);
    });
    Page().ConvertFolder1->trigger();
    EXPECT_TRUE(modal);
    ASSERT_NE(mke, 0);
    EXPECT_FALSE(wizard->isVisible());
    const int trip = NEOf("Trip");
    ASSERT_NE(trip, 0);
    EXPECT_EQ(LocateNERow(Desk(), trip)->Parent_Id, mke);
    EXPECT_EQ(TileNamesOf(trip), (std::vector<std::string>{"map.pdf", "notes.txt"}));
    EXPECT_EQ(report, (std::vector<std::string>{"Created Knowledge Element: Trip", "in Cabinet: My Knowledge Elements",
                                                "2 Tiles generated from Files"}));
    // The cabinet tree shows the new NE.
    EXPECT_NE(FindNENode(NETree(Trees(), kCabTreeIndex), trip), nullptr);
}

TEST_F(WizardsUi, TheFileEntryMakesATileOfAFileItem)
{
    const fs::path file = Folder() / "Agenda.doc";
    WriteFile(file, "a");
    const int row = PutItem(dkFile, file.string(), QPoint(5, 5), "Agenda");
    const int bench = NEOf("My Bench");
    ASSERT_NE(bench, 0);

    RightClick(row);
    EXPECT_TRUE(Page().ConvertFile1->isVisible());
    EXPECT_FALSE(Page().ConvertFolder1->isVisible());
    EXPECT_EQ(Page().ConvertFile1->text(), "Add this File as a Tile in a Knowledge Element");
    Page().MapFilePopup->hide();

    wizards::TTileWizard* wizard = &Views().TileWizard();
    wizard->PendingFiles = {"left over"};
    std::vector<std::string> pending;
    QTimer::singleShot(0, [&] {
        pending = wizard->PendingFiles;
        QTest::mouseClick(wizard->ButtonNext, Qt::LeftButton);
        ClickNode(wizard->TileWizardTree, bench);
        QTest::mouseClick(wizard->ButtonNext, Qt::LeftButton);
        QTest::mouseClick(wizard->BitBtn7, Qt::LeftButton);
    });
    Page().ConvertFile1->trigger();
    EXPECT_EQ(pending, std::vector<std::string>{file.string()});
    EXPECT_EQ(TileNamesOf(bench), std::vector<std::string>{"Agenda.doc"});

    // Tile items, NE items and the page itself offer neither entry.
    const int ne = PutItem(dkNE, std::to_string(bench), QPoint(80, 5), "My Bench");
    RightClick(ne);
    EXPECT_FALSE(Page().ConvertFile1->isVisible());
    EXPECT_FALSE(Page().ConvertFolder1->isVisible());
    Page().MapFilePopup->hide();
}

TEST_F(WizardsUi, TheWizardTreesAreInTheTableAndTheSpillTreesInTheLocalTreeWindow)
{
    // The wizards are made when first opened; their trees join the table then.
    EXPECT_EQ(NETree(Trees(), kNEWizardTree), nullptr);
    TKelvoTreeView* neWizardTree = Views().NEWizard().NEWizardTree;
    TKelvoTreeView* tileWizardTree = Views().TileWizard().TileWizardTree;
    EXPECT_EQ(NETree(Trees(), kNEWizardTree), neWizardTree);
    EXPECT_EQ(NETree(Trees(), kTileWizardTree), tileWizardTree);
    EXPECT_EQ(NETreeIndex(Views().TileWizard().TileWizardTree), kNEWizardTree);
    for (const views::TSpillLineWidgets& line : Spill().Lines)
        EXPECT_EQ(line.Tree->parentWidget(), Views().LocalTree().MainPanel);

    // A change of view hides the local-tree window.
    Views().LocalTree().ShowTree("Line 1", Spill().Lines[0].Tree);
    EXPECT_TRUE(Views().LocalTree().isVisible());
    Form().SwitchView(ViewId::Cabinets);
    EXPECT_FALSE(Views().LocalTree().isVisible());
}

TEST_F(WizardsUi, TheDragInAnimationShowsItsDragStateWhileAnItemIsDragged)
{
    const int row = PutItem(dkFile, (Folder() / "x.txt").string(), QPoint(5, 5), "x");
    frame::TAnimation* animation = Find<frame::TAnimation>("AniWizard");
    ASSERT_TRUE(kelvo::test::WaitUntil([animation] { return animation->Animate(); }));
    int frameDuring = -1;
    bool animatedDuring = true;
    Drags().SetRunner([&](QWidget*, QMimeData*, const TDrag&) {
        frameDuring = animation->Frame();
        animatedDuring = animation->Animate();
    });
    ASSERT_TRUE(Drags().BeginDrag(Page().ItemsView->Control(row), QPoint(10, 10)));
    EXPECT_EQ(frameDuring, desktop::pictures::AniWizardDragFrame);
    EXPECT_FALSE(animatedDuring);
    EXPECT_TRUE(animation->Animate());
}

}  // namespace
