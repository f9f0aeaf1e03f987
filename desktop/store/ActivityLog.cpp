/*
 * Routes activity-log writes through TDesktop: every line goes to WriteLog, a note also emits
 * StatusNote through the desk's events, and clearing empties ActivityLogLines directly.
 */
#include "desktop/store/ActivityLog.h"

#include "desktop/store/Desktop.h"

void WriteActivityLog(TDesktop& desk, const std::string& message, bool showInStatusBar)
{
    desk.WriteLog(message, showInStatusBar);
}

void WriteActivityNote(TDesktop& desk, const std::string& message)
{
    desk.WriteLog(message, false);
    emit desk.Events().StatusNote(message);
}

void ClearActivityLog(TDesktop& desk) { desk.ActivityLogLines.clear(); }
