#include "desktop/store/ActivityLog.h"

#include <cstdlib>
#include <fstream>

#include "platform/vcl/DateTime.h"

namespace {

std::vector<std::string>& Lines()
{
    static std::vector<std::string> lines;
    return lines;
}

TActivityLogSink*& Sink()
{
    static TActivityLogSink* sink = nullptr;
    return sink;
}

}  // namespace

void WriteActivityLog(const std::string& message, bool showInStatusBar)
{
    std::string line = platform::vcl::FormatDateTime("[hh:nn:ss] ", platform::vcl::Now());
    line += message;
    Lines().push_back(line);
    // A test that drives the whole program reads the log from the file named
    // by KELVO_ACTIVITY_LOG, as it learns of the finished start-up from a file.
    if (const char* file = std::getenv("KELVO_ACTIVITY_LOG"); file && *file)
        std::ofstream(file, std::ios::app) << line << '\n';
    if (Sink()) {
        Sink()->LogLineAdded(line);
        if (showInStatusBar)
            Sink()->ShowStatusMessage(message);
    }
}

const std::vector<std::string>& ActivityLogLines() { return Lines(); }

void ClearActivityLog() { Lines().clear(); }

void SetActivityLogSink(TActivityLogSink* sink) { Sink() = sink; }
