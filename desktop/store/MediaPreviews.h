#pragma once
// Frames of video files for the spill lines and the video-frame chooser.
//
// A grab writes one frame of a video as a plain bitmap file, the frame file,
// and returns the video's frame count; whoever uses the frame loads it and
// deletes the file. AVI files give "last frame" counts (frame count - 1) and
// their frame n is taken at most at the last frame; MPEG, WMV and ASF files
// go through the capture (TMPEGCapture), which gives the frame count and no
// frame past the end, and is bounded to about 4 seconds a grab. Every other
// extension gives 0 and no frame.
//
// The frame files are private to one TVideoFrameGrabs of one running copy
// (the original's "default2.bmp" and "default.bmp" with the process id and a
// number), so that two copies, or the chooser and a spill line, never read
// each other's frame. A TVideoFrameGrabs is used by one thread at a time; it
// may run on a worker thread (nothing here touches a widget or the store's tables).

#include <QImage>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "desktop/store/FrameGrabber.h"

// The capture of MPEG, WMV and ASF frames: the original's hidden capture
// window and its player, with their state. The player is the frame grabber;
// its events are the handlers below.
class TMPEGCapture {
public:
    // The open state a player reports once its file is open.
    static constexpr int kOpen = 6;

    explicit TMPEGCapture(std::unique_ptr<TFrameGrabber> player = MakeFrameGrabber());

    // Opens the file and captures frame `frameNumber` (0 is the first), all
    // before `deadline`; a captured frame arrives in CapturedFrame.
    void Capture(const std::string& file, int frameNumber, TFrameGrabber::Clock::time_point deadline);
    // Closes the player's file (a capture that ran out of time).
    void CloseFile();

    // The player's events.
    void MPEGMovieOpenStateChange(int state);
    void MPEGMovieFrameCaptureCompleted(const QImage& frame);
    void MPEGMovieError();

    // A capture is under way.
    bool FrameCaptureBusy = false;
    // The open state the player reported last (6 = open, 0 = closed).
    int CaptureOpenState = 0;
    // The frame count the player reported when it opened its file (0 when none).
    int CaptureFrameCount = 0;
    // The frame of the last capture that completed; null when it gave none.
    QImage CapturedFrame;

private:
    std::unique_ptr<TFrameGrabber> player_;
    int frameNumber_ = 0;  // the original kept it in the player's Tag
    TFrameGrabber::Clock::time_point deadline_{};
};

class TVideoFrameGrabs {
public:
    using TLog = std::function<void(const std::string& message)>;

    // `thumbnailsFolder` ends with "/"; `log` takes the activity-log lines.
    TVideoFrameGrabs(std::string thumbnailsFolder, TLog log);
    ~TVideoFrameGrabs();
    TVideoFrameGrabs(const TVideoFrameGrabs&) = delete;
    TVideoFrameGrabs& operator=(const TVideoFrameGrabs&) = delete;

    // Writes frame `frameNumber` of the video as its frame file and returns
    // the file's frame count by the rules above; 0 and no frame for an
    // extension it does not handle or a missing file.
    int PreviewVideoFrame(int frameNumber, const std::string& fileName);
    int GrabAviFrame(int frameNumber, const std::string& fileName);
    int GrabMovieFrame(int frameNumber, const std::string& fileName);

    // The frame file that a grab of this video writes ("default2" for ".AVI",
    // "default" for the others, each with this instance's own suffix).
    std::string FrameFile(const std::string& videoFile) const;
    std::string AviFrameFile() const { return aviFrameFile_; }
    std::string MovieFrameFile() const { return movieFrameFile_; }
    // Loads and deletes the frame file of the video; null when there is none
    // or it cannot be read.
    QImage TakeFrame(const std::string& videoFile);
    // Deletes both frame files and closes the video kept open between grabs.
    void Finish();

    // What the last grab found: the file did not open (or ran out of time
    // opening), or its stream ended before the frame.
    bool LastOpenFailed() const { return lastOpenFailed_; }
    bool LastPastEnd() const { return lastPastEnd_; }
    // The last grab ran out of time (about 4 seconds).
    bool LastTimedOut() const { return lastTimedOut_; }

    TMPEGCapture& Capture() { return capture_; }

    // The bound of one movie grab.
    static constexpr auto kMovieGrabBound = std::chrono::seconds(4);

private:
    bool SaveFrame(const QImage& frame, const std::string& file);

    std::string folder_;
    std::string aviFrameFile_;
    std::string movieFrameFile_;
    TLog log_;
    std::unique_ptr<TFrameGrabber> avi_;
    TMPEGCapture capture_;
    bool lastOpenFailed_ = false;
    bool lastPastEnd_ = false;
    bool lastTimedOut_ = false;
};

// The most frames the chooser loads at a depth (the setting "SpillVideoDepth",
// 0..5 for "30 frames".."180 frames"): depth x 30 + 30.
int VideoFramePickerLimit(int depth);

// What filling the chooser reports, on the thread that fills.
struct TVideoFramesFill {
    // A frame that arrived, with its 1-based number in the chooser.
    std::function<void(const QImage& frame, int number)> frameLoaded;
    // Round(k x 100 / n) after grab k.
    std::function<void(int percent)> progress;
    // True when the user cancelled: the fill stops before the next grab.
    std::function<bool()> cancelled;
};

// Loads the first frames of a video for the chooser: frame 1, then 2..n,
// where n is the smaller of the video's frame count and the depth's limit.
// A video that cannot be opened, or whose stream ends, stops the fill at
// once; a single frame that cannot be decoded is skipped, and the chooser
// numbers only the frames that arrived. Returns how many arrived.
int FillVideoFrames(TVideoFrameGrabs& grabs, const std::string& fileName, int depth, const TVideoFramesFill& fill);
