// The bench intake of the desktop program, offscreen, in one process with its
// main window, store, bench and DDE server:
// - 100 link files (each a link type, so no question is asked) waiting in the
//   drag-in folder, taken in after the first show until all are on the bench;
// - one request to the DDE server naming a link file, from the client's
//   connect until the new item is on the bench (the service is this
//   program's name, as it is "Kelvo" for the desktop program).
// Tile creation's one-second pauses (kept on purpose by the tile creator) are
// replaced by no wait, and each result's label says so: they are waits, not
// work, and would alone take seconds per link file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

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
        while (desk_->StartingUp)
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

void BM_TakeIn100WaitingLinkFiles(benchmark::State& state)
{
    state.SetLabel(kPausesReplaced);
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<Program>();
        for (int i = 0; i < 100; ++i)
            program->WriteLinkFile("Pexo_" + std::to_string(i));
        state.ResumeTiming();

        program->Form().AfterFirstShowTimer();

        state.PauseTiming();
        if (program->BenchRows() != 100)
            state.SkipWithError("not every link file reached the bench");
        program.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TakeIn100WaitingLinkFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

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
