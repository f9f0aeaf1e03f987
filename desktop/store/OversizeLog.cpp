/*
 * Routes the path layer's oversize-file refusals into the desk's activity log, writing each line
 * on the thread that owns the desk's events object.
 */
#include "desktop/store/OversizeLog.h"

#include <QMetaObject>
#include <QThread>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/Desktop.h"
#include "platform/paths/LimitedRead.h"

TOversizeFilesLogged::TOversizeFilesLogged(TDesktop& desk)
{
    QObject* events = &desk.Events();
    platform::paths::SetOversizeReporter([&desk, events](const std::string& why) {
        // Called on the reading thread: it writes at once when that is the events thread, else it
        // queues the write there with the reason copied in.
        if (QThread::currentThread() == events->thread())
            WriteActivityLog(desk, why);
        else
            QMetaObject::invokeMethod(events, [&desk, why] { WriteActivityLog(desk, why); }, Qt::QueuedConnection);
    });
}

TOversizeFilesLogged::~TOversizeFilesLogged() { platform::paths::SetOversizeReporter({}); }
