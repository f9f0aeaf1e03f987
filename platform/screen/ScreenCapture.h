#pragma once
// Pictures of the screen, as the Print Screen key takes them. The Qt
// implementation (QtScreenCapture.h) grabs what the display shows; tests of
// callers that need a picture they choose use FixedScreenCapture.

#include <QImage>

namespace platform::screen {

class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    // The whole screen (every monitor, placed as the desktop arranges them);
    // a null image when no picture can be taken.
    virtual QImage GrabScreen() = 0;
};

// Hands out the picture it was given (a null one stands for a failed grab)
// and counts the grabs.
class FixedScreenCapture : public ScreenCapture {
public:
    explicit FixedScreenCapture(QImage picture) : picture_(std::move(picture)) {}
    QImage GrabScreen() override
    {
        ++grabs_;
        return picture_;
    }
    int grabs() const { return grabs_; }

private:
    QImage picture_;
    int grabs_ = 0;
};

}  // namespace platform::screen
