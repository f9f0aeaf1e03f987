/*
 * Grabs single frames of video files into temporary BMP files in the thumbnails folder, and fills
 * the frame chooser from them. TVideoFrameGrabs chooses between the AVI grabber and TMPEGCapture
 * by the upper-cased extension. It records how the last grab ended (open failed, past the end,
 * timed out) and saves the frame to a BMP file of its own, which TakeFrame reads and deletes.
 * TMPEGCapture drives a TFrameGrabber as a small state machine: Capture opens the file, the
 * open-state handler reads the frame count and then the frame, and each ending clears
 * FrameCaptureBusy. FillVideoFrames grabs and takes frame 1, then frames 2 to n, and calls Finish
 * at the end.
 */
#include "desktop/store/MediaPreviews.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "platform/paths/Paths.h"
#include "platform/vcl/Numbers.h"

namespace paths = platform::paths;

namespace {

// Upper-cased, so "clip.avi" and "CLIP.AVI" match alike.
std::string UpperExtension(const std::string& fileName)
{
    return paths::UpperAscii(paths::Extension(fileName));
}

bool IsAvi(const std::string& fileName) { return UpperExtension(fileName) == ".AVI"; }

bool IsMovie(const std::string& fileName)
{
    const std::string extension = UpperExtension(fileName);
    return extension == ".MPG" || extension == ".MPE" || extension == ".MPEG" || extension == ".WMV" ||
           extension == ".ASF";
}

bool IsFile(const std::string& fileName) { return !fileName.empty() && paths::FileExists(fileName); }

void RemoveFile(const std::string& file)
{
    // With the error_code overload, a missing file or a failed removal is ignored rather than
    // thrown.
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

// A suffix no other grabs of any running copy use: the process id and a number.
std::string PrivateSuffix()
{
    // The counter is static and shared by every instance in the process, and the process id keeps
    // running copies apart: for example, the second instance made in process 4021 gets ".4021-2".
    static std::atomic<int> next{0};
    return "." + std::to_string(::getpid()) + "-" + std::to_string(++next);
}

}  // namespace

// ----- TMPEGCapture -----

TMPEGCapture::TMPEGCapture(std::unique_ptr<TFrameGrabber> player) : player_(std::move(player)) {}

void TMPEGCapture::Capture(const std::string& file, int frameNumber, TFrameGrabber::Clock::time_point deadline)
{
    // Cleared first, so a failed open leaves no frame from an earlier capture.
    CapturedFrame = QImage();
    frameNumber_ = frameNumber;
    deadline_ = deadline;
    if (!player_->Open(file, deadline)) {
        MPEGMovieError();
        // A count of 0 is what GrabMovieFrame reads as a failed open.
        CaptureFrameCount = 0;
        return;
    }
    MPEGMovieOpenStateChange(kOpen);
}

void TMPEGCapture::CloseFile()
{
    player_->Close();
    CaptureOpenState = 0;
}

void TMPEGCapture::MPEGMovieOpenStateChange(int state)
{
    CaptureOpenState = state;
    if (state != kOpen) {
        FrameCaptureBusy = false;
        CloseFile();
        return;
    }
    // The count is known before the frame is decoded: a frame that cannot be
    // decoded is then skipped, not taken for the end of the video.
    CaptureFrameCount = player_->FrameCount();
    QImage frame;
    switch (player_->Frame(frameNumber_, frame, deadline_)) {
    case TFrameGrab::Frame:
        MPEGMovieFrameCaptureCompleted(frame);
        break;
    case TFrameGrab::TimedOut:
        // The player did not finish in time: it is closed and gives no frame.
        FrameCaptureBusy = false;
        CloseFile();
        break;
    default:
        FrameCaptureBusy = false;
        // The file stays open between captures, so the next frame of the same
        // video does not decode the video from its start again.
        CaptureOpenState = 0;
        break;
    }
}

void TMPEGCapture::MPEGMovieFrameCaptureCompleted(const QImage& frame)
{
    CapturedFrame = frame;
    FrameCaptureBusy = false;
    CaptureOpenState = 0;
}

void TMPEGCapture::MPEGMovieError() { FrameCaptureBusy = false; }

// ----- TVideoFrameGrabs -----

TVideoFrameGrabs::TVideoFrameGrabs(std::string thumbnailsFolder, TLog log)
    : folder_(std::move(thumbnailsFolder)), log_(std::move(log)), avi_(MakeFrameGrabber())
{
    const std::string suffix = PrivateSuffix();
    // The AVI and movie frames go to separate files, so taking one kind never reads the other.
    aviFrameFile_ = folder_ + "default2" + suffix + ".bmp";
    movieFrameFile_ = folder_ + "default" + suffix + ".bmp";
    // A missing log becomes a no-op, so GrabMovieFrame can call log_ without a check.
    if (!log_)
        log_ = [](const std::string&) {};
}

TVideoFrameGrabs::~TVideoFrameGrabs() { Finish(); }

int TVideoFrameGrabs::PreviewVideoFrame(int frameNumber, const std::string& fileName)
{
    lastOpenFailed_ = false;
    lastPastEnd_ = false;
    lastTimedOut_ = false;
    if (IsAvi(fileName))
        return GrabAviFrame(frameNumber, fileName);
    if (IsMovie(fileName))
        return GrabMovieFrame(frameNumber, fileName);
    // A name that is neither an AVI nor a movie reports a failed open and a count of 0.
    lastOpenFailed_ = true;
    return 0;
}

int TVideoFrameGrabs::GrabAviFrame(int frameNumber, const std::string& fileName)
{
    lastOpenFailed_ = false;
    lastPastEnd_ = false;
    lastTimedOut_ = false;
    if (!IsFile(fileName) || !avi_->Open(fileName, TFrameGrabber::Clock::now() + kMovieGrabBound)) {
        lastOpenFailed_ = true;
        return 0;
    }
    // The frame number is clamped to the last frame: with 100 frames, a request for 150 grabs
    // frame 99. The return value is this last index, not the count.
    const int last = avi_->FrameCount() - 1;
    QImage frame;
    const TFrameGrab grab =
        avi_->Frame(std::min(frameNumber, last), frame, TFrameGrabber::Clock::now() + kMovieGrabBound);
    if (grab == TFrameGrab::Frame)
        SaveFrame(frame, aviFrameFile_);
    else if (grab == TFrameGrab::PastEnd)
        lastPastEnd_ = true;
    else if (grab == TFrameGrab::TimedOut || grab == TFrameGrab::NotOpen) {
        lastTimedOut_ = grab == TFrameGrab::TimedOut;
        avi_->Close();
    }
    return last;
}

int TVideoFrameGrabs::GrabMovieFrame(int frameNumber, const std::string& fileName)
{
    lastOpenFailed_ = false;
    lastPastEnd_ = false;
    lastTimedOut_ = false;
    if (!IsFile(fileName)) {
        lastOpenFailed_ = true;
        return 0;
    }
    log_("Building Video Preview: " + fileName);
    // Capture clears the flag on every path that ends, so a flag still set afterwards means no
    // result arrived.
    capture_.FrameCaptureBusy = true;
    capture_.CaptureFrameCount = 0;
    const auto deadline = TFrameGrabber::Clock::now() + kMovieGrabBound;
    capture_.Capture(fileName, frameNumber, deadline);
    // A frame that was captured too late is still saved below, but the timeout flag ends a fill.
    if (capture_.FrameCaptureBusy || TFrameGrabber::Clock::now() > deadline) {
        lastTimedOut_ = true;
        capture_.FrameCaptureBusy = false;
        capture_.CloseFile();
    }
    // For example, with a count of 30, a request for frame 30 or above reports past the end.
    if (capture_.CaptureFrameCount == 0)
        lastOpenFailed_ = true;
    else if (frameNumber >= capture_.CaptureFrameCount)
        lastPastEnd_ = true;
    if (!capture_.CapturedFrame.isNull())
        SaveFrame(capture_.CapturedFrame, movieFrameFile_);
    return capture_.CaptureFrameCount;
}

std::string TVideoFrameGrabs::FrameFile(const std::string& videoFile) const
{
    return IsAvi(videoFile) ? aviFrameFile_ : movieFrameFile_;
}

QImage TVideoFrameGrabs::TakeFrame(const std::string& videoFile)
{
    const std::string file = FrameFile(videoFile);
    if (!IsFile(file))
        return {};
    QImage frame(QString::fromStdString(file), "BMP");
    // Deleted once read, so a later TakeFrame cannot return the same frame again; a missing file
    // gives a null image.
    RemoveFile(file);
    return frame;
}

void TVideoFrameGrabs::Finish()
{
    // Removing a file that is already gone is ignored, so calling Finish again, as the destructor
    // does, leaves no error.
    RemoveFile(aviFrameFile_);
    RemoveFile(movieFrameFile_);
    avi_->Close();
    capture_.CloseFile();
}

bool TVideoFrameGrabs::SaveFrame(const QImage& frame, const std::string& file)
{
    std::error_code ec;
    // The folder is created before each save; a failure is ignored here and shows up as a failed
    // save.
    std::filesystem::create_directories(folder_, ec);
    return frame.save(QString::fromStdString(file), "BMP");
}

// ----- Filling the chooser -----

int VideoFramePickerLimit(int depth) { return std::clamp(depth, 0, 5) * 30 + 30; }

int FillVideoFrames(TVideoFrameGrabs& grabs, const std::string& fileName, int depth, const TVideoFramesFill& fill)
{
    // Without a cancelled callback the fill is never cancelled.
    const auto cancelled = [&] { return fill.cancelled && fill.cancelled(); };
    int loaded = 0;
    const auto take = [&] {
        const QImage frame = grabs.TakeFrame(fileName);
        // Null frames are skipped, so `loaded` numbers only the frames delivered, starting at 1.
        if (frame.isNull())
            return;
        ++loaded;
        if (fill.frameLoaded)
            fill.frameLoaded(frame, loaded);
    };

    const int count = grabs.PreviewVideoFrame(1, fileName);
    if (count <= 0 || grabs.LastOpenFailed()) {
        grabs.Finish();
        return 0;
    }
    // For example, depth 2 gives a limit of 90, so a video of 40 frames gives n = 40; the depth is
    // clamped, which keeps the limit between 30 and 180.
    const int n = std::min(count, VideoFramePickerLimit(depth));
    take();
    // Frame 1 was grabbed by the count call above, so the loop starts at 2 and checks for a cancel
    // before each grab.
    for (int k = 2; k <= n && !cancelled(); ++k) {
        grabs.PreviewVideoFrame(k, fileName);
        // A file that went away, a stream that ended or a grab that ran out of
        // time ends the fill; a frame that could not be decoded is skipped.
        if (grabs.LastOpenFailed() || grabs.LastPastEnd() || grabs.LastTimedOut())
            break;
        take();
        if (fill.progress)
            fill.progress(platform::vcl::Round(k * 100.0 / n));
    }
    // Reached after a break, a cancel or the last frame alike, so the temporary files are removed
    // and the grabbers closed.
    grabs.Finish();
    return loaded;
}
