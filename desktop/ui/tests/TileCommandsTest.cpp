/*
 * Drives the tile commands, the tile grids and the tile list window through real mouse, drag and
 * drop events and popup actions. Recording dialogs, a recording starter and a drag runner capture
 * what would have been shown or started. The TileCommands fixture builds a store with one NE,
 * attaches the cabinet and spill grids to TTileCommands and marks the grids ready. Each test fills
 * a grid and presses a row so it becomes the current grid and row. It then triggers a command by
 * its action name and checks the dialogs asked, the store and the grid rows. Separate tests build
 * the tile list window and the main form on their own stores.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/store/FileTypes.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "desktop/store/TileRecords.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/trees/tests/TileTestSupport.h"
#include "desktop/components/KelvoTreeView.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/SpillPage.h"
#include "desktop/ui/views/TileCommands.h"
#include "desktop/ui/ViewTiles.h"
#include "desktop/ui/drag/DragService.h"
#include "platform/db/Session.h"
#include "platform/shell/Starter.h"
#include "platform/vcl/Dialogs.h"
#include "desktop/ui/trees/DeskViews.h"

using desktop::components::TStringGrid;
using kelvo::test::TempDir;
using kelvo::test::WriteFile;
using platform::vcl::Answer;

namespace {

// Members are built in declaration order. host, pauses and commands take the store's desk, and
// commands also needs host.views, owner and drags, so all of these must stay declared above
// commands.
class TileCommands : public ::testing::Test {
protected:
    TileCommands()
    {
        // The log is cleared so a test can read the last log line as its own; both grids are
        // attached before any test presses them.
        ClearActivityLog(store.Desk());
        host.views.TileGridsReady = true;
        commands.AttachTileGrid(&host.cab);
        commands.AttachTileGrid(&host.spill);
        // The NE that AddTile files tiles under and that the tests fill the grids with.
        ne = store.AddNE("Reports", 1, 0);
    }
    ~TileCommands() override
    {
        // Runs before the members are destroyed, so the views stop marking the grids ready and
        // drop their pointer to a grid that is about to go.
        host.views.TileGridsReady = false;
        host.views.CurrentTileGrid = nullptr;
    }

    int AddTile(const std::string& name, int order)
    {
        // Every fixture tile is a word link of the fixture NE; order sets its row after a fill.
        return store.AddTile(ne, name, 0, order, ftWordLink);
    }
    // A real press of the left mouse button on a row of a grid.
    void Press(TStringGrid& grid, int row)
    {
        // Column 4 is the name column, so the press lands on the row's name cell, in viewport
        // coordinates.
        const QPointF p = grid.CellRect(4, row).center();
        QMouseEvent press(QEvent::MouseButtonPress, p, grid.viewport()->mapToGlobal(p), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid.viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, p, grid.viewport()->mapToGlobal(p), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid.viewport(), &release);
    }
    // Finds the action by object name in the cabinet popup only.
    void Trigger(const char* command) { commands.PopupTileGrid->findChild<QAction*>(command)->trigger(); }
    std::vector<std::string> Names(const TStringGrid& grid)
    {
        std::vector<std::string> names;
        // Row 0 is the header, so names start at row 1.
        for (int row = 1; row < grid.RowCount(); ++row)
            names.push_back(grid.Cells(4, row).toStdString());
        return names;
    }
    // Locate tells whether a tile row with this id is still in the store.
    bool TileExists(int id) { return store.Data().TileSearch.Locate("ID", id); }

    StoreFixture store;
    RecordingTileLists host{store.Desk()};
    CountingTilePauses pauses{store.Desk()};
    platform::vcl::RecordingDialogs dialogs;
    QWidget owner;
    TDragService drags;
    TTileCommands commands{store.Desk(), host.views, &owner, drags};
    TempDir files;
    int ne = 0;
};

TEST_F(TileCommands, ThePopupsCarryTheThreeCommands)
{
    // Both popups must carry the same three commands, with a separator before delete.
    for (QMenu* menu : {commands.PopupTileGrid, commands.PopupTileGridSpill}) {
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << (action->isSeparator() ? "-" : action->text());
        EXPECT_EQ(texts, (QStringList{"Create new Tile(s)", "Rename this Tile", "-", "Delete this Tile"}));
    }
    // The spill popup's actions also answer to these object names.
    for (const char* name : {"MenuItem1", "MenuItem2", "MenuItem5"})
        EXPECT_NE(commands.PopupTileGridSpill->findChild<QAction*>(name), nullptr) << name;
}

TEST_F(TileCommands, CreatingTilesFromTheOpenDialogSkipsFolders)
{
    FillTileGrid(host.views, ne, 0);
    Press(host.cab, 1);
    ASSERT_EQ(host.views.CurrentTileGrid, &host.cab);
    const std::string a = (files / "Notes.txt").string();
    const std::string b = (files / "Plan.doc").string();
    WriteFile(a, "a");
    WriteFile(b, "b");
    // The cancelled round still counts as one file dialog, which is why two are recorded below.
    dialogs.QueueFiles(std::nullopt);  // cancelled: nothing
    Trigger("CreatenewTile");
    // The folder in the middle of the answer is refused with one message, while the two files
    // around it still become tiles.
    dialogs.QueueFiles(std::vector<std::string>{a, files.str(), b});
    Trigger("CreatenewTile");

    ASSERT_EQ(dialogs.files().size(), 2u);
    EXPECT_EQ(dialogs.files()[1].caption, "Create new Tile(s)");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Folders cannot be imported as Tiles"});
    // The grid shows the new tiles at once.
    EXPECT_EQ(Names(host.cab), (std::vector<std::string>{"Notes", "Plan"}));
    // Column 3 holds the file kind chosen from the extension: .txt gives text and .doc a word
    // link. The extension is dropped from the shown name.
    EXPECT_EQ(host.cab.Cells(3, 1).toInt(), ftText);
    EXPECT_EQ(host.cab.Cells(3, 2).toInt(), ftWordLink);
}

TEST_F(TileCommands, CreateNewTilesStartsInTheFolderLastChosenElseDocumentsElseHome)
{
    FillTileGrid(host.views, ne, 0);
    Press(host.cab, 1);
    const std::string home = QDir::homePath().toStdString();
    const std::string documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    // The test's own home (never the user's), with the documents folder in it.
    ASSERT_NE(home.find("/test-"), std::string::npos) << home;
    // A starts-with test: rfind at position 0 matches only a documents path that begins with the
    // home folder.
    ASSERT_EQ(documents.rfind(home + "/", 0), 0u) << documents;
    std::filesystem::remove_all(documents);
    const std::filesystem::path picked = files / "picked";
    std::filesystem::create_directories(picked);
    const std::string chosen = (picked / "Notes.txt").string();
    WriteFile(chosen, "a");
    // Each round runs its setup, queues one dialog answer and checks the folder the dialog opened
    // in, carrying state into the next round. The file picked in round two makes picked the
    // remembered folder and the cancel in round four keeps it. Deleting picked in round five sends
    // the dialog back to documents.
    const struct {
        const char* name;
        std::function<void()> before;
        std::optional<std::vector<std::string>> answer;
        std::string startsIn;
    } rounds[] = {
        {"no documents folder: home", [] {}, std::nullopt, home},
        {"the documents folder", [&] { std::filesystem::create_directories(documents); },
         std::vector<std::string>{chosen}, documents},
        {"the folder just chosen", [] {}, std::nullopt, picked.string()},
        {"kept after a cancel", [] {}, std::nullopt, picked.string()},
        {"gone: the documents folder again", [&] { std::filesystem::remove_all(picked); }, std::nullopt, documents},
    };
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.name);
        round.before();
        dialogs.QueueFiles(round.answer);
        // Counting the dialogs before and after proves that each trigger opens exactly one.
        const size_t asked = dialogs.files().size();
        Trigger("CreatenewTile");
        ASSERT_EQ(dialogs.files().size(), asked + 1);
        EXPECT_EQ(dialogs.files().back().folder, round.startsIn);
    }
}

TEST_F(TileCommands, RenamingAsksWithTheDisplayNameAndSkipsBlankOrSameAnswers)
{
    const int tile = AddTile("Report.doc", 1);
    // A cancel, an all-blank answer and the unchanged name all leave Alias empty. Any other answer
    // is stored as typed, leading space included, and becomes the shown name.
    const struct {
        std::optional<std::string> answer;
        std::string shown;
    } cases[] = {{std::nullopt, "Report.doc"},
                 {std::string("   "), "Report.doc"},
                 {std::string("Report.doc"), "Report.doc"},
                 {std::string(" Annual report"), " Annual report"}};
    for (const auto& c : cases) {
        FillTileGrid(host.views, ne, 0);
        Press(host.cab, 1);
        // The dialogs are cleared for each case so that inputs()[0] is this round's question.
        dialogs.clear();
        dialogs.QueueInput(c.answer);
        Trigger("RenamethisTile");
        ASSERT_EQ(dialogs.inputs().size(), 1u);
        EXPECT_EQ(dialogs.inputs()[0].caption, "New Tile Name");
        EXPECT_EQ(dialogs.inputs()[0].prompt, "Tile Name");
        // The prompt is prefilled with the file name every round because the alias is reset at the
        // end of each case.
        EXPECT_EQ(dialogs.inputs()[0].value, "Report.doc");
        store.Data().TileSearch.Locate("ID", tile);
        EXPECT_EQ(store.Data().TileSearch.FieldByName("Alias").AsString(), c.shown == "Report.doc" ? "" : c.shown);
        EXPECT_EQ(host.cab.Cells(4, 1).toStdString(), c.shown);
        // Back to the file name for the next case.
        store.Data().TileSearch.Edit();
        store.Data().TileSearch.FieldByName("Alias").SetAsString("");
        store.Data().TileSearch.Post();
    }
}

TEST_F(TileCommands, CommandsWithoutATileRowAskForOne)
{
    FillTileGrid(host.views, ne, 0);  // "none found"
    Press(host.cab, 1);
    Trigger("RenamethisTile");
    Trigger("DeletethisTile");
    // Row 1 of an empty fill is not a tile, so both commands stop with the same message and no
    // name is asked for.
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Select a Tile first", "Select a Tile first"}));
    EXPECT_TRUE(dialogs.inputs().empty());
}

TEST_F(TileCommands, DeletingConfirmsRemovesTheRowAndLeavesTheHeaderAfterTheLastTile)
{
    const int first = AddTile("First.doc", 1);
    const int second = AddTile("Second.doc", 2);
    FillTileGrid(host.views, ne, 0);
    Press(host.cab, 2);
    // Cancel keeps the tile; the same confirmation is then asked again, and OK deletes it.
    dialogs.QueueAnswer(Answer::Cancel);
    Trigger("DeletethisTile");
    EXPECT_TRUE(TileExists(second));
    dialogs.QueueAnswer(Answer::Ok);
    Trigger("DeletethisTile");
    EXPECT_EQ(dialogs.texts(),
              (std::vector<std::string>{"Press OK to Delete Tile\rSecond.doc", "Press OK to Delete Tile\rSecond.doc"}));
    EXPECT_EQ(dialogs.messages()[0].buttons, platform::vcl::Buttons::OkCancel);
    EXPECT_FALSE(TileExists(second));
    // Deleting also removes the field rows whose Parent_Id is the tile.
    EXPECT_FALSE(store.Data().Fields.Locate("Parent_Id", second));
    EXPECT_EQ(Names(host.cab), std::vector<std::string>{"First.doc"});
    // The log line's first 11 characters are skipped before comparing, leaving only the deletion
    // text.
    EXPECT_EQ(store.Desk().ActivityLogLines.back().substr(11), "Deleted Tile Id: " + std::to_string(second));

    // No answer is queued for this delete, yet the tile goes, so the recording dialogs' default
    // reply lets it proceed. After the last tile only the header row remains, unlike a fill of an
    // empty NE.
    Press(host.cab, 1);
    Trigger("DeletethisTile");
    EXPECT_FALSE(TileExists(first));
    EXPECT_EQ(host.cab.RowCount(), 1);
}

TEST_F(TileCommands, FilesDroppedOnATileGridBecomeTilesOfItsNE)
{
    // Each grid's list gets its own NE so that the header cell shows which one received the drop.
    const int spillNE = store.AddNE("Spill", 1, 0);
    host.cabList.NE = ne;
    host.spillList.NE = spillNE;
    const std::string a = (files / "One.pdf").string();
    const std::string b = (files / "Two.xls").string();
    WriteFile(a, "1");
    WriteFile(b, "2");
    const struct {
        TStringGrid* grid;
        int tree;
        int ne;
    } cases[] = {{&host.cab, 0, ne}, {&host.spill, 2, spillNE}};
    // The tree last filled from chooses the list the new tiles show in.
    desktop::components::TKelvoTreeView cabTree;
    desktop::components::TKelvoTreeView spillTree;
    // Tree 0 is paired with the cabinet grid and tree 2 with the spill grid, as in the cases
    // above.
    host.views.NETreeTable[0] = &cabTree;
    host.views.NETreeTable[2] = &spillTree;
    for (const auto& c : cases) {
        dialogs.clear();
        SetCurrentNETree(host.views, c.tree);
        QMimeData mime;
        // The folder URL between the two files is refused with one message while both files are
        // imported.
        mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(a)), QUrl::fromLocalFile(files.path().c_str()),
                      QUrl::fromLocalFile(QString::fromStdString(b))});
        // As a drag from the file manager: it enters the grid, then drops.
        QDragEnterEvent enter(QPoint(20, 30), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(c.grid->viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(20, 30), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(c.grid->viewport(), &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_EQ(Names(*c.grid), (std::vector<std::string>{"One", "Two"}));
        // The header's first cell holds the NE id of the list shown.
        EXPECT_EQ(c.grid->Cells(0, 0).toInt(), c.ne);
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Only files can be imported"});
    }
    // The trees are locals of this test, so the table is cleared before they are destroyed.
    host.views.NETreeTable.fill(nullptr);
}

TEST_F(TileCommands, FilesFindNoHomeInAGridThatListsNoNE)
{
    const std::string a = (files / "One.pdf").string();
    WriteFile(a, "1");
    // A grid never filled, and a drop while the cabinet list's NE is not known (-1).
    host.cab.SetCells(0, 0, "");
    Press(host.cab, 1);
    dialogs.QueueFiles(std::vector<std::string>{a});
    Trigger("CreatenewTile");
    EXPECT_TRUE(dialogs.files().empty());
    // With the list's NE at -1, the drop is refused with the same message.
    host.cabList.NE = -1;
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(a))});
    QDragEnterEvent enter(QPoint(20, 30), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(host.cab.viewport(), &enter);
    QDropEvent drop(QPointF(20, 30), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(host.cab.viewport(), &drop);

    EXPECT_EQ(dialogs.texts(),
              (std::vector<std::string>{"Select a Knowledge Element first", "Select a Knowledge Element first"}));
    auto& tiles = store.Data().TileSearch;
    // Refresh and First reaching Eof confirm that neither path added a tile.
    tiles.Refresh();
    tiles.First();
    EXPECT_TRUE(tiles.Eof());
}

TEST_F(TileCommands, CabGridTilesShowsItsIconsOnTheHeaderColour)
{
    AddTile("First.doc", 1);
    AddTile("Second.doc", 2);
    FillTileGrid(host.views, ne, 0);
    FillTileGrid(host.views, ne, 1);
    // Compares the kind-picture cell pixel by pixel with a 16-pixel icon painted on the expected
    // ground colour.
    auto iconCell = [](TStringGrid& grid, int row, const QColor& ground) {
        const QImage shot = grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect r = grid.CellRect(3, row);
        QImage expected(r.size(), QImage::Format_RGB32);
        expected.fill(ground);
        QPainter p(&expected);
        p.drawPixmap(0, 0, desktop::pictures::KindPicture16(ftWordLink));
        p.end();
        return shot.copy(r) == expected;
    };
    // The cabinet grid paints icons on a fixed colour, the spill grid on its own colour; rows are
    // 16 pixels high to fit the icon.
    EXPECT_TRUE(iconCell(host.cab, 2, QColor(255, 213, 194)));
    EXPECT_TRUE(iconCell(host.spill, 2, host.spill.ToQColor(host.spill.Color())));
    EXPECT_EQ(host.cab.RowHeights(2), 16);
}

TEST(TileListWindow, ListsTheTilesOfAnNEWhenTheGridsAreReady)
{
    StoreFixture store;
    const int ne = store.AddNE("Opened", 1, 0);
    // Added out of order: the Order field, not insertion, decides the rows.
    store.AddTile(ne, "b.doc", 0, 2);
    store.AddTile(ne, "a.doc", 0, 1);
    TDeskViews views(store.Desk());
    Tview_tiles view(store.Desk(), views);
    EXPECT_EQ(view.windowTitle(), "view_tiles");
    EXPECT_EQ(view.size(), QSize(382, 410));
    TStringGrid& grid = *view.CabGridTiles;
    EXPECT_EQ(grid.ColCount(), 13);
    EXPECT_EQ(grid.ColWidths(4), 268);
    // The date column as wide as a whole date in the grid's font, at least 60 pixels.
    EXPECT_EQ(grid.ColWidths(11), TileGridDateWidth(grid));
    // The width of a sample date in the grid's font plus 4 pixels of margin, never below 60.
    EXPECT_GE(grid.ColWidths(11), std::max(60, QFontMetrics(grid.font()).horizontalAdvance("2026-12-28") + 4));
    EXPECT_EQ(grid.ColWidths(0), 0);
    EXPECT_EQ(grid.Cells(4, 0), "  Tile Name");
    EXPECT_EQ(grid.Cells(5, 0), "  NE Name");
    EXPECT_EQ(grid.Cells(11, 0), " Date");
    EXPECT_EQ(grid.Color(), platform::vcl::RgbToColor(223, 227, 221));

    // While the grids are not ready, ShowNETiles leaves the grid untouched, so its header cell
    // stays empty.
    views.TileGridsReady = false;
    view.ShowNETiles(ne);
    EXPECT_EQ(grid.Cells(0, 0), "");
    views.TileGridsReady = true;
    view.ShowNETiles(ne);
    // Header plus two tiles, with the first tile row selected.
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cells(4, 1), "a.doc");
    EXPECT_EQ(grid.Cells(4, 2), "b.doc");
    EXPECT_EQ(grid.Row(), 1);
}

// The main window's side: its grids of the frame, titles and tree, and the
// tile list window, which follows every fill.
TEST(MainFormTiles, AFillReachesTheFrameGridTitleAndTileListWindow)
{
    TempDir root;
    // The working folder moves into the temp root and is restored after the inner block, whose
    // closing brace destroys the form and desk first.
    const auto previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(root.path());
    {
        platform::db::TSession session;
        // The install root and private folder point into the temp root, so the store is opened
        // there.
        session.SetInstallRoot(root.str());
        session.SetPrivateDir(root.str() + "/private");
        TDesktop desk(session);
        TMainForm form(desk);
        TCab_Data& data = desk.Data();
        data.OpenStore();
        TDeskViews& views = form.ViewSet().Trees();
        Tview_tiles view(desk, views, &form);
        form.SetViewTiles(&view);
        view.TileViews = &form.OwnViews();
        // The frame's own tile list and title (the tile list window has a grid of the same name).
        TStringGrid* grid = form.ViewSet().Cabinets().CabGridTiles;
        QLabel* title = form.ViewSet().Cabinets().TileListTitle;
        auto* tree = new desktop::components::TKelvoTreeView(&form.ViewSet().Cabinets());
        views.NETreeTable[7] = tree;

        auto& nes = data.NESearch;
        nes.Append();
        nes.FieldByName("ne_long_name").SetAsString("Panel seven NE");
        nes.FieldByName("level").SetAsInteger(1);
        nes.Post();
        const int ne = nes.FieldByName("ID").AsInteger();
        auto& tiles = data.TileSearch;
        // Appended in reverse so that the fill's sort by Order is visible.
        for (const char* name : {"Second.doc", "First.doc"}) {
            tiles.Append();
            tiles.FieldByName("Parent_id").SetAsInteger(ne);
            tiles.FieldByName("file_long_name").SetAsString(name);
            tiles.FieldByName("Order").SetAsInteger(name[0] == 'F' ? 1 : 2);
            tiles.Post();
        }

        ASSERT_TRUE(views.TileGridsReady);  // enabled when the window is created
        EXPECT_EQ(TileListGrid(views, 0), grid);
        EXPECT_EQ(TileListGrid(views, 1), form.ViewSet().Spill().SpillGridTiles);
        // Disabled first, so the check below proves that the fill of tree 7 enabled it.
        form.findChild<QToolButton*>("ButtonUpOneLevel")->setEnabled(false);
        FillTileGrid(views, ne, 7);
        EXPECT_EQ(grid->Cells(4, 1), "First.doc");
        EXPECT_EQ(grid->Cells(4, 2), "Second.doc");
        // The view's list: the names take what the picture and date columns leave.
        EXPECT_EQ(grid->ColWidths(4), std::max(0, grid->width() - 16 - grid->ColWidths(11) - TileListSlack(*grid)));
        EXPECT_EQ(view.CabGridTiles->ColWidths(4), 268);
        EXPECT_EQ(view.CabGridTiles->Cells(4, 1), "First.doc");
        EXPECT_EQ(title->text(), "Panel seven NE");
        EXPECT_EQ(CabinetTileListNE(views), ne);
        EXPECT_EQ(CurrentNETreeIndex(views), 7);
        EXPECT_EQ(form.ViewSet().Cabinets().CurrentNETree, tree);
        // A configuration tree's fill enables going up one level; the cabinet tree's does not.
        EXPECT_TRUE(form.findChild<QToolButton*>("ButtonUpOneLevel")->isEnabled());
        EXPECT_EQ(views.CabinetTileList, &form.ViewSet().Cabinets().TileList);
        EXPECT_EQ(views.SpillTileList, &form.ViewSet().Spill().TileList);

        // A double-click opens a web address tile with its scheme and port, from either grid.
        platform::vcl::RecordingDialogs dialogs;
        platform::shell::RecordingStarter starter;
        NewTile web;
        // The NE's third tile is a web address; its row shows the address without the scheme.
        CreateTileForFile(desk, "https://h:8443/page", ne, 0, 0, "", web);
        FillTileGrid(views, ne, 7);
        // The main window is not shown here, so its grid's row is chosen directly.
        ASSERT_EQ(grid->Cells(4, 3), "h:8443/page");
        grid->SetRow(3);
        // One opening comes from the frame grid's signal and the second from a real double-click
        // in the tile list window. Both start the full address and show no message.
        emit grid->OnDblClick();
        view.ShowTileWindow();
        TStringGrid& listed = *view.CabGridTiles;
        ASSERT_EQ(listed.Cells(4, 3), "h:8443/page");
        const QPointF p = listed.CellRect(4, 3).center();
        QMouseEvent click(QEvent::MouseButtonDblClick, p, listed.viewport()->mapToGlobal(p), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(listed.viewport(), &click);
        EXPECT_EQ(starter.documents(), (std::vector<std::string>{"https://h:8443/page", "https://h:8443/page"}));
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{});

        // The pointers to the tree and the window are dropped before the form and the window are
        // destroyed at the block's end.
        views.NETreeTable[7] = nullptr;
        form.SetViewTiles(nullptr);
    }
    std::filesystem::current_path(previousFolder);
}

}  // namespace

namespace {

// Sends one mouse event at a point in the surface's own coordinates, with the matching global
// position.
void Mouse(QWidget* surface, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(at), surface->mapToGlobal(QPointF(at)), button, buttons, keys);
    QCoreApplication::sendEvent(surface, &event);
}

}  // namespace

TEST_F(TileCommands, APressSelectsTheRowAndALeftDragOfATileStartsPastTheThreshold)
{
    std::vector<std::pair<QWidget*, int>> started;  // the source and its current row at the start
    std::vector<bool> carriedObject;
    // The runner replaces the real drag loop and records what would start: the program's own drag
    // format with a picture and no file URLs, and the row that is current at that moment.
    drags.SetRunner([&](QWidget* source, QMimeData* data, const TDrag& drag) {
        EXPECT_TRUE(data->hasFormat(kKelvoDragMimeType));
        EXPECT_FALSE(data->hasUrls());  // never taken for files from outside
        EXPECT_FALSE(drag.Picture.isNull());
        started.emplace_back(source, host.cab.Row());
        carriedObject.push_back(drag.Object.has_value());
    });
    for (int i = 1; i <= 3; ++i)
        AddTile("t" + std::to_string(i), i);
    const int empty = store.AddNE("Empty", 1, 0);
    TStringGrid& grid = host.cab;
    QWidget* surface = grid.viewport();
    // Five pixels past the platform threshold; the distance of 1 in the cases stays below it.
    const int far = QApplication::startDragDistance() + 5;
    const struct {
        bool tiles;
        Qt::MouseButton button;
        Qt::KeyboardModifiers keys;
        int distance;
        bool drags;
    } cases[] = {
        {true, Qt::LeftButton, Qt::NoModifier, far, true},   {true, Qt::LeftButton, Qt::NoModifier, 1, false},
        {true, Qt::RightButton, Qt::NoModifier, far, false}, {true, Qt::LeftButton, Qt::ControlModifier, far, false},
        {false, Qt::LeftButton, Qt::NoModifier, far, false},
    };
    // Only a plain left-button move past the threshold on a real tile row drags. A short move, the
    // right button, Ctrl held or the empty NE's row do not.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + " " + std::to_string(c.distance));
        started.clear();
        // Cleared so that the press itself must set the current grid.
        host.views.CurrentTileGrid = nullptr;
        FillTileGrid(host.views, c.tiles ? ne : empty, 0);
        const QPoint p = grid.CellRect(4, c.tiles ? 2 : 1).center();
        Mouse(surface, QEvent::MouseButtonPress, p, c.button, c.button, c.keys);
        EXPECT_EQ(host.views.CurrentTileGrid, &grid);
        EXPECT_EQ(grid.Row(), c.tiles ? 2 : 1);
        grid.SetRow(1);  // the grid's own tracking may have moved on
        const Qt::MouseButtons held = c.button == Qt::LeftButton ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton;
        // The move reports the left button as held only when left was the button pressed.
        Mouse(surface, QEvent::MouseMove, p + QPoint(c.distance, 0), Qt::NoButton, held, c.keys);
        ASSERT_EQ(started.size(), c.drags ? 1u : 0u);
        if (c.drags) {
            EXPECT_EQ(started[0].first, &grid);
            EXPECT_EQ(started[0].second, 2);  // the pressed row is the dragged one
            EXPECT_FALSE(carriedObject.back());  // a tile grid's drag carries no drag object
        }
        Mouse(surface, QEvent::MouseButtonRelease, p + QPoint(c.distance, 0), c.button, Qt::NoButton, c.keys);
        // The release always leaves no drag current, whether one was armed or running.
        EXPECT_EQ(drags.Current(), nullptr);
    }
    // A release before the threshold drops the armed drag.
    started.clear();
    FillTileGrid(host.views, ne, 0);
    const QPoint p = grid.CellRect(4, 3).center();
    // A release before any move disarms the drag, so the later move with the button reported held
    // starts nothing.
    Mouse(surface, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    Mouse(surface, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    Mouse(surface, QEvent::MouseMove, p + QPoint(far, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(started.empty());
}
