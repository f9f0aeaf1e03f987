/*
 * Supplies the default pauses of tile creation, and the holder that keeps outside requests waiting
 * while it lives.
 */
#include "desktop/store/TilePauses.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <thread>

namespace {

void ProcessPendingEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void WaitProcessingEvents(int milliseconds)
{
    // Without a Qt application there is no loop to run, so the wait is a plain sleep.
    if (!QCoreApplication::instance()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

TTilePauses DefaultTilePauses() { return TTilePauses{ProcessPendingEvents, WaitProcessingEvents, {}, {}}; }

TTileRequestHold::TTileRequestHold(const TTilePauses& pauses)
{
    // With no holdRequests installed, hold_ stays empty and nothing is held.
    if (pauses.holdRequests)
        hold_ = pauses.holdRequests();
}
