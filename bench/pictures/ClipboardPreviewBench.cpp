// The working files a "Change Preview Image" submenu writes when it opens
// ("Default2.jpg" and the squared "Default2.bmp"), for screen captures of
// the usual sizes and for a picture past the 4096 cap. They are written on a
// worker thread; this is the longest a clipboard command can wait for them
// after the submenu opened. Goal: a full-HD capture under 200 ms, and a
// picture past the cap bounded (about a second) rather than growing with it.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <filesystem>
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

void BM_ClipboardWorkingFiles(benchmark::State& state)
{
    StartFolder folder;
    const QImage picture = Capture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        if (!WriteClipboardWorkingFiles(*folder.desk, picture))
            state.SkipWithError("the working files were not written");
}
BENCHMARK(BM_ClipboardWorkingFiles)
    ->Args({1024, 768})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Args({8192, 4096})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
