#pragma once
// The state the bench intake keeps in the context (TDesktop::IntakeClock and
// TDesktop::IntakeWaits): its clock, and the files it waits for. The intake's
// work is in BenchIntake.h.

#include <QPoint>
#include <QPointer>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

class QObject;
class TDeskItemModel;

// The clock of the intake's waits and the timer that looks for the files
// waited for; tests replace both so that they spend no time.
struct TIntakeClock {
    std::function<std::chrono::steady_clock::time_point()> now;
    // Runs `call` from the event loop after about the given time.
    std::function<void(int milliseconds, std::function<void()> call)> later;
};
// The clock of a new context (TDesktop::IntakeClock): the steady clock and a Qt single-shot timer.
TIntakeClock DefaultIntakeClock();

// What PutOnBench puts where.
struct TBenchPut {
    enum class TWhat { File, WebAddress };
    std::string Name;  // a file's path, or a web address
    TWhat What = TWhat::File;
    QPoint At;         // the item's top left on the bench
    // The new item slides in from where it was put to the bench's left.
    bool SlideIn = false;
};

// A named file that is not there yet, with the bench and the place its item goes to.
struct TWaitedFile {
    TBenchPut put;
    QPointer<TDeskItemModel> bench;
    std::chrono::steady_clock::time_point deadline;
};

// The intake's state of one run (TDesktop::IntakeWaits).
struct TIntakeWaits {
    std::vector<TWaitedFile> files;    // in the order they were named
    bool looking = false;              // a look is scheduled
    unsigned round = 0;                // looks scheduled before the files were dropped do nothing
    int intakes = 0;                   // intakes running now (they let events run)
    std::set<const QObject*> benches;  // the benches whose going is watched
    std::set<std::string> takenIn;     // link files this run has taken in, by upper-cased path
    // Files being taken in now, by upper-cased path: a request served while
    // an intake waits for the user may name its file again.
    std::set<std::string> underWay;
};
