// The bench intake of the desktop program, offscreen, in one process with its
// main window, store, bench and DDE server:
// - 100 link files (each a link type, so no question is asked) waiting in the
//   drag-in folder, taken in after the first show until all are on the bench;
// - one request to the DDE server naming a link file, from the client's
//   connect until the new item is on the bench (the service is this
//   program's name, as it is "Kelvo" for the desktop program).
// Beside the first, its floor: the same link files taken in by plain code.
// Tile creation's one-second pauses (kept on purpose by the tile creator) are
// replaced by no wait, and each result's label says so: they are waits, not
// work, and would alone take seconds per link file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <sqlite3.h>
#include <unistd.h>

#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/TilePauses.h"
#include "desktop/ui/ActivityLogForm.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/ui/KelvoServer.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/SettingsForm.h"
#include "desktop/ui/Startup.h"
#include "platform/db/Session.h"
#include "platform/dde/DdeClientConv.h"
#include "platform/registry/Registry.h"

namespace fs = std::filesystem;

namespace {

// A desktop program started in a fresh folder and shown.
class Program {
public:
    Program()
    {
        static int serial = 0;
        root_ = fs::temp_directory_path() / ("kelvo-intake-bench-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
        fs::remove_all(root_);
        fs::create_directories(root_ / "config");
        fs::create_directories(root_ / "run");
        fs::create_directories(root_ / "docs");
        fs::permissions(root_ / "run", fs::perms::owner_all, fs::perm_options::replace);
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (root_ / "run").c_str(), 1);
        {
            platform::registry::TRegistry reg;
            reg.OpenKey(startup::kProductKey, true);
            reg.WriteString("FirstRun", "false");
        }
        std::ofstream(root_ / "docs" / "Plan.doc") << "plan";
        fs::create_directories(DragIn());
        fs::current_path(root_);

        desk_ = std::make_unique<TDesktop>(session_);
        // What is measured is the intake without the tile creator's one-second pauses.
        desk_->Pauses.wait = [](int) {};
        mainForm_ = std::make_unique<TMainForm>(*desk_);
        settingsForm_ = std::make_unique<TSettingsForm>(mainForm_.get());
        activityLog_ = std::make_unique<TActivityLog>(mainForm_.get());
        mainForm_->SetActivityLog(activityLog_.get());
        mainForm_->resize(1436, 730);
        // Shown, the window runs its show handler from the event loop; the
        // cabinet list makes "My Knowledge Elements" with its "My Bench".
        mainForm_->show();
        // Until the start-up's intake is due: the window is ready and its late
        // views are built, which starts the timer that runs the intake. A
        // benchmark that runs the intake itself stops that timer, so that it
        // is the run's one start-up intake.
        auto* afterFirstShow = mainForm_->findChild<QTimer*>("AfterFirstShow");
        while (desk_->StartingUp || !afterFirstShow || !afterFirstShow->isActive())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ~Program()
    {
        mainForm_->SetActivityLog(nullptr);
        activityLog_.reset();
        settingsForm_.reset();
        mainForm_.reset();
        desk_.reset();
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(root_);
    }

    fs::path DragIn() const { return root_ / "Data" / "Files To Drag In"; }
    void WriteLinkFile(const std::string& name) const
    {
        std::ofstream(DragIn() / (name + ".PEXO"), std::ios::binary)
            << "[General]\r\nType = Word_Link\r\nDocumentName = Plan.doc\r\nDocumentFolder = " << (root_ / "docs").string()
            << "\r\nIsASelection = False\r\nIsImport = False\r\n";
    }
    int BenchRows() const { return mainForm_->ViewSet().BenchItems().Count(); }
    TMainForm& Form() { return *mainForm_; }
    TDesktop& Desk() { return *desk_; }

private:
    fs::path root_;
    platform::db::TSession session_;
    std::unique_ptr<TDesktop> desk_;
    std::unique_ptr<TMainForm> mainForm_;
    std::unique_ptr<TSettingsForm> settingsForm_;
    std::unique_ptr<TActivityLog> activityLog_;
};

// Said in the output of each benchmark: what it measures is the intake
// without the tile creator's one-second pauses.
constexpr const char* kPausesReplaced = "tile creation's one-second pauses replaced by no wait";

// Lets events run until the bench holds more than `rows` items; false after
// a generous time (an intake that failed and asks or reports something).
bool WaitForBenchRow(const Program& program, int rows)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (program.BenchRows() == rows) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

// The goal: 100 link files waiting at start are on the bench within 5 s.
constexpr double kGoalSeconds = 5.0;
constexpr int kWaitingFiles = 100;

void BM_TakeIn100WaitingLinkFiles(benchmark::State& state)
{
    state.SetLabel(std::string(kPausesReplaced) + "; goal " + std::to_string(kGoalSeconds).substr(0, 3) + " s");
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<Program>();
        for (int i = 0; i < kWaitingFiles; ++i)
            program->WriteLinkFile("Pexo_" + std::to_string(i));
        state.ResumeTiming();

        program->Form().AfterFirstShowTimer();

        state.PauseTiming();
        const int rows = program->BenchRows();
        program.reset();
        // A failed check ends the run with its reason (the timer stays paused).
        if (rows != kWaitingFiles) {
            state.SkipWithError((std::to_string(rows) + " bench items for " + std::to_string(kWaitingFiles) + " link files").c_str());
            return;
        }
        state.ResumeTiming();
    }
    state.counters["goal_ms"] = kGoalSeconds * 1000;
    state.counters["files"] = kWaitingFiles;
}
BENCHMARK(BM_TakeIn100WaitingLinkFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: the least a program must do to take in the same link files,
// in plain code: read each file and find its keys, store a tile row and a
// bench item row (each committed on its own, as the intake commits each
// tile), and delete the file. No pictures, no window.
void BM_Floor_TakeIn100LinkFilesPlain(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path root = fs::temp_directory_path() / ("kelvo-intake-floor-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "drag");
        for (int i = 0; i < kWaitingFiles; ++i)
            std::ofstream(root / "drag" / ("Pexo_" + std::to_string(i) + ".PEXO"), std::ios::binary)
                << "[General]\r\nType = Word_Link\r\nDocumentName = Plan.doc\r\nDocumentFolder = " << root.string()
                << "\r\nIsASelection = False\r\nIsImport = False\r\n";
        sqlite3* db = nullptr;
        sqlite3_open((root / "store.db").c_str(), &db);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE tiles(id INTEGER PRIMARY KEY, parent INTEGER, name TEXT, folder TEXT, type TEXT);"
                     "CREATE TABLE items(id INTEGER PRIMARY KEY, page INTEGER, location INTEGER, caption TEXT);",
                     nullptr, nullptr, nullptr);
        state.ResumeTiming();

        sqlite3_stmt* tile = nullptr;
        sqlite3_stmt* item = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO tiles(parent, name, folder, type) VALUES(2, ?, ?, ?)", -1, &tile, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO items(page, location, caption) VALUES(-1, ?, ?)", -1, &item, nullptr);
        int stored = 0;
        for (const auto& entry : fs::directory_iterator(root / "drag")) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::string line;
            std::string keys[3];  // DocumentName, DocumentFolder, Type
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                const auto eq = line.find(" = ");
                if (eq == std::string::npos)
                    continue;
                const std::string key = line.substr(0, eq);
                const int at = key == "DocumentName" ? 0 : key == "DocumentFolder" ? 1 : key == "Type" ? 2 : -1;
                if (at >= 0)
                    keys[at] = line.substr(eq + 3);
            }
            for (int k = 0; k < 3; ++k)
                sqlite3_bind_text(tile, k + 1, keys[k].c_str(), -1, SQLITE_TRANSIENT);
            const bool tileDone = sqlite3_step(tile) == SQLITE_DONE;
            sqlite3_reset(tile);
            sqlite3_bind_int64(item, 1, sqlite3_last_insert_rowid(db));
            sqlite3_bind_text(item, 2, keys[0].c_str(), -1, SQLITE_TRANSIENT);
            const bool itemDone = sqlite3_step(item) == SQLITE_DONE;
            sqlite3_reset(item);
            fs::remove(entry.path());
            stored += tileDone && itemDone ? 1 : 0;
        }
        sqlite3_finalize(tile);
        sqlite3_finalize(item);

        state.PauseTiming();
        sqlite3_close(db);
        fs::remove_all(root);
        if (stored != kWaitingFiles) {
            state.SkipWithError("the floor did not store every link file");
            return;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Floor_TakeIn100LinkFilesPlain)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OneRequestOverDde(benchmark::State& state)
{
    state.SetLabel(kPausesReplaced);
    Program program;
    program.Form().AfterFirstShowTimer();  // the start-up is complete: requests are served
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string name = "Pexo_dde_" + std::to_string(n++);
        program.WriteLinkFile(name);
        const int rows = program.BenchRows();
        state.ResumeTiming();

        platform::dde::DdeClientConv conv;
        if (!conv.Connect(program.Form().IntakeServer().Service(), "KelvoServer") || !conv.ExecuteMacro("1\r" + name, true)) {
            state.SkipWithError(conv.LastError().c_str());
            break;
        }
        conv.Close();
        if (!WaitForBenchRow(program, rows)) {
            state.SkipWithError("the link file did not reach the bench");
            break;
        }
    }
}
BENCHMARK(BM_OneRequestOverDde)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
