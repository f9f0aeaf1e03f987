// TMainForm: the window placement commands of the tray menu and the settings
// menu, with the small "Move the Desktop" and "Resize the Desktop" windows.
#include <QGuiApplication>
#include <QScreen>

#include "desktop/ui/MainForm.h"
#include "desktop/ui/frame/MoveForm.h"
#include "desktop/ui/frame/ResizeForm.h"
#include "platform/vcl/Numbers.h"

namespace {

// Brings back only a minimized window; a window in any other state is left as it is, which is why
// the callers still show and raise it.
void Restore(QWidget& window)
{
    if (window.isMinimized())
        window.showNormal();
}

}  // namespace

void TMainForm::MoveTotopleft1Click()
{
    move(0, 0);
    Restore(*this);
    show();
    raise();
}

void TMainForm::Center1Click()
{
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (shown) {
        const QSize area = shown->geometry().size();
        // Centres against the screen's full geometry, halving each size and rounding separately;
        // for example, a 1920x1080 screen and an 800x600 window give 960-400=560 and 540-300=240.
        // With no screen at all, the window is not moved but is still restored.
        move(platform::vcl::Round(area.width() / 2.0) - platform::vcl::Round(width() / 2.0),
             platform::vcl::Round(area.height() / 2.0) - platform::vcl::Round(height() / 2.0));
    }
    Restore(*this);
    show();
    raise();
}

void TMainForm::Center2Click() { Center1Click(); }

void TMainForm::Move1Click()
{
    // The move window is made on first use as a child of this window, and later clicks reuse it.
    if (!moveform)
        moveform = new frame::Tmoveform(this);
    moveform->setGeometry(10, 10, 274, 218);
    Restore(*this);
    moveform->exec();
}

void TMainForm::Resize1Click()
{
    Restore(*this);
    // The resize window is bound to the target it has at its first creation; Prepare runs again
    // before each modal showing.
    if (!ResizeForm)
        ResizeForm = new frame::TResizeForm(*resizeTarget_, this);
    ResizeForm->move(10, 10);
    ResizeForm->Prepare();
    ResizeForm->exec();
}
