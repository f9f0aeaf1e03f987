/*
 * Starts Xvfb in a forked child, which reports its chosen display number over a pipe through
 * -displayfd; the constructor waits up to 20 seconds for it, and Stop sends SIGTERM, then SIGKILL,
 * before reaping the child. ScopedDisplay saves and restores DISPLAY around a scope. RedWindow
 * keeps its own xcb connection holding one mapped window.
 */
#include "pexolib/tests/VirtualDisplay.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/shell/Programs.h"
#include "tests/support/TestSupport.h"

namespace kelvo::test {

// On every failure error_ is set and pid_ stays 0, so Started() reports false.
VirtualDisplay::VirtualDisplay(int width, int height)
{
    const auto xvfb = platform::shell::FindProgram("Xvfb", "");
    if (!xvfb) {
        error_ = "Xvfb is not installed (" + xvfb.message + ")";
        return;
    }
    // Each display in the process gets its own log file, for example xvfb-1.log, then xvfb-2.log.
    static int counter = 0;
    log_ = (ProcessRoot() / ("xvfb-" + std::to_string(++counter) + ".log")).string();
    int report[2];
    // Both ends are close-on-exec; the child clears the flag on the write end only, so Xvfb
    // inherits just that end.
    if (::pipe2(report, O_CLOEXEC) != 0) {
        error_ = std::string("cannot make a pipe: ") + std::strerror(errno);
        return;
    }
    const std::string fd = std::to_string(report[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string program = xvfb.path;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Xvfb ends with the test process, even when that is killed.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::fcntl(report[1], F_SETFD, 0);
        // Xvfb's output goes to the log, which becomes the error text when it fails to start.
        const int out = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (out >= 0) {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
        }
        ::execl(program.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                "tcp", "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        error_ = std::string("cannot start Xvfb: ") + std::strerror(errno);
        return;
    }
    pid_ = pid;

    // Xvfb writes its display number and a newline once it accepts clients.
    std::string number;
    // One deadline for the whole wait; the time left is recomputed before each poll.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The parent has already closed its write end, so if Xvfb exits without writing, read returns
    // 0 and the loop ends before the deadline.
    while (number.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{report[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            break;
        // The number may arrive in pieces, such as "12" and then "\n", so reads are appended until
        // a newline is seen.
        char buffer[32];
        const ssize_t n = ::read(report[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        number.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(report[0]);
    if (number.find('\n') == std::string::npos) {
        // Stop ends and reaps the child before the log is read for the error.
        Stop();
        std::ifstream in(log_);
        std::stringstream text;
        text << in.rdbuf();
        error_ = "Xvfb did not start: " + text.str();
        return;
    }
    // For example, "12\n" gives ":12"; anything after the newline is dropped.
    name_ = ":" + number.substr(0, number.find('\n'));
}

VirtualDisplay::~VirtualDisplay()
{
    Stop();
}

// Clearing pid_ at the end makes a second call, such as the destructor's after a failed start, do
// nothing.
void VirtualDisplay::Stop()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // WNOHANG returns 0 while the child is alive; the loop checks every 5 ms for up to 10 seconds.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        ::usleep(5000);
    }
    pid_ = 0;
}

VirtualDisplay& SharedDisplay()
{
    // Built at the first call and destroyed at process exit, which stops that Xvfb.
    static VirtualDisplay display;
    return display;
}

ScopedDisplay::ScopedDisplay(const std::string& name)
{
    // had_ tells an unset DISPLAY apart from a set one, so the destructor unsets it again.
    if (const char* display = std::getenv("DISPLAY")) {
        had_ = true;
        previous_ = display;
    }
    if (name.empty())
        ::unsetenv("DISPLAY");
    else
        ::setenv("DISPLAY", name.c_str(), 1);
}

ScopedDisplay::~ScopedDisplay()
{
    if (had_)
        ::setenv("DISPLAY", previous_.c_str(), 1);
    else
        ::unsetenv("DISPLAY");
}

struct RedWindow::Connection {
    xcb_connection_t* c;
};

RedWindow::RedWindow(const std::string& display, int x, int y, int width, int height)
    : c_(new Connection{xcb_connect(display.c_str(), nullptr)})
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_->c)).data;
    // Xvfb's 24-bit screens are TrueColor with red in the top byte.
    const std::uint32_t values[] = {0xFF0000, 1};
    const xcb_window_t window = xcb_generate_id(c_->c);
    xcb_create_window(c_->c, XCB_COPY_FROM_PARENT, window, screen->root, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(c_->c, window);
    // A round trip: the window is shown once the server has answered.
    std::free(xcb_get_input_focus_reply(c_->c, xcb_get_input_focus(c_->c), nullptr));
}

RedWindow::~RedWindow()
{
    // Closing the connection lets the server destroy the window it made.
    xcb_disconnect(c_->c);
    delete c_;
}

}  // namespace kelvo::test
