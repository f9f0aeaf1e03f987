// The dispatcher's cases on spill lines and the stack grid (through a spill
// side the test fills as the spill view does), bench files and tiles that
// cannot become tiles, the hooks of the search window and the maps, drops on
// NE trees that change nothing, and the drag pictures.
#include "desktop/components/pictures/Pictures.h"
#include "desktop/ui/tests/DragDispatchFixture.h"

namespace {

// Adds to the drag fixture a spill grid that is both a drag source and a drop target, a reader of
// one tile field, and a teardown that detaches the spill side.
class DragDispatchSpill : public DragDispatch {
protected:
    // A spill grid as the spill view registers it: a source of spill tiles
    // ending in the dispatcher, a target recording where the drop went.
    void SpillGrid(TStringGrid* grid, FakeSpill& spill, int line, int position, bool onTile)
    {
        SpillTileSource(grid);
        // The target accepts every drag, and its drop handler stores the line, position and
        // on-tile flag in the spill side, which is captured by reference, so the FakeSpill must
        // outlive every drag made on this grid.
        Drags().AddTarget(grid, {[](const TDrag&, QPoint) { return true; }, [&spill, line, position, onTile](const TDrag&, QPoint) {
                                           spill.side.SpillDropLine = line;
                                           spill.side.SpillDropPosition = position;
                                           spill.side.SpillDropOnTile = onTile;
                                       }});
    }
    // Reads an integer field of a tile, giving -1 when the tile is not found so that a missing
    // tile cannot pass for a stored 0, such as StackPosition 0.
    int Field(int tileId, const char* field)
    {
        auto& t = Desk().Data().TileSearch;
        return t.Locate("ID", tileId) ? t.FieldByName(field).AsInteger() : -1;
    }
    void TearDown() override
    {
        // Each test's FakeSpill lives on that test's stack and is gone by teardown, so the
        // dispatcher's pointer is cleared before the base teardown can drag or dispatch with it.
        Dispatcher().Spill = nullptr;
        DragDispatch::TearDown();
    }
};

// A stack's file list: its tiles share an Order; the sort key holds the stack position.
platform::vcl::RowGrid StackList(int ne, const std::vector<int>& tiles)
{
    // One header row plus one row per tile, 18 columns wide; column 12 gets the key with the row
    // index minus one, so three tiles get keys ending in 0000, 0001 and 0002.
    platform::vcl::RowGrid grid(18, static_cast<int>(tiles.size()) + 1);
    for (int r = 1; r <= static_cast<int>(tiles.size()); ++r) {
        grid.SetCells(0, r, std::to_string(tiles[static_cast<size_t>(r - 1)]));
        grid.SetCells(1, r, std::to_string(ne));
        grid.SetCells(12, r, "0000000001-000" + std::to_string(r - 1));
    }
    return grid;
}

}  // namespace

TEST_F(DragDispatchSpill, AStackTileMovesInsideTheStackAndBackOnItsOwnPlaceNothingHappens)
{
    // Three tiles of one NE share Order 1 and take StackPosition 0, 1 and 2, which makes them one
    // stack.
    const int ne = ShownNE("Stacked");
    std::vector<int> tiles;
    for (int position = 0; position < 3; ++position) {
        tiles.push_back(Tile(ne, "p" + std::to_string(position), 1));
        auto& t = Desk().Data().TileSearch;
        ASSERT_TRUE(t.Locate("ID", tiles.back()));
        t.Edit();
        t.FieldByName("StackPosition").SetAsInteger(position);
        t.Post();
    }
    FakeSpill spill;
    spill.lists[6] = StackList(ne, tiles);
    spill.side.CurrentSpillLine = 6;
    // Row 3 of the stack list is tiles[2], because row 0 is the header; this row names the tile
    // being dragged.
    spill.side.CurrentStackRow = 3;
    // StackLine and CurrentSpillTile are the values the expected calls report: "select 2" and then
    // "open 2 4".
    spill.side.StackLine = 2;
    spill.side.CurrentSpillTile = 4;
    std::vector<std::string> calls;
    spill.side.SelectSpillLine = [&](int line) { calls.push_back("select " + std::to_string(line)); };
    spill.side.OpenTileStack = [&](int line, int row) { calls.push_back("open " + std::to_string(line) + " " + std::to_string(row)); };
    Dispatcher().Spill = &spill.side;
    TStringGrid* stackGrid = Spill().SpillGridTiles6;
    // The drop is recorded at position 0 and not on a tile, so the dragged tile goes to the front
    // of its stack.
    SpillGrid(stackGrid, spill, 6, 0, false);

    ASSERT_TRUE(Drag(stackGrid, {{stackGrid, {5, 5}}}));
    // Starting from positions 0, 1, 2, the dragged tiles[2] takes 0, and tiles[0] and tiles[1]
    // each shift down by one to 1 and 2.
    EXPECT_EQ(Field(tiles[2], "StackPosition"), 0);
    EXPECT_EQ(Field(tiles[0], "StackPosition"), 1);
    EXPECT_EQ(Field(tiles[1], "StackPosition"), 2);
    EXPECT_EQ(spill.refreshed, std::vector<int>{ne});
    EXPECT_EQ(calls, (std::vector<std::string>{"select 2", "open 2 4"}));

    // At the place it has now: MoveTileInStack changes nothing and the dispatch ends.
    calls.clear();
    spill.refreshed.clear();
    // The file list is unchanged, so row 3 is still tiles[2], which now already sits at position
    // 0; no refresh and no select or open call may follow.
    ASSERT_TRUE(Drag(stackGrid, {{stackGrid, {5, 5}}}));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(spill.refreshed.empty());
}

TEST_F(DragDispatchSpill, ABenchNEShowsOnALineAndABenchFileJoinsTheStackOfTheTileItHits)
{
    const int ne = ShownNE("Line NE");
    const int hit = Tile(ne, "Hit", 7);
    FakeSpill spill;
    std::vector<std::pair<int, int>> filled;
    // Records each NE and line that the dispatcher asks the spill view to show.
    spill.side.FillSpillLine = [&](int neId, int line) { filled.emplace_back(neId, line); };
    Dispatcher().Spill = &spill.side;
    TStringGrid* line1 = Spill().Lines[0].ThumbGrid;

    // An NE item on an empty line: the line shows that NE.
    const int neRow = Put(BenchItems(), dkNE, std::to_string(ne), QPoint(0, 0), "Line NE");
    SpillGrid(line1, spill, 1, 0, false);
    ASSERT_TRUE(Drag(Bench().Control(neRow), {{line1, {5, 5}}}));
    EXPECT_EQ(filled, (std::vector<std::pair<int, int>>{{ne, 1}}));
    // An NE dragged from a tree onto the line shows there too.
    const int other = ShownNE("From the tree");
    TKelvoTreeView* tree = Cabinets().CabTree;
    // The selected node is what a drag from the tree carries.
    tree->SetSelected(FindNENode(tree, other));
    ASSERT_TRUE(Drag(tree, {{line1, {5, 5}}}));
    EXPECT_EQ(filled, (std::vector<std::pair<int, int>>{{ne, 1}, {other, 1}}));

    // A file item dropped on the picture of a tile of the line: a stored copy
    // with that tile's Order, and the bench item's picture as its thumbnail.
    spill.List(1, ne, {hit});
    const std::string file = Desk().BenchFolder + "memo.txt";
    WriteFile(file, "memo");
    const int fileRow = Put(BenchItems(), dkFile, file, QPoint(60, 0), "Memo");
    fs::create_directories(Desk().DeskThumbnailsFolder);
    // The bench item's picture is stored as D followed by its DeskId, 300 pixels across, and the
    // made tile's thumbnail is expected at 200 by 200.
    ASSERT_TRUE(Picture(Qt::yellow, 300).save(
        QString::fromStdString(Desk().DeskThumbnailsFolder + "D" + std::to_string(BenchItems().Item(fileRow).DeskId) + ".bmp"), "BMP"));
    // Position 1 on a tile means file-list row 1, the hit tile, whose Order is 7 and is given to
    // the copy.
    SpillGrid(line1, spill, 1, 1, true);
    ASSERT_TRUE(Drag(Bench().Control(fileRow), {{line1, {5, 5}}}));
    std::vector<int> tiles = TilesOf(ne);
    ASSERT_EQ(tiles.size(), 2u);
    // TilesOf keeps the table's order, so the new tile is whichever id is not the hit one.
    const int made = tiles[0] == hit ? tiles[1] : tiles[0];
    EXPECT_EQ(Field(made, "Order"), 7);
    const QImage thumbnail(QString::fromStdString(Desk().ThumbnailsFolder + std::to_string(made) + ".jpg"));
    EXPECT_EQ(thumbnail.size(), QSize(200, 200));
    EXPECT_EQ(spill.refreshed, std::vector<int>{ne});
}

TEST_F(DragDispatchSpill, ABenchFileThatCannotBeCopiedOrATileThatIsGoneMakesNoTile)
{
    const int ne = ShownNE("Line NE");
    FakeSpill spill;
    spill.List(1, ne, {});
    Dispatcher().Spill = &spill.side;
    TStringGrid* line1 = Spill().Lines[0].ThumbGrid;
    SpillGrid(line1, spill, 1, 0, false);

    // The store folder cannot be made: the copy fails with its four lines.
    const std::string blocker = (Folder() / "blocker").string();
    // A regular file stands where a parent of the store folder would have to be, so making that
    // folder fails.
    WriteFile(blocker, "a file where the store folder would be");
    Desk().FilesInSystemFolder = blocker + "/Files in System/";
    const std::string file = Desk().BenchFolder + "memo.txt";
    WriteFile(file, "memo");
    const int fileRow = Put(BenchItems(), dkFile, file, QPoint(0, 0), "Memo");
    ASSERT_TRUE(Drag(Bench().Control(fileRow), {{line1, {5, 5}}}));
    // The four lines of the message are joined by carriage returns.
    EXPECT_EQ(dialogs_.last(), "File: memo.txt\rCould not be copied\rThe Tile will not be created.\r"
                               "If the file is in use, close it and try again");
    EXPECT_TRUE(TilesOf(ne).empty());

    // A bench tile whose tile is gone: nothing points at a tile that does not exist.
    const int tileRow = Put(BenchItems(), dkTile, "987654", QPoint(60, 0), "Gone");
    ASSERT_TRUE(Drag(Bench().Control(tileRow), {{line1, {5, 5}}}));
    EXPECT_EQ(dialogs_.last(), "Could not find Tile");
    EXPECT_TRUE(TilesOf(ne).empty());
    // No thumbnail may be written under the id 0 of a tile that was not found.
    EXPECT_FALSE(fs::exists(Desk().ThumbnailsFolder + "0.jpg"));

    // A line that shows no NE takes nothing.
    spill.lineNE[1] = 0;
    // The dialog count is taken first, so an equal count after the drag shows the drop made no
    // message at all.
    const size_t shown = dialogs_.texts().size();
    ASSERT_TRUE(Drag(Bench().Control(fileRow), {{line1, {5, 5}}}));
    EXPECT_EQ(dialogs_.texts().size(), shown);
}

TEST_F(DragDispatchSpill, ASearchNEOnThePageAndAnNEOnAMapShapeGoThroughTheirHooks)
{
    const int ne = ShownNE("Found");
    QWidget searchGrid(&Window());
    // A search-grid source carries an NE item, kind 4, and has no end hook of its own.
    Drags().AddSource(&searchGrid, {[&](QPoint) -> std::optional<TDrag> {
                                              TDrag drag;
                                              TTextDragObject object;
                                              object.Control = &searchGrid;
                                              object.SourceKind = TDragSourceKind::SearchNE;
                                              object.ItemKind = 4;
                                              drag.Object = object;
                                              return drag;
                                          },
                                          {}});
    // The drop point is given in PanelGrid coordinates and mapped into the background that
    // receives the drop.
    const QPoint drop = Background()->mapFrom(Page().PanelGrid, QPoint(66, 66));
    // Without the search window's accessor nothing is made.
    ASSERT_TRUE(Drag(&searchGrid, {{Background(), drop}}));
    EXPECT_EQ(PageItems().Count(), 0);
    // With the accessor set, the same drop places the NE it returns as a page item.
    Dispatcher().SearchCurrentNE = [ne] { return ne; };
    ASSERT_TRUE(Drag(&searchGrid, {{Background(), drop}}));
    ASSERT_EQ(PageItems().Count(), 1);
    EXPECT_EQ(PageItems().Item(1).Bounds, QRect(50, 50, 48, 48));
    EXPECT_EQ(PageItems().Item(1).Caption, "Found");
    Dispatcher().SearchCurrentNE = nullptr;

    // A shape of the map surface takes NE items through the maps' hook.
    QWidget shape(&Window());
    // The shape accepts only drags whose object is of item kind 4.
    Drags().AddTarget(&shape, {[](const TDrag& drag, QPoint) { return drag.Object && drag.Object->ItemKind == 4; }, {}});
    std::vector<std::vector<int>> dropped;
    Dispatcher().IsDeskShape = [&](QWidget* w) { return w == &shape; };
    Dispatcher().DropNEOnShape = [&](QWidget*, int neId, int source, int row, QPoint at) {
        dropped.push_back({neId, source, row, at.x(), at.y()});
    };
    const int row = Put(BenchItems(), dkNE, std::to_string(ne), QPoint(0, 0), "Found");
    ASSERT_TRUE(Drag(Bench().Control(row), {{&shape, {7, 8}}}));
    // The drop point reaches the hook unchanged in the shape's own coordinates, together with the
    // NE, the value 2 and the bench row.
    EXPECT_EQ(dropped, (std::vector<std::vector<int>>{{ne, 2, row, 7, 8}}));
    // The hooks capture the locals shape and dropped by reference, so they are cleared before
    // those locals go out of scope.
    Dispatcher().IsDeskShape = nullptr;
    Dispatcher().DropNEOnShape = nullptr;
}

TEST_F(DragDispatchSpill, ADesktopItemOrASpillTileDroppedOnATreeChangesNothing)
{
    const int ne = ShownNE("Target");
    const int tile = Tile(ne, "Report");
    const int row = Put(PageItems(), dkTile, std::to_string(tile), QPoint(10, 10), "Report");
    FakeSpill spill;
    spill.List(1, ne, {tile});
    spill.side.CurrentSpillLine = 1;
    spill.side.CurrentSpillTile = 1;
    Dispatcher().Spill = &spill.side;
    TStringGrid* line1 = Spill().Lines[0].ThumbGrid;
    SpillGrid(line1, spill, 1, 0, false);
    TKelvoTreeView* tree = Cabinets().CabTree;
    // NodeCenter scrolls the node into view, so the drop point lands on it.
    const QPoint node = NodeCenter(tree, ne);

    ASSERT_TRUE(Drag(Page().ItemsView->Control(row), {{tree, node}}));
    // Through SpillTileSource, the drag from the line grid carries a spill-tile object.
    ASSERT_TRUE(Drag(line1, {{tree, node}}));
    // The tile keeps its single parent, the page keeps its one item, and no spill grid is
    // refreshed.
    EXPECT_EQ(TilesOf(ne), std::vector<int>{tile});
    EXPECT_EQ(TileNE(tile), ne);
    EXPECT_EQ(PageItems().Count(), 1);
    EXPECT_TRUE(spill.refreshed.empty());
}

TEST(DragPictures, EachSourceKindPaintsItsPictureOnMagenta)
{
    StoreFixture store;
    fs::create_directories(store.Desk().ThumbnailsFolder);
    desktop::components::TBitmapList items;
    QImage red(48, 48, QImage::Format_RGB32);
    red.fill(Qt::red);
    items.Add(red);
    // Each case gives a source kind and image size and the picture size that is expected for it.
    const struct {
        const char* name;
        TDragSourceKind source;
        int width, height;
        QSize size;
    } cases[] = {
        {"desk item at its size", TDragSourceKind::DeskItem, 64, 48, {64, 48}},
        {"bench item", TDragSourceKind::BenchItem, 48, 48, {48, 48}},
        {"square spill tile", TDragSourceKind::SpillTile, 80, 80, {55, 55}},
        {"wide spill tile", TDragSourceKind::SpillTile, 100, 50, {55, 25}},
        {"tall spill tile", TDragSourceKind::SpillTile, 50, 100, {25, 55}},
        {"NE", TDragSourceKind::NETreeNode, 32, 32, {32, 32}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTextDragObject object;
        object.SourceKind = c.source;
        object.ImageWidth = c.width;
        object.ImageHeight = c.height;
        object.ItemIndex = 0;
        // The row of strings is passed in the file-list form, with the tile id "1" in its first
        // cell, and 60 is given as the last argument.
        const QImage picture = PaintDragImage(store.Desk(), object, &items, {"1", "1", "0", "1", "Tile"}, 60);
        EXPECT_EQ(picture.size(), c.size);
        if (c.source == TDragSourceKind::DeskItem || c.source == TDragSourceKind::BenchItem) {
            // Desk and bench items draw bitmap-list entry 0, so their centre pixel is red.
            EXPECT_EQ(picture.pixelColor(c.width / 2, c.height / 2), QColor(Qt::red));
        }
    }
    // Magenta is transparent in the picture that follows the mouse.
    QImage framed(48, 48, QImage::Format_RGB32);
    // A magenta border 8 pixels wide surrounds a red 32 by 32 centre.
    framed.fill(QColor(255, 0, 255));
    for (int y = 8; y < 40; ++y)
        for (int x = 8; x < 40; ++x)
            framed.setPixelColor(x, y, Qt::red);
    items.Add(framed);
    TTextDragObject item;
    item.SourceKind = TDragSourceKind::BenchItem;
    item.ImageWidth = 48;
    item.ImageHeight = 48;
    item.ItemIndex = 1;
    const QImage shown = PaintDragImage(store.Desk(), item, &items);
    // A point inside the magenta border becomes fully transparent, while the centre keeps its red.
    EXPECT_EQ(shown.pixelColor(2, 2).alpha(), 0);
    EXPECT_EQ(shown.pixelColor(24, 24), QColor(Qt::red));

    // A spill tile with a thumbnail shows it.
    QImage green(100, 50, QImage::Format_RGB32);
    green.fill(Qt::green);
    // The thumbnail is named for tile id 1, the first cell of the row passed below.
    ASSERT_TRUE(SaveJpegFile(green, store.Desk().ThumbnailsFolder + "1.jpg"));
    TTextDragObject tile;
    tile.SourceKind = TDragSourceKind::SpillTile;
    tile.ImageWidth = 100;
    tile.ImageHeight = 50;
    // Pixel (27, 12) lies near the middle of the 55 by 25 picture; JPEG is lossy, so only bounds
    // on the colour are checked.
    const QColor middle = PaintDragImage(store.Desk(), tile, nullptr, {"1", "1", "0", "1", "Tile"}, 60).pixelColor(27, 12);
    EXPECT_GT(middle.green(), 200);
    EXPECT_LT(middle.red(), 40);
}

TEST_F(DragDispatchSpill, ABenchNEFillsATreeAndATreeWithoutAnNETakesNoTile)
{
    const int ne = ShownNE("Shown");
    const int neRow = Put(BenchItems(), dkNE, std::to_string(ne), QPoint(0, 0), "Shown");
    // The first cabinet config tree starts with no NE, as the assertion below checks.
    TKelvoTreeView* panel = Cabinets().CabConfigTree[0];
    ASSERT_EQ(panel->NE_Id(), 0);
    ASSERT_TRUE(Drag(Bench().Control(neRow), {{panel, {10, 10}}}));
    // Dropping the bench NE makes the tree show that NE, with that NE's node selected.
    EXPECT_EQ(panel->NE_Id(), ne);
    ASSERT_NE(panel->Selected(), nullptr);
    EXPECT_EQ(NodeNEId(panel->Selected()), ne);

    // A spill tree that shows no NE: its message, and no tile.
    const int tile = Tile(ne, "Report");
    const int tileRow = Put(BenchItems(), dkTile, std::to_string(tile), QPoint(60, 0), "Report");
    // The first spill line's tree shows no NE.
    TKelvoTreeView* spillTree = Spill().Lines[0].Tree;
    ASSERT_EQ(spillTree->NE_Id(), 0);
    ASSERT_TRUE(Drag(Bench().Control(tileRow), {{spillTree, {10, 10}}}));
    EXPECT_EQ(dialogs_.last(), "There is no NE here");
    // The tile is not copied or moved, so its NE still has just this one tile.
    EXPECT_EQ(TilesOf(ne), std::vector<int>{tile});
}
