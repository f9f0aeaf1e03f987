// Deleting a chain of NEs, each the child of the one before, with all its
// descendants, as the tree command deletes an NE with its children: one NE
// in ten has a tile with its form record.
// - BM_DeleteChainOfNEs: the store's work alone. Reports the time per NE
//   ("us_per_NE"). Goal: a few microseconds an NE, so that 300,000 NEs go in
//   seconds, not minutes.
// - BM_DeleteChainOfNEsInTheWindow: the same deletion in the main window,
//   started offscreen with its activity-log window shown, whose log and
//   status bar show what the deletion writes; with the activity log copied
//   to a file (KELVO_ACTIVITY_LOG) or not. Its floor, the store's work alone
//   on the same chain, is measured in the same run ("store_s"); goal: the
//   window's time ("window_s") at most twice the floor ("ratio").
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "bench/support/BenchStore.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/NERecords.h"
#include "desktop/store/NERows.h"
#include "desktop/ui/ActivityLogForm.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/SettingsForm.h"
#include "desktop/ui/Startup.h"
#include "platform/db/Session.h"
#include "platform/registry/Registry.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTileEvery = 10;

// The chain: NEs `first` to `first` + nes - 1, the first one below `parent`
// at `level`, each other one the child of the one before. Tiles and form
// records take the ids after the NEs; returns the next free id.
int AddChain(sqlite3* db, int first, int nes, int parent, int level)
{
    {
        kelvo::bench::TNERows rows(db);
        for (int i = 0; i < nes; ++i)
            rows.Add(first + i, "NE " + std::to_string(first + i), std::min(level + i, 32000), i == 0 ? parent : first + i - 1);
    }
    sqlite3_stmt* tile = kelvo::bench::Prepare(
        db, "INSERT INTO \"KelvoCabinets\".\"Address_File_Association\" (\"ID\",\"Parent_id\",\"start_time\","
            "\"stop_time\",\"file_long_name\",\"file_path\",\"Published\",\"file_type\",\"Order\") "
            "VALUES (?1,?2,45000,0,?3,'/tmp/',1,1,1)");
    sqlite3_stmt* form = kelvo::bench::Prepare(
        db, "INSERT INTO \"KelvoFields\".\"Fields\" (\"ID\",\"Parent_Id\",\"ModelAlias\",\"Published\") "
            "VALUES (?1,?2,0,1)");
    int next = first + nes;
    for (int ne = first; ne < first + nes; ne += kTileEvery) {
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
    return next;
}

// A new store in `root` holding the chain, NE 1 its cabinet.
void FillChain(const std::string& root, int nes)
{
    platform::db::TSession session;
    kelvo::bench::OpenFillSession(session, root);
    kelvo::bench::TStoreFill fill(session);
    fill.Finish(AddChain(fill.Db(), 1, nes, 0, 0));
}

int CountRows(platform::db::TSession& session, const char* table)
{
    sqlite3_stmt* count = kelvo::bench::Prepare(session.Handle(), table);
    sqlite3_step(count);
    const int n = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    return n;
}

// True when the store holds no NE, tile, form or note of the chain any more
// (none of the program's own rows, which are not below `first`, counts).
bool ChainGone(platform::db::TSession& session, int first)
{
    const std::string from = std::to_string(first);
    for (const std::string table : {"\"KelvoCabinets\".\"Address\"", "\"KelvoCabinets\".\"Address_File_Association\"",
                                     "\"KelvoFields\".\"Fields\""})
        if (CountRows(session, ("SELECT count(*) FROM " + table + " WHERE \"ID\" >= " + from).c_str()) != 0)
            return false;
    return CountRows(session, "SELECT count(*) FROM \"KelvoCabinets\".\"CascadeIntent\"") == 0;
}

// Deletes the chain of a new store in `root` with the store alone; the
// seconds it took, or a negative figure when it did not go whole.
double StoreDeletion(const fs::path& root, int nes)
{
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
        return -1;
    const auto start = std::chrono::steady_clock::now();
    const bool deleted = DeleteNEs(desk, list, "NE 1");
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return deleted && ChainGone(session, 1) ? took.count() : -1;
}

void BM_DeleteChainOfNEs(benchmark::State& state)
{
    const int nes = static_cast<int>(state.range(0));
    const fs::path root = kelvo::bench::FreshBenchFolder("ne-delete");
    fs::create_directories(root / "config");
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    double seconds = 0;
    for (auto _ : state) {
        const double took = StoreDeletion(root, nes);
        if (took < 0) {
            state.SkipWithError("the chain was not deleted whole");
            break;
        }
        state.SetIterationTime(took);
        seconds += took;
    }
    state.counters["us_per_NE"] = seconds * 1e6 / (static_cast<double>(nes) * static_cast<double>(state.iterations()));
    fs::remove_all(root);
}
BENCHMARK(BM_DeleteChainOfNEs)->Arg(30000)->Arg(300000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The main window started on a fresh store in `root` (the current folder)
// and shown, with its activity-log window shown beside it.
class Window {
public:
    explicit Window(const fs::path& root)
    {
        fs::create_directories(root / "run");
        fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
        {
            platform::registry::TRegistry reg;
            reg.DeleteKey(startup::kProductKey);
            reg.OpenKey(startup::kProductKey, true);
            reg.WriteString("FirstRun", "false");
        }
        fs::current_path(root);
        desk_ = std::make_unique<TDesktop>(session_);
        form_ = std::make_unique<TMainForm>(*desk_);
        settings_ = std::make_unique<TSettingsForm>(form_.get());
        form_->SetSettingsForm(settings_.get());
        log_ = std::make_unique<TActivityLog>(form_.get());
        form_->SetActivityLog(log_.get());
        form_->resize(1024, 768);
        form_->show();
        while (desk_->StartingUp)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        form_->AfterFirstShowTimer();
        log_->show();
        QCoreApplication::processEvents();
    }
    ~Window()
    {
        log_->close();
        form_->close();
        form_->SetActivityLog(nullptr);
        form_->SetSettingsForm(nullptr);
        log_.reset();
        settings_.reset();
        form_.reset();
        desk_.reset();
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    TDesktop& Desk() { return *desk_; }
    platform::db::TSession& Session() { return session_; }

private:
    platform::db::TSession session_;
    std::unique_ptr<TDesktop> desk_;
    std::unique_ptr<TMainForm> form_;
    std::unique_ptr<TSettingsForm> settings_;
    std::unique_ptr<TActivityLog> log_;
};

// The chain's first NE in the window's store: above every id the program gives.
constexpr int kWindowChain = 10000001;

// Deletes a chain below "My Knowledge Elements" in the window; the seconds
// it took, or a negative figure when it did not go whole.
double WindowDeletion(const fs::path& root, int nes)
{
    fs::remove_all(root / "Data");
    Window window(root);
    TDesktop& desk = window.Desk();
    sqlite3* db = window.Session().Handle();
    kelvo::bench::Exec(db, "BEGIN");
    AddChain(db, kWindowChain, nes, desk.CabinetIds.empty() ? 0 : std::stoi(desk.CabinetIds.front()), 1);
    kelvo::bench::Exec(db, "COMMIT");
    std::vector<int> list{kWindowChain};
    CollectSubtreeIds(desk, kWindowChain, list);
    if (static_cast<int>(list.size()) != nes)
        return -1;
    const auto start = std::chrono::steady_clock::now();
    const bool deleted = DeleteNEs(desk, list, "NE " + std::to_string(kWindowChain));
    // What the deletion left for the window to show is shown.
    QCoreApplication::processEvents();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return deleted && ChainGone(window.Session(), kWindowChain) ? took.count() : -1;
}

// state.range(1): 1 with the activity log copied to a file.
void BM_DeleteChainOfNEsInTheWindow(benchmark::State& state)
{
    const int nes = static_cast<int>(state.range(0));
    const bool logFile = state.range(1) != 0;
    const fs::path root = kelvo::bench::FreshBenchFolder("ne-delete-window");
    fs::create_directories(root / "config");
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    const fs::path before = fs::current_path();
    double storeSeconds = 0;
    double windowSeconds = 0;
    for (auto _ : state) {
        const double store = StoreDeletion(root, nes);
        if (logFile)
            setenv("KELVO_ACTIVITY_LOG", (root / "activity.log").c_str(), 1);
        const double window = WindowDeletion(root, nes);
        unsetenv("KELVO_ACTIVITY_LOG");
        if (store < 0 || window < 0) {
            state.SkipWithError("the chain was not deleted whole");
            break;
        }
        state.SetIterationTime(window);
        storeSeconds += store;
        windowSeconds += window;
    }
    fs::current_path(before);
    const double n = static_cast<double>(state.iterations());
    state.counters["store_s"] = storeSeconds / n;
    state.counters["window_s"] = windowSeconds / n;
    state.counters["ratio"] = windowSeconds / storeSeconds;
    std::printf("%d NEs%s: the window %.2f s, the store alone (floor) %.2f s, ratio %.2f (goal at most 2)\n", nes,
                logFile ? " with the activity log file" : "", windowSeconds / n, storeSeconds / n,
                windowSeconds / storeSeconds);
    fs::remove_all(root);
}
BENCHMARK(BM_DeleteChainOfNEsInTheWindow)
    ->Args({300000, 0})
    ->Args({300000, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
