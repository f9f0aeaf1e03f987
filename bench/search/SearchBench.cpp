// The search window over a store of 100,000 tiles and 10,000 NEs (and 200
// desk items): from the click on the search button until the results are in
// the grid, offscreen. Goal: under 200 ms a search. Four searches: a text
// that finds one tile in a hundred, and the blank text that lists every
// record, for tiles and for NEs.
//
// The search runs on a worker thread and fills the grid a slice at a time;
// besides the time until the last row is in, each search reports when the
// first rows showed (first_rows_ms) and the longest the window's thread went
// without serving its events (longest_hold_ms, measured by a 5 ms heartbeat
// timer; the goal is under about 200 ms). Goals for the blank tile search:
// first rows within 200 ms and within 2.5 times those of the search by text.
//
// The floor beside them, BM_Floor_ScanTileTable: the SQL scan of the tile
// table that every tile search makes, reading the columns a row shows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <unistd.h>

#include "desktop/components/StringGrid.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/search/SearchResults.h"
#include "desktop/ui/trees/DeskViews.h"
#include "bench/support/BenchStore.h"
#include "platform/db/Session.h"

namespace fs = std::filesystem;

namespace {

using kelvo::bench::Exec;
using kelvo::bench::Prepare;

constexpr int kNEs = 10000;
constexpr int kTiles = 100000;

// Ten cabinets of NEs ten levels deep; tiles spread over the NEs, one in a
// hundred named "... report"; 100 tile items and 100 NE items on a page and the bench.
void FillStore(const std::string& root)
{
    platform::db::TSession session;
    kelvo::bench::OpenFillSession(session, root);
    kelvo::bench::TStoreFill fill(session);
    sqlite3* db = fill.Db();
    sqlite3_stmt* ne = Prepare(db, "INSERT INTO \"KelvoCabinets\".\"Address\" (\"ID\",\"start_time\",\"stop_time\","
                                   "\"ne_long_name\",\"Published\",\"level\",\"Locked\",\"Parent_Id\",\"CabPosition\") "
                                   "VALUES (?,?,0,?,1,?,0,?,0)");
    // A tree ten wide: NE n hangs below NE n / 10, four levels below the cabinets 1 to 10.
    std::vector<int> levels(kNEs + 1, 0);
    for (int id = 1; id <= kNEs; ++id) {
        const bool cabinet = id <= 10;
        const int parent = cabinet ? 0 : id / 10;
        const int level = cabinet ? 0 : levels[static_cast<size_t>(parent)] + 1;
        levels[static_cast<size_t>(id)] = level;
        const std::string name = "Knowledge element " + std::to_string(id);
        sqlite3_bind_int(ne, 1, id);
        sqlite3_bind_double(ne, 2, 40000.0 + id);
        sqlite3_bind_text(ne, 3, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(ne, 4, level);
        sqlite3_bind_int(ne, 5, parent);
        sqlite3_step(ne);
        sqlite3_reset(ne);
    }
    sqlite3_finalize(ne);
    sqlite3_stmt* tile = Prepare(db, "INSERT INTO \"KelvoCabinets\".\"Address_File_Association\" (\"ID\",\"Parent_id\","
                                     "\"start_time\",\"stop_time\",\"file_long_name\",\"file_path\",\"file_type\","
                                     "\"Order\",\"StackPosition\",\"Alias\",\"File_Settings\") "
                                     "VALUES (?,?,?,0,?,'/home/user/Documents/',?,?,0,?,'')");
    for (int i = 0; i < kTiles; ++i) {
        const int id = kNEs + 1 + i;
        const std::string name = "Document " + std::to_string(i) + (i % 100 == 0 ? " report.doc" : ".doc");
        const std::string alias = i % 3 == 0 ? "Tile " + std::to_string(i) : "";
        sqlite3_bind_int(tile, 1, id);
        sqlite3_bind_int(tile, 2, 11 + i % (kNEs - 10));
        sqlite3_bind_double(tile, 3, 40000.0 + i / 10.0);
        sqlite3_bind_text(tile, 4, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(tile, 5, 1 + i % 40);
        sqlite3_bind_int(tile, 6, i % 50);
        sqlite3_bind_text(tile, 7, alias.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(tile);
        sqlite3_reset(tile);
    }
    sqlite3_finalize(tile);
    Exec(db, "INSERT INTO \"KelvoDesktop\".\"DeskPages\" (\"Id\",\"Page_Name\",\"Order\") VALUES (1,'Projects',1)");
    sqlite3_stmt* item = Prepare(db, "INSERT INTO \"KelvoDesktop\".\"DeskItems\" (\"Id\",\"Parent_Page\",\"Obj_Type\","
                                     "\"Alias\",\"Location\") VALUES (?,?,?,?,?)");
    for (int i = 0; i < 200; ++i) {
        const bool tileItem = i % 2 == 0;
        const std::string location = std::to_string(tileItem ? kNEs + 1 + i * 100 : 11 + i);
        const std::string alias = (tileItem ? "Item report " : "Item ") + std::to_string(i);
        sqlite3_bind_int(item, 1, 10 + i);
        sqlite3_bind_int(item, 2, i % 4 == 0 ? -1 : 1);
        sqlite3_bind_int(item, 3, tileItem ? 3 : 4);
        sqlite3_bind_text(item, 4, alias.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 5, location.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(item);
        sqlite3_reset(item);
    }
    sqlite3_finalize(item);
    Exec(db, "UPDATE \"KelvoDesktop\".\"DeskMisc\" SET \"NextId\" = 1000");
    fill.Finish(kNEs + kTiles + 1);
}

// The store is made once for every benchmark of the run.
struct Store {
    Store()
    {
        root = kelvo::bench::FreshBenchFolder("search");
        fs::create_directories(root / "config");
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        FillStore(root.string());
    }
    ~Store() { fs::remove_all(root); }
    fs::path root;
};

Store& TheStore()
{
    static Store store;
    return store;
}

void RunSearch(benchmark::State& state, bool tiles, const char* text, int atLeast)
{
    const fs::path root = TheStore().root;
    platform::db::TSession session;
    session.SetInstallRoot(root.string());
    session.SetPrivateDir((root / "private").string());
    {
        TDesktop desk(session);
        desk.Data().OpenStore();
        TDragService drags;
        TDeskViews views(desk);
        TSearchResults window(desk, views, drags, nullptr);
        window.resize(500, 532);
        window.show();
        QLineEdit* edit = tiles ? window.EditTile : window.EditNE;
        QToolButton* button = tiles ? window.SearchTile : window.SearchNE;
        desktop::components::TStringGrid* grid = tiles ? window.SearchTilesGrid : window.SearchNEsGrid;
        edit->setText(text);
        QElapsedTimer clock;
        qint64 lastBeat = 0;
        qint64 longestHold = 0;
        QTimer heartbeat;
        heartbeat.setInterval(5);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            longestHold = std::max(longestHold, now - lastBeat);
            lastBeat = now;
        });
        double firstRowsTotal = 0;
        for (auto _ : state) {
            clock.start();
            lastBeat = 0;
            heartbeat.start();
            button->click();
            qint64 firstRows = -1;
            while (window.Searching()) {
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
                if (firstRows < 0 && !grid->Cells(0, 1).isEmpty())
                    firstRows = clock.elapsed();
            }
            QApplication::processEvents();  // the grid is painted
            heartbeat.stop();
            longestHold = std::max(longestHold, clock.elapsed() - lastBeat);
            firstRowsTotal += static_cast<double>(firstRows < 0 ? clock.elapsed() : firstRows);
        }
        state.counters["rows"] = grid->RowCount() - 1;
        state.counters["first_rows_ms"] = benchmark::Counter(firstRowsTotal, benchmark::Counter::kAvgIterations);
        state.counters["longest_hold_ms"] = static_cast<double>(longestHold);
        if (grid->RowCount() - 1 < atLeast)
            state.SkipWithError("the search did not list what it should");
    }
}

void BM_SearchTilesByText(benchmark::State& state) { RunSearch(state, true, "REPORT", 500); }
void BM_SearchTilesBlank(benchmark::State& state) { RunSearch(state, true, "", kTiles); }
void BM_SearchNEsByText(benchmark::State& state) { RunSearch(state, false, "element 99", 111); }
void BM_SearchNEsBlank(benchmark::State& state) { RunSearch(state, false, "", kNEs); }

// The scan of the tile table, each listed column read, as the search reads it.
void BM_Floor_ScanTileTable(benchmark::State& state)
{
    platform::db::TSession session;
    session.SetInstallRoot(TheStore().root.string());
    session.SetPrivateDir((TheStore().root / "private").string());
    const std::string file = session.DatabaseFileName("KelvoCabinets");
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("the store cannot be read");
        sqlite3_close(db);
        return;
    }
    int64_t rows = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        sqlite3_stmt* q = Prepare(db, "SELECT rowid, \"ID\", \"Parent_id\", \"stop_time\", \"Alias\", "
                                      "\"file_long_name\", \"file_type\", \"file_path\", \"File_Settings\", "
                                      "\"start_time\", \"Order\", \"StackPosition\" FROM \"Address_File_Association\"");
        rows = 0;
        while (sqlite3_step(q) == SQLITE_ROW) {
            ++rows;
            for (int col : {4, 5, 7, 8})
                bytes += static_cast<size_t>(sqlite3_column_bytes(q, col)) + (sqlite3_column_text(q, col) ? 1 : 0);
            bytes += static_cast<size_t>(sqlite3_column_int64(q, 1) + sqlite3_column_int64(q, 2) +
                                         sqlite3_column_int64(q, 10) + sqlite3_column_int64(q, 11)) & 1;
            bytes += sqlite3_column_double(q, 3) + sqlite3_column_double(q, 9) > 0 ? 1 : 0;
        }
        sqlite3_finalize(q);
    }
    benchmark::DoNotOptimize(bytes);
    sqlite3_close(db);
    state.counters["rows"] = static_cast<double>(rows);
}

BENCHMARK(BM_Floor_ScanTileTable)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
BENCHMARK(BM_SearchTilesByText)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
BENCHMARK(BM_SearchTilesBlank)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
BENCHMARK(BM_SearchNEsByText)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
BENCHMARK(BM_SearchNEsBlank)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);

}  // namespace
