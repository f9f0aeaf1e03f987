// Start-up of the real program, as a user starts it again after the first
// time: from the launch of `Kelvo` until it writes its ready file, offscreen,
// with an empty store (made by a first start that is not timed) and with a
// large one (10,000 NEs and 100,000 tiles, filled through the store's own
// schema). Beside it, its floor: a plain Qt Widgets window with a tree view
// started and timed the same way (BM_Floor_PlainTreeWindowStartup), and the
// two started in turns (BM_KelvoToFloorRatioInTurns, whose ratio counter is
// the program's median start over the floor's). Goals: the program at most
// 1.8 times its floor on an empty store, at most twice with the large store.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <signal.h>
#include <unistd.h>

#include "bench/support/BenchStore.h"
#include "bench/support/ProgramFolder.h"

namespace fs = std::filesystem;

namespace {

using kelvo::bench::MarkFirstRunDone;
using kelvo::bench::Median;
using kelvo::bench::TProgramFolder;

// Starts the program, waits for its ready file and terminates it; the time
// to the ready file in ms, or -1 when it did not come.
double TimeStart(const char* program, const TProgramFolder& folder)
{
    fs::remove(folder.Ready());
    QProcess process;
    process.setProcessEnvironment(folder.env);
    process.setWorkingDirectory(QString::fromStdString((folder.root / "start").string()));
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(QString::fromUtf8(program), {});
    double elapsed = -1;
    if (process.waitForStarted(60000)) {
        while (clock.elapsed() < 60000 && process.state() != QProcess::NotRunning) {
            if (fs::exists(folder.Ready())) {
                elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
                break;
            }
            usleep(500);
        }
    }
    if (process.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    return elapsed;
}

void TimeStarts(benchmark::State& state, const char* program, const TProgramFolder& folder)
{
    for (auto _ : state) {
        const double ms = TimeStart(program, folder);
        if (ms < 0) {
            state.SkipWithError("the program did not get ready");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}

void BM_KelvoStartupEmptyStore(benchmark::State& state)
{
    TProgramFolder folder("program-startup");
    // Not the first run: no set-up and no installer.
    MarkFirstRunDone(folder);
    // The first start makes the empty store.
    if (TimeStart(KELVO_PROGRAM, folder) < 0) {
        state.SkipWithError("the program did not start");
        return;
    }
    TimeStarts(state, KELVO_PROGRAM, folder);
}

void BM_Floor_PlainTreeWindowStartup(benchmark::State& state)
{
    TProgramFolder folder("floor-startup");
    TimeStart(FLOOR_PROGRAM, folder);  // the same warm-up as the program's
    TimeStarts(state, FLOOR_PROGRAM, folder);
}

// The store sizes of the runs in turns: none (an empty store) or 10,000 NEs
// and 100,000 tiles.
enum TStoreSize { kEmptyStore = 0, kLargeStore = 1 };

// Fills the program's store (in its start folder, the install root) before its first start.
void FillLargeStore(const TProgramFolder& folder)
{
    const std::string saved = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", (folder.root / "config").c_str(), 1);
    kelvo::bench::FillCabinetsStore((folder.root / "start").string(), 10000, 100000);
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

// The two started in turns, so that what else the machine does at the time
// weighs on both alike: each iteration times one start of each, and the
// counters give the medians of both and of the per-pair ratio.
void BM_KelvoToFloorRatioInTurns(benchmark::State& state)
{
    TProgramFolder kelvo("ratio-program");
    TProgramFolder floor("ratio-floor");
    MarkFirstRunDone(kelvo);
    if (state.range(0) == kLargeStore)
        FillLargeStore(kelvo);
    if (TimeStart(KELVO_PROGRAM, kelvo) < 0 || TimeStart(FLOOR_PROGRAM, floor) < 0) {
        state.SkipWithError("a program did not start");
        return;
    }
    std::vector<double> programMs, floorMs, ratios;
    for (auto _ : state) {
        const double p = TimeStart(KELVO_PROGRAM, kelvo);
        const double f = TimeStart(FLOOR_PROGRAM, floor);
        if (p < 0 || f < 0) {
            state.SkipWithError("a program did not get ready");
            return;
        }
        programMs.push_back(p);
        floorMs.push_back(f);
        ratios.push_back(p / f);
        state.SetIterationTime((p + f) / 1000.0);
    }
    const double program = Median(programMs);
    const double floorTime = Median(floorMs);
    state.counters["program_ms"] = program;
    state.counters["floor_ms"] = floorTime;
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_of_medians"] = program / floorTime;
    state.SetLabel(state.range(0) == kLargeStore ? "10,000 NEs and 100,000 tiles (goal: ratio at most 2)"
                                                 : "empty store (goal: ratio at most 1.8)");
}

BENCHMARK(BM_KelvoStartupEmptyStore)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Floor_PlainTreeWindowStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_KelvoToFloorRatioInTurns)
    ->Arg(kEmptyStore)
    ->Arg(kLargeStore)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

}  // namespace
