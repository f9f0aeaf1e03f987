// Frames of real videos made by the tests with FFmpeg's encoders: the frame
// grabber, the grabs by extension with their frame files and counts, the
// chooser's fill and the worker queue that delivers frames and thumbnails.
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>
#include <vector>

#include "desktop/store/FrameGrabber.h"
#include "desktop/store/JpegFile.h"
#include "desktop/store/MediaPreviewQueue.h"
#include "desktop/store/MediaPreviews.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VideoMaker.h"
#include "tests/support/Wait.h"

namespace fs = std::filesystem;
using kelvo::test::FilesIn;
using kelvo::test::FrameGrey;
using kelvo::test::MakeVideo;
using kelvo::test::TempDir;
using kelvo::test::VideoKind;

namespace {

// A deadline 30 seconds ahead, long enough that opening and decoding the small test videos finish
// before it.
auto Later() { return TFrameGrabber::Clock::now() + std::chrono::seconds(30); }

// The grey level of the picture's middle.
int MiddleGrey(const QImage& picture) { return qGray(picture.pixel(picture.width() / 2, picture.height() / 2)); }

::testing::AssertionResult IsFrame(const QImage& picture, int index)
{
    // A null picture means the grab gave no frame at all.
    if (picture.isNull())
        return ::testing::AssertionFailure() << "no picture for frame " << index;
    const int grey = MiddleGrey(picture);
    // Allows up to 6 grey levels of difference from the level FrameGrey gives for that frame
    // index.
    if (std::abs(grey - FrameGrey(index)) > 6)
        return ::testing::AssertionFailure() << "grey " << grey << " is not frame " << index << "'s " << FrameGrey(index);
    return ::testing::AssertionSuccess();
}

class MediaPreviewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The thumbnail folder is created empty for each test; many tests check that it is still
        // empty afterwards.
        fs::create_directories(temp.path() / "Thumbnails");
        // The trailing slash is needed because file names are appended directly, as in thumbnails
        // + "77.jpg".
        thumbnails = (temp.path() / "Thumbnails").string() + "/";
        avi = (temp.path() / "ten.avi").string();
        mpeg = (temp.path() / "ten.mpg").string();
        // Both videos have ten frames, numbered 0 to 9; ASSERT here stops the test when the
        // encoder cannot make them.
        ASSERT_TRUE(MakeVideo(avi, VideoKind::Avi, 10));
        ASSERT_TRUE(MakeVideo(mpeg, VideoKind::Mpeg, 10));
    }

    std::string Other(const std::string& name, VideoKind kind, int frames)
    {
        const std::string file = (temp.path() / name).string();
        // EXPECT rather than ASSERT, so the test keeps going and fails on the checks that follow.
        EXPECT_TRUE(MakeVideo(file, kind, frames));
        return file;
    }

    std::string Junk(const std::string& name)
    {
        const std::string file = (temp.path() / name).string();
        // Text written under a video extension, so that the extension alone does not make a file a
        // video.
        std::ofstream(file) << "this is no video at all";
        return file;
    }

    TempDir temp;
    std::string thumbnails;
    std::string avi;
    std::string mpeg;
    std::vector<std::string> logLines;  // the lines a queue gave its log
};

// ----- The frame grabber -----

TEST_F(MediaPreviewsTest, GrabberCountsAndDecodesEveryFrameExactly)
{
    for (const std::string& file : {avi, mpeg}) {
        SCOPED_TRACE(file);
        auto grabber = MakeFrameGrabber();
        ASSERT_TRUE(grabber->Open(file, Later()));
        // Each grabber is opened fresh, so the count comes from that file alone.
        EXPECT_EQ(grabber->FrameCount(), 10);
        for (int i = 0; i < 10; ++i) {
            QImage frame;
            ASSERT_EQ(grabber->Frame(i, frame, Later()), TFrameGrab::Frame) << i;
            EXPECT_EQ(frame.size(), QSize(64, 48));
            EXPECT_TRUE(IsFrame(frame, i));
        }
        QImage past;
        // Index 10 equals the frame count, so the grab reports PastEnd and leaves the image null.
        EXPECT_EQ(grabber->Frame(10, past, Later()), TFrameGrab::PastEnd);
        EXPECT_TRUE(past.isNull());
        // Back to an earlier frame, and forward past skipped ones.
        QImage again;
        // Asking for frame 3 after frame 9 checks seeking backwards; asking for 8 after 3 checks
        // that the skipped frames in between are not returned instead.
        ASSERT_EQ(grabber->Frame(3, again, Later()), TFrameGrab::Frame);
        EXPECT_TRUE(IsFrame(again, 3));
        ASSERT_EQ(grabber->Frame(8, again, Later()), TFrameGrab::Frame);
        EXPECT_TRUE(IsFrame(again, 8));
    }
}

TEST_F(MediaPreviewsTest, GrabberRefusesWhatIsNoVideo)
{
    const std::string truncated = (temp.path() / "cut.avi").string();
    {
        std::ifstream in(avi, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Only the first 100 bytes are kept, so the header starts but no full frame follows.
        std::ofstream(truncated, std::ios::binary) << bytes.substr(0, 100);
    }
    // The list also covers a missing file and a directory, and each must leave the grabber closed
    // with a frame count of 0.
    for (const std::string& file : {(temp.path() / "missing.avi").string(), Junk("junk.avi"), truncated, thumbnails}) {
        SCOPED_TRACE(file);
        auto grabber = MakeFrameGrabber();
        EXPECT_FALSE(grabber->Open(file, Later()));
        EXPECT_FALSE(grabber->IsOpen());
        EXPECT_EQ(grabber->FrameCount(), 0);
        QImage frame;
        EXPECT_EQ(grabber->Frame(0, frame, Later()), TFrameGrab::NotOpen);
    }
}

TEST_F(MediaPreviewsTest, GrabberStopsAtItsDeadline)
{
    auto grabber = MakeFrameGrabber();
    // A deadline already in the past makes Open fail even on a good file.
    EXPECT_FALSE(grabber->Open(avi, TFrameGrabber::Clock::now() - std::chrono::seconds(1)));
    ASSERT_TRUE(grabber->Open(avi, Later()));
    QImage frame;
    // A past deadline on Frame gives TimedOut and leaves the image null.
    EXPECT_EQ(grabber->Frame(5, frame, TFrameGrabber::Clock::now() - std::chrono::seconds(1)), TFrameGrab::TimedOut);
    EXPECT_TRUE(frame.isNull());
}

// ----- Grabs by extension -----

TEST_F(MediaPreviewsTest, AviGrabGivesTheLastFrameNumberAndClampsToIt)
{
    TVideoFrameGrabs grabs(thumbnails, [](const std::string&) {});
    // For an AVI the result is the last frame number (count − 1 = 9), not the frame count.
    EXPECT_EQ(grabs.PreviewVideoFrame(4, avi), 9);
    EXPECT_EQ(grabs.FrameFile(avi), grabs.AviFrameFile());
    EXPECT_TRUE(fs::exists(grabs.AviFrameFile()));
    EXPECT_TRUE(IsFrame(grabs.TakeFrame(avi), 4));
    // TakeFrame loads the frame file and then deletes it, so the next grab starts from nothing.
    EXPECT_FALSE(fs::exists(grabs.AviFrameFile()));
    // A frame past the end gives the last one.
    EXPECT_EQ(grabs.GrabAviFrame(50, avi), 9);
    EXPECT_TRUE(IsFrame(grabs.TakeFrame(avi), 9));
}

TEST_F(MediaPreviewsTest, MovieGrabGivesTheFrameCountLogsAndNoFramePastTheEnd)
{
    std::vector<std::string> log;
    TVideoFrameGrabs grabs(thumbnails, [&](const std::string& line) { log.push_back(line); });
    // For a movie the result is the frame count, 10, and each grab logs one line naming the file.
    EXPECT_EQ(grabs.PreviewVideoFrame(2, mpeg), 10);
    EXPECT_EQ(log, std::vector<std::string>{"Building Video Preview: " + mpeg});
    EXPECT_EQ(grabs.FrameFile(mpeg), grabs.MovieFrameFile());
    EXPECT_TRUE(IsFrame(grabs.TakeFrame(mpeg), 2));
    EXPECT_FALSE(grabs.Capture().FrameCaptureBusy);
    EXPECT_EQ(grabs.Capture().CaptureFrameCount, 10);

    // Asking for frame 10 still returns the count, but it sets LastPastEnd and writes no frame
    // file.
    EXPECT_EQ(grabs.GrabMovieFrame(10, mpeg), 10);
    EXPECT_TRUE(grabs.LastPastEnd());
    EXPECT_FALSE(fs::exists(grabs.MovieFrameFile()));
    EXPECT_TRUE(grabs.TakeFrame(mpeg).isNull());
}

TEST_F(MediaPreviewsTest, OtherExtensionsAndMissingFilesGiveNothing)
{
    // A real MPEG copied under the .mpa extension; like the other cases, it must give 0 and no
    // frame.
    const std::string renamed = (temp.path() / "ten.mpa").string();
    fs::copy_file(mpeg, renamed);
    struct Case {
        std::string file;
    } cases[] = {{renamed},
                 {(temp.path() / "ten.M1V").string()},
                 {(temp.path() / "ten.wm").string()},
                 {(temp.path() / "gone.avi").string()},
                 {(temp.path() / "gone.MPG").string()},
                 {Junk("noise.wmv")},
                 {""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TVideoFrameGrabs grabs(thumbnails, [](const std::string&) {});
        EXPECT_EQ(grabs.PreviewVideoFrame(1, c.file), 0);
        EXPECT_TRUE(grabs.TakeFrame(c.file).isNull());
        // After Finish the thumbnail folder must hold no leftover frame file from any case.
        grabs.Finish();
        EXPECT_TRUE(FilesIn(thumbnails).empty());
    }
}

TEST_F(MediaPreviewsTest, FrameFilesArePrivateToEachGrabber)
{
    TVideoFrameGrabs first(thumbnails, [](const std::string&) {});
    TVideoFrameGrabs second(thumbnails, [](const std::string&) {});
    EXPECT_NE(first.AviFrameFile(), second.AviFrameFile());
    EXPECT_NE(first.MovieFrameFile(), second.MovieFrameFile());
    // Frame file names differ per grabber object and contain the process id, so two grabbers
    // sharing one folder do not overwrite each other's frames.
    EXPECT_NE(first.AviFrameFile().find(std::to_string(::getpid())), std::string::npos);
    first.PreviewVideoFrame(3, avi);
    second.PreviewVideoFrame(6, avi);
    EXPECT_TRUE(IsFrame(first.TakeFrame(avi), 3));
    EXPECT_TRUE(IsFrame(second.TakeFrame(avi), 6));
}

// The capture's player events, driven by a player that runs out of time or fails.
class StubPlayer : public TFrameGrabber {
public:
    // Open always succeeds and reports 25 frames while open, and every Frame call gives the fixed
    // result, so a test can force a failure.
    explicit StubPlayer(TFrameGrab result) : result_(result) {}
    bool Open(const std::string& file, Clock::time_point) override
    {
        file_ = file;
        open_ = true;
        return true;
    }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    const std::string& FileName() const override { return file_; }
    int FrameCount() const override { return open_ ? 25 : 0; }
    TFrameGrab Frame(int, QImage&, Clock::time_point) override { return result_; }

private:
    TFrameGrab result_;
    std::string file_;
    bool open_ = false;
};

TEST_F(MediaPreviewsTest, CaptureEndsWithoutAFrameWhenThePlayerFails)
{
    for (TFrameGrab result : {TFrameGrab::TimedOut, TFrameGrab::Undecodable}) {
        TMPEGCapture capture(std::make_unique<StubPlayer>(result));
        capture.FrameCaptureBusy = true;
        capture.Capture(mpeg, 3, Later());
        EXPECT_FALSE(capture.FrameCaptureBusy);
        // A failed frame still clears the busy flag and resets the open state to 0, while the
        // frame count taken from the player remains 25.
        EXPECT_EQ(capture.CaptureOpenState, 0);
        EXPECT_EQ(capture.CaptureFrameCount, 25);
        EXPECT_TRUE(capture.CapturedFrame.isNull());
    }
    // An open state other than "open" ends the capture.
    TMPEGCapture capture(std::make_unique<StubPlayer>(TFrameGrab::Frame));
    capture.FrameCaptureBusy = true;
    // Any open state other than "open" ends the capture in the same way as a failed frame.
    capture.MPEGMovieOpenStateChange(2);
    EXPECT_FALSE(capture.FrameCaptureBusy);
    EXPECT_EQ(capture.CaptureOpenState, 0);
}

// ----- Filling the chooser -----

struct Filled {
    std::vector<int> numbers;
    std::vector<int> greys;
    std::vector<int> progress;
};

// The callbacks capture filled by reference, so they must not outlive this call; FillVideoFrames
// does its work before filled is returned.
Filled Fill(TVideoFrameGrabs& grabs, const std::string& file, int depth, std::function<bool()> cancelled = {})
{
    Filled filled;
    TVideoFramesFill fill;
    fill.frameLoaded = [&](const QImage& frame, int number) {
        filled.numbers.push_back(number);
        filled.greys.push_back(MiddleGrey(frame));
    };
    fill.progress = [&](int percent) { filled.progress.push_back(percent); };
    fill.cancelled = std::move(cancelled);
    FillVideoFrames(grabs, file, depth, fill);
    return filled;
}

TEST_F(MediaPreviewsTest, FillListsFramesOneToNineAndLeavesNoFrameFile)
{
    for (const std::string& file : {avi, mpeg}) {
        SCOPED_TRACE(file);
        TVideoFrameGrabs grabs(thumbnails, [](const std::string&) {});
        const Filled filled = Fill(grabs, file, 0);
        // Frame 0 is skipped, so a ten-frame video gives items 1 to 9.
        EXPECT_EQ(filled.numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        // Frame 0 is never shown: item k is frame k.
        ASSERT_EQ(filled.greys.size(), 9u);
        for (int k = 1; k <= 9; ++k)
            EXPECT_NEAR(filled.greys[k - 1], FrameGrey(k), 6) << k;
        ASSERT_FALSE(filled.progress.empty());
        // The last progress value differs by format: 100 for the AVI and 90 for the MPEG.
        EXPECT_EQ(filled.progress.back(), file == avi ? 100 : 90);
        EXPECT_TRUE(FilesIn(thumbnails).empty());
    }
}

TEST_F(MediaPreviewsTest, FillStopsAtTheDepthsLimit)
{
    const std::string longer = Other("long.avi", VideoKind::Avi, 45);
    // The limit is 30 · (depth + 1): 0 gives 30, 1 gives 60 and 5 gives 180.
    EXPECT_EQ(VideoFramePickerLimit(0), 30);
    EXPECT_EQ(VideoFramePickerLimit(1), 60);
    EXPECT_EQ(VideoFramePickerLimit(5), 180);
    TVideoFrameGrabs grabs(thumbnails, [](const std::string&) {});
    EXPECT_EQ(Fill(grabs, longer, 0).numbers.size(), 30u);
    // At depth 1 the limit of 60 is above the 45 frames, so every frame but frame 0 is listed,
    // giving 44.
    EXPECT_EQ(Fill(grabs, longer, 1).numbers.size(), 44u);
}

TEST_F(MediaPreviewsTest, FillOfNothingEndsAtOnceAndEmpty)
{
    const std::string renamed = (temp.path() / "clip.MPA").string();
    fs::copy_file(avi, renamed);
    for (const std::string& file : {renamed, (temp.path() / "gone.avi").string(), Junk("junk.mpg")}) {
        SCOPED_TRACE(file);
        TVideoFrameGrabs grabs(thumbnails, [](const std::string&) {});
        const auto start = std::chrono::steady_clock::now();
        const Filled filled = Fill(grabs, file, 5);
        EXPECT_TRUE(filled.numbers.empty());
        EXPECT_TRUE(filled.progress.empty());
        // Files that give no frames must end quickly, without waiting on a deadline.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_TRUE(FilesIn(thumbnails).empty());
    }
}

TEST_F(MediaPreviewsTest, CancelledFillStopsBeforeTheNextFrame)
{
    TVideoFrameGrabs grabs(thumbnails, [](const std::string&) {});
    int asked = 0;
    // The fourth call returns true, and four frames still arrive, so the cancellation check
    // follows each delivered frame.
    const Filled filled = Fill(grabs, avi, 0, [&] { return ++asked > 3; });
    EXPECT_EQ(filled.numbers, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(FilesIn(thumbnails).empty());
}

// ----- The worker queue -----

TEST_F(MediaPreviewsTest, QueueDeliversFramesAndRefusesASecondFill)
{
    TMediaPreviewQueue queue([this] { return thumbnails; }, [this](const std::string& line) { logLines.push_back(line); });
    QSignalSpy frames(&queue, &TMediaPreviewQueue::FrameLoaded);
    QSignalSpy finished(&queue, &TMediaPreviewQueue::FillFinished);
    // The fill runs on the queue's worker; a second fill is refused while Filling is true.
    ASSERT_TRUE(queue.FillVideoFramePicker(mpeg, 0));
    EXPECT_TRUE(queue.Filling());
    EXPECT_FALSE(queue.FillVideoFramePicker(avi, 0));
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return finished.count() == 1; }));
    EXPECT_FALSE(queue.Filling());
    // The first FillFinished argument is the number of frames delivered (9), and the second is
    // false here.
    EXPECT_EQ(finished.at(0).at(0).toInt(), 9);
    EXPECT_FALSE(finished.at(0).at(1).toBool());
    ASSERT_EQ(frames.count(), 9);
    EXPECT_EQ(frames.at(8).at(1).toInt(), 9);
    EXPECT_TRUE(IsFrame(frames.at(8).at(0).value<QImage>(), 9));
    // The movie grabs' log lines reached the log on this thread: frames 1 to
    // 10, the last of which is past the end.
    int previews = 0;
    for (const std::string& line : logLines)
        previews += line == "Building Video Preview: " + mpeg;
    EXPECT_EQ(previews, 10);
    EXPECT_TRUE(FilesIn(thumbnails).empty());
}

TEST_F(MediaPreviewsTest, QueueMakesAndSavesVideoThumbnails)
{
    TMediaPreviewQueue queue([this] { return thumbnails; }, [this](const std::string& line) { logLines.push_back(line); });
    QSignalSpy changed(&queue, &TMediaPreviewQueue::TileThumbnailChanged);
    const std::string wide = Other("wide.mpg", VideoKind::Mpeg, 4);
    // The 64×48 AVI is scaled to a 200-pixel width, 48·200/64 = 150, and the middle grey matches
    // frame 1.
    queue.MakeVideoThumbnail(77, avi);
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return changed.count() == 1; }));
    EXPECT_EQ(changed.at(0).at(0).toInt(), 77);
    const QImage made = LoadJpegFile(thumbnails + "77.jpg");
    EXPECT_EQ(made.size(), QSize(200, 150));
    EXPECT_NEAR(MiddleGrey(made), FrameGrey(1), 8);
    EXPECT_EQ(logLines, std::vector<std::string>{"Building Thumbnail: 77.jpg"});
    // An existing thumbnail is kept; a video that gives no frame makes none.
    queue.MakeVideoThumbnail(77, wide);
    queue.MakeVideoThumbnail(78, (temp.path() / "gone.avi").string());
    // WaitIdle lets the worker finish, and processEvents delivers any signal it queued, so a count
    // of 1 proves that neither later call emitted.
    queue.WaitIdle();
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(fs::exists(thumbnails + "78.jpg"));

    QImage tall(30, 90, QImage::Format_RGB32);
    tall.fill(Qt::darkGreen);
    // Saving runs on this thread and emits at once; 30×90 scaled to a height of 200 gives
    // 30·200/90 ≈ 66.7, stored as 66.
    ASSERT_TRUE(queue.SaveVideoFrameThumbnail(79, tall));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(LoadJpegFile(thumbnails + "79.jpg").size(), QSize(66, 200));
    EXPECT_EQ(FilesIn(thumbnails).size(), 2u);
}

TEST_F(MediaPreviewsTest, QueueGoneWhileFillingEndsCleanly)
{
    const std::string longer = Other("long.avi", VideoKind::Avi, 120);
    {
        TMediaPreviewQueue queue([this] { return thumbnails; }, [this](const std::string& line) { logLines.push_back(line); });
        // A 120-frame video at depth 5 (limit 180) is still filling when the queue is destroyed at
        // the end of this block.
        ASSERT_TRUE(queue.FillVideoFramePicker(longer, 5));
    }
    // processEvents delivers anything the worker posted before the queue was destroyed; no frame
    // file may be left behind.
    QCoreApplication::processEvents();
    EXPECT_TRUE(FilesIn(thumbnails).empty());
}

}  // namespace
