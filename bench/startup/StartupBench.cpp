// Start-up of the desktop program in this process, offscreen: up to the end
// of the main window's show handler with 10,000 NEs and 100,000 tiles in the
// store, and the longest turn of the window's thread after it is ready with
// 1,000,000 tiles.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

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

// A bench folder with its own config and runtime folders, the first run
// done, and a store of 10,000 NEs and `tiles` tiles; the current folder.
fs::path LargeStoreFolder(const std::string& name, int tiles)
{
    const fs::path root = kelvo::bench::FreshBenchFolder(name);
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
    kelvo::bench::FillCabinetsStore(root.string(), 10000, tiles);
    fs::current_path(root);
    return root;
}

void LeaveFolder(const fs::path& root)
{
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(root);
}

// The program's context and forms as the program makes them, taken down in reverse.
struct TProgramForms {
    TProgramForms()
        : desk(std::make_unique<TDesktop>(session)), mainForm(std::make_unique<TMainForm>(*desk)),
          settingsForm(std::make_unique<TSettingsForm>(mainForm.get())),
          activityLog(std::make_unique<TActivityLog>(mainForm.get()))
    {
        mainForm->SetActivityLog(activityLog.get());
    }
    ~TProgramForms()
    {
        mainForm->SetActivityLog(nullptr);
        activityLog.reset();
        settingsForm.reset();
        mainForm.reset();
        desk.reset();
    }
    platform::db::TSession session;
    std::unique_ptr<TDesktop> desk;
    std::unique_ptr<TMainForm> mainForm;
    std::unique_ptr<TSettingsForm> settingsForm;
    std::unique_ptr<TActivityLog> activityLog;
};

void BM_StartupToEndOfFormShow(benchmark::State& state)
{
    const fs::path root = LargeStoreFolder("startup", 100000);
    for (auto _ : state) {
        auto program = std::make_unique<TProgramForms>();
        program->mainForm->FormShow();
        if (program->mainForm->StartupFailed())
            state.SkipWithError("start-up failed");
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
    LeaveFolder(root);
}
BENCHMARK(BM_StartupToEndOfFormShow)->Unit(benchmark::kMillisecond)->Iterations(5);

// The window's thread with 10,000 NEs and 1,000,000 tiles: the main window
// shown as the program shows it, and the longest turn of its message loop
// from the moment it is ready until a second later, when the late views are
// built and filled (the iteration's time). Goal: no turn over 200 ms. The
// ready_ms counter is the time from the show to ready.
void BM_LongestTurnAfterReadyWith1MTiles(benchmark::State& state)
{
    const fs::path root = LargeStoreFolder("startup-turns", 1000000);
    double longestMs = 0, readyMs = 0;
    for (auto _ : state) {
        auto program = std::make_unique<TProgramForms>();
        TMainForm* mainForm = program->mainForm.get();

        // A tick every 2 ms: the gap between two ticks is the turn between them.
        QElapsedTimer clock;
        qint64 last = 0, longest = 0, readyAt = -1;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(2);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            if (readyAt >= 0)
                longest = std::max(longest, now - last);
            last = now;
        });
        QObject::connect(mainForm, &TMainForm::Ready, [&] { last = readyAt = clock.nsecsElapsed(); });
        QEventLoop loop;
        QTimer end;
        end.setInterval(10);
        QObject::connect(&end, &QTimer::timeout, [&] {
            if ((readyAt >= 0 && clock.nsecsElapsed() - readyAt > 1000000000) || clock.elapsed() > 60000
                || mainForm->StartupFailed())
                loop.quit();
        });
        clock.start();
        ticker.start();
        end.start();
        mainForm->show();
        loop.exec();
        ticker.stop();
        if (readyAt < 0 || mainForm->StartupFailed()) {
            state.SkipWithError("the window did not get ready");
            break;
        }
        longestMs = std::max(longestMs, static_cast<double>(longest) / 1e6);
        readyMs = std::max(readyMs, static_cast<double>(readyAt) / 1e6);
        state.SetIterationTime(static_cast<double>(longest) / 1e9);
        mainForm->hide();
        program.reset();
    }
    state.counters["longest_turn_ms"] = longestMs;
    state.counters["ready_ms"] = readyMs;
    LeaveFolder(root);
}
BENCHMARK(BM_LongestTurnAfterReadyWith1MTiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
