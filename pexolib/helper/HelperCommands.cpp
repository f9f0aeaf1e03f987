#include "pexolib/helper/HelperCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "pexolib/HelperProtocol.h"
#include "pexolib/helper/FittedMessageBox.h"
#include "platform/clipboard/QtClipboard.h"
#include "platform/paths/LimitedRead.h"
#include "platform/screen/QtScreenCapture.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/vcl/WindowlessDialogs.h"

namespace pexo::helper {
namespace {

using platform::vcl::Buttons;
using platform::vcl::Icon;

bool ParseInt(const char* text, int& value)
{
    try {
        std::size_t used = 0;
        value = std::stoi(text, &used);
        return used == std::string(text).size();
    } catch (...) {
        return false;
    }
}

// The whole standard input.
std::string ReadInput()
{
    std::string input;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        input.append(buffer, static_cast<std::size_t>(n));
    }
    return input;
}

// message <icon> <buttons> <topmost>, the caption, a NUL and the text on the input
int ShowMessage(int argc, char** argv)
{
    int icon = 0;
    int buttons = 0;
    if (argc != 5 || !ParseInt(argv[2], icon) || icon < static_cast<int>(Icon::None)
        || icon > static_cast<int>(Icon::Question) || !ParseInt(argv[3], buttons)
        || buttons < static_cast<int>(Buttons::Ok) || buttons > static_cast<int>(Buttons::YesCancel))
        return kUsage;
    const std::string input = ReadInput();
    const std::size_t end = input.find('\0');
    if (end == std::string::npos)
        return kUsage;
    platform::vcl::MessageRequest request;
    request.icon = static_cast<Icon>(icon);
    request.buttons = static_cast<Buttons>(buttons);
    request.topmost = std::string(argv[4]) == "1";
    request.caption = input.substr(0, end);
    request.text = input.substr(end + 1);
    // A test that drives a program without a person gets the message in its log.
    std::unique_ptr<platform::vcl::ScriptedDialogs> scripted = platform::vcl::ScriptedDialogs::FromEnvironment();
    if (scripted)
        return kAnswerBase + static_cast<int>(scripted->Message(request));
    // Qt sees the program name only.
    int qtArgc = 1;
    platform::vcl::WindowlessDialogs windowless(qtArgc, argv);
    if (!platform::vcl::WindowlessDialogs::DisplayAvailable())
        return kAnswerBase + static_cast<int>(windowless.Message(request));
    // A box that would outgrow the screen scrolls its text instead.
    std::unique_ptr<QApplication> app;
    if (!QApplication::instance())
        app = std::make_unique<QApplication>(qtArgc, argv);
    return kAnswerBase + static_cast<int>(ShowFittedMessage(windowless, request));
}

// A bitmap file, and only that: other picture formats are not bitmaps.
std::uint32_t Get32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

std::uint32_t Get16(const std::string& bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

// False when the file is shorter than its headers and the pixel data they
// promise: Qt's reader takes a cut bitmap and fills its missing rows black.
// Compressed pixel data is as long as its header says, where it says.
bool BitmapIsWhole(const char* path)
{
    const platform::paths::TLimitedRead head = platform::paths::ReadFileStart(path, 14 + 40);
    const std::string& bytes = head.Bytes;
    if (!head.Ok() || bytes.size() < 14 + 12 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const std::uint64_t pixelsAt = Get32(bytes, 10);
    const std::uint32_t infoSize = Get32(bytes, 14);
    std::uint64_t width = 0, height = 0, bitsPerPixel = 0, compression = 0, imageSize = 0;
    if (infoSize == 12) {  // the old core header: 16-bit sides
        width = Get16(bytes, 18);
        height = Get16(bytes, 20);
        bitsPerPixel = Get16(bytes, 24);
    } else if (infoSize >= 40 && bytes.size() >= 14 + 40) {
        width = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(static_cast<std::int32_t>(Get32(bytes, 18)))));
        height = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(static_cast<std::int32_t>(Get32(bytes, 22)))));
        bitsPerPixel = Get16(bytes, 28);
        compression = Get32(bytes, 30);
        imageSize = Get32(bytes, 34);
    } else {
        return false;
    }
    constexpr std::uint64_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
    const bool uncompressed = compression == kRgb || compression == kBitFields || compression == kAlphaBitFields;
    const std::uint64_t rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    const std::uint64_t pixelBytes = uncompressed ? rowBytes * height : imageSize;
    return head.Size >= std::max<std::uint64_t>(pixelsAt, 14 + infoSize) + pixelBytes;
}

QImage LoadBitmap(const char* path)
{
    if (!BitmapIsWhole(path))
        return QImage();
    QImageReader reader(QString::fromLocal8Bit(path), "bmp");
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    return reader.read();
}

// Written whole or not at all (a temp file renamed over the target).
bool SaveBitmap(const QImage& picture, const char* path)
{
    QSaveFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "bmp");
    return writer.write(picture) && file.commit();
}

constexpr unsigned kKeeperWorkSeconds = 30;

// Runs `work` in a process of its own that keeps the clipboard's picture
// for the programs that paste it, until another program takes the
// clipboard; this process ends as soon as `work` has said how it went.
int ServeClipboard(char** argv, const std::function<int(platform::clipboard::Clipboard&)>& work)
{
    if (!platform::vcl::WindowlessDialogs::DisplayAvailable())
        return kNoDisplay;
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return kFailed;
    const pid_t child = ::fork();
    if (child < 0)
        return kFailed;
    if (child > 0) {
        ::close(report[1]);
        unsigned char result = kFailed;
        ssize_t n;
        while ((n = ::read(report[0], &result, 1)) < 0 && errno == EINTR) {
        }
        return n == 1 ? result : kFailed;
    }

    // The keeper: a session of its own, and none of the caller's streams,
    // so that nobody waits for it to end. A display that does not answer
    // ends it (the caller has stopped waiting by then).
    ::close(report[0]);
    ::setsid();
    ::alarm(kKeeperWorkSeconds);
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        if (null > STDERR_FILENO)
            ::close(null);
    }
    int qtArgc = 1;  // the program name only: paths are no options
    QGuiApplication app(qtArgc, argv);
    platform::clipboard::QtClipboard clipboard;
    const auto result = static_cast<unsigned char>(work(clipboard));
    QClipboard* system = QGuiApplication::clipboard();
    const bool keep = result == kDone && system->ownsClipboard();
    [[maybe_unused]] const ssize_t n = ::write(report[1], &result, 1);
    ::close(report[1]);
    ::alarm(0);
    if (!keep)
        return result;
    QObject::connect(system, &QClipboard::changed, &app, [system](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !system->ownsClipboard())
            QCoreApplication::quit();
    });
    return app.exec();
}

// snapshot <target>
int Snapshot(int argc, char** argv)
{
    if (argc != 3)
        return kUsage;
    const char* target = argv[2];
    return ServeClipboard(argv, [target](platform::clipboard::Clipboard& clipboard) {
        platform::screen::QtScreenCapture screen;
        const QImage picture = screen.GrabScreen();
        if (picture.isNull())
            return kFailed;
        clipboard.SetImage(picture);
        return SaveBitmap(picture, target) ? kDone : kFailed;
    });
}

// clipboard <bitmap>
int CopyToClipboard(int argc, char** argv)
{
    if (argc != 3)
        return kUsage;
    const QImage picture = LoadBitmap(argv[2]);
    if (picture.isNull())
        return kFailed;
    return ServeClipboard(argv, [&picture](platform::clipboard::Clipboard& clipboard) {
        clipboard.SetImage(picture);
        return clipboard.HasImage() ? kDone : kFailed;
    });
}

// extract <x1> <y1> <x2> <y2> <source> <target>
int Extract(int argc, char** argv)
{
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (argc != 8 || !ParseInt(argv[2], x1) || !ParseInt(argv[3], y1) || !ParseInt(argv[4], x2)
        || !ParseInt(argv[5], y2))
        return kUsage;
    const QImage source = LoadBitmap(argv[6]);
    const QRect region(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
    if (source.isNull() || region.isEmpty() || !source.rect().contains(region))
        return kFailed;
    return SaveBitmap(source.copy(region), argv[7]) ? kDone : kFailed;
}

}  // namespace

int RunHelperCommand(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == kMessage)
        return ShowMessage(argc, argv);
    if (command == kSnapshot)
        return Snapshot(argc, argv);
    if (command == kClipboard)
        return CopyToClipboard(argc, argv);
    if (command == kExtract)
        return Extract(argc, argv);
    std::fprintf(stderr, "PexoHelper: unknown command \"%s\"\n", command.c_str());
    return kUsage;
}

}  // namespace pexo::helper
