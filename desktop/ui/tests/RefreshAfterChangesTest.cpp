// The refresh after changes of another running copy, in the running window:
// another copy (a second session on the same store) renames and retires
// tiles, renames and deletes NEs; the note reaches this window and its next
// activation brings every view up to date: the cabinet tile list, the spill
// lines and the spill tile list, the bench and desktop items, the titles.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>

#include <memory>
#include <string>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/StringGrid.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskLines.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/Desktop_Constants.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/BenchView.h"
#include "desktop/ui/DeskItemsView.h"
#include "desktop/ui/views/DeskPageView.h"
#include "desktop/ui/tests/FrameFixture.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/RefreshAfterChanges.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/views/SpillPage.h"
#include "desktop/ui/views/View.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/vcl/Colors.h"

using desktop::components::TStringGrid;

namespace {

constexpr platform::vcl::TColor kHighlight = platform::vcl::RgbToColor(239, 244, 235);

class RefreshAfterChanges : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        dialogs_.QueueInput(std::string("Refresh"));
        Find("MenuNewDesktop")->trigger();
        cabinet_ = Cabinets().CabTree->NE_Id();
        ASSERT_GT(cabinet_, 0);
        // The other copy: its own session on the same tables.
        other_.SetInstallRoot(Desk().InstallRootFolder);
        other_.SetPrivateDir((Folder() / "other-private").string());
    }

    views::TCabinetPage& Cabinets() { return *Form().CabinetsPage; }
    views::TSpillPage& Spill() { return *Form().SpillPage; }
    TDeskItemModel& Bench() { return *Form().BenchItems; }
    TDeskItemModel& PageItems() { return *Form().DesktopPage->GridData; }
    TDeskLineModel& PageLines() { return *Form().DesktopPage->GridConnLines; }

    int AddNE(const std::string& name) { return AddNERow(Desk().Data(), name, 1, cabinet_); }
    int AddTile(int ne, const std::string& alias)
    {
        auto& t = Desk().Data().TileSearch;
        t.Append();
        t.FieldByName("Parent_id").SetAsInteger(ne);
        t.FieldByName("file_long_name").SetAsString(alias);
        t.FieldByName("Alias").SetAsString(alias);
        t.FieldByName("file_path").SetAsString("/nowhere/");
        t.FieldByName("file_type").SetAsInteger(1);
        t.Post();
        return t.FieldByName("ID").AsInteger();
    }
    int Put(TDeskItemModel& items, int kind, int location, int x, const std::string& caption)
    {
        TDeskItem item;
        item.Kind = kind;
        item.Location = std::to_string(location);
        item.Bounds = QRect(x, 10, 48, 48);
        item.Caption = caption;
        QImage picture(48, 48, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const int row = items.Append(item, picture);
        SaveDeskItem(Desk(), items, row, true);
        return row;
    }

    // The cabinet tile list filled from configuration tree 6, which shows the cabinet.
    void ShowInCabinetList(int ne)
    {
        FillNETree(Desk(), Cabinets().TabControlCabinets->currentIndex(), kFirstConfigTree, cabinet_, cabinet_, true);
        FillTileGrid(Desk(), ne, kFirstConfigTree);
        ASSERT_EQ(Cabinets().TileListTitleTag, ne);
    }
    // The spill view shown for the first time with these NEs on lines 1..5.
    void ShowSpillLines(const std::array<int, 5>& nes)
    {
        Spill().SetSpillLineStartNEs(nes);
        Form().SwitchView(ViewId::Spill);
        QApplication::processEvents();
    }

    // Changes made by the other copy in the shared tables.
    std::unique_ptr<platform::db::TTable> OtherTable(const char* name)
    {
        auto table = std::make_unique<platform::db::TTable>(other_);
        table->SetDatabaseName("KelvoCabinets");
        table->SetTableName(name);
        table->Open();
        return table;
    }
    void OtherSets(const char* tableName, int id, const char* field, const std::string& text)
    {
        auto table = OtherTable(tableName);
        ASSERT_TRUE(table->Locate("ID", id));
        table->Edit();
        table->FieldByName(field).SetAsString(text);
        table->Post();
    }
    void OtherRetiresTile(int id)
    {
        auto table = OtherTable("Address_File_Association");
        ASSERT_TRUE(table->Locate("ID", id));
        table->Edit();
        table->FieldByName("stop_time").SetAsFloat(45000.5);
        table->Post();
    }
    void OtherDeletesNE(int id)
    {
        auto table = OtherTable("Address");
        ASSERT_TRUE(table->Locate("ID", id));
        table->Delete();
    }
    int TilesOf(int ne)
    {
        auto table = OtherTable("Address_File_Association");
        int count = 0;
        for (table->First(); !table->Eof(); table->Next())
            count += table->FieldByName("Parent_id").AsInteger() == ne;
        return count;
    }

    // The other copy's note, then this copy's activation.
    void NoteAndActivate(std::intptr_t kind)
    {
        Form().DefaultHandler(Desk().ChangeNotifyMessage, static_cast<std::intptr_t>(Form().Handle()) + 1, kind);
        Form().KelvoActivate();
    }

    std::string StoredAlias(int deskId)
    {
        auto& items = Desk().Data().DeskItems;
        items.SetFiltered(false);
        return items.Locate("Id", deskId) ? items.FieldByName("Alias").AsString() : "(gone)";
    }
    static std::string Label(TDeskItemsView* view, int row)
    {
        auto* control = view->Control(row);
        return control && control->KelvoLabel() ? control->KelvoLabel()->text().toStdString() : "(none)";
    }
    // How many activity log lines end with the text.
    int Logged(const std::string& text)
    {
        int count = 0;
        for (const std::string& line : Desk().ActivityLogLines)
            count += line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0;
        return count;
    }
    // The NE refresh alone (the activation also reloads the cabinet list).
    void RefreshNEs()
    {
        Desk().Data().NESearch.Refresh();
        RefreshAfterNEChange(Desk(), Form().RefreshTargets());
    }
    static std::string Text(QWidget* label) { return label->property("text").toString().toStdString(); }

    int cabinet_ = 0;
    platform::db::TSession other_;
};

// Another copy renames a tile that this copy shows everywhere and retires a
// "My Bench" tile shown on the desktop page.
TEST_F(RefreshAfterChanges, ARenamedTileTakesItsNameInEveryViewAndARetiredTileLeavesItsItemsOnly)
{
    const int plans = AddNE("Plans");
    const int other = AddNE("Other");
    const int plan = AddTile(plans, "Plan.doc");
    AddTile(other, "Notes.txt");
    const int old = AddTile(Desk().MyBenchId, "Old.doc");
    ShowSpillLines({0, plans, 0, other, 0});
    ShowInCabinetList(plans);
    FillTileGrid(Desk(), plans, 2);  // the spill tile list of line 2
    ASSERT_EQ(Spill().CurrentSpillLine, 2);
    const int benchRow = Put(Bench(), dkTile, plan, 0, "Plan.doc");
    Put(PageItems(), dkTile, plan, 10, "Plan.doc");
    Put(PageItems(), dkTile, old, 80, "Old.doc");
    const int benchDeskId = Bench().Item(benchRow).DeskId;
    const int pageDeskId = PageItems().Item(1).DeskId;
    const int oldDeskId = PageItems().Item(2).DeskId;

    OtherSets("Address_File_Association", plan, "Alias", "The Plan");
    OtherRetiresTile(old);
    // Nothing changes before the activation.
    Form().DefaultHandler(Desk().ChangeNotifyMessage, static_cast<std::intptr_t>(Form().Handle()) + 1, ChangeTile);
    EXPECT_EQ(Bench().Item(benchRow).Caption, "Plan.doc");
    ClearActivityLog(Desk());
    Form().KelvoActivate();
    EXPECT_EQ(Logged("Refreshing Tiles"), 1);
    EXPECT_EQ(Logged("Refreshing NEs"), 0);

    // Tile lists and the spill line.
    EXPECT_EQ(Cabinets().CabGridTiles->Cells(4, 1), "The Plan");
    EXPECT_EQ(Spill().SpillGridTiles->Cells(4, 1), "The Plan");
    EXPECT_EQ(Spill().Lines[1].FileList->Cells(4, 1), "The Plan");
    EXPECT_EQ(Spill().Lines[3].FileList->Cells(4, 1), "Notes.txt");
    // The bench and desktop items, on screen and stored.
    EXPECT_EQ(Bench().Item(benchRow).Caption, "The Plan");
    EXPECT_EQ(Label(Form().BenchView, benchRow), "The Plan");
    EXPECT_EQ(StoredAlias(benchDeskId), "The Plan");
    ASSERT_EQ(PageItems().Count(), 1);
    EXPECT_EQ(PageItems().Item(1).Caption, "The Plan");
    EXPECT_EQ(StoredAlias(pageDeskId), "The Plan");
    EXPECT_EQ(Label(Form().DesktopPage->ItemsView, 1), "The Plan");
    // The retired tile's item is gone; its shared row stays as the other copy left it.
    EXPECT_EQ(StoredAlias(oldDeskId), "(gone)");
    auto tiles = OtherTable("Address_File_Association");
    ASSERT_TRUE(tiles->Locate("ID", old));
    EXPECT_EQ(tiles->FieldByName("stop_time").AsFloat(), 45000.5);
    // The titles keep their NEs.
    EXPECT_EQ(Cabinets().TileListTitleTag, plans);
    EXPECT_EQ(Spill().SpillNENameTag, plans);
    EXPECT_EQ(Spill().SpillLineNE(2), plans);
    EXPECT_EQ(Spill().SpillLineNE(4), other);
    // The line the user works on stays the current one.
    EXPECT_EQ(Spill().CurrentSpillLine, 2);
}

// An item takes its tile's caption as the tile lists show it: a tile whose
// Alias is blank is shown by its file name, and its item keeps that name.
TEST_F(RefreshAfterChanges, AnItemOfATileWithoutAliasKeepsTheTileFileName)
{
    const int ne = AddNE("Files");
    const int tile = AddTile(ne, "Report.doc");
    OtherSets("Address_File_Association", tile, "Alias", "");
    const int row = Put(Bench(), dkTile, tile, 0, "Report.doc");
    OtherSets("Address_File_Association", tile, "file_long_name", "Report 2.doc");
    NoteAndActivate(ChangeTile);
    EXPECT_EQ(Bench().Item(row).Caption, "Report 2.doc");
    EXPECT_EQ(StoredAlias(Bench().Item(row).DeskId), "Report 2.doc");
}

// The trees the tile lists were filled from are kept as their indexes: the
// colours they lose as other lists are filled never send a refill to the
// wrong tree (a spill tile list refilled as line 1's would put its NE on line 1).
TEST_F(RefreshAfterChanges, TileListsAreFilledAgainFromTheTreesTheyWereShownFrom)
{
    const int first = AddNE("First");
    const int third = AddNE("Third");
    const int tile = AddTile(third, "Draft");
    ShowSpillLines({first, 0, third, 0, 0});
    FillTileGrid(Desk(), third, 3);  // the spill tile list of line 3
    ShowInCabinetList(third);        // the cabinet list from tree 6 takes every highlight
    Form().SwitchView(ViewId::Cabinets);
    const auto& trees = DeskViews(Desk()).NETreeTable;
    ASSERT_NE(trees[1]->Color(), kHighlight);
    ASSERT_NE(trees[3]->Color(), kHighlight);

    OtherSets("Address_File_Association", tile, "Alias", "Final");
    NoteAndActivate(ChangeTile);
    EXPECT_EQ(Spill().SpillLineNE(1), first);
    EXPECT_EQ(Text(Spill().Lines[0].Title), "First");
    EXPECT_EQ(Spill().SpillLineNE(3), third);
    EXPECT_EQ(Spill().SpillGridTiles->Cells(4, 1), "Final");
    EXPECT_EQ(Cabinets().CabGridTiles->Cells(4, 1), "Final");
    // The cabinet view on screen shows its tree highlighted, and it stays the current tree.
    EXPECT_EQ(trees[kFirstConfigTree]->Color(), kHighlight);
    EXPECT_NE(trees[kCabTreeIndex]->Color(), kHighlight);
    EXPECT_EQ(Cabinets().CurrentNETree, trees[kFirstConfigTree]);
    // A later refresh still fills from the same trees.
    OtherSets("Address_File_Association", tile, "Alias", "Final 2");
    NoteAndActivate(ChangeTile);
    EXPECT_EQ(Spill().SpillLineNE(1), first);
    EXPECT_EQ(Spill().SpillGridTiles->Cells(4, 1), "Final 2");
    EXPECT_EQ(trees[kFirstConfigTree]->Color(), kHighlight);
}

// A refill that does nothing (the tile grids are not ready) leaves the
// titles with their NEs, so the next refresh still fills them.
TEST_F(RefreshAfterChanges, TitlesKeepTheirNEsThroughARefillThatDoesNothing)
{
    const int ne = AddNE("Kept");
    const int tile = AddTile(ne, "Before");
    ShowSpillLines({ne, 0, 0, 0, 0});
    ShowInCabinetList(ne);
    Desk().TileGridsReady = false;
    OtherSets("Address_File_Association", tile, "Alias", "While paused");
    NoteAndActivate(ChangeTile);
    EXPECT_EQ(Cabinets().TileListTitleTag, ne);
    EXPECT_EQ(Spill().SpillNENameTag, ne);

    Desk().TileGridsReady = true;
    OtherSets("Address_File_Association", tile, "Alias", "After");
    NoteAndActivate(ChangeTile);
    EXPECT_EQ(Cabinets().CabGridTiles->Cells(4, 1), "After");
    EXPECT_EQ(Spill().SpillGridTiles->Cells(4, 1), "After");
}

// Another copy deletes an NE that this copy shows on spill line 3, in both
// tile lists and as two neighbouring desktop items joined by a line, and
// renames another NE shown on line 1, on the bench and in a title.
TEST_F(RefreshAfterChanges, ADeletedNELeavesItsLineAndItemsARenamedNETakesItsName)
{
    const int kept = AddNE("Kept");
    const int doomed = AddNE("Doomed");
    AddTile(doomed, "Left behind 1");
    AddTile(doomed, "Left behind 2");
    ShowSpillLines({kept, 0, doomed, 0, 0});
    FillTileGrid(Desk(), doomed, 3);
    ShowInCabinetList(doomed);
    const int benchRow = Put(Bench(), dkNE, kept, 0, "Kept");
    Put(PageItems(), dkNE, doomed, 10, "Doomed");
    Put(PageItems(), dkNE, doomed, 60, "Doomed");
    Put(PageItems(), dkNE, kept, 200, "Kept");
    const int doomedA = PageItems().Item(1).DeskId;
    const int doomedB = PageItems().Item(2).DeskId;
    ASSERT_GT(ConnectDeskItems(Desk(), PageItems(), PageLines(), doomedA, doomedB, 1), 0);
    ASSERT_EQ(PageLines().Count(), 1);

    OtherDeletesNE(doomed);
    OtherSets("Address", kept, "ne_long_name", "Kept and renamed");
    ClearActivityLog(Desk());
    NoteAndActivate(ChangeNE);
    EXPECT_EQ(Logged("Change to an NE"), 1);
    EXPECT_EQ(Logged("Refreshing NEs"), 1);

    // Line 3 is empty and the deleted NE is put back on no line.
    EXPECT_EQ(Spill().SpillLineNE(3), 0);
    EXPECT_EQ(Text(Spill().Lines[2].Title), "");
    EXPECT_EQ(Spill().Lines[2].FileList->RowCount(), 1);
    for (int line = 1; line <= 5; ++line)
        EXPECT_NE(Spill().SpillLineNE(line), doomed) << line;
    // Both desktop items and their line are gone, on screen and stored.
    ASSERT_EQ(PageItems().Count(), 1);
    EXPECT_EQ(PageItems().Item(1).Caption, "Kept and renamed");
    EXPECT_EQ(StoredAlias(doomedA), "(gone)");
    EXPECT_EQ(StoredAlias(doomedB), "(gone)");
    EXPECT_EQ(PageLines().Count(), 0);
    EXPECT_TRUE(ReadDeskLines(Desk(), PageItems().PageId()).empty());
    // The deleted NE's tiles stay as the other copy left them.
    EXPECT_EQ(TilesOf(doomed), 2);
    // The renamed NE: its line title, its bench item, stored too.
    EXPECT_EQ(Text(Spill().Lines[0].Title), "Kept and renamed");
    EXPECT_EQ(Bench().Item(benchRow).Caption, "Kept and renamed");
    EXPECT_EQ(StoredAlias(Bench().Item(benchRow).DeskId), "Kept and renamed");
    EXPECT_EQ(Label(Form().BenchView, benchRow), "Kept and renamed");
}

// The titles of a deleted NE keep their text and NE; their grids are filled
// all the same, and the emptied spill line does not take the NE back.
TEST_F(RefreshAfterChanges, TitlesOfADeletedNEKeepTheirTextAndTheirGridsAreFilledAgain)
{
    const int doomed = AddNE("Doomed");
    AddTile(doomed, "Left behind");
    ShowSpillLines({0, 0, doomed, 0, 0});
    FillTileGrid(Desk(), doomed, 3);
    ShowInCabinetList(doomed);
    Cabinets().CabGridTiles->SetCells(4, 1, "marker");
    Spill().SpillGridTiles->SetCells(4, 1, "marker");

    OtherDeletesNE(doomed);
    RefreshNEs();
    EXPECT_EQ(Spill().SpillLineNE(3), 0);
    EXPECT_EQ(Text(Cabinets().TileListTitle), "Doomed");
    EXPECT_EQ(Cabinets().TileListTitleTag, doomed);
    EXPECT_EQ(Cabinets().CabGridTiles->Cells(4, 1), "Left behind");
    EXPECT_EQ(Text(Spill().SpillNEName), "Doomed");
    EXPECT_EQ(Spill().SpillNENameTag, doomed);
    EXPECT_EQ(Spill().SpillGridTiles->Cells(4, 1), "Left behind");
    EXPECT_EQ(Spill().SpillLineNE(3), 0);
    EXPECT_EQ(Text(Spill().Lines[2].Title), "");
}

// A renamed NE shown in both tile lists: each title shows the first 20
// characters of its new name.
TEST_F(RefreshAfterChanges, TitlesShowTheFirstCharactersOfARenamedNE)
{
    const int ne = AddNE("Short");
    ShowSpillLines({0, ne, 0, 0, 0});
    FillTileGrid(Desk(), ne, 2);
    ShowInCabinetList(ne);
    OtherSets("Address", ne, "ne_long_name", "A much longer name than before");
    RefreshNEs();
    EXPECT_EQ(Text(Cabinets().TileListTitle), "A much longer name t");
    EXPECT_EQ(Text(Spill().SpillNEName), "A much longer name t");
    EXPECT_EQ(Text(Spill().Lines[1].Title), "A much longer name than before");
    EXPECT_EQ(Spill().SpillLineNE(2), ne);
}

}  // namespace
