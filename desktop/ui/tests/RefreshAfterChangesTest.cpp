// The refresh after changes of another running copy, in the running window:
// another copy (a second session on the same store) renames and retires
// tiles, renames and deletes NEs; the note reaches this window and its next
// activation brings every view up to date: the cabinet tile list, the spill
// lines and the spill tile list, the bench and desktop items, the titles.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <fstream>
#include <memory>
#include <ostream>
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
#include "desktop/store/NERows.h"
#include "desktop/store/StoreEvents.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/ui/views/DeskItemsView.h"
#include "desktop/ui/views/TileCommands.h"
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
#include "desktop/ui/trees/tests/TreeGestures.h"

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

    TDeskItemModel& PageItems() { return *DesktopView().GridData; }
    TDeskLineModel& PageLines() { return *DesktopView().GridConnLines; }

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
        FillNETree(Trees(), Cabinets().TabControlCabinets->currentIndex(), kFirstConfigTree, cabinet_, cabinet_, true);
        FillTileGrid(Trees(), ne, kFirstConfigTree);
        ASSERT_EQ(Cabinets().TileList.NE, ne);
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
        RefreshAfterNEChange(Desk());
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
    FillTileGrid(Trees(), plans, 2);  // the spill tile list of line 2
    ASSERT_EQ(Spill().CurrentSpillLine, 2);
    const int benchRow = Put(BenchItems(), dkTile, plan, 0, "Plan.doc");
    Put(PageItems(), dkTile, plan, 10, "Plan.doc");
    Put(PageItems(), dkTile, old, 80, "Old.doc");
    const int benchDeskId = BenchItems().Item(benchRow).DeskId;
    const int pageDeskId = PageItems().Item(1).DeskId;
    const int oldDeskId = PageItems().Item(2).DeskId;

    OtherSets("Address_File_Association", plan, "Alias", "The Plan");
    OtherRetiresTile(old);
    // Nothing changes before the activation.
    Form().DefaultHandler(Desk().ChangeNotifyMessage, static_cast<std::intptr_t>(Form().Handle()) + 1, ChangeTile);
    EXPECT_EQ(BenchItems().Item(benchRow).Caption, "Plan.doc");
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
    EXPECT_EQ(BenchItems().Item(benchRow).Caption, "The Plan");
    EXPECT_EQ(Label(&Bench(), benchRow), "The Plan");
    EXPECT_EQ(StoredAlias(benchDeskId), "The Plan");
    ASSERT_EQ(PageItems().Count(), 1);
    EXPECT_EQ(PageItems().Item(1).Caption, "The Plan");
    EXPECT_EQ(StoredAlias(pageDeskId), "The Plan");
    EXPECT_EQ(Label(DesktopView().ItemsView, 1), "The Plan");
    // The retired tile's item is gone; its shared row stays as the other copy left it.
    EXPECT_EQ(StoredAlias(oldDeskId), "(gone)");
    auto tiles = OtherTable("Address_File_Association");
    ASSERT_TRUE(tiles->Locate("ID", old));
    EXPECT_EQ(tiles->FieldByName("stop_time").AsFloat(), 45000.5);
    // The titles keep their NEs.
    EXPECT_EQ(Cabinets().TileList.NE, plans);
    EXPECT_EQ(Spill().TileList.NE, plans);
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
    const int row = Put(BenchItems(), dkTile, tile, 0, "Report.doc");
    OtherSets("Address_File_Association", tile, "file_long_name", "Report 2.doc");
    NoteAndActivate(ChangeTile);
    EXPECT_EQ(BenchItems().Item(row).Caption, "Report 2.doc");
    EXPECT_EQ(StoredAlias(BenchItems().Item(row).DeskId), "Report 2.doc");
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
    FillTileGrid(Trees(), third, 3);  // the spill tile list of line 3
    ShowInCabinetList(third);        // the cabinet list from tree 6 takes every highlight
    Form().SwitchView(ViewId::Cabinets);
    const auto& trees = Trees().NETreeTable;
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
    Trees().TileGridsReady = false;
    OtherSets("Address_File_Association", tile, "Alias", "While paused");
    NoteAndActivate(ChangeTile);
    EXPECT_EQ(Cabinets().TileList.NE, ne);
    EXPECT_EQ(Spill().TileList.NE, ne);

    Trees().TileGridsReady = true;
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
    FillTileGrid(Trees(), doomed, 3);
    ShowInCabinetList(doomed);
    const int benchRow = Put(BenchItems(), dkNE, kept, 0, "Kept");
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
    EXPECT_EQ(BenchItems().Item(benchRow).Caption, "Kept and renamed");
    EXPECT_EQ(StoredAlias(BenchItems().Item(benchRow).DeskId), "Kept and renamed");
    EXPECT_EQ(Label(&Bench(), benchRow), "Kept and renamed");
}

// The titles of a deleted NE keep their text and NE; their grids are filled
// all the same, and the emptied spill line does not take the NE back.
TEST_F(RefreshAfterChanges, TitlesOfADeletedNEKeepTheirTextAndTheirGridsAreFilledAgain)
{
    const int doomed = AddNE("Doomed");
    AddTile(doomed, "Left behind");
    ShowSpillLines({0, 0, doomed, 0, 0});
    FillTileGrid(Trees(), doomed, 3);
    ShowInCabinetList(doomed);
    Cabinets().CabGridTiles->SetCells(4, 1, "marker");
    Spill().SpillGridTiles->SetCells(4, 1, "marker");

    OtherDeletesNE(doomed);
    RefreshNEs();
    EXPECT_EQ(Spill().SpillLineNE(3), 0);
    EXPECT_EQ(Text(Cabinets().TileListTitle), "Doomed");
    EXPECT_EQ(Cabinets().TileList.NE, doomed);
    EXPECT_EQ(Cabinets().CabGridTiles->Cells(4, 1), "Left behind");
    EXPECT_EQ(Text(Spill().SpillNEName), "Doomed");
    EXPECT_EQ(Spill().TileList.NE, doomed);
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
    FillTileGrid(Trees(), ne, 2);
    ShowInCabinetList(ne);
    OtherSets("Address", ne, "ne_long_name", "A much longer name than before");
    RefreshNEs();
    EXPECT_EQ(Text(Cabinets().TileListTitle), "A much longer name t");
    EXPECT_EQ(Text(Spill().SpillNEName), "A much longer name t");
    EXPECT_EQ(Text(Spill().Lines[1].Title), "A much longer name than before");
    EXPECT_EQ(Spill().SpillLineNE(2), ne);
}

// A tile renamed in this window from the tile list's menu takes its name in
// both tile lists, on the spill line, and on the bench on screen and stored.
TEST_F(RefreshAfterChanges, ATileRenamedFromTheTileListTakesItsNameInEveryView)
{
    const int plans = AddNE("Plans");
    const int plan = AddTile(plans, "Plan.doc");
    ShowSpillLines({0, plans, 0, 0, 0});
    FillTileGrid(Trees(), plans, 2);
    ShowInCabinetList(plans);
    const int benchRow = Put(BenchItems(), dkTile, plan, 0, "Plan.doc");
    Form().SwitchView(ViewId::Cabinets);

    TStringGrid& grid = *Cabinets().CabGridTiles;
    const QPointF p = grid.CellRect(4, 1).center();
    QMouseEvent press(QEvent::MouseButtonPress, p, grid.viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, grid.viewport()->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &release);
    dialogs_.QueueInput(std::string("The Plan"));
    TileCommands().PopupTileGrid->findChild<QAction*>("RenamethisTile")->trigger();

    EXPECT_EQ(Cabinets().CabGridTiles->Cells(4, 1), "The Plan");
    EXPECT_EQ(Spill().SpillGridTiles->Cells(4, 1), "The Plan");
    EXPECT_EQ(Spill().Lines[1].FileList->Cells(4, 1), "The Plan");
    EXPECT_EQ(BenchItems().Item(benchRow).Caption, "The Plan");
    EXPECT_EQ(Label(&Bench(), benchRow), "The Plan");
    EXPECT_EQ(StoredAlias(BenchItems().Item(benchRow).DeskId), "The Plan");
}

// --- One road for a change of this copy and of another copy ---

enum class TChange { Rename, RenameInPlace, Delete, NewTile };

struct TChangeCase {
    const char* name;
    TChange change;
    TChangeOrigin origin;
};

std::ostream& operator<<(std::ostream& out, const TChangeCase& c) { return out << c.name; }

// An NE "Topic" made from the cabinet tree's NE menu, with one tile, shown in
// every view: the cabinet tree, configuration tree 6, the cabinet tile list,
// spill line 2 and the spill tile list, an NE item on the bench and on the
// desktop page. Then a rename, a delete or a new tile, made in this window as
// a user makes it or by another copy, reaches every view that shows it and
// the stored captions, and what is stored comes back after a restart.
// A tile renamed in the shared tables takes its new caption on its spill line
// once the change note has come and the window is activated.
TEST_F(RefreshAfterChanges, TileRenamedByAnotherCopyShowsItsNewCaptionOnItsSpillLineAfterActivation)
{
    const int ne = AddNE("Renames");
    const int tile = AddTile(ne, "old name");
    ShowSpillLines({0, ne, 0, 0, 0});
    ASSERT_EQ(Spill().Lines[1].FileList->Cells(4, 1), "old name");
    auto& t = Desk().Data().TileSearch;
    t.Locate("ID", tile);
    t.Edit();
    t.FieldByName("Alias").SetAsString("new name");
    t.Post();
    Form().WMMYMessage(ChangeTile);
    Form().KelvoActivate();
    EXPECT_EQ(Spill().Lines[1].FileList->Cells(4, 1), "new name");
}

class ChangesReachEveryView : public RefreshAfterChanges, public ::testing::WithParamInterface<TChangeCase> {
protected:
    // A right-click on the NE's node of the cabinet tree, then the NE menu's item.
    void Choose(int neId, QAction* item)
    {
        desktop::components::TKelvoTreeView* tree = Cabinets().CabTree;
        desktop::components::TTreeNode* node = FindNENode(tree, neId);
        ASSERT_NE(node, nullptr) << "no node of NE " << neId;
        ASSERT_TRUE(kelvo::test::RightClickNode(tree, node, Cabinets().PopupNETree));
        Cabinets().PopupNETree->hide();
        item->trigger();
    }
    // F2 on the NE's node, the new text typed over the old one, Return.
    void EditInPlace(int neId, const QString& text)
    {
        desktop::components::TKelvoTreeView* tree = Cabinets().CabTree;
        desktop::components::TTreeNode* node = FindNENode(tree, neId);
        ASSERT_NE(node, nullptr);
        QLineEdit* editor = kelvo::test::StartEditingNode(tree, node);
        ASSERT_NE(editor, nullptr) << "F2 opened no editor";
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    // A press on the cabinet tile list, then its menu's "Create new Tile(s)" with the file chosen.
    void CreateTileFromTheTileList(const std::string& file)
    {
        TStringGrid& grid = *Cabinets().CabGridTiles;
        const QPointF p = grid.CellRect(4, 1).center();
        QMouseEvent press(QEvent::MouseButtonPress, p, grid.viewport()->mapToGlobal(p), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, p, grid.viewport()->mapToGlobal(p), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &release);
        dialogs_.QueueFiles(std::vector<std::string>{file});
        TileCommands().PopupTileGrid->findChild<QAction*>("CreatenewTile")->trigger();
    }
    // The other copy adds a tile like another one, with a name and an id of its own.
    void OtherAddsTileLike(int like, const std::string& name)
    {
        auto table = OtherTable("Address_File_Association");
        ASSERT_TRUE(table->Locate("ID", like));
        std::vector<platform::db::TValue> values;
        for (int i = 0; i < table->FieldCount(); ++i)
            values.push_back(table->Fields(i).Value());
        table->Append();
        for (int i = 0; i < table->FieldCount(); ++i)
            table->Fields(i).SetValue(values[static_cast<size_t>(i)]);
        table->FieldByName("ID").SetAsInteger(like + 100000);
        table->FieldByName("file_long_name").SetAsString(name);
        table->FieldByName("Alias").SetAsString(name);
        // After the other, not stacked under it.
        table->FieldByName("Order").SetAsInteger(table->FieldByName("Order").AsInteger() + 1);
        table->Post();
    }
    // The text of the NE's node in a tree; "(none)" without one.
    std::string NodeText(int treeIndex, int ne)
    {
        desktop::components::TTreeNode* node = FindNENode(Trees().NETreeTable[treeIndex], ne);
        return node ? node->text(0).toStdString() : "(none)";
    }
    static std::vector<std::string> Names(const TStringGrid& grid, int col)
    {
        std::vector<std::string> names;
        for (int row = 1; row < grid.RowCount(); ++row)
            names.push_back(grid.Cells(col, row).toStdString());
        return names;
    }
    // The caption of the bench's NE item of the NE; "(gone)" without one.
    std::string BenchCaption(int ne)
    {
        const int row = BenchItems().FindRow(dkNE, std::to_string(ne));
        return row > 0 ? BenchItems().Item(row).Caption : "(gone)";
    }
};

TEST_P(ChangesReachEveryView, InEveryViewAndStoredAndAfterARestart)
{
    const TChangeCase& c = GetParam();
    const bool here = c.origin == TChangeOrigin::ThisCopy;
    Form().SwitchView(ViewId::Cabinets);
    dialogs_.QueueInput(std::string("Topic"));
    Choose(cabinet_, Cabinets().CreateanewKnowledgeElemeent1);
    const TNERows rows = TNERows::Read(Desk());
    int topic = 0;
    for (const TNERow& row : rows.Rows())
        if (row.name == "Topic" && row.Live())
            topic = row.ID;
    ASSERT_GT(topic, 0);
    const int plan = AddTile(topic, "Plan.doc");
    ShowSpillLines({0, topic, 0, 0, 0});
    FillTileGrid(Trees(), topic, 2);
    ShowInCabinetList(topic);
    ASSERT_EQ(NodeText(kFirstConfigTree, topic), "Topic");
    const int benchDeskId = BenchItems().Item(Put(BenchItems(), dkNE, topic, 0, "Topic")).DeskId;
    const int pageDeskId = PageItems().Item(Put(PageItems(), dkNE, topic, 10, "Topic")).DeskId;
    Form().SwitchView(ViewId::Cabinets);

    const std::string newTile = (Folder() / "New").string();
    std::ofstream(newTile) << "new";
    switch (c.change) {
    case TChange::Rename:
        if (here) {
            dialogs_.QueueInput(std::string("Renamed Subject"));
            Choose(topic, Cabinets().RenamethisKnowledgeElement1);
        } else {
            OtherSets("Address", topic, "ne_long_name", "Renamed Subject");
            NoteAndActivate(ChangeNE);
        }
        break;
    case TChange::RenameInPlace:
        EditInPlace(topic, "Renamed Subject");
        break;
    case TChange::Delete:
        if (here) {
            Choose(topic, Cabinets().DeletethisKnowledgeElement1);
        } else {
            OtherDeletesNE(topic);
            NoteAndActivate(ChangeNE);
        }
        break;
    case TChange::NewTile:
        if (here) {
            CreateTileFromTheTileList(newTile);
        } else {
            OtherAddsTileLike(plan, "New");
            NoteAndActivate(ChangeTile);
        }
        break;
    }

    const bool renamed = c.change == TChange::Rename || c.change == TChange::RenameInPlace;
    const bool deleted = c.change == TChange::Delete;
    const std::string name = renamed ? "Renamed Subject" : "Topic";
    // The trees: the cabinet tree is filled again as the cabinet list is read
    // again after another copy's NE change; a configuration tree keeps what
    // it showed until it is filled again.
    EXPECT_EQ(NodeText(kCabTreeIndex, topic), deleted ? "(none)" : name);
    EXPECT_EQ(NodeText(kFirstConfigTree, topic), deleted ? (here ? "(none)" : "Topic") : here ? name : "Topic");
    // The titles: a deleted NE's tile-list titles keep their text, its spill
    // line is emptied. The cabinet tile list shows the NE still unless its
    // change moved it: a local delete lists the node before the deleted one
    // ("My Bench"); after another copy's NE change the cabinet tree is filled
    // again and the list shows its cabinet.
    const bool cabinetListMoved = (deleted && here) || (c.change != TChange::NewTile && !here);
    EXPECT_EQ(Text(Cabinets().TileListTitle), !cabinetListMoved ? name : here ? "My Bench" : "My Knowledge Element");
    EXPECT_EQ(Text(Spill().SpillNEName), name);
    EXPECT_EQ(Text(Spill().Lines[1].Title), deleted ? "" : name);
    EXPECT_EQ(Spill().SpillLineNE(2), deleted ? 0 : topic);
    // The tile lists and the spill line.
    const std::vector<std::string> tiles =
        c.change == TChange::NewTile ? std::vector<std::string>{"Plan.doc", "New"} : std::vector<std::string>{"Plan.doc"};
    if (!cabinetListMoved) {
        EXPECT_EQ(Names(*Cabinets().CabGridTiles, 4), tiles);
    }
    if (!deleted) {
        EXPECT_EQ(Names(*Spill().SpillGridTiles, 4), tiles);
        EXPECT_EQ(Names(*Spill().Lines[1].FileList, 4), tiles);
    }
    // The desk items on screen and stored: a local delete leaves them, another copy's takes them along.
    const bool itemsGone = deleted && !here;
    EXPECT_EQ(BenchCaption(topic), itemsGone ? "(gone)" : name);
    EXPECT_EQ(StoredAlias(benchDeskId), itemsGone ? "(gone)" : name);
    EXPECT_EQ(StoredAlias(pageDeskId), itemsGone ? "(gone)" : name);
    if (!itemsGone) {
        EXPECT_EQ(Label(&Bench(), BenchItems().FindRow(dkNE, std::to_string(topic))), name);
        EXPECT_EQ(PageItems().Item(1).Caption, name);
        EXPECT_EQ(Label(DesktopView().ItemsView, 1), name);
    }

    // After a restart the bench shows what was stored, and the tile list the NE's tiles.
    Restart();
    EXPECT_EQ(BenchCaption(topic), itemsGone ? "(gone)" : name);
    if (!deleted) {
        FillTileGrid(Trees(), topic, kCabTreeIndex);
        EXPECT_EQ(Names(*Cabinets().CabGridTiles, 4), tiles);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , ChangesReachEveryView,
    ::testing::Values(TChangeCase{"RenameFromTheMenu", TChange::Rename, TChangeOrigin::ThisCopy},
                      TChangeCase{"RenameInPlace", TChange::RenameInPlace, TChangeOrigin::ThisCopy},
                      TChangeCase{"RenameByAnotherCopy", TChange::Rename, TChangeOrigin::OtherCopy},
                      TChangeCase{"DeleteFromTheMenu", TChange::Delete, TChangeOrigin::ThisCopy},
                      TChangeCase{"DeleteByAnotherCopy", TChange::Delete, TChangeOrigin::OtherCopy},
                      TChangeCase{"NewTileFromTheTileList", TChange::NewTile, TChangeOrigin::ThisCopy},
                      TChangeCase{"NewTileByAnotherCopy", TChange::NewTile, TChangeOrigin::OtherCopy}),
    [](const ::testing::TestParamInfo<TChangeCase>& info) { return std::string(info.param.name); });

}  // namespace
