// FillTileGrid for an NE with 1,000, 5,000, 10,000 and 100,000 tiles in a
// store of 100,000 tiles: the cabinet view's grid and the tile list window,
// which follows every fill. Goals: at most 1.5 times its floor at 5,000, and
// a time per tile that does not grow faster than n log n (the per_item
// counter at the four sizes, beside the floor's, over fills after the second;
// the first and second fills' times are the counters first_fill_ms and
// second_fill_ms).
//
// The floor, BM_Floor_TileRowsAndAStringTable: the NE's tiles read by SQL
// with the columns a row shows, and one n x 13 table of the rows' texts made
// from them (the two grids share the program's table).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <unistd.h>

#include "desktop/components/StringGrid.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "desktop/ui/views/TileCommands.h"
#include "desktop/ui/ViewTiles.h"
#include "desktop/ui/drag/DragService.h"
#include "bench/support/BenchStore.h"
#include "bench/support/PerItem.h"
#include "platform/db/Session.h"
#include "platform/vcl/DateTime.h"

namespace fs = std::filesystem;
using desktop::components::TStringGrid;

namespace {

constexpr int kNEs = 20;
constexpr int kTiles = 100000;

// NE 1 holds `tilesOfNE` tiles in shuffled orders, some of them stacked, some
// Acrobat pages; the other NEs share the rest.
void FillStore(platform::db::TSession& session, int tilesOfNE)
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
                       "VALUES (?,?,?,0,?,'/docs/',1,?,?,?,?,0)");
    for (int i = 0; i < kTiles; ++i) {
        const bool ours = i < tilesOfNE;
        const std::string name = "Document " + std::to_string(i) + (i % 10 == 0 ? ".pdf" : ".doc");
        sqlite3_bind_int(tile, 1, kNEs + 1 + i);
        sqlite3_bind_int(tile, 2, ours ? 1 : 2 + i % (kNEs - 1));
        // Each tile made at a time of its own, a few minutes after the one before.
        sqlite3_bind_double(tile, 3, 45000.5 + i / 400.0);
        sqlite3_bind_text(tile, 4, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(tile, 5, i % 10 == 0 ? 37 : 7);
        sqlite3_bind_int(tile, 6, 1 + (i * 7919) % 3000);
        sqlite3_bind_int(tile, 7, i % 3);
        sqlite3_bind_text(tile, 8, i % 10 == 0 ? "Page-12" : "", -1, SQLITE_STATIC);
        sqlite3_step(tile);
        sqlite3_reset(tile);
    }
    sqlite3_finalize(tile);
    fill.Finish(kNEs + kTiles + 1);
}

void BM_FillTileGrid(benchmark::State& state)
{
    const int tilesOfNE = static_cast<int>(state.range(0));
    const fs::path root = kelvo::bench::FreshBenchFolder("tiles");
    {
        platform::db::TSession session;
        session.SetInstallRoot(root.string());
        session.SetPrivateDir((root / "private-fill").string());
        FillStore(session, tilesOfNE);
    }
    {
        platform::db::TSession session;
        session.SetInstallRoot(root.string());
        session.SetPrivateDir((root / "private").string());
        TDesktop desk(session);
        desk.Data().OpenStore();
        TDeskViews views(desk);
        QWidget owner;
        auto* grid = new TStringGrid(&owner);
        grid->setObjectName("CabGridTiles");
        grid->resize(400, 600);
        TDragService drags;
        TTileCommands commands(desk, views, &owner, drags);
        commands.AttachTileGrid(grid);
        owner.show();
        Tview_tiles view(desk, views, &owner);
        // The cabinet view's tile list: the grid without its title.
        TTileList list(kCabTreeIndex);
        list.Attach(grid, nullptr, &owner);
        views.CabinetTileList = &list;
        views.TileGridsReady = true;

        // The first fill reads the tile table and grows the heap, and the
        // second one makes its rows while the first one's are still shown:
        // each is timed on its own.
        const auto timed = [&] {
            const auto start = std::chrono::steady_clock::now();
            FillTileGrid(views, 1, 0);
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        };
        state.counters["first_fill_ms"] = timed();
        state.counters["second_fill_ms"] = timed();
        for (auto _ : state) {
            FillTileGrid(views, 1, 0);
            if (grid->RowCount() != tilesOfNE + 1 || view.CabGridTiles->RowCount() != tilesOfNE + 1)
                state.SkipWithError("the grids do not list the NE's tiles");
        }
    }
    fs::remove_all(root);
    kelvo::bench::SetPerItem(state, tilesOfNE);
}
BENCHMARK(BM_FillTileGrid)->Arg(1000)->Arg(5000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Floor_TileRowsAndAStringTable(benchmark::State& state)
{
    const int tilesOfNE = static_cast<int>(state.range(0));
    const fs::path root = kelvo::bench::FreshBenchFolder("tiles-floor");
    std::string file;
    {
        platform::db::TSession session;
        session.SetInstallRoot(root.string());
        session.SetPrivateDir((root / "private-fill").string());
        FillStore(session, tilesOfNE);
        file = session.DatabaseFileName("KelvoCabinets");
    }
    sqlite3* db = kelvo::bench::OpenReadOnly(file);
    if (!db) {
        state.SkipWithError("the store cannot be read");
        return;
    }
    size_t rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* q = kelvo::bench::Prepare(
            db, "SELECT \"ID\", \"Parent_id\", \"file_type\", \"Alias\", \"file_long_name\", \"file_path\", "
                "\"File_Settings\", \"start_time\", \"Order\", \"StackPosition\", \"stop_time\" "
                "FROM \"Address_File_Association\" WHERE \"Parent_id\" = 1 ORDER BY \"Parent_id\", \"ID\"");
        std::vector<std::array<QString, 13>> rowsRead;
        while (sqlite3_step(q) == SQLITE_ROW) {
            std::array<QString, 13> row;
            const auto text = [q](int col) {
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, col)),
                                         sqlite3_column_bytes(q, col));
            };
            row[0] = QString::number(sqlite3_column_int(q, 0));
            row[1] = QString::number(sqlite3_column_int(q, 1));
            row[2] = QStringLiteral("0");
            row[3] = QString::number(sqlite3_column_int(q, 2));
            row[4] = text(4);
            row[5] = QStringLiteral("NE 1");
            row[6] = text(5) + text(4);
            row[7] = text(6);
            row[11] = QString::fromStdString(platform::vcl::FormatDateTime("yyyy-mm-dd hh:nn:ss", sqlite3_column_double(q, 7)));
            row[12] = QString("%1-%2").arg(sqlite3_column_int(q, 8), 10, 10, QChar('0')).arg(sqlite3_column_int(q, 9), 4, 10, QChar('0'));
            rowsRead.push_back(std::move(row));
        }
        sqlite3_finalize(q);
        rows = rowsRead.size();
        benchmark::DoNotOptimize(rowsRead.data());
    }
    sqlite3_close(db);
    fs::remove_all(root);
    state.counters["rows"] = static_cast<double>(rows);
    kelvo::bench::SetPerItem(state, tilesOfNE);
    if (rows != static_cast<size_t>(tilesOfNE))
        state.SkipWithError("the floor did not read the NE's tiles");
}
BENCHMARK(BM_Floor_TileRowsAndAStringTable)->Arg(1000)->Arg(5000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
