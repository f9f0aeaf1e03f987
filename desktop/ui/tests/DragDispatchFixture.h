#pragma once
// The view set for drag tests, without the main window: the desktop view
// shown with a new page "Drops", the bench and thumbnail folders made, the
// cabinet tree showing a cabinet, helpers to put items, tiles and NEs in place
// and to drag a source over stops, and a spill side filled as the spill view
// fills it.
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <filesystem>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/StringGrid.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/store/Bench.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/DeskPages.h"
#include "desktop/store/JpegFile.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/ui/DragDispatcher.h"
#include "desktop/ui/drag/NETreeDrag.h"
#include "desktop/ui/frame/BenchPanel.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/ui/frame/ShellDropTarget.h"
#include "platform/paths/Paths.h"
#include "desktop/ui/tests/ViewSetFixture.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/DeskPageView.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/views/SpillPage.h"
#include "tests/support/Pictures.h"

namespace fs = std::filesystem;
using desktop::components::TKelvoDeskImage;
using desktop::components::TKelvoTreeView;
using desktop::components::TStringGrid;
using kelvo::test::ReadFile;
using kelvo::test::Picture;
using kelvo::test::WriteFile;

class DragDispatch : public ViewSetFixture {
protected:
    void SetUp() override
    {
        ViewSetFixture::SetUp();
        StartViews();
        ShowView(ViewId::Desktop);
        ClearActivityLog(Desk());
        Desk().SettingVars.SnapStep = 0;
        // A new page, as the desktop menu's "New Desktop" makes it.
        dialogs_.QueueInput(std::string("Drops"));
        Page().actNewExecute();
        ASSERT_EQ(Page().ShownPage(), "Drops");
        fs::create_directories(Desk().BenchFolder);
        fs::create_directories(Desk().ThumbnailsFolder);
        cabinet_ = Cabinets().CabTree->NE_Id();
        ASSERT_GT(cabinet_, 0);
        ASSERT_GT(Desk().MyBenchId, 0);
    }
    void TearDown() override
    {
        Drags().SetRunner(nullptr);
        ViewSetFixture::TearDown();
    }

    views::TDesktopPage& Page() { return DesktopView(); }
    TDeskItemModel& PageItems() { return *Page().GridData; }
    QWidget* Background() { return Page().PanelGridBackground; }
    QWidget* BenchMain() { return Bench().BenchMain(); }

    bool Logged(const std::string& text)
    {
        const auto& log = Desk().ActivityLogLines;
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    int Put(TDeskItemModel& items, int kind, const std::string& location, QPoint at, const std::string& caption)
    {
        TDeskItem item;
        item.Kind = kind;
        item.Location = location;
        item.Bounds = QRect(at, QSize(48, 48));
        item.Caption = caption;
        const int row = items.Append(item, Picture(Qt::red));
        SaveDeskItem(Desk(), items, row, true);
        return row;
    }

    // Drags a source from a press point over the stops, as the mouse does.
    bool Drag(QWidget* source, std::vector<TDragStop> stops, bool drop = true, QPoint press = {10, 10})
    {
        Drags().SetRunner(DragAlong(std::move(stops), drop));
        const bool began = Drags().BeginDrag(source, press);
        Drags().SetRunner(nullptr);
        return began;
    }

    // A spill grid as the spill view makes it a source: its drags carry a
    // spill tile and end in the dispatcher.
    void SpillTileSource(TStringGrid* grid)
    {
        Drags().AddSource(grid, {[grid](QPoint) -> std::optional<TDrag> {
                                          TDrag drag;
                                          TTextDragObject object;
                                          object.Control = grid;
                                          object.DragText = "Howdy";
                                          object.ItemIndex = -1;
                                          object.SourceKind = TDragSourceKind::SpillTile;
                                          object.ItemKind = 3;
                                          drag.Object = object;
                                          return drag;
                                      },
                                      Dispatcher().EndDragHook()});
    }

    // An NE below the cabinet, shown in the cabinet tree.
    int ShownNE(const std::string& name)
    {
        const int ne = AddNERow(Desk().Data(), name, 1, cabinet_);
        FillNETree(Trees(), Desk().SettingVars.Cabinet_Last, kCabTreeIndex, cabinet_, cabinet_, false);
        return ne;
    }
    // A posted tile of an NE.
    int Tile(int ne, const std::string& name, int order = 1)
    {
        auto& t = Desk().Data().TileSearch;
        t.Append();
        const int id = t.FieldByName("ID").AsInteger();
        t.FieldByName("Parent_id").SetAsInteger(ne);
        t.FieldByName("Alias").SetAsString(name);
        t.FieldByName("file_long_name").SetAsString(name + ".txt");
        t.FieldByName("file_type").SetAsInteger(1);
        t.FieldByName("Order").SetAsInteger(order);
        t.Post();
        return id;
    }
    int TileNE(int tileId)
    {
        auto& t = Desk().Data().TileSearch;
        return t.Locate("ID", tileId) ? t.FieldByName("Parent_id").AsInteger() : 0;
    }
    std::vector<int> TilesOf(int ne)
    {
        std::vector<int> ids;
        auto& t = Desk().Data().TileSearch;
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName("Parent_id").AsInteger() == ne && t.FieldByName("stop_time").AsFloat() == 0)
                ids.push_back(t.FieldByName("ID").AsInteger());
        return ids;
    }
    QPoint NodeCenter(TKelvoTreeView* tree, int ne)
    {
        auto* node = FindNENode(tree, ne);
        EXPECT_NE(node, nullptr);
        tree->scrollToItem(node);
        return tree->visualItemRect(node).center();
    }

    int cabinet_ = 0;
};

// A spill side as the spill view fills it: lines with file lists and NEs.
struct FakeSpill {
    TSpillDragSide side;
    std::map<int, platform::vcl::RowGrid> lists;
    std::map<int, int> lineNE;
    std::vector<int> refreshed;

    FakeSpill()
    {
        side.FileList = [this](int line) { return lists.count(line) ? lists[line] : platform::vcl::RowGrid(18, 1); };
        side.StackList = [](int) { return platform::vcl::RowGrid(18, 1); };
        side.LineNE = [this](int line) { return lineNE.count(line) ? lineNE[line] : 0; };
        side.RefreshGridsShowingNE = [this](int ne) { refreshed.push_back(ne); };
    }
    // Line `line` lists the tiles, one file-list row each from row 1 on (row 0 is the header).
    void List(int line, int ne, const std::vector<int>& tiles)
    {
        platform::vcl::RowGrid grid(18, static_cast<int>(tiles.size()) + 1);
        for (int r = 1; r <= static_cast<int>(tiles.size()); ++r) {
            const int tile = tiles[static_cast<size_t>(r - 1)];
            grid.SetCells(0, r, std::to_string(tile));
            grid.SetCells(1, r, std::to_string(ne));
            grid.SetCells(3, r, "1");
            grid.SetCells(4, r, "Tile " + std::to_string(tile));
        }
        lists[line] = grid;
        lineNE[line] = ne;
    }
};

