#include "desktop/store/ActivityLog.h"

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
    if (Sink()) {
        Sink()->LogLineAdded(line);
        if (showInStatusBar)
            Sink()->ShowStatusMessage(message);
    }
}

const std::vector<std::string>& ActivityLogLines() { return Lines(); }

void ClearActivityLog() { Lines().clear(); }

void SetActivityLogSink(TActivityLogSink* sink) { Sink() = sink; }
