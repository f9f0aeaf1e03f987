// The browser's first start in the Internet Manager view, as the program
// makes it: the view is shown in a window, the browser module is readied and
// the browser made. A timer ticking on the window's thread measures the
// longest turn of that thread (the longest time between two ticks) while the
// browser starts, until the browser has been shown for a while. The floor is
// the longest turn of the same window over the same time with nothing
// starting: what the machine's load alone costs.
//
// The engine loads once per process, so each run measures one first start:
//   browser_start_bench                 the program's way (the goal: no turn over 200 ms)
//   browser_start_bench --at-once       the browser made in one turn, for comparison
// Run as root, the engine's sandbox is turned off for the run
// (QTWEBENGINE_DISABLE_SANDBOX=1), as the program's user must do there.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/support/BenchStore.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/views/IOPage.h"
#include "desktop/ui/webbrowser/BrowserLoader.h"
#include "platform/db/Session.h"

namespace {

// The goal: no turn of the window's thread longer than this while the browser starts.
constexpr double kLongestTurnGoalMs = 200;
// The browser is watched this long after it was made (it shows, paints, settles).
constexpr int kAfterBrowserMs = 1500;
// The longest the browser may take to come at all.
constexpr int kGiveUpMs = 60000;

// Ticks on the window's thread and keeps the longest time between two ticks.
class TurnWatch {
public:
    TurnWatch()
    {
        tick_.setInterval(1);
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }
    void Start()
    {
        longest_ = 0;
        clock_.start();
        last_ = 0;
        tick_.start();
    }
    double LongestMs() const { return static_cast<double>(longest_) / 1e6; }
    double ElapsedMs() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e6; }

private:
    QTimer tick_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

// Runs the message loop until `done` holds or the time is up; false when it is up.
template <class F>
bool RunUntil(F&& done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer check;
    check.setInterval(5);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > limitMs)
            loop.quit();
    });
    check.start();
    if (!done())
        loop.exec();
    return done();
}

void RunFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    RunUntil([&] { return clock.elapsed() >= ms; }, ms + 1000);
}

bool atOnce = false;

void BM_BrowserFirstStart(benchmark::State& state)
{
    double longest = 0;
    double floor = 0;
    double readyMs = 0;
    for (auto _ : state) {
        platform::db::TSession session;
        TDesktop desk(session);
        QWidget window;
        window.resize(1024, 700);
        auto* layout = new QVBoxLayout(&window);
        auto* page = new views::TIOPage(desk, nullptr, &window);
        layout->addWidget(page);
        page->SetBrowserMaker([](QWidget* parent) { return MakeModuleBrowser(parent); });
        if (!atOnce)
            page->SetBrowserPreparer([](QObject* context, std::function<void()> ready) {
                PrepareModuleBrowser(context, std::move(ready));
            });
        window.show();
        RunFor(300);

        TurnWatch watch;
        // The floor: the shown window, nothing starting.
        watch.Start();
        RunFor(1500);
        floor = watch.LongestMs();

        // The view shown for the first time: the browser starts.
        watch.Start();
        page->Activate(ViewId::InternetManager);
        const bool saidSo = page->BrowserStarting->isVisible();
        if (!RunUntil([&] { return page->Browser != nullptr; }, kGiveUpMs)) {
            state.SkipWithError("the browser did not come within a minute");
            break;
        }
        readyMs = watch.ElapsedMs();
        RunFor(kAfterBrowserMs);
        longest = watch.LongestMs();
        if (!saidSo) {
            state.SkipWithError("\"Starting the web browser...\" was not shown while the browser started");
            break;
        }
        if (page->Browser->objectName() != "WebBrowser" || page->Browser->findChild<QLabel*>("BrowserUnavailableText")) {
            state.SkipWithError("the browser could not start (see its message in the view)");
            break;
        }
    }
    state.counters["longest_turn_ms"] = longest;
    state.counters["floor_ms"] = floor;
    state.counters["browser_made_after_ms"] = readyMs;
    state.counters["goal_ms"] = kLongestTurnGoalMs;
    std::printf("%s: longest turn of the window's thread %.1f ms (floor %.1f ms, goal %.0f ms); browser made after %.0f ms\n",
                atOnce ? "made in one turn" : "made in steps", longest, floor, kLongestTurnGoalMs, readyMs);
    if (!atOnce && longest > kLongestTurnGoalMs)
        state.SkipWithError("a turn of the window's thread took longer than 200 ms while the browser started");
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--at-once") == 0)
            atOnce = true;
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (::geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    // The browser's profile and cache go to a folder of the run's own.
    const std::filesystem::path folder = kelvo::bench::FreshBenchFolder("browser");
    for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
        const std::filesystem::path place = folder / name;
        std::filesystem::create_directories(place);
        setenv(name, place.c_str(), 1);
    }
    PrepareWebEngine();
    QApplication app(count, args.data());
    benchmark::RegisterBenchmark(atOnce ? "BM_BrowserFirstStartInOneTurn" : "BM_BrowserFirstStart", BM_BrowserFirstStart)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
