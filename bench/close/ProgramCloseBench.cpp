// The end of the real program after its window closes, as a user meets it
// when starting the program again at once: `Kelvo` is started offscreen on an
// empty store, closed with SIGTERM (as Exit closes it: everything is saved),
// and timed from the moment its window has gone (it removes the file that
// KELVO_READY_FILE names) until the process has ended. Once with only the
// first screen's views, once after the Internet Manager view started its web
// browser (whose engine's teardown writes the browser profile). Beside it,
// its floor: the start-up benchmark's plain Qt Widgets window with a tree
// view, which ends the same way through Qt's whole teardown, the two in turns. Goal: the program ends
// within half a second of its window going.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <signal.h>
#include <unistd.h>

#include "platform/dde/DdeClientConv.h"
#include "bench/support/ProgramFolder.h"

namespace fs = std::filesystem;

namespace {

using kelvo::bench::MarkFirstRunDone;
using kelvo::bench::Median;
using kelvo::bench::TProgramFolder;

// The test-control topic through which the benchmark switches the program's view.
constexpr const char* kControlService = "KelvoTestControl";
constexpr const char* kControlTopic = "CloseBench";
// The Internet Manager view's number.
constexpr const char* kInternetManagerView = "view\r16";

enum TCase { kFirstScreen = 0, kWithBrowser = 1 };

// The benchmark's folder for a program: the test control on, a cache folder
// of its own for the browser, and Chromium's sandbox off where it runs as
// root (Chromium refuses to start as root with its sandbox on). The runtime
// folder stays the benchmark's own: the test control's service is found
// through it.
struct TEndFolder : TProgramFolder {
    explicit TEndFolder(const std::string& name) : TProgramFolder(name)
    {
        fs::create_directories(root / "cache");
        env.insert("XDG_CACHE_HOME", QString::fromStdString((root / "cache").string()));
        env.insert("KELVO_TEST_CONTROL", kControlTopic);
        if (::geteuid() == 0)
            env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
};

bool ShowInternetManager()
{
    platform::dde::DdeClientConv conv;
    return conv.AwaitConnect(kControlService, kControlTopic, std::chrono::seconds(10))
           && conv.ExecuteMacro(kInternetManagerView, true);
}

// Whether the program's web engine is loaded and its view no longer says
// "Starting the web browser...".
bool BrowserStarted(qint64 pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    bool engine = false;
    while (!engine && std::getline(maps, line))
        engine = line.find("libQt6WebEngineCore") != std::string::npos;
    if (!engine)
        return false;
    platform::dde::DdeClientConv conv;
    if (!conv.AwaitConnect(kControlService, kControlTopic, std::chrono::seconds(10)))
        return false;
    const std::optional<std::string> starting = conv.Request("label BrowserStarting");
    return starting && starting->empty();
}

// Shows the Internet Manager view and waits until its browser has started.
bool StartBrowser(qint64 pid)
{
    if (!ShowInternetManager())
        return false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30000) {
        if (BrowserStarted(pid))
            return true;
        QThread::msleep(100);
    }
    return false;
}

// Starts the program, waits for its ready file (and its browser), closes it
// and returns the ms from its window's going to its end; -1 when a step failed.
double TimeEnd(const char* program, const TProgramFolder& folder, bool browser)
{
    fs::remove(folder.Ready());
    QProcess process;
    process.setProcessEnvironment(folder.env);
    process.setWorkingDirectory(QString::fromStdString((folder.root / "start").string()));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QString::fromUtf8(program), {});
    if (!process.waitForStarted(60000))
        return -1;
    QElapsedTimer clock;
    clock.start();
    while (!fs::exists(folder.Ready()) && clock.elapsed() < 60000 && process.state() == QProcess::Running)
        usleep(1000);
    double result = -1;
    if (fs::exists(folder.Ready())) {
        // The views the first screen does not show are built on the next
        // turn; the browser's engine starts in turns of its own.
        const bool shown = !browser || StartBrowser(process.processId());
        QThread::msleep(browser ? 1500 : 700);
        process.readAll();
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        QElapsedTimer close;
        close.start();
        qint64 goneNs = -1;
        while (process.state() != QProcess::NotRunning && close.elapsed() < 30000) {
            if (goneNs < 0 && !fs::exists(folder.Ready()))
                goneNs = close.nsecsElapsed();
            process.waitForFinished(1);
        }
        const qint64 endNs = close.nsecsElapsed();
        if (shown && process.state() == QProcess::NotRunning && process.exitCode() == 0) {
            if (goneNs < 0)
                goneNs = endNs;  // gone between two looks at the end
            result = static_cast<double>(endNs - goneNs) / 1e6;
        }
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
    return result;
}

// The program and its floor in turns, so that what else the machine does
// weighs on both alike; the counters give the medians, the longest of the
// program's ends and the per-pair ratio.
void BM_EndAfterWindowClosedInTurns(benchmark::State& state)
{
    const bool browser = state.range(0) == kWithBrowser;
    TEndFolder kelvo("close-program");
    TEndFolder floor("close-floor");
    MarkFirstRunDone(kelvo);
    // The first start makes the empty store and is not timed.
    if (TimeEnd(KELVO_PROGRAM, kelvo, false) < 0 || TimeEnd(FLOOR_PROGRAM, floor, false) < 0) {
        state.SkipWithError("a program did not start or end");
        return;
    }
    std::vector<double> programMs, floorMs, ratios;
    for (auto _ : state) {
        const double p = TimeEnd(KELVO_PROGRAM, kelvo, browser);
        const double f = TimeEnd(FLOOR_PROGRAM, floor, false);
        if (p < 0 || f < 0) {
            state.SkipWithError("a program did not start, show its browser or end");
            return;
        }
        programMs.push_back(p);
        floorMs.push_back(f);
        ratios.push_back(p / std::max(f, 0.001));
        state.SetIterationTime(p / 1000.0);
    }
    state.counters["program_ms"] = Median(programMs);
    state.counters["program_longest_ms"] = *std::max_element(programMs.begin(), programMs.end());
    state.counters["floor_ms"] = Median(floorMs);
    state.counters["ratio"] = Median(ratios);
    state.SetLabel(browser ? "after the web browser started (goal: at most 500 ms)"
                           : "first screen's views (goal: at most 500 ms)");
}

BENCHMARK(BM_EndAfterWindowClosedInTurns)
    ->Arg(kFirstScreen)
    ->Arg(kWithBrowser)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

}  // namespace
