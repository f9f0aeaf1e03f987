/*
 * Supplies the intake's real clock: steady-clock time, with deferred calls run by Qt single-shot
 * timers.
 */
#include "desktop/store/IntakeState.h"

#include <QCoreApplication>
#include <QTimer>

TIntakeClock DefaultIntakeClock()
{
    return TIntakeClock{
        [] { return std::chrono::steady_clock::now(); },
        [](int milliseconds, std::function<void()> call) {
            // With no application object the call is dropped and never runs.
            if (QCoreApplication::instance())
                QTimer::singleShot(milliseconds, QCoreApplication::instance(), std::move(call));
        },
    };
}
