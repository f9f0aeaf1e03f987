#pragma once
// The screen pictures of the Word add-in, which lives in its host's process:
// Qt's own grab where the host has a Qt GUI application; in any other host
// the helper program PexoHelper beside the add-in takes the picture (and
// leaves it on the clipboard, as the Print Screen key does). Chosen afresh
// for every picture.

#include "platform/screen/QtScreenCapture.h"
#include "platform/screen/ScreenCapture.h"

namespace addins::word {

class AddinScreen : public platform::screen::ScreenCapture {
public:
    QImage GrabScreen() override;

private:
    platform::screen::QtScreenCapture qt_;
};

}  // namespace addins::word
