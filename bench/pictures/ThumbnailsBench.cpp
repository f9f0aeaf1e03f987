// Thumbnails (longest side 200) of 200 JPEG pictures of 1600 x 1200 made in
// one pass, as the spill lines and drops make them. Goal: under 2 s.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/JpegFile.h"
#include "desktop/store/Thumbnails.h"
#include "platform/db/Session.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPictures = 200;

// A temp start folder with 200 different photo-like pictures of 1600 x 1200.
struct PictureFolder {
    PictureFolder()
    {
        root = fs::temp_directory_path() / ("kelvo-thumbnails-bench-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Pictures");
        session.SetInstallRoot(root.string());
        session.SetPrivateDir((root / "private").string());
        desk = std::make_unique<TDesktop>(session);
        desk->SetStartFolder(root.string());
        fs::create_directories(desk->ThumbnailsFolder);
        for (int i = 0; i < kPictures; ++i) {
            QImage picture(1600, 1200, QImage::Format_RGB32);
            QPainter painter(&picture);
            QLinearGradient gradient(0, 0, 1600, 1200);
            gradient.setColorAt(0, QColor::fromHsv((i * 37) % 360, 200, 220));
            gradient.setColorAt(1, QColor::fromHsv((i * 91) % 360, 160, 90));
            painter.fillRect(picture.rect(), gradient);
            painter.setPen(Qt::white);
            for (int y = 0; y < 1200; y += 40)
                painter.drawLine(0, y, 1600, (y * 7 + i) % 1200);
            painter.end();
            SaveJpegFile(picture, File(i));
        }
    }
    ~PictureFolder() { fs::remove_all(root); }

    std::string File(int i) const { return (root / "Pictures" / ("photo" + std::to_string(i) + ".jpg")).string(); }

    fs::path root;
    platform::db::TSession session;
    std::unique_ptr<TDesktop> desk;
};

void BM_ThumbnailsOf200Pictures(benchmark::State& state)
{
    PictureFolder folder;
    for (auto _ : state) {
        int made = 0;
        for (int i = 0; i < kPictures; ++i)
            made += MakeJpegThumbnailOfFile(*folder.desk, folder.File(i),
                                            folder.desk->ThumbnailsFolder + std::to_string(i + 1) + ".jpg", 200);
        if (made != kPictures)
            state.SkipWithError("a thumbnail was not made");
        folder.desk->ActivityLogLines.clear();
    }
    state.counters["pictures"] = kPictures;
}
BENCHMARK(BM_ThumbnailsOf200Pictures)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
