/*
 * Sends each request to the service Service picks at that moment. With no display found, that is
 * the console service. Otherwise it is a Qt dialog service made on first use, together with an
 * application object when none exists.
 */
#include "platform/vcl/WindowlessDialogs.h"

#include <QApplication>

#include <cstdlib>
#include <cstring>

#include "platform/vcl/QtDialogs.h"

namespace platform::vcl {

WindowlessDialogs::WindowlessDialogs(int argc, char** argv) : argc_(argc), argv_(argv) {}

WindowlessDialogs::~WindowlessDialogs() = default;

bool WindowlessDialogs::DisplayAvailable()
{
    // The offscreen and minimal platforms show nothing a user can see, so they count as no display
    // even with DISPLAY set.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && (std::strcmp(platform, "offscreen") == 0 || std::strcmp(platform, "minimal") == 0))
        return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

DialogService& WindowlessDialogs::Service()
{
    // Checked on every request, so the choice follows the environment as it is at each call.
    if (!DisplayAvailable())
        return console_;
    if (!qt_) {
        // An application object made elsewhere is used as it is; one made here is owned by app_
        // and built from the argc_ and argv_ members, which live as long as it does.
        if (!QApplication::instance())
            app_ = std::make_unique<QApplication>(argc_, argv_);
        // Made once and kept for later requests; members are destroyed in reverse order, so qt_
        // goes before app_.
        qt_ = std::make_unique<QtDialogs>();
    }
    return *qt_;
}

Answer WindowlessDialogs::Message(const MessageRequest& request) { return Service().Message(request); }

std::optional<std::string> WindowlessDialogs::Input(const InputRequest& request) { return Service().Input(request); }

std::optional<std::string> WindowlessDialogs::ChooseFile(const FileRequest& request)
{
    return Service().ChooseFile(request);
}

std::optional<std::vector<std::string>> WindowlessDialogs::ChooseFiles(const FileRequest& request)
{
    return Service().ChooseFiles(request);
}

}  // namespace platform::vcl
