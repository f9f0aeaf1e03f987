// Saved lists in the running window, as the user reaches them: the save
// buttons and items with the name dialog, the saved items of the spill and
// configuration menus, "Clear Panels" saving first, and the list manager
// opened from the manage and reorder items, on a real store offscreen.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <string>
#include <vector>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/StringGrid.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/DeskPages.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/NERows.h"
#include "desktop/store/PageImageList.h"
#include "desktop/store/SavedLists.h"
#include "desktop/store/SettingsText.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/tests/FrameFixture.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/views/SpillPage.h"
#include "desktop/ui/wizards/ManageLists.h"
#include "desktop/ui/wizards/RenameForm.h"

namespace fs = std::filesystem;
using platform::vcl::Answer;

namespace {

class SavedListsUi : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        cabinet = AddNERow(Desk().Data(), "Lists cabinet", 0, 0);
    }

    int AddNE(const std::string& name) { return AddNERow(Desk().Data(), name, 1, cabinet); }
    wizards::TManageLists& Manager() { return Views().ManageLists(); }

    // The spill view shown with these NEs on lines 1..5.
    void ShowLines(const std::array<int, 5>& nes)
    {
        Spill().SetSpillLineStartNEs(nes);
        Form().SwitchView(ViewId::Spill);
        QApplication::processEvents();
    }
    // Runs `save`, answering the name dialog with `name` typed over what it
    // starts with (nullopt: "Cancel"); returns the text it started with.
    std::string SaveAs(const std::function<void()>& save, std::optional<std::string> name)
    {
        std::string start = "(not shown)";
        WhenModal([&](QWidget* dialog) {
            auto* form = qobject_cast<wizards::TRenameForm*>(dialog);
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->windowTitle(), "Save");
            start = form->EditName->text().toStdString();
            if (!name) {
                QTest::mouseClick(form->ButtonCancel, Qt::LeftButton);
                return;
            }
            form->EditName->clear();
            QTest::keyClicks(form->EditName, QString::fromStdString(*name));
            QTest::mouseClick(form->ButtonAccept, Qt::LeftButton);
        });
        save();
        return start;
    }
    // Opens the list manager from `item`, runs `steps` in it and closes it with Accept or Cancel.
    void Manage(QAction* item, const std::function<void(wizards::TManageLists&)>& steps, bool accept)
    {
        bool shown = false;
        WhenModal([&](QWidget* dialog) {
            shown = dialog == &Views().ManageLists();
            steps(Manager());
            QTest::mouseClick(accept ? Manager().AcceptButton : Manager().CancelButton, Qt::LeftButton);
        });
        item->trigger();
        EXPECT_TRUE(shown);
    }
    void ClickRow(int row)
    {
        const QRect cell = Manager().ListGrid->CellRect(1, row);
        QTest::mouseClick(Manager().ListGrid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    void RenameRow(int row, const std::string& name)
    {
        ClickRow(row);
        dialogs_.QueueInput(name);
        QTest::mouseClick(Manager().ModifyButton, Qt::LeftButton);
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int row = 1; row < Manager().ListGrid->RowCount(); ++row)
            names.push_back(Manager().ListGrid->Cells(1, row).toStdString());
        return names;
    }
    std::vector<std::pair<int, int>> SpillRows(int tileId)
    {
        std::vector<std::pair<int, int>> rows;
        auto& s = Desk().Data().StriptoFile_Ref;
        for (s.First(); !s.Eof(); s.Next())
            if (s.FieldByName("Parent_Id").AsInteger() == tileId)
                rows.emplace_back(s.FieldByName("val1").AsInteger(), s.FieldByName("val2").AsInteger());
        return rows;
    }

    int cabinet = 0;
};

TEST_F(SavedListsUi, SpillConfigurationsAreSavedUnderANameAndListedInBothMenus)
{
    const int ne10 = AddNE("Ten");
    const int ne20 = AddNE("Twenty");
    ShowLines({ne10, 0, ne20, 0, 0});

    // "Cancel" and a blank name save nothing.
    EXPECT_EQ(SaveAs([&] { Find("SaveThisSpill1")->trigger(); }, std::nullopt), "");
    SaveAs([&] { Find("SaveThisSpill1")->trigger(); }, "   ");
    EXPECT_TRUE(ManagedListEntries(Desk(), lkSpillConfigurations).empty());

    // The menu item saves "S1": a tile of code 40 and one row per line with an NE.
    SaveAs([&] { Find("SaveThisSpill1")->trigger(); }, "S1");
    const auto saved = ManagedListEntries(Desk(), lkSpillConfigurations);
    ASSERT_EQ(saved.size(), 1u);
    const int s1 = saved[0].Id;
    EXPECT_EQ(Desk().SettingVars.CurrentSpillConfig, s1);
    EXPECT_EQ(SpillRows(s1), (std::vector<std::pair<int, int>>{{1, ne10}, {3, ne20}}));
    EXPECT_EQ(Captions(Find<QMenu>("Spills1"), 3), std::vector<std::string>{"S1"});
    EXPECT_EQ(Captions(Find<QMenu>("Spills2")), std::vector<std::string>{"S1"});
    EXPECT_EQ(Find<QMenu>("Spills2")->actions()[0]->data().toInt(), s1);
    EXPECT_TRUE(Find("ManagemySpills1")->isEnabled());

    // The view's button saves by the same name, which the dialog offers: the
    // tile stays and only the line now shown is kept.
    Spill().ClearSpillLine(1);
    Spill().ClearSpillLine(3);
    Spill().FillSpillLine(ne20, 2, false);
    EXPECT_EQ(SaveAs([&] { QTest::mouseClick(Spill().SaveSpill, Qt::LeftButton); }, "S1"), "S1");
    EXPECT_EQ(ManagedListEntries(Desk(), lkSpillConfigurations).size(), 1u);
    EXPECT_EQ(SpillRows(s1), (std::vector<std::pair<int, int>>{{2, ne20}}));
    EXPECT_EQ(Captions(Find<QMenu>("Spills2")), std::vector<std::string>{"S1"});

    // A second configuration heads the saved items.
    Spill().FillSpillLine(ne10, 5, false);
    SaveAs([&] { Find("SaveThisSpill1")->trigger(); }, "S2");
    EXPECT_EQ(Captions(Find<QMenu>("Spills1"), 3), (std::vector<std::string>{"S2", "S1"}));
    EXPECT_EQ(Captions(Find<QMenu>("Spills2")), (std::vector<std::string>{"S2", "S1"}));

    // Choosing "S1" in the menu loads its lines.
    Find<QMenu>("Spills2")->actions()[1]->trigger();
    EXPECT_EQ(Desk().SettingVars.CurrentSpillConfig, s1);
    EXPECT_EQ(Spill().SpillLineNE(2), ne20);
    EXPECT_EQ(Spill().SpillLineNE(5), 0);
}

TEST_F(SavedListsUi, ManagingSpillConfigurationsRenamesAndDeletesThem)
{
    const int ne = AddNE("Shown");
    ShowLines({ne, 0, 0, 0, 0});
    SaveAs([&] { Find("SaveThisSpill1")->trigger(); }, "S1");
    SaveAs([&] { Find("SaveThisSpill1")->trigger(); }, "S2");
    const auto saved = ManagedListEntries(Desk(), lkSpillConfigurations);
    ASSERT_EQ(saved.size(), 2u);

    // Cancel changes nothing, whatever was done in the list.
    Manage(
        Find("ManagemySpills1"),
        [&](wizards::TManageLists& m) {
            EXPECT_EQ(m.windowTitle(), "Manage my Spills");
            EXPECT_EQ(m.ListGrid->Cells(1, 0), "  Spill Configuration");
            EXPECT_TRUE(m.DeleteButton->isVisible());
            EXPECT_FALSE(m.PanelReorder->isVisible());
            EXPECT_EQ(m.height(), Form().frameGeometry().height());
            QTest::mouseClick(m.DeleteButton, Qt::LeftButton);
        },
        false);
    EXPECT_EQ(ManagedListEntries(Desk(), lkSpillConfigurations), saved);

    // Renaming one to the other's name is refused; a new name takes; the other is deleted.
    Manage(
        Find("ManagemySpills1"),
        [&](wizards::TManageLists& m) {
            ASSERT_EQ(Names(), (std::vector<std::string>{"S1", "S2"}));
            dialogs_.clear();
            RenameRow(1, "S2");
            EXPECT_EQ(dialogs_.last(), "Duplicates not permitted");
            RenameRow(1, "Morning");
            ClickRow(2);
            QTest::mouseClick(m.DeleteButton, Qt::LeftButton);
            EXPECT_EQ(Names(), std::vector<std::string>{"Morning"});
        },
        true);
    const int kept = saved[0].Id;
    EXPECT_EQ(ManagedListEntries(Desk(), lkSpillConfigurations), (std::vector<TListEntry>{{kept, "Morning"}}));
    ASSERT_TRUE(Desk().Data().TileSearch.Locate("ID", kept));
    EXPECT_EQ(Desk().Data().TileSearch.FieldByName("file_long_name").AsString(), "S1");
    EXPECT_FALSE(Desk().Data().TileSearch.Locate("ID", saved[1].Id));
    EXPECT_TRUE(SpillRows(saved[1].Id).empty());
    EXPECT_EQ(Captions(Find<QMenu>("Spills1"), 3), std::vector<std::string>{"Morning"});
    EXPECT_EQ(Captions(Find<QMenu>("Spills2")), std::vector<std::string>{"Morning"});
    // S2 was current: none is now, and the lines shown stay.
    EXPECT_EQ(Desk().SettingVars.CurrentSpillConfig, 0);
    EXPECT_EQ(Spill().SpillLineNE(1), ne);

    // The last one deleted: the list ends with "none found", and Accept deletes it.
    Manage(
        Find("ManagemySpills1"),
        [&](wizards::TManageLists& m) {
            QTest::mouseClick(m.DeleteButton, Qt::LeftButton);
            EXPECT_EQ(Names(), std::vector<std::string>{"none found"});
        },
        true);
    EXPECT_TRUE(ManagedListEntries(Desk(), lkSpillConfigurations).empty());
    EXPECT_TRUE(Captions(Find<QMenu>("Spills2")).empty());
}

TEST_F(SavedListsUi, CabinetConfigurationsAreSavedManagedAndRememberedAtClose)
{
    Form().SwitchView(ViewId::Cabinets);
    const int alpha = AddNE("Alpha");
    const int beta = AddNE("Beta");
    const int tab = Cabinets().TabControlCabinets->currentIndex();
    FillNETree(Trees(), tab, kFirstConfigTree, alpha, alpha, true);       // row 1, column 1
    FillNETree(Trees(), tab, kFirstConfigTree + 6, beta, beta, true);     // row 2, column 3
    ASSERT_EQ(NETree(Trees(), kFirstConfigTree + 6)->NE_Id(), beta);

    SaveAs([&] { QTest::mouseClick(Cabinets().SaveThisConfiguration, Qt::LeftButton); }, "Office");
    const auto saved = ManagedListEntries(Desk(), lkCabinetConfigurations);
    ASSERT_EQ(saved.size(), 1u);
    const int office = saved[0].Id;
    auto& configs = Desk().Data().CabConfig;
    ASSERT_TRUE(configs.Locate("ID", office));
    EXPECT_EQ(configs.FieldByName("Box11").AsInteger(), alpha);
    EXPECT_EQ(configs.FieldByName("Box23").AsInteger(), beta);
    EXPECT_EQ(configs.FieldByName("Box12").AsInteger(), 0);
    EXPECT_EQ(Cabinets().Current_CConfig->text(), "Current Cabinet Configuration: Office");
    EXPECT_EQ(Captions(Find<QMenu>("Configurations1"), 3), std::vector<std::string>{"Office"});
    EXPECT_EQ(Captions(Find<QMenu>("Configurations2")), std::vector<std::string>{"Office"});
    EXPECT_TRUE(Find("ManagemyConfigurations1")->isEnabled());

    // "Clear Panels" answered Yes saves first (the dialog offers the current name), then empties the panels.
    dialogs_.QueueAnswer(Answer::Yes);
    EXPECT_EQ(SaveAs([&] { Find("NewCabinetConfiguration1")->trigger(); }, "Second"), "Office");
    EXPECT_EQ(dialogs_.last(), "Save current configuration?");
    EXPECT_EQ(NETree(Trees(), kFirstConfigTree)->NE_Id(), 0);
    const auto both = ManagedListEntries(Desk(), lkCabinetConfigurations);
    ASSERT_EQ(both.size(), 2u);
    const int second = both[0].Id == office ? both[1].Id : both[0].Id;
    ASSERT_TRUE(configs.Locate("ID", second));
    EXPECT_EQ(configs.FieldByName("Box23").AsInteger(), beta);
    EXPECT_EQ(Desk().SettingVars.CurrentCabConfig, second);

    // Managed: "Second" cannot take "Office"; renamed and "Office" deleted.
    Manage(
        Find("ManagemyConfigurations1"),
        [&](wizards::TManageLists& m) {
            EXPECT_EQ(m.windowTitle(), "Manage my Cabinet Configurations");
            EXPECT_EQ(m.ListGrid->Cells(1, 0), "  Office Configuration");
            ASSERT_EQ(Names(), (std::vector<std::string>{"Office", "Second"}));
            dialogs_.clear();
            RenameRow(2, "Office");
            EXPECT_EQ(dialogs_.last(), "Duplicates not permitted");
            RenameRow(2, "Evening");
            ClickRow(1);
            QTest::mouseClick(m.DeleteButton, Qt::LeftButton);
        },
        true);
    EXPECT_EQ(ManagedListEntries(Desk(), lkCabinetConfigurations), (std::vector<TListEntry>{{second, "Evening"}}));
    EXPECT_EQ(Captions(Find<QMenu>("Configurations1"), 3), std::vector<std::string>{"Evening"});
    EXPECT_EQ(Cabinets().Current_CConfig->text(), "Current Cabinet Configuration: Evening");

    // The current configuration is kept in the settings at close.
    Form().close();
    auto& misc = Desk().Data().DeskMisc;
    misc.Refresh();
    misc.First();
    const TSettingsText settings(misc.FieldByName("Settings").AsString());
    EXPECT_EQ(GetSettingInt(settings, "LAST_CABCONFIG", 0), second);
}

// "Save this Bench" and "Manage my Benches" (Tag 12, disabled and hidden in
// the bench's menu): nothing is saved, the manager lists nothing.
TEST_F(SavedListsUi, BenchesAreNeitherSavedNorManaged)
{
    EXPECT_FALSE(Find("SaveThisBench1")->isEnabled());
    EXPECT_FALSE(Find("ManagemyBenches1")->isVisible());
    const int tiles = Desk().Data().TileSearch.RecordCount();
    Form().SaveLists(Find("SaveThisBench1"));
    EXPECT_EQ(Desk().Data().TileSearch.RecordCount(), tiles);
    bool shown = false;
    WhenModal([&](QWidget*) {
        shown = true;
        EXPECT_EQ(Manager().windowTitle(), "Manage my Benches");
        EXPECT_EQ(Names(), std::vector<std::string>{"none found"});
        EXPECT_FALSE(Manager().ModifyButton->isEnabled());
        QTest::mouseClick(Manager().AcceptButton, Qt::LeftButton);
    });
    Form().ManageList(Find("ManagemyBenches1"));
    EXPECT_TRUE(shown);
}

class SavedPagesUi : public SavedListsUi {
protected:
    views::TDesktopPage& Page() { return DesktopView(); }
    std::vector<std::string> TabNames()
    {
        std::vector<std::string> names;
        for (int i = 0; i < Page().TabControlKelvo->count(); ++i)
            names.push_back(Page().TabControlKelvo->tabText(i).toStdString());
        return names;
    }
    void NewPageFromMenu(const std::string& name)
    {
        dialogs_.QueueInput(name);
        Find("MenuNewDesktop")->trigger();
    }
    std::vector<std::pair<std::string, int>> StoredPages()
    {
        std::vector<std::pair<std::string, int>> pages;
        auto& t = Desk().Data().DeskPages;
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName("Id").AsInteger() != BenchPageId)
                pages.emplace_back(t.FieldByName("Page_Name").AsString(), t.FieldByName("Order").AsInteger());
        return pages;
    }
};

TEST_F(SavedPagesUi, ReorderingAndRenamingPagesMovesTheirFilesAndKeepsThePageShown)
{
    NewPageFromMenu("A");
    NewPageFromMenu("B");
    ASSERT_EQ(TabNames(), (std::vector<std::string>{"Default", "A", "B"}));
    // Page "B" is shown; an item on it with a file in its folder, moved by an arrow key and not yet saved.
    const std::string file = PageFolderOf(Desk(), "B") + "note.txt";
    kelvo::test::WriteFile(file, "b");
    TDeskItem item;
    item.Kind = dkFile;
    item.Location = file;
    item.Bounds = QRect(10, 10, 48, 48);
    item.Caption = "note";
    QImage picture(48, 48, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const int row = Page().GridData->Append(item, picture);
    SaveDeskItem(Desk(), *Page().GridData, row, true);
    Page().GridData->SetBounds(row, QRect(70, 10, 48, 48));

    // Refused names change nothing; "B" goes up two and is renamed "Z".
    Manage(
        Find("ReorderPages"),
        [&](wizards::TManageLists& m) {
            EXPECT_EQ(m.windowTitle(), "Reorder Desktop Pages");
            EXPECT_EQ(m.ListGrid->Cells(1, 0), "  Desktop Pages");
            EXPECT_TRUE(m.PanelReorder->isVisible());
            EXPECT_FALSE(m.DeleteButton->isVisible());
            const struct {
                const char* name;
                const char* message;
            } refused[] = {{"..", "Sorry the name \"..\" is reserved"},
                           {"Bench", "Sorry the Bench is reserved"},
                           {"A", "Duplicates not permitted"}};
            for (const auto& r : refused) {
                dialogs_.clear();
                RenameRow(3, r.name);
                EXPECT_EQ(dialogs_.last().rfind(r.message, 0), 0u) << r.name;
                EXPECT_EQ(Names()[2], "B");
            }
            ClickRow(3);
            QTest::mouseClick(m.MoveUp, Qt::LeftButton);
            QTest::mouseClick(m.MoveUp, Qt::LeftButton);
            EXPECT_FALSE(m.MoveUp->isEnabled());
            RenameRow(1, "Z");
            EXPECT_EQ(Names(), (std::vector<std::string>{"Z", "Default", "A"}));
        },
        true);
    EXPECT_EQ(StoredPages(), (std::vector<std::pair<std::string, int>>{{"Z", 1}, {"Default", 2}, {"A", 3}}));
    EXPECT_EQ(TabNames(), (std::vector<std::string>{"Z", "Default", "A"}));
    EXPECT_EQ(Page().TabControlKelvo->currentIndex(), 0);
    EXPECT_EQ(Page().ShownPage(), "Z");
    // The folder and the picture file went along; the item shown points into the new folder.
    EXPECT_FALSE(fs::exists(PageFolderOf(Desk(), "B")));
    EXPECT_EQ(kelvo::test::ReadFile(PageFolderOf(Desk(), "Z") + "note.txt"), "b");
    EXPECT_TRUE(fs::exists(PageImageListFile(Desk(), "Z")));
    EXPECT_FALSE(fs::exists(PageImageListFile(Desk(), "B")));
    ASSERT_EQ(Page().GridData->Count(), 1);
    EXPECT_EQ(Page().GridData->Item(1).Location, PageFolderOf(Desk(), "Z") + "note.txt");
    // The unsaved move was saved before the page was loaded again.
    EXPECT_EQ(Page().GridData->Item(1).Bounds.topLeft(), QPoint(70, 10));
    EXPECT_EQ(Captions(Page().Desktops2), (std::vector<std::string>{"Z", "Default", "A"}));

    // Cancel leaves the pages as they are.
    Manage(
        Find("ReorderPages"),
        [&](wizards::TManageLists& m) {
            QTest::mouseClick(m.MoveDown, Qt::LeftButton);
            RenameRow(2, "Other");
        },
        false);
    EXPECT_EQ(StoredPages(), (std::vector<std::pair<std::string, int>>{{"Z", 1}, {"Default", 2}, {"A", 3}}));
    EXPECT_EQ(TabNames(), (std::vector<std::string>{"Z", "Default", "A"}));
}

TEST_F(SavedListsUi, ReorderingCabinetsWritesPositionsAndKeepsTheCurrentCabinet)
{
    Form().SwitchView(ViewId::Cabinets);
    QTabBar* tabs = Cabinets().TabControlCabinets;
    // The cabinet list as the program loads it: "My Knowledge Elements" and the test's cabinet.
    Desk().CabinetsLoaded = false;
    Cabinets().ClearCabinetTabs();
    Cabinets().LoadCabinetList(false);
    const auto before = ManagedListEntries(Desk(), lkCabinets);
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(tabs->count(), 2);
    const int lockedRow = before[0].Name == "My Knowledge Elements" ? 0 : 1;
    const int otherRow = 1 - lockedRow;
    Cabinets().SetCabinetTabIndex(otherRow);

    Manage(
        Find("ReorderCabinets"),
        [&](wizards::TManageLists& m) {
            EXPECT_EQ(m.windowTitle(), "Reorder Cabinets");
            EXPECT_EQ(m.ListGrid->Cells(1, 0), "  Cabinets");
            dialogs_.clear();
            RenameRow(lockedRow + 1, "Mine");
            EXPECT_EQ(dialogs_.last(), "Sorry, this Cabinet is locked and cannot be renamed");
            RenameRow(otherRow + 1, "Renamed");
            ClickRow(2);
            QTest::mouseClick(m.MoveUp, Qt::LeftButton);
        },
        true);
    const auto after = ManagedListEntries(Desk(), lkCabinets);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].Id, before[1].Id);
    EXPECT_EQ(after[1].Id, before[0].Id);
    for (int i = 0; i < 2; ++i) {
        const auto row = LocateNERow(Desk(), after[static_cast<size_t>(i)].Id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->CabPosition, i + 1);
        EXPECT_EQ(tabs->tabText(i).toStdString(), row->name);
    }
    EXPECT_EQ(LocateNERow(Desk(), cabinet)->name, "Renamed");
    EXPECT_EQ(LocateNERow(Desk(), before[static_cast<size_t>(lockedRow)].Id)->name, "My Knowledge Elements");
    // The cabinet that was current is current still, and its tree shows.
    EXPECT_EQ(tabs->currentIndex(), otherRow == 0 ? 1 : 0);
    EXPECT_EQ(Cabinets().CabTree->NE_Id(), cabinet);
}

}  // namespace
