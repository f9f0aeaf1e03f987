#pragma once
// Single frames of video files: opens a file, counts the frames of its first
// video stream and decodes frame n exactly. The media previews reach video
// files only through this interface; its one implementation is built on
// FFmpeg's libraries (FFmpegFrameGrabber.cpp).
//
// A grabber keeps its file and decoder open between requests, so that frames
// asked for in rising order are decoded once each; a frame before the last
// one decoded starts the file again. One thread at a time.

#include <QImage>

#include <chrono>
#include <memory>
#include <string>

// What became of a request for one frame.
enum class TFrameGrab {
    Frame,        // the frame was decoded
    Undecodable,  // that frame is damaged; the frames after it may still come
    PastEnd,      // the stream ended before that frame
    TimedOut,     // the deadline passed first
    NotOpen,      // no file is open
};

class TFrameGrabber {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~TFrameGrabber() = default;

    // Opens the file's first video stream and counts its frames. False when the
    // file cannot be read, holds no video stream that can be decoded, or the
    // deadline passes first. Opening the file that is already open keeps it
    // open where it is.
    virtual bool Open(const std::string& file, Clock::time_point deadline) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // The file open, "" when none.
    virtual const std::string& FileName() const = 0;
    // The number of frames of the open stream (0 when none is open).
    virtual int FrameCount() const = 0;
    // Decodes frame `index` (0 is the first) into `frame` (a picture of the
    // frame's own size). `frame` is left as it was unless the result is Frame.
    virtual TFrameGrab Frame(int index, QImage& frame, Clock::time_point deadline) = 0;
};

// The grabber on FFmpeg's libraries. It is cheap to make: the module is
// loaded by the first Open of any grabber; where it cannot be loaded, Open
// fails (every file is one that cannot be read) and the reason is logged once.
std::unique_ptr<TFrameGrabber> MakeFrameGrabber();

// Why no grabber can read any video in this run: the video module could not
// be loaded (naming its file and the loader's error); "" while nothing says so.
std::string FrameGrabberProblem();
// The module the grabbers load from now on: the video module unless a test
// names another (one that is not there).
void SetFrameGrabberModule(const std::string& name);
