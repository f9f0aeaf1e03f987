// Thumbnails (longest side 200) of 200 JPEG pictures of 1600 x 1200 made in
// one pass, as the spill lines and drops make them. Goal: under 2 s, and at
// most 1.5 times its floor, measured in turns with it in the same run:
// libjpeg's scaled decode of the same 200 pictures (the least a thumbnail
// of a JPEG picture takes: its pixels read at the smallest scale that still
// gives the longest side 200), written nowhere.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <filesystem>
#include <functional>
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

// The floor: each picture decoded by libjpeg at the smallest of its scales
// (1/8, 1/4, 1/2) whose longest side still reaches 200. The pixels decoded.
long ScaledDecode(const std::string& file)
{
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in)
        return 0;
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, in);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    const unsigned longest = std::max(info.image_width, info.image_height);
    for (const unsigned denom : {8u, 4u, 2u}) {
        if ((longest + denom - 1) / denom >= 200u) {
            info.scale_num = 1;
            info.scale_denom = denom;
            break;
        }
    }
    jpeg_start_decompress(&info);
    std::vector<unsigned char> row(static_cast<std::size_t>(info.output_width) * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW at = row.data();
        jpeg_read_scanlines(&info, &at, 1);
    }
    const long pixels = static_cast<long>(info.output_width) * static_cast<long>(info.output_height);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(in);
    return pixels;
}

double SecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ThumbnailsOf200Pictures(benchmark::State& state)
{
    PictureFolder folder;
    double program = 0;
    double floor = 0;
    for (auto _ : state) {
        int made = 0;
        long pixels = 0;
        // The floor and the program in turns, so that both meet the same load.
        floor += SecondsOf([&] {
            for (int i = 0; i < kPictures; ++i)
                pixels += ScaledDecode(folder.File(i));
        });
        const double took = SecondsOf([&] {
            for (int i = 0; i < kPictures; ++i)
                made += MakeJpegThumbnailOfFile(*folder.desk, folder.File(i),
                                                folder.desk->ThumbnailsFolder + std::to_string(i + 1) + ".jpg", 200);
        });
        program += took;
        state.SetIterationTime(took);
        if (made != kPictures || pixels == 0)
            state.SkipWithError("a thumbnail was not made");
        folder.desk->ActivityLogLines.clear();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["pictures"] = kPictures;
    state.counters["program_ms"] = program * 1e3 / n;
    state.counters["floor_ms"] = floor * 1e3 / n;
    state.counters["ratio"] = program / floor;
    std::printf("200 thumbnails: %.0f ms, floor (libjpeg's scaled decode) %.0f ms, ratio %.2f (goal at most 1.5)\n",
                program * 1e3 / n, floor * 1e3 / n, program / floor);
}
BENCHMARK(BM_ThumbnailsOf200Pictures)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

}  // namespace
