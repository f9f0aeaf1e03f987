#pragma once
// Keeps the program's windows on the screen. Each top-level window and dialog
// opens where its own code puts it (centred on the main window, beside a
// page, in a corner ...); only where it would leave the available area of its
// screen, with the frame and title bar the window manager adds, is it moved
// the least it must, and made smaller where it is larger than the area.

#include <QMargins>
#include <QRect>
#include <QString>

class QWidget;

namespace platform::vcl {

// The bounds `wanted` gets on an area `available`: a width or height larger
// than the area's is reduced to it, and the bounds are then moved the least
// they must to lie inside the area. Bounds that fit are left as they are; an
// empty area leaves them as they are too.
QRect FitRectToArea(const QRect& wanted, const QRect& available);

// The frame the window manager puts around `window`: the one it reports once
// the window is framed; before that, on a window system with a window
// manager, the largest seen around another window of the program, else one
// estimated from the title-bar font. None for a frameless window.
QMargins WindowFrameMargins(const QWidget* window);

// Fits `window`, its frame included, into the available area of the screen
// it stands on (the screen at its centre, else its own screen). A window
// whose least size is larger than the area gets the area's size as its least.
// Maximised, full-screen and minimised windows are left as they are.
void FitWindowOnScreen(QWidget* window);

// The least width of a window whose title bar shows `title` whole: the
// title, followed by the application's name as the window system adds it,
// in the title-bar font, with room for the window manager's icon and
// buttons beside it.
int TitleBarWidth(const QString& title);

// Installs (once; later calls do nothing) the application's watcher that
// fits each top-level window and dialog as it is shown, after its own show
// handling has placed it, and once more when the window manager first
// reports the frame it put around it.
void KeepWindowsOnScreen();

}  // namespace platform::vcl
