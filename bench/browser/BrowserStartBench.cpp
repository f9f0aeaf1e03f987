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
// (QTWEBENGINE_DISABLE_SANDBOX=1), as the program's user must do there. The
// window is offscreen unless QT_QPA_PLATFORM names another platform
// (QT_QPA_PLATFORM=xcb with DISPLAY set measures on an X display, where the
// window is composed with OpenGL once the browser's view is in it).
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

#include <time.h>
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
// Turns longer than this are listed with their processor time.
constexpr double kNoteTurnMs = 50;
// The longest the browser may take to come at all.
constexpr int kGiveUpMs = 60000;

// The processor time the calling thread has used, in nanoseconds.
qint64 ThreadCpuNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Ticks on the window's thread and keeps the longest time between two ticks,
// with the processor time the thread used in it: the rest of a turn is time
// the thread waited (for another thread, or for a core on a loaded machine).
// Turns over `noteMs` are listed.
class TurnWatch {
public:
    struct Turn {
        double atMs = 0;  // when it began, from Start
        double ms = 0;
        double cpuMs = 0;
    };
    explicit TurnWatch(double noteMs = 1e9) : noteNs_(qint64(noteMs * 1e6))
    {
        tick_.setInterval(1);
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            const qint64 cpu = ThreadCpuNs();
            const Turn turn{double(last_) / 1e6, double(now - last_) / 1e6, double(cpu - lastCpu_) / 1e6};
            if (turn.ms > longest_.ms)
                longest_ = turn;
            if (now - last_ > noteNs_)
                noted_.push_back(turn);
            last_ = now;
            lastCpu_ = cpu;
        });
    }
    void Start()
    {
        longest_ = {};
        noted_.clear();
        clock_.start();
        last_ = 0;
        lastCpu_ = ThreadCpuNs();
        tick_.start();
    }
    double LongestMs() const { return longest_.ms; }
    const Turn& Longest() const { return longest_; }
    const std::vector<Turn>& Noted() const { return noted_; }
    double ElapsedMs() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e6; }

private:
    QTimer tick_;
    QElapsedTimer clock_;
    qint64 noteNs_;
    qint64 last_ = 0;
    qint64 lastCpu_ = 0;
    Turn longest_;
    std::vector<Turn> noted_;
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
    TurnWatch::Turn longestTurn;
    std::vector<TurnWatch::Turn> noted;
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

        TurnWatch watch(kNoteTurnMs);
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
        longestTurn = watch.Longest();
        noted = watch.Noted();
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
    state.counters["longest_turn_cpu_ms"] = longestTurn.cpuMs;
    for (const TurnWatch::Turn& turn : noted)
        std::printf("  turn of %.1f ms (%.1f ms of it on the processor) at %.0f ms after the switch\n", turn.ms,
                    turn.cpuMs, turn.atMs);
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
    // Offscreen unless a platform is given (QT_QPA_PLATFORM=xcb measures on the X display).
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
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
