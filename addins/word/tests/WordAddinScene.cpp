/*
 * Builds a throwaway folder-and-registry setup for each add-in test and reads back what the add-in
 * leaves in it. The constructor lays out the install, drag-in, store and document folders under
 * the temporary root. It then places the button pictures, links the chosen library as libPexo.so,
 * records both folders in the registry and points the call-log variable at calls.log. Finally it
 * saves the document and, if asked, loads the add-in into the host. The call log is read as LF
 * lines and link files as CR LF lines, while ScreenPicture and ScreenPattern give the snapshot
 * test a known screen image.
 */
#include "addins/word/tests/WordAddinScene.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "addins/word/AddinSettings.h"
#include "addins/word/ButtonPictures.h"
#include "platform/registry/Registry.h"

namespace fs = std::filesystem;

namespace word_test {

std::string PexoLibraryUnderTest()
{
    // A variable that is set and non-empty overrides the build-time default; an empty value falls
    // back to it.
    if (const char* library = std::getenv("KELVO_WORD_TEST_PEXO"); library && *library)
        return library;
    return KELVO_WORD_TEST_PEXO;
}

std::string AddinLibrary() { return (kelvo::test::BinDir() / "libAuto_Pexo.so").string(); }

WordAddinScene::WordAddinScene(bool loadAddin, const std::string& pexoLibrary)
{
    // `root` is the first member, so its folder already exists when the body runs and every path
    // below is inside it.
    install = (root / "Kelvo Desktop").string();
    dragIn = install + "/Data/Files To Drag In";
    docs = (root / "Docs").string();
    callLog = (root / "calls.log").string();
    fs::create_directories(dragIn);
    fs::create_directories(install + "/Data/Files in System");
    fs::create_directories(docs);
    std::string error;
    if (!addins::word::PlaceButtonPictures(install + "/Programs", &error))
        throw std::runtime_error(error);
    // A symbolic link rather than a copy, so a test can remove or replace libPexo.so without
    // touching the library file it points to.
    fs::create_symlink(pexoLibrary, install + "/libPexo.so");
    SetSetting(addins::word::kInstallDirValue, install);
    SetSetting(addins::word::kDragInDirValue, dragIn);
    // The overwrite flag replaces the value a previous scene in the same process set, so each
    // scene's calls land in its own log.
    setenv("KELVO_PEXO_CALL_LOG", callLog.c_str(), 1);

    host.document.path = docs + "/Plan.doc";
    host.WriteDocumentFile();
    // With `loadAddin` false the host is left without the add-in, and LoadAddin's failure text
    // becomes the exception message.
    if (loadAddin && !host.LoadAddin(AddinLibrary(), &error))
        throw std::runtime_error(error);
}

void WordAddinScene::SetSetting(const std::string& name, const std::string& value)
{
    platform::registry::TRegistry registry(platform::registry::HKEY_CURRENT_USER);
    // A failed open throws, so a test never goes on with a setting silently unwritten.
    if (!registry.OpenKey(addins::word::kSettingsKey, true))
        throw std::runtime_error("cannot open the add-in's key");
    registry.WriteString(name, value);
}

void WordAddinScene::SetNumberSetting(const std::string& name, int value)
{
    platform::registry::TRegistry registry(platform::registry::HKEY_CURRENT_USER);
    if (!registry.OpenKey(addins::word::kSettingsKey, true))
        throw std::runtime_error("cannot open the add-in's key");
    registry.WriteInteger(name, value);
}

void WordAddinScene::RemoveSetting(const std::string& name)
{
    platform::registry::TRegistry registry(platform::registry::HKEY_CURRENT_USER);
    // An unopenable key is ignored, since it already means the value is absent.
    if (registry.OpenKey(addins::word::kSettingsKey, false))
        registry.DeleteValue(name);
}

std::vector<std::string> WordAddinScene::PexoCalls() const
{
    std::vector<std::string> lines;
    if (!fs::exists(callLog))
        return lines;
    const std::string text = kelvo::test::ReadFile(callLog);
    size_t start = 0;
    // Only LF-terminated lines are kept, so a trailing piece without a newline is dropped; "a\nb"
    // yields {"a"}.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

std::vector<std::string> WordAddinScene::LinkFiles() const
{
    std::vector<std::string> names;
    // Sorting makes the result independent of the order the directory lists its entries in.
    for (const auto& entry : fs::directory_iterator(dragIn))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> WordAddinScene::LinkFileLines(const std::string& tileName) const
{
    std::vector<std::string> lines;
    const fs::path file = fs::path(dragIn) / (tileName + ".PEXO");
    if (!fs::exists(file))
        return lines;
    const std::string text = kelvo::test::ReadFile(file);
    size_t start = 0;
    // Only CR LF splits lines; "A\r\nB" yields {"A", "(unterminated) B"}, and a lone LF stays
    // inside its line.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    if (start != text.size())
        lines.push_back("(unterminated) " + text.substr(start));
    return lines;
}

ScreenPicture::ScreenPicture(QImage picture) : picture_(std::move(picture))
{
    setWindowFlags(Qt::FramelessWindowHint);
    // Covering the primary screen means a screen grab shows nothing but the picture.
    setGeometry(QGuiApplication::primaryScreen()->geometry());
}

bool ScreenPicture::ShowAndWait()
{
    show();
    QElapsedTimer waited;
    waited.start();
    // Pumps events in 50 ms slices for up to 30 seconds; `painted_` is set only by paintEvent.
    while (!painted_ && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return painted_;
}

void ScreenPicture::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(0, 0, picture_);
    painted_ = true;
}

QImage ScreenPattern()
{
    QImage image(QGuiApplication::primaryScreen()->geometry().size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256 + y / 256 * 4) * 16));
    return image;
}

}  // namespace word_test
