#include "pexolib/helper/HelperCommands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "pexolib/HelperProtocol.h"
#include "platform/clipboard/QtClipboard.h"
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
    // Qt sees the program name only.
    platform::vcl::WindowlessDialogs windowless(1, argv);
    platform::vcl::DialogService& dialogs = scripted ? static_cast<platform::vcl::DialogService&>(*scripted)
                                                     : static_cast<platform::vcl::DialogService&>(windowless);
    return kAnswerBase + static_cast<int>(dialogs.Message(request));
}

// A bitmap file, and only that: other picture formats are not bitmaps.
QImage LoadBitmap(const char* path)
{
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
