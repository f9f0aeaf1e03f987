#pragma once
// The media previews of one running copy, made off the window's thread: one
// worker thread takes the jobs in order (filling the video-frame chooser,
// making the thumbnail of a video tile) and hands what it made back to the
// thread that owns the queue through its signals. The window's thread never
// waits for a video.
//
// A tile's new thumbnail is announced by TileThumbnailChanged, which the
// spill lines listen to in order to show it.

#include <QImage>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class TMediaPreviewQueue : public QObject {
    Q_OBJECT
public:
    // A line for the activity log (with the status bar), given on the queue's thread.
    using TLog = std::function<void(const std::string& message)>;

    // `thumbnailsFolder` gives the folder of the pictures, ending with "/" (the
    // program's ThumbnailsFolder, known once the start-up has set it); it is
    // asked on the queue's thread when a job is handed in. `log` takes the
    // jobs' log lines ("Building Video Preview: ...", "Building Thumbnail: ...").
    TMediaPreviewQueue(std::function<std::string()> thumbnailsFolder, TLog log, QObject* parent = nullptr);
    // Cancels a running fill, drops the waiting jobs and ends the worker.
    ~TMediaPreviewQueue() override;

    std::string ThumbnailsFolder() const { return folder_(); }

    // Starts loading the first frames of a video into the chooser at a depth
    // (the setting "SpillVideoDepth"): FrameLoaded for each frame that
    // arrives, FillProgress, then FillFinished. False, and nothing started,
    // while another fill runs.
    bool FillVideoFramePicker(const std::string& fileName, int depth);
    // Stops the running fill before its next frame.
    void CancelFill();
    bool Filling() const { return filling_; }

    // Makes the thumbnail of a video tile from frame 1 of its video (longest
    // side 200), unless the thumbnail exists by then; TileThumbnailChanged
    // when it was written.
    void MakeVideoThumbnail(int tileId, const std::string& fileName);

    // The tile's thumbnail file: ThumbnailsFolder + tile id + ".jpg".
    std::string TileThumbnailFile(int tileId) const;
    // Writes the picture as the tile's thumbnail (longest side 200) and
    // announces it; false when it could not be written.
    bool SaveVideoFrameThumbnail(int tileId, const QImage& frame);

    // Waits until the worker has no job (tests and the benchmark).
    void WaitIdle();

signals:
    void FrameLoaded(const QImage& frame, int number);
    void FillProgress(int percent);
    void FillFinished(int framesLoaded, bool cancelled);
    void TileThumbnailChanged(int tileId);

private:
    void Post(std::function<void()> job);
    void Run();
    // Runs `call` on the queue's own thread, unless the queue is gone by then.
    void Deliver(std::function<void()> call);

    // The log of a job on the worker: its lines are handed to the queue's thread.
    std::function<void(const std::string&)> WorkerLog();

    std::function<std::string()> folder_;
    TLog log_;
    std::atomic<bool> filling_{false};
    std::atomic<bool> cancelFill_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};
