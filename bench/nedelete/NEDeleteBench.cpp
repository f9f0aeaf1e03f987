// Deleting a chain of NEs, each the child of the one before, with all its
// descendants, as the tree command deletes an NE with its children: one NE
// in ten has a tile with its form record. Reports the time per NE
// ("us_per_NE"). Goal: a few microseconds an NE, so that 300,000 NEs go in
// seconds, not minutes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "bench/support/BenchStore.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/NERecords.h"
#include "desktop/store/NERows.h"
#include "platform/db/Session.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTileEvery = 10;

// The chain: NE 1 is the cabinet, NE k the child of NE k-1. Tiles and form
// records take the ids after the NEs.
void FillChain(const std::string& root, int nes)
{
    platform::db::TSession session;
    kelvo::bench::OpenFillSession(session, root);
    kelvo::bench::TStoreFill fill(session);
    {
        kelvo::bench::TNERows rows(fill.Db());
        for (int id = 1; id <= nes; ++id)
            rows.Add(id, "NE " + std::to_string(id), std::min(id - 1, 32000), id - 1);
    }
    sqlite3_stmt* tile = kelvo::bench::Prepare(
        fill.Db(), "INSERT INTO \"KelvoCabinets\".\"Address_File_Association\" (\"ID\",\"Parent_id\",\"start_time\","
                   "\"stop_time\",\"file_long_name\",\"file_path\",\"Published\",\"file_type\",\"Order\") "
                   "VALUES (?1,?2,45000,0,?3,'/tmp/',1,1,1)");
    sqlite3_stmt* form = kelvo::bench::Prepare(
        fill.Db(), "INSERT INTO \"KelvoFields\".\"Fields\" (\"ID\",\"Parent_Id\",\"ModelAlias\",\"Published\") "
                   "VALUES (?1,?2,0,1)");
    int next = nes + 1;
    for (int ne = 1; ne <= nes; ne += kTileEvery) {
        const int tileId = next++;
        const std::string name = "tile " + std::to_string(tileId) + ".txt";
        sqlite3_bind_int(tile, 1, tileId);
        sqlite3_bind_int(tile, 2, ne);
        sqlite3_bind_text(tile, 3, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(tile);
        sqlite3_reset(tile);
        sqlite3_bind_int(form, 1, next++);
        sqlite3_bind_int(form, 2, tileId);
        sqlite3_step(form);
        sqlite3_reset(form);
    }
    sqlite3_finalize(tile);
    sqlite3_finalize(form);
    fill.Finish(next);
}

int CountRows(platform::db::TSession& session, const char* table)
{
    sqlite3_stmt* count = kelvo::bench::Prepare(session.Handle(), table);
    sqlite3_step(count);
    const int n = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    return n;
}

void BM_DeleteChainOfNEs(benchmark::State& state)
{
    const int nes = static_cast<int>(state.range(0));
    const fs::path root = kelvo::bench::FreshBenchFolder("ne-delete");
    fs::create_directories(root / "config");
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    double seconds = 0;
    for (auto _ : state) {
        fs::remove_all(root / "Data");
        FillChain(root.string(), nes);
        platform::db::TSession session;
        session.SetInstallRoot(root.string());
        session.SetPrivateDir((root / "private").string());
        TDesktop desk(session);
        desk.Data().OpenStore();
        std::vector<int> list{1};
        CollectSubtreeIds(desk, 1, list);
        if (static_cast<int>(list.size()) != nes)
            state.SkipWithError("the chain is not whole");

        const auto start = std::chrono::steady_clock::now();
        const bool deleted = DeleteNEs(desk, list, "NE 1");
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        seconds += took.count();

        if (!deleted || CountRows(session, "SELECT count(*) FROM \"KelvoCabinets\".\"Address\"") != 0
            || CountRows(session, "SELECT count(*) FROM \"KelvoCabinets\".\"Address_File_Association\"") != 0
            || CountRows(session, "SELECT count(*) FROM \"KelvoFields\".\"Fields\"") != 0
            || CountRows(session, "SELECT count(*) FROM \"KelvoCabinets\".\"CascadeIntent\"") != 0)
            state.SkipWithError("the chain was not deleted whole");
    }
    state.counters["us_per_NE"] = seconds * 1e6 / (static_cast<double>(nes) * static_cast<double>(state.iterations()));
    fs::remove_all(root);
}
BENCHMARK(BM_DeleteChainOfNEs)->Arg(30000)->Arg(300000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
