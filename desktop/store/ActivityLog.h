#pragma once
// The activity log: the in-memory journal that every store operation appends
// to (TDesktop::ActivityLogLines). Each line is "[hh:nn:ss] " and the message.
// The activity-log window shows the lines and the status bar echoes a message
// when asked; both listen to the store's events.

#include <string>

class TDesktop;

// Appends the line and announces it (LogLineWritten); with `showInStatusBar`
// the message is also announced for the status bar (StatusMessage).
void WriteActivityLog(TDesktop& desk, const std::string& message, bool showInStatusBar = false);
// Appends the line and shows the message in the status bar as a note that
// stays until the next status text replaces it (StatusNote): for what this
// system says where it cannot do what the user asked as asked (a place in a
// document that only its Office application reaches), which must stay long
// enough to be read.
void WriteActivityNote(TDesktop& desk, const std::string& message);
// Empties the log (its window does this when it is created).
void ClearActivityLog(TDesktop& desk);
