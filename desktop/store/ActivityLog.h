#pragma once
// The activity log: the in-memory journal that every store operation appends
// to. Each line is "[hh:nn:ss] " and the message. The activity-log window
// shows the lines and the status bar echoes a message when asked; both are
// reached through a sink that the main window installs.

#include <string>
#include <vector>

class TActivityLogSink {
public:
    virtual ~TActivityLogSink() = default;
    virtual void LogLineAdded(const std::string& line) = 0;
    // Shows the message alone in the status bar and starts the timer that clears it.
    virtual void ShowStatusMessage(const std::string& message) = 0;
};

void WriteActivityLog(const std::string& message, bool showInStatusBar = false);
const std::vector<std::string>& ActivityLogLines();
// Empties the log (its window does this when it is created).
void ClearActivityLog();
// The sink of the log's window and status bar; nullptr for none.
void SetActivityLogSink(TActivityLogSink* sink);
