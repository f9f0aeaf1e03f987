#pragma once
// An X11 display of a test's own: Xvfb started on a free display number
// (which it picks itself and reports through -displayfd), ended with the
// object. Where Xvfb is missing or does not start, Started() is false and
// Error() says why, so that the test can skip with that reason. A red
// window put on it gives a picture of the screen something to show.

#include <string>

#include <sys/types.h>

namespace kelvo::test {

class VirtualDisplay {
public:
    // A screen of `width` x `height` pixels, 24 bits deep.
    explicit VirtualDisplay(int width = 640, int height = 480);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool Started() const { return pid_ > 0; }
    // ":N", the value for DISPLAY.
    const std::string& Name() const { return name_; }
    const std::string& Error() const { return error_; }

private:
    void Stop();

    pid_t pid_ = 0;
    std::string name_;
    std::string error_;
    std::string log_;
};

// One display for every test of the process that needs one: started at the
// first call, ended when the process ends.
VirtualDisplay& SharedDisplay();

// Points DISPLAY at a display (or removes it, for an empty name) and puts
// the previous value back at the end of its scope.
class ScopedDisplay {
public:
    explicit ScopedDisplay(const std::string& name);
    ~ScopedDisplay();
    ScopedDisplay(const ScopedDisplay&) = delete;
    ScopedDisplay& operator=(const ScopedDisplay&) = delete;

private:
    bool had_ = false;
    std::string previous_;
};

// A red window on a display, made by the test, there as long as the object.
class RedWindow {
public:
    RedWindow(const std::string& display, int x, int y, int width, int height);
    ~RedWindow();
    RedWindow(const RedWindow&) = delete;
    RedWindow& operator=(const RedWindow&) = delete;

private:
    struct Connection;
    Connection* c_;
};

}  // namespace kelvo::test
