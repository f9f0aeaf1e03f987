// The working files a "Change Preview Image" submenu writes when it opens
// ("Default2.jpg" and the squared "Default2.bmp"), for screen captures of
// the usual sizes and for a picture past the 4096 cap. They are written on a
// worker thread; this is the longest a clipboard command can wait for them
// after the submenu opened. Goal: a full-HD capture under 200 ms, and a
// picture past the cap bounded (about a second) rather than growing with it.
// Beside it, measured in turns with it in the same run, its floor: the same
// two files made plainly with QImage (the picture scaled into the square
// with QImage::scaled, both written with QImage::save, the JPEG at the
// program's quality of 90); goal: at most 1.5 times the floor.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "desktop/store/Desktop.h"
#include "desktop/store/PreviewPictures.h"
#include "platform/db/Session.h"

namespace fs = std::filesystem;

namespace {

struct StartFolder {
    StartFolder()
    {
        root = fs::temp_directory_path() / ("kelvo-clipboard-bench-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        session.SetInstallRoot(root.string());
        session.SetPrivateDir((root / "private").string());
        desk = std::make_unique<TDesktop>(session);
        desk->SetStartFolder(root.string());
        fs::create_directories(desk->ThumbnailsFolder);
    }
    ~StartFolder() { fs::remove_all(root); }

    fs::path root;
    platform::db::TSession session;
    std::unique_ptr<TDesktop> desk;
};

QImage Capture(int w, int h)
{
    QImage picture(w, h, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, w, h);
    gradient.setColorAt(0, QColor(30, 90, 200));
    gradient.setColorAt(1, QColor(240, 220, 120));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(Qt::black);
    for (int y = 0; y < h; y += 24)
        painter.drawText(10, y + 16, "Kelvo Desktop screen capture line");
    return picture;
}

// The floor: the squared picture (the picture scaled to fit a square 16
// pixels wider than its longest side, centred) and the picture itself,
// written as a bitmap and a JPEG file with Qt's own writers.
bool PlainWorkingFiles(const std::string& folder, const QImage& picture)
{
    const int longest = std::max(picture.width(), picture.height());
    const int side = longest + 16;
    const QImage scaled = picture.scaled(QSize(side, side), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage square(side, side, QImage::Format_RGB32);
    square.fill(Qt::white);
    QPainter painter(&square);
    painter.drawImage((side - scaled.width()) / 2, (side - scaled.height()) / 2, scaled);
    painter.end();
    return square.save(QString::fromStdString(folder + "Plain2.bmp"), "BMP")
           && picture.save(QString::fromStdString(folder + "Plain2.jpg"), "JPG", 90);
}

double SecondsOf(const std::function<bool()>& work, bool& ok)
{
    const auto start = std::chrono::steady_clock::now();
    ok = work() && ok;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ClipboardWorkingFiles(benchmark::State& state)
{
    StartFolder folder;
    const QImage picture = Capture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    double program = 0;
    double floor = 0;
    for (auto _ : state) {
        bool ok = true;
        // The floor and the program in turns, so that both meet the same load.
        floor += SecondsOf([&] { return PlainWorkingFiles(folder.desk->ThumbnailsFolder, picture); }, ok);
        const double took = SecondsOf([&] { return WriteClipboardWorkingFiles(*folder.desk, picture); }, ok);
        program += took;
        state.SetIterationTime(took);
        if (!ok)
            state.SkipWithError("the working files were not written");
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["program_ms"] = program * 1e3 / n;
    state.counters["floor_ms"] = floor * 1e3 / n;
    state.counters["ratio"] = program / floor;
    std::printf("%lld x %lld: %.0f ms, floor (a plain QImage scale and QImage's writers) %.0f ms, ratio %.2f (goal at most 1.5)\n",
                static_cast<long long>(state.range(0)), static_cast<long long>(state.range(1)), program * 1e3 / n,
                floor * 1e3 / n, program / floor);
}
BENCHMARK(BM_ClipboardWorkingFiles)
    ->Args({1024, 768})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Args({8192, 4096})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace
