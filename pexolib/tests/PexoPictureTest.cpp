// The picture exports through libPexo.so and its helper program: cutting
// regions out of bitmap files made by the test, and, on an X11 display of the
// test's own (Xvfb), snapshots of the screen and pictures put on the
// clipboard, read back by a second program as a paste would.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "pexolib/tests/PexoLibrary.h"
#include "pexolib/tests/VirtualDisplay.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using namespace kelvo::test;

namespace {

// A picture whose pixel (x, y) has red x and green y, so that any shift shows.
QImage Gradient(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x, y, 7));
    return picture;
}

QImage LoadBitmap(const fs::path& file)
{
    QImageReader reader(QString::fromStdString(file.string()), "bmp");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

class PexoPictures : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pexo_.Loaded()); }

    std::string SaveGradient(const std::string& name, int width, int height)
    {
        const fs::path path = dir_ / name;
        EXPECT_TRUE(Gradient(width, height).save(QString::fromStdString(path.string()), "BMP"));
        return path.string();
    }

    PexoLibrary pexo_;
    TempDir dir_;
};

}  // namespace

TEST_F(PexoPictures, ExtractRegionCutsTheRectangleFromItsTopLeftCorner)
{
    const std::string source = SaveGradient("source.bmp", 200, 100);
    const std::string target = (dir_ / "cut.bmp").string();
    ASSERT_EQ(pexo_.ExtractRegion(10, 20, 110, 70, source.c_str(), target.c_str()), 1);
    const QImage cut = LoadBitmap(target);
    ASSERT_EQ(cut.size(), QSize(100, 50));
    EXPECT_EQ(cut.pixel(0, 0), qRgb(10, 20, 7));
    EXPECT_EQ(cut.pixel(99, 49), qRgb(109, 69, 7));

    // The whole picture, and a cut written over its own source.
    ASSERT_EQ(pexo_.ExtractRegion(0, 0, 200, 100, source.c_str(), target.c_str()), 1);
    EXPECT_EQ(LoadBitmap(target), Gradient(200, 100).convertToFormat(LoadBitmap(target).format()));
    ASSERT_EQ(pexo_.ExtractRegion(190, 90, 200, 100, source.c_str(), source.c_str()), 1);
    EXPECT_EQ(LoadBitmap(source).size(), QSize(10, 10));
    EXPECT_EQ(LoadBitmap(source).pixel(0, 0), qRgb(190, 90, 7));
}

TEST_F(PexoPictures, ExtractRegionRefusesWhatItCannotCutAndWritesNothing)
{
    const std::string source = SaveGradient("source.bmp", 200, 100);
    const std::string png = (dir_ / "picture.bmp").string();
    ASSERT_TRUE(Gradient(20, 20).save(QString::fromStdString(png), "PNG"));  // not a bitmap, whatever its name
    const std::string text = (dir_ / "text.bmp").string();
    WriteFile(text, "BM but not a picture");
    const std::string target = (dir_ / "cut.bmp").string();
    const std::string noFolder = (dir_ / "no folder" / "cut.bmp").string();
    const struct {
        const char* what;
        int x1, y1, x2, y2;
        std::string source;
        std::string target;
    } cases[] = {
        {"reversed", 110, 70, 10, 20, source, target},
        {"empty", 10, 20, 10, 70, source, target},
        {"negative", -5, 0, 10, 10, source, target},
        {"past the right edge", 150, 10, 201, 20, source, target},
        {"below the bottom", 0, 90, 10, 101, source, target},
        {"missing source", 0, 0, 10, 10, (dir_ / "missing.bmp").string(), target},
        {"PNG source", 0, 0, 10, 10, png, target},
        {"damaged source", 0, 0, 10, 10, text, target},
        {"target folder missing", 0, 0, 10, 10, source, noFolder},
        {"no target", 0, 0, 10, 10, source, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pexo_.ExtractRegion(c.x1, c.y1, c.x2, c.y2, c.source.c_str(), c.target.c_str()), 0) << c.what;
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::exists(dir_ / "no folder"));
    EXPECT_EQ(pexo_.ExtractRegion(0, 0, 10, 10, nullptr, nullptr), 0);
}

TEST_F(PexoPictures, ExtractRegionRefusesABitmapCutShortAndWritesNothing)
{
    const std::string whole = SaveGradient("whole.bmp", 64, 48);
    ASSERT_EQ(fs::file_size(whole), 9270u);  // 54 bytes of headers, 48 rows of 192
    const std::string target = (dir_ / "cut.bmp").string();
    // Cut within the headers, within the pixels, and one byte short.
    for (const std::size_t size : {std::size_t{30}, std::size_t{60}, std::size_t{1000}, std::size_t{4635},
                                   std::size_t{9269}}) {
        SCOPED_TRACE(size);
        const std::string cut = (dir_ / ("cut" + std::to_string(size) + ".bmp")).string();
        WriteFile(cut, ReadFile(whole).substr(0, size));
        EXPECT_EQ(pexo_.ExtractRegion(0, 0, 64, 48, cut.c_str(), target.c_str()), 0);
        EXPECT_EQ(pexo_.ExtractRegion(0, 0, 8, 1, cut.c_str(), target.c_str()), 0);
        EXPECT_FALSE(fs::exists(target));
    }
    // The whole file, and one with bytes after its pixels, are read.
    ASSERT_EQ(pexo_.ExtractRegion(0, 0, 64, 48, whole.c_str(), target.c_str()), 1);
    EXPECT_EQ(LoadBitmap(target).pixel(63, 47), qRgb(63, 47, 7));
    const std::string longer = (dir_ / "longer.bmp").string();
    WriteFile(longer, ReadFile(whole) + "trailing");
    EXPECT_EQ(pexo_.ExtractRegion(0, 0, 64, 48, longer.c_str(), target.c_str()), 1);
}

TEST_F(PexoPictures, WithoutADisplayNothingIsTakenOrCopied)
{
    // The test runs on Qt's offscreen platform: no screen to grab, no
    // clipboard to share.
    ScopedDisplay none("");
    const fs::path target = dir_ / "snap.bmp";
    EXPECT_EQ(pexo_.CreateASnapshot(1, 2, 3, 4, target.c_str()), 0);
    EXPECT_FALSE(fs::exists(target));
    const std::string source = SaveGradient("source.bmp", 20, 20);
    EXPECT_EQ(pexo_.Pexo_CopytoClipboard(source.c_str()), 0);
    EXPECT_EQ(pexo_.Pexo_CopytoClipboard((dir_ / "missing.bmp").c_str()), 0);
    EXPECT_EQ(pexo_.Pexo_CopytoClipboard(nullptr), 0);
    EXPECT_EQ(pexo_.CreateASnapshot(0, 0, 0, 0, nullptr), 0);
}

namespace {

// The tests on a display (Xvfb of 640 x 480), the helper run on Qt's X11
// platform there.
class PexoPicturesOnADisplay : public PexoPictures {
protected:
    void SetUp() override
    {
        if (!display_->Started())
            GTEST_SKIP() << "no X11 display for this test: " << display_->Error();
        PexoPictures::SetUp();
        scoped_ = std::make_unique<ScopedDisplay>(display_->Name());
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    void TearDown() override
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        scoped_.reset();
    }

    // The picture a paste gets from the clipboard now (null when none).
    QImage Paste()
    {
        const fs::path out = dir_ / "pasted.png";
        fs::remove(out);
        QProcess reader;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString::fromStdString(display_->Name()));
        env.insert("QT_QPA_PLATFORM", "xcb");
        reader.setProcessEnvironment(env);
        reader.start(PEXO_TEST_CLIPBOARD, {QString::fromStdString(out.string())});
        EXPECT_TRUE(reader.waitForFinished(60000));
        return reader.exitCode() == 0 ? QImage(QString::fromStdString(out.string())) : QImage();
    }

    VirtualDisplay* display_ = &SharedDisplay();
    std::unique_ptr<ScopedDisplay> scoped_;
};

}  // namespace

TEST_F(PexoPicturesOnADisplay, ASnapshotIsSavedAndLeftOnTheClipboard)
{
    RedWindow red(display_->Name(), 50, 40, 30, 20);
    const fs::path target = dir_ / "Snap 1.bmp";
    ASSERT_EQ(pexo_.CreateASnapshot(0, 0, 0, 0, target.c_str()), 1);
    const QImage snap = LoadBitmap(target);
    ASSERT_EQ(snap.size(), QSize(640, 480));
    EXPECT_EQ(QColor(snap.pixel(60, 50)), QColor(Qt::red));
    EXPECT_NE(QColor(snap.pixel(20, 20)), QColor(Qt::red));
    const QImage pasted = Paste();
    ASSERT_EQ(pasted.size(), QSize(640, 480));
    EXPECT_EQ(QColor(pasted.pixel(60, 50)), QColor(Qt::red));

    // A target that cannot be written: no file, 0.
    const fs::path nowhere = dir_ / "no folder" / "snap.bmp";
    EXPECT_EQ(pexo_.CreateASnapshot(0, 0, 0, 0, nowhere.c_str()), 0);
    EXPECT_FALSE(fs::exists(dir_ / "no folder"));
}

TEST_F(PexoPicturesOnADisplay, ABitmapPutOnTheClipboardReplacesWhatItHeld)
{
    const std::string first = SaveGradient("first.bmp", 30, 20);
    const std::string second = SaveGradient("second.bmp", 40, 10);
    ASSERT_EQ(pexo_.Pexo_CopytoClipboard(first.c_str()), 1);
    QImage pasted = Paste();
    ASSERT_EQ(pasted.size(), QSize(30, 20));
    EXPECT_EQ(pasted.pixel(29, 19), qRgb(29, 19, 7));
    ASSERT_EQ(pexo_.Pexo_CopytoClipboard(second.c_str()), 1);
    pasted = Paste();
    ASSERT_EQ(pasted.size(), QSize(40, 10));
    EXPECT_EQ(pasted.pixel(39, 9), qRgb(39, 9, 7));

    // A bitmap cut short, or a file that is not a bitmap, leaves the clipboard as it was.
    const std::string whole = SaveGradient("whole.bmp", 64, 48);
    for (const std::size_t size : {std::size_t{60}, std::size_t{1000}, std::size_t{4635}}) {
        const std::string cut = (dir_ / ("cut" + std::to_string(size) + ".bmp")).string();
        WriteFile(cut, ReadFile(whole).substr(0, size));
        EXPECT_EQ(pexo_.Pexo_CopytoClipboard(cut.c_str()), 0) << size;
    }
    EXPECT_EQ(Paste().size(), QSize(40, 10));
    const std::string png = (dir_ / "picture.bmp").string();
    ASSERT_TRUE(Gradient(5, 5).save(QString::fromStdString(png), "PNG"));
    EXPECT_EQ(pexo_.Pexo_CopytoClipboard(png.c_str()), 0);
    EXPECT_EQ(pexo_.Pexo_CopytoClipboard((dir_ / "missing.bmp").c_str()), 0);
    EXPECT_EQ(Paste().size(), QSize(40, 10));
}
