#include "desktop/ui/search/SearchRunner.h"

#include <QMetaObject>

#include <atomic>
#include <exception>
#include <thread>

struct TSearchRunner::Job {
    std::atomic<bool> done{false};
    // Last, so that it is stopped and joined before the rest goes.
    std::jthread thread;
};

TSearchRunner::TSearchRunner(QObject* parent) : QObject(parent) {}

TSearchRunner::~TSearchRunner()
{
    for (auto& job : jobs_)
        job->thread.request_stop();
    jobs_.clear();  // joins every worker before the runner goes
}

void TSearchRunner::Start(TSearchRequest request, int sortColumn, std::shared_ptr<const void> release)
{
    Stop();
    Reap();
    running_ = true;
    const quint64 generation = ++generation_;
    auto job = std::make_unique<Job>();
    Job* self = job.get();
    // The worker reaches the runner only through queued calls, which Qt drops
    // when the runner is gone; each carries its generation, so that a stopped
    // search's calls are ignored.
    job->thread = std::jthread([this, self, generation, sortColumn, request = std::move(request),
                                beforeScan = BeforeScan, firstRows = FirstRows,
                                release = std::move(release)](std::stop_token stop) mutable {
        try {
            if (beforeScan)
                beforeScan(stop);
            const auto progress = [&](int position, int maximum) {
                QMetaObject::invokeMethod(
                    this,
                    [this, generation, position, maximum] {
                        if (generation == generation_ && running_)
                            emit Progress(position, maximum);
                    },
                    Qt::QueuedConnection);
            };
            TSearchResult found = FindRows(request, stop, progress);
            // Delivers rows to the window's thread unless this search was stopped or replaced.
            const auto deliver = [&](std::shared_ptr<const TSearchResult> rows, bool whole) {
                if (stop.stop_requested())
                    return;
                QMetaObject::invokeMethod(
                    this,
                    [this, generation, rows = std::move(rows), sortColumn, whole] {
                        if (generation != generation_ || !running_)
                            return;
                        if (!whole) {
                            emit FirstFound(rows, sortColumn);
                            return;
                        }
                        running_ = false;
                        emit Found(rows, sortColumn);
                    },
                    Qt::QueuedConnection);
            };
            if (!stop.stop_requested()) {
                if (found.Size() > firstRows)
                    deliver(std::make_shared<const TSearchResult>(found.First(firstRows, sortColumn)), false);
                // The result shown before is freed only now, so that freeing
                // it does not hold up the first rows.
                release.reset();
                found.Sort(sortColumn);
                deliver(std::make_shared<const TSearchResult>(std::move(found)), true);
            }
        } catch (const std::exception& error) {
            const QString message = QString::fromUtf8(error.what());
            QMetaObject::invokeMethod(
                this,
                [this, generation, message] {
                    if (generation != generation_ || !running_)
                        return;
                    running_ = false;
                    emit Failed(message);
                },
                Qt::QueuedConnection);
        }
        self->done = true;
        QMetaObject::invokeMethod(this, [this] { Reap(); }, Qt::QueuedConnection);
    });
    jobs_.push_back(std::move(job));
}

void TSearchRunner::Stop()
{
    ++generation_;
    running_ = false;
    for (auto& job : jobs_)
        job->thread.request_stop();
}

void TSearchRunner::Reap()
{
    std::erase_if(jobs_, [](const std::unique_ptr<Job>& job) { return job->done.load(); });
}
