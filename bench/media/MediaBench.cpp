// Filling the video-frame chooser with 90 frames (the depth "90 frames") of a
// 640 x 480 video of 100 frames, from asking the media-preview queue to the
// last frame delivered on the window's thread: an AVI (MPEG-4) and an MPEG
// program stream (MPEG-1 with B-frames). Goal: under 3 s.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "desktop/store/MediaPreviewQueue.h"
#include "tests/support/VideoMaker.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDepth90 = 2;  // 2 x 30 + 30 frames

// Makes both test videos, 100 frames at 640 x 480, in one folder per process, and ends the process
// if either cannot be made, so no benchmark runs without its file.
class Videos {
public:
    Videos() : folder_(fs::temp_directory_path() / ("kelvo-media-bench-" + std::to_string(::getpid())))
    {
        fs::create_directories(folder_ / "Thumbnails");
        for (auto kind : {kelvo::test::VideoKind::Avi, kelvo::test::VideoKind::Mpeg})
            if (!kelvo::test::MakeVideo(File(kind), kind, 100, 640, 480)) {
                std::fprintf(stderr, "could not make the video\n");
                std::exit(1);
            }
    }
    ~Videos()
    {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    std::string File(kelvo::test::VideoKind kind) const
    {
        return (folder_ / (kind == kelvo::test::VideoKind::Avi ? "film.avi" : "film.mpg")).string();
    }
    std::string Thumbnails() const { return (folder_ / "Thumbnails").string() + "/"; }

private:
    fs::path folder_;
};

// A function-local static: the videos are made once, on first use, shared by both benchmarks, and
// their folder is removed at program exit.
const Videos& TheVideos()
{
    static Videos videos;
    return videos;
}

void FillPicker(benchmark::State& state, kelvo::test::VideoKind kind)
{
    const Videos& videos = TheVideos();
    // The queue's thumbnail folder comes from this callback, which returns the folder path with
    // its trailing slash.
    TMediaPreviewQueue queue([&] { return videos.Thumbnails(); }, {});
    int frames = 0;
    for (auto _ : state) {
        frames = 0;
        bool done = false;
        // Connected again on each turn and cut below, so one count and one done flag serve each
        // run.
        QObject::connect(&queue, &TMediaPreviewQueue::FrameLoaded, &queue, [&](const QImage&, int) { ++frames; });
        QObject::connect(&queue, &TMediaPreviewQueue::FillFinished, &queue, [&] { done = true; });
        queue.FillVideoFramePicker(videos.File(kind), kDepth90);
        // Frames are delivered as events on this thread, so running events here is what brings
        // them; the loop ends only on FillFinished.
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Without this, the next turn's lambdas would add to these, and each frame would count
        // more than once.
        queue.disconnect(&queue);
    }
    // Only the last run's count is left to report and check.
    state.counters["frames"] = frames;
    if (frames != 90)
        state.SkipWithError("the chooser did not get 90 frames");
}

void BM_FillVideoFramePickerAvi(benchmark::State& state) { FillPicker(state, kelvo::test::VideoKind::Avi); }
void BM_FillVideoFramePickerMpeg(benchmark::State& state) { FillPicker(state, kelvo::test::VideoKind::Mpeg); }

}  // namespace

BENCHMARK(BM_FillVideoFramePickerAvi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FillVideoFramePickerMpeg)->Unit(benchmark::kMillisecond)->Iterations(3);
