#pragma once
// Grabs the screens through Qt (QScreen::grabWindow of the whole screen).
// Needs a Qt GUI application; gives a null picture without one, and where the
// display refuses grabs (some Wayland compositors).

#include "platform/screen/ScreenCapture.h"

namespace platform::screen {

class QtScreenCapture : public ScreenCapture {
public:
    QImage GrabScreen() override;
};

}  // namespace platform::screen
