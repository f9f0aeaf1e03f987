#pragma once
// TActivityLogFile: the copy of the activity log in the file that
// KELVO_ACTIVITY_LOG names, for a test that drives the whole program. Every
// line goes to the file, in order; a line that comes alone is written at once,
// while the lines of a burst (a deletion of thousands of NEs logs one line an
// NE) are gathered and written together at most every 100 ms: opening and
// writing the file once a line had cost more than the deletion itself. What is
// gathered is written when the context ends, and when the process exits.

#include <QObject>

#include <chrono>
#include <string>

class TActivityLogFile {
public:
    // `owner` carries the timer of a gathered write (the store's events).
    explicit TActivityLogFile(QObject& owner);
    ~TActivityLogFile();
    TActivityLogFile(const TActivityLogFile&) = delete;
    TActivityLogFile& operator=(const TActivityLogFile&) = delete;

    // Writes the line, or gathers it with the burst it belongs to; nothing
    // when KELVO_ACTIVITY_LOG names no file.
    void Write(const std::string& line);
    // Writes what is gathered.
    void Flush();

private:
    QObject& owner_;
    bool looked_ = false;
    std::string file_;
    std::string gathered_;
    bool flushDue_ = false;
    std::chrono::steady_clock::time_point lastWrite_{};
};
