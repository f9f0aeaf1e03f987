#pragma once
// TSearchRunner: runs the searches of one page of the search window on worker
// threads. Each search reads the NE and tile tables over a read-only
// connection of its own (RunSearch) and sorts its rows by the page's sort
// column there, then hands them to the window's thread. A long result shows
// its first rows before the rest is sorted: they come first (FirstFound),
// then the whole result (Found). Starting a search, or Stop, stops the one
// before: its results and its progress are never delivered, so no stale rows
// reach the grid.
//
// A stopped worker finishes in the background; the runner waits for its
// workers only when it is destroyed.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

#include "desktop/store/Search.h"

class TSearchRunner : public QObject {
    Q_OBJECT
public:
    explicit TSearchRunner(QObject* parent = nullptr);
    ~TSearchRunner() override;

    // Starts a search whose rows come sorted by `sortColumn`. `release`, the
    // result shown before, is let go on the worker before the search reads
    // the store.
    void Start(TSearchRequest request, int sortColumn, std::shared_ptr<const void> release = {});
    void Stop();
    // A search was started and has not yet delivered, failed or been stopped.
    bool Running() const { return running_; }
    // No worker is left, not even a stopped one finishing in the background.
    bool Idle() const { return jobs_.empty(); }

    // Runs on the worker before each search reads the store (tests hold a
    // search there to race it); it should return once a stop is requested.
    std::function<void(std::stop_token)> BeforeScan;

    // A result longer than this sends this many of its first rows ahead
    // (tests make it small).
    size_t FirstRows = 500;

signals:
    // Records read of the records to read.
    void Progress(int position, int maximum);
    // The first rows of a long result, sorted by `sortColumn`; Found follows
    // with the whole result, which begins with them.
    void FirstFound(std::shared_ptr<const TSearchResult> rows, int sortColumn);
    // The rows found, sorted by `sortColumn`.
    void Found(std::shared_ptr<const TSearchResult> rows, int sortColumn);
    // The search could not read the store.
    void Failed(const QString& message);

private:
    struct Job;
    // Joins the workers that have ended.
    void Reap();

    std::vector<std::unique_ptr<Job>> jobs_;
    quint64 generation_ = 0;
    bool running_ = false;
};
