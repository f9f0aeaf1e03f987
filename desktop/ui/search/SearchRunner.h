#pragma once
// TSearchRunner: runs the searches of one page of the search window on worker
// threads. Each search reads the NE and tile tables over a read-only
// connection of its own (RunSearch), sorts its rows by the page's sort column
// and turns them into grid texts there, then hands them to the window's
// thread. Starting a search, or Stop, stops the one before: its results and
// its progress are never delivered, so no stale rows reach the grid.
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
#include "desktop/ui/search/SearchRows.h"

class TSearchRunner : public QObject {
    Q_OBJECT
public:
    explicit TSearchRunner(QObject* parent = nullptr);
    ~TSearchRunner() override;

    // Starts a search whose rows come sorted by `sortColumn`.
    void Start(TSearchRequest request, int sortColumn);
    void Stop();
    // A search was started and has not yet delivered, failed or been stopped.
    bool Running() const { return running_; }
    // No worker is left, not even a stopped one finishing in the background.
    bool Idle() const { return jobs_.empty(); }

    // Runs on the worker before each search reads the store (tests hold a
    // search there to race it); it should return once a stop is requested.
    std::function<void(std::stop_token)> BeforeScan;

signals:
    // Records read of the records to read.
    void Progress(int position, int maximum);
    // The rows found, sorted by `sortColumn`.
    void Found(std::shared_ptr<const TSearchGridRows> rows, int sortColumn);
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
