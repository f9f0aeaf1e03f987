// Start-up of the desktop program up to the end of the main window's show
// handler, offscreen, with 10,000 NEs and 100,000 tiles in the store.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <sqlite3.h>
#include <unistd.h>

#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/ActivityLogForm.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/SettingsForm.h"
#include "desktop/ui/Startup.h"
#include "bench/support/BenchStore.h"
#include "platform/db/Session.h"
#include "platform/registry/Registry.h"

namespace fs = std::filesystem;

namespace {

// Fills the store of `root` with cabinets of NEs and their tiles.
void FillStore(const std::string& root, int nes, int tiles)
{
    platform::db::TSession session;
    kelvo::bench::OpenFillSession(session, root);
    kelvo::bench::TStoreFill fill(session);
    sqlite3* db = fill.Db();
    {
        kelvo::bench::TNERows rows(db);
        for (int id = 1; id <= nes; ++id) {
            const int level = id <= 10 ? 0 : 1 + (id % 6);
            const int parent = id <= 10 ? 0 : (id <= 20 ? 1 + id % 10 : id - 10);
            rows.Add(id, "NE " + std::to_string(id), level, parent);
        }
    }
    sqlite3_stmt* tile = kelvo::bench::Prepare(db,
                       "INSERT INTO \"KelvoCabinets\".\"Address_File_Association\" (\"ID\",\"Parent_id\",\"start_time\","
                       "\"stop_time\",\"file_long_name\",\"file_path\",\"Published\",\"file_type\",\"Order\","
                       "\"SharedFields\") VALUES (?,?,45000,0,?,'/docs/',1,7,?,0)");
    for (int i = 0; i < tiles; ++i) {
        const std::string name = "Document " + std::to_string(i) + ".doc";
        sqlite3_bind_int(tile, 1, nes + 1 + i);
        sqlite3_bind_int(tile, 2, 1 + i % nes);
        sqlite3_bind_text(tile, 3, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(tile, 4, 1 + i / nes);
        sqlite3_step(tile);
        sqlite3_reset(tile);
    }
    sqlite3_finalize(tile);
    fill.Finish(nes + tiles);
}

void BM_StartupToEndOfFormShow(benchmark::State& state)
{
    const fs::path root = kelvo::bench::FreshBenchFolder("startup");
    fs::create_directories(root / "config");
    fs::create_directories(root / "run");
    fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    {
        platform::registry::TRegistry reg;
        reg.OpenKey(startup::kProductKey, true);
        reg.WriteString("FirstRun", "false");
    }
    FillStore(root.string(), 10000, 100000);
    fs::current_path(root);

    for (auto _ : state) {
        platform::db::TSession session;
        auto desk = std::make_unique<TDesktop>(session);
        auto mainForm = std::make_unique<TMainForm>(*desk);
        auto settingsForm = std::make_unique<TSettingsForm>(mainForm.get());
        auto activityLog = std::make_unique<TActivityLog>(mainForm.get());
        mainForm->SetActivityLog(activityLog.get());
        mainForm->FormShow();
        if (mainForm->StartupFailed())
            state.SkipWithError("start-up failed");
        state.PauseTiming();
        mainForm->SetActivityLog(nullptr);
        activityLog.reset();
        settingsForm.reset();
        mainForm.reset();
        desk.reset();
        state.ResumeTiming();
    }
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(root);
}
BENCHMARK(BM_StartupToEndOfFormShow)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
