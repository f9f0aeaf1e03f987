// Drags between the views of the running window, through the drag service
// with real drag and drop events (DragAlong) and the end-drag dispatcher, on
// a real store: desk items and bench items copied between the page and the
// bench, walks of several bench items, NEs from the trees, bench files and
// tiles onto tile grids and trees, spill tiles onto the bench and between
// lines (through a spill side the test fills), tile rows onto the page, and
// drops that no target takes.
#include "desktop/ui/tests/DragDispatchFixture.h"

#include <QResizeEvent>


TEST_F(DragDispatch, ADesktopFileDraggedToTheBenchIsCopiedAndAnExistingNameIsRefused)
{
    const std::string file = Page().PageFolder + "plan.txt";
    WriteFile(file, "plan");
    const int row = Put(PageItems(), dkFile, file, QPoint(20, 20), "plan");
    TKelvoDeskImage* item = Page().ItemsView->Control(row);
    ASSERT_NE(item, nullptr);

    ASSERT_TRUE(Drag(item, {{Background(), {30, 30}}, {BenchMain(), {100, 60}}}));
    ASSERT_EQ(BenchItems().Count(), 1);
    EXPECT_EQ(BenchItems().Item(1).Location, Desk().BenchFolder + "plan.txt");
    EXPECT_EQ(BenchItems().Item(1).Bounds, QRect(84, 44, 48, 48));
    EXPECT_EQ(ReadFile(Desk().BenchFolder + "plan.txt"), "plan");
    EXPECT_TRUE(Logged("Copying File: plan.txt"));
    EXPECT_EQ(PageItems().Count(), 1);  // a copy: the desktop item stays
    ASSERT_NE(Bench().Control(1), nullptr);

    // Dropped again on a bench item's control: the same name is refused.
    ASSERT_TRUE(Drag(item, {{Bench().Control(1), {5, 5}}}));
    EXPECT_EQ(dialogs_.last(), "This file/folder already exists on the bench\rand cannot be moved");
    EXPECT_EQ(BenchItems().Count(), 1);
}

TEST_F(DragDispatch, ABenchItemDroppedOnThePageIsCopiedSnappedAndSeveralWalkInSteps)
{
    Desk().SettingVars.SnapStep = 12;
    const std::string file = Desk().BenchFolder + "note.txt";
    WriteFile(file, "note");
    const int row = Put(BenchItems(), dkFile, file, QPoint(0, 0), "note");
    const QPoint drop = Background()->mapFrom(Page().PanelGrid, QPoint(117, 53));
    // Pressed and moved past the drag threshold, as the user drags it.
    TKelvoDeskImage* control = Bench().Control(row);
    Drags().SetRunner(DragAlong({{Background(), drop}}));
    QTest::mousePress(control, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 40), control->mapToGlobal(QPointF(40, 40)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &move);
    Drags().SetRunner(nullptr);
    ASSERT_EQ(PageItems().Count(), 1);
    EXPECT_EQ(PageItems().Item(1).Bounds, QRect(96, 36, 48, 48));
    EXPECT_EQ(ReadFile(Page().PageFolder + "note.txt"), "note");
    EXPECT_EQ(BenchItems().Count(), 1);  // the bench item stays

    // Rows 3 and 2 selected and dropped together at (100, 100): row 3 first
    // at 5 x 3 further on, row 2 another 5 x 2 on.
    Desk().SettingVars.SnapStep = 0;
    Put(BenchItems(), dkNE, std::to_string(cabinet_), QPoint(60, 0), "second");
    Put(BenchItems(), dkNE, std::to_string(cabinet_), QPoint(120, 0), "third");
    Bench().Control(2)->SetSelected(true);
    Bench().Control(3)->SetSelected(true);
    ASSERT_TRUE(Drag(Bench().Control(3), {{Background(), Background()->mapFrom(Page().PanelGrid, QPoint(100, 100))}}));
    ASSERT_EQ(PageItems().Count(), 3);
    EXPECT_EQ(PageItems().Item(2).Caption, "third");
    EXPECT_EQ(PageItems().Item(2).Bounds.topLeft(), QPoint(99, 99));
    EXPECT_EQ(PageItems().Item(3).Caption, "second");
    EXPECT_EQ(PageItems().Item(3).Bounds.topLeft(), QPoint(109, 109));
    EXPECT_FALSE(Dispatcher().MultiBenchDrag);  // cleared at the dispatch's end
}

TEST_F(DragDispatch, AnNEFromATreeGoesOnTheBenchAndThePage)
{
    const int ne = ShownNE("Projects");
    TKelvoTreeView* tree = Cabinets().CabTree;
    tree->SetSelected(FindNENode(tree, ne));
    ASSERT_TRUE(Drag(tree, {{BenchMain(), {200, 30}}}));
    ASSERT_EQ(BenchItems().Count(), 1);
    EXPECT_EQ(BenchItems().Item(1).Kind, dkNE);
    EXPECT_EQ(BenchItems().Item(1).Bounds, QRect(184, 14, 48, 48));
    EXPECT_EQ(BenchItems().Item(1).Caption, "Projects");
    EXPECT_TRUE(Logged("Replicating NE: Projects"));

    // A press held on the node starts the drag (TimerDragTree); a release before does not.
    Dispatcher().NETreeDrags->TimerDragTree->setInterval(1);
    const QPoint at = NodeCenter(tree, ne);
    QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(Dispatcher().NETreeDrags->TimerDragTree->isActive());
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_FALSE(Dispatcher().NETreeDrags->TimerDragTree->isActive());

    const QPoint onPage = Background()->mapFrom(Page().PanelGrid, QPoint(150, 90));
    Drags().SetRunner(DragAlong({{Background(), onPage}}));
    QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return PageItems().Count() == 1; }));
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(PageItems().Item(1).Bounds, QRect(134, 74, 48, 48));
    EXPECT_EQ(PageItems().Item(1).Location, std::to_string(ne));
}

TEST_F(DragDispatch, ABenchTileDroppedOnATreeNodeIsReplicatedUnderThatNE)
{
    const int home = ShownNE("Home");
    const int target = ShownNE("Target");
    const int tile = Tile(home, "Report");
    const int row = Put(BenchItems(), dkTile, std::to_string(tile), QPoint(0, 0), "Report");
    TKelvoTreeView* tree = Cabinets().CabTree;
    ASSERT_TRUE(Drag(Bench().Control(row), {{tree, NodeCenter(tree, target)}}));
    const std::vector<int> made = TilesOf(target);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NE(made[0], tile);
    EXPECT_EQ(TileNE(tile), home);  // the bench's tile stays where it was
    EXPECT_EQ(BenchItems().Count(), 1);
}

TEST_F(DragDispatch, ABenchFileOntoTheTileGridBecomesAStoredCopyUnderAFreeName)
{
    const int ne = ShownNE("Projects");
    FillTileGrid(Trees(), ne, kCabTreeIndex);
    ASSERT_EQ(CabinetTileListNE(Trees()), ne);
    // Another tile's document of that name is in the store already.
    fs::create_directories(Desk().FilesInSystemFolder);
    WriteFile(platform::paths::Join(Desk().FilesInSystemFolder, "plan.txt"), "another tile's plan");
    const std::string file = Desk().BenchFolder + "plan.txt";
    WriteFile(file, "the bench's plan");
    const int row = Put(BenchItems(), dkFile, file, QPoint(0, 0), "The Plan");
    TStringGrid* grid = Cabinets().CabGridTiles;

    ASSERT_TRUE(Drag(Bench().Control(row), {{grid, {40, 30}}}));
    const std::vector<int> made = TilesOf(ne);
    ASSERT_EQ(made.size(), 1u);
    auto& t = Desk().Data().TileSearch;
    ASSERT_TRUE(t.Locate("ID", made[0]));
    EXPECT_EQ(t.FieldByName("file_long_name").AsString(), "plan~1.txt");
    EXPECT_EQ(t.FieldByName("Alias").AsString(), "The Plan");
    EXPECT_EQ(ReadFile(platform::paths::Join(Desk().FilesInSystemFolder, "plan.txt")), "another tile's plan");
    EXPECT_EQ(ReadFile(platform::paths::Join(Desk().FilesInSystemFolder, "plan~1.txt")), "the bench's plan");

    // A grid that lists no NE takes nothing: no copy, no tile.
    Cabinets().TileList.Show(kCabTreeIndex, "", "", 0);
    ASSERT_TRUE(Drag(Bench().Control(row), {{grid, {40, 30}}}));
    EXPECT_FALSE(fs::exists(platform::paths::Join(Desk().FilesInSystemFolder, "plan~2.txt")));
    EXPECT_EQ(TilesOf(ne).size(), 1u);

    // A bench file that is gone: its message, and nothing made.
    Cabinets().TileList.Show(kCabTreeIndex, "Projects", "Projects", ne);
    fs::remove(file);
    ASSERT_TRUE(Drag(Bench().Control(row), {{grid, {40, 30}}}));
    EXPECT_EQ(dialogs_.last(), "Could not find file:\r" + file);
    EXPECT_EQ(TilesOf(ne).size(), 1u);
}

TEST_F(DragDispatch, ASpillTileGoesOntoTheBenchAndMovesBetweenLines)
{
    const int ne = ShownNE("Line one");
    const int other = ShownNE("Line two");
    const int tile = Tile(ne, "Report", 1);
    const int stay = Tile(other, "Stays", 4);
    ASSERT_TRUE(SaveJpegFile(Picture(Qt::green, 100), Desk().ThumbnailsFolder + std::to_string(tile) + ".jpg"));
    FakeSpill spill;
    spill.List(1, ne, {tile});
    spill.List(2, other, {stay});
    spill.side.CurrentSpillLine = 1;
    spill.side.CurrentSpillTile = 1;
    Dispatcher().Spill = &spill.side;

    // The spill grids as the spill view registers them: a tile drag ending in
    // the dispatcher, a line that records where the drop went.
    TStringGrid* line1 = Spill().Lines[0].ThumbGrid;
    TStringGrid* line2 = Spill().Lines[1].ThumbGrid;
    SpillTileSource(line1);
    bool onTile = false;
    Drags().AddTarget(line2, {[](const TDrag&, QPoint) { return true; }, [&](const TDrag&, QPoint) {
                                        spill.side.SpillDropLine = 2;
                                        spill.side.SpillDropPosition = 1;
                                        spill.side.SpillDropOnTile = onTile;
                                    }});

    ASSERT_TRUE(Drag(line1, {{BenchMain(), {100, 60}}}));
    ASSERT_EQ(BenchItems().Count(), 1);
    EXPECT_EQ(BenchItems().Item(1).Bounds, QRect(84, 44, 48, 48));
    EXPECT_EQ(TileNE(BenchItems().Item(1).LocationId()), Desk().MyBenchId);
    EXPECT_TRUE(fs::exists(Desk().DeskThumbnailsFolder + std::to_string(BenchItems().Item(1).DeskId) + ".jpg"));
    EXPECT_TRUE(Logged("Replicating Tile: Tile " + std::to_string(tile)));

    // Onto the picture of line 2's tile: it joins that tile's order. The
    // cabinet tile list shows line 2's NE and is filled again once, by the
    // store's event, with the tile in it.
    FillTileGrid(Trees(), other, kCabTreeIndex);
    std::vector<int> fills;
    QObject::connect(&Trees(), &TDeskViews::TileListFilled, &Cabinets(),
                     [&fills](int neId) { fills.push_back(neId); });
    onTile = true;
    ASSERT_TRUE(Drag(line1, {{line2, {10, 10}}}));
    EXPECT_EQ(TileNE(tile), other);
    auto& t = Desk().Data().TileSearch;
    ASSERT_TRUE(t.Locate("ID", tile));
    EXPECT_EQ(t.FieldByName("Order").AsInteger(), 4);
    EXPECT_EQ(fills, std::vector<int>{other});
    TStringGrid* cabinetList = Cabinets().CabGridTiles;
    ASSERT_EQ(cabinetList->RowCount(), 3);
    EXPECT_TRUE(cabinetList->Cells(0, 1).toInt() == tile || cabinetList->Cells(0, 2).toInt() == tile);
    EXPECT_TRUE(spill.refreshed.empty());  // no second refill after the event's

    // Dropped on its own place (not on a picture): nothing changes.
    spill.List(2, other, {tile, stay});
    spill.side.CurrentSpillLine = 2;
    spill.side.CurrentSpillTile = 1;
    spill.refreshed.clear();
    onTile = false;
    SpillTileSource(line2);
    fills.clear();
    ASSERT_TRUE(Drag(line2, {{line2, {10, 10}}}));
    EXPECT_TRUE(fills.empty());
    EXPECT_TRUE(spill.refreshed.empty());
    ASSERT_TRUE(t.Locate("ID", tile));
    EXPECT_EQ(t.FieldByName("Order").AsInteger(), 4);
    Dispatcher().Spill = nullptr;
}

TEST_F(DragDispatch, ATileRowDraggedFromTheTileGridOntoThePageBecomesATileItem)
{
    Desk().SettingVars.SnapStep = 12;
    const int ne = ShownNE("Projects");
    const int tile = Tile(ne, "Report");
    ASSERT_TRUE(SaveJpegFile(Picture(Qt::blue, 80), Desk().ThumbnailsFolder + std::to_string(tile) + ".jpg"));
    TStringGrid* grid = Cabinets().CabGridTiles;
    // The view is not shown: the list gets a size of its own, with room below
    // its first row, and lays out its viewport for it as a shown list would.
    const QSize before = grid->size();
    grid->resize(240, 200);
    QResizeEvent resized(grid->size(), before);
    QCoreApplication::sendEvent(grid, &resized);
    FillTileGrid(Trees(), ne, kCabTreeIndex);
    ASSERT_EQ(grid->Cells(0, 1).toInt(), tile);
    grid->SetRow(1);
    ASSERT_TRUE(Drag(grid, {{Background(), Background()->mapFrom(Page().PanelGrid, QPoint(117, 53))}}, true, {20, 30}));
    ASSERT_EQ(PageItems().Count(), 1);
    EXPECT_EQ(PageItems().Item(1).Kind, dkTile);
    EXPECT_EQ(PageItems().Item(1).Location, std::to_string(tile));
    EXPECT_EQ(PageItems().Item(1).Bounds, QRect(96, 24, 48, 48));
    EXPECT_EQ(PageItems().Item(1).Caption, grid->Cells(4, 1).toStdString());
    const int deskId = PageItems().Item(1).DeskId;
    EXPECT_TRUE(fs::exists(Desk().DeskThumbnailsFolder + "D" + std::to_string(deskId) + ".bmp"));
    EXPECT_TRUE(FindDeskPage(Desk(), "Drops"));
    TDeskItemModel stored(0);
    LoadDesktopPage(Desk(), stored, "Drops");
    EXPECT_EQ(stored.Count(), 1);
}

TEST_F(DragDispatch, ARefusedDropEndsWithoutATargetAndChangesNothing)
{
    const std::string file = Desk().BenchFolder + "note.txt";
    WriteFile(file, "note");
    const int row = Put(BenchItems(), dkFile, file, QPoint(0, 0), "note");
    // A caption that takes no drops, as the frame's.
    QLabel caption("Caption", &Window());
    caption.show();
    QWidget* nowhere = &caption;
    std::vector<QWidget*> ends;
    QObject::connect(&Drags(), &TDragService::DragEnded, [&](const TDrag&, QWidget* target) { ends.push_back(target); });
    const std::vector<std::string> logBefore = Desk().ActivityLogLines;
    ASSERT_TRUE(Drag(Bench().Control(row), {{nowhere, {5, 5}}}));
    ASSERT_TRUE(Drag(Bench().Control(row), {{Background(), {50, 50}}}, false));
    EXPECT_EQ(ends, (std::vector<QWidget*>{nullptr, nullptr}));
    EXPECT_EQ(BenchItems().Count(), 1);
    EXPECT_EQ(PageItems().Count(), 0);
    EXPECT_FALSE(fs::exists(Page().PageFolder + "note.txt"));
    EXPECT_EQ(Desk().ActivityLogLines, logBefore);
    EXPECT_TRUE(dialogs_.texts().empty());
    EXPECT_TRUE(Find<frame::TAnimation>("AniWizard")->Animate());  // back to its idle state

    // The drag-in panel takes files, but converting them is not built yet.
    ASSERT_TRUE(Drag(Bench().Control(row), {{Find<frame::TBenchPanel>("PanelBench")->PanelFiletoTile, {5, 5}}}));
    EXPECT_EQ(dialogs_.last(), "convert these files or folders to tiles/nes\rnot yet implemented");
    EXPECT_EQ(PageItems().Count(), 0);
}

TEST_F(DragDispatch, FilesDroppedFromOutsideStillArriveAsFiles)
{
    const std::string file = (Folder() / "outside.txt").string();
    WriteFile(file, "from the file manager");
    // The page's shell drop target hears a drop of files on the background;
    // the drag service and its dispatcher let it pass.
    QStringList heard;
    // Only the drop target itself is looked at here; what the window makes of the drop is tested apart.
    QObject::disconnect(Page().WindowsDragnDropDesktop, &frame::TShellDropTarget::OnFMDragDrop, nullptr, nullptr);
    QObject::connect(Page().WindowsDragnDropDesktop, &frame::TShellDropTarget::OnFMDragDrop,
            [&](frame::TShellDropTarget*, const QStringList& files, QPoint) { heard = files; });
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
    QWidget* surface = Page().WindowsDragnDropDesktop->Control();
    ASSERT_NE(surface, nullptr);
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &enter);
    QDragMoveEvent move(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &move);
    QDropEvent drop(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &drop);
    EXPECT_EQ(heard, QStringList{QString::fromStdString(file)});
}

TEST_F(DragDispatch, DropsOnItemsLabelsAndTheBenchStripLandWhereThePointerIs)
{
    // An NE on the page and one on the bench, whose controls and labels take drops.
    const int pageRow = Put(PageItems(), dkNE, std::to_string(cabinet_), QPoint(200, 150), "on the page");
    const int benchRow = Put(BenchItems(), dkNE, std::to_string(cabinet_), QPoint(300, 10), "on the bench");
    TKelvoDeskImage* pageItem = Page().ItemsView->Control(pageRow);
    TKelvoDeskImage* benchItem = Bench().Control(benchRow);
    QWidget* benchTop = Find<frame::TBenchPanel>("PanelBench")->BenchTop;
    ASSERT_TRUE(pageItem && benchItem && pageItem->KelvoLabel() && benchItem->KelvoLabel() && benchTop);
    const struct {
        const char* name;
        QWidget* target;
        bool onBench;
    } cases[] = {
        {"a page item", pageItem, false},
        {"a page item's label", pageItem->KelvoLabel(), false},
        {"a bench item", benchItem, true},
        {"a bench item's label", benchItem->KelvoLabel(), true},
        {"the strip above the bench", benchTop, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int ne = ShownNE(c.name);
        TKelvoTreeView* tree = Cabinets().CabTree;
        tree->SetSelected(FindNENode(tree, ne));
        ASSERT_TRUE(Drag(tree, {{c.target, {20, 8}}}));
        TDeskItemModel& items = c.onBench ? BenchItems() : PageItems();
        QWidget* surface = c.onBench ? BenchMain() : Page().PanelGrid;
        ASSERT_EQ(items.Item(items.Count()).Location, std::to_string(ne));
        // 16 up and left of the pointer, never outside the panel the items lie on.
        const QPoint pointer = surface->mapFromGlobal(c.target->mapToGlobal(QPoint(20, 8)));
        const QPoint corner(std::max(0, pointer.x() - 16), std::max(0, pointer.y() - 16));
        EXPECT_EQ(items.Item(items.Count()).Bounds.topLeft(), corner);
    }
    EXPECT_EQ(PageItems().Count(), 3);
    EXPECT_EQ(BenchItems().Count(), 4);
}
