/*
 * Runs the preview jobs on one worker thread, which the constructor starts, and brings their
 * results back to the thread that owns the queue. Post appends a job under the mutex and wakes the
 * worker. Run takes the jobs in order and runs each one outside the lock. Deliver queues each
 * result, log line and signal through invokeMethod on this object, so they only run on the owning
 * thread. The atomics filling_ and cancelFill_ allow one fill at a time and let the owning thread
 * stop it between frames.
 */
#include "desktop/store/MediaPreviewQueue.h"

#include <QMetaObject>
#include <QPointer>

#include "desktop/store/JpegFile.h"
#include "desktop/store/MediaPreviews.h"
#include "desktop/store/Thumbnails.h"
#include "platform/paths/Paths.h"

namespace paths = platform::paths;

namespace {

// The side passed to FitThumbnail for every tile thumbnail this queue writes.
constexpr int kPreviewThumbnailSide = 200;

}  // namespace

TMediaPreviewQueue::TMediaPreviewQueue(std::function<std::string()> thumbnailsFolder, TLog log, QObject* parent)
    : QObject(parent), folder_(std::move(thumbnailsFolder)), log_(std::move(log)), worker_([this] { Run(); })
{
    // Registered so that FrameLoaded, which carries a QImage, can be queued to receivers on other
    // threads.
    qRegisterMetaType<QImage>();
}

std::function<void(const std::string&)> TMediaPreviewQueue::WorkerLog()
{
    // The message is captured by value and passed through Deliver, so log_ runs only on the
    // queue's thread and never on the worker.
    return [this](const std::string& message) {
        Deliver([this, message] {
            if (log_)
                log_(message);
        });
    };
}

TMediaPreviewQueue::~TMediaPreviewQueue()
{
    // Set before the lock is taken, so a fill running on the worker stops before its next frame;
    // join still waits for that job to return.
    cancelFill_ = true;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Waiting jobs are dropped without being run.
        jobs_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

void TMediaPreviewQueue::Post(std::function<void()> job)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void TMediaPreviewQueue::Run()
{
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            // stopping_ is tested before the queue, so once shutdown has begun no job still in the
            // queue is run.
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_)
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Set under the same lock as the pop, so WaitIdle never sees an empty queue while a
            // job has just been taken.
            busy_ = true;
        }
        // The job runs without the lock, so Post can add jobs while a video is being decoded.
        job();
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
        }
        idle_.notify_all();
    }
}

void TMediaPreviewQueue::WaitIdle()
{
    std::unique_lock lock(mutex_);
    // This does not wait for the calls the jobs handed to Deliver: FillFinished and the other
    // signals may still be waiting in the owning thread's event loop.
    idle_.wait(lock, [this] { return stopping_ || (jobs_.empty() && !busy_); });
}

void TMediaPreviewQueue::Deliver(std::function<void()> call)
{
    // Queued to the queue's thread; dropped with the queue when it is gone.
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

bool TMediaPreviewQueue::FillVideoFramePicker(const std::string& fileName, int depth)
{
    // exchange checks and sets the flag in one step, so only one caller starts a fill. The flag is
    // cleared only in the delivered completion, so Filling stays true until FillFinished is
    // emitted.
    if (filling_.exchange(true))
        return false;
    // Cleared here so that a CancelFill from an earlier fill does not stop this one.
    cancelFill_ = false;
    // folder_ is asked now, on the caller's thread, and its answer is captured by value, so the
    // worker never calls it.
    Post([this, folder = folder_(), fileName, depth] {
        TVideoFrameGrabs grabs(folder, WorkerLog());
        TVideoFramesFill fill;
        fill.frameLoaded = [this](const QImage& frame, int number) {
            Deliver([this, frame, number] { emit FrameLoaded(frame, number); });
        };
        fill.progress = [this](int percent) { Deliver([this, percent] { emit FillProgress(percent); }); };
        fill.cancelled = [this] { return cancelFill_.load(); };
        const int loaded = FillVideoFrames(grabs, fileName, depth, fill);
        // Read after the fill returns, so a cancel that comes after the last frame is still
        // reported as cancelled.
        const bool cancelled = cancelFill_.load();
        Deliver([this, loaded, cancelled] {
            filling_ = false;
            emit FillFinished(loaded, cancelled);
        });
    });
    return true;
}

void TMediaPreviewQueue::CancelFill() { cancelFill_ = true; }

std::string TMediaPreviewQueue::TileThumbnailFile(int tileId) const
{
    return folder_() + std::to_string(tileId) + ".jpg";
}

void TMediaPreviewQueue::MakeVideoThumbnail(int tileId, const std::string& fileName)
{
    Post([this, folder = folder_(), thumbnail = TileThumbnailFile(tileId), tileId, fileName] {
        // Checked when the job runs, so a second request for the same tile that was queued earlier
        // does not build the thumbnail again.
        if (paths::FileExists(thumbnail))
            return;
        TVideoFrameGrabs grabs(folder, WorkerLog());
        grabs.PreviewVideoFrame(1, fileName);
        const QImage frame = grabs.TakeFrame(fileName);
        grabs.Finish();
        const QImage fitted = FitThumbnail(frame, kPreviewThumbnailSide);
        // A frame that could not be fitted, or a save that fails, ends the job with no log line
        // and no signal.
        if (fitted.isNull() || !SaveJpegFile(fitted, thumbnail))
            return;
        Deliver([this, tileId, thumbnail] {
            if (log_)
                log_("Building Thumbnail: " + paths::FileName(thumbnail));
            emit TileThumbnailChanged(tileId);
        });
    });
}

bool TMediaPreviewQueue::SaveVideoFrameThumbnail(int tileId, const QImage& frame)
{
    // Runs on the caller's thread, not on the worker, and emits the signal directly.
    const std::string thumbnail = TileThumbnailFile(tileId);
    if (log_)
        log_("Building Thumbnail: " + paths::FileName(thumbnail));
    const QImage fitted = FitThumbnail(frame, kPreviewThumbnailSide);
    if (fitted.isNull() || !SaveJpegFile(fitted, thumbnail))
        return false;
    emit TileThumbnailChanged(tileId);
    return true;
}
