/*
 * Write reads KELVO_ACTIVITY_LOG once, on its first call, and when a file is named it adds the
 * object to a set shared by the whole process and buffers each line. The buffer is written at once
 * when 100 ms have passed since the last write, when it reaches 1 MiB, or when no application
 * object exists; otherwise one single-shot timer on the owner writes it later. Flush opens the
 * file, appends the buffer and closes the file again. At exit every object in the set is flushed,
 * and the destructor flushes and leaves the set.
 */
#include "desktop/store/ActivityLogFile.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

namespace {

constexpr auto kGatherFor = std::chrono::milliseconds(100);
// 1 << 20 = 1048576 bytes.
constexpr std::size_t kGatherAtMost = 1 << 20;

// The files with lines still gathered, written out when the process exits
// without ending its context (a start that fails ends with exit()).
struct OpenLogs {
    std::mutex lock;
    std::set<TActivityLogFile*> logs;
};

OpenLogs& Open()
{
    // The set is made with new and never deleted, so the atexit handler can still reach it at
    // exit, whatever order static objects are destroyed in.
    static auto* open = [] {
        auto* made = new OpenLogs;
        std::atexit([] {
            OpenLogs& all = Open();
            std::lock_guard guard(all.lock);
            for (TActivityLogFile* log : all.logs)
                log->Flush();
        });
        return made;
    }();
    return *open;
}

}  // namespace

TActivityLogFile::TActivityLogFile(QObject& owner) : owner_(owner) {}

TActivityLogFile::~TActivityLogFile()
{
    Flush();
    if (!file_.empty()) {
        std::lock_guard guard(Open().lock);
        Open().logs.erase(this);
    }
}

void TActivityLogFile::Write(const std::string& line)
{
    if (!looked_) {
        looked_ = true;
        if (const char* file = std::getenv("KELVO_ACTIVITY_LOG"); file && *file) {
            file_ = file;
            std::lock_guard guard(Open().lock);
            Open().logs.insert(this);
        }
    }
    if (file_.empty())
        return;
    gathered_ += line;
    gathered_ += '\n';
    const auto now = std::chrono::steady_clock::now();
    // lastWrite_ starts at the clock's epoch, so the first line is written at once. Without an
    // application object no timer could run, so the line is flushed at once.
    if (now - lastWrite_ >= kGatherFor || gathered_.size() >= kGatherAtMost || !QCoreApplication::instance()) {
        Flush();
        return;
    }
    // One timer is enough for a burst; the lines that follow join the buffer it writes.
    if (flushDue_)
        return;
    flushDue_ = true;
    QTimer::singleShot(kGatherFor, &owner_, [this] { Flush(); });
}

void TActivityLogFile::Flush()
{
    flushDue_ = false;
    // Setting the time even when nothing is gathered makes the next line within 100 ms join a
    // burst.
    lastWrite_ = std::chrono::steady_clock::now();
    if (gathered_.empty())
        return;
    // When the file cannot be opened, the gathered lines are still cleared.
    if (std::FILE* out = std::fopen(file_.c_str(), "a")) {
        std::fwrite(gathered_.data(), 1, gathered_.size(), out);
        std::fclose(out);
    }
    gathered_.clear();
}
