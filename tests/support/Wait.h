#pragma once
// Waiting in tests with a deadline, never a fixed sleep: the event loop runs
// until a condition holds (a generous limit, so a slow machine still passes).

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <functional>

namespace kelvo::test {

// Runs the event loop until `condition` holds or the time-out passes; false
// when it never held.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = std::chrono::seconds(60))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    QTimer wake;  // wakes the loop now and then to look at the condition
    wake.start(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

}  // namespace kelvo::test
