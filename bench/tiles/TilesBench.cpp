// FillTileGrid for an NE with 5,000 tiles in a store of 100,000 tiles:
// the cabinet view's grid and the tile list window, which follows every fill.
// Goal: under 100 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <sqlite3.h>
#include <unistd.h>

#include "desktop/components/StringGrid.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "desktop/ui/TileCommands.h"
#include "desktop/ui/ViewTiles.h"
#include "desktop/ui/drag/DragService.h"
#include "bench/support/BenchStore.h"
#include "platform/db/Session.h"

namespace fs = std::filesystem;
using desktop::components::TStringGrid;

namespace {

constexpr int kNEs = 20;
constexpr int kTiles = 100000;
constexpr int kTilesOfNE = 5000;

// NE 1 holds kTilesOfNE tiles in shuffled orders, some of them stacked, some
// Acrobat pages; the other NEs share the rest.
void FillStore(platform::db::TSession& session)
{
    kelvo::bench::TStoreFill fill(session);
    sqlite3* db = fill.Db();
    {
        kelvo::bench::TNERows nes(db);
        for (int id = 1; id <= kNEs; ++id)
            nes.Add(id, "NE " + std::to_string(id), 1, 0);
    }
    sqlite3_stmt* tile = kelvo::bench::Prepare(db,
                       "INSERT INTO \"KelvoCabinets\".\"Address_File_Association\" (\"ID\",\"Parent_id\","
                       "\"start_time\",\"stop_time\",\"file_long_name\",\"file_path\",\"Published\",\"file_type\","
                       "\"Order\",\"StackPosition\",\"File_Settings\",\"SharedFields\") "
                       "VALUES (?,?,45000.5,0,?,'/docs/',1,?,?,?,?,0)");
    for (int i = 0; i < kTiles; ++i) {
        const bool ours = i < kTilesOfNE;
        const std::string name = "Document " + std::to_string(i) + (i % 10 == 0 ? ".pdf" : ".doc");
        sqlite3_bind_int(tile, 1, kNEs + 1 + i);
        sqlite3_bind_int(tile, 2, ours ? 1 : 2 + i % (kNEs - 1));
        sqlite3_bind_text(tile, 3, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(tile, 4, i % 10 == 0 ? 37 : 7);
        sqlite3_bind_int(tile, 5, 1 + (i * 7919) % 3000);
        sqlite3_bind_int(tile, 6, i % 3);
        sqlite3_bind_text(tile, 7, i % 10 == 0 ? "Page-12" : "", -1, SQLITE_STATIC);
        sqlite3_step(tile);
        sqlite3_reset(tile);
    }
    sqlite3_finalize(tile);
    fill.Finish(kNEs + kTiles + 1);
}

// The cabinet view's tile list, as the view shows it.
class BenchTileList : public TTileListHost {
public:
    TStringGrid* TileListGrid() override { return grid; }
    void ShowTileListNE(int, const std::string&, const std::string&, int neId) override { titleNE = neId; }
    int TileListNE() const override { return titleNE; }

    TStringGrid* grid = nullptr;
    int titleNE = 0;
};

void BM_FillTileGrid5000(benchmark::State& state)
{
    const fs::path root = kelvo::bench::FreshBenchFolder("tiles");
    {
        platform::db::TSession session;
        session.SetInstallRoot(root.string());
        session.SetPrivateDir((root / "private-fill").string());
        FillStore(session);
    }
    {
        platform::db::TSession session;
        session.SetInstallRoot(root.string());
        session.SetPrivateDir((root / "private").string());
        TDesktop desk(session);
        BenchTileList list;
        desk.Data().OpenStore();
        QWidget owner;
        auto* grid = new TStringGrid(&owner);
        grid->setObjectName("CabGridTiles");
        grid->resize(400, 600);
        TDragService drags;
        TTileCommands commands(desk, &owner, drags);
        commands.AttachTileGrid(grid);
        owner.show();
        Tview_tiles view(desk, &owner);
        list.grid = grid;
        DeskViews(desk).CabinetTileList = &list;
        desk.TileGridsReady = true;

        for (auto _ : state) {
            FillTileGrid(desk, 1, 0);
            if (grid->RowCount() != kTilesOfNE + 1 || view.CabGridTiles->RowCount() != kTilesOfNE + 1)
                state.SkipWithError("the grids do not list the NE's tiles");
        }
    }
    fs::remove_all(root);
}
BENCHMARK(BM_FillTileGrid5000)->Unit(benchmark::kMillisecond);

}  // namespace
