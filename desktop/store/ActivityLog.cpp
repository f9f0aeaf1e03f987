#include "desktop/store/ActivityLog.h"

#include <cstdlib>
#include <fstream>

#include "desktop/store/Desktop.h"
#include "platform/vcl/DateTime.h"

namespace {

void AppendLine(TDesktop& desk, const std::string& message)
{
    std::string line = platform::vcl::FormatDateTime("[hh:nn:ss] ", platform::vcl::Now());
    line += message;
    desk.ActivityLogLines.push_back(line);
    // A test that drives the whole program reads the log from the file named
    // by KELVO_ACTIVITY_LOG, as it learns of the finished start-up from a file.
    if (const char* file = std::getenv("KELVO_ACTIVITY_LOG"); file && *file)
        std::ofstream(file, std::ios::app) << line << '\n';
    emit desk.Events().LogLineWritten(line);
}

}  // namespace

void WriteActivityLog(TDesktop& desk, const std::string& message, bool showInStatusBar)
{
    AppendLine(desk, message);
    if (showInStatusBar)
        emit desk.Events().StatusMessage(message);
}

void WriteActivityNote(TDesktop& desk, const std::string& message)
{
    AppendLine(desk, message);
    emit desk.Events().StatusNote(message);
}

void ClearActivityLog(TDesktop& desk) { desk.ActivityLogLines.clear(); }
