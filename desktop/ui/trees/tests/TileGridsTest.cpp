/*
 * Tests, through gtest, how tile grids are filled from the store, painted, classified and
 * reordered. The TileGrids fixture builds a store fixture and a recording host. It marks the
 * host's views ready and gives them one tree view per NE tree slot; its destructor clears those
 * views again. Each test adds NEs and tiles through the store and then calls FillTileGrid or the
 * order and stack functions. It then reads grid cells, the host's recorded titles and lines, the
 * tile table and the activity log. A filled grid keeps row zero as a header whose first cell holds
 * the NE id, and tiles start at row one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <memory>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/store/FileTypes.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "desktop/store/TileRecords.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/trees/tests/TileTestSupport.h"
#include "desktop/ui/trees/tests/TreesFixture.h"
#include "platform/vcl/Dialogs.h"
#include "desktop/ui/trees/DeskViews.h"

using desktop::components::TKelvoTreeView;
using desktop::components::TStringGrid;
using platform::vcl::RowGrid;

namespace {

// "t" and 3 give "t3".
std::string Named(const std::string& prefix, int number) { return prefix + std::to_string(number); }

class TileGrids : public ::testing::Test {
protected:
    TileGrids()
    {
        // The log is cleared first, so a test that counts log lines sees only the lines it caused.
        ClearActivityLog(store.Desk());
        host.views.TileGridsReady = true;
        // Each of the kNETreeCount slots gets its own view owned by trees, while the table keeps
        // only raw pointers, so trees must outlive every fill a test makes.
        for (int i = 0; i < kNETreeCount; ++i) {
            trees.push_back(std::make_unique<TKelvoTreeView>());
            host.views.NETreeTable[i] = trees.back().get();
        }
    }
    ~TileGrids() override
    {
        // Resets the shared views before the members are destroyed, so no pointer into trees is
        // left behind in the table.
        host.views.TileGridsReady = false;
        host.views.NETreeTable.fill(nullptr);
        host.views.CurrentTileGrid = nullptr;
    }

    // Adds a tile through the store, then sets StackPosition and a common file_path of /docs/ on
    // its row, so column 6 of a grid reads /docs/ followed by the name. A nonzero stop leaves the
    // tile out of fills, as gone.doc shows below.
    int AddTile(int ne, const std::string& name, int order, int stack = 0, int code = 1, double stop = 0)
    {
        const int id = store.AddTile(ne, name, stop, order, code);
        auto& t = store.Data().TileSearch;
        t.Locate("ID", id);
        t.Edit();
        t.FieldByName("StackPosition").SetAsInteger(stack);
        t.FieldByName("file_path").SetAsString("/docs/");
        t.Post();
        return id;
    }
    // Reads one column from row 1 to the last row, skipping the header, so a grid of five tiles
    // gives five texts.
    static std::vector<std::string> Column(const TStringGrid& grid, int col)
    {
        std::vector<std::string> texts;
        for (int row = 1; row < grid.RowCount(); ++row)
            texts.push_back(grid.Cells(col, row).toStdString());
        return texts;
    }
    // A failed locate is reported as a test failure, but the read still runs on whatever row is
    // current.
    int Field(int tile, const char* name)
    {
        auto& t = store.Data().TileSearch;
        EXPECT_TRUE(t.Locate("ID", tile));
        return t.FieldByName(name).AsInteger();
    }

    // store is declared before host because members are built in declaration order and host takes
    // store.Desk().
    StoreFixture store;
    RecordingTileLists host{store.Desk()};
    platform::vcl::RecordingDialogs dialogs;
    std::vector<std::unique_ptr<TKelvoTreeView>> trees;
};

TEST_F(TileGrids, AnNEsLiveTilesAreListedBySortKey)
{
    // Nine tiles go to ne and one to another NE; only the five that are live and not of a hidden
    // kind are expected in the grid.
    const int ne = store.AddNE("Projects", 1, 0);
    const int other = store.AddNE("Other", 1, 0);
    const int b = AddTile(ne, "b.doc", 2);
    AddTile(ne, "c.doc", 10);
    const int a = AddTile(ne, "a.doc", 1, 0, ftWordLink);
    AddTile(ne, "s1.doc", 3, 1);
    AddTile(ne, "s0.doc", 3, 0);
    AddTile(ne, "gone.doc", 0, 0, 1, 45000.25);
    AddTile(ne, "hidden.doc", 4, 0, ftHidden);
    AddTile(ne, "hidden2.doc", 4, 0, ftHidden2);
    AddTile(other, "elsewhere.doc", 1);
    // Gives tile a a File_Settings value so that column 7 can be checked.
    auto& t = store.Data().TileSearch;
    t.Locate("ID", a);
    t.Edit();
    t.FieldByName("File_Settings").SetAsString("Mark");
    t.Post();

    FillTileGrid(host.views, ne, 0);
    const TStringGrid& grid = host.cab;
    // Rows follow the sort key in column 12: Order padded to ten digits, a dash, then
    // StackPosition padded to four. s0 and s1 both have Order 3, so they sort by stack,
    // 0000000003-0000 before 0000000003-0001, and both sort before c at Order 10.
    EXPECT_EQ(Column(grid, 4), (std::vector<std::string>{"a.doc", "b.doc", "s0.doc", "s1.doc", "c.doc"}));
    EXPECT_EQ(grid.Cells(0, 0).toInt(), ne);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Cells(0, 1).toInt(), a);
    EXPECT_EQ(grid.Cells(1, 1).toInt(), ne);
    EXPECT_EQ(grid.Cells(2, 1), "0");
    EXPECT_EQ(grid.Cells(3, 1).toInt(), ftWordLink);
    EXPECT_EQ(grid.Cells(5, 1), "Projects");
    EXPECT_EQ(grid.Cells(6, 1), "/docs/a.doc");
    EXPECT_EQ(grid.Cells(7, 1), "Mark");
    // Column 11 holds a date and time as year-month-day hour:minute:second; only its shape is
    // checked.
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(grid.Cells(11, 1)).hasMatch());
    EXPECT_EQ(grid.Cells(12, 1), "0000000001-0000");
    EXPECT_EQ(grid.Cells(12, 2), "0000000002-0000");
    EXPECT_EQ(grid.Cells(0, 2).toInt(), b);
    EXPECT_EQ(grid.Cells(12, 4), "0000000003-0001");
    // The fill also hands the NE to the tile window exactly once.
    EXPECT_EQ(host.tileWindowNEs, std::vector<int>{ne});
}

TEST_F(TileGrids, TheNENameIsThatOfItsCurrentRow)
{
    const int cabinet = store.AddNE("Cabinet", 0, 0);
    const int ne = store.AddNE("Now", 1, cabinet);
    // An earlier version of the NE, first in the table's order.
    auto& nes = store.Data().NESearch;
    nes.Append();
    nes.FieldByName("ID").SetAsInteger(ne);
    nes.FieldByName("ne_long_name").SetAsString("Before");
    nes.FieldByName("level").SetAsInteger(1);
    nes.FieldByName("stop_time").SetAsFloat(45000.5);
    nes.Post();
    // The first match for the id is the older row named Before, yet the title and column 5 must
    // show the current name Now.
    ASSERT_TRUE(nes.Locate("ID", ne));
    ASSERT_EQ(nes.FieldByName("ne_long_name").AsString(), "Before");
    AddTile(ne, "x.doc", 1);

    FillTileGrid(host.views, ne, 0);
    EXPECT_EQ(host.Title(), "Now");
    EXPECT_EQ(host.cab.Cells(5, 1).toStdString(), "Now");
}

TEST_F(TileGrids, AGridWithoutTilesSaysNoneFoundAndATileOfThatNameIsStillListed)
{
    const int ne = store.AddNE("Hidden only", 1, 0);
    AddTile(ne, "h.doc", 1, 0, ftHidden);
    const int full = store.AddNE("Full", 1, 0);
    for (int i = 1; i <= 4; ++i)
        AddTile(full, Named("t", i), i);

    // The first fill leaves five rows, so the next fill must shrink the grid rather than add to
    // it.
    FillTileGrid(host.views, full, 0);
    ASSERT_EQ(host.cab.RowCount(), 5);
    FillTileGrid(host.views, ne, 0);
    // An NE whose only tile is hidden gives one placeholder row, with none found in the name
    // column and empty id and kind cells; the header still carries the NE id.
    EXPECT_EQ(host.cab.RowCount(), 2);
    EXPECT_EQ(host.cab.Cells(4, 1), "none found");
    EXPECT_EQ(host.cab.Cells(3, 1), "");
    EXPECT_EQ(host.cab.Cells(0, 1), "");
    EXPECT_EQ(host.cab.Cells(0, 0).toInt(), ne);

    // A real tile that happens to share the placeholder's name is listed as an ordinary row with
    // its own id.
    const int named = store.AddNE("Named", 1, 0);
    const int first = AddTile(named, "none found", 1);
    AddTile(named, "second.doc", 2);
    FillTileGrid(host.views, named, 0);
    EXPECT_EQ(Column(host.cab, 4), (std::vector<std::string>{"none found", "second.doc"}));
    EXPECT_EQ(host.cab.Cells(0, 1).toInt(), first);
}

TEST_F(TileGrids, TheTreeIndexChoosesGridTitlesTreeColoursAndTheUpButton)
{
    const int ne = store.AddNE("A knowledge element with a long name", 1, 0);
    AddTile(ne, "x.doc", 1);
    const std::string caption = "A knowledge element ";  // the first 20 characters
    // Each case gives a tree index, whether the spill grid rather than the cab grid is filled,
    // whether a title is set, and the expected upOneLevel value.
    const struct {
        int tree;
        bool spill;
        bool title;
        int up;
    } cases[] = {{0, false, true, 0}, {3, true, false, 1}, {7, false, true, 1}, {18, false, false, 0}};
    for (const auto& c : cases) {
        // Both grids, the title and the spill line are reset before each fill, so each case sees
        // only its own effects.
        host.cab.SetRowCount(1);
        host.spill.SetRowCount(1);
        host.cabTitle.clear();
        host.spillLine = 0;
        FillTileGrid(host.views, ne, c.tree);
        const TStringGrid& filled = c.spill ? host.spill : host.cab;
        const TStringGrid& untouched = c.spill ? host.cab : host.spill;
        EXPECT_EQ(filled.RowCount(), 2) << c.tree;
        EXPECT_EQ(filled.Cells(4, 1), "x.doc") << c.tree;
        EXPECT_EQ(untouched.RowCount(), 1) << c.tree;
        // The title is the NE name cut to its first 20 characters.
        EXPECT_EQ(host.Title(), c.title ? caption : "") << c.tree;
        EXPECT_EQ(host.spillLine, c.spill ? c.tree : 0) << c.tree;
        EXPECT_EQ(host.upOneLevel, c.up) << c.tree;
        EXPECT_EQ(CurrentNETreeIndex(host.views), c.tree);
        // The chosen tree gets the lighter colour and every other tree up to index 17 the darker
        // one; trees above 17 are not checked.
        for (int i = 0; i < kNETreeCount; ++i) {
            const auto colour = host.views.NETreeTable[i]->Color();
            if (i == c.tree) {
                EXPECT_EQ(colour, platform::vcl::RgbToColor(239, 244, 235)) << c.tree << " " << i;
            } else if (i <= 17) {
                EXPECT_EQ(colour, platform::vcl::RgbToColor(222, 227, 218)) << c.tree << " " << i;
            }
        }
    }
    // After the loop, the spill caption and name come from the tree 3 fill, and both lists point
    // at the NE.
    EXPECT_EQ(host.SpillCaption(), caption);
    EXPECT_EQ(host.spillName, "A knowledge element with a long name");
    EXPECT_EQ(host.spillList.NE, ne);
    EXPECT_EQ(host.cabList.NE, ne);

    // With the grids marked not ready, a fill leaves the grid as it was. The tile window count
    // stays at four, one per case, so no window call is made either.
    host.views.TileGridsReady = false;
    host.cab.SetRowCount(1);
    FillTileGrid(host.views, ne, 0);
    EXPECT_EQ(host.cab.RowCount(), 1);
    EXPECT_EQ(host.tileWindowNEs.size(), 4u);
}

TEST_F(TileGrids, CellsArePaintedInTheirColoursWithTheKindIcons)
{
    const int ne = store.AddNE("Paint", 1, 0);
    AddTile(ne, "one.doc", 1, 0, ftWordLink);
    AddTile(ne, "two.pdf", 2, 0, ftAcrobatLink);
    TStringGrid& grid = host.cab;
    // Every cell draw goes to DrawTileGridCell, so the grab below captures exactly what that
    // function paints.
    QObject::connect(&grid, &TStringGrid::OnDrawCell, &grid, [&grid](int col, int row, const QRect& rect, unsigned) {
        DrawTileGridCell(grid, col, row, rect);
    });
    FillTileGrid(host.views, ne, 0);
    grid.SetCells(3, 2, "not a number");  // draws the icon of code 0
    grid.SetRowCount(4);                  // row 3 holds no tile: no icon
    // The grab is converted to RGB32 so that pixels compare as plain colours.
    const QImage shot = grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Samples one pixel in from the cell's bottom-right corner, away from any icon drawn at its
    // top left.
    auto background = [&](int col, int row) {
        const QRect r = grid.CellRect(col, row);
        return QColor(shot.pixel(r.right() - 1, r.bottom() - 1));
    };
    // The header row, the current row 1 and the ordinary row 2 each get their own background.
    EXPECT_EQ(background(4, 0), QColor(255, 213, 194));
    EXPECT_EQ(background(11, 0), QColor(255, 213, 194));
    EXPECT_EQ(background(4, 1), QColor(0, 67, 33));
    EXPECT_EQ(background(11, 1), QColor(0, 67, 33));
    EXPECT_EQ(background(4, 2), grid.ToQColor(grid.Color()));

    // Builds the expected 16 by 16 icon by drawing the kind picture over the row's background, and
    // compares it with the top-left square of the kind cell.
    auto icon = [&](int row, int code, const QColor& ground) {
        QImage expected(16, 16, QImage::Format_RGB32);
        expected.fill(ground);
        QPainter p(&expected);
        p.drawPixmap(0, 0, desktop::pictures::KindPicture16(code));
        p.end();
        const QRect r = grid.CellRect(3, row);
        return shot.copy(r.left(), r.top(), 16, 16) == expected;
    };
    EXPECT_TRUE(icon(1, ftWordLink, QColor(0, 67, 33)));
    EXPECT_TRUE(icon(2, 0, grid.ToQColor(grid.Color())));
    // The kind text was replaced, so the icon of ftAcrobatLink no longer shows in row 2.
    EXPECT_FALSE(icon(2, ftAcrobatLink, grid.ToQColor(grid.Color())));
    // Row 3 exists only because the row count was raised, so its kind cell shows the plain
    // background.
    QImage blank(16, 16, QImage::Format_RGB32);
    blank.fill(grid.ToQColor(grid.Color()));
    const QRect empty = grid.CellRect(3, 3);
    EXPECT_EQ(shot.copy(empty.left(), empty.top(), 16, 16), blank);
}

TEST(TileGridKinds, ByNameAndTag)
{
    // Name and tag decide together: SpillGridTiles with tag 1 gives 6, while SpillGridTiles1 with
    // the same tag gives 1. CabGridTiles and CabGridTiles555 both give 7, and the other names, the
    // empty one included, give 0.
    const struct {
        const char* name;
        int tag;
        int kind;
    } cases[] = {{"SpillGridTiles", 1, 6},  {"SpillGridTiles1", 1, 1},   {"SpillGridTiles5", 5, 5},
                 {"SpillGridTiles6", 6, 8}, {"CabGridTiles", 0, 7},      {"CabGridTiles555", 0, 7},
                 {"GoogleGridTiles", 3, 0}, {"SearchTilesGrid", 4, 0},   {"", 0, 0}};
    for (const auto& c : cases) {
        TStringGrid grid;
        grid.setObjectName(c.name);
        grid.SetTag(c.tag);
        EXPECT_EQ(TileGridKind(grid), c.kind) << c.name;
    }
}

// A file list or stack list row of a tile as the spill view keeps it.
void AddListRow(RowGrid& grid, int tileId, int order, int stack)
{
    const int row = grid.AppendRow();
    grid.SetCells(0, row, std::to_string(tileId));
    // Builds the key the way a filled grid shows it, with Order zero-padded to ten digits, a dash
    // and StackPosition padded to four; order 7 with stack 0 gives 0000000007-0000.
    std::string key = std::to_string(order);
    key.insert(0, 10 - key.size(), '0');
    std::string position = std::to_string(stack);
    position.insert(0, 4 - position.size(), '0');
    grid.SetCells(12, row, key + "-" + position);
}

TEST_F(TileGrids, ADropBetweenRowsMakesRoomInTheOrder)
{
    const int ne = store.AddNE("Line", 1, 0);
    RowGrid files(16, 1);
    RowGrid stack(16, 1);
    // The file list holds orders 3, 5, 7 and 8. The stack list holds two stacked tiles at 5 and 6,
    // plus the file at order 7.
    const int orders[] = {3, 5, 7, 8};
    std::vector<int> listed;
    for (int order : orders) {
        listed.push_back(AddTile(ne, Named("f", order), order));
        AddListRow(files, listed.back(), order, 0);
    }
    const int stackedLow = AddTile(ne, "low", 5, 1);
    const int stackedHigh = AddTile(ne, "high", 6, 1);
    AddListRow(stack, stackedLow, 5, 1);
    AddListRow(stack, stackedHigh, 6, 1);
    AddListRow(stack, listed[2], 7, 0);  // also in the file list: raised once

    // A drop after row 2 returns that row's order plus one, 5 + 1 = 6. Every tile at 6 or above in
    // either list is raised by one: 6 to 7, 7 to 8 and 8 to 9. The tile listed in both lists is
    // raised only once, which gives three shift lines in the log.
    EXPECT_EQ(ShiftTileOrder(store.Desk(), files, stack, 2), 6);
    EXPECT_EQ(Field(listed[0], "Order"), 3);
    EXPECT_EQ(Field(listed[1], "Order"), 5);
    EXPECT_EQ(Field(listed[2], "Order"), 8);
    EXPECT_EQ(Field(listed[3], "Order"), 9);
    EXPECT_EQ(Field(stackedLow, "Order"), 5);
    EXPECT_EQ(Field(stackedHigh, "Order"), 7);
    const auto& log = store.Desk().ActivityLogLines;
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.find("Shifted Tile Id: ") != std::string::npos; }),
              3);

    // Before the first row: everything moves up and the dropped tile takes 1.
    RowGrid one(16, 1);
    AddListRow(one, listed[0], 3, 0);
    EXPECT_EQ(ShiftTileOrder(store.Desk(), one, RowGrid(16, 1), 0), 1);
    EXPECT_EQ(Field(listed[0], "Order"), 4);

    RowGrid gone(16, 1);
    // A row naming a tile that is not in the store makes the drop return 0 and show a dialog
    // message.
    AddListRow(gone, 999999, 1, 0);
    EXPECT_EQ(ShiftTileOrder(store.Desk(), gone, stack, 1), 0);
    EXPECT_EQ(dialogs.last(), "could not find destination to drop");
}

TEST_F(TileGrids, MovingAStackTileRaisesTheTilesBetweenItsNewAndOldPlace)
{
    const int ne = store.AddNE("Stack", 1, 0);
    RowGrid stack(16, 1);
    std::vector<int> tiles;
    // Five tiles share Order 1 and take stack positions 0 to 4.
    for (int position = 0; position <= 4; ++position) {
        tiles.push_back(AddTile(ne, Named("p", position), 1, position));
        AddListRow(stack, tiles.back(), 1, position);
    }
    auto positions = [&] {
        std::vector<int> out;
        for (int id : tiles)
            out.push_back(Field(id, "StackPosition"));
        return out;
    };
    // Moving position 4 to 1 raises the tiles at 1, 2 and 3 by one and puts the moved tile at 1,
    // which gives 0, 2, 3, 4, 1.
    EXPECT_TRUE(MoveTileInStack(store.Desk(), stack, tiles[4], 1));
    EXPECT_EQ(positions(), (std::vector<int>{0, 2, 3, 4, 1}));

    EXPECT_FALSE(MoveTileInStack(store.Desk(), stack, tiles[4], 1));  // already there
    EXPECT_TRUE(MoveTileInStack(store.Desk(), stack, 0, 2));           // an insert moves no other tile
    EXPECT_EQ(positions(), (std::vector<int>{0, 2, 3, 4, 1}));
}

// The grids that show the tile follow by themselves (the views' tests).
TEST_F(TileGrids, ARenamedTileIsStoredAndLogged)
{
    const int ne = store.AddNE("Rename", 1, 0);
    const int tile = AddTile(ne, "old.doc", 1);
    AddTile(ne, "other.doc", 2);
    // RenameTile writes the new name to Alias and adds a log line.
    RenameTile(store.Desk(), tile, "New name");
    auto& t = store.Data().TileSearch;
    t.Locate("ID", tile);
    EXPECT_EQ(t.FieldByName("Alias").AsString(), "New name");
    // substr(11) drops the eleven characters the log puts before each message.
    EXPECT_EQ(store.Desk().ActivityLogLines.back().substr(11), "Renamed Tile Id: " + std::to_string(tile) + " to New name");
}

TEST(TileRenaming, TheTilesItemsOnTheDesktopAndBenchTakeTheName)
{
    // TreesFixture supplies desk and bench item lists and records each caption change as a pair.
    TreesFixture f;
    const std::string tile = std::to_string(f.store.AddTile(0, "Plan.doc"));
    const std::string other = std::to_string(f.store.AddTile(0, "Other.doc"));
    // Only items of kind dkTile that carry this tile's id take the new name; the NE item sharing
    // the id and the other tile's item keep theirs.
    TreesFixture::AddItem(f.deskItems, dkTile, tile, "Plan");
    TreesFixture::AddItem(f.deskItems, dkNE, tile, "An NE");
    TreesFixture::AddItem(f.benchItems, dkTile, tile, "Plan");
    TreesFixture::AddItem(f.benchItems, dkTile, other, "Other");

    RenameTile(f.Desk(), std::stoi(tile), "New plan");
    EXPECT_EQ(f.deskItems.Item(1).Caption, "New plan");
    EXPECT_EQ(f.deskItems.Item(2).Caption, "An NE");
    EXPECT_EQ(f.benchItems.Item(1).Caption, "New plan");
    EXPECT_EQ(f.benchItems.Item(2).Caption, "Other");
    // One change is recorded per list, both at item 1, with the bool telling the desk list from
    // the bench list.
    EXPECT_EQ(f.captionChanges, (std::vector<std::pair<bool, int>>{{false, 1}, {true, 1}}));
}

}  // namespace

TEST_F(TileGrids, AFillListsTheTilesInSortKeyOrderAndTheTileWindowGetsTheSameRows)
{
    // Tiles in the order they are made: name, Order, StackPosition.
    struct TTile {
        const char* name;
        int order;
        int stack;
    };
    const struct {
        const char* what;
        std::vector<TTile> tiles;
        std::vector<std::string> expected;
    } cases[] = {
        {"orders made backwards", {{"c", 3, 0}, {"b", 2, 0}, {"a", 1, 0}}, {"a", "b", "c"}},
        {"a stack keeps its positions, equal keys the order they were made in",
         {{"s2", 5, 2}, {"x", 4, 0}, {"s0", 5, 0}, {"twin1", 6, 1}, {"twin2", 6, 1}, {"s1", 5, 1}},
         {"x", "s0", "s1", "s2", "twin1", "twin2"}},
        {"an order of more digits sorts by its padded key",
         {{"big", 1000, 0}, {"small", 9, 0}, {"mid", 100, 0}},
         {"small", "mid", "big"}},
    };
    for (const auto& c : cases) {
        // Each case gets its own NE, so tiles from earlier cases do not show.
        const int ne = store.AddNE(c.what, 1, 0);
        std::map<std::string, int> ids;
        for (const TTile& tile : c.tiles)
            ids[tile.name] = AddTile(ne, tile.name, tile.order, tile.stack);
        FillTileGrid(host.views, ne, 0);
        EXPECT_EQ(Column(host.cab, 4), c.expected) << c.what;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            EXPECT_EQ(host.cab.Cells(0, row).toInt(), ids.at(c.expected[i])) << c.what << " row " << row;
            EXPECT_EQ(host.cab.Cells(1, row).toInt(), ne) << c.what << " row " << row;
            EXPECT_EQ(host.cab.Cells(5, row).toStdString(), c.what) << c.what << " row " << row;
            EXPECT_EQ(host.cab.Cells(6, row).toStdString(), "/docs/" + c.expected[i]) << c.what << " row " << row;
        }
        // The tile window reads the same NE and shows every cell as the grid does.
        TStringGrid window;
        // The window needs its columns set up before FillTileRows. Its rows, header included, must
        // then match the cab grid cell for cell.
        SetupTileGridColumns(window);
        FillTileRows(store.Desk(), window, ne);
        ASSERT_EQ(window.RowCount(), host.cab.RowCount()) << c.what;
        for (int row = 0; row < window.RowCount(); ++row)
            for (int col = 0; col < kTileGridColumns; ++col)
                EXPECT_EQ(window.Cells(col, row), host.cab.Cells(col, row)) << c.what << " cell " << col << "," << row;
    }
}

// A fill shows, cell for cell, the rows the store reads for the other tile
// lists (search, spill lines), whatever each tile holds: its own or a shared
// date, a place, an alias, a kind of its own, a stack.
TEST_F(TileGrids, AFillShowsCellForCellTheRowsTheStoreReadsForTheOtherLists)
{
    const int ne = store.AddNE("Mixed", 1, 0);
    struct TTile {
        const char* name;
        int order;
        int stack;
        int code;
        double start;
        const char* settings;
        const char* alias;
    } tiles[] = {
        {"report.doc", 2, 0, ftWordLink, 45000.5, "Page-12", ""},
        {"same day.doc", 1, 0, 1, 45000.5, "", ""},
        {"later.pdf", 3, 1, 37, 45123.75, "", "The later one"},
        {"stacked.doc", 3, 0, 1, 44000.125, "Mark", ""},
        {"hidden.doc", 1, 0, ftHidden, 45000.5, "", ""},
    };
    for (const TTile& tile : tiles) {
        const int id = AddTile(ne, tile.name, tile.order, tile.stack, tile.code);
        auto& t = store.Data().TileSearch;
        ASSERT_TRUE(t.Locate("ID", id));
        t.Edit();
        t.FieldByName("start_time").SetAsFloat(tile.start);
        t.FieldByName("File_Settings").SetAsString(tile.settings);
        t.FieldByName("Alias").SetAsString(tile.alias);
        t.Post();
    }

    FillTileGrid(host.views, ne, 0);
    // ReadTileGridRows returns rows without the header, so grid row r matches rows[r - 1].
    const std::vector<TTileGridRow> rows = ReadTileGridRows(store.Desk(), ne, "Mixed");
    ASSERT_EQ(rows.size(), 4u);
    ASSERT_EQ(host.cab.RowCount(), 5);
    for (int row = 1; row < host.cab.RowCount(); ++row)
        for (int col = 0; col < kTileGridColumns; ++col)
            EXPECT_EQ(host.cab.Cells(col, row).toStdString(), rows[static_cast<size_t>(row - 1)][static_cast<size_t>(col)])
                << "cell " << col << "," << row;
    // later.pdf shows as its alias The later one. The order runs same day (1), report (2), stacked
    // (3-0), then later (3-1).
    EXPECT_EQ(Column(host.cab, 4), (std::vector<std::string>{"same day.doc", "report.doc", "stacked.doc", "The later one"}));
    // Column 11 follows start_time: equal starts give equal cells and different starts give
    // different ones.
    EXPECT_NE(host.cab.Cells(11, 1), host.cab.Cells(11, 3));
    EXPECT_EQ(host.cab.Cells(11, 1), host.cab.Cells(11, 2));
}
